/*
 * Shows the state priorities in a window where the player filters the list, edits numbers and
 * saves, loads or deletes presets. The editor holds the table, the filtered index list and the
 * modified flag; a fixed set of row controls is filled from that list at the scroll position. A
 * command changes the editor first, then the list is rebuilt if its order or filter may differ,
 * then the rows are refreshed. Questions return through the relay and OnMessage() to AnswerBox(),
 * which is called directly when no question is needed. One window object serves every opening.
 */
#include "windows/login/status_icon_wnd.h"

#include <algorithm>

#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/chara_state_table.h"
#include "platform/window/messages.h"
#include "ui/framework/help_page.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/login/status_icon_presets.h"
#include "windows/login/system_windows.h"
#include "windows/status/battle_status.h"

using vanta::Rect;
namespace ids = status_icon_ids;

namespace {

constexpr uint32_t kStatusIconWndWindowStyle = 0x12CC0000;
constexpr uint32_t kCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr uint32_t kStatusIconWndStaticStyle = vanta::kStyleVisible;
constexpr int32_t kStatusIconWndPlainId = 16;
constexpr int32_t kHelpIconType = 21;
constexpr int32_t kHelpIconImage = 209;
constexpr int32_t kHelpToolKey = 16174;
constexpr int32_t kPriorityToolKey = 16176;
constexpr int32_t kTimeToolKey = 16177;
constexpr int32_t kHeaderParts = 1431;
constexpr int32_t kScrollImages = 97;
// The entry count of BuildStatusIconTable(). It serves as the scroll range until
// BuildFilteredList() sets the length of the filtered list.
constexpr int32_t kTableSize = 240;
constexpr int32_t kFilterFirstSprite = 3736;
// The filter values -1..7: the eight entry types and one choice ahead of them.
constexpr int32_t kFilterTypes = 9;
constexpr int32_t kMaskFrameSet = 2;
constexpr uint32_t kMaskColour = 0x80000000;
constexpr uint32_t kStatusIconWndWhite = 0xFFFFFFFF;
constexpr uint32_t kEditCommitFlag = 0x1000000;
constexpr int32_t kNameChars = 32;
constexpr int32_t kPriorityChars = 3;
constexpr int32_t kWheelStep = 120;
constexpr size_t kMessageChars = 256;
constexpr int32_t kStatusIconPlace = 6;

// One placement shared by opening, closing and the position reset, so what OnClose() remembers is
// what the next opening reads.
WindowPlacement& Remembered() {
    static WindowPlacement place("StatusIconWin");
    return place;
}

WindowParamId StatusIconWndLayoutId() { return WindowParamDoc::FindWindowId(u"UI_STATUSICON_WND"); }

Rect StatusIconWndPartRect(const char16_t* part, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(StatusIconWndLayoutId(), part);
    return Rect{b.px, b.py + dy, b.px + b.cx, b.py + b.cy + dy};
}

int32_t LayoutInt(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    // The value is read only after the call has succeeded; a path the layout lacks gives the
    // fallback.
    return GetWindowParamInt(&value, StatusIconWndLayoutId(), path) ? value : fallback;
}

void StatusIconWndSetImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void Log(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

void SetFontOf(vanta::CCtrlBase& ctrl, int32_t slot) {
    // Without the font the control keeps the one it has.
    if (CdxTexFont* font = vanta::GetTexFont(slot)) ctrl.SetFont(font);
}

// A tooltip under the region key (over the whole control without a
// rectangle), its text the key's.
void AddTip(vanta::CCtrlBase* owner, int32_t regionKey, const char* textKey, const Rect* rect = nullptr) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    desktop->ToolTip()->AddTool(owner, LookupTextF("%s", textKey).c_str(), rect, regionKey);
}

}  // namespace

// Controls of the rows.
void CStatusIconWnd::CPriorityEdit::OnKillFocus(vanta::CCtrlBase* next) {
    if (parent) {
        int64_t result = 0;
        // The commit is sent to the window as a command made of the edit's id plus the flag.
        // OnMessage() masks the low 16 bits to get the id back and subtracts kFirstEdit to find
        // the row, so the edit ids must fit in 16 bits.
        parent->OnMessage(platform::WM_COMMAND, static_cast<uint32_t>(id) + kEditCommitFlag, 0, &result);
    }
    CNumRtnEdit::OnKillFocus(next);
}

void CStatusIconWnd::CMask::Draw() {
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(kMaskFrameSet);
    const Rect r = GetAbsRect();
    vanta::FillRect(r, 1.0f, kMaskColour);
    // The frame is drawn in the mask's own rectangle, the fill above in absolute coordinates.
    // Without the frame images the fill alone marks the row.
    if (set) vanta::DrawClientFrameImages(this, Rect{0, 0, Width(), Height()}, *set, kMaskColour);
}

int32_t CStatusIconWnd::CAnswerRelay::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Message boxes get the relay as their target. It hands each message on unchanged, so answers
    // are handled in CStatusIconWnd::OnMessage() alone.
    return parent ? parent->OnMessage(message, wParam, lParam, result) : 0;
}

// Window.
CStatusIconWnd& CStatusIconWnd::Instance() {
    static CStatusIconWnd window;
    return window;
}

CStatusIconWnd::CStatusIconWnd() : editor(std::string()) {}

CStatusIconWnd::~CStatusIconWnd() {
    // Done here because the rows, the buttons and the editor are still alive; by the time the base
    // destructor runs, these members are gone.
    if (IsCreated()) DestroyCtrl();
}

void CStatusIconWnd::ReadLayoutValues() {
    const LayoutBox base = GetLayoutBox(StatusIconWndLayoutId(), u"BASE");
    minHeight = LayoutInt(u"BASE/CODE[@KEY='miny']", base.cy);
    // The maximum is never below the minimum, which std::clamp() in OnSizing() requires of its
    // bounds.
    maxHeight = std::max(LayoutInt(u"BASE/CODE[@KEY='maxy']", base.cy), minHeight);
    // Equal bounds fix the width: only the height can be changed.
    minWidth = maxWidth = LayoutInt(u"BASE/CODE[@KEY='cx']", base.cx);
    // At least 1, because OnSizing() and LayoutForHeight() divide by it. CreateRows() spaces the
    // rows with it, so the layout values must be read before the rows are made.
    rowPitch = std::max(LayoutInt(u"ICON/CODE[@KEY='addy']", 20), 1);
}

// Creates the controls of all the rows once, each row one pitch below the last. Resizing and
// scrolling create nothing: RefreshRows() only shows, hides and fills these controls. The ids
// count up from kFirstEdit, kFirstUp and kFirstDown, so a handler finds the row by subtracting the
// first id. Auto focus is suspended meanwhile and must be resumed at the end.
void CStatusIconWnd::CreateRows() {
    vanta::SuspendAutoFocus();
    for (int32_t i = 0; i < ids::kRows; ++i) {
        Row& row = rows[static_cast<size_t>(i)];
        const int32_t dy = i * rowPitch;
        row.icon.Create(kStatusIconWndStaticStyle, StatusIconWndPartRect(u"ICON", dy), this, kStatusIconWndPlainId);
        row.name.Create(kStatusIconWndStaticStyle, u"", StatusIconWndPartRect(u"STC_NAME", dy), this, kStatusIconWndPlainId);
        SetFontOf(row.name, 1);
        row.edit.Create(kCtrlStyle, vanta::kInputDigits, StatusIconWndPartRect(u"EDIT_PRI", dy), this, ids::kFirstEdit + i);
        row.edit.SetLimitText(kPriorityChars);
        SetFontOf(row.edit, 1);
        row.up.Create(kCtrlStyle, StatusIconWndPartRect(u"BTN_UP", dy), this, ids::kFirstUp + i);
        StatusIconWndSetImages(row.up, 951, 954, 952, 953, 955);
        row.down.Create(kCtrlStyle, StatusIconWndPartRect(u"BTN_DOWN", dy), this, ids::kFirstDown + i);
        StatusIconWndSetImages(row.down, 956, 959, 957, 958, 960);
        // Style 0 leaves out the visible flag the other row controls have. RefreshRows() shows the
        // mask for entries of priority 0.
        row.mask.Create(0, vanta::kKindPicture, u"", 0, StatusIconWndPartRect(u"MASK", dy), this, kStatusIconWndPlainId);
        row.mask.EnableWindow(0);
    }
    vanta::ResumeAutoFocus();
}

void CStatusIconWnd::CreateFileControls() {
    fileText.Create(kStatusIconWndStaticStyle, LookupTextF("GAME_STATUSICONWND_FILE").c_str(), StatusIconWndPartRect(u"STC_FILE"), this,
                    kStatusIconWndPlainId);
    SetFontOf(fileText, 1);
    fileEdit.Create(kCtrlStyle, vanta::kInputAny, StatusIconWndPartRect(u"EDIT_FILE"), this, kStatusIconWndPlainId);
    fileEdit.SetLimitText(kNameChars);
    SetFontOf(fileEdit, 1);
    const struct {
        vanta::CButton* button;
        const char16_t* part;
        int32_t id;
        std::array<int32_t, 5> images;
    } buttons[] = {
        {&fileUp, u"BTN_FILE_UP", ids::kFileUp, {951, 954, 952, 953, 955}},
        {&fileDown, u"BTN_FILE_DOWN", ids::kFileDown, {956, 959, 957, 958, 960}},
        {&reset, u"BTN_RESET", ids::kReset, {3364, 3367, 3365, 3366, -1}},
        {&save, u"BTN_SAVE", ids::kSave, {2922, 2923, 2924, 2925, 2926}},
        {&load, u"BTN_LOAD", ids::kLoad, {2917, 2918, 2919, 2920, 2921}},
        {&del, u"BTN_DEL", ids::kDelete, {902, 904, 903, 905, 906}},
        {&sort, u"BTN_SORT", ids::kSort, {987, 990, 988, 989, -1}},
    };
    // Assigned, not appended to: the window object outlives each closing, and a second opening
    // would otherwise list the controls twice.
    fileControls_ = {{&fileText, u"STC_FILE", 0}, {&fileEdit, u"EDIT_FILE", 0}};
    for (const auto& b : buttons) {
        b.button->Create(kCtrlStyle, StatusIconWndPartRect(b.part), this, b.id);
        StatusIconWndSetImages(*b.button, b.images[0], b.images[1], b.images[2], b.images[3], b.images[4]);
        fileControls_.push_back({b.button, b.part, 0});
    }
    for (FileControl& c : fileControls_) {
        const std::u16string path = std::u16string(c.part) + u"/CODE[@KEY='from_bottom']";
        const LayoutBox box = GetLayoutBox(StatusIconWndLayoutId(), c.part);
        // The distance from the window's bottom to the control's top. Without a layout value it
        // comes from the base box: with a base height of 400 and a control at 370 it is 30, and at
        // height 500 LayoutForHeight() puts the control at 470.
        c.fromBottom = LayoutInt(path.c_str(), GetLayoutBox(StatusIconWndLayoutId(), u"BASE").cy - box.py);
    }
}

// Runs at each opening. The layout values come first because the row pitch and size limits depend
// on them, then the controls, then the editor's data. LayoutForHeight() has to precede
// RefreshRows(), since it sets the number of visible rows, and BuildFilteredList() has to precede
// it too, since it makes the list the rows read.
int32_t CStatusIconWnd::OnCreate() {
    editor.SetFolder(StatusIconPresetFolder());
    const int32_t help = GetButtonIconIndex(vanta::kStyleHelpIcon2);
    if (help >= 0) {
        BtnIcon(help)->Set(kHelpIconType, BtnIcon(help)->rect, kHelpIconImage);
        AddTip(this, kHelpToolKey, "GAME_STATUSICONWND_HELP", &BtnIcon(help)->rect);
    }
    ReadLayoutValues();
    for (size_t k = 0; k < headers.size(); ++k) {
        static constexpr const char16_t* kParts[] = {u"SORTBTN_ICON", u"SORTBTN_NAME", u"SORTBTN_PRIORITY"};
        CSortButton& h = headers[k];
        h.Create(kCtrlStyle, StatusIconWndPartRect(kParts[k]), this, kStatusIconWndPlainId);
        h.SetText(LookupTextF("GAME_STATUSICONWND_LIST%d", static_cast<int32_t>(k)).c_str());
        SetFontOf(h, 1);
        h.SetParts(kHeaderParts);
        // The headers are only captions here. They stay disabled, and sorting is done by the sort
        // button.
        h.EnableWindow(0);
    }
    AddTip(&headers[2], kPriorityToolKey, "GAME_STATUSICONWND_TOOL_PRI");
    filterUp.Create(kCtrlStyle, StatusIconWndPartRect(u"BTN_FILTER_U"), this, ids::kFilterUp);
    StatusIconWndSetImages(filterUp, 2501, 2503, 2502, 2501, 2501);
    filterDown.Create(kCtrlStyle, StatusIconWndPartRect(u"BTN_FILTER_D"), this, ids::kFilterDown);
    StatusIconWndSetImages(filterDown, 2504, 2506, 2505, 2504, 2504);
    timeButton.Create(kCtrlStyle, StatusIconWndPartRect(u"BTN_TIME"), this, ids::kTime);
    timeButton.buttonType = vanta::kButtonToggle;
    timeButton.SetImages(971, 972, 971);
    // The check state is set by hand from the stored setting, so the picture has to be refreshed
    // after it.
    timeButton.state = GetSlotStatusIconTimePri() == 1 ? 1 : 0;
    timeButton.RefreshImage();
    timeText.Create(kStatusIconWndStaticStyle, LookupTextF("GAME_STATUSICONWND_TIME").c_str(), StatusIconWndPartRect(u"STC_TIME"), this,
                    kStatusIconWndPlainId);
    SetFontOf(timeText, 2);
    AddTip(&timeText, kTimeToolKey, "GAME_STATUSICONWND_TOOL_TIME");
    CreateRows();
    scrollBar.Create(kCtrlStyle, StatusIconWndPartRect(u"SCBAR"), this, kStatusIconWndPlainId);
    scrollBar.SetImages(kScrollImages);
    scrollBar.SetRange(0, kTableSize);
    CreateFileControls();
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kStatusIconWndPlainId);
    editor.Open();
    // The remembered size can lie outside the limits of the present layout. The window then takes
    // the smallest size, not the nearest one.
    if (Width() < minWidth || Width() > maxWidth || Height() < minHeight || Height() > maxHeight) {
        SetWindowPos(0, 0, 0, minWidth, minHeight, vanta::kSizeOnly);
    }
    LayoutForHeight(Height());
    fileEdit.SetText(editor.fileName.c_str());
    BuildFilteredList();
    RefreshRows();
    UpdatePresetButtons();
    // Last, so that nothing done while opening counts as a change. While it is false, closing,
    // loading and resetting go ahead without a question.
    editor.modified = false;
    return CCtrlDialog::OnCreate();
}

std::u16string CStatusIconWnd::FileName() const {
    const char16_t* text = fileEdit.GetText();
    return text ? text : u"";
}

void CStatusIconWnd::BuildFilteredList() {
    // Passing the editor its own filter looks idle but makes the list anew. The list holds indexes
    // into the table, so this is needed after the table was sorted, loaded or reset, not just
    // after a new filter.
    editor.SetFilter(editor.filter);
    scrollBar.SetRange(0, static_cast<int32_t>(editor.Filtered().size()));
}

// Turns a row on the screen into an index into the editor's table, by way of the filtered list. At
// scroll position 10, row 2 is the list's item 12, and the value stored there is the result. Rows
// beyond the visible ones or past the end of the list give -1, which callers must test before
// using it as an index.
int32_t CStatusIconWnd::EntryOfRow(int32_t row) const {
    const int32_t k = scrollBar.position + row;
    const auto& filtered = editor.Filtered();
    if (row >= visibleRows || k < 0 || k >= static_cast<int32_t>(filtered.size())) return -1;
    return static_cast<int32_t>(filtered[static_cast<size_t>(k)]);
}

// Fills the rows from the table. Each shown row's edit gets its entry's priority, replacing
// whatever was typed there, so a handler must read the edit before it calls this.
void CStatusIconWnd::RefreshRows() {
    if (!IsCreated()) return;
    for (int32_t i = 0; i < ids::kRows; ++i) {
        Row& row = rows[static_cast<size_t>(i)];
        const int32_t entry = EntryOfRow(i);
        const bool shown = entry >= 0;
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&row.icon), static_cast<vanta::CCtrlBase*>(&row.name),
                                    static_cast<vanta::CCtrlBase*>(&row.edit), static_cast<vanta::CCtrlBase*>(&row.up),
                                    static_cast<vanta::CCtrlBase*>(&row.down)}) {
            c->ShowWindow(shown ? 1 : 0);
        }
        // The mask is not among the controls hidden above, as its visibility in a shown row
        // depends on the priority, so an empty row hides it here.
        if (!shown) {
            row.mask.ShowWindow(0);
            continue;
        }
        const StatusIconEntry& e = editor.Table()[static_cast<size_t>(entry)];
        row.icon.SetImage(e.skinImage);
        row.icon.SetOverlay(e.overlayImage, e.drawMode);
        row.name.SetText(GetCharaStateText(e.word, e.bitMask).c_str());
        SetCtrlTextNumber(row.edit, e.priority);
        // At 100 the up button is disabled and at 0 the down button. A row at 0 also gets the
        // mask.
        row.up.EnableWindow(e.priority < kStatusIconMaxPriority ? 1 : 0);
        row.down.EnableWindow(e.priority > 0 ? 1 : 0);
        row.mask.ShowWindow(e.priority <= 0 ? 1 : 0);
    }
}

void CStatusIconWnd::UpdatePresetButtons() {
    const StatusIconPresetStore& store = editor.Store();
    // The up arrow moves to higher slots and the down arrow to lower ones. Each is enabled only
    // while a named slot lies that way, so this must follow every change of the current preset or
    // of the stored names.
    fileUp.EnableWindow(store.NextNamedSlot(editor.currentPreset) >= 0 ? 1 : 0);
    fileDown.EnableWindow(store.PrevNamedSlot(editor.currentPreset) >= 0 ? 1 : 0);
}

void CStatusIconWnd::LayoutForHeight(int32_t height) {
    // The smallest height shows one row and each full pitch adds another. With a minimum of 300
    // and a pitch of 20, height 340 gives 3 rows and 359 still gives 3. More than kRows is never
    // shown, as no more controls exist.
    visibleRows = std::clamp((height - minHeight) / rowPitch + 1, 0, ids::kRows);
    const Rect bar = StatusIconWndPartRect(u"SCBAR");
    scrollBar.SetWindowPos(0, bar.left, bar.top, bar.Width(), visibleRows * rowPitch, vanta::kPlaceOnly);
    scrollBar.page = std::max(visibleRows, 1);
    // A taller window has a larger page, so a position near the end may no longer be valid and is
    // clamped after the page is set.
    scrollBar.ClampPos();
    for (const FileControl& c : fileControls_) {
        c.ctrl->SetWindowPos(0, c.ctrl->rect.left, height - c.fromBottom, 0, 0, vanta::kMoveOnly);
    }
}

void CStatusIconWnd::OnSizing(int32_t* width, int32_t* height) {
    *width = std::clamp(*width, minWidth, maxWidth);
    // Rounds to the nearest whole row: with a minimum of 300 and a pitch of 20, 329 becomes 320
    // and 330 becomes 340. The clamp after it can still stop at a maximum that is not a whole
    // number of rows.
    const int32_t steps = std::max((*height - minHeight + rowPitch / 2) / rowPitch, 0);
    *height = std::clamp(minHeight + rowPitch * steps, minHeight, maxHeight);
}

void CStatusIconWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can arrive before OnCreate() has made the controls; there is nothing to lay
    // out then.
    if (!scrollBar.IsCreated()) return;
    LayoutForHeight(height);
    RefreshRows();
}

void CStatusIconWnd::AskThenAnswer(const std::u16string& text, int32_t answerId) {
    // The box carries just the answer id. Whatever else the action needs, such as the preset name,
    // AnswerBox() reads again from the window.
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, answerId);
}

int32_t CStatusIconWnd::OnCommand(int32_t id) {
    if (id >= ids::kFirstUp && id < ids::kFirstUp + ids::kRows) {
        const int32_t entry = EntryOfRow(id - ids::kFirstUp);
        // The step starts from the number in the edit, not from the table, so typed digits count:
        // 57 in the edit becomes 58. It is read before RefreshRows() rewrites the edit.
        const int32_t value = GetEditInt(rows[static_cast<size_t>(id - ids::kFirstUp)].edit);
        if (entry >= 0 && value < kStatusIconMaxPriority) {
            editor.SetPriority(static_cast<size_t>(entry), value + 1);
            RefreshRows();
        }
        return 1;
    }
    if (id >= ids::kFirstDown && id < ids::kFirstDown + ids::kRows) {
        const int32_t entry = EntryOfRow(id - ids::kFirstDown);
        const int32_t value = GetEditInt(rows[static_cast<size_t>(id - ids::kFirstDown)].edit);
        if (entry >= 0 && value > 0) {
            editor.SetPriority(static_cast<size_t>(entry), value - 1);
            RefreshRows();
        }
        return 1;
    }
    const std::u16string name = FileName();
    switch (id) {
        case ids::kFileUp:
        case ids::kFileDown:
            // If the editor reports no step, the text in the name edit stays as it is.
            if (id == ids::kFileUp ? editor.NextPreset() : editor.PrevPreset()) fileEdit.SetText(editor.fileName.c_str());
            UpdatePresetButtons();
            return 1;
        case ids::kReset:
            if (editor.modified) {
                AskThenAnswer(LookupTextF("GAME_STATUSICONWND_RESET_CONFIRM"), ids::kResetAnswer);
            } else {
                // With nothing to lose the question is skipped, but the same code runs as after a
                // confirmed one, so both ways end alike.
                AnswerBox(ids::kResetAnswer);
            }
            return 1;
        case ids::kSave:
            editor.SavePreset(name);
            // Saving may name a slot that was free, which can make an arrow usable.
            UpdatePresetButtons();
            return 1;
        case ids::kLoad:
            if (name.empty()) {
                Log("GAME_STATUSICONWND_NAME_ERROR");
            } else if (editor.modified) {
                AskThenAnswer(LookupTextF("GAME_STATUSICONWND_LOAD_CONFIRM"), ids::kLoadAnswer);
            } else {
                AnswerBox(ids::kLoadAnswer);
            }
            return 1;
        case ids::kDelete:
            if (name.empty()) {
                // Deleting always asks, modified or not, but only after the name is known to
                // belong to a slot, so the question never names a preset the store lacks.
                Log("GAME_STATUSICONWND_NAME_ERROR");
            } else if (editor.Store().FindSlot(name) < 0) {
                Log("GAME_STATUSICONWND_DEL_ERROR");
            } else {
                AskThenAnswer(FillTextArguments(LookupTextF("GAME_STATUSICONWND_DEL_CONFIRM"),
                                                {TextArgument::Text(name.c_str())}, kMessageChars),
                              ids::kDelete);
            }
            return 1;
        case ids::kSort:
            editor.Sort();
            // Sorting moves the entries, so the old indexes would show other states. The list must
            // be rebuilt before the rows are refreshed.
            BuildFilteredList();
            RefreshRows();
            return 1;
        case ids::kFilterUp:
        case ids::kFilterDown:
            // The arrows stop at the ends instead of wrapping: up from -1 stays at -1 and down
            // from 7 stays at 7.
            editor.filter = std::clamp(editor.filter + (id == ids::kFilterUp ? -1 : 1), -1, 7);
            BuildFilteredList();
            RefreshRows();
            return 1;
        case ids::kTime:
            // Unlike the priorities, this setting is stored at once. It belongs to the character
            // slot, not to a preset, and doesn't touch the modified flag here.
            SetSlotStatusIconTimePri(timeButton.GetCheck() == 1 ? 1 : 0);
            SaveSettingsIni();
            OpenBattleStatusWnd();
            return 1;
        default: return 0;
    }
}

// The confirmed (or unasked) actions of the boxes.
void CStatusIconWnd::AnswerBox(int32_t answer) {
    const std::u16string name = FileName();
    switch (answer) {
        case ids::kDelete:
            editor.DeletePreset(name);
            UpdatePresetButtons();
            break;
        case ids::kLoadAnswer:
            // When loading fails the typed name stays. The list and the rows are brought up to
            // date either way.
            if (editor.LoadPreset(name)) fileEdit.SetText(editor.fileName.c_str());
            UpdatePresetButtons();
            BuildFilteredList();
            RefreshRows();
            break;
        case ids::kResetAnswer:
            editor.ResetToDefaults();
            BuildFilteredList();
            RefreshRows();
            break;
        case ids::kCloseAnswer: Destroy(); break;
        default: break;
    }
}

// Takes the popup's reply. Items 1..9 stand for the filters -1..7, so item 3 sets filter 1. Any
// other value means the popup closed without a choice; if the cursor is over the filter box then,
// the press that closed it is noted so that OnMouse() doesn't open the popup again.
void CStatusIconWnd::ChoosePopupItem(int32_t item) {
    if (item >= 1 && item <= kFilterTypes) {
        editor.filter = item - 2;
        BuildFilteredList();
        RefreshRows();
    } else if (popupOpen && OverFilterBox()) {
        filterPressClosedPopup_ = true;
    }
    popupOpen = false;
}

bool CStatusIconWnd::OverFilterBox() const {
    const vanta::Point cursor = vanta::GetCursorClientPos();
    const Rect box = FilterBox();
    return cursor.x >= box.left && cursor.x < box.right && cursor.y >= box.top && cursor.y < box.bottom;
}

void CStatusIconWnd::CommitEdit(int32_t row) {
    const int32_t entry = EntryOfRow(row);
    if (entry < 0) return;
    editor.SetPriority(static_cast<size_t>(entry), GetEditInt(rows[static_cast<size_t>(row)].edit));
    // Shows the priority the table now holds, in place of the typed text, and sets the buttons and
    // the mask to match.
    RefreshRows();
}

int32_t CStatusIconWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != platform::WM_COMMAND) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    const auto value = static_cast<int32_t>(static_cast<uint32_t>(wParam));
    // Popup replies are told apart by lParam and count only while the popup is open. This test
    // comes first because the item numbers would otherwise be taken for edit commits or answers.
    if (lParam == ids::kPopupReply && popupOpen) {
        ChoosePopupItem(value);
        return 1;
    }
    const int32_t low = value & 0xFFFF;
    if ((value & kEditCommitFlag) != 0 && low >= ids::kFirstEdit && low < ids::kFirstEdit + ids::kRows) {
        CommitEdit(low - ids::kFirstEdit);
        return 1;
    }
    // Any other command is treated as an answer; AnswerBox() ignores ids it doesn't know.
    AnswerBox(value);
    return 1;
}

int32_t CStatusIconWnd::OnButtonIcon(int32_t type) {
    if (type == vanta::kIconTypeClose) {
        // The question is asked only here. CloseStatusIconWnd() destroys the window directly, with
        // unsaved changes or not.
        if (editor.modified) {
            AskThenAnswer(LookupTextF("GAME_STATUSICONWND_CLOSE_CONFIRM"), ids::kCloseAnswer);
        } else {
            Destroy();
        }
        return 1;
    }
    if (type == kHelpIconType) {
        ToggleHelpPageOf("GAME_OPEN_STATUSICON_GAMEHELP_JPN");
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

// The filter box in absolute coordinates, for drawing, the popup and the cursor test. OnMouse()
// gets positions relative to the window and uses the layout rectangle itself.
Rect CStatusIconWnd::FilterBox() const {
    const Rect box = StatusIconWndPartRect(u"BTN_FILTER");
    const Rect abs = GetAbsRect();
    return Rect{abs.left + box.left, abs.top + box.top, abs.left + box.right, abs.top + box.bottom};
}

void CStatusIconWnd::ToggleFilterPopup() {
    if (popupOpen) {
        ClosePopupMenus();
        ChoosePopupItem(-1);
        return;
    }
    std::vector<std::u16string> texts;
    std::vector<PopupMenuItem> items;  // the menu copies the list
    // All texts are made before a pointer to one is taken. In a single loop, a growing vector
    // could move the strings and leave earlier items with dangling pointers.
    for (int32_t t = 0; t < kFilterTypes; ++t) texts.push_back(LookupTextF("GAME_STATUSICONWND_TYPE_%d", t));
    for (int32_t t = 0; t < kFilterTypes; ++t) {
        items.push_back(PopupMenuItem{texts[static_cast<size_t>(t)].c_str(), 0, t + 1});
    }
    // Only a pointer is passed on, with no count, so this empty item marks the end of the list.
    items.push_back(PopupMenuItem{});
    const Rect box = FilterBox();
    popupOpen = ShowPopupMenuWithTarget(box.left + 12, box.bottom + 8, items.data(), this, &filterUp,
                                        ids::kPopupReply, 2);
    if (!popupOpen) return;
    SetPopupMenuWidth(box.Width() - 8);
}

int32_t CStatusIconWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        const Rect box = StatusIconWndPartRect(u"BTN_FILTER");
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
            // A press that already closed the popup only closes it.
            if (!filterPressClosedPopup_) ToggleFilterPopup();
            // Cleared after the toggle, not before: when ToggleFilterPopup() closes the popup it
            // goes through ChoosePopupItem(-1), which can set the flag again with the cursor over
            // the box.
            filterPressClosedPopup_ = false;
            return 1;
        }
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CStatusIconWnd::Update() {
    // The flag lasts until the next update at most. Otherwise a popup closed without a press
    // reaching OnMouse() would swallow a later, unrelated press.
    filterPressClosedPopup_ = false;
    if (IsVisible() && GetActiveWindow() == this) {
        const int32_t delta = GetMouseWheelDelta();
        platform::Point mouse;
        GetMousePos(&mouse);
        const Rect abs = GetAbsRect();
        if (delta != 0 && mouse.x >= abs.left && mouse.x < abs.right && mouse.y >= abs.top && mouse.y < abs.bottom) {
            // A wheel delta of 240 scrolls by -2. The division drops the remainder, so a delta
            // under 120 moves nothing.
            scrollBar.Scroll(-(delta / kWheelStep));
        }
        // Comparing positions catches every way of scrolling, the wheel above and the bar itself.
        // In an inactive window the old position is kept, so the change is still noticed once it
        // is active again.
        if (scrollBar.position != lastScrollPos) {
            lastScrollPos = scrollBar.position;
            RefreshRows();
        }
    }
    return CCtrlDialog::Update();
}

void CStatusIconWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect box = StatusIconWndPartRect(u"BTN_FILTER");
    const Rect abs = FilterBox();
    const bool hot = popupOpen || OverFilterBox();
    std::array<vanta::ImageRecord, 3> pieces{};
    for (int32_t i = 0; i < 3; ++i) {
        // Three sprites for the plain box, 3736..3738, and the next three, 3739..3741, while the
        // cursor is over it or the popup is open.
        vanta::LookupUiSpriteImage(kFilterFirstSprite + (hot ? 3 : 0) + i, &pieces[static_cast<size_t>(i)]);
    }
    const int32_t lw = pieces[0].source.Width();
    const int32_t rw = pieces[2].source.Width();
    if (pieces[0].texture) vanta::DrawImageStretched(pieces[0], abs.left, abs.top, abs.left + lw, abs.bottom, 1.0f, kStatusIconWndWhite);
    if (pieces[1].texture) {
        // The end pieces keep their own width and only the middle is stretched, so the box can
        // have any width the layout gives it.
        vanta::DrawImageStretched(pieces[1], abs.left + lw, abs.top, abs.right - rw, abs.bottom, 1.0f, kStatusIconWndWhite);
    }
    if (pieces[2].texture) vanta::DrawImageStretched(pieces[2], abs.right - rw, abs.top, abs.right, abs.bottom, 1.0f, kStatusIconWndWhite);
    CdxTexFont* font = vanta::GetTexFont(1);
    const vanta::FrameImageSet* frames = vanta::GetFrameImageSet(kMaskFrameSet);
    if (font != nullptr) {
        const Rect label = StatusIconWndPartRect(u"STC_FILTER");
        // Subtracting the box's layout position from its absolute one leaves the window's origin,
        // which moves the label from layout to absolute coordinates.
        const Rect at{abs.left - box.left + label.left, abs.top - box.top + label.top,
                      abs.left - box.left + label.right, abs.top - box.top + label.bottom};
        font->DrawTextRect(&at, 1.0f, kStatusIconWndWhite, LookupTextF("GAME_STATUSICONWND_TYPE_%d", editor.filter + 1).c_str(), 0);
    }
    // Everything below needs the frame images. Without them the priority captions in the rows are
    // left out as well.
    if (frames == nullptr) return;
    for (size_t k = 0; k < headers.size(); ++k) {
        const Rect h = headers[k].rect;
        // The frame encloses the whole column, not just the header: with 3 visible rows and a
        // pitch of 20 it ends 70 below the header.
        vanta::DrawClientFrameImages(this, Rect{h.left - (k > 0 ? 1 : 0), h.top, h.right, h.bottom + visibleRows * rowPitch + 10},
                                     *frames, kStatusIconWndWhite);
    }
    const Rect f = fileEdit.rect;
    vanta::DrawClientFrameImages(this, Rect{f.left, f.top - 2, f.right, f.bottom}, *frames, kStatusIconWndWhite);
    const std::u16string lv = LookupTextF("GAME_STATUSICONWND_LV");
    for (int32_t i = 0; i < visibleRows && i < ids::kRows; ++i) {
        const vanta::CCtrlBase& edit = rows[static_cast<size_t>(i)].edit;
        if (!edit.IsVisible()) continue;
        const Rect e = edit.rect;
        // The frame starts 20 to the left of the edit, and that strip holds the caption drawn
        // below. Frames take window coordinates and text takes absolute ones, hence the two
        // rectangles.
        vanta::DrawClientFrameImages(this, Rect{e.left - 20, e.top, e.right, e.bottom}, *frames, kStatusIconWndWhite);
        if (font != nullptr) {
            const Rect r = GetAbsRect();
            const Rect at{r.left + e.left - 20, r.top + e.top, r.left + e.left, r.top + e.bottom};
            font->DrawTextRect(&at, 1.0f, kStatusIconWndWhite, lv.c_str(), 0);
        }
    }
}

void CStatusIconWnd::OnClose() {
    // The popup has this window as its target, so it must be gone before the window closes.
    // Clearing popupOpen also keeps the next opening from starting with a popup it doesn't have.
    if (popupOpen) ClosePopupMenus();
    popupOpen = false;
    Remembered().Remember(rect.left, rect.top);
    Remembered().RememberSize(Width(), Height());
    CCtrlDialog::OnClose();
}

void OpenStatusIconWnd() {
    CStatusIconWnd& window = CStatusIconWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(StatusIconWndLayoutId(), u"BASE");
    WindowPlacement& place = Remembered();
    // Must come before OpenRect(), which is given the width and height read here. The layout's
    // base size is passed as the default.
    place.ReadSize(base.cx, base.cy);
    if (window.Create(LookupTextF("GAME_STATUSICONWND_TITLE").c_str(), kStatusIconWndWindowStyle,
                      place.OpenRect(base.px, base.py, place.width, place.height), desktop, ids::kWindow)) {
        // Tracked only once the window exists; a failed creation leaves the placement untracked.
        place.Track(&window);
    }
}

void CloseStatusIconWnd() {
    if (IsStatusIconWndOpen()) CStatusIconWnd::Instance().Destroy();
}

void ToggleStatusIconWnd() {
    if (IsStatusIconWndOpen()) {
        CloseStatusIconWnd();
    } else {
        OpenStatusIconWnd();
    }
}

bool IsStatusIconWndOpen() { return CStatusIconWnd::Instance().IsCreated(); }

void ResetStatusIconWndPosition() {
    if (IsStatusIconWndOpen()) {
        CStatusIconWnd::Instance().CenterWindow();
    } else {
        // A closed window can't be moved, so the remembered placement is dropped and the next
        // opening starts without it.
        Remembered().Forget();
    }
}

void RegisterStatusIconWnd() {
    RegisterSystemWindowEntry("StatusIconWnd", CloseStatusIconWnd, IsStatusIconWndOpen, kStatusIconPlace);
    RegisterWindowAction("ToggleStatusIconWnd", ToggleStatusIconWnd);
    RegisterWindowAction("OpenStatusIconWnd", OpenStatusIconWnd);
    RegisterWindowAction("CloseStatusIconWnd", CloseStatusIconWnd);
    RegisterWindowAction("ResetStatusIconWndPosition", ResetStatusIconWndPosition);
    // Stores the function, not its result, so the battle status gets the selected slot's present
    // setting whenever it calls it.
    BattleStatusTimePriority() = GetSlotStatusIconTimePri;
}
