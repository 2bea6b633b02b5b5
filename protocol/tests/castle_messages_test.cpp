// Flying castle records through the game receive table: entry and loading,
// the castle list and information, the objects on castle maps, the
// expansions and the booth shops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "app/map_change.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_info.h"
#include "data/guide_farm_tables.h"
#include "field/castle_lists.h"
#include "field/field_map.h"
#include "game/castle_state.h"
#include "game/furniture_placement.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "game/tests/game_fixture.h"
#include "protocol/castle_entry.h"
#include "protocol/castle_objects.h"
#include "protocol/expansions.h"
#include "protocol/tests/housing_fixture.h"
#include "tools/realm/layout_records.h"
#include "windows/castle/castle_list_wnd.h"
#include "windows/castle/castle_windows.h"
#include "windows/item/set_expansion_window.h"
#include "windows/shop/shop_manager.h"

namespace {

using housing_test::Sent;
using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::TextList;
using realm::U16List;
using realm::U32List;

// Error keys end in the result code without its sign, so -103 finds SETCASTLE_ERR_103. The state
// texts skip 2_1 on purpose of the checks below: a missing text must give no line and must not
// stop the ones after it.
constexpr char kCastleTexts[] =
    "GAME_CASTLELIST_NOTACCESS_ERR,\"no access\"\n"
    "GAME_CASTLELIST_ADMISSION_ERR_0,\"admission 0\"\n"
    "GAME_CASTLELIST_ADMISSION_ERR_1,\"admission 1\"\n"
    "GAME_FCASTLE_STATE_LOGMSG_3_0,\"state 3 a\"\n"
    "GAME_FCASTLE_STATE_LOGMSG_2_0,\"state 2 a\"\n"
    "GAME_FCASTLE_STATE_LOGMSG_2_2,\"state 2 c\"\n"
    "GAME_FCASTLE_STATE_LOGMSG,\"state\"\n"
    "GAME_FCASTLE_INFO_MSG_CASTLE_LV_UP,\"castle level %d\"\n"
    "GAME_FCASTLE_INFO_MSG_DEMSECT_LV_UP,\"dem level %d\"\n"
    "GAME_ITEM_DELIVERY_ERRLOG,\"delivery failed\"\n"
    "GAME_FCASTLE_SETCASTLE_MSG,\"%s set\"\n"
    "GAME_FCASTLE_DELCASTLE_MSG,\"%s removed\"\n"
    "GAME_FCASTLE_SETCASTLE_ERR_103,\"castle 103\"\n"
    "GAME_FCASTLE_SETCASTLE_ERR_201,\"castle 201 %s\"\n"
    "GAME_FURNITURELIST_HIDE_MSG,\"hidden furniture\"\n"
    "GAME_FCASTLE_LOCK_ERR_2,\"lock 2\"\n"
    "GAME_FCASTLE_USECASTLE_ERR_7,\"use 7\"\n"
    "GAME_FCASTLE_REMOVEFURNITURE_ERR_3,\"move 3\"\n"
    "GAME_FCASTLE_ATTRACTION_SET_ERR_6,\"attraction 6\"\n"
    "GAME_SETEXPANSION_NOTDATA,\"no expansions\"\n"
    "GAME_SETEXPANSION_ERR_5,\"fit 5\"\n"
    "GAME_SETEXPANSION_RESULT_ERR_3,\"booth 3\"\n"
    "GAME_SETEXPANSION_RESULT_ERR_4,\"open 4\"\n"
    "GAME_GETEXPANSION_RESULT_OK,\"bought %s\"\n"
    "GAME_GETEXPANSION_RESULT_ERR2,\"too few points\"\n"
    "GAME_SHOP_BOOTH_NEW_STOCK,\"new stock\"\n"
    "GAME_SHOP_BOOTH_EXIT_2,\"booth left\"\n";

// The fixture gives this id to the ring manager. A record naming ring 77 is about the player's own
// castle; ring 5 in the tests stands for somebody else's.
constexpr int32_t kOwnRing = 77;

// Runs records through Parse and reads the results from shared state: chat and box texts, sent
// messages, the event queue and the castle lists. As that state outlives a test, SetUp resets what
// the tests depend on.
class CastleMessagesTest : public housing_test::HousingTest {
protected:
    CastleMessagesTest() : HousingTest(kCastleTexts) {}
    void SetUp() override {
        HousingTest::SetUp();
        // Item 801 is a castle's floor and not a castle, which lets a removal result be tried on
        // both kinds of item.
        game_test::LoadItems({{800, "FF_CASTLE", {}}, {801, "FF_ROOM_FLOOR", {}}, {802, "FF_BOOTH", {}}});
        ResetFCastleInfo();
        GetHousingPlacementState() = HousingPlacementState{};
        // Entry records are compared with this id to decide whether the player may edit the
        // castle, so it must be set before any of them is parsed.
        CRingMng::GetInstance().ringId = kOwnRing;
        CastleExpansionList::Instance().Clear();
        CastleUnitStateList::Instance().Clear();
        // Also forgets the stamp of the last page; a stamp left from another test could make a
        // first page look already known.
        CastleListData::Instance().Reset();
        CloseGetExpansionWnd();
        CloseSetExpansionWnd();
        ExpansionChoiceList::Instance().Reset();
        CShopManager::Instance().Reset();
        CFieldMap::Instance().SetCastleCoreFurniture({});
        SetLoadingHoldValue(0);
    }
    void TearDown() override {
        // Ring, gold and loading hold are put back to 0 because they live outside the fixture and
        // would carry over into other tests.
        CRingMng::GetInstance().ringId = 0;
        GetOwnPlayerInfo().holdings.gold = 0;
        SetLoadingHoldValue(0);
        HousingTest::TearDown();
    }
    static uint32_t Neg(int32_t v) { return static_cast<uint32_t>(v); }
    // Builds a page as parallel lists with one element per ring. The comments are passed
    // separately, so a test can make that list too short.
    static std::vector<uint8_t> ListPage(uint32_t revision, U32List ringIds, TextList comments) {
        const size_t n = ringIds.size();
        // 0x105 has low byte 5 and a second byte of 1, which shows whether the row is read by its
        // low byte alone.
        U32List levels(n, 0x105);
        return LayoutRecord<FCastleListPageMsg>(revision, 2u, 5u, ringIds, levels, ByteList(n, 1),
                                                 TextList(n, "Ring"), TextList(n, "Keep"), comments);
    }
};

// The castle is held as pending core furniture until the map is there, while the edit permission
// and the ring id change at once.
TEST_F(CastleMessagesTest, EntryHoldsThePendingCastleAndPostsOneWarp) {
    Manager();
    EXPECT_EQ(Parse(LayoutRecord<FCastleEnterMsg>(12001u, 1, 2, 3, static_cast<uint32_t>(kOwnRing), U32List{800},
                                                   100, 200, 90, 0, 44u)),
              0);
    // Taken by value, so later records cannot alter what is checked here.
    const CFieldMap::CastleCoreFurniture pending = CFieldMap::Instance().GetCastleCoreFurniture();
    EXPECT_EQ(pending.furnitureId, 800);
    EXPECT_EQ(pending.x, 100);
    EXPECT_EQ(pending.direction, 90);
    EXPECT_TRUE(GetHousingPlacementState().editPermission);
    EXPECT_TRUE(IsCastleSettingMode()) << "the placement mode may move and place in the own ring's castle";
    EXPECT_FALSE(GetHousingPlacementState().housingMode);
    EXPECT_FALSE(IsGardenSettingMode());
    EXPECT_EQ(GetFCastleInfo().ringId, kOwnRing);
    std::vector<uint32_t> words;
    ASSERT_EQ(FrontEvent(&words, 5), COMM_WARP);
    // The first word packs four bytes, 1 and then the record's 1, 2 and 3, giving 0x03020101. The
    // map id 12001 and the record's last field 44 pass through unchanged as the third and fifth
    // words.
    EXPECT_EQ(words, (std::vector<uint32_t>{1u | 1u << 8 | 2u << 16 | 3u << 24, 0x00FFFF04u, 12001u, 2u, 44u}));
    EXPECT_EQ(CCharaMngForCli::Get()->GetMapChangeCounter(), 1);

    // Empties the queue, so anything at its front afterwards was posted by the second entry.
    GetDeferredEventQueue().Reset();
    // The second entry is for ring 5. It still counts as a map change and takes the edit
    // permission away, although no warp is posted for it.
    EXPECT_EQ(Parse(LayoutRecord<FCastleEnterMsg>(12002u, 0, 0, 0, 5u, U32List{}, 0, 0, 0, 1, 0u)), 0);
    EXPECT_EQ(FrontEvent(), 0) << "a second entry during the first waits";
    EXPECT_EQ(CCharaMngForCli::Get()->GetMapChangeCounter(), 2);
    EXPECT_FALSE(GetHousingPlacementState().editPermission) << "another ring's castle";
    EXPECT_FALSE(IsCastleSettingMode());
}

TEST_F(CastleMessagesTest, LoadingTicketHoldsTheLoadingScreenUntilReleased) {
    // The ticket's number itself becomes the hold value, and the release record puts it back to 0.
    EXPECT_EQ(Parse(LayoutRecord<FCastleLoadingTicketMsg>(6u)), 0);
    EXPECT_EQ(GetLoadingHoldValue(), 6);
    EXPECT_EQ(Parse(LayoutRecord<FCastleLoadingReleaseMsg>(0u)), 0);
    EXPECT_EQ(GetLoadingHoldValue(), 0);
}

// The window's side of the pages is the castle windows' test.
TEST_F(CastleMessagesTest, ListPagesReplaceRowsOnlyForANewStamp) {
    CastleListData& data = CastleListData::Instance();
    GetFCastleInfo().castleName = u"Skyhold";
    // Set by hand to act as an unanswered request. A page must clear it even when its rows are not
    // taken, or the list would go on waiting.
    data.pending = true;
    EXPECT_EQ(Parse(ListPage(3, U32List{10, 11}, TextList{"hi", "yo"})), 0);
    EXPECT_FALSE(data.pending);
    ASSERT_EQ(data.entries.size(), 2u);
    EXPECT_EQ(data.entries[1].comment, u"yo");
    EXPECT_EQ(data.entries[0].level & 0xFFu, 5u) << "the level's low byte";
    EXPECT_EQ(data.currentPage, 2);
    // The own castle's name is taken from the castle information set above; the page's own castle
    // names are all "Keep".
    EXPECT_EQ(data.ownCastleName, u"Skyhold");

    data.pending = true;
    // One row under the known stamp 3: the two old rows stay, but the request counts as answered.
    EXPECT_EQ(Parse(ListPage(3, U32List{12}, TextList{"new"})), 0);
    EXPECT_EQ(data.entries.size(), 2u) << "the same stamp leaves the rows";
    EXPECT_FALSE(data.pending);
    // Two rings with one comment do not match up, so no part of the page is taken. The stamp stays
    // 3 and not 4, so the rejected page does not count as seen.
    EXPECT_EQ(Parse(ListPage(4, U32List{12, 13}, TextList{"one"})), 0);
    EXPECT_EQ(data.stamp, 3u) << "comments shorter than the rows: dropped";

    // The notice has no fields. The client asks again with message 8206, whose two values match
    // the stamp 3 and the page 2 it holds by now.
    EXPECT_EQ(Parse(LayoutRecord<FCastleListChangedMsg>()), 0);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{8206, {3, 2}}}));

    struct Case {
        int32_t result;
        Texts log;
    };
    // Two different codes lead to admission texts, -101 to the first and -5 to the second, while
    // -102 has a text of its own and 0 says nothing.
    const Case cases[] = {{0, {}}, {-102, {u"no access"}}, {-101, {u"admission 0"}}, {-5, {u"admission 1"}}};
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(LayoutRecord<FCastleVisitResultMsg>(Neg(c.result))), 0);
        EXPECT_EQ(TakeChatTexts(), c.log) << c.result;
    }
}

TEST_F(CastleMessagesTest, InformationStoresValuesAndAnnouncesRises) {
    // A record value of 4 is held as state 3, which is why the record with 3 that follows counts
    // as a repeat.
    EXPECT_EQ(Parse(LayoutRecord<FCastleStateMsg>(4)), 0);
    EXPECT_EQ(GetFCastleInfo().state, 3);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"state 3 a", u"state"})) << "empty texts are left out";
    EXPECT_EQ(Parse(LayoutRecord<FCastleStateMsg>(3)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "a repeated state";
    EXPECT_EQ(Parse(LayoutRecord<FCastleStateMsg>(2)), 0);
    // The numbered lines come first and the general one last. The gap at 2_1 is passed over, so
    // 2_2 still shows.
    EXPECT_EQ(TakeChatTexts(), (Texts{u"state 2 a", u"state 2 c", u"state"}));
    EXPECT_EQ(Parse(LayoutRecord<FCastleStateMsg>(0)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "state 0 never shows lines";

    // Castle level and dem level each announce only a change from a level already known. The
    // records 3, 4, 4 give one castle line, and 1, 2 give one dem line.
    EXPECT_EQ(Parse(LayoutRecord<FCastleLevelMsg>(3u, 0u)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "the first level after entry is silent";
    EXPECT_EQ(Parse(LayoutRecord<FCastleLevelMsg>(4u, 0u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FCastleLevelMsg>(4u, 0u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FCastleDemLevelMsg>(1u, 0u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FCastleDemLevelMsg>(2u, 9u)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"castle level 4", u"dem level 2"}));
    // The 9 is the second field of the last dem level record, so that record updates a section
    // value besides the level.
    EXPECT_EQ(GetFCastleInfo().sectionValues[3], 9);

    // Needs more than 32 bits: cut to one word it would read 7.
    EXPECT_EQ(Parse(LayoutRecord<FCastleThirdPointsMsg>(0x100000007ull)), 0);
    EXPECT_EQ(GetFCastleInfo().thirdPoints, 0x100000007ull);
    EXPECT_EQ(Parse(LayoutRecord<FCastleNameMsg>(TextBytes("Skyhold"))), 0);
    EXPECT_EQ(GetFCastleInfo().castleName, u"Skyhold");
    EXPECT_EQ(Parse(LayoutRecord<FCastleBaseTime3Msg>(1700000000u)), 0);
    // The third base time sits at index 2, as the array counts from 0.
    EXPECT_EQ(GetFCastleInfo().baseTimes[2], 1700000000u);
}

// The chat log is read only at the end, so the final list proves the order of the lines as well as
// which records stayed silent.
TEST_F(CastleMessagesTest, CastleSetResultsCreateKeepOrRemoveTheCastle) {
    CCharaMngForCli& manager = Manager();
    EXPECT_EQ(Parse(LayoutRecord<FCastleSetResultMsg>(0u, 800u, 10, 20, 0)), 0);
    ASSERT_NE(manager.FindFurniture(kCastleObjectId), nullptr);
    EXPECT_EQ(manager.FindFurniture(kCastleObjectId)->GetName(), u"Item800");
    // Result 2 means removal, but item 801 is no castle. The object stays, and no "Item801
    // removed" appears in the list at the end.
    EXPECT_EQ(Parse(LayoutRecord<FCastleSetResultMsg>(2u, 801u, 0, 0, 0)), 0);
    EXPECT_NE(manager.FindFurniture(kCastleObjectId), nullptr) << "removing castle equipment keeps the castle";
    EXPECT_EQ(Parse(LayoutRecord<FCastleSetResultMsg>(Neg(-103), 800u, 0, 0, 0)), 0);
    // Code -201 needs an item name for its %s. With item 0 there is none and nothing is logged;
    // the same code with item 800 gives the line.
    EXPECT_EQ(Parse(LayoutRecord<FCastleSetResultMsg>(Neg(-201), 0u, 0, 0, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FCastleSetResultMsg>(Neg(-201), 800u, 0, 0, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FCastleSetResultMsg>(2u, 800u, 0, 0, 0)), 0);
    EXPECT_EQ(manager.FindFurniture(kCastleObjectId), nullptr);
    // An id of -1 marks that no core furniture is held, so the removal clears the field map as
    // well as the object.
    EXPECT_EQ(CFieldMap::Instance().GetCastleCoreFurniture().furnitureId, -1);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Item800 set", u"castle 103", u"castle 201 Item800", u"Item800 removed"}));
}

TEST_F(CastleMessagesTest, CastleFurnitureKeepsItsListEntryAndPartObject) {
    CCharaMngForCli& manager = Manager();
    GetFCastleInfo().ringId = kOwnRing;
    // One record makes two objects, the piece 80001 and its part 90001, and one list entry. Two
    // expansions come with two levels, hence the count of 2; the 5 and 6 are the models of piece
    // and part.
    EXPECT_EQ(Parse(LayoutRecord<FCastleFurnitureAppearMsg>(80001u, 802u, 0u, 5u, 6u, 100, 100, 0, 1, 0u, 3,
                                                             U16List{31, 32}, ByteList{1, 2})),
              0);
    ASSERT_NE(manager.FindFurniture(80001), nullptr);
    ASSERT_NE(manager.FindFurniture(90001), nullptr) << "the part object";
    // CopyEntry hands out a copy, which later records do not update, so the checks further down
    // ask for a new one.
    const std::optional<CastleExpansionEntry> entry = CastleExpansionList::Instance().CopyEntry(80001);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->expansionCount, 2);
    EXPECT_EQ(entry->partModel, 6);
    // A second hidden piece, sent to show that the hidden furniture notice is not repeated for it.
    EXPECT_EQ(Parse(LayoutRecord<FCastleFurnitureAppearMsg>(80002u, 802u, 0u, 0u, 0u, 0, 0, 0, 1, 0u, 0,
                                                             U16List{}, ByteList{})),
              0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"hidden furniture"})) << "the notice shows once";
    // One expansion without a level is a mismatch, so the entry keeps the two expansions it had.
    EXPECT_EQ(Parse(LayoutRecord<FCastleFurnitureExpansionsMsg>(80001u, U16List{40}, ByteList{})), 0);
    EXPECT_EQ(CastleExpansionList::Instance().CopyEntry(80001)->expansionCount, 2) << "levels short: dropped";

    // The move result takes its error text from the REMOVEFURNITURE keys, so a changed text there
    // changes what a failed move says.
    EXPECT_EQ(Parse(LayoutRecord<FCastleFurnitureMoveResultMsg>(Neg(-3), 80001u, 0, 0, 0, 0u)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"move 3"}));
    // Removal names only the piece, yet the part object and the list entry must go with it, or a
    // later piece with this id would meet old data.
    EXPECT_EQ(Parse(LayoutRecord<FCastleFurnitureRemoveResultMsg>(0u, 80001u)), 0);
    EXPECT_EQ(manager.FindFurniture(80001), nullptr);
    EXPECT_EQ(manager.FindFurniture(90001), nullptr);
    EXPECT_FALSE(CastleExpansionList::Instance().CopyEntry(80001).has_value());
}

// The set window's side of the lock answers is the garden windows' test.
TEST_F(CastleMessagesTest, LockResultsLogTheirErrors) {
    // Positive lock results are silent. The attraction lock shares the lock texts, so its -2 finds
    // LOCK_ERR_2.
    EXPECT_EQ(Parse(LayoutRecord<FCastleFurnitureLockResultMsg>(1u, 5u, 4242u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<AttractionLockResultMsg>(Neg(-2), 5u, 0u)), 0);
    // Use results carry the error as a positive number. 7 has a text, and 8 has none and leaves no
    // line.
    EXPECT_EQ(Parse(LayoutRecord<GardenFurnitureUseResultMsg>(7u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<GardenFurnitureUseResultMsg>(8u)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"lock 2", u"use 7"}));
}

TEST_F(CastleMessagesTest, AttractionsKeepTheirUnitEntries) {
    Manager();
    // A negative result logs its text. The same record is then sent with result 0, which stores
    // the unit's entry.
    EXPECT_EQ(Parse(LayoutRecord<AttractionSetResultMsg>(Neg(-6), 85001u, 802u, 0u, 0, 0, 0, 3)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"attraction 6"}));
    EXPECT_EQ(Parse(LayoutRecord<AttractionSetResultMsg>(0u, 85001u, 802u, 0u, 0, 0, 0, 3)), 0);
    EXPECT_EQ(CastleUnitStateList::Instance().GetEntry(85001)->unitLevel, 3);
    // The model record changes the picture in the existing entry, and the removal after it deletes
    // the entry, so the next lookup is empty.
    EXPECT_EQ(Parse(LayoutRecord<AttractionModelMsg>(85001u, 44u)), 0);
    EXPECT_EQ(CastleUnitStateList::Instance().GetEntry(85001)->pictureId, 44);
    EXPECT_EQ(Parse(LayoutRecord<AttractionRemoveResultMsg>(0u, 85001u)), 0);
    EXPECT_FALSE(CastleUnitStateList::Instance().GetEntry(85001).has_value());

    EXPECT_EQ(Parse(LayoutRecord<AttractionMapEnterMsg>(14001u, 5u, 1, 2, 3, 0)), 0);
    std::vector<uint32_t> words;
    ASSERT_EQ(FrontEvent(&words, 5), COMM_WARP);
    // Word 3 is 2, just as in the warp a castle entry posts.
    EXPECT_EQ(words[3], 2u);
    EXPECT_EQ(words[4], 2u);
    EXPECT_FALSE(GetHousingPlacementState().editPermission);
    EXPECT_FALSE(IsCastleSettingMode());
    GetDeferredEventQueue().Reset();
    // Same map and position as before; only the ring differs, so the setting mode must come from
    // the ring alone.
    EXPECT_EQ(Parse(LayoutRecord<AttractionMapEnterMsg>(14001u, static_cast<uint32_t>(kOwnRing), 1, 2, 3, 0)), 0);
    EXPECT_TRUE(IsCastleSettingMode()) << "the own ring's attraction map";
}

TEST_F(CastleMessagesTest, ExpansionWindowsFillCloseAndAnswerAnEmptyList) {
    // Replaces the shared container, so the two rows below are the whole table and their order is
    // known.
    CExpansionContainer::Instance() = CExpansionContainer{};
    const std::string rows = "5,Stall\n9,Lamp\n";
    ASSERT_TRUE(CExpansionContainer::Instance().Load(rows.data(), rows.size(), 932));
    // States carry no ids and are matched by position to the table rows. With {1}, expansion 5
    // gets 1 and expansion 9, past the end, gets 0.
    EXPECT_EQ(Parse(LayoutRecord<GetExpansionListMsg>(ByteList{1})), 0);
    EXPECT_EQ(ExpansionStateList(), (std::vector<ExpansionState>{{5, 1}, {9, 0}})) << "beyond the states: 0";
    EXPECT_EQ(Parse(LayoutRecord<GetExpansionListMsg>(ByteList{2, 1})), 0);
    EXPECT_EQ(ExpansionStateList(), (std::vector<ExpansionState>{{5, 2}, {9, 1}})) << "a new list replaces the old";
    // The result is a signed byte: 0xFE is -2, which finds RESULT_ERR2.
    EXPECT_EQ(Parse(LayoutRecord<GetExpansionBuyResultMsg>(0xFE)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"too few points"}));
    EXPECT_FALSE(IsGetExpansionWndOpen());
    EXPECT_TRUE(ExpansionStateList().empty()) << "the answer closes the shop";

    // An empty list is answered at once with a box and message 8363 without a body, and no
    // candidates are kept.
    EXPECT_EQ(Parse(LayoutRecord<SetExpansionListMsg>(U16List{})), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"no expansions"}));
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{8363, {}}}));
    const ExpansionChoiceList& fit = ExpansionChoiceList::Instance();
    EXPECT_TRUE(fit.Choices().empty());
    EXPECT_EQ(Parse(LayoutRecord<SetExpansionListMsg>(U16List{5, 9})), 0);
    // Two expansions plus the closing entry with id 0, which stands for fitting nothing.
    ASSERT_EQ(fit.Choices().size(), 3u);
    EXPECT_EQ(fit.Choices()[2].expansionId, 0) << "the entry of no expansion";
    // Details are matched by expansion id, so 9 fills the second choice and leaves the first
    // unloaded. Its two functions pair with the levels 7 and 8.
    EXPECT_EQ(Parse(LayoutRecord<SetExpansionDetailMsg>(0u, 9, U16List{1, 2}, ByteList{7, 8})), 0);
    EXPECT_TRUE(fit.Choices()[1].loaded);
    EXPECT_EQ(fit.Choices()[1].levels[1], 8);
    EXPECT_EQ(fit.Choices()[1].functionCount, 2);
    EXPECT_FALSE(fit.Choices()[0].loaded);

    // Puts an entry in the list for the result to update; its item 802 must survive, as the result
    // record carries no item.
    CastleExpansionList::Instance().Upsert(80001, 802, 0, 0, 0);
    EXPECT_EQ(Parse(LayoutRecord<SetExpansionResultMsg>(1u, 80001u, 5, 21u, 22u)), 0);
    EXPECT_TRUE(fit.Choices().empty()) << "the result closes the window and ends its candidates";
    const CastleExpansionEntry entry = *CastleExpansionList::Instance().CopyEntry(80001);
    EXPECT_EQ(entry.setValue, 5) << "result 1 applies as 0";
    EXPECT_EQ(entry.pictureId, 21);
    EXPECT_EQ(entry.partModel, 22);
    EXPECT_EQ(entry.itemId, 802);
    EXPECT_EQ(Parse(LayoutRecord<SetExpansionResultMsg>(Neg(-5), 80001u, 0, 0u, 0u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<SetExpansionOpenResultMsg>(Neg(-4))), 0);
    // Two records carry -4, but "open 4" comes out only once in the list below.
    EXPECT_EQ(Parse(LayoutRecord<BoothOpenResultMsg>(Neg(-4))), 0);
    EXPECT_EQ(Parse(LayoutRecord<BoothOpenResultMsg>(Neg(-3))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"fit 5", u"open 4", u"booth 3"}));
}

TEST_F(CastleMessagesTest, BoothStockPostsTheShopEventAndLeavesTheGold) {
    // Differs from the 9000 in the record, so an overwritten gold value would show.
    GetOwnPlayerInfo().holdings.gold = 5000;
    EXPECT_EQ(Parse(LayoutRecord<BoothStockMsg>(70u, U32List{500, 501}, ByteList{1, 0xFF}, 3u, 0x100000004ull,
                                                 9000ull, 0, 8u, 1)),
              0);
    std::vector<uint32_t> words;
    ASSERT_EQ(FrontEvent(&words, 12), COMM_SHOP_BUY);
    // Eight leading words are followed by both item ids and both stock values, 12 in all. The
    // third word is the item count 2. 0x100000004 keeps only its low word 4, and the stock byte
    // 0xFF is sign-extended to 0xFFFFFFFF.
    EXPECT_EQ(words, (std::vector<uint32_t>{0, 3, 2, 4, 9000, 10, 70, 8, 500, 501, 1, 0xFFFFFFFFu}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"new stock"}));
    EXPECT_EQ(GetOwnPlayerInfo().holdings.gold, 5000) << "the booth's bank balance is not the gold";

    // The buy event has to go first, or FrontEvent would find it in place of the sell event.
    GetDeferredEventQueue().Reset();
    EXPECT_EQ(Parse(LayoutRecord<BoothSellListMsg>(71u, 1u, 2u, 500ull)), 0);
    ASSERT_EQ(FrontEvent(&words, 5), COMM_SHOP_SELL);
    EXPECT_EQ(words, (std::vector<uint32_t>{1, 2, 500, 71, 10})) << "rate, cap and bank as the NPC shop's";

    // With no shop window open a booth's exit shows nothing (the shop
    // windows' tests close open ones).
    EXPECT_EQ(Parse(LayoutRecord<BoothClosedMsg>(71u, 1)), 0);
    EXPECT_TRUE(TakeChatTexts().empty());
    EXPECT_TRUE(TakeBoxTexts().empty());
}

}  // namespace
