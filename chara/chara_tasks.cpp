/*
 * Ties the character subsystem to the task system: starting the character task creates the
 * manager, installs the world and route hooks and loads the tables, each frame drives the own
 * player and the ring requests, and ending it takes everything down again. The game data tables
 * are read once per process and published to the manager's table references step by step, so they
 * outlive a restart of the task. What needs files is skipped while the archives are closed.
 */
#include "chara/chara_tasks.h"

#include <mutex>

#include "services/local_switches.h"
#include "services/loading_state.h"
#include "services/settings/client_settings.h"
#include "core/thread/lock_manager.h"
#include "chara/chara_load_parser.h"
#include "chara/chara_model_world.h"
#include "chara/my_player_route_hooks.h"
#include "chara/partner_tables.h"
#include "core/archive/data_archive.h"
#include "chara/chara_manager.h"
#include "core/thread/frame_timer.h"
#include "data/castle_tables.h"
#include "data/combat_npc_table.h"
#include "data/game_tables.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "ui/framework/shortcut_menu_data.h"
#include "game/member_manager.h"

namespace {

constexpr int32_t kCharaTableArchive = 1;

int32_t EventTaskListExec(TaskNode*) {
    EventTaskExec(GetFrameDeltaTime());
    return 0;
}

// Drops the events still waiting, so none of them runs after the task is gone.
void EventTaskListKill(TaskNode*) { ClearEventTaskList(); }

// What the table loader asks of the character code and the edition switches.
class CharaTableSteps final : public GameTableSteps {
public:
    bool NpcGraphDrawOn() const override { return GetLocalSystemSwitches().npcGraphDraw; }
    void OnStep(GameTableStep step) override {
        // Each reference is set only when the loader reports that table as done; until then
        // lookups that find a null reference use the shared instance.
        CharaTableRefs& tables = CCharaMngForCli::Tables();
        if (step == GameTableStep::AfterMonsters) tables.monsterTable = &CMonsterContainer::Instance();
        if (step == GameTableStep::AfterNpcs) tables.npcTable = &CNPCContainer::Instance();
        if (step == GameTableStep::AfterItems) tables.itemTable = &CItemContainer::Instance();
        if (step == GameTableStep::AfterFurniture) tables.furnitureTable = &CFurnitureContainer::Instance();
        if (step == GameTableStep::AfterCombatNpcs) {
            tables.combatNpcTable = &CCombatNPCContainer::Instance();
            tables.pictureTable = &CPictContainer::Instance();
        }
        // Comes before the loader hands over the menu text, so Load starts from an emptied menu.
        if (step == GameTableStep::BeforeShortcutMenu) ShortcutMenuData::Instance().Reset();
    }
    void LoadOwnedTable(OwnedTable table, const char* text, size_t size) override {
        if (table == OwnedTable::ShortcutMenu) ShortcutMenuData::Instance().Load(text, size);
        if (table == OwnedTable::PartnerInfo) CPartnerTables::Instance().LoadPartnerTable(text, size);
        if (table == OwnedTable::PartnerMotionTogether) CPartnerTables::Instance().LoadPartnerMotionTable(text, size);
        if (table == OwnedTable::PartnerSoulStatus) CPartnerTables::Instance().LoadPartnerSoulTable(text, size);
    }
};

// Reads "sub_act_tbl.csv" of the table archive into the load parser's
// sub-action table; false when the file is missing.
bool LoadSubActionTable(int32_t archive, const char* name) {
    // The load lock is held for the whole function, the container lock only for the parse. Code
    // that needs both must take them in this order, or two threads can block each other.
    LockKeeper_Load load;
    uint32_t size = 0;
    const ArchiveBlock block = LoadArchiveFile(archive, name, &size);
    if (!block) return false;
    LockKeeper_Container container;
    // The block is freed when this function returns, and its length is passed along with the text.
    CCharaLoadParser::Client().LoadSubActionTable(reinterpret_cast<const char*>(block.get()), size);
    return true;
}

// The manager lives as long as the task; the game data tables are loaded
// once per process, before the login scene; the load parser learns the
// names of every archive and the sub-action table.
int32_t CharaTaskInit(TaskNode*) {
    // Creation comes first because the later steps fetch the manager through Get and use it
    // without a test.
    CCharaMngForCli::Create();
    InstallCharaModelWorld(true);
    InstallOwnPlayerRouteHooks(true);
    static std::once_flag loaded;
    // A restarted task gets a new manager but does not read the tables again.
    std::call_once(loaded, [] {
        CharaTableSteps steps;
        LoadGameTables(steps);
    });
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const SettingsBlock& settings = GetClientSettings().block;
    // Any outline setting other than 0 selects mode 2, and 0 selects mode 1.
    manager->SetOutlineMode(settings.OutlineType != 0 ? 2 : 1);
    manager->SetShadowType(settings.ShadowType);
    manager->InitDisplayResources();
    // With closed archives the task still starts, only without the parser's names, the sub-action
    // table and the manager's own tables.
    if (AreArchivesOpen()) {
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        LoadSubActionTable(kCharaTableArchive, "sub_act_tbl.csv");
        LoadCharaMngTables(manager->MngTables());
    }
    return 0;
}

void CharaTaskKill(TaskNode*) {
    // The characters, caches and tables go while the manager still exists, and Destroy comes last.
    // If there is no manager, the parser cache and the hooks are still cleaned up.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->DeleteMyPlayer();
        manager->FreeMonsterModelCache();
        manager->FreeCombatNpcModelCache();
        manager->MngTables().FreeActionTables();
        manager->DeleteDeviceObjects();
        manager->DeleteAll();
    }
    CCharaLoadParser::Client().ClearCache(-1);
    InstallCharaModelWorld(false);
    InstallOwnPlayerRouteHooks(false);
    CCharaMngForCli::Destroy();
}

}  // namespace

int32_t CharaTaskExec(TaskNode*) {
    constexpr float kMsPerSecond = 1000.0f;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // The own player is not moved until loading is complete, while the ring requests below are
    // pumped in every frame.
    if (manager != nullptr && IsLoadingComplete()) manager->ControlMyPlayer(GetFrameDeltaTime());
    // The queue counts in whole milliseconds and the fraction is cut off: a frame of 0.0167 s
    // passes 16.
    CRingMng::GetInstance().PumpRequests(static_cast<int32_t>(GetFrameDeltaTime() * kMsPerSecond));
    return 0;
}

TaskNode* CreateCharaTask(TaskNode* parent) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = kTagPeld;
    desc.id = kCharaTaskId;
    desc.init = CharaTaskInit;
    desc.exec = CharaTaskExec;
    desc.kill = CharaTaskKill;
    return Task_CreateStarted(desc);
}
// This node gets a tag and an id but no callbacks.
TaskNode* CreateCharaLoaderTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kCharaLoaderTaskId); }
TaskNode* CreateEventTaskListTask(TaskNode* parent) {
    return Task_CreateStarted(parent, kTagVyr, 0, EventTaskListExec, EventTaskListKill);
}

// The load parser's process-wide tables (detail distances of "lod.csv",
// the DEM action table), read once the archives are open.
void PrepareCharaLoadParser() {
    static bool prepared = false;
    // An early call with closed archives does nothing and leaves the flag unset, so a later call
    // tries again; after a successful one the tables are not read a second time.
    if (prepared || !AreArchivesOpen()) return;
    CCharaLoadParser::LoadLodTable();
    LoadDemActTable();
    prepared = true;
}
