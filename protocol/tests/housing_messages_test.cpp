// Flying garden, house furniture, garden warehouse, seat and mannequin
// records through the game receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "game/castle_state.h"
#include "game/furniture_placement.h"
#include "game/mannequin_store.h"
#include "game/server_events.h"
#include "game/tests/game_fixture.h"
#include "protocol/garden.h"
#include "protocol/mannequins.h"
#include "protocol/tests/housing_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/garden/fly_garden_windows.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::TextList;
using realm::U16List;
using realm::U32List;

// Housing records are encoded with LayoutRecord, passed through Parse and judged by the state they
// leave: garden parts, the mannequin store, furniture objects in the character manager, queued
// events and chat texts. Parse returns 0 for dropped records too, so a test of bad input has to
// look at that state. A mannequin is tied together by its object id: a look record gives the id to
// a store slot, and the furniture record with the same id puts the figure on the field. The stores
// are global and are reset before each test.
constexpr char kHousingTexts[] =
    "GAME_SMSG_WAREHOUSE_ERR2,\"warehouse 2\"\n"
    "GAME_FLYGARDEN_WH_OVER,\"warehouse full\"\n"
    "GAME_SMSG_WAREHOUSE_ERR9,\"warehouse 9\"\n"
    "GAME_RMENU_FURNITURE_RIDE_ERR3,\"no seat\"\n"
    "GAME_MANNEQUIN_SEND_ERR0,\"saved\"\n"
    "GAME_MANNEQUIN_SEND_ERR2,\"save 2\"\n"
    "GAME_MANNEQUINMNG_SLOT_ERR0,\"slot opened\"\n"
    "GAME_MANNEQUINEX_SAVE_ERR0,\"option saved\"\n"
    "GAME_MANNEQUINEX_SAVE_ERR-3,\"option -3\"\n";

// Both objects are made by the same furniture record. The first becomes a mannequin because a look
// record gives its id to a slot; no look record names the second, so it stays plain furniture.
constexpr uint32_t kMannequinObject = 900;
constexpr uint32_t kTableObject = 901;

class HousingMessagesTest : public housing_test::HousingTest {
protected:
    HousingMessagesTest() : HousingTest(kHousingTexts) {}
    // The base setup runs first; the stores are then replaced with fresh ones, so slots, pools and
    // parts from an earlier test cannot satisfy a check. Item 701 stands in for ordinary garden
    // parts, furniture and mannequin equipment, while 700 is the sail that the slot 1 check needs.
    void SetUp() override {
        HousingTest::SetUp();
        game_test::LoadItems({{700, "FG_FLYING_SAIL", {}}, {701, "CARD", {}}});
        GetGardenPartState() = GardenPartState{};
        GetHousingPlacementState() = HousingPlacementState{};
        MannequinStore::Instance() = MannequinStore();
        FlyGardenState::Instance().Reset();
    }
    static std::vector<uint8_t> FurnitureSet(uint32_t id, uint16_t motion = 0) {
        return LayoutRecord<HouseFurnitureSetMsg>(id, 701u, 0u, 0, 100, 0, 200, 0, 90, 0, motion, TextBytes("Chair"));
    }
    // Race 3 and face 7 are fixed so that tests can recognise the look on a figure; g ends up as
    // the hair colour. The model list has just two entries.
    static std::vector<uint8_t> Look(uint32_t object, uint8_t slot, uint8_t b, uint32_t scale, uint16_t f, uint8_t g) {
        return LayoutRecord<MannequinLookMsg>(object, slot, 3, b, scale, 7, 1, 8, f, g, 0, 0, 0, U32List{11, 12},
                                              U16List{1, 2, 3}, U16List{4, 5, 6});
    }
};

TEST_F(HousingMessagesTest, PartSlotsSetTheGardenModeWord) {
    // One garden part record and its expected outcome; stored is false where the handler must
    // refuse the slot.
    struct Case {
        uint32_t itemId;
        uint32_t slot;
        int32_t modeWord;
        bool stored;
    };
    // Slots 6 and 7 give mode word 2, slots 0 and 5 give 1, and the refused slot 9 leaves it at 0.
    const Case cases[] = {{701, 6, 2, true}, {701, 7, 2, true}, {701, 0, 1, true}, {701, 5, 1, true}, {701, 9, 0, false}};
    for (const Case& c : cases) {
        // A fresh state per case keeps the mode word from carrying over and lets the rebuild count
        // be compared with exactly 1 or 0.
        GetGardenPartState() = GardenPartState{};
        EXPECT_EQ(Parse(LayoutRecord<GardenPartSetMsg>(c.itemId, c.slot, 4)), 0);
        const GardenPartState& parts = GetGardenPartState();
        EXPECT_EQ(parts.modeWord, c.modeWord) << c.slot;
        // A refused slot number is not used as an index into the part array.
        if (c.stored) {
            EXPECT_EQ(parts.itemIds[c.slot], static_cast<int32_t>(c.itemId)) << c.slot;
        }
        EXPECT_EQ(parts.rebuilds, c.stored ? 1 : 0) << c.slot;
    }
    EXPECT_EQ(Parse(LayoutRecord<GardenPartSetMsg>(700u, 1u, 0)), 0);
    EXPECT_TRUE(GetGardenPartState().slot1Kind34) << "a sail in slot 1";
    // Putting an ordinary item in the same slot must clear the flag again, so it follows the
    // slot's current item.
    EXPECT_EQ(Parse(LayoutRecord<GardenPartSetMsg>(701u, 1u, 0)), 0);
    EXPECT_FALSE(GetGardenPartState().slot1Kind34);
}

TEST_F(HousingMessagesTest, GardenEntryTakesEightPartsAndPostsTheWarp) {
    const U32List items{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const ByteList bytes{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // Ten parts are sent and the first eight are taken: index 7 holds item 8 and byte 18.
    EXPECT_EQ(Parse(LayoutRecord<GardenEnterMsg>(9001u, 5, 6, 7, items, bytes, 1)), 0);
    const GardenPartState& parts = GetGardenPartState();
    EXPECT_EQ(parts.modeWord, 3);
    EXPECT_EQ(parts.itemIds[7], 8);
    EXPECT_EQ(parts.bytes[7], 18);
    EXPECT_TRUE(GetHousingPlacementState().housingMode);
    EXPECT_TRUE(IsGardenSettingMode()) << "furniture is placed from its menu";
    // Entering the garden switched this mode on, so it is switched off again once it has been
    // checked.
    SetGardenSettingMode(false);
    std::vector<uint32_t> words;
    ASSERT_EQ(FrontEvent(&words, 5), COMM_WARP);
    // The first word packs four bytes, lowest first: 1, then the record's 5, 6 and 7, which makes
    // 0x07060501. The record's 9001 travels as the third word.
    EXPECT_EQ(words, (std::vector<uint32_t>{1u | 5u << 8 | 6u << 16 | 7u << 24, 0x00FFFF04u, 9001u, 1u, 0u}));

    // The first warp is cleared out so that it cannot be taken for an event of the next record.
    GetDeferredEventQueue().Reset();
    // Two parts with one part byte do not match up. Parse still returns 0, so the empty event
    // queue is what shows that the record was dropped.
    EXPECT_EQ(Parse(LayoutRecord<GardenEnterMsg>(9002u, 0, 0, 0, U32List{1, 2}, ByteList{1}, 0)), 0);
    EXPECT_EQ(FrontEvent(), 0) << "part bytes shorter than the parts: dropped";
}

TEST_F(HousingMessagesTest, FurnitureListCreatesEveryObjectOrNoneWhenShort) {
    // Furniture objects live in the character manager, so one must exist before the list arrives.
    // If the fixture has to create it, it also destroys it in TearDown.
    CCharaMngForCli& manager = Manager();
    const U16List v{10, 20};
    // The lists are parallel columns: entry 1 of each describes object 951, which is why it gets
    // the name B.
    EXPECT_EQ(Parse(LayoutRecord<HouseFurnitureListMsg>(0u, U32List{950, 951}, U32List{701, 701}, U32List{0, 0},
                                                         ByteList{0, 0}, v, v, v, v, v, v, v, TextList{"A", "B"})),
              0);
    ASSERT_NE(manager.FindFurniture(950), nullptr);
    EXPECT_EQ(manager.FindFurniture(951)->GetName(), u"B");
    // Object 952 does have a name here, yet it is not created either: lengths are checked before
    // anything is made, so a short list cannot leave half the furniture behind.
    EXPECT_EQ(Parse(LayoutRecord<HouseFurnitureListMsg>(0u, U32List{952, 953}, U32List{701, 701}, U32List{0, 0},
                                                         ByteList{0, 0}, v, v, v, v, v, v, v, TextList{"C"})),
              0);
    EXPECT_EQ(manager.FindFurniture(952), nullptr) << "a name list shorter than the objects: dropped whole";
}

TEST_F(HousingMessagesTest, MannequinObjectsFollowTheirSlots) {
    CCharaMngForCli& manager = Manager();
    // The look arrives before its object. Slot 2 remembers the object id but is not placed until a
    // furniture record with that id creates the figure, which then takes over the stored look.
    EXPECT_EQ(Parse(Look(kMannequinObject, 2, 1, 1000, 5, 50)), 0);
    MannequinStore& store = MannequinStore::Instance();
    EXPECT_FALSE(store.IsPlaced(2)) << "the object is not on the field yet";
    EXPECT_EQ(Parse(FurnitureSet(kMannequinObject)), 0);
    EXPECT_TRUE(store.IsPlaced(2));
    CClientBaseChara* figure = manager.FindFurniture(kMannequinObject);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetBaseInfo().race, 3) << "the figure wears its slot's look";
    EXPECT_EQ(figure->GetBaseInfo().face, 7);
    EXPECT_EQ(figure->GetBaseInfo().hairColour, 50);

    EXPECT_EQ(Parse(FurnitureSet(kTableObject)), 0);
    EXPECT_EQ(Parse(LayoutRecord<HouseFurnitureMotionMsg>(kTableObject, 5, 0, 0u)), 0);
    EXPECT_EQ(manager.FindFurniture(kTableObject)->GetMotion(), 111) << "next motion 0 is stored as 111";

    // A figure plays a motion it is given, and its standing motion for next
    // motions 0 and 111, keeping the next motion as received; the motion
    // pending from its dressing is dropped.
    struct MotionCase {
        // The next motion as sent, and the motion name the figure should then have: three digits,
        // so 30 becomes "030", while 0 and 111 both give "111".
        uint16_t next;
        const char* name;
    };
    for (const MotionCase c : {MotionCase{111, "111"}, MotionCase{0, "111"}, MotionCase{30, "030"}}) {
        // Leaves a motion pending before each record, so that a cleared flag afterwards proves the
        // record dropped it.
        figure->SetMotionParams(12, 1);
        EXPECT_EQ(Parse(LayoutRecord<HouseFurnitureMotionMsg>(kMannequinObject, 5, c.next, 0u)), 0);
        EXPECT_EQ(figure->GetMotionName(), c.name) << c.next;
        // Unlike the table above, where next motion 0 is stored as 111, the figure keeps the 0 it
        // received.
        EXPECT_EQ(figure->GetMotion(), c.next);
        EXPECT_EQ(figure->GetMotionParamFlag(), 0) << c.next;
    }

    // A removed figure clears its slot's placed flag and object id, nothing else.
    const MannequinLook before = store.Look(2);
    // The look was copied beforehand, so the checks compare the slot after the removal with its
    // earlier values and not with itself.
    EXPECT_EQ(Parse(LayoutRecord<HouseFurnitureRemoveMsg>(kMannequinObject)), 0);
    EXPECT_FALSE(store.IsPlaced(2));
    EXPECT_EQ(store.Look(2).objectId, 0u);
    EXPECT_EQ(store.Look(2).face, before.face);
    EXPECT_EQ(store.Look(2).models, before.models);
    EXPECT_EQ(manager.FindFurniture(kMannequinObject), nullptr);
    EXPECT_NE(manager.FindFurniture(kTableObject), nullptr);
    // The table's id belongs to no slot, so removing it must leave the look in slot 2 alone.
    EXPECT_EQ(Parse(LayoutRecord<HouseFurnitureRemoveMsg>(kTableObject)), 0);
    EXPECT_EQ(store.Look(2).face, before.face) << "an object of no slot leaves the store";
}

TEST_F(HousingMessagesTest, StoredLooksReplaceOutOfRangeValues) {
    // Race and sex 0xFF, scale -1, hair variant and colour 0xFF...
    EXPECT_EQ(Parse(LayoutRecord<MannequinLookMsg>(kMannequinObject, 1, 0xFF, 0xFF, 0xFFFFFFFFu, 0xFFFF, 0xFF, 0xFFFF,
                                                   0xFFFF, 0xFF, 0xFF, 2, 0, U32List{11, 12}, U16List{1, 0xFFFE},
                                                   U16List{})),
              0);
    // A reference into the store, so the checks after the second record see slot 1 as that record
    // changed it.
    const MannequinLook& look = MannequinStore::Instance().Look(1);
    EXPECT_EQ(look.race, 0);
    EXPECT_EQ(look.sex, 1);
    // 0xFFFFFFFF is -1 as a signed value and is replaced by the default scale of 1000. The hair
    // variant is treated differently: its 0xFFFF stays as -1.
    EXPECT_EQ(look.scale, 1000);
    EXPECT_EQ(look.face, 0);
    EXPECT_EQ(look.emotion, 0);
    EXPECT_EQ(look.hairStyle, 0);
    EXPECT_EQ(look.hairVariant, -1);
    EXPECT_EQ(look.hairColour, 50);
    // Of the three values sent, 0xFF is replaced by 0, while 2 and 0 are kept.
    EXPECT_EQ(look.privileges, (std::array<int8_t, 3>{0, 2, 0}));
    EXPECT_EQ(look.hairSexFlag, 2);
    EXPECT_EQ(look.models[1], 12u);
    EXPECT_EQ(look.models[2], 0u) << "entries the message does not carry are 0";
    // 0xFFFE becomes 65534 - 65536 = -2. The third entry was not sent and is 0.
    EXPECT_EQ(look.leftWeapon, (std::array<int32_t, 3>{1, -2, 0})) << "weapon values sign-extended";
    EXPECT_EQ(look.motion, 111) << "the motion stays the slot's";

    // This record addresses the slot directly and carries no object id, so the slot keeps the one
    // it had. Its empty model list also leaves the models alone, whereas the first kind of look
    // record fills entries it does not carry with 0.
    EXPECT_EQ(Parse(LayoutRecord<MannequinLookFullMsg>(1, 2, 0, 1200u, 33, 0, 0, 0, 0, 0, 0, 0, 0, U32List{},
                                                        U16List{}, U16List{}, TextBytes("Hello"))),
              0);
    EXPECT_EQ(look.speech, u"Hello");
    EXPECT_EQ(look.motion, 33);
    EXPECT_EQ(look.scale, 1200);
    EXPECT_EQ(look.race, 2);
    EXPECT_EQ(look.models[1], 12u) << "7231 keeps the models it does not carry";
    EXPECT_EQ(look.objectId, kMannequinObject);

    EXPECT_EQ(Parse(Look(kMannequinObject, 5, 1, 1000, 0, 0)), 0);
    EXPECT_EQ(MannequinStore::Instance().FindSlotByObjectId(kMannequinObject), 1) << "slot 5 is dropped";
}

TEST_F(HousingMessagesTest, SlotListResetsClosedSlotsAndReplacesThePools) {
    // Slot 3 first gets a scale of 900 and an object id, so that the reset to the default look
    // shows.
    EXPECT_EQ(Parse(Look(kMannequinObject, 3, 1, 900, 0, 0)), 0);
    MannequinStore& store = MannequinStore::Instance();
    store.Item(3, 2).Serial = 44;
    store.Item(3, 2).ItemId = 701;
    // The first two values are bit masks by slot: 0b00101 opens slots 0 and 2, and 0b00100 marks
    // slot 2 as placed. Bit 3 is clear, so slot 3 is closed. The lists after them replace the
    // pools.
    EXPECT_EQ(Parse(LayoutRecord<MannequinSlotsMsg>(0b00101u, 0b00100u, U16List{1, 2, 3, 4, 0xFFFF}, ByteList{2, 0, 1, 2, 2},
                                                     U16List{5, 0xFFFF, 6, 7, 8}, U16List{0, 0xFFFE, 1, 2, 3},
                                                     ByteList{50, 0xFF, 61, 62, 63}, U16List{301, 0, 0xFFFF, 4, 5},
                                                     ByteList{1, 2, 0xFF, 4, 5})),
              0);
    EXPECT_TRUE(store.IsOpen(0));
    EXPECT_TRUE(store.IsPlaced(2));
    EXPECT_FALSE(store.IsOpen(3));
    EXPECT_EQ(store.Look(3).scale, 1000) << "a closed slot gets the default look";
    EXPECT_EQ(store.Look(3).objectId, 0u);
    EXPECT_EQ(store.Item(3, 2).ItemId, 701u) << "and keeps its item records";
    const MannequinPools& pools = store.Pools();
    EXPECT_EQ(pools.faces[4], -1);
    // A hair option is put together from three lists by position: entry 1 takes style 0xFFFF as -1
    // and variant 0xFFFE as -2, and the sex flag comes from the byte list before them.
    EXPECT_EQ(pools.hairs[1].style, -1) << "hair styles sign-extended";
    EXPECT_EQ(pools.hairs[1].variant, -2);
    EXPECT_EQ(pools.hairs[0].sexFlag, 2);
    // Hair colours and emotions are sent as bytes, so here 0xFF is what turns into -1.
    EXPECT_EQ(pools.hairColours[1], -1);
    EXPECT_EQ(pools.motions[2], -1) << "motions sign-extended";
    EXPECT_EQ(pools.emotions[2], -1);
}

TEST_F(HousingMessagesTest, ItemRecordsFillOrClearTheirPlace) {
    // The record goes to slot 0, place 13, with an item of serial 4 and item id 701.
    EXPECT_EQ(Parse(LayoutRecord<MannequinEquipMsg>(0, 13, realm::ItemRecordBytes(realm::RealmItemOf(4, 701, 2)))), 0);
    MannequinStore& store = MannequinStore::Instance();
    EXPECT_EQ(store.Item(0, 13).ItemId, 701u);
    // Comparing addresses shows that the search returns the store's own record and not a copy.
    EXPECT_EQ(store.FindItemBySerial(4), &store.Item(0, 13));
    EXPECT_EQ(store.FindItemBySerial(0), nullptr) << "serial 0 finds nothing";
    // Emptying place 13 also prepares the next step: the same serial 4 is sent again, and finding
    // nothing proves those records were dropped only if the serial is no longer here.
    EXPECT_EQ(Parse(LayoutRecord<MannequinEquipMsg>(0, 13, ByteList{})), 0);
    EXPECT_EQ(store.Item(0, 13).ItemId, 0u) << "an empty record clears the place";
    EXPECT_EQ(Parse(LayoutRecord<MannequinEquipMsg>(0, 14, realm::ItemRecordBytes(realm::RealmItemOf(4, 701, 2)))), 0);
    EXPECT_EQ(Parse(LayoutRecord<MannequinEquipMsg>(5, 0, realm::ItemRecordBytes(realm::RealmItemOf(4, 701, 2)))), 0);
    EXPECT_EQ(store.FindItemBySerial(4), nullptr) << "place 14 and slot 5 are dropped";
    // Two bytes are too little for an item record, so the place stays empty.
    EXPECT_EQ(Parse(LayoutRecord<MannequinEquipMsg>(0, 2, ByteList{9, 9})), 0);
    EXPECT_EQ(store.Item(0, 2).ItemId, 0u) << "a record that does not unpack is dropped";
}

TEST_F(HousingMessagesTest, ResultsOfTheMannequinWindows) {
    EXPECT_EQ(Parse(LayoutRecord<MannequinExOption1Msg>(0xFD, 0, 0, 1, 2)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"option -3"})) << "the result as a signed byte";
    // After result 0 come pool position 4, the sex flag, the style and the variant, and they
    // overwrite that hair option.
    EXPECT_EQ(Parse(LayoutRecord<MannequinExOption1Msg>(0, 4, 1, 0xFFFE, 7)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"option saved"}));
    const MannequinHairOption& hair = MannequinStore::Instance().Pools().hairs[4];
    EXPECT_EQ(hair.sexFlag, 1);
    EXPECT_EQ(hair.style, -2) << "sign-extended";
    EXPECT_EQ(hair.variant, 7);
    // The result is 0, yet a bad pool position stops the handler before the success text as well.
    EXPECT_EQ(Parse(LayoutRecord<MannequinExOption4Msg>(0, 6, 1)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "pool position 6 is dropped";
    EXPECT_EQ(Parse(LayoutRecord<MannequinExOption3Msg>(0, 0, 0xFFFF)), 0);
    EXPECT_EQ(MannequinStore::Instance().Pools().motions[0], -1);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"option saved"}));

    // Both results are sent before the log is read, so the check also covers the order of their
    // texts.
    EXPECT_EQ(Parse(LayoutRecord<MannequinSaveResultMsg>(2)), 0);
    EXPECT_EQ(Parse(LayoutRecord<MannequinSaveResultMsg>(0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"save 2", u"saved"}));
    EXPECT_EQ(Parse(LayoutRecord<MannequinSlotOpenResultMsg>(0, 3)), 0);
    EXPECT_TRUE(MannequinStore::Instance().IsOpen(3)) << "a slot-open result opens the slot";
    EXPECT_FALSE(MannequinStore::Instance().IsPlaced(3));
    EXPECT_EQ(TakeChatTexts(), (Texts{u"slot opened"}));
}

// The making window itself is the garden windows' test.
TEST_F(HousingMessagesTest, CreationMessageSetsTheConditions) {
    // The mask adds up to 0x329, so bits 0, 3, 5, 8 and 9 are set. A condition's index is its bit
    // number: 8 and 9 read 1, while 1 and 10 read 0.
    EXPECT_EQ(Parse(LayoutRecord<GardenCreateOpenMsg>(0x301u | 0x20u | 0x8u)), 0);
    const auto& c = FlyGardenState::Instance().Conditions();
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[8], 1);
    EXPECT_EQ(c[9], 1);
    EXPECT_EQ(c[10], 0);
    EXPECT_EQ(FlyGardenStageCount(c), 4) << "0x20 is stage level 5: four stage bytes";
}

TEST_F(HousingMessagesTest, SeatsOfUnknownCharactersChangeNothing) {
    // Makes sure a character manager exists, so that the seat records meet an unknown character
    // and not a lacking manager.
    Manager();
    EXPECT_EQ(Parse(LayoutRecord<HouseSeatChangedMsg>(4242u, kTableObject, 0u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FCastleSeatChangedMsg>(4242u, kTableObject, 0u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<HouseSeatResultMsg>(3u, kTableObject, 0u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FCastleSeatResultMsg>(3u, kTableObject, 0u)), 0);
    // Four records give two texts: the seat changes of character 4242 log nothing, while the house
    // and castle results of 3 each log the text for error 3.
    EXPECT_EQ(TakeChatTexts(), (Texts{u"no seat", u"no seat"}));
}

}  // namespace
