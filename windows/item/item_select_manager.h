#pragma once
// The item selection manager: the candidates of the server's choose-one
// offer (a choice list of kind 3) with the window's title, the confirmation
// text and whether to confirm; and, for the look change messages, the flag
// of a change request waiting for its answer (the looks themselves are
// windows/appearance/look_change_list.h). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct ItemMasterRecord;

// One candidate of the choose-one offer.
struct ItemSelectEntry {
    const ItemMasterRecord* master = nullptr;
    int32_t count = 0;
};

class CItemSelectManager {
public:
    static CItemSelectManager& Instance();
    virtual ~CItemSelectManager() = default;
    void Reset() { *this = CItemSelectManager(); }

    void SetTitle(std::u16string title) { title_ = std::move(title); }
    void ClearEntries() { entries_.clear(); }
    // An item id without a master record adds nothing.
    void AddEntry(int32_t itemId, int32_t count);
    void SetConfirm(uint8_t confirm) { confirm_ = confirm; }
    void SetMessage(std::u16string message) { message_ = std::move(message); }
    const std::vector<ItemSelectEntry>& Entries() const { return entries_; }
    const std::u16string& Title() const { return title_; }
    const std::u16string& Message() const { return message_; }
    bool Confirm() const { return confirm_ != 0; }

    void SetRequestPending(bool pending) { requestPending_ = pending; }
    bool RequestPending() const { return requestPending_; }

private:
    std::vector<ItemSelectEntry> entries_;
    std::u16string title_;
    std::u16string message_;
    uint8_t confirm_ = 0;
    bool requestPending_ = false;
};
