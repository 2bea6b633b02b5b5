/*
 * Shows what a release would leave behind and drives it from question to request. The session's
 * chosen serial is the only link to the item: Refresh looks the record up anew and FinishCast
 * reads the serial again, so no item pointer is kept between calls. OnOK starts the question, the
 * base class handles the answer and the cast, and FinishCast sends. OnClose then depends on the
 * list window: either control returns there or the end is sent to the server.
 */
#include "windows/item/fusion_windows.h"

#include <algorithm>
#include <array>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/item_choice_list.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kFusionReleaseLayout = u"UI_FUSIONRELEASE_WND";
constexpr int32_t kFusionReleaseSkin = 1082, kFusionReleaseSeparator = 1078;
constexpr uint32_t kFusionReleaseTextColour = 0xFF86411F, kFusionReleaseWarningColour = 0xFFFF0033;
// Static, so the place survives the window's closing; the opener and OnClose must use this same
// object.
WindowPlacement& RememberedFusionReleasePlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly(true);
    return place;
}

// The container's default record counts as no row, just like an id of zero or less, so callers
// need only one null test.
const ItemMasterRecord* FusionReleaseMaster(int32_t itemId) {
    const ItemMasterRecord* m = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    return m != nullptr && m != &CItemContainer::DefaultRecord() ? m : nullptr;
}

// A label of font slot 1; its format is set before the font lays the text out.
void FusionReleaseLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const char* key, uint32_t colour,
                        uint32_t format) {
    s.Create(vanta::kStyleVisible, LookupTextF("%s", key).c_str(), r, parent, kFusionReleaseWindowId);
    s.textFormat = format;
    if (CdxTexFont* f = vanta::GetTexFont(1)) s.SetFont(f);
    s.textColour = colour;
}

}  // namespace

CFusionReleaseWnd& CFusionReleaseWnd::Instance() {
    static CFusionReleaseWnd window;
    return window;
}

int32_t CFusionReleaseWnd::OnCreate() {
    // Paired with the resume call at the end; a return added between the two would leave auto
    // focus suspended.
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height(), m = w / 2;
    // The one window object is created again after each close, so no question or cast may carry
    // over from the last time.
    cast_ = ImproveCastSteps{};
    int32_t k = 0;
    for (CNameItemIcon* icon : {&before_, &after_, &freed_}) {
        const int32_t top = std::array<int32_t, 3>{36, 98, 138}[static_cast<size_t>(k)];
        // Only the first icon stays enabled; the other two get the disabled style. Each box is 36
        // high, so the tops 36, 98 and 138 end at 72, 134 and 174.
        icon->Create(vanta::kStyleVisible | (k > 0 ? vanta::kStyleDisabled : 0), Rect{10, top, 46, top + 36}, this,
                     kFusionReleaseIconId);
        icon->SetSkin(kFusionReleaseSkin);
        icon->SetDragEnabled(0);
        icon->textColour = kFusionReleaseTextColour;
        if (CdxTexFont* f = vanta::GetTexFont(1)) icon->SetFont(f);
        ++k;
    }
    const Rect caption = ItemLayoutBox(kFusionReleaseLayout, u"STATIC", Rect{10, 20, 260, 34});
    // The captions stand at the left of their boxes; the notice is centred.
    FusionReleaseLabel(beforeCaption_, this, caption, "GAME_FUSIONRELEASE_BEFORE", kFusionReleaseTextColour, 0);
    // Shifted by 62, the distance between the first two icons (36 to 98), so both captions follow
    // when the layout moves its "STATIC" part. From the fallback, top 20 becomes 82.
    FusionReleaseLabel(afterCaption_, this, Rect{caption.left, caption.top + 62, caption.right, caption.bottom + 62},
                       "GAME_FUSIONRELEASE_AFTER", kFusionReleaseTextColour, 0);
    FusionReleaseLabel(notice_, this, Rect{60, 190, 260, 206}, "GAME_FUSIONRELEASE_CALL", kFusionReleaseWarningColour,
                       vanta::kTextCentred);
    // Measured from the middle and the bottom: at 280 x 240, OK spans 64 to 120 and Cancel 160 to
    // 216, both from 217 to 233.
    CreateOkCancelButtons(ok_, cancel_, this, Rect{m - 76, h - 23, m - 20, h - 7}, Rect{m + 20, h - 23, m + 76, h - 7});
    // The message box sends its answer to this control, so it must exist before OK can ask. Style
    // 0 and an empty box keep it out of sight.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kFusionReleaseWindowId);
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CFusionReleaseWnd::Refresh() {
    if (!IsCreated()) return;
    const ItemRecord* item =
        CItemManager::Instance().FindItem(static_cast<int32_t>(FusionReleaseSession::Instance().ChosenSerial()));
    // Value1 is used as the item id of the fused item.
    const ItemMasterRecord* fused = item != nullptr ? FusionReleaseMaster(static_cast<int32_t>(item->Value1)) : nullptr;
    if (fused == nullptr) {
        // Covers both a serial that finds no item and a fused id without a row; the code below
        // needs both pointers.
        Destroy();
        return;
    }
    const auto serial = static_cast<int32_t>(item->Serial);
    // Before and after share serial and master and differ only in the last argument, the fused id
    // or 0. The freed item is shown from its master row alone, with serial 0.
    before_.SetItem(serial, item->Master, static_cast<int32_t>(item->Value1));
    after_.SetItem(serial, item->Master, 0);
    freed_.SetItem(0, fused, 0);
}

int32_t CFusionReleaseWnd::OnCommand(int32_t command) {
    if (command == kFusionReleaseOkCommand) {
        OnOK();
        return 1;
    }
    return 0;
}

void CFusionReleaseWnd::OnOK() {
    // Asking would be refused anyway while a box is open; testing here saves building the text.
    if (QuestionOpen()) return;
    const std::u16string text =
        FillTextArguments(LookupTextF("%s", "GAME_FUSIONRELEASE_MSBGBOX"), {TextArgument::Text(u"")}, 255);
    AskBeforeCast(text);
}

void CFusionReleaseWnd::FinishCast() {
    // A request that cannot go out waits for no answer: the window comes back.
    if (SendFusionRelease(static_cast<int32_t>(FusionReleaseSession::Instance().ChosenSerial())) < 0) {
        ImproveCastSteps::ShowAgain(*this);
    }
}

void CFusionReleaseWnd::OnClose() {
    // Runs ahead of the dialog's own close, while the window's rect still gives the place to keep.
    if (cast_.Closing(*this, CFusionReleaseListWnd::Instance(), RememberedFusionReleasePlace())) {
        CFusionReleaseListWnd::Instance().ScrollToTop();
    } else {
        // The fusion release's own end (the same message ends a card assembly).
        SendCardAssembleClose();
    }
    CCtrlDialog::OnClose();
}

void CFusionReleaseWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    vanta::ImageRecord band{};
    // Without the separator picture the window is drawn all the same, just without the two lines.
    if (!vanta::GetImage(kFusionReleaseSeparator, &band) || band.texture == nullptr) return;
    // The first line falls between the icons ending at 72 and starting at 98, the second between
    // the freed icon's end at 174 and the notice at 190. In a window 280 wide they run from 52 to
    // 276.
    for (const int32_t y : {80, 182}) {
        vanta::DrawImageStretched(band, abs.left + 52, abs.top + y, abs.right - 4, abs.top + y + band.height, 0.9f,
                                  backColour);
    }
}

// ---- openers ----

void OpenFusionReleaseWnd() {
    CFusionReleaseWnd& w = CFusionReleaseWnd::Instance();
    // The lambda may hold w by reference because w is the static window, which outlives the call.
    OpenImproveWindow(w, CFusionReleaseListWnd::Instance(), kFusionReleaseLayout, "GAME_FUSIONRELEASE_TITLE",
                      kFusionReleaseWindowId, RememberedFusionReleasePlace(), 280, 240, [&w] { w.Refresh(); });
}

void CloseFusionReleaseWnd() {
    CFusionReleaseWnd& w = CFusionReleaseWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsFusionReleaseWndOpen() { return CFusionReleaseWnd::Instance().IsCreated(); }
