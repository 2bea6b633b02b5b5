#pragma once
// Opening a web address in the user's browser. The default backend hands the
// address to the desktop's opener program ("xdg-open") as one argument,
// without a shell; the recording backend keeps the addresses for tests.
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

// Opens the address through the installed backend.
bool OpenUrl(std::string_view url);
// Installs a backend (nullptr restores the desktop opener). The caller keeps
// ownership and keeps it alive while installed.
void SetUrlOpenerBackend(UrlOpenerBackend* backend);

}  // namespace platform
