#pragma once
// The item manager: the client's one record of what the player owns. Six
// stores (location codes 2, 3, 4, 5, 31, 34) hold records in display order,
// fourteen equipment places (codes 6..19) and five DEM part places hold one
// record each (serial 0 when empty). The item handlers fill it; windows read
// it through FindItem and the lookups, and learn of changes through the
// change mask of NotifyItemsChanged (location code c sets bit c - 2; the
// trade store 34 sets bit 0). Main thread only; pointers stay valid until
// the next change of their place.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "game/story_unit_state.h"
#include "game/try_on.h"

struct ItemMasterRecord;
struct PetEquipEntry;

// Location codes.
constexpr int32_t kStoreBody = 2;
constexpr int32_t kStoreRight = 3;
constexpr int32_t kStoreLeft = 4;
constexpr int32_t kStoreBack = 5;
constexpr int32_t kStoreSpecial = 31;
constexpr int32_t kStoreTrade = 34;
constexpr int32_t kEquipSlotFirst = 6;
constexpr int32_t kEquipSlotLast = 19;
constexpr int32_t kEquipPlaces = kEquipSlotLast - kEquipSlotFirst + 1;
constexpr int32_t kEquipPet = 18;
constexpr int32_t kDemPartSlots = 5;
constexpr int32_t kStoreCount = 6;
constexpr int32_t kStoreCodes[kStoreCount] = {kStoreBody, kStoreRight, kStoreLeft, kStoreBack, kStoreSpecial,
                                              kStoreTrade};
// Record flag bits.
constexpr uint32_t kItemRecordIdentified = 0x1;  // judged: the name is known and the item usable
constexpr uint32_t kItemRecordExcluded = 0x2;    // left out of counts that ask so
constexpr uint32_t kItemRecordGroup2 = 0x40;
constexpr uint32_t kItemRecordLocked = 0x80;     // second display group; equip requests do nothing
constexpr uint32_t kItemRecordPartnerDrop = 0x800;
// Owned serials counted against the inventory limit.
constexpr uint32_t kCountedSerialLast = 99999999;
constexpr int32_t kInventoryLimit = 100;
constexpr int32_t kBodyOrderMax = 100;

using ItemStore = std::list<ItemRecord>;

// The name of a location code 2..18 ("body" .. "eq_pet"), null otherwise.
const char16_t* GetLocationName(int32_t code);
// The code of a location name (exact), -1 for none.
int32_t FindLocationByName(const std::u16string& name);
// The change-mask bit of a location code (34 shares bit 0 with 2); 0 for a
// code outside 2..33 and 34.
uint32_t LocationBit(int32_t code);
bool IsStoreCode(int32_t code);
// The DEM part place of a location code: 6 -> 0, 11 -> 1, 12 -> 2, 13 -> 3,
// 14 -> 4, -1 otherwise.
int32_t DemPartSlotIndex(int32_t code);

// What the item rules read of the own player.
struct OwnEquipView {
    bool exists = false;
    uint8_t race = 0;
    uint8_t sex = 0;
    uint8_t form = 0;
    int32_t jobId = 0;
    int32_t dualJobId = 0;  // the joint job (41, 42) when one is set
    int32_t level = 0;
    int32_t valueG = 0;
    int32_t dualJobNumber = 0;
    std::array<int16_t, 8> stats{};
    bool kindSkill990 = false;
    bool kindSkill991 = false;
    std::array<int32_t, 4> linkedCharaIds{};
    uint32_t statusWord11 = 0;
};
// The live own player (the character manager's base information and stats).
OwnEquipView CurrentOwnEquipView();

// The windows the item manager tells or opens; each hook is optional (a
// missing window's step is skipped). The window layer installs them.
struct ItemWindowHooks {
    std::function<void(uint32_t mask)> itemsChanged;             // the steps of NotifyItemsChanged
    std::function<void(uint32_t serial)> cancelQuantityFor;      // the quantity dialog of that serial
    // The quantity dialog asks how many of held pieces a move takes (its mode
    // and target say which move).
    std::function<void(uint32_t serial, int32_t held, int32_t mode, int32_t target)> askMoveCount;
    std::function<void(uint32_t serial)> refreshItemInfo;        // item detail window showing the serial
    std::function<void()> refreshEquipWindow;                    // all place states and icons
    std::function<void()> refreshDemPartSwitch;
    std::function<void(uint32_t serial)> closePartnerWindows;    // a worn partner left place 18
    std::function<void(uint32_t serial)> openSimpleAiSetting;    // a partner was put into place 18
    std::function<void(uint32_t serial)> confirmTimedUse;        // the timed-item confirmation window
    std::function<void(const std::u16string& text, uint32_t serial, int32_t count, int32_t mode)> confirmDrop;
    std::function<void()> refreshStatusUp;
    // The look set of the first open try-on window (equipment, part, motion,
    // hair), or nothing when none is open.
    std::function<std::optional<std::array<uint32_t, 14>>()> previewLookSet;
    // The partner the open partner detail window shows (-1 while it is
    // closed), and its opener for a partner serial.
    std::function<int32_t()> detailWindowPartner;
    std::function<void(uint32_t partnerSerial)> openPartnerDetail;
    // The flying-garden part (message 7160) and the castle room item
    // (message 8250) go through their equipment windows, opened if closed.
    std::function<void(uint32_t serial)> placeGardenPart;
    std::function<void(uint32_t serial)> applyCastleRoomItem;
};
ItemWindowHooks& GetItemWindowHooks();

// The game messages the item manager sends; tests replace them.
struct ItemSends {
    std::function<int32_t(uint32_t serial, int32_t place)> equip;            // 2535
    std::function<int32_t(uint32_t serial)> demEquip;                        // 7815
    std::function<int32_t(uint32_t serial, int32_t count)> drop;             // 2000
    std::function<int32_t(uint32_t serial, int32_t target, int32_t count)> move;  // 2530
    std::function<int32_t(const std::vector<uint32_t>& serials, const std::vector<uint32_t>& positions)> order;  // 2538
    std::function<int32_t(uint32_t partner, uint32_t item, int32_t slot)> partnerEquip;  // 8586
    std::function<int32_t(uint32_t serial)> use;                            // the item-use start (StartItemUse)
};
ItemSends& GetItemSends();
// The session's senders.
ItemSends DefaultItemSends();

struct PossessionEntry {
    uint8_t place = 0;
    std::u16string name;
};
constexpr int32_t kPossessionIdFirst = 1000000001;
constexpr int32_t kPossessionIdLast = 1999999999;
inline bool IsPossessionId(int64_t id) { return id >= kPossessionIdFirst && id <= kPossessionIdLast; }

class CItemManager {
public:
    static CItemManager& Instance();

    // ---- lookups ----
    const ItemStore* GetStoreByKind(int32_t code) const;
    ItemRecord* FindItem(int32_t serial);
    const ItemRecord* FindItem(int32_t serial) const;
    // The store holding the serial (stores in code order), or null.
    const ItemStore* FindInStores(int32_t serial) const;
    const ItemRecord* FindInStoreBySerial(int32_t serial, int32_t storeIndex) const;
    const ItemRecord* FindBagItemById(int32_t itemId) const;
    const ItemRecord* FindEquipBySerial(int32_t serial) const;
    const ItemRecord* FindDemPartBySerial(int32_t serial) const;
    // Places 6..19 (an empty place is its all-zero record); null otherwise.
    const ItemRecord* GetEquipSlot(int32_t code) const;
    const ItemRecord* GetExtraSlot(int32_t index) const;
    const ItemRecord* FindStoreItemByName(int32_t code, const std::u16string& name) const;
    std::vector<ItemRecord> CopyStoreInDisplayOrder(int32_t code) const;

    // ---- counts ----
    int32_t CountItem(int32_t itemId, int32_t mode, int32_t lookId) const;
    std::set<uint32_t> CollectItemLooks(int32_t itemId, int32_t mode) const;
    int32_t CountOwnedItems() const;
    int32_t CountFilledEquipSlots() const;
    int32_t CountFilledDemPartSlots() const;
    int32_t SumWornLoadFirst() const;
    int32_t SumWornLoadSecond() const;

    // ---- changes from the server (each returns the change mask) ----
    void ClearAll();
    // Rows of the list messages; a row that fails its check is left out.
    uint32_t ReplaceAllFromRecords(const std::vector<ItemRecord>& records);
    uint32_t AddItemFromFields(uint32_t serial, uint32_t itemId, int32_t location, uint32_t flags, int16_t a,
                               int16_t b, int16_t c, int16_t d, uint8_t e, int16_t count);
    uint32_t ReplaceAllFromFields(const std::vector<ItemRecord>& rows);
    // A record with an item id the table lacks or a location that names no
    // store or place is refused with a client-log line (mask 0).
    uint32_t PutItemRecord(const ItemRecord& record);
    uint32_t RemoveItem(int32_t serial);
    uint32_t MoveItem(int32_t serial, int32_t location);
    uint32_t SetItemCount(int32_t serial, int16_t count);
    uint32_t SetItemFlags(int32_t serial, uint32_t flags);
    void SetItemSlots(int32_t serial, const uint32_t* values, int32_t n, int16_t slotCount);
    void SetItemName(int32_t serial, const std::u16string& name);
    // Local display order: 1 when done.
    int32_t ReorderInStore(int32_t serialA, int32_t serialB);
    void SortStores(int32_t mode);
    int32_t SendBodyStoreOrder() const;
    void NotifyItemsChanged(uint32_t mask) const;

    // ---- try-on (game/try_on.cpp) ----
    // The new outfit of the current set with the item put on; places the
    // player cannot wear are emptied. Hands it to the open try-on window and
    // dresses the outfit character.
    LookSet TryOnItem(int32_t itemId, int32_t lookId, const LookSet& current);
    // The DEM part preview slots 0..4 (head, body, leg, back, weapon form).
    void SetAppearanceSlot(const ItemMasterRecord* entry, int32_t slot);
    const ItemMasterRecord* GetAppearanceSlot(int32_t slot) const;

    // ---- rules (item use, equip and possession) ----
    bool CanEquip(const ItemMasterRecord* item, bool preview, int32_t fusedItemId) const;
    bool CanEquipAs(const OwnEquipView& player, const ItemMasterRecord* item, int32_t fusedItemId) const;
    void EquipItemRequest(const ItemRecord* record, int32_t place);
    void EquipItemBySerial(int32_t serial) { EquipItemRequest(FindItem(serial), 0); }
    void EquipItemBySerialAt(int32_t serial, int32_t place) { EquipItemRequest(FindItem(serial), place); }
    uint32_t EquipItemResult(int32_t serial, int32_t place);
    void UseItem(int32_t serial);
    void DropItemRequest(int32_t serial, int16_t count, bool skipConfirmation, int32_t partnerMode);
    void CheckPossessItemMove(int32_t serial, int32_t target, int32_t count);
    bool IsPossessedPlace(int32_t code) const;
    bool CanEquipUnionItem(int32_t partnerSerial, const ItemMasterRecord* item) const;
    void AddPossessionEntry(int32_t id, uint8_t place, const std::u16string& name);
    void ConfirmPossessionEntry(int32_t id);
    void RemovePossessionById(int32_t id);
    void RemovePossessionByPlace(int32_t place);
    std::optional<PossessionEntry> FindPossessionEntry(int32_t key) const;
    const std::u16string* GetPossessorName(int32_t place) const;

    // The time base of the equip throttle (milliseconds); a new clock starts
    // the throttle afresh.
    void SetClock(std::function<uint32_t()> clock) {
        clock_ = std::move(clock);
        equipRequested_ = false;
    }

private:
    ItemStore* StoreOf(int32_t code);
    ItemRecord* EquipPlace(int32_t code);
    ItemRecord* DemPlace(int32_t index);
    ItemRecord* FindInStoresMutable(int32_t serial, ItemStore** store);
    uint32_t Now() const;

    std::array<ItemStore, kStoreCount> stores_;
    std::array<ItemRecord, kEquipPlaces> equipment_{};
    std::array<ItemRecord, kDemPartSlots> demParts_{};
    std::multimap<int32_t, PossessionEntry> possessions_;
    uint32_t lastEquipRequest_ = 0;
    bool equipRequested_ = false;
    std::function<uint32_t()> clock_;
};

// Whether the action rules allow what the item rules ask: the own player's
// rules, installed by the shell at start-up (tests replace them). An unset
// rule allows, finds no item in use and reserves nothing.
struct ItemActionRules {
    std::function<OwnEquipView()> ownPlayer;  // the live own player when unset
    std::function<bool()> canEquip;
    std::function<bool()> canEquipNow;
    std::function<bool()> canDrop;
    std::function<bool()> canMoveItem;
    std::function<bool(int32_t serial)> isItemInUse;  // the item the own player is using now
    std::function<int32_t()> mapKind;
    std::function<bool()> gardenPermission;
    std::function<bool()> castlePermission;
    std::function<bool()> dropWithoutConfirmation;  // settings flag bit 20
    // An attack result awaited, an attack or long-range aim under way, or
    // action state 5: an equipment item waits as the reserved item.
    std::function<bool()> ownPlayerBusy;
    std::function<void(uint32_t serial)> reserveItem;
};
ItemActionRules& GetItemActionRules();

// The serial (above 0) is one of the own player's four in-use items.
bool IsMyPlayerInUseItem(int32_t serial);


// The item kinds that the use command sends as a request.
bool IsUseRequestKind(const ItemMasterRecord* item);
bool IsUnjudged(const ItemRecord* record);
