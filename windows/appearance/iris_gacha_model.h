#pragma once
// The iris card lottery's rules without a device: the ticket list with the
// held counts, the packs that take the chosen ticket (kind 0 before kind 1,
// each in ascending pack id), the pack's eighteen cards, the selection kept
// across a draw, and the result window's reveal timeline (cards dealt face
// down, turned one after another, everything left shown at once on OK).
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace iris_gacha {

inline constexpr int32_t kPackCards = 18;
inline constexpr int32_t kResultCards = 10;
inline constexpr int32_t kShownCounts = 5;
inline constexpr uint32_t kHeldColour = 0xFFFFFFFF;
inline constexpr uint32_t kNotHeldColour = 0xFF505050;

// One row of the lottery's ticket table.
struct Ticket {
    int32_t itemId = 0;
    int32_t warning = 0;
    std::u16string note;
};

// One pack of the lottery (iris_gacha_window.csv).
struct Pack {
    int32_t kind = 0;
    int32_t id = 0;
    int32_t cardListId = 0;
    std::u16string name;
    std::vector<int32_t> tickets;  // accepted ticket item ids
};

// What the model asks of the world.
struct World {
    // The held count of an item id, nullopt when no bag item has that id.
    std::function<std::optional<int32_t>(int32_t)> held;
    // The item's name, nullopt without an item row.
    std::function<std::optional<std::u16string>(int32_t)> itemName;
    // The card id at a position of a card list; 0 for none.
    std::function<int32_t(int32_t, int32_t)> cardAt;
};

struct TicketRow {
    std::u16string text;  // the item's name, "-" without an item row
    uint32_t colour = kNotHeldColour;
    int32_t held = 0;
};

// The lottery window's state: tickets, packs, the chosen rows.
class Lottery {
public:
    // The ticket table and the packs of both kinds (any order).
    void SetTables(std::vector<Ticket> tickets, std::vector<Pack> packs);
    void SetWorld(World world) { world_ = std::move(world); }

    // Rebuilds the ticket rows with fresh held counts; the ticket row 0 is
    // chosen (SelectTicket).
    void FillTickets();
    // The ticket of a row becomes current: the warnings, the OK state and
    // the packs that take it (pack row 0 chosen).
    void SelectTicket(int32_t row);
    // The pack of a row becomes the shown one; its cards.
    void SelectPack(int32_t row);

    const std::vector<TicketRow>& TicketRows() const { return rows_; }
    const std::vector<Pack>& Packs() const { return packs_; }
    int32_t CurrentTicketRow() const { return ticketRow_; }
    int32_t CurrentTicketId() const { return ticketId_; }
    int32_t PackRow() const { return packRow_; }
    const Pack* SelectedPack() const;
    bool OkEnabled() const { return okEnabled_; }
    const std::u16string& Note() const { return note_; }
    bool Warning() const { return warning_; }
    // The 18 card ids of the shown pack (0 for an empty place).
    const std::array<int32_t, kPackCards>& Cards() const { return cards_; }
    // The held counts of the five rows from top; nullopt past the end.
    std::array<std::optional<int32_t>, kShownCounts> CountsFrom(int32_t top) const;

    // Whether the draw may be asked for: a pack, a ticket with an item row.
    bool CanConfirm() const;
    // The selection kept while the draw is out (list rows and top rows).
    void Remember(int32_t ticketRow, int32_t ticketTop, int32_t packRow, int32_t packTop);
    struct Remembered {
        int32_t ticketRow = -1, ticketTop = -1, packRow = -1, packTop = -1;
    };
    const Remembered& Kept() const { return kept_; }
    // A remembered row, or -1 when it lies outside 0 .. count - 1.
    static int32_t Within(int32_t value, int32_t count) { return value >= 0 && value < count ? value : -1; }

private:
    std::vector<Ticket> tickets_;
    std::vector<Pack> allPacks_;
    World world_;
    std::vector<TicketRow> rows_;
    std::vector<Pack> packs_;
    int32_t ticketRow_ = 0;
    int32_t ticketId_ = 0;
    int32_t packRow_ = 0;
    bool okEnabled_ = false;
    bool warning_ = false;
    std::u16string note_;
    std::array<int32_t, kPackCards> cards_{};
    Remembered kept_;
};

// Card modes.
inline constexpr int32_t kTurning = 0;
inline constexpr int32_t kFaceUp = 1;
inline constexpr int32_t kFaceDown = 2;

// A rarity kept to 1..4 (a row outside it shows as the nearest).
int32_t ClampRarity(int32_t rarity);
// A frame type kept to 0..3.
int32_t ClampFrame(int32_t frame);
// The picture file number of a rarity: 1, 2, 3 and 5.
int32_t RarityFileNumber(int32_t rarity);
// The turn-over effect of a rarity: 1605 .. 1608.
int32_t RevealEffectId(int32_t rarity);

// The result window's deal: ten places, dealt face down, turned one after
// another (card i starts its effect 1600 + 800 i ms after the deal, turns 50
// ms later and shows its face 667 ms after the effect started).
class RevealTimeline {
public:
    struct Effect {
        int32_t card = 0;
        int32_t effectId = 0;
        bool sound = false;  // its own sound (none inside a reveal-all)
    };
    // A new window: the reveal-all flag cleared.
    void Create();
    // The cards dealt: ids (0 past the count), rarities by id; face down,
    // nothing played, the reveal-all flag cleared.
    void Deal(const std::vector<int32_t>& ids, const std::function<int32_t(int32_t)>& rarityOf);
    // The timer moved on by ms; the effects that start now.
    std::vector<Effect> Advance(float ms);
    // Every card not yet started starts together next frame; true when the
    // one sound plays (false when everything was already revealed).
    bool RevealAll();
    // OK: true when it closes the window (everything revealed), else the
    // cards are revealed.
    bool Ok();

    bool AllRevealed() const { return revealAll_; }
    int32_t CardId(int32_t i) const { return cards_[static_cast<size_t>(i)].id; }
    int32_t Mode(int32_t i) const { return cards_[static_cast<size_t>(i)].mode; }
    bool Played(int32_t i) const { return cards_[static_cast<size_t>(i)].played; }
    int32_t SkipIndex() const { return skip_; }
    float CatchUp() const { return catchUp_; }
    float Timer() const { return timer_; }

private:
    struct Card {
        int32_t id = 0;
        int32_t rarity = 1;
        int32_t mode = kFaceDown;
        bool played = false;
    };
    std::array<Card, kResultCards> cards_{};
    float timer_ = 0;
    bool revealAll_ = false;
    int32_t skip_ = 0;
    float catchUp_ = 0;
};

}  // namespace iris_gacha
