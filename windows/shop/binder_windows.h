#pragma once
// The face and hair binders (layout "UI_HBSYSTEM"): four previews of the own
// character side by side, each with its own render target, camera and
// window character (face binder 320008 + slot, hair binder 320000 + slot).
// The face binder shows the four stored faces, the hair binder the four
// stored hair styles and the remaining time of a running one. A slot's
// action button (an empty or stopped slot) asks before the slot request,
// its change button makes it at once; two buttons turn the slot character
// while held. The slot request asks nothing of the server yet. The chat
// commands "/ui_facebinder" and "/ui_hairbinder" open them. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "chara/window_preview_view.h"
#include "field/ground_model.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/shop/binder_model.h"

class CCharacter;

// What the two binders share: the four slots' rectangles, buttons, shades
// and previews, the selected slot, the confirmation and the turning.
class CBinderWndBase : public CCtrlDialog {
public:
    bool IsOpen() const { return IsCreated(); }
    int32_t SelectedSlot() const { return selected_; }
    // The slot of the last slot request (-1: none since the window opened).
    int32_t RequestedSlot() const { return requested_; }
    bool ShadeShown(int32_t slot) const;
    bool ChangeShown(int32_t slot) const;
    bool ActionShown(int32_t slot) const;
    const vanta::CButton& ActionButton(int32_t slot) const { return At(action_, slot); }
    vanta::CButton& LeftButton(int32_t slot) { return At(left_, slot); }
    vanta::CButton& RightButton(int32_t slot) { return At(right_, slot); }
    const vanta::Rect& SlotRect(int32_t slot) const { return At(slotRects_, slot); }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

protected:
    // The ids, pictures, texts and characters of one binder.
    struct Kind {
        int32_t windowId;
        int32_t firstButtonId;  // action and change of slot 0; right turn + 4, left turn + 8
        int32_t answerId;
        const char* confirmKey;
        const char* titleKey;
        std::array<int32_t, 5> changeImages, rightImages, leftImages;
        CGroundModelForCli::Stage stage;
    };
    explicit CBinderWndBase(const Kind& kind) : kind_(kind) {}
    // Opens the window centred on the desktop, or activates the open one.
    void OpenBinder();
    // Destroys the window when open, then lets the slot characters go.
    void CloseBinder();
    void RefreshSlot(int32_t slot);

    virtual BinderSlotLook SlotLook(int32_t slot) const = 0;
    virtual bool SlotAsks(int32_t slot) const = 0;
    virtual WindowPreviewView& View(int32_t slot) const = 0;
    virtual PreviewCameraSetup CameraSetup(int32_t race) const = 0;
    virtual void CreateSlotChara(int32_t slot) const = 0;
    virtual void ReleaseSlotChara(int32_t slot) const = 0;
    virtual CCharacter* SlotChara(int32_t slot) const = 0;
    // The hair binder's time panels and countdown.
    virtual void BuildSlotExtras(int32_t) {}
    virtual void UpdateSlotExtras() {}
    virtual void DrawSlotExtras(int32_t, const vanta::Rect&) {}

private:
    template <typename T>
    static T& At(std::array<T, kBinderSlots>& a, int32_t slot) {
        return a[static_cast<size_t>(slot & (kBinderSlots - 1))];
    }
    template <typename T>
    static const T& At(const std::array<T, kBinderSlots>& a, int32_t slot) {
        return a[static_cast<size_t>(slot & (kBinderSlots - 1))];
    }
    void SlotRequest(int32_t slot);
    void TurnSlot(int32_t slot, float t);

    Kind kind_;
    std::array<vanta::Rect, kBinderSlots> slotRects_{};
    std::array<vanta::CButton, kBinderSlots> action_, change_, right_, left_;
    std::array<vanta::CPicBox, kBinderSlots> shade_;
    CMsgBoxAnswerRelay relay_;
    int32_t selected_ = 0;
    int32_t requested_ = -1;
};

class CFaceBinderWnd : public CBinderWndBase {
public:
    static constexpr int32_t kWindowId = 9900, kFirstButton = 9902, kAnswer = 9901;
    static CFaceBinderWnd& Instance();
    // The slot previews' views and cameras, read by the preview passes.
    static WindowPreviewView& SlotView(int32_t slot);
    static CCamera& GetSlotCamera(int32_t slot) { return SlotView(slot).camera; }
    void Open() { OpenBinder(); }
    // CloseFaceBinderWnd.
    void Close() { CloseBinder(); }

protected:
    BinderSlotLook SlotLook(int32_t slot) const override;
    bool SlotAsks(int32_t slot) const override;
    WindowPreviewView& View(int32_t slot) const override { return SlotView(slot); }
    PreviewCameraSetup CameraSetup(int32_t race) const override { return FaceBinderCamera(race); }
    void CreateSlotChara(int32_t slot) const override;
    void ReleaseSlotChara(int32_t slot) const override;
    CCharacter* SlotChara(int32_t slot) const override;

private:
    CFaceBinderWnd();
};

class CHairBinderWnd : public CBinderWndBase {
public:
    static constexpr int32_t kWindowId = 6000, kFirstButton = 6002, kAnswer = 6001;
    static CHairBinderWnd& Instance();
    static WindowPreviewView& SlotView(int32_t slot);
    static CCamera& GetSlotCamera(int32_t slot) { return SlotView(slot).camera; }
    void Open() { OpenBinder(); }
    // CloseHairBinderWnd.
    void Close() { CloseBinder(); }
    // Whether slot's time panel shows, and the days, hours and minutes it shows.
    bool TimePanelShown(int32_t slot) const;
    TimeSplit TimeShown(int32_t slot) const;

protected:
    BinderSlotLook SlotLook(int32_t slot) const override;
    bool SlotAsks(int32_t slot) const override;
    WindowPreviewView& View(int32_t slot) const override { return SlotView(slot); }
    PreviewCameraSetup CameraSetup(int32_t race) const override { return HairBinderCamera(race); }
    void CreateSlotChara(int32_t slot) const override;
    void ReleaseSlotChara(int32_t slot) const override;
    CCharacter* SlotChara(int32_t slot) const override;
    void BuildSlotExtras(int32_t slot) override;
    void UpdateSlotExtras() override;
    void DrawSlotExtras(int32_t slot, const vanta::Rect& windowAbs) override;

private:
    CHairBinderWnd();
    std::array<vanta::Rect, kBinderSlots> timeRects_{};
};

void OpenFaceBinderWnd();
void OpenHairBinderWnd();
void CloseFaceBinderWnd();
void CloseHairBinderWnd();
// Joins the binders to the shell's close routines and the busy test, and
// their chat commands.
void RegisterBinderWindows();
