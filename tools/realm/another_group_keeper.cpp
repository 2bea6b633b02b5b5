/*
 * Builds the records that set up the another-world group and answers what the client sends about
 * it. Each incoming record starts with a two-byte id, which AnotherGroupId reads; Answer and
 * Describe both switch on it, so a newly handled id needs a case in each. OpeningRecords is static
 * and touches no state. Answer alone changes the chosen capture and the start count, while
 * Describe just words a record for a log line and can run before or after it.
 */
#include "tools/realm/another_group_keeper.h"

#include <cstdio>

#include "tools/another_world_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/group_room_records.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint16_t kAnotherCapturesMsg = 8101;
constexpr uint16_t kAnotherOrderListMsg = 8102;
constexpr uint16_t kGroupMadeMsg = 9181;
constexpr uint16_t kGroupLeaveMsg = 9189, kGroupLeftMsg = 9190;
constexpr uint16_t kGroupKickMsg = 9195, kGroupKickedMsg = 9196;
constexpr uint16_t kGroupReadyMsg = 9197, kGroupReadyAnswerMsg = 9198, kGroupMemberFlagMsg = 9199;
constexpr uint16_t kGroupStartMsg = 9200, kGroupStartAnswerMsg = 9201;
constexpr uint16_t kGroupCaptureMsg = 9202, kGroupCaptureAnswerMsg = 9203;
constexpr uint8_t kAnotherLeaderMode = 1;

// Reads the id high byte first: 0x23 0xF2 gives 9202, the capture choice. A record under two bytes
// gives 0, which matches no case and so ends in the default branch.
uint16_t AnotherGroupId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0; }

// Reads four bytes at the offset, high byte first, so 00 00 00 1F is 31. It returns 0 when fewer
// than four bytes remain there, which a caller can't tell from a real zero.
uint32_t AnotherGroupU32(const std::vector<uint8_t>& r, size_t at) {
    if (r.size() < at + 4) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

GroupMemberRecordValues AnotherGroupMember(uint8_t slot, uint32_t id, const char* name) {
    GroupMemberRecordValues m;
    m.groupId = kRealmAnotherGroupId;
    m.slot = slot;
    m.charaId = id;
    m.name = name;
    m.level = 30;
    m.jobLevel = 10;
    m.jobId = 1;
    return m;
}

}  // namespace

// The group is announced before its members, whose records refer to it by kRealmAnotherGroupId.
// Slots 1 and 2 given here are the ones Answer later flags, so the two places must agree.
AnotherGroupKeeper::Records AnotherGroupKeeper::OpeningRecords() {
    Records out;
    GameRecordWriter captures(kAnotherCapturesMsg);
    PutU32s(captures, {static_cast<uint32_t>(tools::kSampleRiftCapture), static_cast<uint32_t>(tools::kSampleMirrorCapture),
                       static_cast<uint32_t>(tools::kSampleDeepCapture)});
    out.push_back(captures.Record());
    out.push_back(GameRecordWriter(kGroupMadeMsg)
                      .U8(0)
                      .U32(kRealmAnotherGroupId)
                      .U8(kRealmAnotherGroupKind)
                      .U8(kRealmAnotherGroupCapacity)
                      .U32(static_cast<uint32_t>(tools::kSampleRiftCapture))
                      .Record());
    out.push_back(GroupMemberRecord(AnotherGroupMember(1, kRealmAnotherBrandtId, "Brandt")));
    out.push_back(GroupMemberRecord(AnotherGroupMember(2, kRealmAnotherMarlaId, "Marla")));
    out.push_back(GameRecordWriter(kAnotherOrderListMsg).U8(1).U32(kAnotherLeaderMode).Record());
    return out;
}

AnotherGroupKeeper::Records AnotherGroupKeeper::Answer(const std::vector<uint8_t>& r) {
    Records out;
    switch (AnotherGroupId(r)) {
        case kGroupCaptureMsg:
            chosen_ = AnotherGroupU32(r, 2);
            out.push_back(GameRecordWriter(kGroupCaptureAnswerMsg).U8(0).U32(chosen_).Record());
            // The flags follow the answer to the choice and go out again on each new choice.
            for (uint8_t slot : {1, 2}) out.push_back(GameRecordWriter(kGroupMemberFlagMsg).U8(slot).U8(0).U8(1).Record());
            break;
        case kGroupStartMsg:
            ++starts_;
            out.push_back(GameRecordWriter(kGroupStartAnswerMsg).U8(0).Record());
            break;
        case kGroupReadyMsg:
            // Both bytes after the id are echoed, so the record must have four bytes; a shorter
            // one gets no answer.
            if (r.size() >= 4) out.push_back(GameRecordWriter(kGroupReadyAnswerMsg).U8(0).U8(r[2]).U8(r[3]).Record());
            break;
        case kGroupKickMsg:
            // Seven bytes are the id (2), the slot (1) and the member's id (4). The answer echoes
            // the last two, as no list of members is kept here.
            if (r.size() >= 7) {
                out.push_back(GameRecordWriter(kGroupKickedMsg).U8(0).U8(r[2]).U32(AnotherGroupU32(r, 3)).Record());
            }
            break;
        case kGroupLeaveMsg:
            out.push_back(GameRecordWriter(kGroupLeftMsg).U8(0).Record());
            break;
        default: break;
    }
    return out;
}

// Gives an empty string for ids Answer doesn't handle. A missing ready or slot byte is shown as
// -1, which a real byte (0 to 255) can't be.
std::string AnotherGroupKeeper::Describe(const std::vector<uint8_t>& r) {
    char line[96];
    switch (AnotherGroupId(r)) {
        case kGroupCaptureMsg:
            std::snprintf(line, sizeof line, "game server: another-world capture %u chosen", AnotherGroupU32(r, 2));
            return line;
        case kGroupStartMsg: return "game server: another-world group starts";
        case kGroupReadyMsg:
            std::snprintf(line, sizeof line, "game server: another-world ready mark %d", r.size() >= 4 ? r[3] : -1);
            return line;
        case kGroupKickMsg:
            std::snprintf(line, sizeof line, "game server: another-world member %d removed", r.size() >= 3 ? r[2] : -1);
            return line;
        case kGroupLeaveMsg: return "game server: another-world group left";
        default: return {};
    }
}

}  // namespace realm
