/*
 * Keeps the card game's state in one shared object and the time-count window in a second one. The
 * setters mostly overwrite stored values as messages arrive, and readers fetch them later through
 * the accessors. The selection depends on the hand: a new hand, a negative play result or a
 * refused exchange empties it. The time-count window is only data here: opening and closing flip a
 * flag, while text and position survive a close.
 */
#include "windows/minigame/card_game_state.h"

#include "services/log/log_lines.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"

namespace {
constexpr size_t kMaxSelection = 4;
}  // namespace

CardGameState& CardGameState::GetInstance() {
    static CardGameState state;
    return state;
}

// Seats outside 0 to 7 give null, so the setters silently drop them.
CardSeat* CardGameState::SeatAt(int16_t seat) {
    return seat >= 0 && seat < kSeats ? &seats_[static_cast<size_t>(seat)] : nullptr;
}

const CardSeat* CardGameState::Seat(int16_t seat) const { return const_cast<CardGameState*>(this)->SeatAt(seat); }

void CardGameState::SetSeatName(int16_t seat, const std::u16string& name) {
    if (CardSeat* s = SeatAt(seat)) s->name = name;
}

void CardGameState::SetSeatPlayer(int16_t hand_size, int16_t seat, const std::u16string& name, uint32_t v1,
                                  uint32_t v2) {
    CardSeat* s = SeatAt(seat);
    if (s == nullptr) return;
    s->handSize = hand_size;
    s->name = name;
    s->value1 = v1;
    s->value2 = v2;
}

void CardGameState::SetSeatResult(uint32_t value, int16_t seat, uint32_t v2, uint32_t v3) {
    CardSeat* s = SeatAt(seat);
    if (s == nullptr) return;
    s->result = value;
    s->result2 = v2;
    s->result3 = v3;
}

void CardGameState::OnExchangeResult(uint32_t flag, uint32_t kind) {
    exchangeFlag_ = flag;
    exchangeKind_ = kind;
    // The flag arrives unsigned; 0xFFFFFFFF reads as -1 and counts as negative.
    if (static_cast<int32_t>(flag) < 0) ResetSelection();
}

void CardGameState::OnPlayResult(int32_t result) {
    if (result >= 0) return;
    ResetSelection();
    // Negating the result builds the text key: -20 looks up GAME_MINIGAME_ERRLOG_20.
    if (result == -20 || result == -3) {
        AddLogMessage(0, LookupTextF("GAME_MINIGAME_ERRLOG_%d", -result).c_str());
    }
}

// Both arrays must hold at least count bytes, paired by index; a count of zero leaves an empty
// hand.
void CardGameState::SetHand(const uint8_t* first, int32_t count, const uint8_t* second) {
    hand_.clear();
    for (int32_t i = 0; i < count; ++i) hand_.push_back({first[i], second[i]});
    ResetSelection();
}

void CardGameState::OnPlay(uint32_t, int16_t seat, uint32_t flags, uint32_t, const std::vector<Card>& cards) {
    lastPlaySeat_ = seat;
    lastPlayFlags_ = flags;
    lastPlay_ = cards;
}

void CardGameState::SetTurn(int16_t seat, uint8_t byte, uint32_t flags) {
    turnSeat_ = seat;
    turnByte_ = byte;
    turnFlags_ = flags;
}

bool CardGameState::Select(const Card& card) {
    if (selection_.size() >= kMaxSelection) return false;
    selection_.push_back(card);
    return true;
}

TimeCountWindow& GetTimeCountWindow() {
    static TimeCountWindow window;
    return window;
}

void OpenTimeCountWindow() {
    TimeCountWindow& w = GetTimeCountWindow();
    if (w.open) {
        ++w.activations;
        return;
    }
    // px alone marks both coordinates as unread. A stored -1 differs from the marker, so it is not
    // read again.
    if (w.px == TimeCountWindow::kPositionUnread) {
        constexpr int32_t kCentred = -1;
        w.px = ReadSettingInt("regTimeCtWinPx", "px", kCentred);
        w.py = ReadSettingInt("regTimeCtWinPy", "py", kCentred);
    }
    w.open = true;
}

void SetTimeCountText(const std::u16string& text) { GetTimeCountWindow().text = text; }

void CloseTimeCountWindow() { GetTimeCountWindow().open = false; }
