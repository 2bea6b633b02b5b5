#pragma once
// Opening a web page in the user's own browser (the role of ShellExecute on
// a URL). Only http and https addresses are opened: a file path, a network
// share or any other scheme is refused. The opener is replaceable so tests
// can see what would have been opened.
#include <string>
#include <string_view>

namespace platform::web {

// True for "http://" or "https://" followed by a host, without control
// characters.
bool IsWebAddress(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Starts the browser on the address; false when it could not be started.
    virtual bool Open(const std::string& url) = 0;
};

// Runs "xdg-open <url>" as a child process (no shell is involved).
class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

UrlOpener& GetUrlOpener();
// Installs an opener (nullptr restores the system one); the caller keeps it alive.
void SetUrlOpener(UrlOpener* opener);

class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(UrlOpener& opener) { SetUrlOpener(&opener); }
    ~ScopedUrlOpener() { SetUrlOpener(nullptr); }
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;
};

// Checks the address and hands it to the opener; false when refused or not opened.
bool OpenWebPage(const std::string& url);

}  // namespace platform::web
