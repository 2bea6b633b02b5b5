#pragma once
// The mannequin dress-up window ("UI_MANNEQUIN_WND", opened by the server's
// 7236 for one slot): fourteen equipment place icons, a page of the player's
// items that may be put on, a live preview of the dressed figure (window
// slot 1), four look tabs (base, face, hair, race privileges), the pose
// motions and a speech text. It edits a working copy of the slot's look and
// outfit; OK sends the whole result (7238) and the server's answer (7239)
// commits it; every closing tells the server (7237). Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "game/mannequin_store.h"
#include "ui/framework/client_list_box.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/appearance/mannequin_look_tabs.h"
#include "windows/appearance/mannequin_outfit.h"
#include "windows/appearance/window_preview.h"

inline constexpr int32_t kMannequinCommand = 17000;
inline constexpr int32_t kMannequinZoomIn = 17001;
inline constexpr int32_t kMannequinZoomOut = 17002;
inline constexpr int32_t kMannequinReset = 17003;
inline constexpr int32_t kMannequinComment = 17005;
inline constexpr int32_t kMannequinSelectFirst = 17006;  // 17006 + 2 row left, 17007 + 2 row right
inline constexpr int32_t kMannequinEx = 17014;
inline constexpr int32_t kMannequinList = 17020;
inline constexpr int32_t kMannequinResetAnswer = 17021;
inline constexpr int32_t kMannequinOkAnswer = 17022;
inline constexpr int32_t kMannequinCancelAnswer = 17023;
inline constexpr int32_t kMannequinMotionIconId = 17024;
inline constexpr int32_t kMannequinHaveIconId = 17025;
inline constexpr int32_t kMannequinPlaceIconId = 17026;
inline constexpr int32_t kMannequinPreviewSlot = 1;
inline constexpr int32_t kMannequinMotionIcons = 21;
inline constexpr int32_t kMannequinHaveIcons = 50;

class CMannequinWindow : public CCtrlDialog {
public:
    // A place icon: a drag onto anything or a double click takes it off.
    // An icon dropped on it goes to the linked control when one is set (the
    // window: a bag item dropped on a place is put on).
    class CMannequinIcon : public CItemIcon {
    public:
        void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
        void Use() override;
        int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
        int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
        int32_t place = 0;
        int32_t shadowSource = -1;  // 0..13: shows that place's item as a shadow
        vanta::CCtrlBase* linked = nullptr;
    };
    // A candidate icon: dropped on a place icon or double clicked, it is put on.
    class CHaveItemIcon : public CItemIcon {
    public:
        void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
        void Use() override;
    };
    // A pose icon: a double click chooses the pose.
    class CMannequinMotionIcon : public CEmotionIcon {
    public:
        void Use() override;
        int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
        int32_t motion = 0;
    };

    static CMannequinWindow& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;
    void OnCancel() override;

    void SetSlot(int32_t slot) { slot_ = slot; }
    int32_t Slot() const { return slot_; }
    // The working copy from the store (all edits dropped).
    void LoadFromStore();
    // Option lists, the tab and the place icons again (the store changed).
    void Rebuild();
    // While a send is pending: the emptied places cleared in the store.
    void ClearEmptiedPlaces(int32_t slot);
    // 7239 with 0: the look's speech and pose into the store.
    void CommitToStore();
    // The selection applied, then 7238; false when it could not be sent.
    bool SendLook();

    void PutOnItem(int32_t serial);
    void TakeOffItem(int32_t place);
    void ChoosePose(int32_t motion);
    void StepSelector(int32_t row, bool right);
    void ShowTab();

    const MannequinLook& WorkingLook() const { return look_; }
    const mannequin::Outfit& Outfit() const { return outfit_; }
    const mannequin::LookTabs& Tabs() const { return tabs_; }
    int32_t CurrentTab() const { return tab_; }
    bool SendPending() const { return sendPending_; }
    const CMannequinIcon& PlaceIcon(int32_t place) const { return placeIcons_[static_cast<size_t>(place - 6)]; }
    const CHaveItemIcon& HaveIcon(int32_t i) const { return haveIcons_[static_cast<size_t>(i)]; }
    const CMannequinMotionIcon& MotionIcon(int32_t i) const { return motionIcons_[static_cast<size_t>(i)]; }
    const vanta::CStatic& InfoValue(int32_t row) const { return infoValues_[static_cast<size_t>(row)]; }
    const vanta::CStatic& SelectValue(int32_t row) const { return selectValues_[static_cast<size_t>(row)]; }
    const vanta::CStatic& Caption() const { return caption_; }
    const CToolListBox& List() const { return list_; }
    vanta::CEdit& Speech() { return speech_; }
    vanta::CTabCtrl& TabStrip() { return tabStrip_; }
    CClientBaseChara* PreviewChara() const { return preview_.Chara(); }
    CCamera& PreviewCamera() { return preview_.Camera(); }
    const vanta::Rect& PreviewBox() const { return preview_.Box(); }

private:
    void PollWheel();
    void BuildCandidateList();
    void RefreshPlaceIcons();
    void RefreshCandidateIcons();
    void RefreshMotionIcons();
    void RefreshSelectors();
    void RefreshInfoRows();
    void UpdatePreview();
    void ApplySelection();
    void AfterBaseChange();

    WindowPreview preview_;
    vanta::CButton zoomIn_, zoomOut_, ok_, cancel_, ex_, reset_;
    vanta::CPicBox comment_;
    CTabCtrl2 tabStrip_;
    CPosTabCtrl itemTab_;
    vanta::CStatic itemNumTag_, caption_, scaleNum_, serifTag_;
    CToolListBox list_;
    vanta::CScrollBar bar0_, bar1_, bar2_;
    vanta::CSlider slider_;
    vanta::CEdit speech_;
    std::array<vanta::CStatic, 3> selectTags_, selectValues_;
    std::array<vanta::CButton, 3> selectLeft_, selectRight_;
    std::array<CMannequinMotionIcon, kMannequinMotionIcons> motionIcons_;
    std::array<CMannequinIcon, MannequinStore::kPlaces> placeIcons_;
    std::array<CHaveItemIcon, kMannequinHaveIcons> haveIcons_;
    std::array<vanta::CStatic, 9> infoTags_, infoValues_;
    std::array<vanta::Rect, 6> lines_{};
    vanta::Rect itemNum_{};
    CMsgBoxAnswerRelay relay_;

    int32_t slot_ = 0;
    MannequinLook look_;
    mannequin::Outfit outfit_;
    mannequin::LookTabs tabs_;
    int32_t tab_ = 0;
    bool sendPending_ = false;
    float sexCooldown_ = 0.0f;
    int32_t lastBar0_ = 0, lastBar1_ = 0, lastBar2_ = 0, lastSlider_ = 0, lastListSel_ = -1;
};

void OpenMannequinWindow(int32_t slot);
void CloseMannequinWindow();
bool IsMannequinWindowOpen();
// The store changed an item or a pool entry: the open window shows it.
void RebuildMannequinWindow();
// The store's clean-up before an item message (7232) is stored.
void ClearMannequinEmptiedPlaces(int32_t slot);
// 7239 with result 0: the open window commits and closes.
void CommitMannequinWindow();
void RegisterMannequinWindow();
