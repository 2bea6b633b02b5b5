// The rules of the iris card replacement window: what a drop or a double
// click asks for (the card picked is the one moved, even when the deck
// scrolled before the drop), the dominant elements and change colours of
// message 7621, the list change marks, the combinations of one group, and
// the multi system's combination plan.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/iris_tables.h"
#include "windows/card/iris_card_replace_model.h"

namespace {

// Checks the replacement model by itself, without a window or a connection. Most tests fill a
// model with an item's slots and a deck, then either pick and drop cards and read the request that
// comes back, or apply slot states and read totals, colours and marks. A request is only a return
// value here, so nothing is sent and no answer changes the model. The combination plan is tested
// on its own state object.
IrisCardSlotEntry SlotCard(int32_t id, uint32_t serial = 0, int32_t count = 1) {
    IrisCardSlotEntry e;
    e.cardId = id;
    e.serial = serial;
    e.count = count;
    return e;
}

// A weapon with seven open slots and the cards given; deck 0 the carried cards.
IrisCardReplaceModel ReplaceWeapon(const std::vector<int32_t>& slotCards, const std::vector<IrisCardSlotEntry>& deck,
                            bool locked = false) {
    IrisCardReplaceModel m;
    std::vector<IrisCardSlotEntry> slots;
    for (int32_t id : slotCards) slots.push_back(SlotCard(id));
    m.OpenItem(1133, 7, 1, locked, false, slots);
    m.SetDeck(0, deck);
    return m;
}

// Deck index i holds card 9001 + i with serial 2000 + i, so an expected serial tells at once which
// deck card a request means: 2003 is index 3.
std::vector<IrisCardSlotEntry> SevenDeckCards() {
    std::vector<IrisCardSlotEntry> deck;
    for (int32_t i = 0; i < 7; ++i) deck.push_back(SlotCard(9001 + i, 2000 + static_cast<uint32_t>(i)));
    return deck;
}

TEST(IrisCardReplaceModelTest, TheCardPickedIsMovedEvenWhenTheDeckScrolledBeforeTheDrop) {
    IrisCardReplaceModel m = ReplaceWeapon({9001, 9003}, SevenDeckCards());
    ASSERT_TRUE(m.PickDeckCard(1));  // serial 2001 on row 0
    // A row holds five cells, so on row 1 cell 1 shows index 5 + 1 = 6, serial 2006. The pick has
    // to remember the card itself and not its cell.
    m.SetDeckRow(1);                 // the wheel turns while the card is held
    const IrisCardRequest r = m.DropCard(2, 2);
    EXPECT_EQ(r.kind, IrisCardRequest::kInsert);
    EXPECT_EQ(r.cardSerial, 2001u) << "not the card now under the picked cell (2006)";
    EXPECT_EQ(r.affectedSlot, 2);

    // The picked stack gone from the deck (a rebuild): nothing is sent.
    ASSERT_TRUE(m.PickDeckCard(0));  // serial 2005 on row 1
    // Without serial 2005 the card 2006 moves up to index 5. A model that remembered the index
    // would now insert the wrong card, so the drop has to find the picked serial again or give up.
    std::vector<IrisCardSlotEntry> rebuilt = SevenDeckCards();
    rebuilt.erase(rebuilt.begin() + 5);
    m.SetDeck(0, rebuilt);
    EXPECT_EQ(m.DropCard(2, 2).kind, IrisCardRequest::kNone);
}

// Each case runs pick and drop on a fresh model with cards in slots 0 and 1 and slots 2 to 6
// empty. The meaning of pick and dropOn depends on pickFrom: a slot card is dropped on a deck
// cell, a deck card on a slot.
TEST(IrisCardReplaceModelTest, DropsAndDoubleClicksAskForTheRightRequest) {
    struct Case {
        const char* what;
        bool locked;
        int32_t pickFrom;  // 1 slot, 2 deck cell
        int32_t pick;
        int32_t dropOn;
        IrisCardRequest::Kind kind;
        uint32_t serial;
        int32_t slot;
    };
    const Case cases[] = {
        {"slot card onto a deck cell past the last card", false, 1, 1, 9, IrisCardRequest::kRemove, 0, 1},
        {"slot card onto a deck card", false, 1, 0, 2, IrisCardRequest::kSwap, 2002, 0},
        {"deck card onto an empty open slot", false, 2, 3, 4, IrisCardRequest::kInsert, 2003, 0},
        {"deck card onto a slot card", false, 2, 3, 1, IrisCardRequest::kSwap, 2003, 1},
        {"deck card onto an empty slot while locked", true, 2, 3, 4, IrisCardRequest::kCaution, 2003, 0},
        {"deck card onto a closed slot", false, 2, 3, 8, IrisCardRequest::kNone, 0, 0},
    };
    for (const Case& c : cases) {
        IrisCardReplaceModel m = ReplaceWeapon({9001, 9003}, SevenDeckCards(), c.locked);
        const bool picked = c.pickFrom == 1 ? m.PickSlotCard(c.pick) : m.PickDeckCard(c.pick);
        ASSERT_TRUE(picked) << c.what;
        const IrisCardRequest r = m.DropCard(c.pickFrom, c.dropOn);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        // A refused drop has no card or slot to compare, so the zeros in its row are only fillers.
        if (c.kind == IrisCardRequest::kNone) continue;
        EXPECT_EQ(r.cardSerial, c.serial) << c.what;
        // Only removals and swaps are checked for their slot. The 0 in the insert and caution rows
        // is a filler and does not say that the card goes to slot 0.
        if (c.kind != IrisCardRequest::kInsert && c.kind != IrisCardRequest::kCaution) {
            EXPECT_EQ(r.slot, c.slot) << c.what;
        }
        EXPECT_EQ(r.storeKind, 2) << c.what;
    }

    IrisCardReplaceModel locked = ReplaceWeapon({9001}, SevenDeckCards(), true);
    EXPECT_EQ(locked.DoubleClickSlot(0).kind, IrisCardRequest::kNone) << "a locked slot keeps its card";
    EXPECT_EQ(locked.DoubleClickDeck(0).kind, IrisCardRequest::kCaution);
    IrisCardReplaceModel open = ReplaceWeapon({9001}, SevenDeckCards());
    EXPECT_EQ(open.DoubleClickSlot(0).kind, IrisCardRequest::kRemove);
    EXPECT_EQ(open.DoubleClickSlot(1).kind, IrisCardRequest::kNone) << "an empty slot";
    // A double click names no target slot. Slot 0 is taken, so the first free one, slot 1, is
    // chosen, and deck cell 2 gives serial 2002.
    const IrisCardRequest insert = open.DoubleClickDeck(2);
    EXPECT_EQ(insert.kind, IrisCardRequest::kInsert);
    EXPECT_EQ(insert.cardSerial, 2002u);
    EXPECT_EQ(insert.affectedSlot, 1);
    IrisCardReplaceModel full = ReplaceWeapon({9001, 9002, 9003, 9004, 9005, 9006, 9007}, SevenDeckCards());
    EXPECT_EQ(full.DoubleClickDeck(0).kind, IrisCardRequest::kNone) << "no free slot";
    EXPECT_FALSE(full.PickDeckCard(7)) << "a cell past the deck's last card";
}

TEST(IrisCardReplaceModelTest, SlotFocusTurnsThePage) {
    IrisCardReplaceModel m = ReplaceWeapon({9001, 9002, 9003, 9004, 9005, 9006}, {});
    // Page() is the first slot of the page shown, and ChangedSlot() counts from there: slot 5 is
    // page 5 plus 0, slot 2 is page 0 plus 2.
    m.FocusSlot(5);
    EXPECT_EQ(m.Page(), 5);
    EXPECT_EQ(m.ChangedSlot(), 0);
    m.FocusSlot(2);
    EXPECT_EQ(m.Page(), 0);
    EXPECT_EQ(m.ChangedSlot(), 2);
}

TEST(IrisCardReplaceModelTest, DominantElementsAndListMarks) {
    // The result is an element index. With no value above zero it is -1, and a tie goes to the
    // first, so the two nines at 1 and 2 give 1.
    EXPECT_EQ(FindDominantElements({0, 0, 0, 0, 0, 0, 0}), -1);
    EXPECT_EQ(FindDominantElements({5, 9, 9, 0, 0, 0, 0}), 1);
    EXPECT_EQ(FindDominantElements({0, 0, 0, 0, 0, 0, 3}), 6);

    std::vector<IrisAbilityEntry> previous{{1, 5, 1, 1, 0}, {2, 3, 1, 1, 0}, {3, 4, 1, 1, 0}};
    std::vector<IrisAbilityEntry> current{{1, 8, 1, 1, 0}, {2, 1, 1, 1, 0}, {3, 4, 2, 1, 0}, {4, 2, 1, 1, 0}};
    MarkListChanges(current, previous);
    // Flag 1 stands on entries that the previous list also had, 2 on a new one. A risen value adds
    // 4 (5 to 8) and a fallen one adds 8 (3 to 1).
    EXPECT_EQ(current[0].flags, 1 | 4);
    EXPECT_EQ(current[1].flags, 1 | 8);
    EXPECT_EQ(current[2].flags, 1) << "levels are not compared";
    EXPECT_EQ(current[3].flags, 2);
    EXPECT_EQ(ListValueColour(current[0].flags), iris_replace_colour::kHigher);
    EXPECT_EQ(ListValueColour(current[1].flags), iris_replace_colour::kDecreased);
    EXPECT_EQ(ListValueColour(current[2].flags), iris_replace_colour::kWhite);
    EXPECT_TRUE(ListChanged(current, previous));

    // The number's form depends on the kind: 125 shows as a tenth without its fraction, 12, for
    // the first kind and unchanged for the second. Kind 300 gives an empty text.
    EXPECT_EQ(ReleasedAbilityNumber({StatusEffectKindOfName(u"PAYLOAD_FIX_UP"), 125, 0, 1, 0}), u"12");
    EXPECT_EQ(ReleasedAbilityNumber({StatusEffectKindOfName(u"CAPACITY_UP"), 125, 0, 1, 0}), u"125");
    EXPECT_EQ(ReleasedAbilityNumber({300, 125, 0, 1, 0}), u"");
    EXPECT_EQ(ReleasedAbilityKey(11), "GAME_RELEASE_ABILITY_STR_UP");
    EXPECT_EQ(ReleasedAbilityKey(-1), "");
}

// The single vector entry takes its value from attack[0], so one changed number moves both the
// element colours and the vector list.
IrisSlotState SlotStateOf(int32_t context, std::array<int16_t, 7> attack) {
    IrisSlotState s;
    s.context = context;
    s.attack = attack;
    s.vectorIds = {1};
    s.vectorValues = {static_cast<int16_t>(attack[0])};
    s.vectorLevels = {1};
    return s;
}

TEST(IrisCardReplaceModelTest, ChangesAreColouredOnlyAfterTheFirstWornTotals) {
    IrisCardReplaceModel m = ReplaceWeapon({9001}, {});
    const IrisCardReplaceModel::FindCombination none = [](int32_t) { return nullptr; };
    // These are the first totals of each of the three contexts. The model counts as compared after
    // them, yet the colours stay off, since there is no earlier state to show a change from.
    m.ApplySlotState(SlotStateOf(0, {12, 0, 0, 0, 0, 0, 0}), none);
    m.ApplySlotState(SlotStateOf(1, {12, 0, 0, 0, 0, 0, 0}), none);
    m.ApplySlotState(SlotStateOf(2, {12, 0, 0, 0, 0, 0, 0}), none);
    EXPECT_TRUE(m.Compared());
    EXPECT_FALSE(m.ColoursOn());
    EXPECT_FALSE(m.VectorListChanged()) << "no effect before the first comparison";
    EXPECT_EQ(m.ElementColours()[0], iris_replace_colour::kGrey);

    m.ApplySlotState(SlotStateOf(0, {8, 0, 0, 0, 0, 0, 0}), none);
    EXPECT_TRUE(m.ColoursOn());
    EXPECT_EQ(m.ElementColours()[0], iris_replace_colour::kLower) << "12 -> 8";
    EXPECT_TRUE(m.VectorListChanged());
    // The entry was known before (1) and its value fell from 12 to 8 (8).
    EXPECT_EQ(m.Vectors(0)[0].flags, 1 | 8);
    m.AcceptElementValues();
    EXPECT_EQ(m.ElementColours()[0], iris_replace_colour::kGrey) << "after a lock answer";

    // The worn totals: the dominant attack element of context 1.
    m.SelectTab(1);
    EXPECT_EQ(m.DisplayedContext(), 1);
    // ElementColours() takes no context, so tab 1 is selected before this state arrives. Element 1
    // rises from 0 to 9 and wins the tie with element 2, which gives it the colour for dominant
    // and higher.
    m.ApplySlotState(SlotStateOf(1, {5, 9, 9, 0, 0, 0, 0}), none);
    EXPECT_EQ(m.DominantAttack(1), 1);
    EXPECT_EQ(m.ElementColours()[1], iris_replace_colour::kDominantHigher);

    IrisCardReplaceModel other;
    other.OpenItem(7, 5, 4, false, true, {});
    // A tab's index is not its context number: tab 1 stood for context 1 on the first model and
    // stands for context 2 here.
    EXPECT_EQ(other.TabCount(), 2);
    EXPECT_EQ(other.ContextOfTab(1), 2) << "an item not worn shows context 2 on its second tab";
}

TEST(IrisCardReplaceModelTest, OneCombinationPerGroupAndItsSlotMarks) {
    // A std::map keeps its rows in place when more are added, so pointers handed out by find stay
    // valid while the test adds rows 10 to 13.
    std::map<int32_t, CombinationRow> rows;
    auto row = [&](int32_t id, int32_t group, int32_t level, int32_t a, int32_t b) {
        CombinationRow r;
        r.id = id;
        r.effectKind = group;
        r.effectValue = level;
        r.cardId[0] = a;
        r.cardId[1] = b;
        r.cardCount = 2;
        r.slotMask = 1;
        rows[id] = r;
    };
    row(1, 7, 5, 9001, 9002);
    row(2, 7, 8, 9003, 9005);
    row(3, 7, 8, 9001, 9003);
    row(4, 40, 2, 9002, 9003);
    const IrisCardReplaceModel::FindCombination find = [&](int32_t id) -> const CombinationRow* {
        auto it = rows.find(id);
        return it != rows.end() ? &it->second : nullptr;
    };
    IrisCardReplaceModel m = ReplaceWeapon({9003, 9005, 9001, 9002}, {});
    IrisSlotState s = SlotStateOf(0, {});
    s.combinationIds = {1, 2, 3, 4};
    m.ApplySlotState(s, find);
    EXPECT_EQ(m.Combinations(0), (std::vector<int32_t>{2, 4})) << "the higher level of group 7 stays; equal keeps the first";
    EXPECT_EQ(m.CombinationStartMark(), 2);
    const auto& releases = m.Releases(0);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].kind, 1);
    EXPECT_EQ(releases[0].value, 8);
    // Marks: combination 1 (index 0) finds 9001+9002 in slots 2-3; index 1 finds 9003+9005 in 0-1.
    EXPECT_EQ(m.SlotCards()[0].mark, 2);
    EXPECT_EQ(m.SlotCards()[1].mark, 2);
    EXPECT_EQ(m.SlotCards()[2].mark, 1);
    EXPECT_EQ(m.SlotCards()[3].mark, 1);
    // Single-card combinations of four groups: each marks by its place, the fourth with 4 (no sprite).
    for (int32_t k = 0; k < 4; ++k) {
        row(10 + k, 20 + k, 1, 9001 + k, 0);
        // The row helper sets two cards, so the count is corrected here, or the 0 in cardId[1]
        // would count as a second card.
        rows[10 + k].cardCount = 1;
    }
    IrisCardReplaceModel four = ReplaceWeapon({9001, 9002, 9003, 9004}, {});
    s.combinationIds = {10, 11, 12, 13};
    four.ApplySlotState(s, find);
    EXPECT_EQ(four.CombinationStartMark(), -1);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(four.SlotCards()[k].mark, static_cast<int32_t>(k) + 1) << "slot " << k;
}

TEST(IrisCardReplaceModelTest, ACombinationPlanNamesWhatIsAtHand) {
    CombinationRow row;
    row.id = 2;
    row.cardId[0] = 9003;
    row.cardId[1] = 9005;
    row.cardCount = 2;
    row.slotMask = 1;
    // Every id counts as existing, so a member's state depends on the deck and the slots alone.
    const auto exists = [](int32_t) { return true; };
    IrisMultiSysState state;
    state.cardKey = 9003;
    state.startSlot = 1;
    const std::vector<IrisCardSlotEntry> slots{SlotCard(9001), SlotCard(9003)};

    // The member states are 1 for a card at hand, 0 for one that sits in a slot outside the run,
    // and -1 for one found in neither the slots nor the deck.
    auto members = state.PlanCombination(&row, 1, {SlotCard(9005, 1134, 2)}, slots, exists);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].state, 1) << "the key card stays in its slot";
    EXPECT_EQ(members[1].state, 1) << "the deck gives the other";
    EXPECT_TRUE(state.allAvailable);
    EXPECT_EQ(state.combinationId, 2);
    EXPECT_EQ(state.step, 0) << "no card after the start slot";

    members = state.PlanCombination(&row, 1, {}, slots, exists);
    EXPECT_EQ(members[1].state, -1);
    EXPECT_FALSE(state.allAvailable);

    // The run has one slot for each of the two cards, counted from the start slot: 0 and 1. Card
    // 9005 sits in slot 2 and the deck is empty, so it is found but not usable in place.
    state.startSlot = 0;
    state.cardKey = 9001;
    const std::vector<IrisCardSlotEntry> three{SlotCard(9001), SlotCard(9002), SlotCard(9005)};
    row.cardId[0] = 9001;
    row.cardId[1] = 9005;
    members = state.PlanCombination(&row, 1, {}, three, exists);
    EXPECT_EQ(members[0].state, 1);
    EXPECT_EQ(members[1].state, 0) << "in the slots, but slot 2 lies outside the run 0..1";
    EXPECT_EQ(state.step, 1) << "cards after the start slot would be replaced";

    // The row's slotMask 1 admitted the kind 1 used so far but not 2. The refusal must also reset
    // combinationId, which the earlier plans had set.
    EXPECT_TRUE(state.PlanCombination(&row, 2, {}, three, exists).empty()) << "a body armour does not fit";
    EXPECT_EQ(state.combinationId, -1);

    IrisMultiSysState snapshot;
    snapshot.SnapshotSlots({SlotCard(9001), SlotCard(9002)});
    // Slot 0 is unchanged, slot 1 went from 9002 to 9003, and slot 2 has no card in the snapshot,
    // which counts as a change too.
    EXPECT_EQ(snapshot.ChangedSlots({SlotCard(9001), SlotCard(9003), SlotCard(9005)}, 0), (std::vector<int32_t>{1, 2}));
}

}  // namespace
