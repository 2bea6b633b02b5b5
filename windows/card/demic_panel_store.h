#pragma once
// The DEM chip panel: eight pages of 9 x 9 cells on which a DEM player lays
// chips, the chip stock built from the bags, the six chip statuses, the
// skill list and the stacking bonuses. The chip panel window drives it with
// the mouse; the panel's game messages fill and save it. One global store.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ChipRecord;
struct ChipModelRecord;

namespace demic {
constexpr int32_t kColumns = 9;
constexpr int32_t kCells = 81;
constexpr int32_t kPages = 8;
constexpr int32_t kNormalPages = 6;
constexpr int32_t kCategories = 11;
constexpr int32_t kStatuses = 6;
constexpr int32_t kMaxSkills = 40;
constexpr int32_t kEngageSlots = 2;
constexpr int16_t kEngageChipId = 10000;
constexpr int32_t kEngageChipType = 100;
constexpr int32_t kStackingReleasedCells = 405;
constexpr int32_t kStatusChipLimit = 10;
constexpr int32_t kShownStatusMax = 120;
// The chip type of each category of the window, in order.
constexpr std::array<int32_t, kCategories> kCategoryTypes = {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 30};
// The statuses in the order the window shows them (indices of the chip
// table's six increments).
constexpr std::array<int32_t, kStatuses> kStatusDisplayOrder = {0, 3, 5, 2, 4, 1};

// The page a wire page number names (100 and 101 are the extra pages), or -1.
int32_t PageFromWire(int32_t wirePage);
int32_t PageToWire(int32_t page);
// Group counter of a chip type: 0 status, 1 skill, 2 type 30, -1 none.
int32_t ChipGroupOfType(int32_t type);
bool IsEngageChip(const ChipRecord& chip);
}  // namespace demic

struct DemicCell {
    uint8_t engaged = 0;
    uint8_t released = 0;
    uint8_t shapeValue = 0;  // 0 empty; above 100 on the anchor cell
    int32_t key = 0;         // placement number shared by the cells of one chip
    int16_t chipId = 0;
    int16_t amount = 0;
    int32_t remainder = 0;
    bool IsAnchor() const { return shapeValue > 100; }
};

struct DemicPage {
    int32_t lastKey = 0;
    int32_t editMode = 0;
    uint8_t engageCount = 0;
    std::array<int32_t, demic::kEngageSlots> engageSlots{-1, -1};
    std::array<DemicCell, demic::kCells> cells{};
};

struct ChipStockEntry {
    int32_t chipItemId = 0;
    int32_t spareCount = 0;  // chips in stock minus one
    int32_t placedCount = 0;
};

// Levels and overflow are kept wide: many chips of one skill would wrap a byte.
struct DemicSkillEntry {
    uint16_t skillId = 0;
    int32_t level = 0;
    int32_t overflow = 0;
};

struct DemicSkillBonus {
    uint16_t skillId = 0;
    int32_t cell = 0;
    int32_t levels = 0;
    int32_t page = 0;
};

// A chip taken off a page.
struct DemicLiftedChip {
    int16_t chipId = 0;
    int16_t amount = 0;
    int32_t anchorCell = -1;
    int32_t key = 0;
    bool engaged = false;
};

struct ChipLevel {
    int32_t remainder = 0;
    int32_t level = 0;
    int32_t step = 0;
};

// What the store asks of the window and the world; tests replace them.
struct DemicPanelHooks {
    std::function<int32_t()> ownLevel;
    std::function<bool()> ctrlHeld;
    // An OK message box with the text of the key (a refused chip).
    std::function<void(const char* textKey)> refuse;
    // The quantity dialog for stacking: the chip item id and the most it may add.
    std::function<void(int32_t chipItemId, int32_t limit)> askStackAmount;
    // A cell whose picture must be rebuilt.
    std::function<void(int32_t page, int32_t cell)> cellChanged;
};

// What message 7760 carries.
struct DemicEstimateRequest {
    uint16_t type30ChipId = 0;
    std::array<uint16_t, 8> statuses{};
    std::array<uint16_t, demic::kMaxSkills> skillIds{};
    std::array<uint16_t, demic::kMaxSkills> skillLevels{};
};

// What message 7758 carries for one page.
struct DemicPageSave {
    std::array<uint16_t, demic::kCells> chipIds{};
    std::array<uint16_t, demic::kCells> amounts{};
};

// One row of the server's evaluation: a low value (-1 none) and a value.
struct DemicEstimateRow {
    int32_t low = -1;
    int64_t value = 0;
};
constexpr int32_t kDemicEstimateRows = 15;

enum class DemicPendingOp : int32_t { kPreviousPage = 0, kNextPage = 1, kClose = 2, kExtraPage = 3, kSaveOnly = 4 };

class DemicPanelStore {
public:
    static DemicPanelStore& Instance();
    DemicPanelHooks& Hooks() { return hooks_; }
    // Everything back to the state before the first message (hooks kept).
    void Clear();

    // ---- messages ----
    // 7750: the released cell count and the extra pages' flags.
    void Init(int32_t releasedCells, bool page6, bool page7);
    // 7754: a saved page; entries past the shorter array are empty.
    void LoadDemicPage(int32_t page, const uint16_t* chipIds, const uint16_t* amounts, int32_t count);
    void SetDemicPageEditMode(int32_t page, bool on);

    // ---- chip levels, placement ----
    ChipLevel ComputeChipLevel(int32_t chipId, int32_t amount) const;
    // -1 refused, 0 placed, 1 stacked, 2 quantity dialog opened, 3 over the
    // skill maximum. Mode 1 from the list, 3 the quantity dialog's answer,
    // 0 a chip moved on the grid.
    int32_t PlaceChip(int32_t mode, int32_t chipId, int32_t amount, int32_t page, const ChipModelRecord* model,
                      int32_t column, int32_t row, bool force);
    int32_t PlaceChipUnchecked(int32_t chipId, int32_t amount, int32_t page, const ChipModelRecord* model,
                               int32_t column, int32_t row);
    void ApplyChipEffect(const ChipRecord& chip, bool add, int32_t key, int32_t page, bool scan, int32_t engageCell);
    void RefreshEngagedFlags(int32_t page, int32_t key, int32_t chipId);
    void ReengageNeighbours(int32_t page, int32_t cell);
    void ResetDemicPage(int32_t page, bool full);
    // Clears every cell of the chip on the cell (an engage chip re-engages
    // its neighbours); the chip's contribution is left to the caller. None
    // (chip id 0) for a cell without a chip.
    DemicLiftedChip LiftChip(int32_t page, int32_t cell);
    void UpdateSkillBonus(int32_t chipId, int32_t cell, int32_t page);
    // A chip's stacking bonuses on a cell dropped (the chip left the cell).
    void DropSkillBonus(int32_t cell, int32_t page);
    void ClearSkillBonuses() { bonuses_.clear(); }

    // ---- limits before a chip is laid from the list ----
    bool CheckChipTypeLimit(int32_t type, int32_t placedCount);
    bool CheckChipLevel(int32_t requiredLevel);

    // ---- stock and list ----
    void BuildChipStock();
    void BuildChipCategoryNames();
    void BuildFilteredChipList(int32_t first);
    void SelectChipCategory(int32_t index);
    // One chip of the kind leaves the stock (its placed count rises).
    void TakeFromStock(int32_t chipItemId);
    // One chip of the kind comes back to the stock.
    void ReturnToStock(int32_t chipItemId);
    const ChipStockEntry* FindStock(int32_t chipItemId) const;
    void AddToGroup(int32_t chipId, int32_t amount);

    // ---- what the messages send ----
    DemicEstimateRequest BuildEstimate() const;
    DemicPageSave BuildPageSave(int32_t page) const;
    // Message 7761: up to 19 16-bit values, up to 3 32-bit values and two
    // more; values the message lacks read as 0. The weapon type picks the
    // variant of row 5.
    void FillEstimateResult(const uint16_t* values, int32_t valueCount, const uint32_t* words, int32_t wordCount,
                            uint32_t a, uint32_t b, int32_t weaponType);
    const std::array<DemicEstimateRow, kDemicEstimateRows>& Estimate() const { return estimate_; }

    // The level the window shows for skill list entry i.
    int32_t ShownSkillLevel(size_t index) const;
    // The released rule of a cell.
    bool IsReleased(int32_t page, int32_t cell) const;

    // ---- state ----
    const std::vector<ChipStockEntry>& Stock() const { return stock_; }
    const std::vector<ChipStockEntry>& Filtered() const { return filtered_; }
    int32_t FirstRow() const { return firstRow_; }
    int32_t Category() const { return category_; }
    const std::array<std::u16string, demic::kCategories>& CategoryNames() const { return categoryNames_; }
    const std::array<int16_t, demic::kStatuses>& Statuses() const { return statuses_; }
    const std::vector<DemicSkillEntry>& Skills() const { return skills_; }
    const std::vector<DemicSkillBonus>& Bonuses() const { return bonuses_; }
    int32_t GroupCount(int32_t group) const { return group >= 0 && group < 3 ? groups_[static_cast<size_t>(group)] : 0; }
    int32_t Type30ChipId() const { return type30Id_; }
    int32_t EngagedType30ChipId() const { return engagedType30Id_; }
    int32_t ReleasedCells() const { return releasedCells_; }
    bool ExtraPageFlag(int32_t index) const { return extraFlags_[static_cast<size_t>(index & 1)]; }
    bool Stacking() const { return stacking_; }
    const DemicPage& Page(int32_t page) const { return pages_[static_cast<size_t>(ClampPage(page))]; }
    DemicPage& Page(int32_t page) { return pages_[static_cast<size_t>(ClampPage(page))]; }

    bool requestIdle = true;
    DemicPendingOp pendingOp = DemicPendingOp::kSaveOnly;
    int32_t extraPageIndex = 0;
    int32_t refillSlot = -1;
    // The window's part: the page shown, the last normal page and the
    // engaged state of the chip being moved.
    int32_t currentPage = 0;
    int32_t lastNormalPage = 0;
    int32_t savedNormalPage = 0;  // the normal page to go back to from an extra page
    bool movingEngaged = false;
    // Page moves of the window: the previous or next normal page (wrapping
    // between 0 and the last normal page) and the extra page toggles.
    void TurnNormalPage(int32_t step);
    void ToggleExtraPage(int32_t index);

private:
    static int32_t ClampPage(int32_t page) { return page < 0 ? 0 : (page >= demic::kPages ? demic::kPages - 1 : page); }
    void ApplyStatusChip(const ChipRecord& chip, bool add, bool engaged);
    void ApplySkillChip(uint16_t skillId, bool add, bool engaged);
    void ApplyType30Chip(const ChipRecord& chip, bool add, int32_t key, int32_t page);
    void SetEngageSlot(bool add, int32_t page, int32_t cell);
    void ClearPageCells(int32_t page, bool keepEngage);
    // Takes a loaded chip off a page again before the page is loaded anew.
    void UnloadDemicPage(int32_t page);
    void AddPlacedCount(int32_t chipItemId, int32_t amount);

    DemicPanelHooks hooks_;
    std::vector<ChipStockEntry> stock_;
    std::map<int32_t, int32_t> rememberedPlaced_;  // placed counts of kinds without a stock row
    std::vector<ChipStockEntry> filtered_;
    int32_t firstRow_ = 0;
    int32_t category_ = 0;
    std::array<std::u16string, demic::kCategories> categoryNames_{};
    std::array<int16_t, demic::kStatuses> statuses_{5, 5, 5, 5, 5, 5};
    std::vector<DemicSkillEntry> skills_;
    std::vector<DemicSkillBonus> bonuses_;
    std::array<int32_t, 3> groups_{};
    int32_t type30Id_ = 0;
    int32_t engagedType30Id_ = 0;
    int32_t releasedCells_ = 0;
    std::array<bool, 2> extraFlags_{};
    bool stacking_ = false;
    std::array<DemicPage, demic::kPages> pages_{};
    std::array<DemicEstimateRow, kDemicEstimateRows> estimate_{};
};
