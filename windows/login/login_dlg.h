#pragma once
// The login dialog as the account session sees it.
#include <cstdint>
#include <string>
#include <vector>

class CLoginDlg {
public:
    // Rebuilds the server list box from the account server table.
    void RefreshServerList();
    const std::vector<std::u16string>& ServerNames() const { return serverNames_; }
    // The partner tab chosen on the dialog (0 the client's own login).
    int32_t PartnerTab() const { return partnerTab_; }
    void SetPartnerTab(int32_t tab) { partnerTab_ = tab; }

private:
    int32_t partnerTab_ = 0;
    std::vector<std::u16string> serverNames_;
};

// The dialog while it exists, else null.
CLoginDlg* GetLoginDlg();
void OpenLoginDlg();
void CloseLoginDlg();

// Loads the title screen pictures when they are not loaded yet.
void LoadTitleImages();
bool AreTitleImagesLoaded();
