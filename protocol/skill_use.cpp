/*
 * Turns the server's skill messages into effects, log lines and changes to the own player's action
 * state. Start and result messages are unpacked into plain structs and handed to the presentation
 * functions, while a refusal, a cancel and the cell effects are handled here. The three result
 * messages share one unpacking step and differ in what they do before presenting. Lists are cut to
 * 32 entries, and character lookups can come back null, so each use checks for that.
 */
#include "protocol/skill_use.h"

#include <algorithm>
#include <array>
#include <string>

#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "effect/effect_manager.h"
#include "effect/skill_presentation.h"
#include "effect/skill_result_record.h"
#include "field/ground_attribute.h"
#include "game/server_events.h"
#include "protocol/record_lists.h"
#include "protocol/system_line.h"

namespace {

// This code gets neither a text nor a log line, but the own action state is still reset.
constexpr int8_t kSilentRefusal = -22;
constexpr int32_t kRefusalEffect = 4000;
constexpr int32_t kCastingOnTarget = 3;
constexpr int32_t kCastingKept = 5;
constexpr uint16_t kSkillKeepingCast = 3311;
constexpr int32_t kListMax = 32;

// Gives null both without a manager and for an unknown id, so callers need just one check.
CCharacter* FindChara(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? manager->FindChara(static_cast<int32_t>(id)) : nullptr;
}

// True only when the manager and the own character both exist. ResetOwnActionState relies on this
// and uses both without testing them again.
bool IsOwnPlayer(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager && manager->GetMyPlayerChara() != nullptr &&
           manager->GetMyPlayerId() == static_cast<int32_t>(id);
}

// The refusals that show effect 4000 on the caster.
bool ShowsRefusalEffect(int8_t result) {
    // The codes are signed: a wire byte of 220 arrives here as -36 and matches the middle range,
    // while -33 and -39 fall outside it.
    return result == -65 || (result >= -38 && result <= -34) || result == -2;
}

template <class T, class S>
std::vector<T> ListOf(const S& list) {
    return ListVector<T>(list, kListMax);
}

// The result fields shared by 5005, 5010 and 5015, in wire order.
template <class M>
SkillResult FillResult(const RecordView<M>& msg) {
    using namespace skill_msgs;
    // The message types order their fields differently, but reading by field tag lets one body
    // serve all three. A field added here must be present in each of them.
    SkillResult r;
    r.skillId = msg.template Get<SkillId>();
    r.key = msg.template Get<Key>();
    const wire::ByteSpan results = msg.template Get<ResultBytes>();
    // The result bytes keep the length they were received with; they are not padded to match the
    // target list.
    r.results.assign(results.data, results.data + results.count);
    r.casterId = msg.template Get<Caster>();
    r.targets = ListOf<uint32_t>(msg.template Get<Targets>());
    r.cellX = msg.template Get<CellBytes>(0);
    r.cellY = msg.template Get<CellBytes>(1);
    r.a = ListOf<int64_t>(msg.template Get<ValueLists>(0));
    r.b = ListOf<int64_t>(msg.template Get<ValueLists>(1));
    r.c = ListOf<int64_t>(msg.template Get<ValueLists>(2));
    r.d = ListOf<uint32_t>(msg.template Get<Words>());
    return r;
}

// A list copied into a full-size array; entries it does not hold read zero.
template <class T, class S>
std::array<T, kListMax> Padded(const S& list) {
    return PaddedList<T, kListMax>(list);
}

// Frees the own player after a refused skill so that a new action can start. Refusals for other
// casters change nothing.
void ResetOwnActionState(uint32_t casterId, uint16_t skillId) {
    if (!IsOwnPlayer(casterId)) return;
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    const int32_t state = me->GetActionState();
    // Two states survive a refusal: 5 for whatever skill was refused, and 3 when the refused skill
    // is 3311. In state 3, a refusal of skill 3310 resets to 0.
    if (state == kCastingKept || (state == kCastingOnTarget && skillId == kSkillKeepingCast)) return;
    me->SetActionState(0);
}

// The world point of a cell of the current grid; the origin without one.
Vector3 SkillCellPoint(uint8_t x, uint8_t y) {
    const CGroundAttribute& grid = CGroundAttribute::Current();
    const int32_t w = grid.Width(), h = grid.Height();
    // An empty or zero-sized grid has no centre to measure from, so the origin is returned.
    if (grid.IsEmpty() || w <= 0 || h <= 0) return Vector3{};
    // Cells are 100 units wide and the grid is centred on the origin, with z falling as y grows.
    // On a 20 by 20 grid, cell (0, 0) gives x = 50 - 1000 = -950 and z = 1000 - 50 = 950; cell
    // (10, 10) gives x = 50 and z = -50.
    return Vector3{static_cast<float>(x) * 100.0f + 50.0f - static_cast<float>(w) * 100.0f * 0.5f, 0.0f,
                   static_cast<float>(h) * 100.0f * 0.5f - (static_cast<float>(y) * 100.0f + 50.0f)};
}

}  // namespace

int32_t CellLayerEffect(uint8_t value) {
    // The order is not ascending: value 0 gives 7030, 1 gives 7024 and 6 gives 7029. Values from 7
    // up give -1, which the caller skips.
    static constexpr std::array<int32_t, 7> kEffects = {7030, 7024, 7025, 7026, 7027, 7028, 7029};
    return value < kEffects.size() ? kEffects[value] : -1;
}

int32_t OnSkillStart(const RecordView<SkillStartMsg>& msg) {
    using namespace skill_msgs;
    const uint16_t skillId = msg.Get<SkillId>();
    // The byte must be read as signed, since refusals are negative: 234 becomes -22.
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    const uint32_t casterId = msg.Get<Caster>();
    if (result == 0) {
        SkillStart start;
        start.skillId = skillId;
        start.key = msg.Get<Key>();
        start.casterId = casterId;
        start.castTime = msg.Get<StartValues>(0);
        start.targetId = msg.Get<StartValues>(1);
        start.cellX = msg.Get<StartBytes>(0);
        start.cellY = msg.Get<StartBytes>(1);
        start.lastByte = msg.Get<LastByte>();
        // An accepted start leaves here, so the refusal steps below run just for non-zero results.
        PresentSkillStart(start, false);
        return 0;
    }
    std::u16string text;
    if (result != kSilentRefusal) {
        // The text key takes the positive number, so -36 looks up the entry ending in 36. A
        // missing entry leaves the text empty and is logged with its code instead.
        text = LookupTextF("GAME_SMSG_SKILL_USEERR%d", -result);
        if (text.empty()) WriteClientLogF(1, 0, "%s, error code [ %d]", "skill_use", result);
    }
    // Tested apart from the text, so the effect plays even when no text was found. A caster that
    // is not present gets no effect.
    if (ShowsRefusalEffect(result)) {
        if (CCharacter* caster = FindChara(casterId)) {
            const auto id = static_cast<int32_t>(casterId);
            CEffectManager::Instance().PlayEffectWithTarget(kRefusalEffect, caster->GetPosition(), id, id, 1, -1.0f,
                                                            true, nullptr);
        }
    }
    if (!text.empty()) {
        AddLogMessage(kSystemLogChannel, text.c_str());
        WriteClientLog(text.c_str(), 1, 0);
        WriteClientLogF(1, 0, "SkillID:%d\n", skillId);
    }
    ResetOwnActionState(casterId, skillId);
    return 0;
}

int32_t OnSkillCancel(const RecordView<SkillCancelMsg>& msg) {
    using namespace skill_msgs;
    // The cast of a null lookup is null too, so this one test covers an unknown id and a character
    // of another type.
    if (auto* chara = dynamic_cast<CClientBaseChara*>(FindChara(msg.Get<CharaId>()))) chara->CancelAction();
    return 0;
}

int32_t OnSkillResult(const RecordView<SkillResultMsg>& msg) {
    PresentSkillResult(FillResult(msg));
    return 0;
}

int32_t OnSkillResultEx(const RecordView<SkillResultExMsg>& msg) {
    using namespace skill_msgs;
    SkillResult r = FillResult(msg);
    r.extraObjectId = msg.Get<Extra>();
    // This message's own cell bytes are overwritten with 255 in both coordinates before
    // presenting; the extra object id is passed on instead.
    r.cellX = 255;
    r.cellY = 255;
    PresentSkillResult(r);
    return 0;
}

int32_t OnSkillResultDeferred(const RecordView<SkillResultDeferredMsg>& msg) {
    const SkillResult r = FillResult(msg);
    // While a server event runs, the own player's result waits for its turn.
    if ((ClientStateWord & kClientStateInEvent) != 0 && IsOwnPlayer(r.casterId)) {
        // The result is flattened to bytes for the queue. Results of other casters are presented
        // at once, even during an event.
        const std::vector<uint8_t> bytes = EncodeSkillResult(r);
        PostDeferredEvent(COMM_SELFSKILL, bytes.data(), static_cast<int32_t>(bytes.size()));
        return 0;
    }
    PresentSkillResult(r);
    return 0;
}

int32_t OnSkillCellEffects(const RecordView<SkillCellEffectsMsg>& msg) {
    using namespace skill_msgs;
    const wire::ByteSpan xs = msg.Get<CellLists>(0);
    const wire::ByteSpan ys = msg.Get<CellLists>(1);
    // A cell needs both coordinates, so the shorter list decides: 9 x values and 8 y values make 8
    // cells.
    const int32_t cells = std::min(xs.count, ys.count);
    for (int k = 0; k < 7; ++k) {
        const wire::ByteSpan layer = msg.Get<Layers>(k);
        // Entry i of a layer belongs to cell i. A layer may be shorter than the cell list, and
        // entries past the last cell are ignored.
        const int32_t n = std::min(layer.count, cells);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t effect = CellLayerEffect(layer.data[i]);
            if (effect < 0) continue;
            const Vector3 at = SkillCellPoint(xs.data[i], ys.data[i]);
            const int32_t cell[2] = {xs.data[i], ys.data[i]};
            CEffectManager::Instance().PlayEffectAtCell(effect, &at, -1, cell, 0, -1.0f, true, nullptr);
        }
    }
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // The message names no caster, so the own player's action state is cleared whenever it
    // arrives, without the exceptions that apply to a refusal.
    if (CMyPlayerChara* me = manager ? manager->GetMyPlayerChara() : nullptr) me->SetActionState(0);
    return 0;
}

int32_t OnSkillAreaResult(const RecordView<SkillAreaResultMsg>& msg) {
    using namespace skill_msgs;
    const auto targetList = msg.Get<Targets>();
    // The arrays below have 32 entries, so the count handed on must not exceed that.
    const int32_t count = std::min(targetList.count, kListMax);
    // Targets and values are parallel arrays. Padding them to one size lets index i be read in
    // each of them up to the count, even when a value list came in shorter than the targets.
    const auto targets = Padded<uint32_t>(targetList);
    const auto a = Padded<int64_t>(msg.Get<ValueLists>(0));
    const auto b = Padded<int64_t>(msg.Get<ValueLists>(1));
    const auto c = Padded<int64_t>(msg.Get<ValueLists>(2));
    const auto d = Padded<uint32_t>(msg.Get<Words>());
    PresentAreaResult(static_cast<int32_t>(msg.Get<AreaKey>()), targets.data(), count, a.data(), b.data(), c.data(),
                      d.data());
    return 0;
}
