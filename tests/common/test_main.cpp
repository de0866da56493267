#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "data/widgets/OknoNadrzedne.h"

#if defined(__SANITIZE_ADDRESS__)
// QPdfDocument keeps blocks of a document it has loaded, allocated and owned inside Qt, until the process ends:
// the leak check at exit would report them as the test's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6Pdf.so\n"; }
#endif

// Window tests need a QApplication; without a display they use the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Dialogs are placed above the window that opened them, as in the program.
    mir::PilnujOkienDialogowych();
    // Tests never touch the user's real configuration or documents.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
