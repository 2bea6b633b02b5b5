// One poll over 1000 idle accepted connections (and their 1000 client ends,
// all in this process): the middleware's nmw_poll beside a single poll(2)
// over the same 2000 sockets, the floor any poll loop pays.
// bench-deps: nmw platform_net
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/interleaved_ratio.h"
#include "nmw/conn.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "platform/net/socket.h"

namespace {

constexpr int kClients = 1000;

int Accept(conn_t*, uint32_t) { return 0; }

// A listening context with kClients accepted connections, all idle.
class IdleConnections {
public:
    IdleConnections() {
        nmw_set_verbose_mode(-1);
        NmwLimits limits{16, 16, 2 * kClients + 8, 64, 256, 8192, 8192};
        if (nmw_initialize_with_limits(&limits) != 0) return;
        nmw_set_poll_wait_mode(0);
        server_ = nmw_tcpcontext_create(1, "127.0.0.1", 0, kClients + 1, 256, 256, 100000, 0, 0, 0, 1, 0);
        client_ = nmw_tcpcontext_create(0, nullptr, 0, kClients + 1, 256, 256, 100000, 0, 0, 0, 1, 0);
        if (server_ == nullptr || client_ == nullptr) return;
        nmw_tcpcontext_set_conn_acceptwatcher(server_, Accept);
        const int port = nmw_tcpcontext_local_port(server_);
        std::vector<NmwConnHandle> accepted(kClients + 1);
        for (int i = 0; i < kClients; ++i) {
            if (!nmw_conn_is_valid(tcpcontext_connect(client_, "127.0.0.1", port))) return;
            for (int j = 0; j < 1000 && nmw_tcpcontext_get_conns(server_, accepted.data(), kClients + 1) <= i; ++j) {
                nmw_poll();
            }
        }
        for (tcpctx* ctx : {server_, client_}) {
            std::vector<NmwConnHandle> conns(kClients + 1);
            const int n = nmw_tcpcontext_get_conns(ctx, conns.data(), kClients + 1);
            for (int i = 0; i < n; ++i) entries_.push_back({conns[static_cast<size_t>(i)].conn->socket, platform::net::kWantRead, 0});
        }
        ready_ = entries_.size() == 2 * kClients;
    }
    ~IdleConnections() {
        if (client_ != nullptr) nmw_tcpcontext_cleanup(client_);
        if (server_ != nullptr) nmw_tcpcontext_cleanup(server_);
        nmw_finalize();
    }
    bool Ready() const { return ready_; }
    std::vector<platform::net::PollEntry>& Entries() { return entries_; }

private:
    tcpctx* server_ = nullptr;
    tcpctx* client_ = nullptr;
    std::vector<platform::net::PollEntry> entries_;
    bool ready_ = false;
};

void BM_NmwPollIdle(benchmark::State& state) {
    IdleConnections idle;
    if (!idle.Ready()) {
        state.SkipWithError("connections not made");
        return;
    }
    for (auto _ : state) nmw_poll();
    state.counters["sockets"] = static_cast<double>(idle.Entries().size());
}
BENCHMARK(BM_NmwPollIdle)->Unit(benchmark::kMicrosecond);

void BM_RawPollIdle(benchmark::State& state) {
    IdleConnections idle;
    if (!idle.Ready()) {
        state.SkipWithError("connections not made");
        return;
    }
    auto& entries = idle.Entries();
    for (auto _ : state) benchmark::DoNotOptimize(platform::net::Poll(entries.data(), entries.size(), 0));
    state.counters["sockets"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_RawPollIdle)->Unit(benchmark::kMicrosecond);

// The figure: nmw_poll over the idle connections against the raw poll of
// their sockets, run alternately in one benchmark (a ratio below 1: the
// middleware's poll costs more).
void BM_NmwPollAgainstRawPoll(benchmark::State& state) {
    IdleConnections idle;
    if (!idle.Ready()) {
        state.SkipWithError("connections not made");
        return;
    }
    auto& entries = idle.Entries();
    MeasureInterleavedRatio(
        state,
        [] {
            nmw_poll();
            return true;
        },
        [&] { return platform::net::Poll(entries.data(), entries.size(), 0) >= 0; });
}
BENCHMARK(BM_NmwPollAgainstRawPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
