/*
 * Exercises list boxes and scroll bars with real key, wheel and mouse input and checks positions
 * against worked pixel values. Key and Wheel go through the desktop, so focus and the pointer's
 * place decide who gets them, while other events are called on the control itself. The parent
 * window records the messages it receives, which shows what a control reports and when it stays
 * silent. Scroll bar tests also run on a manual clock, so repeat timing is exact and needs no
 * waiting.
 */
#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace vanta {
namespace {

// Records each message and answers 0, without passing it to the base class.
class NotifiedWindow : public CCtrlWindow {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t*) override {
        received.push_back({message, wParam, lParam});
        return 0;
    }
    struct Message {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> received;
};

// Body font 14 pixels: items 16 pixels high; the list box is 5 rows high.
class ListTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateHeadlessFontSlots();
        ASSERT_EQ(window.Create(0, kKindWindow, u"w", kStyleVisible | kStyleWindow, Rect{0, 0, 400, 300}, &desktop, 1), 1);
        // 80 pixels high, so 80 / 16 = 5 rows.
        ASSERT_EQ(list.Create(kStyleVisible, Rect{10, 10, 110, 90}, &window, 9), 1);
    }
    void TearDown() override {
        window.Destroy();
        DesktopTest::TearDown();
    }
    // Item texts repeat after 26, so a longer list holds duplicates.
    void Fill(int32_t n) {
        for (int32_t i = 0; i < n; ++i) list.AddString(std::u16string(1, static_cast<char16_t>(u'a' + i % 26)).c_str(), 0xFFFFFFFF);
    }
    int32_t Key(uint32_t vk) { return desktop.OnMessage(platform::WM_KEYDOWN, vk, 0, nullptr); }
    int32_t Wheel(int16_t delta) {
        // Narrowed to 16 bits before the shift: -120 becomes 0xFF88 and fills just the high half
        // of the low 32 bits, where a direct widening would spread its sign upwards. The point
        // (20, 20) lies over the list.
        return desktop.OnMessage(platform::WM_MOUSEWHEEL, static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16,
                                 PointParam(20, 20), nullptr);
    }

    NotifiedWindow window;
    CListBox list;
};

TEST_F(ListTest, SelectionScrollingKeysAndWheel) {
    EXPECT_EQ(list.itemHeight, 16);
    EXPECT_EQ(list.visibleRows, 5);
    Fill(12);
    list.SetFocus();
    ASSERT_EQ(CCtrlBase::GetFocus(), &list);
    Wheel(120);  // up with nothing selected: nothing
    EXPECT_EQ(list.GetCurSel(), -1);
    Wheel(-120);  // down: selects the first item
    EXPECT_EQ(list.GetCurSel(), 0);
    Key(0x28);  // Down
    Key(0x28);
    EXPECT_EQ(list.GetCurSel(), 2);
    Key(0x25);  // Left
    EXPECT_EQ(list.GetCurSel(), 1);
    // 12 + 5 = 17 is past the end and is limited to 11. Showing it in the bottom of 5 rows gives
    // top 11 - 4 = 7.
    list.SetCurSel(list.GetCount() + 5);  // the last item, scrolled to the bottom row
    EXPECT_EQ(list.GetCurSel(), 11);
    EXPECT_EQ(list.top, 7);
    EXPECT_EQ(list.GetCurSelRow(), 4);
    list.SetCurSel(-1);
    EXPECT_EQ(list.GetCurSel(), -1);
    // Clearing the selection does not scroll.
    EXPECT_EQ(list.top, 7);
    Wheel(-120);  // no further rows below: nothing
    EXPECT_EQ(list.top, 7);
    // Item 7 is in the top row, so one step up has to scroll, to 6.
    list.SetCurSel(7);
    Wheel(120);
    EXPECT_EQ(list.top, 6);
    // Enter and a double click notify the window with the list's id.
    Key(platform::VK_RETURN);
    list.OnMouse(platform::WM_LBUTTONDBLCLK, 5, 5, 0, 0);
    EXPECT_EQ(window.received, (std::vector<NotifiedWindow::Message>{{0, 9, 0}, {0, 9, 0}}));
    // A click selects the row under it.
    list.OnMouse(platform::WM_LBUTTONDOWN, 5, 33, 0, 0);
    // y 33 falls in row 33 / 16 = 2, and 6 + 2 = 8.
    EXPECT_EQ(list.GetCurSel(), 8);
    // Child commands 3..6 scroll and select.
    list.OnMessage(0, 6, 0, nullptr);
    EXPECT_EQ(list.GetCurSel(), 9);
}

TEST_F(ListTest, CapacityTruncationAndSingleRowCycling) {
    Fill(CListBox::kCapacity);
    EXPECT_EQ(list.GetCount(), 2048);
    ::testing::internal::CaptureStderr();
    // A full list refuses the item and reports it on stderr, so the capture has to start before
    // this call.
    EXPECT_FALSE(list.AddString(u"one too many", 0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\u30ea\u30b9\u30c8\u306e\u6700\u5927\u6570\u3092\u8d85\u3048\u307e\u3057\u305f\n");
    EXPECT_EQ(list.GetCount(), 2048);
    list.ResetContent();
    EXPECT_TRUE(list.AddString(std::u16string(200, u'x').c_str(), 0));
    // Longer text is cut to 127 characters on adding, so the search below uses the cut text.
    EXPECT_EQ(std::u16string(list.GetItemText(0)).size(), 127u);
    EXPECT_EQ(list.GetItemText(1), nullptr);
    EXPECT_EQ(list.FindString(0, std::u16string(127, u'x').c_str()), 0);

    CListBox single;
    ASSERT_EQ(single.Create(kStyleVisible | kListSingleRow, Rect{0, 100, 100, 120}, &window, 10), 1);
    EXPECT_EQ(single.visibleRows, 1);
    single.AddString(u"a", 0);
    single.AddString(u"b", 0);
    single.AddString(u"c", 0);
    // In a single-row list scrolling moves the selection. From no selection it goes to the first
    // item, and at either end it wraps round.
    single.ScrollDown();
    EXPECT_EQ(single.GetCurSel(), 0);
    single.SelectNext();
    single.SelectNext();
    EXPECT_EQ(single.GetCurSel(), 2);
    single.ScrollDown();  // from the last item to the first
    EXPECT_EQ(single.GetCurSel(), 0);
    single.ScrollUp();  // and back round
    EXPECT_EQ(single.GetCurSel(), 2);
    single.Destroy();
}

// Adds a bar to the list's window, next to the list itself.
class ScrollBarTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        ASSERT_EQ(bar.Create(kStyleVisible, Rect{200, 0, 216, 115}, &window, 1), 1);
        // Drops what creation sent, so that tests see the messages they cause.
        window.received.clear();
    }
    // Returns the reported positions of one scroll code, in the order they came.
    std::vector<int64_t> Positions(uint64_t code) const {
        std::vector<int64_t> out;
        for (const auto& m : window.received) {
            if (m.message == kWmVScroll && m.wParam == code) out.push_back(m.lParam);
        }
        return out;
    }
    platform::ManualClock clock;
    // Declared after the clock it refers to, so it is destroyed before it.
    platform::ScopedClock scopedClock{clock};
    CScrollBar bar;
};

TEST_F(ScrollBarTest, HidesWhileEverythingFitsAndSizesItsThumb) {
    // Set before SetRange, which uses it to decide whether the bar shows and how long the thumb
    // is.
    bar.page = 10;
    bar.SetRange(0, 10);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(bar.position, 0);
    bar.page = 10;
    bar.SetRange(0, 100);
    EXPECT_TRUE(bar.IsVisible());
    // Arrows of 15 pixels leave 115 - 30 = 85 for the track, and 85 x 10 / 100 = 8.5.
    EXPECT_EQ(bar.track, (Rect{0, 15, 16, 100}));
    EXPECT_EQ(bar.thumb.bottom - bar.thumb.top, 9);  // 8.5 pixels computed: 9
    bar.SetPos(1000);
    // The highest position is max less page: 100 - 10.
    EXPECT_EQ(bar.position, 90);
    EXPECT_EQ(bar.thumb.bottom, 100);
    EXPECT_TRUE(window.received.empty());  // SetPos sends nothing
}

TEST_F(ScrollBarTest, ArrowRepeatsAfterAThirdOfASecondThenEvery50Ms) {
    bar.page = 10;
    bar.SetRange(0, 100);
    clock.SetSeconds(10);
    bar.OnMouse(platform::WM_LBUTTONDOWN, 5, 110, 0, 0);  // the down arrow
    EXPECT_EQ(Positions(kSbLineDown), (std::vector<int64_t>{1}));
    auto frame = [&](uint32_t ms) {
        // The clock moves first, as Update compares it with the last step.
        clock.AdvanceMilliseconds(ms);
        bar.Update();
    };
    frame(329);
    EXPECT_EQ(bar.position, 1);
    frame(11);  // 0.34 s after the press
    EXPECT_EQ(bar.position, 2);
    frame(49);
    EXPECT_EQ(bar.position, 2);
    frame(2);
    EXPECT_EQ(bar.position, 3);
    bar.OnMouseMove(0, 5, 50);  // off the arrow: the repeat pauses
    frame(100);
    EXPECT_EQ(bar.position, 3);
    bar.OnMouse(platform::WM_LBUTTONUP, 5, 50, 0, 0);
    EXPECT_EQ(bar.held, 0);
    EXPECT_FALSE(IsCtrlCaptureActive());
    // The press itself was reported as a line step with position 1; the repeats come under this
    // other code.
    EXPECT_EQ(Positions(kSbThumbPosition), (std::vector<int64_t>{2, 3}));
}

TEST_F(ScrollBarTest, PageClicksAndThumbDragging) {
    bar.page = 10;
    bar.SetRange(0, 100);
    bar.OnMouse(platform::WM_LBUTTONDOWN, 5, 90, 0, 0);  // the track below the thumb
    // A page click moves by one less than the page: 10 - 1.
    EXPECT_EQ(bar.position, 9);
    bar.OnMouse(platform::WM_LBUTTONUP, 5, 90, 0, 0);
    // Read after the page click, which moved the thumb; a press off the thumb would page again.
    const int32_t grabY = bar.thumb.top + 2;
    bar.OnMouse(platform::WM_LBUTTONDOWN, 5, grabY, 0, 0);
    // The grab point stays 2 pixels into the thumb, so its top would be 98. It stops at 100 - 9 =
    // 91, the end of the track.
    bar.OnMouseMove(0, 5, 98 + 2);  // thumb pushed to the track's end
    EXPECT_EQ(bar.thumb.bottom, 100);
    EXPECT_EQ(bar.position, 90);
    EXPECT_EQ(Positions(kSbThumbTrack).back(), 90);
    bar.OnMouse(platform::WM_LBUTTONUP, 5, 100, 0, 0);
}

}  // namespace
}  // namespace vanta
