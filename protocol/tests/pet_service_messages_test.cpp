// Pet repair, DEM reinforcement, re-fortification, card extension and
// recycle records through the game receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "data/monster_npc_tables.h"
#include "field/ground_attribute.h"
#include "game/chat_balloons.h"
#include "game/recycle_npc_figures.h"
#include "game/tests/game_fixture.h"
#include "protocol/item_services.h"
#include "protocol/pet_services.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/field_object_records.h"
#include "tools/realm/layout_records.h"
#include "windows/card/material_window.h"
#include "game/item_manager.h"
#include "windows/item/refortify_recycle.h"
#include "windows/item/refortify_session.h"
#include "windows/item/refortify_window.h"
#include "windows/item/repair_window.h"
#include "windows/status/battle_status.h"
#include "windows/status/chara_info_wnd.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextList;
using realm::U16List;
using realm::U32List;

// Texts that begin with a space are joined to an item's name, as in "Item1002 reinforced". The
// line of error 4 stands without a name but keeps its space, so the expected strings have to carry
// it too.
constexpr char kPetServiceTexts[] =
    "GAME_DEM_REINFORCE_OK,\" reinforced\"\n"
    "GAME_DEM_REINFORCE_ERR0,\" failed\"\n"
    "GAME_DEM_REINFORCE_ERR4,\" error 4\"\n"
    "GAME_REFORTIFY_OK,\" refortified\"\n"
    "GAME_REFORTIFY_ERR,\"refortify failed\"\n"
    "GAME_IRIS_CARD_EXTENSION_OK,\" extended\"\n"
    "GAME_IRIS_CARD_EXTENSION_ERR6,\"extension 6\"\n"
    "GAME_IRIS_CARD_EXTENSION_ERR6_DLG,\"extension 6 box\"\n"
    "GAME_RECYCLEWND_START_ANNOUNCE,\"recycle starts\"\n"
    "GAME_RECYCLEWND_END_ANNOUNCE,\"recycle ends\"\n"
    "GAME_RECYCLEDELIVERYWND_ERRMSG,\"delivery 2\"\n"
    "GAME_ITEM_DELIVERY_ERRLOG,\"delivery error\"\n"
    "GAME_RECYCLEDELIVERYWND_RESULT_POINT,\"many points\"\n"
    "GAME_RECYCLEDELIVERY_WORLDPOINT_LOG,\"world %d\"\n";

// The handlers write into process-wide singletons, and the tests read the result there. gtest
// builds a new fixture object for each test, but the singletons live on, so SetUp empties them by
// hand.
class PetServiceMessagesTest : public message_test::MessageTest {
protected:
    PetServiceMessagesTest() : MessageTest(kPetServiceTexts) {}
    void SetUp() override {
        // The base fixture goes first; the resets after it work on an environment that is already
        // up. TearDown runs the other way round, with the base last.
        MessageTest::SetUp();
        // Item 1002 must be in the item table because the result lines are built from its name,
        // which the tests expect as "Item1002".
        game_test::LoadItems({{1002, "PART", {}}});
        RepairState::Instance().Reset();
        DemReinforceRequest::Get() = DemReinforceRequest{};
        CloseReFortifyWnd();
        ReFortifySession::Instance().Reset();
        CItemManager::Instance().ClearAll();
        IrisCardExtensionRequest::Get() = IrisCardExtensionRequest{};
        RecycleState::Instance().Reset();
        CloseBattleStatusWnd();
        CloseCharaInfoWindows();
        // The hook counts the end notices instead of sending them. The comma expression raises the
        // counter and then yields 0 as the hook's return value.
        GetItemServiceSends().reFortifyEnd = [this] { return ++reFortifyEnds_, 0; };
    }
    void TearDown() override {
        // The hook captured this fixture, so the default sends go back in before the object is
        // destroyed; a later call would otherwise write through a dangling pointer.
        GetItemServiceSends() = DefaultItemServiceSends();
        MessageTest::TearDown();
    }
    int32_t reFortifyEnds_ = 0;
};

TEST_F(PetServiceMessagesTest, PetRepairListsAndPetValues) {
    // The record carries three parallel lists, ids, names and flags, and entry i of each describes
    // one pet. Parse returns 0 for dropped records as well, so the state checks after it are what
    // show whether a record was taken.
    EXPECT_EQ(Parse(LayoutRecord<PetRepairListMsg>(3u, U32List{10, 11}, TextList{"Mochi", "Tofu"}, U32List{5, 6})),
              0);
    const RepairState& state = RepairState::Instance();
    // ASSERT rather than EXPECT: the lines below index the list, and a short list must end the
    // test before they read past its end.
    ASSERT_EQ(state.Pets().size(), 2u);
    EXPECT_EQ(state.PetTitleNumber(), 3u);
    // Flags 5 give state 2 and flags 6 state 1: the higher state first.
    EXPECT_EQ(state.Pets()[0].name, u"Mochi");
    EXPECT_EQ(state.Pets()[1].name, u"Tofu");
    EXPECT_EQ(state.Pets()[1].state, 1);
    // Two ids and two flags come with one name. The title number in this record is 4, so reading 3
    // afterwards shows that nothing of the record was kept, not even the value ahead of the lists.
    EXPECT_EQ(Parse(LayoutRecord<PetRepairListMsg>(4u, U32List{10, 11}, TextList{"A"}, U32List{5, 6})), 0);
    EXPECT_EQ(state.PetTitleNumber(), 3u) << "a list with fewer names than pets is dropped";

    EXPECT_EQ(Parse(LayoutRecord<PetItemValuesMsg>(900u, 1ull, 2ull)), 0) << "no own player: nothing kept";
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(Parse(LayoutRecord<PetItemValuesMsg>(0u, 1ull, 2ull)), 0);
    EXPECT_EQ(me->GetPetItemValues(), (std::array<uint32_t, 2>{0, 0})) << "serial 0 is no pet item";
    // From here the player has pet item 900, and values are taken only when the record's serial
    // equals it. The record for 901 is sent first, while the values are still 0, so a wrong match
    // would show.
    me->SetPetItemSerial(900);
    EXPECT_EQ(Parse(LayoutRecord<PetItemValuesMsg>(901u, 1ull, 2ull)), 0);
    EXPECT_EQ(me->GetPetItemValues(), (std::array<uint32_t, 2>{0, 0})) << "another item's values";
    // Both values are wider than 32 bits so that the cut shows: 0x100000007 keeps 7 and
    // 0x200000009 keeps 9. The second value is stored first, which gives {9, 7}.
    EXPECT_EQ(Parse(LayoutRecord<PetItemValuesMsg>(900u, 0x100000007ull, 0x200000009ull)), 0);
    EXPECT_EQ(me->GetPetItemValues(), (std::array<uint32_t, 2>{9, 7})) << "low halves of B, then A";
}

// The server renews three values of a loaded pet: its owner's level and
// rank (which the relation rules read) and the further pet value.
TEST_F(PetServiceMessagesTest, PetValuesGoToTheLoadedPet) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<PetValuesMsg>(20001u, 1, 2u, 3)), 0) << "no such pet is loaded";
    // The pet appears at cell 4, 4, so the field gets a grid of 32 by 32 that contains it. The
    // size is static and outlives the test, which is why the last line sets it back to 0.
    CGroundAttribute::SetGridSize(32, 32);
    realm::RealmPet record;
    record.objectId = 20001;
    record.kind = 17;
    record.ownerId = 1001;
    record.value1 = 44;
    record.value2 = 30;
    record.value3 = 0;
    record.value4 = 5;
    record.cellX = 4;
    record.cellY = 4;
    ASSERT_EQ(Parse(realm::PetAppearRecord(record)), 0);
    // The lookup result is cast to CPet to reach the pet-only getters. A missing object or one of
    // another class gives null, and the ASSERT stops the test there.
    const auto* pet = dynamic_cast<const CPet*>(CCharaMngForCli::Get()->FindPet(20001));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetPetValues(), (std::array<int32_t, 4>{44, 30, 0, 5})) << "the appearance's four values";
    // The three new values differ from the appearance's 30, 0 and 5, so each getter below proves a
    // real change. The record has no field for the owner's character id, so the 44 must survive.
    EXPECT_EQ(Parse(LayoutRecord<PetValuesMsg>(20001u, 61, 7u, 9)), 0);
    EXPECT_EQ(pet->GetOwnerLevel(), 61);
    EXPECT_EQ(pet->GetOwnerRank(), 7);
    EXPECT_EQ(pet->GetPetValue(), 9);
    EXPECT_EQ(pet->GetOwnerCharaId(), 44) << "the owner's character id stays";
    CGroundAttribute::SetGridSize(0, 0);
}

TEST_F(PetServiceMessagesTest, DemReinforceAndRefortifyResults) {
    EXPECT_EQ(Parse(LayoutRecord<DemReinforceListMsg>(U32List{7, 8}, 3u)), 0);
    EXPECT_TRUE(DemReinforceRequest::Get().bases.empty()) << "neither serial is held";
    // The result record brings no item id; the name comes from the request that was last made. The
    // test fills that request by hand because no window sends one here.
    DemReinforceRequest::Get().last.baseItemId = 1002;
    // The result travels as one byte and is read back with its sign: -4 is sent as 252. Here 1 is
    // success, 0 is a failed try and negative values are errors.
    for (int32_t r : {1, 0, -4}) {
        EXPECT_EQ(Parse(LayoutRecord<DemReinforceResultMsg>(static_cast<uint8_t>(r), 0, 0)), 0);
    }
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Item1002 reinforced", u"Item1002 failed", u" error 4"}))
        << "an error names no item";
    // Of the three answers only the error opens a box; success and a failed try stay in the chat.
    // Taking the texts also empties the list, so the next check starts clean.
    EXPECT_EQ(TakeBoxTexts(), (Texts{u" error 4"}));
    EXPECT_EQ(Parse(LayoutRecord<DemReinforceResultMsg>(static_cast<uint8_t>(-5), 0, 0)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "-5 is no reinforcement answer: the window only closes";
    EXPECT_FALSE(IsDemReinforceWndOpen());

    // The list is handed on as a deferred event whose first word is the count: {5, 6} becomes 2,
    // 5, 6. Whoever reads the event needs that count to know where the serials end.
    EXPECT_EQ(Parse(LayoutRecord<ReFortifyListMsg>(U32List{5, 6})), 0);
    std::vector<uint32_t> words;
    EXPECT_EQ(FrontEvent(&words, 3), kEventReFortifyList);
    EXPECT_EQ(words, (std::vector<uint32_t>{2, 5, 6}));
    // The list event is still at the front of the queue and is cleared before the next records
    // come in.
    GetDeferredEventQueue().Reset();
    EXPECT_EQ(Parse(LayoutRecord<ReFortifyDataMsg>(ByteList{1, 11, 2})), 0);
    EXPECT_EQ(Parse(LayoutRecord<ReFortifyValuesMsg>(U16List{3})), 0);
    EXPECT_EQ(ReFortifySession::Instance().Options(),
              (std::vector<ReFortifyOption>{{90000043, 0}, {90000044, 1}}))
        << "a byte that names no kind is left out";
    // The name in the result line is found in steps: the session's chosen serial 77, the held item
    // with that serial, then its item id 1002. The item must therefore be held before the result
    // arrives.
    ASSERT_NE(CItemManager::Instance().AddItemFromFields(77, 1002, 2, 1, 0, 0, 0, 0, 0, 1), 0u);
    const uint32_t chosen[] = {77};
    ReFortifySession::Instance().SetItemList(chosen, 1);
    // The argument is an index into the list set just before, not a serial, so SetItemList has to
    // come first.
    ReFortifySession::Instance().ChooseItem(0);
    EXPECT_EQ(Parse(LayoutRecord<ReFortifyResultMsg>(0u)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Item1002 refortified"})) << "named by the chosen serial's item";
    EXPECT_FALSE(IsReFortifyOpen());
    // The window was already closed by the success above, yet a failure is still logged and boxed.
    // This text stands alone, without the item's name.
    EXPECT_EQ(Parse(LayoutRecord<ReFortifyResultMsg>(3u)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"refortify failed"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"refortify failed"}));
    // One notice for each result, success and failure alike.
    EXPECT_EQ(reFortifyEnds_, 2);
}

TEST_F(PetServiceMessagesTest, CardExtensionStoresTheBonusRateOfMinusSix) {
    // After the serials come the fee of 5 and two further numbers, of which the last, 7, is the
    // bonus rate. Fee and rate are kept even though neither serial is held.
    EXPECT_EQ(Parse(LayoutRecord<CardExtensionListMsg>(U32List{1, 2}, 5u, 6, 7)), 0);
    IrisCardExtensionRequest& request = IrisCardExtensionRequest::Get();
    EXPECT_TRUE(request.bases.empty()) << "serials that are not held are skipped";
    EXPECT_EQ(request.fee, 5u);
    EXPECT_EQ(request.bonusRate, 7);
    request.last.baseItemId = 1002;
    EXPECT_EQ(Parse(LayoutRecord<CardExtensionResultMsg>(1, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Item1002 extended"}));
    // Code -6 goes out as byte 250, and the value behind it is a new bonus rate: 12 replaces the 7
    // from the list. The box has a text key of its own, separate from the chat line's.
    EXPECT_EQ(Parse(LayoutRecord<CardExtensionResultMsg>(static_cast<uint8_t>(-6), 12)), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"extension 6 box"}));
    EXPECT_EQ(request.bonusRate, 12);
    EXPECT_EQ(Parse(LayoutRecord<CardExtensionResultMsg>(static_cast<uint8_t>(-9), 0)), 0);
    EXPECT_TRUE(TakeBoxTexts().empty()) << "an unknown code only closes the window";
    EXPECT_FALSE(IsIrisCardExtensionWndOpen());
}

TEST_F(PetServiceMessagesTest, RecycleEventsRatesAndResults) {
    // The windows themselves are the item windows' road (no desktop here).
    RecycleState& state = RecycleState::Instance();
    // The chat balloon is not part of this state and may hold an older text, so the next check
    // only asks that it is not the end announcement.
    state.Reset();
    EXPECT_EQ(Parse(LayoutRecord<RecycleEventEndMsg>(static_cast<uint32_t>(-1), 0u)), 0);
    EXPECT_NE(GetLastChatBalloonText(), u"recycle ends") << "no campaign was running";
    EXPECT_FALSE(state.campaign);
    // The first value is stored as the end time, the second is a bit mask: 0x205 is 0x200 + 0x4 +
    // 0x1. Each set bit counts as one row, which makes three.
    EXPECT_EQ(Parse(LayoutRecord<RecycleEventStartMsg>(3u, 0x205u)), 0);
    EXPECT_EQ(GetLastChatBalloonText(), u"recycle starts");
    EXPECT_TRUE(state.campaign);
    EXPECT_EQ(state.gauge, recycle::kCampaignGauge);
    EXPECT_EQ(state.endTime, 3);
    EXPECT_EQ(state.rowCount, 3) << "bits 0, 2 and 9";
    // This is the same kind of record that was ignored above; now that a campaign runs, it
    // announces the end and clears the gauge.
    EXPECT_EQ(Parse(LayoutRecord<RecycleEventEndMsg>(static_cast<uint32_t>(-1), 9u)), 0);
    EXPECT_EQ(GetLastChatBalloonText(), u"recycle ends");
    EXPECT_EQ(state.gauge, 0);
    EXPECT_FALSE(state.campaign);

    // Exactly two lines also proves that the first end record, which came before any campaign,
    // logged nothing.
    EXPECT_EQ(TakeChatTexts(), (Texts{u"recycle starts", u"recycle ends"})) << "announcements are logged too";
    // Here the gauge comes first and the points second. The 32-bit word 0xFFFFFFFF is read as
    // signed and becomes -1, not 4294967295.
    EXPECT_EQ(Parse(LayoutRecord<RecycleOpenInfoMsg>(9000, 0xFFFFFFFFu)), 0);
    EXPECT_EQ(state.points, -1) << "points are kept sign-extended";
    EXPECT_EQ(state.gauge, 9000);
    // The order is gauge, points, rate B, rate A. B comes before A, so the values 1 and 2 would
    // show a swap.
    EXPECT_EQ(Parse(LayoutRecord<RecycleDeliveryInfoMsg>(9000, 5u, 1, 2)), 0);
    EXPECT_TRUE(state.worldPoint);
    EXPECT_EQ(state.rateB, 1);
    EXPECT_EQ(state.rateA, 2);
    // The amount is a 64-bit number although the text says %d. 123456789012 does not fit in 32
    // bits, so a line built with a plain int would print something else.
    EXPECT_EQ(Parse(LayoutRecord<RecycleWorldPointMsg>(123456789012ull)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"world 123456789012"}));
    // 10000 is the full gauge, and reaching it turns the campaign on without an event start
    // record. At 9000 the world point line was still logged.
    EXPECT_EQ(Parse(LayoutRecord<RecycleDeliveryInfoMsg>(10000, 5u, 1, 2)), 0);
    EXPECT_TRUE(state.campaign) << "a full gauge runs the campaign";
    EXPECT_EQ(Parse(LayoutRecord<RecycleWorldPointMsg>(1ull)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "silent at a full gauge";

    // Both refusals carry gauge 1 and points 1, which differ from the stored values. The points
    // staying at 5 shows that the payload of a refused delivery is not used.
    EXPECT_EQ(Parse(LayoutRecord<RecycleResultMsg>(static_cast<uint8_t>(-2), 1, 1u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<RecycleResultMsg>(static_cast<uint8_t>(-1), 1, 1u)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"delivery 2", u"delivery error"}));
    EXPECT_EQ(state.points, 5) << "a refused delivery keeps the points";
    EXPECT_EQ(Parse(LayoutRecord<RecycleResultMsg>(0, 100, 999999999u)), 0);
    EXPECT_EQ(state.points, 999999999);
    EXPECT_EQ(state.gauge, 100);
    EXPECT_TRUE(TakeBoxTexts().empty());
    // One point more than the record before: 999999999 opens no box, 1000000000 does.
    EXPECT_EQ(Parse(LayoutRecord<RecycleResultMsg>(0, 100, 1000000000u)), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"many points"}));
    state.Reset();
}

// The event's start and end give the event NPCs their event look and back.
TEST_F(PetServiceMessagesTest, RecycleEventsSwitchTheEventNpcFigures) {
    // Two rows in the NPC table's own text format. They differ in the picture, the next to last
    // field: 11003342 for the first NPC and 555 for the second.
    const std::string npcs = "10000001,Old,1,0,0,0,1.0,0,0,11003342,0\r\n10000002,Other,1,0,0,0,1.0,0,0,555,0\r\n";
    ASSERT_TRUE(CNPCContainer::Instance().Load(npcs.data(), npcs.size()));
    std::vector<std::pair<int32_t, int32_t>> changes;
    // The callback records each change in a local vector held by reference. It has to be taken out
    // again before the function ends, or a later event would write into a vector that is gone.
    SetNpcFigureChanger([&](int32_t npc, int32_t picture) { changes.emplace_back(npc, picture); });
    EXPECT_EQ(Parse(LayoutRecord<RecycleEventStartMsg>(3u, 8u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<RecycleEventEndMsg>(static_cast<uint32_t>(-1), 9u)), 0);
    SetNpcFigureChanger(nullptr);
    // The flag for the running event is global, so it is switched off here for the tests that
    // follow.
    SetRecycleEventActive(false);
    // One change per event: the start moves picture 11003342 to 11003343 and the end moves it
    // back. NPC 10000002 is in neither entry because its picture 555 has no event look.
    const std::vector<std::pair<int32_t, int32_t>> expected{{10000001, 11003343}, {10000001, 11003342}};
    EXPECT_EQ(changes, expected);
}

}  // namespace
