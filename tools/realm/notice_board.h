#pragma once
// The game server's notice board: the keeper's "Read the notice board"
// opens it (6900 with the posting fee); a page asked for (6920) is answered
// with its posts (6921, five a page, the newest first); a post (6910) is
// pinned by the own character and answered with 6911 (result 0, or -3 for an
// empty title); the closing (6901) is counted.
#include <cstdint>
#include <string>
#include <vector>


namespace realm {

inline constexpr uint32_t kNoticeBoardFee = 100;

struct NoticePost {
    uint32_t time = 0;
    std::string author;
    std::string title;
    std::string body;
};

class NoticeBoard {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    NoticeBoard();
    // The record that opens the board on the client; the board takes posts
    // from then until the client closes it (6901).
    std::vector<uint8_t> OpenRecord();
    // The answers to a client record (6920, 6910, 6901); none for others. A
    // post while the board is not open fails (6911 with -1).
    Records Answer(uint16_t id, const uint8_t* record, int length, const std::string& ownName);

    const std::vector<NoticePost>& Posts() const { return posts_; }  // the newest first
    const std::vector<uint32_t>& PagesAsked() const { return pagesAsked_; }
    int closings = 0;

private:
    std::vector<NoticePost> posts_;
    std::vector<uint32_t> pagesAsked_;
    bool open_ = false;
};

}  // namespace realm
