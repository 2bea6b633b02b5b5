#pragma once
// The least version of the motion try window the server's messages open:
// it keeps what it was given so that the handlers' effects can be seen.
#include <cstdint>
#include <string>
#include <vector>

class CCamera;

class CMotionTryWindow {
public:
    static CMotionTryWindow& Instance();
    void Reset() { *this = CMotionTryWindow{}; }
    void Open(uint32_t motion, const std::u16string& title);
    void Close() { open = false; }

    bool open = false;
    bool busy = false;  // a try was sent and waits for its answer
    uint32_t motion = 0;
    std::u16string title;
};
