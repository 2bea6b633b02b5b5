#pragma once
// The material windows: one window class (`CMaterialWnd`) that the iris
// card slot extension ("UI_CUSTOMIZE"), the DEM reinforcement
// ("UI_DEMREINFORCE") and the iris card assembly ("UI_ASSEMBLE") windows
// share, each told apart by its family's description, and their result
// windows. The server opens a window with its candidates; the player picks
// a base, a material and supports, confirms, a 1.5 s cast runs on the
// game's frame clock, the request goes out and the answer opens the result
// window. The rules live in material_model.h. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/tex_font.h"
#include "windows/card/material_model.h"

struct MaterialWindowDescription;

// A list of a material window: a double click clears from its slot first;
// the wheel scrolls it even with no row chosen.
class CMaterialListBox : public CIconListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void DrawItem(int32_t index, int32_t x, int32_t y) override;
    int32_t listIndex = 0;  // the model's list
};

// A slot icon: using it (a double click) clears from its slot.
class CMaterialSlotIcon : public CItemIcon {
public:
    void Use() override;
    int32_t slot = -1;  // the model's slot, -1 for the assembly's next card
};

class CMaterialWnd : public CCtrlDialog {
public:
    explicit CMaterialWnd(const MaterialWindowDescription& description);
    ~CMaterialWnd() override;

    // Opens the window (or, when open, rebuilds it and restores a pending choice).
    void Open();
    void Close();
    bool IsOpen() const { return IsCreated(); }
    void Rebuild();
    void RefreshInfo();
    void RefreshIfOpen() {
        if (IsCreated()) RefreshInfo();
    }
    // The answer to the request (code, value).
    void OnResult(int8_t code, int16_t value);
    void ClearFrom(int32_t slot);
    // The player's choice of a row of a model list (as a click does).
    void ChooseRow(int32_t list, int32_t row);

    const MaterialModel& Model() const { return model_; }
    const CMaterialListBox* ListOf(int32_t modelList) const;
    const CMaterialSlotIcon& Icon(int32_t k) const { return icons_[static_cast<size_t>(k)]; }
    const std::u16string& Caption(int32_t k) const { return captions_[static_cast<size_t>(k)]; }
    const vanta::CStatic& CaptionText(int32_t k) const { return captionStatics_[static_cast<size_t>(k)]; }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CStatic& FailComment() const { return failComment_; }
    const vanta::CStatic& Warning() const { return warning_; }
    const vanta::CStatic& BpNumber() const { return bpNum_; }
    const std::vector<MaterialStatusLine>& StatusLines() const { return lines_; }
    // The assembly's use and get lines as drawn, in coloured runs.
    const std::vector<std::vector<CdxTexFont::TextRun>>& LineRuns() const { return lineRuns_; }
    bool Casting() const { return casting_; }
    bool HiddenForCast() const { return forcedHidden_; }
    bool Asking() const { return question_ != nullptr && IsMsgBoxOpen(question_); }

    int32_t OnCreate() override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    void OnOK() override;
    void OnCancel() override;
    int32_t OnCommand(int32_t) override { return 0; }
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // Shows the window again after its result window closed.
    void ShowAgain();

private:
    void Preselect(const MaterialLastRequest& last);
    void StartCast();
    void SendRequest();
    void SyncLists();
    void RedoIcons();
    void ScrollListToTop(int32_t list);
    void PlaceForHeight();
    void CloseQuestion();
    vanta::Rect Part(const char16_t* part, int32_t dx = 0, int32_t dy = 0) const;
    int32_t Param(const char16_t* path, int32_t fallback) const;

    const MaterialWindowDescription& description_;
    MaterialModel model_;
    WindowParamId layout_{};
    std::array<CMaterialListBox, 3> lists_;
    std::array<vanta::CScrollBar, 3> bars_;
    std::array<int32_t, 3> barPos_{};
    std::array<int32_t, 3> listTop_{};
    std::array<CMaterialSlotIcon, 5> icons_;
    std::array<vanta::CStatic, 5> captionStatics_;
    std::array<std::u16string, 5> captions_;
    // The assembly's captions as coloured runs, and every caption's box.
    std::array<std::vector<CdxTexFont::TextRun>, 5> captionRuns_;
    std::array<vanta::Rect, 5> captionRects_{};
    std::array<vanta::CStatic, 8> tags_;
    vanta::CStatic warningCancel_, warning_;
    vanta::CStatic bpTag_, bpExp_, bpNum_, bpWarning_, success_, fail_, failComment_;
    vanta::CButton ok_, cancel_;
    std::vector<MaterialStatusLine> lines_;
    std::vector<std::vector<CdxTexFont::TextRun>> lineRuns_;
    vanta::Rect base_{}, okRect_{}, cancelRect_{}, warningRect_{}, param_{}, line0_{};
    std::array<vanta::Rect, 10> frames_{};
    std::array<vanta::Rect, 2> bpFrames_{};
    int32_t baseAddY_ = 0, paramAddX_ = 0, paramAddY_ = 0, extraHeight_ = 0;
    uint8_t bpFlag_ = 0;
    bool casting_ = false;
    bool forcedHidden_ = false;
    CMsgBox* question_ = nullptr;
    CMsgBoxAnswerRelay relay_;
};

class CIrisCardExtensionWnd : public CMaterialWnd {
public:
    CIrisCardExtensionWnd();
    static CIrisCardExtensionWnd& Instance();
};

class CDemReinforceWnd : public CMaterialWnd {
public:
    CDemReinforceWnd();
    static CDemReinforceWnd& Instance();
};

class CIrisCardAssembleWnd : public CMaterialWnd {
public:
    CIrisCardAssembleWnd();
    static CIrisCardAssembleWnd& Instance();
};

// The small result window of a material window: the item or card, its
// name, success or failure, and the status lines or the failure comment.
class CMaterialResultWnd : public CCtrlDialog {
public:
    explicit CMaterialResultWnd(const MaterialWindowDescription& description) : description_(description) {}
    void Open();
    void Close();
    bool IsOpen() const { return IsCreated(); }
    // The item (serial 0 and value 0 for a card) and the code.
    void SetResult(int32_t serial, int32_t itemId, int32_t value, int32_t code);
    const CItemIcon& ItemIcon() const { return icon_; }
    const vanta::CStatic& NameText() const { return name_; }
    const vanta::CStatic& ResultText() const { return result_; }
    int32_t Code() const { return code_; }

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;

private:
    const MaterialWindowDescription& description_;
    CItemIcon icon_;
    vanta::CStatic name_, result_;
    vanta::CButton ok_;
    int32_t code_ = 0;
};

class CIrisCardExtensionResultWnd : public CMaterialResultWnd {
public:
    CIrisCardExtensionResultWnd();
    static CIrisCardExtensionResultWnd& Instance();
};
class CDemReinforceResultWnd : public CMaterialResultWnd {
public:
    CDemReinforceResultWnd();
    static CDemReinforceResultWnd& Instance();
};
class CIrisCardAssembleResultWnd : public CMaterialResultWnd {
public:
    CIrisCardAssembleResultWnd();
    static CIrisCardAssembleResultWnd& Instance();
};

CMaterialWnd& GetMaterialWnd(MaterialFamily family);
CMaterialResultWnd& GetMaterialResultWnd(MaterialFamily family);

// The open messages (5090, 5070, 5130): the candidates into the request
// record, then the window opened, or closed without a base.
void OpenMaterialRequest(MaterialFamily family, const uint32_t* serials, int32_t count, uint32_t fee, uint8_t bpFlag,
                         int16_t bonusRate);

void OpenIrisCardExtensionWnd();
void CloseIrisCardExtensionWnd();
bool IsIrisCardExtensionWndOpen();
void OpenDemReinforceWnd();
void CloseDemReinforceWnd();
bool IsDemReinforceWndOpen();
void OpenIrisCardAssembleWnd();
void CloseIrisCardAssembleWnd();
bool IsIrisCardAssembleWndOpen();
void OpenIrisCardExtensionResultWnd();
void CloseIrisCardExtensionResultWnd();
void OpenDemReinforceResultWnd();
void CloseDemReinforceResultWnd();
void OpenIrisCardAssembleResultWnd();
void CloseIrisCardAssembleResultWnd();
// Every material window and result window (logout, leaving the field).
void CloseMaterialWindows();
