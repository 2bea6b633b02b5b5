#include "windows/war/abyss_team.h"

CAbyssTeamListMng& CAbyssTeamListMng::Instance() {
    static CAbyssTeamListMng mng;
    return mng;
}

bool CAbyssTeamListMng::RequestPage(int32_t wanted, const std::function<int32_t(int32_t)>& send) {
    if (requestOutstanding) return false;
    requestOutstanding = true;
    requestedPage = wanted;
    if (send) send(wanted);
    return true;
}

void CAbyssTeamListMng::EndRequest() {
    entries.clear();
    requestOutstanding = false;
}

CAbyssTeamListWnd& CAbyssTeamListWnd::Instance() {
    static CAbyssTeamListWnd window;
    return window;
}

CAbyssTeamSetWnd& CAbyssTeamSetWnd::Instance() {
    static CAbyssTeamSetWnd window;
    return window;
}

CAbyssTeamPwdInputWnd& CAbyssTeamPwdInputWnd::Instance() {
    static CAbyssTeamPwdInputWnd window;
    return window;
}

CAbyssTeamLeaveMsgBox& CAbyssTeamLeaveMsgBox::Instance() {
    static CAbyssTeamLeaveMsgBox box;
    return box;
}

void CloseAbyssTeamWindows() {
    CAbyssTeamListWnd::Instance().Close();
    CAbyssTeamSetWnd::Instance().Close();
    CAbyssTeamPwdInputWnd::Instance().Close();
    CAbyssTeamLeaveMsgBox::Instance().Close();
}

CAbyssMissionWnd& CAbyssMissionWnd::Instance() {
    static CAbyssMissionWnd window;
    return window;
}

AbyssValueShown& GetAbyssValueShown() {
    static AbyssValueShown shown;
    return shown;
}

CRecruitSetWnd& CRecruitSetWnd::Instance() {
    static CRecruitSetWnd window;
    return window;
}

void CRecruitSetWnd::OpenWith(int32_t openMode, const std::u16string& openTitle, const std::u16string& openComment) {
    mode = openMode;
    title = openTitle;
    comment = openComment;
    Open();
}
