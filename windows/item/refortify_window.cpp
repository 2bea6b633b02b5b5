#include "windows/item/refortify_window.h"

#include "session/game_send.h"
#include "windows/item/item_choice_list.h"

CReFortifyWnd& CReFortifyWnd::Instance() {
    static CReFortifyWnd window;
    return window;
}

void CReFortifyWnd::Open() {
    CReFortifyListWnd::Instance().HideForFeature();
    open_ = true;
}

void CReFortifyWnd::Close() {
    if (!open_) return;
    open_ = false;
    if (IsReFortifyListWndOpen()) {
        CReFortifyListWnd::Instance().ShowAfterFeature();
    } else {
        SendReFortifyEnd();
    }
}

void CloseReFortifyWnd() { CReFortifyWnd::Instance().Close(); }
bool IsReFortifyWndOpen() { return CReFortifyWnd::Instance().IsOpen(); }
bool IsReFortifyOpen() { return IsReFortifyWndOpen() || IsReFortifyListWndOpen(); }
