// The item transform windows: which candidates a base item has and how
// the material slots fill; and the roads from the realm's bag through the
// item detail window's transform button, the kind selection, the candidate
// list and the material window to the request (7870) the realm reads, and
// its answer (7871) back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_container.h"
#include "data/misc_tables.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/realm/transform_keeper.h"
#include "tools/transform_samples.h"
#include "ui/framework/content_icons.h"
#include "windows/item/item_info.h"
#include "windows/item/item_transform.h"
#include "windows/item/tests/smith_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Assigns a fresh container before loading, so rows another test left in the shared table cannot
// add candidates. The ASSERT ends only this helper; the caller runs on after a failure.
void LoadTransformTable() {
    CItemTransContainer::Instance() = CItemTransContainer{};
    const std::string rows = tools::TransformSampleTableRows();
    ASSERT_TRUE(CItemTransContainer::Instance().Load(rows.data(), rows.size()));
}

// Builds a row by hand for the slot test, without the table. Items past the fifth are dropped, and
// levels without an item keep their default. More than one item marks the row as multi-item: {100}
// gives 0, {100, 200} gives 1.
TransformEntry TransformRow(int32_t id, int32_t result, std::vector<int32_t> items) {
    TransformEntry e;
    e.transformId = id;
    e.itemId = result;
    for (size_t k = 0; k < items.size() && k < 5; ++k) e.levels[k].levelValue = items[k];
    e.multiLevel = items.size() > 1 ? 1 : 0;
    return e;
}

// CountCandidates answers with the result item id when exactly one row fits the kind, and with -1
// both for no row and for several. The three flags tell those cases apart: 6451 and 7777 both give
// -1 for kAll, but only 6451 sets bothKinds.
TEST(ItemTransformRulesTest, CandidatesAndTheirKinds) {
    LoadTransformTable();
    struct Case {
        int32_t base;
        ItemTransKind kind;
        int32_t expected;
        bool both, severalSingle, severalMulti;
        const char* what;
    };
    for (const Case& c : {Case{6451, ItemTransKind::kAll, -1, true, false, false, "a one-item and a three-item row"},
                          Case{6451, ItemTransKind::kSingle, 6454, false, false, false, "the one-item row alone"},
                          Case{6451, ItemTransKind::kMulti, 6455, false, false, false, "the three-item row alone"},
                          Case{6456, ItemTransKind::kAll, -1, false, true, false, "two one-item rows"},
                          Case{6456, ItemTransKind::kMulti, -1, false, false, false, "no row of that kind"},
                          Case{6459, ItemTransKind::kAll, 6460, false, false, false, "one row"},
                          Case{6452, ItemTransKind::kAll, -1, false, false, true, "a material in two multi-item rows"},
                          Case{7777, ItemTransKind::kAll, -1, false, false, false, "no row at all"}}) {
        // A new state for each case, so flags raised by one count cannot show up in the next.
        ItemTransState state;
        state.SetBase(c.base, 1);
        EXPECT_EQ(state.CountCandidates(c.kind), c.expected) << c.what;
        EXPECT_EQ(state.bothKinds, c.both) << c.what;
        EXPECT_EQ(state.severalSingle, c.severalSingle) << c.what;
        EXPECT_EQ(state.severalMulti, c.severalMulti) << c.what;
    }
    ItemTransState lance;
    lance.SetBase(6456, 1);
    lance.CountCandidates(ItemTransKind::kAll);
    const std::vector<ItemTransCandidate> listed = lance.ListedCandidates();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].resultItemId, 6457);
    EXPECT_EQ(listed[1].transformId, 6404);
    // Choose takes the result item id, not the transform id: 6458 selects the row with transform
    // id 6404. A refused choice selects nothing, so Chosen stays null.
    EXPECT_FALSE(lance.Choose(6455)) << "not a candidate of the lance";
    EXPECT_EQ(lance.Chosen(), nullptr);
    ASSERT_TRUE(lance.Choose(6458));
    EXPECT_EQ(lance.Chosen()->transformId, 6404);
    EXPECT_FALSE(lance.ChosenIsMulti());
}

TEST(ItemTransformRulesTest, MaterialSlots) {
    // Plays the lookup of master records: it refuses 9999 and every id that is not above zero.
    const auto known = [](int32_t id) { return id > 0 && id != 9999; };
    ItemTransSlots slots;
    // The base item (100) listed twice, a material (200) twice and an item
    // without a master record.
    slots.Setup(TransformRow(1, 500, {100, 200, 100, 200, 9999}), 100, 11, known);
    // A slot's state is -1 when it is not needed, 0 while it waits for its item, and otherwise the
    // serial that fills it. After this setup the five states are 11, 0, 0, 0, -1.
    EXPECT_EQ(slots.State(0), 11) << "the first slot of the base item holds it";
    EXPECT_EQ(slots.State(2), 0) << "one base item fills one slot";
    EXPECT_EQ(slots.State(4), -1) << "an item without a record is not needed";
    // Slots 1, 2 and 3 still wait. The -1 in slot 4 does not count against completion, as the
    // later check shows with that slot unchanged.
    EXPECT_FALSE(slots.Complete());
    EXPECT_FALSE(slots.Add(31, 300)) << "no slot takes another item";
    // Each Add takes a serial with its item id and fills one waiting slot of that item, so two
    // calls are needed for slots 1 and 3.
    EXPECT_TRUE(slots.Add(21, 200));
    EXPECT_TRUE(slots.Add(21, 200)) << "one stack may fill both slots of its item";
    EXPECT_EQ(slots.State(3), 21);
    EXPECT_FALSE(slots.Add(22, 200)) << "both slots are taken";
    // A second piece of the base item, under its own serial 12, fills the slot that the base piece
    // 11 left open.
    EXPECT_TRUE(slots.Add(12, 100));
    EXPECT_EQ(slots.State(2), 12);
    EXPECT_TRUE(slots.Complete());
    EXPECT_EQ(slots.Serials(11), (std::array<uint32_t, 5>{11, 21, 12, 21, 0}));
    // Remove takes the slot index and the item id expected there, and gives back nothing unless
    // both match: slot 1 holds item 200, so 100 is refused.
    EXPECT_FALSE(slots.Remove(1, 100)) << "the slot holds another item";
    EXPECT_TRUE(slots.Remove(1, 200));
    EXPECT_EQ(slots.State(1), 0);
    EXPECT_FALSE(slots.Complete());
    EXPECT_FALSE(slots.Remove(1, 200)) << "an empty slot gives nothing back";
    // There are five slots, so index 7 is out of range and is refused as well.
    EXPECT_FALSE(slots.Remove(7, 200));

    // The serials stop at the first slot not needed.
    slots.Setup(TransformRow(2, 500, {100, 9999, 200}), 100, 11, known);
    // Serial 21 goes into slot 2, behind the unneeded slot 1, and is therefore left out of the
    // serials below.
    EXPECT_TRUE(slots.Add(21, 200));
    EXPECT_EQ(slots.Serials(11), (std::array<uint32_t, 5>{11, 0, 0, 0, 0}));
}

// ---- the roads through the realm's bag ----

class ItemTransformTest : public TransformWindowFixture {
protected:
    void SetUp() override {
        TransformWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function; without this check
        // the steps below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        GiveIconsPictures();
        LoadTransformTable();
        // The state is shared by the whole process, so a base item or choice from an earlier test
        // has to go.
        ItemTransState::Instance().Reset();
        ClearChatLogLines();
        InstallItemInformationWindows();
        // The session's bag: the realm's bag with its transform and recycle pieces.
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord(session_.Bag())));
        // The list arrives over the connection some time after Send, and the test bodies look up
        // their pieces at once, so SetUp waits until one of them is filed.
        ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(realm::kTransformFlameBlade) != nullptr; }));
    }
    // Closes the windows and clears the shared state first, while the desktop and connection of
    // the base fixture still stand.
    void TearDown() override {
        CloseItemTransWindows();
        ItemTransState::Instance().Reset();
        TransformWindowFixture::TearDown();
    }
    // The item detail window of an owned piece, as the inventory opens it,
    // and its transform button.
    void PressTransform(uint32_t serial) {
        // The record supplies the master data the detail window is opened with, so the serial has
        // to be in the bag already.
        const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
        ASSERT_NE(item, nullptr);
        OpenItemInfo(100, 100, item->Master, static_cast<int32_t>(serial), 0, 0, 1);
        ASSERT_TRUE(IsItemInfoOpen());
        ASSERT_TRUE(CItemInfo::Instance().TransformShown());
        ASSERT_TRUE(CItemInfo::Instance().TransformEnabled());
        // What follows the click depends on the piece: the kind selection, the candidate list, the
        // material window or, for a transformed blade, the undo request at once.
        ClickButton(CItemInfo::Instance(), kItemInfoTransform);
    }
    // Copies the texts out, so the result stays valid when the log is cleared afterwards.
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> texts;
        for (const auto& line : GetChatLogLines()) texts.emplace_back(line->text);
        return texts;
    }
    // The request's transform id and its five serials.
    static std::vector<uint32_t> Fields(const std::vector<uint8_t>& r) {
        // The id stands at byte 2, the number of serials at byte 6, and the serials follow from
        // byte 7, four bytes each. Five of them make 7 + 20 = 27 bytes.
        std::vector<uint32_t> fields = {Be32(r, 2)};
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_EQ(r.size(), 7u + 4 * 5) << "exactly five serials";
        if (r.size() < 7) return fields;
        // Bounded by the count byte and by the real length: in 27 bytes the fifth serial ends at
        // 27, and a sixth would need 31, so a larger count reads nothing past the end.
        for (size_t i = 0; i < r[6] && 7 + 4 * i + 4 <= r.size(); ++i) fields.push_back(Be32(r, 7 + 4 * i));
        return fields;
    }
    // Static, so that the lambdas without captures given to PollUntil can call it. It looks the
    // serial up anew each time, so no record pointer is kept while lists change the bag.
    static const ItemRecord* Owned(uint32_t serial) {
        return CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    }
    // The player drags the bag icon of the serial onto the material
    // window's background (the inventory window opened first).
    void DragToMaterialWindow(uint32_t serial) {
        if (!IsItemWindowOpen()) OpenItemWindow();
        const CItemTransWnd& w = CItemTransWnd::Instance();
        // The point is relative to the window, 8 pixels from its left edge and 8 above its bottom;
        // in a window 200 high that is (8, 192).
        DragBagItem(static_cast<int32_t>(serial), test_hand::At(w, platform::Point{8, w.Height() - 8}));
    }
};

// Item 6451 has a one-item row (6401, giving 6454) and a three-item row (6402, giving 6455), so
// the kind has to be asked before anything is sent.
TEST_F(ItemTransformTest, TheEmberBladeAsksTheKindAndTransformsAlone) {
    PressTransform(realm::kTransformEmberBlade);
    EXPECT_FALSE(IsItemInfoOpen()) << "several candidates close the detail window";
    CTransSelectWnd& select = CTransSelectWnd::Instance();
    ASSERT_TRUE(select.IsOpen());
    EXPECT_EQ(std::u16string(select.GetText()), u"Transform");
    ASSERT_EQ(select.List().GetCount(), 3);
    EXPECT_EQ(std::u16string(select.List().GetItemText(1)), u"Transform it with other items");
    // Runs an update before reading the OK state, so the check covers the button as an update
    // leaves it.
    select.Update();
    EXPECT_FALSE(select.OkEnabled()) << "no row chosen yet";
    // Row 0 takes the one-item row; the next test clicks row 1 for the row with materials.
    hand_->Click(test_hand::ListRow(select.List(), 0));
    EXPECT_TRUE(select.OkEnabled());
    ClickButton(select, kTransSelectOkId);
    EXPECT_FALSE(select.IsOpen());

    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(7870);
    ASSERT_NE(sent, nullptr) << "a one-item row is requested at once";
    // The blade's own serial comes first, and the four places without a material are sent as zero.
    EXPECT_EQ(Fields(*sent), (std::vector<uint32_t>{6401, realm::kTransformEmberBlade, 0, 0, 0, 0}));
    // The bag changes only through the records the realm sends back, so the test passes its
    // answers on before looking for the new piece.
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return Owned(realm::kTransformEmberBlade) == nullptr; })) << "the blade was transformed";
    // The result comes under a new serial instead of changing the old record, so the old piece's
    // removal and the new one's arrival are awaited separately.
    ASSERT_TRUE(PollUntil([] { return Owned(realm::kTransformFirstNewSerial) != nullptr; }));
    EXPECT_EQ(Owned(realm::kTransformFirstNewSerial)->ItemId, 6454u);

    // The transformed blade's button undoes it (7872).
    PressTransform(realm::kTransformFirstNewSerial);
    sent = connection_.AwaitAnswer(7872);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), realm::kTransformFirstNewSerial);
    PeerAnswers(*sent);
    // The undo keeps the serial and turns item 6454 back into 6451, so the wait has to compare the
    // item id; the serial alone is there from the start.
    ASSERT_TRUE(PollUntil([] {
        const ItemRecord* r = Owned(realm::kTransformFirstNewSerial);
        return r != nullptr && r->ItemId == 6451;
    }));
}

TEST_F(ItemTransformTest, TheMaterialWindowTakesItsItemsAndSendsThem) {
    PressTransform(realm::kTransformEmberBlade);
    hand_->Click(test_hand::ListRow(CTransSelectWnd::Instance().List(), 1));
    ClickButton(CTransSelectWnd::Instance(), kTransSelectOkId);
    CItemTransWnd& w = CItemTransWnd::Instance();
    ASSERT_TRUE(w.IsOpen()) << "the three-item row opens the material window";
    EXPECT_EQ(std::u16string(w.GetText()), u"Item transform");
    EXPECT_EQ(w.Slots().State(0), static_cast<int32_t>(realm::kTransformEmberBlade));
    // The slot state and the icon that shows it are checked separately, since either could be
    // right without the other.
    EXPECT_EQ(w.Material(0).serial, static_cast<int32_t>(realm::kTransformEmberBlade));
    EXPECT_EQ(w.Material(1).master->id, 6452) << "the charm's slot shows the charm it needs";
    EXPECT_EQ(w.Material(1).halfTint, 1) << "an empty slot is dimmed";
    EXPECT_EQ(w.Result().master->id, 6455);
    // The blade fills slot 0 from the start, but the charm and the shards are still missing.
    EXPECT_FALSE(w.OkEnabled());

    // A flagged item (fixed in the bag: no drag, a double click) is refused
    // with a chat line; an item no slot needs is ignored.
    ClearChatLogLines();
    OpenItemWindow();
    DoubleClickBagItem(1011);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"That item cannot be used for the transform."}));
    DragToMaterialWindow(1001);
    // Slot 1 still waits: the drop reached the window, yet 1001 is not the item of any slot.
    EXPECT_EQ(w.Slots().State(1), 0);
    // The charm dropped on the window, the shards by a double click in the bag.
    DragToMaterialWindow(realm::kTransformMoonCharm);
    EXPECT_EQ(w.Slots().State(1), static_cast<int32_t>(realm::kTransformMoonCharm));
    EXPECT_EQ(w.Material(1).halfTint, 0);
    DoubleClickBagItem(static_cast<int32_t>(realm::kTransformStarShards));
    EXPECT_EQ(w.Slots().State(2), static_cast<int32_t>(realm::kTransformStarShards));
    // OK comes on only with the last waiting slot; the two places the row does not use do not hold
    // it back.
    EXPECT_TRUE(w.OkEnabled());

    // Dragged onto OK a material stays; dropped outside the window it leaves.
    const CItemWindow& bag = CItemWindow::Instance();
    hand_->Drag(w.Material(1), test_hand::At(bag, platform::Point{8, 100}));  // clear of the material window
    // The slot goes back to waiting, which also takes OK away again.
    EXPECT_EQ(w.Slots().State(1), 0);
    EXPECT_FALSE(w.OkEnabled());
    // A drop on the result icon counts as a drop on the window.
    DragBagItem(static_cast<int32_t>(realm::kTransformSecondCharm), w.Result());
    // The second charm has another serial but the same item, so it fits the slot the first one
    // left. The request below must then name this serial and not the first charm's.
    EXPECT_EQ(w.Slots().State(1), static_cast<int32_t>(realm::kTransformSecondCharm));
    hand_->Drag(w.Material(1), test_hand::ControlById(w, kItemTransOkId));
    EXPECT_EQ(w.Slots().State(1), static_cast<int32_t>(realm::kTransformSecondCharm)) << "a drop inside keeps it";

    ClickButton(w, kItemTransOkId);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(7870);
    ASSERT_NE(sent, nullptr);
    // The serials go out in slot order, whatever order the materials were added in: blade, charm,
    // shards, then two zeros.
    EXPECT_EQ(Fields(*sent), (std::vector<uint32_t>{6402, realm::kTransformEmberBlade, realm::kTransformSecondCharm,
                                                     realm::kTransformStarShards, 0, 0}));
    EXPECT_TRUE(w.IsOpen()) << "the window waits for the answer";
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsItemTransOpen(); })) << "success closes the window";
    ASSERT_TRUE(PollUntil([] { return Owned(realm::kTransformSecondCharm) == nullptr; }));
    // The stack keeps its serial and loses one piece, while the single charm disappears
    // altogether.
    EXPECT_EQ(Owned(realm::kTransformStarShards)->Count, 2) << "one shard of the stack was taken";
}

TEST_F(ItemTransformTest, RefusalsKeepOrEndTheWindow) {
    PressTransform(realm::kTransformAshStaff);
    CItemTransWnd& w = CItemTransWnd::Instance();
    ASSERT_TRUE(w.IsOpen()) << "the staff's only row opens the material window at once";
    DragToMaterialWindow(realm::kTransformMoonCharm);
    ASSERT_TRUE(w.OkEnabled());
    ClearChatLogLines();
    struct Case {
        int32_t result;
        const char16_t* line;
        bool stays;
    };
    // The peer sends both results directly, without a request before them. The one that keeps the
    // window has to come first, since after -2 there is no open window left to test.
    for (const Case& c : {Case{-5, u"The transform failed.", true}, Case{-2, u"This item cannot be transformed.", false}}) {
        // Emptied for each case, so the wait below ends on this result's line and not on the
        // previous one.
        ClearChatLogLines();
        ASSERT_TRUE(connection_.Peer().Send(realm::TransformResultRecord(7871, c.result)));
        ASSERT_TRUE(PollUntil([] { return !GetChatLogLines().empty(); }));
        EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{c.line}));
        EXPECT_EQ(w.IsOpen(), c.stays) << c.result;
    }

    // The lance's two one-item rows are listed; OK on the second sends it.
    PressTransform(realm::kTransformIronLance);
    CItemTransListWnd& list = CItemTransListWnd::Instance();
    ASSERT_TRUE(list.IsOpen());
    ASSERT_EQ(list.Shown().size(), 2u);
    EXPECT_EQ(list.Shown().at(1).resultItemId, 6458);
    ClickButton(list, kIdOk);
    EXPECT_TRUE(list.IsOpen()) << "no row chosen";
    // The double click chooses the row and confirms it in one step, without the OK button.
    hand_->DoubleClick(test_hand::ListRow(list.List(), 1));
    EXPECT_FALSE(list.IsOpen());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(7870);
    ASSERT_NE(sent, nullptr);
    // Transform id 6404 belongs to the second listed row, result 6458, so the request follows the
    // row clicked and not simply the first candidate.
    EXPECT_EQ(Fields(*sent), (std::vector<uint32_t>{6404, realm::kTransformIronLance, 0, 0, 0, 0}));
}

}  // namespace
