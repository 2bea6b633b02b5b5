/*
 * Works out what the DEM cost window shows and allows, without touching a control. An info message
 * writes the current and previous values alike, so nothing counts as changed; a granted raise
 * compares the two sets to pick its effects, then brings them level again. The bar and button
 * queries only read that state, and the row builder depends solely on the sources passed in.
 */
#include "windows/card/dem_cost_model.h"

#include <algorithm>

namespace {

// The raise effects: cells and pages at their statics, the cost, the
// level, and the whole window.
constexpr DemCostEffect kDemCostCellsEffect{1702, 602, 208};
constexpr DemCostEffect kDemCostCostEffect{1701, 530, 152};
constexpr DemCostEffect kDemCostPagesEffect{1702, 441, 152};
constexpr DemCostEffect kDemCostLevelEffect{1702, 533, 208};
constexpr DemCostEffect kDemCostWindowEffect{1700, 303, 126};

}  // namespace

int32_t DemCostPages(int32_t cells, int32_t previousPages) {
    // Zero cells would otherwise divide to 0 pages. Other counts round up: 81 cells give 1 page,
    // 82 give 2.
    if (cells == 0) return previousPages;
    return cells / kDemCostCellsPerPage + (cells % kDemCostCellsPerPage != 0 ? 1 : 0);
}

void DemCostModel::ApplyInfo(int32_t newCost, int32_t furtherRaise, int32_t releasedCells) {
    cost = newCost;
    maximum = newCost + furtherRaise;
    cells = releasedCells;
    pages = DemCostPages(cells, pages);
    previousCost = cost;
    previousMaximum = maximum;
    previousCells = cells;
    previousPages = pages;
    maxFlag = furtherRaise == 0;
}

std::vector<DemCostEffect> DemCostModel::ApplyRaise(int32_t newCost, int32_t furtherRaise, int32_t releasedCells,
                                                    int32_t ownLevel) {
    cost = newCost;
    maximum = newCost + furtherRaise;
    cells = releasedCells;
    pages = DemCostPages(cells, pages);
    maxFlag = furtherRaise == 0;
    std::vector<DemCostEffect> effects;
    if (cells != previousCells) effects.push_back(kDemCostCellsEffect);
    effects.push_back(kDemCostCostEffect);
    if (pages != previousPages) effects.push_back(kDemCostPagesEffect);
    // rememberedLevel starts at 0 and ApplyInfo leaves it alone, so the first raise at a non-zero
    // level plays this effect, later ones only after a level change.
    if (ownLevel != rememberedLevel) {
        effects.push_back(kDemCostLevelEffect);
        rememberedLevel = ownLevel;
    }
    effects.push_back(kDemCostWindowEffect);
    // Copied last, because the cell and page checks above need the values from before this raise.
    previousCost = cost;
    previousMaximum = maximum;
    previousCells = cells;
    previousPages = pages;
    return effects;
}

int32_t DemCostModel::BarWidth() const {
    if (maximum <= 0) return 0;
    // The product is 64-bit because a cost above about 7.1 million times 300 overflows int32. Cost
    // 50 of 200 gives 15000 / 200 = 75 pixels.
    return static_cast<int32_t>(static_cast<int64_t>(std::max(cost, 0)) * kDemCostBarWidth / maximum);
}

DemCostRaiseStep DemCostModel::OnRaisePressed(int32_t ep) const {
    if (ep <= 0) return DemCostRaiseStep::kNoEp;
    if (pending) return DemCostRaiseStep::kPending;
    return DemCostRaiseStep::kOpenDialog;
}

bool DemCostModel::RaiseEnabled(bool current, int32_t ep, bool effectsRunning) const {
    if (maxFlag || effectsRunning) return false;
    if (pending) return current;
    return ep > 0;
}

std::array<DemCostRow, kDemCostRows> DemCostRowValues(const DemCostSources& in) {
    std::array<DemCostRow, kDemCostRows> rows{};
    const auto p = [&in](int32_t i) -> int64_t { return i >= 0 && i < 26 ? in.params[static_cast<size_t>(i)] : 0; };
    const auto s = [&in](int32_t i) -> int64_t { return in.stats[static_cast<size_t>(i)]; };
    const auto right = [&rows](int32_t row, int64_t value) { rows[static_cast<size_t>(row)].right = value; };
    const auto both = [&rows](int32_t row, int64_t left, int64_t value) {
        rows[static_cast<size_t>(row)] = DemCostRow{true, left, value};
    };
    right(0, in.status[0]);
    right(1, in.status[1]);
    right(2, in.status[2]);
    right(3, in.payloadTenths / 10);
    right(4, in.capacityTenths / 10);
    for (int32_t i = 0; i < 6; ++i) both(5 + i, s(i), s(8 + i));
    // A selector outside the block reads 0 (p is bounded).
    const int32_t q = in.selector;
    // With q = 0 this pairs p[1] with p[4]; with q = 2, p[3] with p[6].
    both(11, p(1 + q), p(4 + q));
    both(12, p(7), p(8));
    right(13, p(13));
    right(14, p(14));
    both(15, p(9), p(10));
    both(16, p(11), p(12));
    right(17, p(17));
    right(18, p(18));
    right(19, p(24));
    right(20, p(25));
    return rows;
}
