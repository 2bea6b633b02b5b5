/*
 * Shows the events of one category with a progress gauge and lets the player change category,
 * request a present or start the navigation. Category data from the server goes into
 * EventNaviStore, FillEventList turns it into rows, and choosing a row sets the gauge and the
 * present button. A category change disables the window until the new data arrives. The store's
 * tables and name list have to be ready before the window is created, because OnCreate reads them.
 * The window object outlives its closing, so OnCreate sets the state up anew.
 */
#include "windows/guide/event_navi_wnd.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/event_navi_store.h"
#include "windows/guide/navigation_wnd.h"

using vanta::Rect;

namespace {

constexpr const char* kEventNaviSection = "EventNaviWin";
constexpr int32_t kEventNaviNotice = 8;
constexpr int32_t kEventNaviPopupId = 10;
constexpr int32_t kEventNaviCaptionIcon = 3320;
constexpr int32_t kEventNaviBar = 2494;
constexpr int32_t kEventNaviBarFull = 2495;
constexpr int32_t kEventNaviGaugeLeft = 2496;
constexpr int32_t kEventNaviGaugeRight = 2497;
constexpr int32_t kEventNaviHeaders[3] = {2498, 2499, 2500};
constexpr int32_t kEventNaviBarWidth = 256;
// Used both for the list's fallback rectangle and for the row text in Draw, which have to line up.
constexpr int32_t kEventNaviRowsTop = 118;
constexpr int32_t kEventNaviColumns[3][2] = {{20, 244}, {274, 334}, {383, 431}};
constexpr uint32_t kEventNaviSelection = 0xE0659CE1;
constexpr uint32_t kEventNaviPictureKey = 0xFFFF00FF;

WindowPlacement& EventNaviRemembered() {
    static WindowPlacement place(kEventNaviSection);
    return place;
}

WindowParamId EventNaviLayout() { return WindowParamDoc::FindWindowId(u"UI_EVENTNAVIGATION"); }

// A box without width or height counts as absent from the layout, and the built-in rectangle is
// used.
Rect EventNaviPart(const char16_t* part, Rect fallback) {
    const LayoutBox box = GetLayoutBox(EventNaviLayout(), part);
    return box.cx > 0 && box.cy > 0 ? LayoutBoxRect(box) : fallback;
}

uint32_t EventNaviColour(int32_t index) { return GetTextColor(index); }

// The list's row height and the line step in Draw both come from here, so the text stays on its
// row; 12 stands in while there is no font.
int32_t EventNaviLineHeight() {
    CdxTexFont* font = vanta::GetTexFont(1);
    return font != nullptr && font->CellHeight() > 0 ? font->CellHeight() : 12;
}

std::u16string EventNaviText(const char* key) { return LookupTextF("%s", key); }

void DrawEventNaviImage(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    vanta::ImageRecord image{};
    if (!vanta::GetImage(id, &image) || image.texture == nullptr) return;
    vanta::DrawImageStretched(image, left, top, right, bottom, 1.0f, 0xFFFFFFFF);
}

}  // namespace

// ---- the list ----

int32_t CEventListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The base class handles the message first, so the selection read below is the one it left
    // behind.
    vanta::CListBox::OnMouse(message, x, y, wParam, lParam);
    CEventNaviWnd& window = CEventNaviWnd::Instance();
    if (message == platform::WM_LBUTTONDOWN && selected >= 0 && y >= 0) {
        window.OnRowSelected(selected);
    } else if (message == platform::WM_LBUTTONDBLCLK && selected >= 0) {
        window.OnRowConfirmed(selected);
    }
    return 1;
}

int32_t CEventListBox::OnKeyDown(uint32_t key, uint32_t, uint32_t) {
    // Enter is consumed even with nothing selected, while keys not handled here return 0.
    if (key == platform::VK_RETURN) {
        if (selected >= 0) CEventNaviWnd::Instance().OnRowConfirmed(selected);
        return 1;
    }
    if (key == platform::VK_UP || key == platform::VK_LEFT) {
        SelectPrev();
    } else if (key == platform::VK_DOWN || key == platform::VK_RIGHT) {
        SelectNext();
    } else {
        return 0;
    }
    if (selected >= 0) CEventNaviWnd::Instance().OnRowSelected(selected);
    return 1;
}

// ---- the window ----

CEventNaviWnd& CEventNaviWnd::Instance() {
    static CEventNaviWnd window;
    return window;
}

int32_t CEventNaviWnd::OnCreate() {
    SetIconImage(kEventNaviCaptionIcon);
    const uint32_t style = vanta::kStyleVisible | vanta::kStyleTabStop;
    // Created with zero size and no visible style; AskStart names it as the target of its message
    // box.
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kEventNaviCommand + 10);
    const int32_t line = EventNaviLineHeight();
    // The fallback is 18 lines high, one for each event a category can have: at 12 pixels a line
    // it runs from 118 to 334.
    list.Create(style, EventNaviPart(u"LIST_BOX", Rect{15, kEventNaviRowsTop, 464, kEventNaviRowsTop + 18 * line}),
                this, kEventNaviListId);
    list.SetFont(vanta::GetTexFont(1));
    list.itemHeight = line;
    list.backColour = 0x00000000;
    list.focusedColour = kEventNaviSelection;
    list.unfocusedColour = kEventNaviSelection;
    list.RecalcRows();
    menuButton.Create(style, EventNaviPart(u"CATEGORYMENUBTN", Rect{10, 24, 28, 42}), this, kEventNaviMenuId);
    menuButton.SetImages(2003, 2006, 2004);
    menuButton.SetFocusAndDisabledImages(2005, 2003);
    upButton.Create(style, EventNaviPart(u"CATEGORYUPBTN", Rect{420, 24, 440, 42}), this, kEventNaviUpId);
    upButton.SetImages(2501, 2503, 2502);
    upButton.SetFocusAndDisabledImages(2501, 2501);
    downButton.Create(style, EventNaviPart(u"CATEGORYDOWNBTN", Rect{444, 24, 464, 42}), this, kEventNaviDownId);
    downButton.SetImages(2504, 2506, 2505);
    downButton.SetFocusAndDisabledImages(2504, 2504);
    presentButton.Create(style, EventNaviPart(u"PRESENTBTN", Rect{316, 356, 388, 376}), this, kEventNaviPresentId);
    presentButton.SetImages(2507, 2509, 2508);
    presentButton.SetFocusAndDisabledImages(2507, 2510);
    startButton.Create(style, EventNaviPart(u"NAVISTARTBTN", Rect{392, 356, 464, 376}), this, kEventNaviStartId);
    startButton.SetImages(2511, 2513, 2512);
    startButton.SetFocusAndDisabledImages(2511, 2511);
    // Clears what the gauge showed when the window was last open.
    gauge_ = EventNaviGauge{};
    EventNaviStore& store = EventNaviStore::Instance();
    // The received category's place in the list (the categories need not
    // be numbered without gaps).
    const auto it =
        std::find(store.positionToCategory.begin(), store.positionToCategory.end(), store.receivedCategory);
    // Without a match the store keeps its earlier position and category.
    if (it != store.positionToCategory.end()) {
        store.SelectCategory(static_cast<int32_t>(it - store.positionToCategory.begin()));
    }
    // With no valid category the list is empty and even position 0 is out of range.
    if (store.position >= 0 && store.position < static_cast<int32_t>(store.names.size())) {
        categoryName_ = store.names[static_cast<size_t>(store.position)];
    }
    // Has to exist before the next call, which returns at once on a null picture.
    picture_ = std::make_unique<CTextureFile>();
    LoadCategoryPicture();
    FillEventList();
    return CCtrlDialog::OnCreate();
}

void CEventNaviWnd::LoadCategoryPicture() {
    if (picture_ == nullptr) return;
    const EventNaviStore& store = EventNaviStore::Instance();
    const int32_t c = store.windowCategory;
    if (c < 0 || c >= kNaviCategoryCount) return;
    const std::string& path = store.categories[static_cast<size_t>(c)].picturePath;
    picture_ = std::make_unique<CTextureFile>();
    if (path.empty() || !picture_->Open(path)) {
        // An empty texture rather than null, so that the next category change gets past the null
        // check above and can load its picture.
        picture_ = std::make_unique<CTextureFile>();
        return;
    }
    picture_->SetColorKey(kEventNaviPictureKey);
}

// Rebuilds the rows from the store's windowCategory. Unavailable events and events without steps
// get no row, so rows and event indexes differ: if only events 0 and 3 qualify, row 1 maps to
// event 3. Every refill drops the selection, and callers that want it back have to select again.
void CEventNaviWnd::FillEventList() {
    EventNaviStore& store = EventNaviStore::Instance();
    list.ResetContent();
    for (auto& row : rows_) row = {};
    rowColours_.fill(0);
    store.rowCount = 0;
    store.selectedRow = -1;
    const int32_t c = store.windowCategory;
    for (int32_t e = 0; e < kNaviEventCount; ++e) {
        const NaviEvent* event = store.Event(c, e);
        if (event == nullptr || !event->available || event->stepCount == 0) continue;
        const int32_t row = store.rowCount++;
        const auto r = static_cast<size_t>(row);
        const bool started = event->started, cleared = event->cleared;
        // Started and cleared together take colour 2, one of the two alone colour 0, and neither
        // colour 20.
        rowColours_[r] = EventNaviColour(started && cleared ? 2 : started || cleared ? 0 : 20);
        rows_[r][0] = event->name;
        // A cleared event shows the difficulty of its first step, others that of the current step.
        // The skip above guarantees at least one step, so the upper bound is not negative.
        const int32_t step = cleared ? 0 : std::clamp(event->currentStep, 0, event->stepCount - 1);
        static constexpr const char* kDifficulty[3] = {"GAME_EVENT_NAVIGATION_DIFFICULTY_LOW",
                                                       "GAME_EVENT_NAVIGATION_DIFFICULTY_MIDDLE",
                                                       "GAME_EVENT_NAVIGATION_DIFFICULTY_HIGH"};
        rows_[r][1] = EventNaviText(kDifficulty[std::clamp(event->steps[static_cast<size_t>(step)].difficulty, 0, 2)]);
        // The present case has to be tested before plain cleared, which would otherwise hide it.
        const char* status = cleared && event->present ? "GAME_EVENT_NAVIGATION_EVENTINFO_3"
                             : cleared                 ? "GAME_EVENT_NAVIGATION_EVENTINFO_4"
                             : event->currentStep > 0  ? "GAME_EVENT_NAVIGATION_EVENTINFO_2"
                                                       : "GAME_EVENT_NAVIGATION_EVENTINFO_1";
        rows_[r][2] = EventNaviText(status);
        store.rowToEvent[r] = e;
        // The list entry is blank and merely gives the row something to select; Draw paints the
        // three texts from rows_.
        list.AddString(u"", 0xFFFFFFFF);
    }
    // Nothing is selected after a refill, so there is no event whose present could be requested.
    presentButton.EnableWindow(0);
}

// Reads the store's selectedRow, so that has to be set first. The percent shown is the value
// itself, which fits because both callers pass a total of 100.
void CEventNaviWnd::SetProgress(int32_t value, int32_t total) {
    gauge_.value = value;
    gauge_.total = total;
    gauge_.percent = value;
    // A value of 45 out of 100 gives 45 * 256 / 100 = 115 pixels. A total of 0 gives an empty bar
    // instead of a division by zero.
    gauge_.barWidth = total > 0 ? std::clamp(value * kEventNaviBarWidth / total, 0, kEventNaviBarWidth) : 0;
    gauge_.complete = false;
    const NaviEvent* event = EventNaviStore::Instance().EventOfRow(EventNaviStore::Instance().selectedRow);
    // The server's cleared flag outranks the step sum: a cleared event at 60 is shown as 100 with
    // a full bar. At 0 the gauge stays empty.
    if (event != nullptr && event->cleared && value != 0) {
        gauge_.complete = true;
        gauge_.percent = 100;
        gauge_.barWidth = kEventNaviBarWidth;
    }
    UpdatePresentButton();
}

void CEventNaviWnd::UpdatePresentButton() {
    EventNaviStore& store = EventNaviStore::Instance();
    const NaviEvent* event = store.EventOfRow(store.selectedRow);
    // Needs a selected event with a waiting present and a gauge value other than 0, so SetProgress
    // calls this after storing the value.
    presentButton.EnableWindow(event != nullptr && event->present && gauge_.value != 0 ? 1 : 0);
}

void CEventNaviWnd::OnRowSelected(int32_t row) {
    EventNaviStore& store = EventNaviStore::Instance();
    const NaviEvent* event = store.EventOfRow(row);
    if (event == nullptr) return;
    // Stored before SetProgress, which looks the event up through it for the cleared case.
    store.selectedRow = row;
    SetProgress(EventNaviStore::Progress(*event), 100);
}

void CEventNaviWnd::OnRowConfirmed(int32_t row) {
    EventNaviStore& store = EventNaviStore::Instance();
    if (store.EventOfRow(row) == nullptr) return;
    // StartNavigation reads the row once the question has been answered, so it is kept in the
    // store until then.
    store.selectedRow = row;
    AskStart();
}

// Only asks; the answer comes back to OnMessage as a command with kMsgBoxCtrlId, and
// kEventNaviStartAnswer there leads to StartNavigation.
void CEventNaviWnd::AskStart() {
    ShowMsgBox(nullptr, EventNaviText("GAME_EVENT_NAVIGATION_CHECK_ON").c_str(), false, kMsgBoxOkCancel, 0, 0, 0,
               &relay, kEventNaviStartAnswer);
}

void CEventNaviWnd::StartNavigation() {
    EventNaviStore& store = EventNaviStore::Instance();
    // Looked up again because a refill while the question was open resets the selection; the
    // answer then has no effect.
    const NaviEvent* event = store.EventOfRow(store.selectedRow);
    if (event == nullptr) return;
    // Cleared is tested before started, so a cleared event gets its own message whether or not it
    // is marked started.
    if (event->cleared) {
        ShowMsgBox(nullptr, EventNaviText("GAME_EVENT_NAVIGATION_PERFECT_EER").c_str(), false, kMsgBoxOk, 0, 0, 0,
                   nullptr, 0);
        return;
    }
    if (!event->started) {
        ShowMsgBox(nullptr, EventNaviText("GAME_EVENT_NAVIGATION_REASONABLE_EER").c_str(), false, kMsgBoxOk, 0, 0, 0,
                   nullptr, 0);
        return;
    }
    // Navigation windows still open are closed first, so the new one replaces them.
    if (IsNavigationWndOpen()) CloseNavigationWnd(true);
    CloseNavigationMiniWnd();
    OpenNavigationWnd();
    CloseEventNaviWnd();
}

// Name and picture change at once, but the rows still belong to the old category until the server
// answers.
void CEventNaviWnd::SelectAndAsk(int32_t position) {
    EventNaviStore& store = EventNaviStore::Instance();
    if (!store.SelectCategory(position)) return;
    categoryName_ = store.names[static_cast<size_t>(position)];
    LoadCategoryPicture();
    // Blocks input meanwhile: windowCategory is already the new one while the row map is the old
    // one, so a click would pick a wrong event. OnEventNaviCategoryData enables the window again.
    EnableWindow(0);
    SendEventNaviSelect(store.windowCategory);
}

void CEventNaviWnd::ShowCategoryMenu() {
    // A second press on the menu button closes the popup.
    if (menuOpen_) {
        ClosePopup();
        return;
    }
    const EventNaviStore& store = EventNaviStore::Instance();
    menuItems_.clear();
    for (size_t i = 0; i < store.names.size(); ++i) {
        // The item id is the list position plus 1, and OnMessage takes the 1 off again: position 2
        // has id 3.
        menuItems_.push_back({store.names[i].c_str(), 82, static_cast<int32_t>(i) + 1});
    }
    // The empty item marks the end, since the array is passed without a length.
    menuItems_.push_back({});
    const Rect label = EventNaviPart(u"CATEGORYNAME", Rect{34, 24, 400, 42});
    const Rect abs = GetAbsRect();
    menuOpen_ = ShowPopupMenuWithTarget(abs.left + label.left + 8, abs.top + label.bottom + 16, menuItems_.data(),
                                        this, &menuButton, kEventNaviPopupId, -1);
}

void CEventNaviWnd::ClosePopup() {
    menuOpen_ = false;
    ClosePopupMenus();
    // Cleared after the menus are closed, because the popup was given a pointer to these items.
    menuItems_.clear();
}

int32_t CEventNaviWnd::OnCommand(int32_t id) {
    EventNaviStore& store = EventNaviStore::Instance();
    const int32_t count = static_cast<int32_t>(store.names.size());
    switch (id) {
        case kEventNaviMenuId: ShowCategoryMenu(); return 1;
        case kEventNaviUpId:
        case kEventNaviDownId:
            // Guards the remainder below against a division by zero.
            if (count == 0) return 1;
            // Wraps at both ends: with 5 names, up from 0 gives (0 + 4) % 5 = 4 and down from 4
            // gives 5 % 5 = 0.
            SelectAndAsk(id == kEventNaviUpId ? (store.position + count - 1) % count : (store.position + 1) % count);
            return 1;
        case kEventNaviPresentId: {
            const NaviEvent* event = store.EventOfRow(store.selectedRow);
            if (event == nullptr || !event->present) return 1;
            const int32_t step = std::clamp(event->currentStep, 0, event->stepCount - 1);
            // Remembered because OnNaviPresentResult gets a result code without the step it
            // belongs to.
            store.presentRequestedId = event->steps[static_cast<size_t>(step)].progressId;
            SendNaviPresent(store.presentRequestedId);
            return 1;
        }
        case kEventNaviStartId:
            if (store.EventOfRow(store.selectedRow) != nullptr) {
                AskStart();
            } else {
                ShowMsgBox(nullptr, EventNaviText("GAME_EVENT_NAVIGATION_LIST_EER").c_str(), false, kMsgBoxOk, 0, 0,
                           0, nullptr, 0);
            }
            return 1;
        default: return 0;
    }
}

int32_t CEventNaviWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kEventNaviPopupId) {
        // The cast to 32 bits lets an unsigned 0xFFFFFFFF compare equal to -1, which stands for no
        // choice.
        const auto chosen = static_cast<int32_t>(wParam);
        const EventNaviStore& store = EventNaviStore::Instance();
        const int32_t current = store.position + 1;
        ClosePopup();
        // Choosing the category already shown sends no request and leaves the rows and selection
        // alone.
        if (chosen != -1 && chosen != current) SelectAndAsk(chosen - 1);
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // Other answers are consumed without starting anything.
        if (wParam == static_cast<uint64_t>(kEventNaviStartAnswer)) StartNavigation();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CEventNaviWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const int32_t x = abs.left, y = abs.top;
    if (HasCategoryPicture()) {
        vanta::ImageRecord image{picture_.get(), Rect{0, 0, picture_->Width(), picture_->Height()}, picture_->Width(),
                                 picture_->Height()};
        vanta::DrawImageAt(image, x + 1, y + 16, 1.0f, 0xFFFFFFFF);
    }
    // The gauge.
    if (gauge_.complete) {
        DrawEventNaviImage(kEventNaviBarFull, x + 54, y + 70, x + 54 + kEventNaviBarWidth, y + 87);
    } else if (gauge_.barWidth > 0) {
        // The right edge follows the value: a width of 115 runs from x + 54 to x + 169.
        DrawEventNaviImage(kEventNaviBar, x + 54, y + 70, x + 54 + gauge_.barWidth, y + 87);
    }
    // The two frame halves come after the bar and lie over it; a full bar ends at x + 310, just
    // inside their right edge at x + 311.
    DrawEventNaviImage(kEventNaviGaugeLeft, x + 52, y + 68, x + 182, y + 88);
    DrawEventNaviImage(kEventNaviGaugeRight, x + 182, y + 68, x + 311, y + 88);
    UINumberImage::DrawNumber(x + 264, y + 70, gauge_.percent, 3, 0);
    UINumberImage::DrawGlyph(x + 300, y + 70, 2, 0);
    // Column headers, each with its frame below.
    const uint32_t colour = active ? activeColour : backColour;
    // Four edges bound three columns, so column i runs from entry i to entry i + 1.
    static constexpr int32_t kHeaderX[4] = {15, 255, 363, 464};
    for (int32_t i = 0; i < 3; ++i) {
        DrawEventNaviImage(kEventNaviHeaders[i], x + kHeaderX[i], y + 100, x + kHeaderX[i + 1], y + 119);
        if (const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
            vanta::DrawFrameImages(this, x + kHeaderX[i], y + 119, x + kHeaderX[i + 1], y + 349, *set, colour, false,
                                   0);
        }
    }
    CdxTexFont* title = vanta::GetTexFont(3);
    CdxTexFont* font = vanta::GetTexFont(1);
    if (title != nullptr) {
        const Rect label = EventNaviPart(u"CATEGORYNAME", Rect{34, 24, 400, 42});
        Rect r{x + label.left, y + label.top, x + label.right, y + label.bottom};
        title->DrawTextRectPlain(&r, 1.0f, 0xFFFFFFFF, categoryName_.c_str(), 0);
    }
    if (font == nullptr) return;
    const Rect s1 = EventNaviPart(u"STATIC1", Rect{8, 72, 52, 86});
    const Rect s2 = EventNaviPart(u"STATIC2", Rect{318, 72, 470, 86});
    Rect r1{x + s1.left, y + s1.top, x + s1.right, y + s1.bottom};
    Rect r2{x + s2.left, y + s2.top, x + s2.right, y + s2.bottom};
    font->DrawTextRectPlain(&r1, 1.0f, 0xFFFFFFFF, EventNaviText("GAME_EVENT_NAVIGATION_STATIC_1").c_str(), 0);
    font->DrawTextRectPlain(&r2, 1.0f, 0xFFFFFFFF, EventNaviText("GAME_EVENT_NAVIGATION_STATIC_2").c_str(), 0);
    const int32_t line = EventNaviLineHeight();
    const int32_t rows = EventNaviStore::Instance().rowCount;
    for (int32_t row = 0; row < rows; ++row) {
        // Has to match the list's rows: at a line height of 12, row 2 starts at 118 + 24 = 142
        // below the window's top.
        const int32_t top = y + kEventNaviRowsTop + row * line;
        for (int32_t c = 0; c < 3; ++c) {
            // The text may run 40 pixels past the column's right edge.
            Rect cell{x + kEventNaviColumns[c][0], top, x + kEventNaviColumns[c][1] + 40, top + line};
            font->DrawTextRectPlain(&cell, 1.0f, rowColours_[static_cast<size_t>(row)],
                                    rows_[static_cast<size_t>(row)][static_cast<size_t>(c)].c_str(), 0);
        }
    }
}

void CEventNaviWnd::OnClose() {
    const Rect abs = GetAbsRect();
    // The position is remembered before the base class closes the window.
    EventNaviRemembered().Remember(abs.left, abs.top);
    if (menuOpen_) ClosePopup();
    menuItems_.clear();
    picture_.reset();
    SendEventNaviClosed();
    CCtrlDialog::OnClose();
}

// ---- openers and messages ----

void OpenEventNaviWnd() {
    CEventNaviWnd& window = CEventNaviWnd::Instance();
    // An open window is brought forward and refilled rather than created twice; the refill drops
    // the selection.
    if (window.IsCreated()) {
        window.Activate();
        window.FillEventList();
        ShortcutToolNotice::Set(kEventNaviNotice, 0);
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    EventNaviStore& store = EventNaviStore::Instance();
    // The tables come first, then the name list made from them, and both before Create, since
    // OnCreate looks up the category's position and name.
    store.EnsureBuilt();
    store.BuildCategoryList();
    LayoutBox base = GetLayoutBox(EventNaviLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 480, 384};
    WindowPlacement& place = EventNaviRemembered();
    const std::u16string title = EventNaviText("GAME_EVENT_NAVIGATION_TITLE");
    if (window.Create(title.c_str(), 0x12C00000,
                      place.OpenRect((desktop->Width() - base.cx) / 2, (desktop->Height() - base.cy) / 2, base.cx, base.cy),
                      desktop, kEventNaviCommand) != 0) {
        place.Track(&window);
    }
    ShortcutToolNotice::Set(kEventNaviNotice, 0);
}

void CloseEventNaviWnd() {
    CEventNaviWnd& window = CEventNaviWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsEventNaviWndOpen() { return CEventNaviWnd::Instance().IsCreated(); }

void ToggleEventNaviWnd() {
    if (IsEventNaviWndOpen()) {
        CloseEventNaviWnd();
        return;
    }
    // No window is opened here, only the check is sent; OnEventNaviCategoryData opens it when
    // category data arrives.
    SendNavigationCheck(0);
}

void ResetEventNaviPlacement() { EventNaviRemembered().Forget(); }

// With the window open just the received category is updated and the others keep their progress.
// With it closed all progress is cleared first, then the window is opened on the received
// category. The number counts from 1, the store's index from 0.
void OnEventNaviCategoryData(int32_t categoryNumber, const uint8_t* flags, int32_t flagCount, const uint32_t* masks,
                             int32_t maskCount) {
    EventNaviStore& store = EventNaviStore::Instance();
    CEventNaviWnd& window = CEventNaviWnd::Instance();
    if (window.IsCreated()) {
        store.ApplyCategoryProgress(categoryNumber, flags, flagCount, masks, maskCount);
        // Set before the refill, which reads its events from this category.
        store.windowCategory = categoryNumber - 1;
        window.FillEventList();
        window.SetProgress(0, 100);
    } else {
        store.EnsureBuilt();
        store.ClearProgress();
        store.ApplyCategoryProgress(categoryNumber, flags, flagCount, masks, maskCount);
        store.windowCategory = categoryNumber - 1;
        OpenEventNaviWnd();
    }
    // Asked again because opening can fail, for instance without a desktop.
    if (window.IsCreated()) {
        // Ends the wait that SelectAndAsk began by disabling the window.
        window.EnableWindow(1);
        window.UpdatePresentButton();  // enabling the window enabled its buttons
    }
}

void OnNaviPresentResult(uint32_t result) {
    // On any other result the present mark stays, so the player can ask again.
    if (result != 0) return;
    EventNaviStore& store = EventNaviStore::Instance();
    if (NaviEvent* event = store.FindEventOfStep(store.presentRequestedId)) event->present = false;
    // The refill moves a cleared event from the status text for a waiting present to the plain
    // cleared one.
    if (IsEventNaviWndOpen()) CEventNaviWnd::Instance().FillEventList();
}

void RegisterEventNaviWindow() {
    GameWindowEntry entry;
    entry.name = "EventNaviWnd";
    entry.close = CloseEventNaviWnd;
    entry.isOpen = IsEventNaviWndOpen;
    entry.closeOrder = 216;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleEventNaviWnd", ToggleEventNaviWnd);
}
