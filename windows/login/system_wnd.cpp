/*
 * Runs the options window over the rows held by the CSystemMng model. Creation builds the rows and
 * a fixed pool of sliders, arrow pairs and row buttons; LayoutRows hands the pool to the rows in
 * view, and SyncSliders copies row values into the sliders. While the window is visible and
 * active, Update has ReadControls carry tab, slider and scroll changes back to the model, and
 * OnCommand handles the buttons. Controls are tied to rows only by their order from the scroll
 * position, so layout, reading and drawing must all count from the same first row.
 */
#include "windows/login/system_wnd.h"

#include <algorithm>
#include <string>

#include "services/device_resource_hooks.h"
#include "services/input_snapshot.h"
#include "media/sound_options.h"
#include "services/util/option_accessors.h"
#include "services/window_registry.h"
#include "core/text/text_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/login/privilege_wnd.h"
#include "windows/login/system_windows.h"
#include "windows/login/system_options.h"

using vanta::Rect;

namespace {

constexpr uint32_t kSystemWndWindowStyle = 0x12C00000;
constexpr uint32_t kSystemWndControlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kPlainControlId = 16;
constexpr int32_t kRowTop = 71;
constexpr int32_t kRowPitch = 19;
constexpr int32_t kTabCount = 4;
constexpr int32_t kIconImage = 3323;
constexpr int32_t kScrollBarImages = 97;
constexpr uint32_t kLabelColour = 0xFFCFC0C0;
constexpr uint32_t kValueColour = 0xFF86411F;
constexpr int32_t kSelectorFrameSet = 1;
constexpr int32_t kNameLabel = 0;

CSystemMng& Mng() { return GetSystemMng(); }

void SystemWndSetButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus,
                     int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// Upper end of a slider's range; the lower end is 1 throughout. Tab 0 gives 50 for row 6 and 255
// for its other rows, and the other tabs give 100. The row is its index within the tab, not its
// place on screen.
int32_t SliderMax(int32_t tab, int32_t row) {
    if (tab != 0) return 100;
    return row == 6 ? 50 : 255;
}

// The sound rows a slider change is heard from at once.
void PreviewSound(int32_t row, int32_t value) {
    if (row == 1) SetSoundEffectVolume(value);
    if (row == 3) SetOptionBgmVolume(value);
    if (row == 5) SetVoiceVolume(value);
}

// Undoes what PreviewSound made audible but nobody applied: a music slider dragged from 40 to 70
// and then cancelled goes back to 40. The size test covers a tab whose rows are not built, where
// indexes 1, 3 and 5 would be out of range.
void RestoreAppliedVolumes() {
    const std::vector<SystemOptionRow>& rows = Mng().Rows(2);
    if (rows.size() < 6) return;
    SetSoundEffectVolume(rows[1].applied);
    SetOptionBgmVolume(rows[3].applied);
    SetVoiceVolume(rows[5].applied);
}

// The text holds only ASCII digits and perhaps a minus sign, so widening it char by char gives
// correct UTF-16.
std::u16string Decimal(int32_t v) {
    const std::string text = std::to_string(v);
    return std::u16string(text.begin(), text.end());
}

// Backs the pointer that GetToolTip puts in the request, so it has to outlive that call; the next
// tooltip overwrites it.
std::u16string g_tooltipText;

}  // namespace

CSystemWnd& CSystemWnd::Instance() {
    static CSystemWnd window;
    return window;
}

// Calls f with a slider, its row and the row's index, from the first row in view onwards. The
// slider number k advances on slider rows only, the same order in which LayoutRows hands sliders
// out, so both pair the same slider with the same row. The walk ends when sliders or rows run out,
// not at the last visible line, so spare hidden sliders may be paired with rows further down.
template <typename F>
void CSystemWnd::ForEachVisibleSlider(F f) {
    const int32_t tab = Mng().currentTab;
    std::vector<SystemOptionRow>& rows = Mng().Rows(tab);
    int32_t k = 0;
    for (size_t i = static_cast<size_t>(scrollPos[static_cast<size_t>(tab)]);
         i < rows.size() && k < kSystemSliders; ++i) {
        if (rows[i].kind == OptionRowKind::Slider) f(sliders[static_cast<size_t>(k++)], rows[i], static_cast<int32_t>(i));
    }
}

// Creates all buttons and sliders once, with their final sizes; LayoutRows later moves them with
// kNoSize and relies on that.
void CSystemWnd::CreateButtons() {
    const int32_t w = Width();
    const int32_t h = Height();
    ok_.Create(kSystemWndControlStyle, Rect{w / 2 - 105, h - 26, w / 2 - 49, h - 10}, this, kSystemOkId);
    SystemWndSetButtonImages(ok_, 857, 859, 858, 860, 861);
    cancel_.Create(kSystemWndControlStyle, Rect{w / 2 - 28, h - 26, w / 2 + 28, h - 10}, this, kSystemCancelId);
    SystemWndSetButtonImages(cancel_, 862, 864, 863, 865, 866);
    apply_.Create(kSystemWndControlStyle, Rect{w / 2 + 49, h - 26, w / 2 + 105, h - 10}, this, kSystemApplyId);
    SystemWndSetButtonImages(apply_, 882, 884, 883, 885, 886);
    // Row buttons, arrows and sliders get style 0, without the visible bit, and appear only once
    // LayoutRows gives them a row.
    for (size_t i = 0; i < rowButtons_.size(); ++i) {
        rowButtons_[i].Create(0, Rect{0, 0, 56, 16}, this, kSystemRowButtonId + static_cast<int32_t>(i));
        SystemWndSetButtonImages(rowButtons_[i], 857, 859, 858, 860, 861);
    }
    // Even places hold the right arrow and odd ones the left, and the control ids follow the same
    // pattern. OnCommand decodes the pair and the direction from the id, so the two must change
    // together.
    for (int32_t pair = 0; pair < kSystemArrowPairs; ++pair) {
        vanta::CButton& right = arrows[static_cast<size_t>(2 * pair)];
        vanta::CButton& left = arrows[static_cast<size_t>(2 * pair + 1)];
        right.Create(0, Rect{0, 0, 16, 16}, this, kSystemFirstArrowId + 2 * pair);
        SystemWndSetButtonImages(right, 942, 945, 943, 944, 946);
        left.Create(0, Rect{0, 0, 16, 16}, this, kSystemFirstArrowId + 2 * pair + 1);
        SystemWndSetButtonImages(left, 937, 940, 938, 939, 941);
    }
    for (vanta::CSlider& slider : sliders) {
        slider.Create(0, Rect{0, 0, 112, 12}, this, kPlainControlId);
        slider.SetRange(1, 255);
    }
    // Three buttons at a pitch of 69 from the right edge: k = 2 spans w - 72 to w - 11 and uses
    // images 1901 and 1902.
    for (int32_t k = 0; k < 3; ++k) {
        vanta::CButton& b = presets_[static_cast<size_t>(k)];
        b.Create(kSystemWndControlStyle, Rect{w - 210 + 69 * k, 23, w - 149 + 69 * k, 41}, this, kSystemFirstPresetId + k);
        SystemWndSetButtonImages(b, 1897 + 2 * k, 1898 + 2 * k, 1897 + 2 * k, 1897 + 2 * k, -1);
    }
}

// Creates the controls first, then builds the model's rows, and only then lays out and fills the
// sliders, since both of those steps read the rows.
int32_t CSystemWnd::OnCreate() {
    SetIconImage(kIconImage);
    Mng().Clear();
    vanta::SuspendAutoFocus();
    const int32_t w = Width();
    tabs.Create(kSystemWndControlStyle, Rect{0, 44, w - 1, 60}, this, kPlainControlId);
    tabs.SetTabCount(kTabCount);
    tabs.tabWidth = 50;
    tabs.tabHeight = 19;
    // Each tab takes three consecutive images, normal, selected and disabled: tab 2 uses 1284,
    // 1285 and 1286.
    for (int32_t t = 0; t < kTabCount; ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(1278 + 3 * t, &tab.normal);
        vanta::LookupUiSpriteImage(1279 + 3 * t, &tab.selected);
        vanta::LookupUiSpriteImage(1280 + 3 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    tabs.SetCurSel(0);
    scrollBar.Create(kSystemWndControlStyle, Rect{436, 70, 452, 314}, this, kSystemScrollBarId);
    scrollBar.SetImages(kScrollBarImages);
    scrollBar.page = kSystemVisibleRows;
    scrollBar.SetRange(0, 0);
    scrollPos.fill(0);
    CreateButtons();
    vanta::ResumeAutoFocus();
    Mng().Build(CurrentDisplayModes());
    // The row count is known only after Build, so the empty range set above is replaced here.
    scrollBar.SetRange(0, static_cast<int32_t>(Mng().Rows(0).size()));
    LayoutRows();
    SyncSliders();
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        for (int32_t i = 0; i < kSystemVisibleRows; ++i) {
            const Rect r{9, kRowTop + 1 + kRowPitch * i, 258, kRowTop + 11 + kRowPitch * i};
            desktop->ToolTip()->AddTool(this, nullptr, &r, i);  // the text is asked of GetToolTip
        }
    }
    applying = false;
    return CCtrlDialog::OnCreate();
}

// Has to run before LayoutRows whenever the tab or scroll position changes, because LayoutRows
// shows the controls it needs but never hides the rest.
void CSystemWnd::HideRowControls() {
    for (vanta::CSlider& s : sliders) s.ShowWindow(0);
    for (vanta::CButton& b : arrows) b.ShowWindow(0);
    for (vanta::CButton& b : rowButtons_) b.ShowWindow(0);
}

// Places pooled controls beside the rows in view, taking the next free one of the kind each row
// needs. Text rows take none, and a row whose kind has run out is left without a control.
void CSystemWnd::LayoutRows() {
    const int32_t tab = Mng().currentTab;
    const std::vector<SystemOptionRow>& rows = Mng().Rows(tab);
    const int32_t w = Width();
    size_t pair = 0, slider = 0, button = 0;
    const size_t first = static_cast<size_t>(scrollPos[static_cast<size_t>(tab)]);
    for (size_t i = first; i < rows.size() && i < first + kSystemVisibleRows; ++i) {
        // With first = 3, row 5 is the third line and lands at 71 + 19 * 2 = 109.
        const int32_t y = kRowTop + kRowPitch * static_cast<int32_t>(i - first);
        switch (rows[i].kind) {
            case OptionRowKind::Selector:
                if (pair < kSystemArrowPairs) {
                    vanta::CButton& left = arrows[2 * pair + 1];
                    vanta::CButton& right = arrows[2 * pair];
                    left.SetWindowPos(0, w - 168, y - 1, 0, 0, vanta::kNoSize);
                    right.SetWindowPos(0, w - 45, y - 1, 0, 0, vanta::kNoSize);
                    left.ShowWindow(1);
                    right.ShowWindow(1);
                    left.EnableWindow(1);
                    right.EnableWindow(1);
                    ++pair;
                }
                break;
            case OptionRowKind::Slider:
                if (slider < kSystemSliders) {
                    vanta::CSlider& s = sliders[slider++];
                    s.SetWindowPos(0, w - 168, y, 0, 0, vanta::kNoSize);
                    s.ShowWindow(1);
                    s.SetRange(1, SliderMax(tab, static_cast<int32_t>(i)));
                }
                break;
            case OptionRowKind::Button:
                if (button < rowButtons_.size()) {
                    rowButtons_[button].SetWindowPos(0, w - 130, y, 0, 0, vanta::kNoSize);
                    rowButtons_[button++].ShowWindow(1);
                }
                break;
            case OptionRowKind::Text: break;
        }
    }
}

// Pushes the model's values into the sliders. The range is set again each time because one slider
// serves different rows as tabs and scrolling change, perhaps up to 255 on one and 100 on another.
void CSystemWnd::SyncSliders() {
    const int32_t tab = Mng().currentTab;
    ForEachVisibleSlider([tab](vanta::CSlider& s, SystemOptionRow& row, int32_t i) {
        s.SetRange(1, SliderMax(tab, i));
        s.SetPos(row.value, 0);
    });
}

// Polls the controls in a fixed order: tab, sliders, scroll bar. Each slider must be read against
// the row it was last synced with, otherwise one row's position would be written into another.
void CSystemWnd::ReadControls() {
    const int32_t selected = tabs.GetCurSel();
    // On a tab change the sliders still hold the old tab's positions, so they are synced to the
    // new rows before the loop below reads them. The range test keeps an out-of-range selection
    // from becoming a row index.
    if (selected != Mng().currentTab && selected >= 0 && selected < kTabCount) {
        Mng().currentTab = selected;
        scrollBar.SetRange(0, static_cast<int32_t>(Mng().Rows(selected).size()));
        // Every tab keeps its own scroll position, which is put back here so that the scroll test
        // below sees no change.
        scrollBar.SetPos(scrollPos[static_cast<size_t>(selected)]);
        HideRowControls();
        LayoutRows();
        SyncSliders();
        Mng().OnTabSelected(selected);
    }
    const int32_t tab = Mng().currentTab;
    ForEachVisibleSlider([tab](vanta::CSlider& s, SystemOptionRow& row, int32_t i) {
        if (s.position == row.value) return;
        row.value = s.position;
        // Tab 2 is heard while dragging, before anything is applied; OnClose takes it back.
        if (tab == 2) PreviewSound(i, row.value);
    });
    // The scroll position is taken over only after the sliders were read, since changing it pairs
    // them with other rows.
    if (scrollBar.position != scrollPos[static_cast<size_t>(tab)]) {
        scrollPos[static_cast<size_t>(tab)] = scrollBar.position;
        HideRowControls();
        LayoutRows();
        SyncSliders();
    }
}

// The wheel scrolls the rows only with the pointer over the window's width
// and the scroll bar's height.
bool CSystemWnd::IsPointerOverRows() const {
    platform::Point mouse{};
    // Without a mouse position the pointer counts as outside, and the wheel does nothing.
    if (GetMousePos(&mouse) == 0) return false;
    const Rect window = GetAbsRect();
    const Rect bar = scrollBar.GetAbsRect();
    return mouse.x >= window.left && mouse.x < window.right && mouse.y >= bar.top && mouse.y < bar.bottom;
}

// Input is taken only while this is the active window, so a window in front keeps the wheel to
// itself. The wheel moves the scroll bar before ReadControls runs, so the rows follow within the
// same update.
int32_t CSystemWnd::Update() {
    if (IsVisible() && GetActiveWindow() == this) {
        const int32_t delta = GetMouseWheelDelta();
        if (delta != 0 && scrollBar.IsVisible() && IsPointerOverRows()) scrollBar.Scroll(delta > 0 ? -1 : 1);
        ReadControls();
    }
    return CCtrlDialog::Update();
}

// Returns 1 for the buttons handled here and 0 for other ids or when the window is not created.
int32_t CSystemWnd::OnCommand(int32_t controlId) {
    if (!IsCreated()) return 0;
    const int32_t tab = Mng().currentTab;
    if (controlId == kSystemOkId) {
        Mng().ApplyChanges();
        Mng().LoadValues();
        Destroy();
        return 1;
    }
    // Nothing is written: the edited values are dropped with the rows, and OnClose restores the
    // volumes.
    if (controlId == kSystemCancelId) {
        Destroy();
        return 1;
    }
    if (controlId == kSystemApplyId) {
        // Turns away a second Apply that arrives while ApplyChanges is still running. OnCreate
        // clears the flag too, so a window built again does not start out locked.
        if (applying) return 1;
        applying = true;
        Mng().ApplyChanges();
        SyncSliders();
        LayoutRows();
        Mng().LoadValues();
        applying = false;
        return 1;
    }
    // An offset of 5 from the first arrow id means pair 2, remainder 1, so the previous choice of
    // the third selector in view. The pair number counts from the first visible row, which is why
    // the scroll position goes along with it.
    if (controlId >= kSystemFirstArrowId && controlId < kSystemFirstArrowId + 2 * kSystemArrowPairs) {
        const int32_t n = (controlId - kSystemFirstArrowId) / 2;
        const int32_t start = scrollPos[static_cast<size_t>(tab)];
        if ((controlId - kSystemFirstArrowId) % 2 == 0) {
            Mng().SelectNextChoice(n, start);
        } else {
            Mng().SelectPrevChoice(n, start);
        }
        return 1;
    }
    if (controlId >= kSystemFirstPresetId && controlId < kSystemFirstPresetId + 3) {
        Mng().ApplyPreset(controlId - kSystemFirstPresetId);
        // A preset may change values behind sliders in view; unless they were synced, the next
        // ReadControls would write the old positions back over it.
        SyncSliders();
        return 1;
    }
    if (controlId == kSystemRowButtonId) {
        if (tab == 1) RunWindowAction("ResetAllWindowPositions");
        return 1;
    }
    return 0;
}

// The order matters: the window's place and the applied volumes are read first, because Clear
// resets the model that holds those volumes.
void CSystemWnd::OnClose() {
    place.Keep(rect.left, rect.top);
    RestoreAppliedVolumes();
    Mng().Clear();
    CCtrlDialog::OnClose();
}

// Draws the heading, then label and value for each visible row with the same first row and pitch
// as LayoutRows. The arrows, sliders and buttons are controls of their own and are not drawn by
// this loop.
void CSystemWnd::Draw() {
    CCtrlDialog::Draw();
    CdxTexFont* textFont = vanta::GetTexFont(1);
    if (textFont == nullptr) return;
    // The back buffer's place of the client area, where the frames are drawn too.
    const Rect client = GetAbsRect();
    const int32_t x0 = client.left;
    const int32_t y0 = client.top;
    const int32_t w = Width();
    // Text needs absolute positions, so this adds the window's corner. The frame calls below take
    // the window and client coordinates instead and must not go through it.
    const auto at = [x0, y0](int32_t l, int32_t t, int32_t r, int32_t b) {
        return platform::Rect{x0 + l, y0 + t, x0 + r, y0 + b};
    };
    const std::u16string heading = LookupTextF("GAME_SYS_RENDER0_0");
    platform::Rect r = at(9, 28, 190, 40);
    textFont->DrawTextRect(&r, 1.0f, kLabelColour, heading.c_str(), 0);
    const int32_t tab = Mng().currentTab;
    const std::vector<SystemOptionRow>& rows = Mng().Rows(tab);
    const size_t first = static_cast<size_t>(scrollPos[static_cast<size_t>(tab)]);
    for (size_t i = first; i < rows.size() && i < first + kSystemVisibleRows; ++i) {
        const int32_t k = static_cast<int32_t>(i - first);
        const SystemOptionRow& row = rows[i];
        r = at(9, 72 + kRowPitch * k, w - 152, 82 + kRowPitch * k);
        textFont->DrawTextRect(&r, 1.0f, kLabelColour, row.label.c_str(), 0);
        if (row.kind == OptionRowKind::Selector) {
            if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(kSelectorFrameSet)) {
                vanta::DrawClientFrameImages(this, vanta::Rect{w - 150, 70 + kRowPitch * k, w - 48, 86 + kRowPitch * k},
                                             *set, frameColour);
            }
            // A row without a list has -1, which the clamp turns into 0 so that the lookup stays
            // inside the array.
            const OptionChoiceList& list = Mng().List(std::clamp(row.list, 0, kSystemChoiceLists - 1));
            // A value of -1, or one past the labels, leaves the selector's frame empty.
            if (row.value >= 0 && static_cast<size_t>(row.value) < list.labels.size()) {
                r = at(w - 150, 71 + kRowPitch * k, w - 48, 87 + kRowPitch * k);
                textFont->DrawTextRect(&r, 1.0f, kValueColour, list.labels[static_cast<size_t>(row.value)].c_str(),
                                       vanta::kTextCentred);
            }
        } else if (row.kind == OptionRowKind::Slider) {
            if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(kSelectorFrameSet)) {
                vanta::DrawClientFrameImages(this, vanta::Rect{w - 55, 69 + kRowPitch * k, w - 30, 85 + kRowPitch * k},
                                             *set, frameColour);
            }
            r = at(w - 54, 70 + kRowPitch * k, w - 29, 86 + kRowPitch * k);
            textFont->DrawTextRect(&r, 1.0f, kValueColour, Decimal(row.value).c_str(), vanta::kTextCentred);
        }
    }
}

// Supplies the text for a line registered in OnCreate; rows without a tooltip key, empty texts and
// unknown keys go to the base class.
int32_t CSystemWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const int32_t tab = Mng().currentTab;
    const std::vector<SystemOptionRow>& rows = Mng().Rows(tab);
    // The key is a line on screen: key 4 with the tab scrolled by 3 means row 7.
    const int32_t index = key + scrollPos[static_cast<size_t>(tab)];
    if (key >= 0 && request != nullptr && index >= 0 && static_cast<size_t>(index) < rows.size() &&
        !rows[static_cast<size_t>(index)].tooltipKey.empty()) {
        g_tooltipText = LookupTextF("%s", rows[static_cast<size_t>(index)].tooltipKey.c_str());
        if (!g_tooltipText.empty()) {
            static_cast<vanta::ToolTipRequest*>(request)->text = g_tooltipText.c_str();
            return 1;
        }
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// Does nothing when the window is already open, so edits in progress are kept. The place comes
// from the remembered position together with the layout's BASE box.
void OpenSystemWnd() {
    CSystemWnd& window = CSystemWnd::Instance();
    if (window.IsCreated()) return;
    const LayoutBox box = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_SYSTEM"), u"BASE");
    const std::u16string title = LookupTextF("GAME_SYS_TITLE");
    window.Create(title.c_str(), kSystemWndWindowStyle, window.place.OpenRect(box), vanta::CCtrlBase::GetDesktop(),
                  kSystemWndId);
    if (window.IsCreated()) window.SyncSliders();
}

void CloseSystemWnd() {
    if (CSystemWnd::Instance().IsCreated()) CSystemWnd::Instance().Destroy();
}

void ToggleSystemWnd() {
    if (IsSystemWndOpen()) {
        CloseSystemWnd();
    } else {
        OpenSystemWnd();
    }
}

bool IsSystemWndOpen() { return CSystemWnd::Instance().IsCreated(); }

// A closed window only forgets its remembered place, so the next opening goes by the layout; an
// open one is moved there at once, keeping its size.
void ResetSystemWndPosition() {
    CSystemWnd& window = CSystemWnd::Instance();
    if (!window.IsCreated()) {
        window.place.Forget();
        return;
    }
    const LayoutBox box = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_SYSTEM"), u"BASE");
    window.SetWindowPos(0, box.px, box.py, 0, 0, vanta::kNoSize);
}

// Closing clears the model and opening builds it again, so edits not yet applied are lost. A
// closed window stays closed.
void ReopenSystemWnd() {
    if (!IsSystemWndOpen()) return;
    CloseSystemWnd();
    OpenSystemWnd();
}

// Skipped while closed, since the rows exist only between OnCreate and OnClose.
void RefreshSystemWndValues() {
    if (IsSystemWndOpen()) Mng().LoadValues();
}

// Registers the window for closing, the actions by which other code reaches it by name, and the
// device hooks, then the login subsystem's other windows, which follow this one in the closing
// order.
void RegisterSystemWindows() {
    GameWindowEntry entry;
    entry.name = "SystemWnd";
    entry.close = CloseSystemWnd;
    entry.isOpen = IsSystemWndOpen;
    entry.systemWindow = true;
    entry.closeOrder = kSystemWindowsCloseOrder;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenSystemWnd", OpenSystemWnd);
    RegisterWindowAction("ToggleSystemWnd", ToggleSystemWnd);
    RegisterWindowAction("CloseSystemWnd", CloseSystemWnd);
    RegisterWindowAction("ResetSystemWndPosition", ResetSystemWndPosition);
    RegisterWindowAction("RefreshSystemWndValues", RefreshSystemWndValues);
    // A device reset (a new display mode, or the device coming back) builds the
    // open window again: its mode lists come from the new device and its place
    // is kept inside the new screen. It has nothing to release before.
    SetDeviceResourceHooks(DeviceResourceOwner::kSystemWnd, {{}, ReopenSystemWnd});
    RegisterLoginSystemWindows();
}
