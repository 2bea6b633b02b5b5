#pragma once
// The motion preview window (layout "UI_MOTIONTRY"): a copy of the own
// character (the try-on pair's outfit character 310000, drawn off screen
// through the window's camera) performs one motion at a time while the
// player steps through a motion set. In learn mode (the server's 7402) OK
// asks and sends the chosen motion (7403), whose answer (7404) closes the
// window or leaves it for another choice; closing it without a choice tells
// the server (7403 with 0xFFFF). In preview mode (the shops and the item
// try-on, the set being the item id) it only shows. One global window, main
// thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/try_on.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/status/motion_try_model.h"
#include "windows/status/status_previews.h"

class CCamera;

constexpr int32_t kMotionTryDialogId = 3530;
constexpr int32_t kMotionTryZoomInId = 3531;
constexpr int32_t kMotionTryZoomOutId = 3532;
constexpr int32_t kMotionTryResetId = 3533;
constexpr int32_t kMotionTryReplayId = 3534;
constexpr int32_t kMotionTryPreviousId = 3536;
constexpr int32_t kMotionTryNextId = 3537;

class CMotionTryWindow : public CPreviewDragDialog {
public:
    static CMotionTryWindow& Instance();
    // The camera the preview pass draws the outfit character through.
    static CCamera& GetPreviewCamera();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    // 7404 while the window exists: results -3..-1 log and keep it, 0
    // (learned, logged with the motion's name) and 1 close it.
    void OnLearnResult(int32_t result, int32_t motionId);

    // The shops' and the item try-on's opener: preview mode for the motions
    // of the set (an item id). The title is the caption.
    void Open(uint32_t motionSet, const std::u16string& title);
    // Closes it and releases the preview pair (CloseMotionTryWindow).
    void Close();

    // Set by the opener before creation.
    void Prepare(int32_t mode, int32_t motionSet) {
        mode_ = mode;
        motionSet_ = motionSet;
    }

    int32_t Mode() const { return mode_; }
    int32_t MotionSet() const { return motionSet_; }
    const std::vector<int32_t>& Motions() const { return motions_; }
    int32_t MotionIndex() const { return motionIndex_; }
    bool RequestPending() const { return requestPending_; }
    const LookSet& CurrentLooks() const { return currentLooks_; }
    const MotionTryShown& Shown() const { return shown_; }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CButton& CancelButton() const { return cancel_; }
    const vanta::CButton& PreviousButton() const { return previous_; }
    const vanta::CButton& NextButton() const { return next_; }
    const vanta::CStatic& NameText() const { return name_; }
    const vanta::CStatic& LoopText() const { return loop_; }
    const vanta::CStatic& LearnedText() const { return learned_; }

    // Whether the window is up: the shops and the try-on windows read it.
    bool open = false;

private:
    CCamera& DragCamera() override { return GetPreviewCamera(); }
    void ShowMotion();
    void ReloadOwnLooks();
    void PlayOnPreview(int32_t action, bool loop);

    vanta::CButton ok_, cancel_, reset_, replay_, zoomIn_, zoomOut_, previous_, next_;
    vanta::CPicBox comment_;
    vanta::CStatic tag_, name_, loop_, learned_;
    CMsgBoxAnswerRelay relay_;
    vanta::Rect preview_{}, hline_{}, cancelAt_{}, cancelAt2_{};
    std::vector<int32_t> motions_;
    MotionTryShown shown_;
    LookSet currentLooks_{};
    LookSet openingLooks_{};
    int32_t mode_ = kMotionTryLearnMode;
    int32_t motionSet_ = 0;
    int32_t motionIndex_ = 0;
    bool requestPending_ = false;
};

// Activates the open window; else closes the try-on previews that share its
// characters and opens it centred for the mode and the motion set.
void OpenMotionTryWindow(int32_t mode, int32_t motionSet);
void CloseMotionTryWindow();
bool IsMotionTryWindowOpen();
// The close-all routines' entry.
void RegisterMotionTryWindow();
