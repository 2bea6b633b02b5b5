/*
 * Wraps the BSD socket calls so that callers see plain handles, four address bytes and host-order
 * ports. Failures surface through errno, which must be read before another call overwrites it.
 * Readiness comes in two forms that share the same flag translation: Poll builds its descriptor
 * array anew from the caller's entries, while PollSet keeps one array between waits. With PollSet,
 * slots are added first, then Wait fills in the results, and Ready reads them until the next wait.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::net {

namespace {

// Maps an option to the level and name that setsockopt and getsockopt expect. A value outside the
// enum gives false, which both callers turn into EINVAL.
bool OptionName(SocketOption option, int* level, int* name) {
    switch (option) {
        case SocketOption::KeepAlive: *level = SOL_SOCKET; *name = SO_KEEPALIVE; return true;
        case SocketOption::ReuseAddress: *level = SOL_SOCKET; *name = SO_REUSEADDR; return true;
        case SocketOption::NoDelay: *level = IPPROTO_TCP; *name = TCP_NODELAY; return true;
        case SocketOption::SendBuffer: *level = SOL_SOCKET; *name = SO_SNDBUF; return true;
        case SocketOption::SendLowWater: *level = SOL_SOCKET; *name = SO_SNDLOWAT; return true;
    }
    return false;
}

sockaddr_in MakeAddress(const uint8_t* addr, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (addr != nullptr) {
        // The bytes are already in network order, so they are copied without a swap; only the port
        // needs htons.
        std::memcpy(&sa.sin_addr.s_addr, addr, 4);
    } else {
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    return sa;
}

// The reverse of MakeAddress; either output may be null when the caller has no use for it.
void SplitAddress(const sockaddr_in& sa, uint8_t* addr, uint16_t* port) {
    if (addr != nullptr) std::memcpy(addr, &sa.sin_addr.s_addr, 4);
    if (port != nullptr) *port = ntohs(sa.sin_port);
}

}  // namespace

int LastError() { return errno; }

const char* ErrorText(int error) { return std::strerror(error); }

// EINPROGRESS is what connect reports on a non-blocking socket while the handshake is still
// running.
bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS; }

bool IsInterrupted(int error) { return error == EINTR; }

// The close-on-exec flag is set in the same call, so a program started from another thread cannot
// inherit the handle in between.
SocketHandle CreateTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

int CloseSocket(SocketHandle s) { return ::close(s); }

int ShutdownSocket(SocketHandle s) { return ::shutdown(s, SHUT_RDWR); }

int SetNonBlocking(SocketHandle s) {
    // The current flags are read first because F_SETFL replaces the whole set; writing O_NONBLOCK
    // alone would drop the others.
    const int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0) return -1;
    return ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0 ? -1 : 0;
}

int SetOption(SocketHandle s, SocketOption option, int value) {
    int level = 0;
    int name = 0;
    if (!OptionName(option, &level, &name)) {
        errno = EINVAL;
        return -1;
    }
    return ::setsockopt(s, level, name, &value, sizeof(value));
}

// Linux doubles the size given for SendBuffer, so reading it back gives a larger number than was
// set.
int GetOption(SocketHandle s, SocketOption option, int* value) {
    int level = 0;
    int name = 0;
    if (!OptionName(option, &level, &name)) {
        errno = EINVAL;
        return -1;
    }
    socklen_t len = sizeof(*value);
    return ::getsockopt(s, level, name, value, &len);
}

// With port 0 the system picks a free port, which LocalAddress then reports.
int Bind(SocketHandle s, const uint8_t* addr, uint16_t port) {
    const sockaddr_in sa = MakeAddress(addr, port);
    return ::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa));
}

int Listen(SocketHandle s, int backlog) { return ::listen(s, backlog); }

int Connect(SocketHandle s, const uint8_t addr[4], uint16_t port) {
    const sockaddr_in sa = MakeAddress(addr, port);
    return ::connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa));
}

SocketHandle Accept(SocketHandle s, uint8_t* peer, uint16_t* peer_port) {
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    // Close-on-exec has to be asked for again here, and on Linux the new socket does not inherit
    // non-blocking mode from the listener.
    const int fd = ::accept4(s, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
    if (fd >= 0) SplitAddress(sa, peer, peer_port);
    return fd;
}

int LocalAddress(SocketHandle s, uint8_t addr[4], uint16_t* port) {
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return -1;
    // The structure holds an IPv4 address only when the family says so; other sockets fail with
    // EAFNOSUPPORT.
    if (sa.sin_family != AF_INET) {
        errno = EAFNOSUPPORT;
        return -1;
    }
    SplitAddress(sa, addr, port);
    return 0;
}

long Receive(SocketHandle s, void* buffer, size_t size) { return ::recv(s, buffer, size, 0); }

// MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a SIGPIPE,
// which would by default end the process.
long Send(SocketHandle s, const void* bytes, size_t size) { return ::send(s, bytes, size, MSG_NOSIGNAL); }

long SendNoWait(SocketHandle s, const void* bytes, size_t size) {
    return ::send(s, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

namespace {

short EventsOf(short want) {
    return static_cast<short>(((want & kWantRead) ? POLLIN : 0) | ((want & kWantWrite) ? POLLOUT : 0));
}

// The same sets a select() would report.
short ReadyOf(short events, short revents) {
    // Errors and hang-ups arrive in revents even when not asked for, so each flag also needs its
    // interest bit. Interest in POLLIN with revents POLLHUP gives kReadable; interest in both with
    // POLLERR gives both flags.
    short flags = 0;
    if ((events & POLLIN) && (revents & (POLLIN | POLLHUP | POLLERR))) flags |= kReadable;
    if ((events & POLLOUT) && (revents & (POLLOUT | POLLERR))) flags |= kWritable;
    return flags;
}

// Splits microseconds into seconds and nanoseconds: 2500000 becomes 2 s and 500000000 ns. Negative
// values become 0, so a wait never turns into an endless one.
timespec TimeoutOf(int64_t timeout_us) {
    if (timeout_us < 0) timeout_us = 0;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(timeout_us / 1000000);
    ts.tv_nsec = static_cast<long>(timeout_us % 1000000) * 1000;
    return ts;
}

}  // namespace

int Poll(PollEntry* entries, size_t count, int64_t timeout_us) {
    // A few sockets, the common case, need no allocation.
    pollfd few[16];
    std::vector<pollfd> many;
    pollfd* fds = few;
    // Up to 16 entries use the stack array; from 17 on the vector supplies the storage and must
    // outlive the call.
    if (count > std::size(few)) {
        many.resize(count);
        fds = many.data();
    }
    for (size_t i = 0; i < count; ++i) {
        fds[i].fd = entries[i].socket;
        fds[i].events = EventsOf(entries[i].want);
        // Cleared before the wait, so an interrupted or failed call leaves no old results in the
        // entries.
        entries[i].ready = 0;
    }
    const timespec ts = TimeoutOf(timeout_us);
    const int r = ::ppoll(fds, count, &ts, nullptr);
    // A signal counts as a wait that found nothing, so callers simply poll again.
    if (r < 0) return errno == EINTR ? 0 : -1;
    // Counted from the translated flags rather than taken from r, because ppoll also counts
    // sockets with events the entry did not ask about.
    int ready = 0;
    for (size_t i = 0; i < count; ++i) {
        entries[i].ready = ReadyOf(fds[i].events, fds[i].revents);
        if (entries[i].ready != 0) ++ready;
    }
    return ready;
}

// Keeps the pollfd type out of the header. The index in the vector is the slot number.
struct PollSet::Native {
    std::vector<pollfd> fds;
};

PollSet::PollSet() : native_(std::make_unique<Native>()) {}

PollSet::~PollSet() = default;

size_t PollSet::Add(SocketHandle s, short want) {
    // The new slot has no results until the next Wait.
    native_->fds.push_back(pollfd{s, EventsOf(want), 0});
    return native_->fds.size() - 1;
}

// Changes only the interest; the results of the last wait stay, but Ready filters them through the
// new interest.
void PollSet::SetWant(size_t slot, short want) { native_->fds[slot].events = EventsOf(want); }

// Fills the gap with the last slot, so removal takes constant time but renumbers one socket. With
// A, B, C in slots 0 to 2, Remove(0) leaves C, B and returns C, whose owner must now use slot 0.
// The slot must exist, so the set must not be empty.
SocketHandle PollSet::Remove(size_t slot) {
    std::vector<pollfd>& fds = native_->fds;
    const size_t last = fds.size() - 1;
    SocketHandle moved = kInvalidSocket;
    if (slot != last) {
        // The whole entry moves, including its interest and its last results.
        fds[slot] = fds[last];
        moved = fds[slot].fd;
    }
    fds.pop_back();
    return moved;
}

size_t PollSet::Size() const { return native_->fds.size(); }

SocketHandle PollSet::Socket(size_t slot) const { return native_->fds[slot].fd; }

// Both counters are optional and start at 0 on every path. A socket that is both readable and
// writable adds one to each counter but only one to the result.
int PollSet::Wait(int64_t timeout_us, int* readable, int* writable) {
    std::vector<pollfd>& fds = native_->fds;
    if (readable != nullptr) *readable = 0;
    if (writable != nullptr) *writable = 0;
    const timespec ts = TimeoutOf(timeout_us);
    const int r = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
    if (r < 0) {
        // A failed wait may leave earlier results in the array; clearing them makes Ready report
        // nothing.
        for (pollfd& p : fds) p.revents = 0;
        return errno == EINTR ? 0 : -1;
    }
    // On a time-out ppoll has already zeroed every revents, so Ready needs no further clearing.
    if (r == 0) return 0;
    // Only a wait that found something looks at every slot.
    int ready = 0;
    for (const pollfd& p : fds) {
        const short flags = ReadyOf(p.events, p.revents);
        if (flags == 0) continue;
        ++ready;
        if ((flags & kReadable) && readable != nullptr) ++*readable;
        if ((flags & kWritable) && writable != nullptr) ++*writable;
    }
    return ready;
}

// Makes no system call; it translates what the last Wait stored.
short PollSet::Ready(size_t slot) const {
    const pollfd& p = native_->fds[slot];
    return ReadyOf(p.events, p.revents);
}

int TcpSendBufferGrowthLimit() {
    // Linux tunes the send buffer of every TCP socket whose size no program
    // fixed, up to the last of the three sizes in tcp_wmem.
    static const int limit = [] {
        // Read once per process and then cached, so later changes to the setting go unnoticed. A
        // file that is absent or malformed gives 0, meaning no growth.
        std::ifstream file("/proc/sys/net/ipv4/tcp_wmem");
        long low = 0;
        long initial = 0;
        long high = 0;
        if (!(file >> low >> initial >> high) || high <= 0) return 0;
        // The limit is capped so that it fits an int.
        return static_cast<int>(std::min<long>(high, INT32_MAX));
    }();
    return limit;
}

}  // namespace platform::net
