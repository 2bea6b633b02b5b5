#pragma once
// What the characters ask of the field and the frame while they move: the
// kind of the current map, the ground cell grid with its walkability and
// event ids, the navigation mesh height, the node graph of the current map
// and the world route state, the camera, and the frame's 30 Hz logic steps.
//
// The client installs nothing: the default answers come from the field's
// services. Tests install a world of their own (a small grid, a node graph,
// fixed logic steps).
#include <cstdint>
#include <list>
#include <vector>

#include "core/math/vector_types.h"
#include "field/node_manager.h"

struct dxOrientedBox;

// Cells, nodes and routes are the node graph's (RouteCell, RouteNode,
// RouteStep, RoutePath, CellDistance).
using RouteList = RoutePath;

// The world route search's state that the own player reads and writes.
struct WorldRouteState {
    std::vector<int32_t> gates;  // gate ids still to pass, first next
    bool continueFlag = false;   // the local walk stopped, the world route goes on
    bool followMode = false;     // a party member is followed
    bool finalTarget = false;    // the route ends at a final cell on the last map
    bool warpSearch = false;     // the final cell snaps to a gate cell within 3 cells
    int32_t finalCellX = -1;
    int32_t finalCellY = -1;
    int32_t finalTargetId = -1;
    int32_t destinationMap = 0;
    int32_t followMemberId = -1;
    // ClearRoute: the route and its target go, the follow mode ends.
    void Clear();
};

class CharaWorld {
public:
    virtual ~CharaWorld() = default;

    // ---- the frame ----
    // Whole 30 Hz logic steps of the last frame and the rest of its time.
    virtual int32_t GetLogicSteps(float* remainder) const;
    // The render range of characters (0) and shadows (1), in cells.
    virtual int32_t GetRenderRange(int32_t kind) const;

    // ---- the map ----
    virtual int32_t GetMapKind() const;
    virtual int32_t GetCurrentMapId() const;
    virtual int32_t GridWidth() const;
    virtual int32_t GridHeight() const;
    bool HasGrid() const { return GridWidth() > 0 && GridHeight() > 0; }
    // The cell of a world point: x = trunc((trunc(x*100)/100 + w*50)/100),
    // y = trunc((h*50 - trunc(z*100)/100)/100); (0, 0) without a grid.
    RouteCell WorldToCell(const Vector3& position) const;
    // The centre of a cell (y 0); (0, 0, 0) without a grid.
    Vector3 CellToWorld(int32_t cellX, int32_t cellY) const;
    // Whether the cell may be walked on (strict: as the own player walks).
    virtual bool IsCellWalkable(int32_t cellX, int32_t cellY, bool strict) const;
    // The range tests of an x and a z value against the grid's half size.
    bool IsXInRange(float x) const;
    bool IsZInRange(float z) const;
    // The event id of a cell (the first word of its ground record); false
    // for a cell outside the grid.
    virtual bool GetCellEventId(int32_t cellX, int32_t cellY, int32_t* eventId) const;

    // The own player's position update: the server's event areas, the
    // map's traps and the castle's trigger areas it may have walked into.
    virtual void CheckFieldAreas(const Vector3& position, int32_t direction);

    // ---- the navigation mesh ----
    virtual bool HasMesh() const;
    virtual float GetHeightAt(const Vector3& position) const;

    // ---- the node graph ----
    virtual int32_t GetNodeCount() const;
    virtual const RouteNode* FindNode(int32_t id) const;
    // Fills the route list from one cell to another (empty: no way).
    virtual void FindPath(RouteList* path, RouteCell from, RouteCell to, bool exactGoal);
    // Whether the cell is free for a walk that may cross the allowed event
    // id; the first blocking event id found next to it (-1 none).
    virtual bool IsCellFree(RouteCell cell, int32_t allowedId, int32_t* blockingId) const;
    virtual bool IsLineWalkable(RouteCell from, RouteCell to, int32_t allowedId, bool checkAll, bool thin) const;
    // The node the own player walks to (-1 none) and where it set off.
    virtual int32_t GetCurrentNode() const;
    virtual void SetCurrentNode(int32_t id, const Vector3& setOff);

    // ---- the own player's reserved action (kept by the action rules) ----
    int32_t reservedAction = 0;  // 6: talk to the reserved target
    int32_t reservedTargetId = 0;
    // Asks the user to confirm a route (the minimap's OK/Cancel box).
    virtual void AskRouteConfirm() {}
    // Adds a text key's text to the message log.
    virtual void AddLogText(const char* key);

    // ---- the world route ----
    WorldRouteState& WorldRoute() { return worldRoute_; }
    // The world route search's last route (its gates, destination, final
    // target and follow mode) becomes the route the own player walks.
    void TakeSearchedRoute();
    // Builds the world route from a cell to a map; false when there is none.
    virtual bool BuildWorldRoute(RouteCell from, int32_t targetMap);
    // The cell of the gate entry on this map, or false.
    virtual bool FindGateCell(int32_t gateId, RouteCell* cell, bool* isCharacter, int32_t* characterId) const;
    // A gate cell within 3 cells of the cell, else the cell itself.
    virtual RouteCell NearestGateCell(RouteCell cell) const;
    // The map of a gate of the world map node table; 0 when unknown.
    virtual int32_t GateMapId(int32_t gateId) const;
    // Marker effects on the own character: 0 start, 1 end, 2 stopped.
    virtual void PlayOwnCharaMarkerEffect(int32_t type);

    // ---- the camera ----
    // The cell the view is centred on when it is not the own player's;
    // false while the view follows the own player.
    virtual bool GetCameraTargetCell(RouteCell* cell) const;
    // The camera eye; false without a camera.
    virtual bool GetCameraEye(Vector3* eye) const;
    // Whether the box is at least partly inside the camera's view.
    virtual bool IsBoxInView(const dxOrientedBox& box) const;

private:
    WorldRouteState worldRoute_;
};

// The world in use: the default one unless a test installed another.
CharaWorld& GetCharaWorld();
// Installs a world (null restores the default); the caller keeps it alive.
void SetCharaWorld(CharaWorld* world);
