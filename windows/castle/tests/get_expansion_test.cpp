// The castle expansion shop on the realm: the castle's EX points (8222) and
// the states (8340) open the shop through its handler on the first category;
// a row of an expansion that can be obtained lights the enter button, whose
// press sends 8342 with the expansion's id, and the realm's grant (8343 0)
// logs the purchase and closes the shop. The category menu changes the list;
// the player's close sends 8341. The wrapping, colour and list rules in
// tables.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "game/castle_state.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/castle_shop_samples.h"
#include "tools/garden_samples.h"
#include "tools/improve_samples.h"
#include "tools/realm/castle_shop_keeper.h"
#include "windows/castle/castle_windows.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::PollUntil;

// The sample table as the client loads it.
std::string ShopTableRows() {
    // The order of the pieces matters: state bytes are matched to table rows by position, so the
    // garden gate has to stay first to receive byte 0. The $R in its description is the line break
    // marker that the wrapping rule reads.
    return "1,Garden gate,,,,1,,,,,,,,,,,,,,,,,,Outside,0,A gate$Rfor the garden\r\n" + tools::SetExpansionSampleRows() +
           tools::CastleShopExpansionRows();
}

// Plays the realm against the real shop window. The keeper produces the records the realm would
// send, the fixture's connection carries them, and the simulated hand presses the controls. The
// expansion table, castle state, font slots and chat log live outside the fixture, so SetUp and
// TearDown have to reset them around a test.
class GetExpansionTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // The client's font slots: the list's rows follow slot 2's line height.
        const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
        // Slot 2 gets size 14, the row distance PressRow counts with; changing it moves the
        // presses off their rows.
        const int32_t sizes[4] = {10, 12, 14, 16};
        const bool bitmap[4] = {};
        vanta::CreateFontSlots(faces, sizes, bitmap);
        const std::string texts = tools::ItemSampleTexts() + tools::GardenSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        LoadTable(ShopTableRows());
        InitGameTasks();
        ResetFCastleInfo();
        ResetGetExpansionPlace();
        RegisterGetExpansionWindow();
        // Drops lines left by an earlier test, so LogTexts returns this test's lines alone.
        ClearChatLogLines();
    }
    void TearDown() override {
        // The window and its menus close first, while the table, the tasks and the fonts they use
        // still exist.
        CloseGetExpansionWnd();
        ClosePopupMenus();
        CExpansionContainer::Instance() = CExpansionContainer{};
        ResetFCastleInfo();
        KillRootTask();
        vanta::DestroyFontSlots();
        ItemWindowFixture::TearDown();
    }
    static void LoadTable(const std::string& rows) {
        // Starts from an empty container, because SetUp has already loaded a table when a test
        // calls this again with its own rows.
        CExpansionContainer::Instance() = CExpansionContainer{};
        ASSERT_TRUE(CExpansionContainer::Instance().Load(rows.data(), rows.size(), 932));
    }
    void OpenShop() {
        // Nothing here opens the window directly. The records travel over the connection and their
        // handler opens the shop, so the result has to be polled for.
        for (const std::vector<uint8_t>& r : keeper_.OpeningRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return IsGetExpansionWndOpen(); }));
    }
    // A control without text may return null, which cannot initialise a string; it reads as empty
    // here.
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
    // Collects the filled rows from top to bottom. Blank rows are skipped, so the size of the
    // result is the number of names on show, but a gap between two names would go unseen.
    static std::vector<std::u16string> RowTexts() {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < CGetExpansionWnd::kRows; ++i) {
            const std::u16string t = Text(CGetExpansionWnd::Instance().Row(i));
            if (!t.empty()) out.push_back(t);
        }
        return out;
    }
    // Reading also empties the log, so a second call returns only the lines written since the
    // first.
    static std::vector<std::u16string> LogTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        ClearChatLogLines();
        return out;
    }
    // A press on the list's row (rows are 14 pixels apart).
    void PressRow(int32_t row) {
        const vanta::Rect list = CGetExpansionWnd::Instance().List().GetAbsRect();
        // Row 1 is pressed 19 pixels below the list's top, which lies inside its band of 14 to 27.
        hand_->Click(test_hand::At(list.left + 10, list.top + row * 14 + 5));
    }
    // Counts a message id over everything the peer has logged on this connection, so 0 means it
    // has not arrived so far.
    int32_t Received(uint16_t id) const {
        const auto& ids = connection_.Peer().Log().received;
        return static_cast<int32_t>(std::count(ids.begin(), ids.end(), id));
    }
    realm::CastleShopKeeper keeper_;
};

TEST_F(GetExpansionTest, TheRealmsStatesOpenTheShopAndAnObtainableExpansionIsBought) {
    OpenShop();
    CGetExpansionWnd& w = CGetExpansionWnd::Instance();
    EXPECT_EQ(w.Categories(), (std::vector<std::u16string>{u"Outside", u"Booth", u"Halls"}));
    EXPECT_EQ(Text(w.CategoryText()), u"Outside");
    EXPECT_EQ(RowTexts(),
              (std::vector<std::u16string>{u"Garden gate", u"Sky dock", u"Windmill", u"Herb garden", u"Bell tower"}));
    // The three colours belong to states 2, 1 and 0, as the rules test at the end checks them.
    EXPECT_EQ(w.Row(0).textColour, 0xFF0099FFu) << "obtained";
    EXPECT_EQ(w.Row(1).textColour, 0xFF86411Fu) << "to obtain";
    EXPECT_EQ(w.Row(3).textColour, 0xFF505050u) << "out of reach";
    EXPECT_EQ(w.ExPoints(), 4000);
    EXPECT_FALSE(w.Enter().IsEnabled()) << "nothing selected";

    // An obtained row can still be selected; its state only keeps the button disabled.
    PressRow(0);
    EXPECT_EQ(w.SelectedExpansion(), 1);
    EXPECT_FALSE(w.Enter().IsEnabled()) << "the garden gate is obtained already";
    PressRow(1);
    EXPECT_EQ(w.SelectedExpansion(), 7760);
    EXPECT_EQ(w.SelectedCost(), 1200);
    // The first two breaks come after exactly 28 characters, which is why the next lines begin
    // with a space. The third line is shorter and ends at a marker instead.
    EXPECT_EQ(Text(w.Description()), u"A landing stage for airships\n at the castle's edge with a\n crane and a\nwind vane.");
    ASSERT_TRUE(w.Enter().IsEnabled());

    hand_->Click(test_hand::ControlById(w, CGetExpansionWnd::kEnterId));
    const std::vector<uint8_t>* request = connection_.AwaitAnswer(8342);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be16(*request, 2), 7760) << "the selected expansion";
    // The answer is built from the client's own request, so the purchase succeeds only if the id
    // was sent correctly.
    for (const std::vector<uint8_t>& r : keeper_.Answer(*request)) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(PollUntil([] { return !IsGetExpansionWndOpen(); })) << "the answer closes the shop";
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"The castle gained the Sky dock."}));
    // 4000 points less the cost of 1200 leaves 2800.
    EXPECT_EQ(CastleExPoints(), 2800) << "the castle's points after the purchase";
    EXPECT_TRUE(ExpansionStateList().empty());
    EXPECT_EQ(Received(8341), 0) << "closed by the answer: no close request";
    EXPECT_EQ(keeper_.State(7760), 2);
}

TEST_F(GetExpansionTest, TheCategoryMenuChangesTheListAndThePlayersCloseTellsTheServer) {
    OpenShop();
    CGetExpansionWnd& w = CGetExpansionWnd::Instance();
    hand_->Click(test_hand::ControlById(w, CGetExpansionWnd::kMenuButtonId));
    EXPECT_TRUE(w.MenuOpen());
    hand_->Click(test_hand::PopupMenuRow(2));  // the third entry: "Halls"
    EXPECT_FALSE(w.MenuOpen());
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(Text(w.CategoryText()), u"Halls");
    EXPECT_EQ(RowTexts(), (std::vector<std::u16string>{u"Great hall", u"Library"}));

    // The arrow keys select as the press does (the list takes the keys once
    // pressed below its rows).
    hand_->Click(test_hand::At(w.List(), platform::Point{w.List().Width() / 2, w.List().Height() - 4}));
    EXPECT_EQ(w.SelectedExpansion(), 0) << "no row under the press";
    // With nothing selected, the first Down goes to the top row; the next one moves on to the
    // second.
    hand_->Key(platform::VK_DOWN);
    EXPECT_EQ(w.SelectedExpansion(), 7765);
    EXPECT_TRUE(w.Enter().IsEnabled());
    hand_->Key(platform::VK_DOWN);
    EXPECT_EQ(w.SelectedExpansion(), 7766);
    EXPECT_FALSE(w.Enter().IsEnabled()) << "the library is out of reach";
    hand_->Click(test_hand::ControlById(w, CGetExpansionWnd::kEnterId));

    // A cancelled menu changes nothing.
    hand_->Click(test_hand::ControlById(w, CGetExpansionWnd::kMenuButtonId));
    hand_->RightClick(test_hand::PopupMenuRow(0));
    EXPECT_FALSE(w.MenuOpen());
    EXPECT_EQ(Text(w.CategoryText()), u"Halls");

    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    // Waiting for 8341 first gives the next check its weight: the connection keeps its order, so
    // an 8342 sent by the earlier press would have been logged by now.
    ASSERT_NE(connection_.AwaitAnswer(8341), nullptr);
    EXPECT_EQ(Received(8342), 0) << "the disabled enter button sent nothing";
    EXPECT_TRUE(ExpansionStateList().empty());
    EXPECT_TRUE(ShownExpansionList().empty());
}

TEST_F(GetExpansionTest, ANewStateListReplacesTheShownOneAndUnknownOrSurplusRowsStayOut) {
    // Eighteen expansions in one category, and a state for an id the table
    // does not know.
    std::string rows;
    // Eighteen is two more than the window's sixteen rows, so the list's count and the names on
    // show have to differ.
    for (int id = 1; id <= 18; ++id) {
        rows += std::to_string(id) + ",Room " + std::to_string(id) + ",,,," + std::to_string(id) +
                ",,,,,,,,,,,,,,,,,,Rooms,0,A room\r\n";
    }
    LoadTable(rows);
    // With no bytes at all, the table's rows still get their entries, with state 0.
    ExpansionStateList() = ExpansionStatesFromBytes(nullptr, 0);
    // Added by hand, since the builder makes entries only for ids in the table. The list now holds
    // 19.
    ExpansionStateList().push_back({999, 1});
    OpenGetExpansionWnd();
    ASSERT_TRUE(IsGetExpansionWndOpen());
    CGetExpansionWnd& w = CGetExpansionWnd::Instance();
    EXPECT_EQ(ShownExpansionList().size(), 18u) << "the unknown id is left out";
    EXPECT_EQ(RowTexts().size(), 16u) << "sixteen rows show names";
    EXPECT_EQ(Text(w.Row(15)), u"Room 16");
    EXPECT_EQ(w.List().GetCount(), 18);

    // The realm's list while the shop is open replaces the states.
    ASSERT_TRUE(connection_.Peer().Send(keeper_.OpeningRecords()[1]));
    // The size falling from 19 to 18 shows that the list was replaced and not merged: the entry
    // for 999 is gone.
    ASSERT_TRUE(PollUntil([] { return ExpansionStateList().size() == 18 && ExpansionStateList()[0].state == 2; }));
    EXPECT_EQ(w.Row(0).textColour, 0xFF0099FFu) << "the open shop shows the new states";
    EXPECT_TRUE(w.IsOpen());
}

TEST(GetExpansionRules, DescriptionsBreakAfterTwentyEightCharactersUpToTheirMarkers) {
    const std::u16string forty = u"0123456789012345678901234567890123456789";
    // The limit applies to text that ends at a marker. Forty characters before a marker split into
    // 28 and 12, while the same forty after the last marker, or without one, stay whole.
    const struct {
        std::u16string text, wrapped;
    } cases[] = {
        {u"abc$Rdef", u"abc\ndef"},
        {forty + u"$Rend", forty.substr(0, 28) + u"\n" + forty.substr(28) + u"\nend"},
        {u"short$R" + forty, u"short\n" + forty},
        {forty, forty},
        {u"$R$R", u"\n\n"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapExpansionDescription(c.text), c.wrapped);
}

TEST(GetExpansionRules, StatesHaveTheirColoursAndTheListFollowsTheTable) {
    EXPECT_EQ(ExpansionStateColour(0), 0xFF505050u);
    EXPECT_EQ(ExpansionStateColour(1), 0xFF86411Fu);
    EXPECT_EQ(ExpansionStateColour(2), 0xFF0099FFu);
    // States outside 0 to 2 give colour 0, whose alpha is zero too.
    EXPECT_EQ(ExpansionStateColour(3), 0u);
    EXPECT_EQ(ExpansionStateColour(-1), 0u);

    CExpansionContainer::Instance() = CExpansionContainer{};
    const std::string rows = ShopTableRows();
    ASSERT_TRUE(CExpansionContainer::Instance().Load(rows.data(), rows.size(), 932));
    // Three bytes for a longer table: 0xFF comes back as the signed value -1, and rows after the
    // third get 0.
    const uint8_t states[] = {2, 1, 0xFF};
    const std::vector<ExpansionState> list = ExpansionStatesFromBytes(states, 3);
    ASSERT_EQ(list.size(), tools::kSampleExpansionTableIds.size());
    EXPECT_EQ(list[0], (ExpansionState{1, 2}));
    EXPECT_EQ(list[2], (ExpansionState{3, -1}));
    EXPECT_EQ(list[3], (ExpansionState{7760, 0})) << "beyond the states: 0";
    // ExpansionsOfCategory takes only a category number and works on the shared state list, so the
    // list is set beforehand.
    ExpansionStateList() = list;
    const std::vector<ExpansionState> booth = ExpansionsOfCategory(1);
    ASSERT_EQ(booth.size(), 3u);
    EXPECT_EQ(booth[0].expansionId, 2);
    EXPECT_EQ(booth[2].expansionId, 7764);
    EXPECT_TRUE(ExpansionsOfCategory(3).empty());
    EXPECT_EQ(FindShopExpansion(4242), nullptr) << "not the table's stand-in record";
    // This test runs without the fixture, so it has to empty the shared list and table itself.
    ExpansionStateList().clear();
    CExpansionContainer::Instance() = CExpansionContainer{};
}

}  // namespace
