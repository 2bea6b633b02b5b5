#pragma once
// The warehouse: the warehouse manager with its move manager and the state
// of the warehouse window ("WarehouseWin"): the shown warehouse's lists, the
// money, the one pending move and its checks. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/util/item_record.h"

// An item move the player asked for, waiting for the server's answer.
struct WarehouseMove {
    uint32_t serial = 0;
    uint16_t count = 0;
    bool keep = false;  // true: into the warehouse; false: out of it
    uint32_t itemId = 0;
    uint32_t flags = 0;
    bool hadOpenStack = false;  // a put-in onto a stack that was not full
};

constexpr int32_t kWarehouseStackMax = 9999;
constexpr int32_t kWarehousePutIn = 2;
constexpr int32_t kWarehouseTakeOut = 3;

// The one move that waits for the server's answer.
class WarehousePendingMove {
public:
    void Clear() { pending_.reset(); }
    // The move waiting for its answer; a new one replaces none while one waits.
    bool Begin(const WarehouseMove& move);
    // The answer 0: the move is done (the server sends the items' new
    // state); the finished move is handed back.
    std::optional<WarehouseMove> Complete();
    // A waiting put-in of the item counts fewer pieces (a stack the server
    // listed already holds them).
    void LowerPutIn(uint32_t itemId, int32_t count);
    void Abandon() { pending_.reset(); }
    const std::optional<WarehouseMove>& Pending() const { return pending_; }

private:
    std::optional<WarehouseMove> pending_;
};

class CWarehouseManager {
public:
    static constexpr int32_t kValues = 5;
    static CWarehouseManager& Instance();
    void Reset() { *this = CWarehouseManager(); }

    // Message 2550's five values; the lists start empty.
    void Open(const std::array<uint32_t, kValues>& values);
    const std::array<uint32_t, kValues>& Values() const { return values_; }
    void AddItem(const ItemRecord& record);
    // A stack the server lists (2552): kept only while the window exists and
    // the item is known. A stack of an item with a non-full stack here
    // lowers a pending put-in of that item by its count, and a stack that
    // repeats a listed serial grows that entry too; growth beyond 9999
    // closes the window. False when the record was not kept.
    bool ReceiveItem(const ItemRecord& record);
    const std::vector<ItemRecord>& Items() const { return items_; }
    void ClearLists();
    WarehousePendingMove& Moves() { return moves_; }

    // A move of count pieces in a direction (2 put in, 3 take out), checked
    // before it is sent and remembered as pending; refusals are chat-log
    // lines. Nothing happens while another request waits.
    void RequestMove(int32_t count, uint32_t serial, int32_t direction);
    // The inventory's double click: the whole bag stack goes in.
    void PutWholeStack(uint32_t serial);
    // The answer 0 to the pending move: the warehouse list follows it.
    void ApplyPendingMove();
    // The four list sorts of the window's buttons (merge sorts): name
    // ascending and kind descending keep equal entries in order, name
    // descending and kind ascending put the later one of equal entries first.
    enum class Sort { kNameAscending, kNameDescending, kKindAscending, kKindDescending };
    void SortEntries(Sort sort);
    bool SortToggle() const { return sortToggle_; }
    void SetSortToggle(bool on) { sortToggle_ = on; }
    // Another warehouse (refused while a request waits): the list empties
    // until the server sends the new contents.
    void SwitchTo(int32_t warehouseId);
    void Deposit(uint64_t amount);
    void Withdraw(uint64_t amount);
    int32_t WarehouseId() const { return static_cast<int32_t>(values_[0]); }
    uint32_t TabMask() const { return values_[4]; }
    int32_t Capacity() const { return static_cast<int32_t>(values_[2]); }
    int32_t UsableLimit() const { return static_cast<int32_t>(values_[3]); }

    // The money as the two 32-bit halves it is kept in.
    void SetMoney(uint64_t money);
    // The server's new balance: stored, shown, and the window's money entry
    // back to "0" so that a second press does not send the amount again.
    void NewBalance(uint64_t money);
    uint64_t Money() const { return static_cast<uint64_t>(moneyHigh_) << 32 | moneyLow_; }

    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }

    // The window: opened hidden while the list arrives, shown at its end.
    void OpenWindowHidden();
    void ShowWindow();
    // Closes the window (its place is kept, 2551 is sent) and resets.
    void CloseWindow();
    bool WindowOpen() const { return windowOpen_; }
    bool WindowShown() const { return windowShown_; }
    void Refresh();
    int32_t Refreshes() const { return refreshes_; }

private:
    std::array<uint32_t, kValues> values_{0, 0, 300, 0xFFFFFFFFu, 0};
    std::vector<ItemRecord> items_;
    WarehousePendingMove moves_;
    uint32_t moneyLow_ = 0;
    uint32_t moneyHigh_ = 0;
    bool busy_ = false;
    bool sortToggle_ = true;
    bool windowOpen_ = false;
    bool windowShown_ = false;
    int32_t refreshes_ = 0;
};
