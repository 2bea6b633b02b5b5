#pragma once
// The partner status window `CPartnerDetailWnd`: the summoned partner (the
// partner item worn in equipment place 18) with its name, picture, level,
// trust and rank, seventeen parameters and four descriptive rows, its meal
// timer and trust multiplier, the guidance points the player distributes
// over six guidance values (previewed by the server, committed when it
// accepts), the partner's weapon and costume, and the meal list of foods it
// may be fed automatically. Items dropped on it equip the partner or add a
// food; a double click or a drag away takes them off again. The caption
// button switches between the full and the compact view. One global window;
// main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/partner/partner_detail_values.h"
#include "windows/partner/partner_guidance.h"

inline constexpr int32_t kPartnerDetailWndId = 10600;
inline constexpr int32_t kPartnerDetailNameId = 10601;
inline constexpr int32_t kPartnerDetailTrustId = 10602;
inline constexpr int32_t kPartnerDetailFirstParamId = 10603;
inline constexpr int32_t kPartnerDetailFirstInfoId = 10620;
inline constexpr int32_t kPartnerDetailPenaltyId = 10624;
inline constexpr int32_t kPartnerDetailGrowthId = 10625;
inline constexpr int32_t kPartnerDetailFirstUpId = 10626;
inline constexpr int32_t kPartnerDetailFirstDownId = 10632;
inline constexpr int32_t kPartnerDetailOkId = 10638;
inline constexpr int32_t kPartnerDetailCancelId = 10639;
inline constexpr int32_t kPartnerDetailWeaponIconId = 10640;
inline constexpr int32_t kPartnerDetailCostumeIconId = 10641;
inline constexpr int32_t kPartnerDetailAutoMealId = 10642;
inline constexpr int32_t kPartnerDetailFirstFoodIconId = 10643;
inline constexpr int32_t kPartnerDetailFoodBarId = 11104;
inline constexpr int32_t kPartnerDetailFoodRows = 4;
// The caption button that switches the view.
inline constexpr int32_t kPartnerDetailViewButtonType = 9;

class CPartnerDetailWnd;

// The equipment and food icons: a double click or a drag away takes the
// weapon or costume off, or removes the food from the meal list; items
// dropped on them are handed to the window.
class CPartnerDetailIcon : public CItemIcon {
public:
    void Use() override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // The item id shown (0 for none).
    int32_t itemId = 0;
};

// The partner's picture: neither dragged nor right-clicked.
class CPartnerGraphicalIcon : public CItemIcon {
public:
    void Use() override {}
    int32_t OnMouse(uint32_t, int32_t, int32_t, uint64_t, int64_t) override { return 0; }
};

class CPartnerDetailWnd : public CCtrlDialog {
public:
    static CPartnerDetailWnd& Instance();
    ~CPartnerDetailWnd() override;

    // Closes the window and forgets everything the handlers gave it.
    void Reset();
    bool IsOpen() const { return IsCreated() != 0; }
    // Opens the window for the worn partner item (shownSerial).
    void Open();
    void Close();
    // A full refresh while open.
    void Refresh() { UpdateParams(false); }

    // Recomputes the shown values: a full refresh takes the partner record
    // again (a pending allocation stays); with the preview flag the server's
    // preview values (8573) are shown with the raised ones coloured.
    void UpdateParams(bool preview = false);
    // The server accepted the allocation: the record's guidance points and
    // values are the confirmed ones, nothing stays pending.
    void TakeGuidanceResult();
    // A new partner record: its guidance values replace the working ones.
    void ReloadGuidance();
    // The kind rows, the partner-info flags and the picture of the worn partner.
    void RefreshPartnerKind();
    void RefreshFoodList();
    void ApplyViewMode();

    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    // An owned item dropped on the window (target 0), an equipment icon (1)
    // or a food icon (2).
    void DropItem(int32_t serial, int32_t target);

    // What the tests and the gallery read.
    const std::u16string& ParamText(int32_t row) const;
    const vanta::CStatic& GuidanceValue(int32_t row) const { return guideValues_[static_cast<size_t>(row)]; }
    vanta::CButton& UpButton(int32_t row) { return upButtons_[static_cast<size_t>(row)]; }
    vanta::CButton& DownButton(int32_t row) { return downButtons_[static_cast<size_t>(row)]; }
    const vanta::CStatic& PointsLeftText() const { return growthValue_; }
    const vanta::CStatic& NameText() const { return name_; }
    const vanta::CStatic& LevelText() const { return levelValue_; }
    const vanta::CStatic& PenaltyText() const { return penalty_; }
    const vanta::CStatic& FoodName(int32_t row) const { return foodNames_[static_cast<size_t>(row)]; }
    const vanta::CStatic& FoodCount() const { return foodCount_; }
    CPartnerDetailIcon& EquipIcon(int32_t slot) { return equipIcons_[static_cast<size_t>(slot)]; }
    CPartnerDetailIcon& FoodIcon(int32_t row) { return foodIcons_[static_cast<size_t>(row)]; }
    bool FullView() const { return fullView_; }
    bool RidePartner() const { return ride_; }
    uint32_t PartnerInfoFlags() const { return infoFlags_; }
    PartnerRankPicture RankPicture() const { return rank_; }

    int32_t shownSerial = -1;      // the partner item shown
    bool autoMeal = false;         // automatic feeding (the foods: PartnerMealList)
    bool editing = false;          // an accepted allocation cleared the edit state
    int32_t paramUpdates = 0;
    PartnerGuidance guidance;      // the guidance points being distributed
    int32_t reloads = 0;
    // The server's preview of the allocation (8573): the three values, the
    // first fifteen 16-bit values and the four further ones (positions 17,
    // 18, 24 and 25).
    bool previewShown = false;
    std::array<uint32_t, 3> previewWords{};
    std::array<int16_t, 15> previewParams{};
    std::array<int16_t, 4> previewFurther{};

private:
    void CreateControls();
    void ShowParams(const PartnerParams& confirmed, bool preview);
    void ShowGuidance();
    void ShowEquipment(const PartnerParams& params);
    void ShowOwnValues();
    void ShowPenalty();
    PartnerParams PreviewParams(const PartnerParams& confirmed) const;
    void SendEquip(int32_t itemSerial, int32_t slot) const;
    void AddFood(int32_t itemId) const;
    void DrawGauge(int32_t x, int32_t y) const;
    std::array<bool, kPartnerGuidanceRows> HeldButtons(bool up);

    vanta::CStatic name_, levelLabel_, levelValue_, trustLabel_, penalty_;
    std::array<vanta::CStatic, 5> captions_;
    std::array<vanta::CStatic, kPartnerParamRows> paramLabels_, paramValues_;
    std::array<vanta::CStatic, 4> infoLabels_, infoValues_;
    vanta::CStatic timerLabel_, timerValue_, trustNumLabel_, trustNumValue_, growthLabel_, growthValue_;
    std::array<vanta::CStatic, kPartnerGuidanceRows> guideLabels_, guideValues_;
    std::array<vanta::CButton, kPartnerGuidanceRows> upButtons_, downButtons_;
    vanta::CButton ok_, cancel_;
    std::array<vanta::CStatic, 2> equipNames_;
    std::array<CPartnerDetailIcon, 2> equipIcons_;
    vanta::CStatic foodCheck_, foodCount_, foodMax_;
    std::array<CPartnerDetailIcon, kPartnerDetailFoodRows> foodIcons_;
    std::array<vanta::CStatic, kPartnerDetailFoodRows> foodNames_, foodNums_;
    vanta::CScrollBar foodBar_;
    vanta::CButton autoMealButton_;
    CPartnerGraphicalIcon picture_;

    PartnerParams confirmed_;
    std::u16string partnerName_;
    PartnerRankPicture rank_;
    bool ride_ = false;
    bool fullView_ = true;
    uint32_t infoFlags_ = 0;
    int32_t balloon_ = 0;
    int32_t trust_ = 0;
    int32_t fullHeight_ = 0;
    int32_t compactHeight_ = 0;
    int32_t foodScroll_ = 0;
    int32_t savedFoodScroll_ = 0;
    std::u16string tip_;
};

// Opens the window for a partner item (or refreshes and activates the open one).
void OpenPartnerDetailWnd(int32_t partnerSerial);
void ClosePartnerDetailWnd();
bool IsPartnerDetailWndOpen();
// "/ui_partner", the shortcut menu and the partner key: 1 when handled.
int32_t TogglePartnerDetailWnd();
// The own partner picked with the middle button: the worn partner's window
// opens, or the open one is refreshed and brought forward.
void OpenWornPartnerDetailWnd();
void ResetPartnerDetailWndPos();
// The handlers' refresh after an item change (counted for the tests).
void RefreshPartnerDetailWnd();
int32_t GetPartnerDetailRefreshes();
// The partner information and setting windows' refresh (counted).
void RefreshPartnerWindows();
int32_t GetPartnerWindowRefreshes();
void ResetPartnerDetailRecords();
// Empties the meal list, forgets the shown partner and switches automatic
// feeding off: the character manager's reset.
void ResetPartnerMealState();
// A partner item leaves equipment place 18 or another one is put there (the
// item manager's hook; the serial is the leaving partner while it still
// stands in the place, else the arriving one): the simple and custom AI
// windows, the action cube window opened to discard and the talk window
// close; the detail window closes when it shows the leaving partner, or a
// partner other than the arriving one.
void ClosePartnerWindowsForPlaceChange(uint32_t serial);
// The family's close routine, window routines, slash command and the item
// manager's partner-window hook.
void RegisterPartnerDetailWnd();
