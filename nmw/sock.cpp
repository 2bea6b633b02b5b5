// Sockets of the middleware over platform::net.
#include "nmw/sock.h"

#include <algorithm>
#include <string>

#include "nmw/core.h"
#include "nmw/tcp.h"
#include "platform/net/resolver.h"
#include "platform/net/socket.h"

namespace net = platform::net;

namespace {

constexpr int kDesiredSndbuf = 32768;
constexpr int kDesiredSndlowat = 16384;
constexpr int kListenBacklog = 5;

// Guards the later casts to uint16_t, where 65536 would turn into port 0. Port 0 itself passes.
bool ValidPort(int port) { return port >= 0 && port <= 65535; }

int SetFlag(int s, net::SocketOption option) {
    return nmw_set_errno(net::SetOption(s, option, 1) == 0 ? NMW_OK : NMW_ESETSOCKOPT);
}

// Reads the last OS error, so it must be called before any other call that could replace it.
const char* OsText() { return net::ErrorText(net::LastError()); }

uint16_t ContextPort(const tcpctx* context) {
    if (context == nullptr) return 0;
    // Swaps the two bytes of the stored port for the log: 0x901F gives 0x1F90, which is 8080.
    return static_cast<uint16_t>((context->port >> 8) | (context->port << 8));
}

// The local address of s into the caller's fields; false (length and port 0) on failure.
bool FillLocal(int s, uint8_t* addr, int32_t* len, uint16_t* port) {
    uint8_t bytes[4];
    uint16_t p = 0;
    // On failure addr keeps its old bytes; only the length and port are reset. Any of the three
    // pointers may be null.
    if (net::LocalAddress(s, bytes, &p) != 0) {
        if (len != nullptr) *len = 0;
        if (port != nullptr) *port = 0;
        return false;
    }
    if (addr != nullptr) {
        for (int i = 0; i < 4; ++i) addr[i] = bytes[i];
    }
    if (len != nullptr) *len = 4;
    if (port != nullptr) *port = p;
    return true;
}

}  // namespace

int nmw_socket_startup(int, int) { return 0; }

int nmw_socket_cleanup() { return 0; }

int nmw_socket_create() {
    const int s = net::CreateTcpSocket();
    return s < 0 ? nmw_set_errno(NMW_ESOCKET) : s;
}

int nmw_socket_close(int s) { return net::CloseSocket(s); }

int nmw_socket_shutdown(int s) { return net::ShutdownSocket(s); }

int nmw_socket_set_nonblock(int s) {
    if (net::SetNonBlocking(s) != 0) {
        nmw_log_printf("osdep: cannot ioctlsocket for FIONBIO\n");
        return nmw_set_errno(NMW_ESOCKFLAGS);
    }
    return nmw_set_errno(NMW_OK);
}

int nmw_socket_set_keepalive(int s) { return SetFlag(s, net::SocketOption::KeepAlive); }

int nmw_socket_set_reuseaddr(int s) { return SetFlag(s, net::SocketOption::ReuseAddress); }

int nmw_socket_set_nodelay(int s) { return SetFlag(s, net::SocketOption::NoDelay); }

// Leaves the buffer alone when it is already big enough or can grow to the size, and otherwise
// sets it and reads it back. A result of -1 leaves the socket open.
int nmw_set_so_sndbuf(int s) {
    int current = 0;
    if (net::GetOption(s, net::SocketOption::SendBuffer, &current) != 0) {
        nmw_log_printf("nmw_set_so_sndbuf: cannot getsockopt():%s\n", OsText());
        return -1;
    }
    if (current >= kDesiredSndbuf) {
        nmw_log_printf_verbose("nmw_set_so_sndbuf: SO_SNDBUF is set %d. desired:%d\n", current, kDesiredSndbuf);
        return 0;
    }
    // A buffer the system grows by itself already reaches the size; fixing
    // it would end that growth and cap every later send at the fixed size.
    const int grows_to = net::TcpSendBufferGrowthLimit();
    if (grows_to >= kDesiredSndbuf) {
        nmw_log_printf_verbose("nmw_set_so_sndbuf: SO_SNDBUF grows to %d. desired:%d\n", grows_to, kDesiredSndbuf);
        return 0;
    }
    if (net::SetOption(s, net::SocketOption::SendBuffer, kDesiredSndbuf) != 0) {
        nmw_log_printf_verbose("nmw_set_so_sndbuf: cannot setsockopt():%s\n", OsText());
        return -1;
    }
    // Setting the option can succeed and still grant less than was asked, so the size actually in
    // force decides the result.
    if (net::GetOption(s, net::SocketOption::SendBuffer, &current) != 0) {
        nmw_log_printf("nmw_set_so_sndbuf: cannot getsockopt():%s\n", OsText());
        return -1;
    }
    if (current < kDesiredSndbuf) {
        nmw_log_printf("nmw_set_so_sndbuf: cannot set SO_SNDBUF to %d ( now %d )\n", kDesiredSndbuf, current);
        return -1;
    }
    nmw_log_printf_verbose("nmw_set_so_sndbuf: SO_SNDBUF is set %d. desired:%d\n", current, kDesiredSndbuf);
    return 0;
}

int nmw_socket_send_chunk() { return std::max(kDesiredSndbuf, net::TcpSendBufferGrowthLimit()); }

// Sets the mark and then reads it back, since only the value in force shows whether the system
// granted at least 16384.
int nmw_set_so_sndlowat(int s) {
    if (net::SetOption(s, net::SocketOption::SendLowWater, kDesiredSndlowat) != 0) {
        nmw_log_printf_verbose("cannot setsockopt(SO_SNDLOWAT):%s\n", OsText());
        return -1;
    }
    int current = 0;
    if (net::GetOption(s, net::SocketOption::SendLowWater, &current) != 0) {
        nmw_log_printf("cannot getsockopt(SO_SNDLOWAT):%s\n", OsText());
        return -1;
    }
    if (current < kDesiredSndlowat) {
        nmw_log_printf("cannot set SO_SNDLOWAT to %d\n", kDesiredSndlowat);
        return -1;
    }
    return 0;
}

// bind_to stays null when no address was given, which stands for every local address. The
// resolver's own error code is replaced by NMW_EBIND, so callers see one code for all failures
// here.
int nmw_socket_bind(int s, const char* address, int port) {
    if (!ValidPort(port)) return nmw_set_errno(NMW_EBIND);
    uint8_t addr[4];
    const uint8_t* bind_to = nullptr;
    if (address != nullptr) {
        // A named address that does not resolve is refused rather than
        // widened to every local address.
        if (nmw_resolve_ipv4(addr, address) != 0) return nmw_set_errno(NMW_EBIND);
        bind_to = addr;
    }
    if (net::Bind(s, bind_to, static_cast<uint16_t>(port)) != 0) return nmw_set_errno(NMW_EBIND);
    return nmw_set_errno(NMW_OK);
}

int nmw_socket_listen(int s) { return net::Listen(s, kListenBacklog); }

// A dotted address is parsed on the spot and does not wait for the name resolver. A null text
// skips both attempts and ends in the same logged failure as an unknown name.
int nmw_resolve_ipv4(uint8_t out[4], const char* text) {
    if (text != nullptr && net::ParseIpv4(text, out)) return nmw_set_errno(NMW_OK);
    std::string error = "no host name";
    if (text != nullptr && net::GetResolver().ResolveIpv4(text, out, &error)) return nmw_set_errno(NMW_OK);
    nmw_log_printf("Fatal:1260 win32 fatal: gethostbyname() error:%s\n", text != nullptr ? text : "(null)");
    return nmw_set_errno(NMW_EIPADDR);
}

// If the name does not resolve, s is still open on return and remains the caller's; on an
// NMW_ECONNECT return it has been closed here. The peer and local outputs are written only when
// the result is 0, and each may be null.
int nmw_socket_connect(int s, const char* host, int port, uint8_t* peer, int32_t* peer_len, uint8_t* local,
                       int32_t* local_len, uint16_t* local_port, tcpctx* context) {
    uint8_t addr[4];
    const int resolved = nmw_resolve_ipv4(addr, host);
    if (resolved != 0) return resolved;
    if (!ValidPort(port)) {
        net::CloseSocket(s);
        return nmw_set_errno(NMW_ECONNECT);
    }
    // A connect still under way is counted neither as a connect nor as an error: the counters move
    // only when the outcome is known in this call.
    NmwStat& st = nmw_stat();
    if (net::Connect(s, addr, static_cast<uint16_t>(port)) != 0) {
        const int err = net::LastError();
        // A connect that is still under way goes on; an interrupted blocking
        // connect also completes in the background.
        if (!net::IsWouldBlock(err) && !net::IsInterrupted(err)) {
            if (context != nullptr) ++context->stat.connect_errors;
            ++st.connect_syscall_e;
            net::CloseSocket(s);
            return nmw_set_errno(NMW_ECONNECT);
        }
    } else {
        if (context != nullptr) ++context->stat.connects;
        ++st.connect_syscall;
    }
    if (peer != nullptr) {
        for (int i = 0; i < 4; ++i) peer[i] = addr[i];
    }
    if (peer_len != nullptr) *peer_len = 4;
    // A missing local address is only logged; the connect itself has succeeded or is under way, so
    // the result stays 0.
    if (!FillLocal(s, local, local_len, local_port)) {
        nmw_log_printf_verbose("Warning: getosockname() fail(connect):%d\n", net::LastError());
    }
    return nmw_set_errno(NMW_OK);
}

int nmw_socket_get_local(int s, uint8_t* addr, int32_t* len, uint16_t* port) {
    if (!FillLocal(s, addr, len, port)) {
        nmw_log_printf_verbose("Warning: getsockname() fail: %d\n", net::LastError());
        return -1;
    }
    return 0;
}

// peer_len is read before it is written: the caller passes the room in peer, at least 4, and gets
// 4 back with a new socket. When there is nothing to accept, the outputs stay untouched.
int nmw_socket_accept(int s, uint8_t* peer, int32_t* peer_len, uint16_t* peer_port, uint8_t* local,
                      int32_t* local_len, uint16_t* local_port, tcpctx* context) {
    if (peer_len == nullptr || *peer_len < 4) return nmw_set_errno(NMW_ETOOSHORT);
    uint8_t addr[4];
    uint16_t port = 0;
    const int fd = net::Accept(s, addr, &port);
    const int err = fd < 0 ? net::LastError() : 0;
    NmwStat& st = nmw_stat();
    if (fd < 0 && !net::IsWouldBlock(err) && !net::IsInterrupted(err)) {
        nmw_log_printf_verbose("Warning:4101 tcp: accept() error. os_err:%s port:%d\n", net::ErrorText(err),
                               ContextPort(context));
        if (context != nullptr) ++context->stat.accept_errors;
        ++st.accept_syscall_e;
        return nmw_set_errno(NMW_EACCEPT);
    }
    // Calls that found nothing to accept are counted here too, since only real failures have
    // returned by now.
    if (context != nullptr) ++context->stat.accepts;
    ++st.accept_syscall;
    if (fd < 0) return fd;  // nothing to accept now
    if (peer != nullptr) {
        for (int i = 0; i < 4; ++i) peer[i] = addr[i];
    }
    *peer_len = 4;
    if (peer_port != nullptr) *peer_port = port;
    // The result is ignored: a socket whose local address cannot be read is still handed to the
    // caller, with local length and port set to 0.
    nmw_socket_get_local(fd, local, local_len, local_port);
    return fd;
}

int nmw_socket_read(int s, void* buffer, int size) {
    if (buffer == nullptr || size < 0) return -1;
    return static_cast<int>(net::Receive(s, buffer, static_cast<size_t>(size)));
}

namespace {

// Shared body of both writes, which differ only in the send function passed in. would_block tells
// a full socket from a real failure when the result is negative; it is cleared first, so a call
// refused for bad arguments gives -1 with would_block 0.
int WriteWith(long (*send)(net::SocketHandle, const void*, size_t), int s, const void* bytes, int length,
              int* would_block) {
    if (would_block != nullptr) *would_block = 0;
    if (bytes == nullptr || length < 0) return -1;
    const long n = send(s, bytes, static_cast<size_t>(length));
    if (n < 0 && would_block != nullptr && net::IsWouldBlock(net::LastError())) *would_block = 1;
    return static_cast<int>(n);
}

}  // namespace

int nmw_socket_write(int s, const void* bytes, int length, int* would_block) {
    return WriteWith(net::Send, s, bytes, length, would_block);
}

int nmw_socket_write_nowait(int s, const void* bytes, int length, int* would_block) {
    return WriteWith(net::SendNoWait, s, bytes, length, would_block);
}

// The label is dropped; pointer and serial are joined into the handle that conn_write expects.
int conn_write_tagged(conn_t* conn, uint32_t serial, const void* bytes, int length, const char*) {
    return conn_write(NmwConnHandle{conn, serial}, bytes, length);
}
