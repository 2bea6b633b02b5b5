#include "windows/minigame/another_capture.h"

namespace {

std::string& TalkLogPath() {
    static std::string path;
    return path;
}

}  // namespace

CAnotherTalkWnd& CAnotherTalkWnd::Instance() {
    static CAnotherTalkWnd window;
    return window;
}

void OpenAnotherTalkWnd() { CAnotherTalkWnd::Instance().open_ = true; }

void OpenCaptureTalkLog(int32_t captureId) {
    TalkLogPath() = "/data/talklog/capture" + std::to_string(captureId) + "talklog.dat";
}

const std::string& GetCaptureTalkLogPath() { return TalkLogPath(); }
