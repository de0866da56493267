// What the sanitizers' runtime is told by a test program of the sanitizer folder. The tests' own main is the
// ordinary build's object, compiled without the sanitizers, so these cannot live beside it.

// QPdfDocument keeps blocks of a document it has loaded, allocated and owned inside Qt, until the process ends: the
// leak check at exit would report them as the test's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6Pdf.so\n"; }

// Undefined behaviour is reported with its stack and ends the test at once.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
