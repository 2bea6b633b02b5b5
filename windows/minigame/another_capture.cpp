#include "windows/minigame/another_capture.h"

#include "windows/minigame/capture_talk_log.h"

CAnotherTalkWnd& CAnotherTalkWnd::Instance() {
    static CAnotherTalkWnd window;
    return window;
}

void CAnotherTalkWnd::ShowTalk(uint16_t number) {
    if (mode_ == kLive) HeardTalkList().push_back(static_cast<int16_t>(number));
    talks_.push_back(number);
}

void OpenAnotherTalkWnd() { CAnotherTalkWnd::Instance().open_ = true; }

void ReplayAnotherTalks(const std::vector<int32_t>& ids) {
    CAnotherTalkWnd& window = CAnotherTalkWnd::Instance();
    window.Reset();
    window.open_ = true;
    window.mode_ = CAnotherTalkWnd::kReplay;
    for (int32_t id : ids) window.ShowTalk(static_cast<uint16_t>(id));
}
