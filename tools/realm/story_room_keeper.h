#pragma once
// The realm's story field rooms (--story-room 1): after the scripted map
// change the room list opens (9204) with its first page (9206): Brandt's
// open room, Wren's room with the password "mill" and Ilse's full room that
// is playing. A page request (9205) is answered with that page; a join
// (9186) with the right password seats the character beside the leader
// (9187, 9182, 9188 for both members); a wrong password is refused (9187
// with -2). The list's closing (9207) is noted.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmStoryRoomOpen = 1460;
inline constexpr uint32_t kRealmStoryRoomLocked = 1461;
inline constexpr uint32_t kRealmStoryRoomFull = 1462;
inline constexpr uint32_t kRealmStoryRoomStory = 7401;
inline constexpr char kRealmStoryRoomPassword[] = "mill";

class StoryRoomKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    static Records OpeningRecords();
    static std::vector<uint8_t> PageRecord();
    // The answers to a client's group record; empty for other records.
    Records Answer(const std::vector<uint8_t>& record, uint32_t ownCharaId, const std::string& ownName);
    static std::string Describe(const std::vector<uint8_t>& record);
    uint32_t JoinedRoom() const { return joined_; }
    int32_t ListClosings() const { return listClosings_; }

private:
    uint32_t joined_ = 0;
    int32_t listClosings_ = 0;
};

}  // namespace realm
