#pragma once
// The login clock and the wait of a connect on it.
#include <cstdint>

// Whole seconds of the monotonic clock, which the login time-outs count.
int64_t LoginClockSeconds();

// The wait of a fresh connection until it can take a record, checked once a
// frame after the network poll. Only a poll sends what the connect queued and
// reads the server's answer, so the wait counts poll turns as well as
// seconds: it counts from its second check (a poll has sent the connect's
// first bytes by then, in whichever frame the connect was made) and gives up
// only when the limit had passed at an earlier check, so that a poll made
// after the limit still found the connection unwritable. A slow frame that
// carries the clock past the limit before a poll could read the answer does
// not end the wait.
class ConnectWait {
public:
    void Start() { checks_ = 0; }
    // One check of a connection still not writable: true when the wait has
    // run out (more than limit_seconds whole seconds).
    bool RunOut(int64_t limit_seconds) {
        const int64_t now = LoginClockSeconds();
        const bool out = checks_ >= 2 && lastCheck_ - limit_seconds > start_;
        if (checks_ < 2 && ++checks_ == 2) start_ = now;
        lastCheck_ = now;
        return out;
    }

private:
    int32_t checks_ = 0;
    int64_t start_ = 0;
    int64_t lastCheck_ = 0;
};
