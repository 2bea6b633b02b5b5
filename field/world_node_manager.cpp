/*
 * Finds routes between maps over the world node table and sends the player along them through the
 * hooks. A search lists the exits of the current map, measures the walk from the start cell to the
 * candidate exits, then expands node links from the reachable ones until it meets a node of the
 * target map. The result lands in route_, beside the flags and ids that ClearRoute resets
 * together. CollectExits has to run before FindExit or ExitCandidates, which read the list it
 * leaves behind.
 */
#include "field/world_node_manager.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <set>

#include "data/world_map_tables.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"

namespace {

constexpr uint32_t kWorldGateFirst = 10000000;
constexpr uint32_t kWorldGateLast = 10999999;
constexpr int32_t kMax = 2147483647;

// Missing or negative values cost 50, so each step has a positive cost and no link is free.
int32_t StepCost(int32_t value) { return value > 0 ? value : 50; }

// The sum is made in 64 bits and held at the limits, so adding 50 to 2147483647 stays there
// instead of turning negative and looking like the cheapest route.
int32_t SaturatedAdd(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    return sum > kMax ? kMax : (sum < -kMax ? -kMax : static_cast<int32_t>(sum));
}

int32_t TruncFloat(float v) {
    // The negated comparison also catches a value that is not a number, which becomes 0. Casting a
    // float outside the int32 range would be undefined.
    if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
    return v >= 2147483647.0f ? kMax : static_cast<int32_t>(v);
}

// The value of the table link from one node to another; 1 without one.
int32_t LinkValue(int32_t from, int32_t to) {
    const WorldMapNodeRecord* node = CWorldMapNodeContainer::Instance().Find(from);
    if (node == nullptr) return 1;
    for (const WorldMapLink& link : node->links) {
        if (link.nodeId == to) return link.value;
    }
    return 1;
}

bool HasLink(int32_t from, int32_t to) {
    const WorldMapNodeRecord* node = CWorldMapNodeContainer::Instance().Find(from);
    if (node == nullptr) return false;
    for (const WorldMapLink& link : node->links) {
        if (link.nodeId == to) return true;
    }
    return false;
}

const WorldMapInfoRecord* MapPosition(int32_t mapId) {
    // The lookup uses the thousands group of the id: 123456789 gives 456.
    return CWorldMapInfoContainer::Instance().Find(mapId / 1000 % 1000, 0,
                                                   CFieldMap::Instance().GetMapMillionsDigit());
}

int32_t CurrentMap() { return CFieldMap::Instance().GetCurrentMapId(); }

}  // namespace

CWorldNodeManager& CWorldNodeManager::Instance() {
    static CWorldNodeManager manager;
    return manager;
}

void CWorldNodeManager::Refresh() {
    if (hooks_ != nullptr) hooks_->RefreshRouteDisplay();
}

// The target map and the final cell keep their old values, so the cell counts only while
// finalTargetSet is true. Callers that want a final target must set it after this call.
void CWorldNodeManager::ClearRoute() {
    finalTargetSet = false;
    snapFinalCell = false;
    continuePending = false;
    traceActive = false;
    routeCost_ = 0;
    route_.clear();
    targetNpcId = -1;
    tracedMemberId = -1;
    tracedMemberBackup = -1;
    Refresh();
}

void CWorldNodeManager::CollectExits() {
    exits_.clear();
    const CGroundAttrForCli& ground = CFieldMap::Instance().GroundAttr();
    // A gate or NPC can occur on several cells, and only the first one in row order is kept. Gates
    // and NPCs share this set, so an id is listed once whichever kind comes first.
    std::set<int32_t> seen;
    for (int32_t y = 0; y < ground.Height(); ++y) {
        for (int32_t x = 0; x < ground.Width(); ++x) {
            const GroundCell* cell = ground.GetCell(x, y);
            if (cell == nullptr) continue;
            if (cell->eventId >= kWorldGateFirst && cell->eventId <= kWorldGateLast) {
                const auto id = static_cast<int32_t>(cell->eventId);
                if (seen.insert(id).second) exits_.push_back(MapExit{id, x, y, 0});
            }
            for (uint32_t npc : cell->npcIds) {
                const auto id = static_cast<int32_t>(npc);
                if (npc != 0 && seen.insert(id).second) exits_.push_back(MapExit{id, x, y, 1});
            }
        }
    }
}

const MapExit* CWorldNodeManager::FindExit(int32_t id) const {
    for (const MapExit& exit : exits_) {
        if (exit.id == id) return &exit;
    }
    return nullptr;
}

bool CWorldNodeManager::IsWorldNodeMap(int32_t mapId) const {
    if (mapId <= 0) return false;
    for (const auto& [id, node] : CWorldMapNodeContainer::Instance().Rows()) {
        if (node.mapId == mapId) return true;
    }
    return false;
}

// Adds the links between steps, so the first step, which has none before it, is left out: link
// values 1, 30 and 0 give 30 + 50 = 80.
int32_t CWorldNodeManager::RouteLength(const WorldRoute& route) {
    int64_t sum = 0;
    bool first = true;
    for (const WorldRouteStep& step : route) {
        if (!first) sum += StepCost(step.linkValue);
        first = false;
    }
    return SaturatedAdd(sum, 0);
}

std::vector<const WorldMapNodeRecord*> CWorldNodeManager::ExitCandidates() const {
    std::vector<const WorldMapNodeRecord*> out;
    for (const auto& [id, node] : CWorldMapNodeContainer::Instance().Rows()) {
        // Exit ids and node ids are the same numbers, so a gate's event id or an NPC id leads
        // straight to its table row.
        if (FindExit(id) != nullptr) out.push_back(&node);
    }
    return out;
}

// Best-first search from the start links to any goal node. The route must come in empty, since
// steps are only pushed to its front, and it stays untouched when nothing is found.
bool CWorldNodeManager::Expand(const std::vector<Link>& startLinks, const std::vector<Goal>& goals,
                               WorldRoute& route, int32_t* cost) const {
    if (goals.empty()) return false;
    const auto isGoal = [&](int32_t id) {
        for (const Goal& g : goals) {
            if (g.nodeId == id) return true;
        }
        return false;
    };
    const WorldMapInfoRecord* goalPosition = MapPosition(goals.front().mapId);
    const CWorldMapNodeContainer& table = CWorldMapNodeContainer::Instance();
    // Node -1 stands for the start cell: its links are startLinks, and a parent of -1 ends the
    // walk back.
    PathRecord current{-1, -1, 0.0f, FLT_MAX};
    PathSearchSets sets(current);
    // Bounds the rounds by the table size, so the search ends whatever the links look like; 100
    // rows allow 1617 rounds.
    const size_t limit = table.Rows().size() * 16 + 16;
    for (size_t expansions = 0; expansions <= limit; ++expansions) {
        std::vector<Link> links;
        int32_t mapId = CurrentMap();
        if (current.nodeId == -1) {
            links = startLinks;
        } else if (const WorldMapNodeRecord* node = table.Find(current.nodeId)) {
            mapId = node->mapId;
            for (const WorldMapLink& l : node->links) links.push_back(Link{l.nodeId, l.value});
        }
        const WorldMapInfoRecord* here = MapPosition(mapId);
        for (const Link& link : links) {
            const int32_t c = StepCost(link.value);
            // A goal ends the search as soon as a link to it turns up, without comparing it to the
            // other open records, so the route is not guaranteed to be the cheapest.
            if (isGoal(link.nodeId)) {
                if (cost != nullptr) *cost = TruncFloat(static_cast<float>(c) + current.cost);
                route.push_front(WorldRouteStep{link.nodeId, link.value});
                PathRecord at = current;
                // Walks from the last expanded node back through its parents, pushing each in
                // front so that the route reads from start to goal. The guard stops the walk if
                // parents ever form a ring.
                for (size_t guard = 0; at.nodeId >= 0 && guard <= sets.ClosedCount(); ++guard) {
                    route.push_front(WorldRouteStep{at.nodeId, LinkValue(at.parentId, at.nodeId)});
                    const PathRecord* up = at.parentId == -1 ? nullptr : sets.Closed(at.parentId);
                    if (up == nullptr) break;
                    at = *up;
                }
                return true;
            }
            int32_t h = kMax;
            if (here != nullptr && goalPosition != nullptr) {
                const double dx = static_cast<double>(here->x) - goalPosition->x;
                const double dy = static_cast<double>(here->y) - goalPosition->y;
                const double d = std::sqrt(dx * dx + dy * dy);
                // The estimate is ten times the map distance, so 30 by 40 gives 500. The test
                // comes before the multiplication because the product could overflow. It measures
                // from the map of the node being expanded, so all its links get the same estimate.
                h = d >= kMax / 10 ? kMax : 10 * static_cast<int32_t>(d);
            }
            const int32_t g = SaturatedAdd(TruncFloat(current.cost), c);
            const int32_t f = SaturatedAdd(g, h);
            sets.Offer(PathRecord{link.nodeId, current.nodeId, static_cast<float>(g), static_cast<float>(f)});
        }
        // Moves on to the next record to expand; with none left there is no route.
        if (!sets.CloseBest(&current)) return false;
    }
    return false;
}

// Drops a step when the last kept node links directly to the step after it. With nodes 1, 2, 3 and
// a link from 1 to 3, node 2 goes. The first step stays because nothing is remembered yet, and the
// last because nothing follows it.
void CWorldNodeManager::ShortenRoute(WorldRoute& route) {
    bool remembered = false;
    int32_t node = 0;
    for (auto it = route.begin(); it != route.end();) {
        auto next = std::next(it);
        if (next != route.end() && remembered && HasLink(node, next->nodeId)) {
            it = route.erase(it);
            continue;
        }
        remembered = true;
        node = it->nodeId;
        it = next;
    }
}

// Returns false only when the target is the current map. A search that finds nothing still returns
// true, so callers have to test the route for being empty.
bool CWorldNodeManager::SearchWorldRoute(const RouteCell& start, int32_t targetMap, WorldRoute& route,
                                         int32_t* cost) {
    route.clear();
    const int32_t currentMap = CurrentMap();
    if (targetMap == currentMap) return false;
    const CWorldMapNodeContainer& table = CWorldMapNodeContainer::Instance();
    std::vector<const WorldMapNodeRecord*> candidates;
    std::vector<Goal> goals;
    for (const auto& [id, node] : table.Rows()) {
        if (node.mapId == currentMap) candidates.push_back(&node);
        if (node.mapId == targetMap) goals.push_back(Goal{id, node.mapId});
    }
    CollectExits();
    // A map without nodes of its own can still be left through exits whose ids are in the node
    // table.
    if (candidates.empty()) candidates = ExitCandidates();
    std::vector<Link> startLinks;
    const CNodeManager& nodes = CNodeManager::Instance();
    for (const WorldMapNodeRecord* candidate : candidates) {
        const MapExit* exit = FindExit(candidate->nodeId);
        if (exit == nullptr) continue;
        RoutePath scratch;
        int32_t length = 0;
        nodes.FindPath(scratch, start, RouteCell{exit->x, exit->y}, true, false, &length, false);
        // The length of the walk becomes the cost of the first link, so a nearer exit is
        // preferred. Exits that cannot be reached on foot are left out.
        if (!scratch.empty()) startLinks.push_back(Link{candidate->nodeId, length});
    }
    Expand(startLinks, goals, route, cost);
    ShortenRoute(route);
    return true;
}

// Without reset only the steps are dropped, and the final target, the NPC and the trace flags
// survive a new search.
bool CWorldNodeManager::SearchRoute(const RouteCell& start, int32_t targetMap, bool showErrors, bool reset) {
    if (reset) {
        ClearRoute();
    } else {
        route_.clear();
    }
    // A null key fails without a message, but the display is refreshed either way.
    const auto fail = [&](const char* key) {
        if (key != nullptr && showErrors) ShowRouteSearchError(key);
        Refresh();
        return false;
    };
    if (targetMap == CurrentMap()) return fail("GAME_ROUTESEARCH_ERROR2");
    if (targetMap > 0 && MapKindOfId(targetMap) == 1 &&
        targetMap / 1000000 % 10 != CFieldMap::Instance().GetWorldNumber()) {
        return fail("GAME_ROUTESEARCH_ERROR4");
    }
    if (!SearchWorldRoute(start, targetMap, route_, &routeCost_)) return fail(nullptr);
    if (route_.empty()) return fail("GAME_ROUTESEARCH_ERROR0");
    // A single step leaves no link between nodes to travel, so it is dropped and reported as a
    // failure.
    if (route_.size() == 1) {
        route_.clear();
        return fail("GAME_ROUTESEARCH_ERROR2");
    }
    targetMap_ = targetMap;
    Refresh();
    return true;
}

// Joins two places on the current map by leaving through one exit and coming back through another.
// Exits reachable from the start cell become start links, those reachable from the goal cell
// become goals.
bool CWorldNodeManager::WorldDetour(const RouteCell& startNodeCell, const RouteCell& goalNodeCell, RoutePath& path) {
    ClearRoute();
    path.clear();
    CollectExits();
    const CNodeManager& nodes = CNodeManager::Instance();
    std::vector<Link> startLinks;
    std::vector<Goal> goals;
    for (const WorldMapNodeRecord* candidate : ExitCandidates()) {
        // Cannot be null here, because ExitCandidates returns only nodes that FindExit knows.
        const MapExit* exit = FindExit(candidate->nodeId);
        const RouteCell exitCell{exit->x, exit->y};
        RoutePath scratch;
        int32_t length = 0;
        nodes.FindPath(scratch, startNodeCell, exitCell, true, false, &length, false);
        const bool startReaches = !scratch.empty();
        if (startReaches) startLinks.push_back(Link{candidate->nodeId, length});
        nodes.FindPath(scratch, goalNodeCell, exitCell, true, false, &length, false);
        if (!scratch.empty()) {
            // One exit reaches both sides, so no trip over other maps is needed. Path and route_
            // are still empty at this point, so the caller must not take an empty path for a
            // failure.
            if (startReaches) {
                finalTargetSet = true;
                ++detours;
                return true;
            }
            goals.push_back(Goal{exit->id, CurrentMap()});
        }
    }
    WorldRoute scratchRoute;
    int32_t scratchCost = 0;
    Expand(startLinks, goals, scratchRoute, &scratchCost);
    route_ = std::move(scratchRoute);
    if (route_.empty()) {
        ShowRouteSearchError("GAME_ROUTESEARCH_ERROR0");
        return false;
    }
    ShortenRoute(route_);
    if (const MapExit* exit = FindExit(route_.front().nodeId)) {
        // The caller gets only the walk to the first exit; the rest of the trip stays in route_.
        nodes.FindPath(path, startNodeCell, RouteCell{exit->x, exit->y}, true, false, nullptr, false);
        if (!path.empty()) {
            targetMap_ = CurrentMap();
            finalTargetSet = true;
            ++detours;
            return true;
        }
    }
    // The first exit cannot be walked to, so the route stored above is taken back before failing.
    ClearRoute();
    return false;
}

bool CWorldNodeManager::RouteToTarget(int32_t targetMap, int32_t npcId, const RouteCell& targetCell) {
    const int32_t currentMap = CurrentMap();
    if (MapKindOfId(currentMap) != 1 || CNodeManager::Instance().GetNodeCount() == 0) {
        ShowRouteSearchError("GAME_ROUTESEARCH_ERROR3");
        return false;
    }
    if (hooks_ == nullptr || !hooks_->CanMyPlayerMove()) return false;
    ClearRoute();
    const AutorunSubMapRecord sub = CAutorunSubMapContainer::Instance().Find(targetMap);
    // A target outside the node table is routed to its parent map. The cell belongs to the target
    // itself, so it is kept only when the maps agree or the record asks for it.
    const int32_t routeMap = IsWorldNodeMap(targetMap) ? targetMap : sub.parentMapId;
    const bool keepCell = routeMap == targetMap || sub.keepTargetCell != 0;
    if (routeMap != currentMap && targetMap != currentMap) {
        if (!SearchRoute(hooks_->MyPlayerCell(), routeMap, true, true)) {
            hooks_->StopRouteSearch();
            ClearRoute();
            return false;
        }
        hooks_->LeaveBattleStance();
        if (keepCell && targetCell.x > 0 && targetCell.y > 0) {
            if (npcId > 0) targetNpcId = npcId;
            // Set after SearchRoute, whose reset would have cleared the flag and the NPC id.
            finalTargetSet = true;
            snapFinalCell = true;
            finalTargetCell = targetCell;
        }
        hooks_->StartWorldRoute();
        hooks_->ShowRouteForMap(currentMap);
        return true;
    }
    hooks_->LeaveBattleStance();
    if (keepCell && (targetCell.x > 0 || targetCell.y > 0)) {
        RouteCell cell = targetCell;
        RouteCell npcCell{};
        const bool npcPresent = hooks_->FindNpc(npcId, &npcCell);
        if (npcPresent) {
            targetNpcId = npcId;
            hooks_->ReserveTalk(npcId);
        } else {
            // With no NPC to talk to, the cell may be meant as a gate, so it is snapped before
            // moving.
            cell = CNodeManager::Instance().SnapToGateCell(cell);
        }
        PlayOwnCharaMarkerEffect(0);
        hooks_->MoveTo(cell, !npcPresent);
        return true;
    }
    ShowRouteSearchError("GAME_ROUTESEARCH_ERROR2");
    return true;
}

void CWorldNodeManager::FollowTargetNpc(int32_t npcId) {
    if (!finalTargetSet || targetNpcId != npcId || hooks_ == nullptr) return;
    RouteCell cell{};
    if (!hooks_->HasMyPlayer() || !hooks_->FindNpc(npcId, &cell) || !hooks_->IsFollowingRoute()) return;
    hooks_->ReserveTalk(npcId);
    // The flag is down while MoveTo runs, and both it and the NPC id are written again afterwards,
    // so nothing the move does to them ends the pursuit.
    finalTargetSet = false;
    hooks_->MoveTo(cell, false);
    finalTargetSet = true;
    targetNpcId = npcId;
}

// The member id must be set beforehand and after any ClearRoute, which puts it back to -1.
void CWorldNodeManager::StartTrace() {
    if (hooks_ != nullptr && hooks_->IsPartyMemberPresent(tracedMemberId)) {
        traceActive = true;
        return;
    }
    ShowRouteSearchError("GAME_ROUTESEARCH_TRACE_ERROR0");
}

void CWorldNodeManager::PlayOwnCharaMarkerEffect(int32_t type) {
    static constexpr int32_t kEffects[] = {4552, 4553, 4554};
    // The range test also protects the table index below; type 0, used by RouteToTarget, picks
    // 4552.
    if (type < 0 || type > 2 || hooks_ == nullptr || !hooks_->HasMyPlayer()) return;
    hooks_->PlayMarkerEffect(kEffects[type]);
}
