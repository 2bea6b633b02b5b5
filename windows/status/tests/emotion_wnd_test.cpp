// The emotion palette: its grid rules, and the road from the realm's owned
// emotions through the chat bar's emotion button to the palette, a double
// click that sends the emotion, a drag that moves a motion and the order
// that the settings keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chara/client_chara.h"
#include "chara/partner_tables.h"
#include "core/fs/settings_store.h"
#include "data/motion_tables.h"
#include "game/emotion_manager.h"
#include "game/game_input_task.h"
#include "game/right_menus.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_item_records.h"
#include "tools/sample_tables.h"
#include "ui/framework/window_actions.h"
#include "windows/status/emotion_wnd.h"
#include "windows/status/tests/character_windows_fixture.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

TEST(EmotionOrderKeys, OnlyWholeNumbersInRangeAreTaken) {
    struct Case {
        const char* value;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"12,7,30,", {12, 7, 30}},
        {"", {}},
        {",,5,,", {5}},
        {"-3,abc,4x,9", {-3, 9}},
        {"2147483647,2147483648,-2147483649", {2147483647}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEmotionOrderIds(c.value), c.ids) << c.value;
}

TEST(EmotionPaletteGrid, ColumnsRowsPlacesAndTheWheel) {
    EXPECT_EQ(EmotionPaletteColumns(122), 2);
    EXPECT_EQ(EmotionPaletteColumns(424), 9);
    EXPECT_EQ(EmotionPaletteColumns(20), 0);
    EXPECT_EQ(EmotionPaletteRows(240, 0, 17), 5);
    EXPECT_EQ(EmotionPaletteRows(240, 1, 17), 4) << "the tab strip takes its height";
    EXPECT_EQ(EmotionPaletteSlotPlace(10, 9, 1), (vanta::Point{9 + 42, 42 + 42}));
    EXPECT_EQ(EmotionPaletteSlotPlace(2, 2, 0), (vanta::Point{9, 22 + 42}));
    const struct {
        int32_t position, delta, end, page, expected;
    } wheel[] = {
        {0, 120, 10, 4, 0},    // forward at the top: stays
        {3, 240, 10, 4, 1},    // two rows up
        {1, 360, 10, 4, 0},    // never above the first row
        {5, -120, 10, 4, 6},   // one row down
        {6, -360, 10, 4, 6},   // never past the last full page
        {2, 60, 10, 4, 2},     // less than a step
        {0, -120, 3, 4, 0},    // all rows fit: nothing to scroll
    };
    for (const auto& c : wheel) {
        EXPECT_EQ(EmotionPaletteWheel(c.position, c.delta, c.end, c.page), c.expected)
            << c.position << " " << c.delta;
    }
}

class EmotionPaletteTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        static bool loaded = false;
        if (!loaded) {
            for (const auto& [name, text] : tools::SampleGameTables()) {
                if (name == "emotion.csv") CEmotionContainer::Instance().Load(text.data(), text.size());
                // Another test may have loaded the motions already.
                if (name == "motion.csv" && CMotionContainer::Instance().GetEntryCount() == 0)
                    CMotionContainer::Instance().Load(text.data(), text.size());
                if (name == "motion_wait.csv") CWaitMotionContainer::Instance().Load(text.data(), text.size());
            }
            loaded = true;
        }
        WriteIcons(kIconSkillArchive,
                   {"EM_101.TGA", "EM_103.TGA", "EM_201.TGA", "EM_202.TGA", "EM_0_OFF.TGA", "EM_0_ON.TGA", "EM_1_ON.TGA", "EM_1_OFF.TGA"});
        for (const std::vector<uint8_t>& record : realm::OwnEmotionRecords()) ASSERT_TRUE(connection_.Peer().Send(record));
        ASSERT_TRUE(PollUntil([] { return CEmotionManager::Instance().IsActionOwned(2); }));
        // The manager and the palette's settings live for the process: no
        // order saved and the tab style, as a character's first session has them.
        WriteSettingString("EmotionWin", "index", "");
        CEmotionMng::Instance().style = 1;
    }
    void TearDown() override {
        CloseEmotionWnd();
        CharacterWindowsTest::TearDown();
    }
    static std::vector<int32_t> ShownIds() {
        std::vector<int32_t> ids;
        CEmotionWnd& palette = CEmotionWnd::Instance();
        for (int32_t k = 0; k < kEmotionIconSlots; ++k) {
            if (palette.Icon(k).IsVisible() && palette.Icon(k).entry != nullptr) ids.push_back(palette.Icon(k).entry->id);
        }
        return ids;
    }
};

TEST_F(EmotionPaletteTest, TheChatBarsButtonOpensThePaletteAndADoubleClickSendsTheEmotion) {
    ASSERT_TRUE(RunWindowAction("ToggleEmotionWnd"));  // the chat bar's emotion button
    CEmotionWnd& palette = CEmotionWnd::Instance();
    ASSERT_TRUE(palette.IsCreated());
    EXPECT_EQ(std::u16string(palette.GetText()), u"Emotions");
    EXPECT_EQ(palette.Width(), 424) << "the tab style at the first open";
    EXPECT_EQ(palette.GetAbsRect().left, 225);
    EXPECT_EQ(palette.Columns(), 9);
    EXPECT_EQ(palette.Rows(), 4);
    EXPECT_TRUE(palette.Tabs().IsVisible());

    // The first tab: the gestures, owned ones first; the sigh is not owned.
    EXPECT_EQ(ShownIds(), (std::vector<int32_t>{101, 103, 104, 105}));
    EXPECT_EQ(palette.Icon(0).Layer(0).fileName, "EM_101.TGA");
    EXPECT_EQ(palette.Icon(3).badgeValue, 0);
    EXPECT_EQ(palette.Icon(1).GetAbsRect().left - palette.GetAbsRect().left, 9 + 42);

    hand_->DoubleClick(palette.Icon(1));
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(4630);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*sent, 2), 103u);
    hand_->DoubleClick(palette.Icon(3));
    EXPECT_EQ(connection_.AwaitAnswer(4630), nullptr) << "an emotion not owned does nothing";

    // The motions' tab in the player's order (by id until one is moved):
    // the motions, the wait motions of the character's race, the special motions.
    hand_->Click(test_hand::TabOf(palette.Tabs(), 1));
    EXPECT_EQ(ShownIds(), (std::vector<int32_t>{201, 202, 204, 10000, 10001, 21000, 21001}));
    EXPECT_EQ(palette.Icon(3).Layer(0).fileName, "EM_0_OFF.TGA") << "not the current wait motion";

    // Dragging the sit onto the drink moves it there.
    hand_->Drag(palette.Icon(1), palette.Icon(0));
    EXPECT_EQ(ShownIds(), (std::vector<int32_t>{202, 201, 204, 10000, 10001, 21000, 21001}));

    // Closing keeps the order of the motions (not of the table's gestures).
    CloseEmotionWnd();
    char index[kSettingTextSize] = {};
    ReadSettingString("EmotionWin", "index", index, "");
    const std::string saved = index;
    EXPECT_EQ(saved.substr(0, 24), "202,201,204,10000,10001,") << "the motions of the first list only";
    EXPECT_EQ(saved.find("101,"), std::string::npos) << "table gestures keep the manager's order";
    EXPECT_EQ(ReadSettingInt("EmotionWin", "Style", -1), 1);

    // After a restart the list is built again and the saved order comes back.
    CEmotionManager::Instance().RebuildCommandList();
    EXPECT_GT(CEmotionManager::Instance().Find(202)->order, CEmotionManager::Instance().Find(201)->order);
    CEmotionMng::Instance().LoadOrder();
    EXPECT_LT(CEmotionManager::Instance().Find(202)->order, CEmotionManager::Instance().Find(201)->order);
}

TEST_F(EmotionPaletteTest, TheCompactStyleShowsEveryKindAndTheWaitMotionsFollowTheRace) {
    OpenEmotionWnd();
    CEmotionWnd& palette = CEmotionWnd::Instance();
    ASSERT_TRUE(palette.IsCreated());
    if (CEmotionMng::Instance().style == 0) hand_->Click(test_hand::CaptionIcon(palette, 9));  // from the tab style
    hand_->Click(test_hand::CaptionIcon(palette, 9));
    ASSERT_EQ(CEmotionMng::Instance().style, 0);
    EXPECT_FALSE(palette.Tabs().IsVisible());
    EXPECT_EQ(palette.Width(), 405) << "the compact style's own size";
    const std::vector<int32_t> all = ShownIds();
    for (int32_t id : {101, 102, 106, 201, 203, 10000}) {
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
    }
    EXPECT_EQ(palette.Icon(0).GetAbsRect().top - palette.GetAbsRect().top, 22);

    // The current wait motion is lit; another race loses the first one.
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    me->GetBattleInfo().waitMotion = 2;
    EmotionPaletteContext context = CurrentEmotionPaletteContext();
    std::vector<EmotionPaletteSlot> slots = EmotionPaletteSlots(1, 1, 0, 9, 4, context);
    ASSERT_EQ(slots.size(), 7u);  // the drink, the sit and the salute first
    EXPECT_EQ(slots[3].picture, "EM_0_OFF.TGA");
    EXPECT_EQ(slots[4].picture, "EM_1_ON.TGA");
    context.race = 2;
    slots = EmotionPaletteSlots(1, 1, 0, 9, 4, context);
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[3].id, 10001) << "the stand is for races 0 and 1 only";

    // Partner motions only while the pet offers them; the special motions'
    // pictures follow the account's flag.
    context.race = 0;
    context.partnerHasMotion = [](int32_t index) { return index == 2; };
    context.specialPictures = true;
    slots = EmotionPaletteSlots(1, 1, 0, 9, 4, context);
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_EQ(slots[5].id, 20002);
    EXPECT_EQ(slots[5].picture, "PLM_03.tga");
    EXPECT_EQ(slots[6].picture, "EM_2088.tga");
    context.specialAllowed = false;
    EXPECT_EQ(EmotionPaletteSlots(1, 1, 0, 9, 4, context).size(), 6u) << "the channel offers no special motions";
    EXPECT_TRUE(EmotionPaletteSlots(1, 1, 1, 9, 4, context).empty()) << "one row of entries, the view from the second";
    EXPECT_EQ(EmotionPaletteSlots(1, 1, 0, 2, 2, context).size(), 4u) << "no more than the grid holds";
    hand_->Click(test_hand::CaptionIcon(palette, 9));
    EXPECT_EQ(CEmotionMng::Instance().style, 1);
    EXPECT_EQ(palette.Width(), 424);
}

TEST_F(EmotionPaletteTest, AWaitMotionIsAskedForByItsCommandUntilItIsTheCurrentOne) {
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    me->GetBattleInfo().waitMotion = 2;  // the lean
    OpenEmotionWnd();
    CEmotionWnd& palette = CEmotionWnd::Instance();
    ASSERT_TRUE(palette.IsCreated());
    hand_->Click(test_hand::TabOf(palette.Tabs(), 1));
    const auto iconOf = [&palette](int32_t id) {
        for (int32_t k = 0; k < kEmotionIconSlots; ++k) {
            if (palette.Icon(k).IsVisible() && palette.Icon(k).entry != nullptr && palette.Icon(k).entry->id == id) return k;
        }
        return -1;
    };
    const int32_t stand = iconOf(10000);
    ASSERT_GE(stand, 0);

    // The request names the row by its command, the value the realm sends
    // back with the change (the row's motion number would name no row).
    connection_.Peer().Script().enteringCharacter = [] {
        realm::EnteringCharacter own;
        own.objectId = status_window_test::kCharaWindowsOwnId;
        return own;
    };
    hand_->DoubleClick(palette.Icon(stand));
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(4637);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*sent, 2), 10000u);
    ASSERT_TRUE(PollUntil([me] { return me->GetBattleInfo().waitMotion == 1; })) << "the stand is the own wait motion";
    EXPECT_EQ(palette.Icon(iconOf(10000)).Layer(0).fileName, "EM_0_ON.TGA");

    // Chosen again, the current wait motion asks nothing.
    hand_->DoubleClick(palette.Icon(iconOf(10000)));
    EXPECT_EQ(connection_.AwaitAnswer(4637), nullptr);
}

TEST_F(EmotionPaletteTest, TheOwnCharactersMenuOpensThePaletteAndAWornPartnerBringsItsMotions) {
    // The owl offers the partner motions 1 and 3.
    ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerMotionTable("6781,1\r\n6781,3\r\n", 16));
    // The right click on the own character shows the input task's menu; its
    // emotion entry opens the palette.
    ASSERT_NE(CreateInputTask(), nullptr);
    ASSERT_TRUE(RightClickMenu(static_cast<int32_t>(status_window_test::kCharaWindowsOwnId)));
    const std::vector<RightMenuItem>& items = GetRightMenuState().items;
    const auto entry = std::find_if(items.begin(), items.end(), [](const RightMenuItem& i) { return i.command == 174; });
    ASSERT_NE(entry, items.end());
    hand_->Click(test_hand::PopupMenuRow(static_cast<int32_t>(entry - items.begin())));
    ASSERT_TRUE(IsEmotionWndOpen());
    CEmotionWnd& palette = CEmotionWnd::Instance();
    hand_->Click(test_hand::TabOf(palette.Tabs(), 1));
    const auto shows = [](int32_t id) {
        const std::vector<int32_t> ids = ShownIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_FALSE(shows(20001)) << "no partner worn";
    const int32_t counted = palette.GetEmotionCount();

    // The owl goes into the pet place: its two motions join the open palette.
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemUpdateRecord(realm::RealmItemOf(7001, 6781, 18))));
    ASSERT_TRUE(PollUntil([&shows] { return shows(20001); }));
    EXPECT_TRUE(shows(20003));
    EXPECT_FALSE(shows(20000)) << "a motion the owl does not offer";
    EXPECT_EQ(palette.GetEmotionCount(), counted + 2) << "the tab counts the worn partner's motions";
    CPartnerTables::Instance().Clear();
}

}  // namespace
