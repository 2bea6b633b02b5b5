/*
 * Gives character movement code a world and a time source that a test controls completely.
 * Constructing a TestWorld or a TestClock installs it globally and destroying it leaves null
 * installed, so keep one of each alive at a time. Tests lay out walls, events, nodes and a route,
 * and the characters then query them through the CharaWorld overrides. What the characters trigger
 * in return collects in markers and logTexts for the test to read.
 */
#pragma once
// A small world for the movement tests: a grid of cells with walls and
// event ids, a node graph with a scripted route, one 30 Hz step a frame and
// a manual millisecond clock.
#include <cstdlib>
#include <map>
#include <vector>

#include "chara/chara_world.h"
#include "platform/os/clock.h"

class TestWorld : public CharaWorld {
public:
    // Size() reads width_ and height_, so these must stay declared before walls_ and events_, as
    // members are initialised in declaration order.
    TestWorld(int32_t width, int32_t height) : width_(width), height_(height), walls_(Size(), false), events_(Size(), 0) {
        SetCharaWorld(this);
    }
    ~TestWorld() override { SetCharaWorld(nullptr); }

    // Wall and Event index the grid without a range check, so the cell must lie inside it.
    void Wall(int32_t x, int32_t y) { walls_[Index(x, y)] = true; }
    void Event(int32_t x, int32_t y, int32_t id) { events_[Index(x, y)] = id; }
    void AddNode(int32_t id, int32_t x, int32_t y) { nodes_[id] = RouteNode{id, x, y, {}}; }
    void SetRoute(RouteList route) { route_ = std::move(route); }

    int32_t steps = 1;
    float remainder = 0;
    int32_t mapKind = 0;
    int32_t markers[3] = {0, 0, 0};
    std::vector<std::string> logTexts;

    int32_t GetLogicSteps(float* rest) const override {
        *rest = remainder;
        return steps;
    }
    int32_t GetRenderRange(int32_t) const override { return 20; }
    int32_t GetMapKind() const override { return mapKind; }
    int32_t GetCurrentMapId() const override { return 10010000; }
    int32_t GridWidth() const override { return width_; }
    int32_t GridHeight() const override { return height_; }
    // The bounds come first so that Index is never used on an outside cell; beyond the grid counts
    // as wall.
    bool IsCellWalkable(int32_t x, int32_t y, bool) const override {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && !walls_[Index(x, y)];
    }
    // An id of 0 means no event: a plain cell returns true with 0, a cell outside returns false
    // with 0.
    bool GetCellEventId(int32_t x, int32_t y, int32_t* id) const override {
        *id = 0;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        *id = events_[Index(x, y)];
        return true;
    }
    bool HasMesh() const override { return false; }
    float GetHeightAt(const Vector3&) const override { return 0.0f; }
    int32_t GetNodeCount() const override { return static_cast<int32_t>(nodes_.size()); }
    const RouteNode* FindNode(int32_t id) const override {
        const auto it = nodes_.find(id);
        return it == nodes_.end() ? nullptr : &it->second;
    }
    void FindPath(RouteList* path, RouteCell, RouteCell, bool) override { *path = route_; }
    // Characters never occupy cells here, so blocking is -1 even when a wall makes the answer
    // false.
    bool IsCellFree(RouteCell cell, int32_t, int32_t* blocking) const override {
        if (blocking != nullptr) *blocking = -1;
        return IsCellWalkable(cell.x, cell.y, true);
    }
    // Every cell of the straight line (Bresenham) must be walkable.
    bool IsLineWalkable(RouteCell from, RouteCell to, int32_t, bool, bool) const override {
        int32_t x = from.x, y = from.y;
        const int32_t dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
        const int32_t sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
        int32_t err = dx + dy;
        for (;;) {
            if (!IsCellWalkable(x, y, true)) return false;
            if (x == to.x && y == to.y) return true;
            // Both tests use the same e2, so one pass can step in x and y together. From (0,0) to
            // (2,1) err starts at 1 and the cells checked are (0,0), (1,1) and (2,1); corners
            // passed diagonally are not checked.
            const int32_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
    void PlayOwnCharaMarkerEffect(int32_t type) override { ++markers[type]; }
    void AddLogText(const char* key) override { logTexts.emplace_back(key); }
    bool GetCameraTargetCell(RouteCell*) const override { return false; }
    bool GetCameraEye(Vector3* eye) const override {
        *eye = Vector3{0, 5000, 0};
        return true;
    }
    bool IsBoxInView(const dxOrientedBox&) const override { return true; }

private:
    size_t Size() const { return static_cast<size_t>(width_ * height_); }
    // Cells are stored row by row: in a grid 10 wide, (4, 5) is entry 54.
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y * width_ + x); }
    int32_t width_;
    int32_t height_;
    std::vector<bool> walls_;
    std::vector<int32_t> events_;
    std::map<int32_t, RouteNode> nodes_;
    RouteList route_;
};

// The manual clock installed for a test's lifetime.
class TestClock {
public:
    explicit TestClock(double startSeconds = 100.0) {
        clock_.SetSeconds(startSeconds);
        // The platform keeps a pointer to this member, so the destructor must withdraw it before
        // clock_ goes away.
        platform::SetClock(&clock_);
    }
    ~TestClock() { platform::SetClock(nullptr); }
    platform::ManualClock& operator*() { return clock_; }
    platform::ManualClock* operator->() { return &clock_; }

private:
    platform::ManualClock clock_;
};
