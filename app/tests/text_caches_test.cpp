// The menus and labels the client's modules keep from the text table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/client_entry.h"
#include "services/util/name_tables.h"
#include "core/text/text_table.h"
#include "data/chara_state_table.h"
#include "game/emotion_manager.h"
#include "game/right_menu_texts.h"
#include "ui/framework/menu_texts.h"
#include "windows/card/dem_part_kinds.h"
#include "windows/golem/golem_hock_set.h"
#include "windows/golem/golem_search_list.h"
#include "windows/golem/golem_shop.h"
#include "windows/minigame/minigame_type_menu.h"
#include "windows/shop/stall_categories.h"
#include "windows/social/friend_menus.h"
#include "windows/social/recruit_menu.h"
#include "windows/status/skill_targets.h"

namespace {

// The text table, the caches and the emotion list are global. The table is cleared first and the
// caches refilled from it, which empties their texts; the emotion list comes last because the
// refill builds it again.
class TextCachesTest : public ::testing::Test {
protected:
    ~TextCachesTest() override {
        GetTextTable().Clear();
        FillTextCaches();
        CEmotionManager::Instance().SetEntries({});
    }
    // The caches do not follow the table by themselves, so each load is followed by a refill. If
    // the load fails, the ASSERT leaves this helper before the refill and the caches keep their
    // old texts.
    static void Load(const std::string& csv) {
        ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
        FillTextCaches();
    }
    // Counts the entries, because a lookup by id would not show that a refill had added the same
    // id twice.
    static size_t EntriesWithId(int32_t id) {
        const auto& entries = CEmotionManager::Instance().Entries();
        return static_cast<size_t>(
            std::count_if(entries.begin(), entries.end(), [id](const EmotionEntry& e) { return e.id == id; }));
    }
};

TEST_F(TextCachesTest, EveryModuleKeepsItsTextsFromTheTable) {
    // The key of a state text comes from the data table, so the test takes whatever its first row
    // names and looks the text up again by that row's group and mask.
    const CharaStateRow& state = GetCharaStateTable().at(0);
    Load("GAME_GOLEM_MENU_LIST_0,\"Golem list\"\r\n"
         "GAME_PARTY_LEADER_MEM_MENU_2,\"Expel\"\r\n"
         "GAME_FRIEND_STATE_12,\"Away\"\r\n"
         "GAME_RMENU_ABYSSTEAM_BREAK,\"Break up\"\r\n"
         "GAME_RMENU_OPTION_19,\"Whispers on\"\r\n"
         "GAME_RIDE_PLACE_2,\"Back seat\"\r\n"
         "GAME_SKILL_TGT_COORD_11,\"A place, wide\"\r\n"
         "GAME_GOLEM_CATEGORY_9,\"Tools\"\r\n"
         "GAME_GOLEM_CATEGORY_10,\"Other\"\r\n"
         "GAME_JOB_SWORDMAN,\"Swordman\"\r\n"
         "GAME_RECRUIT_TYPE_4,\"Chat room\"\r\n" +
         state.TextKey + ",\"Poisoned\"\r\n"
         "GAME_MINIGAMEREC_TYPE_1,\"Cards\"\r\n"
         "GAME_PARTNERMOTION_CMD,\"/partner%d\"\r\n"
         "GAME_PARTNERMOTION_CMD1,\"Partner dance %d\"\r\n"
         "GAME_OTPMOTION1_CMD1,\"/bow\"\r\n"
         "GAME_PARTSSWITCH_5,\"Wings\"\r\n");

    const PopupMenuItem* golem = GetGolemListMenu().Items();
    EXPECT_EQ(std::u16string(golem[0].text), u"Golem list");
    EXPECT_EQ(golem[0].command, 1303);
    EXPECT_EQ(golem[0].colourIndex, kMenuItemColour);
    EXPECT_EQ(golem[1].text, nullptr);  // zero-ended for the popup menu

    EXPECT_EQ(GetFriendMenu(FriendMenu::PartyLeaderOnMember).Text(2), u"Expel");
    EXPECT_EQ(GetFriendMenu(FriendMenu::PartyLeaderOnMember).Command(2), 1108);
    // Thirteen entries make 12 the last index, so this also checks the end of the menu.
    ASSERT_EQ(GetFriendMenu(FriendMenu::OwnState).Count(), 13u);
    EXPECT_EQ(GetFriendMenu(FriendMenu::OwnState).Text(12), u"Away");
    EXPECT_EQ(GetFriendMenu(FriendMenu::OwnState).Command(12), 1099);
    EXPECT_EQ(GetFriendMenu(FriendMenu::AbyssTeamLeaderOwnRow).Text(0), u"Break up");  // a key without a number

    ASSERT_NE(GetSubMenuTable(6), nullptr);
    EXPECT_EQ(GetSubMenuTable(6)->Text(19), u"Whispers on");
    EXPECT_EQ(GetSubMenuTable(6)->Command(19), 195);
    EXPECT_EQ(GetSubMenuTable(5)->Text(2), u"Back seat");  // both ride tables share the keys
    // The shared texts do not mean shared commands: entry 2 is command 121 in table 4 but 125 in
    // table 5.
    EXPECT_EQ(GetSubMenuTable(4)->Command(2), 121);
    EXPECT_EQ(GetSubMenuTable(5)->Command(2), 125);
    EXPECT_EQ(GetSubMenuTable(7), nullptr);

    // The text holds a comma, which must survive because the field is quoted. The two lookups
    // after it find no text and give an empty string, not null.
    EXPECT_EQ(std::u16string(GetSkillTargetText(4, 11)), u"A place, wide");
    EXPECT_EQ(std::u16string(GetSkillTargetText(0, 0)), u"");
    EXPECT_EQ(std::u16string(GetSkillTargetText(4, 12)), u"");

    // One set of category keys feeds three lists. Text 10 is loaded and shown by the hock menu,
    // yet the stall names stop at index 9 and give an empty string for it.
    EXPECT_EQ(GetGolemHockCategoryMenu().Text(10), u"Other");
    EXPECT_EQ(GetGolemHockCategoryMenu().Command(10), 1295);
    EXPECT_EQ(GetGolemCategoryMenu().Text(9), u"Tools");
    EXPECT_EQ(std::u16string(GetStallCategoryName(9)), u"Tools");
    EXPECT_EQ(std::u16string(GetStallCategoryName(10)), u"");  // the stall lists ten

    EXPECT_EQ(std::u16string(GetJobName(1)), u"Swordman");
    EXPECT_EQ(GetRecruitTypeMenu().Text(4), u"Chat room");
    EXPECT_EQ(GetRecruitTypeMenu().Command(4), 1694);
    EXPECT_EQ(GetCharaStateText(state.Group, state.Mask), u"Poisoned");
    EXPECT_EQ(GetMinigameTypeMenu().Text(1), u"Cards");
    EXPECT_EQ(GetMinigameTypeMenu().Command(1), 4681);

    // The number put into both patterns is the distance from id 20000 plus one: 20002 - 20000 + 1
    // = 3. The name comes from the CMD1 text and the command from the CMD text.
    const EmotionEntry* partner = CEmotionManager::Instance().Find(20002);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->name, u"Partner dance 3");
    EXPECT_EQ(partner->command, u"/partner3");
    ASSERT_NE(CEmotionManager::Instance().Find(21001), nullptr);
    EXPECT_EQ(CEmotionManager::Instance().Find(21001)->command, u"/bow");

    EXPECT_EQ(std::u16string(GetDemPartKindName(5)), u"Wings");
}

TEST_F(TextCachesTest, AReloadReplacesTheTextsAndRebuildsTheEmotionCommands) {
    // An entry that stands in no table, planted to show that a refill replaces the whole list and
    // does not add to it.
    CEmotionManager::Instance().SetEntries({EmotionEntry{7, 0, u"Wave", u"/wave", true, true}});
    Load("GAME_PARTSSWITCH_5,\"Wings\"\r\nGAME_GOLEM_MENU_LIST_0,\"Golem list\"\r\n");
    // This second table leaves out the golem key, so its label has to become empty. It must not
    // become null, because a null text ends the item list for the popup menu.
    Load("GAME_PARTSSWITCH_5,\"Tail\"\r\n");
    EXPECT_EQ(std::u16string(GetDemPartKindName(5)), u"Tail");
    EXPECT_EQ(std::u16string(GetGolemListMenu().Items()[0].text), u"");  // gone from the table: empty
    EXPECT_EQ(EntriesWithId(20000), 1u);  // made anew, not added twice
    EXPECT_EQ(EntriesWithId(7), 0u);      // the list is built from the tables alone
}

}  // namespace
