#pragma once
// The DEM part switch window ("UI_DEMCUSTOM", opened by the server's 7810):
// the bag's parts of one of six part kinds in three rows (using a part's
// icon puts it on), the remove button for the worn part of the kind, the 28
// summed values of the five worn parts and the own character wearing them in
// a turning preview (window character 320005). Closing it sends 7811. One
// global window, main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/card/dem_part_switch_model.h"

class CDEMPartSwitchWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 6020, kLeftTurn = 6022, kRightTurn = 6023, kRemove = 6024;
    static constexpr int32_t kKindUp = 6025, kKindDown = 6026, kKindMenu = 6027, kKindName = 6028;
    static constexpr int32_t kFirstName = 6029, kFirstLevelLabel = 6032, kFirstLevel = 6035, kFirstIcon = 6038;
    static constexpr int32_t kScrollBar = 6041, kMenuAnswer = 6042, kFirstNoPartLeft = 6048, kFirstNoPartRight = 6051;
    static constexpr int32_t kFirstNameTip = 6054;
    static constexpr int32_t kRows = 3;
    static CDEMPartSwitchWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    int32_t Update() override;
    void DrawAlt() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

    // The lists rebuilt from the bags, the rows refilled and the totals
    // summed again (an equip answer, a changed bag).
    void RebuildFromItems();
    void SelectKind(int32_t kind);
    void Scroll(int32_t position);

    int32_t Kind() const { return kind_; }
    int32_t ScrollPosition() const { return position_; }
    const DemPartLists& Lists() const { return lists_; }
    std::u16string RowName(int32_t row) const;
    std::u16string RowLevel(int32_t row) const;
    uint32_t RowLevelColour(int32_t row) const { return levels_[static_cast<size_t>(row)].textColour; }
    bool RowIconShown(int32_t row) const { return icons_[static_cast<size_t>(row)].IsVisible(); }
    bool RowNoPartShown(int32_t row) const { return noPartLeft_[static_cast<size_t>(row)].IsVisible(); }
    CItemIcon& RowIcon(int32_t row) { return icons_[static_cast<size_t>(row)]; }
    std::u16string KindName() const;
    std::u16string TotalText(int32_t value) const;
    std::u16string TotalLabel(int32_t value) const;
    const vanta::CButton& RemoveButton() const { return remove_; }
    bool KindMenuOpen() const { return menuOpen_; }

private:
    void Refresh();
    void ClearRows();
    void FillRows();
    void UpdateRemoveButton();
    void ShowTotals();
    void ShowKindName();
    void ToggleKindMenu();
    void AimCamera();

    DemPartLists lists_;
    int32_t kind_ = 0;
    int32_t position_ = 0;
    std::array<CItemIcon, kRows> icons_{};
    std::array<vanta::CStatic, kRows> names_{}, levelLabels_{}, levels_{};
    std::array<vanta::CPicBox, kRows> noPartLeft_{}, noPartRight_{};
    std::array<vanta::CStatic, kDemPartTotals> totalLabels_{}, totals_{};
    vanta::CButton left_, right_, remove_, kindUp_, kindDown_, kindMenu_;
    vanta::CStatic kindName_;
    vanta::CScrollBar bar_;
    vanta::Rect preview_{};
    std::unique_ptr<CTextureFile> background_;
    std::vector<PopupMenuItem> menuItems_;
    bool menuOpen_ = false;
};

void OpenDemPartSwitchWnd();
void CloseDemPartSwitchWnd();
bool IsDemPartSwitchWndOpen();
