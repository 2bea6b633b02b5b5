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

#include <iterator>
#include <vector>

namespace platform::net {

namespace {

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
        std::memcpy(&sa.sin_addr.s_addr, addr, 4);
    } else {
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    return sa;
}

void SplitAddress(const sockaddr_in& sa, uint8_t* addr, uint16_t* port) {
    if (addr != nullptr) std::memcpy(addr, &sa.sin_addr.s_addr, 4);
    if (port != nullptr) *port = ntohs(sa.sin_port);
}

}  // namespace

int LastError() { return errno; }

const char* ErrorText(int error) { return std::strerror(error); }

bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS; }

bool IsInterrupted(int error) { return error == EINTR; }

SocketHandle CreateTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

int CloseSocket(SocketHandle s) { return ::close(s); }

int ShutdownSocket(SocketHandle s) { return ::shutdown(s, SHUT_RDWR); }

int SetNonBlocking(SocketHandle s) {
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
    const int fd = ::accept4(s, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
    if (fd >= 0) SplitAddress(sa, peer, peer_port);
    return fd;
}

int LocalAddress(SocketHandle s, uint8_t addr[4], uint16_t* port) {
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return -1;
    if (sa.sin_family != AF_INET) {
        errno = EAFNOSUPPORT;
        return -1;
    }
    SplitAddress(sa, addr, port);
    return 0;
}

long Receive(SocketHandle s, void* buffer, size_t size) { return ::recv(s, buffer, size, 0); }

long Send(SocketHandle s, const void* bytes, size_t size) { return ::send(s, bytes, size, MSG_NOSIGNAL); }

long SendNoWait(SocketHandle s, const void* bytes, size_t size) {
    return ::send(s, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

int Poll(PollEntry* entries, size_t count, int64_t timeout_us) {
    // A few sockets, the common case, need no allocation.
    pollfd few[16];
    std::vector<pollfd> many;
    pollfd* fds = few;
    if (count > std::size(few)) {
        many.resize(count);
        fds = many.data();
    }
    for (size_t i = 0; i < count; ++i) {
        fds[i].fd = entries[i].socket;
        fds[i].events = static_cast<short>(((entries[i].want & kWantRead) ? POLLIN : 0) |
                                           ((entries[i].want & kWantWrite) ? POLLOUT : 0));
        entries[i].ready = 0;
    }
    if (timeout_us < 0) timeout_us = 0;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(timeout_us / 1000000);
    ts.tv_nsec = static_cast<long>(timeout_us % 1000000) * 1000;
    const int r = ::ppoll(fds, count, &ts, nullptr);
    if (r < 0) return errno == EINTR ? 0 : -1;
    int ready = 0;
    for (size_t i = 0; i < count; ++i) {
        const short ev = fds[i].revents;
        short flags = 0;
        // The same sets a select() would report.
        if ((entries[i].want & kWantRead) && (ev & (POLLIN | POLLHUP | POLLERR))) flags |= kReadable;
        if ((entries[i].want & kWantWrite) && (ev & (POLLOUT | POLLERR))) flags |= kWritable;
        entries[i].ready = flags;
        if (flags != 0) ++ready;
    }
    return ready;
}

}  // namespace platform::net
