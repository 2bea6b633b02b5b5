/*
 * Hands the bytes of the sample tables, picked by file name, to the singleton containers that
 * parse them, and folds their results into one success flag.
 */
#pragma once
// The sample quest, mission, target, monster, NPC and item tables loaded into their
// containers, as the quest tests read them.
#include <string>

#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/monster_npc_tables.h"
#include "data/quest_tables.h"
#include "tools/sample_tables.h"

namespace quest_test {

inline bool LoadQuestSampleTables() {
    CQuestContainer& quests = CQuestContainer::Instance();
    // Only the quest container is cleared first; the others go straight to Load.
    quests.ClearDetails();
    bool ok = true;
    for (const auto& [name, text] : tools::SampleGameTables()) {
        const char* data = text.data();
        const size_t size = text.size();
        if (name == "quest.csv") {
            // The load stands left of && so that it still runs after an earlier table has failed;
            // with ok first, one failure would skip the loads after it.
            ok = quests.LoadQuests(data, size) && ok;
        } else if (name == "gather.csv") {
            ok = quests.LoadGather(data, size) && ok;
        } else if (name == "subjugate.csv") {
            ok = quests.LoadSubjugate(data, size) && ok;
        } else if (name == "transport.csv") {
            ok = quests.LoadTransport(data, size) && ok;
        } else if (name == "monster.csv") {
            ok = CMonsterContainer::Instance().Load(data, size) && ok;
        } else if (name == "npc.csv" || name == "npc2.csv") {
            ok = CNPCContainer::Instance().Load(data, size) && ok;
        } else if (name == "mission_info.csv") {
            ok = CMissionInfoContainer::Instance().Load(data, size) && ok;
        } else if (name == "mission_instructions.csv") {
            ok = CMissionDetailContainer::Instance().Load(data, size) && ok;
        } else if (name == "item.csv") {
            ok = CItemContainer::Instance().Load(data, size, 65001) && ok;
        }
    }
    // A name that no branch matches is passed over and leaves ok as it was.
    return ok;
}

}  // namespace quest_test
