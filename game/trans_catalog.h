#pragma once
// The possession catalogue's entries: the rows of the page the game server
// last sent (6031, 6036), in arrival order, and the entry whose possession
// status is shown. Catalogue items live under serials of their own
// (1,000,000,001 and up), so that they never meet the own items' serials;
// the item detail window and the field's possession marker find them here.
// Main thread only.
#include <cstdint>
#include <list>
#include <string>

#include "services/util/item_record.h"

// A received serial is shown raised by this much.
inline constexpr uint32_t kTransCatalogSerialBase = 1000000001u;
// The last serial the detail window asks the catalogue for.
inline constexpr uint32_t kTransCatalogSerialLast = 1999999998u;

// The shown serial of a received one; false when the sum leaves the
// catalogue's range (it would be taken for another store's item).
bool TransCatalogSerial(uint32_t received, uint32_t* shown);

struct TransCatalogEntry {
    int32_t entryId = 0;
    std::u16string name;  // the owner's text; empty for entries announced alone
    ItemRecord item{};
};

class CTransCatalogManager {
public:
    static CTransCatalogManager& Instance();
    virtual ~CTransCatalogManager() = default;

    void AddEntry(int32_t entryId, std::u16string name, const ItemRecord& item);
    void Clear() { entries_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // The index-th entry in arrival order; null outside the list.
    const TransCatalogEntry* EntryAt(int32_t index) const;
    // The item of the first entry of that serial; null when none.
    const ItemRecord* FindItemBySerial(uint32_t serial) const;
    const std::list<TransCatalogEntry>& Entries() const { return entries_; }

    // The entry whose status is shown (0 none); a change moves the field's
    // possession marker.
    int32_t CurrentTarget() const { return currentTarget_; }
    void SetCurrentTarget(int32_t entryId);

private:
    std::list<TransCatalogEntry> entries_;
    int32_t currentTarget_ = 0;
};
