/*
 * Runs a web page view for the game: Create makes the view object, the first Navigate or
 * NavigatePost gives it a window, and NavigateTo works only once that window exists. The view's
 * events come back through CBrowserCore, which remembers the last status and forwards to the
 * browser's virtual hooks. The shop browser overrides one hook to turn a link into a try-on
 * request.
 */
#include "media/browser.h"

#include <cstddef>

#include "data/item_container.h"
#include "platform/window/window_system.h"
#include "services/util/text_number.h"
#include "game/try_on.h"

namespace {

constexpr char kFormHeaders[] = "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr int32_t kTryOnBesideBrowser = 4;

}  // namespace

void CBrowserCore::OnBeforeNavigate2(const std::string& url, const std::string& postData, const std::string& headers,
                                     bool* cancel) {
    owner_->OnBeforeNavigate2(url, postData, headers, cancel);
}

// The event carries no status, so the remembered one is added: 200 unless an error was reported
// since the last ResetStatus.
void CBrowserCore::OnDocumentComplete(const std::string& url) { owner_->OnDocumentComplete(lastStatus_, url); }

void CBrowserCore::OnWindowClosing() { owner_->OnWindowClosing(); }

void CBrowserCore::OnNavigateError(int32_t status) {
    lastStatus_ = status;
    owner_->OnNavigateError(status);
}

void CBrowserCore::OnDestroy() { owner_->OnDestroy(); }

// The view holds a pointer to core_, so it is closed before the members go. The derived part is
// already gone, so events raised now reach CBrowser's empty hooks.
CBrowser::~CBrowser() { CBrowser::Destroy(); }

int32_t CBrowser::Create() {
    view_ = platform::web::CreateBrowserView(&core_);
    return view_ ? kOk : kOutOfMemory;
}

void CBrowser::Destroy() {
    if (view_) view_->Close();
    view_.reset();
}

int32_t CBrowser::Open(platform::WindowHandle parent, const std::string& url, const std::string& postData,
                       const std::string& headers) {
    if (!view_) return kNoWindow;
    // The parent matters only until the window exists; later calls reuse that window and ignore
    // the argument.
    if (!view_->IsCreated()) {
        if (!view_->Create(parent)) return kOk;  // quietly: the page stays empty
        parent_ = parent;
        UpdatePosition();
    }
    OnBeforeNavigate(url, postData, headers);
    // Reset before navigating, so an error reported by this navigation is not overwritten.
    core_.ResetStatus();
    view_->Navigate(url, postData, headers);
    return kOk;
}

int32_t CBrowser::Navigate(platform::WindowHandle parent, const std::string& url) { return Open(parent, url, {}, {}); }

int32_t CBrowser::NavigatePost(platform::WindowHandle parent, const std::string& url, const std::string& postData) {
    return Open(parent, url, postData, kFormHeaders);
}

int32_t CBrowser::NavigateTo(const std::string& url) {
    if (!IsOpen()) return kNoWindow;
    OnBeforeNavigate(url, {}, {});
    core_.ResetStatus();
    view_->Navigate(url, {}, {});
    return kOk;
}

void CBrowser::Close() {
    if (IsOpen()) view_->Close();
}

bool CBrowser::IsOpen() const { return view_ && view_->IsCreated(); }

void CBrowser::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    UpdatePosition();
}

// The stored rectangle is relative to the parent's client area, the view's is in screen
// coordinates with right and bottom edges: x 10 and width 300 in a client area starting at screen
// x 100 give 110 to 410. While closed, nothing moves; Open applies the rectangle later.
void CBrowser::UpdatePosition() {
    if (!IsOpen()) return;
    platform::Point origin{x_, y_};
    platform::GetWindowSystem().ClientToScreen(parent_, origin);
    view_->SetRect({origin.x, origin.y, origin.x + width_, origin.y + height_});
}

int32_t CCustomBrowser::Init(int32_t) { return Create() == kOk ? 0 : -1; }

void CCustomBrowser::ShowWindow(bool visible) {
    if (GetView()) GetView()->Show(visible);
}

bool ShopPreviewItemId(const std::string& url, int32_t* itemId) {
    const size_t hash = url.rfind('#');
    if (hash == std::string::npos) return false;
    const std::u16string anchor(url.begin() + static_cast<std::ptrdiff_t>(hash) + 1, url.end());
    *itemId = TextToInt(anchor);
    return true;
}

void CShopBrowser::OnBeforeNavigate2(const std::string& url, const std::string&, const std::string&, bool* cancel) {
    // "page#1234" asks for a preview of item 1234 and stays on the page.
    int32_t itemId = 0;
    if (!ShopPreviewItemId(url, &itemId)) return;
    *cancel = true;
    // The navigation is already cancelled here, so an unknown item id leaves the page as it is and
    // opens nothing.
    if (CItemContainer::Instance().Find(itemId)) RequestTryOnWindow(kTryOnBesideBrowser, itemId);
}

std::unique_ptr<CCustomBrowser> CreateBrowser(int32_t kind) {
    if (kind == 1) return std::make_unique<CShopBrowser>();
    return std::make_unique<CCustomBrowser>();
}
