#pragma once
// The item exchange window (`CItemExChgWnd`): trades one owned item for
// another of the same exchange set. Two columns of five icons: on the left
// the owned items some row of the exchange id accepts, on the right what the
// chosen one can become; two result icons with names show the choice. OK
// sends the request (1551) and leaves the window open (the server's 1552
// rebuilds it); Cancel and the close icon send the end (1553). The session
// and the rules are item_exchange_session.h. Main thread only.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/armor_fusion_window.h"
#include "windows/item/item_exchange_session.h"

constexpr int32_t kItemExChgWindowId = 10475;
constexpr int32_t kItemExChgFirstSourceId = 10476, kItemExChgFirstTargetId = 10481;
constexpr int32_t kItemExChgSourceBarId = 10486, kItemExChgTargetBarId = 10487;
constexpr int32_t kItemExChgRows = 5;
// The window message a list icon sends on a left press (its id in wParam).
constexpr uint32_t kItemExChgIconPressed = 513;

// A list or result icon: a left press tells the window first; dropping an
// item on it and its use (double click) do nothing.
class CItemExChgIcon : public CArmorFusionIcon {
public:
    void OnDrop(int32_t, int32_t, vanta::CCtrlBase*) override {}
    void Use() override {}
};

class CItemExChgWnd : public CCtrlDialog {
public:
    static CItemExChgWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t icon) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnCancel() override;

    // Rebuilds from the session: no choice, the candidates and their rows
    // anew, the texts of the id's first row, the sources.
    void Refresh();
    // Column 0 the sources, 1 the targets of the chosen source.
    void FillList(int32_t column);
    void ShowResult();
    void ShowTexts();
    // A list icon pressed (its control id).
    void PressIcon(int32_t iconId);

    // What a test reads.
    const CItemExChgIcon& SourceIcon(int32_t k) const { return sources_[static_cast<size_t>(k)]; }
    const CItemExChgIcon& TargetIcon(int32_t k) const { return targets_[static_cast<size_t>(k)]; }
    const CItemExChgIcon& ResultIcon(int32_t k) const { return results_[static_cast<size_t>(k)]; }
    const vanta::CStatic& Caption(int32_t k) const { return captions_[static_cast<size_t>(k)]; }
    const vanta::CStatic& Name(int32_t k) const { return names_[static_cast<size_t>(k)]; }
    const vanta::CStatic& Text(int32_t k) const { return texts_[static_cast<size_t>(k)]; }
    vanta::CScrollBar& Bar(int32_t column) { return column == 0 ? sourceBar_ : targetBar_; }
    const vanta::CButton& OkButton() const { return ok_; }
    int32_t SourceSerial() const { return sourceSerial_; }
    int32_t TargetId() const { return targetId_; }

private:
    void SetTexts(int32_t kind);
    void ClearIcon(CItemExChgIcon& icon);

    std::array<CItemExChgIcon, kItemExChgRows> sources_, targets_;
    std::array<CItemExChgIcon, 2> results_;
    std::array<vanta::CStatic, 2> captions_, names_, texts_;
    vanta::CScrollBar sourceBar_, targetBar_;
    vanta::CButton ok_, cancel_;
    int32_t lineX_ = 0, lineY_ = 0, lineAddX_ = 0;
    int32_t sourceSerial_ = -1;
    int32_t targetId_ = -1;
    std::array<int32_t, 2> lastBar_{};
};

// Opens for the session's exchange id, or refreshes and activates an open
// window (the 1550 handler, after it reset the session and stored the id).
void OpenItemExChgWnd();
// Closes when open; nothing is sent (the close-all routines).
void CloseItemExChgWnd();
bool IsItemExChgWndOpen();
