/*
 * Runs three windows for choosing a stage: one creates a room, one edits it and one filters the
 * room list. Each owns a PPStagePicker, whose Update compares list, tabs and bars with the values
 * it last saw, refills the tabs on a change and tells the owner with kTabSelectionMessage. The
 * creation and edit forms answer by fitting the member number to the new stage, and their OnOK
 * checks the input before it asks CPartnerProtectMng. The search form's OnOK writes its choice
 * into the list window. Each OnCreate must create the picker, select a row and then call FillTabs,
 * in that order.
 */
#include "windows/partner/partner_protect_room_set.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "chara/chara_manager.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/partner_tables.h"
#include "game/partner_protect.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_list.h"

using vanta::Rect;

namespace pp_room_set {
namespace {

constexpr const char16_t* kFormSetLayout = u"UI_PARTNERPROTECT_ROOMSET_WND";
constexpr const char16_t* kFormEditLayout = u"UI_PARTNERPROTECT_ROOMEDIT_WND";
constexpr const char16_t* kFormSearchLayout = u"UI_PARTNERPROTECT_SEARCH_WND";
constexpr uint32_t kFormStyle = 0x12C00000;
constexpr int32_t kFormSetId = 13150;
constexpr int32_t kFormEditId = 13170;
constexpr int32_t kFormSearchId = 13130;
// Limits for the edits, in characters; FormRoomTextsFit checks the separate byte limits when the
// player presses OK.
constexpr int32_t kFormNameChars = 30;
constexpr int32_t kFormCommentChars = 90;
constexpr int32_t kFormPasswordChars = 8;
constexpr int32_t kFormNumberPopupId = 10;
constexpr int32_t kFormWheelStep = 120;
constexpr int32_t kFormBoxAnswer = 9;
constexpr uint32_t kFormBlack = 0xFF000000;
constexpr int32_t kFormTabWidth = 50;
constexpr int32_t kFormTabHeight = 17;
// The value of the search form's extra tab for any difficulty. Real difficulties must be 0 or
// more, since -2 in tabValues_ marks an unused tab and the search form's OnOK turns negative
// values into -1.
constexpr int32_t kFormAnyDifficulty = -1;

const PartnerProtectGroup* FormStageAt(int32_t index) { return CPartnerProtectContainer::Instance().GetGroupAt(index); }

// The first entry speaks for the whole stage: its name labels the list row and its values[2] is
// the highest member number. The result is null for a missing stage or one without entries, so
// callers have to check it.
const PartnerProtectEntry* FormFirstEntry(const PartnerProtectGroup* stage) {
    return stage != nullptr && !stage->entries.empty() ? &stage->entries.begin()->second : nullptr;
}

void FormMakeEdit(vanta::CEditLine& e, CCtrlDialog* owner, const Rect& r, uint32_t style, int32_t input, int32_t limit) {
    e.Create(vanta::kStyleVisible | vanta::kStyleTabStop | style, input, r, owner, 0);
    e.SetLimitText(limit);
    e.SetFont(vanta::GetTexFont(1));
    e.textColour = pp_ui::kWhite;
    e.backMode = kFormBlack;
}

void FormSetTabPictures(vanta::CTabCtrl& tabs, int32_t index, int32_t normal, int32_t selected) {
    vanta::CTabCtrl::Tab tab;
    vanta::LookupUiSpriteImage(normal, &tab.normal);
    vanta::LookupUiSpriteImage(selected, &tab.selected);
    vanta::LookupUiSpriteImage(normal, &tab.disabled);
    tabs.SetTabImages(index, tab);
}

// A null text becomes an empty string, so OnOK can measure and test it like typed text.
std::u16string FormEditText(const vanta::CEditLine& e) {
    const char16_t* t = e.GetText();
    return t != nullptr ? t : u"";
}

// Name and comment in UTF-8 with their zero byte fit 46 and 136 bytes.
bool FormRoomTextsFit(const std::u16string& name, const std::u16string& comment) {
    // Counts UTF-8 bytes without converting, starting at 1 for the zero byte. A name of 15
    // three-byte characters makes 15 * 3 + 1 = 46 and just fits; a 16th makes 49 and does not,
    // although the edit allows 30 characters.
    const auto bytes = [](const std::u16string& text) {
        size_t n = 1;
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (c < 0x80) {
                n += 1;
            } else if (c < 0x800) {
                n += 2;
            } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
                // A surrogate pair is one character of four bytes, so its second unit is skipped.
                // A high surrogate at the very end of the text has no partner and counts three
                // bytes below.
                n += 4;
                ++i;
            } else {
                n += 3;
            }
        }
        return n;
    };
    return bytes(name) <= partner_protect_rooms::kNameBytes && bytes(comment) <= partner_protect_rooms::kCommentBytes;
}

// How many name suggestions the text table holds (its leading digits, at least 1).
int32_t FormHintCount() {
    const std::u16string text = pp_ui::Text("GAME_PARTNERPROTECT_ROOMNAME_HINT_MAX");
    int32_t count = 0;
    for (const char16_t c : text) {
        // Stops at the first character that is not a digit, so "12a" gives 12. The test on count
        // comes before the multiplication, so the result can't pass 10009 and the int can't
        // overflow.
        if (c < u'0' || c > u'9' || count > 1000) break;
        count = count * 10 + (c - u'0');
    }
    // OnCreate takes a random number modulo this count, so it must not be 0, even when the text is
    // empty.
    return std::max(count, 1);
}

std::u16string FormOwnName() {
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    const CCharacter* me = m != nullptr ? m->GetMyPlayer() : nullptr;
    return me != nullptr ? me->GetName() : std::u16string();
}

}  // namespace
}  // namespace pp_room_set

using namespace pp_room_set;

// ---- the hint edit -----------------------------------------------------------------

void CPEdit::SetHint(const std::u16string& text) {
    // The suggestion is ordinary edit text, and OnOK reads it as such: a player who never enters
    // the edit creates the room under the suggested name.
    SetText(text.c_str());
    hint_ = true;
}

// Clears the text only while it is still the suggestion. The flag drops with it, so a name the
// player typed survives when the focus leaves and comes back.
void CPEdit::OnSetFocus(vanta::CCtrlBase* previous) {
    if (hint_) {
        SetText(u"");
        hint_ = false;
    }
    vanta::CEditLine::OnSetFocus(previous);
}

// ---- the stage picker ---------------------------------------------------------------

void PPStagePicker::Create(CCtrlDialog* owner, const char16_t* layout, bool search) {
    owner_ = owner;
    search_ = search;
    list.Create(vanta::kStyleVisible | vanta::kStyleTabStop, pp_ui::PartRect(layout, u"LIST_STAGE"), owner, 0);
    list.SetFont(vanta::GetTexFont(1));
    stageBar.Create(vanta::kStyleVisible, pp_ui::PartRect(layout, u"BAR_STAGE"), owner, 0);
    stageBar.SetImages(97);
    stageBar.page = 15;
    infoBar.Create(vanta::kStyleVisible, pp_ui::PartRect(layout, u"BAR_INFO"), owner, 0);
    infoBar.SetImages(97);
    infoBar.page = pp_ui::kStageInfoLines;
    tabs.Create(vanta::kStyleVisible | vanta::kStyleTabStop, pp_ui::PartRect(layout, u"TAB_DIF"), owner, 0);
    tabs.tabWidth = kFormTabWidth;
    tabs.tabHeight = kFormTabHeight;
    tabs.leftOffset = 0;
    tabs.gap = 0;
    frameStage_ = pp_ui::PartRect(layout, u"FRAME_STAGE");
    frameInfo_ = pp_ui::PartRect(layout, u"FRAME_INFO");
    textInfo_ = pp_ui::PartRect(layout, u"STC_INFO");
    rowStages_.clear();
    const CPartnerProtectContainer& stages = CPartnerProtectContainer::Instance();
    for (int32_t i = 0; i < stages.GroupCount(); ++i) {
        const PartnerProtectEntry* first = FormFirstEntry(FormStageAt(i));
        // Leaving out stages makes row numbers and stage-table indexes differ. If index 1 is
        // skipped, row 1 stands for index 2, which is why rowStages_ exists.
        if (search && (first == nullptr || first->values[2] <= 1)) continue;
        // A stage without entries still gets a row, with an empty name, so that list rows and
        // rowStages_ stay in step.
        list.AddString(first != nullptr ? first->name.c_str() : u"", pp_ui::kWhite);
        rowStages_.push_back(i);
    }
    stageBar.SetRange(0, static_cast<int32_t>(rowStages_.size()));
    stageBar.SetPos(0);
}

const PartnerProtectGroup* PPStagePicker::SelectedStage() const { return FormStageAt(SelectedStageIndex()); }

// Translates the selected row to a stage-table index. It gives -1 when no row is selected or the
// row lies outside rowStages_.
int32_t PPStagePicker::SelectedStageIndex() const {
    const int32_t row = list.GetCurSel();
    return row >= 0 && row < static_cast<int32_t>(rowStages_.size()) ? rowStages_[static_cast<size_t>(row)] : -1;
}

// Gives -2 when no tab is selected. The creation form finds no entry under that value and sends
// nothing.
int32_t PPStagePicker::SelectedDifficulty() const {
    const int32_t tab = tabs.GetCurSel();
    return tab >= 0 && tab < 4 ? tabValues_[static_cast<size_t>(tab)] : -2;
}

// Takes the stage's group number, not its table index, and leaves the selection alone when no row
// matches. It only moves the list; the caller refills the tabs.
bool PPStagePicker::SelectRowOfStage(int32_t stageNumber) {
    for (size_t row = 0; row < rowStages_.size(); ++row) {
        const PartnerProtectGroup* stage = FormStageAt(rowStages_[row]);
        if (stage != nullptr && stage->groupId == stageNumber) {
            list.SetCurSel(static_cast<int32_t>(row));
            return true;
        }
    }
    return false;
}

// Searches the values FillTabs stored, so FillTabs must have run for the selected stage. The
// second FillTabs call keeps the tab just set and rebuilds the information lines for its
// difficulty.
bool PPStagePicker::SelectTabOfDifficulty(int32_t difficulty) {
    for (int32_t t = 0; t < tabs.GetTabCount(); ++t) {
        if (tabValues_[static_cast<size_t>(t)] == difficulty) {
            tabs.SetCurSel(t);
            FillTabs(false);
            return true;
        }
    }
    return false;
}

void PPStagePicker::FillTabs(bool selectFirstDifficulty) {
    // Stored before the early return, so that a row without a stage is not seen as a new selection
    // in every Update.
    lastSelection_ = list.GetCurSel();
    const PartnerProtectGroup* stage = SelectedStage();
    if (stage == nullptr) return;
    // Read before SetTabCount changes the tabs, so the player's tab can be kept when the stage
    // changes.
    const int32_t keep = tabs.GetCurSel();
    tabValues_ = {-2, -2, -2, -2};
    size_t n = 0;
    if (search_) tabValues_[n++] = kFormAnyDifficulty;
    for (const auto& [difficulty, entry] : stage->entries) {
        // tabValues_ has four places. In the search form the first is taken by the tab for any
        // difficulty, which leaves three for the stage's own.
        if (n >= tabValues_.size()) break;
        tabValues_[n++] = difficulty;
    }
    tabs.SetTabCount(static_cast<int32_t>(n));
    for (size_t t = 0; t < n; ++t) {
        const int32_t v = tabValues_[t];
        if (v == kFormAnyDifficulty) {
            FormSetTabPictures(tabs, static_cast<int32_t>(t), 3524, 3523);
        } else {
            // Pictures lie in pairs, selected before normal: difficulty 2 uses 3530 as normal and
            // 3529 as selected.
            FormSetTabPictures(tabs, static_cast<int32_t>(t), 3526 + 2 * v, 3525 + 2 * v);
        }
    }
    // Keeps the tab by position, not by difficulty. With tab 3 selected and a new stage that has
    // two tabs, it falls back to tab 0.
    int32_t select = keep >= 0 && keep < static_cast<int32_t>(n) ? keep : 0;
    // In the search form tab 0 means any difficulty, so the first real one is tab 1, if the stage
    // has one.
    if (selectFirstDifficulty) select = search_ && n > 1 ? 1 : 0;
    tabs.SetCurSel(select);
    // Records the tab set here, so that the next Update does not take it for a click by the
    // player.
    lastTab_ = select;
    // Must follow SetCurSel, because SelectedDifficulty reads the tab that is selected now.
    pp_ui::BuildStageInfoLines(lines_, stage->groupId, SelectedDifficulty());
    infoBar.SetRange(0, static_cast<int32_t>(lines_.size()));
    infoBar.SetPos(0);
    lastInfoBar_ = 0;
    if (const PartnerProtectEntry* first = FormFirstEntry(stage)) picture_.Load(first->groupId);
}

// Takes the wheel in whole notches and the cursor relative to the owner's corner, the same space
// as the frame rectangles. Only the wheel depends on active; bars, list and tabs are compared in
// every call.
void PPStagePicker::Update(bool active, int32_t wheel, int32_t mouseX, int32_t mouseY) {
    if (active && wheel != 0) {
        const auto inside = [&](const Rect& r) {
            return mouseX >= r.left && mouseX < r.right && mouseY >= r.top && mouseY < r.bottom;
        };
        vanta::CScrollBar* bar = inside(frameStage_) ? &stageBar : inside(frameInfo_) ? &infoBar : nullptr;
        // A positive wheel value moves towards the top: position 5 with two notches becomes 3.
        if (bar != nullptr) bar->SetPos(bar->position - wheel);
    }
    // Keeps bar and list in step both ways. A bar that moved since the last call sets the list's
    // top row; otherwise a list that scrolled by itself moves the bar. Testing the bar first lets
    // the wheel, which was applied to the bar above, win.
    if (stageBar.position != lastStageBar_) {
        lastStageBar_ = stageBar.position;
        list.top = stageBar.position;
    } else if (list.top != stageBar.position) {
        stageBar.SetPos(list.top);
        lastStageBar_ = stageBar.position;
    }
    if (list.GetCurSel() != lastSelection_) {
        // A new row makes the search form jump to the stage's first real difficulty, while the
        // creation and edit forms keep the tab position.
        FillTabs(search_);
        // Sent after FillTabs, so the owner already finds the new stage and tab when it asks the
        // picker.
        if (owner_ != nullptr) owner_->OnMessage(vanta::kTabSelectionMessage, 0, 0, nullptr);
    } else if (tabs.GetCurSel() != lastTab_) {
        lastTab_ = tabs.GetCurSel();
        // Runs for a tab change alone: the row branch above has already refilled the tabs and set
        // lastTab_.
        FillTabs(false);
        if (owner_ != nullptr) owner_->OnMessage(vanta::kTabSelectionMessage, 0, 0, nullptr);
    }
    if (infoBar.position != lastInfoBar_) lastInfoBar_ = infoBar.position;
}

void PPStagePicker::UpdateFor(CCtrlDialog& owner) {
    // The frame's wheel, whichever control holds the focus (a focused name
    // or password edit keeps the wheel message to itself); the creation
    // form's focused list scrolls itself.
    int32_t steps = GetMouseWheelDelta() / kFormWheelStep;
    // Without this the focused list would move twice for one notch, once by itself and once
    // through stageBar.
    if (!search_ && vanta::CCtrlBase::GetFocus() == &list) steps = 0;
    platform::Point cursor{};
    GetMousePos(&cursor);
    // The cursor is made relative to the window: a cursor at x 500 over a window whose left edge
    // is 300 gives 200.
    const Rect abs = owner.GetAbsRect();
    Update(vanta::CCtrlBase::GetActiveWindow() == &owner, steps, cursor.x - abs.left, cursor.y - abs.top);
}

void PPStagePicker::Draw(CCtrlDialog& owner) {
    pp_ui::DrawFrame(owner, frameStage_, 2);
    pp_ui::DrawFrame(owner, frameInfo_, 2);
    pp_ui::DrawStageInfo(owner, lines_, picture_, SelectedDifficulty(), infoBar.position, frameInfo_, textInfo_);
}

// ---- creation and edit ------------------------------------------------------------------

CPartnerProtectSetWnd& CPartnerProtectSetWnd::Instance() {
    static CPartnerProtectSetWnd window(false);
    return window;
}

CPartnerProtectEditWnd& CPartnerProtectEditWnd::Instance() {
    static CPartnerProtectEditWnd window;
    return window;
}

int32_t CPartnerProtectSetWnd::OnCreate() {
    const char16_t* layout = edit_ ? kFormEditLayout : kFormSetLayout;
    // An empty, invisible child that OnOK names as the receiver of its message boxes' answers.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    const auto box = [layout](const char16_t* part) { return pp_ui::PartRect(layout, part); };
    if (edit_) {
        pp_ui::MakeButton(okButton, this, box(u"BTN_OK"), kIdOk, {3386, 3388, 3387, 3389, 3390});
    } else {
        pp_ui::MakeButton(okButton, this, box(u"BTN_OK"), kIdOk, {3478, 3481, 3479, 3480, 3482});
    }
    pp_ui::MakeButton(cancelButton, this, box(u"BTN_CANCEL"), kIdCancel, {3391, 3393, 3392, 3394, 3395});
    pp_ui::MakeButton(numberButton, this, box(u"BTN_NUM"), edit_ ? 13174 : 13154, {956, 959, 957, 958, 960});
    const char16_t* tagParts[6] = {u"TAG_STAGE", u"TAG_INFO", u"TAG_NAME", u"TAG_COMMENT", u"TAG_PASS", u"TAG_NUM"};
    const int32_t tagImages[6] = {729, 730, 728, 644, 734, 707};
    for (size_t i = 0; i < tags.size(); ++i) {
        tags[i].Create(vanta::kStyleVisible, box(tagParts[i]), this, 0);
        tags[i].SetImage(tagImages[i]);
    }
    pp_ui::MakeStatic(numberLine, this, box(u"STC_NUM"), vanta::kTextCentred, pp_ui::kBrown);
    FormMakeEdit(nameEdit, this, box(u"EDIT_NAME"), vanta::kEditVScroll, vanta::kInputAny, kFormNameChars);
    FormMakeEdit(commentEdit, this, box(u"EDIT_COMMENT"), 0, vanta::kInputAny, kFormCommentChars);
    FormMakeEdit(passwordEdit, this, box(u"EDIT_PASS"), vanta::kEditPassword, vanta::kInputAscii, kFormPasswordChars);
    passwordCheck.Create(vanta::kStyleVisible | vanta::kStyleTabStop, box(u"CHK_PASS"), this, edit_ ? 13172 : 13152);
    passwordCheck.buttonType = vanta::kButtonToggle;
    passwordCheck.SetImages(971, 972, 971);
    passwordCheck.SetFocusAndDisabledImages(973, 971);
    picker.Create(this, layout, false);
    const RoomRecord& current = CPartnerProtectMng::Rooms().current;
    if (edit_) {
        nameEdit.SetText(current.name.c_str());
        commentEdit.SetText(current.comment.c_str());
        passwordCheck.state = current.passwordFlag != 0 ? 1 : 0;
        // Only the wish is stored here. SetMemberNumber fits it to the stage at the end, once a
        // row is selected.
        requested_ = current.memberLimit;
    } else {
        const int32_t count = FormHintCount();
        // One generator for the whole run, seeded at the first opening, so later openings draw
        // further numbers from it.
        static std::minstd_rand random{std::random_device{}()};
        nameEdit.SetHint(LookupTextF("GAME_PARTNERPROTECT_ROOMNAME_HINT_%d", static_cast<int32_t>(random() % count)));
        requested_ = 10;
    }
    // Must come after the edit form has set the check box from the room, because the password edit
    // follows its state.
    passwordEdit.EnableWindow(passwordCheck.GetCheck() ? 1 : 0);
    const pp_ui::StageOfEntry stage = pp_ui::FindStageOfEntry(current.stageEntryId);
    // The creation form starts on the first row. So does the edit form when the room's stage is
    // not in the list.
    if (!edit_ || !picker.SelectRowOfStage(stage.stageNumber)) picker.list.SetCurSel(0);
    picker.FillTabs(false);
    // Only possible after FillTabs, which stores the difficulties that this call searches.
    if (edit_) picker.SelectTabOfDifficulty(stage.difficulty);
    SetMemberNumber(requested_);
    return CCtrlDialog::OnCreate();
}

// requested_ keeps what the player asked for and shown_ what the stage allows. With 10 requested,
// a stage for 4 shows 4, and changing to a stage for 12 shows 10 again. A request of 0 or less
// shows 1. Without a usable stage both values stay as they were.
void CPartnerProtectSetWnd::SetMemberNumber(int32_t n) {
    const PartnerProtectEntry* first = FormFirstEntry(picker.SelectedStage());
    if (first == nullptr) return;
    requested_ = n;
    shown_ = n > 0 ? std::min(first->values[2], n) : 1;
    numberLine.SetText(pp_ui::Number(shown_).c_str());
}

int32_t CPartnerProtectSetWnd::OnCommand(int32_t id) {
    if (id == passwordCheck.id) {
        passwordEdit.EnableWindow(passwordCheck.GetCheck() ? 1 : 0);
        return 1;
    }
    if (id == numberButton.id) {
        // A second press on the button closes the open menu instead of building it again.
        if (popupOpen_) {
            ClosePopupMenus();
            popupOpen_ = false;
            return 1;
        }
        const PartnerProtectEntry* first = FormFirstEntry(picker.SelectedStage());
        if (first == nullptr) return 1;
        numberTexts_.clear();
        numberItems_.clear();
        for (int32_t k = 1; k <= first->values[2]; ++k) {
            char text[32];
            std::snprintf(text, sizeof text, "         %2d         ", k);
            numberTexts_.emplace_back(text, text + std::char_traits<char>::length(text));
        }
        // The menu items point into the strings, so they are made in a second loop: while
        // numberTexts_ still grows it may move its strings and leave earlier pointers dangling.
        // Both vectors are members, so the texts also outlive this call.
        for (size_t k = 0; k < numberTexts_.size(); ++k) {
            // Ids start at 2: k is counted from 0, so the number 4 gets id 5, and OnMessage takes
            // 1 off again.
            numberItems_.push_back(PopupMenuItem{numberTexts_[k].c_str(), kMenuItemColour, static_cast<int32_t>(k) + 2});
        }
        // The menu call gets a pointer but no count, so this empty item ends the list.
        numberItems_.push_back(PopupMenuItem{});
        const Rect abs = GetAbsRect();
        popupOpen_ = ShowPopupMenuWithTarget(abs.left + numberLine.rect.left + 8, abs.top + numberLine.rect.top + 8,
                                             numberItems_.data(), this, &numberButton, kFormNumberPopupId, 1);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CPartnerProtectSetWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage) {
        // Passes the original request, not the shown number, so a small stage does not lower the
        // choice for good.
        SetMemberNumber(requested_);
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kFormNumberPopupId) {
        popupOpen_ = false;
        const auto value = static_cast<int32_t>(static_cast<int64_t>(wParam));
        // An answer of -1 means that no number was picked, and the old one stays.
        if (value != -1 && static_cast<uint32_t>(wParam) != 0xFFFFFFFFu) SetMemberNumber(value - 1);
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) return 1;
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Checks the input and sends the request, but does not call the base OnOK, so the form stays open
// here. The checks all come before the password is read, so an early return leaves no local copy
// of it.
void CPartnerProtectSetWnd::OnOK() {
    if (CPartnerProtectMng::IsBusy()) return;
    const std::u16string name = FormEditText(nameEdit), comment = FormEditText(commentEdit);
    // Tested first, and reported as a log line; the other input errors open a message box.
    if (!FormRoomTextsFit(name, comment)) {
        AddLogMessage(0, pp_ui::Text("GAME_PARTNERPROTECT_ROOMSET_NAME_ERROR2").c_str());
        return;
    }
    if (name.empty()) {
        const std::u16string text = pp_ui::Text("GAME_PARTNERPROTECT_ROOMSET_NAME_ERROR");
        ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, &relay_, kFormBoxAnswer);
        return;
    }
    // A room can't be made smaller than the number of members already in it: with 5 members, 4 is
    // refused and 5 accepted.
    if (edit_ && shown_ < CPPMemberMng::GetInstance().Count()) {
        const std::u16string text = pp_ui::Text("GAME_PARTNERPROTECT_ROOMEDIT_NUM_ERROR");
        ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, &relay_, kFormBoxAnswer);
        return;
    }
    const PartnerProtectGroup* stage = picker.SelectedStage();
    const int32_t difficulty = picker.SelectedDifficulty();
    // Also catches the -2 of a missing tab, so the at() below can't throw.
    if (stage == nullptr || stage->entries.count(difficulty) == 0) return;
    const PartnerProtectEntry& entry = stage->entries.at(difficulty);
    const bool withPassword = passwordCheck.GetCheck() != 0;
    std::u16string password = withPassword ? FormEditText(passwordEdit) : std::u16string();
    if (edit_) {
        CPartnerProtectMng::RequestEdit(name, comment, password, entry.id, shown_);
    } else {
        // Keeps a local record of the requested room, filled in before the request goes out. Its
        // password flag is 1 only if the box is ticked and a password was typed.
        RoomRecord& pending = CPartnerProtectMng::Rooms().pending;
        pending = RoomRecord{name, FormOwnName(), comment, 1, shown_, withPassword && !password.empty() ? 1 : 0, 0,
                             entry.id, -1};
        CPartnerProtectMng::RequestCreate(name, comment, password, entry.id, shown_);
    }
    // Overwrites the local copy before its memory is released; OnClose empties the edit.
    std::fill(password.begin(), password.end(), u'\0');
}

// The menu has to close before the vectors are emptied, since its items point to their texts.
void CPartnerProtectSetWnd::OnClose() {
    if (popupOpen_) ClosePopupMenus();
    popupOpen_ = false;
    numberItems_.clear();
    numberTexts_.clear();
    if (passwordEdit.IsCreated()) passwordEdit.SetText(u"");
    // Only the creation form reports its closing to the server and brings the room list back to
    // the front.
    if (!edit_) {
        SendPartnerProtectSetClose();
        if (IsPartnerProtectListOpen()) CPartnerProtectListWnd::Instance().Activate();
    }
    CCtrlDialog::OnClose();
}

int32_t CPartnerProtectSetWnd::Update() {
    // A hidden window must not react to the frame's wheel, which is read globally and not through
    // a message.
    if (IsCreated() && IsVisible()) picker.UpdateFor(*this);
    return CCtrlDialog::Update();
}

void CPartnerProtectSetWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    picker.Draw(*this);
    pp_ui::DrawFrame(*this, numberLine.rect, 1);
}

// ---- search ------------------------------------------------------------------------------

CPartnerProtectSearchWnd& CPartnerProtectSearchWnd::Instance() {
    static CPartnerProtectSearchWnd window;
    return window;
}

int32_t CPartnerProtectSearchWnd::OnCreate() {
    const auto box = [](const char16_t* part) { return pp_ui::PartRect(kFormSearchLayout, part); };
    tags[0].Create(vanta::kStyleVisible, box(u"TAG_STAGE"), this, 0);
    tags[0].SetImage(729);
    tags[1].Create(vanta::kStyleVisible, box(u"TAG_INFO"), this, 0);
    tags[1].SetImage(730);
    pp_ui::MakeButton(okButton, this, box(u"BTN_OK"), kIdOk, {3488, 3491, 3489, 3490, 3492});
    pp_ui::MakeButton(cancelButton, this, box(u"BTN_CANCEL"), kIdCancel, {3391, 3393, 3392, 3394, 3395});
    picker.Create(this, kFormSearchLayout, true);
    picker.list.SetCurSel(0);
    // Opens on the first real difficulty; the player has to pick tab 0 to search for any.
    picker.FillTabs(true);
    return CCtrlDialog::OnCreate();
}

int32_t CPartnerProtectSearchWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // This form has no member number to adjust, so the picker's message ends here.
    if (message == vanta::kTabSelectionMessage) return 1;
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CPartnerProtectSearchWnd::OnOK() {
    if (IsPartnerProtectListOpen()) {
        CPartnerProtectListWnd& list = CPartnerProtectListWnd::Instance();
        // The list window gets the stage-table index, not the stage's group number; -1 means no
        // stage is selected.
        list.stageFilter = picker.SelectedStageIndex();
        list.difficultyFilter = picker.SelectedDifficulty() < 0 ? -1 : picker.SelectedDifficulty();
        // The page number belonged to the old filter, so the new result starts at the first page.
        // Filters and page are set before the update command runs.
        CPartnerProtectMng::Rooms().currentPage = 0;
        list.OnCommand(kPPListUpdate);
    }
    CCtrlDialog::OnOK();
}

void CPartnerProtectSearchWnd::OnClose() {
    if (IsPartnerProtectListOpen()) CPartnerProtectListWnd::Instance().Activate();
    CCtrlDialog::OnClose();
}

int32_t CPartnerProtectSearchWnd::Update() {
    if (IsCreated() && IsVisible()) picker.UpdateFor(*this);
    return CCtrlDialog::Update();
}

void CPartnerProtectSearchWnd::Draw() {
    CCtrlDialog::Draw();
    if (IsCreated()) picker.Draw(*this);
}

// ---- openers -------------------------------------------------------------------------------

void OpenPartnerProtectSet() {
    pp_ui::CreateCentred(CPartnerProtectSetWnd::Instance(), kFormSetLayout, "GAME_PARTNERPROTECT_ROOMSET_TITLE", kFormStyle, kFormSetId);
}
void ClosePartnerProtectSet() {
    if (IsPartnerProtectSetOpen()) CPartnerProtectSetWnd::Instance().Destroy();
}
bool IsPartnerProtectSetOpen() { return CPartnerProtectSetWnd::Instance().IsCreated() != 0; }

void OpenPartnerProtectEdit() {
    pp_ui::CreateCentred(CPartnerProtectEditWnd::Instance(), kFormEditLayout, "GAME_PARTNERPROTECT_ROOMEDIT_TITLE", kFormStyle,
                         kFormEditId);
}
void ClosePartnerProtectEdit() {
    if (IsPartnerProtectEditOpen()) CPartnerProtectEditWnd::Instance().Destroy();
}
bool IsPartnerProtectEditOpen() { return CPartnerProtectEditWnd::Instance().IsCreated() != 0; }

void OpenPartnerProtectSearch() {
    pp_ui::CreateCentred(CPartnerProtectSearchWnd::Instance(), kFormSearchLayout, "GAME_PARTNERPROTECT_SEARCH_TITLE",
                         kFormStyle, kFormSearchId);
}
void ClosePartnerProtectSearch() {
    if (IsPartnerProtectSearchOpen()) CPartnerProtectSearchWnd::Instance().Destroy();
}
bool IsPartnerProtectSearchOpen() { return CPartnerProtectSearchWnd::Instance().IsCreated() != 0; }

// Goes through all three windows, open or not: they are static objects, and their OnClose does not
// release the picture, so a closed one may still hold it.
void ReleasePartnerProtectStagePictures() {
    CPartnerProtectSetWnd::Instance().picker.ReleasePicture();
    CPartnerProtectEditWnd::Instance().picker.ReleasePicture();
    CPartnerProtectSearchWnd::Instance().picker.ReleasePicture();
}

// Open windows only; a closed one loads its picture through FillTabs when it is next opened.
void ReloadPartnerProtectStagePictures() {
    if (IsPartnerProtectSetOpen()) CPartnerProtectSetWnd::Instance().picker.ReloadPicture();
    if (IsPartnerProtectEditOpen()) CPartnerProtectEditWnd::Instance().picker.ReloadPicture();
    if (IsPartnerProtectSearchOpen()) CPartnerProtectSearchWnd::Instance().picker.ReloadPicture();
}
