/*
 * Plays the server's side of the abyss teams: each client record is answered at once from a fixed
 * team list and a little state. Answer reads the message id at byte 0 and hands founding and
 * joining to Create and Join, which read their fields from byte 2 on. They share ownTeam, where 0
 * means no team, and createdName, the name of the team founded or joined. Founding or joining sets
 * both, leaving or breaking up clears ownTeam, and while it is set a registration or a join is
 * refused.
 */
#include "tools/realm/abyss_keeper.h"

#include <array>

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/team_room_records.h"

namespace realm {
namespace {

constexpr uint16_t kAbyssPageAsk = 8931;
constexpr uint16_t kAbyssListClosed = 8933;
constexpr uint16_t kAbyssRegister = 8934;
constexpr uint16_t kAbyssSetClosed = 8936;
constexpr uint16_t kAbyssCreate = 8937;
constexpr uint16_t kAbyssJoin = 8940;
constexpr uint16_t kAbyssRequestAnswer = 8943;
constexpr uint16_t kAbyssLeave = 8946;
constexpr uint16_t kAbyssBreak = 8948;
constexpr uint16_t kAbyssReload = 8930;
constexpr uint16_t kAbyssSetOpen = 8935;
constexpr uint16_t kAbyssCreated = 8938;
constexpr uint16_t kAbyssJoinResult = 8941;
constexpr uint16_t kAbyssLeaveResult = 8947;
constexpr uint16_t kAbyssBreakResult = 8949;
constexpr uint16_t kAbyssRanking = 8950;
constexpr uint16_t kAbyssMission = 8952;
constexpr uint16_t kAbyssMember = 8954;
constexpr uint16_t kAbyssPages = 2;

// Page 1 is the special case and every other number yields the first page, so Answer checks the
// range before it calls. The list is fixed: a team the player founds is not added to it.
std::vector<RealmAbyssTeam> AbyssPage(uint16_t page) {
    if (page == 1) {
        return {{1490, "Last lanterns", "Orrin", "Slow and steady, any job welcome.", {2, 0, 0, 1, 110}, 3,
                 {15, 15, 15, 3}}};
    }
    // The fields after the names: name number, password flag, floor state,
    // then floor, levels and the job masks of the four tabs.
    return {
        {kRealmAbyssOpenTeamId, "Deep divers", "Brandt", "Floor 20 tonight, healers welcome", {1, 0, 2, 30, 80},
         14, {15, 3, 15, 1}},
        {kRealmAbyssLockedTeamId, "Quiet stair", "Wren", "Friends only", {3, 1, 1, 1, 110}, 9, {15, 15, 15, 3}},
        {1482, "Torchbearers", "Maelis the Far-Wandering Cartographer", "Mapping every floor", {2, 0, 0, 20, 60},
         1, {1, 2, 4, 0}},
    };
}

// The bytes of a received array field, read as text up to its zero byte.
int ReadAbyssText(const uint8_t* record, int length, int index, std::string* out) {
    std::array<char, 256> buffer{};
    int capacity = static_cast<int>(buffer.size());
    // The capacity goes in as the room in the buffer and comes back as the number of bytes read.
    // The return value is the index of the next field; when it is negative, the caller's text
    // stays as it was.
    const int next = nmw_get_bytes(record, length, index, buffer.data(), &capacity);
    if (next < 0) return next;
    out->assign(buffer.data(), static_cast<size_t>(capacity));
    // A padded field brings its zeros along: "abc" followed by five zeros arrives as eight bytes
    // and is cut to three.
    const size_t zero = out->find('\0');
    if (zero != std::string::npos) out->resize(zero);
    return next;
}

// Id, key and name vary, the other fields are the same for each member. Key 0 goes to the founder
// or leader, key 1 to a player who joins.
std::vector<uint8_t> MemberRecord(uint32_t id, uint8_t key, const std::string& name) {
    GameRecordWriter w(kAbyssMember);
    w.U32(id).U8(key).Text(name).U8(1).U16(7).U8(40).U8(2).U32(10011000).U32(0);
    return w.Record();
}

}  // namespace

bool AbyssKeeper::Handles(uint16_t id) {
    switch (id) {
        case kAbyssPageAsk:
        case kAbyssListClosed:
        case kAbyssRegister:
        case kAbyssSetClosed:
        case kAbyssCreate:
        case kAbyssJoin:
        case kAbyssRequestAnswer:
        case kAbyssLeave:
        case kAbyssBreak: return true;
        default: return false;
    }
}

std::vector<uint8_t> AbyssKeeper::ReloadRecord() { return GameRecordWriter(kAbyssReload).Record(); }

AbyssKeeper::Records AbyssKeeper::Answer(const uint8_t* record, int length, uint32_t ownId,
                                         const std::string& ownName) {
    uint16_t id = 0;
    if (nmw_get_u16(record, length, 0, &id) < 0) return {};
    switch (id) {
        case kAbyssPageAsk: {
            uint16_t page = 0;
            if (nmw_get_u16(record, length, 2, &page) < 0) return {};
            // The number is noted before the range check, so pages past the end show up too. It is
            // kept signed, 65535 as -1, but compared unsigned below, where it lies past the last
            // page and gets an empty list.
            pagesAsked.push_back(static_cast<int16_t>(page));
            if (page >= kAbyssPages) return {AbyssTeamListRecord(1, kAbyssPages, page, {})};
            return {AbyssTeamListRecord(0, kAbyssPages, page, AbyssPage(page))};
        }
        case kAbyssListClosed: {
            // The ranking and a mission follow the list.
            GameRecordWriter mission(kAbyssMission);
            WriteU16s(mission, {});
            mission.U32(kRealmAbyssMissionMonster).U16(kRealmAbyssMissionCount).U32(kRealmAbyssMissionSeconds)
                .U32(kRealmAbyssMissionFloor);
            return {GameRecordWriter(kAbyssRanking).Record(), mission.Record()};
        }
        case kAbyssRegister:
            // The -1 goes out as the byte 255 and refuses the registration while the player has a
            // team.
            if (ownTeam != 0) return {GameRecordWriter(kAbyssSetOpen).U8(static_cast<uint8_t>(-1)).U32(0).Record()};
            return {GameRecordWriter(kAbyssSetOpen).U8(0).U32(kRealmAbyssLogPoint).Record()};
        case kAbyssCreate: return Create(record, length, ownId, ownName);
        case kAbyssJoin: return Join(record, length, ownId, ownName);
        case kAbyssLeave:
        case kAbyssBreak: {
            if (ownTeam == 0) return {};
            ownTeam = 0;
            const uint16_t answer = id == kAbyssLeave ? kAbyssLeaveResult : kAbyssBreakResult;
            // createdName outlives the cleared ownTeam, so the reply can still name the team that
            // was left. ownTeam is public and can be set without a name; then the fixed name steps
            // in.
            const std::string name = createdName.empty() ? "Deep divers" : createdName;
            return {GameRecordWriter(answer).U8(0).Text(name).Record()};
        }
        default: return {};
    }
}

AbyssKeeper::Records AbyssKeeper::Create(const uint8_t* record, int length, uint32_t ownId,
                                         const std::string& ownName) {
    std::string name, comment;
    int at = ReadAbyssText(record, length, 2, &name);
    // The first read returns where the comment starts, so the order of the two reads matters. A
    // missing field or an empty name refuses the team; an empty comment passes.
    if (at < 0 || (at = ReadAbyssText(record, length, at, &comment)) < 0 || name.empty()) {
        return {GameRecordWriter(kAbyssCreated).U8(static_cast<uint8_t>(-1)).Record()};
    }
    createdName = name;
    // The founder's character id doubles as the team id, so it must not be 0, which would read as
    // no team.
    ownTeam = ownId;
    return {GameRecordWriter(kAbyssCreated).U8(0).Record(), MemberRecord(ownId, 0, ownName)};
}

AbyssKeeper::Records AbyssKeeper::Join(const uint8_t* record, int length, uint32_t ownId,
                                       const std::string& ownName) {
    uint32_t team = 0;
    const int at = nmw_get_u32(record, length, 2, &team);
    if (at < 0) return {};
    ++joinsAsked;
    // A failed read leaves the text untouched, so without this clearing a join that carries no
    // password would be judged by the one sent before it.
    lastPassword.clear();
    ReadAbyssText(record, length, at, &lastPassword);
    // Refusals are tested in this order: already in a team (-2, sent as 254), wrong password for
    // the locked team (-3, sent as 253) and, after the search, an unknown team (-1, sent as 255).
    if (ownTeam != 0) return {GameRecordWriter(kAbyssJoinResult).U8(static_cast<uint8_t>(-2)).Text("").Record()};
    if (team == kRealmAbyssLockedTeamId && lastPassword != kRealmAbyssPassword) {
        return {GameRecordWriter(kAbyssJoinResult).U8(static_cast<uint8_t>(-3)).Text("").Record()};
    }
    const std::vector<RealmAbyssTeam> teams = AbyssPage(0);
    for (const RealmAbyssTeam& t : teams) {
        if (t.teamId != team) continue;
        ownTeam = team;
        createdName = t.name;
        // The leader's entry goes first and uses the team id as the leader's id; the player
        // follows under the own id.
        return {GameRecordWriter(kAbyssJoinResult).U8(0).Text(t.name).Record(), MemberRecord(team, 0, t.leader),
                MemberRecord(ownId, 1, ownName)};
    }
    return {GameRecordWriter(kAbyssJoinResult).U8(static_cast<uint8_t>(-1)).Text("").Record()};
}

}  // namespace realm
