/*
 * Leads the player from the icon or a window action through an information notice and a warning to
 * the posting window; settings can skip the two notices. Token requests and posts run one at a
 * time on a worker thread, started through StartPostJob. The jobs leave their outcome in
 * PostJobResults, and CPostWin::Update collects it on the main thread. PostState keeps what
 * outlives a window, such as the authorisation and the account name, while the picture path is
 * dropped when the posting window closes. The windows are static objects created and destroyed in
 * place, so being open means IsCreated.
 */
#include "windows/social/post_windows.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>

#include "core/fs/settings_store.h"
#include "media/social_post.h"
#include "platform/os/thread.h"
#include "platform/text/code_page.h"
#include "platform/window/messages.h"
#include "protocol/lobby_social.h"
#include "services/device_resource_hooks.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "session/session_views.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/chat_input.h"
#include "windows/social/post_model.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr WindowParamId kPostLayout = 158;
constexpr uint32_t kPostWinStyle = 0x12C08000;
constexpr uint32_t kPostNoticeStyle = 0x10008000;
constexpr uint32_t kPostIconStyle = 0x10C00000;
constexpr int32_t kPostIconDragMargin = 16;
constexpr uint32_t kPostCheckStyle = 0x30000002;
constexpr int32_t kPostSmallFont = 1;
constexpr int32_t kPostTitleFont = 2;
constexpr int32_t kPostStaticId = 11400;
constexpr int32_t kPostLabelId = 16;
constexpr int32_t kPostBodyId = 11401;
constexpr int32_t kPostCodeId = 11402;
constexpr int32_t kPostCodeLimit = 16;
constexpr vanta::Rect kPostBodyBarPlace{248, 34, 264, 134};
constexpr int32_t kPostAnswerRelayId = kMsgBoxCtrlId;
constexpr int32_t kPostFrameImage = 3166;
constexpr int32_t kPostLineImage = 1078;
constexpr int32_t kPostIconImage = 3167;
constexpr int32_t kPostIconSide = 32;
constexpr int32_t kPostIconDefaultX = 364;
constexpr int32_t kPostIconDefaultY = 75;
constexpr uint32_t kPostNameColour = 0xFF00AA00;
constexpr uint32_t kPostTextColour = 0xFF86411F;
constexpr size_t kPostTextBytes = 1000;
constexpr size_t kPostCodeBytes = 1024;
constexpr int32_t kOptionSns = 43;
constexpr int32_t kOptionSnsInfo = 44;
constexpr int32_t kOptionSnsWarning = 45;

// ---- the worker and what its jobs leave for the main thread ----

// One job at a time on its own thread; a finished thread is joined by the
// next start or by Reap.
class PostJobWorker {
public:
    ~PostJobWorker() { thread_.Join(); }

    // Takes the job only when no other runs: a finished thread is joined first, a running one
    // makes this return false. Nothing is queued, so a refused job is lost unless the caller
    // starts it again.
    bool Start(std::function<void()> job) {
        if (thread_.Joinable()) {
            if (!Done()) return false;
            thread_.Join();
        }
        {
            // The flag goes down before the thread starts. Lowered afterwards, it could overwrite
            // the true set by a job that had already ended, and the worker would look busy for
            // good.
            std::lock_guard<std::mutex> hold(lock_);
            done_ = false;
        }
        const bool started = thread_.Start([this, job = std::move(job)] {
            // Without the catch an exception would skip the lines below that mark the job as
            // ended, and a later Start would find the worker still busy.
            try {
                job();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "posting job: %s\n", e.what());
            }
            std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
            ended_.notify_all();
        });
        if (!started) {
            std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        return started;
    }
    bool Running() const { return thread_.Joinable() && !Done(); }
    // Joins a finished job's thread.
    void Reap() {
        if (thread_.Joinable() && Done()) thread_.Join();
    }
    // Waits up to the time for a running job; true when none runs any more.
    bool WaitFor(uint32_t milliseconds) {
        if (!thread_.Joinable()) return true;
        {
            std::unique_lock<std::mutex> hold(lock_);
            ended_.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return done_; });
            // The time ran out: the thread goes on and stays joinable, and a later Start or Reap
            // joins it.
            if (!done_) return false;
        }
        thread_.Join();
        return true;
    }

private:
    bool Done() const {
        std::lock_guard<std::mutex> hold(lock_);
        return done_;
    }

    platform::Thread thread_;
    mutable std::mutex lock_;
    std::condition_variable ended_;
    bool done_ = true;
};

// Written by the jobs, read by the window's update; under its lock.
struct PostJobResults {
    // Held by the jobs while they write and by the main thread while it reads or resets. A flag
    // and the values that go with it change under one hold.
    std::mutex lock;
    bool accessGranted = false;  // a new authorisation waits to be shown
    std::u16string accountName;
    bool postFinished = false;
    bool posted = false;
    // The window generation the post was started under; ApplyJobResults takes the result only when
    // it equals the window's current one.
    uint32_t postGeneration = 0;
    bool clearWhenDone = false;  // the logout came while a job ran
};

// Shared by the windows and the openers, and by the jobs through results. The other fields are
// used on the main thread without a lock, so a job must be given copies of what it needs from
// them.
struct PostState {
    PostJobWorker worker;
    PostJobResults results;
    bool authorised = false;  // survives the window until logout
    std::u16string accountName;
    std::string picturePath;
    std::string pictureDigest;
    // The longest the main thread stands still for a running job, both when the posting window
    // closes and at logout.
    uint32_t closeWaitMs = 3000;
    WindowPlacement icon{"PostIconWin"};
};

PostState& Posting() {
    static PostState state;
    return state;
}

CPostWin& PostWindow() {
    static CPostWin window;
    return window;
}
CPostInfoWin& PostInfoWindow() {
    static CPostInfoWin window;
    return window;
}
CPostWarningWin& PostWarningWindow() {
    static CPostWarningWin window;
    return window;
}
CPostIcon& PostIconWindow() {
    static CPostIcon window;
    return window;
}

CTwitterMng& PostClient() { return GetTwitterMng(); }

// The narrow text in the client code page, cut to whole characters within the bytes.
std::string PostNarrow(const std::u16string& text, size_t maxBytes) {
    std::string narrow = platform::WideToMultiByte(platform::kCodePageAnsi, text).text;
    if (narrow.size() <= maxBytes) return narrow;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(narrow[end]) & 0xC0) == 0x80) --end;
    narrow.resize(end);
    return narrow;
}

void PostJobRequestToken() { PostClient().RequestAuthorization(); }

void PostJobAccessToken() {
    // A zero return leaves the results untouched, so the window stays unauthorised and a code can
    // be entered again.
    if (PostClient().RequestAccessToken() == 0) return;
    PostJobResults& r = Posting().results;
    std::lock_guard<std::mutex> hold(r.lock);
    // Flag and name are written under one lock, so the update cannot see a grant whose name is
    // still missing.
    r.accessGranted = true;
    r.accountName = PostClient().GetScreenName();
}

// Works from values copied at the click and touches no window. Unauthorised, it sends nothing and
// queues a log line instead. Both ways it reports finished, and posted decides whether the window
// closes.
void PostJobPost(bool authorised, const std::string& text, const std::string& picture, uint32_t generation) {
    bool posted = false;
    if (authorised) {
        posted = PostClient().PostStatus(text, picture);
    } else {
        PostClient().QueueLogText(social::Text("GAME_SNS_POSTWND_LOG0"));
    }
    PostJobResults& r = Posting().results;
    std::lock_guard<std::mutex> hold(r.lock);
    r.postFinished = true;
    r.posted = posted;
    r.postGeneration = generation;
}

// Runs the job; a logout that came meanwhile clears the client after it.
bool StartPostJob(std::function<void()> job) {
    return Posting().worker.Start([job = std::move(job)] {
        job();
        PostJobResults& r = Posting().results;
        std::lock_guard<std::mutex> hold(r.lock);
        // Looked at after the job, under the results lock: a grant the job has just written is
        // taken back together with the client's authorisation. Otherwise the next update would
        // show the old account as authorised after the logout.
        if (r.clearWhenDone) {
            PostClient().ClearAuthorisation();
            r.clearWhenDone = false;
            r.accessGranted = false;
        }
    });
}

// Turns a layout box, given as origin and size, into a rectangle moved up by the given pixels: py
// 200, cy 20 and up 45 give top 155 and bottom 175.
vanta::Rect PostBoxRect(const char16_t* part, int32_t up = 0) {
    const LayoutBox b = GetLayoutBox(kPostLayout, part);
    return vanta::Rect{b.px, b.py - up, b.px + b.cx, b.py + b.cy - up};
}

void MakePostButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                    std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void MakePostCheck(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id) {
    b.Create(kPostCheckStyle, r, parent, id);
    b.buttonType = vanta::kButtonToggle;
    b.SetImages(971, 972, 971);
    b.SetFocusAndDisabledImages(971, 971);
    b.state = 1;
    b.RefreshImage();
}

void MakePostStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                    const std::u16string& text, int32_t font) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = kPostTextColour;
}

// A static whose text wraps at its width over as many lines as its height holds.
void WrapPostStatic(vanta::CStatic& s) {
    s.multiLine = 1;
    s.mode = 5;
    s.BuildDisplayText();
}

bool PostLoginDialogOpen() { return IsLoginDialogOpen(); }

// Creates a notice or the posting window centred on the desktop, with the
// size of its layout box.
bool CreatePostDialog(CCtrlDialog& window, const char16_t* box, const char* title, uint32_t style, int32_t id) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return false;
    const LayoutBox b = GetLayoutBox(kPostLayout, box);
    // A small or empty layout box still gives a window of at least 120 by 80; the position is
    // provisional, since the window is centred once it exists.
    const vanta::Rect r{b.px, b.py, b.px + std::max(b.cx, 120), b.py + std::max(b.cy, 80)};
    if (window.Create(social::Text(title).c_str(), style, r, desktop, id) == 0) return false;
    window.CenterWindow();
    return true;
}

// Only the value 1 counts as on. For the two notice options on means that the notice is skipped;
// for kOptionSns it means that no icon is shown.
bool SettingOn(int32_t option) { return GetClientSettings().block.OptionValues[option] == 1; }

void SetSetting(int32_t option, bool on) { GetClientSettings().block.OptionValues[option] = on ? 1 : 0; }

}  // namespace

// ---- the edits ----

void CPostBodyEdit::SetHint(const std::u16string& hint) {
    // The hint is ordinary text in the edit. hintShown_ is what keeps it from being counted or
    // posted, because Body returns an empty string while it is set.
    SetText(hint.c_str());
    hintShown_ = true;
    textColour = 0xFF8C8C8C;
}

std::u16string CPostBodyEdit::Body() const {
    if (hintShown_) return {};
    const char16_t* text = GetText();
    return text ? text : u"";
}

void CPostBodyEdit::OnSetFocus(vanta::CCtrlBase* previous) {
    // The first focus removes the hint to make room for typing, and only SetHint brings one back.
    // The count does not change by this, as the hint and an empty text both count as 0.
    if (hintShown_) {
        hintShown_ = false;
        SetText(u"");
        textColour = kPostTextColour;
    }
    vanta::CEdit::OnSetFocus(previous);
}

int32_t CPINEditLine::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Return submits the code just as the button does. The key is used up even when the parent is
    // not the open posting window.
    if (key == platform::VK_RETURN) {
        if (CPostWin* window = GetPostWin(); window && parent == window) window->SubmitCodeEdit();
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

// ---- the posting window ----

CPostWin::~CPostWin() = default;

// The same static object serves each opening, so its members are set back here first. The controls
// are created before the picture and layout steps, because those move, show and enable them.
int32_t CPostWin::OnCreate() {
    vanta::SuspendAutoFocus();
    PostState& s = Posting();
    large_ = true;
    preview_.reset();
    authorisationRunning_ = false;
    remaining_ = 0;
    // No real count comes near -100000, so the next Update sees a change and sets the post button,
    // the digits and the colour.
    lastRemaining_ = -100000;
    hintShown_ = s.authorised;
    shownAuthorised_ = s.authorised;
    ++generation_;
    {
        // A finish left over from an earlier opening is dropped. accessGranted is left alone, so a
        // grant that arrived while the window was closed still reaches this one.
        std::lock_guard<std::mutex> hold(s.results.lock);
        s.results.postFinished = false;
    }
    answers.Create(0, vanta::kKindPicture, u"", 0, vanta::Rect{0, 0, 0, 0}, this, kPostAnswerRelayId);

    MakePostButton(sizeButton, this, PostBoxRect(u"BTN_SIZE"), kSizeButton, {983, 985, 984, 986, -1});
    MakePostButton(postButton, this, PostBoxRect(u"BTN_POST"), kPostButton, {3151, 3152, 3153, 3154, 3155});
    MakePostButton(cancelButton, this, PostBoxRect(u"BTN_CANCEL"), kCancelButton, {862, 864, 863, 865, -1});
    MakePostButton(pictureButton, this, PostBoxRect(u"BTN_PICT"), kPictureButton, {3147, 3148, 3149, 3147, 3150});
    pictureButton.EnableWindow(0);
    MakePostButton(codeButton, this, PostBoxRect(u"BTN_PIN"), kCodeButton, {3156, 3157, 3158, 3159, 3160});
    MakePostButton(authoriseButton, this, PostBoxRect(u"BTN_AUTH"), kAuthoriseButton, {3146, 3145, 3146, 3146, -1});
    SetAuthoriseImages();

    MakePostStatic(countStatic, this, PostBoxRect(u"STC_LEN"), kPostStaticId, u"", kPostSmallFont);
    countStatic.SetAlign(0x80);
    MakePostStatic(codeCaption, this, PostBoxRect(u"STC_PIN"), kPostStaticId, social::Text("GAME_SNS_POSTWND_PIN"),
                   kPostSmallFont);
    MakePostStatic(infoStatic, this, PostBoxRect(u"STC_INFO"), kPostStaticId, social::Text("GAME_SNS_POSTWND_INFO"),
                   kPostSmallFont);
    WrapPostStatic(infoStatic);
    MakePostStatic(nameTag, this, PostBoxRect(u"STC_NAME_TAG"), kPostLabelId, social::Text("GAME_SNS_POSTWND_NAME"),
                   kPostSmallFont);
    MakePostStatic(nameStatic, this, PostBoxRect(u"STC_NAME"), kPostLabelId, s.accountName, kPostSmallFont);
    nameStatic.textColour = kPostNameColour;
    accountName_ = s.accountName;

    body.Create(vanta::kStyleVisible | vanta::kStyleTabStop | vanta::kEditMultiLine | vanta::kEditVScroll,
                vanta::kInputAny, PostBoxRect(u"STC_EDIT"), this, kPostBodyId);
    body.SetLimitText(kPostBodyLimit);
    body.SetFont(vanta::GetTexFont(kPostSmallFont));
    body.textColour = kPostTextColour;
    social::PlaceEditBar(body, kPostBodyBarPlace);
    vanta::Rect codeRect = PostBoxRect(u"STC_EDIT_PIN");
    vanta::CCtrlBase::InflateBy4(&codeRect);
    codeEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAscii, codeRect, this, kPostCodeId);
    codeEdit.SetLimitText(kPostCodeLimit);
    codeEdit.SetFont(vanta::GetTexFont(kPostSmallFont));
    codeEdit.backMode = 0xFF000000;
    codeEdit.textColour = 0xFFFFFFFF;

    vanta::LookupUiSpriteImage(kPostFrameImage, &frameImage_);
    vanta::LookupUiSpriteImage(kPostLineImage, &lineImage_);

    if (!s.picturePath.empty()) {
        // large_ is still true here, so LoadPicture does not lay the window out by itself; the two
        // heights are read only further down.
        LoadPicture();
        large_ = false;  // the layout below turns it large
    }
    if (s.authorised) {
        body.SetHint(social::Text("GAME_SNS_POSTWND_HINT"));
    } else {
        body.SetHint(social::Text("GAME_SNS_POSTWND_NO_AUTH"));
    }
    SetCaptionFont(vanta::GetTexFont(kPostSmallFont));
    const LayoutBox base = GetLayoutBox(kPostLayout, u"BASE");
    heightLarge_ = base.cy;
    heightSmall_ = base.cy;
    GetWindowParamInt(&heightLarge_, kPostLayout, u"BASE/CODE[@KEY='cy']");
    GetWindowParamInt(&heightSmall_, kPostLayout, u"BASE/CODE[@KEY='cy_s']");
    // The argument is the opposite of large_: without a picture large_ is still true, which gives
    // the small layout; with one it was just set to false, which gives the large layout.
    ApplyLayout(!large_);
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    if (s.authorised) {
        // The focus goes to the button and not to the body, whose OnSetFocus would wipe the hint
        // at once.
        authoriseButton.SetFocus();
    } else {
        // Marks the box as the one asked on opening: cancelling it closes the posting window too,
        // while cancelling a box called up by the authorise button leaves the window open.
        warningPending_ = true;
        ShowWarningBox("GAME_SNS_POSTWND_WEB_WARNING");
    }
    SetPostWinOpen(true);
    return created;
}

void CPostWin::ShowWarningBox(const char* key) {
    warningBox_ = ShowMsgBox(nullptr, social::Text(key).c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &answers, kWarningAnswer);
}

void CPostWin::SetAuthoriseImages() {
    if (Posting().authorised) {
        authoriseButton.SetImages(3144, 3145, 3144);
        authoriseButton.SetFocusAndDisabledImages(3144, -1);
    } else {
        authoriseButton.SetImages(3146, 3145, 3146);
        authoriseButton.SetFocusAndDisabledImages(3146, -1);
    }
    authoriseButton.RefreshImage();
}

void CPostWin::MoveButton(vanta::CButton& button, const char16_t* box, int32_t up) {
    social::MoveCtrl(button, PostBoxRect(box, up));
}

void CPostWin::MoveStatic(vanta::CStatic& stat, const char16_t* box, int32_t up) {
    social::MoveCtrl(stat, PostBoxRect(box, up));
}

// Places what depends on the size and the authorisation. It reads the shared flag, so callers
// change authorised first and call this afterwards. Controls are placed from their layout boxes
// and not from where they stand, so repeated calls do not add up.
void CPostWin::ApplyLayout(bool large) {
    const bool authorised = Posting().authorised;
    const PostLayout layout = ComputePostLayout(large, authorised, heightLarge_, heightSmall_);
    large_ = large;
    body.EnableWindow(authorised ? 1 : 0);
    codeCaption.ShowWindow(authorised ? 0 : 1);
    codeButton.ShowWindow(authorised ? 0 : 1);
    codeEdit.ShowWindow(authorised ? 0 : 1);
    // Only the lower edge moves: a large height of 300 becomes 255 once the 45-pixel code row is
    // gone.
    social::MoveCtrl(*this, vanta::Rect{rect.left, rect.top, rect.right, rect.top + layout.height});
    MoveButton(pictureButton, u"BTN_PICT", layout.pictureUp);
    pictureButton.ShowWindow(layout.pictureShown ? 1 : 0);
    MoveButton(postButton, u"BTN_POST", layout.buttonsUp);
    MoveButton(cancelButton, u"BTN_CANCEL", layout.buttonsUp);
    MoveStatic(infoStatic, u"STC_INFO", layout.buttonsUp);
    if (large) {
        sizeButton.SetImages(983, 985, 984);
        sizeButton.SetFocusAndDisabledImages(986, -1);
    } else {
        sizeButton.SetImages(979, 981, 980);
        sizeButton.SetFocusAndDisabledImages(982, -1);
    }
    sizeButton.RefreshImage();
    MoveButton(sizeButton, u"BTN_SIZE", layout.pictureUp);
}

bool CPostWin::PictureAttached() const { return !Posting().picturePath.empty(); }

void CPostWin::SetPicturePath(const std::string& path) {
    // The digest is taken as soon as the path is set, so later checks compare the file with what
    // it held at that moment. This works without an open window too; OnCreate then picks the path
    // up.
    Posting().picturePath = path;
    RememberPictureHash();
}

void CPostWin::RememberPictureHash() {
    PostState& s = Posting();
    const std::optional<std::string> digest = PostPictureDigest(s.picturePath);
    // A file that cannot be read or is too large does not stay attached. With the window open this
    // goes through DropPicture, so that the preview, the picture button and the text limit follow.
    if (!digest) {
        if (CPostWin* window = GetPostWin()) {
            window->DropPicture();
        } else {
            s.picturePath.clear();
        }
        s.pictureDigest.clear();
        return;
    }
    s.pictureDigest = *digest;
}

// No picture counts as verified, so a post with text alone goes through. If the file has changed
// or can no longer be read, the picture is dropped, a log line is queued and the caller gets
// false.
bool CPostWin::VerifyPictureHash() {
    PostState& s = Posting();
    if (s.picturePath.empty()) return true;
    const std::optional<std::string> digest = PostPictureDigest(s.picturePath);
    if (digest && *digest == s.pictureDigest) return true;
    DropPicture();
    PostClient().QueueLogText(social::Text("GAME_SNS_POSTWND_LOG9"));
    return false;
}

void CPostWin::LoadPicture() {
    if (!VerifyPictureHash() || !PictureAttached()) return;
    preview_.reset();
    auto picture = std::make_unique<CTextureFile>();
    if (!picture->OpenPicture(Posting().picturePath)) {
        Posting().picturePath.clear();
    } else {
        preview_ = std::move(picture);
        if (!large_) ApplyLayout(true);
        // The edit's limit falls from 107 to 81. CountPostBody picks between the same two
        // constants, and the edit and the counter have to agree.
        body.SetLimitText(kPostBodyLimitWithPicture);
    }
    pictureButton.EnableWindow(PictureAttached() ? 1 : 0);
}

void CPostWin::DropPicture() {
    if (PictureAttached()) {
        preview_.reset();
        Posting().picturePath.clear();
        pictureButton.EnableWindow(0);
    }
    body.SetLimitText(kPostBodyLimit);
}

void CPostWin::ReleasePicture() {
    // Only the texture is given up. The path stays unless the digest check fails, so ReloadPicture
    // can read the file again afterwards.
    preview_.reset();
    VerifyPictureHash();
}

void CPostWin::ReloadPicture() {
    preview_.reset();
    if (!PictureAttached() || !VerifyPictureHash()) return;
    auto picture = std::make_unique<CTextureFile>();
    if (picture->OpenPicture(Posting().picturePath)) preview_ = std::move(picture);
}

void CPostWin::ClearAuthorisation() {
    Posting().authorised = false;
    Posting().accountName.clear();
    accountName_.clear();
    nameStatic.SetText(u"");
    PostClient().ClearAuthorisation();
}

void CPostWin::SubmitPin(const std::string& code) {
    PostClient().SetPin(code);
    StartPostJob(PostJobAccessToken);
}

void CPostWin::SubmitCodeEdit() {
    const char16_t* typed = codeEdit.GetText();
    const std::string code = PostNarrow(typed ? typed : u"", kPostCodeBytes);
    codeEdit.SetText(u"");
    SubmitPin(code);
}

void CPostWin::StartAuthorisation() {
    // The flag goes down first because SetAuthoriseImages and ApplyLayout both read it. The layout
    // then brings the code row back, and the focus moves to the code edit once it is shown.
    Posting().authorised = false;
    SetAuthoriseImages();
    Posting().accountName.clear();
    accountName_.clear();
    nameStatic.SetText(u"");
    ApplyLayout(large_);
    authorisationRunning_ = true;
    StartPostJob(PostJobRequestToken);
    codeEdit.SetFocus();
    remaining_ = 0;
    lastRemaining_ = -100000;
}

// Copies the results out under the lock and changes the controls after releasing it, so a job
// about to write is not held up by window work. A flag is lowered when its result is taken, so one
// result is applied once.
void CPostWin::ApplyJobResults() {
    PostState& s = Posting();
    bool granted = false, posted = false, finished = false;
    std::u16string name;
    {
        std::lock_guard<std::mutex> hold(s.results.lock);
        if (s.results.accessGranted) {
            granted = true;
            name = s.results.accountName;
            s.results.accessGranted = false;
        }
        // A post that outlived its window carries an older generation. Started under 4, it is
        // ignored by a window now at 6, since closing and opening each add 1.
        if (s.results.postFinished && s.results.postGeneration == generation_) {
            finished = true;
            posted = s.results.posted;
            s.results.postFinished = false;
        }
    }
    if (granted) {
        s.authorised = true;
        s.accountName = name;
        accountName_ = name;
        nameStatic.SetText(name.c_str());
        authorisationRunning_ = false;
        SetAuthoriseImages();
        ApplyLayout(large_);
        // The window's own hintShown_ records that the authorised hint was placed in this opening,
        // not that it is visible now. A second authorisation therefore leaves typed text alone.
        if (!hintShown_) {
            body.SetHint(social::Text("GAME_SNS_POSTWND_HINT"));
            hintShown_ = true;
        }
        remaining_ = 0;
        lastRemaining_ = -100000;
    }
    // A failed post leaves the window open with its text for another try. After a success the
    // close comes last, because OnClose clears state that the window uses.
    if (finished && posted) {
        SendSnsPostTime(static_cast<uint32_t>(std::time(nullptr)));
        ClosePostWin();
    }
}

int32_t CPostWin::Update() {
    const int32_t handled = CCtrlDialog::Update();
    PostState& s = Posting();
    const std::u16string text = body.Body();
    const PostCount count =
        CountPostBody(static_cast<int32_t>(text.size()), body.HintShown(), PictureAttached(), s.authorised);
    remaining_ = count.remaining;
    // The controls are touched only when the count changes. An authorisation changes the button
    // without changing the count, which is why StartAuthorisation and ApplyJobResults set
    // lastRemaining_ to -100000.
    if (remaining_ != lastRemaining_) {
        lastRemaining_ = remaining_;
        postButton.EnableWindow(count.postEnabled ? 1 : 0);
        const std::string digits = std::to_string(remaining_);
        const std::u16string shown(digits.begin(), digits.end());
        countStatic.SetText(shown.c_str());
        countStatic.textColour = count.colour;
    }
    s.worker.Reap();
    PostClient().FlushLogTexts();
    if (IsCreated()) ApplyJobResults();
    return handled;
}

void CPostWin::DrawLine(const char16_t* box, int32_t up) {
    if (!lineImage_.texture) return;
    const vanta::Rect screen = GetAbsRect();
    const LayoutBox b = GetLayoutBox(kPostLayout, box);
    const int32_t top = screen.top + b.py - up;
    vanta::DrawImageStretched(lineImage_, screen.left + 1, top, screen.right - 1, top + lineImage_.height, 1.0f,
                              0xFFFFFFFF);
}

void CPostWin::Draw() {
    CCtrlDialog::Draw();
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2)) {
        vanta::DrawClientFrameImages(this, vanta::Rect{24, 33, 249, 133}, *frames, frameColour);
    }
    // Has to stay equal to pictureUp in ComputePostLayout, or the drawn lines and the picture
    // frame part from the controls around them.
    const int32_t b = Posting().authorised ? kPostCodeRowHeight : 0;
    DrawLine(u"LINE0", 0);
    DrawLine(u"LINE1", b);
    if (!large_) return;
    DrawLine(u"LINE2", b);
    const vanta::Rect screen = GetAbsRect();
    const vanta::Rect frame = PostBoxRect(u"PICT_FRAME", b);
    if (frameImage_.texture) {
        vanta::DrawImageStretched(frameImage_, screen.left + frame.left, screen.top + frame.top,
                                  screen.left + frame.right, screen.top + frame.bottom, 1.0f, 0xFFFFFFFF);
    }
    if (preview_ && preview_->IsLoaded()) {
        ImageRecord picture{};
        picture.texture = preview_.get();
        picture.width = preview_->Width();
        picture.height = preview_->Height();
        picture.source = ImageRect{0, 0, picture.width, picture.height};
        const vanta::Rect pict = PostBoxRect(u"PICT", b);
        vanta::DrawImageStretched(picture, screen.left + pict.left, screen.top + pict.top, screen.left + pict.right,
                                  screen.top + pict.bottom, 1.0f, 0xFFFFFFFF);
    }
}

int32_t CPostWin::OnCommand(int32_t id) {
    switch (id) {
        case kSizeButton:
            ApplyLayout(!large_);
            return 1;
        case kPostButton:
            // The file is checked again right before sending. If it has changed, this click sends
            // nothing: the picture has been dropped, and the player can decide about posting
            // without it.
            if (VerifyPictureHash()) {
                const bool authorised = Posting().authorised;
                // Body and hashtag are cut to 1000 bytes each and not together, so a long body
                // cannot push the hashtag out.
                const std::string text = PostNarrow(body.Body(), kPostTextBytes) +
                                         PostNarrow(social::Text("GAME_SNS_POSTWND_HASHTAG"), kPostTextBytes);
                // Text, path and generation are copied into the job, because the window may close
                // and clear the path while the job still runs.
                const std::string picture = Posting().picturePath;
                const uint32_t generation = generation_;
                StartPostJob([authorised, text, picture, generation] {
                    PostJobPost(authorised, text, picture, generation);
                });
            }
            return 1;
        case kCancelButton:
            ClosePostWin();
            return 1;
        case kPictureButton:
            DropPicture();
            return 1;
        case kAuthoriseButton:
            warningPending_ = false;
            ShowWarningBox(Posting().authorised ? "GAME_SNS_POSTWND_WEB_WARNING2" : "GAME_SNS_POSTWND_WEB_WARNING");
            return 1;
        case kCodeButton:
            SubmitCodeEdit();
            return 1;
        default:
            break;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CPostWin::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == kDialogResultMessage && lParam == kMsgBoxCtrlId) {
        const int32_t answer = static_cast<int32_t>(wParam);
        warningBox_ = nullptr;  // answered: the box closes itself
        if (answer == kWarningAnswer) {
            warningPending_ = false;
            StartAuthorisation();
        } else if (answer == kIdCancel) {
            const bool closeNow = warningPending_;
            warningPending_ = false;
            if (closeNow) ClosePostWin();
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CPostWin::OnClose() {
    // A warning still asking goes with the window (modal, it would keep the
    // screen with no window left to take its answer).
    CloseMsgBox(std::exchange(warningBox_, nullptr));
    PostState& s = Posting();
    // Blocks the main thread for up to closeWaitMs so that a short job can still finish. A post
    // result that arrives during the wait is not applied either, because the generation changes
    // right after it.
    s.worker.WaitFor(s.closeWaitMs);
    ++generation_;  // a job still running finds no window for its result
    preview_.reset();
    s.picturePath.clear();
    s.pictureDigest.clear();
    SetPostWinOpen(false);
    CCtrlDialog::OnClose();
}

// ---- the notices ----

int32_t CPostInfoWin::OnCreate() {
    vanta::SuspendAutoFocus();
    MakePostButton(okButton, this, PostBoxRect(u"INFO_BTN_OK"), kIdOk, {857, 859, 858, 860, 861});
    MakePostCheck(checkButton, this, PostBoxRect(u"INFO_BTN_CHK"), kCheckButton);
    MakePostStatic(titleStatic, this, PostBoxRect(u"INFO_STC_TITLE"), kPostLabelId,
                   social::Text("GAME_SNS_POSTINFO_TITLE"), kPostTitleFont);
    titleStatic.SetAlign(0x20);
    MakePostStatic(textStatic, this, PostBoxRect(u"INFO_STC_TEXT"), kPostLabelId,
                   social::Text("GAME_SNS_POSTINFO_TEXT"), kPostSmallFont);
    WrapPostStatic(textStatic);
    MakePostStatic(nextStatic, this, PostBoxRect(u"INFO_STC_NEXT"), kPostLabelId,
                   social::Text("GAME_SNS_POSTINFO_NEXT"), kPostSmallFont);
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CPostInfoWin::OnOK() {
    // The setting means skip, the reverse of the check: a GetCheck of 0 stores 1 and the notice
    // stays away next time, any other value stores 0.
    SetSetting(kOptionSnsInfo, checkButton.GetCheck() == 0);
    SaveSettingsIni();
    CCtrlDialog::OnOK();
    // Depending on what the base OnOK did, the window may be gone already, so it is destroyed only
    // if it still exists. The warning opens after that.
    if (IsCreated()) Destroy();
    OpenSnsPostWarning();
}

int32_t CPostWarningWin::OnCreate() {
    vanta::SuspendAutoFocus();
    MakePostButton(okButton, this, PostBoxRect(u"WARNING_BTN_OK"), kIdOk, {3161, 3162, 3163, 3164, 3165});
    MakePostButton(cancelButton, this, PostBoxRect(u"WARNING_BTN_CANCEL"), kIdCancel, {862, 864, 863, 865, -1});
    MakePostCheck(checkButton, this, PostBoxRect(u"WARNING_BTN_CHK"), kCheckButton);
    MakePostStatic(titleStatic, this, PostBoxRect(u"WARNING_STC_TITLE"), kPostLabelId,
                   social::Text("GAME_SNS_POSTWARNING_TITLE"), kPostTitleFont);
    titleStatic.SetAlign(0x20);
    MakePostStatic(textStatic, this, PostBoxRect(u"WARNING_STC_TEXT"), kPostLabelId,
                   social::Text("GAME_SNS_POSTWARNING_TEXT"), kPostSmallFont);
    WrapPostStatic(textStatic);
    MakePostStatic(nextStatic, this, PostBoxRect(u"WARNING_STC_NEXT"), kPostLabelId,
                   social::Text("GAME_SNS_POSTWARNING_NEXT"), kPostSmallFont);
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CPostWarningWin::OnOK() {
    // Stored with the same reversed meaning as in CPostInfoWin, and read while the check box still
    // exists.
    SetSetting(kOptionSnsWarning, checkButton.GetCheck() == 0);
    SaveSettingsIni();
    CCtrlDialog::OnOK();
    if (IsCreated()) Destroy();
    OpenPostWin();
}

// ---- the icon ----

int32_t CPostIcon::OnCreate() {
    vanta::LookupUiSpriteImage(kPostIconImage, &image);
    return CCtrlDialog::OnCreate();
}

void CPostIcon::Draw() {
    if (!image.texture) return;
    const vanta::Rect screen = GetAbsRect();
    vanta::DrawImageAt(image, screen.left, screen.top, 1.0f, 0xFFFFFFFF);
}

int32_t CPostIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // With the posting window open, a double click is passed on like any other mouse message. The
    // result is 1 in both cases, so the icon reports each message as handled.
    if (message == platform::WM_LBUTTONDBLCLK && !GetPostWin()) {
        OpenSnsPostFlow();
        return 1;
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

void CPostIcon::OnClose() {
    PostState& s = Posting();
    // The place is taken from rect before the base class closes the window, and OpenPostIconWnd
    // uses it for the next opening.
    s.icon.Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenSnsPostFlow() {
    // The step is worked out anew on each call. With only the information notice skipped and the
    // warning already open, the step is WarningWindow, and OpenSnsPostWarning then activates the
    // open window.
    const PostFlowStep step =
        FirstPostFlowStep(SettingOn(kOptionSnsInfo), SettingOn(kOptionSnsWarning), GetPostWarningWin() != nullptr);
    switch (step) {
        case PostFlowStep::Nothing:
            return;
        case PostFlowStep::WarningWindow:
            OpenSnsPostWarning();
            return;
        case PostFlowStep::PostWindow:
            OpenPostWin();
            return;
        case PostFlowStep::InfoWindow:
            break;
    }
    if (PostLoginDialogOpen()) return;
    CPostInfoWin& window = PostInfoWindow();
    // There is one static object for the notice, so a window that is already open is brought
    // forward and not created again.
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreatePostDialog(window, u"INFO_WND", "GAME_SNS_POSTINFO_TITLE", kPostNoticeStyle, CPostInfoWin::kWindowId);
}

void OpenSnsPostWarning() {
    // The setting is asked here as well, because the OK of the information notice comes straight
    // to this function without passing FirstPostFlowStep.
    if (SettingOn(kOptionSnsWarning)) {
        OpenPostWin();
        return;
    }
    if (PostLoginDialogOpen()) return;
    CPostWarningWin& window = PostWarningWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreatePostDialog(window, u"WARNING_WND", "GAME_SNS_POSTWARNING_TITLE", kPostNoticeStyle,
                     CPostWarningWin::kWindowId);
}

void OpenPostWin() {
    if (PostLoginDialogOpen()) return;
    CPostWin& window = PostWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreatePostDialog(window, u"BASE", "GAME_SNS_POSTWND_TITLE", kPostWinStyle, CPostWin::kWindowId);
}

void OpenPostIconWnd() {
    PostState& s = Posting();
    s.icon.Read(kPostIconDefaultX, kPostIconDefaultY);
    CPostIcon& icon = PostIconWindow();
    if (icon.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    if (icon.Create(u"", kPostIconStyle,
                    s.icon.OpenRect(kPostIconDefaultX, kPostIconDefaultY, kPostIconSide, kPostIconSide), desktop,
                    CPostIcon::kWindowId)) {
        s.icon.Track(&icon);
        // The caption strip reaches over the whole icon: a press anywhere
        // moves it, and only a double click reaches its mouse handler.
        icon.captionOffset = kPostIconDragMargin;
    }
}

void ClosePostIconWnd() {
    if (PostIconWindow().IsCreated()) PostIconWindow().Destroy();
}
void ClosePostInfoWin() {
    if (PostInfoWindow().IsCreated()) PostInfoWindow().Destroy();
}
void ClosePostWarningWin() {
    if (PostWarningWindow().IsCreated()) PostWarningWindow().Destroy();
}
void ClosePostWin() {
    if (PostWindow().IsCreated()) PostWindow().Destroy();
}

// Null means closed: the static object lives on, but its controls exist only while the window is
// created.
CPostWin* GetPostWin() { return PostWindow().IsCreated() ? &PostWindow() : nullptr; }
CPostInfoWin* GetPostInfoWin() { return PostInfoWindow().IsCreated() ? &PostInfoWindow() : nullptr; }
CPostWarningWin* GetPostWarningWin() { return PostWarningWindow().IsCreated() ? &PostWarningWindow() : nullptr; }
CPostIcon* GetPostIcon() { return PostIconWindow().IsCreated() ? &PostIconWindow() : nullptr; }

// Ends the authorisation at logout. The shared flag and name go at once; the client is cleared
// only after the wait for a running job, so that it is not emptied while that job uses it.
void ForgetSnsAuthorisation() {
    PostState& s = Posting();
    s.authorised = false;
    s.accountName.clear();
    if (CPostWin* window = GetPostWin()) {
        window->nameStatic.SetText(u"");
    }
    if (s.worker.WaitFor(s.closeWaitMs)) {
        PostClient().ClearAuthorisation();
        std::lock_guard<std::mutex> hold(s.results.lock);
        // A grant that the finished job wrote but no update has collected would otherwise
        // authorise the window again.
        s.results.accessGranted = false;
    } else {
        std::lock_guard<std::mutex> hold(s.results.lock);
        s.results.clearWhenDone = true;  // the running job clears the client when it ends
        s.results.accessGranted = false;
    }
}

bool IsSnsAuthorised() { return Posting().authorised; }
bool IsPostJobRunning() { return Posting().worker.Running(); }
void SetPostJobCloseWait(uint32_t milliseconds) { Posting().closeWaitMs = milliseconds; }

void ApplyPostIconOption(bool inGame) {
    // With the option on, the icon is closed whether or not the player is in the game; with it
    // off, the icon opens only in the game.
    if (SettingOn(kOptionSns)) {
        ClosePostIconWnd();
    } else if (inGame) {
        OpenPostIconWnd();
    }
}

void RegisterPostWindows() {
    GameWindowEntry entry;
    entry.name = "PostWin";
    entry.close = [] {
        ClosePostWin();
        ClosePostInfoWin();
        ClosePostWarningWin();
        ClosePostIconWnd();
    };
    // The icon is left out: it is closed with the others, but it does not make this entry count as
    // open.
    entry.isOpen = [] { return GetPostWin() || GetPostInfoWin() || GetPostWarningWin(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 8;
    entry.logoutReset = ForgetSnsAuthorisation;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenPostIconWnd", [] {
        if (!SettingOn(kOptionSns)) OpenPostIconWnd();
    });
    RegisterWindowAction("ClosePostIconWnd", ClosePostIconWnd);
    RegisterWindowAction("OpenSnsPostFlow", OpenSnsPostFlow);
    // A device reset takes the preview away; the picture comes back only
    // while the file is still the one that was shot.
    SetDeviceResourceHooks(DeviceResourceOwner::kPostWin,
                           {[] {
                                if (CPostWin* window = GetPostWin()) window->ReleasePicture();
                            },
                            [] {
                                if (CPostWin* window = GetPostWin()) window->ReloadPicture();
                            }});
}
