/*
 * Builds, draws and drives the mail list, the read window, the send window and the blinking
 * new-mail icon. Each window is one static object that is created and destroyed on demand, so its
 * fields survive a close and OnCreate has to reset them. Button commands go to the mail manager,
 * which changes its lists and calls back to refresh the visible rows. A mail is marked read when
 * its read window closes or shows another mail, not when it opens. The openers at the end are the
 * entry points for other code, and the getters return null while their window is closed.
 */
#include "windows/social/mail_windows.h"

#include <algorithm>
#include <cstdio>

#include "core/fs/settings_store.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/map_change_request.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/record_writer.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/gift_mng.h"
#include "windows/social/gift_windows.h"
#include "windows/social/mail_mng.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kMailWndStyle = vanta::kStyleVisible | vanta::kStyleCloseIcon | vanta::kStyleCaption;
constexpr uint32_t kMailIconStyle = vanta::kStyleVisible | vanta::kStyleCaption;
constexpr WindowParamId kMailListLayout = 30;
constexpr WindowParamId kMailSendLayout = 31;
constexpr WindowParamId kMailReadLayout = 32;
constexpr int32_t kMailResetX = 100;
constexpr int32_t kMailResetY = 154;
constexpr int32_t kMailIconX = 230;
constexpr int32_t kMailIconY = 75;
constexpr int32_t kMailIconSize[2] = {32, 22};
constexpr int32_t kMailCaptionIcon = 3321;
constexpr uint32_t kMailUnreadColour = 0xFF00AA00;
constexpr uint32_t kMailTextColour = 0xFF86411F;
constexpr int32_t kMailSmallFont = 1;
constexpr int32_t kMailSubjectPixels = 224;
constexpr int32_t kMailReplySubjectPixels = 385;
constexpr int32_t kMailRowTop = 73;
// Ten rows from 73 put the last cell at 217 to 235. Cells are 18 high on a pitch of 16, so
// neighbours overlap by two pixels. The list box divides by the same pitch to find the clicked
// row.
constexpr int32_t kMailRowPitch = 16;
constexpr int32_t kMailRowHeight = 18;
// Left and right edges of the name, subject and time columns, shared by the heading buttons and
// the row cells so that they stay aligned.
constexpr int32_t kMailColumns[3][2] = {{9, 117}, {118, 382}, {383, 578}};
constexpr int32_t kMailBodyBarGap = 2;
constexpr int32_t kMailBodyBarWidth = 16;

// Positions are kept outside the window objects, so they can be changed while a window is closed
// and apply at its next opening.
WindowPlacement g_mailListPlace{"MailWin"};
WindowPlacement g_mailSendPlace{"MailSendWin"};
WindowPlacement g_mailReadPlace{"MailReadWin"};
WindowPlacement g_mailIconPlace{"MailIconWin"};

CMailWnd& MailListWindow() {
    static CMailWnd window;
    return window;
}
CMailReadWnd& MailReadWindow() {
    static CMailReadWnd window;
    return window;
}
CMailSendWnd& MailSendWindow() {
    static CMailSendWnd window;
    return window;
}
CMailIconWnd& MailIconWindow() {
    static CMailIconWnd window;
    return window;
}

CMailMng& Mails() { return CMailMng::GetInstance(); }

// Opens a mail window at its remembered place with the layout's size.
bool CreateMailWindow(CCtrlDialog& window, WindowPlacement& place, WindowParamId layout, const char* title,
                      int32_t controlId) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return false;
    // The size from the layout is raised to at least 200 by 120, so a missing or tiny BASE box
    // still gives a usable window.
    const LayoutBox base = GetLayoutBox(layout, u"BASE");
    if (window.Create(social::Text(title).c_str(), kMailWndStyle,
                      place.OpenRect(base.px, base.py, std::max(base.cx, 200), std::max(base.cy, 120)), desktop,
                      controlId) == 0) {
        return false;
    }
    // Tracking starts only once Create has succeeded; callers get false otherwise.
    place.Track(&window);
    return true;
}

std::u16string MailEditText(const vanta::CEdit& edit) {
    const char16_t* text = edit.GetText();
    return text ? text : u"";
}

// The first three numbers go to SetImages in order, followed by the focus image and the disabled
// image. The callers' lists are therefore not in ascending order.
void MakeMailButton(vanta::CButton& b, CCtrlDialog* parent, vanta::Rect r, int32_t id, std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void MakeMailCheckBox(vanta::CButton& b, CCtrlDialog* parent, vanta::Rect r, int32_t id, bool ticked) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.buttonType = vanta::kButtonToggle;
    b.SetImages(971, 972, 971);
    b.SetFocusAndDisabledImages(971, 971);
    b.state = ticked ? 1 : 0;
    b.RefreshImage();
}

// The state and the pictures have to change together: the first and third images follow the tick,
// while the second is 972 either way.
void SetMailCheckBox(vanta::CButton& b, bool ticked) {
    b.state = ticked ? 1 : 0;
    b.SetImages(ticked ? 972 : 971, 972, ticked ? 972 : 971);
    b.RefreshImage();
}

void MakeMailPicture(vanta::CPicBox& p, CCtrlDialog* parent, vanta::Rect r, int32_t id, int32_t image) {
    p.Create(vanta::kStyleVisible, r, parent, id);
    p.SetImage(image);
}

void MakeMailField(vanta::CEditLine& e, CCtrlDialog* parent, vanta::Rect r, int32_t id, int32_t limit) {
    e.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, r, parent, id);
    e.SetLimitText(limit);
    e.SetFont(vanta::GetTexFont(kMailSmallFont));
    e.textColour = kMailTextColour;
    e.backMode = social::kLightEditBack;
}

void FrameAround(CCtrlDialog& window, int32_t set, const vanta::Rect& r) {
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(set)) {
        vanta::DrawClientFrameImages(&window, r, *frames, window.frameColour);
    }
}

// Takes a rectangle relative to the window and moves it to screen coordinates for the font. In a
// window at 100,154 a label at 49,217 is drawn from 149,371.
void DrawMailLabel(CCtrlDialog& window, const vanta::Rect& r, const std::u16string& text) {
    CdxTexFont* font = vanta::GetTexFont(kMailSmallFont);
    if (!font) return;
    const vanta::Rect screen = window.GetAbsRect();
    platform::Rect at{screen.left + r.left, screen.top + r.top, screen.left + r.right, screen.top + r.bottom};
    font->DrawTextRect(&at, 1.0f, kMailTextColour, text.c_str(), 0);
}

// The longest prefix of the text that fits the pixels in the small font.
std::u16string MailPrefixThatFits(const std::u16string& text, int32_t pixels) {
    CdxTexFont* font = vanta::GetTexFont(kMailSmallFont);
    // Matches the output buffer, which has room for 256 characters and a terminator. Without a
    // font nothing can be measured, and this cut alone applies.
    const std::u16string cut = text.substr(0, 256);
    if (!font) return cut;
    char16_t out[257] = {};
    font->CopyTextPrefix(out, 256, pixels, cut.c_str());
    return out;
}

// Gives year/month/day(weekday) hour:minute:second with zero padding, so month 3 prints as 03. A
// negative time gives an empty cell. The weekday comes from the text table and may hold characters
// outside ASCII, so the numeric parts are formatted apart and widened around it.
std::u16string MailTimeText(int64_t time) {
    if (time < 0) return u"";
    const platform::LocalTime t = platform::LocalTimeOfEpoch(time);
    char head[48];
    std::snprintf(head, sizeof head, "%.4d/%.2d/%.2d(", t.year, t.month, t.day);
    char tail[24];
    std::snprintf(tail, sizeof tail, ") %.2d:%.2d:%.2d", t.hour, t.minute, t.second);
    std::u16string out(head, head + std::char_traits<char>::length(head));
    out += LookupTextF("MISC_DAY_%d", t.weekday);
    out += std::u16string(tail, tail + std::char_traits<char>::length(tail));
    return out;
}

// An open window moves at once; for a closed one the position is stored for its next opening.
void MoveMailWindow(CCtrlDialog& window, WindowPlacement& place, int32_t x, int32_t y) {
    if (window.IsCreated()) {
        social::MoveWindowTo(window, x, y);
    } else {
        place.Keep(x, y);
    }
}

}  // namespace

// One step of the blink, changing only the top byte of the colour. From 255 it falls by 15 to 75,
// and the next value, 60, is below the limit and becomes 50. From there it climbs to 245, and 260
// is capped at 255. A full cycle is 13 steps down and 14 up.
uint32_t StepIconAlpha(uint32_t colour, bool* rising) {
    int32_t alpha = static_cast<int32_t>(colour >> 24);
    if (*rising) {
        alpha += 15;
        if (alpha >= 255) {
            alpha = 255;
            *rising = false;
        }
    } else {
        alpha -= 15;
        if (alpha <= 65) {
            alpha = 50;
            *rising = true;
        }
    }
    return (static_cast<uint32_t>(alpha) << 24) | (colour & 0x00FFFFFF);
}

// ---- the controls ----

int32_t CMailListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        const int32_t row = y / kMailRowPitch;
        // Integer division rounds toward zero, so y = -5 would also give row 0; hence the separate
        // test on y. The control is taller than ten rows, so y = 165 gives row 10 and selects
        // nothing.
        if (y >= 0 && row < kMailListRows) selected = row;
        if (message == platform::WM_LBUTTONDBLCLK && y >= 0 && row < kMailListRows) {
            // The row is relative to the visible part: with the scroll position at 5, a double
            // click at y = 37 hits row 2 and opens entry 7. A blank row gives a position past the
            // end, which the manager ignores.
            Mails().OpenSelectedEntry(MailListWindow().ScrollPosition() + row);
        }
        return 1;
    }
    return vanta::CListBox::OnMouse(message, x, y, wParam, lParam);
}

// The list box does no scrolling of its own; the window owns the position and redraws the rows.
int32_t CMailListBox::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    return MailListWindow().OnMouseWheel(keys, delta, x, y);
}

// The body and its scroll bar are separate rectangles. For a body at 49,76 to 407,216 the bar goes
// from 409,74 to 425,212, outside the rectangle passed in, so the parent needs room to the right.
int32_t CMailBodyEdit::CreateBody(uint32_t style, const vanta::Rect& place, vanta::CCtrlBase* parent, int32_t id) {
    const int32_t made = Create(style | vanta::kEditMultiLine | vanta::kEditVScroll, vanta::kInputAny, place, parent, id);
    SetFont(vanta::GetTexFont(kMailSmallFont));
    textColour = kMailTextColour;
    backMode = social::kLightEditBack;
    // The edit's own bar, just right of the body (two pixels higher and
    // shorter); the bar and the lines follow each other.
    social::PlaceEditBar(*this, vanta::Rect{place.right + kMailBodyBarGap, place.top - kMailBodyBarGap,
                                            place.right + kMailBodyBarGap + kMailBodyBarWidth,
                                            place.bottom - 2 * kMailBodyBarGap});
    return made;
}

int32_t CMailEditLine::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN) return 1;  // no default button
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

// The limit works by undoing: the edit is applied first, then counted, and the whole text returns
// to `before` if there are more than ten names. Empty fields do not count, so a trailing ";" after
// the tenth name is still accepted.
void CMailNamesEditLine::TakeBackOverTen(const std::u16string& before) {
    if (CountMailNames(MailEditText(*this)) <= kMailMaxNames) return;
    SetText(before.c_str());
    MoveCaretToEnd();
    social::SystemLineKey("GAME_MAIL_SENDNAME_ADD_ERR");
}

void CMailNamesEditLine::InputChar(const char16_t* text) {
    const std::u16string before = MailEditText(*this);
    CMailEditLine::InputChar(text);
    TakeBackOverTen(before);
}

// Covers changes that reach the field as messages. If the base class passes one on to InputChar,
// the inner check has already restored the text and this one finds nothing to do.
int32_t CMailNamesEditLine::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    const std::u16string before = MailEditText(*this);
    const int32_t handled = CMailEditLine::OnMessage(message, wParam, lParam, result);
    TakeBackOverTen(before);
    return handled;
}

// ---- the list window ----

int32_t CMailWnd::OnCreate() {
    // Held back while the child controls are created, and released by ResumeAutoFocus once they
    // all exist; the two calls must stay paired.
    vanta::SuspendAutoFocus();
    vanta::LookupUiSpriteImage(kMailCaptionIcon, &captionIcon);
    tabs.Create(vanta::kStyleVisible, vanta::Rect{0, 30, 602, 46}, this, kTabsId);
    tabs.SetTabCount(3);
    tabs.tabWidth = 78;
    tabs.tabHeight = 17;
    for (int32_t t = 0; t < 3; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Each tab uses two consecutive sprites, so the third tab takes 1759 and 1760. The
        // disabled look shares the selected sprite.
        vanta::LookupUiSpriteImage(1755 + 2 * t, &tab.normal);
        vanta::LookupUiSpriteImage(1756 + 2 * t, &tab.selected);
        vanta::LookupUiSpriteImage(1756 + 2 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    tabs.SetCurSel(0);
    MakeMailButton(sendButton, this, vanta::Rect{270, 24, 348, 41}, kSendButton, {1761, 1764, 1762, 1763, 1765});
    MakeMailButton(spareButton, this, vanta::Rect{360, 24, 438, 41}, kSpareButton, {1766, 1769, 1767, 1768, 1770});
    // Disabled from the start; OnCommand has no case for its id either.
    spareButton.EnableWindow(0);
    MakeMailButton(deleteButton, this, vanta::Rect{450, 24, 528, 41}, kDeleteButton, {1771, 1774, 1772, 1773, 1775});
    const int32_t headings[3] = {743, 744, 745};
    for (int32_t c = 0; c < 3; ++c) {
        CSortButton& b = sortButtons[static_cast<size_t>(c)];
        // The ids run on from kSortName in column order, because OnCommand subtracts it to get the
        // sort column.
        b.Create(vanta::kStyleVisible, vanta::Rect{kMailColumns[c][0], 53, kMailColumns[c][1], 71}, this, kSortName + c);
        b.SetParts(1419, headings[c]);
    }
    list.Create(vanta::kStyleVisible, vanta::Rect{9, 74, 578, 248}, this, kListId);
    list.itemHeight = kMailRowPitch;
    for (int32_t r = 0; r < kMailListRows; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            vanta::CStatic& cell = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const int32_t y = kMailRowTop + kMailRowPitch * r;
            // Created with style 0 and without text; RefreshList shows a cell once it has an entry
            // for it.
            cell.Create(0, u"", vanta::Rect{kMailColumns[c][0] + 2, y, kMailColumns[c][1], y + kMailRowHeight}, this, 0);
            cell.SetFont(vanta::GetTexFont(kMailSmallFont));
        }
    }
    scrollBar.Create(vanta::kStyleVisible, vanta::Rect{582, 53, 598, 242}, this, kScrollBarId);
    scrollBar.SetImages(97);
    scrollBar.page = kMailListRows;
    scrollBar.SetRange(0, 0);
    vanta::ResumeAutoFocus();
    // The first heading click after opening therefore sorts ascending, although the opener lists
    // the newest mail first.
    Mails().ascending = true;
    lastPosition_ = 0;
    return CCtrlDialog::OnCreate();
}

void CMailWnd::RefreshList() {
    // The manager calls this after its changes without asking whether the window is open, so the
    // closed case has to be a plain return.
    if (!IsCreated()) return;
    CMailMng& mng = Mails();
    const bool giftTab = mng.tab == static_cast<int32_t>(MailTab::Gifts);
    const bool sentTab = mng.tab == static_cast<int32_t>(MailTab::Sent);
    // The headings depend on the tab: the first changes for sent mail and the second for gifts.
    // They are set again on every refresh because the tab may have changed.
    sortButtons[0].SetParts(1419, giftTab ? 743 : sentTab ? 746 : 743);
    sortButtons[1].SetParts(1419, giftTab ? 747 : 744);
    sortButtons[2].SetParts(1419, 745);
    const std::vector<MailRecord>& entries = mng.CurrentList();
    const int32_t first = std::max(scrollBar.position, 0);
    for (int32_t r = 0; r < kMailListRows; ++r) {
        auto& cells = rows[static_cast<size_t>(r)];
        const size_t index = static_cast<size_t>(first + r);
        // Rows past the end are emptied and hidden, otherwise a shorter list would leave old texts
        // on screen.
        if (index >= entries.size()) {
            for (vanta::CStatic& cell : cells) {
                cell.SetText(u"");
                cell.ShowWindow(0);
            }
            continue;
        }
        const MailRecord& e = entries[index];
        std::u16string second = MailPrefixThatFits(giftTab ? e.body : e.subject, kMailSubjectPixels);
        // The test runs on the shortened text that the row would show, and a hit replaces that
        // text only; the stored record is untouched.
        if (ContainsBannedWord(second, true)) second = social::Text("GAME_NGWORD_CAUTION");
        const std::u16string texts[3] = {e.name, second, MailTimeText(e.time)};
        for (size_t c = 0; c < 3; ++c) {
            cells[c].SetText(texts[c].c_str());
            cells[c].textColour = e.unread != 0 ? kMailUnreadColour : kMailTextColour;
            cells[c].ShowWindow(1);
        }
    }
    // The visible texts are in the cells, so the list box gets just an empty string per entry to
    // make its item count match.
    list.ResetContent();
    for (size_t i = 0; i < entries.size(); ++i) list.AddString(u"", 0);
    scrollBar.SetRange(0, static_cast<int32_t>(entries.size()));
    // Records the position just drawn, so Update does not refresh again for it.
    lastPosition_ = scrollBar.position;
}

// Positive values scroll towards the start. With 25 entries the last position is 15, so moving
// down 3 from 14 stops at 15. With ten entries or fewer it stays at 0.
void CMailWnd::ScrollBy(int32_t lines) {
    const int32_t count = static_cast<int32_t>(Mails().CurrentList().size());
    const int32_t last = std::max(count - kMailListRows, 0);
    if (scrollBar.position == 0 && lines > 0) return;
    scrollBar.position = std::clamp(scrollBar.position - lines, 0, last);
    RefreshList();
}

void CMailWnd::SelectTab(int32_t tab) {
    if (!IsCreated()) return;
    tabs.SetCurSel(tab);
    // The tab control and the manager are set together; if they differed, Update would take it for
    // a click on a tab.
    Mails().tab = tab;
    scrollBar.position = 0;
    RefreshList();
}

int32_t CMailWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        CMailMng& mng = Mails();
        // Clicks on a tab and drags of the bar are picked up by comparing values here, not through
        // OnCommand. This happens only while the window is visible and active.
        if (tabs.GetCurSel() != mng.tab) {
            const int32_t selection = tabs.GetCurSel();
            // A selection other than 1 or 2, including none, becomes the received tab, so the
            // manager holds a valid value.
            mng.tab = selection == 2 ? 2 : selection == 1 ? 1 : 0;
            scrollBar.position = 0;
            RefreshList();
        } else if (scrollBar.position != lastPosition_) {
            RefreshList();
        }
    }
    return CCtrlDialog::Update();
}

int32_t CMailWnd::OnCommand(int32_t id) {
    CMailMng& mng = Mails();
    // Turns the selected visible row into a position in the whole list. Without a selection the
    // value is meaningless, and the delete case leaves before using it.
    const int32_t index = scrollBar.position + list.GetCurSel();
    switch (id) {
        case kSendButton: OpenMailSendWnd(); return 1;
        case kDeleteButton:
            if (list.GetCurSel() < 0) return 1;
            // Gifts take their own path because they need the player's confirmation; DeleteMail
            // returns at once on the gift tab.
            if (mng.tab == static_cast<int32_t>(MailTab::Gifts)) {
                mng.AskDeleteGiftEntry(index);
            } else {
                mng.DeleteMail(index);
            }
            return 1;
        case kSortName:
        case kSortSubject:
        case kSortTime: mng.SortCurrent(id - kSortName); return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

int32_t CMailWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // The wheel reaches the window through whichever of its controls holds
    // the focus (the list, a tab, a button); it scrolls the list only with
    // the pointer over the list.
    if (!list.GetAbsRect().Contains(vanta::Point{x, y})) return 0;
    // The cast restores the sign of a delta that arrives as an unsigned 16-bit value: 65416
    // becomes -120 and scrolls one line down. Movements under 120 give 0 lines but are still
    // consumed.
    const int32_t lines = static_cast<int16_t>(delta) / 120;
    if (lines != 0) ScrollBy(lines);
    return 1;
}

void CMailWnd::OnClose() {
    g_mailListPlace.Remember(rect.left, rect.top);
    Mails().sent.clear();  // read again from the sent logs on the next opening
    CCtrlDialog::OnClose();
}

// ---- the read window ----

int32_t CMailReadWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    MakeMailButton(replyButton, this, vanta::Rect{329, 225, 407, 242}, kReplyButton, {1781, 1784, 1782, 1783, 1785});
    // The two boxes start as ticked and unticked to match `save` and `keep` below; change them
    // together.
    MakeMailCheckBox(saveBox, this, vanta::Rect{29, 218, 39, 228}, kSaveBox, true);
    MakeMailCheckBox(keepBox, this, vanta::Rect{29, 232, 39, 242}, kKeepBox, false);
    const bool sentTab = Mails().tab == static_cast<int32_t>(MailTab::Sent);
    MakeMailPicture(labels[0], this, vanta::Rect{9, 27, 45, 39}, 963, sentTab ? 631 : 628);
    MakeMailPicture(labels[1], this, vanta::Rect{9, 49, 45, 61}, 963, 629);
    MakeMailPicture(labels[2], this, vanta::Rect{9, 72, 33, 84}, 963, 632);
    MakeMailField(nameField, this, vanta::Rect{49, 27, 249, 45}, 964, 18);
    MakeMailField(subjectField, this, vanta::Rect{49, 49, 407, 67}, 965, 64);
    body.CreateBody(vanta::kStyleVisible, vanta::Rect{49, 76, 407, 216}, this, 1480);
    body.SetLimitText(static_cast<int32_t>(kMailBodyMax));
    // Disabled because a received text is only for reading; ShowMail does the same to the name and
    // subject.
    body.EnableWindow(0);
    vanta::ResumeAutoFocus();
    // An id of 0 means no mail is shown, so closing the window in this state reports nothing to
    // the manager.
    id = 0;
    save = 1;
    keep = 0;
    optionsHidden = 0;
    return CCtrlDialog::OnCreate();
}

void CMailReadWnd::Draw() {
    CCtrlDialog::Draw();
    // The captions beside the check boxes are drawn here and are not controls, so hiding the boxes
    // alone would leave their texts behind.
    if (!optionsHidden) {
        DrawMailLabel(*this, vanta::Rect{49, 217, 190, 229}, LookupTextF("GAME_MAIL_SAVE_%d", 0));
        DrawMailLabel(*this, vanta::Rect{49, 231, 190, 243}, LookupTextF("GAME_MAIL_SAVE_%d", 1));
    }
    FrameAround(*this, 1, vanta::Rect{49, 24, 249, 42});
    FrameAround(*this, 1, vanta::Rect{49, 48, 407, 66});
    FrameAround(*this, 1, vanta::Rect{49, 72, 407, 212});
}

void CMailReadWnd::ShowMail(int32_t mailId, const std::u16string* name, const std::u16string* subject,
                            const std::u16string* text) {
    // A null text leaves everything as it was, including the id, so the window never shows one
    // mail under the id of another.
    if (!name || !subject || !text) return;
    id = mailId;
    nameField.SetText(name->c_str());
    nameField.EnableWindow(0);
    subjectField.SetText(subject->c_str());
    subjectField.EnableWindow(0);
    body.SetText(text->c_str());
    body.MoveCaretToStart();
}

// For mail that has already been read. Setting `keep` makes CloseReadMail return at once when the
// window closes, so no second read request is sent and no log is written.
void CMailReadWnd::HideMailOptions() {
    saveBox.ShowWindow(0);
    keepBox.ShowWindow(0);
    save = 0;
    keep = 1;
    optionsHidden = 1;
}

void CMailReadWnd::SetReplyButton(bool sentTab) {
    if (sentTab) {
        replyButton.SetImages(1787, 1790, 1788);
        replyButton.SetFocusAndDisabledImages(1789, 1787);
    } else {
        replyButton.SetImages(1781, 1784, 1782);
        replyButton.SetFocusAndDisabledImages(1783, 1785);
    }
}

void CMailReadWnd::Reply() {
    const bool sentTab = Mails().tab == static_cast<int32_t>(MailTab::Sent);
    // From the sent tab the mail is forwarded, from the others it is answered; the name is carried
    // over in both cases.
    std::u16string subject = sentTab ? u"Fw:" : u"Re:";
    subject += MailPrefixThatFits(MailEditText(subjectField).substr(0, kMailSubjectMax), kMailReplySubjectPixels);
    const std::u16string name = MailEditText(nameField);
    const std::u16string text = MailEditText(body);
    OpenMailSendWndWith(name.c_str(), subject.c_str(), text.c_str());
    // Closing runs the normal OnClose path, so replying also marks the mail read unless the keep
    // box is ticked. The texts were copied into the send window before this.
    CloseMailReadWnd();
    // Closing the read window hands the activation on; the keys belong to
    // the send window the player is about to write in.
    if (CMailSendWnd* send = GetMailSendWnd()) send->Activate();
}

int32_t CMailReadWnd::OnCommand(int32_t control) {
    switch (control) {
        case kReplyButton: Reply(); return 1;
        case kSaveBox:
            save = saveBox.GetCheck() != 0 ? 1 : 0;
            SetMailCheckBox(saveBox, save != 0);
            return 1;
        case kKeepBox:
            keep = keepBox.GetCheck() != 0 ? 1 : 0;
            SetMailCheckBox(keepBox, keep != 0);
            return 1;
        default: return CCtrlDialog::OnCommand(control);
    }
}

void CMailReadWnd::OnClose() {
    // The values are taken out and the fields reset before the manager is called, so the static
    // object holds no old mail at its next opening.
    const int32_t shown = id;
    const bool saveIt = save != 0, keepIt = keep != 0;
    id = 0;
    save = keep = optionsHidden = 0;
    g_mailReadPlace.Remember(rect.left, rect.top);
    if (shown != 0) Mails().CloseReadMail(shown, saveIt, keepIt);
    CCtrlDialog::OnClose();
}

// ---- the send window ----

int32_t CMailSendWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    MakeMailButton(sendButton, this, vanta::Rect{329, 220, 407, 237}, kSendButton, {1776, 1779, 1777, 1778, 1780});
    MakeMailPicture(labels[0], this, vanta::Rect{9, 27, 45, 39}, 963, 631);
    MakeMailPicture(labels[1], this, vanta::Rect{9, 49, 45, 61}, 963, 629);
    MakeMailPicture(labels[2], this, vanta::Rect{9, 74, 33, 86}, 963, 632);
    MakeMailField(names, this, vanta::Rect{49, 24, 367, 42}, 964, 169);
    MakeMailField(subject, this, vanta::Rect{49, 49, 407, 67}, 965, 58);
    body.CreateBody(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{49, 76, 407, 216}, this, 966);
    body.SetLimitText(static_cast<int32_t>(kMailBodyMax));
    vanta::ResumeAutoFocus();
    // Comes after automatic focus is back on. OpenMailSendWndWith moves the focus to the subject
    // when it is given names.
    body.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CMailSendWnd::Draw() {
    CCtrlDialog::Draw();
    FrameAround(*this, 2, vanta::Rect{49, 24, 367, 42});
    FrameAround(*this, 2, vanta::Rect{49, 48, 407, 66});
    FrameAround(*this, 2, vanta::Rect{49, 72, 407, 212});
    char count[32];
    // Counted from the field at each draw, so no stored counter has to follow the edits; three
    // names show as (3/10).
    std::snprintf(count, sizeof count, "(%d/%d)", CountMailNames(MailEditText(names)), kMailMaxNames);
    DrawMailLabel(*this, vanta::Rect{370, 26, 470, 44}, std::u16string(count, count + std::char_traits<char>::length(count)));
}

void CMailSendWnd::OnSend() {
    std::u16string recipients;
    // Copies, because a successful send destroys this window before SendMail returns.
    const std::u16string subjectText = MailEditText(subject);
    const std::u16string bodyText = MailEditText(body);
    switch (CheckMailToSend(MailEditText(names), subjectText, bodyText, &recipients)) {
        case MailSendCheck::TooLong:
            ShowMsgBox(nullptr, social::Text("GAME_MAIL_STR_TOO_LONG").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 0);
            return;
        case MailSendCheck::NameTooShort:
            ShowMsgBox(nullptr, social::Text("GAME_MAIL_SEND_MIN_ERR").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 0);
            return;
        // Unlike the two length errors, which leave the window open for correction, a line without
        // names closes it.
        case MailSendCheck::NoNames:
            social::SystemLineKey("GAME_MAIL_SEND_NAME_ERR");
            CloseMailSendWnd();
            return;
        case MailSendCheck::Ok: break;
    }
    // Passes the cleaned recipient list from the check, not the raw line. On success the manager
    // has closed the window, so only the failures are handled below.
    const int32_t result = Mails().SendMail(recipients, subjectText, bodyText);
    if (result == kSendOverCap) {
        // The text is within its characters but too long in bytes.
        ShowMsgBox(nullptr, social::Text("GAME_MAIL_STR_TOO_LONG").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 0);
    } else if (result < 0) {
        social::SystemLine(FillTextArguments(social::Text("GAME_SMSG_MAIL_SENDERR99"),
                                             {TextArgument::Text(recipients.c_str())}));
    }
}

int32_t CMailSendWnd::OnCommand(int32_t control) {
    if (control == kSendButton) {
        OnSend();
        return 1;
    }
    return CCtrlDialog::OnCommand(control);
}

void CMailSendWnd::OnClose() {
    g_mailSendPlace.Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- the new-mail icon ----

int32_t CBlinkIconWnd::OnCreate() {
    // The colour starts opaque, so the first step computes 270, is capped at 255 and turns the
    // direction; the fading shows from the second step, at 240.
    rising = true;
    lastStep = platform::TimeGetTime();
    colour = 0xFFFFFFFF;
    return CCtrlDialog::OnCreate();
}

void CBlinkIconWnd::Draw() {
    ImageRecord image{};
    if (vanta::LookupUiSpriteImage(SpriteId(), &image) == 0) return;
    const vanta::Rect at = GetAbsRect();
    vanta::DrawImageAt(image, at.left, at.top, 1.0f, colour);
}

int32_t CBlinkIconWnd::Update() {
    if (IsVisible()) {
        int32_t& sound = IconSound();
        // The request waits through a map change and is then played once. `sound` is a reference,
        // so clearing it resets the owner's field.
        if (sound != 0 && !IsMapChangeInProgress()) {
            PlayMailArrivalSound();
            sound = 0;
        }
        const uint32_t now = platform::TimeGetTime();
        // Unsigned subtraction keeps the interval right when the millisecond counter wraps. At
        // most one step is made per update, so a long pause does not cause a jump.
        if (now - lastStep > 30) {
            lastStep = now;
            colour = StepIconAlpha(colour, &rising);
        }
    }
    return CCtrlDialog::Update();
}

int32_t& CMailIconWnd::IconSound() { return Mails().iconSound; }

int32_t CMailIconWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDBLCLK) {
        // Stores the icon's place right away; the icon itself stays open until the manager finds
        // no other unread mail.
        g_mailIconPlace.Remember(rect.left, rect.top);
        OpenMailWnd();
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

void CMailIconWnd::OnClose() {
    g_mailIconPlace.Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenMailWnd() {
    CMailWnd& window = MailListWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    if (!CreateMailWindow(window, g_mailListPlace, kMailListLayout, "GAME_MAIL_TITLE", CMailWnd::kWindowId)) return;
    CMailMng& mng = Mails();
    // OnCreate has selected the first tab, and the manager must agree, or the next Update would
    // switch to the tab left from last time.
    mng.tab = 0;
    mng.LoadMailLogs(0);
    mng.LoadMailLogs(1);
    mng.SetGiftEntries(nullptr);
    // Column 2 descending puts the newest first. Sorting follows loading because log entries are
    // appended, and the final refresh is needed because SortMailList does not touch the window.
    SortMailList(mng.received, 2, false, false);
    SortMailList(mng.gifts, 2, false, true);
    SortMailList(mng.sent, 2, false, false);
    window.RefreshList();
}

void CloseMailWnd() {
    if (MailListWindow().IsCreated()) MailListWindow().Destroy();
}

void ToggleMailWnd() {
    if (IsMailWndOpen()) {
        CloseMailWnd();
    } else {
        OpenMailWnd();
    }
}

bool IsMailWndOpen() { return MailListWindow().IsCreated(); }
CMailWnd* GetMailWnd() { return IsMailWndOpen() ? &MailListWindow() : nullptr; }
void RefreshMailWnd() { MailListWindow().RefreshList(); }

// Also closes both icons and the gift read window, so the registered close action clears all mail
// and gift windows handled here.
void CloseMailWindows() {
    CloseMailWnd();
    CloseMailSendWnd();
    CloseMailReadWnd();
    CloseMailIconWnd();
    CloseGiftReadWnd();
    CloseGiftIconWnd();
}

void SetMailWndPos(int32_t x, int32_t y) {
    // A negative coordinate leaves its axis alone: (-1, 200) changes only y. An open window moves
    // only once both coordinates are known.
    if (x >= 0) g_mailListPlace.x = x;
    if (y >= 0) g_mailListPlace.y = y;
    if (IsMailWndOpen() && g_mailListPlace.x >= 0 && g_mailListPlace.y >= 0) {
        social::MoveWindowTo(MailListWindow(), g_mailListPlace.x, g_mailListPlace.y);
    }
}

void ResetMailWindowPositions() {
    MoveMailWindow(MailIconWindow(), g_mailIconPlace, kMailIconX, kMailIconY);
    MoveMailWindow(MailListWindow(), g_mailListPlace, kMailResetX, kMailResetY);
    MoveMailWindow(MailSendWindow(), g_mailSendPlace, kMailResetX, kMailResetY);
    MoveMailWindow(MailReadWindow(), g_mailReadPlace, kMailResetX, kMailResetY);
}

// True means the window was already open. False covers both a fresh window and a failed creation,
// so callers must ask GetMailReadWnd which it was.
bool OpenMailReadWnd() {
    CMailReadWnd& window = MailReadWindow();
    if (window.IsCreated()) {
        window.Activate();
        return true;
    }
    CreateMailWindow(window, g_mailReadPlace, kMailReadLayout, "GAME_MAIL_TITLE", CMailReadWnd::kWindowId);
    return false;
}

CMailReadWnd* GetMailReadWnd() { return MailReadWindow().IsCreated() ? &MailReadWindow() : nullptr; }

void CloseMailReadWnd() {
    if (MailReadWindow().IsCreated()) MailReadWindow().Destroy();
}

void ShowMailInReadWnd(const MailRecord& entry, bool sentTab) {
    const bool wasOpen = OpenMailReadWnd();
    CMailReadWnd* window = GetMailReadWnd();
    if (!window) return;
    // Switching mails reuses the window without running OnClose, so the outgoing mail is settled
    // here first. Without this it would stay unread and its log would not be written.
    if (wasOpen && window->id != 0 && window->id != entry.id) {
        Mails().CloseReadMail(window->id, window->saveBox.GetCheck() != 0, window->keepBox.GetCheck() != 0);
    }
    window->ShowMail(entry.id, &entry.name, &entry.subject, &entry.body);
    if (entry.unread == 0) window->HideMailOptions();
    window->SetReplyButton(sentTab);
    // The label was chosen when the window was created, and a window that stayed open may now show
    // a mail from another tab.
    window->labels[0].SetImage(sentTab ? 631 : 628);
}

void OpenMailSendWnd() {
    CMailSendWnd& window = MailSendWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreateMailWindow(window, g_mailSendPlace, kMailSendLayout, "GAME_MAIL_SEND_TITLE", CMailSendWnd::kWindowId);
}

void CloseMailSendWnd() {
    if (MailSendWindow().IsCreated()) MailSendWindow().Destroy();
}

CMailSendWnd* GetMailSendWnd() { return MailSendWindow().IsCreated() ? &MailSendWindow() : nullptr; }

void OpenMailSendWndWith(const char16_t* names, const char16_t* subject, const char16_t* body) {
    OpenMailSendWnd();
    CMailSendWnd* window = GetMailSendWnd();
    if (!window) return;
    // A null argument leaves its field unchanged, so a text already being written is not lost.
    if (names) {
        window->names.SetText(names);
        window->subject.SetFocus();
    }
    if (subject) window->subject.SetText(subject);
    if (body) window->body.SetText(body);
    window->Activate();
}

void AddMailSendName(const std::u16string& name) {
    OpenMailSendWnd();
    CMailSendWnd* window = GetMailSendWnd();
    if (!window) return;
    const std::u16string line = MailEditText(window->names);
    // Ten names already present leave no room for another. The count is checked before joining, so
    // the line is not touched on refusal.
    if (CountMailNames(line) > kMailMaxNames - 1) {
        social::SystemLineKey("GAME_MAIL_SENDNAME_ADD_ERR");
        return;
    }
    // An empty line becomes ";name"; the leading separator does no harm because empty fields are
    // skipped when names are counted or sent.
    const std::u16string joined = line + u";" + name;
    window->names.SetText(joined.c_str());
    window->Activate();
}

// True for any text in the field, even a lone ";"; it does not count names.
bool HasMailSendNames() {
    CMailSendWnd* window = GetMailSendWnd();
    return window && !MailEditText(window->names).empty();
}

void OpenMailIconWnd() {
    CMailIconWnd& window = MailIconWindow();
    // While the icon is open, further mail leaves it as it is and does not ask for the sound
    // again.
    if (window.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    if (window.Create(u"", kMailIconStyle,
                      g_mailIconPlace.OpenRect(kMailIconX, kMailIconY, kMailIconSize[0], kMailIconSize[1]), desktop,
                      CMailIconWnd::kWindowId) != 0) {
        g_mailIconPlace.Track(&window);
    }
    // Only a request: CBlinkIconWnd::Update plays the sound on a later update.
    Mails().iconSound = 1;
}

void CloseMailIconWnd() {
    if (MailIconWindow().IsCreated()) MailIconWindow().Destroy();
}

bool IsMailIconWndOpen() { return MailIconWindow().IsCreated(); }

void RegisterMailWindows() {
    GameWindowEntry entry;
    entry.name = "MailWnd";
    entry.close = CloseMailWindows;
    // The new-mail icon is left out, so an icon alone does not make the mail windows count as
    // open.
    entry.isOpen = [] { return IsMailWndOpen() || GetMailSendWnd() || GetMailReadWnd() || GetGiftReadWnd(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 6;
    // Both managers are singletons that outlive the session, so their lists have to be emptied at
    // logout or the next character would see them.
    entry.logoutReset = [] {
        CMailMng::GetInstance().Clear();
        CGiftMng::GetInstance().Clear();
    };
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleMailWnd", ToggleMailWnd);
    RegisterWindowAction("OpenMailSendWnd", OpenMailSendWnd);
    RegisterWindowAction("ResetMailWndPosition", ResetMailWindowPositions);
}
