#pragma once
// The recycle windows (`CRecycleWnd`, `CRecycleDeliveryWnd`) with the
// recycle state the delivery window keeps. Least versions: they keep what
// the handlers told them; drawing and the player's requests come with the
// windows. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

// The recycle state: the rate is 10,000 while a recycle event runs; points
// are kept sign-extended; the world-point flag is set while the rate is
// below 10,000.
struct RecycleState {
    static constexpr uint16_t kEventRate = 10000;
    uint16_t rate = 0;
    int64_t points = 0;
    uint16_t valueA = 0;
    uint16_t valueB = 0;
    int32_t eventNumber = -1;
    bool eventActive = false;
    uint32_t eventValue = 0;
    bool worldPoint = false;
    int32_t memberDisplayRefreshes = 0;  // the member lists' recycle display
};

class CRecycleDeliveryWnd {
public:
    static CRecycleDeliveryWnd& Instance();
    void Reset() { *this = CRecycleDeliveryWnd(); }
    RecycleState& State() { return state_; }
    void Open() { open_ = true; }
    // Closes, handed the recycle window's state when that is open.
    void Close(bool recycleWindowOpen) {
        open_ = false;
        closedWithRecycleState_ = recycleWindowOpen;
    }
    bool IsOpen() const { return open_; }
    bool ClosedWithRecycleState() const { return closedWithRecycleState_; }
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

private:
    RecycleState state_;
    bool open_ = false;
    bool closedWithRecycleState_ = false;
    int32_t refreshes_ = 0;
};

class CRecycleWnd {
public:
    static CRecycleWnd& Instance();
    void Reset() { *this = CRecycleWnd(); }
    bool IsOpen() const { return open_; }
    void Close() { open_ = false; }
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

private:
    friend void OpenRecycleWnd();
    bool open_ = false;
    int32_t refreshes_ = 0;
};
void OpenRecycleWnd();
