#pragma once
// The partner AI custom setting window `CAICustomSettingWnd`: the program
// of the partner worn in equipment place 18, two sets of ten rules (one tab
// each; the second only when the partner has it), each rule a condition
// cube and an action cube with a value, a target and seconds. Five rule
// rows show the set; cubes come from the palette of the cubes the partner
// owns (four categories) by drag and drop, move between rules the same way
// and leave a rule when dropped outside the rows. Saving sends the set; the
// partner record keeps it when the server accepts. One global window; main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chara/partner_tables.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/pic_box9.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/partner/partner_ai_rules.h"

inline constexpr int32_t kAICustomWndId = 10000;
inline constexpr int32_t kAICustomTabsId = 10001;
inline constexpr int32_t kAICustomRevertId = 10002;
inline constexpr int32_t kAICustomDefaultsId = 10003;
inline constexpr int32_t kAICustomSaveId = 10004;
inline constexpr int32_t kAICustomCategoryButtonId = 10005;
inline constexpr int32_t kAICustomSimpleButtonId = 10006;
inline constexpr int32_t kAICustomFirstPaletteIconId = 10007;
inline constexpr int32_t kAICustomSlotBarId = 10015;
inline constexpr int32_t kAICustomFirstConditionIconId = 10016;
inline constexpr int32_t kAICustomFirstActionIconId = 10021;
inline constexpr int32_t kAICustomFirstUpId = 10026;
inline constexpr int32_t kAICustomFirstDownId = 10031;
inline constexpr int32_t kAICustomFirstSwitchId = 10036;
inline constexpr int32_t kAICustomFirstConditionNameId = 10041;
inline constexpr int32_t kAICustomFirstActionNameId = 10046;
inline constexpr int32_t kAICustomFirstPaletteNameId = 10051;
inline constexpr int32_t kAICustomFirstSecondsEditId = 10057;
inline constexpr int32_t kAICustomFirstValueEditId = 10062;
inline constexpr int32_t kAICustomFirstTargetDownId = 10067;
inline constexpr int32_t kAICustomFirstTargetUpId = 10072;
inline constexpr int32_t kAICustomWarningAnswerId = 10080;
inline constexpr int32_t kAICustomRows = 5;
inline constexpr int32_t kAICustomPaletteIcons = 7;
inline constexpr int32_t kAICustomRowStep = 44;
inline constexpr int32_t kAICustomPaletteStep = 50;

class CAICustomSettingWnd;

// A cube icon of the window: a rule's condition or action, or a palette
// entry. It keeps the slot index (rows) or the list index (palette); a drop
// hands the window its id and number; a double click empties a rule's
// cell; a right click opens the cube's information.
class CActcubeIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // Shows the cube's item (serial -1), or nothing.
    void ShowCube(int32_t itemId);
    int32_t number = 0;
};

class CAICustomSettingWnd : public CCtrlDialog {
public:
    static CAICustomSettingWnd& Instance();
    ~CAICustomSettingWnd() override;

    bool IsOpen() const { return IsCreated() != 0; }
    void Reset();

    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    // The rows and the palette.
    void RefreshRows();
    void RefreshAll();
    void RefreshAfterData();
    void SelectCubeCategory(int32_t category);
    void RefillPalette();
    void CommitEdits();
    void MoveSlot(int32_t row, bool down);
    void ClearSlotCube(int32_t row, bool action);
    // Whether the partner may use the cube of the item (kind 0 condition, 1 action).
    bool CanUseCube(const ItemMasterRecord* item, int32_t kind, int32_t* error) const;
    void RemoveLostCube(int16_t cubeId);
    // A cube icon was dropped at the screen point (source id, kept number).
    void DropCube(int32_t sourceId, int32_t number, int32_t screenX, int32_t screenY);

    // The drop-downs: mode 0 the cube category, 1 the simple mode.
    void ToggleDropDown(int32_t mode);
    void SetDropDownValue(int32_t value);
    void ApplySimpleMode();
    void UpdateDescription();

    // Saving: asks first when a rule's target does not suit its skill.
    void Save();
    void SendSave();
    // The server kept the set that went out: the record and the saved copy take it.
    void OnSaveAccepted();
    void OnSaveRefused();
    bool SavePending() const { return pendingSet_ >= 0; }
    // The second set became available (8596).
    void EnableSecondSet();

    // What the tests and the gallery read.
    int32_t CurrentSet() const { return currentSet_; }
    const PartnerAISet& Working(int32_t set) const { return working_[static_cast<size_t>(set & 1)]; }
    const PartnerAISet& Saved(int32_t set) const { return saved_[static_cast<size_t>(set & 1)]; }
    int32_t Usable(int32_t set) const { return usable_[static_cast<size_t>(set & 1)]; }
    int32_t RowScroll() const { return rowScroll_; }
    int32_t PaletteCategory() const { return category_; }
    int32_t PaletteScroll() const { return paletteScroll_; }
    bool LostCube() const { return lostCube_; }
    int32_t PartnerSerial() const { return partnerSerial_; }
    bool DropDownOpen() const { return dropOpen_; }
    const CTextButton& Header(int32_t column) const { return headers_[static_cast<size_t>(column)]; }
    int32_t DropDownMode() const { return dropMode_; }
    std::u16string DescriptionText() const;
    std::u16string SimpleModeText() const;
    std::u16string CategoryText() const;
    CActcubeIcon& PaletteIcon(int32_t i) { return palette_[static_cast<size_t>(i)].icon; }
    const vanta::CStatic& PaletteName(int32_t i) const { return palette_[static_cast<size_t>(i)].name; }
    CActcubeIcon& ConditionIcon(int32_t row) { return rows_[static_cast<size_t>(row)].condition; }
    CActcubeIcon& ActionIcon(int32_t row) { return rows_[static_cast<size_t>(row)].action; }
    vanta::CButton& SwitchButton(int32_t row) { return rows_[static_cast<size_t>(row)].onSwitch; }
    vanta::CButton& UpButton(int32_t row) { return rows_[static_cast<size_t>(row)].up; }
    vanta::CButton& DownButton(int32_t row) { return rows_[static_cast<size_t>(row)].down; }
    CNumEdit& ValueEdit(int32_t row) { return rows_[static_cast<size_t>(row)].valueEdit; }
    CNumEdit& SecondsEdit(int32_t row) { return rows_[static_cast<size_t>(row)].secondsEdit; }
    const vanta::CStatic& TargetLabel(int32_t row) const { return rows_[static_cast<size_t>(row)].target; }
    const vanta::CStatic& TermsLabel(int32_t row) const { return rows_[static_cast<size_t>(row)].terms; }
    const CPicBoxAlpha& WarningMark(int32_t row) const { return rows_[static_cast<size_t>(row)].warning; }
    vanta::CTabCtrl& Tabs() { return tabs_; }
    vanta::CScrollBar& SlotBar() { return slotBar_; }
    vanta::CScrollBar& PaletteBar() { return paletteBar_; }
    int32_t CachedValue(int32_t row) const { return rows_[static_cast<size_t>(row)].cachedValue; }
    int32_t CachedSeconds(int32_t row) const { return rows_[static_cast<size_t>(row)].cachedSeconds; }

private:
    struct Row {
        vanta::CStatic label, conditionName, actionName, terms, target, secondsUnit;
        vanta::CButton up, down, targetDown, targetUp, onSwitch;
        CActcubeIcon condition, action;
        CNumEdit valueEdit, secondsEdit;
        CPicBoxAlpha warning;  // the blinking warning mark
        int32_t cachedValue = 0;
        int32_t cachedSeconds = 0;
        bool conditionEditable = false;
        bool actionFound = false;
    };
    struct PaletteEntry {
        CActcubeIcon icon;
        vanta::CStatic name;
    };

    void CreateControls();
    void CreateRow(int32_t r);
    void ShowSwitchImages(int32_t row);
    void TrackNumberEdits();
    void ChangeTab();
    void Blink(float seconds);
    void ScrollWithWheel();
    void ClosePopup();
    // The row whose condition or action cell holds the screen point, or -1.
    int32_t RowAt(int32_t screenX, int32_t screenY) const;
    PartnerAISet& Current() { return working_[static_cast<size_t>(currentSet_ & 1)]; }

    CMsgBoxAnswerRelay relay_;
    std::array<vanta::CStatic, 3> captions_;
    vanta::CScrollBar slotBar_, paletteBar_, descriptionBar_;
    vanta::CTabCtrl tabs_;
    vanta::CButton revert_, defaults_, save_, categoryButton_, simpleButton_;
    std::array<CTextButton, 7> headers_;
    std::array<Row, kAICustomRows> rows_;
    std::array<PaletteEntry, kAICustomPaletteIcons> palette_;
    vanta::CStatic categoryLabel_, simpleLabel_, description_;

    int32_t currentSet_ = 0;
    std::array<PartnerAISet, 2> working_{};
    std::array<PartnerAISet, 2> saved_{};
    std::array<int32_t, 2> usable_{kAISlots, kAISlots};
    int32_t partnerSerial_ = -1;
    PartnerAISet pending_{};
    int32_t pendingSet_ = -1;
    int32_t rowScroll_ = 0;
    int32_t category_ = 0;
    int32_t paletteScroll_ = 0;
    bool dropOpen_ = false;
    int32_t dropMode_ = -1;
    std::vector<std::u16string> dropTexts_;
    std::vector<PopupMenuItem> dropItems_;
    int32_t focusTracker_ = -1;
    bool lostCube_ = false;
    float blinkPhase_ = 0;
    int32_t blinkDirection_ = 0;
    int32_t descriptionScroll_ = 0;
    std::u16string descriptionSource_;
    std::u16string tip_;
};

// "/ui_custom_ai", the shortcut menu and the right-click menu: asks the
// server for the worn partner's AI data; 0 when no partner is worn.
int32_t ToggleAICustomSettingWnd();
// The AI data arrived (8579): opens the window or activates the open one.
void OpenAICustomSettingWnd();
void CloseAICustomSettingWnd();
bool IsAICustomSettingWndOpen();
void ResetAICustomSettingWndPos();
// The family's close routine, window actions and slash command.
void RegisterAICustomSettingWnd();
