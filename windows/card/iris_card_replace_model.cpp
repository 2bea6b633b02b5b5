/*
 * Keeps what a card replacement window shows for one item and turns picks, drops and double clicks
 * into request values, without changing the slots or decks itself. OpenItem, SetSlotCards and
 * SetDeck load the data, a pick is remembered until DropCard reads it, and the caller gets an
 * IrisCardRequest back. ApplySlotState takes in a slot state for one of three contexts, compares
 * it with the one before and leaves the marks that the colour methods read. The item must be
 * opened before a state is applied, as its group code and place decide which values are taken. The
 * last part plans which members of a combination are at hand for a start slot.
 */
#include "windows/card/iris_card_replace_model.h"

#include <algorithm>

#include "data/iris_tables.h"

namespace {

namespace irm {

// The list is static so that Deck can return a reference for a deck number out of range.
const std::vector<IrisCardSlotEntry>& NoCards() {
    static const std::vector<IrisCardSlotEntry> none;
    return none;
}

std::u16string Number(int32_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

}  // namespace irm

}  // namespace

// Gives the index of the largest value, or -1 when the values add up to zero. The comparison is
// strict, so the lowest index wins a tie: {0, 5, 5, 0, 0, 0, 0} gives 1.
int32_t FindDominantElements(const std::array<int16_t, 7>& values) {
    int32_t sum = 0;
    for (int16_t v : values) sum += v;
    if (sum == 0) return -1;
    int32_t best = 0;
    for (int32_t i = 1; i < 7; ++i) {
        if (values[static_cast<size_t>(i)] > values[static_cast<size_t>(best)]) best = i;
    }
    return best;
}

// Sets the change bits that ListChanged and ListValueColour read: 2 for an id not in the previous
// list, 4 for a raised value, 8 for a lowered one, and plain 1 for an unchanged one. The bits 4
// and 8 are added to what is there, so an entry at 1 whose value goes from 10 to 12 ends at 5.
void MarkListChanges(std::vector<IrisAbilityEntry>& current, const std::vector<IrisAbilityEntry>& previous) {
    for (IrisAbilityEntry& e : current) {
        const bool known = std::any_of(previous.begin(), previous.end(),
                                       [&](const IrisAbilityEntry& p) { return p.id == e.id; });
        if (!known) e.flags = 2;
    }
    for (IrisAbilityEntry& e : current) {
        for (const IrisAbilityEntry& p : previous) {
            if (p.id != e.id) continue;
            if (p.value < e.value) {
                e.flags |= 4;
            } else if (e.value < p.value) {
                e.flags |= 8;
            } else {
                e.flags = 1;
            }
        }
    }
}

// Needs the flags of MarkListChanges. The size test catches an entry that went away, which no flag
// in the current list can show; if one went and another came, the sizes match but the new one has
// flag 2.
bool ListChanged(const std::vector<IrisAbilityEntry>& current, const std::vector<IrisAbilityEntry>& previous) {
    if (current.size() != previous.size()) return true;
    return std::any_of(current.begin(), current.end(), [](const IrisAbilityEntry& e) { return e.flags != 1; });
}

uint32_t ListValueColour(int32_t flags) {
    // The mask 6 joins the bits for new (2) and raised (4), so both get the same colour: flags 5
    // gives 5 & 6 = 4 and counts as higher, while 9 gives 0 here and falls to the test for 8.
    if ((flags & 6) != 0) return iris_replace_colour::kHigher;
    if ((flags & 8) != 0) return iris_replace_colour::kDecreased;
    return iris_replace_colour::kWhite;
}

// Builds the text key from the effect's code and returns an empty string when the id has no code.
// The characters are narrowed one by one, which keeps them intact for plain ASCII codes.
std::string ReleasedAbilityKey(int32_t id) {
    const std::u16string code = StatusEffectKindName(id);
    if (code.empty()) return {};
    return "GAME_RELEASE_ABILITY_" + std::string(code.begin(), code.end());
}

std::u16string ReleasedAbilityNumber(const IrisAbilityEntry& entry) {
    // An entry of a combination holds a combination id, not an effect id, so it must return before
    // the lookup by effect.
    if (entry.kind == 1) return irm::Number(entry.value);
    const std::u16string code = StatusEffectKindName(entry.id);
    if (code.empty()) return {};
    // These two effects are shown in tenths of the stored value, and the remainder is dropped: 125
    // is shown as 12.
    if (code == u"PAYLOAD_FIX_UP" || code == u"CAPACITY_FIX_UP") return irm::Number(entry.value / 10);
    return irm::Number(entry.value);
}

// ---- the item, its slots and the decks ----

void IrisCardReplaceModel::OpenItem(uint32_t serial, int32_t capacity, int32_t groupCode, bool locked,
                                    bool otherPlace, const std::vector<IrisCardSlotEntry>& slotCards) {
    // Must be read before serial_ is overwritten. Opening the same item again keeps the page and
    // the displayed tab; another item starts at the first of both.
    const bool sameItem = serial == serial_;
    serial_ = serial;
    // Group 4 has at most five slots, the others ten, so a capacity of 8 becomes 5 for group 4 and
    // stays 8 elsewhere.
    capacity_ = std::clamp(capacity, 0, groupCode == 4 ? 5 : 10);
    groupCode_ = groupCode;
    locked_ = locked;
    otherPlace_ = otherPlace;
    SetSlotCards(slotCards);
    if (!sameItem) {
        page_ = 0;
        displayed_ = 0;
    }
}

// Entries without a card are left out, so slots_ has no gaps: an index below its size is a filled
// slot, and the size itself is the first free one. DropCard and the double clicks depend on this.
void IrisCardReplaceModel::SetSlotCards(const std::vector<IrisCardSlotEntry>& slotCards) {
    slots_.clear();
    for (const IrisCardSlotEntry& c : slotCards) {
        if (c.cardId > 0 && static_cast<int32_t>(slots_.size()) < 10) slots_.push_back(c);
    }
    // Marks belong to the former arrangement; MarkCombinationCards sets them anew and skips a
    // start slot whose mark is not 0.
    for (IrisCardSlotEntry& c : slots_) c.mark = 0;
    // A pick from the slots no longer names the same card.
    if (pickedFrom_ == 1) pickedFrom_ = 0;
}

void IrisCardReplaceModel::SetDeck(int32_t deck, std::vector<IrisCardSlotEntry> cards) {
    if (deck < 0 || deck >= kDecks) return;
    decks_[static_cast<size_t>(deck)] = std::move(cards);
    // A shorter deck may end above the row scrolled to. With 12 cards there are three rows, so a
    // top row of 4 is pulled back to 2.
    if (deck == shownDeck_) deckRow_ = std::clamp(deckRow_, 0, std::max(0, DeckRows() - 1));
}

const std::vector<IrisCardSlotEntry>& IrisCardReplaceModel::Deck(int32_t deck) const {
    if (deck < 0 || deck >= kDecks) return irm::NoCards();
    return decks_[static_cast<size_t>(deck)];
}

int32_t IrisCardReplaceModel::CountSlotCards() const {
    return static_cast<int32_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const IrisCardSlotEntry& c) { return c.cardId > 0; }));
}

bool IrisCardReplaceModel::AnyDeckCard() const {
    return std::any_of(decks_.begin(), decks_.end(), [](const auto& d) { return !d.empty(); });
}

// The inner max keeps the upper bound at 0 for an empty deck; without it the clamp would get a
// range from 0 to -1, which is undefined.
void IrisCardReplaceModel::SetDeckRow(int32_t row) { deckRow_ = std::clamp(row, 0, std::max(0, DeckRows() - 1)); }

// Five cards to a row, rounded up: 11 cards give (11 + 4) / 5 = 3 rows, and an empty deck gives 0.
int32_t IrisCardReplaceModel::DeckRows() const {
    return (static_cast<int32_t>(Deck(shownDeck_).size()) + 4) / 5;
}

// The cell counts from the top visible row, so row 2 and cell 3 give index 13. The pointer leads
// into the stored deck and must not be kept across a SetDeck of that deck.
const IrisCardSlotEntry* IrisCardReplaceModel::DeckCardAt(int32_t cell) const {
    if (cell < 0 || cell >= kDeckCells) return nullptr;
    const auto& deck = Deck(shownDeck_);
    const size_t at = static_cast<size_t>(deckRow_ * 5 + cell);
    return at < deck.size() ? &deck[at] : nullptr;
}

// Turns to the page that holds the slot and stores the slot's place within that page. Slot 7 seen
// from page 0 gives page 5 and changedSlot_ 2.
void IrisCardReplaceModel::FocusSlot(int32_t slot) {
    if (page_ == 0 && slot >= 5) {
        page_ = 5;
        changedSlot_ = slot - 5;
    } else if (page_ == 5 && slot < 5) {
        page_ = 0;
        changedSlot_ = slot;
    } else {
        changedSlot_ = slot - page_;
    }
}

// ---- picking and dropping ----

bool IrisCardReplaceModel::PickDeckCard(int32_t cell) {
    const IrisCardSlotEntry* card = DeckCardAt(cell);
    if (card == nullptr || card->cardId <= 0) return false;
    pickedFrom_ = 2;
    pickedIndex_ = deckRow_ * 5 + cell;
    // The serial is what DropCard looks up later, because the index may name another card by then.
    pickedSerial_ = card->serial;
    pickedCardId_ = card->cardId;
    return true;
}

bool IrisCardReplaceModel::PickSlotCard(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(slots_.size())) return false;
    pickedFrom_ = 1;
    pickedIndex_ = slot;
    // A slot card is known by its index alone, which is why SetSlotCards drops a pick from the
    // slots.
    pickedSerial_ = 0;
    pickedCardId_ = slots_[static_cast<size_t>(slot)].cardId;
    return true;
}

// The source is 1 for the slots and 2 for the deck, and it must agree with the last pick. When it
// does not, or the target is out of range, the request goes back with its kind not set here.
IrisCardRequest IrisCardReplaceModel::DropCard(int32_t source, int32_t target) const {
    IrisCardRequest r;
    r.storeKind = StoreKind();
    const auto& deck = Deck(shownDeck_);
    if (source == 1 && pickedFrom_ == 1) {
        if (target < 0 || target >= kDeckCells || locked_) return r;
        if (pickedIndex_ >= static_cast<int32_t>(slots_.size())) return r;
        const size_t at = static_cast<size_t>(deckRow_ * 5 + target);
        r.slot = r.affectedSlot = pickedIndex_;
        // A cell past the last deck card is empty, so the slot card is taken out; a cell with a
        // card swaps the two. With 7 cards and top row 0, cell 6 swaps and cell 7 removes.
        if (at >= deck.size()) {
            r.kind = IrisCardRequest::kRemove;
        } else {
            r.kind = IrisCardRequest::kSwap;
            r.cardSerial = deck[at].serial;
        }
        return r;
    }
    if (source == 2 && pickedFrom_ == 2) {
        if (target < 0 || target >= capacity_) return r;
        // The card picked, found again by its store entry: the deck may have
        // scrolled or been rebuilt since the pick.
        const auto it = std::find_if(deck.begin(), deck.end(),
                                     [&](const IrisCardSlotEntry& c) { return c.serial == pickedSerial_; });
        if (it == deck.end()) return r;
        r.cardSerial = it->serial;
        const int32_t count = static_cast<int32_t>(slots_.size());
        // A target beyond the filled slots is an insert, and the card lands in the first free
        // slot: with 3 cards, a drop on slot 5 gives affectedSlot 3. A locked item gives the
        // caution kind instead of the insert.
        if (count < target + 1) {
            r.kind = locked_ ? IrisCardRequest::kCaution : IrisCardRequest::kInsert;
            r.affectedSlot = count;
        } else {
            r.kind = IrisCardRequest::kSwap;
            r.slot = r.affectedSlot = target;
        }
    }
    return r;
}

IrisCardRequest IrisCardReplaceModel::DoubleClickSlot(int32_t slot) const {
    IrisCardRequest r;
    r.storeKind = StoreKind();
    if (locked_ || slot < 0 || static_cast<int32_t>(slots_.size()) < slot + 1) return r;
    r.kind = IrisCardRequest::kRemove;
    r.slot = r.affectedSlot = slot;
    return r;
}

IrisCardRequest IrisCardReplaceModel::DoubleClickDeck(int32_t cell) const {
    IrisCardRequest r;
    r.storeKind = StoreKind();
    const IrisCardSlotEntry* card = DeckCardAt(cell);
    if (card == nullptr) return r;
    const int32_t count = static_cast<int32_t>(slots_.size());
    // No free slot: nothing to insert into.
    if (count >= capacity_) return r;
    r.cardSerial = card->serial;
    // The slots have no gaps, so the count is also the index of the slot the card will take.
    r.affectedSlot = count;
    r.kind = locked_ ? IrisCardRequest::kCaution : IrisCardRequest::kInsert;
    return r;
}

// ---- what 7621 gives ----

int32_t IrisCardReplaceModel::ContextOfTab(int32_t tab) const {
    // Tab 0 is context 0. For an item in the other place the remaining tabs share context 2;
    // otherwise tab 1 is context 1 and higher tabs are context 2.
    if (tab <= 0) return 0;
    if (otherPlace_) return 2;
    return tab >= 2 ? 2 : 1;
}

const std::array<int16_t, 7>& IrisCardReplaceModel::Attack(int32_t context, bool previous) const {
    const Elements& e = elements_[Ctx(context)];
    return previous ? e.prevAttack : e.attack;
}

const std::array<int16_t, 7>& IrisCardReplaceModel::Defence(int32_t context, bool previous) const {
    const Elements& e = elements_[Ctx(context)];
    return previous ? e.prevDefence : e.defence;
}

int32_t IrisCardReplaceModel::DominantAttack(int32_t context) const { return domAttack_[Ctx(context)]; }
int32_t IrisCardReplaceModel::DominantDefence(int32_t context) const { return domDefence_[Ctx(context)]; }

std::array<uint32_t, 14> IrisCardReplaceModel::ElementColours() const {
    using namespace iris_replace_colour;
    // Entries 0 to 6 are the attack elements and 7 to 13 the defence elements, in the same element
    // order.
    std::array<uint32_t, 14> out{};
    out.fill(kGrey);
    const int32_t c = ElementContext(displayed_);
    const Elements& e = elements_[Ctx(c)];
    if (coloursOn_) {
        auto changeColour = [](int16_t before, int16_t now) {
            return before < now ? kHigher : (now < before ? kLower : kGrey);
        };
        for (size_t i = 0; i < 7; ++i) {
            out[i] = changeColour(e.prevAttack[i], e.attack[i]);
            out[7 + i] = changeColour(e.prevDefence[i], e.defence[i]);
        }
    }
    // ApplySlotState finds no dominant elements for context 0, so the plain colours stand there.
    if (c == 0) return out;
    auto dominantColour = [&](int16_t before, int16_t now) {
        if (!coloursOn_) return iris_replace_colour::kWhite;
        return before < now ? kDominantHigher : (now < before ? kDecreased : iris_replace_colour::kWhite);
    };
    const int32_t da = domAttack_[Ctx(c)], dd = domDefence_[Ctx(c)];
    // The dominant element's colour replaces the one set in the loop above. An index of -1 means
    // the values add up to zero, and nothing is replaced.
    if (da >= 0) out[static_cast<size_t>(da)] = dominantColour(e.prevAttack[static_cast<size_t>(da)],
                                                               e.attack[static_cast<size_t>(da)]);
    if (dd >= 0) out[7 + static_cast<size_t>(dd)] = dominantColour(e.prevDefence[static_cast<size_t>(dd)],
                                                                   e.defence[static_cast<size_t>(dd)]);
    return out;
}

void IrisCardReplaceModel::ApplySlotState(const IrisSlotState& state, const FindCombination& findCombination) {
    const int32_t c = state.context;
    if (c < 0 || c > 2) return;
    const size_t ci = static_cast<size_t>(c);
    Elements& e = elements_[ci];
    // The old values must be saved before the new ones are taken, since ElementColours compares
    // the two.
    e.prevAttack = e.attack;
    e.prevDefence = e.defence;
    if (c == 1) {
        e.attack = state.attack;
        e.defence = state.defence;
    } else if (c == 2) {
        // For an item in the other place only the side of its group is taken: attack for group 1,
        // defence for group 2. The other side keeps its former values, so it shows no change.
        if (!otherPlace_ || groupCode_ == 1) e.attack = state.attack;
        if (!otherPlace_ || groupCode_ == 2) e.defence = state.defence;
    } else {
        if (groupCode_ == 1) e.attack = state.attack;
        if (groupCode_ == 2) e.defence = state.defence;
    }
    if (c != 0) {
        domAttack_[ci] = FindDominantElements(e.attack);
        domDefence_[ci] = FindDominantElements(e.defence);
    }
    const int32_t d = ElementContext(displayed_);
    // compared_ is still false while the first state of context 2 is handled, so colours start
    // with a later state, and only if it is for the context on display.
    if (compared_ && d == c) coloursOn_ = true;

    // The ability vectors.
    std::vector<IrisAbilityEntry>& vectors = vectors_[ci];
    vectors.clear();
    // The three lists run in parallel, so the shortest one sets the count and an uneven message
    // cannot read past an end.
    const size_t n = std::min({state.vectorIds.size(), state.vectorValues.size(), state.vectorLevels.size()});
    for (size_t i = 0; i < n; ++i) {
        // Values are capped at 999 here, so a change from 1200 to 1500 compares as equal.
        vectors.push_back(IrisAbilityEntry{static_cast<int32_t>(state.vectorIds[i]),
                                           std::min<int32_t>(state.vectorValues[i], 999), state.vectorLevels[i], 1, 0});
    }
    for (auto& list : vectors_) {
        std::stable_sort(list.begin(), list.end(),
                         [](const IrisAbilityEntry& a, const IrisAbilityEntry& b) { return a.id < b.id; });
    }
    vectorEffect_ = releaseEffect_ = false;
    if (compared_) {
        // Has to run before prevVectors_ is overwritten below; after that the list would be
        // compared with itself and no change would show.
        MarkListChanges(vectors, prevVectors_[ci]);
        vectorEffect_ = d == c && ListChanged(vectors, prevVectors_[ci]);
    }
    prevVectors_ = vectors_;

    // Released abilities, then the combinations.
    std::vector<IrisAbilityEntry>& releases = releases_[ci];
    releases.clear();
    const size_t m = std::min(state.releaseIds.size(), state.releaseValues.size());
    for (size_t i = 0; i < m; ++i) releases.push_back(IrisAbilityEntry{state.releaseIds[i], state.releaseValues[i], 0, 1, 0});
    // Must come after releases_ was cleared, as it appends to that list, and before
    // MarkCombinationCards, which reads the startMark_ it sets.
    SetCombinations(c, state.combinationIds, findCombination);
    if (c == 0) MarkCombinationCards(state.combinationIds, findCombination);
    if (compared_) {
        MarkListChanges(releases, prevReleases_[ci]);
        releaseEffect_ = d == c && ListChanged(releases, prevReleases_[ci]);
    }
    prevReleases_ = releases_;
    deckRow_ = 0;
    // The first state of context 2 becomes the base for comparison. It is set last, so this state
    // itself is not marked against the lists before it.
    if (!compared_ && c == 2) compared_ = true;
}

// Keeps one combination for each effect kind, the one with the highest value, and appends those to
// the released abilities of the context. Ids without a table row are skipped.
void IrisCardReplaceModel::SetCombinations(int32_t context, const std::vector<int16_t>& ids,
                                           const FindCombination& findCombination) {
    const size_t ci = Ctx(context);
    if (context == 0) startMark_ = -1;
    std::vector<int32_t>& collected = combos_[ci];
    collected.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        const CombinationRow* row = findCombination ? findCombination(ids[i]) : nullptr;
        if (row == nullptr) continue;
        const auto same = std::find_if(collected.begin(), collected.end(), [&](int32_t id) {
            const CombinationRow* other = findCombination(id);
            return other != nullptr && other->effectKind == row->effectKind;
        });
        if (same == collected.end()) {
            collected.push_back(ids[i]);
            continue;
        }
        const CombinationRow* kept = findCombination(*same);
        if (row->effectValue > kept->effectValue) {
            *same = ids[i];
            if (context == 0) startMark_ = static_cast<int32_t>(i) - 1;
        } else if (context == 0) {
            // The later entry loses here, also on an equal value. Its position is kept so that
            // MarkCombinationCards gives its cards the mark 3; a further duplicate overwrites it.
            startMark_ = static_cast<int32_t>(i);
        }
    }
    for (int32_t id : collected) {
        // Calling the lookup without a test is fine here: without one, no id would have been
        // collected.
        const CombinationRow* row = findCombination(id);
        if (row != nullptr) releases_[ci].push_back(IrisAbilityEntry{id, row->effectValue, 0, 1, 1});
    }
}

// Looks for each combination as a run of neighbouring slots, whatever their order within the run.
// Both sides are sorted before they are compared: members 3 and 8 match the slot keys 5, 8, 3 from
// slot 1 on.
void IrisCardReplaceModel::MarkCombinationCards(const std::vector<int16_t>& ids, const FindCombination& findCombination) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const CombinationRow* row = findCombination ? findCombination(ids[i]) : nullptr;
        if (row == nullptr) continue;
        const int32_t members = std::clamp(row->cardCount, 1, 4);
        std::vector<int32_t> wanted(row->cardId, row->cardId + members);
        std::sort(wanted.begin(), wanted.end());
        for (size_t start = 0; start + static_cast<size_t>(members) <= slots_.size(); ++start) {
            std::vector<int32_t> keys;
            for (size_t k = start; k < start + static_cast<size_t>(members); ++k) keys.push_back(IrisComboKeyOf(slots_[k]));
            std::sort(keys.begin(), keys.end());
            // A start slot that is already marked is passed over, so a combination listed twice
            // can claim a second run of the same cards.
            if (keys != wanted || slots_[start].mark != 0) continue;
            // The mark is the position in the list plus one, because 0 stands for unmarked; the
            // position in startMark_ gets 3 instead.
            const int32_t mark = static_cast<int32_t>(i) == startMark_ ? 3 : static_cast<int32_t>(i) + 1;
            for (size_t k = start; k < start + static_cast<size_t>(members); ++k) slots_[k].mark = mark;
            break;
        }
    }
}

void IrisCardReplaceModel::AcceptElementValues() {
    for (size_t c = 0; c < 2; ++c) {
        elements_[c].prevAttack = elements_[c].attack;
        elements_[c].prevDefence = elements_[c].defence;
    }
    // ApplySlotState leaves the previous lists as copies of the current ones, so this comparison
    // finds equal values and puts the flags back to 1.
    for (size_t c = 0; c < 3; ++c) {
        MarkListChanges(vectors_[c], prevVectors_[c]);
        MarkListChanges(releases_[c], prevReleases_[c]);
    }
}

// ---- the multi system state ----

void IrisMultiSysState::SnapshotSlots(const std::vector<IrisCardSlotEntry>& slots) {
    // Only the card ids are kept, in slot order, as the state that ChangedSlots compares with.
    slotSnapshot.clear();
    for (const IrisCardSlotEntry& c : slots) slotSnapshot.push_back(c.cardId);
}

// Lists the filled slots of one page whose card differs from the snapshot; page 5 covers slots 5
// to 9. A slot beyond the end of the snapshot counts as changed, while a slot that lost its card
// is not listed.
std::vector<int32_t> IrisMultiSysState::ChangedSlots(const std::vector<IrisCardSlotEntry>& slots, int32_t page) const {
    std::vector<int32_t> out;
    for (size_t i = static_cast<size_t>(std::max(page, 0)); i < slots.size() && i < static_cast<size_t>(page + 5); ++i) {
        if (slots[i].cardId <= 0) continue;
        if (i >= slotSnapshot.size() || slotSnapshot[i] != slots[i].cardId) out.push_back(static_cast<int32_t>(i));
    }
    return out;
}

// Works out for each member card whether it is at hand: state 1 for yes, 0 for a card that sits in
// another slot of the item, -1 for not found. startSlot and cardKey must be set before the call.
// The former plan is reset first, so a missing row or a wrong item group leaves combinationId at
// -1 and an empty list.
std::vector<IrisComboMember> IrisMultiSysState::PlanCombination(const CombinationRow* row, int32_t itemGroup,
                                                               const std::vector<IrisCardSlotEntry>& deck,
                                                               const std::vector<IrisCardSlotEntry>& slots,
                                                               const std::function<bool(int32_t)>& cardExists) {
    combinationId = -1;
    allAvailable = false;
    step = 0;
    std::vector<IrisComboMember> members;
    // The mask has a bit for each item group allowed: mask 6 accepts groups 2 and 4 but not 1.
    if (row == nullptr || (row->slotMask & static_cast<uint32_t>(itemGroup)) == 0) return members;
    combinationId = row->id;
    const int32_t memberCount = std::clamp(row->cardCount, 1, 4);
    int32_t target = startSlot;
    bool keyUsed = false;
    std::vector<bool> claimed(std::max<size_t>(slots.size(), 11), false);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t id = row->cardId[i];
        if (id <= 0 || (cardExists && !cardExists(id))) continue;
        IrisComboMember m{id, -1};
        // The card of the start slot serves one member only; a second member with the same id has
        // to come from the deck or another slot.
        if (id == cardKey && !keyUsed) {
            m.state = 1;
            keyUsed = true;
            ++target;
            members.push_back(m);
            continue;
        }
        // Counts the members before this one with the same id. With a single card in the deck, the
        // first of two equal members passes 1 > 0, while the second fails 1 > 1 and is looked for
        // in the slots.
        int32_t earlier = 0;
        for (int32_t j = 0; j < i; ++j) earlier += row->cardId[j] == id ? 1 : 0;
        const auto inDeck = std::find_if(deck.begin(), deck.end(),
                                         [&](const IrisCardSlotEntry& c) { return IrisComboKeyOf(c) == id; });
        // Each member takes a card of its own: a stack serves as many members as it holds cards.
        if (inDeck != deck.end() && inDeck->count > earlier) {
            m.state = 1;
            ++target;
            members.push_back(m);
            continue;
        }
        bool hit = false;
        for (size_t j = 0; j < slots.size(); ++j) {
            const auto js = static_cast<int32_t>(j);
            if (js == startSlot || IrisComboKeyOf(slots[j]) != id) continue;
            // Slots directly behind the start slot, as many as the combination needs, count as at
            // hand. With startSlot 2 and four members these are slots 3 to 5.
            if (js > startSlot && js <= 10 && js < startSlot + memberCount) {
                // A claimed slot has already served an earlier member, so one card is not counted
                // for two.
                if (!claimed[j]) {
                    claimed[j] = true;
                    m.state = 1;
                } else {
                    ++target;
                }
                hit = true;
                break;
            }
            if (js != target && !claimed[j]) {
                // The search goes on after this, so a match in the range behind the start slot can
                // still raise the state to 1.
                if (m.state == -1) m.state = 0;
                if (js < startSlot || js > 10) claimed[j] = true;
            }
        }
        if (!hit) ++target;
        members.push_back(m);
    }
    // Set when at least one filled slot follows the start slot.
    if (startSlot + 1 < static_cast<int32_t>(slots.size())) step = 1;
    // The test for an empty list is needed because all_of is true when there is nothing to check.
    allAvailable = !members.empty() &&
                   std::all_of(members.begin(), members.end(), [](const IrisComboMember& m) { return m.state == 1; });
    return members;
}

// One shared state, created on the first call and kept until the program ends; callers get a
// reference, so a change made by one is seen by the others.
IrisMultiSysState& GetIrisMultiSysState() {
    static IrisMultiSysState state;
    return state;
}
