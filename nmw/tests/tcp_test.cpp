/*
 * Drives both ends of real loopback connections from a single thread, so bytes, accepts and closes
 * move only while nmw_poll runs. A write is placed on the plain send queue, and a later step
 * encodes it to the raw send queue and hands it to the socket. At the other end the parser passes
 * records to a recorder that files them by connection serial, next to the close and finalizer
 * events. Closing takes effect in steps too: a connection is first marked closed and is freed by a
 * later poll. Timeout tests move the clock instead of waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "nmw/conn.h"
#include "nmw/core.h"
#include "nmw/sock.h"
#include "nmw/tcp.h"
#include "nmw/tests/loopback.h"

namespace {

using nmw_test::CaptureLog;
using nmw_test::Loopback;
using nmw_test::Middleware;

TEST_F(Loopback, BytesTravelBothWaysThroughThePoll) {
    // These counters cover the whole process, so they are compared as differences from this
    // snapshot.
    const NmwStat before = nmw_stat();
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    ASSERT_EQ(conn_write(client, "hello", 5), 5);
    ASSERT_TRUE(PollUntil([&] { return Received(server) == "hello"; }));
    ASSERT_EQ(conn_write(server, "world!", 6), 6);
    ASSERT_TRUE(PollUntil([&] { return Received(client) == "world!"; }));

    const NmwStat after = nmw_stat();
    // Both ends live in this process, so the 5 bytes one way and the 6 bytes back are all counted
    // as read and as written: 11 each. The connection and context figures below cover one end
    // only.
    EXPECT_EQ(after.read_byte - before.read_byte, 11u);
    EXPECT_EQ(after.write_byte - before.write_byte, 11u);
    EXPECT_EQ(after.conn_write - before.conn_write, 2u);
    EXPECT_EQ(after.tcpcontext_connect - before.tcpcontext_connect, 1u);
    NmwConnStat cs{};
    nmw_conn_get_stat(client.conn, &cs);
    EXPECT_EQ(cs.write_bytes, 5u);
    EXPECT_EQ(cs.read_bytes, 6u);
    EXPECT_EQ(cs.writes_queued, 1u);
    NmwTcpContextStat ts{};
    nmw_tcpcontext_get_stat(server_, &ts);
    EXPECT_EQ(ts.connections, 1);
    EXPECT_EQ(ts.read_bytes, 5u);
    EXPECT_EQ(ts.accepts, 1u);

    unsigned char addr[4] = {};
    uint16_t port = 0;
    nmw_conn_get_remote_addr4(client.conn, addr, &port);
    EXPECT_EQ(std::memcmp(addr, "\x7f\x00\x00\x01", 4), 0);
    EXPECT_EQ(port, nmw_tcpcontext_local_port(server_));
    char text[32];
    ASSERT_NE(nmw_conn_remote_addr_text(client.conn, text, sizeof(text)), nullptr);
    EXPECT_EQ(std::string(text), "127.0.0.1:" + std::to_string(nmw_tcpcontext_local_port(server_)));
    char small[31];
    EXPECT_EQ(nmw_conn_remote_addr4_text(client.conn, small, sizeof(small)), nullptr);
    EXPECT_EQ(nmw_errno(), NMW_ETOOSHORT);
}

TEST_F(Loopback, CloseWithEmptyQueuesFreesWithReasonTwoThenPeerSeesEndOfStream) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    // Closing only marks the connection. Until the next poll the record still exists, so a second
    // close gives NMW_EALREADY and a write gives NMW_ECLOSED. After the poll, the stale serial
    // gives NMW_ECONNSERIAL instead.
    ASSERT_EQ(nmw_conn_close(client), 0);
    nmw_set_verbose_mode(1);
    const std::string out = CaptureLog([&] { EXPECT_EQ(nmw_conn_close(client), NMW_EALREADY); });
    nmw_set_verbose_mode(0);
    EXPECT_EQ(out, "nmw_conn_close: already closed serial: " + std::to_string(client.serial) + "\n");
    EXPECT_EQ(conn_write(client, "x", 1), NMW_ECLOSED);

    nmw_poll();
    // The close watcher runs before the finalizer, and the handle goes stale.
    ASSERT_GE(Events().size(), 2u);
    EXPECT_EQ(Events()[0], CloseEvent(client, NMW_CLOSE_FLUSHED));
    EXPECT_EQ(Events()[1], FinalEvent(client));
    EXPECT_FALSE(nmw_conn_is_valid(client));
    EXPECT_EQ(nmw_conn_writable(client), NMW_EINVAL);
    EXPECT_EQ(conn_write(client, "x", 1), NMW_ECONNSERIAL);

    // The peer did not close by itself: it meets the end of the stream while reading, which is
    // reported as an I/O error.
    ASSERT_TRUE(PollUntil([&] { return HasEvent(CloseEvent(server, NMW_CLOSE_IO_ERROR)); }));
    EXPECT_TRUE(HasEvent(FinalEvent(server)));
    EXPECT_EQ(nmw_conn_count(), 0);
}

TEST_F(Loopback, ClosedConnectionStillFlushesItsQueuedData) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    ASSERT_EQ(conn_write(client, "last words", 10), 10);
    // No poll has run since the write, so all ten bytes are still queued when the connection is
    // marked closed. The reason is "flushed" only because they leave first.
    ASSERT_EQ(nmw_conn_close(client), 0);
    ASSERT_TRUE(PollUntil([&] { return HasEvent(CloseEvent(client, NMW_CLOSE_FLUSHED)); }));
    ASSERT_TRUE(PollUntil([&] { return Received(server) == "last words"; }));
}

TEST_F(Loopback, ClosedConnectionWithStuckDataIsFreedWithReasonThreeOnceItsTimeoutPassed) {
    const NmwConnHandle client = Connect();
    // Bytes queued on the plain send queue of a closed connection are not
    // encoded while the raw queue lacks room; keep them stuck by filling it.
    ASSERT_EQ(conn_write(client, "pending", 7), 7);
    ASSERT_EQ(nmw_conn_close(client), 0);
    // With a timeout of 0 seconds the age must still exceed the limit: 0 is not more than 0, so
    // the first poll keeps the connection, and one second later it is freed.
    ASSERT_NE(nmw_conn_set_timeout(client, 0), nullptr);
    client.conn->raw_send.capacity = 0;  // nothing can be encoded any more
    nmw_poll();
    EXPECT_TRUE(nmw_conn_is_valid(client));  // last access is not yet in the past
    Advance(1);
    nmw_poll();
    EXPECT_FALSE(nmw_conn_is_valid(client));
    ASSERT_GE(Events().size(), 2u);
    EXPECT_EQ(Events()[0], CloseEvent(client, NMW_CLOSE_TIMEOUT));
    EXPECT_EQ(Events()[1], FinalEvent(client));
}

// Files the record like the plain recorder and queues the same bytes as an answer. A failed write
// is passed on as -1, while the positive byte count of a good write must be turned into 0.
int RecordAndEcho(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    nmw_test::RecordBytes(conn, serial, record, length);
    return conn_write(NmwConnHandle{conn, serial}, record, length) < 0 ? -1 : 0;
}

TEST_F(Loopback, AnAnswerQueuedByTheRecordCallbackLeavesInTheSameStep) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    // Replaces the parser and callback of this one connection only; the client end keeps the
    // fixture's recorder.
    nmw_conn_set_parser(server.conn, nmw_test::TakeAllParser, RecordAndEcho);
    ASSERT_EQ(conn_write(client, "ping", 4), 4);
    ASSERT_TRUE(PollUntil([&] { return Received(server) == "ping"; }));
    // The poll that handed the record on has encoded and sent the answer.
    EXPECT_EQ(nmw_sbuf_used(&server.conn->plain_send), 0);
    EXPECT_EQ(nmw_sbuf_used(&server.conn->raw_send), 0);
    NmwConnStat cs{};
    nmw_conn_get_stat(server.conn, &cs);
    // Empty queues alone could also mean lost data. The count of 4 shows that the socket took the
    // answer.
    EXPECT_EQ(cs.write_bytes, 4u);
    ASSERT_TRUE(PollUntil([&] { return Received(client) == "ping"; }));
}

TEST_F(Loopback, APeerThatReadsNothingFillsTheSocketWithoutClosingTheConnection) {
    // This listener is a bare socket outside the middleware, so no poll accepts or reads for it,
    // and the peer stays silent until the test itself reads.
    const int listener = nmw_socket_create();
    uint8_t addr[16];
    int32_t addr_len = 0;
    uint16_t port = 0;
    ASSERT_EQ(nmw_socket_bind(listener, "127.0.0.1", 0), 0);
    ASSERT_EQ(nmw_socket_listen(listener), 0);
    ASSERT_EQ(nmw_socket_get_local(listener, addr, &addr_len, &port), 0);
    const NmwConnHandle client = tcpcontext_connect(client_, "127.0.0.1", port);
    ASSERT_TRUE(nmw_conn_is_valid(client));
    uint8_t peer[16];
    int32_t peer_len = 16;
    uint16_t peer_port = 0;
    uint8_t local[16];
    int32_t local_len = 0;
    uint16_t local_port = 0;
    // The client's connect has already succeeded, so the connection is waiting in the backlog to
    // be picked up here.
    const int silent = nmw_socket_accept(listener, peer, &peer_len, &peer_port, local, &local_len, &local_port, nullptr);
    ASSERT_GE(silent, 0);
    // The thread that reads here must also poll the sender, so a read without data has to return
    // instead of blocking.
    ASSERT_EQ(nmw_socket_set_nonblock(silent), 0);

    // Queue and poll until the socket takes no more.
    const std::vector<unsigned char> block(kBuffer / 2, 'x');
    int64_t queued = 0;
    bool stuck = false;
    for (int i = 0; i < 20000 && !stuck; ++i) {
        if (nmw_conn_writable(client) >= static_cast<int>(block.size())) {
            ASSERT_EQ(conn_write(client, block.data(), static_cast<int>(block.size())), static_cast<int>(block.size()));
            queued += static_cast<int64_t>(block.size());
        }
        nmw_poll();
        // A queue that is still full right after a poll shows that nothing could move on: the raw
        // queue had no room for more.
        stuck = nmw_sbuf_used(&client.conn->plain_send) == kBuffer;
    }
    ASSERT_TRUE(stuck);
    EXPECT_TRUE(nmw_conn_is_valid(client));
    NmwTcpContextStat ts{};
    nmw_tcpcontext_get_stat(client_, &ts);
    // A socket that takes no more for now is not counted as a write error, and no close is
    // recorded.
    EXPECT_EQ(ts.write_errors, 0u);
    EXPECT_TRUE(Events().empty());

    // Once the peer reads, the queue drains and every byte arrives in order.
    std::vector<unsigned char> in(65536);
    int64_t got = 0;
    for (int i = 0; i < 200000 && got < queued; ++i) {
        nmw_poll();
        const int r = nmw_socket_read(silent, in.data(), static_cast<int>(in.size()));
        // Zero would mean the end of the stream, so the sender would have closed before its queue
        // was empty.
        ASSERT_NE(r, 0);  // r < 0: nothing to read yet
        for (int k = 0; k < r; ++k) ASSERT_EQ(in[static_cast<size_t>(k)], 'x');
        // A read without data returns a negative value, which must not lower the total.
        got += std::max(r, 0);
    }
    EXPECT_EQ(got, queued);
    nmw_socket_close(silent);
    nmw_socket_close(listener);
}

TEST_F(Loopback, IdleTimeoutClosesAfterStrictlyMoreThanItsSeconds) {
    const NmwConnHandle client = Connect();
    const NmwStat before = nmw_stat();
    Advance(300);
    nmw_poll();
    // The second poll matters: had the first marked the connection closed, this one would have
    // freed it.
    nmw_poll();
    EXPECT_TRUE(nmw_conn_is_valid(client));
    EXPECT_EQ(client.conn->closed, 0);
    Advance(1);
    nmw_set_verbose_mode(1);
    const std::string out = CaptureLog([] { nmw_poll(); });
    nmw_set_verbose_mode(0);
    EXPECT_NE(out.find("Warning:4105 connection timeout. fd:" + std::to_string(client.conn->socket) + " sec:300\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(client.conn->closed, 1);
    EXPECT_EQ(nmw_stat().conn_timeout - before.conn_timeout, 1u);
    // The timeout at 301 seconds only marked the connection. It is freed here with the reason
    // "flushed" and not "timeout", because its queues were empty.
    nmw_poll();
    EXPECT_FALSE(nmw_conn_is_valid(client));
    EXPECT_TRUE(HasEvent(CloseEvent(client, NMW_CLOSE_FLUSHED)));
}

TEST_F(Loopback, ConnectionLimitOfTheClientContext) {
    // The fourth argument allows one connection in this context. The limit belongs to the context,
    // so the second connect fails although the server would still accept.
    tcpctx* single = nmw_tcpcontext_create(0, nullptr, 0, 1, 64, 64, 300, 0, 0, 0, 0, 0);
    ASSERT_NE(single, nullptr);
    const int port = nmw_tcpcontext_local_port(server_);
    const NmwConnHandle first = tcpcontext_connect(single, "127.0.0.1", port);
    ASSERT_TRUE(nmw_conn_is_valid(first));
    NmwConnHandle second{};
    const std::string out = CaptureLog([&] { second = tcpcontext_connect(single, "127.0.0.1", port); });
    EXPECT_FALSE(nmw_conn_is_valid(second));
    EXPECT_EQ(nmw_errno(), NMW_EFULL);
    EXPECT_EQ(out, "error: cannot over max conn, conn_in_use=1, max_conn=1\n");
    nmw_tcpcontext_cleanup(single);
}

TEST_F(Loopback, ConnectToAClosedPortFails) {
    tcpctx* probe = nmw_tcpcontext_create(1, "127.0.0.1", 0, 1, 64, 64, 300, 0, 0, 0, 0, 0);
    ASSERT_NE(probe, nullptr);
    // The port was chosen by the system and must be read before the cleanup.
    const int port = nmw_tcpcontext_local_port(probe);
    nmw_tcpcontext_cleanup(probe);  // nothing listens on that port any more
    const NmwConnHandle h = tcpcontext_connect(client_, "127.0.0.1", port);
    EXPECT_FALSE(nmw_conn_is_valid(h));
    EXPECT_EQ(h.conn, nullptr);
    EXPECT_EQ(nmw_errno(), NMW_ECONNECT);
    // The record taken for the attempt is given back when the connect fails.
    EXPECT_EQ(nmw_conn_count(), 0);
}

// In both cases the system completes the connection before the server's code sees it, so the
// client's connect succeeds and the refusal reaches it as a lost connection. Every client has a
// new serial, so an event from the first case can't satisfy the second.
TEST_F(Loopback, RefusedAcceptsCloseTheNewSocket) {
    struct Case {
        const char* name;
        int accepting;
        int accept_result;
        const char* message;
    };
    const Case cases[] = {
        {"accept off", 0, 0, "Warning:4312 tcpcontext_try_accept: no more accept\n"},
        {"watcher refuses", 1, -1, "Warning:4103 tcp: acceptwatcher fail fd:"},
    };
    for (const Case& c : cases) {
        nmw_tcpcontext_enable_accept(server_, c.accepting);
        nmw_test::Recorder::Get().accept_result = c.accept_result;
        const NmwConnHandle client = tcpcontext_connect(client_, "127.0.0.1", nmw_tcpcontext_local_port(server_));
        ASSERT_TRUE(nmw_conn_is_valid(client));
        nmw_set_verbose_mode(1);
        std::string out;
        ::testing::internal::CaptureStderr();
        // The result is stored and checked only after the capture has ended and verbose mode is
        // back, so a failure leaves neither of them switched on.
        const bool dropped = PollUntil([&] { return HasEvent(CloseEvent(client, NMW_CLOSE_IO_ERROR)); });
        out = ::testing::internal::GetCapturedStderr();
        nmw_set_verbose_mode(0);
        EXPECT_TRUE(dropped) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << out;
        int count = -1;
        EXPECT_EQ(nmw_tcpcontext_count_conns(server_, &count, nullptr), 0);
        // A refused connection must not remain counted in the server's context.
        EXPECT_EQ(count, 0) << c.name;
    }
}

TEST_F(Loopback, CleanupFreesLiveConnectionsAndClosesTheirSockets) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    nmw_tcpcontext_cleanup(client_);
    // The context is gone, so the fixture must not keep a pointer to it.
    client_ = nullptr;
    EXPECT_FALSE(nmw_conn_is_valid(client));
    // Cleanup frees the connection at once, without a poll. The finalizer still runs, so state
    // attached to a connection can be released there, but no flushed close is reported.
    EXPECT_TRUE(HasEvent(FinalEvent(client)));
    EXPECT_FALSE(HasEvent(CloseEvent(client, NMW_CLOSE_FLUSHED)));
    ASSERT_TRUE(PollUntil([&] { return HasEvent(CloseEvent(server, NMW_CLOSE_IO_ERROR)); }));
    EXPECT_EQ(nmw_conn_count(), 0);
}

TEST_F(Loopback, ConnectionListTextAndItsBound) {
    const NmwConnHandle client = Connect();
    char text[1024];
    ASSERT_EQ(nmw_dump_connections(text, sizeof(text)), 0);
    const std::string dump(text);
    const std::string port = std::to_string(nmw_tcpcontext_local_port(server_));
    EXPECT_NE(dump.find("type=conn,r=0,w=0,er=0,ew=0,rem=127.0.0.1:" + port + ",loc=127.0.0.1:"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find(",s=" + std::to_string(client.serial) + ",last="), std::string::npos);
    EXPECT_NE(dump.find("type=listen_conn,loc=0.0.0.0:" + port + ",fd="), std::string::npos) << dump;
    char tiny[40];
    EXPECT_EQ(nmw_dump_connections(tiny, sizeof(tiny)), NMW_EFULL);
}

TEST_F(Loopback, SafetyReadHoldsRecordsUntilTheOwnDataWentOut) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    ASSERT_EQ(nmw_tcpcontext_set_conn_safety_read(server_, 100), 0);
    // Keep the server's own byte in its plain send queue for a while.
    const NmwStageFunc encoder = server.conn->encoder;
    // Without an encoder nothing moves from the plain to the raw send queue, so the server's byte
    // stays unsent however often the poll runs.
    server.conn->encoder = nullptr;
    ASSERT_EQ(conn_write(server, "x", 1), 1);
    ASSERT_EQ(conn_write(client, "request", 7), 7);
    // Waits until the request lies in the receive buffer. From here on, an empty record list means
    // that the parser was held back and not that the bytes are still under way.
    ASSERT_TRUE(PollUntil([&] {
        unsigned char* data = nullptr;
        int used = 0;
        nmw_conn_get_buffers(server.conn, &data, &used, nullptr, nullptr);
        return used == 7;
    }));
    nmw_poll();
    EXPECT_EQ(Received(server), "");
    // Once the byte can leave, the held request is parsed without the client sending anything
    // more.
    server.conn->encoder = encoder;
    ASSERT_TRUE(PollUntil([&] { return Received(server) == "request"; }));
    ASSERT_TRUE(PollUntil([&] { return Received(client) == "x"; }));
    // The value is a percentage, so 100 is the largest one taken.
    EXPECT_EQ(nmw_tcpcontext_set_conn_safety_read(server_, 101), NMW_EINVAL);
}

TEST_F(Loopback, SerialsCountUpAndHandlesCompare) {
    const NmwConnHandle a = Connect();
    // Client and server ends draw from one series of serials: a connect takes one and its accept
    // the next. The second client therefore gets a.serial + 2.
    EXPECT_EQ(LastAccepted().serial, a.serial + 1);
    const NmwConnHandle b = Connect();
    EXPECT_EQ(b.serial, a.serial + 2);
    EXPECT_FALSE(nmw_conn_handle_equal(a, b));
    EXPECT_TRUE(nmw_conn_handle_equal(a, nmw_conn_from_index(nmw_conn_get_index(a.conn))));
    // Only the copy is cleared; a itself stays valid for the checks below.
    NmwConnHandle copy = a;
    nmw_conn_clear(&copy);
    EXPECT_FALSE(nmw_conn_is_valid(copy));
    // A pointer between two records is not a connection.
    NmwConnHandle between{reinterpret_cast<conn_t*>(reinterpret_cast<char*>(a.conn) + 8), a.serial};
    EXPECT_FALSE(nmw_conn_is_valid(between));
    EXPECT_EQ(conn_write(between, "x", 1), NMW_EINVAL);
    // The right record with a wrong serial fails differently from a pointer that is no record:
    // NMW_ECONNSERIAL against NMW_EINVAL.
    EXPECT_EQ(conn_write(NmwConnHandle{a.conn, 0}, "x", 1), NMW_ECONNSERIAL);
    EXPECT_EQ(nmw_conn_writable(a), kBuffer);
    NmwConnHandle list[4];
    // Only the two client ends belong to this context. The accepted ends are in the server's
    // context, although they come from the same pool of records.
    EXPECT_EQ(nmw_tcpcontext_get_conns(client_, list, 4), 2);
    EXPECT_TRUE(nmw_conn_handle_equal(list[0], b));  // newest first
}

// Starts and ends the middleware itself instead of using a fixture, because the connection limit
// has to be raised when it is initialized. Both ends are in this process, which thus holds more
// than two thousand sockets at once.
TEST(MiddlewareScale, AListeningContextServesAThousandClients) {
    constexpr int kClients = 1000;
    nmw_set_verbose_mode(0);
    NmwLimits limits = nmw_test::DefaultLimits();
    // Each client needs two records, one for either end, and 8 are left spare: 2008 in all.
    limits.connection_limit = 2 * kClients + 8;
    ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
    nmw_test::Recorder::Reset();
    tcpctx* server = nmw_tcpcontext_create(1, "127.0.0.1", 0, kClients + 1, 256, 256, 100000, 0, 0, 0, 1, 0);
    ASSERT_NE(server, nullptr) << nmw_errno();
    tcpctx* client = nmw_tcpcontext_create(0, nullptr, 0, kClients + 1, 256, 256, 100000, 0, 0, 0, 1, 0);
    ASSERT_NE(client, nullptr) << nmw_errno();
    nmw_test::Hook(server);
    nmw_test::Hook(client);
    const int port = nmw_tcpcontext_local_port(server);
    std::vector<NmwConnHandle> clients;
    auto& rec = nmw_test::Recorder::Get();
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(tcpcontext_connect(client, "127.0.0.1", port));
        ASSERT_TRUE(nmw_conn_is_valid(clients.back())) << i << " " << nmw_errno();
        // The listen backlog is short: accept as we go.
        for (int j = 0; j < 1000 && rec.accepted.size() <= static_cast<size_t>(i); ++j) nmw_poll();
    }
    ASSERT_EQ(rec.accepted.size(), static_cast<size_t>(kClients));
    // Every client sends one record; the server must read every one.
    for (int i = 0; i < kClients; ++i) ASSERT_EQ(conn_write(clients[static_cast<size_t>(i)], "ping", 4), 4);
    // Counts the accepted connections whose whole record has arrived. It goes through all of them
    // at each call, so a connection that is never read keeps the total below kClients.
    auto served = [&] {
        size_t n = 0;
        for (const NmwConnHandle& h : rec.accepted) n += rec.received[h.serial] == "ping" ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 20000 && served() < kClients; ++i) nmw_poll();
    EXPECT_EQ(served(), static_cast<size_t>(kClients));
    nmw_tcpcontext_cleanup(client);
    nmw_tcpcontext_cleanup(server);
    nmw_set_verbose_mode(-1);
    nmw_finalize();
    nmw_set_verbose_mode(0);
}

// With option 0x1 the shortest and longest accepted key lengths here are 4 and 56, with 3 and 57
// refused. Option 0x2 takes 16, 24 or 32 but not 20. The value 0x6002 sets both one-way flags and
// is refused, while 0x2002 sets one and passes. Without a cipher option, even a length of 99 is
// not checked.
TEST_F(Middleware, ContextCreationChecksOptionsAndKeyLength) {
    struct Case {
        int options;
        int key_length;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {0x1, 3, NMW_EKEYLEN, "Fatal:1201 tcp: bad secret key length: 3\n"},
        {0x1, 57, NMW_EKEYLEN, "Fatal:1201 tcp: bad secret key length: 57\n"},
        {0x2, 20, NMW_EKEYLEN, "Fatal:1201 tcp: bad secret key length: 20\n"},
        {0x4, 16, NMW_ENOTSUPPORTED, "Fatal: Twofish algorithm is not supported now\n"},
        {0x6002, 16, NMW_EINVAL,
         "Fatal: cannot use NMW_BLOCK_CIPHER_ONLY_RECV and NMW_BLOCK_CIPHER_ONLY_SEND at the same time\n"},
        {0x1, 4, 0, ""},
        {0x1, 56, 0, ""},
        {0x2, 16, 0, ""},
        {0x2, 24, 0, ""},
        {0x2, 32, 0, ""},
        {0x2002, 16, 0, ""},
        {0, 99, 0, ""},
    };
    for (const Case& c : cases) {
        tcpctx* ctx = nullptr;
        const std::string out =
            CaptureLog([&] { ctx = nmw_tcpcontext_create(0, nullptr, 0, 1, 64, 64, 300, c.options, c.key_length, 0, 0, 0); });
        // A creation that succeeds must also leave the error at 0, so an error from the case
        // before it can't linger.
        EXPECT_EQ(nmw_errno(), c.result) << std::hex << c.options << " " << c.key_length;
        EXPECT_EQ(ctx == nullptr, c.result != 0);
        EXPECT_EQ(out, c.message);
        if (ctx != nullptr) nmw_tcpcontext_cleanup(ctx);
    }
}

TEST_F(Middleware, SafetyReadPercentages) {
    tcpctx* ctx = nmw_tcpcontext_create(0, nullptr, 0, 1, 465536, 465536, 300, 0, 0, 0, 0, 0);
    ASSERT_NE(ctx, nullptr);
    // The percentage is stored as bytes of the receive buffer: 50 percent of 465536 is 232768. The
    // size in the message is that of the buffer.
    const std::string out = CaptureLog([&] { EXPECT_EQ(nmw_tcpcontext_set_conn_safety_read(ctx, 50), 0); });
    EXPECT_EQ(out, "Note: nmw_tcpcontext_set_conn_safety_read: set 232768(rblen:465536)\n");
    EXPECT_EQ(ctx->safety_read, 232768);
    nmw_tcpcontext_set_conn_safety_read(ctx, 100);
    EXPECT_EQ(ctx->safety_read, 465536);
    nmw_tcpcontext_cleanup(ctx);
}

TEST_F(Middleware, ListeningOnAPortInUseFailsWithBindError) {
    tcpctx* first = nmw_tcpcontext_create(1, "127.0.0.1", 0, 1, 64, 64, 300, 0, 0, 0, 0, 0);
    ASSERT_NE(first, nullptr);
    const int port = nmw_tcpcontext_local_port(first);
    tcpctx* second = nullptr;
    const std::string out =
        CaptureLog([&] { second = nmw_tcpcontext_create(1, "127.0.0.1", port, 1, 64, 64, 300, 0, 0, 0, 0, 0); });
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(nmw_errno(), NMW_EBIND);
    // Only the start is compared, because the system's own error number follows and differs
    // between platforms.
    EXPECT_EQ(out.rfind("Fatal:1207 bind() error. os_err:", 0), 0u) << out;
    // The failed context went back to its pool: every slot but one is free.
    tcpctx* made[15] = {};
    for (tcpctx*& m : made) {
        m = nmw_tcpcontext_create(0, nullptr, 0, 1, 16, 16, 300, 0, 0, 0, 0, 0);
        EXPECT_NE(m, nullptr);
    }
    for (tcpctx* m : made) nmw_tcpcontext_cleanup(m);
    nmw_tcpcontext_cleanup(first);
}

}  // namespace

namespace {

TEST_F(Loopback, ReadWriteLogModeDumpsTheBytes) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    nmw_set_read_write_log_mode(1);
    nmw_set_verbose_mode(1);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(conn_write(client, "AB", 2), 2);
    // The outcome is kept and asserted only after the capture and both log modes have been undone,
    // since a failed ASSERT leaves the test at once.
    const bool arrived = PollUntil([&] { return Received(server) == "AB"; });
    const std::string out = ::testing::internal::GetCapturedStderr();
    nmw_set_verbose_mode(0);
    nmw_set_read_write_log_mode(0);
    ASSERT_TRUE(arrived);
    const std::string port = std::to_string(nmw_tcpcontext_local_port(server_));
    EXPECT_NE(out.find("\nconn_write(serial:" + std::to_string(client.serial) + " len:2)\n"), std::string::npos);
    // The dump follows its header line as hexadecimal bytes, 41 42 being "AB".
    EXPECT_NE(out.find("\nwrite(" + std::to_string(client.conn->socket) + ",...,2) returns 2 (127.0.0.1:" + port +
                       ")\n41 42 \n"),
              std::string::npos)
        << out;
    // Only the address is compared here, as the client's port is whatever the system chose.
    EXPECT_NE(out.find("\nread() 2 bytes from " + std::to_string(server.conn->socket) + " (127.0.0.1:"),
              std::string::npos)
        << out;
}

// With every connection record taken, an accepted socket is given up and
// closed at once, so the peer sees the end of the stream.
TEST(LoopbackLimits, AcceptWithoutAFreeRecordClosesTheNewSocket) {
    // A manual clock that is never moved keeps timeouts out of this test, so the only cause for
    // the close is the refused accept.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    NmwLimits limits = nmw_test::DefaultLimits();
    // The client's own connect takes the single record, so the server finds none for the accepted
    // end. The listening socket itself needs no connection record.
    limits.connection_limit = 1;
    nmw_set_verbose_mode(0);
    ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
    nmw_test::Recorder::Reset();
    tcpctx* server = nmw_tcpcontext_create(1, "127.0.0.1", 0, 4, 256, 256, 300, 0, 0, 0, 0, 0);
    tcpctx* client = nmw_tcpcontext_create(0, nullptr, 0, 4, 256, 256, 300, 0, 0, 0, 0, 0);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(client, nullptr);
    nmw_test::Hook(server);
    nmw_test::Hook(client);
    const NmwConnHandle h = tcpcontext_connect(client, "127.0.0.1", nmw_tcpcontext_local_port(server));
    ASSERT_TRUE(nmw_conn_is_valid(h));
    nmw_set_verbose_mode(1);
    ::testing::internal::CaptureStderr();
    // The recorder writes a close as the word, the serial and the reason; reason 1 is the I/O
    // error that an ended stream gives.
    const std::string closed = "close " + std::to_string(h.serial) + " 1";
    bool dropped = false;
    for (int i = 0; i < 200000 && !dropped; ++i) {
        nmw_poll();
        // Once the event is found the flag stays set, even when later events in the list differ.
        for (const std::string& e : nmw_test::Recorder::Get().events) dropped |= e == closed;
    }
    const std::string out = ::testing::internal::GetCapturedStderr();
    nmw_set_verbose_mode(-1);
    EXPECT_TRUE(dropped);
    // The maximum of 4 in the message is the server context's own limit, which was not reached; it
    // was the shared pool of one record that ran out.
    EXPECT_NE(out.find("Warning:4102 tcp: conn_alloc fail no more accept. max:4 port:" +
                       std::to_string(nmw_tcpcontext_local_port(server)) + "\n"),
              std::string::npos)
        << out;
    // The accept watcher is not told about a connection that got no record.
    EXPECT_TRUE(nmw_test::Recorder::Get().accepted.empty());
    nmw_tcpcontext_cleanup(client);
    nmw_tcpcontext_cleanup(server);
    nmw_finalize();
    nmw_set_verbose_mode(0);
}

}  // namespace

namespace {

TEST_F(Loopback, NonBlockingConnectIsReadyAfterItsFirstWritablePoll) {
    // The tenth argument, 0 in the other contexts here, makes the connect non-blocking. The handle
    // is valid at once, but the connection takes no data until a poll has found its socket
    // writable.
    tcpctx* nb = nmw_tcpcontext_create(0, nullptr, 0, 1, 256, 256, 300, 0, 0, 1, 1, 0);
    ASSERT_NE(nb, nullptr);
    nmw_test::Hook(nb);
    const NmwConnHandle h = tcpcontext_connect(nb, "127.0.0.1", nmw_tcpcontext_local_port(server_));
    ASSERT_TRUE(nmw_conn_is_valid(h));
    // No room is reported while the connect is pending, although the send queue is empty. A caller
    // that checks the room before writing therefore waits correctly, and one that does not gets
    // NMW_ENOTREADY.
    EXPECT_EQ(nmw_conn_writable(h), 0);
    EXPECT_EQ(nmw_conn_is_send_empty(h), 1);
    EXPECT_EQ(conn_write(h, "x", 1), NMW_ENOTREADY);
    ASSERT_TRUE(PollUntil([&] { return nmw_conn_writable(h) > 0; }));
    EXPECT_EQ(nmw_conn_writable(h), 256);
    unsigned char local[4] = {};
    uint16_t port = 0;
    nmw_conn_get_local_addr4(h.conn, local, &port);
    EXPECT_EQ(local[0], 127);
    EXPECT_NE(port, 0);
    // The client can be ready before the server has accepted, so LastAccepted must not be asked
    // before this wait.
    ASSERT_TRUE(PollUntil([&] { return !nmw_test::Recorder::Get().accepted.empty(); }));
    ASSERT_EQ(conn_write(h, "nb", 2), 2);
    ASSERT_TRUE(PollUntil([&] { return Received(LastAccepted()) == "nb"; }));
    nmw_tcpcontext_cleanup(nb);
}

TEST_F(Loopback, ReadDelayHoldsTheParserUntilTheDelayPassed) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    nmw_tcpcontext_set_read_delay(server_, 10, 10, 0);
    ASSERT_EQ(conn_write(client, "a", 1), 1);
    ASSERT_TRUE(PollUntil([&] { return Received(server) == "a"; }));
    ASSERT_EQ(conn_write(client, "b", 1), 1);
    // Makes sure that "b" has arrived and lies unparsed in the receive buffer, so what follows
    // measures the delay and not the transport.
    ASSERT_TRUE(PollUntil([&] {
        int used = 0;
        nmw_conn_get_buffers(server.conn, nullptr, &used, nullptr, nullptr);
        return used == 1;
    }));
    // Nine milliseconds after "a" was parsed the byte is still held; the tenth lets it through.
    clock_.AdvanceMilliseconds(9);
    nmw_update_clock();
    nmw_poll();
    EXPECT_EQ(Received(server), "a");
    clock_.AdvanceMilliseconds(1);
    nmw_update_clock();
    nmw_poll();
    EXPECT_EQ(Received(server), "ab");
}

int g_parser_calls = 0;
bool g_stop_in_parser = false;
// Takes one byte per call, so the number of calls in a step is bounded by the parse count and not
// by the parser emptying the buffer.
int OneByteParser(conn_t* conn, uint32_t) {
    ++g_parser_calls;
    nmw_conn_consume_recv(conn, 1);
    if (g_stop_in_parser) nmw_conn_stop_parse();
    return 0;
}

TEST_F(Loopback, ParseCountBoundsTheParserCallsOfOneStep) {
    const NmwConnHandle client = Connect();
    const NmwConnHandle server = LastAccepted();
    nmw_conn_set_parser(server.conn, OneByteParser, nullptr);
    server.conn->parse_count = 3;
    ASSERT_EQ(conn_write(client, "abcdefgh", 8), 8);
    ASSERT_TRUE(PollUntil([&] { return g_parser_calls > 0; }));
    // Each step now runs the parser exactly parse-count times, or once when
    // it asks to stop.
    int before = g_parser_calls;
    // Calls the step directly, so exactly one step lies between the two counts. With 8 bytes and
    // three calls a step, 5 bytes are left after the first step and 2 after this one. The step
    // below still has input and ends after one call only because the parser asks it to.
    nmw_conn_io(server.conn, 0, 0);
    EXPECT_EQ(g_parser_calls - before, 3);
    g_stop_in_parser = true;
    before = g_parser_calls;
    nmw_conn_io(server.conn, 0, 0);
    // The flag is global, so it is cleared before the check and can't affect a later use of the
    // parser.
    g_stop_in_parser = false;
    EXPECT_EQ(g_parser_calls - before, 1);
}

}  // namespace

namespace {

// The value -1 stands for "not run yet", as a real count is never negative.
int g_hiwater_count = -1;
int RecordHiwater(conn_t*, uint32_t, int count) {
    g_hiwater_count = count;
    return 0;
}

TEST_F(Loopback, NearTheHighWaterMarkTheHighWaterWatcherRunsInstead) {
    // With a mark of 3 the watcher takes over at 3 - 1 = 2 connections. The first connection stays
    // below that, and the second is reported with a count of 2.
    nmw_tcpcontext_set_conn_hiwater_acceptwatcher(server_, 3, RecordHiwater);
    Connect();  // one connection is below the mark minus one
    g_hiwater_count = -1;
    nmw_set_verbose_mode(1);
    ::testing::internal::CaptureStderr();
    // Connects directly and waits for the high-water watcher below, since this connection is not
    // handed to the usual accept watcher.
    tcpcontext_connect(client_, "127.0.0.1", nmw_tcpcontext_local_port(server_));
    const bool seen = PollUntil([] { return g_hiwater_count >= 0; });
    const std::string out = ::testing::internal::GetCapturedStderr();
    nmw_set_verbose_mode(0);
    ASSERT_TRUE(seen);
    EXPECT_EQ(g_hiwater_count, 2);
    EXPECT_NE(out.find("try_accept: hiwater (now:2 hiw:3)\n"), std::string::npos) << out;
}

}  // namespace

namespace {

TEST_F(Loopback, PollWaitGrowsWhileIdleAndShrinksOnActivity) {
    const NmwConnHandle client = Connect();
    EXPECT_EQ(nmw_tcp_select_wait(), 0);  // wait mode off: the poll never blocks
    nmw_set_poll_wait_mode(1);
    // Each idle poll lengthens the wait by one, so 30 polls bring it from 0 to 30.
    for (int i = 0; i < 30; ++i) nmw_poll();
    EXPECT_EQ(nmw_tcp_select_wait(), 30);
    const NmwConnHandle server = LastAccepted();
    ASSERT_EQ(conn_write(client, "ping", 4), 4);
    nmw_poll();  // a write was wanted (the bytes leave before the wait): 30 / 2 - 10
    EXPECT_EQ(nmw_tcp_select_wait(), 5);
    ASSERT_TRUE(PollUntil([&] { return Received(server) == "ping"; }));
    // The number of polls needed for the delivery is not fixed, so the wait is read here and the
    // next check is made relative to it.
    const int wait = nmw_tcp_select_wait();
    nmw_poll();  // idle again
    EXPECT_EQ(nmw_tcp_select_wait(), wait + 1);
    // The mode is global, so it is switched off again for the tests that follow.
    nmw_set_poll_wait_mode(0);
}

}  // namespace
