#pragma once
// The own player: the one character the user controls. It keeps what only
// the own character receives (stat block, skill lists, counters, in-use
// partner items), reports its moves to the game server, walks with
// collision against the ground cells and the castle and garden models, and
// follows click-to-move routes node by node.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chara/chara_world.h"
#include "chara/player.h"

struct dxOrientedBox;

// The own player's look as received at game entry.
struct MyPlayerLook {
    uint8_t a = 0, b = 0, c = 0;
    int16_t d = 0, e = 0;
    uint8_t f = 0;
    int16_t g = 0;
    uint8_t h = 0;
    uint8_t trailing[3] = {0, 0, 0};
};

// The own character's skills by kind (0..8, 100 each) with their levels and
// two further bytes, and the skills its in-use partners grant.
struct LearnedSkillTable {
    static constexpr int32_t kKinds = 9;
    static constexpr int32_t kPerKind = 100;
    struct PartnerSkill {
        int32_t skillId;
        int32_t value;
        int32_t slot;
    };
    std::array<std::array<uint16_t, kPerKind>, kKinds> ids{};
    std::array<std::array<uint8_t, kPerKind>, kKinds> levels{};
    std::array<std::array<uint8_t, kPerKind>, kKinds> second{};
    std::array<std::array<uint8_t, kPerKind>, kKinds> third{};
    std::array<int32_t, kKinds> kindValues{};
    bool has990 = false;
    bool has991 = false;
    std::vector<PartnerSkill> partnerSkills;

    // The skill is listed in a kind at the level byte (at least that level,
    // compared as signed bytes, when orHigher is 1), or a partner grants it
    // at exactly that level.
    bool HasSkill(int32_t skillId, int32_t level, int32_t orHigher) const;
    // The skill is listed in a kind or granted by a partner, at any level.
    bool KnowsSkill(int32_t skillId) const;
    void Clear();
    // Empties one kind's ids and bytes.
    void ClearKind(size_t kind);
};

// The own player's counters block: 32 words the server fills (loads and
// their limits in tenths, gold and further amounts as 64-bit pairs, low
// word first); the shops, the warehouses and the status windows read it.
class HoldingsBlock {
public:
    static constexpr int32_t kWords = 32;
    int32_t Word(int32_t index) const {
        return index >= 0 && index < kWords ? words_[static_cast<size_t>(index)] : 0;
    }
    void SetWord(int32_t index, int32_t value) {
        if (index >= 0 && index < kWords) words_[static_cast<size_t>(index)] = value;
    }
    // The 64-bit value of words index (low half) and index + 1 (high half);
    // 0 when the pair does not lie inside the block.
    int64_t Pair(int32_t index) const;
    // Stores a 64-bit value as words index and index + 1; a pair outside
    // the block changes nothing.
    void SetPair(int32_t index, int64_t value);
    // The sum of words first..last (inclusive), without overflow.
    int64_t Sum(int32_t first, int32_t last) const;
    void Clear() { words_.fill(0); }

private:
    std::array<int32_t, kWords> words_{};
};

// One entry of the own player's bonus list: the bonus id, the item it came
// with and the server's two values.
struct BonusEntry {
    uint32_t id = 0;
    uint32_t itemId = 0;
    uint32_t valueC = 0;
    uint32_t valueD = 0;
    bool operator==(const BonusEntry&) const = default;
};

// A collision box of a model as the slide test uses it.
struct SlideBox {
    const dxOrientedBox* box;
    int32_t tag;
};

// The action rules' part of the own player's frame: what runs on arrival
// after an approach move, and what runs every frame (a reserved skill or a
// continued attack). The input task installs them.
struct MyPlayerInputHooks {
    std::function<void()> arrived;
    std::function<void()> eachFrame;
};
MyPlayerInputHooks& GetMyPlayerInputHooks();

class CMyPlayerChara : public CPlayer {
public:
    static constexpr uint32_t kMoveReportMs = 600;

    CMyPlayerChara();
    ~CMyPlayerChara() override;

    MyPlayerLook& Look() { return look_; }
    const MyPlayerLook& Look() const { return look_; }
    // The two 32-bit own-player values and the byte of the entry record.
    void SetEntryValues(uint32_t a, uint32_t b, uint8_t c) {
        entryValueA_ = a;
        entryValueB_ = b;
        entryByte_ = c;
    }
    uint32_t GetEntryValueA() const { return entryValueA_; }
    uint32_t GetEntryValueB() const { return entryValueB_; }
    uint8_t GetEntryByte() const { return entryByte_; }
    void SetLastSentCell(int32_t x, int32_t y) {
        lastSentCellX_ = x;
        lastSentCellY_ = y;
    }
    int32_t GetLastSentCellX() const { return lastSentCellX_; }
    int32_t GetLastSentCellY() const { return lastSentCellY_; }
    void SetInRange(bool inRange, bool nearFlag) { SetRangeFlags(inRange, nearFlag, true); }

    // ---- overrides ----
    void InitState() override;
    void FrameUpdate(float seconds) override;
    void ReturnToIdle() override;
    bool CanAct() const override;
    void CancelAction() override;
    void ClearItemUse() override;
    void OnRemove() override;
    void EndAction() override;
    bool IsFollowingRoute() const override { return following_ != 0; }
    void UpdateControl() override;
    bool UpdateMove(float seconds) override;
    bool UpdateSlide(float seconds, bool wholeStep) override;
    void ProcessReservedAction() override;
    void ApplyHeightOffset() override;
    void CollectStateTexts(const std::array<uint32_t, kStatusWords>& oldWords,
                           const std::array<uint32_t, kStatusWords>& newWords) override;
    void ContinueRoute(bool dropFirst) override;
    // Runs the action reserved before the move (the action rules carry it out).
    virtual void UpdateInputState();

    // ---- cast timer ----
    void StartCastTimer(int32_t durationMs);
    int32_t GetCastDuration() const { return castDuration_; }
    // (now - start) / duration, unclamped; 1.0 without a duration.
    float GetCastProgress() const;

    // ---- own data ----
    using StatBlock = std::array<std::array<uint16_t, 8>, 3>;
    const StatBlock& GetStatBlock() const { return statBlock_; }
    // Copies count values into each array; a count above 8 is cut to 8.
    void SetStatBlock(const uint16_t* a, int32_t countA, const uint16_t* b, int32_t countB, const uint16_t* c,
                      int32_t countC);
    // From a 38-byte record of little-endian 16-bit words.
    void SetStatusValues(const uint8_t* record, size_t size);
    uint16_t GetStatusValue(int32_t index) const;
    // The same values in order (run speed first) as 16-bit values; those
    // past count keep theirs.
    void SetStatusValues(const uint16_t* values, int32_t count);
    LearnedSkillTable& GetSkillList() { return skills_; }
    const LearnedSkillTable& GetSkillList() const { return skills_; }
    void SetSkillList(const uint16_t* ids, const uint8_t* levels, const uint8_t* second, const uint8_t* third,
                      int32_t count, int32_t type, int32_t kindValue);
    void SetSkillKind(int32_t kind, const uint16_t* ids, const uint8_t* levels, int32_t count);
    void SetSkillLevel(int32_t kind, int32_t skillId, uint8_t level);
    bool HasKindSkill991(int32_t itemKind) const { return skills_.has991 && itemKind >= 54 && itemKind <= 82; }
    bool HasKindSkill990(int32_t itemKind) const { return skills_.has990 && itemKind >= 93 && itemKind <= 117; }
    void SetInUseMode(int32_t mode) { inUseMode_ = mode; }
    int32_t GetInUseMode() const { return inUseMode_; }
    void SetInUseItem(int32_t index, int32_t serial);
    int32_t GetInUseItem(int32_t index) const { return index >= 0 && index < 4 ? inUse_[static_cast<size_t>(index)] : 0; }
    void RebuildPartnerSkillTable();
    // The in-use slot of the first partner triple with both values; -1 none.
    int32_t FindPartnerSkillSlot(int32_t skillId, int32_t value) const;
    void SetLongRangeState(uint8_t state) { longRange_ = state; }
    uint8_t GetLongRangeState() const { return longRange_; }
    uint8_t GetAttackRange(int32_t index) const { return attackRange_[static_cast<size_t>(index & 1)]; }
    void SetAttackRange(int32_t index, uint8_t range) {
        if (index == 0 || index == 1) attackRange_[static_cast<size_t>(index)] = range;
    }
    void SetHeightOffsetMode(uint8_t mode);
    float GetHeightOffsetValue() const { return heightOffset_; }
    void SetLastCell(int32_t x, int32_t y) { lastCell_ = RouteCell{x, y}; }
    int32_t GetLastEventArea() const { return lastEventArea_; }
    void SetLastEventArea(int32_t eventId) { lastEventArea_ = eventId; }
    void SetTitleValue(int32_t value) { titleValue_ = value; }
    int32_t GetTitleValue() const { return titleValue_; }

    // ---- counters and shop values ----
    HoldingsBlock& GetHoldings() { return holdings_; }
    const HoldingsBlock& GetHoldings() const { return holdings_; }
    // The bonus list: adds the bonus, or replaces the one of its id.
    void SetBonus(const BonusEntry& bonus);
    void RemoveBonus(uint32_t id);
    const std::vector<BonusEntry>& GetBonusList() const { return bonuses_; }
    // The 64-bit shop value the NPC shop lists set.
    void SetShopValue(uint64_t value) { shopValue_ = value; }
    uint64_t GetShopValue() const { return shopValue_; }
    // The player shop's two state values and its flag.
    void SetShopState(uint16_t a, uint16_t b, uint8_t flag) {
        shopStateA_ = a;
        shopStateB_ = b;
        shopStateFlag_ = flag;
    }
    uint16_t GetShopStateA() const { return shopStateA_; }
    uint16_t GetShopStateB() const { return shopStateB_; }
    uint8_t GetShopStateFlag() const { return shopStateFlag_; }
    // The pet item (its serial, 0 without one) and its two values.
    void SetPetItemSerial(uint32_t serial) { petItemSerial_ = serial; }
    uint32_t GetPetItemSerial() const { return petItemSerial_; }
    void SetPetItemValues(uint32_t first, uint32_t second) { petItemValues_ = {first, second}; }
    const std::array<uint32_t, 2>& GetPetItemValues() const { return petItemValues_; }

    // ---- route following ----
    void StartRoute(RouteCell goal, bool goalFlag, bool confirm);
    void BeginFollowRoute();
    bool ShortcutRoute();
    void AdvanceWorldRoute(bool arrived);
    void StartWorldRoute();
    void StopRouteSearch(bool silent);
    int32_t GetRemainingRouteLength() const;
    const RouteList& GetRoute() const { return route_; }
    RouteCell GetGoalCell() const { return goal_; }

    // ---- collision ----
    static Vector3 PushOutOfBoxes(const Vector3& position, const Vector3& previous, const Vector3& direction,
                                  float speed, float seconds, const std::vector<SlideBox>& boxes, float scale);
    static bool IsBlockedByCharacter(const Vector3& position, float groundHeight, const std::vector<SlideBox>& boxes,
                                     float scale);

private:
    void ForgetReservedTarget();
    void ReportPosition();
    void CheckArea();
    void ArriveAt(bool stop, bool continueRoute);
    void WalkTo(RouteCell cell);
    RouteCell ApproachCell(RouteCell goal) const;
    bool Walkable(const Vector3& p) const;

    MyPlayerLook look_;
    uint32_t entryValueA_ = 0;
    uint32_t entryValueB_ = 0;
    uint8_t entryByte_ = 0;
    int32_t lastSentCellX_ = -1;
    int32_t lastSentCellY_ = -1;

    uint32_t lastMoveSend_ = 0;
    RouteCell lastCell_{-1, -1};
    int32_t lastEventArea_ = 0;
    uint8_t longRange_ = 0;
    std::array<uint8_t, 2> attackRange_{1, 1};
    StatBlock statBlock_{};
    uint16_t statusFirst_ = 0;
    std::array<uint16_t, 14> statusValues_{};
    std::array<uint16_t, 4> statusSingles_{};
    LearnedSkillTable skills_;
    HoldingsBlock holdings_;
    std::vector<BonusEntry> bonuses_;
    uint64_t shopValue_ = 0;
    uint16_t shopStateA_ = 0;
    uint16_t shopStateB_ = 0;
    uint8_t shopStateFlag_ = 0;
    uint32_t petItemSerial_ = 0;
    std::array<uint32_t, 2> petItemValues_{};
    uint8_t heightOffsetMode_ = 0;
    float heightOffset_ = 0;
    float heightOffsetTime_ = 0;
    int32_t castDuration_ = 0;
    uint32_t castStart_ = 0;
    // Route following.
    RouteCell goal_{-1, -1};
    int32_t following_ = 0;
    RouteList route_;
    float followTimer_ = 0;
    int32_t inUseMode_ = 0;
    std::array<int32_t, 4> inUse_{};
    int32_t titleValue_ = 0;
};
