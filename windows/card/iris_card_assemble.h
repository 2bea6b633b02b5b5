#pragma once
// The iris card assembly window (`CIrisCardAssembleWnd`) with its data (two
// lists and three values), its result and gauge windows, and the iris card
// slot extension window (`CIrisCardExtensionWnd`), which works alike. Least
// versions: they keep what the handlers told them; drawing and the
// confirmation come with the windows. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct IrisCardAssembleData {
    std::vector<uint32_t> items;     // the serials the inventory holds
    std::vector<uint32_t> selected;  // the player's choice
    uint32_t value1 = 0;
    uint8_t value2 = 0;
    uint16_t value3 = 0;
};

// What the result window was handed: the window's success or failure value
// and the result.
struct IrisCardAssembleResult {
    int32_t value = 0;
    int32_t result = 0;
};

class IrisCardServiceWindow {
public:
    static constexpr int32_t kSuccessValue = 1;
    static constexpr int32_t kFailureValue = 0;
    IrisCardAssembleData& Data() { return data_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    // The item whose name the result lines begin with.
    void SetPendingItem(uint32_t itemId) { pendingItem_ = itemId; }
    uint32_t PendingItem() const { return pendingItem_; }
    void ShowResult(IrisCardAssembleResult result) { results_.push_back(result); }
    const std::vector<IrisCardAssembleResult>& Results() const { return results_; }
    void StoreValue(uint16_t value) { storedValue_ = value; }
    uint16_t StoredValue() const { return storedValue_; }
    void SetBusy(bool busy) { busy_ = busy; }
    bool Busy() const { return busy_; }
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }
    void OpenGauge() { gaugeOpen_ = true; }
    void CloseGauge() { gaugeOpen_ = false; }
    bool GaugeOpen() const { return gaugeOpen_; }

private:
    IrisCardAssembleData data_;
    bool open_ = false;
    uint32_t pendingItem_ = 0;
    std::vector<IrisCardAssembleResult> results_;
    uint16_t storedValue_ = 0;
    bool busy_ = false;
    int32_t refreshes_ = 0;
    bool gaugeOpen_ = false;
};

class CIrisCardAssembleWnd : public IrisCardServiceWindow {
public:
    static CIrisCardAssembleWnd& Instance();
    void Reset() { *this = CIrisCardAssembleWnd(); }
};

class CIrisCardExtensionWnd : public IrisCardServiceWindow {
public:
    static CIrisCardExtensionWnd& Instance();
    void Reset() { *this = CIrisCardExtensionWnd(); }
};
