#pragma once
// The mannequin option window ("UI_MANNEQUINEX_WND", opened modal from the
// dress-up window's option button): the player spends one of their items to
// register an extra look option (face, hair, hair colour, motion, emotion)
// at a position of the store's shared pools. The left preview (window slot
// 7) wears the option the selected item offers, the right one (slot 8) the
// option the selected pool position holds, both on the dress-up window's
// working look. The server's answer closes it (7243 .. 7251). Main thread
// only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/mannequin_store.h"
#include "ui/framework/client_list_box.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/appearance/window_preview.h"

inline constexpr int32_t kMannequinExCommand = 17150;
inline constexpr int32_t kMannequinExZoomFirst = 17151;  // 17151 + 2s in, 17152 + 2s out
inline constexpr int32_t kMannequinExRow0Left = 17155;
inline constexpr int32_t kMannequinExRow0Right = 17156;
inline constexpr int32_t kMannequinExRow1Left = 17157;
inline constexpr int32_t kMannequinExRow1Right = 17158;
inline constexpr int32_t kMannequinExAnswer = 17159;
inline constexpr int32_t kMannequinExItemList = 17060;
inline constexpr int32_t kMannequinExPoolList = 17061;
inline constexpr int32_t kMannequinExFirstPreviewSlot = 7;

namespace mannequin {

enum OptionTab : int32_t { kOptionFace = 0, kOptionHair = 1, kOptionHairColour = 2, kOptionMotion = 3, kOptionEmotion = 4 };

// What the selected item offers on a tab: options (face ids, hair groups,
// motions, emotions), each with its variants (eye faces, hair variants).
struct OptionChoice {
    int32_t value = 0;                             // face, motion, emotion or hair colour
    std::vector<MannequinHairOption> hairVariants;  // the hair tab
    std::vector<int32_t> eyeFaces;                  // the face tab
};

// Whether an item of the bag is listed on the tab.
bool ListsOnOptionTab(const ItemRecord& item, int32_t tab);
// The options an item offers on the tab, in table order.
std::vector<OptionChoice> OptionsOfItem(int32_t itemId, int32_t tab);
// The line of one pool position on the tab ("-" for an empty or unknown one).
std::u16string PoolLine(const MannequinPools& pools, int32_t tab, int32_t position, int32_t sex);
// The first pool position reading "-", or -1 when the pool is full.
int32_t FirstFreePoolPosition(const MannequinPools& pools, int32_t tab, int32_t sex);

}  // namespace mannequin

class CMannequinExWindow : public CCtrlDialog {
public:
    static CMannequinExWindow& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    void SetSlot(int32_t slot) { slot_ = slot; }
    // The items of the tab's kind listed again, the first selected.
    void BuildItemList();
    void FillPoolList();
    void OnItemSelected();
    // The confirmed registration: the tab's message; false when nothing was sent.
    bool SendOption();

    int32_t Tab() const { return tab_; }
    const std::vector<int32_t>& ItemSerials() const { return serials_; }
    const std::vector<mannequin::OptionChoice>& Options() const { return options_; }
    int32_t OptionIndex() const { return option_; }
    int32_t VariantIndex() const { return variant_; }
    int32_t PoolPosition() const { return poolList_.GetCurSel(); }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CStatic& Value(int32_t row) const { return values_[static_cast<size_t>(row)]; }
    const vanta::CStatic& SexWarning(int32_t side) const { return sexWarnings_[static_cast<size_t>(side)]; }
    const vanta::CStatic& HairNote() const { return hairNote_; }
    CToolListBox& ItemList() { return itemList_; }
    CToolListBox& PoolList() { return poolList_; }
    vanta::CTabCtrl& TabStrip() { return tabStrip_; }

private:
    void ShowRows();
    void StepOption(int32_t delta);
    void StepVariant(int32_t delta);
    void UpdatePreview(int32_t side);
    const ItemRecord* SelectedItem() const;

    std::array<WindowPreview, 2> previews_;
    std::array<vanta::CButton, 2> zoomIn_, zoomOut_;
    std::array<vanta::CStatic, 2> titles_, sexWarnings_;
    CTabCtrl2 tabStrip_;
    CToolListBox itemList_, poolList_;
    vanta::CScrollBar itemBar_, poolBar_;
    std::array<vanta::CStatic, 2> tags_, values_;
    std::array<vanta::CButton, 2> left_, right_;
    vanta::CStatic hairNote_, warning_;
    vanta::CButton ok_, cancel_;
    CMsgBoxAnswerRelay relay_;

    int32_t slot_ = 0;
    int32_t tab_ = 0;
    std::vector<int32_t> serials_;
    std::vector<mannequin::OptionChoice> options_;
    int32_t option_ = 0, variant_ = 0;
    int32_t lastItemSel_ = -1, lastPoolSel_ = -1, lastItemBar_ = 0, lastPoolBar_ = 0;
};

void OpenMannequinExWindow(int32_t slot);
void CloseMannequinExWindow();
bool IsMannequinExWindowOpen();
void RegisterMannequinExWindow();
