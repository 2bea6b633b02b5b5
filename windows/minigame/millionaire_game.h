#pragma once
// The card minigame's table as the client mirrors it: every hand (by view
// seat), the pile on the table and the last play, the lighting of the cards
// the player may choose now, the selection that a play or trade sends, and
// the game's progress through the lobby's state, seat, deal, turn, play and
// rank messages. Plain C++: the card window draws it, tests drive it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A card's place on screen and its running tween (milliseconds).
struct CardSprite {
    float x = 0.0f;
    float y = 0.0f;
    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    float scale = 1.0f;
    float scaleFrom = 1.0f;
    float scaleTo = 1.0f;
    float scaleDuration = 0.0f;
    float rotation = 0.0f;
    uint32_t colour = 0xFFFFFFFF;  // ARGB
    float duration = 0.0f;
    float elapsed = 0.0f;
    float width = 48.0f;
    float height = 64.0f;

    bool IsMoving() const { return elapsed < duration; }
    // Jumps to (x, y) and ends any tween.
    void PlaceAt(float px, float py);
    // Moves from the current place to (tx, ty) over ms milliseconds.
    void TweenTo(float tx, float ty, float ms);
    void TweenScale(float to, float ms);
    void Advance(float ms);
};

struct MillionaireCard {
    CardSprite sprite;
    int8_t rank = 0;  // 1..13, -1 joker; 2 with suit -1 is a face-down card
    int8_t suit = 0;  // 0..3, -1 joker or face down
    int32_t lit = 1;
    int32_t hover = 0;
    int32_t selected = 0;
    std::string picture;

    bool IsJoker() const { return rank == -1 && suit == -1; }
    bool IsFaceDown() const { return rank == 2 && suit == -1; }
};

struct CardTriple {
    int8_t rank = 0;
    int8_t suit = 0;
    uint8_t used = 0;
    bool operator==(const CardTriple&) const = default;
};

struct TableCardSet {
    std::array<CardTriple, 4> entries{};
    int32_t Count() const;
    bool operator==(const TableCardSet&) const = default;
};

// The picture file of a card; a joker's face is picked by the roll (even or odd).
std::string MillionaireCardPicture(int8_t rank, int8_t suit, int32_t roll);
// Strength key: 3 weakest, then 4..13, ace 14, 2 15, joker 16.
int32_t MillionaireCardKey(int8_t rank);
// Ascending strength, equal ranks with the higher suit first.
bool MillionaireCardLess(const MillionaireCard& x, const MillionaireCard& y);

struct MillionaireEffectSlot {
    int32_t effectId = 0;  // 0 = free
    float x = 0.0f;
    float y = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    int32_t instance = -1;  // the running effect the slot shows, -1 when none started
    uint8_t flags = 1;      // cleared once the slot's node rate is set
};

// What plays the table's effects: start answers the running instance of an
// effect id (or -1), stop ends an instance, setNodeRate sets the time rate of
// every node of an instance. The card window installs the effect manager's;
// without one the slots only keep their times.
struct MillionaireEffectPlayer {
    int32_t (*start)(int32_t effectId) = nullptr;
    void (*stop)(int32_t instance) = nullptr;
    void (*setNodeRate)(int32_t instance, float rate) = nullptr;
};
void SetMillionaireEffectPlayer(const MillionaireEffectPlayer& player);

// One seat's labels and pictures on the table.
struct MillionaireSeatView {
    std::u16string name;
    std::u16string score = u"0";
    std::u16string cardCount;
    int32_t rankImage = 2224;  // the second picture's skin image
    uint32_t shown = 0;        // MillionaireSeatView::k* bits
    static constexpr uint32_t kName = 1, kScore = 2, kCount = 4, kIcon = 8, kRank = 16, kAll = 31;
};

struct MillionaireFinish {
    int32_t rank = 0;
    int32_t seat = 0;
};

// Fifteen values per view seat: rank picture, name, score, icon, card
// count and first hand card (x, y each), balloon centre x and top y, side.
struct MillionaireSeatLayout {
    int32_t rankX, rankY, nameX, nameY, scoreX, scoreY, iconX, iconY, countX, countY, handX, handY, balloonX,
        balloonY, side;
};

class CMillionaireGame {
public:
    static constexpr int32_t kSeats = 6;
    static constexpr int32_t kEffectSlots = 30;
    static constexpr float kTableCentreX = 320.0f;
    static constexpr float kTableCentreY = 240.0f;
    static constexpr float kSelectLift = 20.0f;
    // Button flags word of the card window.
    static constexpr uint32_t kBattleNumberShown = 0x20, kOkShown = 0x40, kCancelShown = 0x80, kSuitLockShown = 0x100,
                              kTradeTextShown = 0x200;
    // Effects of the table.
    static constexpr int32_t kPassEffect = 1500, kReversedEffect = 1504, kReadyEffect = 1508, kResultEffect = 1509,
                             kTurnEffect = 1512;
    // The result effect slows after its first second, a ready marker after two.
    static constexpr float kResultRateMs = 1000.0f, kResultNodeRate = 0.9999f;
    static constexpr float kReadyRateMs = 2000.0f, kReadyNodeRate = 0.99f;
    static constexpr int32_t kDealSound = 3551, kSelectSound = 3553, kPlaySound = 3554, kResultSound = 4015;

    static CMillionaireGame& GetInstance();

    // Rules.
    void BuildHand(int32_t seat, const int8_t* ranks, const int8_t* suits, int32_t count);
    void UpdatePlayableCards();
    int32_t IsSequenceSet(const TableCardSet& set) const;
    void AssignLockedJokerSuits();
    void LightTradeCards(uint32_t kind);
    // A left press at (x, y) in window coordinates: true when it met a lit card.
    bool ToggleCardAtCursor(float x, float y);
    bool CardAtCursor(float x, float y) const;
    std::optional<TableCardSet> CollectSelection() const;
    void LowerSelectedCards();
    void ResetSelection();
    void ClearHighlights();
    void ColourHand(int32_t seat, int32_t mode);
    int32_t ViewSeat(int32_t serverSeat) const;

    // Lobby events.
    void Reset();
    void OnGameState(int32_t state);
    void OnSeating(int32_t players, uint32_t ownSeat);
    void OnOwnHandDealt(const int8_t* ranks, const int8_t* suits, int32_t count);
    void OnPlayerInfo(int32_t cards, int32_t serverSeat, const std::u16string& name, uint32_t rankIcon, uint32_t score);
    // 0, or the error keys to log.
    std::vector<const char*> OnPlayerName(int32_t result, int32_t serverSeat, const std::u16string& name);
    void OnTurnStart(int32_t serverSeat, uint8_t kind, uint32_t flags);
    // The error key to log, or null.
    const char* OnPlayResult(int32_t result, int32_t serverSeat, uint32_t announcements, uint32_t cardsLeft,
                             const std::vector<int8_t>& ranks, const std::vector<int8_t>& suits);
    void OnPlayerRank(int32_t rank, int32_t serverSeat, uint32_t score);
    void OnTradeTurn(uint32_t done, uint32_t kind);
    const char* OnTradeResult(int32_t result);
    // The per-frame step of the card window (ms since the last frame).
    void Update(float ms);

    void SetSeatLayout(int32_t players);
    void LayoutHand(int32_t seat);
    void SetButtonFlag(uint32_t flag, bool on);
    void AddEffect(int32_t id, float x, float y, float ms);
    void StopEffectById(int32_t id);
    // An effect with an end still runs. The markers that stay until they are
    // stopped (turn, order, ready) never hold the deal or the result back.
    bool AnyTimedEffectRunning() const;
    bool EffectRunning(int32_t id) const;

    int32_t state = 0;
    int32_t playerCount = 0;
    int32_t battleNumber = 0;
    uint32_t ownSeat = 0;
    std::array<MillionaireFinish, kSeats> finishRanks{};
    std::vector<MillionaireFinish> finishOrder;
    std::array<std::vector<MillionaireCard>, kSeats> hands;
    std::vector<MillionaireCard> pile;
    std::array<MillionaireEffectSlot, kEffectSlots> effects{};
    std::array<MillionaireSeatLayout, kSeats> seatLayout{};
    TableCardSet selection;
    TableCardSet table;
    uint32_t ruleFlags = 0;
    int32_t myTurn = 0;
    int32_t clearing = 0;
    int32_t resultPending = 1;
    int32_t dealing = 0;
    int32_t finished = 0;
    int32_t runOnTable = 0;

    uint32_t buttonFlags = 0;
    std::array<MillionaireSeatView, kSeats> seats{};
    uint32_t randomSeed = 1;
    // The joined room's rules (bit 2: runs are recognised on the table).
    uint32_t roomRuleFlags = 0;
    // Set by the frame step when the result buttons come up (the window
    // opens the currency window then).
    int32_t resultShown = 0;
    // The result board and its buttons instead of the play buttons.
    int32_t resultButtons = 0;

private:
    bool MarkSequencePlays(int32_t target, int32_t jokers, int32_t n);
    void PlayMillionaireSound(int32_t id) const;
    // Stops the slot's running effect and frees the slot.
    static void ReleaseEffectSlot(MillionaireEffectSlot& slot);
    // The node rates of the result effect and the ready markers (frame step).
    void SlowMarkerEffects();
    int32_t NextRandom();
    void SortFinishOrder();
    void MoveCardToTable(MillionaireCard card, int32_t viewSeat, int32_t index, TableCardSet& played);
};
