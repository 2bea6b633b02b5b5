#include "tools/realm/story_room_keeper.h"

#include <cstdio>

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/group_room_records.h"

namespace realm {

namespace {

constexpr uint16_t kStoryRoomJoin = 9186;
constexpr uint16_t kStoryRoomListRequest = 9205;
constexpr uint16_t kStoryRoomListClosed = 9207;
constexpr uint8_t kStoryRoomKind = 3;
constexpr uint32_t kStoryRoomLeaderId = 7401001;

uint32_t StoryRoomU32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// The password text after the room id (a counted, zero-ended text).
bool StoryRoomPassword(const std::vector<uint8_t>& r, std::string* out) {
    uint8_t bytes[256];
    int count = sizeof bytes;
    if (nmw_get_bytes(r.data(), static_cast<int>(r.size()), 6, bytes, &count) < 0) return false;
    out->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    if (!out->empty() && out->back() == '\0') out->pop_back();
    return true;
}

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

const StoryRoomRow* StoryRoomOf(uint32_t id) {
    for (const StoryRoomRow& row : kStoryRooms) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace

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
    return {GameRecordWriter(9204).Record(), PageRecord()};
}

StoryRoomKeeper::Records StoryRoomKeeper::Answer(const std::vector<uint8_t>& r, uint32_t ownCharaId,
                                                 const std::string& ownName) {
    Records out;
    if (r.size() < 2) return out;
    const uint16_t id = static_cast<uint16_t>(r[0] << 8 | r[1]);
    if (id == kStoryRoomListRequest && r.size() >= 4) {
        out.push_back(PageRecord());  // one page
    } else if (id == kStoryRoomListClosed) {
        ++listClosings_;
    } else if (id == kStoryRoomJoin && r.size() >= 6) {
        const uint32_t room = StoryRoomU32(r, 2);
        std::string password;
        const StoryRoomRow* row = StoryRoomOf(room);
        if (row == nullptr || !StoryRoomPassword(r, &password) ||
            (row->password != 0 && password != kRealmStoryRoomPassword)) {
            out.push_back(GameRecordWriter(9187).U8(0xFE).U32(room).Record());
            return out;
        }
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
        leader.charaId = kStoryRoomLeaderId;
        leader.name = row->leader;
        leader.jobId = 1;
        leader.level = 30;
        leader.jobLevel = 10;
        out.push_back(GroupMemberRecord(leader));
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
    } else {
        return {};
    }
    return line;
}

}  // namespace realm
