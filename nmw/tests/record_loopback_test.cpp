// A client context and a listening context on 127.0.0.1 that agree on a key
// and carry records both ways through each cipher stage; and peers that
// send what no honest peer sends.
#include "nmw/tests/fake_conn.h"  // first: it sets the OpenSSL API level

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/keyex.h"
#include "nmw/pack.h"
#include "nmw/proto.h"
#include "nmw/tcp.h"
#include "nmw/tests/nmw_fixture.h"
#include "platform/os/clock.h"

namespace {

using nmw_test::Be32Bytes;
using nmw_test::Bytes;
using nmw_test::Concat;
using nmw_test::FakeConn;
using nmw_test::HexBytes;
using nmw_test::TextBytes;

// The watchers are plain functions without a context argument, so what they see goes into this one
// shared object. Both ends of a connection report here, kept apart by serial. It outlives each
// test, so SetUp has to empty it.
struct Seen {
    std::map<uint32_t, std::vector<std::string>> records;  // by serial
    std::map<uint32_t, std::vector<int>> polls;            // poll count of each record
    std::vector<NmwConnHandle> accepted;
    std::vector<std::string> events;
    int record_result = 0;

    static Seen& Get() {
        static Seen s;
        return s;
    }
};

// Copies the bytes and notes the poll that delivered them, so a test can tell records cut in one
// poll from records spread over several.
int KeepRecord(conn_t*, uint32_t serial, const unsigned char* record, int length) {
    Seen& s = Seen::Get();
    s.records[serial].emplace_back(reinterpret_cast<const char*>(record), static_cast<size_t>(length));
    s.polls[serial].push_back(nmw_poll_count());
    return s.record_result;
}

// Reads the record as a message of one byte string, as a receive parser
// would, and fails the connection on a field that does not read.
int ReadMessage(conn_t*, uint32_t serial, const unsigned char* record, int length) {
    uint8_t text[64];
    // Goes in as the room in text and comes back as the length of the field, which is then the
    // size of the kept string.
    int capacity = sizeof(text);
    const int r = nmw_get_bytes(record, length, 0, text, &capacity);
    // The negative result goes back to the parser, which ends the connection; nothing is kept for
    // a record that does not read.
    if (r < 0) return r;
    Seen::Get().records[serial].emplace_back(reinterpret_cast<char*>(text), static_cast<size_t>(capacity));
    return 0;
}

int KeepAccept(conn_t* conn, uint32_t serial) {
    Seen::Get().accepted.push_back(NmwConnHandle{conn, serial});
    return 0;
}

// Serial 12 closed for reason 3 becomes "close 12 3". RecordLoopback::Close builds the same text,
// so the two must change together.
void KeepClose(conn_t*, uint32_t serial, int reason) {
    Seen::Get().events.push_back("close " + std::to_string(serial) + " " + std::to_string(reason));
}

// One cipher stage under test. The key length is in bytes and is also the number the client's
// hello announces.
struct Cipher {
    const char* name;
    int options;
    int key_length;
};

// Lets a failing test print the parameter by its name instead of as raw object bytes.
std::ostream& operator<<(std::ostream& os, const Cipher& c) { return os << c.name; }

// Builds the contexts, connects them and polls them from the test's own thread. Nothing moves
// between the two ends unless a test polls, so queues can be examined between steps.
class RecordLoopback : public nmw_test::Middleware {
protected:
    // Roomy enough for the five 20000-byte records that one test queues without polling, 100010
    // bytes with their headers.
    static constexpr int kBuffer = 150000;

    void SetUp() override {
        // The manual clock is in place before the middleware starts and is dropped only after it
        // has ended. No test here moves it, so the time does not advance through however many
        // polls a test needs.
        scoped_ = std::make_unique<platform::ScopedClock>(clock_);
        Middleware::SetUp();
        Seen::Get() = Seen{};
    }
    void TearDown() override {
        nmw_set_verbose_mode(-1);
        // Contexts go before the middleware that they were created in is torn down.
        for (tcpctx* ctx : contexts_) nmw_tcpcontext_cleanup(ctx);
        Middleware::TearDown();
        scoped_.reset();
    }

    tcpctx* Context(int listening, int options, int key_length, NmwStageFunc parser = nmw_protocol_parser_len16,
                    int buffer = kBuffer) {
        // Port 0 lets the system pick a free port, which Connect reads back from the context. The
        // variable buffer is the send side; the other one stays at kBuffer.
        tcpctx* ctx = nmw_tcpcontext_create(listening, listening != 0 ? "127.0.0.1" : nullptr, 0, 4, kBuffer, buffer,
                                            1000, options, key_length, 0, 1, 0);
        // A function that returns a value cannot use ASSERT, so the failure is reported here and
        // null is returned before the setters are reached.
        EXPECT_NE(ctx, nullptr) << nmw_errno();
        if (ctx == nullptr) return nullptr;
        contexts_.push_back(ctx);
        nmw_tcpcontext_set_conn_parser(ctx, parser, KeepRecord);
        nmw_tcpcontext_set_conn_acceptwatcher(ctx, KeepAccept);
        nmw_tcpcontext_set_conn_closewatcher(ctx, KeepClose);
        // Above the 40 records that ManyRecordsArriveInOnePoll expects to be cut in a single poll.
        nmw_tcpcontext_set_parse_count(ctx, 64);
        return ctx;
    }

    // The limit is a number of polls, not a time. The predicate runs before each poll and once
    // after the last, so it may do work such as sending, but it must bear being called many times.
    static bool PollUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 200000; ++i) {
            if (pred()) return true;
            nmw_poll();
        }
        return pred();
    }

    NmwConnHandle Connect(tcpctx* client, tcpctx* server) {
        // Does not poll, so a caller can still see the connection as it stands before the first
        // answer from the peer.
        return tcpcontext_connect(client, "127.0.0.1", nmw_tcpcontext_local_port(server));
    }

    // Connects and waits until the listening side has accepted (for cipher
    // contexts: once the exchange is complete on both sides).
    std::pair<NmwConnHandle, NmwConnHandle> Pair(tcpctx* client, tcpctx* server) {
        // Accepted handles pile up over a test, so only growth beyond this count shows that the
        // new connection has arrived.
        const size_t before = Seen::Get().accepted.size();
        const NmwConnHandle c = Connect(client, server);
        EXPECT_TRUE(nmw_conn_is_valid(c)) << nmw_errno();
        EXPECT_TRUE(PollUntil([&] {
            // The two ends finish at different moments. Waiting for the accept alone could return
            // a client that still refuses to send.
            return Seen::Get().accepted.size() > before && nmw_conn_is_valid(c) && nmw_conn_is_ready(c.conn);
        }));
        // On a timeout the server handle is left empty, so a test that asserts it is valid stops
        // there instead of using an older connection.
        if (Seen::Get().accepted.size() <= before) return {c, NmwConnHandle{}};
        return {c, Seen::Get().accepted.back()};
    }

    // Asking for a serial with no records yet creates an empty list, so this can be polled before
    // anything has arrived.
    static std::vector<std::string>& Records(NmwConnHandle h) { return Seen::Get().records[h.serial]; }
    static bool HasEvent(const std::string& e) {
        for (const std::string& x : Seen::Get().events) {
            if (x == e) return true;
        }
        return false;
    }
    static bool HasCloseEvent(NmwConnHandle h) {
        // The space after the serial keeps serial 1 from matching "close 12 4".
        const std::string prefix = "close " + std::to_string(h.serial) + " ";
        for (const std::string& x : Seen::Get().events) {
            if (x.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    static std::string Close(NmwConnHandle h, int reason) {
        return "close " + std::to_string(h.serial) + " " + std::to_string(reason);
    }
    // Puts bytes on the wire from a connection as they are, past its stages.
    static void Inject(NmwConnHandle from, const Bytes& b) { FakeConn::Put(&from.conn->raw_send, b); }

    // Declared before scoped_, which refers to it, so it is destroyed after it.
    platform::ManualClock clock_;
    std::unique_ptr<platform::ScopedClock> scoped_;
    std::vector<tcpctx*> contexts_;
};

// Runs each of its tests once for every cipher and key length listed in the instantiation below.
class CipherLoopback : public RecordLoopback, public ::testing::WithParamInterface<Cipher> {
protected:
    // Contexts with the stage under test and a client connected to the
    // listening one, both ready.
    std::pair<NmwConnHandle, NmwConnHandle> Connected(int client_send_buffer = kBuffer) {
        // Only the client's send buffer can be varied; the server keeps the full size, so a small
        // queue is tested at one end alone.
        const Cipher cipher = GetParam();
        tcpctx* server = Context(1, cipher.options, cipher.key_length);
        tcpctx* client =
            Context(0, cipher.options, cipher.key_length, nmw_protocol_parser_len16, client_send_buffer);
        return Pair(client, server);
    }
};

std::string SeededPattern(size_t n, int seed) {
    std::string s(n, '\0');
    // Byte i is i * 31 + seed, cut to eight bits: seed 1 gives 1, 32, 63. Since 31 is odd, 256
    // bytes pass before the pattern repeats, so a lost or swapped byte shows. Different seeds keep
    // equal sizes distinct.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 31 + static_cast<size_t>(seed));
    return s;
}

TEST_P(CipherLoopback, KeyExchangeThenRecordsOfEverySizeBothWays) {
    const Cipher cipher = GetParam();
    tcpctx* server = Context(1, cipher.options, cipher.key_length);
    tcpctx* client = Context(0, cipher.options, cipher.key_length);
    // The counters are not assumed to start at zero, so the exchange is measured as a difference:
    // one for each end, 2 in total.
    const NmwStat before = nmw_stat();
    const NmwConnHandle c = Connect(client, server);
    ASSERT_TRUE(nmw_conn_is_valid(c));
    // The hello is queued before anything else; nothing else may be sent yet.
    EXPECT_EQ(FakeConn::Contents(&c.conn->raw_send),
              Concat({Be32Bytes(0), Be32Bytes(static_cast<uint32_t>(cipher.key_length))}));
    // Refused with -44, the code a full queue also gives, so a sender can treat both as a reason
    // to try again later.
    EXPECT_EQ(nmw_send_record(c.conn, c.serial, "x", 1), -44);
    EXPECT_TRUE(Seen::Get().accepted.empty());
    ASSERT_TRUE(PollUntil([&] { return !Seen::Get().accepted.empty() && nmw_conn_is_ready(c.conn); }));
    const NmwConnHandle s = Seen::Get().accepted.back();
    EXPECT_EQ(s.conn->keyex_state, kKeyexDone);
    EXPECT_EQ(c.conn->keyex_state, kKeyexDone);
    const int n = c.conn->key_length;
    // What the client enciphers with, the server must decipher with. The opposite direction is
    // proved by the records sent down below.
    EXPECT_EQ(Bytes(c.conn->secrets->encoder_key, c.conn->secrets->encoder_key + n), Bytes(s.conn->secrets->decoder_key, s.conn->secrets->decoder_key + n));
    EXPECT_EQ(nmw_stat().keyex - before.keyex, 2u);
    NmwTcpContextStat st{};
    nmw_tcpcontext_get_stat(server, &st);
    EXPECT_EQ(st.connections, 1);

    // The sizes include the header-only record, lengths on and beside the 8 and 16 byte blocks,
    // and 65535, the largest a 16-bit length can state. That last one does not fit a single
    // enciphered record, so the parser has to join several.
    const size_t sizes[] = {0, 1, 2, 7, 8, 15, 16, 17, 255, 4096, 8165, 8166, 8167, 20000, 32750, 65535};
    std::vector<std::string> up;
    std::vector<std::string> down;
    for (size_t size : sizes) {
        up.push_back(SeededPattern(size, 1));
        down.push_back(SeededPattern(size, 2));
    }
    // Queued as room allows; the poll drains them.
    size_t sent_up = 0;
    size_t sent_down = 0;
    ASSERT_TRUE(PollUntil([&] {
        // A refused record leaves the queue as it was and the index where it is, so the next call
        // tries the same record again; none is skipped or sent twice.
        while (sent_up < up.size() &&
               nmw_send_record(c.conn, c.serial, up[sent_up].data(), static_cast<int>(up[sent_up].size())) > 0) {
            ++sent_up;
        }
        while (sent_down < down.size() && nmw_send_record(s.conn, s.serial, down[sent_down].data(),
                                                          static_cast<int>(down[sent_down].size())) > 0) {
            ++sent_down;
        }
        return Records(s).size() == up.size() && Records(c).size() == down.size();
    }));
    EXPECT_EQ(Records(s), up);
    EXPECT_EQ(Records(c), down);
    EXPECT_TRUE(Seen::Get().events.empty());
}

TEST_P(CipherLoopback, ManyRecordsArriveInOnePoll) {
    const auto ends = Connected();
    // No poll runs between the sends below, so the records gather in the plain queue: 10 of 10
    // bytes and 30 of 11 with their headers, 430 bytes in all.
    const NmwConnHandle c = ends.first, s = ends.second;
    ASSERT_TRUE(nmw_conn_is_valid(s));
    std::vector<std::string> sent;
    for (int i = 0; i < 40; ++i) {
        sent.push_back("record " + std::to_string(i));
        ASSERT_GT(nmw_send_record(c.conn, c.serial, sent.back().data(), static_cast<int>(sent.back().size())), 0);
    }
    ASSERT_TRUE(PollUntil([&] { return Records(s).size() == sent.size(); }));
    EXPECT_EQ(Records(s), sent);
    // Forty small records fit one enciphered record, which the parser cuts
    // in a single poll.
    const std::vector<int>& polls = Seen::Get().polls[s.serial];
    // Records are kept in the order they arrive, so equal poll numbers at both ends of the list
    // cover those in between.
    EXPECT_EQ(polls.front(), polls.back());
}

TEST_P(CipherLoopback, RecordSplitAcrossReadsIsDecipheredWhenWhole) {
    const auto ends = Connected();
    const NmwConnHandle c = ends.first, s = ends.second;
    ASSERT_TRUE(nmw_conn_is_valid(s));
    // The server's encoder makes the wire bytes; they leave in two pieces.
    const std::string message = SeededPattern(3000, 5);
    ASSERT_GT(nmw_send_record(s.conn, s.serial, message.data(), static_cast<int>(message.size())), 0);
    // Calling the encoder by hand turns the queued record into wire bytes without a poll that
    // would also send them. Take then removes them from the raw queue, so the test decides when
    // each half leaves.
    ASSERT_GE(s.conn->encoder(s.conn, s.serial), 0);
    const Bytes wire = FakeConn::Take(&s.conn->raw_send);
    ASSERT_GT(wire.size(), 3000u);
    const size_t half = wire.size() / 2;
    Inject(s, Bytes(wire.begin(), wire.begin() + static_cast<long>(half)));
    // The exact count shows that the first half has arrived whole and that the decoder has taken
    // nothing from it.
    ASSERT_TRUE(PollUntil([&] { return nmw_sbuf_used(&c.conn->raw_recv) == static_cast<int>(half); }));
    // Further polls must neither consume the half record nor treat it as an error.
    for (int i = 0; i < 20; ++i) nmw_poll();
    EXPECT_TRUE(Records(c).empty());
    EXPECT_EQ(nmw_sbuf_used(&c.conn->raw_recv), static_cast<int>(half));
    Inject(s, Bytes(wire.begin() + static_cast<long>(half), wire.end()));
    ASSERT_TRUE(PollUntil([&] { return Records(c).size() == 1; }));
    EXPECT_EQ(Records(c).front(), message);
}

// Cipher headers no honest peer sends end the receiving connection through
// its close watcher with the decoder's reason.
TEST_P(CipherLoopback, MalformedCipherRecordsCloseTheConnection) {
    const Cipher cipher = GetParam();
    const int block = cipher.options == NMW_OPT_BLOWFISH ? 8 : 16;
    // Both values are whole multiples of their block, so the length is refused for its size and
    // not for its alignment.
    const uint32_t too_long = cipher.options == NMW_OPT_BLOWFISH ? 32768 : 8192;
    // In order: a length that is too long; one that is not whole blocks (12 or 20); a second word
    // that claims 9 bytes in 8, or 17 in 16; and a length that is negative when read as signed.
    // The first and last carry no body, so the header alone must be enough, as a decoder waiting
    // for the rest would hang.
    const Bytes cases[] = {
        Concat({Be32Bytes(too_long), Be32Bytes(0)}),
        Concat({Be32Bytes(static_cast<uint32_t>(block + 4)), Be32Bytes(0), Bytes(static_cast<size_t>(block + 4), 0)}),
        Concat({Be32Bytes(static_cast<uint32_t>(block)), Be32Bytes(static_cast<uint32_t>(block + 1)),
                Bytes(static_cast<size_t>(block), 0)}),
        Concat({Be32Bytes(0xFFFFFFF0u), Be32Bytes(0)}),
    };
    tcpctx* server = Context(1, cipher.options, cipher.key_length);
    tcpctx* client = Context(0, cipher.options, cipher.key_length);
    for (const Bytes& bad : cases) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        // A refused header costs the connection, so each case gets a new pair on the same two
        // contexts.
        const auto ends = Pair(client, server);
        const NmwConnHandle c = ends.first, s = ends.second;
        ASSERT_TRUE(nmw_conn_is_valid(s));
        // The bytes skip the server's encoder and reach the client's decoder as they are, so it is
        // the client end that must close.
        Inject(s, bad);
        ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(c); }));
        EXPECT_TRUE(HasEvent(Close(c, NMW_CLOSE_DECODER)));
        EXPECT_TRUE(Records(c).empty());
        // The server end is closed and waited for so that no pair from one case is still there in
        // the next.
        nmw_conn_close(s);
        ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(s); }));
    }
}

TEST_P(CipherLoopback, RecordThatFailsToReadClosesWithTheParserReason) {
    const Cipher cipher = GetParam();
    tcpctx* server = Context(1, cipher.options, cipher.key_length);
    tcpctx* client = Context(0, cipher.options, cipher.key_length);
    // Replaces KeepRecord on the server before any connection exists; the client keeps the usual
    // one.
    nmw_tcpcontext_set_conn_parser(server, nmw_protocol_parser_len16, ReadMessage);
    const auto ends = Pair(client, server);
    const NmwConnHandle c = ends.first, s = ends.second;
    ASSERT_TRUE(nmw_conn_is_valid(s));
    uint8_t message[16];
    const int good = nmw_push_bytes(message, 0, sizeof(message), "hi", 2);
    // The result counts the two length bytes as well as the message.
    ASSERT_EQ(nmw_send_record(c.conn, c.serial, message, good), good + 2);
    ASSERT_TRUE(PollUntil([&] { return Records(s).size() == 1; }));
    EXPECT_EQ(Records(s).front(), "hi");
    const Bytes bad_count = HexBytes("FE 00000000 00000002 6869");
    // The send succeeds because the sender frames the bytes without looking into them; only the
    // reading end finds the fault.
    ASSERT_GT(nmw_send_record(c.conn, c.serial, bad_count.data(), static_cast<int>(bad_count.size())), 0);
    ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(s); }));
    EXPECT_TRUE(HasEvent(Close(s, NMW_CLOSE_PARSER)));
    // Still the one good record: the bad one closed the connection without being kept.
    EXPECT_EQ(Records(s).size(), 1u);
}

// The key bytes, cipher states and exchange texts of a connection do not
// stay behind in its record once it is released.
TEST_P(CipherLoopback, ReleasedRecordKeepsNoKeyMaterial) {
    const auto ends = Connected();
    const NmwConnHandle c = ends.first, s = ends.second;
    ASSERT_TRUE(nmw_conn_is_valid(s));
    ASSERT_GT(nmw_send_record(c.conn, c.serial, "key", 3), 0);
    ASSERT_TRUE(PollUntil([&] { return Records(s).size() == 1; }));
    // The pointer is kept because the handle goes stale on close. Reading through it later relies
    // on the context holding on to released records until it is cleaned up.
    conn_t* record = c.conn;
    // Shows that there was a secret to wipe; without this the zero check below could pass on a
    // record that had not been filled.
    ASSERT_NE(record->secrets->keyex.secret[0], '\0');
    nmw_conn_close(c);
    ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(c); }));
    const NmwConnSecrets* secrets = record->secrets;
    ASSERT_NE(secrets, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(secrets);
    // Offsets and sizes are paired by index, so both lists must keep the same order. On a failure
    // the index printed names the field: 2 is decoder_state.
    const size_t offsets[] = {offsetof(NmwConnSecrets, decoder_key), offsetof(NmwConnSecrets, encoder_key),
                              offsetof(NmwConnSecrets, decoder_state), offsetof(NmwConnSecrets, encoder_state),
                              offsetof(NmwConnSecrets, keyex)};
    const size_t sizes[] = {sizeof(secrets->decoder_key), sizeof(secrets->encoder_key), sizeof(secrets->decoder_state),
                            sizeof(secrets->encoder_state), sizeof(secrets->keyex)};
    // Each field is compared over its full size, so bytes left behind the end of a short key or
    // text count as well.
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(Bytes(bytes + offsets[k], bytes + offsets[k] + sizes[k]), Bytes(sizes[k], 0)) << k;
    }
}

// More queued than one enciphered record holds: one step enciphers all of it,
// in records of the stage's size, instead of one record a poll.
TEST_P(CipherLoopback, OneStepEnciphersEveryQueuedRecord) {
    const auto ends = Connected();
    const NmwConnHandle c = ends.first, s = ends.second;
    ASSERT_TRUE(nmw_conn_is_valid(s));
    std::vector<std::string> sent;
    for (int i = 0; i < 5; ++i) {
        sent.push_back(SeededPattern(20000, i));
        ASSERT_GT(nmw_send_record(c.conn, c.serial, sent.back().data(), 20000), 0);
    }
    // Five records of 20002 bytes make 100010, above the 98280 that three enciphered records of
    // 32760 would carry, so even the largest record size needs a fourth.
    ASSERT_GT(nmw_sbuf_used(&c.conn->plain_send), 3 * 32760);
    // Called directly instead of through nmw_poll so that exactly one step runs before the plain
    // queue is checked.
    nmw_conn_io(c.conn, 0, 0);
    EXPECT_EQ(nmw_sbuf_used(&c.conn->plain_send), 0);
    ASSERT_TRUE(PollUntil([&] { return Records(s).size() == sent.size(); }));
    EXPECT_EQ(Records(s), sent);
}

// A send queue smaller than a full record: a full queue still leaves, in
// records that fit the raw queue.
TEST_P(CipherLoopback, FullSmallSendQueueStillLeaves) {
    const auto ends = Connected(4096);
    const NmwConnHandle c = ends.first, s = ends.second;
    ASSERT_TRUE(nmw_conn_is_valid(s));
    const std::string message = SeededPattern(4094, 9);
    // 4094 bytes and the two-byte length fill the 4096-byte queue to its last byte, which leaves
    // nothing writable. Cipher headers then make the wire form larger than the queue's own size.
    ASSERT_EQ(nmw_send_record(c.conn, c.serial, message.data(), 4094), 4096);
    EXPECT_EQ(nmw_conn_writable(c), 0);
    ASSERT_TRUE(PollUntil([&] { return Records(s).size() == 1; }));
    EXPECT_EQ(Records(s).front(), message);
}

// Each cipher runs with two key lengths; 56 bytes is the longest key Blowfish takes. The name
// becomes part of the test name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Stages, CipherLoopback,
                         ::testing::Values(Cipher{"Rijndael16", NMW_OPT_RIJNDAEL, 16},
                                           Cipher{"Rijndael32", NMW_OPT_RIJNDAEL, 32},
                                           Cipher{"Blowfish16", NMW_OPT_BLOWFISH, 16},
                                           Cipher{"Blowfish56", NMW_OPT_BLOWFISH, 56}),
                         [](const ::testing::TestParamInfo<Cipher>& info) { return std::string(info.param.name); });

// A plain peer that speaks garbage to a listening context with a cipher:
// the server answers the hello it cannot use with a refusing offer, then
// drops the connection on an answer length over the limit, without its
// close watcher.
TEST_F(RecordLoopback, GarbageBeforeTheExchangeDropsTheServerConnection) {
    tcpctx* server = Context(1, NMW_OPT_RIJNDAEL, 16);
    tcpctx* plain = Context(0, 0, 0, nmw_protocol_parser_raw);
    const NmwConnHandle c = Connect(plain, server);
    ASSERT_TRUE(nmw_conn_is_valid(c));
    // Eight bytes are exactly the size of a hello, so the server reads them as its two words and
    // does not wait for more.
    ASSERT_EQ(nmw_send_raw(c.conn, c.serial, "GARBAGE!", 8), 8);
    // An offer is a status word and three lengths, so even with empty texts it has 16 bytes.
    ASSERT_TRUE(PollUntil([&] { return !Records(c).empty() && Records(c).front().size() >= 16; }));
    // The length is given because the text begins with zero bytes, which would otherwise end the
    // string at once.
    EXPECT_EQ(Records(c).front().substr(0, 4), std::string("\0\0\0\3", 4));
    NmwTcpContextStat st{};
    nmw_tcpcontext_get_stat(server, &st);
    ASSERT_EQ(st.connections, 1);
    ASSERT_EQ(nmw_send_raw(c.conn, c.serial, "\xFF\xFF\xFF\xFF", 4), 4);
    ASSERT_TRUE(PollUntil([&] {
        // The server end was not accepted, so the test has no handle for it and can follow it only
        // through the connection count.
        nmw_tcpcontext_get_stat(server, &st);
        return st.connections == 0;
    }));
    ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(c); }));
    EXPECT_TRUE(Seen::Get().accepted.empty());
    // The single event belongs to the plain client, which sees its peer go; the server end adds
    // none.
    EXPECT_EQ(Seen::Get().events, (std::vector<std::string>{Close(c, NMW_CLOSE_IO_ERROR)}));
}

// A listening peer without a cipher plays the server side by hand; offers
// the client must refuse end its connection without the close watcher.
TEST_F(RecordLoopback, ClientDropsAnOfferItMustRefuse) {
    tcpctx* fake = Context(1, 0, 0, nmw_protocol_parser_raw);
    tcpctx* client = Context(0, NMW_OPT_RIJNDAEL, 16);
    const std::string p = kKeyexPrime;
    // Lays out an offer as the client reads it: a status word, then generator, prime and public
    // value, each text behind a four-byte length.
    auto offer = [](uint32_t status, const std::string& g, const std::string& prime, const std::string& b) {
        return Concat({Be32Bytes(status), Be32Bytes(static_cast<uint32_t>(g.size())), TextBytes(g),
                       Be32Bytes(static_cast<uint32_t>(prime.size())), TextBytes(prime),
                       Be32Bytes(static_cast<uint32_t>(b.size())), TextBytes(b)});
    };
    // Each case spoils one field: a status other than zero, a generator of 63 digits, a prime of
    // zero, a generator of 1 and a public value of 1. With either of the last two the shared
    // secret would be 1 whatever the private keys were.
    const Bytes cases[] = {
        offer(4, "2", p, "1234"),
        offer(0, std::string(63, '2'), p, "1234"),
        offer(0, "2", "0", "1234"),
        offer(0, "1", p, "1234"),
        offer(0, "2", p, "1"),
    };
    for (const Bytes& bad : cases) {
        SCOPED_TRACE(::testing::PrintToString(bad).substr(0, 80));
        const size_t accepted = Seen::Get().accepted.size();
        const NmwConnHandle c = Connect(client, fake);
        ASSERT_TRUE(nmw_conn_is_valid(c));
        // The fake server has no cipher and so accepts without an exchange, while the client is
        // still waiting for its offer.
        ASSERT_TRUE(PollUntil([&] { return Seen::Get().accepted.size() > accepted; }));
        const NmwConnHandle s = Seen::Get().accepted.back();
        ASSERT_TRUE(PollUntil([&] { return Records(s).size() == 1; }));
        // The client's hello as it arrives: a zero word, then its key length of 16.
        EXPECT_EQ(Records(s).front(), std::string("\0\0\0\0\0\0\0\x10", 8));
        ASSERT_GT(nmw_send_raw(s.conn, s.serial, bad.data(), static_cast<int>(bad.size())), 0);
        ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(c); }));
        // The exchange had not finished, so the application had not been told of a ready
        // connection and is not told of its end.
        EXPECT_FALSE(HasCloseEvent(c));
        ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(s); }));  // the fake server sees the end
    }
}

TEST_F(RecordLoopback, SendersQueueWholeRecordsOrNothing) {
    tcpctx* server = Context(1, NMW_OPT_RIJNDAEL, 16);
    tcpctx* client = Context(0, NMW_OPT_RIJNDAEL, 16);
    // This is the last place the test polls. What is queued from here on stays in plain_send, so
    // the byte counts below add up exactly.
    const NmwConnHandle c = Pair(client, server).first;
    ASSERT_TRUE(nmw_conn_is_valid(c));
    conn_t* conn = c.conn;
    const std::string big(65536, 'b');
    auto queued = [&] { return nmw_sbuf_used(&conn->plain_send); };

    // 65536 is one more than a 16-bit length can state. It is refused, like a negative length,
    // before anything is queued.
    EXPECT_EQ(nmw_send_record(conn, c.serial, big.data(), 65536), -45);
    EXPECT_EQ(nmw_send_record(conn, c.serial, big.data(), -1), -45);
    // A serial that does not match the connection and a null pointer with a length give the same
    // code.
    EXPECT_EQ(nmw_send_record(conn, c.serial + 1, "x", 1), -6);
    EXPECT_EQ(nmw_send_record(conn, c.serial, nullptr, 4), -6);
    EXPECT_EQ(queued(), 0);
    // An empty record is valid and queues just its two length bytes.
    EXPECT_EQ(nmw_send_record(conn, c.serial, "", 0), 2);
    EXPECT_EQ(FakeConn::Contents(&conn->plain_send), HexBytes("0000"));
    EXPECT_EQ(nmw_errno(), 0);
    EXPECT_EQ(nmw_send_record(conn, c.serial, big.data(), 65535), 65537);
    // The 65537 bytes just queued plus the 2 of the empty record.
    EXPECT_EQ(queued(), 65539);
    EXPECT_EQ(nmw_send_record32(conn, c.serial, "abc", 3), 7);
    EXPECT_EQ(nmw_send_text_line(conn, c.serial, "line", 4), 5);
    EXPECT_EQ(nmw_send_raw(conn, c.serial, "raw", 3), 3);
    const Bytes tail = FakeConn::Contents(&conn->plain_send);
    // The three sends add 4 + 3, 4 + 1 and 3 bytes, 15 in all; the raw bytes get neither a length
    // nor a line end.
    EXPECT_EQ(Bytes(tail.end() - 15, tail.end()), TextBytes(std::string("\0\0\0\3abcline\nraw", 15)));
    // One above 2 to the power of 30. The data holds far fewer bytes, so the length has to be
    // refused before any are read.
    EXPECT_EQ(nmw_send_record32(conn, c.serial, "x", 0x40000001), -45);

    // Room for the bytes but not for the header.
    const int room = nmw_conn_writable(c);
    ASSERT_GT(room, 0);
    // Leaves three bytes free. Each send below needs four: 2 + 2 for the record, a bare four-byte
    // length for the empty one, and 3 + 1 for the line.
    const std::string fill(static_cast<size_t>(room - 3), 'f');
    ASSERT_EQ(nmw_send_raw(conn, c.serial, fill.data(), static_cast<int>(fill.size())), room - 3);
    const int before = queued();
    EXPECT_EQ(nmw_send_record(conn, c.serial, "abc", 2), -44);
    EXPECT_EQ(nmw_send_record32(conn, c.serial, "", 0), -44);
    EXPECT_EQ(nmw_send_text_line(conn, c.serial, "abc", 3), -44);
    // A header without its body would make the peer misread everything after it, so a refused send
    // must leave the queue unchanged.
    EXPECT_EQ(queued(), before);

    ASSERT_EQ(nmw_conn_close(c), 0);
    // The serial is still the one the connection had, so it is the close that makes this send
    // fail, again without touching the queue.
    EXPECT_LT(nmw_send_record(conn, c.serial, "a", 1), 0);
    EXPECT_EQ(queued(), before);
}

}  // namespace
