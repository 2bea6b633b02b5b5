/*
 * Runs the event navigation panel, its folded mini panel and the field marks that point to the
 * current step's target. Navigation messages enter through OnNaviState and OnNaviCleared, which
 * write step masks into EventNaviStore, then refresh the panel and the marks. The marks depend on
 * two fields of that store, navigatedId and naviActive, so the order in which these change
 * matters. Folding hides the panel without destroying it, which lets the mini panel read its
 * target text and bring it back. Message box answers come back to the windows' OnMessage, where
 * the closing or the auto-run takes place.
 */
#include "windows/guide/navigation_wnd.h"

#include <algorithm>
#include <cstdio>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/world_map_tables.h"
#include "field/camera_work.h"
#include "field/field_map.h"
#include "field/world_node_manager.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/event_navi_store.h"
#include "windows/guide/event_navi_wnd.h"
#include "windows/guide/mini_map_state.h"
#include "windows/minigame/adventure_wnd.h"

using vanta::Rect;

namespace {

constexpr const char* kNavigationSection = "NavigationWin";
constexpr int32_t kNavigationNotice = 8;
constexpr uint32_t kNavigationStyle = 0x12C10000;  // the common style with the minimize icon
// The image ids double as tooltip keys: OnCreate registers them and GetToolTip compares against
// them. The order is target cell, destination map, target NPC, and must match the flags in Draw.
constexpr int32_t kNavigationMarkerIcons[3] = {2522, 2523, 2524};
constexpr int32_t kNavigationMarkerX[3] = {10, 39, 68};
constexpr int32_t kNavigationMarkerY = 220;
constexpr int32_t kNavigationRowStep = 45;
constexpr int32_t kNavigationWidth = 320;
constexpr int32_t kNavigationMinHeight = 251;
constexpr int32_t kNavigationMaxHeight = 386;
constexpr int32_t kNavigationMapRange = 999;

// One placement serves both windows: the panel and the mini panel both write to it on closing, and
// the panel's opening reads it.
WindowPlacement& NavigationRemembered() {
    static WindowPlacement place(kNavigationSection);
    return place;
}

WindowParamId NavigationLayout() { return WindowParamDoc::FindWindowId(u"UI_NAVIGATION"); }

// A layout box counts only with a positive width and height; otherwise the built-in rectangle is
// used.
Rect NavigationPart(const char16_t* part, Rect fallback) {
    const LayoutBox box = GetLayoutBox(NavigationLayout(), part);
    return box.cx > 0 && box.cy > 0 ? LayoutBoxRect(box) : fallback;
}

// The key is passed as an argument of "%s", so a percent sign inside it is not taken as a format.
std::u16string NavigationText(const char* key) { return LookupTextF("%s", key); }

void KeepNavigationPlace(const CCtrlDialog& window) {
    const Rect abs = window.GetAbsRect();
    NavigationRemembered().Remember(abs.left, abs.top);
}

// The row of naviinfo.csv the navigation follows, or null.
const EventStepRecord* NavigatedRow() {
    return CEventProgressContainer::Instance().Find(EventNaviStore::Instance().navigatedId);
}

// The map the route search runs to: the target map, or the destination map
// when the row names none.
int32_t RouteMapOf(const EventStepRecord& row) { return row.targetMap >= 1 ? row.targetMap : row.destinationMap; }

// While this holds, UpdateNaviTarget and UpdateNpcMark return without touching the field, so a
// change made meanwhile shows only after a later call. ClearNaviMarks hides the arrow without
// asking here.
bool MarksSuspended() { return CameraWorkPlayer::IsActive() || CAdventureWnd::IsActive(); }

CCharaMngForCli* NavigationCharas() { return CCharaMngForCli::Get(); }

std::u16string ExpandLineBreaks(std::u16string text) {
    // Searching on from at + 1 continues just behind the line feed that replaced the two
    // characters.
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at + 1)) {
        text.replace(at, 2, u"\n");
    }
    return text;
}

std::u16string StepNumber(int32_t n) {
    char digits[16];
    // An int32_t takes at most 11 characters and the terminator, so 16 are enough. The digits are
    // plain ASCII and widen one by one.
    std::snprintf(digits, sizeof digits, "%d", n);
    return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

// The shown event's current step's row, or null.
const EventStepRecord* CurrentStepRow(int32_t category, int32_t event) {
    const NaviEvent* e = EventNaviStore::Instance().Event(category, event);
    if (e == nullptr) return nullptr;
    return CEventProgressContainer::Instance().FindStep(category, event, e->currentStep);
}

// The guide arrow toward the cell (shown) or hidden.
void SetNaviTargetPoint(bool shown, int32_t x, int32_t y) {
    if (CCharaMngForCli* charas = NavigationCharas()) charas->SetNaviTargetPoint(shown ? 1 : 0, x, y);
}

// naviActive must be false before UpdateNpcMark runs, because that call copies the flag onto the
// NPC. The NPC is found through navigatedId, so call this before assigning a new id, or the former
// NPC keeps its mark.
void ClearNaviMarks() {
    EventNaviStore& store = EventNaviStore::Instance();
    store.naviActive = false;
    UpdateNpcMark();
    SetNaviTargetPoint(false, 0, 0);
}

}  // namespace

// ---- the field marks ----

void UpdateNaviTarget(bool wanted) {
    if (MarksSuspended()) return;
    const EventNaviStore& store = EventNaviStore::Instance();
    const EventStepRecord* row = NavigatedRow();
    // A missing row, an inactive navigation or an unwanted mark hides the arrow, so the same
    // function both sets and removes it.
    if (row == nullptr || !store.naviActive || !wanted) {
        SetNaviTargetPoint(false, 0, 0);
        return;
    }
    const int32_t current = CFieldMap::Instance().GetCurrentMapId();
    if (current != row->targetMap) {
        // Rooms of a house map (the 50,000,000 range) follow their map.
        const bool room = current >= 50000000 && current <= 59999999 && current >= row->targetMap &&
                          current <= row->targetMap + kNavigationMapRange;
        // For a targetMap of 50000100, the maps 50000101 to 50001099 count as its rooms. On other
        // maps the function leaves before touching the arrow.
        if (!room) return;
    }
    // The cell 0, 0 stands for no target point and hides the arrow; one coordinate other than 0 is
    // enough to show it.
    SetNaviTargetPoint(row->targetX != 0 || row->targetY != 0, row->targetX, row->targetY);
}

// Sets or removes the mark according to naviActive. When FindNpc returns null there is nothing to
// mark, so the call has to be repeated once the NPC can be found.
void UpdateNpcMark() {
    if (MarksSuspended()) return;
    const EventStepRecord* row = NavigatedRow();
    CCharaMngForCli* charas = NavigationCharas();
    if (row == nullptr || charas == nullptr || row->targetNpcId <= 0) return;
    if (CClientBaseChara* npc = charas->FindNpc(row->targetNpcId)) {
        npc->SetNaviMark(EventNaviStore::Instance().naviActive);
    }
}

// ---- the panel ----

CNavigationWnd& CNavigationWnd::Instance() {
    static CNavigationWnd window;
    return window;
}

// Takes the event from the store's selection, with event 0 when selectedRow lies outside the rows.
// The buttons are created before RefreshSteps because that method changes their images and enabled
// state, and the scroll range is set after it because it comes from the listed steps.
int32_t CNavigationWnd::OnCreate() {
    EventNaviStore& store = EventNaviStore::Instance();
    category_ = store.windowCategory;
    event_ = store.selectedRow >= 0 && store.selectedRow < store.rowCount
                 ? store.rowToEvent[static_cast<size_t>(store.selectedRow)]
                 : 0;
    folded_ = false;
    lastScroll_ = 0;
    const uint32_t style = vanta::kStyleVisible | vanta::kStyleTabStop;
    // This child has an empty rectangle and no visible style. It is handed to ShowMsgBox so that
    // the answers reach this window's OnMessage.
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kNavigationCommand + 10);
    endButton.Create(style, NavigationPart(u"NAVIEND_BTN", Rect{236, 222, 308, 242}), this, kNavigationEndId);
    endButton.SetImages(2514, 2516, 2515);
    endButton.SetFocusAndDisabledImages(2514, 2514);
    helpButton.Create(style, NavigationPart(u"NAVIHELPBTN", Rect{128, 222, 176, 242}), this, kNavigationHelpId);
    helpButton.SetImages(2517, 2520, 2518);
    helpButton.SetFocusAndDisabledImages(2517, 2521);
    autoRunButton.Create(style, NavigationPart(u"AUTORUNBTN", Rect{184, 222, 228, 242}), this, kNavigationAutoRunId);
    autoRunButton.SetImages(3225, 3228, 3226);
    autoRunButton.SetFocusAndDisabledImages(3227, 3229);
    scrollBar.Create(vanta::kStyleVisible, NavigationPart(u"EVENTINFO_SCBAR", Rect{276, 66, 292, 212}), this,
                     kNavigationScrollId);
    scrollBar.page = kNavigationRows;
    const NaviEvent* event = store.Event(category_, event_);
    if (event != nullptr && event->stepCount > 0) {
        eventName_ = event->name;
        // The clamp keeps the index valid when currentStep has run past the end: with 4 steps and
        // a currentStep of 4, the target of step 3 is shown.
        targetText_ = event->steps[static_cast<size_t>(std::clamp(event->currentStep, 0, event->stepCount - 1))].target;
    }
    RefreshSteps(0, false);
    scrollBar.SetRange(0, static_cast<int32_t>(listed_.size()));
    scrollBar.SetPos(0);
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        // The marker areas are registered with the icon id as key, and GetToolTip supplies the
        // text for that key. OnClose removes the tools again.
        for (int32_t i = 0; i < 3; ++i) {
            const Rect r{kNavigationMarkerX[i], kNavigationMarkerY, kNavigationMarkerX[i] + 24, kNavigationMarkerY + 24};
            desktop->ToolTip()->AddTool(this, nullptr, &r, kNavigationMarkerIcons[i]);
        }
    }
    // The start is announced with the id of the current step's row; without such a row nothing is
    // sent.
    if (const EventStepRecord* row = CurrentStepRow(category_, event_)) SendNaviStart(row->id);
    return CCtrlDialog::OnCreate();
}

// Changes the selection and the name but not the rows, so the caller must run RefreshSteps
// afterwards. An unknown id or the event already shown leaves the panel as it is.
void CNavigationWnd::SetEvent(int32_t progressId) {
    int32_t category = 0, event = 0;
    const NaviEvent* e = EventNaviStore::Instance().FindEventOfStep(progressId, &category, &event);
    if (e == nullptr || (category == category_ && event == event_)) return;
    category_ = category;
    event_ = event;
    eventName_ = e->name;
}

// Returns 0 when the current step has no row, which OnCommand takes as nothing to act on.
int32_t CNavigationWnd::CurrentProgressId() const {
    const EventStepRecord* row = CurrentStepRow(category_, event_);
    return row != nullptr ? row->id : 0;
}

// Works in two stages: listed_ is rebuilt from the steps that are done or open, then the part that
// starts at first is copied into the visible rows. toEnd replaces first with the start of the last
// full page, but has no effect when the list fits without scrolling.
void CNavigationWnd::RefreshSteps(int32_t first, bool toEnd) {
    const NaviEvent* event = EventNaviStore::Instance().Event(category_, event_);
    listed_.clear();
    if (event != nullptr) {
        for (int32_t k = 0; k < event->stepCount; ++k) {
            const uint8_t state = event->stepState[static_cast<size_t>(k)];
            if (state == kNaviStepDone) {
                listed_.push_back({event->steps[static_cast<size_t>(k)].text, GetTextColor(82), k});
            } else if (state == kNaviStepOpen) {
                // The help button, the markers and the auto-run button follow the open step. With
                // several open steps the last one decides, since each pass overwrites the one
                // before.
                listed_.push_back({event->steps[static_cast<size_t>(k)].text, GetTextColor(2), k});
                const bool help = !event->steps[static_cast<size_t>(k)].help.empty();
                if (help) {
                    helpButton.SetImages(2517, 2520, 2518);
                    helpButton.SetFocusAndDisabledImages(2517, 2521);
                } else {
                    // Without help text the normal states also use 2521, the image that stands for
                    // disabled in the other branch.
                    helpButton.SetImages(2521, 2521, 2521);
                    helpButton.SetFocusAndDisabledImages(2521, 2521);
                }
                helpButton.EnableWindow(help ? 1 : 0);
                const EventStepRecord* row = CEventProgressContainer::Instance().FindStep(category_, event_, k);
                if (row != nullptr) {
                    // The cell and NPC markers also need a target map: a row with targetMap 0 and
                    // targetNpcId 5 lights neither. The destination marker depends on its own
                    // field alone.
                    markers_.targetCell = row->targetMap >= 1 && (row->targetX != 0 || row->targetY != 0);
                    markers_.destinationMap = row->destinationMap >= 1;
                    markers_.targetNpc = row->targetMap >= 1 && row->targetNpcId >= 1;
                    const int32_t routeMap = RouteMapOf(*row);
                    const CWorldNodeManager& nodes = CWorldNodeManager::Instance();
                    // A map that is no world node itself still counts when its parent map is one,
                    // so auto-run is also offered for targets in sub maps.
                    const bool reachable = nodes.IsWorldNodeMap(routeMap) ||
                                           nodes.IsWorldNodeMap(CAutorunSubMapContainer::Instance().GetParentMap(routeMap));
                    autoRunButton.EnableWindow(reachable ? 1 : 0);
                }
            }
        }
    }
    // The visible rows are emptied first, because the loop below fills only those that find a step
    // and old text would otherwise remain.
    for (auto& r : rows_) r = NavigationStepRow{};
    for (auto& n : rowNumbers_) n.clear();
    const auto count = static_cast<int32_t>(listed_.size());
    if (count < kNavigationRows + 1) {
        first = 0;
    } else if (toEnd) {
        // The last page starts at count - kNavigationRows: with two steps more than there are
        // rows, the first visible step is 2, counted from 0.
        first = count - kNavigationRows;
        scrollBar.SetRange(0, count);
        scrollBar.SetPos(first);
    }
    // Remembered so that a later scroll message for the same position causes no second rebuild,
    // and so that the wheel can count on from here.
    lastScroll_ = first;
    for (int32_t r = 0; r < kNavigationRows; ++r) {
        // The search goes by step number, so a step that is neither done nor open leaves its row
        // blank and the following steps keep their places.
        const auto it = std::find_if(listed_.begin(), listed_.end(),
                                     [&](const NavigationStepRow& s) { return s.step == first + r; });
        if (it == listed_.end()) continue;
        rows_[static_cast<size_t>(r)] = *it;
        rows_[static_cast<size_t>(r)].text = ExpandLineBreaks(it->text);
        // Steps count from 0 but are shown from 1: first 2 and r 0 give the number 3.
        rowNumbers_[static_cast<size_t>(r)] = StepNumber(first + r + 1);
    }
    if (event != nullptr && event->currentStep >= 0 && event->currentStep < count) {
        const int32_t step = listed_[static_cast<size_t>(event->currentStep)].step;
        targetText_ = event->steps[static_cast<size_t>(step)].target;
    }
}

// Only asks. The panel stays open until the answer reaches OnMessage as kNavigationEndAnswer, and
// a waiting event command refuses the request with a log line.
void CNavigationWnd::AskEnd() {
    if (IsEventCommandWaiting()) {
        LogMapText("GAME_EVENT_NAVIGATION_CLOSE_ERR");
        return;
    }
    ShowMsgBox(nullptr, NavigationText("GAME_EVENT_NAVIGATION_CHECK_OFF").c_str(), false, kMsgBoxOkCancel, 0, 0, 0,
               &relay, kNavigationEndAnswer);
}

// Returns 0 for ids of other controls and 1 for the three buttons, even when there is no current
// step and nothing is done.
int32_t CNavigationWnd::OnCommand(int32_t id) {
    if (id != kNavigationEndId && id != kNavigationHelpId && id != kNavigationAutoRunId) return 0;
    const int32_t progressId = CurrentProgressId();
    if (progressId == 0) return 1;
    if (id == kNavigationEndId) {
        ShowMsgBox(nullptr, NavigationText("GAME_EVENT_NAVIGATION_CHECK_OFF").c_str(), false, kMsgBoxOkCancel, 0, 0,
                   0, &relay, kNavigationEndAnswer);
    } else if (id == kNavigationHelpId) {
        // Help is refused while the event window is open or an event command is still waiting, so
        // no request is sent in those states.
        if (IsEventNaviWndOpen() || IsEventCommandWaiting()) {
            LogMapText("GAME_NAVIGATION_DATA_HELP_ERR");
        } else {
            SendNaviHelp(progressId);
        }
    } else {
        ShowMsgBox(nullptr, NavigationText("GAME_EVENT_NAVIGATION_AUTORUN").c_str(), false, kMsgBoxOkCancel, 0, 0, 0,
                   &relay, kNavigationAutoRunAnswer);
    }
    return 1;
}

int32_t CNavigationWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // A message box answer carries kMsgBoxCtrlId in lParam and the answer id in wParam. Unmatched
    // answers are consumed too and do not reach the base class.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        EventNaviStore& store = EventNaviStore::Instance();
        if (wParam == static_cast<uint64_t>(kNavigationEndAnswer)) {
            // The end message goes out only if the panel existed. The mini panel is closed as
            // well, since the panel may be folded behind it.
            CloseNavigationWnd(true);
            CloseNavigationMiniWnd();
        } else if (wParam == static_cast<uint64_t>(kNavigationClearAnswer)) {
            const NaviEvent* navigated = store.FindEventOfStep(store.navigatedId);
            // The panel closes only if clearedId is the first step's id of the event now
            // navigated. If the navigation has moved on to another event while the box was open,
            // the panel stays.
            if (navigated != nullptr && navigated->stepCount > 0 && store.clearedId == navigated->steps[0].progressId) {
                CloseNavigationWnd(true);
                CloseNavigationMiniWnd();
            }
        } else if (wParam == static_cast<uint64_t>(kNavigationAutoRunAnswer)) {
            // The row is looked up again when the answer arrives, because navigatedId may have
            // changed since the question; without a row no route starts.
            if (const EventStepRecord* row = NavigatedRow()) {
                CWorldNodeManager::Instance().RouteToTarget(RouteMapOf(*row), row->targetNpcId,
                                                            RouteCell{row->targetX, row->targetY});
            }
        }
        return 1;
    }
    if (message == vanta::kWmVScroll) {
        const auto position = static_cast<int32_t>(lParam);
        if (position != lastScroll_) RefreshSteps(position, false);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CNavigationWnd::OnButtonIcon(int32_t type) {
    // Type 9 folds the panel here and unfolds it from the mini panel. Closing goes through AskEnd
    // and skips the base class, so the window stays until the player confirms.
    if (type == 9) {
        Fold();
        return 1;
    }
    if (type == vanta::kIconTypeClose) {
        AskEnd();
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

// The window is hidden but stays created, so IsNavigationWndOpen remains true and messages keep
// updating it. The mini panel opens at the panel's top left corner.
void CNavigationWnd::Fold() {
    const Rect abs = GetAbsRect();
    ShowWindow(0);
    folded_ = true;
    OpenNavigationMiniWnd(abs.left, abs.top);
}

// Moves the panel to the place of the mini panel, which the player may have dragged; kMoveOnly
// goes with the zero width and height.
void CNavigationWnd::Unfold(int32_t x, int32_t y) {
    folded_ = false;
    ShowWindow(1);
    SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
    Activate();
}

int32_t CNavigationWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // The wheel reaches the panel through its focus: it moves the rows only
    // while the panel is shown as the active window with the pointer over it.
    if (!IsVisible() || GetActiveWindow() != this || !GetAbsRect().Contains(vanta::Point{x, y})) return 0;
    const auto count = static_cast<int32_t>(listed_.size());
    if (!scrollBar.IsVisible() || count <= kNavigationRows) return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
    // Only the sign of the low 16 bits counts: a delta of -120 moves one row down and 120 one row
    // up, whatever the size.
    const int32_t step = static_cast<int16_t>(delta) < 0 ? 1 : static_cast<int16_t>(delta) > 0 ? -1 : 0;
    // The check above guarantees more steps than rows, so the upper bound is at least 1 and the
    // clamp has a valid range.
    const int32_t first = std::clamp(lastScroll_ + step, 0, count - kNavigationRows);
    if (first != lastScroll_) {
        scrollBar.SetPos(first);
        RefreshSteps(first, false);
    }
    return 1;
}

// RefreshSteps can change the number of listed steps without adjusting the scroll bar, so the
// bar's range is brought into line here.
int32_t CNavigationWnd::Update() {
    const auto count = static_cast<int32_t>(listed_.size());
    if (count != scrollBar.max) {
        const int32_t moved = scrollBar.position - count + kNavigationRows;
        if (moved > 0) scrollBar.SetPos(moved);
        scrollBar.SetRange(0, count);
    }
    // The panel keeps its width and stays within its height range.
    const Rect abs = GetAbsRect();
    // A height of 400 becomes 386 and one of 200 becomes 251. SetWindowPos is called only when the
    // size differs, not on each update.
    const int32_t height = std::clamp(abs.Height(), kNavigationMinHeight, kNavigationMaxHeight);
    if (abs.Width() != kNavigationWidth || abs.Height() != height) {
        SetWindowPos(0, 0, 0, kNavigationWidth, height, vanta::kSizeOnly);
    }
    return CCtrlDialog::Update();
}

int32_t CNavigationWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    for (int32_t i = 0; i < 3; ++i) {
        if (key != kNavigationMarkerIcons[i] || request == nullptr) continue;
        // The request keeps just a pointer to the characters, so the string must outlive this
        // call. The next marker tooltip on the same thread overwrites it.
        thread_local std::u16string text;
        text = LookupTextF("GAME_NAVIGATION_DATA_POP_%d", i + 1);
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CNavigationWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const uint32_t colour = active ? activeColour : backColour;
    if (const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        vanta::DrawFrameImages(this, abs.left + 16, abs.top + 65, abs.right - 24, abs.bottom - 35, *set, colour, false,
                               0);
    }
    const bool flags[3] = {markers_.targetCell, markers_.destinationMap, markers_.targetNpc};
    for (int32_t i = 0; i < 3; ++i) {
        vanta::ImageRecord icon{};
        if (!vanta::GetImage(kNavigationMarkerIcons[i], &icon) || icon.texture == nullptr) continue;
        const int32_t left = abs.left + kNavigationMarkerX[i], top = abs.top + kNavigationMarkerY;
        // A marker that does not apply is drawn faintly, with 0x40 instead of 0xFF in the top
        // byte, rather than left out.
        vanta::DrawImageStretched(icon, left, top, left + 24, top + 24, 1.0f, flags[i] ? 0xFFFFFFFF : 0x40FFFFFF);
    }
    CdxTexFont* label = vanta::GetTexFont(1);
    CdxTexFont* value = vanta::GetTexFont(2);
    if (label == nullptr || value == nullptr) return;
    // Layout parts are relative to the window, so its corner is added here. dy moves the step rows
    // down: row 2 lies 2 * 45 = 90 below row 0.
    const auto text = [&](CdxTexFont* font, const Rect& part, const std::u16string& s, uint32_t c, int32_t dy) {
        Rect r{abs.left + part.left, abs.top + part.top + dy, abs.left + part.right, abs.top + part.bottom + dy};
        font->DrawTextRectPlain(&r, 1.0f, c, s.c_str(), 0);
    };
    text(label, NavigationPart(u"TARGET_STATIC", Rect{12, 22, 92, 38}),
         NavigationText("GAME_NAVIGATION_DATA_TARGET_TEXT"), 0xFFFFFFFF, 0);
    text(value, NavigationPart(u"TARGET_NUM_STATIC", Rect{96, 22, 308, 38}), targetText_, 0xFFFFE080, 0);
    text(label, NavigationPart(u"EVENTNAME_STATIC", Rect{12, 42, 92, 58}),
         NavigationText("GAME_NAVIGATION_DATA_EVENT_TEXT"), 0xFFFFFFFF, 0);
    text(value, NavigationPart(u"EVENTNAME_NUM_STATIC", Rect{96, 42, 308, 58}), eventName_, 0xFFFFFFFF, 0);
    const Rect number = NavigationPart(u"EVENT_NUM", Rect{22, 72, 40, 88});
    const Rect step = NavigationPart(u"EVENT_STATIC", Rect{44, 72, 270, 112});
    for (int32_t r = 0; r < kNavigationRows; ++r) {
        const auto row = static_cast<size_t>(r);
        text(label, number, rowNumbers_[row], 0xFFFFFFFF, r * kNavigationRowStep);
        text(value, step, rows_[row].text, rows_[row].colour, r * kNavigationRowStep);
    }
}

// Closing the panel also ends the marks: naviActive is cleared before UpdateNpcMark so that this
// call removes the NPC's mark. The end message is not sent here, as CloseNavigationWnd decides on
// it. The position is read before the base class closes the window.
void CNavigationWnd::OnClose() {
    KeepNavigationPlace(*this);
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        desktop->ToolTip()->DelAllTools(this);
    }
    listed_.clear();
    if (!MarksSuspended()) SetNaviTargetPoint(false, 0, 0);
    EventNaviStore::Instance().naviActive = false;
    UpdateNpcMark();
    folded_ = false;
    CCtrlDialog::OnClose();
}

// ---- the mini panel ----

CNavigationMiniWnd& CNavigationMiniWnd::Instance() {
    static CNavigationMiniWnd window;
    return window;
}

int32_t CNavigationMiniWnd::OnCreate() {
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kNavigationCommand + 11);
    return CCtrlDialog::OnCreate();
}

void CNavigationMiniWnd::Draw() {
    CCtrlDialog::Draw();
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    const Rect abs = GetAbsRect();
    const Rect part = NavigationPart(u"TARGET_NUM_STATIC2", Rect{10, 22, 230, 38});
    Rect r{abs.left + part.left, abs.top + part.top, abs.left + part.right, abs.top + part.bottom};
    // The text belongs to the panel, which RefreshSteps also updates while folded, so a new step
    // shows here without a message of its own.
    font->DrawTextRectPlain(&r, 1.0f, 0xFFFFE080, CNavigationWnd::Instance().TargetText().c_str(), 0);
}

int32_t CNavigationMiniWnd::OnButtonIcon(int32_t type) {
    if (type == 9) {
        // The position must be read before the mini panel is destroyed, as the panel reappears
        // there.
        const Rect abs = GetAbsRect();
        CloseNavigationMiniWnd();
        if (IsNavigationWndOpen()) CNavigationWnd::Instance().Unfold(abs.left, abs.top);
        return 1;
    }
    if (type == vanta::kIconTypeClose) {
        if (IsEventCommandWaiting()) {
            LogMapText("GAME_EVENT_NAVIGATION_CLOSE_ERR");
        } else {
            ShowMsgBox(nullptr, NavigationText("GAME_EVENT_NAVIGATION_CHECK_OFF").c_str(), false, kMsgBoxOkCancel, 0,
                       0, 0, &relay, kNavigationEndAnswer);
        }
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

int32_t CNavigationMiniWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (wParam == static_cast<uint64_t>(kNavigationEndAnswer)) {
            // The folded panel is destroyed first, along with the end message, then this window
            // closes itself.
            CloseNavigationWnd(true);
            CloseNavigationMiniWnd();
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CNavigationMiniWnd::OnClose() {
    KeepNavigationPlace(*this);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenNavigationWnd() {
    CNavigationWnd& window = CNavigationWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(NavigationLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, kNavigationWidth, kNavigationMinHeight};
    WindowPlacement& place = NavigationRemembered();
    const std::u16string title = NavigationText("GAME_NAVIGATION_DATA_TITLE");
    // The centred position is worked out from the base size: a desktop 1920 wide and a base of 320
    // give a left edge of 800. Tracking starts only after Create has succeeded.
    if (window.Create(title.c_str(), kNavigationStyle,
                      place.OpenRect((desktop->Width() - base.cx) / 2, (desktop->Height() - base.cy) / 2, base.cx, base.cy),
                      desktop, kNavigationCommand) != 0) {
        place.Track(&window);
    }
}

// Opens at the point given by the caller, which Fold sets to the panel's corner; the remembered
// placement is not consulted.
void OpenNavigationMiniWnd(int32_t x, int32_t y) {
    CNavigationMiniWnd& mini = CNavigationMiniWnd::Instance();
    if (mini.IsCreated()) {
        mini.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(NavigationLayout(), u"BASE2");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 240, 44};
    const std::u16string title = NavigationText("GAME_NAVIGATION_DATA_TITLE");
    mini.Create(title.c_str(), kNavigationStyle, Rect{x, y, x + base.cx, y + base.cy}, desktop, kNavigationCommand);
}

// sendEnd is true when the player has confirmed and false when the window registry closes the
// panel. If the panel is not created, nothing is sent either way.
void CloseNavigationWnd(bool sendEnd) {
    CNavigationWnd& window = CNavigationWnd::Instance();
    if (!window.IsCreated()) return;
    window.Destroy();
    if (sendEnd) SendNaviEnd();
}

void CloseNavigationMiniWnd() {
    CNavigationMiniWnd& mini = CNavigationMiniWnd::Instance();
    if (mini.IsCreated()) mini.Destroy();
}

// Tests for creation, not visibility, so a folded panel counts as open.
bool IsNavigationWndOpen() { return CNavigationWnd::Instance().IsCreated(); }
bool IsNavigationMiniWndOpen() { return CNavigationMiniWnd::Instance().IsCreated(); }

void ResetNavigationPlacement() { NavigationRemembered().Forget(); }

// ---- messages ----

void OnNaviMarksEnd(uint32_t value) {
    // A value of 0 changes nothing. Otherwise the NPC mark goes at once, while the arrow is hidden
    // by the next UpdateNaviTarget that finds naviActive false.
    if (value == 0) return;
    EventNaviStore::Instance().naviActive = false;
    UpdateNpcMark();
}

void OnNaviState(int32_t progressId, const std::array<uint32_t, 4>& masks) {
    EventNaviStore& store = EventNaviStore::Instance();
    store.EnsureBuilt();
    NaviEvent* event = store.FindEventOfStep(progressId);
    if (event == nullptr) {
        // The former NPC's mark is removed while navigatedId still names its row; the unknown id
        // is stored only after that.
        store.naviActive = false;
        UpdateNpcMark();
        store.navigatedId = progressId;
        return;
    }
    EventNaviStore::ApplyStepMasks(*event, masks, false);
    if (!IsNavigationWndOpen()) OpenNavigationWnd();
    CNavigationWnd& window = CNavigationWnd::Instance();
    // A newly created panel starts with the store's selection, which may be another event, so
    // SetEvent must come before the steps are listed.
    window.SetEvent(progressId);
    window.RefreshSteps(0, true);
    // The order matters: the old marks are cleared under the old navigatedId, then the flag and
    // the new id are set, and only then are the new marks drawn from both.
    ClearNaviMarks();
    store.naviActive = true;
    store.navigatedId = progressId;
    UpdateNpcMark();
    UpdateNaviTarget(true);
}

void OnNaviCleared(int32_t progressId, const std::array<uint32_t, 4>& masks) {
    EventNaviStore& store = EventNaviStore::Instance();
    store.EnsureBuilt();
    // The marks go even if the id belongs to no known event.
    ClearNaviMarks();
    if (NaviEvent* event = store.FindEventOfStep(progressId)) {
        EventNaviStore::ApplyStepMasks(*event, masks, false);
        event->cleared = true;
    }
    if (IsNavigationWndOpen()) {
        CNavigationWnd& window = CNavigationWnd::Instance();
        // Passing FirstRow keeps the player's scroll position while the step states are redrawn.
        window.RefreshSteps(window.FirstRow(), false);
        ShowMsgBox(nullptr, NavigationText("GAME_NAVIGATION_DATA_CLEAR").c_str(), false, kMsgBoxOk, 0, 0, 0,
                   &window.relay, kNavigationClearAnswer);
        // OnMessage compares this id with the navigated event when the box is answered.
        store.clearedId = progressId;
    }
    // Set whether or not the panel is open, so a clear without a panel still leaves a notice.
    ShortcutToolNotice::Set(kNavigationNotice, 1);
}

void RegisterNavigationWindows() {
    GameWindowEntry panel;
    panel.name = "NavigationWnd";
    // A close through the registry sends no end message, unlike one the player has confirmed.
    panel.close = [] { CloseNavigationWnd(false); };
    panel.isOpen = IsNavigationWndOpen;
    panel.closeOrder = 217;
    RegisterGameWindow(std::move(panel));
    GameWindowEntry mini;
    mini.name = "NavigationMiniWnd";
    mini.close = CloseNavigationMiniWnd;
    mini.isOpen = IsNavigationMiniWndOpen;
    mini.closeOrder = 218;
    RegisterGameWindow(std::move(mini));
    // Offers the refresh of both marks under a name, so it can be triggered without including this
    // header. Passing true does not force the arrow, which still depends on naviActive, the row
    // and the current map.
    RegisterWindowAction("UpdateEventNaviMarks", [] {
        UpdateNaviTarget(true);
        UpdateNpcMark();
    });
}
