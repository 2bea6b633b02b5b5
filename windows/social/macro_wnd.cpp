/*
 * Shows and edits the macro lines of the CMacroMng store in a window with a Ctrl tab, an Alt tab
 * and a scroll bar. MacroWndRows works out which line each visible row stands for, and Refresh
 * binds the row edits to those lines. The edits report Return and Escape to the window as
 * WM_COMMAND, and CMacroWnd::OnMessage also receives the menu choices and message box answers.
 * Text counts once it is in the store: an edit that loses focus goes back to the stored value.
 * Switching, creating and deleting sets runs through free functions that work on the store without
 * the window.
 */
#include "windows/social/macro_wnd.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/window/messages.h"
#include "services/settings/client_settings.h"
#include "services/util/item_record.h"
#include "services/window_registry.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/sound.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/social/macro_mng.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kMacroWndStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon |
                                    vanta::kStyleHelpIcon2;
constexpr int32_t kMacroWndWidth = 300;
constexpr int32_t kMacroWndHeight = 256;
// Highest scroll position. MacroWndRows clamps on its own to kMacroLinesPerTab - kMacroWndRows, so
// a change to the row count concerns both.
constexpr int32_t kMacroScrollMax = 30;
constexpr uint32_t kMacroGreyed = 0xFF86411F;
constexpr uint32_t kMacroWhite = 0xFFFFFFFF;
// Flag added to the control id in wParam when an edit reports a key; it lets OnMessage tell a key
// report from a menu choice or an answer.
constexpr uint32_t kMacroEditKey = 0x1000000;
constexpr int32_t kMacroMenuWidth = 82;
constexpr int32_t kMacroHelpMenuId = 5;
constexpr int32_t kMacroHelpSound = 2020;
constexpr int32_t kMacroLabelFont = 3;
constexpr int32_t kMacroRowTop = 77;
constexpr int32_t kMacroRowPitch = 25;
constexpr const char16_t* kMacroDefaultName = u"Default";

// The position for the next opening; a negative coordinate means not set.
struct MacroWndPlace {
    int32_t x = -1;
    int32_t y = -1;
};
MacroWndPlace g_macroPlace;

// One window object serves each opening; IsCreated tells whether it is on screen at the moment.
CMacroWnd& MacroWindow() {
    static CMacroWnd window;
    return window;
}

CMacroMng& Store() { return CMacroMng::Instance(); }

std::u16string MacroEditText(const vanta::CEditLine& edit) {
    const char16_t* text = edit.GetText();
    return text ? text : u"";
}

char16_t MacroKeyOf(int32_t k) { return static_cast<char16_t>(k < 10 ? u'0' + k : u'A' + (k - 10)); }

// The set list's entries (the menu keeps pointers into them while it is open).
struct MacroSetMenu {
    // The items point into these strings, so names must not change once items has been filled.
    std::vector<std::u16string> names;
    std::vector<PopupMenuItem> items;
};
MacroSetMenu& SetMenu() {
    static MacroSetMenu menu;
    return menu;
}

std::u16string HelpText(const char* key) { return social::Text(key); }

const PopupMenuItem* HelpMenuItems() {
    // Static because the menu is still open after this function returns. The texts are fetched
    // anew on each call, and the pointers are taken after that.
    static std::u16string reset, remove;
    static PopupMenuItem items[3];
    reset = HelpText("GAME_MACRO_MENU_INIT");
    remove = HelpText("GAME_MACRO_MENU_DEL");
    items[0] = PopupMenuItem{reset.c_str(), 0, CMacroWnd::kMenuReset};
    items[1] = PopupMenuItem{remove.c_str(), 0, CMacroWnd::kMenuDelete};
    // ShowPopupMenu receives no count, so an empty item marks the end of the list.
    items[2] = PopupMenuItem{};
    return items;
}

}  // namespace

std::array<MacroRowView, kMacroWndRows> MacroWndRows(int32_t tab, int32_t scroll, uint32_t editFlags) {
    std::array<MacroRowView, kMacroWndRows> rows{};
    const int32_t first = std::clamp(scroll, 0, kMacroLinesPerTab - kMacroWndRows);
    const bool ctrlTab = tab == 0;
    for (int32_t k = 0; k < kMacroWndRows; ++k) {
        MacroRowView& row = rows[static_cast<size_t>(k)];
        const int32_t index = first + k;
        row.key = MacroKeyOf(index);
        row.line = (ctrlTab ? 0 : kMacroLinesPerTab) + index;
        // The special cases below concern Ctrl with V, C and X, so rows of the Alt tab keep their
        // default look.
        if (!ctrlTab) continue;
        // The row for V keeps its label but hides its edit, so no line can be typed there.
        if (row.key == u'V') row.editShown = false;
        // C and X are locked while the settings give these keys to copying and cutting; their
        // stored text stays visible, greyed.
        const bool copyKey = row.key == u'C' && (editFlags & kSettings2EditCopy) != 0;
        const bool cutKey = row.key == u'X' && (editFlags & kSettings2EditCut) != 0;
        if (copyKey || cutKey) {
            row.editEnabled = false;
            row.colour = kMacroGreyed;
        }
    }
    return rows;
}

// Handles a name confirmed in the name edit. A listed name switches to that set without saving the
// one being left, unlike SwitchMacroSet. A new name saves the working lines and bars under it, so
// the new set starts as a copy of what is on screen. An empty name or the current one changes
// nothing.
MacroSetNameChange ApplyMacroSetName(const std::u16string& typed) {
    CMacroMng& mng = Store();
    const std::u16string name = typed.substr(0, CMacroMng::kMaxNameLength);
    if (name.empty() || name == mng.GetCurrentSetName()) return MacroSetNameChange::Unchanged;
    const int32_t listed = mng.FindSet(name);
    if (listed >= 0) return mng.SelectSet(listed) ? MacroSetNameChange::Switched : MacroSetNameChange::Refused;
    if (!mng.SaveSet(name)) return MacroSetNameChange::Refused;
    mng.ScanMacroFiles();
    // The scan rebuilt the list, so the position is looked up again by name.
    const int32_t saved = mng.FindSet(name);
    if (saved < 0 || !mng.SelectSet(saved)) return MacroSetNameChange::Refused;
    return MacroSetNameChange::Created;
}

bool SwitchMacroSet(const std::u16string& nameInEdit, int32_t index) {
    CMacroMng& mng = Store();
    // The name is taken first because the index belongs to the list as it was when the menu was
    // built.
    const std::u16string chosen = mng.SetName(index);
    if (chosen.empty()) return false;
    // Saves before SelectSet replaces the working lines. With no current set the edit shows
    // "Default", so the lines are then kept as a set of that name.
    if (!nameInEdit.empty()) mng.SaveSet(nameInEdit);
    // Saving under a new name lists it; the chosen set is found again by name.
    const bool selected = mng.SelectSet(mng.FindSet(chosen));
    mng.ScanMacroFiles();
    return selected;
}

// Moves to another set before removing the file, so that a listed set is current when the scan
// rebuilds the list. With no other set to move to it refuses, which keeps the last one from being
// deleted.
bool DeleteMacroSet(const std::u16string& name) {
    CMacroMng& mng = Store();
    if (mng.FindSet(name) < 0) return false;
    int32_t other = -1;
    for (int32_t i = 0; i < mng.CountSets() && other < 0; ++i) {
        if (mng.SetName(i) != name && !mng.SetName(i).empty()) other = i;
    }
    if (other < 0) return false;
    mng.SelectSet(other);
    mng.DeleteSetFile(name);
    mng.ScanMacroFiles();
    return true;
}

// Turns a dropped icon into the command text for a macro line. The sender's control id decides how
// the payload is read: items use its low 32 bits as the key for FindItem, the others its 16-bit
// halves. For a skill, 0x00020105 gives 261 and 2. An unknown sender or an item that is not found
// gives false.
bool MacroDropText(int32_t sender, int64_t payload, std::u16string* out) {
    const auto low = static_cast<int32_t>(payload & 0xFFFF);
    const auto high = static_cast<int32_t>((payload >> 16) & 0xFFFF);
    switch (sender) {
        case kInventoryIconId:
        case kEquipmentIconId: {
            const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(payload));
            return item && BuildShortcutCommandText(static_cast<int32_t>(item->ItemId), item->Place, kShortcutItem, out);
        }
        case kSkillIconId: return BuildShortcutCommandText(low, high, kShortcutSkill, out);
        case kEmotionIconId: return BuildShortcutCommandText(low, 0, kShortcutEmotion, out);
        case kCommandIconId: return BuildShortcutCommandText(low, 0, kShortcutCommand, out);
        default: return false;
    }
}

// ---- the edits ----

int32_t CMacroEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Return and Escape go to the window, which knows the store; other keys are ordinary editing.
    // The key travels in lParam so that the window can tell storing from undoing.
    if ((key == platform::VK_RETURN || key == platform::VK_ESCAPE) && parent != nullptr) {
        MoveCaretToStart();
        int64_t result = 0;
        parent->OnMessage(platform::WM_COMMAND, kMacroEditKey | static_cast<uint32_t>(id), key, &result);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

int32_t CMacroEdit::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    std::u16string text;
    // A drop replaces the whole line and is stored at once, without Return. A negative line means
    // the edit stands for no line, and the message then goes to the base class.
    if (message == kIconDropMessage && line >= 0 && MacroDropText(static_cast<int32_t>(wParam), lParam, &text)) {
        SetText(text.c_str());
        Store().SetLine(line, text);
        return 1;
    }
    return vanta::CEditLine::OnMessage(message, wParam, lParam, result);
}

void CMacroEdit::OnKillFocus(vanta::CCtrlBase* next) {
    vanta::CEditLine::OnKillFocus(next);
    // Text that was not confirmed with Return is replaced by the stored line, so leaving a row
    // discards the typing. If SetLine cut the text, this also shows the cut form.
    if (line >= 0 && MacroEditText(*this) != Store().Line(line)) SetText(Store().Line(line).c_str());
}

int32_t CMacroNameEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if ((key == platform::VK_RETURN || key == platform::VK_ESCAPE) && parent != nullptr) {
        int64_t result = 0;
        parent->OnMessage(platform::WM_COMMAND, kMacroEditKey | static_cast<uint32_t>(id), key, &result);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

void CMacroNameEdit::OnKillFocus(vanta::CCtrlBase* next) {
    vanta::CEditLine::OnKillFocus(next);
    const std::u16string current = Store().GetCurrentSetName();
    // As with the rows, an unconfirmed name gives way to the current set's, or to "Default" when
    // no set is current.
    const std::u16string shown = current.empty() ? kMacroDefaultName : current;
    if (MacroEditText(*this) != shown) SetText(shown.c_str());
}

// ---- the window ----

int32_t CMacroListButton::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && parent != nullptr &&
        (wParam == CMacroWnd::kDeleteAnswer || wParam == CMacroWnd::kResetAnswer)) {
        // AskReset and AskDelete hand this button to ShowMsgBox together with their answer code.
        // The answer is passed on with lParam -1, the value by which the window recognises it.
        return parent->OnMessage(platform::WM_COMMAND, wParam, -1, result);
    }
    return vanta::CButton::OnMessage(message, wParam, lParam, result);
}

int32_t CMacroWnd::OnCreate() {
    // Creation of the controls runs between this call and ResumeAutoFocus, so a return added in
    // between has to resume as well.
    vanta::SuspendAutoFocus();
    const int32_t w = Width();
    const int32_t h = Height();
    nameEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{20, 26, 220, 46}, this,
                    kNameEditId);
    nameEdit.SetLimitText(static_cast<int32_t>(CMacroMng::kMaxNameLength));
    listButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{220, 26, 240, 46}, this, kListButtonId);
    listButton.SetImages(947, 950, 948);
    listButton.SetFocusAndDisabledImages(949, 947);
    tabs.Create(vanta::kStyleVisible, vanta::Rect{0, 53, w, h}, this, kTabsId);
    tabs.SetTabCount(2);
    tabs.tabWidth = 50;
    tabs.tabHeight = 19;
    for (int32_t t = 0; t < 2; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Three consecutive images for each tab: 1350 to 1352 for the Ctrl tab, 1353 to 1355 for
        // the Alt tab.
        vanta::LookupUiSpriteImage(1350 + 3 * t, &tab.normal);
        vanta::LookupUiSpriteImage(1351 + 3 * t, &tab.selected);
        vanta::LookupUiSpriteImage(1352 + 3 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    tabs.SetCurSel(0);
    for (int32_t k = 0; k < kMacroWndRows; ++k) {
        // Row 2, for example, lies at 77 + 25 * 2 = 127 and ends at 147.
        const int32_t y = kMacroRowTop + kMacroRowPitch * k;
        vanta::CStatic& label = labels[static_cast<size_t>(k)];
        label.Create(vanta::kStyleVisible, u"", vanta::Rect{11, y, 31, y + 20}, this, kFirstLabelId + k);
        label.SetFont(vanta::GetTexFont(kMacroLabelFont));
        label.EnableWindow(0);
        CMacroEdit& edit = edits[static_cast<size_t>(k)];
        edit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{36, y, 266, y + 20}, this,
                    kFirstEditId + k);
        edit.SetLimitText(static_cast<int32_t>(CMacroMng::kLineMax));
        // Labels and edits start disabled and without content; Refresh enables them once they
        // stand for a line.
        edit.EnableWindow(0);
    }
    vanta::Rect page{};
    tabs.GetPageRect(&page);
    scrollBar.Create(vanta::kStyleVisible, vanta::Rect{w - 23, page.top + 5, w - 7, h - 8}, this, kScrollBarId);
    scrollBar.SetImages(97);
    scrollBar.SetRange(0, kMacroScrollMax);
    vanta::ResumeAutoFocus();
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        // The texts are members so that the pointers given to AddTool stay valid while the window
        // exists; OnClose takes the tools out again.
        tipList_ = HelpText("GAME_MACRO_TOOLTIP_LISTBTN");
        tipName_ = HelpText("GAME_MACRO_TOOLTIP_NAMEEDIT");
        desktop->ToolTip()->AddTool(&listButton, tipList_.c_str(), nullptr, 0);
        desktop->ToolTip()->AddTool(&nameEdit, tipName_.c_str(), nullptr, 0);
    }
    // -1 matches no tab or scroll position, so the first Update of the active window refreshes the
    // rows.
    shownTab_ = shownScroll_ = -1;
    return CCtrlDialog::OnCreate();
}

void CMacroWnd::Refresh() {
    // The store calls this through RefreshMacroWnd after each load, also while the window is
    // closed and has no controls to fill.
    if (!IsCreated()) return;
    const std::u16string current = Store().GetCurrentSetName();
    nameEdit.SetText(current.empty() ? kMacroDefaultName : current.c_str());
    // Remembers what is shown, so that Update can notice a change of tab or scroll position.
    shownTab_ = tabs.GetCurSel();
    shownScroll_ = scrollBar.position;
    const auto rows = MacroWndRows(shownTab_, shownScroll_, GetClientSettings().block.SettingsFlags2);
    for (int32_t k = 0; k < kMacroWndRows; ++k) {
        const MacroRowView& row = rows[static_cast<size_t>(k)];
        vanta::CStatic& label = labels[static_cast<size_t>(k)];
        const char16_t key[2] = {row.key, 0};
        label.SetText(key);
        label.EnableWindow(1);
        CMacroEdit& edit = edits[static_cast<size_t>(k)];
        // The binding moves along with the scroll position; storing, dropping and losing focus all
        // use this line number, so it has to change together with the text.
        edit.line = row.line;
        edit.SetText(Store().Line(row.line).c_str());
        edit.textColour = row.colour;
        edit.ShowWindow(row.editShown ? 1 : 0);
        edit.EnableWindow(row.editEnabled ? 1 : 0);
    }
}

void CMacroWnd::StoreRow(CMacroEdit& edit) {
    if (edit.line < 0) return;
    // This changes the line in memory; the set's file follows with the next SaveSet.
    Store().SetLine(edit.line, MacroEditText(edit));
    Refresh();
}

int32_t CMacroWnd::Update() {
    // Tab and scroll changes are found by comparison instead of through a message. While another
    // window is active the rows stay as they are and catch up later.
    if (vanta::CCtrlBase::GetActiveWindow() == this &&
        (tabs.GetCurSel() != shownTab_ || scrollBar.position != shownScroll_)) {
        Refresh();
    }
    return CCtrlDialog::Update();
}

void CMacroWnd::Draw() {
    CCtrlDialog::Draw();
    vanta::FrameImageSet* inner = vanta::GetFrameImageSet(2);
    vanta::FrameImageSet* outer = vanta::GetFrameImageSet(1);
    const auto frame = [this](vanta::FrameImageSet* set, const vanta::Rect& r) {
        if (set) vanta::DrawClientFrameImages(this, r, *set, frameColour, 2);
    };
    frame(inner, nameEdit.rect);
    for (int32_t k = 0; k < kMacroWndRows; ++k) {
        frame(outer, labels[static_cast<size_t>(k)].rect);
        const CMacroEdit& edit = edits[static_cast<size_t>(k)];
        // A hidden or locked row gets no edit frame, which sets it apart from one that can be
        // typed in.
        if (edit.IsVisible() && edit.IsEnabled()) frame(inner, edit.rect);
    }
}

int32_t CMacroWnd::OnCommand(int32_t id) {
    if (id != kListButtonId) return CCtrlDialog::OnCommand(id);
    MacroSetMenu& menu = SetMenu();
    menu.names.clear();
    menu.items.clear();
    CMacroMng& mng = Store();
    // The names are collected completely before the second loop takes pointers to them, because a
    // growing vector moves its strings and would leave earlier pointers dangling.
    for (int32_t i = 0; i < mng.CountSets(); ++i) {
        if (i == mng.GetCurrentSetIndex() || mng.SetName(i).empty()) continue;
        menu.names.push_back(mng.SetName(i));
    }
    int32_t at = 0;
    for (int32_t i = 0; i < mng.CountSets(); ++i) {
        if (i == mng.GetCurrentSetIndex() || mng.SetName(i).empty()) continue;
        // The command carries the position in the store's list, while at counts the menu entries.
        // With three sets and set 1 current, the menu holds names 0 and 1 with the commands
        // kFirstSetCommand + 0 and + 2.
        menu.items.push_back(PopupMenuItem{menu.names[static_cast<size_t>(at++)].c_str(), 0, kFirstSetCommand + i});
    }
    // Tested before the end marker is added, since the list would not be empty afterwards.
    if (menu.items.empty()) return 1;
    menu.items.push_back(PopupMenuItem{});
    const vanta::Rect button = listButton.GetAbsRect();
    SetPopupMenuWidth(kMacroMenuWidth);
    // The menu reports with kListButtonId as its id, which OnMessage finds in lParam.
    ShowPopupMenu(button.left, button.bottom, menu.items.data(), this, kListButtonId, 2);
    return 1;
}

// Just asks; the defaults are loaded when kResetAnswer comes back by way of the list button.
void CMacroWnd::AskReset() {
    const std::u16string text = MacroEditText(nameEdit) + HelpText("GAME_MACRO_MENU_RSTMSG_MES");
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &listButton, kResetAnswer);
}

void CMacroWnd::AskDelete() {
    const std::u16string text = MacroEditText(nameEdit) + HelpText("GAME_MACRO_MENU_DELMSG_MES");
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &listButton, kDeleteAnswer);
}

// Sorts WM_COMMAND by origin: key reports by their flag in wParam, then menus by their id in
// lParam, then answers by lParam -1. The flag has to be tested first, because a key report carries
// a key code in lParam that could equal one of the ids.
int32_t CMacroWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != platform::WM_COMMAND) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    const auto value = static_cast<int32_t>(wParam);
    if ((wParam & kMacroEditKey) != 0) {
        const int32_t control = static_cast<int32_t>(wParam & 0xFFFF);
        if (control == kNameEditId) {
            // The name is read before SetFocus, because losing focus puts the current set's name
            // back into the edit. lParam is not looked at, so Return and Escape are treated alike
            // here.
            ApplyMacroSetName(MacroEditText(nameEdit));
            SetFocus();
            Refresh();
        } else if (control >= kFirstEditId && control < kFirstEditId + kMacroWndRows) {
            CMacroEdit& edit = edits[static_cast<size_t>(control - kFirstEditId)];
            if (lParam == platform::VK_RETURN) {
                StoreRow(edit);
            } else {
                // Escape leaves the row and shows the stored line again; Return above stores the
                // text without moving the focus.
                SetFocus();
                if (edit.line >= 0) edit.SetText(Store().Line(edit.line).c_str());
            }
        }
        return 1;
    }
    if (lParam == kListButtonId) {
        // The range covers the most sets the store can list, and SwitchMacroSet refuses an index
        // that is not listed.
        if (value >= kFirstSetCommand && value < kFirstSetCommand + CMacroMng::kMaxSets) {
            SwitchMacroSet(MacroEditText(nameEdit), value - kFirstSetCommand);
            Refresh();
            Activate();
        }
        return 1;
    }
    if (lParam == kMacroHelpMenuId) {
        if (value == kMenuReset) AskReset();
        if (value == kMenuDelete) AskDelete();
        return 1;
    }
    if (lParam == -1 && value == kResetAnswer) {
        // Replaces the lines and bars in memory; the current set keeps its name, and its file
        // changes with the next save.
        Store().LoadDefaults();
        Refresh();
        return 1;
    }
    if (lParam == -1 && value == kDeleteAnswer) {
        DeleteMacroSet(MacroEditText(nameEdit));
        Refresh();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CMacroWnd::OnButtonIcon(int32_t type) {
    if (type != vanta::kIconTypeHelp) return CCtrlDialog::OnButtonIcon(type);
    // Reports the click as handled while input is not allowed, so the base class does not act on
    // it either.
    if (!vanta::IsInputAllowed(this)) return 1;
    vanta::PlayToolkitSound(kMacroHelpSound);
    vanta::Rect icon{};
    const vanta::Rect window = GetAbsRect();
    // Fallback place when the icon's rectangle is not available: at a width of 300 it spans 260 to
    // 276, just above the client area.
    if (!GetBtnIconRect(type, &icon)) icon = vanta::Rect{Width() - 40, -16, Width() - 24, 0};
    SetPopupMenuWidth(kMacroMenuWidth);
    ShowPopupMenu(window.left + icon.left, window.top + icon.bottom, HelpMenuItems(), this, kMacroHelpMenuId, 2);
    return 1;
}

void CMacroWnd::OnClose() {
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        // The tooltip was given the addresses of these controls, so they are taken out before the
        // base class closes the window.
        desktop->ToolTip()->DelTool(&listButton, 0);
        desktop->ToolTip()->DelTool(&nameEdit, 0);
    }
    CCtrlDialog::OnClose();
}

void OpenMacroWnd() {
    CMacroWnd& window = MacroWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    // A stored place counts when both coordinates are set; otherwise the window is created at 0, 0
    // and centred below.
    const bool placed = g_macroPlace.x >= 0 && g_macroPlace.y >= 0;
    const int32_t x = placed ? g_macroPlace.x : 0;
    const int32_t y = placed ? g_macroPlace.y : 0;
    if (window.Create(social::Text("GAME_MACRO_TITLE").c_str(), kMacroWndStyle,
                      vanta::Rect{x, y, x + kMacroWndWidth, y + kMacroWndHeight}, desktop, CMacroWnd::kWindowId) == 0) {
        return;
    }
    if (placed) {
        // The place serves one opening and is then forgotten. It is kept when Create fails, so the
        // next attempt can use it.
        g_macroPlace = MacroWndPlace{};
    } else {
        window.CenterWindow();
    }
    // Needed here because the rows are disabled and empty after OnCreate.
    window.Refresh();
}

void CloseMacroWnd() {
    if (MacroWindow().IsCreated()) MacroWindow().Destroy();
}

void ToggleMacroWnd() {
    if (IsMacroWndOpen()) {
        CloseMacroWnd();
    } else {
        OpenMacroWnd();
    }
}

bool IsMacroWndOpen() { return MacroWindow().IsCreated(); }
CMacroWnd* GetMacroWnd() { return IsMacroWndOpen() ? &MacroWindow() : nullptr; }

// A negative value leaves that coordinate as it was, so the two can arrive separately: (120, -1)
// followed by (-1, 80) gives 120, 80. An open window moves once both are set.
void SetMacroWndPos(int32_t x, int32_t y) {
    if (x >= 0) g_macroPlace.x = x;
    if (y >= 0) g_macroPlace.y = y;
    if (IsMacroWndOpen() && g_macroPlace.x >= 0 && g_macroPlace.y >= 0) {
        social::MoveWindowTo(MacroWindow(), g_macroPlace.x, g_macroPlace.y);
    }
}

void ResetMacroWndPos() {
    if (IsMacroWndOpen()) {
        MacroWindow().CenterWindow();
    } else {
        // With the window closed, forgetting the place makes the next opening centre it.
        g_macroPlace = MacroWndPlace{};
    }
}

void RefreshMacroWnd() { MacroWindow().Refresh(); }

void RegisterMacroWnd() {
    GameWindowEntry entry;
    entry.name = "MacroWnd";
    entry.close = CloseMacroWnd;
    entry.isOpen = IsMacroWndOpen;
    entry.blocksActions = [] { return false; };
    // One below the order of the store's own "Macros" entry, whose close routine saves the current
    // set.
    entry.closeOrder = social::kCloseOrderMacros - 1;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleMacroWnd", ToggleMacroWnd);
    RegisterWindowAction("ResetMacroWndPosition", ResetMacroWndPos);
    RegisterSlashAction(u"/ui_macro", [](const std::vector<std::u16string>&) { ToggleMacroWnd(); });
}
