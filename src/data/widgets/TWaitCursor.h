#pragma once
// The hourglass over a long operation: create one as a local object around the work; its end puts the
// earlier cursor back. Nested objects restore in reverse order of creation. User-interface thread only.

class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool ustawiony_ = false;
};
