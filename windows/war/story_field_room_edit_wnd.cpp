/*
 * Builds and runs the form that creates a story-field room or edits the current one. OnCreate
 * makes the controls from the layout and picks a starting chapter, SelectChapter fills the list,
 * and RefreshDetails turns the selected row and the difficulty into one story entry that the
 * details panel holds. OnOK reads that entry back, so RefreshDetails has to run after a change of
 * the list, the selection or the difficulty. Update polls for new selections and scroll positions.
 * The mode must be set before the window is made, because RefreshDetails picks the OK images by
 * it.
 */
#include "windows/war/story_field_room_edit_wnd.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "core/text/banned_word_list.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "session/send_text.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_room_wnd.h"

using vanta::Rect;

namespace story_room_edit {
namespace {

constexpr const char16_t* kEditLayout = u"UI_STORYFIELD_ROOMEDIT_WND";
constexpr uint32_t kEditStyle = 0x12C00000;  // visible, caption, close icon
constexpr int32_t kEditPlainId = 16;
constexpr int32_t kEditTitleChars = 30;
constexpr int32_t kEditCommentChars = 90;
constexpr int32_t kEditPasswordChars = 8;
// Bytes of the converted text with its terminating zero, while the limits above count characters.
// Both are needed: 30 characters of two bytes each pass the title edit but take 61 bytes, over the
// 46 allowed.
constexpr int32_t kEditTitleBytes = 46;
constexpr int32_t kEditCommentBytes = 136;
constexpr int32_t kEditPasswordBytes = 16;
constexpr int32_t kEditMaxMembers = 8;
constexpr int32_t kEditListPage = 7;
constexpr uint32_t kEditGrey = 0xFF505050;
constexpr int32_t kEditTagSprites[8] = {3825, 3826, 729, 731, 728, 734, 707, 644};
constexpr int32_t kEditBulletSprite = 3831;
constexpr int32_t kEditGroupKind = 3;

Rect EditBox(const char16_t* part, int32_t dx = 0, int32_t dy = 0) { return pp_ui::PartRect(kEditLayout, part, dx, dy); }

// Turns a prefix and a number into a layout part name: TAG_STR and 2 give TAG_STR2. Digits are
// plain ASCII, so widening each char is enough.
std::u16string EditIndexed(const char16_t* prefix, int32_t n) {
    std::u16string part(prefix);
    const std::string digits = std::to_string(n);
    part.append(digits.begin(), digits.end());
    return part;
}

// A null text becomes an empty string, so OnOK can test and compare without null checks.
std::u16string RoomFormText(const vanta::CEditLine& e) { return e.GetText() != nullptr ? e.GetText() : u""; }

Rect EditGrown(const Rect& r, int32_t by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

void MakeEditLine(vanta::CEditLine& e, CCtrlDialog* owner, const Rect& r, uint32_t style, int32_t input, int32_t limit,
                  uint32_t colour) {
    e.Create(vanta::kStyleVisible | vanta::kStyleTabStop | style, input, r, owner, kEditPlainId);
    e.SetLimitText(limit);
    e.SetFont(vanta::GetTexFont(1));
    e.textColour = colour;
}

// The leading decimal number of a text (0 without one).
int32_t EditLeadingNumber(const std::u16string& text) {
    int32_t value = 0;
    for (const char16_t c : text) {
        // The size test comes before the multiplication, so the largest result is 100000 * 10 + 9
        // = 1000009 and an int32_t cannot overflow. Reading stops at the first character that is
        // no digit: "12a" gives 12, " 12" gives 0.
        if (c < u'0' || c > u'9' || value > 100000) break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A room name suggestion: a hint of the text table chosen at random.
std::u16string EditTitleHint() {
    // At least 1, so that a missing or non-numeric text cannot make the modulo below divide by
    // zero. The hints count from 0: a maximum of 5 picks 0 to 4.
    const int32_t count = std::max(EditLeadingNumber(LookupTextF("GAME_STORYFIELD_ROOMNAME_HINT_MAX")), 1);
    // Seeded once, on the first call; later openings continue the same sequence.
    static std::minstd_rand random{std::random_device{}()};
    const int32_t n = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
    return FillTextArguments(LookupTextF("GAME_STORYFIELD_ROOMNAME_HINT_%d", n), {TextArgument::Number(n)});
}

bool EditHasBannedWord(const std::u16string& text) { return ContainsBannedWord(text, true); }

}  // namespace
}  // namespace story_room_edit

using namespace story_room_edit;

bool StoryRoomTextsFit(const std::u16string& title, const std::u16string& comment, const std::u16string& password) {
    // The count includes the terminating zero, so an empty comment or password counts as one byte
    // and passes. A count of zero is refused as well as one over the limit.
    const auto fits = [](const std::u16string& text, int32_t limit) {
        const WideText<512> bytes(text.c_str());
        return bytes.Count() > 0 && bytes.Count() <= limit;
    };
    return fits(title, kEditTitleBytes) && fits(comment, kEditCommentBytes) && fits(password, kEditPasswordBytes);
}

// The single instance outlives each opening, so OnCreate has to reset the difficulty, selection,
// scroll and popup state itself.
CStoryFieldRoomEditWnd& CStoryFieldRoomEditWnd::Instance() {
    static CStoryFieldRoomEditWnd window;
    return window;
}

int32_t CStoryFieldRoomEditWnd::OnCreate() {
    // Stays suspended until the starting story is chosen. There is no return in between; adding
    // one would skip the matching resume.
    vanta::SuspendAutoFocus();
    pp_ui::MakeButton(okButton, this, EditBox(u"BTN_OK"), kIdOk, {3478, 3481, 3479, 3480, 3482});
    pp_ui::MakeButton(cancelButton, this, EditBox(u"BTN_CANCEL"), kIdCancel, {3391, 3393, 3392, 3394, 3395});
    for (int32_t k = 0; k < 3; ++k) {
        pp_ui::MakeStatic(tags[static_cast<size_t>(k)], this, EditBox(EditIndexed(u"TAG_STR", k).c_str(), -4, -4), 0,
                          pp_ui::kDarkBrown, LookupTextF("GAME_STORYFIELD_ROOMEDIT_TAG%d", k), kEditPlainId);
    }
    for (int32_t k = 0; k < 2; ++k) {
        pp_ui::MakeStatic(infos[static_cast<size_t>(k)], this, EditBox(EditIndexed(u"STATIC", k).c_str(), -4, -4), 0,
                          pp_ui::kBrown, u"", kEditPlainId);
    }
    // The first four image slots are equal, so the picture tells which difficulty is chosen and
    // not the button's own state. ShowDifficultyButtons swaps the pair.
    pp_ui::MakeButton(normalButton, this, EditBox(u"BTN_NORMAL"), kStoryRoomEditNormal, {3527, 3527, 3527, 3527, -1});
    pp_ui::MakeButton(hardButton, this, EditBox(u"BTN_HARD"), kStoryRoomEditHard, {3530, 3530, 3530, 3530, -1});
    // The text of this line is the only place where the form keeps the member limit: the popup
    // writes it and OnOK parses it back.
    pp_ui::MakeStatic(limitLine, this, EditBox(u"STC_NUM"), vanta::kTextCentred, pp_ui::kBrown, u"8", kEditPlainId);
    // The edits stand on dark frames: their texts are white.
    MakeEditLine(titleEdit, this, EditBox(u"STC_NAME"), 0, vanta::kInputAny, kEditTitleChars, pp_ui::kWhite);
    passwordCheck.Create(vanta::kStyleVisible | vanta::kStyleTabStop, EditBox(u"CHK_PASS"), this, kStoryRoomEditPassword);
    passwordCheck.buttonType = vanta::kButtonToggle;
    passwordCheck.SetImages(971, 972, 971);
    passwordCheck.SetFocusAndDisabledImages(973, 971);
    MakeEditLine(passwordEdit, this, EditBox(u"STC_PASS"), vanta::kEditPassword, vanta::kInputAscii, kEditPasswordChars,
                 pp_ui::kWhite);
    // Matches the unticked check box; OnCommand enables the edit when the box is ticked.
    passwordEdit.EnableWindow(0);
    MakeEditLine(commentEdit, this, EditBox(u"STC_COMMENT"), 0, vanta::kInputAny, kEditCommentChars, pp_ui::kWhite);
    pp_ui::MakeButton(limitButton, this, EditBox(u"BTN_NUM"), kStoryRoomEditLimit, {956, 959, 957, 958, 960});
    const Rect listBox = EditBox(u"LIST");
    // The list's box with the width taken from the layout's f_cx, the list's own width being the
    // fallback. It serves both as the drawn frame and as the area where the wheel scrolls the
    // list.
    listFrame_ = Rect{listBox.left, listBox.top,
                      listBox.left + pp_ui::PartCode(kEditLayout, u"LIST", u"f_cx", listBox.right - listBox.left),
                      listBox.bottom};
    list.Create(vanta::kStyleVisible | vanta::kStyleTabStop, listBox, this, kEditPlainId);
    list.SetFont(vanta::GetTexFont(1));
    listBar.Create(vanta::kStyleVisible, EditBox(u"BAR_LIST"), this, kEditPlainId);
    listBar.SetImages(97);
    listBar.page = kEditListPage;
    details.Create(this, kEditLayout, kStoryRoomEditFaceTip);
    difficulty_ = 0;
    lastSelection_ = 0;
    lastListBar_ = 0;
    popupOpen_ = false;
    titleEdit.SetHint(EditTitleHint());
    // The first story: the fixed one, the chosen chapter, else the group's first chapter.
    stories_.clear();
    // Remains -1 when no chapter can be chosen below; RefreshDetails then leaves the panel empty
    // and OK disabled.
    chapter_ = -1;
    if (StoryFieldFixedCaptureId() >= 1) {
        if (const StoryCaptureRecord* fixed = FindStoryEntry(StoryFieldFixedCaptureId())) {
            // The one story offered names its own group: the selection follows it.
            StoryFieldEntryState::Get().kind = static_cast<int8_t>(StoryEntryStoryGroup(*fixed));
            SelectChapter(StoryEntryChapter(*fixed));
        } else {
            RefreshDetails();
        }
    } else if (StoryFieldChapterKey() >= 0) {
        SelectChapter(StoryFieldChapterKey());
    } else if (FirstStoryChapter(StoryFieldGroupId()) >= 0) {
        SelectChapter(FirstStoryChapter(StoryFieldGroupId()));
    } else {
        RefreshDetails();
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Rebuilds the list for a chapter, selects its first row and shows it. The fixed story, if there
// is one, takes the place of the chapter's stories whatever chapter is passed.
void CStoryFieldRoomEditWnd::SelectChapter(int32_t chapter) {
    chapter_ = chapter;
    // The unit settings live in the shared manager and are dropped on each call, also when
    // OnCreate or FillFromCurrentRoom picks the chapter.
    CStoryFieldRoomMng::Instance().ResetUnitSettings();
    list.ResetContent();
    stories_.clear();
    const int32_t fixedId = StoryFieldFixedCaptureId();
    const StoryCaptureRecord* fixed = fixedId >= 1 ? FindStoryEntry(fixedId) : nullptr;
    // A fixed story with a record needs no chapter check. Otherwise a chapter outside the current
    // group ends with an empty list, a hidden bar and OK disabled.
    if (fixed == nullptr && !StoryChapterExists(StoryFieldGroupId(), chapter)) {
        listBar.ShowWindow(0);
        listBar.SetRange(0, 0);
        RefreshDetails();
        return;
    }
    // In this branch stories_ stays empty, so RefreshDetails must find the story by its fixed id
    // and not by the row.
    if (fixedId >= 1) {
        if (fixed != nullptr) {
            list.AddString(StoryEntryName(*fixed).c_str(), IsStoryListed(fixedId) ? pp_ui::kWhite : kEditGrey);
            list.SetCurSel(0);
            listBar.page = kEditListPage;
            listBar.SetRange(0, 1);
        }
    } else {
        stories_ = StoryChapterStories(chapter);
        // Rows are added in the order of stories_, one for each element, because RefreshDetails
        // uses the selected row as an index into it.
        for (const StoryChapterStory& story : stories_) {
            const StoryCaptureRecord* normal = FindStoryEntry(story.normalId);
            const StoryCaptureRecord* hard = FindStoryEntry(story.hardId);
            const std::u16string name = normal != nullptr ? StoryEntryName(*normal)
                                        : hard != nullptr ? StoryEntryName(*hard)
                                                          : std::u16string(u"-");
            // White means that at least one difficulty is listed. OK depends on the chosen
            // difficulty alone, so a white row can still have OK disabled.
            const bool listed = IsStoryListed(story.normalId) || IsStoryListed(story.hardId);
            list.AddString(name.c_str(), listed ? pp_ui::kWhite : kEditGrey);
        }
        list.SetCurSel(0);
        listBar.page = kEditListPage;
        listBar.SetRange(0, static_cast<int32_t>(stories_.size()));
    }
    // Seven rows fit without the bar; it appears from the eighth on.
    listBar.ShowWindow(list.GetCount() > kEditListPage ? 1 : 0);
    // Recorded here so that Update does not take the new selection for a player's click and
    // refresh a second time.
    lastSelection_ = list.GetCurSel();
    RefreshDetails();
}

// Changes the pictures only. Which buttons are visible is decided in RefreshDetails, and the value
// itself is kept by the callers.
void CStoryFieldRoomEditWnd::ShowDifficultyButtons(int32_t difficulty) {
    if (difficulty == 0) {
        pp_ui::SetButtonImages(normalButton, {3527, 3527, 3527, 3527, -1});
        pp_ui::SetButtonImages(hardButton, {3530, 3530, 3530, 3530, -1});
    } else {
        pp_ui::SetButtonImages(normalButton, {3528, 3528, 3528, 3528, -1});
        pp_ui::SetButtonImages(hardButton, {3529, 3529, 3529, 3529, -1});
    }
}

// Clears everything and disables OK first, so each early return leaves a form that cannot be sent.
// Only a story found at the end fills the panel and may enable OK.
void CStoryFieldRoomEditWnd::RefreshDetails() {
    for (vanta::CStatic& info : infos) info.SetText(u"");
    details.Clear();
    okButton.EnableWindow(0);
    const int32_t cur = list.GetCurSel();
    const int32_t fixedId = StoryFieldFixedCaptureId();
    const StoryCaptureRecord* entry = nullptr;
    if (fixedId >= 1) {
        if (cur != 0 || list.GetCount() == 0) return;
        entry = FindStoryEntry(fixedId);
        if (entry == nullptr) return;
        // The fixed story dictates its difficulty, and only the matching button is shown. A value
        // set by SetDifficulty is overwritten here.
        difficulty_ = StoryEntryDifficulty(*entry) == 1 ? 1 : 0;
        normalButton.ShowWindow(difficulty_ == 0 ? 1 : 0);
        hardButton.ShowWindow(difficulty_ == 1 ? 1 : 0);
    } else {
        if (cur < 0 || cur >= static_cast<int32_t>(stories_.size())) return;
        const StoryChapterStory& story = stories_[static_cast<size_t>(cur)];
        normalButton.ShowWindow(1);
        hardButton.ShowWindow(1);
        // A difficulty without a record hides its button and forces the other one. The forced
        // value persists: after a row with only the hard story, a row with both opens on hard. If
        // both records are missing, the second test wins and the value ends at 0.
        if (FindStoryEntry(story.normalId) == nullptr) {
            normalButton.ShowWindow(0);
            difficulty_ = 1;
        }
        if (FindStoryEntry(story.hardId) == nullptr) {
            hardButton.ShowWindow(0);
            difficulty_ = 0;
        }
        // Looked up after the corrections above, so that the entry and the buttons agree on the
        // difficulty.
        entry = StoryOfDifficulty(story.storyKey, difficulty_);
    }
    ShowDifficultyButtons(difficulty_);
    if (entry == nullptr) return;
    // A story that is not listed can be read but not sent: its details appear while OK stays
    // disabled.
    okButton.EnableWindow(IsStoryListed(entry->id) ? 1 : 0);
    infos[0].SetText(StoryEntryPlace(*entry).c_str());
    infos[1].SetText(
        FillTextArguments(LookupTextF("GAME_STORYFIELDWND_STC_TIME"), {TextArgument::Number(StoryEntryTime(*entry))})
            .c_str());
    details.Show(entry);
    // OnCreate gives the button the create images, so edit mode gets its own set here, once a
    // story has been found.
    if (mode_ == 1) {
        pp_ui::SetButtonImages(okButton, {3386, 3388, 3387, 3389, 3390});
    } else {
        pp_ui::SetButtonImages(okButton, {3478, 3481, 3479, 3480, 3482});
    }
}

// Values other than 1 count as 0. The request is not final: RefreshDetails turns it back when the
// selected story lacks that difficulty.
void CStoryFieldRoomEditWnd::SetDifficulty(int32_t difficulty) {
    difficulty_ = difficulty == 1 ? 1 : 0;
    ShowDifficultyButtons(difficulty_);
    RefreshDetails();
}

// Does nothing before the window exists, so the form has to be opened first. The manager's
// roomValue is shown as the member limit and secondRoomValue is looked up as the story id. With an
// unknown story the texts are still filled, but the selection stays as it was.
void CStoryFieldRoomEditWnd::FillFromCurrentRoom() {
    if (!IsCreated()) return;
    const CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    titleEdit.SetText(rooms.title.c_str());  // the hint mark stays: the first focus still empties it
    commentEdit.SetText(rooms.comment.c_str());
    limitLine.SetText(pp_ui::Number(rooms.roomValue).c_str());
    const StoryCaptureRecord* entry = FindStoryEntry(static_cast<int32_t>(rooms.secondRoomValue));
    if (entry == nullptr) return;
    // Has to come before the loop: it rebuilds stories_ and selects row 0, which would undo a
    // selection made earlier.
    SelectChapter(StoryEntryChapter(*entry));
    for (size_t i = 0; i < stories_.size(); ++i) {
        const StoryChapterStory& story = stories_[i];
        // 0 means the room plays the row's normal story, 1 its hard one, -1 neither. With a fixed
        // story there is nothing to search, and that story remains selected.
        const int32_t found = story.normalId == entry->id ? 0 : story.hardId == entry->id ? 1 : -1;
        if (found < 0) continue;
        difficulty_ = found;
        list.SetCurSel(static_cast<int32_t>(i));
        lastSelection_ = static_cast<int32_t>(i);
        break;
    }
    RefreshDetails();
}

// The limit button both opens and closes the popup, with popupOpen_ telling which is due.
void CStoryFieldRoomEditWnd::ToggleLimitPopup() {
    if (popupOpen_) {
        CloseLimitPopup();
        return;
    }
    popupOpen_ = true;
    for (int32_t j = 1; j <= kEditMaxMembers; ++j) {
        char text[32];
        // Ten spaces, two digits and ten spaces make 22 characters, 23 with the zero, which fits
        // the buffer.
        std::snprintf(text, sizeof text, "          %2d          ", j);
        limitTexts_[static_cast<size_t>(j - 1)].assign(text, text + std::char_traits<char>::length(text));
        // The item points into limitTexts_, which is a member so that the strings outlive this
        // call while the popup is open. Item ids are the limit plus one: a limit of 4 has id 5,
        // and OnMessage takes the one off again.
        limitItems_[static_cast<size_t>(j - 1)] =
            PopupMenuItem{limitTexts_[static_cast<size_t>(j - 1)].c_str(), 0, j + 1};
    }
    // The ninth, empty item ends the menu, which is why limitItems_ is one longer than
    // limitTexts_.
    limitItems_[kEditMaxMembers] = PopupMenuItem{};
    const Rect abs = GetAbsRect();
    // The line's rectangle is relative to the window, so the window's absolute corner is added;
    // the menu opens 8 right of and 8 below the line's lower left corner.
    ShowPopupMenuWithTarget(abs.left + limitLine.rect.left + 8, abs.top + limitLine.rect.bottom + 8, limitItems_.data(),
                            this, &limitButton, kStoryRoomEditLimitPopup, 1);
}

void CStoryFieldRoomEditWnd::CloseLimitPopup() {
    popupOpen_ = false;
    ClosePopupMenus();
}

int32_t CStoryFieldRoomEditWnd::OnCommand(int32_t id) {
    switch (id) {
        // Unticking only disables the edit. Its text stays, but OnOK does not read it while the
        // box is unticked.
        case kStoryRoomEditPassword: passwordEdit.EnableWindow(passwordCheck.GetCheck() ? 1 : 0); return 1;
        case kStoryRoomEditLimit: ToggleLimitPopup(); return 1;
        case kStoryRoomEditNormal: SetDifficulty(0); return 1;
        case kStoryRoomEditHard: SetDifficulty(1); return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

int32_t CStoryFieldRoomEditWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The popup's answer arrives as a command whose lParam is the popup id and whose wParam is the
    // item id.
    if (message == platform::WM_COMMAND && lParam == kStoryRoomEditLimitPopup) {
        const auto value = static_cast<int32_t>(static_cast<int64_t>(wParam));
        // Ids 2 to 9 stand for limits 1 to 8. Another value leaves the limit alone, but the popup
        // is still closed and its flag cleared.
        if (value >= 2 && value <= kEditMaxMembers + 1) limitLine.SetText(pp_ui::Number(value - 1).c_str());
        popupOpen_ = false;
        ClosePopupMenus();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Checks the story, the title, banned words and byte lengths in that order. A failed check returns
// before anything is sent or pending is touched, and the form keeps its contents. It does not
// close the form after sending either.
void CStoryFieldRoomEditWnd::OnOK() {
    const StoryCaptureRecord* entry = details.Entry();
    if (entry == nullptr) return;
    const std::u16string title = RoomFormText(titleEdit), comment = RoomFormText(commentEdit);
    if (title.empty()) {
        AddLogMessage(0, LookupTextF("GAME_STORYFIELD_ROOMEDIT_TITLE_ERR").c_str());
        return;
    }
    if (EditHasBannedWord(title) || EditHasBannedWord(comment)) {
        AddLogMessage(0, LookupTextF("GAME_NGWORD_FIND").c_str());
        return;
    }
    const bool withPassword = passwordCheck.GetCheck() != 0;
    std::u16string password = withPassword ? RoomFormText(passwordEdit) : std::u16string();
    // A text the request cannot carry is told now: nothing goes out and no
    // room is promised.
    if (!StoryRoomTextsFit(title, comment, password)) {
        AddLogMessage(0, LookupTextF("GAME_STORYFIELD_ROOMEDIT_LENGTH_ERR").c_str());
        std::fill(password.begin(), password.end(), u'\0');
        return;
    }
    // Keeps the limit within 1 to 8 whatever the line shows: an empty line gives 1, and 12 gives
    // 8. The cast to uint8_t below relies on this.
    const int32_t limit = std::clamp(EditLeadingNumber(limitLine.GetText() ? limitLine.GetText() : u""), 1, kEditMaxMembers);
    int32_t sent = 0;
    if (mode_ == 1) {
        sent = SendStoryFieldRoomUpdate(entry->id, limit, title.c_str(), comment.c_str(), password.c_str());
    } else {
        // Creating notes the story in the manager before the request goes out; an update leaves
        // that value alone.
        CStoryFieldRoomMng::Instance().currentStoryId = entry->id;
        sent = SendStoryFieldRoomCreate(kEditGroupKind, limit, title.c_str(), comment.c_str(), password.c_str(), entry->id);
    }
    if (sent >= 0) {
        StoryFieldRoomListEntry& pending = CStoryFieldRoomMng::Instance().pending;
        // Emptied first, because pending may still hold a room from an earlier join or form.
        // Fields not set below, such as roomId and leader, then have their defaults.
        pending = StoryFieldRoomListEntry{};
        pending.title = title;
        pending.comment = comment;
        pending.storyId = static_cast<uint32_t>(entry->id);
        pending.difficulty = difficulty_;
        pending.memberCount = 1;
        pending.memberLimit = static_cast<uint8_t>(limit);
        // A ticked box with an empty password counts as a room without one.
        pending.passwordFlag = withPassword && !password.empty() ? 1 : 0;
    }
    // The local password copy is overwritten on this path and on the length error; the earlier
    // returns come before it is made.
    std::fill(password.begin(), password.end(), u'\0');
}

int32_t CStoryFieldRoomEditWnd::Update() {
    if (IsCreated() && IsVisible() && GetActiveWindow() == this) {
        // The frame's wheel, whichever control holds the focus (a focused
        // title, comment or password edit keeps the wheel message itself);
        // the focused list scrolls itself.
        const int32_t wheel = GetMouseWheelDelta();
        // With the focus in the list, the list leads and the bar follows. Otherwise the bar leads
        // and the list follows further down.
        if (GetFocus() == &list) {
            if (listBar.position != list.top) listBar.SetPos(list.top);
        } else if (wheel != 0) {
            platform::Point cursor{};
            GetMousePos(&cursor);
            const Rect abs = GetAbsRect();
            // The frame is relative to the window, so the cursor is converted first; the details
            // panel below gets the absolute position.
            if (listFrame_.Contains(vanta::Point{cursor.x - abs.left, cursor.y - abs.top})) {
                // Only the sign counts: one row for each update with a wheel movement, however
                // large the delta.
                listBar.Scroll(wheel > 0 ? -1 : 1);
            } else {
                details.Wheel(wheel, cursor.x, cursor.y);
            }
        }
        // Comparing with the last applied position carries a move of the bar to the list, whatever
        // caused it.
        if (listBar.position != lastListBar_) {
            lastListBar_ = listBar.position;
            list.top = listBar.position;
        }
        details.Follow();
        // A click in the list is noticed by this comparison, as OnCommand has no case for the
        // list.
        if (list.GetCurSel() != lastSelection_) {
            lastSelection_ = list.GetCurSel();
            RefreshDetails();
        }
    }
    return CCtrlDialog::Update();
}

int32_t CStoryFieldRoomEditWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (details.IsFaceTip(key)) return pp_ui::AnswerTip(request, details.FaceTip(key)) ? 1 : 0;
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CStoryFieldRoomEditWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    for (int32_t k = 0; k < 4; ++k) pp_ui::DrawFrame(*this, EditBox(EditIndexed(u"FRAME", k).c_str()), 1);
    pp_ui::DrawFrame(*this, details.text.rect, 2);
    const std::array<const vanta::CEditLine*, 3> edits{&titleEdit, &passwordEdit, &commentEdit};
    for (const vanta::CEditLine* edit : edits) {
        pp_ui::DrawFrame(*this, Rect{edit->rect.left, edit->rect.top - 1, edit->rect.right, edit->rect.bottom - 1}, 2);
    }
    pp_ui::DrawFrame(*this, limitLine.rect, 1);
    // Four pixels larger on each side than the area tested for the wheel.
    pp_ui::DrawFrame(*this, EditGrown(listFrame_, 4), 2);
    pp_ui::DrawSprite(*this, 1079, EditBox(u"LINE0"));
    pp_ui::DrawSprite(*this, 1078, EditBox(u"LINE1"));
    pp_ui::DrawSprite(*this, 1078, EditBox(u"LINE2"));
    for (int32_t k = 0; k < 8; ++k) pp_ui::DrawSprite(*this, kEditTagSprites[k], EditBox(EditIndexed(u"TAG_IMG", k).c_str()));
    const Rect bullet = EditBox(u"TAG_IMG");
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t top = EditBox(EditIndexed(u"TAG_IMG", k).c_str()).top;
        // The bullet's left and right come straight from the layout, but its top and bottom are
        // offsets from the tag: a bullet at 3 to 9 beside a tag at 40 is drawn at 43 to 49.
        pp_ui::DrawSprite(*this, kEditBulletSprite, Rect{bullet.left, bullet.top + top, bullet.right, bullet.bottom + top});
    }
    details.Draw(*this);
}

void CStoryFieldRoomEditWnd::OnClose() {
    // The menu items point into this window's strings and the menu reports to this window, so it
    // goes first.
    if (popupOpen_) CloseLimitPopup();
    details.pictures.Clear();
    // The instance and its controls live on after closing, so the password is emptied explicitly.
    if (passwordEdit.IsCreated()) passwordEdit.SetText(u"");
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    const bool edit = mode_ == 1;
    CCtrlDialog::OnClose();
    // After an edit the room window is enabled again and refreshed, but only once this form has
    // closed and if that window is still open.
    if (edit && IsStoryFieldRoomWndOpen()) {
        CStoryFieldRoomWnd::Instance().EnableWindow(1);
        CStoryFieldRoomWnd::Instance().Refresh();
    }
}

// A form that is already open is only brought forward and keeps its mode, whatever mode is passed.
void OpenStoryFieldRoomEditWnd(int32_t mode) {
    CStoryFieldRoomEditWnd& w = CStoryFieldRoomEditWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    w.SetMode(mode);
    if (!pp_ui::CreateCentred(w, kEditLayout, "GAME_STORYFIELD_ROOMEDIT_WND_TITLE", kEditStyle, kStoryRoomEditId)) return;
    // The window is created with the create title; edit mode replaces it afterwards.
    if (mode == 1) w.SetText(LookupTextF("GAME_STORYFIELD_ROOMEDIT_WND_EDIT").c_str());
}

void CloseStoryFieldRoomEditWnd() {
    if (IsStoryFieldRoomEditWndOpen()) CStoryFieldRoomEditWnd::Instance().Destroy();
}

bool IsStoryFieldRoomEditWndOpen() { return CStoryFieldRoomEditWnd::Instance().IsCreated() != 0; }

// The -1 keeps a closed form apart from create mode, which is 0; the room list relies on this when
// it closes.
int32_t StoryFieldRoomEditMode() {
    return IsStoryFieldRoomEditWndOpen() ? CStoryFieldRoomEditWnd::Instance().Mode() : -1;
}
