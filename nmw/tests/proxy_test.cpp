// Clients carried through a proxy front and an enciphered vp connection to
// a back with circuits, all over loopback.
#include "nmw/tests/vec_fixture.h"  // first: it sets the OpenSSL API level

#include <gtest/gtest.h>

#include <string>

#include "nmw/proxy.h"

namespace {

using nmw_test::Bytes;
using nmw_test::CircRecorder;
using nmw_test::Concat;
using nmw_test::Frame;
using nmw_test::Record16;
using nmw_test::Recorder;
using nmw_test::TextBytes;

// Bytes pass from a connection in clients_ to front_, over vp_ (a connection of vp_context_) to
// back_, and return the same way. Each context comes from SetUp, so a test only adds clients and
// looks at what the two recorders kept.
class ProxyTest : public nmw_test::BackFixture {
protected:
    // The order matters: back_ must be listening before its port can be read for vp_, and front_
    // needs vp_ before clients can be carried. Only back_ and vp_context_ get a cipher; front_ and
    // clients_ speak plainly to each other.
    void SetUp() override {
        BackFixture::SetUp();
        back_ = Keep(nmw_test::MakeBack(8, 4096, 0, NMW_OPT_RIJNDAEL, 16));
        ASSERT_NE(back_, nullptr);
        vp_context_ = Keep(nmw_tcpcontext_create(0, nullptr, 0, 2, 70000, 140000, 100000, NMW_OPT_RIJNDAEL, 16, 0, 1, 0));
        vp_ = tcpcontext_connect(vp_context_, "127.0.0.1", nmw_tcpcontext_local_port(back_));
        // The connect has only begun when it returns, so the polls run here until vp_ has room to
        // write, and front_ is tied to it only after that.
        ASSERT_TRUE(PollUntil([&] { return nmw_conn_writable(vp_) > 0; }));
        front_ = Keep(nmw_tcpcontext_create(1, "127.0.0.1", 0, 8, 4096, 4096, 100000, 0, 0, 0, 1, 0));
        ASSERT_EQ(nmw_vecp_init(front_, vp_), 0);
        clients_ = Keep(nmw_tcpcontext_create(0, nullptr, 0, 4, 4096, 4096, 100000, 0, 0, 0, 1, 0));
        nmw_test::Hook(clients_);
        // The back returns what a circuit receives, which is why the tests can check both
        // directions by writing at the client alone.
        CircRecorder::Get().echo = true;
    }
    // A client of the proxy and its circuit on the back.
    NmwConnHandle Client(NmwCircHandle* circuit) {
        // The count is taken before connecting so the wait ends on this client's circuit. For a
        // second client it is 1, the wait needs 2, and back() is then the second circuit.
        const size_t before = CircRecorder::Get().accepted.size();
        const NmwConnHandle h = tcpcontext_connect(clients_, "127.0.0.1", nmw_tcpcontext_local_port(front_));
        EXPECT_TRUE(nmw_conn_is_valid(h));
        EXPECT_TRUE(PollUntil([&] { return CircRecorder::Get().accepted.size() > before; }));
        // The wait above does not stop the function when it fails, so an empty list has to be
        // ruled out before back() is called.
        if (circuit != nullptr && !CircRecorder::Get().accepted.empty()) *circuit = CircRecorder::Get().accepted.back();
        return h;
    }
    static std::string Got(NmwConnHandle h) { return Recorder::Get().received[h.serial]; }
    static std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

    tcpctx* back_ = nullptr;
    tcpctx* vp_context_ = nullptr;
    tcpctx* front_ = nullptr;
    tcpctx* clients_ = nullptr;
    NmwConnHandle vp_{};
};

TEST_F(ProxyTest, RecordsTravelBothWaysPerClient) {
    NmwCircHandle ca{};
    NmwCircHandle cb{};
    const NmwConnHandle a = Client(&ca);
    const NmwConnHandle b = Client(&cb);

    // The circuit carries the client's own address.
    char circ_text[64];
    char client_text[64];
    ASSERT_EQ(nmw_circ_remote_addr_text(ca.circ, ca.serial, circ_text, sizeof(circ_text)), 0);
    ASSERT_NE(nmw_conn_local_addr_text(a.conn, client_text, sizeof(client_text)), nullptr);
    EXPECT_STREQ(circ_text, client_text);

    // Two records go in one write, so they can reach the front together and must still come back
    // whole and in order.
    const Bytes ra = Concat({Record16("ping"), Record16("again")});
    const Bytes rb = Record16("other");
    ASSERT_EQ(conn_write(a, ra.data(), static_cast<int>(ra.size())), static_cast<int>(ra.size()));
    ASSERT_EQ(conn_write(b, rb.data(), static_cast<int>(rb.size())), static_cast<int>(rb.size()));
    // The wait looks only at sizes; wrong bytes of the right length then fail in the comparisons
    // below, which print them.
    ASSERT_TRUE(PollUntil([&] { return Got(a).size() == ra.size() && Got(b).size() == rb.size(); }));
    EXPECT_EQ(Got(a), AsText(ra));
    EXPECT_EQ(Got(b), AsText(rb));
}

TEST_F(ProxyTest, ClientLeavingClosesItsCircuit) {
    NmwCircHandle c{};
    const NmwConnHandle a = Client(&c);
    nmw_conn_close(a);
    ASSERT_TRUE(PollUntil([] { return !CircRecorder::Get().closes.empty(); }));
    // The whole list is compared, so a second close of the same circuit would fail here too.
    EXPECT_EQ(CircRecorder::Get().closes, std::vector<int>{NMW_CIRC_CLOSE_BY_FRONT});
    EXPECT_EQ(nmw_circ_is_valid(c.circ, c.serial), 0);
    EXPECT_EQ(Circuits(back_), 0);
}

TEST_F(ProxyTest, BackClosingDeliversLastBytesThenEndsClient) {
    NmwCircHandle c{};
    const NmwConnHandle a = Client(&c);
    // No poll runs between the send and the disconnect, so the record is still under way when the
    // circuit ends. The client must get it before its own connection goes.
    ASSERT_GT(nmw_circ_send_record(c.circ, c.serial, "bye", 3), 0);
    nmw_circ_disconnect(c.circ, c.serial);
    ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(a); }));
    EXPECT_EQ(Got(a), AsText(Record16("bye")));
    // The back ended the circuit itself; the proxy does not echo a close.
    for (int i = 0; i < 50; ++i) nmw_poll();
    // The fifty polls give a stray second close time to arrive; it would make this list two
    // entries long.
    EXPECT_EQ(CircRecorder::Get().closes, std::vector<int>{NMW_CIRC_CLOSE_BY_APP});
}

TEST_F(ProxyTest, ClientsGoWhenTheBackRefusesThem) {
    CircRecorder::Get().accept_result = -1;
    // The connection is made directly because Client() waits for an accepted circuit, and this
    // back refuses.
    const NmwConnHandle a = tcpcontext_connect(clients_, "127.0.0.1", nmw_tcpcontext_local_port(front_));
    ASSERT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(a); }));
    EXPECT_EQ(Circuits(back_), 0);
}

// A back that speaks what no back speaks.
class ProxyBadBackTest : public nmw_test::BackFixture {};

TEST_F(ProxyBadBackTest, RegisterOrBadMagicFromBackDropsVpConnection) {
    for (const bool bad_magic : {false, true}) {
        SCOPED_TRACE(bad_magic);
        Recorder::Reset();
        tcpctx* fake = Keep(nmw_tcpcontext_create(1, "127.0.0.1", 0, 2, 4096, 4096, 100000, 0, 0, 0, 1, 0));
        nmw_test::Hook(fake);
        NmwConnHandle fake_side{};
        // vp is the end handed to the front as its back connection, and fake_side is the end the
        // test writes from.
        const NmwConnHandle vp = ConnectRaw(fake, &fake_side);
        tcpctx* front = Keep(nmw_tcpcontext_create(1, "127.0.0.1", 0, 2, 4096, 4096, 100000, 0, 0, 0, 1, 0));
        ASSERT_EQ(nmw_vecp_init(front, vp), 0);
        // One round sends a data frame whose only fault is the magic 7; the other sends a
        // well-formed register frame, which is wrong because it comes from the back.
        const Bytes frame = bad_magic ? Frame(1, 2, VEC_DATA, {}, 7) : Frame(1, 2, VEC_REGISTER, {});
        ASSERT_EQ(conn_write(fake_side, frame.data(), static_cast<int>(frame.size())), static_cast<int>(frame.size()));
        EXPECT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(vp); }));
    }
    EXPECT_EQ(nmw_vecp_init(nullptr, NmwConnHandle{}), NMW_EINVAL);
}

}  // namespace
