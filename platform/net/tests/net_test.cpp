// Address texts, readiness polling and the random source of platform::net.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/net/random.h"
#include "platform/net/resolver.h"
#include "platform/net/socket.h"

namespace net = platform::net;

namespace {

// Each rejected text breaks one rule: too few parts, a part above 255, a name, a trailing space,
// or no text at all.
TEST(Ipv4Text, OnlyStrictDottedQuadsParse) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t bytes[4];
    };
    const Case cases[] = {
        {"127.0.0.1", true, {127, 0, 0, 1}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"1.2.3", false, {}},
        {"256.1.1.1", false, {}},
        {"localhost", false, {}},
        {"1.2.3.4 ", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        uint8_t out[4] = {};
        EXPECT_EQ(net::ParseIpv4(c.text, out), c.ok) << c.text;
        // The bytes are compared only for accepted texts, since a refused one yields no address.
        if (c.ok) {
            EXPECT_EQ(std::memcmp(out, c.bytes, 4), 0) << c.text;
        }
    }
    uint8_t out[4];
    EXPECT_FALSE(net::ParseIpv4(nullptr, out));
}

// Needs no outside host: localhost resolves locally, and the .invalid domain is reserved so that
// it never exists.
TEST(SystemResolver, LocalhostAndAnUnknownName) {
    net::SystemResolver resolver;
    uint8_t out[4] = {};
    std::string error;
    ASSERT_TRUE(resolver.ResolveIpv4("localhost", out, &error)) << error;
    EXPECT_EQ(out[0], 127);
    EXPECT_FALSE(resolver.ResolveIpv4("no-such-host.invalid", out, &error));
    EXPECT_FALSE(error.empty());
}

// Closes its socket at the end of the scope, also when an ASSERT leaves the test early. Negative
// handles are skipped.
struct Fd {
    net::SocketHandle s;
    ~Fd() {
        if (s >= 0) net::CloseSocket(s);
    }
};

// Follows one loopback connection from pending to accepted, idle and closed, checking the reported
// flags at each stage.
TEST(Poll, ReadinessLikeSelect) {
    Fd listener{net::CreateTcpSocket()};
    const uint8_t loopback[4] = {127, 0, 0, 1};
    // Port 0 avoids clashes with other programs; the port actually chosen is read back below for
    // the client.
    ASSERT_EQ(net::Bind(listener.s, loopback, 0), 0);
    ASSERT_EQ(net::Listen(listener.s, 5), 0);
    uint8_t addr[4];
    uint16_t port = 0;
    ASSERT_EQ(net::LocalAddress(listener.s, addr, &port), 0);

    Fd client{net::CreateTcpSocket()};
    ASSERT_EQ(net::SetNonBlocking(client.s), 0);
    const int rc = net::Connect(client.s, loopback, port);
    // A non-blocking connect may finish at once or still be under way; both are fine here.
    ASSERT_TRUE(rc == 0 || net::IsWouldBlock(net::LastError()));

    // The listener becomes readable with a pending connection; the client writable.
    net::PollEntry entries[2] = {{listener.s, net::kWantRead, 0}, {client.s, net::kWantRead | net::kWantWrite, 0}};
    ASSERT_GE(net::Poll(entries, 2, 1000000), 1);
    EXPECT_EQ(entries[0].ready, net::kReadable);
    EXPECT_EQ(entries[1].ready & net::kWritable, net::kWritable);
    // The client asked for both, but no data has been sent to it, so it must not count as
    // readable.
    EXPECT_EQ(entries[1].ready & net::kReadable, 0);

    uint8_t peer[4];
    uint16_t peer_port = 0;
    Fd server{net::Accept(listener.s, peer, &peer_port)};
    ASSERT_GE(server.s, 0);
    EXPECT_EQ(peer[0], 127);

    // Nothing to read: no wait with a zero time-out, and nothing ready.
    net::PollEntry idle{server.s, net::kWantRead, 0};
    EXPECT_EQ(net::Poll(&idle, 1, 0), 0);
    EXPECT_EQ(idle.ready, 0);
    char buf[4];
    // Without this, Receive would block, as the accepted socket starts in blocking mode.
    EXPECT_EQ(net::SetNonBlocking(server.s), 0);
    EXPECT_EQ(net::Receive(server.s, buf, sizeof(buf)), -1);
    EXPECT_TRUE(net::IsWouldBlock(net::LastError()));

    // The end of the stream reads as readable, and Receive gives 0.
    net::ShutdownSocket(client.s);
    // The same entry is reused: Poll keeps its interest and overwrites ready.
    EXPECT_EQ(net::Poll(&idle, 1, 1000000), 1);
    EXPECT_EQ(idle.ready, net::kReadable);
    EXPECT_EQ(net::Receive(server.s, buf, sizeof(buf)), 0);
}

// A pair of connected sockets over 127.0.0.1.
struct Connected {
    Fd listener{net::CreateTcpSocket()};
    Fd client{net::CreateTcpSocket()};
    // Stays -1 if any step of the set-up fails, which is why tests assert on it before going on.
    Fd server{-1};
    Connected() {
        const uint8_t loopback[4] = {127, 0, 0, 1};
        uint8_t addr[4];
        uint16_t port = 0;
        // The client socket is blocking, yet Connect returns before Accept is called, because the
        // kernel completes the handshake for connections waiting in the backlog.
        if (net::Bind(listener.s, loopback, 0) != 0 || net::Listen(listener.s, 5) != 0 ||
            net::LocalAddress(listener.s, addr, &port) != 0 || net::Connect(client.s, loopback, port) != 0) {
            return;
        }
        server.s = net::Accept(listener.s, nullptr, nullptr);
    }
};

TEST(PollSet, SlotsKeepTheirInterestFromWaitToWait) {
    Connected pair;
    ASSERT_GE(pair.server.s, 0);
    // This byte is never read, so the server socket stays readable for the whole test.
    ASSERT_EQ(net::Send(pair.client.s, "x", 1), 1);

    net::PollSet set;
    // Slots are handed out in order from 0, and the checks below rely on these numbers.
    EXPECT_EQ(set.Add(pair.listener.s, net::kWantRead), 0u);
    EXPECT_EQ(set.Add(pair.server.s, net::kWantRead | net::kWantWrite), 1u);
    EXPECT_EQ(set.Add(pair.client.s, net::kWantRead), 2u);
    int readable = -1;
    int writable = -1;
    // Twice: the second wait finds the same without anything set again.
    for (int round = 0; round < 2; ++round) {
        // Only the server is ready, and it counts once although it is both readable and writable.
        ASSERT_EQ(set.Wait(1000000, &readable, &writable), 1);
        EXPECT_EQ(readable, 1);
        EXPECT_EQ(writable, 1);
        EXPECT_EQ(set.Ready(0), 0);
        EXPECT_EQ(set.Ready(1), net::kReadable | net::kWritable);
        EXPECT_EQ(set.Ready(2), 0);
    }

    // The unread byte is still there, but without read interest it is no longer reported.
    set.SetWant(1, net::kWantWrite);
    ASSERT_EQ(set.Wait(0, &readable, &writable), 1);
    EXPECT_EQ(readable, 0);
    EXPECT_EQ(set.Ready(1), net::kWritable);

    // Removing a slot moves the last one into its place.
    EXPECT_EQ(set.Remove(0), pair.client.s);
    EXPECT_EQ(set.Size(), 2u);
    EXPECT_EQ(set.Socket(0), pair.client.s);
    // Slot 1 is now the last one, so nothing moves.
    EXPECT_EQ(set.Remove(1), net::kInvalidSocket);
    ASSERT_EQ(set.Size(), 1u);

    // Nothing ready: no wait, and no counts.
    ASSERT_EQ(set.Wait(0, &readable, &writable), 0);
    EXPECT_EQ(readable, 0);
    EXPECT_EQ(writable, 0);
    // Shutting down the server's side ends the client's stream, which counts as readable.
    net::ShutdownSocket(pair.server.s);
    ASSERT_EQ(set.Wait(1000000, &readable, &writable), 1);
    EXPECT_EQ(set.Ready(0), net::kReadable);
}

TEST(Random, FillsTheWholeBuffer) {
    unsigned char a[64];
    unsigned char b[64];
    std::memset(a, 0, sizeof(a));
    std::memset(b, 0, sizeof(b));
    ASSERT_TRUE(net::GetRandomBytes(a, sizeof(a)));
    ASSERT_TRUE(net::GetRandomBytes(b, sizeof(b)));
    // Two equal 64-byte results would have chance 2^-512, so a match means the buffers were not
    // filled.
    EXPECT_NE(std::memcmp(a, b, sizeof(a)), 0);
    // The last bytes are written too (all zero has chance 2^-64).
    unsigned char zero[8] = {};
    EXPECT_NE(std::memcmp(a + 56, zero, 8), 0);
    // An empty request succeeds without touching the buffer.
    EXPECT_TRUE(net::GetRandomBytes(a, 0));
}

}  // namespace
