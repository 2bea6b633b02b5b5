#pragma once
// The server's event areas and the map's trap rectangles: each reports once
// when the own player walks into it, until the player leaves it again.
#include <array>
#include <cstdint>
#include <vector>

class CGroundAttrForCli;
class CNaviMeshForCli;

struct EventArea {
    int32_t key = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive cell rectangle
    int32_t effectId = 0;
    int32_t instance = -1;
    uint8_t entered = 0;
};

struct TrapRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive cell rectangle
    uint8_t stepped = 0;
};

class CFieldEvents {
public:
    static constexpr int32_t kAbyssTrapIds = 10;
    static constexpr int32_t kAbyssKind = 16;

    CFieldEvents(const CGroundAttrForCli& grid, const CNaviMeshForCli& mesh) : grid_(grid), mesh_(mesh) {}

    // 1 when an area of the key exists; 0 otherwise, also when the mesh is
    // empty and nothing was added.
    int32_t AddEventArea(int32_t key, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, int32_t effectId);
    void SetAreasActive(bool active) { areasActive_ = active; }
    // Starts the effect of every area whose effect is not running.
    void SpawnAreaEffects();
    void ClearEventAreas();
    // The server is done with the area: it may be reported again.
    void EventAreaDone(int32_t key);
    void CheckEventAreas();

    void SetAbyssTrapIds(const std::array<int16_t, kAbyssTrapIds>& ids) { abyssIds_ = ids; }
    void ClearAbyssTrapIds() { abyssIds_.fill(0); }
    // Collects the trap rectangles of the map (kind 16: of the abyss trap ids).
    void LoadTraps(int32_t mapKind, int32_t mapId);
    void ClearTraps();
    void CheckTraps();

    const std::vector<EventArea>& Areas() const { return areas_; }
    const std::vector<TrapRect>& Traps() const { return traps_; }
    int32_t AreaState() const { return state_; }
    bool AreasActive() const { return areasActive_; }
    bool TrapsActive() const { return trapsActive_; }

private:
    static bool Inside(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return x >= x1 && x <= x2 && y >= y1 && y <= y2;
    }
    static void SendOwnPosition();

    const CGroundAttrForCli& grid_;
    const CNaviMeshForCli& mesh_;
    std::vector<EventArea> areas_;
    std::vector<TrapRect> traps_;
    bool areasActive_ = false;
    bool trapsActive_ = false;
    int32_t state_ = 0;  // 0 not evaluated, -1 in no area, else the key of the area
    std::array<int16_t, kAbyssTrapIds> abyssIds_{};
};
