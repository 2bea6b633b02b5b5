/*
 * Runs a client and a server context of the middleware in one process and keeps what their
 * callbacks report. SetUp installs a manual clock, starts the middleware, creates both contexts
 * and hooks the same callbacks to each; Connect and PollUntil then drive nmw_poll until the
 * expected effect shows in the Recorder. Both ends write to that one recorder, so a test tells
 * them apart by the serial in the handle from Connect or LastAccepted.
 */
#pragma once
// Loopback peers for the connection and tcp-context tests: a listening
// context on 127.0.0.1 with an ephemeral port, a client context, and a
// recorder behind the plain callbacks the middleware calls.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nmw/clock.h"
#include "nmw/conn.h"
#include "nmw/tcp.h"
#include "nmw/tests/nmw_fixture.h"
#include "platform/os/clock.h"

namespace nmw_test {

struct Recorder {
    std::map<uint32_t, std::string> received;  // by serial
    std::vector<NmwConnHandle> accepted;
    std::vector<std::string> events;  // "close <serial> <reason>", "final <serial>"
    int accept_result = 0;

    // The hooks are plain functions without a pointer to the test, so they reach their storage
    // through this one instance. It outlives each test, which is why SetUp has to reset it.
    static Recorder& Get() {
        static Recorder r;
        return r;
    }
    static void Reset() { Get() = Recorder{}; }
};

// Hands everything queued to the record callback as one piece.
inline int TakeAllParser(conn_t* conn, uint32_t serial) {
    unsigned char* data = nullptr;
    int used = 0;
    unsigned char* unused = nullptr;
    int unused_len = 0;
    nmw_conn_get_buffers(conn, &data, &used, &unused, &unused_len);
    if (used == 0) return 0;
    // The record pointer aims into the receive queue, so the callback runs before the consume. Its
    // result is returned afterwards, so the bytes are used up even when the callback refuses them.
    const int rc = conn->record_callback != nullptr ? conn->record_callback(conn, serial, data, used) : 0;
    nmw_conn_consume_recv(conn, used);
    return rc;
}

inline int RecordBytes(conn_t*, uint32_t serial, const unsigned char* record, int length) {
    // TCP may deliver a message in pieces, hence the append: "he" and "llo" add up to "hello"
    // under one serial.
    Recorder::Get().received[serial].append(reinterpret_cast<const char*>(record), static_cast<size_t>(length));
    return 0;
}

inline int RecordAccept(conn_t* conn, uint32_t serial) {
    Recorder::Get().accepted.push_back(NmwConnHandle{conn, serial});
    return Recorder::Get().accept_result;
}

inline void RecordClose(conn_t*, uint32_t serial, int reason) {
    Recorder::Get().events.push_back("close " + std::to_string(serial) + " " + std::to_string(reason));
}

inline void RecordFinal(conn_t*, uint32_t serial) {
    Recorder::Get().events.push_back("final " + std::to_string(serial));
}

inline void Hook(tcpctx* ctx) {
    nmw_tcpcontext_set_conn_parser(ctx, TakeAllParser, RecordBytes);
    nmw_tcpcontext_set_conn_acceptwatcher(ctx, RecordAccept);
    nmw_tcpcontext_set_conn_closewatcher(ctx, RecordClose);
    nmw_tcpcontext_set_conn_finalizer(ctx, RecordFinal);
}

class Loopback : public Middleware {
protected:
    static constexpr int kBuffer = 4096;

    void SetUp() override {
        // Installed before the base class starts the middleware and removed after it has
        // finalized, so the clock outlives its user.
        scoped_ = std::make_unique<platform::ScopedClock>(clock_);
        Middleware::SetUp();
        Recorder::Reset();
        server_ = nmw_tcpcontext_create(1, "127.0.0.1", 0, 8, kBuffer, kBuffer, 100000, 0, 0, 0, 1, 0);
        ASSERT_NE(server_, nullptr) << nmw_errno();
        client_ = nmw_tcpcontext_create(0, nullptr, 0, 2, kBuffer, kBuffer, 300, 0, 0, 0, 1, 0);
        ASSERT_NE(client_, nullptr) << nmw_errno();
        Hook(server_);
        Hook(client_);
    }
    void TearDown() override {
        nmw_set_verbose_mode(-1);
        // A failed ASSERT in SetUp still leads here, so either context may be null.
        if (client_ != nullptr) nmw_tcpcontext_cleanup(client_);
        if (server_ != nullptr) nmw_tcpcontext_cleanup(server_);
        Middleware::TearDown();
        scoped_.reset();
    }

    // Polls until pred holds; loopback traffic needs only a few polls, the
    // bound keeps a failing test from hanging.
    static bool PollUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 200000; ++i) {
            if (pred()) return true;
            nmw_poll();
        }
        // Looks once more, because the last nmw_poll of the loop may have made the condition true.
        return pred();
    }

    // Connects the client and waits until the server has accepted.
    NmwConnHandle Connect() {
        // Comparing with the earlier count makes a second Connect wait for its own accept instead
        // of finding the first.
        const size_t before = Recorder::Get().accepted.size();
        const NmwConnHandle h = tcpcontext_connect(client_, "127.0.0.1", nmw_tcpcontext_local_port(server_));
        EXPECT_TRUE(nmw_conn_is_valid(h)) << nmw_errno();
        EXPECT_TRUE(PollUntil([&] { return Recorder::Get().accepted.size() > before; }));
        return h;
    }
    // Needs an accept since the last Reset; back() on an empty vector is undefined.
    NmwConnHandle LastAccepted() const { return Recorder::Get().accepted.back(); }
    static std::string& Received(NmwConnHandle h) { return Recorder::Get().received[h.serial]; }
    static const std::vector<std::string>& Events() { return Recorder::Get().events; }
    static bool HasEvent(const std::string& e) {
        for (const std::string& x : Events()) {
            if (x == e) return true;
        }
        return false;
    }
    static std::string CloseEvent(NmwConnHandle h, int reason) {
        return "close " + std::to_string(h.serial) + " " + std::to_string(reason);
    }
    static std::string FinalEvent(NmwConnHandle h) { return "final " + std::to_string(h.serial); }
    void Advance(int seconds) {
        clock_.AdvanceSeconds(seconds);
        nmw_update_clock();
    }

    platform::ManualClock clock_;
    std::unique_ptr<platform::ScopedClock> scoped_;
    tcpctx* server_ = nullptr;
    tcpctx* client_ = nullptr;
};

}  // namespace nmw_test
