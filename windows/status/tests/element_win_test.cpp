// The element window: the server's element rows, arrived while it was
// closed, show when it opens through its routine; the largest value of each
// row is highlighted (the leftmost of equal ones) and a later update
// refreshes the open window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/player_records.h"
#include "tools/status_samples.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "windows/status/element_win.h"
#include "windows/status/status_windows.h"
#include "windows/status/tests/status_samples_fixture.h"

namespace {

// Server records are handed straight to the message parser, without a connection, and the tests
// then read the texts and colours of the window's value cells. The values are kept apart from the
// open window, so a record may come before it opens. Each test starts from reset status windows
// and fresh game tasks. TearDown closes the window before it ends the root task.
class ElementWinTest : public StatusSamplesTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp would leave only that function; the macro ends this
        // one too, before tasks start on missing samples.
        ASSERT_NO_FATAL_FAILURE(StatusSamplesTest::SetUp());
        ResetStatusWindows();
        InitGameTasks();
    }
    void TearDown() override {
        CloseElementWin();
        KillRootTask();
        ResetStatusWindows();
        GetTextTable().Clear();
        StatusSamplesTest::TearDown();
    }
    static void Receive(const std::vector<uint8_t>& record) {
        // The parser returns 0 for a record it has handled.
        ASSERT_EQ(ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size())), 0);
    }
    static std::u16string Text(int32_t row, int32_t column) {
        return CElementWin::Instance().Value(row, column).GetText();
    }
};

TEST_F(ElementWinTest, RowsReceivedWhileClosedShowOnOpenWithTheLargestHighlighted) {
    // The record holds two rows of seven values. In the first, 12 in column 0 is the largest; in
    // the second, 8 stands in columns 1 and 2, and only column 1 gets the highlight colour 75
    // while column 2 keeps 82.
    Receive(realm::ElementValuesRecord({12, 0, 3, 0, 0, 5, 0}, {4, 8, 8, 2, 1, 0, 1}));
    ASSERT_TRUE(RunWindowAction("ToggleElementWin"));
    ASSERT_TRUE(IsElementWinOpen());
    const CElementWin& w = CElementWin::Instance();
    EXPECT_EQ(Text(0, 0), u"12");
    EXPECT_EQ(Text(1, 2), u"8");
    EXPECT_EQ(w.Value(0, 0).textColour, GetTextColor(75));
    EXPECT_EQ(w.Value(1, 1).textColour, GetTextColor(75)) << "the leftmost of two equal largest";
    EXPECT_EQ(w.Value(1, 2).textColour, GetTextColor(82));
    // The window stays open here: the largest value is now 30, so the highlight has to move from
    // column 0 to column 6.
    Receive(realm::ElementValuesRecord({1, 2, 3, 4, 5, 6, 30}, {0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Text(0, 6), u"30");
    EXPECT_EQ(w.Value(0, 6).textColour, GetTextColor(75));
    ASSERT_TRUE(RunWindowAction("ToggleElementWin"));
    EXPECT_FALSE(IsElementWinOpen());
}

TEST_F(ElementWinTest, TheServersOpenWindowRequestOpensItWhereItSaysAndClosesIt) {
    // The first value opens (1) or closes (0), followed by the menu id and the left and top
    // position.
    Receive(realm::EventOpenWindowRecord(1, 35, 140, 96, 0));
    ASSERT_TRUE(IsElementWinOpen()) << "menu id 35 is the element window";
    EXPECT_EQ(CElementWin::Instance().GetAbsRect().left, 140);
    EXPECT_EQ(CElementWin::Instance().GetAbsRect().top, 96);
    Receive(realm::EventOpenWindowRecord(0, 35, 0, 0, 0));
    EXPECT_FALSE(IsElementWinOpen());
}

}  // namespace
