#pragma once
// The realm world's recruitment board, as the game peer plays it.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/field_characters.h"

namespace realm {

// The world's recruitment board: the field players' postings of type 1 and
// the own character's posting. A post (7050: type, title, text) replaces
// the own posting (7051 with 0); a withdrawal (7060) removes it (7061 with 0,
// -1 without one); a list request (7070: type, page) is answered with the
// page of that type (7071). Type 4 lists a mentor (the second field
// player); a bond request to him (8160 or 8164) is taken (8161 or 8165 with
// 0) and the bond list (8171, 8172) gains him and the own character.
class RealmRecruitBoard {
public:
    // The answers to a client record; empty for another record or a
    // malformed one.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, uint32_t ownId,
                                             const std::string& ownName, uint32_t ownCharaId);
    struct Posting {
        uint8_t type = 0;
        std::string title;
        std::string text;
    };
    // The own posting (type 0: none).
    const Posting& Own() const { return own_; }

    static constexpr uint8_t kMentorType = 4;
    static constexpr FieldPlayer kMentor = kFieldPlayers[1];

private:
    Posting own_;
    int bondMembers_ = 0;
};

}  // namespace realm
