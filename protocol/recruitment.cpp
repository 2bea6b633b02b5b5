/*
 * Recruitment messages end up as system log lines, a page of the board or a request box. A
 * received page replaces the entries of RecruitmentBoard, while CRecruitWnd gets the page numbers
 * and is refreshed last. Blocked names are filtered in two places: their posts are left off the
 * page, and their join requests are answered at once without a box. A box that is shown carries
 * the requester's id, by which a later cancel message finds it.
 */
#include "protocol/recruitment.h"

#include <algorithm>
#include <string>

#include "services/log/log_lines.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/request_boxes.h"
#include "windows/social/recruit_board.h"
#include "windows/social/room_windows.h"

namespace {

// One limit serves names, titles and comments; the longest of them on the wire, a comment, has
// 255.
constexpr size_t kEntryChars = 256;

std::u16string Wide(const char* utf8) { return ReceivedText(utf8, kEntryChars + 1); }

// A title or comment with a banned word shows the caution text instead.
std::u16string Cautioned(const char* utf8) {
    std::u16string text = Wide(utf8);
    // The whole text is replaced, not just the banned word.
    if (ContainsBannedWord(text, true)) text = LookupTextF("%s", "GAME_NGWORD_CAUTION");
    return text;
}

}  // namespace

int32_t OnRecruitPostResult(const RecordView<RecruitPostResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<recruit::Result>());
    // -2 has its own text and must be tested before the general negative case, which would
    // otherwise catch it. Zero and above count as success.
    LogSystemKey(result == -2 ? "GAME_RECRUIT_ADD_ERR2" : result < 0 ? "GAME_RECRUIT_ADD_ERR" : "GAME_RECRUIT_ADD_SUCCESS");
    return 0;
}

int32_t OnRecruitDeleteResult(const RecordView<RecruitDeleteResultMsg>& msg) {
    // The cast matters: the field is unsigned, so without it the test for a negative value could
    // not succeed.
    LogSystemKey(static_cast<int32_t>(msg.Get<recruit::Result>()) < 0 ? "GAME_RECRUIT_DEL_ERR" : "GAME_RECRUIT_DEL_SUCCESS");
    return 0;
}

int32_t OnRecruitList(const RecordView<RecruitListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<recruit::Ids>();
    const wire::Span<uint32_t> mapIds = msg.Get<recruit::MapIds>();
    const wire::ByteSpan levels = msg.Get<recruit::Levels>();
    const wire::Span<const char*> names = msg.Get<recruit::Names>();
    const wire::Span<const char*> titles = msg.Get<recruit::Titles>();
    const wire::Span<const char*> comments = msg.Get<recruit::Comments>();
    CRecruitWnd& board = CRecruitWnd::GetInstance();
    board.ResetList(msg.Get<recruit::Kind>(), static_cast<int32_t>(msg.Get<recruit::Page>()),
                    static_cast<int32_t>(msg.Get<recruit::PageCount>()));
    RecruitmentBoard& page = RecruitmentBoard::Instance();
    // Old entries go before the new ones are read, so a page without usable entries ends up empty.
    page.entries.clear();
    // An entry needs its element in every list; the shortest list bounds them.
    const int32_t n = std::min({ids.count, mapIds.count, levels.count, names.count, titles.count, comments.count});
    // With 15 elements in five lists and 12 titles, n is 12 and the last three posts are left out.
    for (int32_t i = 0; i < n; ++i) {
        RecruitEntry e;
        e.name = Wide(names[i]);
        // A skipped post leaves no gap, so an entry's index on the page can differ from its index
        // in the record; identify a post by its id.
        if (IsBlockedName(e.name.c_str())) continue;
        e.id = ids[i];
        e.mapId = mapIds[i];
        e.level = levels.data[i];
        e.title = Cautioned(titles[i]);
        e.comment = Cautioned(comments[i]);
        page.entries.push_back(std::move(e));
    }
    // The counter moves once the entries are complete, and before the window refreshes.
    ++page.redraws;
    board.Refresh();
    return 0;
}

int32_t OnRecruitJoinResult(const RecordView<RecruitJoinResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<recruit::Result>());
    // Codes 0 to -7 select the texts with suffix 0 to 7, so -3 reads GAME_RECRUIT_ERR_3. Zero is
    // logged as well; codes outside this range are silent.
    if (result <= 0 && result >= -7) AddLogMessage(kSystemLogChannel, LookupTextF("GAME_RECRUIT_ERR_%d", -result).c_str());
    return 0;
}

int32_t OnRecruitRequestCancel(const RecordView<RecruitRequestCancelMsg>& msg) {
    CloseMsgBox(FindMsgBox(kPartyListMsgBoxKind, msg.Get<recruit::BoxId>()));
    return 0;
}

int32_t OnRecruitJoinRequest(const RecordView<RecruitJoinRequestMsg>& msg) {
    const uint32_t id = msg.Get<recruit::RequesterId>();
    const std::u16string name = Wide(msg.Get<recruit::RequesterName>().Text());
    if (IsBlockedName(name.c_str())) {
        // The answer 0 goes out with the requester's id and name, and the own player sees nothing
        // of the request.
        SendGameTextAnswer(kRecruitJoinAnswerMsg, {0, id}, name);
        return 0;
    }
    // The requester's name is passed twice, as both arguments of the text.
    const std::u16string text = FillTextArguments(LookupTextF("%s", "GAME_PARTY_REQ"),
                                                  {TextArgument::Text(name.c_str()), TextArgument::Text(name.c_str())});
    const std::u16string title = LookupTextF("%s", "GAME_PARTY_REQ_TITLE");
    ShowPartyListMsgBox(id, name.c_str(), title.c_str(), text.c_str(), false, kMsgBoxOkCancel, kRequestBoxMs);
    return 0;
}
