#pragma once
// Tests of the client's boxes and windows: an 800 x 600 desktop with the
// headless font slots, a hand-driven clock, an owner control that records the
// commands (message 273) it hears and a recording owner-task messenger.
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

struct Command {
    int64_t wParam;
    int64_t lParam;
    friend bool operator==(const Command&, const Command&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Command& c) {
    return os << "(" << c.wParam << ", " << c.lParam << ")";
}

class RecordingOwner : public vanta::CCtrl {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t*) override {
        if (message == platform::WM_COMMAND) {
            commands.push_back(Command{static_cast<int64_t>(static_cast<int32_t>(wParam)), lParam});
        } else {
            others.push_back(Command{static_cast<int64_t>(message), static_cast<int64_t>(wParam)});
        }
        return 1;
    }
    std::vector<Command> commands;
    std::vector<Command> others;  // (message, wParam) of every other message
};

// Keeps every answer a box or window sends to a server.
class RecordingAnswerSender : public AnswerSender {
public:
    int32_t Send(const AnswerMessage& message) override {
        sent.push_back(message);
        return 0;
    }
    std::vector<AnswerMessage> sent;
};

class FrameworkTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateHeadlessFontSlots();
        TaskMessages().clear();
        SetOwnerTaskMessenger([](uint32_t, int32_t, uint32_t message, intptr_t a, intptr_t b) {
            if (message == platform::WM_COMMAND) TaskMessages().push_back(Command{a, b});
        });
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        SetOwnerTaskMessenger(nullptr);
        DesktopTest::TearDown();
    }
    static std::vector<Command>& TaskMessages() {
        static std::vector<Command> heard;
        return heard;
    }
    static platform::Size Extent(const char16_t* text) { return vanta::GetTexFont(2)->GetTextExtent(text); }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    RecordingOwner owner_;
};
