// The socket and OS layer over loopback sockets: options, resolution,
// connect and accept with their counters, descriptor sets and their wait,
// key material and the small OS routines.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/sock.h"
#include "nmw/tcp.h"
#include "nmw/tests/nmw_fixture.h"
#include "platform/net/resolver.h"
#include "platform/net/socket.h"

namespace {

using nmw_test::CaptureLog;

// Closes the socket it holds.
struct Sock {
    // -1 stands for no socket; the destructor closes any value from 0 up.
    int fd = -1;
    Sock() = default;
    explicit Sock(int s) : fd(s) {}
    // Leaves -1 behind, so that one of the two objects closes the descriptor and not both.
    // Declaring a move constructor also rules out copies, and a vector of Pair moves its elements
    // when it grows.
    Sock(Sock&& o) noexcept : fd(o.fd) { o.fd = -1; }
    // Assigning would first have to close the descriptor already held, so it is barred.
    Sock& operator=(Sock&&) = delete;
    ~Sock() {
        if (fd >= 0) nmw_socket_close(fd);
    }
};

struct Endpoint {
    Sock sock;
    uint16_t port = 0;
};

// Binds to port 0, so the system picks a free port, then asks which one it was; this works only
// after the bind. EXPECT is used because ASSERT returns without a value and cannot stand in a
// function that returns one.
Endpoint Listen() {
    Endpoint e{Sock(nmw_socket_create()), 0};
    EXPECT_GE(e.sock.fd, 0);
    EXPECT_EQ(nmw_socket_set_reuseaddr(e.sock.fd), 0);
    EXPECT_EQ(nmw_socket_bind(e.sock.fd, "127.0.0.1", 0), 0);
    EXPECT_EQ(nmw_socket_listen(e.sock.fd), 0);
    uint8_t addr[4];
    int32_t len = 0;
    EXPECT_EQ(nmw_socket_get_local(e.sock.fd, addr, &len, &e.port), 0);
    return e;
}

// The two ends of one connection: client called connect, server came from accept.
struct Pair {
    Sock client;
    Sock server;
};

// Runs in one thread: the system completes a loopback connection while it waits in the listener's
// queue, so connect returns before accept is called. No other connection may be waiting, or accept
// would return that one and the ends would not match.
Pair Connect(const Endpoint& listener) {
    Pair p{Sock(nmw_socket_create()), Sock()};
    uint8_t peer[4];
    uint8_t local[4];
    int32_t peer_len = 0;
    int32_t local_len = 0;
    uint16_t local_port = 0;
    EXPECT_EQ(nmw_socket_connect(p.client.fd, "127.0.0.1", listener.port, peer, &peer_len, local, &local_len,
                                 &local_port, nullptr),
              0);
    // On entry this is the room for the peer's address. It must be at least the 4 bytes of an IPv4
    // address: AcceptErrors shows 3 being refused.
    int32_t accept_len = 4;
    // The peer's port and the local port go to the same variable, as no caller needs either.
    p.server.fd = nmw_socket_accept(listener.sock.fd, peer, &accept_len, &local_port, local, &local_len, &local_port,
                                    nullptr);
    EXPECT_GE(p.server.fd, 0);
    return p;
}

// Takes the place of real name lookup, so that results do not depend on a network, and counts how
// often it is asked.
class CountingResolver : public platform::net::HostResolver {
public:
    bool ResolveIpv4(const char*, uint8_t out[4], std::string* error) override {
        ++calls;
        if (!answer) {
            *error = "not found";
            return false;
        }
        const uint8_t a[4] = {10, 1, 2, 3};
        std::memcpy(out, a, 4);
        return true;
    }
    int calls = 0;
    bool answer = true;
};

class Sockets : public nmw_test::Middleware {};

TEST_F(Sockets, ResolveUsesTheResolverOnlyForNames) {
    CountingResolver resolver;
    // Declared after the resolver, so it is destroyed first, while the resolver it refers to still
    // exists.
    platform::net::ScopedResolver scoped(resolver);
    uint8_t out[4] = {};
    // A dotted quad is parsed directly, which the call count of 0 proves.
    EXPECT_EQ(nmw_resolve_ipv4(out, "127.0.0.1"), 0);
    EXPECT_EQ(resolver.calls, 0);
    EXPECT_EQ(out[0], 127);
    EXPECT_EQ(out[3], 1);

    EXPECT_EQ(nmw_resolve_ipv4(out, "game.example"), 0);
    EXPECT_EQ(resolver.calls, 1);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(nmw_resolve_ipv4(out, "1.2.3"), 0);  // not a dotted quad: looked up
    EXPECT_EQ(resolver.calls, 2);

    resolver.answer = false;
    int r = 0;
    const std::string log = CaptureLog([&] { r = nmw_resolve_ipv4(out, "nowhere.invalid"); });
    // The failure comes back twice, as the return value and as the last error.
    EXPECT_EQ(r, -12);
    EXPECT_EQ(nmw_errno(), -12);
    EXPECT_EQ(log, "Fatal:1260 win32 fatal: gethostbyname() error:nowhere.invalid\n");
}

TEST_F(Sockets, ConnectAndAcceptFillAddressesAndCount) {
    Endpoint listener = Listen();
    tcpctx client_ctx{};
    tcpctx server_ctx{};
    // The totals are shared by the whole process, so the checks compare with this copy instead of
    // with fixed numbers. The counters in the two contexts start at 0 and can be checked directly.
    const NmwStat before = nmw_stat();

    Sock client(nmw_socket_create());
    uint8_t peer[4] = {};
    uint8_t local[4] = {};
    int32_t peer_len = 0;
    int32_t local_len = 0;
    uint16_t local_port = 0;
    ASSERT_EQ(nmw_socket_connect(client.fd, "127.0.0.1", listener.port, peer, &peer_len, local, &local_len,
                                 &local_port, &client_ctx),
              0);
    EXPECT_EQ(peer_len, 4);
    EXPECT_EQ(peer[0], 127);
    EXPECT_EQ(local_len, 4);
    EXPECT_NE(local_port, 0);
    EXPECT_EQ(client_ctx.stat.connects, 1u);
    EXPECT_EQ(nmw_stat().connect_syscall, before.connect_syscall + 1);

    uint8_t apeer[4] = {};
    uint8_t alocal[4] = {};
    int32_t apeer_len = 4;
    int32_t alocal_len = 0;
    uint16_t apeer_port = 0;
    uint16_t alocal_port = 0;
    Sock server(nmw_socket_accept(listener.sock.fd, apeer, &apeer_len, &apeer_port, alocal, &alocal_len, &alocal_port,
                                  &server_ctx));
    ASSERT_GE(server.fd, 0);
    // Each end must see the other: the port the client was given is the peer's port here, and the
    // accepted socket keeps the listener's port as its own.
    EXPECT_EQ(apeer_port, local_port);
    EXPECT_EQ(alocal_port, listener.port);
    EXPECT_EQ(apeer[0], 127);
    EXPECT_EQ(alocal_len, 4);
    EXPECT_EQ(server_ctx.stat.accepts, 1u);
    EXPECT_EQ(nmw_stat().accept_syscall, before.accept_syscall + 1);

    // Bytes both ways, then the end of the stream.
    int would_block = 7;
    EXPECT_EQ(nmw_socket_write(client.fd, "hello", 5, &would_block), 5);
    // It started at 7, so a 0 shows that the write sets the flag even when it succeeds.
    EXPECT_EQ(would_block, 0);
    char buf[16];
    EXPECT_EQ(nmw_socket_read(server.fd, buf, sizeof(buf)), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    nmw_socket_shutdown(client.fd);
    // A read of 0 means the stream has ended; it is not a failure.
    EXPECT_EQ(nmw_socket_read(server.fd, buf, sizeof(buf)), 0);
}

TEST_F(Sockets, ConnectRefusedIsCountedAndMinus17) {
    uint16_t port = 0;
    {
        // Borrows a port that was free a moment ago. Leaving the block closes the listener, so
        // nothing answers there and the connect is refused.
        Endpoint gone = Listen();
        port = gone.port;
    }
    tcpctx ctx{};
    const NmwStat before = nmw_stat();
    // Held as a plain int: a Sock would close the descriptor a second time, and by then the number
    // could belong to another socket.
    const int s = nmw_socket_create();  // closed by the failed connect
    uint8_t peer[4];
    uint8_t local[4];
    int32_t peer_len = 0;
    int32_t local_len = 0;
    uint16_t local_port = 0;
    EXPECT_EQ(nmw_socket_connect(s, "127.0.0.1", port, peer, &peer_len, local, &local_len, &local_port, &ctx), -17);
    EXPECT_EQ(nmw_errno(), -17);
    EXPECT_EQ(ctx.stat.connect_errors, 1u);
    // A refused attempt counts as an error and not as a connect as well.
    EXPECT_EQ(ctx.stat.connects, 0u);
    EXPECT_EQ(nmw_stat().connect_syscall_e, before.connect_syscall_e + 1);
}

TEST_F(Sockets, AcceptErrors) {
    Endpoint listener = Listen();
    tcpctx ctx{};
    uint8_t peer[4];
    uint8_t local[4];
    int32_t local_len = 0;
    uint16_t port = 0;

    // One byte short of an IPv4 address.
    int32_t short_len = 3;
    EXPECT_EQ(nmw_socket_accept(listener.sock.fd, peer, &short_len, &port, local, &local_len, &port, &ctx), -46);

    // Nothing waiting on a non-blocking listener: the call's own result.
    ASSERT_EQ(nmw_socket_set_nonblock(listener.sock.fd), 0);
    int32_t len = 4;
    const int none = nmw_socket_accept(listener.sock.fd, peer, &len, &port, local, &local_len, &port, &ctx);
    // An empty queue gives a negative result other than -38 and leaves accept_errors at 0, so a
    // caller can tell "try later" from a failed accept.
    EXPECT_LT(none, 0);
    EXPECT_NE(none, -38);
    EXPECT_EQ(ctx.stat.accept_errors, 0u);

    // A socket that does not listen.
    Sock plain(nmw_socket_create());
    int r = 0;
    nmw_set_verbose_mode(1);
    const std::string log = CaptureLog(
        [&] { r = nmw_socket_accept(plain.fd, peer, &len, &port, local, &local_len, &port, &ctx); });
    nmw_set_verbose_mode(0);
    // A real failure of the call gives -38 and is counted.
    EXPECT_EQ(r, -38);
    EXPECT_EQ(ctx.stat.accept_errors, 1u);
    // rfind from position 0 tests how the text begins. The rest is the system's own error text,
    // which varies.
    EXPECT_EQ(log.rfind("Warning:4101 tcp: accept() error. os_err:", 0), 0u) << log;
}

TEST_F(Sockets, OptionsAndTheirFailures) {
    Sock s(nmw_socket_create());
    EXPECT_EQ(nmw_socket_set_nodelay(s.fd), 0);
    EXPECT_EQ(nmw_socket_set_keepalive(s.fd), 0);
    EXPECT_EQ(nmw_socket_set_reuseaddr(s.fd), 0);
    // Descriptor -1 makes the system call itself fail. Each option has its own code: -39 here, -16
    // for non-blocking mode below.
    EXPECT_EQ(nmw_socket_set_nodelay(-1), -39);
    EXPECT_EQ(nmw_errno(), -39);
    int r = 0;
    const std::string log = CaptureLog([&] { r = nmw_socket_set_nonblock(-1); });
    EXPECT_EQ(r, -16);
    EXPECT_EQ(log, "osdep: cannot ioctlsocket for FIONBIO\n");

    // Binding: a name that does not resolve is refused, no address means every one.
    CountingResolver resolver;
    resolver.answer = false;
    platform::net::ScopedResolver scoped(resolver);
    Sock b(nmw_socket_create());
    CaptureLog([&] { r = nmw_socket_bind(b.fd, "nowhere.invalid", 0); });
    // bind answers with its own -11, not with the -12 that nmw_resolve_ipv4 gives for the same
    // name.
    EXPECT_EQ(r, -11);
    // The refused bind left the socket unbound, so it can be bound now.
    EXPECT_EQ(nmw_socket_bind(b.fd, nullptr, 0), 0);
    // Ports end at 65535. Cut to 16 bits, 70000 would become 4464 and bind to a port nobody asked
    // for, so the range must be checked first.
    EXPECT_EQ(nmw_socket_bind(s.fd, "127.0.0.1", 70000), -11);
}

// A buffer the system grows by itself is not fixed: a fixed one would cap
// every send at its size (and a batch larger than it would wait on the
// peer's delayed acknowledgements).
TEST_F(Sockets, SendBufferIsLeftToGrowOrRaisedButNeverLowered) {
    Sock fresh(nmw_socket_create());
    int before_fresh = 0;
    // The size is read before the call under test, because the starting size decides which outcome
    // is right.
    ASSERT_EQ(platform::net::GetOption(fresh.fd, platform::net::SocketOption::SendBuffer, &before_fresh), 0);
    const int grows_to = platform::net::TcpSendBufferGrowthLimit();
    nmw_set_verbose_mode(1);
    const std::string fresh_log = CaptureLog([&] { EXPECT_EQ(nmw_set_so_sndbuf(fresh.fd), 0); });
    nmw_set_verbose_mode(0);
    int value = 0;
    ASSERT_EQ(platform::net::GetOption(fresh.fd, platform::net::SocketOption::SendBuffer, &value), 0);
    // Which branch applies depends on the system's settings. A buffer below 32768 that can grow to
    // at least that is left alone, and the send chunk follows the growth limit; otherwise the
    // buffer must end at 32768 or more.
    if (before_fresh < 32768 && grows_to >= 32768) {
        EXPECT_EQ(value, before_fresh);
        EXPECT_EQ(fresh_log, "nmw_set_so_sndbuf: SO_SNDBUF grows to " + std::to_string(grows_to) + ". desired:32768\n");
        EXPECT_EQ(nmw_socket_send_chunk(), grows_to);
    } else {
        EXPECT_GE(value, 32768);
    }
    EXPECT_GE(nmw_socket_send_chunk(), 32768);

    Sock big(nmw_socket_create());
    ASSERT_EQ(platform::net::SetOption(big.fd, platform::net::SocketOption::SendBuffer, 65536), 0);
    int before = 0;
    // The system may report another size than the one set (Linux doubles it), so the value read
    // back is the reference and not 65536.
    ASSERT_EQ(platform::net::GetOption(big.fd, platform::net::SocketOption::SendBuffer, &before), 0);
    nmw_set_verbose_mode(1);
    const std::string log = CaptureLog([&] { EXPECT_EQ(nmw_set_so_sndbuf(big.fd), 0); });
    nmw_set_verbose_mode(0);
    int after = 0;
    ASSERT_EQ(platform::net::GetOption(big.fd, platform::net::SocketOption::SendBuffer, &after), 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(log, "nmw_set_so_sndbuf: SO_SNDBUF is set " + std::to_string(before) + ". desired:32768\n");

    // On a bad descriptor the first step, reading the current size, already fails.
    EXPECT_EQ(CaptureLog([&] { EXPECT_EQ(nmw_set_so_sndbuf(-1), -1); }).rfind("nmw_set_so_sndbuf: cannot getsockopt():", 0),
              0u);
}

TEST_F(Sockets, SendLowWaterMarkWhereTheSystemRefusesIt) {
    // This system keeps its low-water mark fixed: the first step fails, quietly
    // unless verbose.
    Sock s(nmw_socket_create());
    EXPECT_EQ(CaptureLog([&] { EXPECT_EQ(nmw_set_so_sndlowat(s.fd), -1); }), "");
    nmw_set_verbose_mode(1);
    const std::string log = CaptureLog([&] { nmw_set_so_sndlowat(s.fd); });
    nmw_set_verbose_mode(0);
    EXPECT_EQ(log.rfind("cannot setsockopt(SO_SNDLOWAT):", 0), 0u) << log;
}

TEST_F(Sockets, DescriptorSetsHoldEachSocketOnceWithoutACeiling) {
    Endpoint listener = Listen();
    std::vector<Pair> pairs;
    // 65 is one more than 64, the default set size of Winsock. Each client sends a byte that
    // nobody reads, so all 65 server ends stay readable.
    for (int i = 0; i < 65; ++i) {
        pairs.push_back(Connect(listener));
        int wb = 0;
        ASSERT_EQ(nmw_socket_write(pairs.back().client.fd, "x", 1, &wb), 1);
    }
    nmw_fdset_clear();
    nmw_fdset_add_read(pairs[0].server.fd);
    // Adding a socket twice must not count it twice: one readable socket is expected below.
    nmw_fdset_add_read(pairs[0].server.fd);
    int readable = -1;
    int writable = -1;
    ASSERT_EQ(nmw_select(1024, &readable, &writable, 1000000), 0);
    EXPECT_EQ(readable, 1);
    EXPECT_EQ(writable, 0);

    nmw_fdset_clear();
    for (auto& p : pairs) nmw_fdset_add_read(p.server.fd);
    // A connected socket with room in its send buffer is writable at once.
    nmw_fdset_add_write(pairs[0].client.fd);
    ASSERT_EQ(nmw_select(1024, &readable, &writable, 1000000), 0);
    EXPECT_EQ(readable, 65);
    EXPECT_EQ(writable, 1);
    // Sockets 63 and 64 are the last within a ceiling of 64 and the first beyond it.
    EXPECT_EQ(nmw_fdset_is_readable(pairs[63].server.fd), 1);
    EXPECT_EQ(nmw_fdset_is_readable(pairs[64].server.fd), 1);
    // This socket was never added, so it is reported as not ready.
    EXPECT_EQ(nmw_fdset_is_readable(pairs[64].client.fd), 0);
    EXPECT_EQ(nmw_fdset_is_writable(pairs[0].client.fd), 1);
    // Was added for reading only; that it could take data does not count.
    EXPECT_EQ(nmw_fdset_is_writable(pairs[0].server.fd), 0);
}

TEST_F(Sockets, SelectKeepsOnlyReadySocketsAndSeesTheEndOfAStream) {
    Endpoint listener = Listen();
    Pair quiet = Connect(listener);
    Pair closing = Connect(listener);
    // Ending the client's stream makes the server end readable although no byte was sent, because
    // a read there would return 0 at once.
    nmw_socket_shutdown(closing.client.fd);
    nmw_fdset_clear();
    nmw_fdset_add_read(quiet.server.fd);
    nmw_fdset_add_read(closing.server.fd);
    int readable = 0;
    int writable = 0;
    ASSERT_EQ(nmw_select(1024, &readable, &writable, 1000000), 0);
    EXPECT_EQ(readable, 1);
    EXPECT_EQ(nmw_fdset_is_readable(closing.server.fd), 1);
    // Having been added is not enough: a socket the wait did not find ready reads as 0.
    EXPECT_EQ(nmw_fdset_is_readable(quiet.server.fd), 0);
}

// The set lives from wait to wait: a round waits only on what it added, with
// the interest it added, and reports nothing before its own wait.
TEST_F(Sockets, EachRoundWaitsOnlyOnWhatItAdded) {
    Endpoint listener = Listen();
    Pair a = Connect(listener);
    Pair b = Connect(listener);
    Pair c = Connect(listener);
    int wb = 0;
    // These two bytes are never read, so the server ends of a and b stay readable through all the
    // rounds. Whatever changes from round to round comes from the set and not from the sockets.
    ASSERT_EQ(nmw_socket_write(a.client.fd, "x", 1, &wb), 1);
    ASSERT_EQ(nmw_socket_write(b.client.fd, "x", 1, &wb), 1);
    int readable = -1;
    int writable = -1;

    nmw_fdset_clear();
    nmw_fdset_add_read(a.server.fd);
    nmw_fdset_add_read(b.server.fd);
    nmw_fdset_add_write(c.client.fd);
    ASSERT_EQ(nmw_select(1024, &readable, &writable, 1000000), 0);
    EXPECT_EQ(readable, 2);
    EXPECT_EQ(writable, 1);

    nmw_fdset_clear();
    EXPECT_EQ(nmw_fdset_is_readable(a.server.fd), 0) << "a new round reports nothing before its wait";
    // b still has its byte waiting and c could still be written to, but neither is added, so the
    // counts must be 1 and 0.
    nmw_fdset_add_read(a.server.fd);
    ASSERT_EQ(nmw_select(1024, &readable, &writable, 1000000), 0);
    EXPECT_EQ(readable, 1);
    EXPECT_EQ(writable, 0);
    EXPECT_EQ(nmw_fdset_is_readable(a.server.fd), 1);
    EXPECT_EQ(nmw_fdset_is_readable(b.server.fd), 0);
    EXPECT_EQ(nmw_fdset_is_writable(c.client.fd), 0);

    // The interest of a round replaces the last one's.
    nmw_fdset_clear();
    // The interests are swapped. a has a byte to read but is asked about writing alone, and
    // c.client could be written to but is asked about reading, for which it has nothing. That
    // leaves one readable and one writable socket.
    nmw_fdset_add_write(a.server.fd);
    nmw_fdset_add_read(b.server.fd);
    nmw_fdset_add_read(c.client.fd);
    ASSERT_EQ(nmw_select(1024, &readable, &writable, 1000000), 0);
    EXPECT_EQ(readable, 1);
    EXPECT_EQ(writable, 1);
    EXPECT_EQ(nmw_fdset_is_readable(a.server.fd), 0);
    EXPECT_EQ(nmw_fdset_is_writable(a.server.fd), 1);
    EXPECT_EQ(nmw_fdset_is_readable(b.server.fd), 1);
    EXPECT_EQ(nmw_fdset_is_readable(c.client.fd), 0);
    EXPECT_EQ(nmw_fdset_is_writable(c.client.fd), 0);

    // Nothing added: the wait finds nothing.
    nmw_fdset_clear();
    ASSERT_EQ(nmw_select(1024, &readable, &writable, 0), 0);
    EXPECT_EQ(readable, 0);
    EXPECT_EQ(writable, 0);
    EXPECT_EQ(nmw_fdset_is_readable(b.server.fd), 0);
}

TEST_F(Sockets, WritingToAGonePeerFailsWithoutASignal) {
    Endpoint listener = Listen();
    Pair p = Connect(listener);
    nmw_socket_close(p.server.fd);
    // Already closed by hand; -1 keeps the destructor from closing the number again.
    p.server.fd = -1;
    const std::string block(4096, 'z');
    int r = 0;
    // The first writes may still succeed, as they go into the send buffer before the peer's reset
    // is noticed. The loop ends at the first failure, or after 100 blocks. On POSIX systems such a
    // write raises SIGPIPE by default, which would end the process before the check below.
    for (int i = 0; i < 100 && r >= 0; ++i) {
        int wb = 0;
        r = nmw_socket_write(p.client.fd, block.data(), static_cast<int>(block.size()), &wb);
    }
    EXPECT_LT(r, 0);
}

// ---- OS routines ----

bool IsLowerHex(const std::string& s) {
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    }
    return true;
}

TEST_F(Sockets, KeyMaterialIsFortyFreshLowerCaseDigits) {
    char a[41];
    char b[41];
    // x is no hex digit, so a position left unwritten would fail the IsLowerHex check.
    std::memset(a, 'x', sizeof(a));
    ASSERT_EQ(nmw_sha1_keygen(a, sizeof(a)), 0);
    ASSERT_EQ(nmw_sha1_keygen(b, sizeof(b)), 0);
    EXPECT_EQ(std::strlen(a), 40u);
    EXPECT_TRUE(IsLowerHex(a)) << a;
    // Two calls in a row must not repeat the material.
    EXPECT_STRNE(a, b);

    char small[20];
    std::string log;
    nmw_set_verbose_mode(1);
    log = CaptureLog([&] { EXPECT_EQ(nmw_sha1_keygen(small, sizeof(small)), 0); });
    nmw_set_verbose_mode(0);
    // A short buffer is not an error: 20 bytes take 19 digits and the NUL, and the warning is the
    // one sign of the cut.
    EXPECT_EQ(std::strlen(small), 19u);
    EXPECT_TRUE(IsLowerHex(small));
    EXPECT_EQ(log,
              "Warning:4220 SHA-1 keygen output buffer is smaller than 40byte. It usually needs 40 byte. len:20\n");
}

TEST_F(Sockets, RandomValuesAreInRangeAndVary) {
    std::set<int> seen;
    for (int i = 0; i < 16; ++i) {
        const int v = nmw_rand();
        EXPECT_GE(v, 0);
        seen.insert(v);
    }
    // Repeated values are allowed; 16 draws just may not all be equal.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(Sockets, SmallRoutines) {
    const NmwTimeval earlier{10, 900000};
    const NmwTimeval later{12, 100000};
    // The microseconds go below zero and must be offset by the seconds: 2 * 1000000 + (100000 -
    // 900000) = 1200000. With the arguments swapped the sign turns.
    EXPECT_EQ(nmw_timeval_diff_us(&earlier, &later), 1200000);
    EXPECT_EQ(nmw_timeval_diff_us(&later, &earlier), -1200000);

    char buf[8];
    // Returns the length of the whole text, 2 + 1 + 8 = 11, although the 8 bytes keep 7 characters
    // and the NUL. A result not below the buffer size therefore means the text was cut.
    EXPECT_EQ(nmw_snprintf(buf, sizeof(buf), "%d-%s", 12, "abcdefgh"), 11);
    EXPECT_STREQ(buf, "12-abcd");

    // Set directly before the call, since other library calls in between could change errno. The
    // same value must then appear as text and as a number.
    errno = EBADF;
    const std::string text = nmw_os_error_text();
    EXPECT_EQ(text, std::string("errno:'") + std::strerror(EBADF) + "' WSAGetLastError:" + std::to_string(EBADF));

    int r = 0;
    EXPECT_EQ(CaptureLog([&] { r = nmw_scandir(); }),
              "Fatal:1270 nmw_scandir is not supported on this operating system\n");
    EXPECT_EQ(r, -26);
    // The value must stay the same within a process and must not be 0.
    EXPECT_EQ(nmw_record_pid(), nmw_record_pid());
    EXPECT_NE(nmw_record_pid(), 0u);
}

}  // namespace
