/*
 * Drives two windows over one shared mission record: one shows the current step with its countdown
 * and gauge, the other lists the offered missions and sends the player's choice. Refresh copies
 * the record, or a mission picked for preview in the list, and fills the labels from the mission,
 * step and NPC tables. Draw ticks the clock on that copy, and when the time runs out Tick writes
 * the failure back to the record and refreshes again. The list builds its rows from the record's
 * offers, and its Update keeps scroll bar, list box and buttons in step before Answer sends the
 * choice.
 */
#include "windows/guide/mission_windows.h"

#include <algorithm>
#include <utility>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/monster_npc_tables.h"
#include "game/item_manager.h"
#include "game/items_changed_step.h"
#include "platform/os/clock.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/quest_controls.h"
#include "windows/guide/world_map.h"

using vanta::Rect;

namespace {

constexpr uint32_t kMissionWndStyle = 0x12C00000;      // visible, caption, close icon
constexpr uint32_t kMissionListWndStyle = 0x10C00000;  // visible, caption
constexpr uint32_t kMissionButtonStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kMissionLabelId = 16;
constexpr int32_t kMissionPictureFirst = 262;
constexpr int32_t kMissionCaptionIcon = 3319;
constexpr int32_t kMissionFont = 1;
constexpr int32_t kMissionListFont = 2;
constexpr uint32_t kMissionFrameColour = 0xFFFFFFFF;
constexpr uint32_t kMissionEdgeColour = 0xFFE0E0E0;
constexpr uint32_t kMissionListBackground = 0xFF000000;  // the list's own, so the field does not show through
constexpr int32_t kMissionTagColour = 17;
constexpr int32_t kMissionFailedColour = 10;
constexpr uint32_t kMissionWorkingColour = 0xFFFF6600;
constexpr uint32_t kMissionSuccessColour = 0xFF000099;
// The gauge has separate images for its two background ends, for a partly filled bar and for the
// full bar at 100.
constexpr int32_t kGaugeLeft = 2496, kGaugeRight = 2497, kGaugePart = 2494, kGaugeFull = 2495;
constexpr const char* kMissionSection = "MissionWin";

WindowParamId MissionLayoutId() { return WindowParamDoc::FindWindowId(u"UI_MISSION"); }
WindowParamId MissionListLayoutId() { return WindowParamDoc::FindWindowId(u"UI_MISSION_LIST"); }

// The key is passed as the argument of "%s", so a percent sign inside a key is not read as a
// format.
std::u16string MissionWndText(const char* key) { return LookupTextF("%s", key); }

// Builds a path such as GAUGE_NUM/CODE[@KEY='addx'] and reads it as a number. The value starts at
// 0, which the callers treat as "no such code": no edge is moved and no offset is added.
int32_t MissionLayoutCode(WindowParamId id, const char16_t* part, const char16_t* code) {
    int32_t value = 0;
    const std::u16string path = std::u16string(part) + u"/CODE[@KEY='" + code + u"']";
    GetWindowParamInt(&value, id, path.c_str());
    return value;
}

// A part's rectangle; the "fromright" and "frombottom" codes keep its right
// or bottom edge that far from the window's (width x height).
Rect MissionPartRect(WindowParamId id, const char16_t* part, int32_t width = 0, int32_t height = 0) {
    const LayoutBox b = GetLayoutBox(id, part);
    Rect r{b.px, b.py, b.px + b.cx, b.py + b.cy};
    const int32_t fromRight = MissionLayoutCode(id, part, u"fromright");
    const int32_t fromBottom = MissionLayoutCode(id, part, u"frombottom");
    // With a width of 300 and a "fromright" of 10 the right edge lands at 290, whatever width the
    // box itself has. Callers that leave width and height at 0 get the plain box, even when the
    // codes are set.
    if (fromRight > 0 && width > 0) r.right = width - fromRight;
    if (fromBottom > 0 && height > 0) r.bottom = height - fromBottom;
    return r;
}

// The arguments run normal, pressed, hover, focus, disabled, while the sprite numbers passed in do
// not ascend in that order: the world map button has 1019 for pressed and 1017 for hover.
void MissionButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus,
                         int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

std::u16string MissionLimitText(int32_t minutes) {
    return FillTextArguments(MissionWndText("GAME_QUEST_LIMIT_TIME"), {TextArgument::Number(minutes)});
}

void DrawMissionImage(int32_t sprite, const Rect& r) {
    vanta::ImageRecord image{};
    // An empty rectangle draws nothing, which covers a gauge value so low that its bar rounds down
    // to 0 pixels.
    if (r.right <= r.left || !vanta::GetImage(sprite, &image)) return;
    vanta::DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 1.0f, kMissionFrameColour);
}

// The list's preview: the mission window shows this mission in place of the
// record, which stays as the server set it.
int32_t& MissionPreviewSlot() {
    // One slot shared by both windows: the list writes it, the mission window reads it through
    // MissionShownState. -1 means no preview, so mission ids from 0 up count as one.
    static int32_t preview = -1;
    return preview;
}

// What the mission window shows: the record, or the list's preview.
MissionState MissionShownState() {
    const MissionState& m = GetMissionState();
    if (MissionPreviewSlot() < 0) return m;
    // Only the state and the mission id are filled in. Step, progress and gauge keep their
    // defaults, so nothing of the running mission leaks into the preview.
    MissionState preview;
    preview.state = kMissionStatePreview;
    preview.missionId = MissionPreviewSlot();
    return preview;
}

}  // namespace

// ---- the mission window ----

CMissionInfoWnd& CMissionInfoWnd::Instance() {
    // The object outlives each opening of the window. IsCreated tells whether it is open, and
    // members such as the placement carry over from one opening to the next.
    static CMissionInfoWnd window;
    return window;
}

CMissionInfoWnd::Label* CMissionInfoWnd::FindLabel(const char16_t* part) { return FindPartLabel(labels_, part); }

const std::u16string& CMissionInfoWnd::LabelText(const char16_t* part) const { return PartLabelText(labels_, part, true); }

bool CMissionInfoWnd::LabelShown(const char16_t* part) const {
    // Compares the part names by content, not by pointer; a name that no label has counts as not
    // shown.
    for (const Label& label : labels_) {
        if (std::u16string_view(label.part) == part) return label.control.IsVisible();
    }
    return false;
}

// Keeps the text twice: in the control for drawing and in the label for LabelText. A colour of 0
// leaves the control's present colour alone, and since shown defaults to true, a plain call also
// brings back a label that was hidden earlier.
void CMissionInfoWnd::SetLabel(const char16_t* part, const std::u16string& text, bool shown, uint32_t colour) {
    Label* label = FindLabel(part);
    if (label == nullptr) return;
    label->text = text;
    label->control.SetText(text.c_str());
    label->control.ShowWindow(shown ? 1 : 0);
    if (colour != 0) label->control.textColour = colour;
}

// Builds the controls from the layout and leaves the labels empty; OpenMissionWnd calls Refresh
// afterwards to fill them.
int32_t CMissionInfoWnd::OnCreate() {
    SetIconImage(kMissionCaptionIcon);
    SetCaptionFont(vanta::GetTexFont(kMissionFont));
    const WindowParamId id = MissionLayoutId();
    for (Label& label : labels_) {
        label.control.Create(vanta::kStyleVisible, u"", MissionPartRect(id, label.part, Width(), Height()), this,
                             kMissionLabelId);
        label.control.SetFont(vanta::GetTexFont(kMissionFont));
        label.text.clear();
    }
    // The order matters: Refresh hides the pictures by index, and the control ids count up from
    // kMissionPictureFirst in the same order. An image of 0 means the picture gets none.
    static constexpr std::pair<const char16_t*, int32_t> kPictures[6] = {
        {u"CLIENTPIC", 664}, {u"TIMEPIC", 665},     {u"STATEPIC", 672},
        {u"CONTENTPIC", 0},  {u"QUESTCNTPIC", 674}, {u"ADJUSTPIC", 675}};
    for (size_t i = 0; i < pictures_.size(); ++i) {
        pictures_[i].Create(vanta::kStyleVisible, MissionPartRect(id, kPictures[i].first, Width(), Height()), this,
                            kMissionPictureFirst + static_cast<int32_t>(i));
        if (kPictures[i].second != 0) pictures_[i].SetImage(kPictures[i].second);
    }
    worldMapButton.Create(kMissionButtonStyle, MissionPartRect(id, u"WMAPBTN"), this, kMissionWorldMapButton);
    MissionButtonImages(worldMapButton, 1016, 1019, 1017, 1018, 1020);
    return CCtrlDialog::OnCreate();
}

// Rebuilds the whole window from scratch: clear the labels, gauge and content, then fill in what
// the state calls for. Each early return therefore leaves an empty gauge and no text from the
// mission shown before.
void CMissionInfoWnd::Refresh() {
    if (!IsCreated()) return;
    // This is a copy. A change to the record becomes visible here only with the next Refresh, and
    // code that wants to change the mission must write to GetMissionState() instead.
    shown_ = MissionShownState();
    for (Label& label : labels_) {
        label.text.clear();
        label.control.SetText(u"");
    }
    // Hides the state, content, quest count and adjust pictures; the client and time pictures at
    // indices 0 and 1 stay.
    for (size_t i : {size_t{2}, size_t{3}, size_t{4}, size_t{5}}) pictures_[i].ShowWindow(0);
    SetLabel(u"STC_TARGETTAG", MissionWndText("GAME_QUEST_MISSION_TARGET"), true, GetTextColor(kMissionTagColour));
    SetLabel(u"STC_GAUGE", MissionWndText("GAME_QUEST_MISSION_GAUGE"), true, GetTextColor(kMissionTagColour));
    // Shows both labels again, as an earlier refresh for an empty record or a preview may have
    // hidden them.
    SetLabel(u"STATEPIC", u"");
    SetLabel(u"CLIENT", u"");
    worldMapButton.EnableWindow(1);
    gauge_ = 0;
    content_ = QuestTextBlock{};
    // May be null when the table lacks the mission, so each later use checks it.
    const MissionInfoEntry* row = CMissionInfoContainer::Instance().Find(shown_.missionId);
    if (shown_.state == kMissionStateNone || shown_.missionId <= 0) {
        SetLabel(u"STATEPIC", u"", false);
        worldMapButton.EnableWindow(0);
        return;
    }
    // A preview has no step and no clock: it takes the mission's own title, its full time limit
    // and its description, and the gauge stays at 0.
    if (shown_.state == kMissionStatePreview) {
        if (row != nullptr) {
            SetLabel(u"TITLE", MissionTitle(*row));
            SetLabel(u"TIME", MissionLimitText(MissionTimeLimit(*row)));
            content_ = MissionContentText(*row);
        }
        SetLabel(u"STATEPIC", u"", false);
        SetLabel(u"CLIENT", u"", false);
        return;
    }
    gauge_ = shown_.gauge;
    const MissionStepEntry* step = CMissionDetailContainer::Instance().Find(shown_.missionId, shown_.step);
    // While the mission runs, the title line carries the step's instruction; the success case
    // below replaces it with the mission's title.
    if (step != nullptr) SetLabel(u"TITLE", step->instruction);
    const NpcMasterRecord* client =
        row != nullptr && MissionClientNpc(*row) > 0 ? CNPCContainer::Instance().Find(MissionClientNpc(*row)) : nullptr;
    SetLabel(u"CLIENT", client != nullptr ? client->name : MissionWndText("GAME_QUEST_MISSION_REQUEST_TEMP"));
    switch (shown_.state) {
        case kMissionStateRunning:
            SetLabel(u"STATEPIC", MissionWndText("GAME_QUEST_MISSION_STATE_WORKING"), true, kMissionWorkingColour);
            if (step != nullptr) content_ = MissionTargetText(*step, shown_.progress);
            // Fills the time label cleared above. If the time is already up, Tick marks the record
            // failed and calls Refresh again from inside this one; that inner pass takes the
            // failed case and does not tick, so it ends there. Code added after this call would
            // run on top of the finished failed display.
            Tick(platform::TimeGetTime());
            break;
        case kMissionStateSuccess:
            // The result overrides the record's gauge: 100 on success, 0 on failure, whichever
            // step the mission had reached.
            gauge_ = 100;
            if (row != nullptr) SetLabel(u"TITLE", MissionTitle(*row));
            SetLabel(u"STATEPIC", MissionWndText("GAME_QUEST_MISSION_STATE_SUCCES"), true, kMissionSuccessColour);
            if (row != nullptr) content_ = MissionEndText(*row, true);
            break;
        case kMissionStateFailed:
            gauge_ = 0;
            SetLabel(u"STATEPIC", MissionWndText("GAME_QUEST_MISSION_STATE_FAILED"), true,
                     GetTextColor(kMissionFailedColour));
            if (row != nullptr) content_ = MissionEndText(*row, false);
            break;
        default: break;
    }
}

void CMissionInfoWnd::Tick(uint32_t now) {
    if (shown_.state == kMissionStatePreview) return;  // the limit the refresh set stays
    if (shown_.state != kMissionStateRunning) {
        SetLabel(u"TIME", u"");
        return;
    }
    // With 90 seconds left the label reads 2 minutes, with 1 second left it still reads 1. At
    // exactly 0 the step counts as failed.
    const int64_t remaining = MissionRemainingSeconds(shown_, now);
    if (remaining > 0) {
        SetLabel(u"TIME", MissionLimitText(MissionRemainingMinutes(remaining)));
        return;
    }
    // The time is up: the step failed, in the record as in the window.
    SetLabel(u"TIME", u"");
    MissionState& record = GetMissionState();
    // The window holds only a copy, and the record may since have moved on to another mission or
    // state. Only the mission whose clock ran out here is marked failed.
    if (record.state == kMissionStateRunning && record.missionId == shown_.missionId) {
        record.state = kMissionStateFailed;
    }
    // Must come after the write to the record. Refresh copies the record again, and if that still
    // said running with no time left, the two methods would keep calling each other.
    Refresh();
}

int32_t CMissionInfoWnd::OnCommand(int32_t id) {
    if (id == kMissionWorldMapButton) {
        // ToggleWorldMap is called only while the map is closed, so pressing the button again does
        // not close an open map.
        if (!IsWorldMapOpen()) ToggleWorldMap();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Scales the layout's bar width by the percentage, rounding down: a width of 150 at gauge 33 gives
// 49 pixels. Values from 100 up give the whole width, values of 0 or less give 0.
int32_t CMissionInfoWnd::GaugeFill() const {
    const Rect r = MissionPartRect(MissionLayoutId(), u"GAUGE");
    const int32_t width = r.right - r.left;
    if (gauge_ >= 100) return width;
    return gauge_ <= 0 ? 0 : width * gauge_ / 100;
}

void CMissionInfoWnd::Draw() {
    CCtrlDialog::Draw();
    // Keeps the countdown going frame by frame. It runs before the content and gauge are drawn
    // below, because an expired clock changes both through Refresh.
    if (shown_.state == kMissionStateRunning) Tick(platform::TimeGetTime());
    const WindowParamId id = MissionLayoutId();
    const Rect frame = MissionPartRect(id, u"CONTENTFRAME", Width(), Height());
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        vanta::DrawClientFrameImages(this, frame, *set, kMissionFrameColour);
    }
    const Rect abs = GetAbsRect();
    const LayoutBox text = GetLayoutBox(id, u"CONTENTSTR");
    if (!content_.Empty()) {
        if (CdxTexFont* font = vanta::GetTexFont(kMissionFont)) {
            DrawQuestTextBlock(*font, abs.left + text.px, abs.top + text.py, content_, kMissionFrameColour);
        }
    }
    // Layout rectangles are relative to the window, the image calls want absolute ones, so this
    // shifts by the window's corner.
    const auto at = [&abs](Rect r) { return Rect{abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom}; };
    DrawMissionImage(kGaugeLeft, at(MissionPartRect(id, u"GAUGE_BG_L")));
    DrawMissionImage(kGaugeRight, at(MissionPartRect(id, u"GAUGE_BG_R")));
    Rect bar = at(MissionPartRect(id, u"GAUGE"));
    if (gauge_ >= 100) {
        DrawMissionImage(kGaugeFull, bar);
    } else if (gauge_ > 0) {
        // Shortens the bar from the right, its left edge staying put. The part image is stretched
        // into whatever width is left.
        bar.right = bar.left + GaugeFill();
        DrawMissionImage(kGaugePart, bar);
    }
    const LayoutBox number = GetLayoutBox(id, u"GAUGE_NUM");
    // The number is held to 0 to 999, so a gauge out of range still prints at most three digits
    // and no sign. The glyph after it is shifted by the layout's "addx".
    UINumberImage::DrawNumber(abs.left + number.px, abs.top + number.py, std::clamp(gauge_, 0, 999), 3, 0);
    UINumberImage::DrawGlyph(abs.left + number.px + MissionLayoutCode(id, u"GAUGE_NUM", u"addx"), abs.top + number.py,
                             2, 0);
}

void CMissionInfoWnd::OnClose() {
    // The position is read before the base class closes the window, so that the placement has the
    // last corner the player left it at.
    Rect r;
    GetRect(&r);
    place.Remember(r.left, r.top);
    content_ = QuestTextBlock{};
    CCtrlDialog::OnClose();
}

// Opens the window or brings an open one to the front, and refreshes it in both cases. If creation
// fails it returns without tracking the placement or refreshing.
void OpenMissionWnd() {
    CMissionInfoWnd& window = CMissionInfoWnd::Instance();
    if (!window.IsCreated()) {
        const LayoutBox base = GetLayoutBox(MissionLayoutId(), u"BASE");
        const std::u16string title = MissionWndText("GAME_MISSION_TITLE");
        if (!window.Create(title.c_str(), kMissionWndStyle, window.place.OpenRect(base), vanta::CCtrlBase::GetDesktop(),
                           kMissionWndCommand)) {
            return;
        }
        window.place.Track(&window);
    } else {
        window.Activate();
    }
    window.Refresh();
}

void CloseMissionWnd() {
    if (CMissionInfoWnd::Instance().IsCreated()) CMissionInfoWnd::Instance().Destroy();
}

bool IsMissionWndOpen() { return CMissionInfoWnd::Instance().IsCreated(); }

void ToggleMissionWnd() {
    if (IsMissionWndOpen()) {
        CloseMissionWnd();
    } else {
        OpenMissionWnd();
    }
}

void RefreshMissionWnd() {
    if (IsMissionWndOpen()) CMissionInfoWnd::Instance().Refresh();
}

void SaveMissionWndVisible() { WriteSettingInt(kMissionSection, "visible", IsMissionWndOpen() ? 1 : 0); }

int32_t MissionPreviewId() { return MissionPreviewSlot(); }

// Replaces the whole record, offers included. The preview is dropped before the refresh, otherwise
// the mission window would go on showing it instead of the empty record.
void ResetMissionState() {
    GetMissionState() = MissionState{};
    MissionPreviewSlot() = -1;
    RefreshMissionWnd();
}

// ---- the mission list ----

CMissionListWnd& CMissionListWnd::Instance() {
    static CMissionListWnd window;
    return window;
}

const std::u16string& CMissionListWnd::LabelText(const char16_t* part) const { return PartLabelText(labels_, part, false); }

void CMissionListWnd::SetLabel(const char16_t* part, const std::u16string& text) { SetPartLabelText(labels_, part, text); }

int32_t CMissionListWnd::OnCreate() {
    SetCaptionFont(vanta::GetTexFont(kMissionFont));
    const WindowParamId id = MissionListLayoutId();
    for (Label& label : labels_) {
        label.control.Create(vanta::kStyleVisible, u"", MissionPartRect(id, label.part), this, kMissionLabelId);
        label.control.SetFont(vanta::GetTexFont(kMissionListFont));
        label.text.clear();
    }
    list.Create(kMissionButtonStyle, MissionPartRect(id, u"LISTBOX"), this, kMissionListId);
    list.SetFont(vanta::GetTexFont(kMissionListFont));
    list.backColour = kMissionListBackground;
    // The row count has to be worked out before the scroll bar takes its page size from it below.
    // The page is at least 1, even for a box too low for a single row.
    list.RecalcRows();
    scrollBar.Create(vanta::kStyleVisible, MissionPartRect(id, u"SCBAR"), this, kMissionListScrollId);
    scrollBar.SetImages(97);
    scrollBar.page = std::max(list.visibleRows, 1);
    scrollBar.ShowWindow(0);
    scrollBar.EnableWindow(0);
    // Details and OK start disabled; ShowSelection enables them once a row is selected.
    detailButton.Create(kMissionButtonStyle | vanta::kStyleDisabled, MissionPartRect(id, u"BTN_DETAIL"), this,
                        kMissionDetailButton);
    MissionButtonImages(detailButton, 1021, 1024, 1022, 1023, 1025);
    okButton.Create(kMissionButtonStyle | vanta::kStyleDisabled, MissionPartRect(id, u"BTN_OK"), this,
                    kMissionOkButton);
    MissionButtonImages(okButton, 857, 859, 858, 860, 861);
    cancelButton.Create(kMissionButtonStyle, MissionPartRect(id, u"BTN_CANCEL"), this, kMissionCancelButton);
    MissionButtonImages(cancelButton, 862, 864, 863, 865, 866);
    const int32_t entryItem = GetMissionState().entryItem;
    const ItemMasterRecord* item = CItemContainer::Instance().Find(entryItem);
    // Find can hand back the shared default record in place of a real one, so that is treated like
    // no item and the tag stays empty.
    SetLabel(u"STC_ITEMTAG", item != nullptr && item != &CItemContainer::DefaultRecord() ? item->name : u"");
    SetLabel(u"STC_TIMETAG", MissionWndText("GAME_QUEST_TITLE_LIMIT"));
    // The same object serves each opening, so the lock from an earlier answer has to be lifted
    // here.
    answered_ = false;
    FillList();
    return CCtrlDialog::OnCreate();
}

// Rebuilds the rows from the current offers and items held. List strings and rows_ are added in
// the same order, so a list index is also an index into rows_. It is not an index into the offers,
// since an offer without a table row is left out.
void CMissionListWnd::FillList() {
    const MissionState& m = GetMissionState();
    rows_ = BuildMissionListRows(m.offered, MissionEntryItemsHeld(m.entryItem));
    list.ResetContent();
    for (const MissionListRow& row : rows_) list.AddString(row.text.c_str(), row.colour);
    scrollBar.SetRange(0, static_cast<int32_t>(rows_.size()));
    scrollBar.SetPos(0);
    // The scroll bar appears only when rows are left over: 10 rows in a box of 10 hide it, 11 show
    // it.
    const bool fits = static_cast<int32_t>(rows_.size()) <= std::max(list.visibleRows, 1);
    scrollBar.ShowWindow(fits ? 0 : 1);
    scrollBar.EnableWindow(fits ? 0 : 1);
    lastScroll_ = 0;
    // Forgets the last selection, so the next Update treats a selected row as new and fills in its
    // details.
    lastSelection_ = -1;
}

int32_t CMissionListWnd::SelectedMission() const {
    const int32_t sel = list.GetCurSel();
    // Guards against no selection and against an index beyond the rows; both give -1.
    if (sel < 0 || sel >= static_cast<int32_t>(rows_.size())) return -1;
    return rows_[static_cast<size_t>(sel)].missionId;
}

void CMissionListWnd::ShowSelection() {
    const int32_t missionId = SelectedMission();
    if (missionId < 0) return;
    const MissionInfoEntry* row = CMissionInfoContainer::Instance().Find(missionId);
    if (row == nullptr) return;
    // Details needs only a selection, OK also needs enough entry items: with 2 held and 3 asked
    // the player can read about the mission but not accept it. After an answer both stay disabled.
    detailButton.EnableWindow(answered_ ? 0 : 1);
    const bool enough = MissionEntryItemsHeld(GetMissionState().entryItem) >= MissionEntryCount(*row);
    okButton.EnableWindow(enough && !answered_ ? 1 : 0);
    SetLabel(u"STC_ITEMTEXT", FillTextArguments(MissionWndText("GAME_MISSIONLISTWND_ITEMNUMTEXT"),
                                                {TextArgument::Number(MissionEntryCount(*row))}));
    SetLabel(u"STC_TIMETEXT", MissionLimitText(MissionTimeLimit(*row)));
}

int32_t CMissionListBox::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

void CMissionListWnd::TakeWheel() {
    const int32_t wheel = GetMouseWheelDelta();
    platform::Point mouse{};
    // The wheel counts only when there is something to scroll, this window is the active one and
    // the pointer's position is known.
    if (wheel == 0 || !scrollBar.IsVisible() || GetActiveWindow() != this || GetMousePos(&mouse) == 0) return;
    // From the window's left to its right edge, over the scroll bar's height.
    const Rect abs = GetAbsRect();
    const Rect bar = scrollBar.GetAbsRect();
    if (mouse.x < abs.left || mouse.x >= abs.right || mouse.y < bar.top || mouse.y >= bar.bottom) return;
    // Moves one row per call, however large the wheel's delta is. Only the bar moves here; Update
    // passes the new position on to the list.
    scrollBar.SetPos(scrollBar.position + (wheel < 0 ? 1 : -1));
}

int32_t CMissionListWnd::Update() {
    if (!IsCreated()) return 0;
    if (IsVisible()) {
        // Comes first, so that a wheel step reaches the list in the same frame.
        TakeWheel();
        // The list and the scroll bar move together.
        if (scrollBar.IsVisible()) {
            // Whichever side moved leads. If the bar went from 3 to 4 since the last frame, the
            // list's top becomes 4; if the bar still stands at 3 and the list's top is 5, the bar
            // follows to 5.
            if (scrollBar.position != lastScroll_) {
                list.SetTopIndex(scrollBar.position);
            } else if (list.top != scrollBar.position) {
                scrollBar.SetPos(list.top);
            }
        }
        const int32_t selection = list.GetCurSel();
        if (scrollBar.position != lastScroll_ || selection != lastSelection_) {
            // Both values are stored for the next frame's comparison. Without the stored scroll
            // position the bar would look moved each time and the list could not lead.
            lastScroll_ = scrollBar.position;
            lastSelection_ = selection;
            ShowSelection();
        }
    }
    return CCtrlDialog::Update();
}

// Sends a mission id, or -1 to turn the offer down. The lock is set only after the send succeeds,
// so a failed one can be tried again; once it is set, a second answer is refused. It does not
// close the window itself.
bool CMissionListWnd::Answer(int32_t missionId) {
    if (answered_) return false;
    if (SendMissionSelect(missionId) < 0) return false;  // the window stays usable
    answered_ = true;
    okButton.EnableWindow(0);
    detailButton.EnableWindow(0);
    cancelButton.EnableWindow(0);
    return true;
}

int32_t CMissionListWnd::OnCommand(int32_t id) {
    switch (id) {
        case kMissionOkButton:
        // A command from the list itself acts like the OK button and passes the same checks in
        // OnOK.
        case kMissionListId:
            OnOK();
            return 1;
        case kMissionCancelButton:
            OnCancel();
            return 1;
        case kMissionDetailButton: {
            const int32_t missionId = SelectedMission();
            if (missionId < 0 || answered_) return 1;
            // Set before opening, so that the mission window's first refresh already shows the
            // preview.
            MissionPreviewSlot() = missionId;
            OpenMissionWnd();
            RefreshMissionWnd();
            return 1;
        }
        default: return CCtrlDialog::OnCommand(id);
    }
}

void CMissionListWnd::OnOK() {
    // OnOK can be reached without the button, through the list's command, so the button's enabled
    // state is checked here as the sign that enough entry items are held.
    if (!okButton.IsEnabled() || answered_) return;
    // The rows can outlast the offers, for instance when ResetMissionState empties the record
    // while the list is open. The choice is then void: the player gets a message, and -1 goes out
    // in place of the mission.
    if (GetMissionState().offered.empty()) {
        AddLogMessage(0, MissionWndText("GAME_MISSIONLISTWND_OKERR").c_str());
        if (Answer(-1)) ResetMissionState();
        return;
    }
    const int32_t missionId = SelectedMission();
    if (missionId >= 0) Answer(missionId);
}

void CMissionListWnd::OnCancel() {
    if (answered_) return;
    // When the send fails, offers and preview stay as they are and the player can cancel again.
    if (!Answer(-1)) return;
    // The offer is turned down; a running mission stays as the server set it.
    GetMissionState().offered.clear();
    MissionPreviewSlot() = -1;
    RefreshMissionWnd();
}

void CMissionListWnd::Draw() {
    CCtrlDialog::Draw();
    const LayoutBox b = GetLayoutBox(MissionListLayoutId(), u"LISTBOX");
    const Rect abs = GetAbsRect();
    // The frame reaches 2 pixels beyond the list box on each side: a box at 10, 20 sized 100 by 50
    // gets a frame from 8, 18 to 112, 72 within the window.
    vanta::DrawBevelRect(Rect{abs.left + b.px - 2, abs.top + b.py - 2, abs.left + b.px + b.cx + 2,
                              abs.top + b.py + b.cy + 2},
                         1.0f, kMissionListBackground, kMissionEdgeColour, kMissionEdgeColour, 0);
}

void CMissionListWnd::OnClose() {
    // Takes back the preview, so an open mission window returns to the record.
    if (MissionPreviewSlot() >= 0) {
        MissionPreviewSlot() = -1;
        RefreshMissionWnd();
    }
    // Clears the offers, so the next opening does not list them again.
    GetMissionState().offered.clear();
    rows_.clear();
    CCtrlDialog::OnClose();
}

void OpenMissionListWnd() {
    CMissionListWnd& window = CMissionListWnd::Instance();
    if (!window.IsCreated()) {
        const LayoutBox base = GetLayoutBox(MissionListLayoutId(), u"BASE");
        const std::u16string title = MissionWndText("GAME_MISSIONLISTWND_TITLE");
        // Created at the origin with the layout's size, then centred; unlike the mission window it
        // keeps no position. OnCreate has already filled the list by then.
        if (!window.Create(title.c_str(), kMissionListWndStyle, Rect{0, 0, base.cx, base.cy},
                           vanta::CCtrlBase::GetDesktop(), kMissionListWndCommand)) {
            return;
        }
        window.CenterWindow();
    } else {
        window.FillList();  // offers appended to an open list
    }
    window.Activate();
    // The list takes the keyboard focus unless the quit window is open.
    if (!IsQuitWinOpen()) window.list.SetFocus();
}

void CloseMissionListWnd() {
    if (CMissionListWnd::Instance().IsCreated()) CMissionListWnd::Instance().Destroy();
}

bool IsMissionListWndOpen() { return CMissionListWnd::Instance().IsCreated(); }

void RegisterMissionWindows() {
    GameWindowEntry info;
    info.name = "MissionInfoWnd";
    info.close = CloseMissionWnd;
    info.isOpen = IsMissionWndOpen;
    info.blocksActions = [] { return false; };
    info.closeOrder = 100;
    RegisterGameWindow(std::move(info));
    GameWindowEntry offers;
    offers.name = "MissionListWnd";
    offers.close = CloseMissionListWnd;
    offers.isOpen = IsMissionListWndOpen;
    offers.closeOrder = 100;
    RegisterGameWindow(std::move(offers));
    RegisterWindowAction("OpenMissionWnd", OpenMissionWnd);
    RegisterWindowAction("CloseMissionWnd", CloseMissionWnd);
    RegisterWindowAction("ToggleMissionWnd", ToggleMissionWnd);
    RegisterWindowAction("SaveMissionWndVisible", SaveMissionWndVisible);
    // The carried entry items decide what the window and the list allow.
    static bool chained = false;
    // The guard covers only the item change step below: a second call repeats the registrations
    // above but does not chain another refresh. The step does nothing while the mission window is
    // closed.
    if (chained) return;
    chained = true;
    AddItemsChangedStep(RefreshMissionWnd);
}
