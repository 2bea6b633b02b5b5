// Wearing conditions, equip requests and results, use and drop, and the
// possession entries, against a small item table and a scripted own player.
#include <gtest/gtest.h>

#include "chara/chara_manager.h"
#include "chara/partner_tables.h"
#include "chara/tests/test_world.h"
#include "data/dual_job_tables.h"
#include "data/misc_tables.h"
#include "game/castle_state.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"

namespace {

using namespace game_test;

// Flags come before count here. Owned(2, id, 2, 0, 3) is an unjudged stack of three, not a judged
// one. The location takes the same route through int8_t, so a negative value keeps its bit pattern
// in the byte.
ItemRecord Owned(uint32_t serial, uint32_t itemId, int32_t location, uint32_t flags = 1, int16_t count = 1) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.Place = static_cast<uint8_t>(static_cast<int8_t>(location));
    r.ItemFlags = flags;
    r.Count = count;
    return r;
}

// A level-50 job-0 player of race 0 and sex 0 with every stat at 50.
OwnEquipView Player() {
    OwnEquipView p;
    p.exists = true;
    p.level = 50;
    p.stats.fill(50);
    return p;
}

constexpr int kHelm = 2001, kLevel60Armour = 2002, kJointSymbol = 2003, kDemWeapon = 2004, kDemFuse = 2005,
              kDemHead = 2006, kMaleOnly = 2007, kStatArmour = 2008, kPotion = 2009, kGardenFloor = 2010,
              kCastleWall = 2011, kPartnerWeapon = 2012, kPartner = 2013, kJob11Helm = 2014, kPetFood = 2015;

// Every outside fact the manager asks for is scripted here. The action rules answer from the
// fixture's fields at the moment of the call, so a test can change player, mapKind or permission
// between two requests. Requests and window calls end up as short strings in sent, which lets one
// comparison check what went out, in which order, and that nothing else did.
class ItemRulesTest : public LogFixture {
protected:
    void SetUp() override {
        // Columns are set just where a case depends on them. The DEM weapon and head have their
        // race 3 column cleared, so a race 3 player who may still wear them must be let in by the
        // DEM rule and not by the race bit. The stat armour puts 60 in the second requirement
        // column.
        LoadItems({{kHelm, "HELM", {}},
                   {kLevel60Armour, "ARMOR_UPPER", {{kColLevel, "60"}}},
                   {kJointSymbol, "JOINT_SYMBOL", {{kColJointJob0, "1"}, {kColJointJobNo, "41"}}},
                   {kDemWeapon, "PARTS_BLOW", {{kColRace0 + 3, "0"}, {kColLevel, "120"}}},
                   {kDemFuse, "SETPARTS_BLOW", {{kColLevel, "115"}}},
                   {kDemHead, "PARTS_HEAD", {{kColRace0 + 3, "0"}}},
                   {kMaleOnly, "HELM", {{kColSex0 + 1, "0"}}},
                   {kStatArmour, "ARMOR_UPPER", {{kColReq1 + 1, "60"}}},
                   {kPotion, "POTION", {}},
                   {kGardenFloor, "FG_GARDEN_FLOOR", {}},
                   {kCastleWall, "FF_ROOM_WALL", {}},
                   {kPartnerWeapon, "UNION_WEAPON", {}},
                   {kPartner, "PARTNER", {}},
                   {kJob11Helm, "HELM", {{kColJob0, "0"}, {106, "1"}}},  // group 1, bit 4
                   {kPetFood, "PETFOOD", {}}});
        // Each message gets a short distinct text, so a chat line shows which reason was chosen.
        // The drop text keeps its %s and %d because the confirmation fills in a name and a count.
        LoadTexts(
            "GAME_NO_EQUIP_ITEM,\"no equip\"\r\nGAME_HAVE_NOT_EQUIP_COND,\"no cond\"\r\n"
            "GAME_SMSG_ITEM_EQUIPERR100,\"too fast\"\r\nGAME_SMSG_ITEM_USEERR12,\"unjudged\"\r\n"
            "GAME_SMSG_ITEM_USEERR21,\"no permission\"\r\nGAME_CANT_MOVE_POSSESS_ITEM,\"possessed\"\r\n"
            "GAME_ITEM_DROP_CHECK,\"drop %s x%d?\"\r\nGAME_ITEM_BALLOON_ARMOR,\"Armour\"\r\n"
            "GAME_PARTNER_EQUIP_ERR0,\"no partner\"\r\n");
        items.ClearAll();
        player = Player();
        GetItemActionRules() = ItemActionRules{};
        // Returns a copy of the current player on each call, so later edits to the field take
        // effect without installing the rule again.
        GetItemActionRules().ownPlayer = [this] { return player; };
        GetItemActionRules().mapKind = [this] { return mapKind; };
        GetItemActionRules().gardenPermission = [this] { return permission; };
        GetItemActionRules().castlePermission = [this] { return permission; };
        GetItemActionRules().dropWithoutConfirmation = [this] { return quietDrop; };
        // inUse starts at 0, which matches none of the serials the tests own.
        GetItemActionRules().isItemInUse = [this](int32_t serial) { return serial == inUse; };
        GetItemSends() = ItemSends{};
        GetItemSends().equip = [this](uint32_t s, int32_t p) { return Sent("equip", s, p); };
        GetItemSends().demEquip = [this](uint32_t s) { return Sent("dem", s, 0); };
        GetItemSends().drop = [this](uint32_t s, int32_t c) { return Sent("drop", s, c); };
        GetItemSends().move = [this](uint32_t s, int32_t t, int32_t) { return Sent("move", s, t); };
        GetItemSends().use = [this](uint32_t s) { return Sent("use", s, 0); };
        // The item is logged ahead of the partner, the reverse of the parameter order:
        // "partner:1:31" is item 1 going to partner 31.
        GetItemSends().partnerEquip = [this](uint32_t p, uint32_t i, int32_t) { return Sent("partner", i, p); };
        GetItemWindowHooks() = ItemWindowHooks{};
        // Stores the text and mode and gives no answer, so a drop that asks first stays unsent in
        // these tests.
        GetItemWindowHooks().confirmDrop = [this](const std::u16string& text, uint32_t, int32_t, int32_t mode) {
            boxes.push_back(text);
            boxModes.push_back(mode);
        };
        GetItemWindowHooks().confirmTimedUse = [this](uint32_t s) { Sent("timed", s, 0); };
        GetItemWindowHooks().placeGardenPart = [this](uint32_t s) { Sent("garden", s, 0); };
        GetItemWindowHooks().applyCastleRoomItem = [this](uint32_t s) { Sent("castle", s, 0); };
        // Time moves only when a test adds to now, which makes the gaps between requests exact.
        items.SetClock([this] { return now; });
    }
    // Rules, sends, hooks and the clock all hold a pointer to this fixture and outlive it, so each
    // is replaced here. The text table is global too and is emptied for the suites that follow.
    void TearDown() override {
        items.ClearAll();
        items.SetClock(nullptr);
        GetItemActionRules() = ItemActionRules{};
        GetItemSends() = DefaultItemSends();
        GetItemWindowHooks() = ItemWindowHooks{};
        GetTextTable().Clear();
    }
    // Writes "name:first:second" and returns 0, so a send can pass that on as its result. Sends
    // with one argument log 0 as the second number.
    int32_t Sent(const char* what, uint32_t a, int32_t b) {
        sent.push_back(std::string(what) + ":" + std::to_string(a) + ":" + std::to_string(b));
        return 0;
    }
    // Hands the player straight to the check, past the ownPlayer rule. A fused id of 0 means no
    // fused part.
    bool Can(int id, int fused = 0) const { return items.CanEquipAs(player, FindKnownItem(id), fused); }

    CItemManager& items = CItemManager::Instance();
    OwnEquipView player;
    int32_t mapKind = 1;
    bool permission = false;
    bool quietDrop = false;
    int32_t inUse = 0;
    uint32_t now = 100000;
    std::vector<std::string> sent;
    std::vector<std::u16string> boxes;
    std::vector<int32_t> boxModes;
};

TEST_F(ItemRulesTest, WearingConditions) {
    struct Case {
        const char* what;
        int item;
        int fused;
        // A plain function pointer, so the setups can't capture anything and may only change the
        // player they are given.
        void (*setup)(OwnEquipView&);
        bool can;
    };
    // The paired rows pin down limits. Value G lowers a level requirement by ten: 60 is met at 50
    // but not at 49. A fused DEM weapon goes by the fused part's level 115 less ten, so 105 passes
    // and 104 fails, while the unfused weapon fails at 119 against its own 120. The second stat
    // requirement is compared with stats[5]: 60 there passes with stats[1] at 0, and 99 in
    // stats[1] does not help.
    const Case cases[] = {
        {"plain helm", kHelm, 0, [](OwnEquipView&) {}, true},
        {"no own player", kHelm, 0, [](OwnEquipView& p) { p.exists = false; }, false},
        {"sex bit missing", kMaleOnly, 0, [](OwnEquipView& p) { p.sex = 1; }, false},
        {"level 60 at 50", kLevel60Armour, 0, [](OwnEquipView&) {}, false},
        {"level 60 at 50 with value G", kLevel60Armour, 0, [](OwnEquipView& p) { p.valueG = 1; }, true},
        {"level 60 at 49 with value G", kLevel60Armour, 0, [](OwnEquipView& p) { p.valueG = 1; p.level = 49; }, false},
        {"stat2 requirement reads stat6", kStatArmour, 0, [](OwnEquipView& p) { p.stats[5] = 60; p.stats[1] = 0; }, true},
        {"stat2 requirement short", kStatArmour, 0, [](OwnEquipView& p) { p.stats[1] = 99; }, false},
        {"race 3 DEM part without race bit", kDemHead, 0, [](OwnEquipView& p) { p.race = 3; }, true},
        {"race 3 never a joint symbol", kJointSymbol, 0, [](OwnEquipView& p) { p.race = 3; }, false},
        {"race 0 DEM part without race bit", kDemHead, 0, [](OwnEquipView&) {}, true},
        {"DEM weapon level 120 at 119", kDemWeapon, 0, [](OwnEquipView& p) { p.race = 3; p.level = 119; }, false},
        {"DEM weapon fused 115 at 105", kDemWeapon, kDemFuse, [](OwnEquipView& p) { p.race = 3; p.level = 105; }, true},
        {"DEM weapon fused 115 at 104", kDemWeapon, kDemFuse, [](OwnEquipView& p) { p.race = 3; p.level = 104; }, false},
        {"joint job 43 fails", kHelm, 0, [](OwnEquipView& p) { p.dualJobId = 43; }, false},
        {"joint job 41 without its bit", kHelm, 0, [](OwnEquipView& p) { p.dualJobId = 41; }, false},
        {"joint symbol ignores the joint job", kJointSymbol, 0, [](OwnEquipView& p) { p.dualJobId = 43; }, true},
        {"job 11 lacks group 1 bit", kHelm, 0, [](OwnEquipView& p) { p.jobId = 11; }, false},
        {"job 11 has its bit", kJob11Helm, 0, [](OwnEquipView& p) { p.jobId = 11; }, true},
        {"armour skill lets any job wear", kHelm, 0, [](OwnEquipView& p) { p.jobId = 11; p.kindSkill991 = true; }, true},
    };
    for (const Case& c : cases) {
        // Starts each row from a fresh player, because a setup changes the shared one and would
        // otherwise carry over into the next row.
        player = Player();
        c.setup(player);
        EXPECT_EQ(Can(c.item, c.fused), c.can) << c.what;
    }
}

TEST_F(ItemRulesTest, EquipRequestsAreThrottledAndRefusedWithTheirReasons) {
    items.PutItemRecord(Owned(1, kHelm, 2));
    items.PutItemRecord(Owned(2, kHelm, 2));
    items.PutItemRecord(Owned(3, kHelm, 2, 1 | kItemRecordLocked));
    items.PutItemRecord(Owned(4, kPotion, 2));
    items.PutItemRecord(Owned(5, kMaleOnly, 2));
    items.PutItemRecord(Owned(6, kDemHead, 2));

    items.EquipItemBySerialAt(1, 6);
    // Exactly 500 after the last request is still too soon, and 501 is enough. The refused attempt
    // must not restart the wait, or the next try one unit later would fail as well.
    now += 500;
    items.EquipItemBySerialAt(2, 6);
    EXPECT_EQ(LastChatLine(), u"too fast");
    now += 1;
    items.EquipItemBySerialAt(2, 6);
    EXPECT_EQ(sent, (std::vector<std::string>{"equip:1:6", "equip:2:6"}));

    sent.clear();
    // The clock stands still from here to the DEM part's request. That request still goes out, so
    // the refusals before it don't count as requests for the throttle.
    now += 1000;
    items.EquipItemBySerial(3);  // locked: silent
    EXPECT_TRUE(sent.empty());
    // The two texts separate the reasons: a potion is nothing to wear, while the helm of the wrong
    // sex could be worn by someone else.
    items.EquipItemBySerial(4);
    EXPECT_EQ(LastChatLine(), u"no equip");
    player.sex = 1;
    items.EquipItemBySerial(5);
    EXPECT_EQ(LastChatLine(), u"no cond");
    player.sex = 0;
    // The live own character has its own record of items in use, apart from the isItemInUse rule,
    // which still says no here. Marking serial 1 there is enough to stop the request silently. The
    // manager is destroyed at once so that the later requests run without a live player.
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(1, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    CCharaMngForCli::Get()->GetMyPlayerChara()->SetInUseItem(0, 1);
    items.EquipItemBySerial(1);
    CCharaMngForCli::Destroy();
    EXPECT_TRUE(sent.empty());
    items.EquipItemBySerial(6);  // a DEM part goes by its own message
    EXPECT_EQ(sent, std::vector<std::string>{"dem:6:0"});
    now += 1000;
    GetItemActionRules().canEquip = [] { return false; };
    // A veto by the canEquip rule adds a chat line with empty text. Comparing the line count shows
    // that a line was really added.
    const size_t lines = ChatLineCount();
    items.EquipItemBySerial(2);
    EXPECT_EQ(ChatLineCount(), lines + 1);
    EXPECT_EQ(LastChatLine(), u"");
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ItemRulesTest, EquipResultMovesTheItemIntoItsPlace) {
    items.PutItemRecord(Owned(1, kHelm, 2));
    items.PutItemRecord(Owned(2, kDemHead, 3));
    // The mask joins the store left and the place filled: store 2 gives bit 0 and place 6 gives
    // bit 4. For the DEM part from store 3 the first bit is 1 instead, while the place bit stays
    // the same.
    EXPECT_EQ(items.EquipItemResult(1, 6), 1u | 1u << 4);
    EXPECT_EQ(items.GetEquipSlot(6)->Serial, 1u);
    EXPECT_EQ(items.GetStoreByKind(2)->size(), 0u);
    EXPECT_EQ(items.EquipItemResult(2, 6), 2u | 1u << 4);
    EXPECT_EQ(items.GetExtraSlot(0)->Serial, 2u);
    EXPECT_EQ(items.GetEquipSlot(6)->Serial, 1u);  // the DEM place, not the helm's
    items.PutItemRecord(Owned(3, kHelm, 2));
    // An unusable place is turned down before the item leaves its store. Otherwise serial 3 would
    // be in neither.
    EXPECT_EQ(items.EquipItemResult(3, -1), 0u);
    EXPECT_EQ(items.EquipItemResult(3, 40), 0u);  // no such place: nothing moves
    EXPECT_NE(items.FindInStores(3), nullptr);
}

TEST_F(ItemRulesTest, UseFollowsTheItemKind) {
    items.PutItemRecord(Owned(1, kPotion, 2));
    items.PutItemRecord(Owned(2, kPotion, 2, 0));
    // A judged potion with time left differs from serial 1 just in RemainSeconds, which alone
    // turns the direct request into a question through confirmTimedUse.
    ItemRecord timed = Owned(3, kPotion, 2);
    timed.RemainSeconds = 60;
    items.PutItemRecord(timed);
    items.PutItemRecord(Owned(4, kGardenFloor, 2));
    items.PutItemRecord(Owned(5, kCastleWall, 2));
    items.PutItemRecord(Owned(6, kHelm, 2));
    items.PutItemRecord(Owned(7, kPetFood, 2));

    items.UseItem(1);
    items.UseItem(2);
    EXPECT_EQ(LastChatLine(), u"unjudged");
    items.UseItem(3);
    // The same garden part takes three routes as the setup changes: an ordinary request on map
    // kind 1, a refusal on 9 without permission, and the garden placement on 9 with it.
    items.UseItem(4);
    mapKind = 9;
    items.UseItem(4);
    EXPECT_EQ(LastChatLine(), u"no permission");
    permission = true;
    items.UseItem(4);
    mapKind = 12;
    items.UseItem(5);
    // Using something wearable becomes an equip request. No place was chosen, so the send carries
    // 0, where EquipItemBySerialAt passes the place it was given.
    items.UseItem(6);
    items.UseItem(7);
    bool busy = true;
    // Captured by reference, so clearing busy below reaches the rule that is already installed.
    GetItemActionRules().ownPlayerBusy = [&] { return busy; };
    GetItemActionRules().reserveItem = [this](uint32_t s) { Sent("reserve", s, 0); };
    // Moves past the throttle, since the helm's equip request above went out at the old time.
    now += 1000;
    items.UseItem(6);  // busy: the helm waits as the reserved item
    // Busy is cleared before the status bit is set, so bit 21 alone accounts for the potion's
    // missing entry in the list below.
    busy = false;
    player.statusWord11 = 1u << 21;
    items.UseItem(1);
    // Off the garden maps a garden part is an ordinary use request.
    EXPECT_EQ(sent, (std::vector<std::string>{"use:1:0", "timed:3:0", "use:4:0", "garden:4:0", "castle:5:0", "equip:6:0",
                                              "use:7:0", "reserve:6:0"}));
}

// In the client no rule is installed: the map kind is the field's, the
// garden permission the housing mode of the garden entered and the castle
// permission the edit permission of the castle entered.
TEST_F(ItemRulesTest, WithoutRulesTheFieldAndTheEnteredGardenOrCastleDecide) {
    // Supplies the map kind once the rule is gone; the test switches maps through world.mapKind.
    TestWorld world(8, 8);
    GetItemActionRules().mapKind = nullptr;
    GetItemActionRules().gardenPermission = nullptr;
    GetItemActionRules().castlePermission = nullptr;
    HousingPlacementState& placement = GetHousingPlacementState();
    // The placement state is global, so it is reset here and again at the end.
    placement = HousingPlacementState{};
    items.PutItemRecord(Owned(4, kGardenFloor, 2));
    items.PutItemRecord(Owned(5, kCastleWall, 2));
    world.mapKind = 9;
    items.UseItem(4);
    EXPECT_EQ(LastChatLine(), u"no permission") << "a garden not in its housing mode";
    placement.housingMode = true;
    // Only the housing mode has changed since the refusal, so that flag decides for the garden.
    // The edit permission is still off, which is why the castle wall is refused next.
    items.UseItem(4);
    world.mapKind = 12;
    items.UseItem(5);
    EXPECT_EQ(LastChatLine(), u"no permission") << "another ring's castle";
    placement.editPermission = true;
    items.UseItem(5);
    EXPECT_EQ(sent, (std::vector<std::string>{"garden:4:0", "castle:5:0"}));
    placement = HousingPlacementState{};
}

// Without a rule of the test's own the live own player decides: out of its
// body (status word 0, the status record's word 11) it uses no item.
TEST_F(ItemRulesTest, AnOwnPlayerOutOfItsBodyUsesNoItem) {
    // The scripted player would hide the live one. With the rule empty, the manager must read the
    // character created below.
    GetItemActionRules().ownPlayer = nullptr;
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(1, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    ASSERT_NE(me, nullptr);
    items.PutItemRecord(Owned(1, kPotion, 2));
    me->SetStatusWord(0, 1u << 21);
    items.UseItem(1);
    EXPECT_TRUE(sent.empty()) << "out of the body";
    // The same potion goes through once the word is cleared, which shows that the status bit was
    // the obstacle and not the bare setup.
    me->SetStatusWord(0, 0);
    items.UseItem(1);
    EXPECT_EQ(sent, (std::vector<std::string>{"use:1:0"}));
    CCharaMngForCli::Destroy();
}

TEST_F(ItemRulesTest, UseRequestKindsDependOnTheMap) {
    struct Case {
        int32_t kind;
        int32_t map;
        bool permission;
        bool request;
    };
    // A kind can change its answer with the map. Kind 84 is a request just on map 9 with
    // permission. Kind 25 is one on map 1 but not on 9, even with permission. On map 12, kind 37
    // stays a request while 38 does not, though 38 is one on map 1.
    const Case cases[] = {{1, 1, false, true},   {5, 1, false, false},  {11, 1, false, false}, {53, 1, false, true},
                          {91, 1, false, true},  {84, 1, false, false}, {84, 9, true, true},   {84, 9, false, false},
                          {25, 9, true, false},  {25, 1, false, true},  {37, 12, false, true}, {38, 12, false, false},
                          {38, 1, false, true},  {130, 12, false, false}};
    for (const Case& c : cases) {
        // The check takes the master record directly, so an entry filled by hand will do and no
        // item table row is needed.
        ItemMasterRecord entry;
        entry.id = 1;
        entry.kind = static_cast<int16_t>(c.kind);
        mapKind = c.map;
        permission = c.permission;
        EXPECT_EQ(IsUseRequestKind(&entry), c.request) << c.kind << " on " << c.map;
    }
}

// Partner equipment: a weapon for slashing partners of kind 1 from
// equipment level 10 goes to the partner the detail window shows, else to
// the worn partner, whose record must fit and whose window then opens.
TEST_F(ItemRulesTest, PartnerEquipmentFitsThePartnerRecord) {
    // The row belongs to item 2012, the partner weapon, and its last three filled columns are the
    // level 10, the attack type and the partner kind that the cases below compare with.
    constexpr char kEquipment[] = "2012,,1,2,3,4,5,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,10,SLASH,1\r\n";
    // The size leaves out the literal's closing zero, which is not part of the table text.
    ASSERT_TRUE(CUnionPetEquipContainer::Instance().Load(kEquipment, sizeof kEquipment - 1));
    GetCurrentPartner().InitCurrent();
    // -1 stands for a detail window that shows no partner, which sends the choice on to the worn
    // one.
    int32_t shown = -1;
    std::vector<uint32_t> opened;
    GetItemWindowHooks().detailWindowPartner = [&] { return shown; };
    GetItemWindowHooks().openPartnerDetail = [&](uint32_t serial) { opened.push_back(serial); };
    items.PutItemRecord(Owned(1, kPartnerWeapon, 2));
    // This partner lies in the body store and is not worn, so it can't serve for the first use. It
    // becomes the target later, when the window shows it.
    items.PutItemRecord(Owned(30, kPartner, 2));

    items.UseItem(1);
    EXPECT_EQ(LastChatLine(), u"no partner") << "no partner worn";
    items.PutItemRecord(Owned(31, kPartner, 18));
    items.UseItem(1);
    EXPECT_EQ(LastChatLine(), u"no partner") << "no partner record from the server yet";

    // Ties the current partner's record to serial 31, the one worn in place 18. The parameters are
    // set separately, case by case.
    GetCurrentPartner().info.SetFromItem(31, 1, 0, 0, 12, 0, -1, 0, 0, -1);
    struct Case {
        int32_t equipLevel, attackType, kind;
        bool fits;
    };
    // Each refused row breaks one condition of the first: level 9 is just under the required 10,
    // attack type 1 is not the slashing type 2, and kind 3 is not kind 1.
    const Case cases[] = {{12, 2, 1, true}, {10, 2, 1, true}, {9, 2, 1, false}, {12, 1, 1, false}, {12, 2, 3, false}};
    for (const Case& c : cases) {
        PartnerParams params;
        params.equipLevel = static_cast<uint8_t>(c.equipLevel);
        params.attackType = c.attackType;
        params.partnerKind = c.kind;
        GetCurrentPartner().info.SetParams(params);
        EXPECT_EQ(items.CanEquipUnionItem(31, FindKnownItem(kPartnerWeapon)), c.fits)
            << c.equipLevel << " " << c.attackType << " " << c.kind;
    }
    // Blank parameters meet none of the requirements. The reason now differs from the earlier one:
    // a partner exists but does not fit.
    GetCurrentPartner().info.SetParams(PartnerParams{});
    // Removes the earlier refusals, so the line checked next can only come from this use.
    ClearChatLogLines();
    items.UseItem(1);
    EXPECT_EQ(LastChatLine(), u"no cond");
    PartnerParams fitting;
    fitting.equipLevel = 10;
    fitting.attackType = 2;
    fitting.partnerKind = 1;
    GetCurrentPartner().info.SetParams(fitting);
    items.UseItem(1);
    EXPECT_EQ(opened, std::vector<uint32_t>{31});
    // The equipment is still sent to partner 31 in this form; what is left out is the opening of
    // the window.
    player.race = 3;
    player.form = 1;
    items.UseItem(1);  // a DEM in its second form keeps the window closed
    // No record was ever set for partner 30, yet the item goes to it. The fit against the current
    // record is asked of the worn partner, not of the one on show.
    shown = 30;
    items.UseItem(1);  // the window's partner takes it, and nothing opens
    EXPECT_EQ(opened, std::vector<uint32_t>{31});
    EXPECT_EQ(sent, (std::vector<std::string>{"partner:1:31", "partner:1:31", "partner:1:30"}));
    // The current partner is global and not part of the fixture's cleanup, so it is emptied here.
    GetCurrentPartner().InitCurrent();
}

TEST_F(ItemRulesTest, DropsAskFirstUnlessTheSettingOrCallerSaysNot) {
    items.PutItemRecord(Owned(1, kHelm, 2));
    items.PutItemRecord(Owned(2, kLevel60Armour, 2, 0, 3));
    ItemRecord partner = Owned(3, kPartner, 2, 1 | kItemRecordPartnerDrop);
    items.PutItemRecord(partner);

    // A count of -1 sends nothing, even though the third argument asks to skip the question.
    items.DropItemRequest(1, -1, true, 0);
    EXPECT_TRUE(sent.empty());
    items.DropItemRequest(1, 1, true, 0);
    EXPECT_EQ(sent, std::vector<std::string>{"drop:1:1"});
    items.DropItemRequest(2, 3, false, 0);  // unjudged: the category text
    ASSERT_EQ(boxes.size(), 1u);
    // An unjudged item must not give away its name, so the box shows the category text with the
    // count of 3.
    EXPECT_EQ(boxes[0], u"drop Armour x3?");
    // With the setting on, the same call that would have opened a box sends at once: two drops so
    // far and still one box.
    quietDrop = true;
    items.DropItemRequest(1, 1, false, 0);
    EXPECT_EQ(sent.size(), 2u);
    // The map outranks the setting, which stays on: the box count rises to two and no drop goes
    // out.
    mapKind = 10;  // a garden map always asks
    items.DropItemRequest(1, 1, false, 0);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(boxes.size(), 2u);
    // The last argument reaches the box unchanged as its mode.
    items.DropItemRequest(3, 1, false, 2);
    EXPECT_EQ(boxModes.back(), 2);
    // An item in use is refused even where no question would be asked. The reason goes to the
    // client log and not into a box.
    inUse = 1;
    items.DropItemRequest(1, 1, true, 0);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_NE(ClientLogText().find(u"現在、使おうとしているアイテムです"), std::u16string::npos);
}

TEST_F(ItemRulesTest, MovesIntoPossessedPlacesAreRefused) {
    items.PutItemRecord(Owned(1, kHelm, 2));
    // A nonzero id at index 1 marks location 15 as possessed. The zero entries leave 14 and 16
    // open.
    player.linkedCharaIds = {0, 7, 0, 0};
    items.CheckPossessItemMove(1, 15, 1);
    EXPECT_EQ(LastChatLine(), u"possessed");
    items.CheckPossessItemMove(1, 14, 1);
    // The item already lies in store 2, so nothing is sent and the list keeps its single move.
    items.CheckPossessItemMove(1, 2, 1);  // already there
    EXPECT_EQ(sent, std::vector<std::string>{"move:1:14"});
    EXPECT_TRUE(items.IsPossessedPlace(15));
    EXPECT_FALSE(items.IsPossessedPlace(16));
}

TEST_F(ItemRulesTest, PossessionEntriesWaitThenMoveToTheirPlace) {
    // The lower bound is exclusive: 1000000000 is turned away and 1000000001 is the first id
    // accepted.
    constexpr int32_t a = 1000000001, b = 1000000002, outside = 1000000000;
    items.AddPossessionEntry(outside, 0, u"X");
    EXPECT_FALSE(items.FindPossessionEntry(outside));
    items.AddPossessionEntry(a, 1, u"Mira");
    items.AddPossessionEntry(a, 2, u"Other");  // an existing key keeps its entry
    EXPECT_EQ(items.FindPossessionEntry(a)->name, u"Mira");
    // A pending entry already knows its place but gives no name there. The name appears only when
    // the entry is confirmed, and the entry leaves the waiting list in the same step.
    EXPECT_EQ(items.GetPossessorName(1), nullptr);
    items.ConfirmPossessionEntry(a);
    EXPECT_FALSE(items.FindPossessionEntry(a));
    ASSERT_NE(items.GetPossessorName(1), nullptr);
    EXPECT_EQ(*items.GetPossessorName(1), u"Mira");
    // A confirmation for a place already held drops the pending entry.
    items.AddPossessionEntry(b, 1, u"Late");
    // The first holder stays. The late entry is consumed as well, which frees its id to be added
    // again further down.
    items.ConfirmPossessionEntry(b);
    EXPECT_FALSE(items.FindPossessionEntry(b));
    EXPECT_EQ(*items.GetPossessorName(1), u"Mira");
    items.RemovePossessionByPlace(4);
    items.RemovePossessionByPlace(1);
    EXPECT_EQ(items.GetPossessorName(1), nullptr);
    EXPECT_EQ(items.GetPossessorName(4), nullptr);
    items.AddPossessionEntry(b, 0, u"Gone");
    // Removal by id withdraws an entry that is still waiting, where removal by place clears a
    // confirmed name.
    items.RemovePossessionById(b);
    EXPECT_FALSE(items.FindPossessionEntry(b));
}

TEST(ItemKinds, PlacesWeaponTypesAndGroups) {
    // Loaded for the functions that look up an item. EquipLocationOfKind and WeaponTypeOfItem are
    // given item ids here, whereas the group and possession functions further down are given kind
    // numbers directly.
    LoadItems({{3001, "ACCESORY_HEAD", {}}, {3002, "ACCESORY_FACE1", {}}, {3003, "BOW", {}}, {3004, "EXGUN", {}},
               {3005, "SETPARTS_STAB", {}}, {3006, "PARTS_LEG", {}}, {3007, "UNION_FOOD", {}}});
    EXPECT_EQ(EquipLocationOfKind(3001), 6);  // head accessories report the head place
    EXPECT_EQ(EquipLocationOfKind(3002), 8);
    EXPECT_EQ(EquipLocationOfKind(3003), 15);
    EXPECT_EQ(EquipLocationOfKind(3005), 14);
    // The same -1 covers two cases: a known item that has no place to be worn, and an id that is
    // not in the table.
    EXPECT_EQ(EquipLocationOfKind(3007), -1);
    EXPECT_EQ(EquipLocationOfKind(99999), -1);
    EXPECT_EQ(WeaponTypeOfItem(3003), 10);
    EXPECT_EQ(WeaponTypeOfItem(3004), 34);
    EXPECT_EQ(WeaponTypeOfItem(3005), 30);
    // A DEM leg part is worn but is no weapon, so its type is 0.
    EXPECT_EQ(WeaponTypeOfItem(3006), 0);
    EXPECT_EQ(GetKindGroupCode(81), 4);
    EXPECT_EQ(GetKindGroupCode(107), 0);
    EXPECT_EQ(GetKindGroupCode(125), 1);
    // Kinds translate in two ways, into a possession place such as 1 for kind 102 or into a
    // location such as 10 for kind 81. A kind without a place gives the named constant, so callers
    // must test for it before using the result as an index.
    EXPECT_EQ(PossessionPlaceOfKind(102), 1);
    EXPECT_EQ(PossessionLocationOfKind(81), 10);
    EXPECT_EQ(PossessionPlaceOfKind(60), kNoPossessionPlace);
}

// Adds nothing of its own; it gives these tests the log text from LogFixture, which the plain
// suite above does not read.
class ItemKindTexts : public LogFixture {};

TEST_F(ItemKindTexts, CategoryAndKindTextsWithTheirGaps) {
    ItemMasterRecord entry;
    struct Case {
        int16_t kind;
        const char* key;
    };
    // The last three rows are the gaps: a number inside the range with no text, one past the texts
    // and a negative one. All three fall back to the NULL key.
    const Case cases[] = {{0, "GAME_ITEM_BALLOON_NONE"},  {9, "GAME_ITEM_BALLOON_SEED"},
                          {13, "GAME_ITEM_BALLOON_MARIO"}, {72, "GAME_ITEM_BALLOON_HELM"},
                          {108, "GAME_ITEM_BALLOON_BOOK"}, {114, "GAME_ITEM_BALLOON_INSTRUMENT"},
                          {17, "GAME_ITEM_BALLOON_NULL"},  {130, "GAME_ITEM_BALLOON_NULL"},
                          {-3, "GAME_ITEM_BALLOON_NULL"}};
    for (const Case& c : cases) {
        entry.kind = c.kind;
        EXPECT_STREQ(BalloonTextKey(&entry), c.key) << c.kind;
    }
    // The category lookup gives a usable key even without an entry, while the kind lookup returns
    // a null pointer for 131, which its callers must check.
    EXPECT_STREQ(BalloonTextKey(nullptr), "GAME_ITEM_BALLOON_NULL");
    // Checked before the kind name lookups, because their message begins with the same words and
    // would satisfy this search too.
    EXPECT_NE(ClientLogText().find(u"ERR : unKnown item kind"), std::u16string::npos);
    EXPECT_STREQ(ItemKindTextKey(9), "GAME_ITEM_KIND_SEED");
    EXPECT_STREQ(ItemKindTextKey(34), "GAME_ITEM_KIND_FG_STUMP_SAIL");
    EXPECT_EQ(ItemKindTextKey(131), nullptr);
    EXPECT_EQ(GetItemKindText(131), u"");
    EXPECT_NE(ClientLogText().find(u"ERR : unKnown item kind name "), std::u16string::npos);
}

TEST_F(ItemKindTexts, OnlyPetsShowTheirCustomName) {
    LoadItems({{3101, "PET", {}}, {3102, "HELM", {}}});
    ItemRecord pet{};
    pet.ItemId = 3101;
    // An empty custom name falls back to the table name, even for a pet.
    EXPECT_EQ(GetItemName(3101, &pet), u"Item3101");
    std::u16string name = u"Rex";
    // Copies the letters without a closing zero; the record was zeroed at the start, so the rest
    // of the field ends the name.
    std::copy(name.begin(), name.end(), pet.CustomName);
    EXPECT_EQ(GetItemName(3101, &pet), u"Rex");
    // Copied from the pet so that it still carries Rex. That it shows its table name proves the
    // kind decides, not an empty field.
    ItemRecord helm = pet;
    helm.ItemId = 3102;
    EXPECT_EQ(GetItemName(3102, &helm), u"Item3102");
    EXPECT_EQ(GetItemName(424242, nullptr), u"");
}

}  // namespace
