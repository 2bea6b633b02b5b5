#pragma once
// The rules of the iris card replacement window, without a device: the
// cards in the item's slots, the decks of carried cards, what a drop or a
// double click asks of the server, the waiting state, and what message 7621
// gives to show (element values with their dominant elements, the ability
// vector and release lists compared with the previous answer, the card
// combinations). The window (iris_card_replace_wnd.h) draws it. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CombinationRow;

// A card in a slot or in a deck.
struct IrisCardSlotEntry {
    int32_t cardId = 0;
    int32_t comboKey = 0;   // the card's combination key (0: none)
    int32_t count = 1;      // deck entries: cards in the store entry
    uint32_t serial = 0;    // deck entries: the store entry holding the card
    int32_t mark = 0;       // slot entries: 0 none, else member of a shown combination (1..3 drawn)
};

// One row of the ability vector or release lists.
struct IrisAbilityEntry {
    int32_t id = 0;
    int32_t value = 0;
    int32_t level = 0;
    int32_t flags = 1;  // 1 unchanged, 2 new, 1|4 increased, 1|8 decreased
    int32_t kind = 0;   // 0 ability vector or released ability, 1 combination
};

// What a drop or a double click asks for.
struct IrisCardRequest {
    enum Kind { kNone, kInsert, kRemove, kSwap, kCaution } kind = kNone;
    uint32_t cardSerial = 0;  // insert, swap, caution: the carried card's store entry
    int32_t slot = 0;         // remove, swap: the slot index (absolute)
    int32_t storeKind = 2;
    int32_t affectedSlot = 0;
};

// Everything message 7621 hands over.
struct IrisSlotState {
    int32_t context = 0;
    std::vector<uint32_t> vectorIds;
    std::vector<int16_t> vectorValues;
    std::vector<int8_t> vectorLevels;
    std::vector<int32_t> releaseIds;
    std::vector<int32_t> releaseValues;
    std::vector<int16_t> combinationIds;
    std::array<int16_t, 7> attack{};
    std::array<int16_t, 7> defence{};
};

namespace iris_replace_colour {
inline constexpr uint32_t kGrey = 0xFFBFBFBF, kHigher = 0xFF0099CC, kLower = 0xFFFFCC00;
inline constexpr uint32_t kWhite = 0xFFFFFFFF, kDominantHigher = 0xFF009999, kDecreased = 0xFFF26522;
}  // namespace iris_replace_colour

// The lowest index of the largest of seven values; -1 when they add up to 0.
int32_t FindDominantElements(const std::array<int16_t, 7>& values);
// Flags the entries of current against previous (new 2, increased |4, decreased |8, equal 1).
void MarkListChanges(std::vector<IrisAbilityEntry>& current, const std::vector<IrisAbilityEntry>& previous);
// True when the list effect plays: the lengths differ or an entry changed.
bool ListChanged(const std::vector<IrisAbilityEntry>& current, const std::vector<IrisAbilityEntry>& previous);
// Colour of a value or level column by its flags.
uint32_t ListValueColour(int32_t flags);
// The release number text: the value, tenths for the two fixed load codes.
std::u16string ReleasedAbilityNumber(const IrisAbilityEntry& entry);
// The text key of a released ability ("GAME_RELEASE_ABILITY_<code>"), empty outside 0..264.
std::string ReleasedAbilityKey(int32_t id);

class IrisCardReplaceModel {
public:
    using FindCombination = std::function<const CombinationRow*(int32_t id)>;
    static constexpr int32_t kPageSlots = 5, kDeckCells = 10, kDecks = 4;

    // The item (opening or re-opening): slot capacity, group code, lock and
    // the card ids of its slots (0 in empty ones).
    void OpenItem(uint32_t serial, int32_t capacity, int32_t groupCode, bool locked, bool otherPlace,
                  const std::vector<IrisCardSlotEntry>& slotCards);
    void SetSlotCards(const std::vector<IrisCardSlotEntry>& slotCards);
    void SetDeck(int32_t deck, std::vector<IrisCardSlotEntry> cards);
    void SetLocked(bool locked) { locked_ = locked; }

    uint32_t ItemSerial() const { return serial_; }
    int32_t Capacity() const { return capacity_; }
    int32_t GroupCode() const { return groupCode_; }
    bool Locked() const { return locked_; }
    bool OtherPlace() const { return otherPlace_; }
    const std::vector<IrisCardSlotEntry>& SlotCards() const { return slots_; }
    std::vector<IrisCardSlotEntry>& MutableSlotCards() { return slots_; }
    const std::vector<IrisCardSlotEntry>& Deck(int32_t deck) const;
    int32_t CountSlotCards() const;
    bool AnyDeckCard() const;

    // Paging of the five slot cells and the deck rows.
    int32_t Page() const { return page_; }
    void SetPage(int32_t page) { page_ = page == 5 ? 5 : 0; }
    int32_t DeckRow() const { return deckRow_; }
    void SetDeckRow(int32_t row);
    int32_t DeckRows() const;  // ceil(cards of the shown deck / 5)
    int32_t ShownDeck() const { return shownDeck_; }
    int32_t StoreKind() const { return shownDeck_ + 2; }
    // The deck card at a cell (0..9) of the current row, or null.
    const IrisCardSlotEntry* DeckCardAt(int32_t cell) const;
    // Makes the slot visible and remembers it as the changed slot (relative to the page).
    void FocusSlot(int32_t slot);
    int32_t ChangedSlot() const { return changedSlot_; }

    // Picking: the card is kept by its place and serial, so a deck that
    // scrolls before the drop still moves the card that was picked.
    bool PickDeckCard(int32_t cell);
    bool PickSlotCard(int32_t slot);
    int32_t PickedFrom() const { return pickedFrom_; }  // 0 nothing, 1 slot, 2 deck
    int32_t PickedCardId() const { return pickedCardId_; }
    void ClearPick() { pickedFrom_ = 0; }

    // The request of a picked card dropped on a deck cell (source 1) or a slot (source 2).
    IrisCardRequest DropCard(int32_t source, int32_t target) const;
    IrisCardRequest DoubleClickSlot(int32_t slot) const;
    IrisCardRequest DoubleClickDeck(int32_t cell) const;

    // Waiting: set when a request went out; no command is taken meanwhile.
    bool Waiting() const { return waiting_; }
    void StartWaiting(int32_t affectedSlot) {
        waiting_ = true;
        affectedSlot_ = affectedSlot;
    }
    void EndWaiting() { waiting_ = false; }
    int32_t AffectedSlot() const { return affectedSlot_; }
    uint32_t PendingInsertSerial() const { return pendingInsert_; }
    void SetPendingInsert(uint32_t serial, int32_t slot) {
        pendingInsert_ = serial;
        affectedSlot_ = slot;
    }

    // ---- what 7621 gives ----
    void ApplySlotState(const IrisSlotState& state, const FindCombination& findCombination);
    // After a lock or an unlock: the values become the previous ones.
    void AcceptElementValues();
    int32_t DisplayedContext() const { return displayed_; }
    // The context a TABTOTAL tab shows.
    int32_t ContextOfTab(int32_t tab) const;
    void SelectTab(int32_t tab) { displayed_ = ContextOfTab(tab); }
    int32_t TabCount() const { return otherPlace_ ? 2 : 3; }
    const std::array<int16_t, 7>& Attack(int32_t context, bool previous = false) const;
    const std::array<int16_t, 7>& Defence(int32_t context, bool previous = false) const;
    // Colours of the fourteen element statics (seven attack, seven defence) for the displayed context.
    std::array<uint32_t, 14> ElementColours() const;
    bool Compared() const { return compared_; }
    bool ColoursOn() const { return coloursOn_; }
    int32_t DominantAttack(int32_t context) const;
    int32_t DominantDefence(int32_t context) const;
    const std::vector<IrisAbilityEntry>& Vectors(int32_t context) const { return vectors_[Ctx(context)]; }
    const std::vector<IrisAbilityEntry>& Releases(int32_t context) const { return releases_[Ctx(context)]; }
    // Set by the last ApplySlotState: the displayed lists changed (their effects play).
    bool VectorListChanged() const { return vectorEffect_; }
    bool ReleaseListChanged() const { return releaseEffect_; }
    int32_t CombinationStartMark() const { return startMark_; }
    const std::vector<int32_t>& Combinations(int32_t context) const { return combos_[Ctx(context)]; }

    // Marks the slot cards of the context-0 combinations.
    void MarkCombinationCards(const std::vector<int16_t>& ids, const FindCombination& findCombination);

private:
    static size_t Ctx(int32_t context) { return static_cast<size_t>(context < 0 || context > 2 ? 0 : context); }
    void SetCombinations(int32_t context, const std::vector<int16_t>& ids, const FindCombination& findCombination);
    int32_t ElementContext(int32_t context) const { return otherPlace_ && context == 1 ? 2 : context; }

    uint32_t serial_ = 0;
    int32_t capacity_ = 0;
    int32_t groupCode_ = 0;
    bool locked_ = false;
    bool otherPlace_ = false;
    std::vector<IrisCardSlotEntry> slots_;
    std::array<std::vector<IrisCardSlotEntry>, kDecks> decks_;
    int32_t shownDeck_ = 0;
    int32_t page_ = 0;
    int32_t deckRow_ = 0;
    int32_t changedSlot_ = 0;
    int32_t pickedFrom_ = 0;
    int32_t pickedIndex_ = 0;   // slot (absolute) or deck position (absolute)
    uint32_t pickedSerial_ = 0;
    int32_t pickedCardId_ = 0;
    bool waiting_ = false;
    int32_t affectedSlot_ = 0;
    uint32_t pendingInsert_ = 0;

    struct Elements {
        std::array<int16_t, 7> attack{}, defence{}, prevAttack{}, prevDefence{};
    };
    std::array<Elements, 3> elements_{};
    std::array<int32_t, 3> domAttack_{-1, -1, -1}, domDefence_{-1, -1, -1};
    int32_t displayed_ = 0;
    bool compared_ = false;
    bool coloursOn_ = false;
    std::array<std::vector<IrisAbilityEntry>, 3> vectors_, prevVectors_, releases_, prevReleases_;
    std::array<std::vector<int32_t>, 3> combos_;
    int32_t startMark_ = -1;
    bool vectorEffect_ = false, releaseEffect_ = false;
};

// A member card of a planned combination: 1 available, 0 in the slots but
// outside the target run, -1 missing.
struct IrisComboMember {
    int32_t cardId = 0;
    int32_t state = -1;
};

// The key a card is combined by: its combination key, else its id.
inline int32_t IrisComboKeyOf(const IrisCardSlotEntry& card) { return card.comboKey > 0 ? card.comboKey : card.cardId; }

// The state the multi system panel shares with the replacement window.
struct IrisMultiSysState {
    uint8_t requestedMode = 255;
    uint8_t step = 0;
    bool pending = false;
    std::vector<int32_t> slotSnapshot;
    int32_t cardKey = 0;
    int32_t combinationId = -1;
    int32_t startSlot = 0;
    bool allAvailable = false;
    int32_t equipmentGroup = 0;

    void SnapshotSlots(const std::vector<IrisCardSlotEntry>& slots);
    // Plans the combination from the start slot: which member cards the deck
    // or the slots give; sets combination id, step and all available.
    std::vector<IrisComboMember> PlanCombination(const CombinationRow* row, int32_t itemGroup,
                                                 const std::vector<IrisCardSlotEntry>& deck,
                                                 const std::vector<IrisCardSlotEntry>& slots,
                                                 const std::function<bool(int32_t)>& cardExists);
    // A request failed or was cancelled: nothing is pending any more.
    void ClearPending() { pending = false; }
    // Slots (absolute, from the page) whose card differs from the snapshot.
    std::vector<int32_t> ChangedSlots(const std::vector<IrisCardSlotEntry>& slots, int32_t page) const;
};
IrisMultiSysState& GetIrisMultiSysState();
