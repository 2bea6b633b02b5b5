/*
 * Checks that an address is a plain web address and hands it to the installed opener, by default
 * one that runs xdg-open and waits for its exit code. OpenWebPage joins the two steps; an opener
 * called directly gets no check.
 */
#include "platform/web/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>

extern char** environ;

namespace platform::web {

namespace {

// Null stands for the system opener.
std::atomic<UrlOpener*> g_opener{nullptr};

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest[0] == '/' || rest[0] == '\\') return false;
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool SystemUrlOpener::Open(const std::string& url) {
    // The address is one argument of the program, never read by a shell; it
    // starts with "http", so it cannot pass for an option.
    char program[] = "xdg-open";
    // The argument list takes writable strings, so the address is copied.
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // Blocks until xdg-open ends, which also reaps the child; only a normal exit with code 0
    // counts as opened.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

UrlOpener& GetUrlOpener() {
    static SystemUrlOpener system;
    UrlOpener* opener = g_opener.load();
    return opener ? *opener : system;
}

void SetUrlOpener(UrlOpener* opener) { g_opener = opener; }

bool OpenWebPage(const std::string& url) { return IsWebAddress(url) && GetUrlOpener().Open(url); }

}  // namespace platform::web
