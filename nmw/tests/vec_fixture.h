/*
 * Runs a back on loopback connections and lets a test inspect what both ends saw. MakeBack points
 * the circuit callbacks at the Circ functions, which write into one shared CircRecorder and return
 * the results a test has stored there. On the other side ConnectRaw opens a plain connection, Send
 * writes bytes built by Frame and Record16, and WaitFrames polls until the reply parses into
 * enough frames. Both ends share one poll loop, so a test has to poll before it looks.
 */
#pragma once
// Loopback set-ups for the virtual circuits: a back (a listening context with
// circuits), peers that speak raw frames to it, and a recorder behind the
// circuit callbacks.
#include "nmw/tests/fake_conn.h"  // first: it sets the OpenSSL API level

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nmw/circuit.h"
#include "nmw/clock.h"
#include "nmw/endian.h"
#include "nmw/tcp.h"
#include "nmw/tests/loopback.h"
#include "nmw/tests/nmw_fixture.h"
#include "nmw/vecframe.h"
#include "platform/os/clock.h"

namespace nmw_test {

struct CircRecorder {
    std::vector<std::string> records;  // "<context port>:<record>"
    std::vector<NmwCircHandle> accepted;
    std::vector<const tcpctx*> accepted_on;
    std::vector<int> closes;  // reasons
    std::vector<std::string> switch_in;  // "<server id>:<state>:<data>"
    std::vector<std::string> switch_finish;  // "<code>:<server id>:<data>"
    int accept_result = 0;
    int record_result = 0;
    bool echo = false;  // answer every record with the same record

    // The circuit callbacks are plain functions with no object of their own, so they meet the test
    // in this one static instance.
    static CircRecorder& Get() {
        static CircRecorder r;
        return r;
    }
    static void Reset() { Get() = CircRecorder{}; }
};

inline int CircRecord(circ_t* c, uint32_t serial, const unsigned char* record, int length) {
    CircRecorder& r = CircRecorder::Get();
    const std::string text(reinterpret_cast<const char*>(record), static_cast<size_t>(length));
    // The port tells several backs apart: the record hi on a context at port 5001 is kept as
    // 5001:hi. Copying by length keeps NUL bytes inside a record.
    r.records.push_back(std::to_string(nmw_tcpcontext_local_port(nmw_circ_get_tcpcontext(c))) + ":" + text);
    if (r.echo) nmw_circ_send_record(c, serial, record, length);
    return r.record_result;
}

inline int CircAccept(circ_t* c, uint32_t serial) {
    CircRecorder& r = CircRecorder::Get();
    // accepted and accepted_on grow together, here and in CircSwitchIn, so one index describes the
    // same circuit in both.
    r.accepted.push_back(NmwCircHandle{c, serial});
    r.accepted_on.push_back(nmw_circ_get_tcpcontext(c));
    return r.accept_result;
}

inline void CircClose(circ_t*, uint32_t, int reason) { CircRecorder::Get().closes.push_back(reason); }

// Joins what arrives with a switched circuit: server id 7, state abc and data xy give 7:abc:xy. A
// null state buffer leaves the middle part empty.
inline int CircSwitchIn(circ_t* c, uint32_t serial, int server_id, const unsigned char* data, int length) {
    int size = 0;
    auto* state = static_cast<const char*>(nmw_circ_get_state_buffer(c, serial, &size));
    CircRecorder::Get().switch_in.push_back(std::to_string(server_id) + ":" +
                                            std::string(state != nullptr ? state : "", state != nullptr ? size : 0) +
                                            ":" + std::string(reinterpret_cast<const char*>(data), length));
    CircRecorder::Get().accepted.push_back(NmwCircHandle{c, serial});
    CircRecorder::Get().accepted_on.push_back(nmw_circ_get_tcpcontext(c));
    return 0;
}

inline int CircSwitchFinish(circ_t*, uint32_t, int code, int server_id, const unsigned char* data, int length) {
    CircRecorder::Get().switch_finish.push_back(std::to_string(code) + ":" + std::to_string(server_id) + ":" +
                                                std::string(reinterpret_cast<const char*>(data), length));
    return 0;
}

// A back: circuits with 2-byte length records, state buffers of state_size.
inline tcpctx* MakeBack(int circuits, int recv_size, int state_size, int options = 0, int key_length = 0) {
    tcpctx* ctx = nmw_tcpcontext_create(1, "127.0.0.1", 0, 8, 70000, 140000, 100000, options, key_length, 0, 1,
                                        state_size);
    if (ctx == nullptr) return nullptr;
    if (nmw_vecsv_init(ctx, circuits, recv_size) != 0) return nullptr;
    nmw_tcpcontext_set_conn_parser(ctx, nmw_protocol_parser_vecmain_server, nullptr);
    nmw_tcpcontext_set_circ_parser(ctx, nmw_circ_parser_len16, CircRecord);
    nmw_tcpcontext_set_circ_acceptwatcher(ctx, CircAccept);
    nmw_tcpcontext_set_circ_closewatcher(ctx, CircClose);
    nmw_tcpcontext_set_circ_switchin_watcher(ctx, CircSwitchIn);
    nmw_tcpcontext_set_circ_switchfinish_watcher(ctx, CircSwitchFinish);
    return ctx;
}

inline Bytes Be16Bytes(uint16_t v) { return Bytes{static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

// The address number of 1.2.3.4.
inline uint32_t AddrNumber(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const uint8_t bytes[4] = {a, b, c, d};
    return vec_addr_number(bytes);
}

inline Bytes Frame(uint32_t addr, uint16_t port, int command, const Bytes& content, int magic = kVecMagic,
                   int version = kVecVersion) {
    // The length field has 16 bits, so content must stay within 65535 bytes. Another magic or
    // version builds a frame whose header differs from the expected one.
    return Concat({Be16Bytes(static_cast<uint16_t>(magic)), Be16Bytes(static_cast<uint16_t>(version)),
                   Be32Bytes(addr), Be16Bytes(port), Be16Bytes(static_cast<uint16_t>(command)),
                   Be16Bytes(static_cast<uint16_t>(content.size())), content});
}

inline Bytes Record16(const std::string& text) {
    // The length leaves out its own two bytes: abc becomes 00 03 61 62 63.
    return Concat({Be16Bytes(static_cast<uint16_t>(text.size())), TextBytes(text)});
}

struct ParsedFrame {
    uint32_t addr;
    uint16_t port;
    int command;
    Bytes content;
};

// Splits bytes into the complete frames they hold.
inline std::vector<ParsedFrame> ParseFrames(const std::string& bytes) {
    std::vector<ParsedFrame> out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    vec_frames_walk(
        p, static_cast<int>(bytes.size()),
        [&](const VecFrame& f) {
            // The copy gives the frame its own content, so the result stays usable after the
            // parsed bytes change or go away.
            out.push_back(ParsedFrame{f.addr, f.port, f.command, Bytes(f.content, f.content + f.length)});
            return 0;
        },
        [](int, const VecFrame&, int) {});
    return out;
}

// A raw front: a plain client context connected to a back, whose received
// bytes collect in the loopback Recorder.
class BackFixture : public Middleware {
protected:
    void SetUp() override {
        // The manual clock goes in before the base class sets up and comes out after its teardown,
        // so the middleware runs on clock_ throughout.
        scoped_ = std::make_unique<platform::ScopedClock>(clock_);
        Middleware::SetUp();
        Recorder::Reset();
        CircRecorder::Reset();
    }
    void TearDown() override {
        nmw_set_verbose_mode(-1);
        for (tcpctx* ctx : contexts_) nmw_tcpcontext_cleanup(ctx);
        Middleware::TearDown();
        scoped_.reset();
    }
    tcpctx* Keep(tcpctx* ctx) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A null
        // context is reported and returned, but not stored for clean-up.
        EXPECT_NE(ctx, nullptr) << nmw_errno();
        if (ctx != nullptr) contexts_.push_back(ctx);
        return ctx;
    }
    // Connects a raw front to the back and returns its handle and the back's
    // side of the vp connection.
    NmwConnHandle ConnectRaw(tcpctx* back, NmwConnHandle* back_side) {
        if (raw_ == nullptr) {
            raw_ = Keep(nmw_tcpcontext_create(0, nullptr, 0, 4, 70000, 70000, 100000, 0, 0, 0, 1, 0));
            Hook(raw_);
        }
        NmwConnHandle before[8];
        // This count is the mark: the back has accepted once it lists more connections. Polling
        // refills the same array, and its entry 0 is then taken as the new connection, which
        // relies on the newest coming first.
        const int had = nmw_tcpcontext_get_conns(back, before, 8);
        const NmwConnHandle h = tcpcontext_connect(raw_, "127.0.0.1", nmw_tcpcontext_local_port(back));
        EXPECT_TRUE(nmw_conn_is_valid(h));
        EXPECT_TRUE(PollUntil([&] { return nmw_tcpcontext_get_conns(back, before, 8) > had; }));
        if (back_side != nullptr) *back_side = before[0];
        return h;
    }
    // One poll; with step_clock_ the clock first moves on by 1 ms, so that
    // tasks (which run at most once per millisecond) get their turn.
    void Poll() {
        if (step_clock_) clock_.AdvanceMilliseconds(1);
        nmw_poll();
    }
    bool PollUntil(const std::function<bool()>& pred) {
        // The bound ends a wait that cannot succeed. With step_clock_ on, a full run moves the
        // clock by 20000 ms, so timeouts below 20 seconds may fire meanwhile.
        for (int i = 0; i < 20000; ++i) {
            if (pred()) return true;
            Poll();
        }
        return pred();
    }
    static void Send(NmwConnHandle h, const Bytes& bytes) {
        ASSERT_EQ(conn_write(h, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    }
    // Parses from the first byte received on the connection, so earlier frames stay in the result
    // and the n of WaitFrames counts them too.
    static std::vector<ParsedFrame> FramesAt(NmwConnHandle h) { return ParseFrames(Recorder::Get().received[h.serial]); }
    // Polls until the raw front has received n frames.
    std::vector<ParsedFrame> WaitFrames(NmwConnHandle h, size_t n) {
        // The outcome of the wait is dropped: after a timeout fewer than n frames come back, so
        // check the size before indexing.
        PollUntil([&] { return FramesAt(h).size() >= n; });
        return FramesAt(h);
    }
    static int Circuits(const tcpctx* back) {
        NmwTcpContextStat st{};
        nmw_tcpcontext_get_stat(back, &st);
        return st.circuits;
    }
    void Advance(int seconds) {
        clock_.AdvanceSeconds(seconds);
        nmw_update_clock();
    }

    platform::ManualClock clock_;
    std::unique_ptr<platform::ScopedClock> scoped_;
    std::vector<tcpctx*> contexts_;
    tcpctx* raw_ = nullptr;
    bool step_clock_ = false;
};

}  // namespace nmw_test
