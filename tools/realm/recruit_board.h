#pragma once
// The realm world's recruitment board, as the game peer plays it.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// The world's recruitment board: the field players' postings of type 1 and
// the own character's posting. A post (7050: type, title, text) replaces
// the own posting (7051 with 0); a withdrawal (7060) removes it (7061 with 0,
// -1 without one); a list request (7070: type, page) is answered with the
// page of that type (7071).
class RealmRecruitBoard {
public:
    // The answers to a client record; empty for another record or a
    // malformed one.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, uint32_t ownId,
                                             const std::string& ownName);
    struct Posting {
        uint8_t type = 0;
        std::string title;
        std::string text;
    };
    // The own posting (type 0: none).
    const Posting& Own() const { return own_; }

private:
    Posting own_;
};

}  // namespace realm
