#pragma once
// The realm's story field rooms (--story-room 1): after the scripted map
// change the room list opens (9204) with its first page (9206): Brandt's
// open room, Wren's room with the password "mill" and Ilse's full room that
// is playing. A page request (9205) is answered with that page; a join
// (9186) with the right password seats the character beside the leader
// (9187, 9182, 9188 for both members); a wrong password is refused (9187
// with -2). The list's closing (9207) is noted. The list comes with the
// stories open now (7351: 7401..7403) and the chapter (7352: group 2,
// chapter 74). A room opened from the list's form (9180) is the player's
// (9181, room 1463) and Brandt comes in (9188); its changes (9212) are
// answered (9213, 9182); ready (9197 -> 9198), kick (9195 -> 9196), start
// (9200 -> 9201), restart (9208 -> 9209) and leave (9189 -> 9190) are
// granted.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmStoryRoomOpen = 1460;
inline constexpr uint32_t kRealmStoryRoomLocked = 1461;
inline constexpr uint32_t kRealmStoryRoomFull = 1462;
inline constexpr uint32_t kRealmStoryRoomCreated = 1463;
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
    int32_t Starts() const { return starts_; }
    // The room the player opened: its id, story, member limit and texts.
    struct OwnRoom {
        uint32_t id = 0;
        uint32_t story = 0;
        uint8_t limit = 0;
        std::string title, comment, password;
    };
    const OwnRoom& Own() const { return own_; }

private:
    Records AnswerOwnRoom(uint16_t id, const std::vector<uint8_t>& record);

    OwnRoom own_;
    int32_t starts_ = 0;
    uint32_t joined_ = 0;
    int32_t listClosings_ = 0;
};

}  // namespace realm
