#pragma once
// Click-to-move over the current map's node graph (".node"): start and goal
// cells snap to nodes that a straight walkable line reaches on the ground
// attribute grid, then A* runs over the one-way node links. Nodes that are
// not connected inside the map are handed to the world route search, which
// may find a way out of the map and back in.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "core/math/vector_types.h"

class CGroundAttrForCli;

struct RouteCell {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const RouteCell&, const RouteCell&) = default;
};

struct RouteNode {
    int32_t id = 0;
    int32_t x = 0;  // cell column
    int32_t y = 0;  // cell row
    std::vector<int32_t> neighbours;  // one-way links, file order
};

struct RouteStep {
    int32_t nodeId = 0;
    int32_t legLength = 0;  // whole cells from the step before (0 for the first)
    friend bool operator==(const RouteStep&, const RouteStep&) = default;
};
using RoutePath = std::list<RouteStep>;

// A record of the A* sets.
struct PathRecord {
    int32_t nodeId = 0;
    int32_t parentId = -1;
    float cost = 0.0f;
    float estimate = 0.0f;
};

// The open and closed sets of an A* search, keyed by node id; the open
// record with the smallest estimate is taken first, the highest node id
// among equals.
class PathSearchSets {
public:
    explicit PathSearchSets(const PathRecord& start) { closed_[start.nodeId] = start; }
    // A record reached with a new cost: dropped when its node already has a
    // record (closed or open) that costs no more, else it replaces that
    // record and is opened.
    void Offer(const PathRecord& record);
    // Moves the best open record to the closed set; false when none is open.
    bool CloseBest(PathRecord* out);
    const PathRecord* Closed(int32_t nodeId) const;
    size_t ClosedCount() const { return closed_.size(); }

private:
    struct Order {
        bool operator()(const PathRecord& a, const PathRecord& b) const {
            if (a.estimate != b.estimate) return a.estimate < b.estimate;
            return a.nodeId > b.nodeId;
        }
    };
    std::map<int32_t, PathRecord> closed_, open_;
    std::set<PathRecord, Order> byEstimate_;
};

// Straight distance between two cells, in cells.
float CellDistance(const RouteCell& a, const RouteCell& b);

// Adds the text of the key to the log window as a system line.
void ShowRouteSearchError(const char* key);

class CNodeManager {
public:
    static constexpr int32_t kUnreachable = 2147483647;

    static CNodeManager& Instance();

    // The grid the line tests read (the current grid when none is set).
    void SetGround(const CGroundAttrForCli* ground) { ground_ = ground; }

    void Clear() { nodes_.clear(); }
    // Reads a node file: records of little-endian int32 (id, column, a
    // reserved value, row, neighbour ids, -1). The table is replaced; a
    // record cut off by the end of the data is dropped. False when the data
    // held such a record or trailing bytes.
    bool LoadNodes(const uint8_t* data, size_t size);
    const RouteNode* FindNode(int32_t id) const;
    size_t GetNodeCount() const { return nodes_.size(); }
    const std::map<int32_t, RouteNode>& Nodes() const { return nodes_; }

    bool IsCellFree(const RouteCell& cell, int32_t allowedEvent, int32_t* blockingEvent) const;
    bool IsLineWalkable(const RouteCell& from, const RouteCell& to, int32_t allowedEvent, bool checkAll,
                        bool thin) const;
    const RouteNode* FindNearestNode(const RouteCell& cell, bool exact, int32_t allowedEvent,
                                     int32_t* distance) const;
    RouteCell SnapToGateCell(const RouteCell& cell) const;

    // Fills path (emptied first) from the start node to the goal node; an
    // empty path is a failure.
    void FindPath(RoutePath& path, const RouteCell& start, const RouteCell& goal, bool exactGoal, bool allowDetour,
                  int32_t* totalDistance, bool showErrors) const;

    // The node the own player walks to and where it stood when it chose it.
    int32_t walkingTo = -1;
    Vector3 chosenAt{};

private:
    const CGroundAttrForCli& Ground() const;
    bool Expand(int32_t startId, int32_t goalId, int32_t d1d2, RoutePath& path, int32_t* totalDistance) const;
    RouteCell CellOf(const RouteNode& node) const { return RouteCell{node.x, node.y}; }
    const RouteNode* NearestPass(const RouteCell& cell, bool exact, int32_t allowedEvent, bool thin,
                                 int32_t* distance) const;

    std::map<int32_t, RouteNode> nodes_;
    const CGroundAttrForCli* ground_ = nullptr;
};
