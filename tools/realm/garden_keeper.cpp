// The own flying garden's warehouse in the realm: its opening with what it
// keeps, the client's stores (7215) and take-outs (7210) and the close (7201);
// the garden parts placed (7160, answered 7161) and the castle parts set
// (8250, answered 8253);
// the garden furniture's moves (7185, answered 7186) and its locks (8289:
// a lock is granted to the own character, 8290); the castle list's pages
// (8206, answered 8207), its admissions (8208, 8210) and its close (8205).
#include <algorithm>
#include <string>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/item_session.h"
#include "tools/realm/social_lists.h"

namespace realm {

namespace {

// Assembles four bytes, most significant first, so 00 00 13 89 gives 5001. It does no bounds
// check: the caller has to make sure that at + 4 bytes exist, which is why the handlers below
// compare r.size() before they read. The casts come before the shifts because a byte of 128 or
// more, promoted to int, would not fit after a shift by 24.
uint32_t GardenKeeperBe32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

}  // namespace

// Each entry is serial, item id, bag and count. Take-outs find an entry by its serial and not by
// its item id, so the serials have to stay distinct.
std::vector<RealmItem> RealmGardenWarehouse() {
    return {RealmItemOf(600000001, 5001, 2, 6), RealmItemOf(600000002, 5002, 2, 1), RealmItemOf(600000003, 100, 2, 20),
            RealmItemOf(600000004, 5003, 2, 1)};
}

// A 7160 request is answered just for a serial found in bag_, so these pieces have to be in the
// session's bag before the client can place them.
std::vector<RealmItem> RealmGardenBagPieces() {
    RealmItem roof = RealmItemOf(kRealmGardenRoofSerial, 6505, 2);
    RealmItem lantern = RealmItemOf(kRealmGardenLanternSerial, 6703, 2);
    roof.flags = lantern.flags = 1;  // identified
    return {roof, lantern};
}

// The 8250 handler looks the serial up in bag_ and reports the item id it finds there; with these
// pieces absent from the bag it would answer -1.
std::vector<RealmItem> RealmCastleBagPieces() {
    RealmItem floor = RealmItemOf(kRealmCastleFloorSerial, 6511, 2);
    RealmItem wall = RealmItemOf(kRealmCastleWallSerial, 6512, 2);
    floor.flags = wall.flags = 1;  // identified
    return {floor, wall};
}

std::vector<uint8_t> OwnRingCastleEnterRecord(uint32_t mapId) {
    CastleEntry e;
    e.mapId = mapId;
    e.entry[0] = 12;
    e.entry[1] = 12;
    e.entry[2] = 2;
    e.ringId = kRealmRingId;
    return CastleEnterRecord(e);
}

// The order matters: 7200 opens with the capacity, one 7206 follows for each stored item, and the
// bodiless 7207 ends the list. With nothing stored, 7207 comes straight after 7200. A later store
// reuses 7206 to add a single entry.
std::vector<std::vector<uint8_t>> GardenWarehouseOpeningRecords(const std::vector<RealmItem>& stored) {
    std::vector<std::vector<uint8_t>> records;
    GameRecordWriter open(7200);
    open.U32(kRealmGardenWarehouseCapacity);
    records.push_back(open.Record());
    for (const RealmItem& item : stored) records.push_back(ItemRecordMessage(7206, item));
    records.push_back(GameRecordWriter(7207).Record());
    return records;
}

std::vector<uint8_t> GardenEnterRecord() {
    // The sample garden's map, its middle cell, no parts of its own (the map
    // load's default parts) and the housing mode on.
    GameRecordWriter w(7140);
    w.U32(kRealmGardenMapId).U8(12).U8(12).U8(2);
    WriteU32List(w, {});
    // C++ has no zero-length arrays, so a one-byte array supplies a valid pointer while the length
    // passed is 0.
    const uint8_t noPartBytes[1] = {0};
    w.Bytes(noPartBytes, 0);
    w.U8(1);
    return w.Record();
}

std::vector<GardenFurniture> RealmGardenFurniture() {
    // The size here has to match the number of rows below, since the loop runs to pieces.size()
    // and indexes rows with the same i. A new row needs a larger size, and a size above the row
    // count would read past the array.
    std::vector<GardenFurniture> pieces(3);
    const struct {
        uint32_t objectId, itemId;
        uint16_t x, z, direction;
        const char* name;
    } rows[] = {{60101, 60001, 1150, 1250, 0, "Oak table"},
                {60102, 60002, 1300, 1250, 90, "Wide bench"},
                {60103, 60002, 1000, 1250, 270, "Garden bench"}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The object id tells placed pieces apart, while the item id may repeat: 60102 and 60103
        // are both item 60002.
        pieces[i].objectId = rows[i].objectId;
        pieces[i].itemId = rows[i].itemId;
        pieces[i].x = rows[i].x;
        pieces[i].z = rows[i].z;
        pieces[i].direction = rows[i].direction;
        pieces[i].name = rows[i].name;
    }
    return pieces;
}

std::vector<CastleListRow> RealmCastleList() {
    const char* names[] = {"Skyhold", "Cloud keep", "Windward hold", "Sunspire", "Mistgate", "Storm bastion",
                           "Skyreach", "Harbor citadel", "Starfall tower", "Emberhold", "Lantern rock", "Gull's rest",
                           "Amber spire", "Thistle keep", "Rainward", "Highmoor", "Duskwatch", "Copper crown"};
    const char* rings[] = {"Oakshield", "Lark", "Northwind", "Sunseekers", "Greyfog"};
    const char* comments[] = {"Visitors welcome!", "Members only on weekends", "The fishing pond is open",
                              "Ask Lark for a tour", ""};
    std::vector<CastleListRow> rows;
    for (size_t i = 0; i < std::size(names); ++i) {
        CastleListRow r;
        // Row 0 carries the own ring's id, which is how an admission request for it is recognised;
        // the other rows get 501 to 517.
        r.ringId = i == 0 ? kRealmRingId : static_cast<uint32_t>(500 + i);
        // Keeps levels within 1 to 9 while mixing their order: rows 0, 1 and 2 get 1, 8 and 6. As
        // 7 and 9 share no factor, nine rows in a row cover all nine levels.
        r.level = static_cast<uint32_t>(1 + (i * 7) % 9);
        // Rows 3, 7, 11 and 15 need access, so the list offers both castles that admit the own
        // character and castles that refuse it.
        r.needAccess = i % 4 == 3 ? 1 : 0;
        r.ringName = rings[i % std::size(rings)];
        r.castleName = names[i];
        r.comment = comments[i % std::size(comments)];
        rows.push_back(r);
    }
    return rows;
}

// Pages count from zero. The list is rebuilt for each request, which works because RealmCastleList
// returns the same rows in the same order each time.
std::vector<uint8_t> RealmCastleListPage(uint32_t stamp, uint32_t page) {
    const std::vector<CastleListRow> all = RealmCastleList();
    // Adding the page size less one rounds the division up, so a partly filled last page is
    // counted. With 8 rows a page, 18 castles would give (18 + 7) / 8 = 3 pages.
    const uint32_t pages = static_cast<uint32_t>((all.size() + kRealmCastleListRows - 1) / kRealmCastleListRows);
    // A page past the end becomes the last one: page 9 of 3 is served as page 2. This relies on
    // the list having at least one row, because with 0 pages the unsigned pages - 1 would wrap
    // round to a huge number.
    page = std::min(page, pages - 1);
    const size_t first = static_cast<size_t>(page) * kRealmCastleListRows;
    const size_t last = std::min(all.size(), first + kRealmCastleListRows);
    // The record carries the clamped page number, so the client is told which page it got and not
    // which one it asked for.
    return CastleListPageRecord(stamp, page, pages, std::vector<CastleListRow>(all.begin() + static_cast<long>(first),
                                                                              all.begin() + static_cast<long>(last)));
}

// The two masks share no bits, so the word sent is 0x341.
std::vector<uint8_t> GardenMakingRecord() { return GameRecordWriter(7220).U32(0x301u | 0x40u).Record(); }

// Words the log line from the request alone, without looking at the session, so a store that
// AnswerGarden refuses reads the same as one it accepts. An unknown id or a record too short for
// its fields gives an empty string. Each size test counts the two id bytes as well: 7210 needs 2 +
// 3 * 4 = 14.
std::string DescribeGardenRequest(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const int id = (r[0] << 8) | r[1];
    if (id == 7201) return "game server: garden warehouse closed";
    if (id == 8250 && r.size() >= 6) return "game server: castle part " + std::to_string(GardenKeeperBe32(r, 2)) + " set";
    if (id == 7160 && r.size() >= 6) return "game server: garden part " + std::to_string(GardenKeeperBe32(r, 2)) + " placed";
    if (id == 8289 && r.size() >= 7) {
        return "game server: garden furniture " + std::to_string(GardenKeeperBe32(r, 2)) + (r[6] != 0 ? " locked" : " unlocked");
    }
    if (id == 7185 && r.size() >= 18) return "game server: garden furniture " + std::to_string(GardenKeeperBe32(r, 2)) + " moved";
    if (id == 7215 && r.size() >= 10) {
        return "game server: garden warehouse store of " + std::to_string(GardenKeeperBe32(r, 2)) + " x" +
               std::to_string(GardenKeeperBe32(r, 6));
    }
    if (id == 7210 && r.size() >= 14) {
        return "game server: garden warehouse take of " + std::to_string(GardenKeeperBe32(r, 2)) + " x" +
               std::to_string(GardenKeeperBe32(r, 6)) + " into bag " + std::to_string(GardenKeeperBe32(r, 10));
    }
    return {};
}

// Returns true when the request belongs to the garden or castle list, even if nothing is added to
// out, and false when the id is not one handled here. The id is read without a size check, so the
// caller must pass at least two bytes.
bool ItemSession::AnswerGarden(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    const int id = (r[0] << 8) | r[1];
    if (id == 7201) return true;
    if (id == 8205 || id == 8208 || id == 8210 || id == 8206) return AnswerCastleList(r, out);
    if (id == 8250) {  // a castle part set: serial, three zeros
        if (r.size() < 6) return true;
        const uint32_t serial = GardenKeeperBe32(r, 2);
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        GameRecordWriter w(8253);
        // Success is 0 with the part's item id; an unknown serial gives -1, sent as 0xFFFFFFFF,
        // with item id 0. The part stays in bag_ either way.
        w.U32(it != bag_.end() ? 0u : static_cast<uint32_t>(-1)).U32(it != bag_.end() ? it->itemId : 0u);
        w.U16(0).U16(0).U16(0);
        out.push_back(w.Record());
        return true;
    }
    if (id == 7160) {  // a garden part placed: serial, slot
        if (r.size() < 10) return true;
        const uint32_t serial = GardenKeeperBe32(r, 2);
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        // Unlike a castle part, an unknown serial gets no reply at all. The slot is echoed from
        // the request, and the placed part is not removed from bag_.
        if (it != bag_.end()) out.push_back(GameRecordWriter(7161).U32(it->itemId).U32(GardenKeeperBe32(r, 6)).U8(0).Record());
        return true;
    }
    if (id == 8289) {  // lock (1) or unlock (0) of a placed piece
        // A lock is granted without looking at who else might hold the piece, and no lock state is
        // kept. An unlock is taken in silence.
        if (r.size() >= 7 && r[6] != 0) {
            GameRecordWriter w(8290);
            w.U32(1).U32(GardenKeeperBe32(r, 2)).U32(EnteringCharacter{}.characterId);
            out.push_back(w.Record());
        }
        return true;
    }
    if (id == 7185) {  // move: id, x, y, z and the three angles, as they stand
        if (r.size() < 18) return true;
        GameRecordWriter w(7186);
        // Sends back the 16 bytes after the message id unchanged: a four-byte object id and six
        // two-byte values. The session does not remember the new position.
        w.Raw(r.data() + 2, 16);
        out.push_back(w.Record());
        return true;
    }
    if (id == 7215) {  // store: serial, count
        if (r.size() < 10) {
            out.push_back(ResultRecord(7216, -5));
            return true;
        }
        const uint32_t serial = GardenKeeperBe32(r, 2);
        const uint32_t count = GardenKeeperBe32(r, 6);
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        // Refuses an unknown serial, a zero count and a count above what the bag entry holds. The
        // bound also keeps count small enough for the narrowing to int16_t further down.
        if (it == bag_.end() || count < 1 || count > static_cast<uint32_t>(it->count)) {
            out.push_back(ResultRecord(7216, -5));
            return true;
        }
        // The capacity counts entries, not units. A store makes a new entry even when the same
        // item is already kept, so a full warehouse refuses it with -4. This test comes after the
        // -5 checks, so a bad request to a full warehouse still gets -5.
        if (gardenStored_.size() >= kRealmGardenWarehouseCapacity) {
            out.push_back(ResultRecord(7216, -4));
            return true;
        }
        // The stored item gets a fresh serial, and its item id and flags are copied before
        // TakeFromBag is handed the bag and this iterator. Nothing is read through the iterator
        // after that call.
        RealmItem stored = RealmItemOf(nextGardenSerial_++, it->itemId, 2, static_cast<int16_t>(count));
        stored.flags = it->flags;
        out.push_back(TakeFromBag(bag_, it, static_cast<int16_t>(count)));
        gardenStored_.push_back(stored);
        out.push_back(ItemRecordMessage(7206, stored));
        out.push_back(ResultRecord(7216, 0));
        return true;
    }
    if (id == 7210) {  // take: serial, count, bag index
        if (r.size() < 14) {
            out.push_back(ResultRecord(7211, -5));
            return true;
        }
        const uint32_t serial = GardenKeeperBe32(r, 2);
        const uint32_t count = GardenKeeperBe32(r, 6);
        const uint32_t bag = GardenKeeperBe32(r, 10);
        auto it = std::find_if(gardenStored_.begin(), gardenStored_.end(),
                               [serial](const RealmItem& i) { return i.serial == serial; });
        // The bag index runs from 0 to 3. Serials for taken items come from a bounded range whose
        // last value may still be used; once it is spent, further takes are refused.
        if (it == gardenStored_.end() || count < 1 || count > static_cast<uint32_t>(it->count) || bag > 3 ||
            nextGardenBagSerial_ > kRealmGardenBagSerialLast) {
            out.push_back(ResultRecord(7211, -5));
            return true;
        }
        // Index 0 stands for bag 2, so a request for index 1 puts the item into bag 3. As with a
        // store, the new item is built before the source entry is reduced.
        RealmItem taken = RealmItemOf(nextGardenBagSerial_++, it->itemId, static_cast<uint8_t>(2 + bag),
                                      static_cast<int16_t>(count));
        out.push_back(TakeFromBag(gardenStored_, it, static_cast<int16_t>(count)));
        bag_.push_back(taken);
        out.push_back(ItemUpdateRecord(taken));
        out.push_back(ResultRecord(7211, 0));
        return true;
    }
    return false;
}

// Returns true whatever arrives, so a short record, an id of 8205 or any other unmatched request
// is taken without a reply.
bool ItemSession::AnswerCastleList(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    const int id = (r[0] << 8) | r[1];
    if (id == 8206 && r.size() >= 10) {  // u32 0, u32 page
        // The stamp is raised before each page is sent, so two pages of one session carry
        // different stamps even when the same page is asked for twice. The first word of the
        // request is not used.
        out.push_back(RealmCastleListPage(++castleListStamp_, GardenKeeperBe32(r, 6)));
    } else if (id == 8208) {  // the own castle
        out.push_back(ResultRecord(8209, 0));
    } else if (id == 8210 && r.size() >= 6) {  // a listed castle
        const uint32_t ring = GardenKeeperBe32(r, 2);
        const std::vector<CastleListRow> all = RealmCastleList();
        const auto it = std::find_if(all.begin(), all.end(), [ring](const CastleListRow& c) { return c.ringId == ring; });
        // The end test comes first so that a missing row is not dereferenced. An id that no row
        // has answers -101, a row that needs access -102, and the own ring is let in whatever its
        // row says. Ring 501 is row 1 and open, while ring 503 is row 3 and refused.
        const bool refused = it == all.end() || (it->needAccess != 0 && ring != kRealmRingId);
        out.push_back(ResultRecord(8211, it == all.end() ? -101 : refused ? -102 : 0));
    }
    return true;
}

}  // namespace realm
