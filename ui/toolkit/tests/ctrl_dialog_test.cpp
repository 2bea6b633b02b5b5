/*
 * Drives a dialog through commands and checks its result code, whether it stays open, and what its
 * owner task is told. A messenger installed in SetUp appends to g_sent, so a test reads there what
 * a closing dialog sent. Open creates the dialog with a chosen owner task, then OnMessage, OnOK or
 * EndDialog acts on it. The last two tests check geometry: the caption above the rectangle and the
 * cutting of an ornament.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

// Forwards to PlaceDecoration. It stays outside the unnamed namespace because a class declared in
// there is a distinct type that a header cannot name as a friend.
class CtrlDialogTestAccess {
public:
    static void Place(const CCtrlDialog::Decoration& d, int32_t w, int32_t h, bool captioned, vanta::Rect* source,
                      vanta::Rect* destination) {
        CCtrlDialog::PlaceDecoration(d, w, h, captioned, source, destination);
    }
};

namespace {

using vanta::Rect;

struct Sent {
    uint32_t tag;
    int32_t id;
    uint32_t message;
    intptr_t a, b;
    bool operator==(const Sent&) const = default;
};
// The messenger lambda captures nothing, so its record lives outside the fixture; SetUp empties it
// to keep tests apart.
std::vector<Sent> g_sent;

class TestDialog : public CCtrlDialog {
public:
    int32_t UpdateData(int32_t toData) override {
        if (toData) ++saves;
        return accept;
    }
    int32_t OnCommand(int32_t command) override {
        commands.push_back(command);
        return 1;
    }
    // What UpdateData answers: 0 refuses and keeps the dialog open on command 1.
    int32_t accept = 1;
    int saves = 0;
    std::vector<int32_t> commands;
};

class CtrlDialogTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        g_sent.clear();
        SetOwnerTaskMessenger([](uint32_t tag, int32_t id, uint32_t message, intptr_t a, intptr_t b) {
            g_sent.push_back(Sent{tag, id, message, a, b});
        });
    }
    // Also runs after tests that already closed the dialog, so Destroy must accept that.
    void TearDown() override {
        dialog.Destroy();
        SetOwnerTaskMessenger(nullptr);
        DesktopTest::TearDown();
    }
    // Owner task 0 means no owner, so closing sends nothing. The id 77 comes back as the last
    // value of the sent message.
    void Open(int32_t ownerTaskId) {
        vanta::WindowCreateParams params;
        params.ownerTaskId = ownerTaskId;
        params.ownerTaskTag = 0x56595220;
        ASSERT_EQ(dialog.Create(u"title", 0x12C00000, Rect{100, 100, 300, 200}, &desktop, 77, &params), 1);
    }
    TestDialog dialog;
};

TEST_F(CtrlDialogTest, ControlCommandsEndTheDialogWithTheAnswerMessage) {
    struct Case {
        uint64_t command;
        int32_t accept;
        bool closed;
        int32_t result;
    } cases[] = {
        {1, 1, true, 1},
        {2, 1, true, 2},
        {1, 0, false, 0},     // UpdateData refuses: stays open, nothing sent
        {0x10000 | 2, 1, true, 2},  // only the low word names the control
    };
    for (const Case& c : cases) {
        g_sent.clear();
        dialog.accept = 1;
        Open(5);
        // Set after Open, so that a refusal applies to the command and not to creation.
        dialog.accept = c.accept;
        EXPECT_EQ(dialog.OnMessage(0, c.command, 0, nullptr), 1);
        EXPECT_EQ(dialog.IsCreated(), !c.closed) << c.command;
        if (c.closed) {
            EXPECT_EQ(dialog.resultCode, c.result);
            EXPECT_EQ(g_sent, (std::vector<Sent>{{0x56595220, 5, 273, c.result, 77}}));
        } else {
            EXPECT_TRUE(g_sent.empty());
            // A refused dialog is still open and has to go before the next case creates it again.
            dialog.Destroy();
        }
    }
}

TEST_F(CtrlDialogTest, AControlThatGoesLeavesItsWindowNoCurrentControl) {
    Open(0);
    {
        vanta::CButton button;
        ASSERT_EQ(button.Create(vanta::kStyleVisible, Rect{10, 10, 60, 30}, &dialog, 7), 1);
        dialog.SetCurrentCtrl(&button, 0);
        ASSERT_EQ(dialog.GetCurrentCtrl(), &button);
    }  // goes while its window lives, as member controls go before their window's teardown
    // The button's destructor must clear this pointer, or Destroy below would read a dead object.
    EXPECT_EQ(dialog.GetCurrentCtrl(), nullptr);
    dialog.Destroy();  // the teardown reads the current control
}

TEST_F(CtrlDialogTest, OtherCommandsEndDialogAndOwnerlessDialogs) {
    Open(0);
    dialog.OnMessage(0, 1001, 0, nullptr);
    EXPECT_EQ(dialog.commands, (std::vector<int32_t>{1001}));
    EXPECT_EQ(dialog.OnMessage(0x400, 0, 0, nullptr), 0);
    dialog.OnOK();
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_TRUE(g_sent.empty());  // no owner task
    Open(9);
    dialog.EndDialog(42);
    EXPECT_EQ(g_sent, (std::vector<Sent>{{0x56595220, 9, 273, 42, 77}}));
}

TEST_F(CtrlDialogTest, ScreenRectIncludesTheCaptionAndNoOrnamentWithoutItsFile) {
    Open(0);
    Rect screen;
    dialog.GetScreenRect(&screen);
    // The caption adds 17 pixels above the rectangle: 100 - 17 = 83. The point (150, 90) therefore
    // hits it.
    EXPECT_EQ(screen, (Rect{100, 83, 300, 200}));
    EXPECT_EQ(dialog.HitTest(150, 90), vanta::kHitCaption);
    EXPECT_TRUE(dialog.Decorations().empty());
    EXPECT_EQ(dialog.ContainsPoint(300, 200), 1);
    EXPECT_EQ(dialog.ContainsPoint(301, 200), 0);
}

TEST_F(CtrlDialogTest, OrnamentIsCutToTheWindowFromItsBottomRight) {
    CCtrlDialog::Decoration ornament;
    ornament.rect = Rect{0, 0, 128, 128};
    ornament.align = vanta::kAlignRight | vanta::kAlignBottom;
    ornament.clip = 1;
    Rect source, destination;
    CtrlDialogTestAccess::Place(ornament, 100, 60, true, &source, &destination);
    // Width: 128 - 100 cuts 28 columns from the left. Height: the caption keeps the top 16 rows,
    // leaving 60 - 16 = 44, so the source starts at 128 - 44 = 84.
    EXPECT_EQ(source, (Rect{28, 84, 128, 128}));
    EXPECT_EQ(destination, (Rect{0, 16, 100, 60}));
    CtrlDialogTestAccess::Place(ornament, 300, 200, true, &source, &destination);
    EXPECT_EQ(source, (Rect{0, 0, 128, 128}));
    // Everything fits here: 300 - 128 = 172 and 200 - 128 = 72, well below the caption.
    EXPECT_EQ(destination, (Rect{172, 72, 300, 200}));
}

}  // namespace
