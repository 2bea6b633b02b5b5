/*
 * Fills a table of callbacks and hands it to SetSessionViews, so that session code reaches the
 * login windows through the table alone. The callbacks look up the selection task and the login
 * dialog when they are called, so the table can be installed before either exists.
 */
#include "windows/login/login_session_views.h"

#include "core/task/task.h"
#include "session/session_views.h"
#include "ui/framework/msg_box.h"
#include "windows/login/chara_select.h"
#include "windows/login/guest_id_window.h"
#include "windows/login/login_dlg.h"

namespace {

// A notification that arrives while no selection task exists is dropped, not kept for a later one.
void NotifySelectionTask(int32_t message) {
    if (TaskNode* select = FindCharaSelectTask()) Task_SendMessage(select, 0, kTaskMsgNotification, message, 0);
}

// Does nothing while the login dialog is closed.
void RefreshDialogServerList() {
    if (CLoginDlg* dialog = GetLoginDlg()) dialog->RefreshServerList();
}

void ShowSessionBoxOnDesktop(const std::u16string& text, bool modal, uint32_t lifeMs) {
    ShowMsgBox(nullptr, text.c_str(), modal, 0, lifeMs, 0, 0, nullptr, 1);
}

}  // namespace

void InstallSessionViews() {
    SessionViews views;
    views.createCharaSelect = [] { CreateCharaSelectTask(); };
    views.charaSelectRunning = [] { return FindCharaSelectTask() != nullptr; };
    views.notifyCharaSelect = NotifySelectionTask;
    views.loginDialogOpen = [] { return GetLoginDlg() != nullptr; };
    views.refreshServerList = RefreshDialogServerList;
    views.loadTitleImages = LoadTitleImages;
    views.guestIdIssued = [](const std::u16string& id, const std::u16string& password) {
        GetGuestIdWindow().SetResult(id.c_str(), password.c_str());
    };
    views.guestIdInput = [] { GetGuestIdWindow().ResetToInput(); };
    views.showBox = ShowSessionBoxOnDesktop;
    SetSessionViews(views);
}
