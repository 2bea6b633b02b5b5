#pragma once
// The tables the chara manager was given, or the shared ones while it holds
// none: the look and figure code reads items and monsters through here.
#include "chara/chara_manager.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"

inline const CItemContainer& CharaItemTable() {
    const CItemContainer* table = CCharaMngForCli::Tables().itemTable;
    return table != nullptr ? *table : CItemContainer::Instance();
}

inline const CMonsterContainer& CharaMonsterTable() {
    const CMonsterContainer* table = CCharaMngForCli::Tables().monsterTable;
    return table != nullptr ? *table : CMonsterContainer::Instance();
}
