/*
 * Builds single game server messages as byte vectors. Each function opens a GameRecordWriter with
 * the message id, appends its fields and returns the finished record, so the order of the writes
 * is the layout of the message. No state is kept between calls, and they may come in any order.
 * Values go out as the caller gives them, without range checks.
 */
#include "tools/realm/service_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/social_records.h"

namespace realm {

// The two 32-bit zeros between v2 and v5 are fixed; a caller cannot set them, but they hold the
// places of the fields after them.
std::vector<uint8_t> JobSwitchOpenRecord(uint16_t job, uint8_t v1, uint8_t v2, uint16_t v5,
                                         const std::vector<uint16_t>& skills, const std::vector<uint8_t>& flags) {
    GameRecordWriter w(700);
    w.U16(job).U8(v1).U8(v2).U32(0).U32(0).U16(v5);
    WriteU16s(w, skills);
    return w.Bytes(flags.data(), static_cast<int>(flags.size())).Record();
}

std::vector<uint8_t> MapObjectTextRecord(uint16_t id, uint32_t objectId, const std::string& text) {
    return GameRecordWriter(id).U32(objectId).Text(text).Record();
}

std::vector<uint8_t> MemberMapGridRecord(uint32_t charaId, uint32_t mapId, uint8_t x, uint8_t y, uint8_t value) {
    return GameRecordWriter(7300).U32(charaId).U32(mapId).U8(x).U8(y).U8(value).Record();
}

std::vector<uint8_t> MissionListRecord(uint32_t value, const std::vector<uint32_t>& ids) {
    GameRecordWriter w(6660);
    w.U32(value);
    return WriteU32s(w, ids).Record();
}

// The progress list stands before the time, so the time's offset moves with the number of progress
// values.
std::vector<uint8_t> MissionStateRecord(uint32_t missionId, uint16_t step, uint8_t state,
                                        const std::vector<uint16_t>& progress, uint32_t time) {
    GameRecordWriter w(6663);
    w.U32(missionId).U16(step).U8(state);
    return WriteU16s(w, progress).U32(time).Record();
}

std::vector<uint8_t> MissionProgressRecord(uint32_t missionId, uint16_t step, const std::vector<uint16_t>& progress) {
    GameRecordWriter w(6664);
    w.U32(missionId).U16(step);
    return WriteU16s(w, progress).Record();
}

std::vector<uint8_t> MissionStateOnlyRecord(uint32_t missionId, uint8_t state) {
    return GameRecordWriter(6665).U32(missionId).U8(state).Record();
}

// Turns the entries into six parallel columns: index i in each column belongs to the same recruit.
// An empty list still writes all six.
std::vector<uint8_t> RecruitListRecord(uint8_t kind, uint32_t page, uint32_t pages,
                                       const std::vector<RealmRecruit>& entries, bool dropLastComment) {
    GameRecordWriter w(7071);
    w.U8(kind).U32(page).U32(pages);
    std::vector<uint32_t> ids, mapIds;
    std::vector<uint8_t> levels;
    std::vector<std::string> names, titles, comments;
    for (const RealmRecruit& e : entries) {
        ids.push_back(e.id);
        mapIds.push_back(e.mapId);
        levels.push_back(e.level);
        names.push_back(e.name);
        titles.push_back(e.title);
        comments.push_back(e.comment);
    }
    // With three entries and the flag set, three ids, names and titles go out but two comments.
    // The empty check is needed because pop_back on an empty vector is undefined.
    if (dropLastComment && !comments.empty()) comments.pop_back();
    WriteU32s(w, ids);
    WriteU32s(w, mapIds);
    w.Bytes(levels.data(), static_cast<int>(levels.size()));
    WriteStrings(w, names);
    WriteStrings(w, titles);
    return WriteStrings(w, comments).Record();
}

// The cast keeps the bit pattern of a negative result: -1 goes out as 0xFFFFFFFF. The word after
// it is fixed at zero.
std::vector<uint8_t> RecruitJoinResultRecord(int32_t result) {
    return GameRecordWriter(7081).U32(static_cast<uint32_t>(result)).U32(0).Record();
}

std::vector<uint8_t> RecruitJoinRequestRecord(uint32_t requesterId, const std::string& name) {
    return GameRecordWriter(7085).U32(requesterId).Text(name).Record();
}

// The lengths of the two lists are not compared here. The caller keeps them in step: three flags
// go with twelve masks.
std::vector<uint8_t> EventNaviCategoryRecord(uint32_t category, const std::vector<uint8_t>& flags,
                                             const std::vector<uint32_t>& masks) {
    GameRecordWriter w(7853);
    w.U32(category).Bytes(flags.data(), static_cast<int>(flags.size()));
    return WriteU32s(w, masks).Record();
}

std::vector<uint8_t> EventProgressRecord(uint16_t id, uint32_t eventId, const std::vector<uint32_t>& words) {
    GameRecordWriter w(id);
    w.U32(eventId);
    return WriteU32s(w, words).Record();
}

// The signed result becomes one byte, so -1 is written as 0xFF.
std::vector<uint8_t> HartTransStartRecord(int8_t result, uint32_t endTime, uint16_t value, uint8_t kind) {
    return GameRecordWriter(8883).U8(static_cast<uint8_t>(result)).U32(endTime).U16(value).U8(kind).Record();
}

std::vector<uint8_t> HartTransEndRecord(int8_t result) {
    return GameRecordWriter(8885).U8(static_cast<uint8_t>(result)).Record();
}

}  // namespace realm
