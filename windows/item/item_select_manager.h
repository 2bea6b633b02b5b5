#pragma once
// The item selection manager: the candidates of the server's choose-one
// offer (a choice list of kind 3) with the window's title, the confirmation
// text and whether to confirm; and, for the look change messages, the looks
// the player may choose, the flag of a change request waiting for its
// answer and the count of look data rebuilds. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct ItemMasterRecord;

// One candidate of the choose-one offer.
struct ItemSelectEntry {
    const ItemMasterRecord* master = nullptr;
    int32_t count = 0;
};

struct LookChoice {
    uint8_t kind = 0;  // 0 one code, 1 code, second code and price, 2 one code
    uint16_t code = 0;
    uint16_t secondCode = 0;
    uint32_t price = 0;
    bool operator==(const LookChoice&) const = default;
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

    void ClearLookChoices() { looks_.clear(); }
    void AddLookChoice(const LookChoice& choice) { looks_.push_back(choice); }
    const std::vector<LookChoice>& LookChoices() const { return looks_; }
    void RebuildLookData() { ++lookRebuilds_; }
    int32_t LookRebuilds() const { return lookRebuilds_; }

    void SetRequestPending(bool pending) { requestPending_ = pending; }
    bool RequestPending() const { return requestPending_; }

private:
    std::vector<ItemSelectEntry> entries_;
    std::u16string title_;
    std::u16string message_;
    uint8_t confirm_ = 0;
    std::vector<LookChoice> looks_;
    int32_t lookRebuilds_ = 0;
    bool requestPending_ = false;
};
