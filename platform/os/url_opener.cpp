/*
 * Decides whether an address is a web page and hands it to the current backend, by default one
 * that starts the desktop's opener. OpenWebPage checks first and then opens, while OpenUrl passes
 * on what it is given.
 */
#include "platform/os/url_opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Not owned; null selects the desktop opener.
UrlOpenerBackend* g_backend = nullptr;

UrlOpenerBackend& Backend() {
    static DesktopUrlOpener desktop;
    return g_backend ? *g_backend : desktop;
}

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // The length is tested first, so url[rest] is read only when it exists.
    if (url.size() == rest || url[rest] == '/' || url[rest] == '\\') return false;  // no host
    for (char c : url) {
        // The cast keeps UTF-8 bytes from 80 up out of this test; as negative chars they would
        // compare below 20.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool DesktopUrlOpener::Open(std::string_view url) {
    std::string program = "xdg-open";
    std::string argument(url);
    // The address is one argument of its own and no shell is involved, so characters such as &
    // have no special effect.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number, not -1. Success means that the program started, not that a page was
    // shown.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return false;
    }
    // The opener may run as long as the browser does: it is reaped beside
    // the client instead of holding up the caller.
    std::thread([pid] {
        int status = 0;
        // Collects the exit status, without which the ended child would remain as a zombie.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool OpenUrl(std::string_view url) { return Backend().Open(url); }

bool OpenWebPage(std::string_view url) { return IsWebAddress(url) && OpenUrl(url); }

// The backend must stay alive until it is replaced or reset with null.
void SetUrlOpenerBackend(UrlOpenerBackend* backend) { g_backend = backend; }

}  // namespace platform
