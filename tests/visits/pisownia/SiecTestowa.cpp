// The network tests' local servers and tools, shared with this folder's program.
#include "data/net/SiecTestowa.cpp"
