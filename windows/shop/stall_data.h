#pragma once
// The stall data object and the stall sell window (the browsing side) and
// the set-up window's comment. Least version: it keeps the browsed vendor,
// the comment, the browsed items in their five groups (group 0 the extra
// group) and what the windows were told; drawing and the player's commands
// come with the stall windows. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"

// Browsed stall items are shown with this added to their serial.
constexpr uint32_t kStallSerialOffset = 500000000;

class CStallData {
public:
    static constexpr int32_t kGroups = 5;
    static constexpr int32_t kExtraGroup = 0;
    static CStallData& Instance();
    void Reset();

    void SetVendor(uint32_t vendorId) { vendorId_ = vendorId; }
    uint32_t Vendor() const { return vendorId_; }
    void SetComment(const std::u16string& comment) { comment_ = comment; }
    const std::u16string& Comment() const { return comment_; }

    // Overwrites the item listed with the record's serial (keeping its
    // master record link), else appends it to the first of the four groups.
    void PutItem(const ItemRecord& record);
    // The count of the listed serial, the extra group first; false when none.
    bool SetItemCount(uint32_t serial, int16_t count);
    // Removes the serial from all five groups; false when none listed it.
    bool RemoveItem(uint32_t serial);
    const ItemRecord* FindItem(uint32_t serial) const;
    const std::vector<ItemRecord>& Group(int32_t g) const { return groups_[static_cast<size_t>(g)]; }

private:
    uint32_t vendorId_ = 0;
    std::u16string comment_;
    std::array<std::vector<ItemRecord>, kGroups> groups_;
};

// The browsing window.
class CStallSellWnd {
public:
    static CStallSellWnd& Instance();
    void Reset() { *this = CStallSellWnd(); }
    // Closes (remembering the position) and opens again hidden.
    void Reopen();
    void Close();
    void Show() { shown_ = open_; }
    bool IsOpen() const { return open_; }
    bool IsShown() const { return shown_; }
    bool PositionSaved() const { return positionSaved_; }
    void SetComment(const std::u16string& comment) { comment_ = comment; }
    const std::u16string& Comment() const { return comment_; }
    void RefreshList() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

private:
    bool open_ = false;
    bool shown_ = false;
    bool positionSaved_ = false;
    std::u16string comment_;
    int32_t refreshes_ = 0;
};

// The set-up window's comment control and fill (the seller's side).
struct StallSetupState {
    std::u16string comment;
    int32_t fills = 0;
};
StallSetupState& GetStallSetupState();
