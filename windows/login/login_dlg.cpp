#include "windows/login/login_dlg.h"

#include <memory>

#include "app/settings/server_list.h"

namespace {

struct LoginState {
    std::unique_ptr<CLoginDlg> dialog;
    bool titleImagesLoaded = false;
};

LoginState& State() {
    static LoginState state;
    return state;
}

}  // namespace

void CLoginDlg::RefreshServerList() {
    const ServerListTable& table = GetAccountServerTable();
    serverNames_.clear();
    for (uint32_t i = 0; i < table.count && i < kServerListCapacity; ++i) serverNames_.emplace_back(table.entries[i].name);
}

CLoginDlg* GetLoginDlg() { return State().dialog.get(); }
void OpenLoginDlg() {
    if (!State().dialog) State().dialog = std::make_unique<CLoginDlg>();
}
void CloseLoginDlg() { State().dialog.reset(); }

void LoadTitleImages() { State().titleImagesLoaded = true; }
bool AreTitleImagesLoaded() { return State().titleImagesLoaded; }
