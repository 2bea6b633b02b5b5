#pragma once
// The iris card windows as the card messages reach them: the card slot
// replacement window and the card combination window, with the client-wide
// combination pending flag (the card lottery is
// windows/appearance/iris_gacha_window.h). Least versions:
// they keep what the handlers told them; drawing and the player's commands
// come with the windows. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/framework/window_record.h"

// Everything 7621 hands the replacement window.
struct CardReplaceLists {
    uint8_t mode = 0;
    std::vector<uint32_t> cardSerials;
    std::vector<uint16_t> cardSlots;
    std::vector<uint8_t> cardKinds;
    std::vector<uint32_t> itemSerials;
    std::vector<uint32_t> itemValues;
    std::vector<uint16_t> values1, values2, values3;
};

// An item's card slots: its slot count and its ten slot values.
struct ItemCardSlots {
    uint16_t count = 0;
    std::array<uint32_t, 10> values{};
};

class CIrisCardReplaceWnd {
public:
    static CIrisCardReplaceWnd& Instance();
    void Reset() { *this = CIrisCardReplaceWnd(); }

    using Slots = ItemCardSlots;
    void OpenForItem(uint32_t serial, uint32_t itemId, bool locked, const Slots& slots = {});
    const Slots& ItemSlots() const { return slots_; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    uint32_t ItemSerial() const { return itemSerial_; }
    uint32_t ItemId() const { return itemId_; }

    // Re-selects the current entry and refreshes in the mode given.
    void Reselect(int32_t mode) {
        ++reselects_;
        lastRefreshMode_ = mode;
    }
    int32_t Reselects() const { return reselects_; }
    int32_t LastRefreshMode() const { return lastRefreshMode_; }
    void ResetSelection() { ++resets_; }
    int32_t Resets() const { return resets_; }

    void RequestClear() { clearRequested_ = true; }
    void CancelClearRequest() { clearRequested_ = false; }
    bool ClearRequested() const { return clearRequested_; }
    // Empties the slots and rebuilds the lists.
    void ClearSlots();
    int32_t SlotClears() const { return slotClears_; }

    void SetLocked(bool locked) {
        locked_ = locked;
        ++refreshes_;
    }
    bool Locked() const { return locked_; }
    int32_t Refreshes() const { return refreshes_; }

    void TakeLists(CardReplaceLists lists) { lists_ = std::move(lists); }
    // The card slots of the item it works on, as an item update gives them
    // (values past the ten slots are not kept).
    void TakeItemSlots(const uint32_t* values, int32_t n, uint16_t slotCount) {
        slots_ = Slots{};
        slots_.count = slotCount;
        for (int32_t i = 0; i < n && i < static_cast<int32_t>(slots_.values.size()); ++i) {
            slots_.values[static_cast<size_t>(i)] = values[i];
        }
    }
    const CardReplaceLists& Lists() const { return lists_; }

private:
    bool open_ = false;
    uint32_t itemSerial_ = 0;
    uint32_t itemId_ = 0;
    int32_t reselects_ = 0;
    int32_t lastRefreshMode_ = -1;
    int32_t resets_ = 0;
    bool clearRequested_ = false;
    int32_t slotClears_ = 0;
    bool locked_ = false;
    Slots slots_;
    int32_t refreshes_ = 0;
    CardReplaceLists lists_;
};

class CIrisCardMultiSysWnd : public WindowRecord {
public:
    static CIrisCardMultiSysWnd& Instance();
    void Reset() { *this = CIrisCardMultiSysWnd(); }
};

// Set by the combination window when it starts a combination.
void SetCardCombinePending(bool pending);
bool IsCardCombinePending();
