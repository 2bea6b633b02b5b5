/*
 * Lets processes of one user find each other's windows and ask for one to be activated, by way of
 * a private directory. Publish opens a Unix socket on first use and writes the window list beside
 * it under the same stem. Another process calls ReadLiveEntries, which connects to each socket to
 * tell running owners from ended ones, and passes an entry's endpoint to SendActivationRequest.
 * The owner collects the requested ids with TakeActivationRequests, which does not block and so
 * has to be called repeatedly. Withdraw removes both files and closes the socket.
 */
#include "platform/window/window_directory.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/os/clock.h"

namespace platform {
namespace {

// An activation request: the magic and the window id, little-endian.
constexpr char kRequestMagic[4] = {'V', 'Y', 'R', 'A'};
constexpr size_t kRequestSize = 8;
// A connection that has not delivered its request by then is dropped.
constexpr uint32_t kRequestTimeoutMs = 2000;
constexpr size_t kMaxPendingRequests = 16;

// Owns one descriptor and closes it at the end of its scope, which covers the early returns below.
// A negative value means none, and Release hands the descriptor over without closing it.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Returns false when the path and its terminating zero do not fit in sun_path. Linux has 108 bytes
// there, so 107 characters is the longest path.
bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Connects to a published socket: the connected descriptor, or -1 with errno.
int ConnectTo(const std::filesystem::path& endpoint) {
    sockaddr_un address;
    if (!FillAddress(endpoint, address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Non-blocking, so a process that stopped taking connections (its
    // backlog full) cannot hold the caller up.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0) return -1;
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) return -1;
    return fd.Release();
}

// The kernel supplies the peer's credentials, so nothing in the request itself is consulted. A
// failed query counts as another user.
bool PeerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::geteuid();
}

// Keeps several directories of one process apart, as they share a pid: 4321-1, then 4321-2.
uint32_t NextInstanceNumber() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

// Reads errno, so it must run before any call that could change it.
std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// A member's type is local to this file; GCC flags that when the file is
// compiled as part of a combined (unity) source.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif
// One accepted connection whose eight bytes may arrive in pieces. The count of bytes received so
// far says where the next read continues, and the start time limits how long it may take.
struct WindowDirectory::PendingRequest {
    UniqueFd fd;
    uint32_t since = 0;
    size_t received = 0;
    unsigned char bytes[kRequestSize] = {};

    PendingRequest(int descriptor, uint32_t now) : fd(descriptor), since(now) {}
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A relative or unset XDG_RUNTIME_DIR is ignored. The fallback carries the user id, such as
// /tmp/vyr-1000, so users do not share a directory.
std::filesystem::path WindowDirectory::DefaultRoot() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::filesystem::path(runtime) / "vyr";
    return std::filesystem::path("/tmp") / ("vyr-" + std::to_string(::geteuid()));
}

std::unique_ptr<WindowDirectory> WindowDirectory::Open(const std::filesystem::path& root, std::string* error) {
    // An existing directory is fine, since the user's processes share it, but it has to pass the
    // same checks as a new one.
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = ErrnoText(("cannot create " + root.string()).c_str());
        return nullptr;
    }
    struct stat info{};
    // lstat does not follow a symbolic link, so a link in place of the directory fails the
    // directory test below.
    if (::lstat(root.c_str(), &info) != 0) {
        if (error) *error = ErrnoText(("cannot examine " + root.string()).c_str());
        return nullptr;
    }
    // The mask 077 covers all group and other permissions: mode 0700 passes, 0755 is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        if (error) *error = root.string() + " is not a private directory of this user";
        return nullptr;
    }
    return std::unique_ptr<WindowDirectory>(new WindowDirectory(root));
}

WindowDirectory::WindowDirectory(std::filesystem::path root) : root_(std::move(root)) {}

WindowDirectory::~WindowDirectory() { Withdraw(); }

// Sets listenFd_ only once every step has succeeded, so a negative value there means not listening
// for the other methods. Each attempt takes a new instance number and with it new file names.
bool WindowDirectory::Listen(std::string* error) {
    const std::string stem = std::to_string(::getpid()) + "-" + std::to_string(NextInstanceNumber());
    socketPath_ = root_ / (stem + ".sock");
    listPath_ = root_ / (stem + ".list");
    sockaddr_un address;
    if (!FillAddress(socketPath_, address)) {
        if (error) *error = "socket path too long: " + socketPath_.string();
        return false;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0) {
        if (error) *error = ErrnoText("socket");
        return false;
    }
    ::unlink(socketPath_.c_str());  // a leftover of an earlier process with our pid
    // The mode is narrowed before listen, because no one can connect until then.
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(fd.Get(), 8) != 0) {
        // The text is built before unlink, which may overwrite errno.
        if (error) *error = ErrnoText(("cannot listen on " + socketPath_.string()).c_str());
        ::unlink(socketPath_.c_str());
        return false;
    }
    listenFd_ = fd.Release();
    return true;
}

// The socket is opened before the list appears, because ReadLiveEntries deletes a list whose
// socket is absent or refuses connections.
bool WindowDirectory::Publish(const PublishedWindowList& list, std::string* error) {
    if (listenFd_ < 0 && !Listen(error)) return false;
    // Written beside the final name and renamed, so readers never see half a list.
    std::filesystem::path temporary = listPath_;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << FormatWindowList(list);
        // Buffered output may fail only when it is written out, so the flush is what shows a full
        // disk.
        if (!out.flush()) {
            if (error) *error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, listPath_, ec);
    if (ec) {
        if (error) *error = "cannot write " + listPath_.string() + ": " + ec.message();
        // This overwrites ec, so the message above has to be built first.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Does nothing to the files when not listening, so the destructor may follow an explicit call.
void WindowDirectory::Withdraw() {
    pending_.clear();
    if (listenFd_ < 0) return;
    ::unlink(listPath_.c_str());
    ::unlink(socketPath_.c_str());
    ::close(listenFd_);
    // Lets a later Publish start listening again.
    listenFd_ = -1;
}

void WindowDirectory::AcceptWaiting() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // nothing waiting (or a transient error): try again next time
        // Takes ownership at once, so skipping a peer of another user also closes its connection.
        UniqueFd connection(fd);
        if (!PeerIsThisUser(fd)) continue;
        // With 16 connections waiting, the oldest gives way to the new one.
        if (pending_.size() >= kMaxPendingRequests) pending_.erase(pending_.begin());
        pending_.push_back(std::make_unique<PendingRequest>(connection.Release(), TimeGetTime()));
    }
}

// Reads what each connection has delivered and keeps the unfinished ones for the next call.
// Erasing an entry closes its descriptor.
void WindowDirectory::ReadPending(std::vector<uint32_t>& requests) {
    const uint32_t now = TimeGetTime();
    for (auto it = pending_.begin(); it != pending_.end();) {
        PendingRequest& request = **it;
        bool done = false;
        for (;;) {
            const ssize_t n = ::recv(request.fd.Get(), request.bytes + request.received,
                                     kRequestSize - request.received, 0);
            if (n > 0) {
                request.received += static_cast<size_t>(n);
                // After 5 bytes, for example, the next recv asks for the remaining 3.
                if (request.received < kRequestSize) continue;
                // A complete request with another magic is dropped without an answer.
                if (std::memcmp(request.bytes, kRequestMagic, sizeof(kRequestMagic)) == 0) {
                    // The bytes 2, 1, 0, 0 give 2 + 1 * 256 = 258. The id is not compared with the
                    // published list here.
                    requests.push_back(uint32_t{request.bytes[4]} | uint32_t{request.bytes[5]} << 8 |
                                       uint32_t{request.bytes[6]} << 16 | uint32_t{request.bytes[7]} << 24);
                }
                done = true;
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                done = true;  // closed early or failed: nothing to do
            } else if (errno == EINTR) {
                continue;
            } else {
                // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x700
                // is 2048 ms, past the limit.
                done = now - request.since >= kRequestTimeoutMs;
            }
            break;
        }
        it = done ? pending_.erase(it) : it + 1;
    }
}

std::vector<uint32_t> WindowDirectory::TakeActivationRequests() {
    std::vector<uint32_t> requests;
    if (listenFd_ < 0) return requests;
    AcceptWaiting();
    ReadPending(requests);
    return requests;
}

namespace {

// True when the file name begins with "<pid>-" of a process that no longer exists.
bool LeftByEndedProcess(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const size_t dash = name.find('-');
    // The largest accepted pid has ten digits, and this bound also keeps the sum below from
    // overflowing.
    if (dash == std::string::npos || dash == 0 || dash > 10) return false;
    long long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        pid = pid * 10 + (name[i] - '0');
    }
    // Zero must not reach kill, where it would mean the caller's process group.
    if (pid <= 0 || pid > INT32_MAX) return false;
    // Signal 0 only tests for existence. A process of another user fails with EPERM and so counts
    // as running.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

// Reading also tidies up: files of ended processes are removed on the way. A directory that cannot
// be opened gives an empty result.
std::vector<WindowDirectory::Entry> WindowDirectory::ReadLiveEntries() {
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(root_, ec)) {
        const std::filesystem::path& listPath = item.path();
        // A temporary list ends in .list.tmp, so its extension is .tmp and it is not read as a
        // list.
        if (listPath.extension() != ".list" || !item.is_regular_file(ec)) {
            // Sockets and half-written lists of processes that ended before
            // their list was complete.
            if (listPath.extension() != ".list" && LeftByEndedProcess(listPath)) {
                std::filesystem::remove(listPath, ec);
            }
            continue;
        }
        std::filesystem::path endpoint = listPath;
        endpoint.replace_extension(".sock");

        // The connection is only a probe and is closed unused. The owner's ReadPending sees the
        // end of the stream and drops it.
        const int probe = ConnectTo(endpoint);
        if (probe < 0) {
            // Other errors, such as a full backlog, leave the files alone because the owner may
            // still be running.
            if (errno == ECONNREFUSED || errno == ENOENT) {
                // Nobody serves this entry any more: the process ended.
                std::filesystem::remove(listPath, ec);
                std::filesystem::remove(endpoint, ec);
            }
            continue;
        }
        ::close(probe);

        std::ifstream in(listPath, std::ios::binary);
        // One byte more than the limit, so an oversized file arrives as too long instead of
        // passing for a list that ends exactly there.
        std::string text(kMaxWindowListBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        std::string error;
        auto list = ParseWindowList(text, &error);
        if (!list) {
            std::fprintf(stderr, "window directory: %s: %s\n", listPath.c_str(), error.c_str());
            // The files stay, since their owner still answers and may publish again.
            continue;
        }
        entries.push_back(Entry{std::move(endpoint), std::move(*list)});
    }
    return entries;
}

// True means that all eight bytes were handed to the socket, not that the window was activated.
bool WindowDirectory::SendActivationRequest(const std::filesystem::path& endpoint, uint32_t windowId) {
    UniqueFd fd(ConnectTo(endpoint));
    if (fd.Get() < 0) return false;
    unsigned char request[kRequestSize];
    std::memcpy(request, kRequestMagic, sizeof(kRequestMagic));
    // Lowest byte first, whatever the byte order of the machine, to match how ReadPending puts the
    // id together.
    for (int i = 0; i < 4; ++i) request[4 + i] = static_cast<unsigned char>(windowId >> (8 * i));
    // MSG_NOSIGNAL turns a connection the peer has closed into an error return; otherwise SIGPIPE
    // could end the process.
    return ::send(fd.Get(), request, sizeof(request), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(request));
}

}  // namespace platform
