// The back of the virtual circuits, driven by a raw front that writes frames
// by hand over loopback.
#include "nmw/tests/vec_fixture.h"  // first: it sets the OpenSSL API level

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nmw/circuit.h"
#include "nmw/ipfilter.h"

namespace {

using nmw_test::AddrNumber;
using nmw_test::Be16Bytes;
using nmw_test::Be32Bytes;
using nmw_test::Bytes;
using nmw_test::CircRecorder;
using nmw_test::Concat;
using nmw_test::Frame;
using nmw_test::ParsedFrame;
using nmw_test::Record16;
using nmw_test::Recorder;
using nmw_test::TextBytes;

const uint32_t kAddr = AddrNumber(1, 2, 3, 4);
constexpr uint16_t kPort = 5000;

// Plays both ends of one vp connection. front_ is the raw socket end that a test writes frames
// into and reads answers from; vp_ is the same connection as the back sees it, so a test can look
// into its queues. Circuits come into being on back_ when a frame for them arrives, and what they
// do is read from CircRecorder.
class CircuitTest : public nmw_test::BackFixture {
protected:
    void SetUp() override {
        BackFixture::SetUp();
        // The tests below depend on two of these numbers: 256 is the size of a circuit's receive
        // queue, which the 257-byte "queue full" case overruns, and 8 is the state size, which the
        // switch tests fill with eight characters.
        back_ = Keep(nmw_test::MakeBack(4, 256, 8));
        ASSERT_NE(back_, nullptr);
        front_ = ConnectRaw(back_, &vp_);
    }
    // Registers the client 1.2.3.4:5000 and returns its circuit.
    NmwCircHandle Register(uint32_t addr = kAddr, uint16_t port = kPort) {
        // The list of accepted circuits grows over a test, so the wait is for growth past this
        // count; waiting for a non-empty list would return at once on a second call.
        const size_t before = CircRecorder::Get().accepted.size();
        Send(front_, Frame(addr, port, VEC_REGISTER, {}));
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value. After a failed wait the caller therefore gets an older handle, or
        // an empty one if there was none.
        EXPECT_TRUE(PollUntil([&] { return CircRecorder::Get().accepted.size() > before; }));
        return CircRecorder::Get().accepted.empty() ? NmwCircHandle{} : CircRecorder::Get().accepted.back();
    }
    // Queued bytes can sit in either the plain or the raw send queue, so both are added up. Take
    // differences without a poll in between, since a poll may write bytes out and lower the sum.
    int SendUsed() const { return nmw_sbuf_used(&vp_.conn->plain_send) + nmw_sbuf_used(&vp_.conn->raw_send); }

    tcpctx* back_ = nullptr;
    NmwConnHandle front_{};
    NmwConnHandle vp_{};
};

TEST_F(CircuitTest, RegisteredClientGetsRecordsInOrderAcrossFrames) {
    const NmwCircHandle h = Register();
    ASSERT_EQ(nmw_circ_is_valid(h.circ, h.serial), 1);
    char text[64];
    ASSERT_EQ(nmw_circ_remote_addr_text(h.circ, h.serial, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "1.2.3.4:5000");
    // The text needs just 13 bytes with its terminator, yet a size of 31 is refused: the check is
    // on the size of the buffer, not on the length of this address.
    EXPECT_EQ(nmw_circ_remote_addr4_text(h.circ, h.serial, text, 31), NMW_ETOOSHORT);
    int size = 0;
    EXPECT_NE(nmw_circ_get_state_buffer(h.circ, h.serial, &size), nullptr);
    EXPECT_EQ(size, 8);

    // Two records in one frame, a third split over two frames.
    const Bytes third = Record16("third");
    // The third record is 7 bytes, a 2-byte length and "third". This frame takes the length and
    // the "t", the next one the remaining 4 bytes, so the parser must keep a partial record across
    // frames.
    Send(front_, Frame(kAddr, kPort, VEC_DATA, Concat({Record16("one"), Record16("two"), Bytes(third.begin(), third.begin() + 3)})));
    Send(front_, Frame(kAddr, kPort, VEC_DATA, Bytes(third.begin() + 3, third.end())));
    // The recording callback puts the local port and a colon before the record text, so the
    // expected strings are built from the port at run time.
    const std::string p = std::to_string(nmw_tcpcontext_local_port(back_)) + ":";
    ASSERT_TRUE(PollUntil([] { return CircRecorder::Get().records.size() >= 3; }));
    EXPECT_EQ(CircRecorder::Get().records, (std::vector<std::string>{p + "one", p + "two", p + "third"}));
}

TEST_F(CircuitTest, IncompleteThirdFrameStaysQueued) {
    Register();
    const Bytes third = Frame(kAddr, kPort, VEC_DATA, Record16("three"));
    // Ten bytes are less than the 14-byte frame header, so the back cannot even know the length of
    // the third frame yet.
    Send(front_, Concat({Frame(kAddr, kPort, VEC_DATA, Record16("a")), Frame(kAddr, kPort, VEC_DATA, Record16("b")),
                         Bytes(third.begin(), third.begin() + 10)}));
    ASSERT_TRUE(PollUntil([] { return CircRecorder::Get().records.size() >= 2; }));
    // Further polls give the back the chance to consume the partial frame by mistake; the 10 bytes
    // must still be queued afterwards.
    for (int i = 0; i < 20; ++i) nmw_poll();
    EXPECT_EQ(CircRecorder::Get().records.size(), 2u);
    EXPECT_EQ(nmw_sbuf_used(&vp_.conn->plain_recv), 10);
}

// The CLOSE carries the address and port of the frame it answers, which is how the front can tell
// the client concerned among those sharing the connection.
TEST_F(CircuitTest, DataForUnknownClientIsAnsweredWithClose) {
    Send(front_, Frame(AddrNumber(9, 8, 7, 6), 77, VEC_DATA, TextBytes("xy")));
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, VEC_CLOSE);
    EXPECT_EQ(frames[0].addr, AddrNumber(9, 8, 7, 6));
    EXPECT_EQ(frames[0].port, 77);
    EXPECT_TRUE(frames[0].content.empty());
}

TEST_F(CircuitTest, DeniedAddressGetsCloseAndNoCircuit) {
    ASSERT_EQ(nmw_tcpcontext_add_circ_filter(back_, "1.2.3.0", "255.255.255.0", 0), 0);
    // Sent by hand because Register waits for the accept watcher, and a filtered address is turned
    // away before that watcher runs.
    Send(front_, Frame(kAddr, kPort, VEC_REGISTER, {}));
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, VEC_CLOSE);
    EXPECT_EQ(frames[0].port, kPort);
    EXPECT_EQ(Circuits(back_), 0);
    EXPECT_TRUE(CircRecorder::Get().accepted.empty());
}

TEST_F(CircuitTest, RefusingAcceptWatcherClosesWithoutCloseWatcher) {
    CircRecorder::Get().accept_result = -1;
    // Register still succeeds here: the recording watcher notes the circuit before its refusal
    // takes effect. The handle is of no use afterwards and is dropped.
    Register();
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, VEC_CLOSE);
    EXPECT_EQ(Circuits(back_), 0);
    EXPECT_TRUE(CircRecorder::Get().closes.empty());
}

TEST_F(CircuitTest, BadMagicOrVersionDropsVpConnection) {
    // Round 0 sends a wrong magic, round 1 the right magic with a wrong version. Such a frame
    // costs the whole connection, so each round opens its own and leaves front_ alone.
    for (const int bad : {0, 1}) {
        SCOPED_TRACE(bad);
        NmwConnHandle vp{};
        const NmwConnHandle front = ConnectRaw(back_, &vp);
        const Bytes frame = bad == 0 ? Frame(kAddr, kPort, VEC_DATA, {}, 1908) : Frame(kAddr, kPort, VEC_DATA, {}, kVecMagic, 1);
        Send(front, frame);
        EXPECT_TRUE(PollUntil([&] { return !nmw_conn_is_valid(vp); }));
        EXPECT_EQ(nmw_protocol_parser_vecmain_server(nullptr, 0), NMW_EINVAL);
    }
}

TEST_F(CircuitTest, ParserOnPlainContextRefuses) {
    // A connection of a context without circuits cannot carry them.
    NmwConnHandle side{};
    // Port 0 lets the system pick a free port. No circuit setup follows, so the connection is
    // valid but its context has no circuits, which gives NMW_EVECTORIZER and not the NMW_EINVAL of
    // a null connection.
    tcpctx* plain = Keep(nmw_tcpcontext_create(1, "127.0.0.1", 0, 2, 4096, 4096, 100, 0, 0, 0, 1, 0));
    ConnectRaw(plain, &side);
    EXPECT_EQ(nmw_protocol_parser_vecmain_server(side.conn, side.serial), NMW_EVECTORIZER);
}

TEST_F(CircuitTest, WritesAreFramedForTheFront) {
    const NmwCircHandle h = Register();
    const int before = SendUsed();
    // A write of no bytes still queues a frame with empty content: the 14 bytes are its header.
    // The result counts payload, hence 0.
    EXPECT_EQ(nmw_circ_write(h.circ, h.serial, "", 0), 0);
    EXPECT_EQ(SendUsed() - before, 14);

    // Unlike nmw_circ_write, these two return the framed size: 14 for the header, then 2 + 3 for
    // the length and "abc", or 2 + 1 for "hi" and its newline.
    EXPECT_EQ(nmw_circ_send_record(h.circ, h.serial, "abc", 3), 14 + 5);
    EXPECT_EQ(nmw_circ_send_text_line(h.circ, h.serial, "hi", 2), 14 + 3);
    // The buffer holds a single character, so this relies on the length being refused before any
    // data is read. A record has a 16-bit length and cannot be split as a plain write can.
    EXPECT_EQ(nmw_circ_send_record(h.circ, h.serial, "x", 70000), NMW_ETOOLONG);
    EXPECT_EQ(nmw_circ_write(h.circ, h.serial + 1, "x", 1), NMW_ECIRCSERIAL);
    EXPECT_EQ(nmw_circ_send_record(h.circ, h.serial + 1, "x", 1), NMW_EINVAL);

    // More than one frame's worth is cut at the 16-bit length.
    const std::string big(70000, 'z');
    EXPECT_EQ(nmw_circ_write(h.circ, h.serial, big.data(), static_cast<int>(big.size())), 70000);

    // Five frames: the empty write, the record, the text line and two for the big write, 65535 +
    // 4465 bytes. The refused calls must have left none.
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 5);
    ASSERT_EQ(frames.size(), 5u);
    for (const ParsedFrame& f : frames) {
        EXPECT_EQ(f.command, VEC_DATA);
        EXPECT_EQ(f.addr, kAddr);
        EXPECT_EQ(f.port, kPort);
    }
    EXPECT_TRUE(frames[0].content.empty());
    EXPECT_EQ(frames[1].content, Concat({Be16Bytes(3), TextBytes("abc")}));
    EXPECT_EQ(frames[2].content, TextBytes("hi\n"));
    EXPECT_EQ(frames[3].content.size(), 65535u);
    EXPECT_EQ(frames[4].content.size(), 70000u - 65535u);
}

TEST_F(CircuitTest, FrameThatWouldOverflowTheLengthFieldIsRefused) {
    // One byte more than a 16-bit length can express; cast down it would become 0. The refusal
    // must leave the send queues as they were, while 65535 bytes still fit into one frame.
    const Bytes content(65536, 1);
    const VecPiece piece{content.data(), static_cast<int>(content.size())};
    const int before = SendUsed();
    EXPECT_EQ(vec_frame_queue(vp_, kAddr, kPort, VEC_DATA, &piece, 1), NMW_ETOOLONG);
    EXPECT_EQ(SendUsed(), before);
    const VecPiece most{content.data(), 65535};
    EXPECT_EQ(vec_frame_queue(vp_, kAddr, kPort, VEC_DATA, &most, 1), 65535 + 14);
}

TEST_F(CircuitTest, WriteBeyondSendRoomQueuesNothing) {
    const NmwCircHandle h = Register();
    const int room = nmw_circ_writable(h.circ, h.serial);
    ASSERT_GT(room, 0);
    const std::string big(static_cast<size_t>(room), 'q');
    // The payload alone would fill the room, and the frame header comes on top, so the write is
    // refused as a whole. The unchanged room shows that no part of it was queued.
    EXPECT_EQ(nmw_circ_write(h.circ, h.serial, big.data(), room), NMW_ESENDBUF);
    EXPECT_EQ(nmw_circ_writable(h.circ, h.serial), room);
    // Reading room + 1 bytes stays within the string, whose data ends with a terminating zero.
    // Here the count itself exceeds the room, which has its own error code.
    EXPECT_EQ(nmw_circ_send_raw(h.circ, h.serial, big.data(), room + 1), NMW_EWRITEFULL);
}

TEST_F(CircuitTest, IdleCircuitClosesOnlyAfterItsTimeout) {
    nmw_tcpcontext_set_circ_closewatcher(back_, nmw_test::CircClose);
    const NmwCircHandle h = Register();
    ASSERT_EQ(nmw_circ_set_timeout(h.circ, h.serial, 300), 0);
    // An idle time equal to the time-out is still allowed; the circuit goes at 301. The test
    // counts on the clock moving by Advance and not by the polls.
    Advance(300);
    // The idle check walks the circuits with a cursor, so several polls are run rather than
    // relying on the first one to reach this circuit.
    for (int i = 0; i < 8; ++i) nmw_poll();
    EXPECT_EQ(nmw_circ_is_valid(h.circ, h.serial), 1);
    Advance(1);
    for (int i = 0; i < 8; ++i) nmw_poll();
    EXPECT_EQ(nmw_circ_is_valid(h.circ, h.serial), 0);
    EXPECT_EQ(CircRecorder::Get().closes, std::vector<int>{NMW_CIRC_CLOSE_TIMEOUT});
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, VEC_CLOSE);
}

TEST_F(CircuitTest, CircuitClosesWithTheirReasons) {
    struct Case {
        const char* name;
        int command;
        Bytes content;
        int record_result;
        int reason;
        bool close_frame;
    };
    // The front is told of a close that the back decides on, but gets no CLOSE in reply to its
    // own. "queue full" sends 257 bytes to a 256-byte queue; "parser fails" sends a good record
    // whose callback returns -5.
    const std::vector<Case> cases = {
        {"front closes", VEC_CLOSE, {}, 0, NMW_CIRC_CLOSE_BY_FRONT, false},
        {"close alt", VEC_CLOSE_ALT, {}, 0, NMW_CIRC_CLOSE_ALT, false},
        {"queue full", VEC_DATA, Bytes(257, 7), 0, NMW_CIRC_CLOSE_QUEUE_FULL, true},
        {"parser fails", VEC_DATA, Record16("bad"), -5, NMW_CIRC_CLOSE_PARSER, true},
    };
    uint16_t port = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircRecorder::Get().closes.clear();
        CircRecorder::Get().record_result = c.record_result;
        // Frames received in an earlier case would otherwise be counted again by FramesAt below.
        Recorder::Get().received.clear();
        // A new port per case, from 6001 on, makes it a new client, so no case meets the circuit
        // of the one before.
        const NmwCircHandle h = Register(kAddr, ++port);
        Send(front_, Frame(kAddr, port, c.command, c.content));
        ASSERT_TRUE(PollUntil([&] { return !CircRecorder::Get().closes.empty(); }));
        EXPECT_EQ(CircRecorder::Get().closes, std::vector<int>{c.reason});
        EXPECT_EQ(nmw_circ_is_valid(h.circ, h.serial), 0);
        // Waiting for a frame cannot prove that none comes, so a fixed number of polls is run
        // before counting.
        for (int i = 0; i < 20; ++i) nmw_poll();
        const std::vector<ParsedFrame> frames = FramesAt(front_);
        EXPECT_EQ(frames.size(), c.close_frame ? 1u : 0u);
        if (!frames.empty()) {
            EXPECT_EQ(frames[0].command, VEC_CLOSE);
        }
    }
    EXPECT_EQ(Circuits(back_), 0);
}

TEST_F(CircuitTest, DisconnectTellsTheFront) {
    const NmwCircHandle h = Register();
    nmw_circ_disconnect(h.circ, h.serial);
    // No poll has run since the disconnect, so the close watcher must be called from within it.
    EXPECT_EQ(CircRecorder::Get().closes, std::vector<int>{NMW_CIRC_CLOSE_BY_APP});
    // The handle is stale now. The failure is read from nmw_errno, and the watcher must not run
    // for it.
    nmw_circ_disconnect(h.circ, h.serial);
    EXPECT_EQ(nmw_errno(), NMW_EINVAL);
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, VEC_CLOSE);
}

// Address and port alone do not identify a circuit; the vp connection it was registered on counts
// too. The same client named on another connection is an unknown one there.
TEST_F(CircuitTest, ClientOfAnotherVpConnectionIsNotReachable) {
    const NmwCircHandle h = Register();
    NmwConnHandle other_vp{};
    const NmwConnHandle other = ConnectRaw(back_, &other_vp);
    Send(other, Frame(kAddr, kPort, VEC_CLOSE, {}));
    Send(other, Frame(kAddr, kPort, VEC_DATA, Record16("intruder")));
    // The frames are handled in order, so the answer to the DATA frame shows that the CLOSE before
    // it has been dealt with and did not end the circuit.
    ASSERT_EQ(WaitFrames(other, 1).size(), 1u);
    EXPECT_EQ(nmw_circ_is_valid(h.circ, h.serial), 1);
    EXPECT_TRUE(CircRecorder::Get().records.empty());
}

TEST_F(CircuitTest, SwitchInChecksTheStateLength) {
    const Bytes data = TextBytes("hello");
    // Switch body: 16-bit number, 32-bit state length, 32-bit data length, then the state and the
    // data. With s = 4 the state is shorter than the context's 8 bytes and must be refused; with s
    // = 8 it is taken over.
    const auto body = [&](uint32_t s) {
        return Concat({Be16Bytes(4242), Be32Bytes(s), Be32Bytes(static_cast<uint32_t>(data.size())), Bytes(s, 'S'),
                       data});
    };
    Send(front_, Frame(kAddr, kPort, VEC_SWITCH_FORWARD, body(4)));
    Send(front_, Frame(kAddr, kPort + 1, VEC_SWITCH_FORWARD, body(8)));
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 2);
    ASSERT_EQ(frames.size(), 2u);
    // The result repeats the number and the data after the result code but leaves out the state.
    const Bytes result_tail = Concat({Be16Bytes(4242), Be32Bytes(5), data});
    EXPECT_EQ(frames[0].command, VEC_SWITCH_RESULT);
    EXPECT_EQ(frames[0].content, Concat({Be16Bytes(VEC_SWITCH_BAD_STATE), result_tail}));
    EXPECT_EQ(frames[1].content, Concat({Be16Bytes(VEC_SWITCH_OK), result_tail}));
    EXPECT_EQ(frames[1].port, kPort + 1);
    EXPECT_EQ(Circuits(back_), 1);
    EXPECT_EQ(CircRecorder::Get().switch_in, std::vector<std::string>{"4242:SSSSSSSS:hello"});
}

TEST_F(CircuitTest, FailedSwitchLeavesCircuitUsable) {
    const NmwCircHandle h = Register();
    int size = 0;
    auto* state = static_cast<char*>(nmw_circ_get_state_buffer(h.circ, h.serial, &size));
    ASSERT_NE(state, nullptr);
    // The state buffer is written in place, and the SWITCH frame checked below must carry these 8
    // bytes ahead of the data "go".
    std::memcpy(state, "STATE123", 8);
    ASSERT_EQ(nmw_circ_switch(h.circ, h.serial, 4242, "go", 2), 0);
    // Until the result arrives the circuit is held: a second switch, a write and a disconnect are
    // all refused, and the circuit stays as it is.
    EXPECT_EQ(nmw_circ_switch(h.circ, h.serial, 4242, "go", 2), NMW_EALREADY);
    EXPECT_EQ(nmw_circ_write(h.circ, h.serial, "x", 1), NMW_ETRANSIENT);
    nmw_circ_disconnect(h.circ, h.serial);
    EXPECT_EQ(nmw_errno(), NMW_ETRANSIENT);

    // Bytes for a switching circuit go back to the front.
    Send(front_, Frame(kAddr, kPort, VEC_DATA, TextBytes("late")));
    std::vector<ParsedFrame> frames = WaitFrames(front_, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].command, VEC_SWITCH);
    EXPECT_EQ(frames[0].content, Concat({Be16Bytes(4242), Be32Bytes(8), Be32Bytes(2), TextBytes("STATE123go")}));
    EXPECT_EQ(frames[1].command, VEC_REJECT_DATA);
    EXPECT_EQ(frames[1].content, TextBytes("late"));

    Send(front_, Frame(kAddr, kPort, VEC_SWITCH_RESULT_FORWARD,
                       Concat({Be16Bytes(VEC_SWITCH_NOT_ONLINE), Be16Bytes(4242), Be32Bytes(2), TextBytes("go")})));
    // The list still holds the two earlier frames, so the wait is for three and the new one is at
    // index 2.
    frames = WaitFrames(front_, 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].command, VEC_SWITCH_FINISH);
    EXPECT_EQ(frames[2].content,
              Concat({Be16Bytes(VEC_SWITCH_NOT_ONLINE), Be16Bytes(4242), Be32Bytes(2), TextBytes("go")}));
    EXPECT_EQ(CircRecorder::Get().switch_finish, std::vector<std::string>{"2:4242:go"});
    EXPECT_EQ(nmw_circ_is_valid(h.circ, h.serial), 1);
    EXPECT_EQ(nmw_circ_write(h.circ, h.serial, "x", 1), 1);
}

TEST_F(CircuitTest, CompletedSwitchEndsCircuitSilently) {
    const NmwCircHandle h = Register();
    // Null data is fine with a length of 0.
    ASSERT_EQ(nmw_circ_switch(h.circ, h.serial, 4242, nullptr, 0), 0);
    Send(front_, Frame(kAddr, kPort, VEC_SWITCH_RESULT_FORWARD,
                       Concat({Be16Bytes(VEC_SWITCH_OK), Be16Bytes(4242), Be32Bytes(0)})));
    const std::vector<ParsedFrame> frames = WaitFrames(front_, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].command, VEC_SWITCH_FINISH);
    EXPECT_EQ(nmw_circ_is_valid(h.circ, h.serial), 0);
    // After a successful switch the circuit ends without its close watcher, and the front gets
    // SWITCH_FINISH as the second frame instead of a CLOSE.
    EXPECT_TRUE(CircRecorder::Get().closes.empty());
}

TEST_F(CircuitTest, ContextQueriesSeeTheCircuits) {
    const NmwCircHandle h = Register();
    NmwCircHandle out[4];
    EXPECT_EQ(nmw_tcpcontext_get_circuits(back_, out, 4), 1);
    EXPECT_EQ(out[0].circ, h.circ);
    EXPECT_EQ(nmw_conn_get_circuits(vp_.conn, out, 4), 1);
    int reason = -1;
    EXPECT_EQ(nmw_tcpcontext_check_circuit(back_, h.circ, 1, &reason), 1);
    EXPECT_EQ(reason, 0);
    // The same live circuit passes with flag 1 and fails with flag 0, so a caller must pass the
    // flag that fits the state it expects.
    EXPECT_EQ(nmw_tcpcontext_check_circuit(back_, h.circ, 0, &reason), 0);
    EXPECT_EQ(reason, 50);
    // The address of a local int lies outside the circuit array. The check has to refuse it by
    // address, since reading a circ_t through it would run past the int.
    int local = 0;
    EXPECT_EQ(nmw_tcpcontext_check_circuit(back_, &local, 1, &reason), 0);
    EXPECT_EQ(reason, 60);
    // Going from circuit to index and back must also restore the serial, or the handle would not
    // compare equal.
    const NmwCircHandle again = nmw_circ_from_index(back_, nmw_circ_get_index(back_, h.circ));
    EXPECT_EQ(nmw_circ_handle_equal(again.circ, again.serial, h.circ, h.serial), 1);
    char text[4096];
    ASSERT_EQ(nmw_dump_connections(text, sizeof(text)), 0);
    EXPECT_NE(std::string(text).find("type=circ,r=0,rem=1.2.3.4:5000"), std::string::npos);
}

TEST(CircuitParsers, CutRecordsOutOfTheQueue) {
    struct Case {
        const char* name;
        NmwCircParser parser;
        Bytes queued;
        std::vector<std::string> records;
        int rest;
    };
    // rest is what must stay queued. For len16 the second record claims 5 bytes but has 1, so 2 +
    // 1 stay; len32 keeps a lone 4-byte length; text drops the CR before the newline and keeps the
    // unfinished "ef".
    const std::vector<Case> cases = {
        {"len16", nmw_circ_parser_len16, Concat({Record16("ab"), Be16Bytes(5), TextBytes("x")}), {"ab"}, 3},
        {"len32", nmw_circ_parser_len32, Concat({Be32Bytes(2), TextBytes("cd"), Be32Bytes(9)}), {"cd"}, 4},
        {"raw", nmw_circ_parser_raw, TextBytes("anything"), {"anything"}, 0},
        {"text", nmw_circ_parser_text, TextBytes("ab\r\ncd\nef"), {"ab", "cd"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircRecorder::Reset();
        tcpctx ctx{};
        ctx.circ_record_callback = nmw_test::CircRecord;
        Bytes storage(64);
        // Built by hand, without a connection or a poll: the serial, the context with its
        // callback, and the receive queue are set, the rest is zero. The serial must match the one
        // passed to the parser.
        circ_t circ{};
        circ.serial = 7;
        circ.context = &ctx;
        circ.recv = NmwSbuf{storage.data(), 0, 0, 64, -1};
        nmw_sbuf_append(&circ.recv, c.queued.data(), static_cast<int>(c.queued.size()));
        // More calls than there are complete records, so the later ones find none and must return
        // 0 without consuming the rest.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.parser(&circ, 7), 0);
        std::vector<std::string> got;
        for (const std::string& r : CircRecorder::Get().records) got.push_back(r.substr(r.find(':') + 1));
        EXPECT_EQ(got, c.records);
        EXPECT_EQ(nmw_sbuf_used(&circ.recv), c.rest);
    }
}

TEST(CircuitParsers, Len32RefusesHugeLength) {
    tcpctx ctx{};
    Bytes storage(16);
    circ_t circ{};
    circ.serial = 1;
    circ.context = &ctx;
    circ.recv = NmwSbuf{storage.data(), 0, 0, 16, -1};
    // Just the length is queued, so the refusal must come from the value alone; waiting for the
    // data would never end with a 16-byte queue. No record callback is set, so none may be called.
    const Bytes head = Be32Bytes(0x40000001);
    nmw_sbuf_append(&circ.recv, head.data(), 4);
    EXPECT_EQ(nmw_circ_parser_len32(&circ, 1), NMW_ETOOLONGPROTO);
}

}  // namespace
