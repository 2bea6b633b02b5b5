// The card game's progress as the lobby reports it: states, seating, the
// deal, names, turns, plays and passes, ranks and trades; the table's
// effects and the per-frame steps of the card window.
#include <algorithm>
#include <cmath>
#include <string>

#include "media/sound_se.h"
#include "services/task_roots.h"
#include "windows/minigame/millionaire_game.h"

namespace millionaire_game {
namespace {

constexpr float kForever = 18000000.0f;
constexpr float kDealMs = 200.0f;
constexpr float kToTableMs = 2000.0f;
constexpr float kHandStep = 14.0f;
constexpr float kHandScale = 0.75f;
constexpr int32_t kDeckSize = 54;
constexpr int32_t kMaxHand = 27;
constexpr size_t kNameChars = 19;

// Seats of five and six players; smaller tables replace their first seats.
constexpr MillionaireSeatLayout kSixSeats[6] = {
    {120, 420, 120, 440, 140, 400, 120, 400, 184, 419, 270, 400, 320, 310, 1},
    {40, 260, 40, 280, 60, 240, 40, 240, 104, 259, 60, 330, 150, 330, 2},
    {40, 50, 40, 70, 60, 30, 40, 30, 104, 49, 60, 120, 150, 110, 2},
    {420, 50, 420, 70, 440, 30, 420, 30, 484, 49, 380, 60, 320, 110, 3},
    {500, 200, 500, 220, 520, 180, 500, 180, 564, 199, 580, 150, 470, 110, 0},
    {500, 400, 500, 420, 520, 380, 500, 380, 564, 399, 580, 330, 470, 300, 0},
};
constexpr MillionaireSeatLayout kTwoSeats[2] = {
    {40, 380, 40, 400, 60, 360, 40, 360, 104, 379, 185, 400, 100, 290, 1},
    {500, 50, 500, 70, 520, 30, 500, 30, 564, 49, 480, 60, 550, 110, 3},
};
constexpr MillionaireSeatLayout kThreeSeats[3] = {
    {30, 420, 30, 440, 50, 400, 30, 400, 94, 419, 184, 400, 160, 300, 1},
    {100, 50, 100, 70, 120, 30, 100, 30, 164, 49, 60, 104, 160, 110, 2},
    {420, 50, 420, 70, 440, 30, 420, 30, 484, 49, 580, 326, 480, 110, 3},
};
constexpr MillionaireSeatLayout kFourSeats[4] = {
    {100, 420, 103, 440, 120, 400, 100, 400, 164, 419, 250, 400, 160, 330, 1},
    {50, 70, 50, 90, 70, 50, 50, 50, 114, 69, 60, 146, 160, 120, 2},
    {460, 50, 460, 70, 480, 30, 460, 30, 524, 49, 390, 60, 480, 110, 3},
    {520, 370, 520, 390, 540, 350, 520, 350, 584, 369, 580, 320, 480, 280, 0},
};

struct HandDirection {
    float dx;
    float dy;
    float rotation;
};

HandDirection DirectionOf(int32_t seat, int32_t players) {
    switch (seat) {
        case 0: return {kHandStep, 0, 0};
        case 1: return players == 2 ? HandDirection{-kHandStep, 0, 180} : HandDirection{0, kHandStep, 270};
        case 2:
            if (players == 3) return {0, -kHandStep, 90};
            if (players == 4) return {-kHandStep, 0, 180};
            return {0, kHandStep, 270};
        case 3: return players == 4 ? HandDirection{0, -kHandStep, 90} : HandDirection{-kHandStep, 0, 180};
        default: return {0, -kHandStep, 90};
    }
}

std::u16string Number16(int64_t value) {
    const std::string s = std::to_string(value);
    return {s.begin(), s.end()};
}

MillionaireCard FaceDownCard(int32_t roll) {
    MillionaireCard c;
    c.rank = 2;
    c.suit = -1;
    c.picture = MillionaireCardPicture(c.rank, c.suit, roll);
    return c;
}

MillionaireEffectPlayer& EffectPlayer() {
    static MillionaireEffectPlayer player;
    return player;
}

// Dealt cards fly from the table's centre to the places they were laid at.
void FlyInFromCentre(std::vector<MillionaireCard>& hand) {
    for (MillionaireCard& c : hand) {
        const float tx = c.sprite.x;
        const float ty = c.sprite.y;
        c.sprite.PlaceAt(CMillionaireGame::kTableCentreX, CMillionaireGame::kTableCentreY);
        c.sprite.TweenTo(tx, ty, kDealMs);
    }
}

}  // namespace
}  // namespace millionaire_game

using namespace millionaire_game;

void CardSprite::PlaceAt(float px, float py) {
    x = fromX = toX = px;
    y = fromY = toY = py;
    duration = elapsed = 0.0f;
}

void CardSprite::TweenTo(float tx, float ty, float ms) {
    fromX = x;
    fromY = y;
    toX = tx;
    toY = ty;
    duration = ms;
    elapsed = 0.0f;
    if (ms <= 0.0f) PlaceAt(tx, ty);
}

void CardSprite::TweenScale(float to, float ms) {
    scaleFrom = scale;
    scaleTo = to;
    scaleDuration = ms;
    if (ms <= 0.0f) scale = to;
}

void CardSprite::Advance(float ms) {
    if (IsMoving()) {
        elapsed = std::min(duration, elapsed + ms);
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        x = fromX + (toX - fromX) * t;
        y = fromY + (toY - fromY) * t;
    }
    if (scaleDuration > 0.0f) {
        const float step = std::min(ms, scaleDuration);
        scale += (scaleTo - scale) * (step / scaleDuration);
        scaleDuration -= step;
        if (scaleDuration <= 0.0f) scale = scaleTo;
    }
}

CMillionaireGame& CMillionaireGame::GetInstance() {
    static CMillionaireGame game;
    return game;
}

int32_t CMillionaireGame::NextRandom() {
    randomSeed = randomSeed * 1103515245u + 12345u;
    return static_cast<int32_t>((randomSeed >> 16) & 0x7FFF);
}

void CMillionaireGame::PlayMillionaireSound(int32_t id) const {
    if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(id, 0, 1.0f, 0.0f);
}

void CMillionaireGame::SetButtonFlag(uint32_t flag, bool on) {
    if (on) {
        buttonFlags |= flag;
    } else {
        buttonFlags &= ~flag;
    }
}

void SetMillionaireEffectPlayer(const MillionaireEffectPlayer& player) { EffectPlayer() = player; }

void CMillionaireGame::ReleaseEffectSlot(MillionaireEffectSlot& slot) {
    if (slot.instance >= 0 && EffectPlayer().stop != nullptr) EffectPlayer().stop(slot.instance);
    slot = MillionaireEffectSlot{};
}

void CMillionaireGame::AddEffect(int32_t id, float x, float y, float ms) {
    for (MillionaireEffectSlot& slot : effects) {
        if (slot.effectId != 0) continue;
        const int32_t instance = EffectPlayer().start != nullptr ? EffectPlayer().start(id) : -1;
        slot = {id, x, y, ms, 0.0f, instance, 1};
        return;
    }
}

void CMillionaireGame::StopEffectById(int32_t id) {
    for (MillionaireEffectSlot& slot : effects) {
        if (slot.effectId == id) ReleaseEffectSlot(slot);
    }
}

void CMillionaireGame::SlowMarkerEffects() {
    const auto setRate = EffectPlayer().setNodeRate;
    const bool result = EffectRunning(kResultEffect);
    for (MillionaireEffectSlot& slot : effects) {
        if (result && slot.effectId == kResultEffect && slot.elapsed >= kResultRateMs) {
            if (setRate != nullptr && slot.instance >= 0) setRate(slot.instance, kResultNodeRate);
        } else if (!result && slot.effectId == kReadyEffect && slot.flags != 0 && slot.elapsed >= kReadyRateMs) {
            if (setRate != nullptr && slot.instance >= 0) setRate(slot.instance, kReadyNodeRate);
            slot.flags = 0;
        }
    }
}

bool CMillionaireGame::AnyTimedEffectRunning() const {
    return std::any_of(effects.begin(), effects.end(),
                       [](const MillionaireEffectSlot& s) { return s.effectId != 0 && s.duration < kForever; });
}

bool CMillionaireGame::EffectRunning(int32_t id) const {
    return std::any_of(effects.begin(), effects.end(), [id](const MillionaireEffectSlot& s) { return s.effectId == id; });
}

void CMillionaireGame::Reset() {
    for (MillionaireEffectSlot& slot : effects) ReleaseEffectSlot(slot);
    const uint32_t seed = randomSeed;
    const uint32_t rules = roomRuleFlags;
    *this = CMillionaireGame{};
    randomSeed = seed;
    roomRuleFlags = rules;
    SetSeatLayout(6);
}

void CMillionaireGame::SetSeatLayout(int32_t players) {
    for (size_t i = 0; i < seatLayout.size(); ++i) seatLayout[i] = kSixSeats[i];
    const MillionaireSeatLayout* small = players == 2 ? kTwoSeats : players == 3 ? kThreeSeats : players == 4 ? kFourSeats : nullptr;
    for (int32_t i = 0; small != nullptr && i < players; ++i) seatLayout[static_cast<size_t>(i)] = small[i];
}

void CMillionaireGame::LayoutHand(int32_t seat) {
    if (seat < 0 || seat >= kSeats) return;
    std::vector<MillionaireCard>& hand = hands[static_cast<size_t>(seat)];
    const MillionaireSeatLayout& at = seatLayout[static_cast<size_t>(seat)];
    const HandDirection dir = DirectionOf(seat, playerCount);
    const auto size = static_cast<int32_t>(hand.size());
    const bool twoRows = playerCount > 4 && seat != 0 && seat != 3;
    const int32_t firstRow = twoRows ? (size + 1) / 2 : size;
    for (int32_t i = 0; i < size; ++i) {
        float x = static_cast<float>(at.handX);
        float y = static_cast<float>(at.handY);
        int32_t step = i;
        if (i >= firstRow) {
            step = i - firstRow;
            const bool left = seat == 1 || seat == 2;
            x += left ? -24.0f : 24.0f;
            y += left ? 6.0f : -6.0f;
        }
        MillionaireCard& c = hand[static_cast<size_t>(i)];
        c.sprite.PlaceAt(x + dir.dx * static_cast<float>(step), y + dir.dy * static_cast<float>(step));
        c.sprite.scale = c.sprite.scaleTo = kHandScale;
        c.sprite.scaleDuration = 0.0f;
        c.sprite.rotation = dir.rotation;
        c.sprite.colour = 0xFFFFFFFF;
    }
}

void CMillionaireGame::OnGameState(int32_t newState) {
    switch (newState) {
        case 2:
            battleNumber = 0;
            SetButtonFlag(kOkShown, true);
            break;
        case 3:
            resultPending = 1;
            finished = 0;
            for (MillionaireSeatView& seat : seats) seat.shown = 0;
            ++battleNumber;
            buttonFlags = kBattleNumberShown;
            StopEffectById(kReadyEffect);
            resultButtons = 0;
            break;
        case 4:
            pile.clear();
            break;
        case 6:
            StopEffectById(kReversedEffect);
            StopEffectById(kTurnEffect);
            dealing = 1;
            myTurn = 0;
            break;
        case 7:
            // The game is over: the endless turn and order markers stop, or
            // the result would wait for them for hours.
            StopEffectById(kTurnEffect);
            StopEffectById(kReversedEffect);
            battleNumber = 0;
            SetButtonFlag(kSuitLockShown, false);
            SetButtonFlag(kBattleNumberShown, false);
            if (!AnyTimedEffectRunning()) {
                AddEffect(kResultEffect, kTableCentreX, kTableCentreY, 3000.0f);
                dealing = 0;
            } else {
                dealing = 1;  // the frame step starts the result once the table is quiet
            }
            resultButtons = 1;
            pile.clear();
            for (std::vector<MillionaireCard>& hand : hands) hand.clear();
            break;
        default:
            break;
    }
    if (newState >= 2 && newState <= 7) state = newState;
}

void CMillionaireGame::OnSeating(int32_t players, uint32_t own) {
    playerCount = std::clamp(players, 0, kSeats);
    ownSeat = own;
    if (state != 2 && state != 3) return;
    SetSeatLayout(playerCount);
    const int32_t cards = playerCount > 0 ? kDeckSize / playerCount : 0;
    for (int32_t seat = 0; seat < playerCount; ++seat) {
        std::vector<MillionaireCard>& hand = hands[static_cast<size_t>(seat)];
        hand.clear();
        for (int32_t i = 0; i < cards; ++i) hand.push_back(FaceDownCard(0));
        LayoutHand(seat);
    }
}

void CMillionaireGame::OnOwnHandDealt(const int8_t* ranks, const int8_t* suits, int32_t count) {
    BuildHand(0, ranks, suits, std::clamp(count, 0, kMaxHand));
    LayoutHand(0);
    if (state == 3) FlyInFromCentre(hands[0]);
    for (MillionaireCard& c : hands[0]) c.sprite.TweenScale(1.0f, kDealMs);
}

void CMillionaireGame::OnPlayerInfo(int32_t cards, int32_t serverSeat, const std::u16string& name, uint32_t rankIcon,
                                    uint32_t score) {
    const int32_t v = ViewSeat(serverSeat);
    if (v < 0 || v >= kSeats) return;
    if (v != 0) {
        std::vector<MillionaireCard>& hand = hands[static_cast<size_t>(v)];
        hand.clear();
        for (int32_t i = 0; i < std::clamp(cards, 0, kDeckSize); ++i) hand.push_back(FaceDownCard(0));
        LayoutHand(v);
        if (state == 3) FlyInFromCentre(hand);
    }
    MillionaireSeatView& seat = seats[static_cast<size_t>(v)];
    seat.name = name.substr(0, kNameChars);
    seat.score = Number16(score);
    seat.cardCount = Number16(cards);
    seat.rankImage = 2224 + static_cast<int32_t>(rankIcon);
    seat.shown |= MillionaireSeatView::kName | MillionaireSeatView::kScore | MillionaireSeatView::kCount |
                  MillionaireSeatView::kIcon | MillionaireSeatView::kRank;
    if (!dealing) PlayMillionaireSound(kDealSound);
}

std::vector<const char*> CMillionaireGame::OnPlayerName(int32_t result, int32_t serverSeat, const std::u16string& name) {
    switch (result) {
        case 0: break;
        case -24: return {"GAME_MINIGAME_ERRLOG_2", "GAME_MINIGAME_ERRLOG_24"};
        case -22: return {"GAME_MINIGAME_ERRLOG_22"};
        case -20: return {"GAME_MINIGAME_ERRLOG_20"};
        case -2: return {"GAME_MINIGAME_ERRLOG_2"};
        default: return {};
    }
    const int32_t v = ViewSeat(serverSeat);
    if (v < 0 || v >= kSeats) return {};
    MillionaireSeatView& seat = seats[static_cast<size_t>(v)];
    seat.name = name.substr(0, kNameChars);
    seat.shown |= MillionaireSeatView::kName;
    if (state == 7) {
        const MillionaireSeatLayout& at = seatLayout[static_cast<size_t>(v)];
        AddEffect(kReadyEffect, static_cast<float>(at.nameX - 40), static_cast<float>(at.nameY + 8), kForever);
        if (v == 0) {
            SetButtonFlag(kOkShown, false);
            SetButtonFlag(kCancelShown, false);
        }
    }
    return {};
}

void CMillionaireGame::OnTurnStart(int32_t serverSeat, uint8_t kind, uint32_t flags) {
    const int32_t v = ViewSeat(serverSeat);
    ruleFlags = flags;
    if (flags & 2) AssignLockedJokerSuits();
    if (flags & 1) {
        if (!EffectRunning(kReversedEffect)) AddEffect(kReversedEffect, kTableCentreX + 120.0f, kTableCentreY, kForever);
    } else {
        StopEffectById(kReversedEffect);
    }
    if (kind == 0) {
        SetButtonFlag(kSuitLockShown, (flags & 2) != 0);
        if (v == 0) {
            SetButtonFlag(kOkShown, true);
            SetButtonFlag(kCancelShown, !pile.empty());
            myTurn = 1;
        } else {
            SetButtonFlag(kOkShown | kCancelShown, false);
            myTurn = 0;
        }
    } else if (kind == 1) {
        SetButtonFlag(kSuitLockShown | kOkShown | kCancelShown, false);
        myTurn = v == 0 ? 1 : 0;
        clearing = 1;
        for (MillionaireCard& c : pile) c.selected = 1;
        LowerSelectedCards();
        selection = TableCardSet{};
        table = TableCardSet{};
        runOnTable = 0;
    }
    StopEffectById(kTurnEffect);
    if (v >= 0 && v < kSeats) {
        const MillionaireSeatLayout& at = seatLayout[static_cast<size_t>(v)];
        AddEffect(kTurnEffect, static_cast<float>(at.nameX + 100), static_cast<float>(at.nameY - 20), kForever);
    }
    UpdatePlayableCards();
    ColourHand(0, finished ? 4 : 1);
}

void CMillionaireGame::MoveCardToTable(MillionaireCard card, int32_t viewSeat, int32_t index, TableCardSet& played) {
    const bool own = viewSeat == 0;
    const float x = kTableCentreX + (own ? 0.0f : -30.0f) + 20.0f * static_cast<float>(index);
    const float y = kTableCentreY + static_cast<float>(NextRandom() % (own ? 50 : 20));
    card.selected = 0;
    card.lit = 1;
    card.sprite.rotation = 0.0f;
    card.sprite.colour = 0xFFFFFFFF;
    card.sprite.TweenTo(x, y, kToTableMs);
    card.sprite.TweenScale(1.0f, kDealMs);
    played.entries[static_cast<size_t>(index)] = {card.rank, card.suit, 1};
    pile.push_back(std::move(card));
}

const char* CMillionaireGame::OnPlayResult(int32_t result, int32_t serverSeat, uint32_t announcements,
                                           uint32_t cardsLeft, const std::vector<int8_t>& ranks,
                                           const std::vector<int8_t>& suits) {
    static constexpr int32_t kAnnouncements[6] = {1507, 1505, 1501, 1506, 1502, 1503};
    static constexpr float kAnnouncementMs[6] = {2000, 2000, 2000, 4000, 1200, 1200};
    int32_t bits = 0;
    for (int32_t b = 0; b < 6; ++b) bits += (announcements >> b) & 1;
    float x = kTableCentreX - 50.0f * static_cast<float>(bits - 1);
    for (int32_t b = 0; b < 6; ++b) {
        if (!((announcements >> b) & 1)) continue;
        AddEffect(kAnnouncements[b], x, kTableCentreY - 70.0f, kAnnouncementMs[b]);
        x += 100.0f;
    }
    const int32_t v = ViewSeat(serverSeat);
    if (result == 0 && v >= 0 && v < kSeats) {
        std::vector<MillionaireCard>& hand = hands[static_cast<size_t>(v)];
        const int32_t count = std::min<int32_t>({static_cast<int32_t>(ranks.size()), static_cast<int32_t>(suits.size()), 4});
        TableCardSet played;
        int32_t placed = 0;
        if (v == 0) {
            const auto jokersPlayed = std::count(ranks.begin(), ranks.begin() + count, int8_t{-1});
            std::vector<size_t> jokerIdx;
            for (size_t i = 0; i < hand.size(); ++i) {
                if (hand[i].IsJoker()) jokerIdx.push_back(i);
            }
            std::vector<bool> taken(hand.size(), false);
            for (int32_t p = 0; p < count; ++p) {
                const int8_t rank = ranks[static_cast<size_t>(p)];
                const int8_t suit = suits[static_cast<size_t>(p)];
                if (rank == -1 && jokersPlayed == 1 && jokerIdx.size() == 2) {
                    taken[hand[jokerIdx[0]].selected ? jokerIdx[0] : jokerIdx[1]] = true;
                    continue;
                }
                for (size_t i = 0; i < hand.size(); ++i) {
                    if (taken[i] || hand[i].rank != rank || hand[i].suit != suit) continue;
                    taken[i] = true;
                    break;
                }
            }
            std::vector<MillionaireCard> kept;
            std::vector<MillionaireCard> leaving;
            for (size_t i = 0; i < hand.size(); ++i) (taken[i] ? leaving : kept).push_back(std::move(hand[i]));
            hand = std::move(kept);
            for (MillionaireCard& c : leaving) MoveCardToTable(std::move(c), v, placed++, played);
        } else {
            for (int32_t p = 0; p < count; ++p) {
                const auto it = std::find_if(hand.begin(), hand.end(), [](const MillionaireCard& c) { return c.IsFaceDown(); });
                if (it == hand.end()) break;
                MillionaireCard card = std::move(*it);
                hand.erase(it);
                card.rank = ranks[static_cast<size_t>(p)];
                card.suit = suits[static_cast<size_t>(p)];
                card.picture = MillionaireCardPicture(card.rank, card.suit, NextRandom());
                MoveCardToTable(std::move(card), v, placed++, played);
            }
        }
        if ((roomRuleFlags & 4) && IsSequenceSet(played)) runOnTable = 1;
        table = played;
        ResetSelection();
        SetButtonFlag(kOkShown | kCancelShown, false);
        seats[static_cast<size_t>(v)].cardCount = Number16(cardsLeft);
        PlayMillionaireSound(kPlaySound);
        return nullptr;
    }
    ResetSelection();
    if (result == 1) {
        SetButtonFlag(kOkShown | kCancelShown, false);
        if (v >= 0 && v < kSeats) {
            const MillionaireSeatLayout& at = seatLayout[static_cast<size_t>(v)];
            AddEffect(kPassEffect, static_cast<float>(at.nameX + 100), static_cast<float>(at.nameY - 30), 1000.0f);
        }
        for (MillionaireCard& c : pile) c.sprite.TweenTo(c.sprite.toX, c.sprite.toY, kToTableMs);
        return nullptr;
    }
    switch (result) {
        case -23: return "GAME_MINIGAME_ERRLOG_23";
        case -20: return "GAME_MINIGAME_ERRLOG_20";
        case -4: return "GAME_MINIGAME_ERRLOG_4";
        default: return nullptr;
    }
}

void CMillionaireGame::SortFinishOrder() {
    finishOrder.clear();
    for (int32_t v = 0; v < std::min(playerCount, kSeats); ++v) finishOrder.push_back(finishRanks[static_cast<size_t>(v)]);
    std::stable_sort(finishOrder.begin(), finishOrder.end(), [](const MillionaireFinish& a, const MillionaireFinish& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.seat < b.seat;
    });
}

void CMillionaireGame::OnPlayerRank(int32_t rank, int32_t serverSeat, uint32_t score) {
    const int32_t v = ViewSeat(serverSeat);
    if (v < 0 || v >= kSeats) return;
    finishRanks[static_cast<size_t>(v)] = {rank, v};
    SortFinishOrder();
    MillionaireSeatView& seat = seats[static_cast<size_t>(v)];
    seat.shown |= MillionaireSeatView::kName | MillionaireSeatView::kScore | MillionaireSeatView::kIcon |
                  MillionaireSeatView::kRank;
    if (state == 4 || state == 5) {
        seat.score = Number16(score);
        seat.rankImage = 2229;
        if (v == 0) finished = 1;
    } else {
        seat.rankImage = 2224 + rank;
    }
    ColourHand(v, 4);
}

void CMillionaireGame::OnTradeTurn(uint32_t done, uint32_t kind) {
    if (done == 0) {
        LightTradeCards(kind);
        return;
    }
    SetButtonFlag(kOkShown, false);
    ResetSelection();
    ClearHighlights();
}

const char* CMillionaireGame::OnTradeResult(int32_t result) {
    if (result < 0) {
        ResetSelection();
        if (result == -20) return "GAME_MINIGAME_ERRLOG_20";
        if (result == -3) return "GAME_MINIGAME_ERRLOG_3";
        return nullptr;
    }
    SetButtonFlag(kOkShown | kCancelShown, false);
    myTurn = 0;
    return nullptr;
}

void CMillionaireGame::Update(float ms) {
    for (std::vector<MillionaireCard>& hand : hands) {
        for (MillionaireCard& c : hand) c.sprite.Advance(ms);
    }
    for (MillionaireCard& c : pile) c.sprite.Advance(ms);
    for (MillionaireEffectSlot& slot : effects) {
        if (slot.effectId == 0) continue;
        slot.elapsed += ms;
        if (slot.elapsed >= slot.duration) ReleaseEffectSlot(slot);
    }
    if (clearing && std::none_of(pile.begin(), pile.end(), [](const MillionaireCard& c) { return c.sprite.IsMoving(); })) {
        pile.erase(std::remove_if(pile.begin(), pile.end(), [](const MillionaireCard& c) { return c.selected != 0; }),
                   pile.end());
        clearing = 0;
        if (myTurn) {
            SetButtonFlag(kOkShown, true);
            SetButtonFlag(kCancelShown, !pile.empty());
        }
    }
    if (state == 7) {
        SlowMarkerEffects();
        if (dealing && !AnyTimedEffectRunning()) {
            AddEffect(kResultEffect, kTableCentreX, kTableCentreY, 3000.0f);
            dealing = 0;
        }
        if (!dealing && !EffectRunning(kResultEffect) && resultPending) {
            SetButtonFlag(kOkShown | kCancelShown, true);
            resultShown = 1;
            PlayMillionaireSound(kResultSound);
            resultPending = 0;
        }
    } else if (dealing && !AnyTimedEffectRunning()) {
        dealing = 0;
        if (state == 4) PlayMillionaireSound(kDealSound);
    }
}
