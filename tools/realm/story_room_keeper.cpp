/*
 * Plays the story room lobby from a fixed table of three rooms plus one room the player may
 * create. Answer is the entry point: requests about the player's own room go on to AnswerOwnRoom,
 * while joining, leaving, the ready flag and the list are handled in place. joined_ holds the room
 * the player is in, and own_ the created room, with id 0 meaning none. Leaving resets both.
 * Records too short for their request get an empty answer, whereas a join that fails its checks
 * gets a refusal record.
 */
#include "tools/realm/story_room_keeper.h"

#include <cstdio>

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/group_room_records.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kStoryRoomCreate = 9180;
constexpr uint16_t kStoryRoomJoin = 9186;
constexpr uint16_t kStoryRoomLeave = 9189;
constexpr uint16_t kStoryRoomKick = 9195;
constexpr uint16_t kStoryRoomReady = 9197;
constexpr uint16_t kStoryRoomStart = 9200;
constexpr uint16_t kStoryRoomRestart = 9208;
constexpr uint16_t kStoryRoomUpdate = 9212;
constexpr uint8_t kStoryRoomChapterGroup = 2;
constexpr uint16_t kStoryRoomChapter = 74;
constexpr uint16_t kStoryRoomListRequest = 9205;
constexpr uint16_t kStoryRoomListClosed = 9207;
constexpr uint8_t kStoryRoomKind = 3;
constexpr uint32_t kStoryRoomLeaderId = 7401001;

// Reads high byte first and does not check the length: callers make sure that at + 4 bytes are
// there.
uint32_t StoryRoomU32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// The password text after the room id (a counted, zero-ended text).
bool StoryRoomPassword(const std::vector<uint8_t>& r, std::string* out) {
    uint8_t bytes[256];
    // Goes in as the buffer's size and comes out as the number of bytes read. The text starts at
    // byte 6, after the record id and the room id.
    int count = sizeof bytes;
    if (nmw_get_bytes(r.data(), static_cast<int>(r.size()), 6, bytes, &count) < 0) return false;
    out->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    // The ending zero is counted in the text, so it must go before the comparison with the realm's
    // password, which would otherwise fail for the right word.
    if (!out->empty() && out->back() == '\0') out->pop_back();
    return true;
}

// Plain pointers and numbers, so the table can be constexpr. The rows are filled by position, so a
// new field must be added at the same place in each of them.
struct StoryRoomRow {
    uint32_t id;
    const char* title;
    const char* leader;
    const char* comment;
    uint8_t count, limit, password, playing;
    uint32_t story;
};

constexpr StoryRoomRow kStoryRooms[] = {
    {kRealmStoryRoomOpen, "Mill run", "Brandt", "Anyone welcome", 1, 4, 0, 0, kRealmStoryRoomStory},
    {kRealmStoryRoomLocked, "Friends of Wren", "Wren", "Ask for the word", 2, 4, 1, 0, 7402},
    {kRealmStoryRoomFull, "Night road", "Ilse", "Full, playing", 2, 2, 0, 1, 7403},
};

// The counted texts from at on; false when one runs past the record.
bool StoryRoomTexts(const std::vector<uint8_t>& r, size_t at, int n, std::vector<std::string>* texts, size_t* end) {
    for (int k = 0; k < n; ++k) {
        // One length byte, then that many bytes with the ending zero among them: 5, "Mill", 0
        // becomes "Mill" and moves on by six. The first test must come before r[at] is read. An
        // empty text of length 0 is accepted.
        if (at >= r.size() || at + 1 + r[at] > r.size()) return false;
        std::string text(r.begin() + static_cast<std::ptrdiff_t>(at + 1),
                         r.begin() + static_cast<std::ptrdiff_t>(at + 1 + r[at]));
        if (!text.empty() && text.back() == '\0') text.pop_back();
        texts->push_back(text);
        at += 1 + r[at];
    }
    *end = at;
    return true;
}

GroupMemberRecordValues StoryRoomMember(uint32_t room, uint8_t slot, uint32_t charaId, const std::string& name,
                                        uint8_t level) {
    GroupMemberRecordValues m;
    m.groupId = room;
    m.slot = slot;
    m.charaId = charaId;
    m.name = name;
    m.jobId = 1;
    m.level = level;
    // A third of the level, rounded down: level 30 gives 10.
    m.jobLevel = static_cast<uint8_t>(level / 3);
    return m;
}

// Finds listed rooms only. The room the player creates is not in the table, so a join for its id
// is refused as unknown.
const StoryRoomRow* StoryRoomOf(uint32_t id) {
    for (const StoryRoomRow& row : kStoryRooms) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace

// Copies the fixed table into list entries. Joining or creating a room changes neither the counts
// shown nor the number of rows.
std::vector<uint8_t> StoryRoomKeeper::PageRecord() {
    std::vector<GroupRoomListEntry> rooms;
    for (const StoryRoomRow& row : kStoryRooms) {
        GroupRoomListEntry e{row.title, row.id, row.leader, row.comment};
        e.memberCount = row.count;
        e.memberLimit = row.limit;
        e.passwordFlag = row.password;
        e.playing = row.playing;
        e.storyId = row.story;
        rooms.push_back(e);
    }
    return GroupRoomListRecord(0, 1, 1, rooms);
}

StoryRoomKeeper::Records StoryRoomKeeper::OpeningRecords() {
    // The list, then the stories open now and the chapter the rooms play.
    GameRecordWriter listed(7351);
    // The three stories are those of the table's rooms; a room added with another story needs its
    // id here to be among the open ones.
    WriteU32s(listed, {7401, 7402, 7403});
    return {GameRecordWriter(9204).Record(), listed.Record(),
            GameRecordWriter(7352).U8(kStoryRoomChapterGroup).U16(kStoryRoomChapter).U32(0).U8(0).Record(),
            PageRecord()};
}

StoryRoomKeeper::Records StoryRoomKeeper::AnswerOwnRoom(uint16_t id, const std::vector<uint8_t>& r) {
    Records out;
    if (id == kStoryRoomCreate && r.size() >= 4) {
        std::vector<std::string> texts;
        size_t end = 0;
        // The story's four bytes follow the three texts, so their place is known only once the
        // texts are read. Either failure returns before own_ is touched.
        if (!StoryRoomTexts(r, 4, 3, &texts, &end) || end + 4 > r.size()) return out;
        own_ = OwnRoom{kRealmStoryRoomCreated, StoryRoomU32(r, end), r[3], texts[0], texts[1], texts[2]};
        // The creator is in the room at once, without a join request.
        joined_ = own_.id;
        out.push_back(GameRecordWriter(9181).U8(0).U32(own_.id).U8(kStoryRoomKind).U8(own_.limit).U32(own_.story).Record());
        // Brandt comes in as soon as the room is open.
        out.push_back(GroupMemberRecord(StoryRoomMember(own_.id, 1, kStoryRoomLeaderId, "Brandt", 30)));
    } else if (id == kStoryRoomUpdate && r.size() >= 7 && own_.id != 0) {
        std::vector<std::string> texts;
        size_t end = 0;
        // Checked before the first assignment, so a broken text leaves the room with its old story
        // and limit instead of half changed.
        if (!StoryRoomTexts(r, 7, 3, &texts, &end)) return out;
        own_.story = StoryRoomU32(r, 2);
        own_.limit = r[6];
        own_.title = texts[0];
        own_.comment = texts[1];
        own_.password = texts[2];
        out.push_back(GameRecordWriter(9213).U8(0).Record());
        // The confirmation is followed by the room's full new state. The password is kept in own_
        // but is not put into this record.
        GroupInfoRecordValues info;
        info.groupId = own_.id;
        info.mode = kStoryRoomKind;
        info.groupByte = own_.limit;
        info.value = own_.story;
        info.title = own_.title;
        info.comment = own_.comment;
        out.push_back(GroupInfoRecord(info));
    } else if (id == kStoryRoomKick && r.size() >= 7) {
        // Repeats the slot and the character id from the request. No member list is kept, so there
        // is nothing else to update.
        out.push_back(GameRecordWriter(9196).U8(0).U8(r[2]).U32(StoryRoomU32(r, 3)).Record());
    } else if (id == kStoryRoomStart) {
        // Counted for each start request, whether or not a room is open.
        ++starts_;
        out.push_back(GameRecordWriter(9201).U8(0).Record());
    } else if (id == kStoryRoomRestart) {
        out.push_back(GameRecordWriter(9209).U8(0).Record());
    }
    return out;
}

StoryRoomKeeper::Records StoryRoomKeeper::Answer(const std::vector<uint8_t>& r, uint32_t ownCharaId,
                                                 const std::string& ownName) {
    Records out;
    if (r.size() < 2) return out;
    const uint16_t id = static_cast<uint16_t>(r[0] << 8 | r[1]);
    // These ids leave here whatever their length; AnswerOwnRoom makes the length checks for them.
    if (id == kStoryRoomCreate || id == kStoryRoomUpdate || id == kStoryRoomKick || id == kStoryRoomStart ||
        id == kStoryRoomRestart) {
        return AnswerOwnRoom(id, r);
    }
    if (id == kStoryRoomReady && r.size() >= 4) {
        // The own ready bit as asked; the realm's members are always ready.
        out.push_back(GameRecordWriter(9198).U8(0).U8(r[2]).U8(r[3]).Record());
    } else if (id == kStoryRoomLeave) {
        // The answer is the same when no room was joined. Resetting own_ also makes later room
        // changes go unanswered until a new room is created.
        joined_ = 0;
        own_ = OwnRoom{};
        out.push_back(GameRecordWriter(9190).U8(0).Record());
    } else if (id == kStoryRoomListRequest && r.size() >= 4) {
        // The page number asked for is not looked at: any page gets the same single list.
        out.push_back(PageRecord());  // one page
    } else if (id == kStoryRoomListClosed) {
        // Counted without an answer, so the client gets an empty set of records.
        ++listClosings_;
    } else if (id == kStoryRoomJoin && r.size() >= 6) {
        const uint32_t room = StoryRoomU32(r, 2);
        std::string password;
        const StoryRoomRow* row = StoryRoomOf(room);
        // The order matters: row is tested for null before its password flag is read. The password
        // text is parsed for open rooms too, so an unreadable one refuses the join there as well,
        // though its content is compared for locked rooms only. All three refusals send the same
        // 0xFE.
        if (row == nullptr || !StoryRoomPassword(r, &password) ||
            (row->password != 0 && password != kRealmStoryRoomPassword)) {
            out.push_back(GameRecordWriter(9187).U8(0xFE).U32(room).Record());
            return out;
        }
        // Reached only by an accepted join, so a refused one leaves the player in the earlier
        // room. The result goes first, then the room's info, then the members in slot order.
        joined_ = room;
        out.push_back(GameRecordWriter(9187).U8(0).U32(room).Record());
        GroupInfoRecordValues info;
        info.groupId = room;
        info.mode = kStoryRoomKind;
        info.groupByte = row->limit;
        info.value = row->story;
        info.title = row->title;
        info.comment = row->comment;
        out.push_back(GroupInfoRecord(info));
        GroupMemberRecordValues leader;
        leader.groupId = room;
        leader.slot = 0;
        // The leader's id is the same constant in each room and only the name comes from the
        // table, so the id does not tell the leaders apart.
        leader.charaId = kStoryRoomLeaderId;
        leader.name = row->leader;
        leader.jobId = 1;
        leader.level = 30;
        leader.jobLevel = 10;
        out.push_back(GroupMemberRecord(leader));
        // The caller supplies just the id and the name. Level 12 and job level 4 are fixed and
        // keep the same ratio of three as the other members.
        GroupMemberRecordValues own;
        own.groupId = room;
        own.slot = 1;
        own.charaId = ownCharaId;
        own.name = ownName;
        own.jobId = 1;
        own.level = 12;
        own.jobLevel = 4;
        out.push_back(GroupMemberRecord(own));
    }
    return out;
}

// The length checks match those of Answer and AnswerOwnRoom, which keeps the byte reads below
// inside the record. The line tells what was asked, not the outcome: a join refused for its
// password is still printed as joined.
std::string StoryRoomKeeper::Describe(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const int id = (r[0] << 8) | r[1];
    char line[96];
    if (id == kStoryRoomListRequest && r.size() >= 4) {
        std::snprintf(line, sizeof line, "game server: story room page %d asked", (r[2] << 8) | r[3]);
    } else if (id == kStoryRoomListClosed) {
        std::snprintf(line, sizeof line, "game server: story room list closed");
    } else if (id == kStoryRoomJoin && r.size() >= 6) {
        std::snprintf(line, sizeof line, "game server: story room %u joined", StoryRoomU32(r, 2));
    } else if (id == kStoryRoomCreate && r.size() >= 4) {
        std::snprintf(line, sizeof line, "game server: story room for %d opened", r[3]);
    } else if (id == kStoryRoomUpdate && r.size() >= 7) {
        std::snprintf(line, sizeof line, "game server: story room changed to story %u for %d", StoryRoomU32(r, 2), r[6]);
    } else if (id == kStoryRoomReady && r.size() >= 4) {
        std::snprintf(line, sizeof line, "game server: story room flag %d set to %d", r[2], r[3]);
    } else if (id == kStoryRoomKick && r.size() >= 7) {
        std::snprintf(line, sizeof line, "game server: story room member %d sent out", r[2]);
    } else if (id == kStoryRoomStart) {
        std::snprintf(line, sizeof line, "game server: story room started");
    } else if (id == kStoryRoomRestart) {
        std::snprintf(line, sizeof line, "game server: story room restarted");
    } else if (id == kStoryRoomLeave) {
        std::snprintf(line, sizeof line, "game server: story room left");
    } else {
        return {};
    }
    return line;
}

}  // namespace realm
