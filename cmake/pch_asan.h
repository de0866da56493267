// The sanitizer folder's libraries compile with other flags, so they build this header of their own.
#include "pch_core.h"
