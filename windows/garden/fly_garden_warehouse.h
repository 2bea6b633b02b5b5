#pragma once
// The flying garden warehouse's item list (serials 600,000,000 to
// 699,999,999) as the item messages reach it: removal and new counts, with
// a refresh of the open warehouse window. Least version: the list and its
// refreshes until the window is built. Main thread only.
#include <cstdint>
#include <map>

constexpr uint32_t kGardenWarehouseSerialFirst = 600000000;
constexpr uint32_t kGardenWarehouseSerialLast = 699999999;
inline bool IsGardenWarehouseSerial(uint32_t serial) {
    return serial >= kGardenWarehouseSerialFirst && serial <= kGardenWarehouseSerialLast;
}

class CFlyGardenWareHouseList {
public:
    static CFlyGardenWareHouseList& Instance();
    void Reset() { *this = CFlyGardenWareHouseList(); }
    void SetWindowOpen(bool open) { windowOpen_ = open; }
    bool IsWindowOpen() const { return windowOpen_; }
    void Add(uint32_t serial, int32_t count) { items_[serial] = count; }
    void Clear() { items_.clear(); }
    // The garden messages: the window made hidden with its capacity, shown
    // and laid out, closed for an error.
    void OpenHidden(uint32_t capacity) {
        windowOpen_ = true;
        shown_ = false;
        capacity_ = capacity;
    }
    void Show() {
        shown_ = true;
        Refresh();
    }
    void CloseWindow() {
        windowOpen_ = false;
        shown_ = false;
    }
    bool IsShown() const { return shown_; }
    uint32_t Capacity() const { return capacity_; }
    // Each refreshes the open window.
    void Remove(uint32_t serial);
    void SetCount(uint32_t serial, int32_t count);
    const std::map<uint32_t, int32_t>& Items() const { return items_; }
    int32_t WindowRefreshes() const { return refreshes_; }

private:
    void Refresh() {
        if (windowOpen_) ++refreshes_;
    }
    bool windowOpen_ = false;
    bool shown_ = false;
    uint32_t capacity_ = 0;
    std::map<uint32_t, int32_t> items_;
    int32_t refreshes_ = 0;
};
