/*
 * Keeps the lottery's choices and the reveal timing as plain state that the windows read back.
 * SetTables and SetWorld come first, then FillTickets, which rebuilds the rows and passes on to
 * SelectTicket and SelectPack, each narrowing what the next can choose from. For the result, Deal
 * resets the ten places and Advance moves them on by elapsed time. RevealAll does not turn cards
 * itself: it changes the time the waiting cards are measured against, and the next Advance does
 * the rest.
 */
#include "windows/appearance/iris_gacha_model.h"

#include <algorithm>
#include <tuple>

namespace iris_gacha {

namespace {

// The first, turn and face times are those of card 0, and each later card adds one step. Card 3
// starts its effect after 1600 + 2400 = 4000 ms, turns after 4050 and shows its face after 4667.
constexpr float kGachaFirstEffectMs = 1600;
constexpr float kGachaStepMs = 800;
constexpr float kGachaTurnMs = 1650;
constexpr float kGachaFaceMs = 2267;
constexpr int32_t kGachaFirstEffectId = 1605;

}  // namespace

// Sorted once here, so the filtered list in SelectTicket inherits the order. The ticket rows are
// not rebuilt, which is why FillTickets has to follow.
void Lottery::SetTables(std::vector<Ticket> tickets, std::vector<Pack> packs) {
    tickets_ = std::move(tickets);
    allPacks_ = std::move(packs);
    std::stable_sort(allPacks_.begin(), allPacks_.end(),
                     [](const Pack& a, const Pack& b) { return std::tie(a.kind, a.id) < std::tie(b.kind, b.id); });
}

void Lottery::FillTickets() {
    rows_.clear();
    for (const Ticket& t : tickets_) {
        TicketRow row;
        const std::optional<int32_t> held = world_.held ? world_.held(t.itemId) : std::nullopt;
        row.held = held.value_or(0);
        // The colour follows whether the item was found at all, while the OK state in SelectTicket
        // asks for a count above 0.
        row.colour = held ? kHeldColour : kNotHeldColour;
        const std::optional<std::u16string> name = world_.itemName ? world_.itemName(t.itemId) : std::nullopt;
        row.text = name ? *name : u"-";
        // One row is added per ticket, so an index means the same ticket in both lists.
        // SelectTicket relies on this.
        rows_.push_back(std::move(row));
    }
    SelectTicket(0);
}

void Lottery::SelectTicket(int32_t row) {
    ticketRow_ = row;
    // For a row outside the table the id becomes 0, which makes CanConfirm refuse. The note, packs
    // and cards keep their former values.
    if (row < 0 || row >= static_cast<int32_t>(tickets_.size())) {
        ticketId_ = 0;
        okEnabled_ = false;
        return;
    }
    const Ticket& t = tickets_[static_cast<size_t>(row)];
    ticketId_ = t.itemId;
    // Set before SelectPack runs, because that call can switch it off but not on. The size test
    // covers tables that were set without FillTickets.
    okEnabled_ = rows_.size() > static_cast<size_t>(row) && rows_[static_cast<size_t>(row)].held > 0;
    note_ = t.note;
    warning_ = t.warning >= 2;
    packs_.clear();
    for (const Pack& p : allPacks_) {
        if (std::find(p.tickets.begin(), p.tickets.end(), ticketId_) != p.tickets.end()) packs_.push_back(p);
    }
    SelectPack(0);
}

void Lottery::SelectPack(int32_t row) {
    packRow_ = row;
    // Cleared first, so an invalid pack row leaves eighteen zeros instead of the former pack's
    // cards.
    cards_.fill(0);
    const Pack* pack = SelectedPack();
    if (pack == nullptr) {
        okEnabled_ = false;
        return;
    }
    for (int32_t p = 0; p < kPackCards; ++p) {
        cards_[static_cast<size_t>(p)] = world_.cardAt ? world_.cardAt(pack->cardListId, p) : 0;
    }
}

const Pack* Lottery::SelectedPack() const {
    if (packRow_ < 0 || packRow_ >= static_cast<int32_t>(packs_.size())) return nullptr;
    return &packs_[static_cast<size_t>(packRow_)];
}

std::array<std::optional<int32_t>, kShownCounts> Lottery::CountsFrom(int32_t top) const {
    std::array<std::optional<int32_t>, kShownCounts> out{};
    for (int32_t i = 0; i < kShownCounts; ++i) {
        const int32_t row = top + i;
        // With 7 rows and top 4 the result holds the counts of rows 4, 5 and 6, followed by two
        // empty values.
        if (row >= 0 && row < static_cast<int32_t>(rows_.size())) out[static_cast<size_t>(i)] = rows_[static_cast<size_t>(row)].held;
    }
    return out;
}

// Does not look at the held count, which OkEnabled reports.
bool Lottery::CanConfirm() const {
    if (SelectedPack() == nullptr || ticketId_ <= 0) return false;
    return world_.itemName && world_.itemName(ticketId_).has_value();
}

void Lottery::Remember(int32_t ticketRow, int32_t ticketTop, int32_t packRow, int32_t packTop) {
    kept_ = Remembered{ticketRow, ticketTop, packRow, packTop};
}

int32_t ClampRarity(int32_t rarity) { return std::clamp(rarity, 1, 4); }
int32_t ClampFrame(int32_t frame) { return std::clamp(frame, 0, 3); }

// Goes through the clamp, so the table index stays in range: rarity 4 gives 5, and so does 7.
int32_t RarityFileNumber(int32_t rarity) {
    static constexpr int32_t kNumbers[4] = {1, 2, 3, 5};
    return kNumbers[ClampRarity(rarity) - 1];
}

int32_t RevealEffectId(int32_t rarity) { return kGachaFirstEffectId + ClampRarity(rarity) - 1; }

void RevealTimeline::Create() {
    revealAll_ = false;
    skip_ = 0;
    catchUp_ = 0;
}

// Ids beyond the tenth are ignored. The rarity callback is asked only for positive ids, and empty
// places get rarity 1.
void RevealTimeline::Deal(const std::vector<int32_t>& ids, const std::function<int32_t(int32_t)>& rarityOf) {
    for (int32_t i = 0; i < kResultCards; ++i) {
        Card& c = cards_[static_cast<size_t>(i)];
        c.id = i < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(i)] : 0;
        c.rarity = c.id > 0 && rarityOf ? ClampRarity(rarityOf(c.id)) : 1;
        c.mode = kFaceDown;
        c.played = false;
    }
    // Every deal starts unrevealed, also one into a window still open.
    timer_ = 0;
    revealAll_ = false;
    skip_ = 0;
    catchUp_ = 0;
}

std::vector<RevealTimeline::Effect> RevealTimeline::Advance(float ms) {
    std::vector<Effect> started;
    timer_ += ms;
    for (int32_t i = 0; i < kResultCards; ++i) {
        Card& c = cards_[static_cast<size_t>(i)];
        float k = static_cast<float>(i);
        float t = timer_;
        // Waiting cards borrow the schedule of card skip_ and the shifted time, so they move as
        // one group. Cards before skip_ have already started and finish on their own times.
        if (revealAll_ && i >= skip_) {
            k = static_cast<float>(skip_);
            t = timer_ + catchUp_;
        }
        if (c.id <= 0) continue;
        // The three tests run in sequence, so one long step can carry a card from face down to
        // face up in a single call. The played flag limits each card to one effect per deal.
        if (!c.played && t > kGachaFirstEffectMs + kGachaStepMs * k) {
            c.played = true;
            started.push_back(Effect{i, RevealEffectId(c.rarity), !revealAll_});
        }
        if (c.mode == kFaceDown && t > kGachaTurnMs + kGachaStepMs * k) c.mode = kTurning;
        if (c.mode != kFaceUp && t > kGachaFaceMs + kGachaStepMs * k) {
            c.mode = kFaceUp;
            // The last dealt card is the tenth or one followed by an empty place; once its face
            // shows, everything counts as revealed. Testing the tenth first avoids reading past
            // the array.
            if (i == kResultCards - 1 || cards_[static_cast<size_t>(i + 1)].id <= 0) revealAll_ = true;
        }
    }
    return started;
}

bool RevealTimeline::RevealAll() {
    if (revealAll_) return false;
    revealAll_ = true;
    // Stays at ten when every place has already started, so no card is shifted.
    skip_ = kResultCards;
    for (int32_t i = 0; i < kResultCards; ++i) {
        if (!cards_[static_cast<size_t>(i)].played) {
            skip_ = i;
            break;
        }
    }
    if (skip_ < kResultCards) {
        // Moves the time exactly to the start of card skip_. At 2000 ms with card 1 next, 1600 +
        // 800 - 2000 gives 400. The comparison in Advance is strict, so the group starts with the
        // next step above 0.
        catchUp_ = timer_ < kGachaFirstEffectMs
                       ? kGachaFirstEffectMs - timer_
                       : std::max(0.0f, kGachaFirstEffectMs + kGachaStepMs * static_cast<float>(skip_) - timer_);
    }
    return true;
}

bool RevealTimeline::Ok() {
    if (revealAll_) return true;
    RevealAll();
    return false;
}

}  // namespace iris_gacha
