// These tests run under the program's own application object, so that its exception handling is the one
// under test. This main takes the place of the common one for this test program only.
#include "shell/ui/MirAplikacja.h"

#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MirAplikacja app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
