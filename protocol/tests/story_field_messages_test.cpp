// Story field records through the game receive table: the target pair, the
// index map, the room state (at once and deferred), visitors and their
// errors, the field's time, points and gimmick rows with the clear
// announcement, casts, the formation, unit status and the unit windows'
// answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "data/look_soul_tables.h"
#include "data/story_tables.h"
#include "game/member_manager.h"
#include "game/story_unit_state.h"
#include "protocol/event_script.h"
#include "protocol/story_field.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_visitor_wnd.h"
#include "platform/font/font.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_rooms.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;
using realm::U32List;

// Some keys end in a number chosen at run time: HELP0 and HELP2 belong to bits 0 and 2 of the
// visit error flags, CLEAR_3 to announcement 3, and the -1 texts to refused answers.
constexpr char kStoryFieldTexts[] =
    "GAME_STORYFIELDWND_TITLE,\"Story\"\n"
    "GAME_STORYFIELDVISITOR_TITLE,\"Visitors\"\n"
    "GAME_STORYFIELDVISITOR_ERR,\"cannot visit %s\"\n"
    "GAME_STORYFIELDVISITOR_ERR2,\"cannot visit\"\n"
    "GAME_STORYFIELDVISITOR_ERR_HELP0,\"help 0\"\n"
    "GAME_STORYFIELDVISITOR_ERR_HELP2,\"help 2\"\n"
    "GAME_STORYFIELDINFO_ANNOUNCE_CLEAR_3,\"cleared 3\"\n"
    "GAME_STORYFIELDUNIT_THINK_ERR0,\"unit %d thinks\"\n"
    "GAME_STORYFIELDUNIT_THINK_ERR-1,\"unit %d failed\"\n"
    "GAME_STORYFIELDUNIT_MOVESETWND_ERR-1,\"unit %d cannot move\"\n";

// Runs the records against the process-wide field, entry, unit and party states. They are reset
// both before and after each test, so neither an earlier suite nor a failed test leaves rows or
// windows behind.
class StoryFieldMessagesTest : public message_test::MessageTest {
protected:
    StoryFieldMessagesTest() : MessageTest(kStoryFieldTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        // The room and unit windows open on a desktop.
        vanta::GetUIState() = vanta::UIState{};
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        ResetStoryFieldState();
        StoryFieldEntryState::Get().Reset();
        StoryUnitState::Get().Reset();
        CPartyMng::GetInstance().Clear();
    }
    // The windows close first, while the desktop they opened on still exists, and the desktop
    // itself goes last. GoogleTest also calls this after a failed assertion in SetUp, when the
    // desktop may not have been created, hence the IsCreated check.
    void TearDown() override {
        GetStoryFieldState().unit.Close();
        GetStoryFieldState().storyField.Close();
        GetStoryFieldState().info.Close();
        ResetStoryFieldState();
        StoryFieldEntryState::Get().Reset();
        StoryUnitState::Get().Reset();
        CPartyMng::GetInstance().Clear();
        MessageTest::TearDown();
        if (desktop_.IsCreated()) desktop_.Destroy();
        vanta::GetUIState() = vanta::UIState{};
    }
    // Members are destroyed in reverse order of declaration, so the desktop goes before the fonts,
    // and the scoped font system, which refers to *fonts_, goes before its owner. Keep this order.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    vanta::CCtrlDesktop desktop_;
    // Builds a units record for field x with remaining time 5 and 6 field points. The two
    // attribute lists match the member count, while the three order lists have lengths 3, 1 and 1
    // on purpose, so that only one complete order can be read.
    static std::vector<uint8_t> Units(uint32_t x, U32List members) {
        // The size is read in its own statement because the order in which arguments are evaluated
        // is not fixed, and members may already be moved from by the time the byte lists are
        // built.
        const size_t n = members.size();
        return LayoutRecord<StoryFieldUnitsMsg>(x, 5u, 6u, std::move(members), ByteList(n, 1), ByteList(n, 2),
                                                ByteList{1, 2, 3}, ByteList{4}, ByteList{5});
    }
};

TEST_F(StoryFieldMessagesTest, TargetPairAndIndexMap) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    // The pair is stored by position: index 1 holds the second value, 4.
    EXPECT_EQ(Parse(LayoutRecord<TargetPairMsg>(3u, 4u)), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(1), 4);
    EXPECT_EQ(Parse(LayoutRecord<TargetPairClearMsg>()), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(0), 0);

    StoryFieldEntryState& entry = StoryFieldEntryState::Get();
    // A list maps position to field id, here 0 to 7, 1 to 8 and 2 to 9. The shorter list that
    // follows overwrites position 0 only, so field 7 is no longer open while 8 and 9 remain.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldListMsg>(U32List{7, 8, 9})), 0);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldListMsg>(U32List{1})), 0);
    EXPECT_EQ(entry.openFields, (std::map<int32_t, int32_t>{{0, 1}, {1, 8}, {2, 9}})) << "later indexes stay";
    EXPECT_TRUE(entry.IsFieldOpen(9));
    EXPECT_FALSE(entry.IsFieldOpen(7));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldListClearMsg>()), 0);
    EXPECT_TRUE(entry.openFields.empty());
}

TEST_F(StoryFieldMessagesTest, RoomStateAtOnceOrDeferred) {
    StoryFieldEntryState& entry = StoryFieldEntryState::Get();
    OpenStoryFieldRoomWnd();
    ASSERT_TRUE(IsStoryFieldRoomWndOpen());
    // The last value 0 applies the state at once. The byte 0xFE is read as -2 and the 16-bit
    // 0xFFFF as -1.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldRoomStateMsg>(0xFE, 0xFFFF, 3u, 0)), 0);
    EXPECT_EQ(entry.kind, -2) << "signed";
    EXPECT_EQ(entry.category, -1) << "0xFFFF: none";
    EXPECT_EQ(entry.pendingFieldId, 3);
    EXPECT_FALSE(GetStoryFieldState().storyField.IsOpen()) << "the room window exists";
    CloseStoryFieldRoomWnd();
    // A last value of 1 leaves the entry state alone and queues an event with the other three
    // values as its words.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldRoomStateMsg>(4, 5, 6u, 1)), 0);
    EXPECT_EQ(entry.kind, -2) << "deferred: nothing yet";
    std::vector<uint32_t> words;
    ASSERT_EQ(FrontEvent(&words, 3), kEventStoryFieldRoomState);
    EXPECT_EQ(words, (std::vector<uint32_t>{4, 5, 6}));
    // The test runs the queued command itself, with the same words, to show that the deferred path
    // ends in the same three fields as the direct one.
    RunQueuedEventCommand(kEventStoryFieldRoomState, {4, 5, 6}, u"");
    EXPECT_EQ(entry.kind, 4);
    EXPECT_EQ(entry.category, 5);
    EXPECT_EQ(entry.pendingFieldId, 6);
}

TEST_F(StoryFieldMessagesTest, VisitorsAreThePartyMembersListed) {
    CPartyMng::GetInstance().SetMember(0, 21, u"Ann");
    // The record names field 1 and pairs each member id with a 16-bit value. Only 21 was put in
    // the party, so only Ann gets a row.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldVisitorsMsg>(1u, U32List{21, 22}, U16List{5, 6})), 0);
    ASSERT_TRUE(IsStoryVisitorListWndOpen());
    CStoryVisitorListWnd& visitors = CStoryVisitorListWnd::Instance();
    EXPECT_EQ(visitors.Rows(), 1) << "22 is not in the party";
    EXPECT_EQ(visitors.RowText(0), u"Ann");
    EXPECT_FALSE(visitors.AllClear());
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldVisitorsMsg>(2u, U32List{21, 22}, U16List{0})), 0);
    EXPECT_EQ(visitors.FieldId(), 1) << "fewer values than ids: dropped";
    CloseStoryVisitorListWnd();

    // Column 0 is the field id and column 3 the name that the error text shows.
    const std::string fields = "40,1,0,Cave\n";
    ASSERT_TRUE(CStoryFieldContainer::Instance().Load(fields.data(), fields.size()));
    struct Case {
        uint32_t field;
        uint16_t flags;
        Texts log;
    };
    // Each set bit adds its help line: 5 is bits 0 and 2, 4 is bit 2 alone. Flags 0 print nothing,
    // even for a known field. Field 41 has no record, so the text without a name is used.
    const Case cases[] = {
        {40, 0, {}},
        {40, 5, {u"cannot visit Cave", u"help 0", u"help 2"}},
        {41, 4, {u"cannot visit", u"help 2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(LayoutRecord<StoryFieldVisitErrorMsg>(c.field, c.flags)), 0);
        EXPECT_EQ(TakeChatTexts(), c.log) << c.field << " " << c.flags;
    }
}

TEST_F(StoryFieldMessagesTest, FieldRecordsGimmickRowsAndTheAnnouncement) {
    const std::string gimmicks = "501,Gate\n502,Tower\n503,\n";
    ASSERT_TRUE(CGimmickContainer::Instance().Load(gimmicks.data(), gimmicks.size()));
    StoryUnitState& units = StoryUnitState::Get();
    // The field id comes from this record, and the info record below fills in the rest of the
    // state.
    ASSERT_EQ(Parse(Units(40u, {101, 102, 103})), 0);
    EXPECT_EQ(units.fieldId, 40);
    EXPECT_EQ(units.remainTime, 5);
    EXPECT_EQ(units.fieldPoints, 6);

    // Ids and kinds are matched by position: 501 has kind 0 and 502 kind 1. Sorting puts 502
    // first, which leaves 501 at rows[0][1], where the entry record below is checked. The last
    // list feeds the hidden rows.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldInfoMsg>(1u, 2u, 0u, U32List{501, 502}, ByteList{0, 1}, U32List{503})), 0);
    EXPECT_EQ(units.reservedValue, 1);
    EXPECT_EQ(units.wallSetId, 2);
    EXPECT_FALSE(units.fieldBgmSet) << "music 0";
    ASSERT_EQ(units.rows[0].size(), 2u);
    EXPECT_EQ(units.rows[0][0].gimmickId, 502) << "the higher kind first";
    EXPECT_EQ(units.hiddenRows.size(), 1u) << "a gimmick without a name is not listed";
    EXPECT_EQ(units.pendingClearAnnounce, -1);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldInfoMsg>(1u, 2u, 0u, U32List{9}, ByteList{}, U32List{})), 0);
    EXPECT_EQ(units.rows[0].size(), 2u) << "fewer kinds than ids: dropped";

    // Set by hand, since the info record left it at -1. The next entry record prints the text with
    // this number and puts the field back to -1, so the announcement comes once.
    units.pendingClearAnnounce = 3;
    // Section 0 and gimmick 501 select the row. Of the three listed numbers the second becomes
    // countB and the third timeLeft.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldEntryAddMsg>(0, 501u, 0, 3u, U32List{4, 9, 30})), 0);
    EXPECT_EQ(units.rows[0][1].countB, 9);
    EXPECT_EQ(units.rows[0][1].timeLeft, 30);
    EXPECT_EQ(units.pendingClearAnnounce, -1);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"cleared 3"}));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldEntryAddMsg>(7, 501u, 0, 3u, U32List{4})), 0);  // no such section

    EXPECT_EQ(Parse(LayoutRecord<StoryFieldPhaseMsg>(11u)), 0);
    EXPECT_EQ(units.remainTime, 11);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldPhase2Msg>(77u)), 0);
    EXPECT_EQ(units.fieldPoints, 77);
    // Despite its name, the start record marks the field as ended: it empties both row lists, sets
    // the wall set to 0 and takes 12 as the new remaining time.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldStartMsg>(12u)), 0);
    EXPECT_TRUE(units.rows[0].empty());
    EXPECT_TRUE(units.hiddenRows.empty());
    EXPECT_TRUE(units.fieldEnded);
    EXPECT_EQ(units.wallSetId, 0);
    EXPECT_EQ(units.remainTime, 12);
}

TEST_F(StoryFieldMessagesTest, CastsOfTheFieldRecord) {
    // Field 40: combat NPC 70 in cast slot 0 with state 4; monster 0 with state -1.
    std::string field = "40,1,0,Cave";
    // The string already holds columns 0 to 3, so the loop adds 4 to 77. Column 44 is the NPC of
    // cast slot 0, 45 its state and 61 the state of monster 0.
    for (int col = 4; col <= 77; ++col) {
        std::string v = "0";
        if (col == 44) v = "70";
        if (col == 45) v = "4";
        if (col == 61) v = "-1";
        field += "," + v;
    }
    field += "\n";
    ASSERT_TRUE(CStoryFieldContainer::Instance().Load(field.data(), field.size()));
    StoryUnitState& units = StoryUnitState::Get();
    // The casts are looked up in the record of the current field, which is set directly here
    // instead of through a units record.
    units.fieldId = 40;
    // The first two values choose combat NPC slot 0. The cast takes its id 70 from the field
    // table, not the 901 sent with it.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldEntryMsg>(0, 0, 901u, 2, 1, 10, 11, 255)), 0);
    ASSERT_EQ(units.casts.count(0), 1u);
    EXPECT_EQ(units.casts.at(0).id, 70);
    EXPECT_EQ(units.casts.at(0).markerState, 5) << "variant 2 + 3";
    EXPECT_EQ(units.casts.at(0).x, 10);
    EXPECT_EQ(units.FindCastById(70), &units.casts.at(0));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldEntryMsg>(0, 0, 901u, 2, 0, 10, 11, 255)), 0);
    EXPECT_TRUE(units.casts.empty()) << "present 0 erases the cast";
    // The first value 1 selects the monsters. Present is 1, so it is the state -1 from column 61
    // that keeps the cast out.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldEntryMsg>(1, 0, 902u, 0, 1, 10, 11, 255)), 0);
    EXPECT_TRUE(units.casts.empty()) << "the monster's state is below 0";
}

TEST_F(StoryFieldMessagesTest, FormationUnitsAndAnswers) {
    StoryUnitState& units = StoryUnitState::Get();
    StoryFieldState& state = GetStoryFieldState();
    // Formation slots go to units in threes: slots 0 to 2 are unit 0 and slot 3 is the first of
    // unit 1. Member 33 therefore leaves unit 0 empty and makes unit 1 the one whose window can
    // open.
    ASSERT_EQ(Parse(Units(40u, {0, 0, 0, 33})), 0);
    EXPECT_EQ(units.formation[3].memberId, 33);
    EXPECT_EQ(units.formation[3].attributeA, 1);
    EXPECT_EQ(units.orders[0].reaction, 1) << "one value per order list";
    EXPECT_EQ(units.orders[1].reaction, 0) << "the shortest list counts";
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitSlotMsg>(0, 1u, 2u, 3u, 1, 2, 3, 4, 5, 6)), 0);
    EXPECT_FALSE(state.unit.IsOpen()) << "unit 0 has no members";
    // After the unit come three member values, three small numbers of which the second is x, and
    // one health value for each member.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitSlot2Msg>(1, 1u, 2u, 3u, 1, 2, 3, 90, 80, 70)), 0);
    EXPECT_TRUE(state.unit.IsOpen());
    const UnitStatus* status = units.FindUnitStatus(1);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->memberValues, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(status->x, 2);
    EXPECT_EQ(status->health, (std::array<uint8_t, 3>{90, 80, 70}));
    // A unit of -1 still gives 0.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitSlotMsg>(static_cast<uint8_t>(-1), 1u, 2u, 3u, 1, 2, 3, 4, 5, 6)), 0);

    // The pending flag and the open menu stand for a request waiting for its answer, so that the
    // answer has something to clear.
    state.unit.pending = true;
    state.orderMenu.Open();
    // Result 0 accepts the orders for unit 1: they are stored, the menu closes and waiting ends.
    // Chat counts units from 1, so this one appears as "unit 2".
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitThinkMsg>(0, 1, 2, 1, 1)), 0);
    EXPECT_FALSE(state.unit.pending);
    EXPECT_FALSE(state.orderMenu.IsOpen());
    EXPECT_EQ(units.orders[1].battle, 1);
    // Refusals share the -1 text whatever the negative result: -5 here and -3 for the move below
    // both use it.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitThinkMsg>(static_cast<uint8_t>(-5), 2, 0, 0, 0)), 0);
    state.unitMove.Open();
    state.unitMove.pending = true;
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitMoveMsg>(static_cast<uint8_t>(-3), 4, 0, 0)), 0);
    EXPECT_TRUE(state.unitMove.IsOpen()) << "a refused move keeps the window";
    EXPECT_FALSE(state.unitMove.pending);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"unit 2 thinks", u"unit 3 failed", u"unit 5 cannot move"}));

    // Time 0 makes the unit revivable.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitTimerMsg>(1, 0)), 0);
    EXPECT_EQ(units.orders[1].revivable, 1);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitTimerMsg>(3, 9)), 0);
    // The state record brings unit 1 back up at x 7 with full health of 100 for all three members.
    // It carries no member values, so those from the slot record stay.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitStateMsg>(0, 1, 7, 8)), 0);
    EXPECT_FALSE(units.orders[1].IsDown());
    EXPECT_EQ(units.FindUnitStatus(1)->x, 7);
    EXPECT_EQ(units.FindUnitStatus(1)->health, (std::array<uint8_t, 3>{100, 100, 100}));
    EXPECT_EQ(units.FindUnitStatus(1)->memberValues[0], 1) << "no member values given";

    ASSERT_EQ(Parse(Units(0u, {})), 0);
    EXPECT_FALSE(state.unit.IsOpen()) << "story field 0 closes the unit window";
}

}  // namespace
