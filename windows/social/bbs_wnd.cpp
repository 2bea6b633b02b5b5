/*
 * Two static window objects, the board and the posting window, share one BbsState and are created
 * and destroyed on the desktop as needed. A button press sends a request and at once changes at
 * most the current page and the buttons, while the posts arrive later through OnBbsPage, which
 * stores them and refills the rows. OnBbsOpened is the usual way in, since it opens the board,
 * sets fee and page and asks for page 1. Each window reads its remembered place before it is
 * created and hands it back in OnClose.
 */
#include "windows/social/bbs_wnd.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kBbsStyle = vanta::kStyleVisible | vanta::kStyleCloseIcon | vanta::kStyleCaption;
constexpr WindowParamId kBbsLayout = 49;
constexpr int32_t kBbsWriteWidth = 450;
constexpr int32_t kBbsWriteHeight = 143;
constexpr int32_t kBbsWriteDefaultX = 5;
constexpr int32_t kBbsWriteDefaultY = 154;
constexpr int32_t kBbsRowPitch = 69;
constexpr int32_t kBbsSmallFont = 1;
constexpr uint32_t kBbsTextColour = 0xFF86411F;
constexpr uint32_t kBbsNoNameColour = 0xFF7F7F7F;
// Page buttons use three consecutive images each from here on, and the image just before each
// group is that button's disabled one. For page 1 that gives 1827 and 1828 with 1826 disabled, for
// page 2 1830 and 1831 with 1829 disabled.
constexpr int32_t kBbsFirstPageImage = 1827;
constexpr int32_t kBbsFrameHeight = 362;
constexpr int32_t kBbsFeeDigits = 8;

WindowPlacement& BbsPlace() {
    static WindowPlacement place{"bbsWin"};
    return place;
}
WindowPlacement& BbsWritePlace() {
    static WindowPlacement place{"bbsWriteWin"};
    return place;
}

CbbsWnd& BoardWindow() {
    static CbbsWnd window;
    return window;
}
CbbsWriteWnd& BoardWriteWindow() {
    static CbbsWriteWnd window;
    return window;
}

// The first three images go to SetImages in the order given; the fourth is the focus image and the
// fifth the disabled one.
void MakeBbsButton(vanta::CButton& b, vanta::CCtrlBase* parent, vanta::Rect r, int32_t id,
                   std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

vanta::Rect BbsShifted(vanta::Rect r, int32_t dy) { return vanta::Rect{r.left, r.top + dy, r.right, r.bottom + dy}; }

// Draws nothing when the frame image set is not available.
void BbsFrame(CCtrlDialog& window, int32_t set, const vanta::Rect& r) {
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(set)) {
        vanta::DrawClientFrameImages(&window, r, *frames, window.frameColour);
    }
}

std::u16string BbsEditText(const vanta::CEdit& edit) {
    const char16_t* text = edit.GetText();
    return text ? text : u"";
}

}  // namespace

BbsState& GetBbsState() {
    static BbsState state;
    return state;
}

// Posts past the fifth are dropped, and with fewer than five the remaining rows stay blank, which
// clears what an earlier, fuller page left there. A post without a name gets the grey title
// colour.
std::array<BbsRowView, kBbsRows> BbsRows(const std::vector<BbsPost>& posts) {
    std::array<BbsRowView, kBbsRows> rows{};
    for (size_t r = 0; r < rows.size() && r < posts.size(); ++r) {
        const BbsPost& p = posts[r];
        rows[r] = BbsRowView{p.title, p.name, p.date, p.body, p.name.empty() ? kBbsNoNameColour : kBbsTextColour};
    }
    return rows;
}

// ---- the board ----

int32_t CbbsWnd::OnCreate() {
    // Has to be matched by ResumeAutoFocus below, so a return added between the two would leave
    // auto focus suspended.
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    MakeBbsButton(closeButton, this, vanta::Rect{w / 2 - 28, h - 24, w / 2 + 28, h - 8}, kIdOk,
                  {877, 879, 878, 880, 881});
    MakeBbsButton(writeButton, this, vanta::Rect{9, 25, 75, 42}, kWriteButton, {932, 935, 933, 934, 936});
    MakeBbsButton(reloadButton, this, vanta::Rect{280, 25, 336, 42}, kReloadButton, {987, 990, 988, 989, 987});
    // The ids run from 1401 to 1410, right below the write button's 1411, so more than ten pages
    // would collide with it. For k = 3 the button has id 1404 and starts at x = 445.
    for (int32_t k = 0; k < kBbsPages; ++k) {
        const int32_t i = kBbsFirstPageImage + 3 * k;
        MakeBbsButton(pageButtons[static_cast<size_t>(k)], this, vanta::Rect{370 + 25 * k, 25, 388 + 25 * k, 43},
                      kFirstPageButton + k, {i, i + 1, i, i, i - 1});
    }
    const vanta::Rect headingRects[2] = {{9, 48, 210, 64}, {210, 48, 612, 64}};
    const int32_t headingImages[2] = {744, 747};
    for (size_t c = 0; c < headings.size(); ++c) {
        headings[c].Create(vanta::kStyleVisible, headingRects[c], this, 903 + static_cast<int32_t>(c));
        headings[c].SetParts(1419, headingImages[c]);
        // The headings only label the columns; disabled, they take no clicks although they are
        // sort buttons.
        headings[c].EnableWindow(0);
    }
    // The cells of the first row; each further row is the same set moved down by the row pitch, so
    // the fifth is 4 * 69 = 276 px lower. The order title, name, date, body must match the texts
    // array in RefreshRows.
    const vanta::Rect cells[4] = {{12, 74, 208, 86}, {12, 90, 208, 102}, {12, 106, 208, 118}, {208, 73, 620, 117}};
    for (int32_t r = 0; r < kBbsRows; ++r) {
        for (size_t c = 0; c < 4; ++c) {
            vanta::CStatic& cell = rows[static_cast<size_t>(r)][c];
            // The body is drawn wrapped by the window; its static only holds it.
            cell.Create(c == 3 ? 0 : vanta::kStyleVisible, u"", BbsShifted(cells[c], kBbsRowPitch * r), this,
                        1413 + static_cast<int32_t>(c));
            cell.SetFont(vanta::GetTexFont(kBbsSmallFont));
            cell.textColour = kBbsTextColour;
        }
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Returns early while the board is closed; the posts then simply stay in the state.
void CbbsWnd::RefreshRows() {
    if (!IsCreated()) return;
    const auto views = BbsRows(GetBbsState().posts);
    for (size_t r = 0; r < views.size(); ++r) {
        auto& cells = rows[r];
        const BbsRowView& v = views[r];
        const std::u16string* texts[4] = {&v.title, &v.name, &v.date, &v.body};
        for (size_t c = 0; c < 4; ++c) cells[c].SetText(texts[c]->c_str());
        // Only the title changes colour with the post; the other cells keep the colour set in
        // OnCreate.
        cells[0].textColour = v.titleColour;
    }
    // The arrival of a page ends the wait that Reload began by disabling this button.
    reloadButton.EnableWindow(1);
}

// Disables the current page's button and enables the others. k counts from 0 and the page from 1,
// hence k + 1; call this after each change of the page.
void CbbsWnd::UpdatePageButtons() {
    if (!IsCreated()) return;
    for (int32_t k = 0; k < kBbsPages; ++k) {
        pageButtons[static_cast<size_t>(k)].EnableWindow(k + 1 == GetBbsState().page ? 0 : 1);
    }
}

// Out-of-range pages are ignored. The page becomes current as soon as the request is sent, so the
// rows still show the previous page's posts until the answer comes.
void CbbsWnd::ShowPage(int32_t page) {
    if (page < 1 || page > kBbsPages) return;
    SendBbsRead(page);
    GetBbsState().page = page;
    UpdatePageButtons();
}

// Asks for the current page again, which its own disabled page button cannot do. The button stays
// disabled until RefreshRows runs, so repeated clicks send no further requests.
void CbbsWnd::Reload() {
    SendBbsRead(GetBbsState().page);
    if (IsCreated()) reloadButton.EnableWindow(0);
}

// The order matters: the base class draws the window and its controls first, then come the frames,
// and the fee and the texts go on top.
void CbbsWnd::Draw() {
    CCtrlDialog::Draw();
    BbsFrame(*this, 1, vanta::Rect{9, 48, 612, 48 + kBbsFrameHeight});
    for (int32_t r = 0; r < kBbsRows; ++r) BbsFrame(*this, 1, BbsShifted(vanta::Rect{208, 72, 612, 118}, kBbsRowPitch * r));
    BbsFrame(*this, 1, vanta::Rect{80, 25, 140, 42});
    const vanta::Rect screen = GetAbsRect();
    // The fee ends at the frame's right edge: eight digit places of 6 px and
    // the thousands marks fit its 60 px.
    UINumberImage::DrawNumberEx(screen.left + 84, screen.top + 29, GetBbsState().fee, kBbsFeeDigits, 0, 0, true);
    CdxTexFont* font = vanta::GetTexFont(kBbsSmallFont);
    // Without the font the frames and the fee are still drawn, but neither the currency word nor
    // the bodies.
    if (!font) return;
    // Starts 147 px from the window's left edge, just past the fee frame that ends at 140.
    platform::Rect gold{screen.left + 140 + 37 - 30, screen.top + 27, screen.left + 240, screen.top + 41};
    font->DrawTextRect(&gold, 1.0f, 0xFFFFFFFF, social::Text("GAME_BBS_GOLD").c_str(), 0);
    for (const auto& cells : rows) {
        const char16_t* body = cells[3].GetText();
        if (!body || !*body) continue;
        const vanta::Rect r = cells[3].rect;
        // Insets the text from its cell by 10 px on the left, 20 on the right and 2 above and
        // below; the first row's body thus wraps between x = 218 and 600.
        platform::Rect at{screen.left + r.left + 10, screen.top + r.top + 2, screen.left + r.right - 20,
                          screen.top + r.bottom - 2};
        font->DrawTextRect(&at, 1.0f, kBbsTextColour, body, 0);
    }
}

int32_t CbbsWnd::OnCommand(int32_t id) {
    // Turns the button id back into a page number: 1404 - 1401 + 1 = page 4.
    if (id >= kFirstPageButton && id < kFirstPageButton + kBbsPages) {
        ShowPage(id - kFirstPageButton + 1);
        return 1;
    }
    if (id == kWriteButton) {
        OpenBbsWriteWnd();
        return 1;
    }
    if (id == kReloadButton) {
        Reload();
        return 1;
    }
    if (id == kIdOk) {
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Keeps the place and tells the server that the board is closed. A posting window that is still
// open is left alone; CloseBbsWindows handles both.
void CbbsWnd::OnClose() {
    BbsPlace().Keep(rect.left, rect.top);
    SendBbsClose();
    CCtrlDialog::OnClose();
}

// ---- the posting window ----

int32_t CbbsWriteWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    // The two buttons sit around the middle with an 8 px gap: at width 450, OK spans 165 to 221
    // and Cancel 229 to 285.
    const int32_t a = Width() / 2;
    titleEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{38, 24, 237, 42}, this,
                     1420);
    titleEdit.SetLimitText(32);
    bodyEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop | vanta::kEditMultiLine, vanta::kInputAny,
                    vanta::Rect{38, 46, 429, 106}, this, 1421);
    bodyEdit.SetLimitText(256);
    // The cast gives both list entries the same pointer type, without which the loop's list would
    // not compile.
    for (vanta::CEdit* edit : {static_cast<vanta::CEdit*>(&titleEdit), &bodyEdit}) {
        edit->SetFont(vanta::GetTexFont(kBbsSmallFont));
        edit->textColour = kBbsTextColour;
        edit->backMode = social::kLightEditBack;
    }
    labels[0].Create(vanta::kStyleVisible, vanta::Rect{9, 25, 45, 37}, this, 1418);
    labels[0].SetImage(629);
    labels[1].Create(vanta::kStyleVisible, vanta::Rect{9, 43, 33, 55}, this, 1419);
    labels[1].SetImage(632);
    MakeBbsButton(okButton, this, vanta::Rect{a - 60, 115, a - 4, 131}, kIdOk, {857, 859, 858, 860, 861});
    MakeBbsButton(cancelButton, this, vanta::Rect{a + 4, 115, a + 60, 131}, kIdCancel, {862, 864, 863, 865, 866});
    vanta::ResumeAutoFocus();
    // Set after auto focus has resumed, so that typing starts in the title.
    titleEdit.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CbbsWriteWnd::Draw() {
    CCtrlDialog::Draw();
    BbsFrame(*this, 2, titleEdit.rect);
    BbsFrame(*this, 2, bodyEdit.rect);
}

// Copies both texts before the base class handles OK. Empty texts are sent as they are, and the
// outcome comes later through OnBbsPostResult.
void CbbsWriteWnd::OnOK() {
    const std::u16string title = BbsEditText(titleEdit);
    const std::u16string body = BbsEditText(bodyEdit);
    SendBbsWrite(title.c_str(), body.c_str());
    CCtrlDialog::OnOK();
}

void CbbsWriteWnd::OnClose() {
    BbsWritePlace().Keep(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- openers and messages ----

void OpenBbsWnd() {
    CbbsWnd& window = BoardWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    const LayoutBox base = GetLayoutBox(kBbsLayout, u"BASE");
    WindowPlacement& place = BbsPlace();
    place.Read(base.px, base.py);
    window.Create(social::Text("GAME_BBS_TITLE").c_str(), kBbsStyle,
                  vanta::Rect{place.x, place.y, place.x + std::max(base.cx, 632), place.y + std::max(base.cy, 430)}, desktop,
                  CbbsWnd::kWindowId);
}

void OpenBbsWriteWnd() {
    CbbsWriteWnd& window = BoardWriteWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    WindowPlacement& place = BbsWritePlace();
    place.Read(kBbsWriteDefaultX, kBbsWriteDefaultY);
    window.Create(social::Text("GAME_BBS_INPUT_WND_TITLE").c_str(), kBbsStyle,
                  vanta::Rect{place.x, place.y, place.x + kBbsWriteWidth, place.y + kBbsWriteHeight},
                  desktop, CbbsWriteWnd::kWindowId);
}

void CloseBbsWindows() {
    if (BoardWriteWindow().IsCreated()) BoardWriteWindow().Destroy();
    if (BoardWindow().IsCreated()) BoardWindow().Destroy();
}

// The window object exists for the whole run, so being created is what counts as open; otherwise
// the result is null.
CbbsWnd* GetBbsWnd() { return BoardWindow().IsCreated() ? &BoardWindow() : nullptr; }
CbbsWriteWnd* GetBbsWriteWnd() { return BoardWriteWindow().IsCreated() ? &BoardWriteWindow() : nullptr; }

// Also puts a board that is already open back on page 1. OnCreate does not mark the current page,
// so UpdatePageButtons has to follow once the page is set.
void OnBbsOpened(int32_t fee) {
    OpenBbsWnd();
    BbsState& state = GetBbsState();
    state.fee = fee;
    state.page = 1;
    SendBbsRead(1);
    BoardWindow().UpdatePageButtons();
}

void OnBbsPage(std::vector<BbsPost> posts) {
    GetBbsState().posts = std::move(posts);
    BoardWindow().RefreshRows();
}

// Zero is success and goes back to page 1 with a fresh request. The codes -1 to -4 pick the
// message at index -result - 1, so -3 gives index 2, GAME_BBS_FILE_MIN; other values are ignored
// silently.
void OnBbsPostResult(int32_t result) {
    static constexpr const char* kBbsResultKeys[] = {"GAME_BBS_CONTRIBUTE_FAILED", "GAME_BBS_SHORT_MONEY",
                                                     "GAME_BBS_FILE_MIN", "GAME_BBS_UPDATE_LIMITED"};
    if (result == 0) {
        social::SystemLineKey("GAME_BBS_CONTRIBUTE_SUCCEED");
        SendBbsRead(1);
        GetBbsState().page = 1;
        BoardWindow().UpdatePageButtons();
    } else if (result >= -4 && result <= -1) {
        social::SystemLineKey(kBbsResultKeys[-result - 1]);
    }
}

// One entry covers both windows: it counts as open while either is, and closing it closes both.
void RegisterBbsWindows() {
    GameWindowEntry entry;
    entry.name = "bbsWnd";
    entry.close = CloseBbsWindows;
    entry.isOpen = [] { return GetBbsWnd() != nullptr || GetBbsWriteWnd() != nullptr; };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 7;
    RegisterGameWindow(std::move(entry));
}
