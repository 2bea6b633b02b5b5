// Partner records through the game receive table: the partner record from
// its item, in-use partners, equipment, AI settings, action cubes,
// experience lines, rank, timer, meals and automatic feeding, and the
// talk store following the partner record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/partner_tables.h"
#include "core/text/banned_word_list.h"
#include "data/misc_tables.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/partner_care.h"
#include "protocol/partner_data.h"
#include "protocol/partner_shared.h"
#include "protocol/reply_sends.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/layout_records.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/partner_meal_list.h"
#include "windows/partner/partner_talk.h"
#include "windows/partner/simple_ai_setting_wnd.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;
using realm::U32List;

// kPartner and kInUse are item serials: SetUp gives serial 70 item 1001 and serial 71 item 1002.
// kFood is an item id, held under serial 80.
constexpr uint32_t kPartner = 70;
constexpr uint32_t kInUse = 71;
constexpr uint32_t kFood = 1003;

// In the error rows the number closing a key is the signed result code, so a result byte of 0xFE
// is read as -2 and picks GAME_PARTNER_EQUIP_ERR-2.
constexpr char kPartnerTexts[] =
    "GAME_PARTNER_EQUIP_ERR-2,\"equip -2\"\n"
    "GAME_PARTNER_ANNOUNCE_EXP_TRUST_TAG0,\"exp %d \"\n"
    "GAME_PARTNER_ANNOUNCE_EXP_TRUST_TAG1,\"trust %d\"\n"
    "GAME_PARTNER_ANNOUNCE_EXP_TRUST_TRANCE,\"%s: %d/%d\"\n"
    "GAME_ACTCUBEINFOWND_LOST_LOG,\"lost %s\"\n"
    "GAME_ACTCUBEINFOWND_LOST_LOG_NONE,\"lost one\"\n"
    "GAME_ACTCUBEINFOWND_LOST_LOG_ERR3,\"lost 3\"\n"
    "GAME_PARTNERMOTION_ERROR-1,\"motion -1\"\n"
    "GAME_SIMPLEAISETTINGWND_AISET2,\"mode 2\"\n"
    "GAME_PARTNER_AUTOFOOD_CHG_ERR-1,\"food -1\"\n"
    "GAME_PARTNER_MEAL,\"%s ate\"\n"
    "GAME_PARTNER_MEAL_ERR-4,\"meal -4\"\n"
    "GAME_PARTNER_MEAL_NOSET,\"no food set\"\n"
    "GAME_PARTNER_MEAL_NOUSE,\"no food fits\"\n"
    "GAME_PARTNER_MEAL_AUTO,\"fed\"\n"
    "GAME_PARTNERTALKWND_SEND_NG,\"not sent\"\n";

// The partner, its windows and the food table are singletons that outlive a test, so SetUp resets
// them and puts recorders in place of two sends. A test starts with three held items and no
// current partner.
class PartnerMessagesTest : public message_test::MessageTest {
protected:
    PartnerMessagesTest() : MessageTest(kPartnerTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        // The item table is filled before the item list is parsed at the end of SetUp, because the
        // list's records name items 1001 to 1003.
        game_test::LoadItems({{1001, "CARD", {}}, {1002, "CARD", {}}, {1003, "CARD", {}}});
        CItemManager::Instance().ClearAll();
        GetCurrentPartner().InitCurrent();
        CPartnerDetailWnd::Instance().Reset();
        CAICustomSettingWnd::Instance().Reset();
        CSimpleAISettingWnd::Instance().Reset();
        CPartnerTalkMng::Instance().Reset();
        PartnerMealList::Instance().Reset();
        CUnionPetFoodContainer::Instance() = CUnionPetFoodContainer{};
        GetPartnerOptions() = PartnerOptions{};
        ReplySends& sends = GetReplySends();
        // The comma expression records the call and then yields 0, the result the caller gets in
        // place of a real send's.
        sends.partnerMeal = [this](int32_t partner, int32_t food) { return meals_.push_back({partner, food}), 0; };
        GetPartnerTalkSends().rates = [this](int32_t set, const std::vector<uint32_t>&, const std::vector<uint8_t>&) {
            talkSets_.push_back(set);
            return 0;
        };
        realm::RealmItem partner = realm::RealmItemOf(kPartner, 1001, 2);
        realm::RealmItem inUse = realm::RealmItemOf(kInUse, 1002, 2);
        realm::RealmItem food = realm::RealmItemOf(80, kFood, 2);
        ASSERT_EQ(Parse(realm::ItemListShortRecord({partner, inUse, food})), 0);
    }
    // The replaced sends hold lambdas that point at this fixture, and in the guidance test at a
    // local vector, so the defaults go back before another test can call them.
    void TearDown() override {
        GetReplySends() = DefaultReplySends();
        GetPartnerTalkSends() = DefaultPartnerTalkSends();
        GetPartnerGuidanceSends() = DefaultPartnerGuidanceSends();
        GetCurrentPartner().InitCurrent();
        CItemManager::Instance().ClearAll();
        GetBannedWordList().Clear();
        MessageTest::TearDown();
    }
    // Most literals count upwards, so an expected value tells which argument it came from: 12 ends
    // up as the type value, 6u as the timer value, 13u and 14u as the pair.
    static std::vector<uint8_t> Info(uint32_t serial, uint8_t level) {
        return LayoutRecord<PartnerInfoMsg>(serial, level, 500u, 2, 3, 4, 5, 6u, 7, 8u, 9, 10, 11, 12,
                                            ByteList{1, 2, 3, 4, 5, 6}, 13u, 14u);
    }
    // Partner serial and food serial of the meals sent; the food goes out as serial 80, not as
    // item id 1003.
    std::vector<std::array<int32_t, 2>> meals_;
    std::vector<int32_t> talkSets_;  // the talk sets whose percentages were reported
};

// A record for a serial that is not held still parses with result 0, so the return value alone
// does not show that it was used. For a held one, level 5 and the 2 after the level value are also
// written back to the item as Byte2 and Byte3, and the talk store takes the partner's item id as
// its set.
TEST_F(PartnerMessagesTest, InfoFillsTheRecordFromTheItem) {
    EXPECT_EQ(Parse(Info(999, 5)), 0);
    EXPECT_FALSE(GetCurrentPartner().Active()) << "an item the manager does not hold";
    ASSERT_EQ(Parse(Info(kPartner, 5)), 0);
    const PartnerInfo& info = GetCurrentPartner().info;
    EXPECT_EQ(info.GetSerial(), static_cast<int32_t>(kPartner));
    EXPECT_EQ(info.Params().level, 5);
    EXPECT_EQ(info.Params().levelValue, 500);
    EXPECT_EQ(info.Params().typeValue, 12);
    EXPECT_EQ(info.Params().bytes[5], 6);
    EXPECT_EQ(info.SimpleAIType(), 7) << "value 7 is the simple AI type";
    EXPECT_EQ(info.GetAiSetting(0, 0), 9) << "value 9 the custom AI's first-AI flag";
    EXPECT_EQ(info.GetAiSetting(1, 1), 11);
    EXPECT_EQ(info.Params().pair, (std::array<int32_t, 2>{13, 14}));
    EXPECT_EQ(info.TimerAValue(), 6);
    const ItemRecord* item = CItemManager::Instance().FindItem(kPartner);
    EXPECT_EQ(item->Byte2, 5);
    EXPECT_EQ(item->Byte3, 2);
    EXPECT_EQ(CPartnerTalkMng::Instance().TalkSetId(), 1001);
    EXPECT_EQ(talkSets_, std::vector<int32_t>{1001}) << "the talk store follows the partner";
}

// The own partner-protect room entry shows the worn partner's item, level,
// equip level and the byte that follows its AI settings.
TEST_F(PartnerMessagesTest, TheOwnRoomEntryTakesTheWornPartnersValues) {
    // SetUp listed item 1001 as a card. It is reloaded as a partner here, and the manager is
    // emptied so that the list record below is the sole source of its items.
    game_test::LoadItems({{1001, "PARTNER", {}}});
    CItemManager::Instance().ClearAll();
    ASSERT_EQ(Parse(realm::ItemListShortRecord({realm::RealmItemOf(kPartner, 1001, 18)})), 0);
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    me->SetCharaId(77);
    CPPMemberMng& room = CPPMemberMng::GetInstance();
    room.Clear();
    // The entry carries just the character id, which matches the own player's 77, so the partner
    // values checked below must come from the partner record and the refresh.
    MemberEntry own;
    own.charaId = 77;
    room.Append(own);
    ASSERT_EQ(Parse(Info(kPartner, 5)), 0);
    RefreshPartnerViews();
    const MemberEntry* entry = room.FindMember(77);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->partnerItemId, 1001);
    EXPECT_EQ(entry->partnerLevel, 5);
    // After the level value Info passes 2, 3, 4 and 5; the 3 is the equip level and the 4 the byte
    // shown in the room.
    EXPECT_EQ(entry->partnerEquipLevel, 3);
    EXPECT_EQ(entry->partnerByte, 4);
    // The room is a singleton that this class's SetUp and TearDown do not name, so the entry is
    // removed here.
    room.Clear();
}

TEST_F(PartnerMessagesTest, AnInUsePartnerOnlyTakesItsLevel) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // A serial set as an in-use item takes another path through the same record: the item gets
    // level 8, but the current partner stays inactive and the talk set id stays at -1, its value
    // for no set.
    me->SetInUseItem(1, static_cast<int32_t>(kInUse));
    ASSERT_EQ(Parse(Info(kInUse, 8)), 0);
    EXPECT_EQ(CItemManager::Instance().FindItem(kInUse)->Byte2, 8);
    EXPECT_FALSE(GetCurrentPartner().Active());
    EXPECT_EQ(CPartnerTalkMng::Instance().TalkSetId(), -1);
}

TEST_F(PartnerMessagesTest, EquipmentAiSettingsAndCubes) {
    PartnerCare& care = GetCurrentPartner().care;
    // The last value is the result: 0 stores 300 under position 2, 1 takes position 2 out again,
    // and 0xFE, which is -2 as a signed byte, logs its error text.
    EXPECT_EQ(Parse(LayoutRecord<PartnerEquipResultMsg>(kPartner, 300u, 2, 0)), 0);
    EXPECT_EQ(care.equipment.at(2), 300u);
    EXPECT_EQ(Parse(LayoutRecord<PartnerEquipResultMsg>(kPartner, 300u, 2, 1)), 0);
    EXPECT_EQ(care.equipment.count(2), 0u);
    EXPECT_EQ(Parse(LayoutRecord<PartnerEquipResultMsg>(kPartner, 300u, 2, 0xFE)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"equip -2"}));

    // The lists run in parallel, one element for a slot, so slot 1 takes the second elements:
    // condition 5, action 7 and 9 seconds.
    const auto settings = [](uint8_t result) {
        return LayoutRecord<PartnerAISettingsMsg>(result, 0u, U16List{4, 5}, ByteList{1, 2}, ByteList{1, 2},
                                                  U16List{6, 7}, U16List{8, 9}, 3, 1, U16List{}, ByteList{},
                                                  ByteList{}, U16List{}, U16List{}, 0, 0, U16List{11, 0, 12},
                                                  U16List{13}, U16List{}, U16List{});
    };
    // The same lists are sent three times and just the last send is stored: the first finds no
    // partner, and the second carries 0x80 in its result.
    EXPECT_EQ(Parse(settings(0)), 0);
    const PartnerInfo& info = GetCurrentPartner().info;
    EXPECT_EQ(info.AISet(0).slots[1].condition, -1) << "no partner record yet";
    ASSERT_EQ(Parse(Info(kPartner, 5)), 0);
    EXPECT_EQ(Parse(settings(0x80)), 0);
    EXPECT_EQ(info.AISet(0).slots[1].condition, -1) << "flag 0x80 keeps the record";
    EXPECT_EQ(Parse(settings(0)), 0);
    EXPECT_EQ(info.AISet(0).slots[1].condition, 5);
    EXPECT_EQ(info.AISet(0).slots[1].action, 7);
    EXPECT_EQ(info.AISet(0).slots[1].seconds, 9);
    EXPECT_EQ(info.AISet(0).slots[1].enabled, 1);
    EXPECT_EQ(info.AISet(0).simpleMode, 1);
    EXPECT_EQ(info.CubeList(0), (std::vector<int16_t>{11})) << "a list ends at its first 0";

    // The cube id is the first column, the type the third and the name the last, so cube 6 is
    // Ember of type 2.
    const std::string cubes = "5,1001,0,Spark\n6,1002,2,Ember\n";
    CActcubeInfoContainer::Instance().Load(cubes.data(), cubes.size());
    EXPECT_EQ(Parse(LayoutRecord<ActionCubeValueMsg>(0u, 6)), 0);
    EXPECT_EQ(info.CubeList(2), (std::vector<int16_t>{6})) << "a gained cube joins the list of its type";
    // Three ways a loss is reported: cube 5 is in the table and gets named, 77 is not and gets the
    // nameless text, and result 3 logs its error text although cube 5 is known.
    EXPECT_EQ(Parse(LayoutRecord<ActionCubeLostResultMsg>(0u, 5, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<ActionCubeLostResultMsg>(0u, 77, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<ActionCubeLostResultMsg>(0u, 5, 3)), 0);
    const Texts lines = TakeChatTexts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"lost Spark");
    EXPECT_EQ(lines[1], u"lost one");
    EXPECT_EQ(lines[2], u"lost 3");

    // 0xFF is -1 as a signed byte and has a text; 0 is success and logs nothing, so a single line
    // is expected.
    EXPECT_EQ(Parse(LayoutRecord<PartnerMotionResultMsg>(0xFF)), 0);
    EXPECT_EQ(Parse(LayoutRecord<PartnerMotionResultMsg>(0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"motion -1"}));
}

TEST_F(PartnerMessagesTest, ExperienceAndTrustLines) {
    struct Case {
        uint8_t slot;
        uint64_t experience;
        uint32_t trust;
        Texts log;
    };
    // With nothing gained no line appears. Slot 0 joins the two TAG texts into one line, while
    // slot 1 uses the TRANCE text. No partner record has arrived in this test, and the name before
    // the colon comes out empty.
    const Case cases[] = {
        {0, 0, 0, {}},
        {0, 5, 0, {u"exp 5 trust 0"}},
        {1, 0, 3, {u": 0/3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(LayoutRecord<PartnerExpTrustMsg>(c.slot, c.experience, c.trust)), 0);
        // Taking the texts also empties the log, so a case sees just its own lines.
        EXPECT_EQ(TakeChatTexts(), c.log) << int(c.slot) << " " << c.experience;
    }
    // Experience and trust are both 4 in this record, so an empty log shows the option at work and
    // not the rule for zero gains.
    GetPartnerOptions().announcementsOff = true;
    EXPECT_EQ(Parse(LayoutRecord<PartnerExpTrustMsg>(1, 4ull, 4u)), 0);
    EXPECT_TRUE(TakeChatTexts().empty());
}

// A partner the player rides shows as the ride pet: the partner's effects
// and information go to it when no combat partner is out.
TEST_F(PartnerMessagesTest, ARiddenPartnerIsTheShownPartner) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(ShownPartnerChara(), nullptr);
    constexpr uint32_t kRideId = 105;
    // The ride is placed with the same appearance record as another player, so it can be found by
    // id 105 before it becomes the ride.
    ASSERT_EQ(Parse(realm::GameRecordWriter(4620)
                        .U32(kRideId).U8(5).U8(5).U16(330).U8(0).U32(0xFFFFFFFF).U8(0).U32(10).U32(10)
                        .Record()),
              0);
    CClientBaseChara* ride = CCharaMngForCli::Get()->FindOtherPlayer(static_cast<int32_t>(kRideId));
    ASSERT_NE(ride, nullptr);
    // The ride id links the player to that character. ShownPartnerChara follows it, and id 0 ends
    // the link although the character itself is still placed.
    me->SetRidePetId(static_cast<int32_t>(kRideId));
    ASSERT_TRUE(me->IsRiding());
    EXPECT_EQ(ShownPartnerChara(), ride);
    me->SetRidePetId(0);
    EXPECT_EQ(ShownPartnerChara(), nullptr);
}

TEST_F(PartnerMessagesTest, CareNeedsAnActivePartner) {
    // Both records parse with 0 but change nothing while no partner is active: p1 stays 0 and no
    // mode text is logged.
    EXPECT_EQ(Parse(LayoutRecord<PartnerValueP1Msg>(0u, 44u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<PartnerAIModeMsg>(0u, 2, 0)), 0);
    EXPECT_TRUE(TakeChatTexts().empty());
    EXPECT_EQ(GetCurrentPartner().care.p1, 0u);

    ASSERT_EQ(Parse(Info(kPartner, 5)), 0);
    CurrentPartnerRecord& partner = GetCurrentPartner();
    EXPECT_EQ(Parse(LayoutRecord<PartnerAIModeMsg>(0u, 2, 1)), 0);
    EXPECT_EQ(partner.info.SimpleAIType(), 7) << "a failed change keeps the mode";
    EXPECT_TRUE(TakeChatTexts().empty());
    EXPECT_EQ(Parse(LayoutRecord<PartnerAIModeMsg>(0u, 2, 0)), 0);
    EXPECT_EQ(partner.info.SimpleAIType(), 2);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"mode 2"}));
    // The type and the custom AI's first-AI flag are fields of their own: type
    // 0 leaves the second set open, and opening it (8596) leaves the type.
    EXPECT_EQ(Parse(LayoutRecord<PartnerAIModeMsg>(0u, 0, 0)), 0);
    EXPECT_EQ(partner.info.SimpleAIType(), 0);
    EXPECT_EQ(partner.info.GetAISlotCount(0, 0), 9) << "the second-set flag";
    TakeChatTexts();
    // Info left the flag at 9. It is cleared by hand so that the 1 read afterwards can be told
    // apart as the work of the reset record.
    partner.info.SetAIFlag(0, 0, 0);
    EXPECT_EQ(Parse(LayoutRecord<PartnerAIResetMsg>(0u)), 0);
    EXPECT_EQ(partner.info.GetAISlotCount(0, 0), 1);
    EXPECT_TRUE(partner.info.FifthSimpleAITypeOpen());
    EXPECT_EQ(partner.info.SimpleAIType(), 0) << "8596 leaves the type";

    EXPECT_EQ(Parse(LayoutRecord<PartnerValueP1Msg>(0u, 44u)), 0);
    EXPECT_EQ(partner.care.p1, 44u);
    // The rank starts above the incoming 3 to show that the record's value is taken as it is, not
    // as the higher of the two.
    partner.care.rank = 4;
    EXPECT_EQ(Parse(LayoutRecord<PartnerRankMsg>(0u, 3, 70)), 0);
    EXPECT_EQ(partner.care.rank, 3) << "a lower rank is still stored";
    EXPECT_EQ(partner.care.rankValue, 70);

    // Timer 5 arrives before the own player has entered and leaves the kept effect alone. The
    // second record differs in two ways, the player is in the world and the timer is 0, and then
    // the effect goes to -1.
    partner.care.keptEffect = 12;
    EXPECT_EQ(Parse(LayoutRecord<PartnerTimerMsg>(0u, 5u)), 0);
    EXPECT_EQ(partner.care.keptEffect, 12);
    EXPECT_EQ(partner.care.timer, 5);
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<PartnerTimerMsg>(0u, 0u)), 0);
    EXPECT_EQ(partner.care.keptEffect, -1);
}

TEST_F(PartnerMessagesTest, MealsAndAutomaticFeeding) {
    ASSERT_EQ(Parse(Info(kPartner, 5)), 0);
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    CurrentPartnerRecord& partner = GetCurrentPartner();
    // Result and value are signed but travel as unsigned, so -4 goes out as the byte 0xFC and is
    // read back as -4.
    const auto meal = [](int8_t result, int32_t value) {
        return LayoutRecord<PartnerMealMsg>(static_cast<uint8_t>(result), 0u, 0u, 3, static_cast<uint32_t>(value), 0);
    };
    EXPECT_EQ(Parse(meal(1, 10)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Item1001 ate"}));
    EXPECT_EQ(partner.care.meal, 10);
    EXPECT_EQ(partner.care.mealNumber, 3);
    // A negative meal value is not stored as it came: -7 becomes -1, and the meal start goes to
    // kNoStart.
    EXPECT_EQ(Parse(meal(-4, -7)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"meal -4"}));
    EXPECT_EQ(partner.care.meal, -1);
    EXPECT_EQ(partner.care.mealStart, PartnerCare::kNoStart);

    // With automatic feeding on, a meal value of 0 makes the client look for food at once. The
    // list is still empty, so a text is logged and nothing is sent.
    detail.autoMeal = true;
    EXPECT_EQ(Parse(meal(1, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"no food set"}));
    EXPECT_TRUE(meals_.empty());

    // The second value is the change: 1 adds the food, 0 removes it and 2 leaves the list as it
    // is. Adding needs a row in the food table, which is still empty here.
    EXPECT_EQ(Parse(LayoutRecord<PartnerAutoFoodMsg>(0, 1, 1002u)), 0);
    EXPECT_TRUE(PartnerMealList::Instance().Ids().empty()) << "the food table does not know it";
    const std::string foods = "1003,0,9,0,5,0,0\n";
    ASSERT_TRUE(CUnionPetFoodContainer::Instance().Load(foods.data(), foods.size()));
    EXPECT_EQ(Parse(LayoutRecord<PartnerAutoFoodMsg>(0, 1, kFood)), 0);
    EXPECT_EQ(PartnerMealList::Instance().Ids(), (std::vector<int32_t>{static_cast<int32_t>(kFood)}));
    EXPECT_EQ(Parse(LayoutRecord<PartnerAutoFoodMsg>(0, 2, kFood)), 0);
    EXPECT_EQ(PartnerMealList::Instance().Ids().size(), 1u) << "change 2 only refreshes";
    // Change 0 would remove the food, but a failed result is handled first, so the list keeps its
    // entry.
    EXPECT_EQ(Parse(LayoutRecord<PartnerAutoFoodMsg>(static_cast<uint8_t>(-1), 0, kFood)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"food -1"}));
    EXPECT_EQ(PartnerMealList::Instance().Ids().size(), 1u);

    // The record that found no food before now finds 1003 in the list and sends the serial of the
    // held item.
    EXPECT_EQ(Parse(meal(1, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"fed"}));
    EXPECT_EQ(meals_, (std::vector<std::array<int32_t, 2>>{{static_cast<int32_t>(kPartner), 80}}));
    EXPECT_EQ(Parse(LayoutRecord<PartnerAutoFoodMsg>(0, 0, kFood)), 0);
    EXPECT_TRUE(PartnerMealList::Instance().Ids().empty());
}

TEST_F(PartnerMessagesTest, TheMealListKeepsItsOrderAndFeedsTheLastFittingFood) {
    // Foods 1001 and 1003 from rank 10 (food values 7 and 3), 1002 from rank 5.
    const std::string foods = "1001,10,30,0,7,0,0\n1002,5,9,0,1,0,0\n1003,10,30,0,3,0,0\n";
    ASSERT_TRUE(CUnionPetFoodContainer::Instance().Load(foods.data(), foods.size()));
    ASSERT_EQ(Parse(Info(kPartner, 5)), 0);
    const PartnerMealList& list = PartnerMealList::Instance();
    // The server's order is not kept: 1002 comes first for its rank 5, then 1003 before 1001,
    // since food value 3 is below 7. 1004 stands after the 0 and is left out.
    EXPECT_EQ(Parse(LayoutRecord<PartnerMealsMsg>(U32List{1001, 1002, 1003, 0, 1004})), 0);
    EXPECT_EQ(list.Ids(), (std::vector<int32_t>{1002, 1003, 1001})) << "rank first, then food value; 0 ends the list";
    EXPECT_EQ(Parse(LayoutRecord<PartnerAutoFoodMsg>(0, 1, 1003u)), 0);
    EXPECT_EQ(list.Ids().size(), 3u) << "listed once";

    struct Case {
        uint8_t rank;
        int32_t serial;
    };
    // Rank 7 fits just 1002, whose range is 5 to 9, held as serial 71. Rank 20 fits 1003 and 1001,
    // and the later one in the list wins, giving serial 70. Rank 50 is above both range ends, 9
    // and 30, so the answer is -1.
    const Case cases[] = {{7, 71}, {20, 70}, {50, -1}};
    for (const Case& c : cases) {
        GetCurrentPartner().care.rank = c.rank;
        EXPECT_EQ(list.FindAutoMealFood(), c.serial) << int{c.rank};
    }
    // The last case left the rank at 50, so the list has entries but none fits; that gets a
    // different text from an empty list.
    CPartnerDetailWnd::Instance().autoMeal = true;
    EXPECT_EQ(Parse(LayoutRecord<PartnerMealMsg>(uint8_t{1}, 0u, 0u, 3, 0u, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"no food fits"}));
    EXPECT_TRUE(meals_.empty());
}

TEST_F(PartnerMessagesTest, GuidanceIsCommittedOnlyWhenTheServerAccepts) {
    std::vector<PartnerGuidanceBytes> allots;
    GetPartnerGuidanceSends().allot = [&allots](int32_t, int32_t, const PartnerGuidanceBytes& added) {
        allots.push_back(added);
        return 0;
    };
    ASSERT_EQ(Parse(Info(kPartner, 5)), 0);
    PartnerGuidance& guidance = CPartnerDetailWnd::Instance().guidance;
    // Both numbers come from Info: 12 is its type value and 1 the first of its six bytes.
    EXPECT_EQ(guidance.PointsLeft(), 12);
    EXPECT_EQ(guidance.Row(0).value, 1);
    ASSERT_TRUE(guidance.Up(0));
    ASSERT_TRUE(guidance.Up(0));
    ASSERT_TRUE(guidance.Send(static_cast<int32_t>(kPartner), false));
    // The added points are sent, 2 for row 0, not the new total of 3.
    EXPECT_EQ(allots, (std::vector<PartnerGuidanceBytes>{{2, 0, 0, 0, 0, 0}}));

    const auto answer = [](uint8_t result) {
        return LayoutRecord<PartnerColourResultMsg>(result, kPartner, uint16_t{10}, U32List{1, 2, 3},
                                                    ByteList{3, 2, 3, 4, 5, 6}, U16List(19, 0));
    };
    // A refusal takes nothing from the record. Row 0 shows 3 because the pending 2 are counted
    // onto the 1 from Info, not because the answer's byte list starts with 3.
    ASSERT_EQ(Parse(answer(3)), 0);
    EXPECT_EQ(guidance.Allocated(), 2) << "refused: still pending";
    EXPECT_EQ(guidance.Row(0).value, 3);
    // Accepted while the window is closed: done, so OK cannot send it again.
    ASSERT_FALSE(CPartnerDetailWnd::Instance().IsOpen());
    // On success the record's own values are taken: 10 points left and 3 for row 0, now with
    // nothing pending on top.
    ASSERT_EQ(Parse(answer(0)), 0);
    EXPECT_EQ(guidance.Allocated(), 0);
    EXPECT_EQ(guidance.PointsLeft(), 10);
    EXPECT_EQ(guidance.Row(0), (PartnerGuidanceRow{3, false, true, false}));
    EXPECT_FALSE(guidance.Send(static_cast<int32_t>(kPartner), false));
}

}  // namespace
