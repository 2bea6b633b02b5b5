#pragma once
// The iris card windows as the card messages reach them: the card slot
// replacement window, the card combination window and the card lottery
// window, with the client-wide combination pending flag. Least versions:
// they keep what the handlers told them; drawing and the player's commands
// come with the windows. Main thread only.
#include <cstdint>
#include <vector>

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

class CIrisCardReplaceWnd {
public:
    static CIrisCardReplaceWnd& Instance();
    void Reset() { *this = CIrisCardReplaceWnd(); }

    void OpenForItem(uint32_t serial, uint32_t itemId, bool locked);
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
    // The card slot values of the item it works on, as an item update gives them.
    void TakeItemSlots(const uint32_t* values, int32_t count) {
        itemSlots_.assign(values, values + (count > 0 ? count : 0));
    }
    const std::vector<uint32_t>& ItemSlots() const { return itemSlots_; }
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
    int32_t refreshes_ = 0;
    CardReplaceLists lists_;
    std::vector<uint32_t> itemSlots_;
};

class CIrisCardMultiSysWnd {
public:
    static CIrisCardMultiSysWnd& Instance();
    void Reset() { *this = CIrisCardMultiSysWnd(); }
    void Open() { open_ = true; }
    bool IsOpen() const { return open_; }
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

private:
    bool open_ = false;
    int32_t refreshes_ = 0;
};

class CIrisGachaWnd {
public:
    static CIrisGachaWnd& Instance();
    void Reset() { *this = CIrisGachaWnd(); }
    void Open(uint32_t lotteryValue);
    bool IsOpen() const { return open_; }
    uint32_t LotteryValue() const { return value_; }
    // The drawn item ids (empty for a refused draw).
    void ShowResult(std::vector<uint32_t> itemIds) {
        result_ = std::move(itemIds);
        ++results_;
    }
    const std::vector<uint32_t>& Result() const { return result_; }
    int32_t Results() const { return results_; }

private:
    bool open_ = false;
    uint32_t value_ = 0;
    std::vector<uint32_t> result_;
    int32_t results_ = 0;
};

// Set by the combination window when it starts a combination.
void SetCardCombinePending(bool pending);
bool IsCardCombinePending();
