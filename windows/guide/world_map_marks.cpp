/*
 * Turns the own quest and the current mission into map numbers to mark and into tooltip lines for
 * one area. The state picks a target place or an NPC, and that gives the map; a missing NPC or
 * step becomes map 0, which the later tests drop. The tooltip path keeps a map when
 * WorldMapAreaHolds puts it in the area, then writes through TipLines into one string. Nothing is
 * kept between calls. Marks and tooltip choose their maps in separate code, so a change to one
 * choice needs the same change in the other.
 */
#include "windows/guide/world_map_marks.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "data/monster_npc_tables.h"
#include "data/quest_tables.h"
#include "field/field_map.h"

namespace {

constexpr size_t kWorldMapTipLength = 255;

const NpcMasterRecord* MarkNpc(int32_t id) { return id > 0 ? CNPCContainer::Instance().Find(id) : nullptr; }

// The quest's NPC maps come from the NPC table's map number, the mission's
// from its map text read as a number.
int32_t QuestNpcMap(int32_t npcId) {
    const NpcMasterRecord* npc = MarkNpc(npcId);
    return npc != nullptr ? npc->mapId : 0;
}
int32_t MissionNpcMap(int32_t npcId) {
    const NpcMasterRecord* npc = MarkNpc(npcId);
    // atoi reads the leading digits and gives 0 for text without any, which the callers treat as
    // no map.
    return npc != nullptr ? std::atoi(npc->mapText.c_str()) : 0;
}

std::u16string NpcName(int32_t npcId) {
    const NpcMasterRecord* npc = MarkNpc(npcId);
    return npc != nullptr ? npc->name : std::u16string();
}

std::u16string MonsterName(int32_t monsterId) {
    const MonsterMasterRecord* monster = monsterId > 0 ? CMonsterContainer::Instance().Find(monsterId) : nullptr;
    return monster != nullptr ? monster->name : std::u16string();
}

int32_t QuestKindOf(const QuestState& quest) {
    const QuestRecord* row = CQuestContainer::Instance().FindQuest(quest.questId);
    return row != nullptr ? row->kind : 0;
}

bool QuestUnderWay(const QuestState& quest) {
    return quest.state == kQuestStateRunning || quest.state == kQuestStatePreview;
}
bool QuestComingBack(const QuestState& quest) {
    return quest.state == kQuestStateReport || quest.state == kQuestStateBackToGiver;
}

// The second NPC takes the report when it is set, else the first: A 500 with B 0 gives 500, A 500
// with B 501 gives 501.
int32_t MissionReportNpcOf(const MissionInfoEntry& row) { return row.npcIdB > 0 ? row.npcIdB : row.npcIdA; }

int32_t MissionStepMap(const MissionState& mission) {
    const MissionStepEntry* step = CMissionDetailContainer::Instance().Find(mission.missionId, mission.step);
    return step != nullptr ? step->targetMap : 0;
}

// Keeps the order of first appearance; 0 and negative numbers stand for no map and are dropped
// here, so callers need not test them.
void AddMapOnce(std::vector<int32_t>& maps, int32_t mapId) {
    if (mapId > 0 && std::find(maps.begin(), maps.end(), mapId) == maps.end()) maps.push_back(mapId);
}

// The tooltip's lines: a heading once, then its entries indented.
class TipLines {
public:
    explicit TipLines(std::u16string& text) : text_(text) {}
    // The break goes before the line, so the text must already hold the area's name and never ends
    // in an empty line.
    void Line(const std::u16string& line) { text_ += u"\n" + line; }
    void Key(const char* key) { Line(LookupTextF("%s", key)); }
    void Entry(const std::u16string& value) { Line(LookupTextF("%s", "GAME_WORLDMAP_QUESTINFO_SPACE") + value); }
    void MapEntry(int32_t mapId) { Entry(CFieldMap::Instance().GetMapName(mapId)); }

private:
    // Lines are written straight into the caller's string, which must outlive this object.
    std::u16string& text_;
};

void AddQuestTipLines(TipLines& tip, int32_t keyMap, const QuestState& quest) {
    const int32_t kind = QuestKindOf(quest);
    if (kind != kQuestKindSubjugate && kind != kQuestKindTransport) return;
    if (QuestComingBack(quest)) {
        const int32_t map = QuestNpcMap(quest.clientNpc);
        if (!WorldMapAreaHolds(keyMap, map)) return;
        tip.Key("GAME_WORLDMAP_QUESTINFO_CLIENT");
        tip.MapEntry(map);
        tip.Entry(NpcName(quest.clientNpc));
        return;
    }
    if (!QuestUnderWay(quest)) return;
    if (kind == kQuestKindSubjugate) {
        // Kept apart from the listed maps, because a place equal to the key map counts as in the
        // area but gets no line. With key 10001000 and unlinked places 10001000 and 10001250, one
        // heading and the second map are written.
        bool inArea = false;
        std::vector<int32_t> listed;  // a map named by two targets is listed once
        for (int32_t place : quest.places) {
            if (place <= 0 || !WorldMapAreaHolds(keyMap, place)) continue;
            inArea = true;
            if (place == keyMap || std::find(listed.begin(), listed.end(), place) != listed.end()) continue;
            if (listed.empty()) tip.Key("GAME_WORLDMAP_QUESTINFO_TARGETMAP");
            listed.push_back(place);
            tip.MapEntry(place);
        }
        // Without a target place in this area the monsters are left out too.
        if (!inArea) return;
        bool headed = false;
        for (int32_t monster : quest.targets) {
            const std::u16string name = MonsterName(monster);
            if (name.empty()) continue;
            if (!headed) tip.Key("GAME_WORLDMAP_QUESTINFO_TARGETMONSTER");
            headed = true;
            tip.Entry(name);
        }
        return;
    }
    const struct {
        int32_t npc;
        const char* key;
    } ends[] = {{quest.fromNpc, "GAME_WORLDMAP_QUESTINFO_SENDER"}, {quest.toNpc, "GAME_WORLDMAP_QUESTINFO_RECEIVER"}};
    // Each end is tested by itself, so an area that holds both NPCs shows the sender's block and
    // then the receiver's.
    for (const auto& end : ends) {
        const int32_t map = QuestNpcMap(end.npc);
        if (!WorldMapAreaHolds(keyMap, map)) continue;
        tip.Key(end.key);
        tip.MapEntry(map);
        tip.Entry(NpcName(end.npc));
    }
}

void AddMissionTargetLines(TipLines& tip, const MissionState& mission) {
    const MissionStepEntry* step = CMissionDetailContainer::Instance().Find(mission.missionId, mission.step);
    if (step == nullptr) return;
    const bool npcs = step->targetKind == kMissionTargetVisit;
    bool headed = false;
    for (const MissionTarget& target : step->targets) {
        const std::u16string name = npcs ? NpcName(target.id) : MonsterName(target.id);
        // The first target without a name ends the list, whereas the quest's monster loop skips
        // such a target and goes on.
        if (name.empty()) break;
        if (!headed) tip.Key(npcs ? "GAME_WORLDMAP_QUESTINFO_TARGETNPC" : "GAME_WORLDMAP_QUESTINFO_TARGETMONSTER");
        headed = true;
        tip.Entry(name);
    }
}

void AddMissionTipLines(TipLines& tip, int32_t keyMap, const MissionState& mission) {
    // This range test relies on the running state having the lowest number and the preview the
    // highest of the states shown.
    if (mission.state < kMissionStateRunning || mission.state > kMissionStatePreview) return;
    const MissionInfoEntry* row = CMissionInfoContainer::Instance().Find(mission.missionId);
    if (row == nullptr) return;
    if (mission.state == kMissionStateRunning || mission.state == kMissionStatePreview) {
        const int32_t map = MissionStepMap(mission);
        if (!WorldMapAreaHolds(keyMap, map)) return;
        tip.Key("GAME_WORLDMAP_QUESTINFO_TARGETMAP");
        tip.MapEntry(map);
        // A previewed mission names the map of its step but not the targets there.
        if (mission.state == kMissionStateRunning) AddMissionTargetLines(tip, mission);
        return;
    }
    // What is left here is a finished attempt: a success goes to the report NPC, any other state
    // in the range to the first NPC.
    const int32_t npc = mission.state == kMissionStateSuccess ? MissionReportNpcOf(*row) : row->npcIdA;
    const int32_t map = MissionNpcMap(npc);
    if (!WorldMapAreaHolds(keyMap, map)) return;
    // When the NPC stands on the key map itself, the map's line is left out and the report lines
    // follow directly.
    if (map != keyMap) {
        tip.Key("GAME_WORLDMAP_QUESTINFO_TARGETMAP");
        tip.MapEntry(map);
    }
    tip.Key("GAME_WORLDMAP_QUESTINFO_REPORT");
    tip.Entry(NpcName(npc));
}

}  // namespace

std::vector<int32_t> WorldMapQuestMaps(const QuestState& quest) {
    std::vector<int32_t> maps;
    const int32_t kind = QuestKindOf(quest);
    if (kind != kQuestKindSubjugate && kind != kQuestKindTransport) return maps;
    // Coming back is tested before the kind, so both kinds then mark the client's map instead of
    // their targets.
    if (QuestComingBack(quest)) {
        AddMapOnce(maps, QuestNpcMap(quest.clientNpc));
    } else if (QuestUnderWay(quest) && kind == kQuestKindSubjugate) {
        for (int32_t place : quest.places) AddMapOnce(maps, place);
    } else if (QuestUnderWay(quest)) {
        AddMapOnce(maps, QuestNpcMap(quest.fromNpc));
        AddMapOnce(maps, QuestNpcMap(quest.toNpc));
    }
    return maps;
}

int32_t WorldMapMissionMap(const MissionState& mission) {
    const MissionInfoEntry* row = CMissionInfoContainer::Instance().Find(mission.missionId);
    if (row == nullptr) return 0;
    switch (mission.state) {
        case kMissionStateRunning:
        // The clamp turns a negative table value into 0, the one value that means no mark.
        case kMissionStatePreview: return std::max(MissionStepMap(mission), 0);
        case kMissionStateSuccess: return std::max(MissionNpcMap(MissionReportNpcOf(*row)), 0);
        case kMissionStateFailed: return std::max(MissionNpcMap(row->npcIdA), 0);
        default: return 0;
    }
}

bool WorldMapAreaHolds(int32_t keyMap, int32_t mapId) {
    if (mapId <= 0) return false;
    // A linked map counts by the map it is displayed as. Dividing by 1000 drops the last three
    // digits, so 10001250 and 10001000 both give 10001 and share an area, while 10002000 does not.
    const int32_t linked = CFieldMap::Instance().GetDisplayMapId(mapId);
    return (linked > 0 ? linked : mapId) / 1000 == keyMap / 1000;
}

std::u16string WorldMapAreaTip(int32_t keyMap, const std::u16string& areaName, const QuestState& quest,
                               const MissionState& mission) {
    std::u16string text = areaName;
    TipLines tip(text);
    AddQuestTipLines(tip, keyMap, quest);
    AddMissionTipLines(tip, keyMap, mission);
    // The cut comes after all lines are in, so the mission's lines, added last, are the first to
    // be lost.
    if (text.size() > kWorldMapTipLength) text.resize(kWorldMapTipLength);
    return text;
}
