// The armor fusion windows: which kinds combine, the requirements of a fused
// item, and the road from the realm's smith (his pieces and 5080 or 5086)
// through the two columns and OK to the request the realm reads (5081,
// 5087), its answer (5082) in the chat log and the end (5085).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_container.h"
#include "services/log/log_lines.h"
#include "tools/craft_samples.h"
#include "tools/realm/smith_keeper.h"
#include "windows/item/armor_fusion_window.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_test_steps.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Checks the fusion rules as plain functions, with no window or connection. The item container is
// filled with one generated master row per kind, and Item() makes bag records that point into it.
class ArmorFusionRulesTest : public ::testing::Test {
protected:
    // The 13 kinds get the ids 6000 to 6012 in list order, so HELM is 6000 and SHOES is 6012. A
    // test can use only kinds named here.
    void SetUp() override {
        CItemContainer& items = CItemContainer::Instance();
        // The container is a singleton shared with other tests, so it is replaced before loading
        // and again in TearDown; otherwise rows of one test could answer lookups in the next.
        items = CItemContainer{};
        std::string rows;
        int32_t id = 6000;
        for (const char* kind : {"HELM", "ACCESORY_HEAD", "ACCESORY_FACE", "ACCESORY_NECK", "FULLFACE", "JOINT_SYMBOL",
                                 "PARTS_BLOW", "SETPARTS_BLOW", "AXE", "ONEPIECE", "PARTS_SLASH", "PET", "SHOES"}) {
            rows += Row(id++, kind, 1);
        }
        ASSERT_TRUE(items.Load(rows.data(), rows.size(), 65001));
    }
    void TearDown() override { CItemContainer::Instance() = CItemContainer{}; }
    // Builds one line of the item table: 180 comma-separated columns, "0" unless set below, ended
    // by CR LF. The id stands in columns 0 and 2 and the kind name in 3 and 5.
    static std::string Row(int32_t id, const char* kind, int level) {
        std::vector<std::string> cols(180, "0");
        cols[4] = "";
        cols[32] = cols[33] = "NONE";
        cols[0] = cols[2] = std::to_string(id);
        cols[3] = kind;
        cols[5] = kind;
        for (int c = 86; c <= 91; ++c) cols[static_cast<size_t>(c)] = "1";
        cols[92] = std::to_string(level);
        cols[102] = "1";
        std::string row;
        // The comma goes before each column but the first, so 180 columns give 179 commas and no
        // empty column at the end.
        for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
        return row + "\r\n";
    }
    // Makes a judged bag record of the first loaded row with this kind. A kind without a row
    // leaves ItemId and Master as initialised, and callers that dereference Master rely on that
    // not happening, so add a new kind to SetUp first.
    static ItemRecord Item(uint32_t serial, const char* kind, uint32_t look = 0) {
        ItemRecord r{};
        r.Serial = serial;
        const int32_t kindCode = ItemKindOfName(std::u16string(kind, kind + std::char_traits<char>::length(kind)));
        // The search covers 6000 to 6019, seven ids more than SetUp fills. Rows beyond 6019 would
        // not be found.
        for (int32_t id = 6000; id < 6020; ++id) {
            const ItemMasterRecord* m = CItemContainer::Instance().Find(id);
            // Both null and the shared default record count as "no such row", so a missing id is
            // never taken for a match.
            if (m != nullptr && m != &CItemContainer::DefaultRecord() && m->kind == kindCode) {
                r.ItemId = static_cast<uint32_t>(id);
                r.Master = m;
                break;
            }
        }
        // Judged is the state a candidate needs: CandidatesAndMaskRules shows that the same helm
        // with flags 0 is refused.
        r.ItemFlags = armor_fusion::kJudged;
        // Value1 holds the item id of the look the item wears; 0 means it wears none.
        r.Value1 = look;
        r.Count = 1;
        return r;
    }
};

TEST_F(ArmorFusionRulesTest, KindsThatTakeWhichLook) {
    struct Case {
        const char* ability;
        const char* look;
        bool fuses;
    };
    // The pairs are ordered, ability item first and look second. Equal kinds are no general pass:
    // SHOES take SHOES, but JOINT_SYMBOL refuses its own kind and takes ACCESORY_NECK.
    for (const Case& c : {Case{"ACCESORY_HEAD", "HELM", true}, Case{"HELM", "ACCESORY_HEAD", true},
                          Case{"ACCESORY_HEAD", "ACCESORY_FACE", false}, Case{"FULLFACE", "ACCESORY_FACE", true},
                          Case{"JOINT_SYMBOL", "JOINT_SYMBOL", false}, Case{"JOINT_SYMBOL", "ACCESORY_NECK", true},
                          Case{"SHOES", "SHOES", true}, Case{"HELM", "SHOES", false}}) {
        EXPECT_EQ(CanArmorFuse(Item(1, c.ability), Item(2, c.look)), c.fuses) << c.ability << " <- " << c.look;
    }
    // A look item that is itself fused gives the look it wears: a cap
    // wearing a helm's look gives a helm's look, which a visor cannot take
    // from a face accessory... but can from the helm's.
    const ItemRecord helm = Item(3, "HELM");
    // Value1 becomes 6000, the helm's id. The table above refuses a plain ACCESORY_FACE look for
    // ACCESORY_HEAD, so the acceptance below can only come from the worn look.
    const ItemRecord capAsHelm = Item(4, "ACCESORY_FACE", helm.ItemId);
    EXPECT_EQ(armor_fusion::GivenLookOf(capAsHelm), helm.Master);
    EXPECT_EQ(armor_fusion::GivenLookIdOf(capAsHelm), static_cast<int32_t>(helm.ItemId));
    EXPECT_TRUE(CanArmorFuse(Item(5, "ACCESORY_HEAD"), capAsHelm)) << "a head accessory takes a helm's look";
}

TEST_F(ArmorFusionRulesTest, CandidatesAndMaskRules) {
    ItemRecord helm = Item(1, "HELM");
    EXPECT_TRUE(IsArmorFusionCandidate(helm));
    // The first case lacks the judged bit; the other two have it and add one barring bit each, so
    // each refusal has a single cause.
    for (const uint32_t flags : {0u, armor_fusion::kJudged | armor_fusion::kTroubled,
                                 armor_fusion::kJudged | armor_fusion::kInstanceBit7}) {
        ItemRecord r = helm;
        r.ItemFlags = flags;
        EXPECT_FALSE(IsArmorFusionCandidate(r)) << flags;
    }
    ItemRecord timed = helm;
    timed.RemainSeconds = 60;
    EXPECT_FALSE(IsArmorFusionCandidate(timed));
    EXPECT_FALSE(IsArmorFusionCandidate(Item(2, "PET"))) << "not a fusion kind";

    // Sexes, races and jobs must meet; the condition mask must be covered.
    ItemMasterRecord a = *Item(3, "HELM").Master, m = *Item(4, "ACCESORY_HEAD").Master;
    ItemRecord ability = Item(3, "HELM"), look = Item(4, "ACCESORY_HEAD");
    // The records are pointed at local copies of the masters, so the masks can be changed step by
    // step without touching the container's rows. Both copies have to outlive the checks.
    ability.Master = &a;
    look.Master = &m;
    EXPECT_TRUE(CanArmorFuse(ability, look));
    // Masks 1 and 2 share no bit. The pair fused just before, so this change alone causes the
    // refusal.
    a.sexMask = 1;
    m.sexMask = 2;
    EXPECT_FALSE(CanArmorFuse(ability, look)) << "no sex in common";
    // 3 shares bit 1 with the item's mask, which takes the sex refusal away. Now 0x3 is asked and
    // 0x1 offered: bit 0x2 is not covered.
    m.sexMask = 3;
    a.assignMask = 0x3;
    m.assignMask = 0x1;
    EXPECT_FALSE(CanArmorFuse(ability, look)) << "the look lacks a direction the item needs";
    // 0xF covers 0x3 again, leaving the both-hands flag, set on the item and not on the look, as
    // the one reason to refuse.
    m.assignMask = 0xF;
    a.itemFlags = armor_fusion::kMasterBothHands;
    EXPECT_FALSE(CanArmorFuse(ability, look)) << "both hands on one side only";
}

// The item comes first and the look second in these calls. The level is the higher of 5 and 20,
// and the race mask is the common part: 0x3 and 0x6 leave 0x2.
TEST_F(ArmorFusionRulesTest, FusedRequirements) {
    ItemMasterRecord b = *Item(1, "HELM").Master, l = *Item(2, "ACCESORY_HEAD").Master;
    b.equipLevel = 5;
    l.equipLevel = 20;
    b.raceMask = 0x3;
    l.raceMask = 0x6;
    b.talewindKind = 0;
    l.talewindKind = 2;
    EXPECT_EQ(GetFusedEquipLevel(&b, &l), 20);
    EXPECT_EQ(GetFusedRaceMask(&b, &l), 0x2u);
    EXPECT_EQ(GetFusedTalewindValue(&b, &l), 2) << "the look's value when the item has none";
    // 1 and 2 have no bit in common, so the result is 0, although each side has a value of its
    // own.
    b.talewindKind = 1;
    EXPECT_EQ(GetFusedTalewindValue(&b, &l), 0) << "both set: their common bits";
    EXPECT_TRUE(FusionChangesRequirements(b, l));
    EXPECT_EQ(GetFusedEquipLevel(nullptr, &l), 0);
    // Starts at 99 so that the 0 below proves the function writes its output even when the look is
    // null.
    uint32_t joint = 99;
    GetFusedJointJobSet(&b, nullptr, &joint);
    EXPECT_EQ(joint, 0u);
    // A partner item keeps its own requirements: no warning.
    ItemMasterRecord pet = *Item(3, "PET").Master;
    // The look still asks level 20 from above, so taking the higher level would give 20 here
    // instead of 1.
    pet.equipLevel = 1;
    EXPECT_EQ(GetFusedEquipLevel(&pet, &l), 1);
    EXPECT_FALSE(FusionChangesRequirements(pet, l));
}

TEST_F(ArmorFusionRulesTest, DemPartsAcceptTheirItemKinds) {
    struct Case {
        const char* part;
        const char* ability;
        bool fuses;
    };
    // The table names the part first, but CanDemFuse takes the item first and the part second. The
    // set part accepts both the axe and the suit, the single part only the axe of the two.
    for (const Case& c : {Case{"SETPARTS_BLOW", "AXE", true}, Case{"SETPARTS_BLOW", "ONEPIECE", true},
                          Case{"PARTS_BLOW", "AXE", true}, Case{"PARTS_BLOW", "ONEPIECE", false},
                          Case{"AXE", "PARTS_SLASH", false}, Case{"HELM", "AXE", false}}) {
        EXPECT_EQ(CanDemFuse(Item(1, c.ability), Item(2, c.part)), c.fuses) << c.part << " -> " << c.ability;
    }
    // The second argument picks the side: false asks whether the item can be the part, true
    // whether it can receive one. The axe therefore fails the first and passes the second.
    EXPECT_TRUE(IsDemFusionCandidate(Item(3, "PARTS_SLASH"), false));
    EXPECT_FALSE(IsDemFusionCandidate(Item(4, "AXE"), false));
    EXPECT_TRUE(IsDemFusionCandidate(Item(4, "AXE"), true));
}

// ---- the road through the realm's smith ----

class ArmorFusionTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before more is built on it.
        if (HasFatalFailure()) return;
        smith_test::LoadCraftingItems();
        if (HasFatalFailure()) return;
        ArmorFusionState::Instance().Reset();
        DemArmorFusionState::Instance().Reset();
    }
    // Closing a window can send the end message 5085, so both windows go before the base fixture
    // is torn down.
    void TearDown() override {
        CloseArmorFusionWnd();
        CloseDemArmorFusionWnd();
        ItemWindowFixture::TearDown();
    }
    // The smith's talk and the choice's entry as the realm answers them; what
    // reaches the client of it: his pieces and the fusion's opener.
    void SmithOpens(uint8_t entry, bool (*open)()) {
        ReceiveBag();
        for (const std::vector<uint8_t>& r : smith_test::SmithChoice(session_, entry)) {
            // The message id is the first two bytes, high byte first: 0x13 and 0xD8 give 5080.
            const int id = r[0] << 8 | r[1];
            if (id == 2023 || id == 5080 || id == 5086) {
                ASSERT_TRUE(connection_.Peer().Send(r));
            }
        }
        ASSERT_TRUE(PollUntil(open));
    }
    // 0 stands for an empty icon. The hasContent flag decides this, not the icon's serial field.
    static int32_t Serial(const CArmorFusionIcon& icon) { return icon.hasContent ? icon.serial : 0; }
    static std::u16string LastChatLine() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? std::u16string{} : std::u16string(lines.back()->text);
    }
    static std::u16string Text(const vanta::CStatic& label) {
        const char16_t* text = label.GetText();
        return text != nullptr ? text : u"";
    }
    // The player's press on one of the window's icons.
    void Press(const ArmorFusionWndBase& w, int32_t iconId) { hand_->Click(test_hand::ControlById(w, iconId)); }
};

TEST_F(ArmorFusionTest, TheSmithsFusionListsLooksThenWhatTakesThemAndTheRealmFuses) {
    SmithOpens(realm::kSmithChoiceArmorFusion, IsArmorFusionWndOpen);
    CArmorFusionWnd& w = CArmorFusionWnd::Instance();
    EXPECT_EQ(Serial(w.LeftIcon(0)), 1003) << "the bag's leather helm gives its look to the other helm and the cap";
    EXPECT_EQ(Serial(w.LeftIcon(1)), 1201);
    EXPECT_EQ(Serial(w.LeftIcon(2)), 1202) << "the cap to the helms and the visor";
    EXPECT_EQ(Serial(w.LeftIcon(3)), 0) << "the visor's look fits nothing in the bag";
    EXPECT_EQ(Serial(w.RightIcon(0)), 0) << "no look chosen yet";
    EXPECT_FALSE(w.OkButton().IsEnabled());

    // Icons are pressed by their place in the column, not by serial: place 2 on the left is the
    // cap 1202. The right column then lists the items that can take its look.
    Press(w, kArmorFusionLookFirst + 2);
    EXPECT_EQ(w.LeftSerial(), 1202);
    EXPECT_EQ(Serial(w.RightIcon(0)), 1003);
    EXPECT_EQ(Serial(w.RightIcon(1)), 1201);
    EXPECT_EQ(Serial(w.RightIcon(2)), 1203);
    EXPECT_EQ(Text(w.StepLabel()), u"Choose the item");
    EXPECT_FALSE(w.OkButton().IsEnabled());
    Press(w, kArmorFusionAbilityFirst + 1);
    EXPECT_EQ(w.RightSerial(), 1201);
    EXPECT_EQ(Text(w.StepLabel()), u"Ready to fuse");
    // The result icon keeps the serial of the ability item and shows the look as the attached item
    // id, the same pairing the realm later stores in Value1.
    EXPECT_EQ(w.ChosenIcon(2).serial, 1201) << "the result is the helm";
    EXPECT_EQ(w.ChosenIcon(2).attachedItemId, 5502) << "wearing the cap's look";
    EXPECT_EQ(Text(w.NameLabel(2)), u"Iron helm");
    EXPECT_TRUE(w.ChangeWarning().IsVisible()) << "the cap asks level 10 of a level 1 helm";
    ASSERT_TRUE(w.OkButton().IsEnabled());

    ClickButton(w, kIdOk);
    EXPECT_TRUE(w.Pending());
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EXPECT_FALSE(w.CancelButton().IsEnabled());
    // Place 0 holds 1003, so an accepted press would change the left serial from 1202.
    Press(w, kArmorFusionLookFirst);
    EXPECT_EQ(w.LeftSerial(), 1202) << "no choice while the request is pending";
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(5081);
    ASSERT_NE(sent, nullptr);
    // After the two id bytes come two big-endian serials of four bytes: the look at offset 2, the
    // ability item at offset 6.
    EXPECT_EQ(Be32(*sent, 2), 1202u) << "the look item first";
    EXPECT_EQ(Be32(*sent, 6), 1201u);
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsArmorFusionWndOpen(); }));
    EXPECT_EQ(LastChatLine(), u"Iron helm now wears its new look.");
    EXPECT_EQ(CItemManager::Instance().FindItem(1202), nullptr) << "the realm took the cap";
    ASSERT_NE(CItemManager::Instance().FindItem(1201), nullptr);
    EXPECT_EQ(CItemManager::Instance().FindItem(1201)->Value1, 5502u);
    EXPECT_NE(connection_.AwaitAnswer(5085), nullptr) << "the close ends the fusion";
    // AwaitAnswer hands out each message once, so null here means that the close sent a single
    // end.
    EXPECT_EQ(connection_.AwaitAnswer(5085), nullptr) << "once";
}

TEST_F(ArmorFusionTest, ConfirmationsComeInTurnAndCancelLeavesTheWindowAsItWas) {
    SmithOpens(realm::kSmithChoiceArmorFusion, IsArmorFusionWndOpen);
    // The helm gives its look; the cap that takes it has a durability and no
    // repair item, and the helm is reinforced and a partner's item.
    ItemRecord* helm = CItemManager::Instance().FindItem(1201);
    ASSERT_NE(helm, nullptr);
    // The reinforcement and the partner flag on the look item, with the durability given to the
    // cap below, each bring up one confirmation box.
    helm->Pair0[1] = 3;
    helm->ItemFlags |= armor_fusion::kPartnerItem;
    ItemMasterRecord durable = *CItemContainer::Instance().Find(5502);
    durable.maxDurability = 50;
    CItemManager::Instance().FindItem(1202)->Master = &durable;
    CArmorFusionWnd& w = CArmorFusionWnd::Instance();
    Press(w, kArmorFusionLookFirst + 1);
    Press(w, kArmorFusionAbilityFirst + 1);
    ASSERT_EQ(w.LeftSerial(), 1201);
    ASSERT_EQ(w.RightSerial(), 1202);
    const auto answer = [this](int32_t id) { AnswerBox(id); };
    ClickButton(w, kIdOk);
    answer(2);  // Cancel of the first box
    // Cancel drops the whole round: nothing is pending, and the next OK starts again at the first
    // box.
    EXPECT_FALSE(w.Pending());
    EXPECT_TRUE(w.OkButton().IsEnabled());
    ClickButton(w, kIdOk);  // asks again: the boxes come in turn
    // Each answer leads to the next box, and Pending stays false until the partner box, the last,
    // is answered. Only then does the request go out.
    for (const int32_t id : {kArmorFusionTroubleAnswer, kArmorFusionReinforceAnswer}) {
        answer(id);
        EXPECT_FALSE(w.Pending()) << "the next box first: " << id;
    }
    answer(kArmorFusionPartnerAnswer);
    EXPECT_TRUE(w.Pending());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(5081);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 1201u);
    // A second 5081 would mean that the cancelled round or an earlier box had sent a request too.
    EXPECT_EQ(connection_.AwaitAnswer(5081), nullptr) << "one request";
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
}

TEST_F(ArmorFusionTest, AnswersGoToTheDemWindowWhileItIsOpen) {
    SmithOpens(realm::kSmithChoiceArmorFusion, IsArmorFusionWndOpen);
    // Both windows are now open at once, and the same answer message serves either, so this shows
    // which one receives it.
    SmithOpens(realm::kSmithChoiceDemFusion, IsDemArmorFusionWndOpen);
    struct Case {
        int8_t result;
        const char16_t* line;
    };
    // The DEM window takes the answer and closes; the plain one stays.
    ASSERT_TRUE(connection_.Peer().Send(realm::ArmorFusionResultRecord(-30)));
    ASSERT_TRUE(PollUntil([] { return !IsDemArmorFusionWndOpen(); }));
    EXPECT_TRUE(IsArmorFusionWndOpen());
    // The result is a signed byte, and the line shows it without its sign: -30 reads as 30.
    EXPECT_EQ(LastChatLine(), u"The fusion failed (30).");
    // -10 closes the window without a line, -9 gives the general failure line with its number, and
    // 0 is success, which has no item to name here.
    for (const Case& c : {Case{-10, u""}, Case{-9, u"The fusion failed (9)."}, Case{0, u""}}) {
        // The log is emptied each round, so an expected empty line cannot be hidden by the line of
        // the round before.
        ClearChatLogLines();
        OpenArmorFusionWnd();
        ASSERT_TRUE(connection_.Peer().Send(realm::ArmorFusionResultRecord(c.result)));
        ASSERT_TRUE(PollUntil([] { return !IsArmorFusionWndOpen(); })) << int(c.result);
        EXPECT_EQ(LastChatLine(), c.line) << "0 without a request names nothing: " << int(c.result);
    }
}

TEST_F(ArmorFusionTest, TheDemPartGoesOntoAnItemItAccepts) {
    SmithOpens(realm::kSmithChoiceDemFusion, IsDemArmorFusionWndOpen);
    CDemArmorFusionWnd& w = CDemArmorFusionWnd::Instance();
    EXPECT_EQ(Serial(w.LeftIcon(0)), 1204);
    EXPECT_EQ(Serial(w.LeftIcon(1)), 1205);
    EXPECT_EQ(Serial(w.LeftIcon(2)), 0) << "only DEM parts on the left";
    // The first part is the blow part 1204. The right column follows the chosen part and is filled
    // afresh when another is pressed.
    Press(w, kArmorFusionLookFirst);
    EXPECT_EQ(Serial(w.RightIcon(0)), 1206) << "a blow part takes the axe";
    EXPECT_EQ(Serial(w.RightIcon(1)), 0) << "not the suit";
    Press(w, kArmorFusionLookFirst + 1);
    EXPECT_EQ(w.RightSerial(), 0) << "a new part clears the item";
    EXPECT_EQ(Serial(w.RightIcon(1)), 1207) << "the set part takes the suit as well";
    // Place 1 on the right is the suit 1207, offered only because the set part 1205 is chosen.
    Press(w, kArmorFusionAbilityFirst + 1);
    EXPECT_EQ(Text(w.NameLabel(1)), u"Iron suit");
    ClickButton(w, kIdOk);
    // The DEM request has its own id, 5087, but the layout of 5081: the part's serial at offset 2,
    // the receiving item's at offset 6.
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(5087);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 1205u);
    EXPECT_EQ(Be32(*sent, 6), 1207u);
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsDemArmorFusionWndOpen(); }));
    EXPECT_EQ(LastChatLine(), u"Iron suit carries its new part.");
    EXPECT_EQ(CItemManager::Instance().FindItem(1207)->Value1, 5505u);
    // The DEM window ends with the same message, 5085, as the plain one.
    EXPECT_NE(connection_.AwaitAnswer(5085), nullptr);
}

}  // namespace
