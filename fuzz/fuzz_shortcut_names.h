#pragma once
// Shared set-up of the fuzz targets that read shortcut texts: a few items, a
// command, two skills and an emotion, so that saved texts name something.
#include <string>

#include "data/command_table.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/emotion_manager.h"

namespace fuzz_shortcuts {

inline void LoadNames() {
    const std::string items = "5001,0,5001,Healing potion,,POTION,100\r\n5002,0,5002,Short sword,,SWORD,100\r\n";
    CItemContainer::Instance().Load(items.data(), items.size(), 932);
    const std::string commands = "3,Sit,/sit,icon_sit\r\n";
    CCommandContainer::Instance().Load(commands.data(), commands.size());
    SetSkillEffectRecords({SkillEffectRecord{30, 30, u"Heal", 3, 1}, SkillEffectRecord{30, 30, u"Heal", 1, 1},
                           SkillEffectRecord{31, 0, u"Toughness", 1, 0}});
    CEmotionManager::Instance().SetEntries({EmotionEntry{1, 0, u"Wave", u"/wave"}});
}

}  // namespace fuzz_shortcuts
