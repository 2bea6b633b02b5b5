/*
 * Shows the gauges of the war order record as bars with map names, in a large and a small window
 * of which one is open at a time. Both go through the same open and close helpers, which share one
 * placement and carry the pass-through state from one window to the next. OnCreate reads the
 * layout, with built-in fallbacks, and fills in the names. Draw then reads the gauges and the
 * remaining time afresh, while the names change only when RefreshRecaptureGaugeNames is called.
 * The row order comes from RecaptureOtherMaps, so names, bars and tips have to keep using it.
 */
#include "windows/war/recapture_gauge_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/field_map.h"
#include "platform/os/clock.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_layout.h"
#include "windows/war/war_orders.h"

using vanta::Rect;

namespace recapture_gauge {
namespace {

constexpr uint32_t kGaugeStyle = 0x10C18000;  // visible, caption, switch icon 9, pass-through icon
constexpr int32_t kRecaptureGaugeBackground = 3350;
constexpr int32_t kGaugeMainPartial = 3351;
constexpr int32_t kGaugeMainFull = 3352;
constexpr int32_t kGaugeMainCover = 3353;
constexpr int32_t kGaugePlateLeft = 3354;
constexpr int32_t kGaugePlateMiddle = 3355;
constexpr int32_t kGaugePlateRight = 3356;
constexpr int32_t kGaugeSubPartial = 3357;
constexpr int32_t kGaugeSubFull = 3358;
constexpr int32_t kGaugeSubCover = 3359;
constexpr int32_t kGaugeSeparator = 1078;
constexpr int32_t kGaugeSeparatorMaxHeight = 2;
// Counted in char16_t units, so a character stored as a surrogate pair uses two of them.
constexpr size_t kGaugeTipCapacity = 63;

// Both sizes use this one object: OnClose stores the position in it and OpenGaugeWindow reads it
// back, so a switch of size keeps the place. It is built on first use.
WindowPlacement& GaugePlacement() {
    static WindowPlacement place("RecaptureGaugeWin", true);
    return place;
}

WindowParamId GaugeLayout(bool large) {
    return WindowParamDoc::FindWindowId(large ? u"UI_RECAPTUREGAUGE_WND" : u"UI_RECAPTUREGAUGE_MINIWND");
}

// Turns a layout box of origin and size into edges: origin 12, 32 with size 352 by 14 gives {12,
// 32, 364, 46}. A width or height of zero or less counts as a missing part and yields the
// fallback.
Rect GaugePart(bool large, const char16_t* part, Rect fallback) {
    const LayoutBox b = GetLayoutBox(GaugeLayout(large), part);
    if (b.cx <= 0 || b.cy <= 0) return fallback;
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// The fallback is used only when the read fails; a zero that was read successfully is returned as
// it is.
int32_t GaugeInt(bool large, const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, GaugeLayout(large), path) ? value : fallback;
}

// Ids of zero or less give an empty name without asking the map table. The small window's
// GetToolTip relies on that to show no tip for an empty row.
std::u16string GaugeMapName(int32_t mapId) {
    return mapId > 0 ? CFieldMap::Instance().GetMapName(mapId) : std::u16string();
}

bool FourMaps() { return GetWarOrderData().single == 0; }

// Opens a gauge window at the shared place with the kept pass-through state.
void OpenGaugeWindow(CRecaptureGaugeWndBase& w, bool large) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(GaugeLayout(large), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = large ? LayoutBox{0, 0, 377, 160} : LayoutBox{0, 0, 186, 40};
    // With four maps the small window needs more height. This has to happen before OpenRect, which
    // works from the final size; without the layout key the height stays as it was.
    if (!large && FourMaps()) base.cy = GaugeInt(false, u"BASE/CODE[@KEY='maxy']", base.cy);
    WindowPlacement& place = GaugePlacement();
    const Rect rect = place.OpenRect(base);
    const std::u16string& title = LookupTextF("GAME_RECAPTUREGAUGEWND_TITLE");
    if (!w.Create(title.c_str(), kGaugeStyle, rect, desktop, kRecaptureGaugeId)) return;
    // Needs the created window. The value is the one CloseGaugeWindow saved, so the state survives
    // both a switch of size and a reopening.
    w.SetPassThrough(GetWarGaugeState().passThrough);
    if (place.Centred()) w.CenterWindow();
}

// Closes a gauge window, keeping which was shown and its pass-through state.
void CloseGaugeWindow(CRecaptureGaugeWndBase& w, int32_t size) {
    // A window that is not open must leave the saved state alone: the openers call closers without
    // checking, and otherwise a closed window would overwrite what the open one recorded.
    if (!w.IsCreated()) return;
    WarGaugeState& s = GetWarGaugeState();
    s.lastGauge = size;
    s.passThrough = w.passThrough;
    s.lastShown = size == WarGaugeState::kLarge ? WarGaugeWindow::RecaptureGauge : WarGaugeWindow::RecaptureGaugeMini;
    w.Destroy();
}

}  // namespace
}  // namespace recapture_gauge

using namespace recapture_gauge;

// The product is taken in 64 bits so that it cannot overflow, and the division drops the fraction:
// a width of 244 at 33 percent gives 80. From 100 percent on, the bar is marked full, which
// selects another picture.
RecaptureBar RecaptureGaugeBar(int32_t width, int32_t percent) {
    RecaptureBar bar;
    bar.width = static_cast<int32_t>(static_cast<int64_t>(width) * percent / 100);
    bar.full = percent > 99;
    return bar;
}

// Lists the slots other than the current one in index order: with 1 current the result is 0, 2, 3.
// The limit of three matters when no slot is current, for instance at -1, where the result is 0,
// 1, 2 and slot 3 is left out.
std::vector<int32_t> RecaptureOtherMaps() {
    const WarOrderData& data = GetWarOrderData();
    std::vector<int32_t> out;
    for (int32_t i = 0; i < 4 && out.size() < 3; ++i) {
        if (i != data.currentIndex) out.push_back(i);
    }
    return out;
}

// Positive minutes are put into the text, zero has a wording of its own for the last minute, and a
// negative value falls through to the plain title, which is the same for both sizes.
std::u16string RecaptureGaugeTitle(bool large, uint32_t nowMs) {
    const int32_t minutes = WarGaugeState::GetRemainingMinutes(nowMs);
    if (minutes > 0) {
        const char* key = large ? "GAME_RECAPTUREGAUGEWND_TITLE_PARAM" : "GAME_RECAPTUREGAUGEMINIWND_TITLE_PARAM";
        return FillTextArguments(LookupTextF(key), {TextArgument::Number(minutes)});
    }
    if (minutes == 0) {
        return LookupTextF(large ? "GAME_RECAPTUREGAUGEWND_TITLE_PARAM_LAST" : "GAME_RECAPTUREGAUGEMINIWND_TITLE_PARAM_LAST");
    }
    return LookupTextF("GAME_RECAPTUREGAUGEWND_TITLE");
}

// The first entry is present even without a current map, with empty text, so that entry n + 1
// still belongs to the n-th slot of RecaptureOtherMaps. With a single map it is the only entry.
std::vector<RecaptureName> RecaptureGaugeNames() {
    const WarOrderData& data = GetWarOrderData();
    std::vector<RecaptureName> names;
    const int32_t current = data.currentIndex;
    names.push_back({current >= 0 && current < 4 ? GaugeMapName(data.slots[static_cast<size_t>(current)].orderId)
                                                 : std::u16string(),
                     kRecaptureOwnColour});
    if (!FourMaps()) return names;
    for (const int32_t i : RecaptureOtherMaps()) {
        const WarOrderSlot& slot = data.slots[static_cast<size_t>(i)];
        names.push_back({GaugeMapName(slot.orderId), slot.owner > 0 ? kRecaptureOwnColour : kRecaptureOtherColour});
    }
    return names;
}

CRecaptureGaugeWndBase::~CRecaptureGaugeWndBase() {
    // Has to come before DestroyCtrl, because OnClose tests this flag before it touches the
    // placement.
    keepPlace_ = false;  // the settings may be gone at exit
    if (IsCreated()) DestroyCtrl();
}

// Creates up to names_.size() labels in a column, and nameCount_ becomes the bound for the later
// name access. Each label is shifted by -4 both ways plus its row: with a step of 14, row 2 moves
// by -4 across and 24 down.
void CRecaptureGaugeWndBase::CreateNames(const Rect& first, int32_t step, size_t count, bool firstCentred) {
    nameCount_ = std::min(count, names_.size());
    for (size_t i = 0; i < nameCount_; ++i) {
        const Rect r = MovedRect(first, -4, -4 + static_cast<int32_t>(i) * step);
        vanta::CStatic& name = names_[i];
        name.Create(vanta::kStyleVisible, u"", r, this, kRecaptureGaugeId);
        name.SetFont(vanta::GetTexFont(1));
        name.SetMargins(0, 0);  // the plates are one text line high
        name.textColour = kRecaptureOwnColour;
        name.textFormat = firstCentred && i == 0 ? vanta::kTextCentred : 0;
        if (!(firstCentred && i == 0)) name.mode = 3;
    }
}

void CRecaptureGaugeWndBase::SetGaugeMapNames() {
    if (!IsCreated()) return;
    const std::vector<RecaptureName> names = RecaptureGaugeNames();
    // Labels without an entry are blanked, as happens to the last three with a single map;
    // otherwise they would keep the names of an earlier four-map state.
    for (size_t i = 0; i < nameCount_; ++i) {
        vanta::CStatic& name = names_[i];
        if (i < names.size()) {
            name.SetText(names[i].text.c_str());
            name.textColour = names[i].colour;
        } else {
            name.SetText(u"");
        }
    }
}

std::u16string CRecaptureGaugeWndBase::NameText(size_t i) const {
    const char16_t* text = i < nameCount_ ? names_[i].GetText() : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

uint32_t CRecaptureGaugeWndBase::NameColour(size_t i) const { return i < nameCount_ ? names_[i].textColour : 0; }

void CRecaptureGaugeWndBase::OnClose() {
    // The place the window was opened at: its client rectangle (the caption
    // sits above it).
    const Rect r = GetAbsRect();
    if (keepPlace_) GaugePlacement().Remember(r.left, r.top);
    // The tools are registered under this window, so they are removed before the base class closes
    // it. Desktop and tooltip are both tested because either may be absent.
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// Takes absolute coordinates, so callers add the window's origin first. A picture that cannot be
// looked up is skipped and the rest of the window still draws.
void CRecaptureGaugeWndBase::DrawSprite(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    vanta::ImageRecord image{};
    if (!vanta::LookupUiSpriteImage(id, &image)) return;
    vanta::DrawImageStretched(image, left, top, right, bottom, 1.0f, 0xFFFFFFFF);
}

// The fill is drawn first and the cover over the whole rectangle after it, so the order decides
// what stays visible. With bar false, or a width that comes to zero, only the cover appears.
void CRecaptureGaugeWndBase::DrawGauge(const Rect& rect, int32_t percent, int32_t partial, int32_t full, int32_t cover,
                                       bool bar) const {
    const Rect abs = GetAbsRect();
    const int32_t left = abs.left + rect.left, top = abs.top + rect.top;
    if (bar) {
        const RecaptureBar b = RecaptureGaugeBar(rect.right - rect.left, percent);
        if (b.width > 0) DrawSprite(b.full ? full : partial, left, top, left + b.width, abs.top + rect.bottom);
    }
    DrawSprite(cover, left, top, abs.left + rect.right, abs.top + rect.bottom);
}

void CRecaptureGaugeWndBase::DrawTitle(bool large) {
    title_ = RecaptureGaugeTitle(large, platform::TimeGetTime());
    const char16_t* shown = GetText();
    // Draw calls this each time because the minutes run down with the clock; the comparison keeps
    // SetText to the moments when the wording really changes.
    if (shown == nullptr || title_ != shown) SetText(title_.c_str());
}

// The large window.

CRecaptureGaugeWnd& CRecaptureGaugeWnd::Instance() {
    static CRecaptureGaugeWnd window;
    return window;
}

int32_t CRecaptureGaugeWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateNames(GaugePart(true, u"MAPNAME", Rect{12, 32, 364, 46}), 0, 1, true);
    // CreateNames has just set the count to 1. It is raised here so that SetGaugeMapNames and
    // NameText also reach the three labels made below, which have their own rectangle and step.
    nameCount_ = 4;
    const Rect sub = GaugePart(true, u"SUB_MAPNAME", Rect{266, 102, 366, 114});
    const int32_t subStep = GaugeInt(true, u"SUB_MAPNAME/CODE[@KEY='addy']", 17);
    for (size_t i = 1; i < names_.size(); ++i) {
        vanta::CStatic& name = names_[i];
        // Rows count from i - 1, since label 0 is the main name: with a step of 17, label 3 is
        // moved down by -4 + 2 * 17 = 30.
        name.Create(vanta::kStyleVisible, u"", MovedRect(sub, -4, -4 + static_cast<int32_t>(i - 1) * subStep), this,
                    kRecaptureGaugeId);
        name.SetFont(vanta::GetTexFont(1));
        name.SetMargins(0, 0);
        name.textColour = kRecaptureOwnColour;
        name.textFormat = 0;
        name.mode = 3;
    }
    vanta::ResumeAutoFocus();
    // These rectangles are relative to the window; Draw adds the absolute origin, so moving the
    // window needs no new layout read.
    gauge_ = GaugePart(true, u"GAUGE", Rect{20, 52, 356, 68});
    subGauge_ = GaugePart(true, u"SUB_GAUGE", Rect{12, 102, 256, 112});
    subGaugeStep_ = GaugeInt(true, u"SUB_GAUGE/CODE[@KEY='addy']", 17);
    subFrame_ = GaugePart(true, u"SUB_FRAME", Rect{8, 96, 369, 152});
    subLine_ = GaugePart(true, u"SUB_LINE", Rect{8, 115, 369, 117});
    subLineStep_ = GaugeInt(true, u"SUB_LINE/CODE[@KEY='addy']", 17);
    vanta::ImageRecord separator{};
    if (vanta::LookupUiSpriteImage(kGaugeSeparator, &separator) && separator.height > 0) {
        // A line between the rows, however tall the picture is.
        subLine_.bottom = subLine_.top + std::min(separator.height, kGaugeSeparatorMaxHeight);
    }
    // Comes after all the labels are created, as it writes their text.
    SetGaugeMapNames();
    return CCtrlDialog::OnCreate();
}

void CRecaptureGaugeWnd::Draw() {
    DrawTitle(true);
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const WarOrderData& data = GetWarOrderData();
    const Rect abs = GetAbsRect();
    DrawSprite(kRecaptureGaugeBackground, abs.left + 8, abs.top + 26, abs.left + 369, abs.top + 88);
    const int32_t current = data.currentIndex;
    // The index may lie outside 0 to 3 when no map is current. It is checked before the slot is
    // read, and the gauge is then drawn as a bare cover.
    const int32_t percent = current >= 0 && current < 4 ? data.slots[static_cast<size_t>(current)].gauge : 0;
    DrawGauge(gauge_, percent, kGaugeMainPartial, kGaugeMainFull, kGaugeMainCover, current >= 0 && current < 4);
    if (!FourMaps()) return;
    // The frame goes under the rows: the frame pictures fill their middle.
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        vanta::DrawFrameImages(this, abs.left + subFrame_.left, abs.top + subFrame_.top, abs.left + subFrame_.right,
                               abs.top + subFrame_.bottom, *frames, activeLook ? 0xFFFFFFFF : 0xFFC0C0C0, false, 0);
    }
    // Each plate is a middle piece between two ends 2 wide. The tops are 100, 117 and 134 below
    // the origin; these offsets are fixed here and do not follow the layout.
    for (int32_t n = 0; n < 3; ++n) {
        const int32_t top = abs.top + 100 + 17 * n;
        DrawSprite(kGaugePlateLeft, abs.left + 262, top, abs.left + 264, top + 14);
        DrawSprite(kGaugePlateMiddle, abs.left + 264, top, abs.left + 365, top + 14);
        DrawSprite(kGaugePlateRight, abs.left + 365, top, abs.left + 367, top + 14);
    }
    // n is the row and i the slot; they differ once the current slot has been passed over. With
    // slot 0 current, row 0 shows slot 1.
    int32_t n = 0;
    for (const int32_t i : RecaptureOtherMaps()) {
        DrawGauge(MovedRect(subGauge_, 0, n * subGaugeStep_), data.slots[static_cast<size_t>(i)].gauge, kGaugeSubPartial,
                  kGaugeSubFull, kGaugeSubCover, true);
        ++n;
    }
    // Two lines are enough to part three rows.
    for (int32_t k = 0; k < 2; ++k) {
        const Rect line = MovedRect(subLine_, 0, k * subLineStep_);
        DrawSprite(kGaugeSeparator, abs.left + line.left, abs.top + line.top, abs.left + line.right, abs.top + line.bottom);
    }
}

int32_t CRecaptureGaugeWnd::OnButtonIcon(int32_t type) {
    if (type != kSwitchIcon) return CCtrlDialog::OnButtonIcon(type);
    // With pass-through on, the click is still reported as handled but nothing switches. Closing
    // destroys the control inside its own handler; the object itself is a function-local static
    // and stays alive.
    if (passThrough == 0) {
        CloseRecaptureGaugeWnd();
        OpenRecaptureGaugeMiniWnd();
    }
    return 1;
}

// The small window.

CRecaptureGaugeMiniWnd& CRecaptureGaugeMiniWnd::Instance() {
    static CRecaptureGaugeMiniWnd window;
    return window;
}

int32_t CRecaptureGaugeMiniWnd::OnCreate() {
    const Rect first = GaugePart(false, u"MAPNAME", Rect{77, 19, 177, 31});
    const int32_t step = GaugeInt(false, u"MAPNAME/CODE[@KEY='addy']", 14);
    vanta::SuspendAutoFocus();
    CreateNames(first, step, 4, false);
    vanta::ResumeAutoFocus();
    if (vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr) {
        for (size_t i = 0; i < nameCount_; ++i) {
            // The same rectangle as CreateNames gives the label, so a change to one belongs in the
            // other. The old tool is deleted first so that a key is not registered twice, and
            // GetToolTip supplies the text on request.
            const Rect r = MovedRect(first, -4, -4 + static_cast<int32_t>(i) * step);
            tips->DelTool(this, kTipFirstKey + static_cast<int32_t>(i));
            tips->AddTool(this, nullptr, &r, kTipFirstKey + static_cast<int32_t>(i));
        }
    }
    gauge_ = GaugePart(false, u"GAUGE", Rect{8, 19, 70, 29});
    gaugeStep_ = GaugeInt(false, u"GAUGE/CODE[@KEY='addy']", 14);
    SetGaugeMapNames();
    return CCtrlDialog::OnCreate();
}

void CRecaptureGaugeMiniWnd::Draw() {
    DrawTitle(false);
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const WarOrderData& data = GetWarOrderData();
    const Rect abs = GetAbsRect();
    // Row 0 is the current map and the others follow below it, which is why the loop over the
    // other gauges starts with n at 1.
    const int32_t rows = FourMaps() ? 4 : 1;
    for (int32_t n = 0; n < rows; ++n) {
        const int32_t top = abs.top + 17 + 14 * n;
        DrawSprite(kGaugePlateLeft, abs.left + 73, top, abs.left + 75, top + 14);
        DrawSprite(kGaugePlateMiddle, abs.left + 75, top, abs.left + 176, top + 14);
        DrawSprite(kGaugePlateRight, abs.left + 176, top, abs.left + 178, top + 14);
    }
    const int32_t current = data.currentIndex;
    const bool hasCurrent = current >= 0 && current < 4;
    DrawGauge(gauge_, hasCurrent ? data.slots[static_cast<size_t>(current)].gauge : 0, kGaugeSubPartial, kGaugeSubFull,
              kGaugeSubCover, hasCurrent);
    if (!FourMaps()) return;
    int32_t n = 1;
    for (const int32_t i : RecaptureOtherMaps()) {
        DrawGauge(MovedRect(gauge_, 0, n * gaugeStep_), data.slots[static_cast<size_t>(i)].gauge, kGaugeSubPartial,
                  kGaugeSubFull, kGaugeSubCover, true);
        ++n;
    }
}

int32_t CRecaptureGaugeMiniWnd::OnButtonIcon(int32_t type) {
    if (type != kSwitchIcon) return CCtrlDialog::OnButtonIcon(type);
    // No separate close is needed here, because the opener closes the small window itself.
    if (passThrough == 0) OpenRecaptureGaugeWnd();
    return 1;
}

// The first key stands for the current map, the next three for the other rows. With slot 1
// current, the first key plus 2 gives position 1 in 0, 2, 3, which is slot 2. With a single map
// the other keys leave the id at 0, and so show no tip.
int32_t CRecaptureGaugeMiniWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request == nullptr || key < kTipFirstKey || key >= kTipFirstKey + 4) {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    const WarOrderData& data = GetWarOrderData();
    int32_t mapId = 0;
    if (key == kTipFirstKey) {
        if (data.currentIndex >= 0 && data.currentIndex < 4) mapId = data.slots[static_cast<size_t>(data.currentIndex)].orderId;
    } else if (FourMaps()) {
        const std::vector<int32_t> others = RecaptureOtherMaps();
        const auto at = static_cast<size_t>(key - kTipFirstKey - 1);
        if (at < others.size()) mapId = data.slots[static_cast<size_t>(others[at])].orderId;
    }
    tip_ = GaugeMapName(mapId);
    if (tip_.size() > kGaugeTipCapacity) tip_.resize(kGaugeTipCapacity);
    if (tip_.empty()) return 0;
    // The request receives a bare pointer, so the text is held in a member; a local string would
    // be gone when this returns.
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

// Openers and closers.

void OpenRecaptureGaugeMiniWnd() {
    // Closing comes first because it saves the pass-through state that OpenGaugeWindow then
    // restores.
    CloseRecaptureGaugeWnd();
    OpenGaugeWindow(CRecaptureGaugeMiniWnd::Instance(), false);
}

void OpenRecaptureGaugeWnd() {
    CloseRecaptureGaugeMiniWnd();
    // A large window that is already open is closed too, so a repeated call builds it anew.
    CloseRecaptureGaugeWnd();
    OpenGaugeWindow(CRecaptureGaugeWnd::Instance(), true);
}

void CloseRecaptureGaugeMiniWnd() { CloseGaugeWindow(CRecaptureGaugeMiniWnd::Instance(), WarGaugeState::kSmall); }
void CloseRecaptureGaugeWnd() { CloseGaugeWindow(CRecaptureGaugeWnd::Instance(), WarGaugeState::kLarge); }
bool IsRecaptureGaugeWndOpen() { return CRecaptureGaugeWnd::Instance().IsCreated(); }
bool IsRecaptureGaugeMiniWndOpen() { return CRecaptureGaugeMiniWnd::Instance().IsCreated(); }

// At most one window is open, so one branch is enough. With neither open nothing is lost, as
// OnCreate reads the names at the next opening.
void RefreshRecaptureGaugeNames() {
    if (IsRecaptureGaugeMiniWndOpen()) {
        CRecaptureGaugeMiniWnd::Instance().SetGaugeMapNames();
    } else if (IsRecaptureGaugeWndOpen()) {
        CRecaptureGaugeWnd::Instance().SetGaugeMapNames();
    }
}
