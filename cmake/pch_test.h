#pragma once
// Tests are built with other flags than the libraries, so they need a header of their own.
#include "pch_ui.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
