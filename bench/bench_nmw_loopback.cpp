// Record round trips over 127.0.0.1: a client context sends a batch of
// length-prefixed records, a listening context echoes each one back, and the
// client waits for all of them; through the plain and the Rijndael stages,
// beside the same bytes echoed over two plain sockets. Items are records
// that went there and back, bytes the record bytes of both directions.
// bench-deps: nmw
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/interleaved_ratio.h"
#include "nmw/core.h"
#include "nmw/proto.h"
#include "nmw/sock.h"
#include "nmw/tcp.h"

namespace {

// Times batches of 16 records sent to an echoing peer and back, with both ends in this one
// process. Pair drives the middleware by polling: the server's parser callback sends each record
// back and the client's callback counts it until the batch is complete. SocketEcho moves the same
// framed bytes with plain reads and writes in a fixed order. Both offer Ready and RoundTrip, and a
// benchmark must check Ready before the first round trip, since construction can fail without an
// exception.
constexpr int kBatch = 16;
constexpr int kBuffer = 465536;

// Shared by Count, which raises it during polling, and RoundTrip, which resets and awaits it.
// There is one for the whole process, so only one Pair may have a batch under way, and as a plain
// int it needs the callbacks on the polling thread.
int g_echoed = 0;

int Echo(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    return nmw_send_record(conn, serial, record, length) < 0 ? -1 : 0;
}

// Only the number of records matters here; their contents and lengths are not compared with what
// was sent.
int Count(conn_t*, uint32_t, const unsigned char*, int) {
    ++g_echoed;
    return 0;
}

int Accepted(conn_t*, uint32_t) { return 0; }

// A started middleware with an echoing listening context and a connected,
// ready client.
class Pair {
public:
    explicit Pair(int options) {
        nmw_set_verbose_mode(-1);
        nmw_initialize();
        nmw_set_poll_wait_mode(0);
        // Port 0 lets the system pick a free port, which is read back with
        // nmw_tcpcontext_local_port for the connect below.
        server_ = nmw_tcpcontext_create(1, "127.0.0.1", 0, 2, kBuffer, kBuffer, 300, options, 16, 0, 1, 0);
        client_ = nmw_tcpcontext_create(0, nullptr, 0, 1, kBuffer, kBuffer, 300, options, 16, 0, 1, 0);
        if (server_ == nullptr || client_ == nullptr) return;
        nmw_tcpcontext_set_conn_parser(server_, nmw_protocol_parser_len16, Echo);
        nmw_tcpcontext_set_conn_acceptwatcher(server_, Accepted);
        nmw_tcpcontext_set_conn_parser(client_, nmw_protocol_parser_len16, Count);
        nmw_tcpcontext_set_parse_count(server_, kBatch);
        nmw_tcpcontext_set_parse_count(client_, kBatch);
        conn_ = tcpcontext_connect(client_, "127.0.0.1", nmw_tcpcontext_local_port(server_));
        // One loop serves both ends, since polling advances the accept as well as the connect. It
        // stops when the connection becomes invalid, when its writable value leaves 0, or after
        // 100000 polls.
        for (int i = 0; i < 100000 && nmw_conn_is_valid(conn_) && nmw_conn_writable(conn_) == 0; ++i) nmw_poll();
    }
    ~Pair() {
        // Contexts are cleaned up before nmw_finalize, and the null checks cover a constructor
        // that returned early.
        if (client_ != nullptr) nmw_tcpcontext_cleanup(client_);
        if (server_ != nullptr) nmw_tcpcontext_cleanup(server_);
        nmw_finalize();
    }
    // A negative writable value also ends the constructor's wait, so the test here is for more
    // than 0.
    bool Ready() const { return nmw_conn_is_valid(conn_) && nmw_conn_writable(conn_) > 0; }

    // Sends a batch and polls until every record came back.
    bool RoundTrip(const std::string& record) {
        g_echoed = 0;
        for (int i = 0; i < kBatch; ++i) {
            if (nmw_send_record(conn_.conn, conn_.serial, record.data(), static_cast<int>(record.size())) < 0) {
                return false;
            }
        }
        // The limit on polls turns a lost record into a false return instead of an endless loop.
        for (int i = 0; i < 1000000 && g_echoed < kBatch; ++i) nmw_poll();
        return g_echoed == kBatch;
    }

private:
    tcpctx* server_ = nullptr;
    tcpctx* client_ = nullptr;
    NmwConnHandle conn_{};
};

void Report(benchmark::State& state, size_t record_size) {
    const int64_t records = static_cast<int64_t>(state.iterations()) * kBatch;
    state.SetItemsProcessed(records);
    // The factor 2 counts both directions: 16 records of 64 bytes give 2048 bytes per round trip.
    // Length prefixes are left out.
    state.SetBytesProcessed(records * 2 * static_cast<int64_t>(record_size));
}

void BM_NmwRoundTrip(benchmark::State& state, int options) {
    const size_t size = static_cast<size_t>(state.range(0));
    const std::string record(size, 'r');
    Pair pair(options);
    if (!pair.Ready()) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        if (!pair.RoundTrip(record)) {
            state.SkipWithError("echo lost");
            break;
        }
    }
    Report(state, size);
}

bool WriteAll(int s, const uint8_t* p, size_t n) {
    while (n > 0) {
        int wb = 0;
        // A write may take only part of the data, so the pointer and the remaining count advance
        // by what was accepted.
        const int w = nmw_socket_write(s, p, static_cast<int>(n), &wb);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool ReadAll(int s, uint8_t* p, size_t n) {
    while (n > 0) {
        const int r = nmw_socket_read(s, p, static_cast<int>(n));
        // A return of 0 means the peer closed the connection; as bytes are still missing at this
        // point, that is a failure too.
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The same framed bytes over two blocking sockets: the client writes the
// batch, the echo side reads and writes it back, the client reads it.
class SocketEcho {
public:
    explicit SocketEcho(size_t size) {
        nmw_set_verbose_mode(-1);
        nmw_socket_startup();
        listener_ = nmw_socket_create();
        client_ = nmw_socket_create();
        nmw_socket_set_reuseaddr(listener_);
        uint8_t addr[16];
        int32_t addr_len = 0;
        uint16_t port = 0;
        if (nmw_socket_bind(listener_, "127.0.0.1", 0) == 0 && nmw_socket_listen(listener_) == 0 &&
            nmw_socket_get_local(listener_, addr, &addr_len, &port) == 0) {
            uint8_t peer[16];
            int32_t peer_len = 16;
            uint16_t peer_port = 0;
            uint8_t local[16];
            int32_t local_len = 0;
            uint16_t local_port = 0;
            // Connecting before accepting works on one thread because the kernel completes the
            // handshake for a listening socket and queues the connection.
            if (nmw_socket_connect(client_, "127.0.0.1", port, peer, &peer_len, local, &local_len, &local_port,
                                   nullptr) == 0) {
                echo_ = nmw_socket_accept(listener_, peer, &peer_len, &peer_port, local, &local_len, &local_port,
                                          nullptr);
            }
        }
        if (echo_ >= 0) {
            // Turning off Nagle's algorithm keeps the tail of a batch from waiting for an
            // acknowledgement.
            nmw_socket_set_nodelay(client_);
            nmw_socket_set_nodelay(echo_);
        }
        for (int i = 0; i < kBatch; ++i) {
            // The prefix is two bytes, high byte first: 4096 becomes 0x10, 0x00. Sizes must stay
            // below 65536, and a batch of 4096-byte records takes 16 * 4098 = 65568 bytes.
            batch_.push_back(static_cast<uint8_t>(size >> 8));
            batch_.push_back(static_cast<uint8_t>(size));
            batch_.insert(batch_.end(), size, 'r');
        }
        in_.resize(batch_.size());
    }
    ~SocketEcho() {
        if (echo_ >= 0) nmw_socket_close(echo_);
        nmw_socket_close(client_);
        nmw_socket_close(listener_);
    }
    bool Ready() const { return echo_ >= 0; }
    bool RoundTrip() {
        // The whole batch is written before the same thread starts to read it, so it must fit in
        // the kernel's socket buffers; otherwise a blocking write would wait forever. Keep this in
        // mind when raising kBatch or the record sizes.
        return WriteAll(client_, batch_.data(), batch_.size()) && ReadAll(echo_, in_.data(), in_.size()) &&
               WriteAll(echo_, in_.data(), in_.size()) && ReadAll(client_, in_.data(), in_.size());
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int echo_ = -1;
    std::vector<uint8_t> batch_;
    std::vector<uint8_t> in_;
};

void BM_SocketEcho(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    SocketEcho echo(size);
    if (!echo.Ready()) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        if (!echo.RoundTrip()) {
            state.SkipWithError("echo lost");
            break;
        }
    }
    Report(state, size);
}

// The figures: middleware round trips against the blocking socket echo of
// the same bytes, run alternately in one benchmark.
void BM_NmwAgainstSocketEcho(benchmark::State& state, int options) {
    const size_t size = static_cast<size_t>(state.range(0));
    const std::string record(size, 'r');
    Pair pair(options);
    // Declared after the pair, so its sockets are closed before Pair's destructor finalizes the
    // middleware.
    SocketEcho echo(size);
    if (!pair.Ready() || !echo.Ready()) {
        state.SkipWithError("no connection");
        return;
    }
    MeasureInterleavedRatio(state, [&] { return pair.RoundTrip(record); }, [&] { return echo.RoundTrip(); });
}

BENCHMARK_CAPTURE(BM_NmwRoundTrip, plain, 0)->Arg(64)->Arg(4096);
BENCHMARK_CAPTURE(BM_NmwRoundTrip, rijndael, NMW_OPT_RIJNDAEL)->Arg(64)->Arg(4096);
BENCHMARK(BM_SocketEcho)->Arg(64)->Arg(4096);
BENCHMARK_CAPTURE(BM_NmwAgainstSocketEcho, plain, 0)->Arg(64)->Arg(4096);
BENCHMARK_CAPTURE(BM_NmwAgainstSocketEcho, rijndael, NMW_OPT_RIJNDAEL)->Arg(64)->Arg(4096);

}  // namespace
