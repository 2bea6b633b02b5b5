#pragma once
// World routes: journeys across maps over the world node table (gates and
// transport NPCs, each in one map, linked with a cost per link). A route is
// a list of world nodes from an exit of the current map to a node of the
// target map; the own player walks it map by map with click-to-move.
#include <cstdint>
#include <list>
#include <vector>

#include "field/node_manager.h"

struct WorldMapNodeRecord;

struct MapExit {
    int32_t id = 0;  // gate event id or NPC id
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;  // 0 gate cell, 1 NPC standing on the cell
};

struct WorldRouteStep {
    int32_t nodeId = 0;
    int32_t linkValue = 0;  // 0 or less counts as 50
    friend bool operator==(const WorldRouteStep&, const WorldRouteStep&) = default;
};
using WorldRoute = std::list<WorldRouteStep>;

// What the route search asks of the own player and shows through the
// route windows; the game layer installs it. Without one, the searches work
// and RouteToTarget, FollowTargetNpc and StartTrace have no player to move.
class WorldRouteHooks {
public:
    virtual ~WorldRouteHooks() = default;
    virtual bool HasMyPlayer() const = 0;
    virtual RouteCell MyPlayerCell() const = 0;
    virtual bool CanMyPlayerMove() const = 0;
    virtual void MoveTo(const RouteCell& cell, bool exact) = 0;
    virtual void StartWorldRoute() = 0;
    // Battle stance 0 sent to the server and the reserved skill dropped.
    virtual void LeaveBattleStance() = 0;
    virtual void StopRouteSearch() = 0;
    virtual bool IsFollowingRoute() const = 0;
    // The cell of an NPC present on the field; false when it is not.
    virtual bool FindNpc(int32_t npcId, RouteCell* cell) const = 0;
    // Reserved action 6 (talk) with the NPC as target.
    virtual void ReserveTalk(int32_t npcId) = 0;
    virtual void PlayMarkerEffect(int32_t effect) = 0;
    virtual bool IsPartyMemberPresent(int32_t memberId) const = 0;
    virtual void RefreshRouteDisplay() = 0;
    virtual void ShowRouteForMap(int32_t mapId) = 0;
};

class CWorldNodeManager {
public:
    static CWorldNodeManager& Instance();
    void SetHooks(WorldRouteHooks* hooks) { hooks_ = hooks; }

    void ClearRoute();
    void CollectExits();
    const MapExit* FindExit(int32_t id) const;
    bool IsWorldNodeMap(int32_t mapId) const;
    bool SearchRoute(const RouteCell& start, int32_t targetMap, bool showErrors, bool reset);
    bool SearchWorldRoute(const RouteCell& start, int32_t targetMap, WorldRoute& route, int32_t* cost);
    bool WorldDetour(const RouteCell& startNodeCell, const RouteCell& goalNodeCell, RoutePath& path);
    bool RouteToTarget(int32_t targetMap, int32_t npcId, const RouteCell& targetCell);
    void FollowTargetNpc(int32_t npcId);
    void StartTrace();
    static int32_t RouteLength(const WorldRoute& route);
    // One pass from the front: an entry goes when the last entry kept links
    // straight to the entry after it; the first and last entries stay.
    static void ShortenRoute(WorldRoute& route);
    // Effects 4552, 4553, 4554 for types 0 (started), 1 (ended), 2 (stopped).
    void PlayOwnCharaMarkerEffect(int32_t type);

    const std::vector<MapExit>& Exits() const { return exits_; }
    WorldRoute& Route() { return route_; }
    const WorldRoute& Route() const { return route_; }
    int32_t TargetMap() const { return targetMap_; }
    int32_t RouteCost() const { return routeCost_; }

    bool continuePending = false;
    bool finalTargetSet = false;
    bool snapFinalCell = false;
    RouteCell finalTargetCell{};
    int32_t targetNpcId = -1;
    int32_t tracedMemberId = -1;
    int32_t tracedMemberBackup = -1;
    bool traceActive = false;
    // Counts the detours found, so a path search can tell that it made one.
    int32_t detours = 0;

private:
    struct Link {
        int32_t nodeId = 0;
        int32_t value = 0;
    };
    struct Goal {
        int32_t nodeId = 0;
        int32_t mapId = 0;
    };
    bool Expand(const std::vector<Link>& startLinks, const std::vector<Goal>& goals, WorldRoute& route,
                int32_t* cost) const;
    std::vector<const WorldMapNodeRecord*> ExitCandidates() const;
    void Refresh();

    std::vector<MapExit> exits_;
    WorldRoute route_;
    int32_t targetMap_ = 0;
    int32_t routeCost_ = 0;
    WorldRouteHooks* hooks_ = nullptr;
};
