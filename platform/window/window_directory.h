#pragma once
// The per-user place where running processes publish their windows, so that a
// second client finds the first one and asks it to come to the front.
//
// Each publishing process keeps, in a directory only its user can enter, a
// Unix socket "<pid>-<n>.sock" on which it takes activation requests and a
// list "<pid>-<n>.list" of its windows (window_list_format.h). The list is
// written after the socket listens, so an entry whose socket refuses
// connections belongs to a process that ended; searches remove such entries.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/window_list_format.h"

namespace platform {

class WindowDirectory {
public:
    // A published list and the socket of the process that wrote it.
    struct Entry {
        std::filesystem::path endpoint;
        PublishedWindowList list;
    };

    // $XDG_RUNTIME_DIR/vyr when that variable names an absolute path, else
    // /tmp/vyr-<uid>.
    static std::filesystem::path DefaultRoot();

    // Creates the directory (mode 0700) when missing. Refuses, with the reason
    // in *error, a path that is not a directory of this user closed to others.
    static std::unique_ptr<WindowDirectory> Open(const std::filesystem::path& root, std::string* error);

    ~WindowDirectory();
    WindowDirectory(const WindowDirectory&) = delete;
    WindowDirectory& operator=(const WindowDirectory&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Publishes (or replaces) this process's window list; the first call
    // opens the request socket. False with *error when that fails.
    bool Publish(const PublishedWindowList& list, std::string* error);
    // Removes this process's entry and closes its socket.
    void Withdraw();
    // Ids of the windows other processes of this user asked to bring to the
    // front since the last call. Never blocks.
    std::vector<uint32_t> TakeActivationRequests();

    // The lists of every process that still serves its socket; entries of
    // ended processes are removed, malformed lists skipped with a message on
    // standard error.
    std::vector<Entry> ReadLiveEntries();

    // Asks the process behind endpoint to bring window id to the front.
    static bool SendActivationRequest(const std::filesystem::path& endpoint, uint32_t windowId);

private:
    struct PendingRequest;

    explicit WindowDirectory(std::filesystem::path root);
    bool Listen(std::string* error);
    void AcceptWaiting();
    void ReadPending(std::vector<uint32_t>& requests);

    std::filesystem::path root_;
    std::filesystem::path socketPath_;
    std::filesystem::path listPath_;
    int listenFd_ = -1;
    std::vector<std::unique_ptr<PendingRequest>> pending_;
};

}  // namespace platform
