#pragma once
// The DEM cost window's values and rules without its controls: the cost
// against its maximum, the released chip-panel cells and their pages, the
// raise request's state, the effects a granted raise plays, the bar and the
// raise button, and the twenty-one parameter rows of the own player.
#include <array>
#include <cstdint>
#include <vector>

constexpr int32_t kDemCostCellsPerPage = 81;
constexpr int32_t kDemCostRows = 21;
constexpr int32_t kDemCostBarWidth = 300;
constexpr int32_t kDemCostEffectMs = 1000;

// Released cells as pages: cells / 81, one more for a remainder; 0 cells
// keep the pages shown before.
int32_t DemCostPages(int32_t cells, int32_t previousPages);

struct DemCostEffect {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// What the raise button does when pressed.
enum class DemCostRaiseStep { kNoEp, kPending, kOpenDialog };

struct DemCostModel {
    int32_t cost = 0;
    int32_t maximum = 0;
    int32_t cells = 0;
    int32_t pages = 0;
    int32_t previousCost = 0;
    int32_t previousMaximum = 0;
    int32_t previousCells = 0;
    int32_t previousPages = 0;
    bool maxFlag = false;  // no further raise
    bool pending = false;  // a raise sent, its answer awaited
    int32_t rememberedLevel = 0;

    // 7770: the values, the previous ones the same.
    void ApplyInfo(int32_t newCost, int32_t furtherRaise, int32_t releasedCells);
    // A granted raise (7773 result 0): the new values and the effects to
    // play, in order; the previous values take the new ones.
    std::vector<DemCostEffect> ApplyRaise(int32_t newCost, int32_t furtherRaise, int32_t releasedCells, int32_t ownLevel);
    // cost / maximum of the bar's 300 pixels (0 without a maximum).
    int32_t BarWidth() const;
    DemCostRaiseStep OnRaisePressed(int32_t ep) const;
    // The raise button's state for this frame: disabled at MAX or while an
    // effect runs; while a raise is pending it keeps its state; otherwise
    // enabled with EP above 0.
    bool RaiseEnabled(bool current, int32_t ep, bool effectsRunning) const;
};

// The own player's values the rows show.
struct DemCostSources {
    std::array<int32_t, 3> status{};     // status words 2, 5, 7
    int64_t payloadTenths = 0;           // holdings words 8..11 summed
    int64_t capacityTenths = 0;          // holdings words 12..15 summed
    std::array<int32_t, 26> params{};    // p[0..25]
    std::array<int32_t, 24> stats{};     // s[0..23]
    int32_t selector = 0;                // q
};

struct DemCostRow {
    bool hasLeft = false;
    int64_t left = 0;
    int64_t right = 0;
};

std::array<DemCostRow, kDemCostRows> DemCostRowValues(const DemCostSources& sources);
