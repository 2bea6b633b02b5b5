#pragma once
// The partner catalogue `CPartnerCatalogWindow`, a tool for checking partner
// data: the partners of the partner table (searched by name), the chosen one
// turning in a 3D preview with its action cubes and base information, and
// its parameters simulated for a level, reliance, form and six allotted
// status values from the tables of a data folder on disk. One global
// window; main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "field/camera.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/partner/partner_param_sim.h"

struct PartnerTableRow;

inline constexpr int32_t kPartnerCatalogWndId = 210;
inline constexpr int32_t kPartnerCatalogSearchId = 17501;
inline constexpr int32_t kPartnerCatalogPathId = 17502;
inline constexpr int32_t kPartnerCatalogBrowseId = 17503;
inline constexpr int32_t kPartnerCatalogCamFirstId = 17504;
inline constexpr int32_t kPartnerCatalogCamResetId = 17510;
inline constexpr int32_t kPartnerCatalogLevelId = 17511;
inline constexpr int32_t kPartnerCatalogRelianceId = 17512;
inline constexpr int32_t kPartnerCatalogFormId = 17513;
inline constexpr int32_t kPartnerCatalogLevelButtonId = 17514;
inline constexpr int32_t kPartnerCatalogRelianceButtonId = 17515;
inline constexpr int32_t kPartnerCatalogFormButtonId = 17516;
inline constexpr int32_t kPartnerCatalogFirstUpId = 17517;
inline constexpr int32_t kPartnerCatalogFirstDownId = 17523;
inline constexpr int32_t kPartnerCatalogFirstCubeId = 17530;
inline constexpr int32_t kPartnerCatalogCubeRows = 5;
inline constexpr int32_t kPartnerCatalogParamRows = 17;
inline constexpr int32_t kPartnerCatalogExtraRows = 7;
inline constexpr int32_t kPartnerCatalogInfoRows = 7;
// The popup of the reliance colours answers with this id.
inline constexpr int32_t kPartnerCatalogPopupId = 10;
// The Enter key of a catalogue edit arrives as a command of the edit's id plus this.
inline constexpr int32_t kPartnerCatalogEnterBase = 0x1000000;

class CPartnerCatalogWindow : public CCtrlDialog {
public:
    // An edit line whose Enter key tells the window first.
    class CPartnerCatalogEdit : public vanta::CEdit {
    public:
        int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    };

    static CPartnerCatalogWindow& Instance();
    ~CPartnerCatalogWindow() override;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    void BrowseDataFolder();
    void ResetPreviewCamera();
    void ToggleColorPopup();
    // Reads the folder's tables (kept as the data folder) and fills the list.
    void LoadDataFolder(const std::u16string& folder);
    void FillPartnerList();
    void FillCubeList();
    void ShowCubes();
    void ShowPreview();
    void ChangeStatusPoint(int32_t index, int32_t delta);
    void Recalculate();
    // The reliance colour chosen (0..9).
    void SetReliance(int32_t index);

    // What the tests and the gallery read.
    const PartnerTableRow* Selected() const { return selected_; }
    const std::vector<const PartnerTableRow*>& Rows() const { return rows_; }
    const std::vector<int32_t>& Cubes() const { return cubes_; }
    const PartnerStatusAllotment& Allotment() const { return allotment_; }
    std::u16string ParamText(int32_t row) const;
    std::u16string ExtraText(int32_t row) const;
    std::u16string InfoText(int32_t row) const;
    std::u16string CubeName(int32_t row) const;
    vanta::CListBox& List() { return list_; }
    CPartnerCatalogEdit& SearchEdit() { return search_; }
    CPartnerCatalogEdit& LevelEdit() { return level_; }
    CPartnerCatalogEdit& PathEdit() { return path_; }
    const vanta::CEdit& RelianceEdit() const { return reliance_; }
    const vanta::CEdit& FormEdit() const { return form_; }
    vanta::CButton& UpButton(int32_t i) { return ups_[static_cast<size_t>(i)]; }
    vanta::CButton& DownButton(int32_t i) { return downs_[static_cast<size_t>(i)]; }
    vanta::CButton& CameraButton(int32_t i) { return cameraButtons_[static_cast<size_t>(i)]; }
    const vanta::CStatic& PoolText() const { return pool_; }
    const vanta::CStatic& StatusValue(int32_t i) const { return statusValues_[static_cast<size_t>(i)]; }
    vanta::CScrollBar& CubeBar() { return cubeBar_; }
    CCamera& PreviewCamera() { return camera_; }
    // The preview area on the desktop.
    vanta::Rect AbsPreview() const;
    bool PopupOpen() const { return popupOpen_; }
    bool Transformed() const { return transformed_; }
    int32_t RelianceIndex() const { return relianceIndex_; }
    // The data folder kept for the whole run.
    static std::u16string& DataFolder();

private:
    void CreateControls();
    // The preview slot's target, camera and window character; false without one.
    bool AttachPreview();
    void KeepPreview();
    void ShowStatus();
    void ShowResult(const PartnerSimResult& result, bool noKind);
    void ClosePopup();
    std::array<bool, 6> HeldStatusButtons(bool up) const;
    bool UnderCursor(const platform::Point& cursor);

    std::vector<const PartnerTableRow*> rows_;
    const PartnerTableRow* selected_ = nullptr;
    std::vector<int32_t> cubes_;
    int32_t shownSelection_ = -1;
    int32_t shownListTop_ = 0;
    int32_t shownListBar_ = 0;
    int32_t shownCubeScroll_ = 0;
    PartnerStatusAllotment allotment_;
    int32_t relianceIndex_ = 0;
    bool transformed_ = false;
    bool popupOpen_ = false;
    std::array<std::u16string, 10> popupTexts_;
    std::array<PopupMenuItem, 11> popupItems_{};
    CCamera camera_;
    bool dragging_ = false;

    vanta::Rect previewRect_{};
    vanta::Rect lineRect_{};
    std::array<vanta::CButton, 7> cameraButtons_;
    vanta::CPicBox comment_;
    vanta::CListBox list_;
    vanta::CScrollBar listBar_;
    CPartnerCatalogEdit search_;
    vanta::CStatic pathLabel_;
    CPartnerCatalogEdit path_;
    vanta::CButton browse_;
    std::array<vanta::CStatic, 3> tags_;
    CPartnerCatalogEdit level_;
    CPartnerCatalogEdit reliance_;
    CPartnerCatalogEdit form_;
    vanta::CButton levelButton_, relianceButton_, formButton_;
    vanta::CStatic growth_, pool_;
    std::array<vanta::CStatic, 6> statusLabels_, statusValues_;
    std::array<vanta::CButton, 6> ups_, downs_;
    std::array<vanta::CStatic, kPartnerCatalogInfoRows> infoLabels_, infoValues_;
    vanta::CStatic paramTag_;
    std::array<vanta::CStatic, kPartnerCatalogParamRows> paramLabels_, paramValues_;
    std::array<vanta::CStatic, kPartnerCatalogExtraRows> extraLabels_, extraValues_;
    std::array<CItemIcon, kPartnerCatalogCubeRows> cubeIcons_;
    std::array<vanta::CStatic, kPartnerCatalogCubeRows> cubeNames_;
    vanta::CScrollBar cubeBar_;
};

// Opens the catalogue (or activates the open one).
void OpenPartnerCatalogWindow();
// The close-all routines' step: destroys the window when created.
void ClosePartnerCatalogWindow();
bool IsPartnerCatalogWindowOpen();
// The close routines and the window action "OpenPartnerCatalogWindow".
void RegisterPartnerCatalogWindow();
