/*
 * Turns a layout's named parts into live controls. The name, message and button boxes pass through
 * ItemLayoutBox, so a layout that lacks one of them still gives a complete window. The window has
 * to exist before ItemConfirmControls::Create runs, because the controls take it as parent and the
 * button fallbacks are measured from its height. Nothing is stored here: the caller holds the
 * window and the controls.
 */
#include "windows/item/choice_window_parts.h"

#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {
constexpr uint32_t kChoicePartsTextColour = 0xFF86411F;
constexpr uint32_t kChoicePartsStyle =
    vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon | vanta::kStyleCentred;
}  // namespace

Rect ItemLayoutBox(const char16_t* window, const char16_t* part, const Rect& fallback) {
    Rect r{};
    GetLayoutRect(&r, WindowParamDoc::FindWindowId(window), part);
    // r starts zeroed and only its width is tested, so a part without a width gives the fallback
    // whatever its height.
    return r.Width() > 0 ? r : fallback;
}

void CreateOkCancelButtons(vanta::CButton& ok, vanta::CButton& cancel, vanta::CCtrlBase* parent, const Rect& okRect,
                           const Rect& cancelRect, int32_t okId, int32_t cancelId) {
    ok.Create(vanta::kStyleVisible | vanta::kStyleTabStop, okRect, parent, okId);
    ok.SetImages(857, 859, 858);
    ok.SetFocusAndDisabledImages(860, 861);
    cancel.Create(vanta::kStyleVisible | vanta::kStyleTabStop, cancelRect, parent, cancelId);
    cancel.SetImages(862, 864, 863);
    cancel.SetFocusAndDisabledImages(865, 866);
}

bool CreateCentredItemWindow(CCtrlDialog& window, const char16_t* layout, const std::u16string& title, int32_t id,
                             int32_t cx, int32_t cy) {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return false;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(layout), u"BASE");
    // Each dimension falls back by itself: a base of 300 x 0 with cy 200 gives 300 x 200.
    const int32_t width = base.cx > 0 ? base.cx : cx, height = base.cy > 0 ? base.cy : cy;
    if (!window.Create(title.c_str(), kChoicePartsStyle, Rect{0, 0, width, height}, desktop, id)) return false;
    window.CenterWindow();
    return true;
}

void ItemConfirmControls::Create(CCtrlDialog& window, const char16_t* layout, int32_t iconId) {
    icon.Create(vanta::kStyleVisible | vanta::kStyleDisabled, Rect{9, 24, 45, 60}, &window, iconId);
    icon.SetSkin(1082);
    name.Create(vanta::kStyleVisible, u"", ItemLayoutBox(layout, u"STC_NAME", Rect{52, 32, 272, 48}), &window, 16);
    message.Create(vanta::kStyleVisible, u"", ItemLayoutBox(layout, u"STC_MESSAGE", Rect{9, 66, 271, 102}), &window,
                   16);
    // Without the font both texts keep the one they have; the colour below is set either way.
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        name.SetFont(f);
        message.SetFont(f);
    }
    name.textColour = message.textColour = kChoicePartsTextColour;
    // The fallback buttons hang from the bottom edge: a height of 140 puts them at 110 to 134.
    const int32_t h = window.Height();
    CreateOkCancelButtons(ok, cancel, &window, ItemLayoutBox(layout, u"BTN_OK", Rect{50, h - 30, 130, h - 6}),
                          ItemLayoutBox(layout, u"BTN_CANCEL", Rect{150, h - 30, 230, h - 6}));
}
