/*
 * Finds a walking route over a map's node graph. FindPath snaps the start and goal cells to nodes
 * by testing straight lines on the ground grid, Expand runs A* between the two nodes, and the
 * steps come back in walking order. PathSearchSets holds the search state of one Expand call, so
 * the manager itself is left unchanged by a query. LoadNodes has to fill the table first, because
 * with no nodes no cell can be snapped and the route comes out empty. Distances are computed as
 * floats and reported as whole cells, saturated at the int32 maximum, which is also the value of
 * kUnreachable.
 */
#include "field/node_manager.h"

#include <cfloat>
#include <cmath>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/le_cursor.h"
#include "field/world_node_manager.h"

namespace {

// Event ids from kGateFirst to kGateLast, both ends included, count as gates for SnapToGateCell.
constexpr uint32_t kGateFirst = 10000000;
constexpr uint32_t kGateLast = 10999999;

// The float literal rounds up to 2^31, so the test catches each distance that would not fit before
// the cast, which is undefined for such values. 7.9 becomes 7.
int32_t TruncDistance(float d) { return d >= 2147483647.0f ? 2147483647 : static_cast<int32_t>(d); }

// Adds in 64 bits so that the sum itself cannot overflow. Clamping the upper end is enough, since
// the callers pass distances, which are not negative.
int32_t SaturatedSum(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > 2147483647 ? 2147483647 : static_cast<int32_t>(sum);
}

}  // namespace

// Keeps at most one record per node over both sets. A closed node reached more cheaply is opened
// again. An equal cost is dropped, so the first route found to a node stays.
void PathSearchSets::Offer(const PathRecord& record) {
    if (auto c = closed_.find(record.nodeId); c != closed_.end()) {
        if (!(record.cost < c->second.cost)) return;
        closed_.erase(c);
    } else if (auto o = open_.find(record.nodeId); o != open_.end()) {
        if (!(record.cost < o->second.cost)) return;
        // The ordered set finds an entry by estimate and node id, so the old record has to be
        // looked up before open_ gives it up. A leftover entry would be closed later with an
        // outdated cost.
        byEstimate_.erase(o->second);
        open_.erase(o);
    }
    open_[record.nodeId] = record;
    byEstimate_.insert(record);
}

bool PathSearchSets::CloseBest(PathRecord* out) {
    if (byEstimate_.empty()) return false;
    *out = *byEstimate_.begin();
    // Erased after the copy above, because the erase destroys the record that begin() refers to.
    byEstimate_.erase(byEstimate_.begin());
    open_.erase(out->nodeId);
    closed_[out->nodeId] = *out;
    return true;
}

const PathRecord* PathSearchSets::Closed(int32_t nodeId) const {
    auto it = closed_.find(nodeId);
    return it == closed_.end() ? nullptr : &it->second;
}

// The differences are taken as doubles, so that far apart int32 coordinates cannot overflow. Cells
// 3 columns and 4 rows apart give 5.
float CellDistance(const RouteCell& a, const RouteCell& b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

void ShowRouteSearchError(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }

CNodeManager& CNodeManager::Instance() {
    static CNodeManager manager;
    return manager;
}

// Resolved at each call, so without a grid of its own the manager follows the field map's current
// one.
const CGroundAttrForCli& CNodeManager::Ground() const {
    return ground_ != nullptr ? *ground_ : CFieldMap::Instance().GroundAttr();
}

// The values 7, 10, 0, 20, 8, -1 make node 7 at column 10, row 20 with one link to node 8. Records
// read before a broken one stay in the table even though the result is false, and a repeated id
// replaces the earlier node. One to three bytes left at the end stop the loop and also give false.
bool CNodeManager::LoadNodes(const uint8_t* data, size_t size) {
    nodes_.clear();
    LeCursor in(data, size);
    while (in.Remaining() >= 4) {
        RouteNode node;
        bool ended = in.I32(&node.id) && in.I32(&node.x) && in.Skip(4) && in.I32(&node.y);
        int32_t next = 0;
        bool terminated = false;
        while (ended && in.I32(&next)) {
            if (next == -1) {
                terminated = true;
                break;
            }
            node.neighbours.push_back(next);
        }
        if (!ended || !terminated) return false;
        const int32_t id = node.id;
        nodes_.insert_or_assign(id, std::move(node));
    }
    return in.Remaining() == 0;
}

const RouteNode* CNodeManager::FindNode(int32_t id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

// With allowedEvent 0 just the cell's own walkability counts. Otherwise the 3 x 3 block around it
// must hold no event but the allowed one, and a negative value allows none. blockingEvent stays -1
// when the cell is unwalkable, so it tells an event apart from plain blocked ground.
bool CNodeManager::IsCellFree(const RouteCell& cell, int32_t allowedEvent, int32_t* blockingEvent) const {
    if (blockingEvent != nullptr) *blockingEvent = -1;
    const CGroundAttrForCli& ground = Ground();
    if (!ground.IsWalkable(cell.x, cell.y, true)) return false;
    if (allowedEvent == 0) return true;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t x = cell.x + dx, y = cell.y + dy;
            if (x < 0 || y < 0 || x >= ground.Width() || y >= ground.Height()) continue;
            const GroundCell* c = ground.GetCell(x, y);
            if (c == nullptr || c->eventId == 0) continue;
            if (allowedEvent <= 0 || c->eventId != static_cast<uint32_t>(allowedEvent)) {
                if (blockingEvent != nullptr) *blockingEvent = static_cast<int32_t>(c->eventId);
                return false;
            }
        }
    }
    return true;
}

// Walks the line cell by cell with an integer error term. From (0,0) to (4,2) the error starts at
// -4 and grows by 4 a step, which visits (0,0), (1,1), (2,1), (3,2) and (4,2).
bool CNodeManager::IsLineWalkable(const RouteCell& from, const RouteCell& to, int32_t allowedEvent, bool checkAll,
                                  bool thin) const {
    const int64_t dx = std::llabs(static_cast<int64_t>(to.x) - from.x);
    const int64_t dy = std::llabs(static_cast<int64_t>(to.y) - from.y);
    const int32_t sx = to.x > from.x ? 1 : -1, sy = to.y > from.y ? 1 : -1;
    const bool alongX = dx >= dy;
    const int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
    // Lines longer than the grid leave it and fail at their first cell
    // outside, so the walk is bounded by the grid's size.
    int64_t x = from.x, y = from.y, error = -major;
    for (int64_t i = 0; i <= major; ++i) {
        // Without checkAll the line counts as arrived within two cells of the target on both axes,
        // so the target itself may be blocked.
        if (!checkAll && std::llabs(x - to.x) < 3 && std::llabs(y - to.y) < 3) return true;
        const RouteCell cell{static_cast<int32_t>(x), static_cast<int32_t>(y)};
        if (!IsCellFree(cell, allowedEvent, nullptr)) return false;
        // A thick line also needs the neighbours across its main direction. They are tested just
        // between the rows (or columns) of the two ends, so a straight horizontal or vertical line
        // tests no side cells.
        if (!thin) {
            const int64_t v = alongX ? y : x;
            const int32_t step = alongX ? sy : sx;
            const int64_t toMinor = alongX ? to.y : to.x, fromMinor = alongX ? from.y : from.x;
            const auto side = [&](int64_t minorValue) {
                const RouteCell c = alongX ? RouteCell{cell.x, static_cast<int32_t>(minorValue)}
                                           : RouteCell{static_cast<int32_t>(minorValue), cell.y};
                return IsCellFree(c, allowedEvent, nullptr);
            };
            if (i != 0 && v != toMinor && !side(v + step)) return false;
            if (i != major && v != fromMinor && !side(v - step)) return false;
        }
        if (alongX) {
            x += sx;
        } else {
            y += sy;
        }
        error += 2 * minor;
        if (error >= 0) {
            if (alongX) {
                y += sy;
            } else {
                x += sx;
            }
            error -= 2 * major;
        }
    }
    return true;
}

const RouteNode* CNodeManager::NearestPass(const RouteCell& cell, bool exact, int32_t allowedEvent, bool thin,
                                           int32_t* distance) const {
    const RouteNode* best = nullptr;
    float bestSq = FLT_MAX;
    for (const auto& [id, node] : nodes_) {
        const double dx = static_cast<double>(node.x) - cell.x, dy = static_cast<double>(node.y) - cell.y;
        const float sq = static_cast<float>(dx * dx + dy * dy);
        // The cheap distance test comes before the line walk, which may read many cells. Being
        // strict, it keeps the lower id among equally near nodes, as the map runs in id order.
        if (!(sq < bestSq)) continue;
        if (!IsLineWalkable(CellOf(node), cell, allowedEvent, exact, thin)) continue;
        best = &node;
        bestSq = sq;
    }
    if (best != nullptr && distance != nullptr) *distance = TruncDistance(std::sqrt(bestSq));
    return best;
}

// Tries thick lines first and thin ones second, so a farther node with a clear lane wins over a
// nearer one behind a narrow gap.
const RouteNode* CNodeManager::FindNearestNode(const RouteCell& cell, bool exact, int32_t allowedEvent,
                                               int32_t* distance) const {
    if (const RouteNode* n = NearestPass(cell, exact, allowedEvent, false, distance)) return n;
    if (const RouteNode* n = NearestPass(cell, exact, allowedEvent, true, distance)) return n;
    if (exact) return nullptr;
    for (int32_t i = -3; i <= 3; ++i) {
        for (int32_t j = -3; j <= 3; ++j) {
            // Skips the inside of the 7 x 7 block, leaving the 24 cells of its border.
            if (std::abs(i) != 3 && std::abs(j) != 3) continue;
            const RouteCell ring{cell.x + i, cell.y + j};
            if (!IsCellFree(ring, allowedEvent, nullptr)) continue;
            // Passing exact as true keeps this recursion one level deep. The first border cell
            // that reaches a node wins, and distance is then measured from that cell.
            if (const RouteNode* n = FindNearestNode(ring, true, allowedEvent, distance)) return n;
        }
    }
    return nullptr;
}

// Searches three cells in each direction and returns the first gate cell in column order, not the
// nearest. Without a gate the cell comes back unchanged.
RouteCell CNodeManager::SnapToGateCell(const RouteCell& cell) const {
    const CGroundAttrForCli& ground = Ground();
    for (int32_t x = cell.x - 3; x <= cell.x + 3; ++x) {
        for (int32_t y = cell.y - 3; y <= cell.y + 3; ++y) {
            if (x < 0 || y < 0 || x >= ground.Width() || y >= ground.Height()) continue;
            const GroundCell* c = ground.GetCell(x, y);
            if (c != nullptr && c->eventId >= kGateFirst && c->eventId <= kGateLast) return RouteCell{x, y};
        }
    }
    return cell;
}

// The search ends as soon as an expanded node links to the goal. path is touched on success alone.
// With nodes at (0,0), (3,4) and (3,10) the legs are 0, 5 and 6, and the total is 11 plus d1d2.
bool CNodeManager::Expand(int32_t startId, int32_t goalId, int32_t d1d2, RoutePath& path,
                          int32_t* totalDistance) const {
    const RouteNode* goal = FindNode(goalId);
    if (goal == nullptr) return false;
    PathRecord current{startId, -1, 0.0f, FLT_MAX};
    PathSearchSets sets(current);
    // Each node is closed once on a consistent estimate; the cap only bounds
    // what rounding could add.
    const size_t limit = nodes_.size() * 16 + 16;
    for (size_t expansions = 0; expansions <= limit; ++expansions) {
        const RouteNode* node = FindNode(current.nodeId);
        if (node == nullptr) return false;
        for (int32_t nb : node->neighbours) {
            if (nb == goalId) {
                const float leg = CellDistance(CellOf(*node), CellOf(*goal));
                // The sum is truncated once, so it can exceed the sum of the legs: three diagonal
                // steps give 4, while each leg is 1.
                if (totalDistance != nullptr) *totalDistance = SaturatedSum(TruncDistance(leg + current.cost), d1d2);
                path.push_front(RouteStep{goalId, TruncDistance(leg)});
                PathRecord at = current;
                // Follows the parents back to the start, whose parent is -1, pushing to the front
                // so the list reads from start to goal. The closed count bounds the walk.
                for (size_t guard = 0; guard <= sets.ClosedCount(); ++guard) {
                    const RouteNode* self = FindNode(at.nodeId);
                    const RouteNode* parent = at.parentId == -1 ? nullptr : FindNode(at.parentId);
                    const int32_t length =
                        parent == nullptr || self == nullptr ? 0
                                                             : TruncDistance(CellDistance(CellOf(*parent), CellOf(*self)));
                    path.push_front(RouteStep{at.nodeId, length});
                    if (at.parentId == -1) break;
                    const PathRecord* up = sets.Closed(at.parentId);
                    if (up == nullptr) break;
                    at = *up;
                }
                return true;
            }
            const RouteNode* next = FindNode(nb);
            if (next == nullptr) continue;
            const float cost = CellDistance(CellOf(*node), CellOf(*next)) + current.cost;
            // The straight distance to the goal cannot exceed the length of the links still to
            // walk, which is what keeps the estimate consistent.
            const float estimate = cost + CellDistance(CellOf(*next), CellOf(*goal));
            sets.Offer(PathRecord{nb, current.nodeId, cost, estimate});
        }
        if (!sets.CloseBest(&current)) return false;
    }
    return false;
}

void CNodeManager::FindPath(RoutePath& path, const RouteCell& start, const RouteCell& goal, bool exactGoal,
                            bool allowDetour, int32_t* totalDistance, bool showErrors) const {
    int32_t b1 = -1, b2 = -1, d1 = 0, d2 = 0;
    // Called for b1 alone: the event near the start, if there is one, becomes the allowed event,
    // so a route may begin inside an event area. The goal gets the same treatment through b2.
    IsCellFree(start, 1, &b1);
    const RouteNode* startNode = FindNearestNode(start, true, b1, &d1);
    IsCellFree(goal, 1, &b2);
    const RouteNode* goalNode = FindNearestNode(goal, exactGoal, b2, &d2);
    path.clear();
    if (startNode == nullptr || goalNode == nullptr) {
        if (totalDistance != nullptr) *totalDistance = kUnreachable;
        if (showErrors) ShowRouteSearchError("GAME_ROUTESEARCH_ERROR1");
        return;
    }
    if (startNode == goalNode) {
        if (totalDistance != nullptr) *totalDistance = 0;
        path.push_back(RouteStep{startNode->id, SaturatedSum(d1, d2)});
        return;
    }
    if (Expand(startNode->id, goalNode->id, SaturatedSum(d1, d2), path, totalDistance)) return;
    path.clear();
    // Reached when both nodes exist but no links join them. The detour starts from the snapped
    // nodes, not from the cells asked for.
    const bool detoured =
        allowDetour && CWorldNodeManager::Instance().WorldDetour(CellOf(*startNode), CellOf(*goalNode), path);
    if (!detoured && showErrors) ShowRouteSearchError("GAME_ROUTESEARCH_ERROR0");
}
