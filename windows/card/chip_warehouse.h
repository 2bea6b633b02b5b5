#pragma once
// The chip warehouse manager and its window ("ChipWarehouseWin"). Least
// version: it keeps the entries, the pending move, the busy and overflow
// marks and what the window was told; drawing and the player's moves come
// with the window. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Chip warehouse entries carry the chip id plus this as their entry id.
constexpr uint32_t kChipEntryOffset = 700000000;

struct ChipWarehouseEntry {
    uint32_t entryId = 0;
    int32_t chipId = 0;
    std::u16string name;
    int32_t count = 0;
};

// The chips a move takes or stores, named for the result texts.
struct ChipMove {
    std::u16string name;
    int32_t count = 0;
};

class CChipWarehouseManager {
public:
    static constexpr int32_t kCapacity = 300;
    static CChipWarehouseManager& Instance();
    void Reset() { *this = CChipWarehouseManager(); }

    // Opens a closed window in mode 0 with the capacity, rebuilt and shown.
    void Open();
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    int32_t Mode() const { return mode_; }
    int32_t Capacity() const { return capacity_; }

    void AddEntry(ChipWarehouseEntry entry) { entries_.push_back(std::move(entry)); }
    bool HasEntry(uint32_t entryId) const;
    const std::vector<ChipWarehouseEntry>& Entries() const { return entries_; }
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

    // The move waiting for its answer; none begins while one waits.
    bool BeginMove(ChipMove move, bool overflow);
    const std::optional<ChipMove>& Pending() const { return pending_; }
    void ClearPending() { pending_.reset(); }
    // A stored count was cut to 99: the warning opens after the answer.
    bool TakeOverflowMark();
    int32_t Warnings() const { return warnings_; }
    void OpenWarning() { ++warnings_; }

    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }

private:
    bool open_ = false;
    int32_t mode_ = 0;
    int32_t capacity_ = 0;
    std::vector<ChipWarehouseEntry> entries_;
    int32_t refreshes_ = 0;
    std::optional<ChipMove> pending_;
    bool overflow_ = false;
    int32_t warnings_ = 0;
    bool busy_ = false;
};
