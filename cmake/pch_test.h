#pragma once
// Tests are built with other flags than the libraries, so they need a header of their own.
#include "pch_core.h"
