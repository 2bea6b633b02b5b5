/*
 * Writes two paged list records column by column. After the result, page count and page, one field
 * of all entries is written before the next field begins, so entry i is found at index i of each
 * list. Each builder picks a field out of the entries with a lambda, and the list writers append
 * that column to the record. The order of the write calls is the record's layout.
 */
#include "tools/realm/team_room_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"

namespace realm {

namespace {

// One column of a list: the field of every entry.
template <class T, class E, class F>
std::vector<T> Column(const std::vector<E>& entries, F field) {
    std::vector<T> out;
    // One value per entry with none skipped, so the columns of a record stay equally long and keep
    // the entries' order.
    for (const E& e : entries) out.push_back(static_cast<T>(field(e)));
    return out;
}

}  // namespace

std::vector<uint8_t> AbyssTeamListRecord(uint8_t result, uint16_t pageCount, uint16_t page,
                                         const std::vector<RealmAbyssTeam>& teams) {
    using T = RealmAbyssTeam;
    GameRecordWriter w(8932);
    w.U8(result).U16(pageCount).U16(page);
    WriteU32s(w, Column<uint32_t>(teams, [](const T& t) { return t.teamId; }));
    WriteStrings(w, Column<std::string>(teams, [](const T& t) { return t.name; }));
    WriteStrings(w, Column<std::string>(teams, [](const T& t) { return t.leader; }));
    for (size_t k = 0; k < 3; ++k) WriteBytes(w, Column<uint8_t>(teams, [k](const T& t) { return t.flags[k]; }));
    WriteU32s(w, Column<uint32_t>(teams, [](const T& t) { return t.valueF; }));
    // The flags array is split on the wire: indices 0 to 2 come before valueF, 3 and 4 after it.
    for (size_t k = 3; k < 5; ++k) WriteBytes(w, Column<uint8_t>(teams, [k](const T& t) { return t.flags[k]; }));
    for (size_t k = 0; k < 4; ++k) WriteU16s(w, Column<uint16_t>(teams, [k](const T& t) { return t.values[k]; }));
    WriteStrings(w, Column<std::string>(teams, [](const T& t) { return t.comment; }));
    return w.Record();
}

// Unlike the team list, the names come before the ids here, and flagE follows the comments.
std::vector<uint8_t> PartnerProtectRoomListRecord(uint8_t result, uint16_t pageCount, uint16_t page,
                                                  const std::vector<RealmPartnerProtectRoom>& rooms) {
    using R = RealmPartnerProtectRoom;
    GameRecordWriter w(9052);
    w.U8(result).U16(pageCount).U16(page);
    WriteStrings(w, Column<std::string>(rooms, [](const R& r) { return r.name; }));
    WriteU32s(w, Column<uint32_t>(rooms, [](const R& r) { return r.roomId; }));
    WriteStrings(w, Column<std::string>(rooms, [](const R& r) { return r.master; }));
    for (size_t k = 0; k < 3; ++k) WriteBytes(w, Column<uint8_t>(rooms, [k](const R& r) { return r.flags[k]; }));
    WriteU32s(w, Column<uint32_t>(rooms, [](const R& r) { return r.valueD; }));
    WriteStrings(w, Column<std::string>(rooms, [](const R& r) { return r.comment; }));
    WriteBytes(w, Column<uint8_t>(rooms, [](const R& r) { return r.flagE; }));
    return w.Record();
}

}  // namespace realm
