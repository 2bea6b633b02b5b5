/*
 * Plays the server's side of the face change and emotion views for one session. A chat line hands
 * out the item that starts each view, and Answer then reacts to the client's records, using what
 * the chat line left in ticketGiven_. Describe is separate: it only words a record for the log and
 * changes nothing.
 */
#include "tools/realm/face_change_session.h"

#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"

namespace realm {

namespace {

constexpr uint16_t kFaceUseId = 7410, kFaceAnswerId = 7411, kFaceChosenId = 7412, kFaceEndId = 7414;
constexpr uint16_t kFaceSetId = 7415, kEmotionOpenId = 7431, kEmotionEndId = 7432, kEmotionLearnId = 7433;
constexpr uint8_t kFaceBagPlace = 2;

// A record too short for a number yields 0, which matches no case, so it falls through to the
// empty default.
uint16_t FaceRecordId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0; }

// Does not check the size: the caller makes sure that four bytes follow the offset.
uint32_t FaceBe32(const std::vector<uint8_t>& r, size_t at) {
    return (static_cast<uint32_t>(r[at]) << 24) | (static_cast<uint32_t>(r[at + 1]) << 16) |
           (static_cast<uint32_t>(r[at + 2]) << 8) | r[at + 3];
}

std::vector<uint8_t> FaceAnswerRecord(uint8_t result) {
    static constexpr RecordField kFields[] = {FU8()};
    return WriteLayoutRecord(kFaceAnswerId, kFields, 1, {static_cast<uint32_t>(result)});
}

}  // namespace

FaceChangeSession::Records FaceChangeSession::AnswerChat(const std::string& line) {
    if (line == "/faceticket") {
        ticketGiven_ = true;
        return {ItemUpdateRecord(RealmItemOf(kRealmFaceTicketSerial, kRealmFaceTicketItem, kFaceBagPlace))};
    }
    if (line == "/winklesson") {
        static constexpr RecordField kFields[] = {FU32()};
        // The item update goes first, so the client hears of the serial before the second record
        // names it.
        return {ItemUpdateRecord(RealmItemOf(kRealmWinkLessonSerial, kRealmWinkLessonItem, kFaceBagPlace)),
                WriteLayoutRecord(kEmotionOpenId, kFields, 1, {kRealmWinkLessonSerial})};
    }
    return {};
}

FaceChangeSession::Records FaceChangeSession::Answer(const std::vector<uint8_t>& r) {
    switch (FaceRecordId(r)) {
        // The result is 0 once /faceticket has been entered in this session, and 0xFF before that.
        case kFaceUseId: return {FaceAnswerRecord(ticketGiven_ ? 0 : 0xFF)};
        case kFaceChosenId: {
            // Eight bytes cover the number, the item serial at 2 and the face at 6.
            if (r.size() < 8) return {};
            lastFace_ = static_cast<int16_t>(r[6] << 8 | r[7]);
            static constexpr RecordField kFields[] = {FU32(), FU16()};
            // The face is kept signed but sent through uint16_t to stop sign extension: FFFF is
            // stored as -1 and goes out as 65535, not as 0xFFFFFFFF.
            return {WriteLayoutRecord(kFaceSetId, kFields, 2,
                                      {ownObjectId_, static_cast<uint32_t>(static_cast<uint16_t>(lastFace_))})};
        }
        case kFaceEndId:
        // Both views share one close counter, and neither close is answered.
        case kEmotionEndId: ++closes_; return {};
        default: return {};
    }
}

std::string FaceChangeSession::Describe(const std::vector<uint8_t>& r) {
    switch (FaceRecordId(r)) {
        case kFaceUseId: return "game server: face ticket used";
        case kFaceChosenId:
            if (r.size() < 8) return "game server: face chosen (short)";
            return "game server: face chosen (item " + std::to_string(FaceBe32(r, 2)) + ", face " +
                   std::to_string(static_cast<uint16_t>(r[6] << 8 | r[7])) + ")";
        // Described here although Answer sends nothing for it; the value at 6 needs ten bytes.
        case kEmotionLearnId:
            if (r.size() < 10) return "game server: emotion learned (short)";
            return "game server: emotion learned (item " + std::to_string(FaceBe32(r, 2)) + ", value " +
                   std::to_string(FaceBe32(r, 6)) + ")";
        case kFaceEndId: return "game server: face change view closed";
        case kEmotionEndId: return "game server: emotion view closed";
        default: return {};
    }
}

}  // namespace realm
