#pragma once
// The master table loader: reads the csv files of the table archive (1) in
// one fixed order into their containers, once, at start-up.
#include <cstddef>
#include <cstdint>
#include <functional>

// What a table's load receives: the file's bytes (in the shared read
// buffer), the code page the load is passed and, for picture tables, the
// picture kind.
struct GameTableText {
    const char* text = nullptr;
    size_t size = 0;
    uint32_t codePage = 0;
    int32_t pictureKind = 0;
};
using GameTableLoadFn = void (*)(const GameTableText&);

// How the code page handed to a load is chosen.
enum class TableCodePage : uint8_t {
    None,      // a load without code page
    Marked,    // 65001 when the file begins with a UTF-8 mark, else the client code page
    Language,  // 65001 with a mark, else the code page of the file's language index
    Client,    // the client code page, no mark test
};

// Points of the order where other subsystems act.
enum class GameTableStep : uint8_t {
    None,
    AfterMonsters,        // the character manager's monster table (the loader has filled the guide ids)
    AfterNpcs,            // the character manager's NPC table
    AfterItems,           // the character manager's item table
    AfterFurniture,       // the character manager's furniture table
    AfterCombatNpcs,      // the character manager's combat NPC and picture tables
    BeforeShortcutMenu,   // the shortcut menu data is reset
    BeforeQuests,         // the quest detail map is emptied (done by the loader itself)
};

// Tables in the order that belong to other subsystems.
enum class OwnedTable : uint8_t {
    None,
    PartnerInfo,            // "partner_info.csv", the character code
    PartnerMotionTogether,  // "partner_motion_together.csv", the character code
    PartnerSoulStatus,      // "partner_soul_status_param.csv", the character code
    ShortcutMenu,           // "shortcut_menu.csv", the shortcut menu
};

struct GameTableEntry {
    const char* file;
    TableCodePage codePage;
    int8_t languageIndex;   // for TableCodePage::Language
    int8_t pictureKind;
    GameTableLoadFn load;   // null for a table of another subsystem (see owner)
    OwnedTable owner;
    GameTableStep before;
    GameTableStep after;
    bool onlyWithNpcGraph;  // read only while the NPC picture switch is on
};

// The entries in reading order: 154 files in 146 steps (the two language
// loops read five files each).
const GameTableEntry* GameTableOrder(size_t* count);

// The services of other subsystems the loader calls.
class GameTableSteps {
public:
    virtual ~GameTableSteps() = default;
    // The edition switch that lets "npcgrp.csv" be read.
    virtual bool NpcGraphDrawOn() const { return false; }
    virtual void OnStep(GameTableStep) {}
    virtual void LoadOwnedTable(OwnedTable, const char* /*text*/, size_t /*size*/) {}
    // Every entry as it is reached; found is false when the archive lacks it.
    virtual void OnFile(const char* /*file*/, bool /*found*/) {}
};

// Takes the Load and Container locks, reads every entry of the order whose
// file the archive holds into its table, and releases the locks (also when a
// load throws). A missing file is reported by the archive reader and skipped.
void LoadGameTables(GameTableSteps& steps);
