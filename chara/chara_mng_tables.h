#pragma once
// The character manager's own small tables: the action grid of motion file
// numbers (chr_act_tbl.csv and riding_act_tbl.csv), motion priorities
// (motion_info.csv), the hats that show hair (hathair.csv) and the three
// target-restriction lists of marked monsters and combat NPCs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The grid reader: every blank and tab removed, lines split at CR and LF
// (empty lines skipped), lines starting with '#' skipped, fields split at
// commas. Rows may have different field counts.
std::vector<std::vector<std::string>> ReadCsvGrid(const char* text, size_t size);

// A rows x columns array of token lists. The first row's first tokens are
// the column keys; every row's first cell's first token is its row key.
class CharaActionGrid {
public:
    static constexpr size_t kCellChars = 254;
    void Load(const char* text, size_t size);
    void Clear();
    bool IsLoaded() const { return columns_ > 0; }
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    // The chosen token of (row key, column): choice -1 picks one at random,
    // 0 and above modulo the token count. Null when there is none.
    const std::string* Entry(int32_t rowKey, int32_t column, int32_t choice) const;
    // The first column whose header key equals key; -1 none, 0 when the
    // grid is not loaded.
    int32_t FindColumn(int32_t key) const;

private:
    const std::vector<std::string>& Cell(int32_t row, int32_t column) const {
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    }
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::vector<std::vector<std::string>> cells_;
};

struct MarkMonsterEntry {
    int32_t monsterId = 0;
    int32_t itemA = 0;  // 0 any
    int32_t itemB = 0;  // 0 any
};
struct SmarkMonsterEntry {
    int32_t monsterId = 0;
    int32_t value = 0;  // a skill id, or an item's marker value
};
struct SmarkCombatNpcEntry {
    int32_t combatNpcId = 0;
    int32_t stateValue = 0;
    int32_t skillId = 0;
};

class CharaMngTables {
public:
    // Each loader replaces its table; null text leaves it empty.
    void LoadActionTables(const char* action, size_t actionSize, const char* riding, size_t ridingSize);
    void FreeActionTables();
    void LoadMotionInfo(const char* text, size_t size);
    void LoadHatHair(const char* text, size_t size);
    void LoadMarkMonsterInfo(const char* text, size_t size);
    void LoadSmarkMonsterInfo(const char* text, size_t size);
    void LoadSmarkCombatNpc(const char* text, size_t size);

    const CharaActionGrid& ActionGrid() const { return action_; }
    const CharaActionGrid& RidingGrid() const { return riding_; }
    const std::string* GetActionTableEntry(int32_t rowKey, int32_t column, int32_t choice) const {
        return action_.Entry(rowKey, column, choice);
    }
    int32_t FindActionTableColumn(int32_t key) const { return action_.FindColumn(key); }
    // priority(a) >= priority(b); a motion without a row has priority 0.
    bool IsMotionPriorityAtLeast(int32_t a, int32_t b) const;
    bool IsHatHair(int32_t number) const;
    bool IsSmarkCombatNpc(int32_t id) const;
    // Whether some entry allows the monster with these items.
    bool MatchesMarkMonster(int32_t monsterId, int32_t itemA, int32_t itemB) const;
    bool MatchesSmarkMonster(int32_t monsterId, int32_t value) const;
    bool MatchesSmarkCombatNpc(int32_t id, int32_t stateValue, int32_t skillId) const;

private:
    int32_t PriorityOf(int32_t motion) const;

    CharaActionGrid action_;
    CharaActionGrid riding_;
    std::vector<std::pair<int32_t, int32_t>> motionInfo_;
    std::vector<int32_t> hatHair_;
    std::vector<MarkMonsterEntry> markMonsters_;
    std::vector<SmarkMonsterEntry> smarkMonsters_;
    std::vector<SmarkCombatNpcEntry> smarkCombatNpcs_;
};

// Reads the six tables from the table archive under the load and container
// locks (a missing file leaves its table empty).
void LoadCharaMngTables(CharaMngTables& tables);
