// The story field's gimmicks (rows, effects, minimap markers, music), its
// casts with their talk lines, and its walls.
#include <algorithm>

#include "data/look_soul_tables.h"
#include "game/story_unit_state.h"

namespace {

// The leave range is wider than the find range so that the music does not flip back and forth: a
// speaker found within 12 is kept until the player is no longer within 15.
constexpr int32_t kGimmickBgmLeaveRange = 15;
constexpr int32_t kGimmickBgmFindRange = 12;
// Wall rectangles are clamped to this many cells a side (a bad table row
// cannot make the walk endless).
constexpr int32_t kStoryWallCellLimit = 4096;

bool StoryCellPlaced(int32_t x, int32_t y) { return x >= 0 && y >= 0; }

// The music a gimmick plays for a row kind: (music, priority, NPC id).
struct GimmickMusic {
    int32_t music = 0;
    int32_t priority = 0;
    int32_t npcId = 0;
};

// Both kinds share one track and differ in priority and NPC. The range check guards the two-entry
// arrays, and the empty result has music 0, which SelectGimmickBgm skips.
GimmickMusic GimmickMusicFor(const GimmickRecord& g, int32_t kind) {
    if (kind < 0 || kind > 1) return {};
    return {g.side0ValueC, g.sideValueB[kind], g.sideValueA[kind]};
}

}  // namespace

// The layout of values depends on flags. With both bits, {1, 5, 90} means counts 1 and 5 and 90
// seconds; with bit 1 alone the time is read from index 0. A missing value becomes -1. The time
// stamp is set together with the time, since TickGimmickTimes counts from it.
void StoryUnitState::ApplyRowValues(GimmickRow& row, int32_t flags, const int32_t* values, int32_t count) const {
    const auto value = [&](int32_t i) { return values != nullptr && i < count ? values[i] : -1; };
    const uint32_t now = GetStoryFieldWorld().Now();
    if ((flags & 3) == 3) {
        row.countA = value(0);
        row.countB = value(1);
        row.timeLeft = value(2);
        row.timeStamp = now;
    } else if (flags & 1) {
        row.countA = value(0);
        row.countB = value(1);
    } else if (flags & 2) {
        row.timeLeft = value(0);
        row.timeStamp = now;
    }
}

void StoryUnitState::UpdateGimmickRow(int32_t gimmickId, int32_t section, int8_t kind, int32_t flags,
                                      const int32_t* values, int32_t valueCount) {
    const GimmickRecord* record = CGimmickContainer::Instance().Find(gimmickId);
    if (record == nullptr || section < 0 || section > 1) return;
    std::vector<GimmickRow>& list = rows[static_cast<size_t>(section)];
    const auto byKind = [](const GimmickRow& a, const GimmickRow& b) { return a.kind > b.kind; };
    const auto same = [&](const GimmickRow& r) { return r.gimmickId == gimmickId; };

    if (auto it = std::find_if(list.begin(), list.end(), same); it != list.end()) {
        it->kind = kind;
        it->flags = flags;
        ApplyRowValues(*it, flags, values, valueCount);
        if (kind != 0) ShowGimmickEffects(gimmickId, kind);
        std::stable_sort(list.begin(), list.end(), byKind);
        return;
    }
    // Hidden rows are kept without regard to section. A repeat of the same kind ends here, and on
    // a change only the kind is taken over, not flags or values.
    if (auto it = std::find_if(hiddenRows.begin(), hiddenRows.end(), same); it != hiddenRows.end()) {
        if (it->kind == kind) return;
        it->kind = kind;
        ShowGimmickEffects(gimmickId, kind);
        return;
    }
    GimmickRow row;
    row.gimmickId = gimmickId;
    row.kind = kind;
    row.flags = flags;
    ApplyRowValues(row, flags, values, valueCount);
    // A gimmick without a name gets no visible row and no count, but it is remembered so that
    // later kind changes still start effects.
    if (record->name.empty()) {
        hiddenRows.push_back(row);
    } else {
        list.push_back(row);
        ++rowCount[static_cast<size_t>(section)];
    }
    if (const auto& hook = GetStoryFieldWindowHooks().infoRowAdded) hook(section);
    if (section == 0 && kind == 0 && !record->name.empty()) pendingClearAnnounce = 0;
    std::stable_sort(list.begin(), list.end(), byKind);
    ShowGimmickEffects(gimmickId, 0);
}

// The slots are worked on as a copy and stored back at the end. A positive slot means that the
// point is running, so repeated calls start only what is missing. A kind other than 0 or 1 starts
// and marks nothing.
void StoryUnitState::ShowGimmickEffects(int32_t gimmickId, int32_t kind) {
    const GimmickRecord* g = CGimmickContainer::Instance().Find(gimmickId);
    if (g == nullptr) return;
    GimmickMarkerSlots slots;
    slots.fill(-1);
    if (const auto it = gimmickMarkers.find(gimmickId); it != gimmickMarkers.end()) slots = it->second;
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (kind == 0 || kind == 1) {
        for (int32_t i = 0; i < 5; ++i) {
            // A point whose effect runs already is not started again.
            int32_t& slot = slots[static_cast<size_t>(kind * 5 + i)];
            if (slot >= 1) continue;
            const GimmickPlacement& p = g->placements[kind][i];
            if (!StoryCellPlaced(p.cellX, p.cellY)) continue;
            const int32_t instance = world.PlayEffectAtCell(p.effectId, p.cellX, p.cellY);
            if (instance <= 0) continue;  // a failed effect is no instance to keep or stop
            slot = instance;
            // Both kinds share one run per gimmick. Each start overwrites lifetime and start time,
            // so the last point started decides when all the instances expire together.
            GimmickEffectRun& run = effectRuns[gimmickId];
            run.gimmickId = gimmickId;
            run.instance = instance;
            run.instances.push_back(instance);
            run.lifetime = p.value;
            run.start = world.Now();
        }
    }
    for (int32_t d = 0; d < 3; ++d) {
        std::array<int32_t, 2> at{-1, -1};
        if (kind == 0 || kind == 1) {
            const GimmickMarker& cell = g->markers[kind][d];
            if (StoryCellPlaced(cell.x, cell.y)) at = {cell.x, cell.y};
            const int32_t cast = g->markerKinds[kind][d];
            if (const CastEntry* entry = cast > 0 ? FindCastById(cast) : nullptr) at = {entry->x, entry->y};
        }
        if (StoryCellPlaced(at[0], at[1])) world.AddMinimapMarker(d, kGimmickMarkerEffect, at[0], at[1]);
    }
    gimmickMarkers[gimmickId] = slots;
}

// The kind's own cell comes first, then for kind 1 the cell of kind 0, and a cast found on the
// field overrides both. ShowGimmickEffects has no fallback to kind 0.
std::array<int32_t, 2> StoryUnitState::GetGimmickMarkerPos(int32_t gimmickId, int32_t kind, int32_t marker,
                                                           const GimmickRecord& g) const {
    (void)gimmickId;
    std::array<int32_t, 2> at{-1, -1};
    if (kind < 0 || kind > 1 || marker < 0 || marker > 2) return at;
    const GimmickMarker& own = g.markers[kind][marker];
    const GimmickMarker& first = g.markers[0][marker];
    if (StoryCellPlaced(own.x, own.y)) {
        at = {own.x, own.y};
    } else if (kind == 1 && StoryCellPlaced(first.x, first.y)) {
        at = {first.x, first.y};
    }
    const int32_t cast = g.markerKinds[kind][marker];
    if (const CastEntry* entry = cast > 0 ? FindCastById(cast) : nullptr) at = {entry->x, entry->y};
    return at;
}

// A linear search is needed because casts is keyed by index and kind. If several casts share an
// id, the one with the lowest key is returned.
const CastEntry* StoryUnitState::FindCastById(int32_t tableId) const {
    for (const auto& [key, cast] : casts) {
        if (cast.id == tableId) return &cast;
    }
    return nullptr;
}

void StoryUnitState::ExpireGimmickEffects() {
    const uint32_t now = GetStoryFieldWorld().Now();
    for (auto it = effectRuns.begin(); it != effectRuns.end();) {
        const GimmickEffectRun& run = it->second;
        // The age must exceed the lifetime: with start 10000 and lifetime 3000, a run survives
        // tick 13000 and stops at 13001.
        if (run.lifetime != -1 && static_cast<int64_t>(now - run.start) > run.lifetime) {
            // StopGimmickEffects erases the run that the iterator points at, so the walk starts
            // over from the beginning instead of advancing it.
            StopGimmickEffects(run.instance);
            it = effectRuns.begin();
        } else {
            ++it;
        }
    }
}

// Any instance of a run stops the whole run, with all its points. Dropping the marker slots along
// with it lets ShowGimmickEffects start those points again later.
void StoryUnitState::StopGimmickEffects(int32_t instance) {
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (instance == -1) {
        for (const auto& [id, run] : effectRuns) {
            for (int32_t one : run.instances) {
                if (one > 0) world.StopEffect(one);
            }
        }
        effectRuns.clear();
        gimmickMarkers.clear();
        return;
    }
    if (instance <= 0) return;  // no run holds it; never read as "all"
    for (auto it = effectRuns.begin(); it != effectRuns.end(); ++it) {
        const std::vector<int32_t>& all = it->second.instances;
        if (std::find(all.begin(), all.end(), instance) == all.end()) continue;
        gimmickMarkers.erase(it->second.gimmickId);
        for (int32_t one : all) world.StopEffect(one);
        effectRuns.erase(it);
        return;
    }
}

bool StoryUnitState::TickGimmickTimes() {
    const uint32_t now = GetStoryFieldWorld().Now();
    bool changed = false;
    for (GimmickRow& row : rows[0]) {
        if (!(row.flags & 2)) continue;
        // Whole seconds only: 90 left and 2000 ms passed give 88. The stamp moves only when the
        // value does; moving it on every call would discard partial seconds, and with frequent
        // calls the time would never fall.
        const auto elapsed = static_cast<int32_t>((now - row.timeStamp) / 1000);
        const int32_t remaining = std::max(0, row.timeLeft - elapsed);
        if (remaining == row.timeLeft) continue;
        row.timeStamp = now;
        row.timeLeft = remaining;
        changed = true;
    }
    return changed;
}

// Kinds 0 and 1 resolve through the field's columns. Other kinds keep state -1 and, like casts
// whose column state is negative, get no entry in casts.
void StoryUnitState::UpdateCast(int32_t objectId, int32_t kind, int32_t index, int32_t variant, int32_t present,
                                int32_t x, int32_t y, int32_t value) {
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (!world.HasFieldRecord(fieldId) || kind < 0) return;
    const StoryCastColumns columns = world.CastColumns(fieldId, index);
    int32_t tableId = 0;
    int32_t state = -1;
    std::u16string name;
    if (kind == 1) {
        tableId = columns.monsterId;
        state = columns.monsterState;
        name = world.MonsterName(tableId);
    } else if (kind == 0) {
        tableId = columns.npcId;
        state = columns.npcState;
        name = world.CombatNpcName(tableId);
    }
    if (state < 0) {
        if (world.CastCharaExists(kind, objectId)) world.OpenCharaInfoEx1(kind, objectId);
        return;
    }
    // For states 3 to 5 the report chooses among the three: variant 1 gives state 4, whichever of
    // them the table holds.
    if (state >= 3 && state <= 5) state = variant + 3;
    // Monster index 2 gets key 12 and NPC index 2 gets key 2; the scheme is unique only while
    // indexes stay below 10.
    const int32_t key = index + kind * 10;
    if (auto it = casts.find(key); it != casts.end()) {
        if (present == 0) {
            casts.erase(it);
            return;
        }
        // The talk compares the old value with the new one, so it has to run before the stored
        // value is overwritten.
        ShowCastTalk(objectId, kind, index, value, it->second.value);
        it->second.markerState = state;
        it->second.x = static_cast<uint8_t>(x);
        it->second.y = static_cast<uint8_t>(y);
        it->second.value = value;
        return;
    }
    if (static_cast<int8_t>(present) <= 0) return;
    ShowCastTalk(objectId, kind, index, value, -1);
    casts[key] = CastEntry{tableId, std::move(name), state, static_cast<uint8_t>(x), static_cast<uint8_t>(y), value};
}

// Compares the last line at or above the new value with the last one at or above the old value.
// With thresholds listed as 100, 70, 40, a fall from 80 to 60 moves from 100 to 70 and shows the
// text of 70. A fall from 65 to 60 stays at 70 and shows nothing.
void StoryUnitState::ShowCastTalk(int32_t objectId, int32_t kind, int32_t index, int32_t newValue,
                                  int32_t oldValue) {
    StoryFieldWorld& world = GetStoryFieldWorld();
    const std::vector<StoryCastTalkLine> lines = world.CastTalk(fieldId, kind, index);
    if (lines.empty()) return;
    const bool hasOld = oldValue != -1;
    const int32_t old = hasOld ? static_cast<uint8_t>(oldValue) : 255;
    int32_t action = 0;
    const StoryCastTalkLine* candidate = nullptr;
    int32_t oldStage = -1;
    bool newPassed = false;
    bool oldMet = false;
    for (const StoryCastTalkLine& line : lines) {
        if (line.threshold < newValue) {
            action = line.action;
            if (!hasOld || oldMet) break;
            newPassed = true;
        } else {
            candidate = &line;
        }
        if (!hasOld) continue;
        if (line.threshold < old) {
            oldMet = true;
            if (newPassed) break;
        } else {
            oldStage = line.threshold;
        }
    }
    if (action != 0 && world.HasFieldRecord(fieldId)) {
        const StoryCastColumns columns = world.CastColumns(fieldId, index);
        world.OpenCharaInfo(objectId, kind == 1 ? columns.monsterId : columns.npcId, kind, newValue);
    }
    if (candidate != nullptr && (!hasOld || candidate->threshold != oldStage)) {
        world.ShowSystemBalloon(candidate->text);
    }
}

// The flags must come back afterwards, because SelectGimmickBgm uses them to choose which music to
// return to.
void StoryUnitState::RequestBgmQuietly(int32_t number) {
    const bool warned = timeWarned;
    const bool set = fieldBgmSet;
    timeWarned = false;
    fieldBgmSet = false;
    GetStoryFieldWorld().PlayBgm(number);
    timeWarned = warned;
    fieldBgmSet = set;
}

void StoryUnitState::SelectGimmickBgm() {
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (!world.HasOwnPlayer() || fieldEnded) return;
    // The speaker is gone or out of range. The music returned to is the warning's if it was given,
    // else the field's own, else the one remembered at the first takeover. Priority 0 lets a later
    // call choose afresh.
    if (gimmickBgmSpeaker > 0 && (!world.CastCharaExists(0, gimmickBgmSpeaker) ||
                                  !world.OwnPlayerNear(gimmickBgmSpeaker, kGimmickBgmLeaveRange))) {
        const int32_t back = timeWarned ? kWarningBgm : fieldBgmSet ? fieldBgm : bgmToRestore;
        if (back > 0) RequestBgmQuietly(back);
        gimmickBgmPriority = 0;
        gimmickBgmSpeaker = 0;
        return;
    }
    GimmickMusic taken;
    int32_t speaker = 0;
    bool found = false;
    for (const std::vector<GimmickRow>& list : rows) {
        for (const GimmickRow& row : list) {
            const GimmickRecord* g = CGimmickContainer::Instance().Find(row.gimmickId);
            if (g == nullptr) continue;
            const GimmickMusic music = GimmickMusicFor(*g, row.kind);
            if (music.music <= 0 || music.priority <= gimmickBgmPriority) continue;
            // Music without an NPC is taken at once and ends this section's walk, but the next
            // section can still replace it. Among NPC matches the later one replaces the earlier.
            if (music.npcId < 1) {
                taken = music;
                speaker = 0;
                found = true;
                break;
            }
            if (const int32_t near = world.FindNpcNear(music.npcId, kGimmickBgmFindRange); near != 0) {
                taken = music;
                speaker = near;
                found = true;
            }
        }
    }
    if (!found || taken.priority == gimmickBgmPriority) return;
    const int32_t playing = world.CurrentBgm();
    // The first takeover remembers what was playing. A switch from one gimmick to the next must
    // not, or the player would later get a gimmick's track back.
    if (bgmToRestore == 0 && gimmickBgmSpeaker == 0) bgmToRestore = playing;
    if (taken.music != playing) RequestBgmQuietly(taken.music);
    gimmickBgmSpeaker = speaker;
    gimmickBgmPriority = taken.priority;
}

// Stopping the old effects first keeps a repeated call from starting doubles, and it also clears
// them when the map is no story field.
void StoryUnitState::ShowWallEffects() {
    StopWallEffects();
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (world.MapKind() != kMapKindStoryField) return;
    const auto start = [&](int32_t effectId, int32_t i, int32_t j) {
        if (!world.IsCellWalkable(i, j)) return;
        const int32_t instance = world.PlayEffectAtCell(effectId, i, j);
        if (instance > 0) wallEffects.push_back(instance);
    };
    for (const StoryWallLine& wall : world.Walls(wallSetId)) {
        if (wall.effectId <= 0) continue;
        const int32_t x0 = std::clamp(std::min(wall.x0, wall.x1), 0, kStoryWallCellLimit);
        const int32_t x1 = std::clamp(std::max(wall.x0, wall.x1), 0, kStoryWallCellLimit);
        const int32_t y0 = std::clamp(std::min(wall.y0, wall.y1), 0, kStoryWallCellLimit);
        const int32_t y1 = std::clamp(std::max(wall.y0, wall.y1), 0, kStoryWallCellLimit);
        for (int32_t i = x0; i <= x1; ++i) {
            start(wall.effectId, i, y0);
            if (y1 != y0) start(wall.effectId, i, y1);
        }
        // The rows above already covered the corners, so the columns run strictly between them: a
        // wall from (2, 3) to (5, 6) tries 4 + 4 cells in rows and 2 + 2 in columns, 12 in all,
        // none twice.
        for (int32_t j = y0 + 1; j < y1; ++j) {
            start(wall.effectId, x0, j);
            if (x1 != x0) start(wall.effectId, x1, j);
        }
    }
}

void StoryUnitState::StopWallEffects() {
    for (int32_t instance : wallEffects) GetStoryFieldWorld().StopEffect(instance);
    wallEffects.clear();
}
