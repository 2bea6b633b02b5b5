/*
 * Keeps the board's posts in memory and turns client records into answers. OpenRecord opens the
 * board and the closing record shuts it; that flag matters only for writing, while pages can be
 * read either way. Answer sends nothing itself but returns the records, and an empty result means
 * no reply.
 */
#include "tools/realm/notice_board.h"

#include <algorithm>
#include <ctime>

#include "nmw/pack.h"
#include "session/game_msg_ids.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/realm_peer.h"
#include "tools/realm/social_feature_records.h"

namespace realm {

namespace {

constexpr size_t kNoticeBoardPerPage = 5;
constexpr uint16_t kNoticeBoardOpen = 6900;
constexpr uint16_t kNoticeBoardResult = 6911;

}  // namespace

NoticeBoard::NoticeBoard() {
    // Listed newest first, the order that the paging relies on.
    posts_ = {{1765090000, "Brandt", "Fishing contest", "Biggest trout by the mill wins a lantern. Sunday at dusk."},
              {1765000000, "Ilse", "Lost: a blue scarf", "Somewhere between the inn and the well. Reward offered."},
              {1764900000, "Wren", "Party for the caves", "Two more for the bat caves; healers welcome."}};
}

std::vector<uint8_t> NoticeBoard::OpenRecord() {
    open_ = true;
    return GameRecordWriter(kNoticeBoardOpen).U32(kNoticeBoardFee).Record();
}

NoticeBoard::Records NoticeBoard::Answer(uint16_t id, const uint8_t* record, int length, const std::string& ownName) {
    if (id == kGameMsgBbsClose) {
        ++closings;
        open_ = false;
        return {};
    }
    if (id == kGameMsgBbsRead) {
        uint32_t page = 0;
        if (nmw_get_u32(record, length, 2, &page) < 0) return {};
        pagesAsked_.push_back(page);
        // Pages count from 1: page 2 starts at index 5. Page 0 starts past the last post and so
        // gives an empty page, as does a page beyond the end.
        const size_t first = page >= 1 ? (page - 1) * kNoticeBoardPerPage : posts_.size();
        std::vector<RealmBbsPost> shown;
        for (size_t i = first; i < posts_.size() && shown.size() < kNoticeBoardPerPage; ++i) {
            const NoticePost& p = posts_[i];
            shown.push_back(RealmBbsPost{p.time, p.author, p.title, p.body});
        }
        return {BbsPageRecord(0, shown)};
    }
    if (id == kGameMsgBbsWrite) {
        int pos = 2;
        std::string title, body;
        // The position starts after the id and moves past the title, so the title must be read
        // before the body.
        if (!ReadRealmText(record, length, &pos, &title, 128) || !ReadRealmText(record, length, &pos, &body, 1024)) {
            return {};
        }
        if (!open_) return {GameRecordWriter(kNoticeBoardResult).U32(static_cast<uint32_t>(-1)).Record()};
        if (title.empty()) return {GameRecordWriter(kNoticeBoardResult).U32(static_cast<uint32_t>(-3)).Record()};
        // Pinned at the front to keep the newest first, which moves each older post down by one.
        posts_.insert(posts_.begin(), NoticePost{static_cast<uint32_t>(std::time(nullptr)), ownName, title, body});
        return {GameRecordWriter(kNoticeBoardResult).U32(0).Record()};
    }
    return {};
}

}  // namespace realm
