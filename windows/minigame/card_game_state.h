#pragma once
// The card game's state as the lobby's card-game messages feed it: seats,
// phase, the own hand, the last play, the turn, the judged results and the
// time-count window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Card {
    uint8_t first = 0;
    uint8_t second = 0;
    bool operator==(const Card&) const = default;
};

struct CardSeat {
    std::u16string name;
    int16_t handSize = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t result = 0;
    uint32_t result2 = 0;
    uint32_t result3 = 0;
};

class CardGameState {
public:
    static constexpr int32_t kSeats = 8;
    static CardGameState& GetInstance();

    void SetSeatName(int16_t seat, const std::u16string& name);
    void SetPhase(int16_t phase) { phase_ = phase; }
    void SetPlayerCount(int16_t players, uint32_t own_seat) {
        players_ = players;
        ownSeat_ = own_seat;
    }
    void SetSeatPlayer(int16_t hand_size, int16_t seat, const std::u16string& name, uint32_t v1, uint32_t v2);
    void SetSeatResult(uint32_t value, int16_t seat, uint32_t v2, uint32_t v3);
    void OnExchangeResult(uint32_t flag, uint32_t kind);
    // A negative result resets the selection; -20 and -3 show their texts.
    void OnPlayResult(int32_t result);
    void SetHand(const uint8_t* first, int32_t count, const uint8_t* second);
    void OnPlay(uint32_t value, int16_t seat, uint32_t flags, uint32_t value2, const std::vector<Card>& cards);
    void SetTurn(int16_t seat, uint8_t byte, uint32_t flags);

    // The player's selection of hand cards, in order (at most four).
    bool Select(const Card& card);
    void ResetSelection() { selection_.clear(); }
    const std::vector<Card>& Selection() const { return selection_; }

    int16_t Phase() const { return phase_; }
    int16_t Players() const { return players_; }
    uint32_t OwnSeat() const { return ownSeat_; }
    const std::vector<Card>& Hand() const { return hand_; }
    const CardSeat* Seat(int16_t seat) const;
    const std::vector<Card>& LastPlay() const { return lastPlay_; }
    int16_t LastPlaySeat() const { return lastPlaySeat_; }
    int16_t TurnSeat() const { return turnSeat_; }
    uint32_t ExchangeFlag() const { return exchangeFlag_; }
    void Reset() { *this = CardGameState{}; }

private:
    CardSeat* SeatAt(int16_t seat);

    int16_t phase_ = 0;
    int16_t players_ = 0;
    uint32_t ownSeat_ = 0;
    std::array<CardSeat, kSeats> seats_{};
    std::vector<Card> hand_;
    std::vector<Card> selection_;
    std::vector<Card> lastPlay_;
    int16_t lastPlaySeat_ = -1;
    uint32_t lastPlayFlags_ = 0;
    int16_t turnSeat_ = -1;
    uint8_t turnByte_ = 0;
    uint32_t turnFlags_ = 0;
    uint32_t exchangeFlag_ = 0;
    uint32_t exchangeKind_ = 0;
};

// The time-count window (layout part "TIMECT"): open with its text, or
// closed. Its position is read from the settings store on the first opening
// ("regTimeCtWinPx"/"px", "regTimeCtWinPy"/"py"; -1 centres it).
struct TimeCountWindow {
    static constexpr int32_t kPositionUnread = -1024;
    bool open = false;
    std::u16string text;
    int32_t px = kPositionUnread;
    int32_t py = kPositionUnread;
    int32_t activations = 0;  // openings while already open
};
TimeCountWindow& GetTimeCountWindow();
// Opens the window, or activates it when it is open.
void OpenTimeCountWindow();
void SetTimeCountText(const std::u16string& text);
void CloseTimeCountWindow();
