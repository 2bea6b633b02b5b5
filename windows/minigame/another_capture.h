#pragma once
// The another-world windows the ancient arch messages reach beside the
// team's (another_world.h): the talk window (`CAnotherTalkWnd`) and the
// capture talk log. Least versions: they keep what the handlers told them;
// drawing and the talk clips come with the windows.
#include <cstdint>
#include <string>
#include <vector>

class CAnotherTalkWnd {
public:
    static CAnotherTalkWnd& Instance();
    void Reset() { *this = CAnotherTalkWnd(); }
    bool IsOpen() const { return open_; }
    void ShowTalk(uint16_t number) { talks_.push_back(number); }
    const std::vector<uint16_t>& Talks() const { return talks_; }

private:
    friend void OpenAnotherTalkWnd();
    bool open_ = false;
    std::vector<uint16_t> talks_;
};
// Opens the talk window ("AnotherTalkWin") when it is closed.
void OpenAnotherTalkWnd();

// The capture talk log of a capture: "/data/talklog/capture<id>talklog.dat"
// under the base directory. Least version: the path is kept for the talk
// window, which reads it.
void OpenCaptureTalkLog(int32_t captureId);
const std::string& GetCaptureTalkLogPath();
