#pragma once
// The item part of the realm's scripted session: once the client has entered
// the map, the own character's bag arrives (a full item list), a mixed bag of
// stacks, single pieces, a worn blade, a fixed item and a reorder-only one;
// after the scripted map change the warehouse keeper opens the warehouse and
// the field player Brandt starts a trade. What the client asks of its bag
// and the warehouse is told on the terminal and answered.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/realm/game_item_records.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/player_records.h"
#include "tools/realm/recycle_keeper.h"
#include "tools/realm/transform_keeper.h"

namespace realm {

inline constexpr uint32_t kBagListAtMs = 1500;
// After the field events' map change (the second map entry) the warehouse
// keeper opens the warehouse, and later a field player starts a trade.
inline constexpr int32_t kItemSceneMapEntry = 2;
inline constexpr uint32_t kWarehouseAtMs = 3000;
inline constexpr uint64_t kRealmBankBalance = 1234567;
// The field player starts his trade this long after that map entry,
// offering two items and some gold.
inline constexpr uint32_t kTradeAtMs = 10000;
inline constexpr char kTradePartnerName[] = "Brandt";
inline constexpr uint64_t kTradePartnerGold = 2500;
// When the client ends Brandt's trade (2582), the castle steward opens the
// item delivery; when the client closes it, the server offers to unlock
// an item's hidden properties (a choice list of kind 2), and after that
// answer a reward pick (a choice list of kind 3).
inline constexpr int32_t kRealmMaterialPoints = 1500;
// The warehouses the realm keeps (the tab mask 0x3: 0 and 100).
inline constexpr uint32_t kRealmSecondWarehouse = 100;

// The bag the realm gives the own character.
std::vector<RealmItem> RealmBag();
// The first warehouse's entries.
std::vector<RealmItem> RealmWarehouse();
// The warehouse's opening (2550), its entries (2552 each) and their end (2553).
std::vector<std::vector<uint8_t>> WarehouseOpeningRecords(uint32_t warehouseId);
std::vector<std::vector<uint8_t>> WarehouseOpeningRecords(uint32_t warehouseId, const std::vector<RealmItem>& items);
// The delivery's opening: the material points (8220), then 8300.
std::vector<std::vector<uint8_t>> DeliveryOpeningRecords(int32_t points);
// The hidden-property unlock offer (1529, kind 2, with confirmation) of the
// bag's blade and guard mail, and the reward pick (1529, kind 3).
std::vector<uint8_t> UnlockOfferRecord();
std::vector<uint8_t> RewardPickRecord();
// The trade's start (2575), the partner's items (2590), gold (2591) and the states (2585).
std::vector<std::vector<uint8_t>> TradeStartRecords();
// Brandt's offer, and a trade's opening: the start (2575; asked: the own
// character asked), the partner's items (2590), gold (2591) and the states.
std::vector<RealmItem> BrandtTradeOffer();
std::vector<std::vector<uint8_t>> TradeOpeningRecords(const std::string& partner, bool asked,
                                                      const std::vector<RealmItem>& offer, uint64_t gold);
// What a field player offers when the own character asks for a trade: two
// potions and some gold.
inline constexpr uint64_t kFieldTradeGold = 300;

// Brandt's golem keeps a sell shop: its object id, the goods it sells (a
// blade, potions, and a candle shown only for trying on) and the comment.
inline constexpr uint32_t kRealmGolemId = 30000001;
inline constexpr char kRealmGolemComment[] = "Fine blades and potions";
std::vector<RealmItem> RealmGolemGoods();
// The golem's shop opening (6142) and its goods (6145 each).
std::vector<std::vector<uint8_t>> GolemShopOpeningRecords(const std::vector<RealmItem>& goods);
// The golem order's result (6111): 0 and the order type (0 the sell shop).
std::vector<uint8_t> GolemOrderRecord(uint8_t order);
// The item serial of the own character's golem, whose set-up opens with 6121.
inline constexpr uint32_t kRealmOwnGolemSerial = 1013;
// Wren's golem keeps a purchase shop: its object id, the limit of its whole
// purchase, and what it buys (item id, wanted count, unit price): potions,
// food, tonics, and a lamp the player holds only locked.
inline constexpr uint32_t kRealmHockGolemId = 30000002;
inline constexpr uint64_t kRealmHockLimit = 5000;
struct RealmHockWant {
    uint32_t itemId = 0;
    uint16_t wanted = 0;
    uint64_t price = 0;
};
std::vector<RealmHockWant> RealmHockWants();
// The purchase shop's opening (6180) and its list (6182).
std::vector<std::vector<uint8_t>> GolemHockOpeningRecords(const std::vector<RealmHockWant>& wants, uint64_t limit);
// The golems of the golem search: id, name, comment, category, type mask and
// the items each deals in; the list's records (6370 each, then the opening
// 6372 with the type mask).
struct RealmSearchGolem {
    uint32_t id = 0;
    std::string name;
    std::string comment;
    uint8_t category = 0;
    uint32_t typeMask = 0;
    std::vector<uint32_t> items;
};
inline constexpr uint32_t kRealmGolemSearchMask = 15;
std::vector<RealmSearchGolem> RealmSearchGolems();
std::vector<std::vector<uint8_t>> GolemSearchOpeningRecords(const std::vector<RealmSearchGolem>& golems);
// The own golem's warehouse (potions, a blade, food) and its opening (6131,
// 6134 each, 6135); the farm's harvest (item id, count) and its box (8511).
std::vector<RealmItem> RealmGolemWarehouse();
std::vector<std::vector<uint8_t>> GolemWarehouseOpeningRecords(const std::vector<RealmItem>& stored);
std::vector<std::pair<uint32_t, uint8_t>> RealmHarvest();
std::vector<uint8_t> HarvestBoxRecord(const std::vector<std::pair<uint32_t, uint8_t>>& harvest);
// The own flying garden's warehouse (garden_keeper.cpp): what it keeps, its
// capacity, its opening (7200, 7206 each, 7207) and a line for the terminal
// about the client's garden requests. Items taken out get bag serials
// 1140..1159.
inline constexpr uint32_t kRealmGardenWarehouseCapacity = 40;
inline constexpr uint32_t kRealmGardenBagSerialFirst = 1140;
inline constexpr uint32_t kRealmGardenBagSerialLast = 1159;
// What the garden scene puts first in the bag: a garden part (the red roof)
// and a piece of furniture (the lantern stand).
inline constexpr uint32_t kRealmGardenRoofSerial = 1160, kRealmGardenLanternSerial = 1161;
std::vector<RealmItem> RealmGardenBagPieces();
// The own ring's flying castle (the castle scene): a castle map in the sky
// and the two castle parts the scene puts first in the bag.
inline constexpr uint32_t kRealmCastleMapId = 90010000;
inline constexpr uint32_t kRealmCastleFloorSerial = 1162, kRealmCastleWallSerial = 1163;
std::vector<RealmItem> RealmCastleBagPieces();
// The entry into the own ring's castle on the map given.
std::vector<uint8_t> OwnRingCastleEnterRecord(uint32_t mapId);
std::vector<RealmItem> RealmGardenWarehouse();
std::vector<std::vector<uint8_t>> GardenWarehouseOpeningRecords(const std::vector<RealmItem>& stored);
std::string DescribeGardenRequest(const std::vector<uint8_t>& record);
// The castles the realm lists (the own ring's "Skyhold", of kRealmRingId,
// first), fifteen to a
// page; a page of them as 8207 with its stamp.
inline constexpr size_t kRealmCastleListRows = 15;
struct CastleListRow;
std::vector<CastleListRow> RealmCastleList();
std::vector<uint8_t> RealmCastleListPage(uint32_t stamp, uint32_t page);
// 7220: the making conditions of a new garden (three rows and five of the
// six stages met).
std::vector<uint8_t> GardenMakingRecord();
// The entry into the own garden (7140: the sample garden map) and the
// furniture placed in it (7171 each).
inline constexpr uint32_t kRealmGardenMapId = 70010000;
std::vector<uint8_t> GardenEnterRecord();
std::vector<GardenFurniture> RealmGardenFurniture();
// Takes count pieces of the bag item: the item's removal (2510) when none
// stay, else its new count (2511).
std::vector<uint8_t> TakeFromBag(std::vector<RealmItem>& bag, std::vector<RealmItem>::iterator it, int16_t count);

// The gold the reward pick brings (the own character's new money).
inline constexpr uint64_t kRewardPurse = 500;
// The cook's synthesis start (5045): the sample cooking skill, paid.
std::vector<uint8_t> SynthesisOpenRecord();
// The recipes the own character has learned (5100): the cook's 11 and 12.
std::vector<uint8_t> KnownRecipesRecord();

// The hit points a healing item gives back (0: the item does not heal).
uint64_t RealmHealingOf(uint32_t itemId);

// Plays the item scene (Tick) and answers the client's warehouse requests.
class ItemSession {
public:
    ItemSession();
    // mapEntries: the map entries the client completed so far; scene: whether
    // the warehouse and, after the player's first warehouse transport,
    // Brandt's trade request come unasked after the map change (the bag
    // always arrives).
    template <typename SendGame>
    void Tick(uint32_t nowMs, int32_t mapEntries, bool scene, SendGame&& sendGame) {
        if (mapEntries < 1 || (bagSent_ && warehouseSent_ && tradeSent_)) return;
        const uint32_t now = nowMs == 0 ? 1 : nowMs;
        if (mapEntries != entries_) {
            entries_ = mapEntries;
            entryMs_ = now;
            if (firstEntryMs_ == 0) firstEntryMs_ = now;
        }
        if (!bagSent_ && now - firstEntryMs_ >= kBagListAtMs) bagSent_ = sendGame(ItemListRecord(bag_));
        if (!scene || !bagSent_ || entries_ < kItemSceneMapEntry) return;
        if (!warehouseSent_ && now - entryMs_ >= kWarehouseAtMs) {
            for (const std::vector<uint8_t>& r : WarehouseOpeningRecords(0)) sendGame(r);
            warehouseSent_ = true;
        }
        // Brandt asks for a trade once the player has sent a warehouse
        // transport; it starts when the client accepts (Answer).
        if (warehouseSent_ && transportSeen_ && !tradeSent_ && now - entryMs_ >= kTradeAtMs) {
            sendGame(TradeRequestedRecord(kTradePartnerName));
            tradeSent_ = true;
        }
    }
    // Items a scene adds to the bag before it is sent.
    void AddToBag(const std::vector<RealmItem>& items) { bag_.insert(bag_.end(), items.begin(), items.end()); }
    bool BagSent() const { return bagSent_; }
    // The hour candle (1009) with a day, an hour, a minute and a second of
    // life left, as a whole record (2023); nothing when the bag has none.
    std::vector<std::vector<uint8_t>> TimedCandleRecords();
    // The records that answer a request of the client (none for others).
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    // A purchase (item id, count) for cost gold: the gold and the bag's
    // changes go to out; false (nothing changes) when the gold is short.
    bool Purchase(const std::vector<std::pair<uint32_t, int16_t>>& items, uint64_t cost,
                  std::vector<std::vector<uint8_t>>& out);
    bool Sent() const { return bagSent_; }
    // A line for the terminal when the record is the smith's talk (the
    // client's event request for him, or the answer to his question).
    std::string DescribeSmithTalk(const std::vector<uint8_t>& record) const;
    // The same for the mender's talk and the repair requests.
    std::string DescribeMenderTalk(const std::vector<uint8_t>& record) const;

private:
    // The smith (smith_keeper.cpp): his talk and choice, the fusion requests
    // (5081, 5087) and the fusion's end (5085). False for other records.
    bool AnswerSmith(const std::vector<uint8_t>& record, std::vector<std::vector<uint8_t>>& out);
    bool smithChoiceOpen_ = false;
    bool smithPiecesGiven_ = false;
    // The mender (mender_keeper.cpp): her talk and choice, the repair lists,
    // repairs (5056, 5059), the potential reset answer (1530) and the pet
    // mending (4811, 4816). False for other records.
    bool AnswerMender(const std::vector<uint8_t>& record, std::vector<std::vector<uint8_t>>& out);
    bool menderChoiceOpen_ = false;
    bool menderPiecesGiven_ = false;
    bool menderResetOpen_ = false;
    // The item transforms (transform_keeper.h): 7870 and 7872 on the bag.
    TransformKeeper transform_;
    // The recycling (recycle_keeper.h): 8810 and 8822 on the bag.
    RecycleKeeper recycle_;
    // The smith's reinforcement (smith_reinforce.cpp): his pieces the first
    // time, the request (5061) worked on the bag and answered with 5062 and
    // the session's list again, the end (5063).
    std::vector<RealmItem> GiveReinforcePieces(std::vector<std::vector<uint8_t>>& out);
    bool AnswerReinforce(const std::vector<uint8_t>& record, std::vector<std::vector<uint8_t>>& out);
    bool reinforcePiecesGiven_ = false;
    // The smith's improvements (smith_improve.cpp): his pieces the first
    // time and the chosen feature's list; the choice (8021, 8042) answered
    // with the offers; the sessions' ends.
    void OfferSmithImprovement(uint8_t choice, std::vector<std::vector<uint8_t>>& out);
    bool AnswerSmithImprove(const std::vector<uint8_t>& record, std::vector<std::vector<uint8_t>>& out);
    bool improvePiecesGiven_ = false;
    uint32_t nextImproveSerial_ = 1255;
    // The item exchange (item_exchange_keeper.cpp): the request (1551) turns
    // the piece into the chosen item (2023) and is answered with 1552; the
    // end (1553).
    bool AnswerItemExchange(const std::vector<uint8_t>& record, std::vector<std::vector<uint8_t>>& out);
    // The trade (trade_keeper.cpp): a request to a field player (2570) is
    // accepted by them (2571, then the start 2575 with their offer); Brandt's
    // request starts on the client's yes (2573). The client's offer (2587)
    // is kept and its lock (2580) met by the partner's (2585); the decision
    // (2581) completes the trade: the window closes (2588), the offered
    // pieces leave the bag, the partner's arrive and the gold changes hands.
    // A cancel (2582) ends it (2588). False for other records.
    bool AnswerTrade(const std::vector<uint8_t>& record, std::vector<std::vector<uint8_t>>& out);
    // The partner's side of a trade that starts: its offer and the start.
    void StartTrade(const std::string& partner, bool asked, std::vector<RealmItem> offer, uint64_t gold,
                    std::vector<std::vector<uint8_t>>& out);
    bool tradeOpen_ = false;
    std::vector<RealmItem> tradePartnerItems_;
    uint64_t tradePartnerGold_ = 0;
    std::vector<std::pair<uint32_t, uint16_t>> tradeOwnItems_;  // serial, count
    uint64_t tradeOwnGold_ = 0;
    int32_t tradesDone_ = 0;
    // An item use (2500: serial, target, cell): a healing item from the bag
    // starts (2501), lands on its user (2502), gives back hit points (540)
    // and one piece leaves the bag; anything else is refused (2501, -1).
    std::vector<std::vector<uint8_t>> UseItem(const std::vector<uint8_t>& record);
    OwnStatusValues own_{};
    // A synthesis request (5046): the materials leave the bag, the products
    // arrive (2023); a recipe whose materials the bag lacks makes nothing.
    std::vector<std::vector<uint8_t>> Synthesise(const std::vector<uint8_t>& record);
    int32_t entries_ = 0;
    uint32_t firstEntryMs_ = 0;
    uint32_t entryMs_ = 0;
    bool bagSent_ = false;
    bool warehouseSent_ = false;
    bool tradeSent_ = false;
    bool transportSeen_ = false;
    bool deliverySent_ = false;
    // The choice list the client answers next (1530): 0 none yet, 2 the
    // unlock, 3 the reward, -1 both made.
    int32_t choiceOffered_ = 0;
    int32_t points_ = kRealmMaterialPoints;
    std::vector<RealmItem> bag_;
    std::map<uint32_t, std::vector<RealmItem>> warehouses_;
    uint32_t shownWarehouse_ = 0;
    uint32_t nextWarehouseSerial_ = 200000100;
    uint32_t nextBagSerial_ = 1100;
    bool recipeBookSent_ = false;
    uint64_t bank_ = kRealmBankBalance;
    uint64_t gold_;
    // The merchant's answers: a purchase (1538) and a sale (1540).
    void AnswerShopBuy(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    void AnswerShopSell(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    // Brandt's golem shop (golem_shop_keeper.cpp): its opening (6140), a
    // purchase (6147) and the own golem's sell shop set-up (6120, 6123);
    // Wren's golem purchase shop: its opening (6140), a sale to it (6183) and
    // the own golem's purchase set-up (6170, 6173). False for other records.
    bool AnswerGolemShop(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    bool AnswerGolemHock(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    // The golem search (golem_search_keeper.cpp): item searches (6380) and the close (6373).
    bool AnswerGolemSearch(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    bool searchShown_ = false;
    bool warehouseOrdered_ = false;
    // The own golem's warehouse and the harvest box (golem_warehouse_keeper.cpp):
    // the openings (6130), the takes (6136, 8513) and the closes (6132, 8512).
    bool AnswerGolemWarehouse(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    std::vector<RealmItem> golemStored_ = RealmGolemWarehouse();
    std::vector<std::pair<uint32_t, uint8_t>> harvest_ = RealmHarvest();
    bool harvestShown_ = false;
    std::vector<RealmItem> golemGoods_;
    std::vector<RealmHockWant> hockWants_ = RealmHockWants();
    uint64_t hockLimit_ = kRealmHockLimit;
    bool hockShown_ = false;
    bool hockOrdered_ = false;
    // The own golem's registered purchase (6173): serials, wanted counts, prices.
    std::vector<uint32_t> ownHockSerials_;
    std::vector<uint16_t> ownHockCounts_;
    std::vector<uint64_t> ownHockPrices_;

    // The garden warehouse (garden_keeper.cpp): stores (7215), takes (7210)
    // and the close (7201).
    bool AnswerGarden(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    uint32_t castleListStamp_ = 0;
    std::vector<RealmItem> gardenStored_ = RealmGardenWarehouse();
    uint32_t nextGardenSerial_ = 600000100;
    uint32_t nextGardenBagSerial_ = kRealmGardenBagSerialFirst;
    // A scene that takes the character to a map of its own a while after
    // the scripted map change: the entry goes out once, and Arrived holds
    // (once) when the character stands on the new map.
    struct SceneEntry {
        bool shown = false;
        uint32_t startMs = 0;
        int32_t entry = 0;  // the map entries when the entry went out
        template <typename SendGame>
        bool Arrived(uint32_t nowMs, int32_t mapEntries, const std::vector<uint8_t>& enterRecord, SendGame& sendGame) {
            if (shown || mapEntries < kItemSceneMapEntry) return false;
            const uint32_t now = nowMs == 0 ? 1 : nowMs;
            if (startMs == 0) startMs = now;
            if (now - startMs < kGardenSceneAtMs) return false;
            if (entry == 0) {
                if (sendGame(enterRecord)) entry = mapEntries;
                return false;
            }
            if (mapEntries <= entry) return false;
            shown = true;
            return true;
        }
    };
    SceneEntry garden_;
    SceneEntry castle_;

    bool golemScene_ = false;
    uint32_t golemSceneMs_ = 0;
    bool golemOrdered_ = false;
    bool golemShopShown_ = false;
    bool golemListed_ = false;

public:
    // The item exchange scene (--item-exchange): the exchange pieces (serials
    // 1400..1404: the old charm, a charm, two gems, and a gem the exchange
    // may not take) join the bag and the exchange window opens (1550, id 2).
    std::vector<std::vector<uint8_t>> OpenItemExchange();
    // The castle list (garden_keeper.cpp): pages (8206), admissions (8208,
    // 8210) and the close (8205).
    bool AnswerCastleList(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);
    // The golem scene (--golem-scene): this long after the scripted map change
    // the own golem's sell shop is ordered (6111), whose set-up window's close
    // opens Brandt's golem shop.
    static constexpr uint32_t kGolemSceneAtMs = 3000;
    template <typename SendGame>
    void GolemSceneTick(uint32_t nowMs, int32_t mapEntries, SendGame&& sendGame) {
        golemScene_ = true;
        if (golemOrdered_ || mapEntries < kItemSceneMapEntry) return;
        const uint32_t now = nowMs == 0 ? 1 : nowMs;
        if (golemSceneMs_ == 0) golemSceneMs_ = now;
        if (now - golemSceneMs_ >= kGolemSceneAtMs) golemOrdered_ = sendGame(GolemOrderRecord(0));
    }
    // The garden scene (--garden-scene): this long after the scripted map
    // change the character enters its own garden (7140); once it stands
    // there, its furniture is placed, the ring's castle information arrives,
    // the garden's warehouse opens with what it keeps, the castle list
    // shows its first page and the making window its conditions.
    static constexpr uint32_t kGardenSceneAtMs = 3000;
    template <typename SendGame>
    void GardenSceneTick(uint32_t nowMs, int32_t mapEntries, SendGame&& sendGame) {
        if (!garden_.Arrived(nowMs, mapEntries, GardenEnterRecord(), sendGame)) return;
        for (const GardenFurniture& f : RealmGardenFurniture()) sendGame(HouseFurnitureSetRecord(f));
        for (const std::vector<uint8_t>& r : CastleInformationRecords()) sendGame(r);
        for (const std::vector<uint8_t>& r : GardenWarehouseOpeningRecords(gardenStored_)) sendGame(r);
        sendGame(RealmCastleListPage(++castleListStamp_, 0));
        sendGame(GardenMakingRecord());
    }
    // The castle scene (--castle-scene): this long after the scripted map
    // change the character enters its own ring's castle (8200). A castle
    // part used there is set (8250, answered 8253).
    template <typename SendGame>
    void CastleSceneTick(uint32_t nowMs, int32_t mapEntries, SendGame&& sendGame) {
        castle_.Arrived(nowMs, mapEntries, OwnRingCastleEnterRecord(kRealmCastleMapId), sendGame);
    }
    const std::vector<RealmItem>& GardenStored() const { return gardenStored_; }
    // The transform and recycle pieces stand first in the bag (the craft
    // services scene: the first icons of the inventory).
    void PutServicePiecesFirst();
    // A scene's pieces stand first in the bag (the first icons of the
    // inventory), ahead of what the character carries.
    void PutScenePiecesFirst(const std::vector<RealmItem>& pieces) { bag_.insert(bag_.begin(), pieces.begin(), pieces.end()); }
    // The recycle request's answer as if the player had asked (the scene).
    std::vector<std::vector<uint8_t>> RecycleOpening();
    int32_t TransformsAnswered() const { return transform_.Answered(); }
    uint64_t Gold() const { return gold_; }
    const std::vector<RealmItem>& GolemGoods() const { return golemGoods_; }
    const std::vector<RealmHockWant>& HockWants() const { return hockWants_; }
    const std::vector<uint32_t>& OwnHockSerials() const { return ownHockSerials_; }
    const std::vector<RealmItem>& GolemStored() const { return golemStored_; }
    const std::vector<std::pair<uint32_t, uint8_t>>& Harvest() const { return harvest_; }
    const std::vector<RealmItem>& Bag() const { return bag_; }
    uint64_t OwnHp() const { return own_.current[0]; }
    bool TradeOpen() const { return tradeOpen_; }
    int32_t TradesDone() const { return tradesDone_; }
};

// How many of the bag's items the client's inventory lists first, in their
// order of arrival: those in the bag (place 2) neither fixed (0x80) nor
// reorder-only (0x40), which follow them.
size_t PlainBagItemCount(const std::vector<RealmItem>& bag);

// A line for the terminal about an item request of the client (the bag
// order 2538, a move 2530, a drop 2000, the warehouse's, trade's, delivery's
// and choice lists' requests), empty for other records.
std::string DescribeItemRequest(const std::vector<uint8_t>& record);

}  // namespace realm
