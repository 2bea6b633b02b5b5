#pragma once
// Opening a web address in the user's browser. Only http and https addresses
// are opened through OpenWebPage: a file path, a network share or any other
// scheme is refused. The default backend hands the address to the desktop's
// opener program ("xdg-open") as one argument, without a shell; the recording
// backend keeps the addresses for tests.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlOpenerBackend {
public:
    virtual ~UrlOpenerBackend() = default;
    // True when the opener was started.
    virtual bool Open(std::string_view url) = 0;
};

class DesktopUrlOpener final : public UrlOpenerBackend {
public:
    bool Open(std::string_view url) override;
};

class RecordingUrlOpener final : public UrlOpenerBackend {
public:
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// True for "http://" or "https://" (in any case) followed by a host, without
// spaces or control characters.
bool IsWebAddress(std::string_view url);

// Opens the address through the installed backend.
bool OpenUrl(std::string_view url);
// Checks the address and opens it; false when refused or not opened.
bool OpenWebPage(std::string_view url);
// Installs a backend (nullptr restores the desktop opener). The caller keeps
// ownership and keeps it alive while installed.
void SetUrlOpenerBackend(UrlOpenerBackend* backend);

// Installs a backend for its lifetime.
class ScopedUrlOpenerBackend {
public:
    explicit ScopedUrlOpenerBackend(UrlOpenerBackend& backend) { SetUrlOpenerBackend(&backend); }
    ~ScopedUrlOpenerBackend() { SetUrlOpenerBackend(nullptr); }
    ScopedUrlOpenerBackend(const ScopedUrlOpenerBackend&) = delete;
    ScopedUrlOpenerBackend& operator=(const ScopedUrlOpenerBackend&) = delete;
};

}  // namespace platform
