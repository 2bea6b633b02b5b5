#pragma once
// The in-game web page: a browser object owning a page view over the main
// window and the event sink that turns the view's events into the browser's
// hooks. The shop browser turns links "page#item-id" into a try-on preview.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/web/browser_view.h"

class CBrowser;

// Receives the view's events and passes them to its browser.
class CBrowserCore final : public platform::web::BrowserEvents {
public:
    explicit CBrowserCore(CBrowser* owner) : owner_(owner) {}

    void OnBeforeNavigate2(const std::string& url, const std::string& postData, const std::string& headers,
                           bool* cancel) override;
    void OnDocumentComplete(const std::string& url) override;
    void OnWindowClosing() override;
    void OnNavigateError(int32_t status) override;
    void OnDestroy() override;

    // 200 before each navigation, a failed navigation's status after it.
    int32_t GetLastStatus() const { return lastStatus_; }
    void ResetStatus() { lastStatus_ = 200; }

private:
    CBrowser* owner_;
    int32_t lastStatus_ = 200;
};

class CBrowser {
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x80100000u);
    static constexpr int32_t kNoWindow = static_cast<int32_t>(0x80000005u);

    CBrowser() : core_(this) {}
    virtual ~CBrowser();
    CBrowser(const CBrowser&) = delete;
    CBrowser& operator=(const CBrowser&) = delete;

    virtual int32_t Create();
    virtual void Destroy();
    virtual int32_t Navigate(platform::WindowHandle parent, const std::string& url);
    virtual int32_t NavigatePost(platform::WindowHandle parent, const std::string& url, const std::string& postData);
    virtual void Close();
    virtual bool IsOpen() const;
    virtual int32_t NavigateTo(const std::string& url);
    virtual void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void UpdatePosition();
    platform::web::BrowserView* GetView() const { return view_.get(); }
    // Whether the page's own window is the active window.
    bool IsViewActive() const { return view_ != nullptr && view_->IsActive(); }
    int32_t GetLastStatus() const { return core_.GetLastStatus(); }

    // Hooks of the view's events; they do nothing here.
    virtual void OnBeforeNavigate(const std::string&, const std::string&, const std::string&) {}
    virtual void OnDocumentComplete(int32_t, const std::string&) {}
    virtual void OnWindowClosing() {}
    virtual void OnDestroy() {}
    virtual void OnNavigateError(int32_t) {}
    virtual void OnBeforeNavigate2(const std::string&, const std::string&, const std::string&, bool*) {}

private:
    int32_t Open(platform::WindowHandle parent, const std::string& url, const std::string& postData,
                 const std::string& headers);

    CBrowserCore core_;
    std::unique_ptr<platform::web::BrowserView> view_;
    platform::WindowHandle parent_;
    int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

class CCustomBrowser : public CBrowser {
public:
    // Makes the browser object; -1 when that fails.
    int32_t Init(int32_t unused);
    void ShowWindow(bool visible);
};

// The item a shop page's address asks to preview: "page#1234" names item
// 1234 (the leading decimal after the last "#", held within 32 bits). False
// for an address without "#", which is followed as usual.
bool ShopPreviewItemId(const std::string& url, int32_t* itemId);

class CShopBrowser : public CCustomBrowser {
public:
    void OnBeforeNavigate2(const std::string& url, const std::string& postData, const std::string& headers,
                           bool* cancel) override;
};

// The web-page window's factory: kind 1 is the item shop.
std::unique_ptr<CCustomBrowser> CreateBrowser(int32_t kind);
