#pragma once
// What a window that is not built yet keeps for the handlers that reach it:
// whether it is open and how often it was asked to show its data afresh.
// Windows of this kind derive from it until they are built whole.
#include <cstdint>

class WindowRecord {
public:
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

private:
    bool open_ = false;
    int32_t refreshes_ = 0;
};
