/*
 * Runs the two-page window that asks for a guest ID and hands it to the login dialog. The first
 * page takes the agreement and a mail address, the second makes the user copy a random check
 * string. A correct copy starts the account and lobby connections, and Update then steps state_
 * from connecting through sending to waiting. SetResult only stores the answer; the next Update
 * fills in the login dialog and destroys the window. The window object is a single static, so its
 * fields outlast the window and are reset by ResetToInput or Forget.
 */
#include "windows/login/guest_id_window.h"

#include <algorithm>
#include <random>
#include <vector>

#include "services/desktop_view.h"
#include "services/shell_requests.h"
#include "services/settings/server_list.h"
#include "services/web_links.h"
#include "core/archive/data_archive.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "platform/text/code_page.h"
#include "protocol/lobby_services.h"
#include "session/sessions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/login/login_dlg.h"
#include "windows/login/scene_images.h"

using vanta::Rect;

namespace {

constexpr uint32_t kGuestIdWindowButtonStyle = 0x30000000;
constexpr uint32_t kCheckBoxStyle = 0x30000002;
constexpr uint32_t kGuestIdWindowStaticStyle = 0x10000000;
constexpr int32_t kStaticId = 16;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int32_t kAgreementArchive = 122;
constexpr int32_t kMailUtf8Bytes = 512;
constexpr int32_t kTopLineMode = 5;
constexpr int32_t kSkinFrame = 2;
constexpr int32_t kEnterCommand = 1;

Rect Part(const char16_t* name) { return LoginLayoutRect(u"UI_GUESTIDCREATEWND", name); }

void ShowBox(const std::u16string& text) { ShowSessionBox(text); }

void SetButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus,
                     int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// A static of the window: top-left text (alignment 0) unless centred.
void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const char16_t* part, const char16_t* text, int32_t font,
                bool centred, int32_t frameStyle) {
    s.Create(kGuestIdWindowStaticStyle, text, Part(part), parent, kStaticId);
    // Format 0 replaces the one the control had after Create, so this must come after it.
    if (!centred) s.textFormat = 0;
    s.frameStyle = frameStyle;
    // A negative number, as passed for the check caption, leaves the control's font alone.
    if (font >= 0) s.SetFont(vanta::GetTexFont(font));
}

// A null text counts as empty, so callers that pass this test may use GetText directly.
bool IsEmpty(const vanta::CEditLine& edit) {
    const char16_t* text = edit.GetText();
    return text == nullptr || *text == 0;
}

}  // namespace

std::u16string MakeGuestCheckString() {
    std::random_device source;
    // Both ends of the range are included, so it stops before the array's last element, where a
    // string literal keeps its terminator.
    std::uniform_int_distribution<size_t> pick(0, std::size(kGuestCheckChars) - 2);
    std::u16string check;
    for (int32_t i = 0; i < kGuestCheckLength; ++i) check.push_back(kGuestCheckChars[pick(source)]);
    return check;
}

// Returns the text without its byte order mark and up to the first null character; null bytes give
// an empty string.
std::u16string DecodeAgreementText(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) return {};
    const platform::WideText decoded =
        platform::MultiByteToWide(platform::kCodePageUtf16Le, std::string_view(reinterpret_cast<const char*>(bytes), size));
    const std::u16string_view text = decoded.text;
    const size_t start = text.starts_with(u'\uFEFF') ? 1 : 0;
    // For a mark, 'A', 'B' and a null, start is 1 and the null is at 3, so two characters are
    // kept. With no null the count is huge and substr cuts it to the end.
    return std::u16string(text.substr(start, text.find(u'\0', start) - start));
}

int32_t CGuestIDCreateWnd::OnCreate() {
    CCtrlDialog::OnCreate();
    // Automatic focus is held off while the controls are created one by one, and must be resumed
    // below once they all exist.
    vanta::SuspendAutoFocus();
    officialSiteButton_.Create(kGuestIdWindowButtonStyle, Part(u"OFFICIALSITEBTN"), this, kGuestOfficialSiteId);
    SetButtonImages(officialSiteButton_, 2151, 2154, 2152, 2153, 2155);
    agreeBox_.Create(kCheckBoxStyle, Part(u"AGREECHK"), this, kGuestAgreeBoxId);
    SetButtonImages(agreeBox_, 971, 972, 971, 973, -1);
    mailEdit_.Create(kGuestIdWindowButtonStyle, vanta::kInputAscii, Part(u"MAILADDREDT"), this, kGuestEditId);
    mailEdit_.SetLimitText(kGuestMailMaxChars);
    mailEdit_.backMode = kBlack;  // the framed background
    checkEdit_.Create(kGuestIdWindowButtonStyle, vanta::kInputAscii, Part(u"RNDEDT"), this, kGuestEditId);
    checkEdit_.SetLimitText(kGuestCheckLength);
    checkEdit_.backMode = kBlack;  // the framed background
    nextButton_.Create(kGuestIdWindowButtonStyle, Part(u"NEXTBTN"), this, kGuestNextId);
    SetButtonImages(nextButton_, 867, 869, 868, 870, 871);
    // Stays disabled until the agreement box is ticked; OnCommand switches it with the box.
    nextButton_.EnableWindow(0);
    okButton_.Create(kGuestIdWindowButtonStyle, Part(u"OKBTN"), this, kGuestOkId);
    SetButtonImages(okButton_, 857, 859, 858, 860, 861);
    okButton_.ShowWindow(0);
    exitButton_.Create(kGuestIdWindowButtonStyle, Part(u"EXITBTN"), this, kGuestExitId);
    SetButtonImages(exitButton_, 240, 242, 241, 244, 243);
    MakeStatic(agreementText_, this, u"AGREEDOCSTC", u"", 1, false, kSkinFrame);
    agreementText_.mode = kTopLineMode;
    agreementScroll_.Create(kGuestIdWindowStaticStyle, Part(u"AGREEDOCSCBAR"), this, kGuestScrollBarId);
    agreementScroll_.SetImages(97);
    MakeStatic(agreeCaption_, this, u"AGREESTC", LookupTextF("GAME_GUESTID_AGREE").c_str(), 1, false, 0);
    MakeStatic(mailCaption_, this, u"MAILADDRSTC", LookupTextF("GAME_GUESTID_MAILADDR").c_str(), 1, false, 0);
    MakeStatic(mailHint_, this, u"CORRECTMAILADDRSTC", LookupTextF("GAME_GUESTID_CORRECTMAILADDR").c_str(), 1, false,
               0);
    MakeStatic(checkExplain_, this, u"RNDEXPLAINSTC", LookupTextF("GAME_GUESTID_INPUTRNDSTR").c_str(), 1, false,
               kSkinFrame);
    MakeStatic(checkText_, this, u"RNDSTC", u"", 3, true, kSkinFrame);
    MakeStatic(checkCaption_, this, u"RNDSTRINPUTSTC", LookupTextF("GAME_GUESTID_RNDSTRINPUTSTC").c_str(), -1, false,
               0);
    // Needs the agreement text and its scroll bar created above, since it fills the one and
    // measures the other by it.
    LoadAgreement();
    vanta::ResumeAutoFocus();
    SizeToPage(page_);
    // The object may be created again with page_ still 1, so the check string it holds is put back
    // into the new control.
    if (page_ == 1) checkText_.SetText(check_.c_str());
    ShowPage(page_);
    return 1;
}

void CGuestIDCreateWnd::LoadAgreement() {
    // Held to the end of the function, so it covers both the read and the decoding from the read
    // buffer.
    LockKeeper_LoadAndContainer locks;
    uint32_t size = 0;
    std::u16string text;
    if (ReadArchiveFileToBuffer(kAgreementArchive, "GuestIDAgreement.txt", &size)) {
        // The size is capped at the buffer's capacity so that decoding cannot run past its end. If
        // the read fails, the agreement is simply empty.
        text = DecodeAgreementText(GetReadBuffer(), std::min(size, GetReadBufferCapacity()));
    }
    agreementText_.SetText(text.c_str());
    // The line counts are read after SetText because they depend on the text; the page is kept at
    // one line or more.
    agreementScroll_.SetRange(0, agreementText_.totalLines);
    agreementScroll_.page = std::max(agreementText_.visibleLines, 1);
    agreementScroll_.SetPos(agreementText_.topLine);
}

// Changes the size alone and then centres the window again, as the two pages have different boxes.
void CGuestIDCreateWnd::SizeToPage(int32_t page) {
    const Rect box = Part(page == 0 ? u"BASE" : u"BASE2");
    SetWindowPos(0, 0, 0, box.Width(), box.Height(), vanta::kNoMove | vanta::kNoZOrder);
    CenterWindow();
}

// Records the page and shows one group of controls while hiding the other. The exit button belongs
// to both pages and only changes its place.
void CGuestIDCreateWnd::ShowPage(int32_t page) {
    page_ = page;
    const bool first = page == 0;
    const Rect exit = Part(first ? u"EXITBTN" : u"EXITBTN2");
    exitButton_.SetWindowPos(0, exit.left, exit.top, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
    exitButton_.ShowWindow(1);
    for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&officialSiteButton_), static_cast<vanta::CCtrlBase*>(&agreeBox_),
                                static_cast<vanta::CCtrlBase*>(&nextButton_), static_cast<vanta::CCtrlBase*>(&agreementText_),
                                static_cast<vanta::CCtrlBase*>(&agreementScroll_), static_cast<vanta::CCtrlBase*>(&agreeCaption_),
                                static_cast<vanta::CCtrlBase*>(&mailCaption_), static_cast<vanta::CCtrlBase*>(&mailHint_),
                                static_cast<vanta::CCtrlBase*>(&mailEdit_)}) {
        c->ShowWindow(first ? 1 : 0);
    }
    for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&okButton_), static_cast<vanta::CCtrlBase*>(&checkExplain_),
                                static_cast<vanta::CCtrlBase*>(&checkText_), static_cast<vanta::CCtrlBase*>(&checkCaption_),
                                static_cast<vanta::CCtrlBase*>(&checkEdit_)}) {
        c->ShowWindow(first ? 0 : 1);
    }
}

void CGuestIDCreateWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can arrive before the children exist, so the layout waits for the OK button.
    // It uses the page_ of that moment, which is why page changes call ShowPage after SizeToPage.
    if (okButton_.IsCreated()) ShowPage(page_);
}

// Turned off when the connections start, and on again after a time-out, a lost connection or a
// reset.
void CGuestIDCreateWnd::EnableCheckInput(bool on) {
    checkEdit_.EnableWindow(on ? 1 : 0);
    okButton_.EnableWindow(on ? 1 : 0);
}

void CGuestIDCreateWnd::OnNext() {
    if (IsEmpty(mailEdit_)) {
        ShowBox(LookupTextF("GAME_GUESTID_ERR_MAILADDR_EMPTY"));
        return;
    }
    // Each move to the second page makes a new string, so an earlier one no longer matches.
    check_ = MakeGuestCheckString();
    checkText_.SetText(check_.c_str());
    SizeToPage(1);
    ShowPage(1);
    checkEdit_.Clear();
    // Focus is set after ShowPage, once the edit is visible.
    checkEdit_.SetFocus();
    state_ = kGuestCheckPage;
}

void CGuestIDCreateWnd::OnCheck() {
    if (IsEmpty(checkEdit_)) {
        ShowBox(LookupTextF("GAME_GUESTID_ERR_RNDSTR_EMPTY"));
        return;
    }
    // The comparison is exact, including upper and lower case. The empty test above has already
    // ruled out a null text.
    if (check_ != checkEdit_.GetText()) {
        ShowBox(LookupTextF("GAME_GUESTID_ERR_RNDSTR_UNMATCH"));
        return;
    }
    std::string host;
    uint16_t port = 0;
    // No address: the connections fail and the time-out follows.
    if (PickRandomServerAddress(&host, &port)) {
        // Both connections go to the same host and port, and either one becoming writable is
        // enough for Update to go on.
        ConnectAccountServer(host.c_str(), port);
        ConnectLobbyServer(host.c_str(), port);
    }
    connectWait_.Start();
    state_ = kGuestConnecting;
    EnableCheckInput(false);
}

// Returns 1 for the commands it handles and 0 for others, including the ID the two edits share.
int32_t CGuestIDCreateWnd::OnCommand(int32_t id) {
    switch (id) {
        case kGuestOfficialSiteId:
            OpenWebAddress(LookupTextF("GAME_GUESTID_OFFICIALSITEURL"));
            return 1;
        case kGuestAgreeBoxId:
            nextButton_.EnableWindow(agreeBox_.GetCheck() ? 1 : 0);
            return 1;
        case kGuestNextId:
            OnNext();
            return 1;
        case kGuestExitId:
            RequestClientExit();
            return 1;
        case kGuestOkId:
            OnCheck();
            return 1;
        default:
            return 0;
    }
}

int32_t CGuestIDCreateWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kWmVScroll) {
        agreementText_.SetTopLine(agreementScroll_.position);
        return 1;
    }
    if (message == 0 && (wParam & 0xFFFF) == kEnterCommand) {
        // Enter follows the same rule as the Next button: on the first page it does nothing
        // without the tick. The key is reported as handled either way.
        if (page_ == 0 && agreeBox_.GetCheck()) {
            OnCommand(kGuestNextId);
        } else if (page_ == 1) {
            OnCommand(kGuestOkId);
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CGuestIDCreateWnd::HandOverToLogin() {
    CLoginDlg* dialog = GetLoginDlg();
    if (dialog != nullptr) {
        dialog->forceHidden = 0;
        dialog->ShowWindow(1);
        dialog->SetInputMode(1);
        // The ID and password have to be in the edits before TryAutoLogin, which is called with no
        // arguments.
        dialog->IdEdit().SetText(guestId_.c_str());
        dialog->PasswordEdit().SetText(password_.c_str());
        dialog->TryAutoLogin();
        dialog->SaveIdBox().ShowWindow(1);
        dialog->SaveIdBox().state = 1;
        dialog->SaveIdBox().RefreshImage();
    }
    // The window goes even when there is no login dialog. The object is static, so returning into
    // Update afterwards is still valid.
    Destroy();
}

// Makes one step of the request per frame, and stops early when the base dialog's Update returns
// 0.
int32_t CGuestIDCreateWnd::Update() {
    if (CCtrlDialog::Update() == 0) return 0;
    switch (state_) {
        case kGuestConnecting:
            if (IsLobbyServerWritable() || IsAccountServerWritable()) {
                state_ = kGuestConnected;
                SetConnectionLamp(0, 2);
            } else if (connectWait_.RunOut(kGuestConnectTimeoutSeconds)) {
                ShowBox(LookupTextF("GAME_SMSG_LOGIN_ERR_TIMEOUT"));
                DisconnectLobbyServer();
                DisconnectAccountServer();
                EnableCheckInput(true);
                state_ = kGuestCheckPage;
            }
            break;
        case kGuestConnected: {
            char mail[kMailUtf8Bytes] = {};
            const char16_t* text = mailEdit_.GetText();
            // An address that is missing or does not convert is sent as an empty string, so the
            // buffer is a valid string in every case.
            if (text == nullptr || WideToUtf8(text, mail, sizeof mail) == 0) mail[0] = 0;
            // The request goes to both servers, although the step before needed only one to be
            // writable.
            SendGuestIdRequest(mail);
            SendLobbyGuestIdRequest(mail);
            state_ = kGuestWaiting;
            break;
        }
        case kGuestWaiting:
            // Both connections gone: no answer can come, so the check page
            // takes input again.
            if (!IsLobbyServerConnected() && !IsAccountServerConnected()) {
                ShowBox(LookupTextF("GAME_SMSG_CONNECTERROR_SAVER"));
                EnableCheckInput(true);
                state_ = kGuestCheckPage;
            }
            break;
        case kGuestAnswered:
            HandOverToLogin();
            break;
        default:
            break;
    }
    return 1;
}

// Keeps its own copies, with null stored as empty, and leaves the window work to the next Update.
void CGuestIDCreateWnd::SetResult(const char16_t* guestId, const char16_t* password) {
    guestId_ = guestId != nullptr ? guestId : u"";
    password_ = password != nullptr ? password : u"";
    state_ = kGuestAnswered;
}

void CGuestIDCreateWnd::ResetToInput() {
    state_ = kGuestIdle;
    // Without a window there are no controls to change, so only the fields are reset for the next
    // opening.
    if (!IsCreated()) {
        page_ = 0;
        return;
    }
    // The mail address and the agreement tick are not cleared, so they are still there on the
    // first page.
    SizeToPage(0);
    ShowPage(0);
    EnableCheckInput(true);
}

void CGuestIDCreateWnd::Forget() {
    // The window is destroyed first; the ID, password and check string are then emptied, as the
    // static object would otherwise keep them.
    if (IsCreated()) Destroy();
    page_ = 0;
    state_ = kGuestIdle;
    guestId_.clear();
    password_.clear();
    check_.clear();
}

CGuestIDCreateWnd& GetGuestIdWindow() {
    static CGuestIDCreateWnd window;
    return window;
}

// Null means the window is not open; the object behind it always exists.
CGuestIDCreateWnd* GetGuestIDCreateWnd() { return GetGuestIdWindow().IsCreated() ? &GetGuestIdWindow() : nullptr; }

void OpenGuestIDCreateWnd() {
    CGuestIDCreateWnd& window = GetGuestIdWindow();
    if (window.IsCreated()) {
        // Opening twice brings the existing window forward and keeps its page and input.
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return;
    // Created at the first page's size; OnCreate then resizes it to the page that is current.
    window.Create(u"", 0x11C00000, Part(u"BASE"), desktop, kGuestIdWndId);
}
