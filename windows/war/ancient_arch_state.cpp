/*
 * Applies gimmick and cast updates to the arch's state and derives ground effects, minimap
 * markers, music and row texts from it. SetGimmick files an entry by its id and passes it to
 * SpawnGimmickEffects, which records each handle in effects_ and, per gimmick, in effectSlots_;
 * RemoveEffect keeps the two maps in step. CountDown, ExpireEffects and UpdateBossBgm are polled
 * and work from stored ticks, handles and priorities. UpdateCast reads its definitions from the
 * capture in captureId, so that must be set first. The functions at the end turn entries and
 * condition words into texts and colours without changing state.
 */
#include "windows/war/ancient_arch_state.h"

#include <algorithm>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "data/combat_npc_table.h"
#include "data/look_soul_tables.h"
#include "data/monster_npc_tables.h"
#include "effect/effect_manager.h"
#include "game/chat_balloons.h"
#include "game/story_field_world.h"

namespace ancient_arch_state {
namespace {

constexpr size_t kArchAdditionChars = 127;
constexpr size_t kArchRowChars = 255;
constexpr uint32_t kArchRowBlue = 0xFF0099FF;
constexpr uint32_t kArchRowDone = 0xFF86411F;
constexpr uint32_t kArchAnotherBright = 0xFFFFFFFF;
constexpr uint32_t kArchAnotherDim = 0xFFBFBFBF;
constexpr uint32_t kArchAnotherTimed = 0xFFFF0000;
constexpr uint32_t kArchAnotherHighlight = 0xFFFFC000;
constexpr char16_t kIdeographicSpace = u'\u3000';
// Slots per cast kind. UpdateCast rejects slots beyond these, so its keys kind * 10 + slot run 0
// to 9 for kind 0 and 10 to 14 for kind 1 and never collide.
constexpr int32_t kArchCaptureSlots[2] = {10, 5};
constexpr int32_t kArchEffectSlots = 5;
// Larger than the find range on purpose of stability: a boss 13 cells away keeps its music running
// but would not start it, so walking along the edge does not flip the music.
constexpr int32_t kArchBossLeaveRange = 15;
constexpr int32_t kArchBossFindRange = 12;

// What a gimmick row gives a step's boss music: the boss NPC (0 or less:
// none needed), the priority and the music.
struct ArchBossMusic {
    int32_t npcId = 0, priority = 0, music = 0;
};

// The boss NPC comes from a different field for each step. A step other than 0 or 1 gives music 0,
// which FindBossMusic skips.
ArchBossMusic BossMusicOf(const GimmickRecord& row, int32_t step) {
    if (step < 0 || step > 1) return {};
    return {step == 0 ? row.value2 : row.side0ValueC, row.sideValueA[step], row.sideValueB[step]};
}

bool ArchCellPlaced(int32_t x, int32_t y) { return x >= 0 && y >= 0; }

// The flags decide what each position means: with both flags {30, 50, 120} is current, target,
// seconds, while with the time flag alone the seconds come first. The tick is the moment from
// which CountDown measures the seconds.
void FillNumbers(GimmickEntry& e, int32_t flags, const std::vector<int32_t>& v, uint32_t nowMs, bool fresh) {
    // A list shorter than the flags call for reads as 0 instead of running past its end.
    auto at = [&v](size_t i) { return i < v.size() ? v[i] : 0; };
    const bool kills = (flags & CAncientArchInfoMng::kFlagKills) != 0;
    const bool time = (flags & CAncientArchInfoMng::kFlagTime) != 0;
    if (kills && time) {
        e.current = at(0);
        e.target = at(1);
        e.seconds = at(2);
        e.tick = nowMs;
    } else if (kills) {
        e.current = at(0);
        e.target = at(1);
    } else if (time) {
        e.seconds = at(0);
        // Without either flag a new entry gets -1 in all three numbers, while a known one keeps
        // its earlier numbers.
        e.tick = nowMs;
    } else if (fresh) {
        e.current = e.target = e.seconds = -1;
    }
}

// The pointer goes into the vector, so it must not be kept across an insertion or a clear.
GimmickEntry* FindIn(std::vector<GimmickEntry>& list, int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const GimmickEntry& e) { return e.gimmickId == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace
}  // namespace ancient_arch_state

using namespace ancient_arch_state;

ArchState& GetArchState() {
    static ArchState state;
    return state;
}

CAncientArchInfoMng& CAncientArchInfoMng::Instance() {
    static CAncientArchInfoMng manager;
    return manager;
}

CAncientArchInfoMng::Hooks& CAncientArchInfoMng::GetHooks() {
    static Hooks hooks;
    return hooks;
}

void CAncientArchInfoMng::Reset() {
    // Must come before the assignment below, which replaces effects_: without the handles the
    // running effects could no longer be stopped.
    RemoveEffect(-1);
    Hooks keep = GetHooks();
    *this = CAncientArchInfoMng();
    GetHooks() = std::move(keep);
}

// The counts and the running effects stay untouched, so EntriesMask still reports the old sections
// until the counts are reset too.
void CAncientArchInfoMng::ClearLists() {
    for (auto& list : sections_) list.clear();
    hidden_.clear();
    stageMusicNumber = 0;
    savedMusic = 0;
    bossPriority = 0;
}

// Section 0 and its count outlive a stage change.
void CAncientArchInfoMng::ClearStageSections() {
    sections_[1].clear();
    sections_[2].clear();
    hidden_.clear();
    counts[1] = counts[2] = 0;
}

bool CAncientArchInfoMng::SetStageMap(int32_t stageNumber, int32_t mapId) {
    if (stageNumber < 1 || stageNumber > kStageMaps) return false;
    // Stage 1 is stored at index 0. StageMap reads by that index, not by the stage number.
    stageMaps_[static_cast<size_t>(stageNumber - 1)] = mapId;
    return true;
}

// Counts of {2, 0, 1} give 1 | 4 = 5.
int32_t CAncientArchInfoMng::EntriesMask() const {
    int32_t mask = 0;
    for (int32_t s = 0; s < kSections; ++s) {
        if (counts[static_cast<size_t>(s)] > 0) mask |= 1 << s;
    }
    return mask;
}

bool CAncientArchInfoMng::SetGimmick(int32_t gimmickId, int32_t section, int32_t step, int32_t flags,
                                     const std::vector<int32_t>& values, uint32_t nowMs) {
    // Both checks come before any change, so a false return leaves the lists, counts and effects
    // as they were.
    if (section < 0 || section >= kSections) return false;
    const GimmickRecord* row = CGimmickContainer::Instance().Find(gimmickId);
    if (row == nullptr) return false;
    auto& list = sections_[static_cast<size_t>(section)];
    if (GimmickEntry* known = FindIn(list, gimmickId)) {
        known->step = static_cast<int8_t>(step);
        known->flags = flags;
        FillNumbers(*known, flags, values, nowMs, false);
        // A known entry still at step 0 gets new numbers but no new spawn, so plain progress
        // updates do not touch its effects or markers.
        if (step != 0) SpawnGimmickEffects(gimmickId, step);
        return true;
    }
    if (GimmickEntry* hidden = FindIn(hidden_, gimmickId)) {
        // Hidden entries take over a changed step and nothing else; their flags and numbers are
        // not shown in a row.
        if (hidden->step != static_cast<int8_t>(step)) {
            hidden->step = static_cast<int8_t>(step);
            SpawnGimmickEffects(gimmickId, step);
        }
        return true;
    }
    GimmickEntry entry;
    entry.gimmickId = gimmickId;
    entry.step = static_cast<int8_t>(step);
    entry.flags = flags;
    FillNumbers(entry, flags, values, nowMs, true);
    // A row without a name has nothing to list, so it does not raise the section's count, but its
    // effects still start and its music still takes part in FindBossMusic.
    if (row->name.empty()) {
        hidden_.push_back(entry);
    } else {
        list.push_back(entry);
        ++counts[static_cast<size_t>(section)];
        if (section <= 1 && step == 0) pendingAnnounce = section;
    }
    // Called once the entry is stored, so the hook can already read it from the lists.
    if (GetHooks().gimmickAdded) GetHooks().gimmickAdded(section);
    SpawnGimmickEffects(gimmickId, 0);
    return true;
}

// Works on a copy of the gimmick's ten slots, which is written back at the end; a gimmick seen for
// the first time starts with all of them at -1.
void CAncientArchInfoMng::SpawnGimmickEffects(int32_t gimmickId, int32_t step) {
    GimmickEffectSlots slots;
    slots.fill(-1);
    if (auto known = effectSlots_.find(gimmickId); known != effectSlots_.end()) slots = known->second;
    const GimmickRecord* row = CGimmickContainer::Instance().Find(gimmickId);
    if (row == nullptr) return;
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (step == 0 || step == 1) {
        for (int32_t i = 0; i < kArchEffectSlots; ++i) {
            // Step 1 with i = 2 is slot 1 * 5 + 2 = 7. A positive handle means this step was
            // started before, and ending the walk there keeps a repeated call from doubling its
            // effects.
            int32_t& handle = slots[static_cast<size_t>(step * kArchEffectSlots + i)];
            if (handle > 0) break;
            const GimmickPlacement& place = row->placements[step][i];
            if (!ArchCellPlaced(place.cellX, place.cellY)) continue;
            const int32_t started = world.PlayEffectAtCell(place.effectId, place.cellX, place.cellY);
            if (started <= 0) continue;  // nothing runs: no handle to keep or stop
            effects_[started] = GimmickEffect{gimmickId, started, place.value, world.Now()};
            handle = started;
        }
        // Markers have no handle to check, so they are sent again on each call, even when the
        // effects already run.
        for (int32_t j = 0; j < 3; ++j) {
            const GimmickMarker& cell = row->markers[step][j];
            if (ArchCellPlaced(cell.x, cell.y)) world.AddMinimapMarker(j, kMarkerEffect, cell.x, cell.y);
        }
    }
    effectSlots_[gimmickId] = slots;
}

void CAncientArchInfoMng::RemoveEffect(int32_t handle) {
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (handle == -1) {
        for (const auto& [running, effect] : effects_) {
            if (running > 0) world.StopEffect(running);
        }
        effects_.clear();
        effectSlots_.clear();
        return;
    }
    auto it = effects_.find(handle);
    if (it == effects_.end()) return;
    // The gimmick id is read through the iterator, so this has to precede the erase from effects_.
    effectSlots_.erase(it->second.gimmickId);
    world.StopEffect(handle);
    effects_.erase(it);
}

void CAncientArchInfoMng::ExpireEffects() {
    const uint32_t now = GetStoryFieldWorld().Now();
    for (auto it = effects_.begin(); it != effects_.end();) {
        const GimmickEffect& effect = it->second;
        // The unsigned difference stays right when the tick counter wraps: start 0xFFFFFF00 and
        // now 0x100 give 512 ms. The wider signed type then allows a comparison with the signed
        // lifetime.
        if (effect.lifetime != -1 && static_cast<int64_t>(now - effect.start) > effect.lifetime) {
            RemoveEffect(effect.handle);
            // RemoveEffect erased the element under the iterator, so the walk starts over. It ends
            // because each restart has one effect fewer.
            it = effects_.begin();
        } else {
            ++it;
        }
    }
}

CAncientArchInfoMng::BossMusicChoice CAncientArchInfoMng::FindBossMusic() const {
    const StoryFieldWorld& world = GetStoryFieldWorld();
    // Starting from the priority now in force means that only stronger music can be found; music 0
    // in the result means nothing was.
    BossMusicChoice best{bossPriority, 0, 0};
    // Looks at one entry; true when a match without a boss ends its list.
    const auto consider = [&](const GimmickEntry& entry) {
        const GimmickRecord* row = CGimmickContainer::Instance().Find(entry.gimmickId);
        if (row == nullptr) return false;
        const ArchBossMusic boss = BossMusicOf(*row, entry.step);
        // The comparison is strict, so among equal priorities the entry met first wins.
        if (boss.music <= 0 || boss.priority <= best.priority) return false;
        if (boss.npcId <= 0) {
            best = {boss.priority, boss.music, 0};
            return true;
        }
        // A match with a boss does not end the list: a later entry with a higher priority can
        // still replace it.
        if (const int32_t near = world.FindNpcNear(boss.npcId, kArchBossFindRange); near != 0) {
            best = {boss.priority, boss.music, near};
        }
        return false;
    };
    for (const auto& list : sections_) {
        for (const GimmickEntry& entry : list) {
            // Leaves this section's list only; the next sections are still searched and may
            // outrank the choice.
            if (consider(entry)) break;
        }
    }
    // Hidden gimmicks get their turn while no boss NPC was found, so they can still outrank a
    // choice made without a boss.
    if (best.charaId == 0) {
        for (const GimmickEntry& entry : hidden_) {
            if (consider(entry)) break;
        }
    }
    return best;
}

void CAncientArchInfoMng::UpdateBossBgm() {
    StoryFieldWorld& world = GetStoryFieldWorld();
    if (!world.HasOwnPlayer() || startPhase) return;
    if (bossId != 0 && !(world.CastCharaExists(0, bossId) && world.OwnPlayerNear(bossId, kArchBossLeaveRange))) {
        // The low-time music comes first, then the stage's, then whatever played before the boss.
        // With 0 nothing is started and the current music runs on.
        const int32_t back = warning ? kLowTimeMusic : stageMusic ? stageMusicNumber : savedMusic;
        if (back > 0) world.PlayBgm(back);
        // Priority 0 lets any gimmick with a positive priority win the search on the next call.
        bossPriority = 0;
        bossId = 0;
        return;
    }
    const BossMusicChoice found = FindBossMusic();
    if (found.music <= 0 || found.priority == bossPriority) return;
    const int32_t playing = world.CurrentBgm();
    // Saved once, while no boss is active, so going from one boss to another does not overwrite
    // the earlier music with a boss track.
    if (savedMusic == 0 && bossId == 0 && playing != 0) savedMusic = playing;
    if (playing != found.music) world.PlayBgm(found.music);
    // A choice without a boss stores 0 here, so the hand-back above is not taken for it and its
    // priority stays in force.
    bossId = found.charaId;
    bossPriority = found.priority;
}

bool CAncientArchInfoMng::CountDown(uint32_t nowMs) {
    bool changed = false;
    for (int32_t s = 0; s < 2; ++s) {
        for (GimmickEntry& e : sections_[static_cast<size_t>(s)]) {
            if ((e.flags & kFlagTime) == 0) continue;
            // Whole seconds since the tick: 90 seconds set at tick 1000 are still 90 at 1999 and
            // become 88 at 3000.
            const int32_t passed = static_cast<int32_t>((nowMs - e.tick) / 1000u);
            const int32_t left = std::max(0, e.seconds - passed);
            // The tick moves only when the second count changes, so the time of calls less than a
            // second apart adds up. An entry at 0 no longer counts as changed.
            if (left != e.seconds) {
                e.seconds = left;
                e.tick = nowMs;
                changed = true;
            }
        }
    }
    return changed;
}

bool CAncientArchInfoMng::UpdateCast(int32_t charaId, int32_t kind, int32_t slot, int32_t state, int32_t present,
                                     int32_t cellX, int32_t cellY, uint8_t level) {
    const CaptureRecord* capture = CCaptureContainer::Instance().Find(captureId);
    if (capture == nullptr || kind < 0 || kind > 1 || slot < 0 || slot >= kArchCaptureSlots[kind]) return false;
    ArchCastEntry entry;
    const auto s = static_cast<size_t>(slot);
    // Kind 0 takes its name from the combat NPC table and kind 1 from the monster table. Without a
    // record there the name stays empty and the member is still handled.
    if (kind == 0) {
        entry.definitionId = capture->listFirst[s];
        entry.iconKind = capture->listSecond[s];
        if (const CombatNpcRecord* npc = CCombatNPCContainer::Instance().Find(entry.definitionId)) entry.name = npc->name;
    } else {
        entry.definitionId = capture->shortFirst[s];
        entry.iconKind = capture->shortSecond[s];
        if (const MonsterMasterRecord* m = CMonsterContainer::Instance().Find(entry.definitionId)) entry.name = m->name;
    }
    // Icon kinds 3 to 5 follow the member's state: a record value of 4 with state 2 becomes 5.
    // Other kinds stay as the capture gives them.
    if (entry.iconKind >= 3 && entry.iconKind <= 5) entry.iconKind = state + 3;
    entry.cellX = cellX;
    entry.cellY = cellY;
    entry.level = level;
    const int32_t key = kind * 10 + slot;
    auto known = casts_.find(key);
    if (known != casts_.end()) {
        if (present == 0) {
            casts_.erase(known);
            return true;
        }
        // Needs the stored level, so it runs before the level is overwritten below.
        AnnounceCastLine(charaId, kind, slot, level, known->second.level);
        known->second.iconKind = entry.iconKind;
        known->second.cellX = cellX;
        known->second.cellY = cellY;
        known->second.level = level;
    } else if (entry.iconKind >= 0 && present > 0) {
        AnnounceCastLine(charaId, kind, slot, level, kNoLevel);
        casts_.emplace(key, std::move(entry));
    }
    return true;
}

// Finds the line whose threshold band holds the new level and shows it when the band differs from
// the previous level's. With thresholds 100, 70, 40, a drop from 80 to 60 moves from band 100 to
// band 70 and shows the line of 70; a drop from 65 to 60 stays in band 70 and shows no balloon.
void CAncientArchInfoMng::AnnounceCastLine(int32_t charaId, int32_t kind, int32_t slot, uint8_t value,
                                           uint8_t previous) const {
    const std::vector<CastRecord>* lines = CCastInfoContainer::Instance().FindCastList(
        captureId, static_cast<uint8_t>(kind), static_cast<uint8_t>(slot));
    if (lines == nullptr || lines->empty()) return;
    const auto v = static_cast<int8_t>(value);
    const auto p = static_cast<int8_t>(previous);
    const CastRecord* current = nullptr;
    // 255 lies outside the signed byte range of the thresholds, so a previous level above all of
    // them matches no line and the balloon is shown.
    int32_t band = kNoLevel;
    bool stop = false, crossed = false, open = false;
    for (const CastRecord& line : *lines) {
        const auto threshold = static_cast<int8_t>(line.value4);
        if (threshold < v) {
            crossed = true;
            open = line.value3 != 0;
            if (previous == kNoLevel || stop) break;
        } else {
            current = &line;
        }
        if (previous != kNoLevel) {
            if (threshold < p) {
                stop = true;
                if (crossed) break;
            } else {
                band = threshold;
            }
        }
    }
    if (open && GetHooks().openCharaInfo) {
        const ArchCastEntry cast = FindCast(kind * 10 + slot);
        GetHooks().openCharaInfo(charaId, cast.definitionId, kind, v);
    }
    if (current != nullptr && (previous == kNoLevel || static_cast<int8_t>(current->value4) != band)) {
        ShowChatBalloon(0, current->text, 1, nullptr, 0);
    }
}

// Returns a copy, so later updates do not reach it. An unknown key is recognised by definition id
// -1.
ArchCastEntry CAncientArchInfoMng::FindCast(int32_t castKey) const {
    auto it = casts_.find(castKey);
    if (it != casts_.end()) return it->second;
    return ArchCastEntry{-1, u"", -1, -1, -1, kNoLevel};
}

// Step 1 falls back to the step 0 marker of the same index when it has none of its own. That one
// may be unplaced too, so the result needs a Valid check.
ArchCell CAncientArchInfoMng::GetMarkerPos(int32_t gimmickId, int32_t step, int32_t index) const {
    const GimmickRecord* row = CGimmickContainer::Instance().Find(gimmickId);
    if (row == nullptr || index < 0 || index > 2 || step < 0 || step > 1) return {};
    const GimmickMarker& own = row->markers[step][index];
    if (step == 1 && own.x >= 0 && own.y >= 0) return {own.x, own.y};
    const GimmickMarker& first = row->markers[0][index];
    return {first.x, first.y};
}

int32_t PlayAncientArchStartEffect() {
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (player == nullptr) return -1;
    const int32_t id = player->GetObjectIdSigned();
    return CEffectManager::Instance().PlayEffectWithTarget(CAncientArchInfoMng::kStartEffect, player->GetPosition(), id,
                                                           id, 0, -1.0f, true, nullptr);
}

std::u16string ArchGimmickRowText(const GimmickEntry& entry) {
    const GimmickRecord* row = CGimmickContainer::Instance().Find(entry.gimmickId);
    std::u16string text = row ? row->name : std::u16string();
    auto addition = [](const char* key, int32_t n) {
        return FillTextArguments(LookupTextF("%s", key), {TextArgument::Number(n)}, kArchAdditionChars);
    };
    const bool kills = (entry.flags & CAncientArchInfoMng::kFlagKills) != 0;
    const bool time = (entry.flags & CAncientArchInfoMng::kFlagTime) != 0;
    // Shows the kills still missing: target 50 and current 30 give 20.
    if (kills) text += kIdeographicSpace + addition("GAME_AARCHINFO_ADD_MOB", entry.target - entry.current);
    if (time) text += kIdeographicSpace + addition("GAME_AARCHINFO_ADD_TIME", entry.seconds);
    if (text.size() > kArchRowChars) text.resize(kArchRowChars);
    return text;
}

uint32_t ArchGimmickRowColour(const GimmickEntry& entry, int32_t section, bool another) {
    if (section > 1) return kArchRowBlue;
    const GimmickRecord* row = CGimmickContainer::Instance().Find(entry.gimmickId);
    const bool highlight = row != nullptr && row->value68 != 0;
    // The step is tested before the time flag, so a finished timed gimmick loses its timed colour.
    if (entry.step != 0) {
        if (!another) return kArchRowDone;
        return highlight ? kArchAnotherBright : kArchAnotherDim;
    }
    if (another) {
        if (entry.flags & CAncientArchInfoMng::kFlagTime) return kArchAnotherTimed;
        if (highlight) return kArchAnotherHighlight;
    }
    return kArchRowBlue;
}

std::u16string FitArchRowText(const std::u16string& text, int32_t width) {
    // Width 200 gives a limit of 19: a text of 19 characters stays whole, one of 20 keeps 18 and
    // gets the leader.
    const int32_t limit = width / 10 - 1;
    if (static_cast<int32_t>(text.size()) <= limit) return text;
    // Without the lower bound a very small width would turn negative and, as a size, keep the
    // whole text.
    const int32_t keep = std::max(0, limit - 1);
    return text.substr(0, static_cast<size_t>(keep)) + LookupTextF("FONT_3POINT_LEADER");
}

std::u16string ArchRemainingText(int32_t seconds) {
    seconds = std::max(0, seconds);
    // 90061 seconds lose one day and leave 3661, which is 61 minutes, shown as 61:01. A day is a
    // whole number of minutes, so the seconds part needs no such cut.
    const int32_t minutes = (seconds % 86400) / 60;
    return FillTextArguments(u"%d:%02d", {TextArgument::Number(minutes), TextArgument::Number(seconds % 60)});
}

void AArchCaptureSelection::SetAvailableCaptures(const std::vector<int32_t>& ids) {
    // The shown group belongs to the old list, so it goes back to the first. The pending capture
    // and the selected row are not touched.
    selectedGroup = 0;
    available.clear();
    for (size_t i = 0; i < ids.size(); ++i) available.emplace(static_cast<int32_t>(i), ids[i]);
}

// Compares the values, since the map's keys are list positions and not capture ids.
bool AArchCaptureSelection::IsCaptureOpen(int32_t captureId) const {
    return std::any_of(available.begin(), available.end(), [captureId](const auto& p) { return p.second == captureId; });
}

AArchCaptureSelection& GetAArchCaptureSelection() {
    static AArchCaptureSelection selection;
    return selection;
}

// Bits above the third add no text, so a word such as 8 is not clear and still gives an empty
// list.
std::vector<std::u16string> ArchVisitorConditionTexts(uint16_t conditions, int32_t captureId) {
    std::vector<std::u16string> texts;
    if (conditions & 1) texts.push_back(LookupTextF("GAME_AARCHVISITOR_ERR_HELP0"));
    if (conditions & 2) texts.push_back(LookupTextF("GAME_AARCHVISITOR_ERR_HELP1"));
    if (conditions & 4) {
        const CaptureRecord* capture = CCaptureContainer::Instance().Find(captureId);
        texts.push_back(capture != nullptr && !capture->text7.empty() ? capture->text7
                                                                       : LookupTextF("GAME_AARCHVISITOR_ERR_HELP2"));
    }
    return texts;
}
