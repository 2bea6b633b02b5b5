// The switch server: its table file, and clients spread over and moved
// between two backs over loopback.
#include "nmw/tests/vec_fixture.h"  // first: it sets the OpenSSL API level

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "nmw/sw.h"
#include "nmw/task.h"
#include "platform/os/process.h"

namespace {

using nmw_test::Bytes;
using nmw_test::CaptureLog;
using nmw_test::CircRecorder;
using nmw_test::Concat;
using nmw_test::Record16;
using nmw_test::Recorder;

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's table. The same name within one process reuses the file: opening it drops the old text.
// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// path is handed to a reader.
std::string WriteTable(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + std::to_string(platform::GetProcessId()) + "_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

class SwitchTableTest : public nmw_test::Middleware {};

// The count argument goes in as the capacity of the array and comes back as the number of entries
// read. One slot stays unused, so two servers need a capacity of 3. The comment line takes no
// entry, and both "server1" and "SERVER2" pass as names.
TEST_F(SwitchTableTest, ReadsGoodLinesIntoAtMostCapacityMinusOne) {
    const std::string path =
        WriteTable("sw_good.txt", "# backs\nserver1=127.0.0.1,7001\nSERVER2=10.0.0.2,7002\n");
    switchent_t entries[3];
    int count = 3;
    ASSERT_EQ(switchtable_read(path.c_str(), entries, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(entries[0].port, 7001);
    EXPECT_EQ(entries[1].port, 7002);
    EXPECT_EQ(entries[1].addr_len, 4u);
    EXPECT_EQ(std::memcmp(entries[1].addr, "\x0a\x00\x00\x02", 4), 0);
    EXPECT_EQ(entries[0].state, SW_BACK_NOT_CONNECTED);
    const std::string log = CaptureLog([&] { switchtable_dump(entries, count); });
    EXPECT_EQ(log, "entry 0 ipv4=127.0.0.1 port=7001\nentry 1 ipv4=10.0.0.2 port=7002\n");

    // The same two servers no longer fit once the capacity is 2, because only one slot may be
    // filled.
    count = 2;
    EXPECT_EQ(switchtable_read(path.c_str(), entries, &count), NMW_EFULL);
    EXPECT_EQ(count, 2);
    // A null array is reported ahead of a lack of room: with the capacity still 0, the real array
    // on the next call gives NMW_EFULL instead.
    count = 0;
    EXPECT_EQ(switchtable_read(path.c_str(), nullptr, &count), NMW_EINVAL);
    EXPECT_EQ(switchtable_read(path.c_str(), entries, &count), NMW_EFULL);
    count = 3;
    EXPECT_EQ(switchtable_read((::testing::TempDir() + "sw_missing.txt").c_str(), entries, &count), NMW_EFILE);
}

TEST_F(SwitchTableTest, BadLinesStopTheReadingWithAClearMessage) {
    struct Case {
        std::string line;
        const char* message;
    };
    // The ports cover zero, a value above 65535, trailing text and a sign. The format cases lack a
    // port, a host or both, or have a host of 120 characters. The fragments that begin with ":2"
    // leave the text in front of the line number unchecked.
    const std::vector<Case> cases = {
        {"srv=1.2.3.4,80", "sw: switchtable_read: bad parameter name: srv\n"},
        {"server=1.2.3.4,0", ":2: bad port number: 0\n"},
        {"server=1.2.3.4,70000", ":2: bad port number: 70000\n"},
        {"server=1.2.3.4,80x", ":2: bad port number: 80x\n"},
        {"server=1.2.3.4,-80", ":2: bad port number: -80\n"},
        {"server=1.2.3.4", ":2 bad format\n"},
        {"server=,80", ":2 bad format\n"},
        {"server=1.2.3.4,", ":2 bad format\n"},
        {"server", ":2 bad format\n"},
        {"server=" + std::string(120, '1') + ",80", ":2 bad format\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string path = WriteTable("sw_bad.txt", "server=9.9.9.9,9\n" + c.line + "\n");
        switchent_t entries[4];
        int count = 4;
        int rc = 0;
        const std::string log = CaptureLog([&] { rc = switchtable_read(path.c_str(), entries, &count); });
        EXPECT_EQ(rc, NMW_EFORMAT);
        // On failure the count still holds the capacity, although one entry was stored, so a
        // caller can't take it as the number of entries.
        EXPECT_EQ(count, 4);
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_EQ(entries[0].port, 9);
    }
}

// Two backs with circuits, the switch's frontend and backend contexts, and
// a context for the clients.
class SwitchTest : public nmw_test::BackFixture {
protected:

    void SetUp() override {
        BackFixture::SetUp();
        step_clock_ = true;
        b1_ = Keep(nmw_test::MakeBack(8, 4096, 8));
        b2_ = Keep(nmw_test::MakeBack(8, 4096, 8));
        // Listening on port 0 lets the system pick a free port. It is read while the context still
        // exists, and the cleanup then leaves a port that refuses connections, for use as an
        // offline back.
        tcpctx* gone = nmw_tcpcontext_create(1, "127.0.0.1", 0, 1, 64, 64, 10, 0, 0, 0, 1, 0);
        ASSERT_NE(gone, nullptr);
        dead_port_ = nmw_tcpcontext_local_port(gone);
        nmw_tcpcontext_cleanup(gone);
        frontend_ = Keep(nmw_tcpcontext_create(1, "127.0.0.1", 0, 8, 4096, 4096, 100000, 0, 0, 0, 1, 0));
        backend_ = Keep(nmw_tcpcontext_create(0, nullptr, 0, 4, 70000, 70000, 100000, 0, 0, 0, 1, 0));
        clients_ = Keep(nmw_tcpcontext_create(0, nullptr, 0, 8, 4096, 4096, 100000, 0, 0, 0, 1, 0));
        nmw_test::Hook(clients_);
        // With echo on, the backs send each record back, so a test can also check what the client
        // receives.
        CircRecorder::Get().echo = true;
    }
    void TearDown() override {
        // The switch was built on the frontend and backend contexts, so it is taken down before
        // the base fixture's teardown.
        nmw_switchcontext_cleanup(sw_);
        BackFixture::TearDown();
    }
    int Port(const tcpctx* ctx) const { return ctx == nullptr ? dead_port_ : nmw_tcpcontext_local_port(ctx); }
    // Builds the switch over the backs (null: a port where nothing listens)
    // through a table file, and waits until the live ones are online.
    void Start(const std::vector<tcpctx*>& backs, int mode) {
        std::string text = "# test backs\n";
        for (tcpctx* b : backs) text += "server=127.0.0.1," + std::to_string(Port(b)) + "\n";
        const std::string path = WriteTable("sw_loop.txt", text);
        switchent_t entries[8];
        int count = 8;
        ASSERT_EQ(switchtable_read(path.c_str(), entries, &count), 0);
        sw_ = nmw_switchcontext_create(entries, count, frontend_, backend_, 4096, mode);
        ASSERT_NE(sw_, nullptr) << nmw_errno();
        // Table entries keep the order of the file, so the entry at position i belongs to
        // backs[i]. Null backs are passed over, since waiting for them would never end in success.
        ASSERT_TRUE(PollUntil([&] {
            for (size_t i = 0; i < backs.size(); ++i) {
                if (backs[i] != nullptr && Back(static_cast<int>(i))->state != SW_BACK_ONLINE) return false;
            }
            return true;
        }));
    }
    switchent_t* Back(int i) const { return static_cast<switchent_t*>(nmw_array_get(sw_->table, i)); }
    NmwConnHandle Client() {
        // The helpers that return a handle check with EXPECT, because the ASSERT macros only work
        // in functions returning void. An invalid handle therefore still reaches the caller.
        const NmwConnHandle h = tcpcontext_connect(clients_, "127.0.0.1", nmw_tcpcontext_local_port(frontend_));
        EXPECT_TRUE(nmw_conn_is_valid(h));
        return h;
    }
    // A client that the switch registered at a back; its circuit there.
    NmwConnHandle RegisteredClient(NmwCircHandle* circuit) {
        // The count is taken before connecting, so a circuit accepted for an earlier client can't
        // end the wait. The newest accepted circuit is then the one of this client, as long as
        // clients are registered one after another.
        const size_t before = CircRecorder::Get().accepted.size();
        const NmwConnHandle h = Client();
        EXPECT_TRUE(PollUntil([&] { return CircRecorder::Get().accepted.size() > before; }));
        if (circuit != nullptr && !CircRecorder::Get().accepted.empty()) *circuit = CircRecorder::Get().accepted.back();
        return h;
    }
    static void Send(NmwConnHandle h, const Bytes& bytes) {
        ASSERT_EQ(conn_write(h, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    }
    // Indexing the map adds an empty string for a serial that has received nothing, so this can be
    // polled before the first byte arrives.
    static std::string Got(NmwConnHandle h) { return Recorder::Get().received[h.serial]; }
    std::string Rec(const tcpctx* back, const std::string& text) const {
        return std::to_string(Port(back)) + ":" + text;
    }

    tcpctx* b1_ = nullptr;
    tcpctx* b2_ = nullptr;
    tcpctx* frontend_ = nullptr;
    tcpctx* backend_ = nullptr;
    tcpctx* clients_ = nullptr;
    SwitchContext* sw_ = nullptr;
    int dead_port_ = 0;
};

TEST_F(SwitchTest, MovesAClientBetweenBacksKeepingItsBytesInOrder) {
    Start({b1_, b2_}, SW_BALANCE_FIRST);
    NmwCircHandle c1{};
    const NmwConnHandle client = RegisteredClient(&c1);
    ASSERT_EQ(CircRecorder::Get().accepted_on.back(), b1_);
    Send(client, Record16("one"));
    ASSERT_TRUE(PollUntil([] { return CircRecorder::Get().records.size() >= 1; }));

    int size = 0;
    auto* state = static_cast<char*>(nmw_circ_get_state_buffer(c1.circ, c1.serial, &size));
    ASSERT_NE(state, nullptr);
    // The state is written straight into the circuit's own buffer. The switch_in entry below shows
    // these bytes arriving at the new back together with the user data "hand".
    std::memcpy(state, "STATE123", 8);
    // The port names the target back. A result of 0 only means that the request was taken; the
    // outcome comes later as a switch_finish entry.
    ASSERT_EQ(nmw_circ_switch(c1.circ, c1.serial, Port(b2_), "hand", 4), 0);
    // Bytes sent during the move reach the new back, in order.
    Send(client, Record16("two"));
    ASSERT_TRUE(PollUntil([] { return CircRecorder::Get().records.size() >= 2; }));
    Send(client, Record16("three"));
    // Each echoed record is a two-byte length and its text, so the three make (2 + 3) + (2 + 3) +
    // (2 + 5) = 17 bytes.
    ASSERT_TRUE(PollUntil([&] { return CircRecorder::Get().records.size() >= 3 && Got(client).size() >= 17; }));

    const CircRecorder& r = CircRecorder::Get();
    EXPECT_EQ(r.records, (std::vector<std::string>{Rec(b1_, "one"), Rec(b2_, "two"), Rec(b2_, "three")}));
    EXPECT_EQ(r.switch_in, std::vector<std::string>{std::to_string(Port(b1_)) + ":STATE123:hand"});
    EXPECT_EQ(r.switch_finish, std::vector<std::string>{"0:" + std::to_string(Port(b2_)) + ":hand"});
    // The move ends the old circuit handle without a close being recorded: to the backs it is a
    // transfer and not a departure.
    EXPECT_EQ(nmw_circ_is_valid(c1.circ, c1.serial), 0);
    EXPECT_TRUE(r.closes.empty());
    // The explicit length is needed because the text starts with a zero byte, at which a plain C
    // string would end.
    EXPECT_EQ(Got(client), std::string("\0\3one\0\3two\0\5three", 17));
    EXPECT_EQ(Circuits(b1_), 0);
    EXPECT_EQ(Circuits(b2_), 1);
}

TEST_F(SwitchTest, MoveToUnknownBackIsRefusedAndClientStays) {
    Start({b1_, b2_}, SW_BALANCE_FIRST);
    NmwCircHandle c1{};
    const NmwConnHandle client = RegisteredClient(&c1);
    // No table entry has port 1, yet the call itself returns 0. The refusal shows up as "1:1:",
    // which is result 1, requested port 1 and no user data.
    ASSERT_EQ(nmw_circ_switch(c1.circ, c1.serial, 1, nullptr, 0), 0);
    ASSERT_TRUE(PollUntil([] { return !CircRecorder::Get().switch_finish.empty(); }));
    EXPECT_EQ(CircRecorder::Get().switch_finish, std::vector<std::string>{"1:1:"});
    Send(client, Record16("still"));
    ASSERT_TRUE(PollUntil([&] { return Got(client).size() >= 7; }));
    EXPECT_EQ(CircRecorder::Get().records, std::vector<std::string>{Rec(b1_, "still")});
}

// This mode looks at the first table entry only. The client's connect succeeds at the frontend,
// but its connection is then closed even though the second back is online.
TEST_F(SwitchTest, FirstBackOfflineRefusesEveryClient) {
    Start({nullptr, b1_}, SW_BALANCE_FIRST);
    const NmwConnHandle client = Client();
    ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(client); }));
    EXPECT_EQ(Circuits(b1_), 0);
}

TEST_F(SwitchTest, RoundRobinSkipsOfflineBacks) {
    Start({b1_, nullptr, b2_}, SW_BALANCE_ROUND_ROBIN);
    // Each client is registered before the next one connects, so the recorded order is the order
    // of choice. The offline middle entry does not use up a turn.
    for (int i = 0; i < 4; ++i) RegisteredClient(nullptr);
    EXPECT_EQ(CircRecorder::Get().accepted_on, (std::vector<const tcpctx*>{b1_, b2_, b1_, b2_}));
}

TEST_F(SwitchTest, RandomModeUsesOnlineBacksOnly) {
    Start({nullptr, b1_}, SW_BALANCE_RANDOM);
    for (int i = 0; i < 3; ++i) RegisteredClient(nullptr);
    EXPECT_EQ(CircRecorder::Get().accepted_on, (std::vector<const tcpctx*>{b1_, b1_, b1_}));
}

TEST_F(SwitchTest, BackGoingDownClosesItsClientsAndWaitsBeforeRetrying) {
    Start({b1_}, SW_BALANCE_FIRST);
    const NmwConnHandle client = RegisteredClient(nullptr);
    // Start at the beginning of a second of the middleware clock.
    clock_.AdvanceMilliseconds(static_cast<uint32_t>(1000 - nmw_clock_us() / 1000 % 1000));
    nmw_update_clock();
    const int32_t down_at = nmw_clock_seconds();
    NmwConnHandle vp[2];
    ASSERT_EQ(nmw_tcpcontext_get_conns(b1_, vp, 2), 1);
    // The one connection at the back is its link to the switch. Closing it from the back's side
    // makes the switch see the back go down.
    nmw_conn_close(vp[0]);
    ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(client); }));
    EXPECT_EQ(Back(0)->state, SW_BACK_DOWN);
    // The polls so far took well under a second of the stepped clock.
    ASSERT_EQ(nmw_clock_seconds(), down_at);
    EXPECT_EQ(Back(0)->retry_time, static_cast<uint32_t>(down_at + kSwRetrySeconds));
    // These polls give the switch many chances to reconnect too early. The connection count of 0
    // after five more seconds shows that no attempt reached the back; one second later the link
    // returns.
    for (int i = 0; i < 50; ++i) Poll();
    Advance(5);
    for (int i = 0; i < 50; ++i) Poll();
    EXPECT_EQ(Back(0)->state, SW_BACK_DOWN);
    EXPECT_EQ(nmw_tcpcontext_get_conns(b1_, vp, 2), 0);
    Advance(1);
    EXPECT_TRUE(PollUntil([&] { return Back(0)->state == SW_BACK_ONLINE; }));
    RegisteredClient(nullptr);
    EXPECT_EQ(Circuits(b1_), 1);
}

}  // namespace
