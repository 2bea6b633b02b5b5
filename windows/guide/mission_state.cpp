/*
 * Turns mission table rows and the player's progress into the gauge, remaining time, text blocks
 * and offer list of the mission windows. TakeMissionStep stores a step with its progress and
 * gauge; the text builders take the row and progress as arguments and return a template with its
 * named fields. Missing table records lead to empty fields, a general text or a skipped row, not
 * to an error.
 */
#include "windows/guide/mission_state.h"

#include <algorithm>
#include <string>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "data/monster_npc_tables.h"
#include "field/map_services.h"
#include "game/item_manager.h"
#include "ui/framework/text_color_table.h"

namespace {

constexpr uint32_t kMissionMessageColour = 0xFFFFFFFF;
// Indexes into the text colour table, not colours; BuildMissionListRows passes them to
// GetTextColor.
constexpr int32_t kMissionRowDark = 20;
constexpr int32_t kMissionRowPlain = 0;

std::u16string MissionKeyText(const char* key) { return LookupTextF("%s", key); }

const NpcMasterRecord* MissionNpc(int32_t id) { return id > 0 ? CNPCContainer::Instance().Find(id) : nullptr; }

std::u16string MissionFieldName(const char* prefix, int32_t i) {
    const std::string name = prefix + std::to_string(i);
    // Widens byte by byte, which is right only for plain ASCII prefixes such as "NPC", giving
    // "NPC0".
    return std::u16string(name.begin(), name.end());
}

}  // namespace

// These accessors tie the row's numbered columns to their use, and the functions below read them
// through here.
int32_t MissionTimeLimit(const MissionInfoEntry& row) { return row.value2; }
int32_t MissionEntryCount(const MissionInfoEntry& row) { return row.value3; }
int32_t MissionClientNpc(const MissionInfoEntry& row) { return row.npcIdA; }
int32_t MissionReportNpc(const MissionInfoEntry& row) { return row.npcIdB; }
const std::u16string& MissionTitle(const MissionInfoEntry& row) { return row.text7; }
const std::u16string& MissionDescription(const MissionInfoEntry& row) { return row.text8; }

// Sums the steps before the given one: with step values 10, 20 and 5, step 2 starts at 30. Missing
// steps and values below 1 add nothing.
int32_t MissionGaugeBefore(int32_t missionId, int32_t step) {
    int32_t sum = 0;
    if (CMissionInfoContainer::Instance().Find(missionId) == nullptr) return 0;
    for (int32_t s = 0; s < step; ++s) {
        const MissionStepEntry* row = CMissionDetailContainer::Instance().Find(missionId, s);
        if (row != nullptr && row->stepValue > 0) sum += row->stepValue;
    }
    return sum;
}

void TakeMissionStep(MissionState& m, int32_t missionId, int32_t step, const std::vector<int32_t>& progress) {
    m.missionId = missionId;
    m.step = step;
    // Cleared first, so a list shorter than three leaves zeros and not the last step's counts;
    // entries past the third are ignored.
    m.progress = {};
    for (size_t i = 0; i < std::min<size_t>(progress.size(), 3); ++i) m.progress[i] = progress[i];
    m.gauge = MissionGaugeBefore(missionId, step);
}

int32_t MissionRemainingMinutes(int64_t remainingSeconds) {
    if (remainingSeconds <= 0) return 0;
    // Rounds up, so 60 seconds show as 1 minute and 61 as 2. The cap keeps the cast within
    // int32_t.
    return static_cast<int32_t>(std::min<int64_t>((remainingSeconds + 59) / 60, INT32_MAX));
}

int64_t MissionRemainingSeconds(const MissionState& m, uint32_t now) {
    // The unsigned difference stays right when the millisecond counter wraps: receipt 4294967000
    // and now 704 are 1000 ms apart. The result goes negative once the time is up, which
    // MissionRemainingMinutes turns into 0.
    const int64_t elapsed = static_cast<uint32_t>(now - m.receiptTime) / 1000;
    return m.timeValue - elapsed;
}

QuestTextBlock MissionContentText(const MissionInfoEntry& row) {
    std::u16string text = MissionDescription(row);
    // The search goes on just behind the inserted line feed, so "$R$R" becomes two line feeds.
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at + 1)) {
        text.replace(at, 2, u"\n");
    }
    return QuestTextBlock{u"{IMFO}", {{u"IMFO", text, GetTextColor(0)}}};
}

// Progress is read in two ways: on a visit step 1 or more means the person is done with, otherwise
// it is the number defeated so far.
QuestTextBlock MissionTargetText(const MissionStepEntry& step, const std::array<int32_t, 3>& progress) {
    const bool visit = step.targetKind == kMissionTargetVisit;
    QuestTextBlock out;
    if (step.targetMap > 0) {
        out.templ = MissionKeyText(visit ? "GAME_QUEST_MISSION_NPC_PLACE" : "GAME_QUEST_MISSION_SUBJUGATE_PLACE");
        out.fields.push_back({u"PLACE", GetMapNameById(step.targetMap), kQuestPlaceColour});
    } else {
        out.templ = MissionKeyText(visit ? "GAME_QUEST_MISSION_NPC" : "GAME_QUEST_SUBJUGATE");
    }
    if (visit) {
        for (int32_t i = 0; i < 3; ++i) {
            const MissionTarget& t = step.targets[i];
            const NpcMasterRecord* npc = MissionNpc(t.id);
            QuestTextField name{MissionFieldName("NPC", i), u"", kQuestPersonColour};
            QuestTextField message{MissionFieldName("MSG", i), u"", kMissionMessageColour};
            // A finished or unknown person still gets both fields, left empty, so the template's
            // names all have a value.
            if (npc != nullptr && progress[static_cast<size_t>(i)] < 1) {
                name.value = npc->name;
                // On visit steps the target's count picks the text: 2 reads
                // "GAME_QUEST_MISSION_NPC2".
                const std::string key = "GAME_QUEST_MISSION_NPC" + std::to_string(t.count);
                message.value = MissionKeyText(key.c_str());
            }
            out.fields.push_back(std::move(name));
            out.fields.push_back(std::move(message));
        }
        return out;
    }
    std::u16string enemies;
    for (int32_t i = 0; i < 3; ++i) {
        const MissionTarget& t = step.targets[i];
        const MonsterMasterRecord* monster = t.id > 0 ? CMonsterContainer::Instance().Find(t.id) : nullptr;
        const int32_t done = progress[static_cast<size_t>(i)];
        // The line shows what is left: 7 of 10 done gives 3. A finished target is skipped and the
        // next one is still looked at.
        if (monster == nullptr || done >= t.count) continue;
        enemies += FillTextArguments(MissionKeyText("GAME_QUEST_MISSION_SUBJUGATE_COND"),
                                     {TextArgument::Text(monster->name.c_str()), TextArgument::Number(t.count - done)});
        // The test for the last index comes first, which keeps targets[i + 1] inside the array.
        if (i == 2 || step.targets[i + 1].count < 1) break;
        enemies += u'\n';
    }
    // A line feed left by a target already defeated closes no line.
    while (!enemies.empty() && enemies.back() == u'\n') enemies.pop_back();
    out.fields.push_back({u"ENEMY", enemies, kQuestPersonColour});
    return out;
}

QuestTextBlock MissionEndText(const MissionInfoEntry& row, bool success) {
    const int32_t named = success ? MissionReportNpc(row) : MissionClientNpc(row);
    // Both ids must be set before either person is named; otherwise, or when the record is not
    // found, the general text is used.
    const NpcMasterRecord* npc = MissionClientNpc(row) > 0 && MissionReportNpc(row) > 0 ? MissionNpc(named) : nullptr;
    if (npc != nullptr) {
        return QuestTextBlock{MissionKeyText("GAME_QUEST_MISSION_SUCCES_TEXT"), {{u"NPC", npc->name, kQuestPersonColour}}};
    }
    return QuestTextBlock{MissionKeyText("GAME_QUEST_MISSION_SUCCES_TEMP"),
                          {{u"NPC", MissionKeyText("GAME_QUEST_MISSION_REQUEST_TEMP"), kQuestPersonColour}}};
}

int32_t MissionEntryItemsHeld(int32_t itemId) {
    // An id below 1 counts as none held, so missions that ask for an entry item show as not
    // affordable.
    return itemId > 0 ? CItemManager::Instance().CountItem(itemId, 0, 0) : 0;
}

std::vector<MissionListRow> BuildMissionListRows(const std::vector<int32_t>& offered, int32_t itemsHeld) {
    std::vector<MissionListRow> rows;
    for (size_t i = 0; i < offered.size(); ++i) {
        const MissionInfoEntry* row = CMissionInfoContainer::Instance().Find(offered[i]);
        if (row == nullptr) continue;
        MissionListRow out;
        // The place in the offered list, which can differ from the row number because unknown
        // missions are skipped: if the second of three is unknown, the rows carry 0 and 2.
        out.offerIndex = static_cast<int32_t>(i);
        out.missionId = offered[i];
        out.text = row->name;
        out.affordable = itemsHeld >= MissionEntryCount(*row);
        out.colour = GetTextColor(out.affordable ? kMissionRowPlain : kMissionRowDark);
        rows.push_back(std::move(out));
    }
    return rows;
}
