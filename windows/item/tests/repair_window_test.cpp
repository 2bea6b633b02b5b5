// The repair windows: which items a repair lists, the pet states and their
// order, scrolling; and the roads from the realm's mender (her pieces and
// the lists 5055, 5058, 1529 of kind 1, 4810) through the windows to the
// requests the realm reads (5056, 5059, 1530, 4811, 4816, 5057) and back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "data/item_container.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "services/util/item_record.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/mender_keeper.h"
#include "tools/item_samples.h"
#include "tools/repair_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/item/repair_window.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

ItemMasterRecord RepairMaster(int16_t baseMax) {
    ItemMasterRecord m;
    m.id = 6151;
    m.maxDurability = baseMax;
    return m;
}

ItemRecord RepairItem(const ItemMasterRecord* master, uint16_t durability, uint16_t max) {
    ItemRecord r{};
    r.Master = master;
    r.Words[0] = durability;
    r.Words[1] = max;
    return r;
}

TEST(RepairRulesTest, WhichItemsARepairOffers) {
    const ItemMasterRecord takesRepair = RepairMaster(40), noRepair = RepairMaster(0);
    struct Case {
        const ItemMasterRecord* master;
        uint16_t durability, max;
        bool repair, maxRepair;
        const char* what;
    };
    for (const Case& c : {Case{&takesRepair, 12, 40, true, true, "worn"},
                          Case{&takesRepair, 39, 40, false, true, "one short of full"},
                          Case{&takesRepair, 40, 40, true, true, "full"},
                          Case{&takesRepair, 1, 1, false, true, "maximum 1"},
                          Case{&takesRepair, 0, 0, true, false, "maximum 0"},
                          Case{&noRepair, 5, 40, false, false, "a row without durability"},
                          Case{nullptr, 5, 40, false, false, "no master record"}}) {
        const ItemRecord item = RepairItem(c.master, c.durability, c.max);
        EXPECT_EQ(repair::QualifiesForRepair(&item), c.repair) << c.what;
        EXPECT_EQ(repair::QualifiesForMaxRepair(&item), c.maxRepair) << c.what;
    }
    EXPECT_FALSE(repair::QualifiesForRepair(nullptr)) << "not owned";
    EXPECT_FALSE(repair::QualifiesForMaxRepair(nullptr));
}

TEST(RepairRulesTest, PetStatesAndTheirOrder) {
    EXPECT_EQ(repair::PetStateOf(0x2 | 0x1 | 0x4), 1);
    EXPECT_EQ(repair::PetStateOf(0x1 | 0x4), 2);
    EXPECT_EQ(repair::PetStateOf(0x4), 3);
    EXPECT_EQ(repair::PetStateOf(0x8), 4);
    RepairState state;
    // States 1, 4, 3, 4: shown 4, 4, 3, 1 with the two 4s in received order.
    state.SetPets(0, {11, 12, 13, 14}, {u"a", u"b", u"c", u"d"}, {0x2, 0, 0x4, 0});
    std::vector<uint32_t> order;
    for (const PetRepairEntry& e : state.Pets()) order.push_back(e.serial);
    EXPECT_EQ(order, (std::vector<uint32_t>{12, 14, 13, 11}));
    state.SetPets(0, {1}, {std::u16string(40, u'x')}, {0});
    EXPECT_EQ(state.Pets()[0].name.size(), repair::kPetNameChars) << "names are cut to 32 characters";
    EXPECT_STREQ(repair::PetRefusalKey(1), "GAME_REPAIR_NOT_TRANCE_1");
    EXPECT_STREQ(repair::PetRefusalKey(2), "GAME_REPAIR_NOT_TRANCE_0");
    EXPECT_EQ(repair::PetRefusalKey(4), nullptr);
}

TEST(RepairRulesTest, TheWheelStaysWithinTheRows) {
    struct Case {
        int32_t position, delta, count, expected;
    };
    for (const Case& c : {Case{0, -120, 6, 0}, Case{0, 120, 6, 0}, Case{0, -120, 7, 1}, Case{1, -120, 7, 1},
                          Case{1, 120, 7, 0}, Case{0, -360, 10, 3}, Case{3, 240, 10, 1}, Case{2, 60, 10, 2}}) {
        EXPECT_EQ(repair::WheelPosition(c.position, c.delta, c.count), c.expected)
            << c.position << " by " << c.delta << " over " << c.count;
    }
    // Rows are the icons' height, 46 apart, between x 16 and width - 32.
    EXPECT_EQ(repair::RowAt(16, 40, 220, 40), 0);
    EXPECT_EQ(repair::RowAt(187, 40 + 46 * 5 + 35, 220, 40), 5);
    EXPECT_EQ(repair::RowAt(188, 40, 220, 40), -1) << "right of the rows";
    EXPECT_EQ(repair::RowAt(40, 40 + 36, 220, 40), -1) << "between two rows";
    EXPECT_EQ(repair::RowAt(40, 40 + 46 * 6, 220, 40), -1) << "below the sixth row";
    EXPECT_EQ(repair::PetWheelPosition(0, -600, 8), 2) << "never past count - 6";
    EXPECT_EQ(repair::PetWheelPosition(2, 600, 8), 0);
    EXPECT_EQ(repair::PetWheelPosition(0, -120, 4), 0);
}

// ---- the roads through the realm's mender ----

class RepairWindowTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        const std::string texts = tools::ItemSampleTexts() + tools::RepairSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string rows = tools::RepairSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
        RepairState::Instance().Reset();
        previous_ = SetEventWorld(std::make_unique<ShellEventWorld>());
        ClearDeferredEvents();
        while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
    }
    void TearDown() override {
        CloseRepairWindows();
        while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
        ClearDeferredEvents();
        SetEventWorld(std::move(previous_));
        RepairState::Instance().Reset();
        ItemWindowFixture::TearDown();
    }
    static std::vector<uint8_t> Request(uint16_t id, std::vector<uint8_t> tail) {
        std::vector<uint8_t> r = {static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 0xFF)};
        r.insert(r.end(), tail.begin(), tail.end());
        return r;
    }
    // The mender's talk and the entry of her question as the realm answers
    // them; everything she sends reaches the client.
    void MenderChooses(uint8_t entry) {
        const uint32_t mender = realm::kMenderNpcId;
        session_.Answer(Request(1510, {static_cast<uint8_t>(mender >> 24), static_cast<uint8_t>(mender >> 16),
                                       static_cast<uint8_t>(mender >> 8), static_cast<uint8_t>(mender)}));
        for (const std::vector<uint8_t>& r : session_.Answer(Request(1527, {static_cast<uint8_t>(entry + 1)}))) {
            const int id = r[0] << 8 | r[1];
            if (id == 2023 || id == 5055 || id == 5058 || id == 1529 || id == 4810) {
                ASSERT_TRUE(connection_.Peer().Send(r));
            }
        }
    }
    void OpenByMender(uint8_t entry, bool (*isOpen)()) {
        ReceiveBag();
        MenderChooses(entry);
        ASSERT_TRUE(PollUntil([isOpen] {
            ProcessDeferredEvents();
            return isOpen();
        }));
    }
    static const ItemRecord& Owned(uint32_t serial) {
        static const ItemRecord none{};
        const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
        return r != nullptr ? *r : none;
    }
    // The player's click (or double click) on a row, x pixels into the window.
    void PressRowAt(const vanta::CCtrlBase& w, int32_t x, int32_t top, uint32_t message) {
        const test_hand::At at(w, platform::Point{x, top + 10});
        if (message == platform::WM_LBUTTONDBLCLK) return hand_->DoubleClick(at);
        hand_->Click(at);
    }
    void PressRow(CRepairWnd& w, int32_t row, uint32_t message = platform::WM_LBUTTONDOWN) {
        PressRowAt(w, 40, CRepairWnd::RowTop(row), message);  // on the row's icon, which passes presses on
    }
    void PressPet(CPetRepairWnd& w, int32_t row, uint32_t message = platform::WM_LBUTTONDOWN) {
        PressRowAt(w, 100, CPetRepairWnd::RowTop(row), message);  // right of the pet's icon
    }
    // The player chooses the ready fox in the first row and OKs: the 4811
    // that carries it (null when none went out).
    const std::vector<uint8_t>* ChooseTheFox(CPetRepairWnd& w) {
        w.Activate();
        PressPet(w, 0);
        ClickButton(w, kIdOk);
        const std::vector<uint8_t>* sent = connection_.AwaitAnswer(4811);
        if (sent != nullptr) {
            EXPECT_EQ(Be32(*sent, 2), realm::kMenderFox);
        }
        return sent;
    }
    // The player's answer in the window's question box.
    void Answer(vanta::CCtrlBase&, int32_t id) { AnswerBox(id); }
    std::unique_ptr<EventWorld> previous_;
};

TEST_F(RepairWindowTest, TheMendersSwordIsRepairedAndEveryCloseEndsTheDialogue) {
    OpenByMender(realm::kMenderChoiceRepair, IsRepairWndOpen);
    CRepairWnd& w = CRepairWnd::Instance();
    EXPECT_EQ(std::u16string(w.GetText()), u"Repair");
    // The buckler is one short of full and the pets take no repair: the
    // sword (12 of 40) and the bow (20 of 20) are offered.
    EXPECT_EQ(RepairState::Instance().Candidates(),
              (std::map<int32_t, uint32_t>{{0, realm::kMenderSword}, {1, realm::kMenderBow}}));
    w.Activate();
    w.Update();
    EXPECT_EQ(w.Row(0).key, 0);
    EXPECT_EQ(w.Row(0).icon.serial, static_cast<int32_t>(realm::kMenderSword));
    EXPECT_EQ(w.Row(1).icon.serial, static_cast<int32_t>(realm::kMenderBow));
    EXPECT_EQ(w.Row(2).key, -1);
    EXPECT_FALSE(w.Row(2).icon.IsVisible());
    EXPECT_FALSE(w.OkEnabled());

    // A press on an empty row clears the choice; a press on the sword takes it.
    PressRow(w, 0);
    EXPECT_EQ(w.Selected(), 0);
    EXPECT_TRUE(w.OkEnabled());
    PressRow(w, 3);
    EXPECT_EQ(w.Selected(), -1);
    EXPECT_FALSE(w.OkEnabled());
    PressRow(w, 0);

    // A second list while the window is open is refused; the window keeps its rows.
    const size_t boxes = GetOpenMsgBoxes().size();
    ASSERT_TRUE(connection_.Peer().Send(realm::RepairOpenRecord(5055, {realm::kMenderBuckler})));
    ASSERT_NE(connection_.AwaitAnswer(5057), nullptr) << "the refusal ends the dialogue";
    EXPECT_EQ(GetOpenMsgBoxes().size(), boxes + 1);
    EXPECT_EQ(RepairState::Instance().Count(), 2);
    EXPECT_TRUE(IsRepairWndOpen());

    hand_->Click(test_hand::NewestMsgBoxButton());  // the refusal's notice first
    ClickButton(w, kIdOk);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(5056);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), realm::kMenderSword);
    EXPECT_FALSE(IsRepairWndOpen()) << "OK closes the window";
    EXPECT_NE(connection_.AwaitAnswer(5057), nullptr) << "and the close ends the dialogue";
    EXPECT_EQ(RepairState::Instance().Count(), 0);
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return Owned(realm::kMenderSword).Words[0] == 40; }))
        << "the realm repaired the sword";

    // The maximum repair: the bow's maximum fell to 20 of its row's 35; a
    // double click on its row sends at once. (The refusal's box is closed
    // first: while it is open the new window cannot be the active one.)
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
    MenderChooses(realm::kMenderChoiceMaxRepair);
    ASSERT_TRUE(PollUntil([] { return IsRepairWndOpen(); }));
    EXPECT_EQ(std::u16string(w.GetText()), u"Restore durability");
    EXPECT_EQ(RepairState::Instance().Count(), 3) << "sword, buckler and bow";
    w.Activate();
    w.Update();
    PressRow(w, 2, platform::WM_LBUTTONDBLCLK);
    sent = connection_.AwaitAnswer(5059);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), realm::kMenderBow);
    EXPECT_NE(connection_.AwaitAnswer(5057), nullptr);
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return Owned(realm::kMenderBow).Words[1] == 35; }));

    // Cancel sends nothing but the end; the caption's close icon the same.
    MenderChooses(realm::kMenderChoiceRepair);
    ASSERT_TRUE(PollUntil([] { return IsRepairWndOpen(); }));
    ClickButton(w, kIdCancel);
    EXPECT_FALSE(IsRepairWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(5057), nullptr);
    EXPECT_EQ(connection_.AwaitAnswer(1530), nullptr) << "no choice answer outside the potential reset";
}

TEST_F(RepairWindowTest, EveryPieceTheMenderListsCarriesItsDurability) {
    // With the bag's own pieces in the table (the blade and the mail take
    // repairs too), as in the sample data.
    const std::string rows = tools::RepairSampleItemRows() + tools::ItemSampleRows();
    ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
    OpenByMender(realm::kMenderChoiceRepair, IsRepairWndOpen);
    bool mailListed = false;
    for (const auto& [key, serial] : RepairState::Instance().Candidates()) {
        const ItemRecord& item = Owned(serial);
        EXPECT_NE(item.Words[1], 0) << "item " << item.ItemId << " is listed at 0 of 0";
        if (item.ItemId == 5302) {
            mailListed = true;
            EXPECT_EQ(item.Words[0], 60);
            EXPECT_EQ(item.Words[1], 80);
        }
    }
    EXPECT_TRUE(mailListed) << "the worn guard mail";
}

TEST_F(RepairWindowTest, APotentialResetAsksFirstAndAnswersOnce) {
    OpenByMender(realm::kMenderChoiceReset, IsRepairWndOpen);
    CRepairWnd& w = CRepairWnd::Instance();
    EXPECT_EQ(std::u16string(w.GetText()), u"Reset potential");
    w.Activate();
    w.Update();
    EXPECT_EQ(std::u16string(w.Row(0).label.GetText()), u"Worn longsword") << "mode 2 names the item";
    PressRow(w, 0);
    ClickButton(w, kIdOk);
    ASSERT_TRUE(w.ResetQuestionOpen());
    // Cancel in the question leaves the window open with nothing sent.
    Answer(w, kIdCancel);
    EXPECT_TRUE(IsRepairWndOpen());
    EXPECT_EQ(connection_.AwaitAnswer(1530), nullptr);
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
    ClickButton(w, kIdOk);
    ASSERT_TRUE(w.ResetQuestionOpen());
    Answer(w, kRepairResetAnswer);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(1530);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), realm::kMenderSword);
    EXPECT_FALSE(IsRepairWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(5057), nullptr);
    EXPECT_EQ(connection_.AwaitAnswer(1530), nullptr) << "one answer to the choice";
    PeerAnswers(*sent);

    // Closed from outside (a close-all): the choice is still answered, with -1.
    MenderChooses(realm::kMenderChoiceReset);
    ASSERT_TRUE(PollUntil([] {
        ProcessDeferredEvents();
        return IsRepairWndOpen();
    }));
    CloseRepairWindows();
    sent = connection_.AwaitAnswer(1530);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(static_cast<int32_t>(Be32(*sent, 2)), -1);
    EXPECT_NE(connection_.AwaitAnswer(5057), nullptr);
}

TEST_F(RepairWindowTest, PetsAreChosenByStateAndTheTermsGetOneAnswer) {
    OpenByMender(realm::kMenderChoicePets, IsPetRepairWndOpen);
    CPetRepairWnd& w = CPetRepairWnd::Instance();
    EXPECT_EQ(std::u16string(w.GetText()), u"Mend a pet");
    const std::vector<PetRepairEntry>& pets = RepairState::Instance().Pets();
    ASSERT_EQ(pets.size(), 3u);
    EXPECT_EQ(pets[0].serial, realm::kMenderFox) << "the ready fox first";
    EXPECT_EQ(pets[1].serial, realm::kMenderOwl);
    EXPECT_EQ(pets[2].serial, realm::kMenderSlime);
    EXPECT_EQ(pets[2].name, u"Blob");
    EXPECT_EQ(w.RowIcon(0).serial, static_cast<int32_t>(realm::kMenderFox));
    EXPECT_FALSE(w.RowIcon(3).IsVisible());

    // The slime is out with the player: OK explains instead of sending.
    w.Activate();
    PressPet(w, 2);
    EXPECT_TRUE(w.OkEnabled());
    const size_t boxes = GetOpenMsgBoxes().size();
    ClickButton(w, kIdOk);
    EXPECT_EQ(GetOpenMsgBoxes().size(), boxes + 1);
    EXPECT_EQ(connection_.AwaitAnswer(4811), nullptr);
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();

    // The fox: 4811 with its serial; title number 0 closes the list without
    // a second 4811.
    const std::vector<uint8_t>* sent = ChooseTheFox(w);
    ASSERT_NE(sent, nullptr);
    EXPECT_FALSE(IsPetRepairWndOpen());
    EXPECT_EQ(connection_.AwaitAnswer(4811), nullptr);
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return IsPetRepairSetWndOpen(); }));
    CPetRepairSetWnd& terms = CPetRepairSetWnd::Instance();
    EXPECT_EQ(std::u16string(terms.GetText()), u"Ember") << "the caption names the pet";
    EXPECT_EQ(terms.Text(), u"Fee: 120 G\nDurability restored: 20\nLeave the pet with the mender?")
        << "values of 0 leave their line out";
    EXPECT_EQ(terms.Key(), realm::kMenderFox);

    // OK accepts, and the offer gets no refusal after it.
    ClickButton(terms, kIdOk);
    sent = connection_.AwaitAnswer(4816);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), realm::kMenderFox);
    EXPECT_EQ((*sent)[6], 1);
    EXPECT_FALSE(IsPetRepairSetWndOpen());
    EXPECT_EQ(connection_.AwaitAnswer(4816), nullptr) << "one answer per offer";
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return Owned(realm::kMenderFox).Words[0] == 20; })) << "the fox is mended";

    // Terms closed from outside refuse once.
    OpenPetRepairSetWnd(realm::kMenderFox, {0, 0, 0});
    ASSERT_TRUE(IsPetRepairSetWndOpen());
    EXPECT_EQ(CPetRepairSetWnd::Instance().Text(), u"Leave the pet with the mender?");
    CloseRepairWindows();
    sent = connection_.AwaitAnswer(4816);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ((*sent)[6], 0);
    EXPECT_EQ(connection_.AwaitAnswer(4816), nullptr);
}

// A list with a title number stays open after a ready pet was sent; its
// Cancel still ends the choice (4811 with -1), once.
TEST_F(RepairWindowTest, CancelAfterAReadyPetEndsTheChoice) {
    ReceiveBag();
    realm::GameRecordWriter list(4810);
    list.U32(1);
    list.U8(1).U32(realm::kMenderFox);
    list.U8(1).Text("Ember");
    list.U8(1).U32(0);
    ASSERT_TRUE(connection_.Peer().Send(list.Record()));
    ASSERT_TRUE(PollUntil([] { return IsPetRepairWndOpen(); }));
    CPetRepairWnd& w = CPetRepairWnd::Instance();
    const std::vector<uint8_t>* sent = ChooseTheFox(w);
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(IsPetRepairWndOpen()) << "title number 1 keeps the list";

    ClickButton(w, kIdCancel);
    EXPECT_FALSE(IsPetRepairWndOpen());
    sent = connection_.AwaitAnswer(4811);
    ASSERT_NE(sent, nullptr) << "the cancel ends the choice";
    EXPECT_EQ(static_cast<int32_t>(Be32(*sent, 2)), -1);
    EXPECT_EQ(connection_.AwaitAnswer(4811), nullptr) << "once";
}

}  // namespace
