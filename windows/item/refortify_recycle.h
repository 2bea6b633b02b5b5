#pragma once
// The re-fortification windows (`CReFortifyWnd` with `CReFortifyListWnd`)
// and the recycle windows (`CRecycleWnd`, `CRecycleDeliveryWnd`) with the
// recycle state the delivery window keeps. Least versions: they keep what
// the handlers told them; drawing and the player's requests come with the
// windows. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class CReFortifyWnd {
public:
    static CReFortifyWnd& Instance();
    void Reset() { *this = CReFortifyWnd(); }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    // The list window and its items.
    void OpenList() { listOpen_ = true; }
    void CloseList() { listOpen_ = false; }
    bool ListOpen() const { return listOpen_; }
    void SetList(std::vector<uint32_t> serials) { list_ = std::move(serials); }
    const std::vector<uint32_t>& List() const { return list_; }
    void SetData(std::vector<uint8_t> data) { data_ = std::move(data); }
    const std::vector<uint8_t>& Data() const { return data_; }
    void SetValues(std::vector<uint16_t> values) { values_ = std::move(values); }
    const std::vector<uint16_t>& Values() const { return values_; }
    // The item being re-fortified; its name begins the result line.
    void Select(uint32_t itemId) { selected_ = itemId; }
    uint32_t Selected() const { return selected_; }

private:
    bool open_ = false;
    bool listOpen_ = false;
    std::vector<uint32_t> list_;
    std::vector<uint8_t> data_;
    std::vector<uint16_t> values_;
    uint32_t selected_ = 0;
};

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
