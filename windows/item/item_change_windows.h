#pragma once
// The small item windows that follow a changed or removed item: the bait
// equipment window (the timed-item confirmation is item_use_msg_wnd.h).
// Least versions: each keeps the item it shows and what it was told until
// the window is built. Main thread only.
#include <cstdint>
#include <map>

#include "windows/item/item_use_msg_wnd.h"

// The bait equipment window: the baits it lists, by serial, with their counts.
class CBaitEquipWnd {
public:
    static CBaitEquipWnd& Instance();
    void Reset() { *this = CBaitEquipWnd(); }
    void Open() { open_ = true; }
    bool IsOpen() const { return open_; }
    void Add(uint32_t serial, int32_t count) { baits_[serial] = count; }
    void Forget(uint32_t serial) {
        if (open_) baits_.erase(serial);
    }
    void SetCount(uint32_t serial, int32_t count) {
        if (open_ && baits_.contains(serial)) baits_[serial] = count;
    }
    const std::map<uint32_t, int32_t>& Baits() const { return baits_; }
    // The bait equipped (serial 0: the icon is empty) with its count.
    void ShowBait(uint32_t serial, int32_t count) {
        baitSerial_ = serial;
        baitCount_ = count;
    }
    uint32_t BaitSerial() const { return baitSerial_; }
    int32_t BaitCount() const { return baitCount_; }

private:
    bool open_ = false;
    std::map<uint32_t, int32_t> baits_;
    uint32_t baitSerial_ = 0;
    int32_t baitCount_ = 0;
};

void ResetItemChangeWindows();
