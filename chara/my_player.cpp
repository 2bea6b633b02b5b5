// The own player's data, its frame control (move reports and event cells)
// and the dispatch of its reserved action.
#include "chara/my_player.h"

#include "chara/member_follow.h"
#include "services/frame_clock.h"

#include <algorithm>
#include <cstdio>

#include "chara/chara_manager.h"
#include "chara/chara_mng_services.h"
#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "data/chara_state_table.h"
#include "data/item_container.h"
#include "services/desktop_view.h"
#include "services/log/log_lines.h"
#include "field/mouse_cursor.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/save_point_prompt.h"
#include "game/server_events.h"
#include "services/window_registry.h"
#include "platform/os/clock.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"

namespace {

constexpr uint32_t kOutOfBody = 0x200000;  // status word 0
constexpr uint32_t kReturnToSavePointDelayMs = 2500;
// The login stamp windows (the daily icon and the two stamp cards).
constexpr const char* kLoginStampWindows[] = {"EveryDayIconWin", "EveryDayStampWin", "CampaignStampWin"};
uint32_t NowMs() { return platform::GetClock().Milliseconds(); }

}  // namespace

// Searches the slots of every kind, then the partner skills. Id 0 marks an empty slot, so it is
// refused at once; otherwise it would match unused slots.
bool LearnedSkillTable::HasSkill(int32_t skillId, int32_t level, int32_t orHigher) const {
    if (skillId == 0) return false;
    // Levels compare as signed bytes: a stored 200 reads as -56 and fails an or-higher test for
    // level 1.
    const auto wanted = static_cast<int8_t>(level);
    for (size_t k = 0; k < ids.size(); ++k) {
        for (size_t i = 0; i < ids[k].size(); ++i) {
            if (ids[k][i] != skillId) continue;
            const auto held = static_cast<int8_t>(levels[k][i]);
            if (held == wanted || (orHigher != 0 && held >= wanted)) return true;
        }
    }
    // A partner's skill counts at its own level only.
    for (const PartnerSkill& p : partnerSkills)
        if (p.skillId == skillId && p.value == level) return true;
    return false;
}

// Ignores levels altogether, so an id held at level 0 counts as known here.
bool LearnedSkillTable::KnowsSkill(int32_t skillId) const {
    if (skillId == 0) return false;
    for (const auto& kind : ids)
        if (std::find(kind.begin(), kind.end(), skillId) != kind.end()) return true;
    return std::any_of(partnerSkills.begin(), partnerSkills.end(),
                       [skillId](const PartnerSkill& p) { return p.skillId == skillId; });
}

void LearnedSkillTable::Clear() { *this = LearnedSkillTable{}; }

// The kind is not range-checked, so callers must pass a valid index. The kind's value and the 990
// and 991 flags stay as they are.
void LearnedSkillTable::ClearKind(size_t kind) {
    ids[kind].fill(0);
    levels[kind].fill(0);
    second[kind].fill(0);
    third[kind].fill(0);
}

// During construction this call reaches this class's InitState, not an override in a derived
// class.
CMyPlayerChara::CMyPlayerChara() { InitState(); }

CMyPlayerChara::~CMyPlayerChara() = default;

void CMyPlayerChara::InitState() {
    CPlayer::InitState();
    lastMoveSend_ = 0;
    // A cell of -1, -1 makes the first CheckArea on a real cell count as a change, so an event
    // under the starting cell is noticed.
    lastCell_ = RouteCell{-1, -1};
    lastEventArea_ = 0;
    SetItemUseState(0);
    longRange_ = 0;
    attackRange_ = {1, 1};
    statBlock_ = StatBlock{};
    statusFirst_ = 0;
    statusValues_.fill(0);
    statusSingles_.fill(0);
    skills_.Clear();
    holdings_.Clear();
    bonuses_.clear();
    shopValue_ = 0;
    shopStateA_ = 0;
    shopStateB_ = 0;
    shopStateFlag_ = 0;
    petItemSerial_ = 0;
    petItemValues_ = {};
    heightOffsetMode_ = 0;
    heightOffset_ = 0;
    heightOffsetTime_ = 0;
    castDuration_ = 0;
    castStart_ = 0;
    goal_ = RouteCell{-1, -1};
    following_ = 0;
    route_.clear();
    followTimer_ = 0;
    inUseMode_ = 0;
    inUse_.fill(0);
}

// In mode 1 the offset grows by 64 units a second and the time is kept in milliseconds: after half
// a second they stand at 32 and 500.
void CMyPlayerChara::FrameUpdate(float seconds) {
    CPlayer::FrameUpdate(seconds);
    if (heightOffsetMode_ != 1) return;
    heightOffset_ += seconds * 64.0f;
    heightOffsetTime_ += seconds * 1000.0f;
}

// Adds the whole offset gathered so far, not this frame's share, so a second call on the same
// position would raise the character twice.
void CMyPlayerChara::ApplyHeightOffset() {
    if (heightOffsetMode_ != 1) return;
    const Vector3& p = GetPosition();
    SetPosition(p.x, p.y + heightOffset_, p.z);
}

// Any call restarts the offset and its time from zero, even when the mode does not change.
void CMyPlayerChara::SetHeightOffsetMode(uint8_t mode) {
    heightOffsetMode_ = mode;
    heightOffset_ = 0;
    heightOffsetTime_ = 0;
}

// A route survives idling only while it is marked to continue or follows a member. CheckArea sets
// the continue mark just before it calls this, so that a gate on the way does not end the route.
void CMyPlayerChara::ReturnToIdle() {
    CPlayer::ReturnToIdle();
    const WorldRouteState& world = GetCharaWorld().WorldRoute();
    if (!world.continueFlag && !world.followMode) StopRouteSearch(false);
}

// Any one of the masked status bits blocks acting: bits 1 to 3 and 6 to 10 of word 0, or bit 8 of
// word 1.
bool CMyPlayerChara::CanAct() const { return (GetStatusWord(0) & 0x7CE) == 0 && (GetStatusWord(1) & 0x100) == 0; }

// A cancelled action or item use leaves no target behind: the reserved
// target and cell clear and a left click means nothing special any more.
void CMyPlayerChara::ForgetReservedTarget() {
    GetCharaWorld().reservedAction = 0;
    SetReservedTargetId(-1);
    SetReservedCell(-1, -1);
    SetActionMode(kModeNormal);
}

void CMyPlayerChara::CancelAction() {
    CPlayer::CancelAction();
    ForgetReservedTarget();
}

void CMyPlayerChara::ClearItemUse() {
    CPlayer::ClearItemUse();
    ForgetReservedTarget();
}

void CMyPlayerChara::OnRemove() {
    // This state also makes UpdateControl return early, so it sends no further move reports or
    // cell events.
    SetLeavingState(kLeaving);
    StartScreenFade(2, 0.3f, 0, 0);
}

// The own character died: its pending actions and any running event end,
// the event and field windows close, the return-to-save-point prompt is
// due, and the server hears of it.
void CMyPlayerChara::EndAction() {
    CPlayer::EndAction();
    GetCharaWorld().reservedAction = 0;
    SetActionMode(kModeNormal);
    StartReturnToSavePointTimer(kReturnToSavePointDelayMs);
    if (CMouseCursor* cursor = GetMouseCursor()) cursor->ResetToDefault();
    ClearMarkedTarget();
    SetAwaitingAttackResult(0);
    // As the server's abort of an event: the event ends, its queued commands
    // are dropped, the field windows close and the player motion flags clear.
    AbortServerEvent();
    for (const char* stamp : kLoginStampWindows) CloseGameWindow(stamp);
    SetPlayerMotionFlags(0, 0, 0);
    // A fade starts here only when the fade mode is 0 and some alpha is left on the screen; in any
    // other mode the current fade is not replaced.
    if (GetScreenFadeMode() == 0 && GetScreenFadeAlpha() > 0.0f) StartScreenFade(1, 0.3f, 0, 0);
    SendActionEnd();
}

void CMyPlayerChara::StartCastTimer(int32_t durationMs) {
    castStart_ = NowMs();
    castDuration_ = durationMs;
}

// A duration of zero or less counts as complete. The result is not capped: 3000 ms into a 2000 ms
// cast gives 1.5, so callers must allow for values above 1.
float CMyPlayerChara::GetCastProgress() const {
    if (castDuration_ <= 0) return 1.0f;
    return static_cast<float>(NowMs() - castStart_) / static_cast<float>(castDuration_);
}

// ---- the frame's control ----

void CMyPlayerChara::ReportPosition() {
    // The server is sent the world position of the cell, cut to whole units, rather than the exact
    // position. The last argument tells the run style: 7 when it is set, 6 otherwise.
    const CharaWorld& world = GetCharaWorld();
    const RouteCell cell = world.WorldToCell(GetPosition());
    const Vector3 centre = world.CellToWorld(cell.x, cell.y);
    SendMove(static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.z), static_cast<int32_t>(GetDirection()),
             GetRunStyle() ? 7 : 6);
    SetLastSentCell(cell.x, cell.y);
}

// Nothing is reported or checked while a jump, a blocking status, a direction lock, a fall or the
// leaving state holds the character. Otherwise an arrival is handled first, and movement is
// reported at intervals.
void CMyPlayerChara::UpdateControl() {
    if (GetJumpKind() != 0 || (GetStatusWord(0) & 0x40) != 0 || KeepsDirection() || GetMoveKind21() ||
        GetLeavingState() == kFalling || GetLeavingState() == kLeaving)
        return;
    // An arrival is reported at once, whatever the interval. The arrival hook runs before the flag
    // is cleared, so it still finds the character marked as arrived.
    if (HasArrived()) {
        ReportPosition();
        UpdateInputState();
        SetArrived(false);
        CheckArea();
        return;
    }
    const uint32_t now = NowMs();
    // A standing character sends no periodic reports; the interval counts from the last periodic
    // one, as an arrival report leaves this time alone.
    if (GetMoveMode() != kStanding && now - lastMoveSend_ >= kMoveReportMs) {
        ReportPosition();
        lastMoveSend_ = now;
    }
    CheckArea();
}

// Field areas are checked on every call, but cell events only when the cell has changed since the
// last call.
void CMyPlayerChara::CheckArea() {
    GetCharaWorld().CheckFieldAreas(GetPosition(), static_cast<int32_t>(GetDirection()));
    const RouteCell cell{GetCellX(), GetCellY()};
    if (cell == lastCell_) return;
    lastCell_ = cell;
    CharaWorld& world = GetCharaWorld();
    int32_t eventId = 0;
    if (!world.GetCellEventId(cell.x, cell.y, &eventId)) return;
    // Stepping on a cell without an event forgets the last one, so that the same event can start
    // again on re-entry.
    if (eventId == 0) {
        lastEventArea_ = 0;
        return;
    }
    // Neighbouring cells may share an event. Crossing cells with events 12, 12, 0, 12 starts event
    // 12 on the first and on the last cell, not on the second.
    if (eventId < 0 || eventId == lastEventArea_) return;
    lastEventArea_ = eventId;
    // This has to come before ReturnToIdle, which would otherwise stop the route search unless a
    // member is being followed.
    if (IsFollowingRoute() && !world.WorldRoute().gates.empty()) world.WorldRoute().continueFlag = true;
    ReturnToIdle();
    // The position goes out ahead of the event message, so the server gets the new cell first.
    // With the out-of-body bit set the character still stops and reports, but no event is sent.
    ReportPosition();
    if ((GetStatusWord(0) & kOutOfBody) == 0) SendNpcEvent(eventId, 0, 0);
}

// One shared set of hooks; a hook that is not set is skipped where it would be called.
MyPlayerInputHooks& GetMyPlayerInputHooks() {
    static MyPlayerInputHooks hooks;
    return hooks;
}

void CMyPlayerChara::UpdateInputState() {
    if (GetMyPlayerInputHooks().arrived) GetMyPlayerInputHooks().arrived();
}

// Runs the per-frame input hook, then the member follow. The follow timer needs the full frame
// time, which is put together from the whole logic steps and the remainder.
void CMyPlayerChara::ProcessReservedAction() {
    if (GetMyPlayerInputHooks().eachFrame) GetMyPlayerInputHooks().eachFrame();
    float rest = 0.0f;
    const int32_t steps = GetCharaWorld().GetLogicSteps(&rest);
    UpdateMemberFollow(*this, static_cast<float>(steps * kLogicStepSeconds) + rest);
}

// Compares the two states bit by bit and logs one line for each changed bit that has a name. Going
// from 1 to 2 in a word gives two lines: the GOOD text for the cleared bit and the BAD text for
// the set one.
void CMyPlayerChara::CollectStateTexts(const std::array<uint32_t, kStatusWords>& oldWords,
                                       const std::array<uint32_t, kStatusWords>& newWords) {
    for (int32_t w = 0; w < kStatusWords; ++w) {
        const uint32_t last = StatusWordLastBit(w);
        // The test for zero ends the loop when the last bit is the top one: shifting past it gives
        // 0, which would otherwise stay below the limit forever.
        for (uint32_t b = 1; b != 0 && b <= last; b <<= 1) {
            if (w == 0 && (b == 0x800000 || b == 0x100000)) continue;
            const bool was = (oldWords[static_cast<size_t>(w)] & b) != 0;
            const bool is = (newWords[static_cast<size_t>(w)] & b) != 0;
            if (was == is) continue;
            const std::u16string name = GetCharaStateText(w, b);
            if (name.empty()) continue;
            std::u16string line = name + LookupTextF("%s", is ? "GAME_STATECHG_BAD" : "GAME_STATECHG_GOOD");
            if (line.size() > 255) line.resize(255);
            AddLogMessage(-1, line.c_str());
        }
    }
}

// ---- own data ----

void CMyPlayerChara::SetStatBlock(const uint16_t* a, int32_t countA, const uint16_t* b, int32_t countB,
                                  const uint16_t* c, int32_t countC) {
    // Each of the three rows takes at most 8 values. A null source is skipped, and places beyond a
    // row's count keep their old values.
    const uint16_t* sources[3] = {a, b, c};
    const int32_t counts[3] = {countA, countB, countC};
    for (size_t k = 0; k < 3; ++k) {
        const int32_t n = std::clamp(counts[k], 0, 8);
        for (int32_t i = 0; i < n && sources[k] != nullptr; ++i)
            statBlock_[k][static_cast<size_t>(i)] = sources[k][i];
    }
}

// The record holds 19 little-endian words: the run speed at byte 0, fourteen values from byte 2
// and four singles from byte 30, ending at byte 38. A shorter record changes nothing.
void CMyPlayerChara::SetStatusValues(const uint8_t* record, size_t size) {
    if (record == nullptr || size < 38) return;
    const auto word = [record](size_t at) {
        return static_cast<uint16_t>(record[at] | (static_cast<uint16_t>(record[at + 1]) << 8));
    };
    statusFirst_ = word(0);
    SetRunSpeed(statusFirst_);
    for (size_t i = 0; i < 14; ++i) statusValues_[i] = word(2 + 2 * i);
    for (size_t i = 0; i < 4; ++i) statusSingles_[i] = word(30 + 2 * i);
}

// Takes the same 19 values in the same order, but accepts a partial list: with a count of 5, the
// run speed and the first four values change and the rest stay.
void CMyPlayerChara::SetStatusValues(const uint16_t* values, int32_t count) {
    if (values == nullptr) return;
    const int32_t n = std::clamp(count, 0, 19);
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t v = values[i];
        if (i == 0) {
            statusFirst_ = v;
            SetRunSpeed(v);
        } else if (i <= 14) {
            statusValues_[static_cast<size_t>(i - 1)] = v;
        } else {
            statusSingles_[static_cast<size_t>(i - 15)] = v;
        }
    }
}

// Uses the numbering of the setters: index 14 is the last of the fourteen values and 15 the first
// single. An index outside 0 to 18 gives 0.
uint16_t CMyPlayerChara::GetStatusValue(int32_t index) const {
    if (index == 0) return statusFirst_;
    if (index >= 1 && index <= 14) return statusValues_[static_cast<size_t>(index - 1)];
    if (index >= 15 && index <= 18) return statusSingles_[static_cast<size_t>(index - 15)];
    return 0;
}

void CMyPlayerChara::SetSkillList(const uint16_t* ids, const uint8_t* levels, const uint8_t* second,
                                  const uint8_t* third, int32_t count, int32_t type, int32_t kindValue) {
    // Types 1, 2 and 3 fill kinds 1, 2 and 6; any other type fills kind 0.
    const int32_t kind = type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 6 : 0;
    // A type 0 list clears the kind values of all kinds, so those of other lists must be set after
    // it. Their skills are not touched.
    if (type == 0) skills_.kindValues.fill(0);
    // Only a type 3 list resets these flags; the other types can set them but not clear them.
    if (type == 3) skills_.has990 = skills_.has991 = false;
    const size_t k = static_cast<size_t>(kind);
    skills_.ClearKind(k);
    const int32_t n = std::clamp(count, 0, LearnedSkillTable::kPerKind);
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        skills_.ids[k][at] = ids[i];
        skills_.levels[k][at] = levels[i];
        skills_.second[k][at] = second != nullptr ? second[i] : 0;
        skills_.third[k][at] = third != nullptr ? third[i] : 0;
        if (levels[i] > 0 && ids[i] == 990) skills_.has990 = true;
        if (levels[i] > 0 && ids[i] == 991) skills_.has991 = true;
    }
    skills_.kindValues[k] = kindValue;
}

void CMyPlayerChara::SetSkillKind(int32_t kind, const uint16_t* ids, const uint8_t* levels, int32_t count) {
    if (kind != 3 && kind != 4 && kind != 5 && kind != 7 && kind != 8) return;
    const size_t k = static_cast<size_t>(kind);
    skills_.ClearKind(k);
    const int32_t n = std::clamp(count, 0, LearnedSkillTable::kPerKind);
    // Kinds 4 and 5 ignore the given levels and hold each skill at level 1, as do the other kinds
    // when no levels are passed.
    const bool ownLevels = kind == 3 || kind == 7 || kind == 8;
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        skills_.ids[k][at] = ids[i];
        skills_.levels[k][at] = ownLevels && levels != nullptr ? levels[i] : 1;
        if (ids[i] == 990) skills_.has990 = true;
        if (ids[i] == 991) skills_.has991 = true;
    }
    skills_.kindValues[k] = 0;
}

// Changes the first slot holding the skill. A skill that is not listed is not added, yet the
// kind's value is still reset to 0.
void CMyPlayerChara::SetSkillLevel(int32_t kind, int32_t skillId, uint8_t level) {
    if (kind != 3 && kind != 4 && kind != 5 && kind != 7 && kind != 8) return;
    const size_t k = static_cast<size_t>(kind);
    for (size_t i = 0; i < skills_.ids[k].size(); ++i) {
        if (skills_.ids[k][i] != skillId) continue;
        skills_.levels[k][i] = level;
        break;
    }
    skills_.kindValues[k] = 0;
}

void CMyPlayerChara::SetInUseItem(int32_t index, int32_t serial) {
    if (index < 0 || index >= 4) return;
    inUse_[static_cast<size_t>(index)] = serial;
    // The partner skills come from the items in these four slots, so the table is rebuilt on each
    // change.
    RebuildPartnerSkillTable();
}

// Goes from each slot's item to its model number and then to the partner row; a slot that fails at
// any step, or whose row has no positive skill and value, adds nothing.
void CMyPlayerChara::RebuildPartnerSkillTable() {
    auto& table = skills_.partnerSkills;
    table.clear();
    for (int32_t slot = 0; slot < 4; ++slot) {
        const ItemRecord* item = CItemManager::Instance().FindItem(inUse_[static_cast<size_t>(slot)]);
        if (item == nullptr || item->Master == nullptr) continue;
        const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(item->Master->modelNo);
        if (row == nullptr || row->skillId <= 0 || row->skillValue <= 0) continue;
        // The lowest slot wins a duplicate: if slots 1 and 3 both give skill 500 at value 2, only
        // slot 1 is listed, and FindPartnerSkillSlot returns 1. The same skill at another value
        // gets its own entry.
        const bool known = std::any_of(table.begin(), table.end(), [&](const LearnedSkillTable::PartnerSkill& p) {
            return p.skillId == row->skillId && p.value == row->skillValue;
        });
        if (!known) table.push_back({row->skillId, row->skillValue, slot});
    }
    // The skill window lists the partner skills and its icons show whether
    // they can be used; the shortcut bars show them too.
    RunWindowAction("RefreshSkillWnd");
    RunWindowAction("RefreshSkillIconStates");
}

int32_t CMyPlayerChara::FindPartnerSkillSlot(int32_t skillId, int32_t value) const {
    for (const auto& p : skills_.partnerSkills)
        if (p.skillId == skillId && p.value == value) return p.slot;
    return -1;
}

// ---- counters and shop values ----

int64_t HoldingsBlock::Pair(int32_t index) const {
    // A pair takes two neighbouring words, the low half first, so the last valid index is 30.
    if (index < 0 || index + 1 >= kWords) return 0;
    // Going through unsigned keeps a negative low word from spreading its sign into the high half:
    // words -1 and 0 give 4294967295, not -1.
    const auto low = static_cast<uint32_t>(Word(index));
    const auto high = static_cast<uint32_t>(Word(index + 1));
    return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

// The inverse of Pair; an index without a following word writes nothing, so half a value is never
// stored.
void HoldingsBlock::SetPair(int32_t index, int64_t value) {
    if (index < 0 || index + 1 >= kWords) return;
    const auto bits = static_cast<uint64_t>(value);
    SetWord(index, static_cast<int32_t>(static_cast<uint32_t>(bits)));
    SetWord(index + 1, static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

int64_t HoldingsBlock::Sum(int32_t first, int32_t last) const {
    int64_t sum = 0;
    // The range is cut to the block, so -5 to 40 adds words 0 to 31, and a first above last gives
    // 0.
    for (int32_t i = std::max(first, 0); i <= last && i < kWords; ++i) sum += Word(i);
    return sum;
}

// Keeps one entry per id: a known id is overwritten in its place, a new one goes to the end.
void CMyPlayerChara::SetBonus(const BonusEntry& bonus) {
    auto same = std::find_if(bonuses_.begin(), bonuses_.end(), [&](const BonusEntry& b) { return b.id == bonus.id; });
    if (same != bonuses_.end()) {
        *same = bonus;
    } else {
        bonuses_.push_back(bonus);
    }
}

void CMyPlayerChara::RemoveBonus(uint32_t id) {
    std::erase_if(bonuses_, [id](const BonusEntry& b) { return b.id == id; });
}
