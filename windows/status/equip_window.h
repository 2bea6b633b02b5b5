#pragma once
// The equipment window ("EquipWin", layout "UI_EQUIP"): the fourteen worn
// places of the item manager as item icons, equipping by a drop from the
// inventory, taking off by a double click or a drag back; in its extended
// style a 3D preview of the own character (window character 320015 in the
// equipment preview target), the weapon and armour element rows and the
// emotion, sign-board and look-change buttons. A DEM player's window is
// taller: the six part icons of its extra slots, the three ride indicators
// and a second preview of the character in its second form (window
// character 320016). Opened by the menu, the tool bar, "/ui_equip" and the
// default windows; one global window, main thread.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/status/equip_places.h"

constexpr int32_t kEquipWindowId = 56;
constexpr int32_t kEquipEmotionButtonId = 6510;
constexpr int32_t kEquipSignButtonId = 6511;
constexpr int32_t kEquipRideButtonId = 6507;
constexpr int32_t kEquipResetButtonId = 6512;      // 6513: the form preview's
constexpr int32_t kEquipMotionButtonId = 6514;     // 6515: the form preview's
constexpr int32_t kEquipZoomInButtonId = 6516;     // 6518: the form preview's
constexpr int32_t kEquipZoomOutButtonId = 6517;    // 6519: the form preview's
constexpr int32_t kEquipSignEditId = 6520;
constexpr int32_t kEquipSignRemoveId = 6521;
constexpr int32_t kEquipLookChangeButtonId = 6525;
constexpr int32_t kEquipAnotherBookButtonId = 6526;
constexpr int32_t kEquipTransButtonId = 6527;

// One place icon.
class CEquipIcon : public CItemIcon {
public:
    void Draw() override;
    void DrawPicture(const vanta::Rect& rect) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    // Shows the view's item (or nothing), its count and whether it drags.
    void Show(const EquipIconView& view);
    // The skin of the icon's state.
    void ApplySkin();
    std::u16string PlaceToolTip() const;

    EquipIconView view;
    EquipIconSkins skins;
    int32_t state = 0;
    bool useSkinA = true;
};

// One DEM part icon (place bytes 10..15): shows an extra slot or the arms'
// mirror; it is neither dragged out nor used, and an inventory item dropped
// on it is handed to the window, which equips it.
class CDEMEquipIcon : public CItemIcon {
public:
    void DrawPicture(const vanta::Rect& rect) override;
    void OnDrop(int32_t, int32_t, vanta::CCtrlBase*) override {}
    void Use() override {}
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    void Show(const EquipIconView& view);
    std::u16string PartToolTip() const;

    EquipIconView view;
    int32_t skinA = -1;
    int32_t skinB = -1;
    bool useSkinA = true;
};

// Effect handles of the highlights, all none.
template <size_t N>
constexpr std::array<int32_t, N> EquipNoHighlights() {
    std::array<int32_t, N> none{};
    none.fill(-1);
    return none;
}

class CEquipWindow : public CCtrlDialog {
public:
    static constexpr int32_t kExtraWidth = 210;
    static constexpr int32_t kCompactCut = 38;
    static constexpr const char* kPetPlacePicture = "10000002p.tga";

    static CEquipWindow& Instance();
    ~CEquipWindow() override;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    void DrawAlt() override { Draw(); }
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    // The wheel over the preview zooms it (screen coordinates).
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    // Whether the right button turns a preview figure (the field's camera holds still meanwhile).
    bool TurningPreview() const { return rotating_; }
    int32_t OnButtonIcon(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnMoveEnd() override;

    // mask: bit (p - 2) for place p, -1 all.
    void UpdateSlotStates(int32_t mask);
    // mask: bit i for extra slot i, -1 all (a DEM player's window only).
    void UpdateItemIcons(int32_t mask);
    void SetStyle(int32_t style, int32_t keepRightEdge);
    int32_t Style() const { return style_; }
    void UpdateElementValues();
    void UpdateExtraButtons();
    void RefreshPreview();
    void RefreshFormPreview();
    void SetPetPlacePicture(bool show);
    // Which side of the status sheet the window docks on (0 none, 1 its
    // left, 2 its right), told to the sheet; the docked mark.
    void UpdateStatusDock();
    void SetStatusDocked(bool docked) { statusDocked_ = docked; }
    bool StatusDocked() const { return statusDocked_; }
    const std::string& GetPetPlacePicture() const { return petPlacePicture_; }

    // Mouse wheel steps over the preview change the zoom by the frame time
    // x 5 per step (d / 120); zoom buttons by the frame time x 3.
    static float WheelZoomChange(int32_t delta, float seconds) { return seconds * 5.0f * static_cast<float>(delta / 120); }

    const CEquipIcon& Icon(int32_t index) const { return places_[static_cast<size_t>(index)]; }
    CEquipIcon& Icon(int32_t index) { return places_[static_cast<size_t>(index)]; }
    const vanta::CStatic& WeaponValue(int32_t i) const { return weaponValues_[static_cast<size_t>(i)]; }
    const vanta::CStatic& ArmourValue(int32_t i) const { return armourValues_[static_cast<size_t>(i)]; }
    int32_t MotionIndex(int32_t preview = 0) const { return motionIndex_[static_cast<size_t>(preview & 1)]; }
    vanta::Rect PreviewRect(int32_t preview = 0) const;
    bool IsDem() const { return isDem_; }
    const CDEMEquipIcon& Part(int32_t index) const { return parts_[static_cast<size_t>(index)]; }
    CDEMEquipIcon& Part(int32_t index) { return parts_[static_cast<size_t>(index)]; }
    const vanta::CButton& RideButton(int32_t k) const { return rideButtons_[static_cast<size_t>(k)]; }
    const vanta::CStatic& FormLabel(int32_t i) const { return formLabels_[static_cast<size_t>(i)]; }
    // The ride indicator's window tooltip (keys 1..3), empty for other keys.
    std::u16string WindowToolTip(int32_t key) const;
    // The partner equipment change's mark on a place icon or a part icon.
    bool PlaceHighlighted(int32_t icon) const { return placeEffects_[static_cast<size_t>(icon)] >= 0; }
    bool PartHighlighted(int32_t icon) const { return partEffects_[static_cast<size_t>(icon)] >= 0; }

private:
    void CreatePlaceIcons();
    void CreateButtons();
    void CreateElementPanel();
    void CreatePreview();
    void CreatePreviewControls(int32_t preview);
    void CreateDemControls();
    void ApplyLayout();
    void MoveDemControls();
    void PlayPreviewMotion(int32_t preview);
    // The preview (0, 1 the form preview) under a screen point, -1 none.
    int32_t PreviewAt(int32_t screenX, int32_t screenY) const;
    // The partner equipment change marks: the row the partner place's item
    // names (false without one, or while the option hides the marks), and
    // the marks it puts on the places and on the DEM parts.
    bool PartnerChange(PartnerChangeRow* row) const;
    void HighlightPartnerPlaces();
    void HighlightPartnerParts();
    void StopHighlights();
    void DrawHighlights();

    std::array<CEquipIcon, kEquipIconCount> places_;
    std::array<vanta::Point, kEquipIconCount> layoutPos_{};
    vanta::CButton emotionButton_, signButton_, lookChangeButton_, transButton_, anotherBookButton_;
    std::array<vanta::CButton, 2> resetButtons_, motionButtons_, zoomIns_, zoomOuts_;
    std::array<vanta::CPicBox, 2> commentPics_;
    std::array<CDEMEquipIcon, kDemPartIconCount> parts_;
    std::array<vanta::CButton, 3> rideButtons_;
    std::array<vanta::CStatic, 2> formLabels_;
    std::array<vanta::Rect, kDemPartIconCount> partPos_{};
    std::array<int32_t, kEquipIconCount> placeEffects_ = EquipNoHighlights<kEquipIconCount>();
    std::array<int32_t, kDemPartIconCount> partEffects_ = EquipNoHighlights<kDemPartIconCount>();
    std::array<vanta::Rect, 3> ridePos_{};
    std::array<vanta::Rect, 2> formLabelPos_{};
    vanta::CStatic elementTitle_;
    std::array<vanta::CStatic, 2> rowLabels_;
    std::array<vanta::CStatic, 7> weaponValues_;
    std::array<vanta::CStatic, 7> armourValues_;
    std::array<vanta::CPicBox, 7> elementPics_;
    int32_t baseWidth_ = 0;
    int32_t baseHeight_ = 0;
    int32_t extraWidth_ = 0;
    int32_t extraHeight_ = 0;
    int32_t style_ = 0;
    bool isDem_ = false;
    std::array<int32_t, 2> motionIndex_{};
    bool statusDocked_ = false;
    // The end of a preview turn: the field's camera takes the right button again.
    void EndPreviewTurn();
    bool rotating_ = false;
    int32_t dragPreview_ = 0;
    std::string petPlacePicture_;
};

void OpenEquipWindow();
void CloseEquipWindow();
void ToggleEquipWindow();
bool IsEquipWindowOpen();
void ResetEquipWindowPos();
void SetEquipWindowPos(int32_t x, int32_t y);
void SetEquipWindowStyle(int32_t style);
void SaveEquipWindowState();
// The open window's place icons and states again (after item, possession,
// weapon or option changes), and its extra buttons (in-use mode, race rank).
void RefreshEquipWindowSlots();
void UpdateEquipWindowExtraButtons();

// Registers the window's routines by name, its close entry and hooks.
void RegisterEquipWindow();
