// The realm's notice board: posts are taken only while the client has the
// board open.
#include <gtest/gtest.h>

#include <vector>

#include "session/game_msg_ids.h"
#include "tools/realm/notice_board.h"
#include "tools/realm/game_peer.h"

namespace {

// A post record: the title and the body as the client sends them.
std::vector<uint8_t> Post(const std::string& title) {
    return realm::GameRecordWriter(kGameMsgBbsWrite).Text(title).Text("body").Record();
}

// Reads the big-endian result that follows the two-byte id. A missing or short record yields
// 0xDEAD, which matches neither 0 nor -1, so the caller's check fails without reading past the
// end.
uint32_t Result(const realm::NoticeBoard::Records& out) {
    EXPECT_EQ(out.size(), 1u);
    if (out.empty() || out[0].size() < 6) return 0xDEAD;
    return static_cast<uint32_t>(out[0][2]) << 24 | out[0][3] << 16 | out[0][4] << 8 | out[0][5];
}

TEST(NoticeBoardTest, PostsAreTakenOnlyWhileTheBoardIsOpen) {
    realm::NoticeBoard board;
    const std::vector<uint8_t> post = Post("Apples");
    // Counts are compared with this one, so the test holds whatever posts the board starts with.
    const size_t before = board.Posts().size();
    EXPECT_EQ(Result(board.Answer(kGameMsgBbsWrite, post.data(), static_cast<int>(post.size()), "Rowan")),
              static_cast<uint32_t>(-1))
        << "the board is not open";
    // Called for its effect on the board: building the opening record is what lets posts in, so
    // the returned record can be dropped here.
    board.OpenRecord();
    EXPECT_EQ(Result(board.Answer(kGameMsgBbsWrite, post.data(), static_cast<int>(post.size()), "Rowan")), 0u);
    EXPECT_EQ(board.Posts().size(), before + 1);
    const std::vector<uint8_t> close{static_cast<uint8_t>(kGameMsgBbsClose >> 8), static_cast<uint8_t>(kGameMsgBbsClose & 0xFF)};
    board.Answer(kGameMsgBbsClose, close.data(), static_cast<int>(close.size()), "Rowan");
    EXPECT_EQ(Result(board.Answer(kGameMsgBbsWrite, post.data(), static_cast<int>(post.size()), "Rowan")),
              static_cast<uint32_t>(-1))
        << "closed again";
    // Only the middle one of the three attempts was added.
    EXPECT_EQ(board.Posts().size(), before + 1);
}

}  // namespace
