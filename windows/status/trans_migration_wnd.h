#pragma once
// The transmigration privilege windows. The view (layout
// "UI_TRANSMIGRATIONVIEWWND", opened by the server's 7901) shows a copy of
// the own character (window character 320006, drawn off screen through the
// view's camera) wearing the chosen privileges of its race, steps through
// the unlocked ones and confirms them (7902), claims a human's privilege
// items (7903), and in its browse mode shows what each level from 100 to
// 110 unlocks. The add window ("UI_TRANSMIGRATIONADDWND") shows the
// talewind experience against the next level's and asks for it (7905).
// One global window each, main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/status/status_previews.h"
#include "windows/status/trans_migration_model.h"

class CCamera;

constexpr int32_t kTransMigrationViewId = 3500;
constexpr int32_t kTransMigrationAddId = 8312;
constexpr int32_t kTransMigrationNextFirstId = 8300;  // 8300/8301 row 1 .. 8306/8307 the level
constexpr int32_t kTransMigrationOkId = 8308;
constexpr int32_t kTransMigrationCancelId = 8309;
constexpr int32_t kTransMigrationItemId = 8310;
constexpr int32_t kTransMigrationPrivilegeId = 8311;
constexpr int32_t kTransMigrationMotionId = 3504;
constexpr int32_t kTransMigrationZoomInId = 3501;
constexpr int32_t kTransMigrationZoomOutId = 3502;
constexpr int32_t kTransMigrationPreviewCharaId = 320006;

class CTransMigrationViewWnd : public CPreviewDragDialog {
public:
    static CTransMigrationViewWnd& Instance();
    // The camera of its preview (window character 320006).
    static CCamera& GetPreviewCamera();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;
    // A wheel turn over the view while it is the active window zooms the preview.
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

    // The owned reward ids of 7901 (the bytes above 0).
    void SetOwnedRewards(const uint8_t* bytes, int32_t count);
    // 7904 claimed an item.
    void AddOwnedReward(int32_t id) { owned_.push_back(id); }
    // The lists rebuilt for the level; out-of-range choices back to 0.
    void Refresh();
    // 7906: the new level, then Refresh.
    void SetLevel(int32_t level);

    int32_t Mode() const { return mode_; }
    int32_t Level() const { return level_; }
    int32_t Race() const { return race_; }
    const TransMigrationLists& Lists() const { return lists_; }
    const TransMigrationChoice& Choice() const { return choice_; }
    int32_t LevelIndex() const { return index4_; }
    const std::vector<int32_t>& OwnedRewards() const { return owned_; }
    const vanta::CStatic& ValueText(int32_t row) const { return values_[static_cast<size_t>(row)]; }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CButton& ItemButton() const { return item_; }
    const vanta::CButton& NextButton(int32_t row) const { return next_[static_cast<size_t>(row)]; }
    // The part names the preview wears (slots 2, 14, 17) after the last dressing.
    const std::array<std::string, 3>& DressedParts() const { return dressed_; }

    // Set by the opener before creation.
    void Prepare(int32_t mode, int32_t level) {
        mode_ = mode;
        level_ = level;
    }

private:
    CCamera& DragCamera() override { return GetPreviewCamera(); }
    void ShowValues();
    void ShowValue(int32_t row);
    void RefreshItemButton();
    void UpdatePreview();
    void Step(int32_t row, int32_t delta);

    vanta::CButton zoomIn_, zoomOut_, motion_, ok_, cancel_, item_, privilege_;
    vanta::CPicBox comment_;
    std::array<vanta::CStatic, 4> labels_, values_;
    std::array<vanta::CButton, 4> next_, previous_;
    CMsgBoxAnswerRelay relay_;
    vanta::Rect preview_{}, hline_{};
    TransMigrationLists lists_;
    TransMigrationChoice choice_;
    std::vector<int32_t> owned_;
    std::array<std::string, 3> dressed_;
    int32_t mode_ = 0;
    int32_t level_ = 0;
    int32_t race_ = -1;
    int32_t index4_ = 0;
    int32_t effectId_ = 0;
    int32_t motionStep_ = 0;
};

class CTransMigrationAddWnd : public CCtrlDialog {
public:
    static CTransMigrationAddWnd& Instance();

    int32_t OnCreate() override;
    void Draw() override;
    void OnOK() override;

    // Refills it from the own player (closes at level 110 or without one).
    void Refresh();
    const vanta::CListBox& List() const { return list_; }
    const vanta::CStatic& NowExp() const { return texts_[1]; }
    const vanta::CStatic& NextExp() const { return texts_[3]; }
    const vanta::CStatic& Low() const { return texts_[5]; }
    const vanta::CStatic& Warning() const { return texts_[4]; }
    const vanta::CButton& OkButton() const { return ok_; }
    const std::vector<std::u16string>& Lines() const { return lines_; }

private:
    vanta::CButton ok_, cancel_;
    // now, now exp, next, next exp, warning, low, list title
    std::array<vanta::CStatic, 7> texts_;
    vanta::CListBox list_;
    std::vector<std::u16string> lines_;
};

void OpenTransMigrationViewWnd(int32_t mode, int32_t level);
void OpenTransMigrationAddWnd();
void CloseTransMigrationWindows();
bool IsTransMigrationViewWndOpen();
bool IsTransMigrationAddWndOpen();
// The add window refreshed when open (565, 7906, the another-world distribution).
void RefreshTransMigrationAddWnd();
void RegisterTransMigrationWindows();
