/*
 * Checks message boxes from their size and buttons to their answers, their closing by time and
 * their place among other boxes. A box is shown with an owner and a command number; pressing a
 * button or calling its handler sends the answer, which the recording owner and the task list keep
 * for comparison. Time moves only when a test advances the fixture's clock, and a box notices it
 * at the next desktop update. The open boxes are listed in the order shown, and that list is also
 * how a test learns that a box has gone, since a closed box's pointer must not be followed.
 */
#include "ui/framework/msg_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/framework/tests/framework_fixture.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

class MsgBoxTest : public FrameworkTest {};

TEST_F(MsgBoxTest, BoxSizeFollowsTextTitleAndButtons) {
    // The sizes are measured with the font in use, so the expected values below follow it instead
    // of being fixed.
    const platform::Size wide = Extent(u"A long enough text for a box");
    const platform::Size narrow = Extent(u"ab");
    struct Case {
        const char16_t* text;
        MsgBoxType type;
        bool title;
        int32_t width, height;
    };
    // Every size has a margin of 16 on each side, 32 in all. Buttons add a row of 20 and a title
    // adds 16. The width is the larger of the text and the button row with 2 spare: 56 + 2 = 58
    // for one button, 72 + 56 + 2 = 130 for two.
    const Case cases[] = {
        {u"ab", kMsgBoxOk, false, std::max(narrow.cx, 58) + 32, narrow.cy + 20 + 32},
        {u"ab", kMsgBoxOkCancel, false, std::max(narrow.cx, 130) + 32, narrow.cy + 20 + 32},
        {u"ab", kMsgBoxNoButtons, false, narrow.cx + 32, narrow.cy + 32},
        {u"ab", 7, false, narrow.cx + 32, narrow.cy + 20 + 32},  // no buttons, the row is kept
        {u"A long enough text for a box", kMsgBoxOk, true, wide.cx + 32, wide.cy + 16 + 20 + 32},
        {u"", kMsgBoxNoButtons, false, 32, Extent(u"").cy + 32},
    };
    for (const Case& c : cases) {
        vanta::Rect r;
        CalcMsgBoxRect(&r, c.text, c.type, c.title);
        EXPECT_EQ(r.Width(), c.width) << c.type;
        EXPECT_EQ(r.Height(), c.height) << c.type;
    }
    // The long text must be wider than both button rows, or its case would measure the buttons
    // instead of the text.
    ASSERT_GT(wide.cx, 130);
}

TEST_F(MsgBoxTest, EmptyTitleGivesNoCaptionAndTheButtonsTheirPlaces) {
    CMsgBox* plain = ShowMsgBox(u"", u"text", false, kMsgBoxOkCancel, 0, 0, 0, nullptr, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->HasCaption());
    EXPECT_EQ(plain->frameColour, 0xC0C0C0C0u);
    EXPECT_EQ(plain->textStatic.rect.top, 16);
    // The two buttons form one centred row: each is 56 wide and the second starts 72 after the
    // first, which makes 128.
    EXPECT_EQ(plain->okButton.rect.left, (plain->Width() - 128) / 2);
    EXPECT_EQ(plain->cancelButton.rect.left, plain->okButton.rect.left + 72);
    EXPECT_EQ(plain->okButton.rect.top, plain->Height() - 26);
    // The focus goes to the cancel button when there is one, and otherwise to OK.
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &plain->cancelButton);

    CMsgBox* titled = ShowMsgBox(u"Title", u"text", false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    ASSERT_NE(titled, nullptr);
    EXPECT_TRUE(titled->HasCaption());
    // The caption pushes the text down by 16, from 16 to 32.
    EXPECT_EQ(titled->textStatic.rect.top, 32);
    EXPECT_EQ(titled->okButton.rect.left, (titled->Width() - 56) / 2);
    EXPECT_FALSE(titled->cancelButton.IsCreated());
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &titled->okButton);
}

TEST_F(MsgBoxTest, OkAndCancelAnswerTheOwnerThenClose) {
    CMsgBox* box = ShowMsgBox(nullptr, u"Sure?", true, kMsgBoxOkCancel, 0, 0, 0, &owner_, 10231);
    ASSERT_NE(box, nullptr);
    box->okButton.OnClicked();
    EXPECT_FALSE(IsMsgBoxOpen(box));
    box = ShowMsgBox(nullptr, u"Sure?", true, kMsgBoxOkCancel, 0, 0, 0, &owner_, 10231);
    box->cancelButton.OnClicked();
    EXPECT_FALSE(IsMsgBoxOpen(box));
    // Each entry is the command and the box's id. OK sends the number given when the box was
    // shown, Cancel sends 2 whatever that number was, and 9 is the id of a box shown without one
    // of its own.
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{10231, 9}, {2, 9}}));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(MsgBoxTest, OwnerTaskHearsTheDialogResultAndAnotherIdIsKept) {
    std::vector<Command>& heard = TaskMessages();
    CMsgBox* box = ShowMsgBoxWithId(3811, nullptr, u"t", false, kMsgBoxOk, 0, 77, 0x50454C44, &owner_, 5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->id, 3811);
    box->OnOK();
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{5, 3811}}));
    // The task hears the dialog result, 1 for OK, while the owner hears the command number 5. Both
    // get the box's own id, 3811.
    EXPECT_EQ(heard, (std::vector<Command>{{1, 3811}}));
}

TEST_F(MsgBoxTest, AutoCloseRemovesAnUnansweredBoxSilently) {
    // The lifetime is in milliseconds and ends exactly at 30000: at 29999 the box is still open.
    CMsgBox* box = ShowMsgBox(nullptr, u"gone soon", false, kMsgBoxOk, 30000, 0, 0, &owner_, 1);
    clock_.AdvanceMilliseconds(29999);
    desktop.UpdateAll();
    EXPECT_TRUE(IsMsgBoxOpen(box));
    clock_.AdvanceMilliseconds(1);
    desktop.UpdateAll();
    EXPECT_FALSE(IsMsgBoxOpen(box));
    // Running out of time counts as no answer, so the owner does not even hear a cancel.
    EXPECT_TRUE(owner_.commands.empty());
}

TEST_F(MsgBoxTest, AutoCloseCountsAcrossTheClockWrap) {
    // This is 4294967000 ms, 296 before a 32-bit millisecond counter wraps to 0. The box's 1000 ms
    // end 704 after the wrap, so the elapsed time has to be taken as an unsigned difference and
    // not by comparing against an end time.
    clock_.SetSeconds(4294967.0);  // a few hundred ms before 2^32 ms
    CMsgBox* box = ShowMsgBox(nullptr, u"t", false, kMsgBoxNoButtons, 1000, 0, 0, nullptr, 1);
    clock_.AdvanceMilliseconds(999);
    desktop.UpdateAll();
    EXPECT_TRUE(IsMsgBoxOpen(box));
    clock_.AdvanceMilliseconds(1);
    desktop.UpdateAll();
    EXPECT_FALSE(IsMsgBoxOpen(box));
}

// An owner that opens the next box from its answer handler.
class ChainingOwner : public vanta::CCtrl {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t, int64_t*) override {
        if (message != platform::WM_COMMAND) return 0;
        // The first box is looked up in the list of open boxes and not followed, because it may be
        // gone by now.
        firstStillOpen = IsMsgBoxOpen(first);
        answer = static_cast<int32_t>(wParam);
        next = ShowMsgBox(nullptr, u"next", false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
        return 1;
    }
    CBaseMsgBox* first = nullptr;
    CBaseMsgBox* next = nullptr;
    // Starts as true so that the test fails if the answer never arrives.
    bool firstStillOpen = true;
    int32_t answer = 0;
};

TEST_F(MsgBoxTest, SecondKindAnswersAfterTheBoxHasGone) {
    ChainingOwner owner;
    CMsgBox2* box = ShowMsgBox2(nullptr, nullptr, u"first", false, kMsgBoxOkCancel, 0, 0, 0, &owner, 44);
    ASSERT_NE(box, nullptr);
    owner.first = box;
    // This kind closes first and answers second. The owner can thus open another box from its
    // handler without the old one still standing in the list.
    box->OnCancel();
    EXPECT_FALSE(owner.firstStillOpen);
    EXPECT_EQ(owner.answer, 2);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0], owner.next);
}

TEST_F(MsgBoxTest, BoxesShownInOneFrameAreCentredAndTheLaterInFront) {
    CMsgBox* first = ShowMsgBox(nullptr, u"one", false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    CMsgBox* second = ShowMsgBox(nullptr, u"a second, longer text", false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    for (CMsgBox* box : {first, second}) {
        EXPECT_EQ(box->rect.left, (800 - box->Width()) / 2);
        EXPECT_EQ(box->rect.top, (600 - box->Height()) / 2);
    }
    const auto& z = vanta::GetUIState().zOrder;
    const auto at = [&](const CMsgBox* b) { return std::find(z.begin(), z.end(), b) - z.begin(); };
    // The z order runs from front to back, so the box in front has the smaller index.
    EXPECT_LT(at(second), at(first));
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), second);
    EXPECT_EQ(GetOpenMsgBoxes(), (std::vector<CBaseMsgBox*>{first, second}));
}

TEST_F(MsgBoxTest, ModalBoxDrawsInTheUpperLayer) {
    CMsgBox* modal = ShowMsgBox(nullptr, u"m", true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    CMsgBox* plain = ShowMsgBox(nullptr, u"p", false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    EXPECT_EQ(modal->layer, 1);
    EXPECT_TRUE(modal->IsModal());
    EXPECT_EQ(plain->layer, 0);
    vanta::GetUiCommandList().Begin();
    // Draws layer 1 only, where the modal box stands; the plain box is in layer 0 and adds
    // nothing.
    desktop.DrawWindows(1);  // the modal box with its text
    vanta::GetUiCommandList().End();
    EXPECT_FALSE(vanta::GetUiCommandList().Recorded().empty());
    CloseAllMsgBoxes();
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    // Closing must also take both boxes off the desktop, not just out of the list.
    EXPECT_EQ(desktop.firstChild, nullptr);
}

TEST_F(MsgBoxTest, ChainLinksAfterAndLeavesWhenDeleted) {
    auto* a = new CListMsgBox;
    auto* b = new CListMsgBox;
    auto* c = new CListMsgBox;
    for (CListMsgBox* box : {a, b, c}) ASSERT_TRUE(box->Show(nullptr, u"x", false, kMsgBoxOk, 0, 0, 0, nullptr, 1));
    // The argument goes right behind the box the call is made on. Linking c and then b therefore
    // gives a, b, c, with b pushed in between.
    a->LinkAfter(c);
    a->LinkAfter(b);  // a, b, c
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->previous, b);
    // Null changes nothing in the chain, as the links checked after the next step show.
    a->LinkAfter(nullptr);
    b->Destroy();  // deleted: a, c
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->previous, a);
    // Here a is already in the chain, in front of c. It has to be taken out first, or the two
    // would point at each other in a ring; the null ends below check that.
    c->LinkAfter(a);  // moving a behind c: c, a
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->previous, c);
    EXPECT_EQ(c->previous, nullptr);
    EXPECT_EQ(a->next, nullptr);
}

}  // namespace
