#pragma once
// The another-world talk window (`CAnotherTalkWnd`) as the ancient arch and
// story field messages reach it. Least version: it keeps the talk numbers it
// was told, in live mode records them in the heard-talk list of the capture
// talk logs (capture_talk_log.h), and in replay mode holds a stored
// conversation; drawing and the talk clips come with the window.
#include <cstdint>
#include <string>
#include <vector>

class CAnotherTalkWnd {
public:
    static constexpr int32_t kLive = 1;
    static constexpr int32_t kReplay = 2;

    static CAnotherTalkWnd& Instance();
    void Reset() { *this = CAnotherTalkWnd(); }
    bool IsOpen() const { return open_; }
    // A talk the server starts (live) or a stored one (replay).
    void ShowTalk(uint16_t number);
    const std::vector<uint16_t>& Talks() const { return talks_; }
    int32_t Mode() const { return mode_; }

private:
    friend void OpenAnotherTalkWnd();
    friend void ReplayAnotherTalks(const std::vector<int32_t>& ids);
    bool open_ = false;
    int32_t mode_ = kLive;
    std::vector<uint16_t> talks_;
};
// Opens the talk window ("AnotherTalkWin") when it is closed.
void OpenAnotherTalkWnd();
// Rebuilds the talk window in replay mode with these talks.
void ReplayAnotherTalks(const std::vector<int32_t>& ids);
