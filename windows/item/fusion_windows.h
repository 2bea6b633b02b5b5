#pragma once
// The fusion release window: the chosen item with its fused item, the item
// after the release and the fused item that comes free. OK asks, then the
// cast (effect 5147, up to 5 s, the window hidden) sends the request
// (8151); the answer closes both windows. The list window is
// item_choice_list.h, the session fusion_release_session.h. Main thread
// only.
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/item/improve_cast_steps.h"

constexpr int32_t kFusionReleaseWindowId = 5730;
constexpr int32_t kFusionReleaseOkCommand = 5732;
constexpr int32_t kFusionReleaseIconId = 5737;
constexpr int32_t kFusionReleaseAnswer = 8803;

class CFusionReleaseWnd : public CImproveCastWnd {
public:
    CFusionReleaseWnd() : CImproveCastWnd(kFusionReleaseAnswer) {}
    static CFusionReleaseWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    // Shows the chosen item; closes when it is no longer owned or carries
    // no fused item with a table row.
    void Refresh();

    // What a test reads.
    const CNameItemIcon& Icon(int32_t k) const { return k == 0 ? before_ : k == 1 ? after_ : freed_; }
    // The captions over the item before (0) and after (1) the release.
    const vanta::CStatic& Caption(int32_t k) const { return k == 0 ? beforeCaption_ : afterCaption_; }

private:
    void FinishCast() override;

    CNameItemIcon before_, after_, freed_;
    vanta::CStatic beforeCaption_, afterCaption_, notice_;
    vanta::CButton ok_, cancel_;
};

// Opens (or activates) and refreshes; the list window hides behind it.
void OpenFusionReleaseWnd();
// Closes when open: the list window comes back at its top when open, else
// the session ends.
void CloseFusionReleaseWnd();
bool IsFusionReleaseWndOpen();
