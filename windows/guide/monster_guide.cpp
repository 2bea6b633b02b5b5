#include "windows/guide/monster_guide.h"

#include "data/monster_npc_tables.h"

namespace {
int32_t g_shownMonster = 0;
}  // namespace

int32_t CMonsterGuideWnd::GetShownMonsterId() { return g_shownMonster; }
void CMonsterGuideWnd::SetShownMonsterId(int32_t id) { g_shownMonster = id; }

void OpenMonsterGuideOnMonster(int32_t monsterId) {
    GetMonsterGuideSearch() = MonsterGuideSearch{1, monsterId};
    CMonsterGuideWnd::SetShownMonsterId(monsterId);
}
