#pragma once
// The realm's face change view: the chat line "/faceticket" hands the
// character a face ticket (serial 1542); using it (7410) is answered with
// the opening of the face change (7411, result 0; 0xFF for an unknown
// ticket). The chosen face (7412) is granted (7415, the own character's new
// face). "/winklesson" hands over a wink lesson (serial 1543) and opens the
// emotion choice for it (7431); a learned emotion (7433) and the view's
// closes (7414, 7432) are noted.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmFaceTicketSerial = 1542, kRealmWinkLessonSerial = 1543;
inline constexpr uint32_t kRealmFaceTicketItem = 6753, kRealmWinkLessonItem = 6754;

class FaceChangeSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    explicit FaceChangeSession(uint32_t ownObjectId) : ownObjectId_(ownObjectId) {}
    Records AnswerChat(const std::string& line);
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    int32_t LastFace() const { return lastFace_; }
    // The view's closes heard (7414, 7432).
    int32_t Closes() const { return closes_; }

private:
    uint32_t ownObjectId_;
    bool ticketGiven_ = false;
    int32_t lastFace_ = -1;
    int32_t closes_ = 0;
};

}  // namespace realm
