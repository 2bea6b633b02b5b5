#include "windows/social/room_windows.h"

#include "core/text/text_table.h"

namespace {

std::u16string MemberCaption(const char* tip, const char* count_key, int32_t members) {
    std::u16string caption = LookupTextF("%s", tip);
    std::u16string count = LookupTextF("%s", count_key);
    const size_t at = count.find(u"%d");
    if (at != std::u16string::npos) {
        const std::string digits = std::to_string(members);
        count.replace(at, 2, std::u16string(digits.begin(), digits.end()));
    }
    return caption + count;
}

}  // namespace

void RoomWindow::AddLine(const std::u16string& speaker, const std::u16string& text) {
    lines_.push_back({speaker, text});
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

CChatroomWnd& CChatroomWnd::GetInstance() {
    static CChatroomWnd wnd;
    return wnd;
}

void CChatroomWnd::SetMemberCount(int32_t members) {
    SetCaption(MemberCaption("GAME_MAIN_TIP_16", "GAME_CHATROOM_JOINNUM", members));
}

CMiniGameChatroomWnd& CMiniGameChatroomWnd::GetInstance() {
    static CMiniGameChatroomWnd wnd;
    return wnd;
}

void CMiniGameChatroomWnd::SetMemberCount(int32_t members) {
    SetCaption(MemberCaption("GAME_MAIN_TIP_17", "GAME_MINIGAME_CHATROOM_JOINNUM", members));
}

CRecruitWnd& CRecruitWnd::GetInstance() {
    static CRecruitWnd wnd;
    return wnd;
}
