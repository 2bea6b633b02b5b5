// The switch server over arbitrary bytes: the frames a back sends on its vp
// connection (data, close, moves and their results for a client registered
// as 127.0.0.1:1), the bytes a client sends to the front, and the switch
// table file. The first byte picks the path and the read size; the rest
// arrives in pieces as reads would. One switch with one live back, made
// once, carries every input.
// fuzz-deps: nmw
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "nmw/circuit.h"
#include "nmw/core.h"
#include "nmw/search.h"
#include "nmw/sw.h"
#include "nmw/task.h"
#include "nmw/tcp.h"
#include "nmw/vecframe.h"
#include "platform/os/process.h"

namespace {

struct Setup {
    tcpctx* back = nullptr;
    tcpctx* frontend = nullptr;
    tcpctx* backend = nullptr;
    tcpctx* clients = nullptr;
    SwitchContext* sw = nullptr;
    NmwConnHandle front_client{};  // the front's side of the client's connection
    std::string table_path;
    bool ok = false;
};

int CircRecord(circ_t*, uint32_t, const unsigned char*, int) { return 0; }

bool PollUntil(bool (*done)(const Setup&), const Setup& s) {
    for (int i = 0; i < 200000; ++i) {
        if (done(s)) return true;
        nmw_poll();
    }
    return false;
}

switchent_t* Back(const Setup& s) { return static_cast<switchent_t*>(nmw_array_get(s.sw->table, 0)); }

Setup Make() {
    Setup s;
    nmw_set_verbose_mode(-1);
    if (nmw_initialize() != 0) return s;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vyr_fuzz_nmw_switch_" + std::to_string(platform::GetProcessId()));
    std::filesystem::create_directories(dir);
    s.table_path = (dir / "switch.txt").string();
    s.back = nmw_tcpcontext_create(1, "127.0.0.1", 0, 8, 70000, 140000, 100000, 0, 0, 0, 1, 0);
    s.frontend = nmw_tcpcontext_create(1, "127.0.0.1", 0, 8, 4096, 70000, 100000, 0, 0, 0, 1, 0);
    s.backend = nmw_tcpcontext_create(0, nullptr, 0, 4, 70000, 70000, 100000, 0, 0, 0, 1, 0);
    s.clients = nmw_tcpcontext_create(0, nullptr, 0, 4, 4096, 4096, 100000, 0, 0, 0, 1, 0);
    if (s.back == nullptr || s.frontend == nullptr || s.backend == nullptr || s.clients == nullptr) return s;
    if (nmw_vecsv_init(s.back, 8, 4096) != 0) return s;
    nmw_tcpcontext_set_conn_parser(s.back, nmw_protocol_parser_vecmain_server, nullptr);
    nmw_tcpcontext_set_circ_parser(s.back, nmw_circ_parser_len16, CircRecord);
    {
        std::ofstream table(s.table_path, std::ios::trunc);
        table << "server=127.0.0.1," << nmw_tcpcontext_local_port(s.back) << "\n";
    }
    switchent_t entries[4];
    int count = 4;
    if (switchtable_read(s.table_path.c_str(), entries, &count) != 0) return s;
    s.sw = nmw_switchcontext_create(entries, count, s.frontend, s.backend, 4096, SW_BALANCE_FIRST);
    if (s.sw == nullptr || !PollUntil([](const Setup& x) { return Back(x)->state == SW_BACK_ONLINE; }, s)) return s;
    tcpcontext_connect(s.clients, "127.0.0.1", nmw_tcpcontext_local_port(s.frontend));
    if (!PollUntil([](const Setup& x) {
            NmwConnHandle h;
            return nmw_tcpcontext_get_conns(x.frontend, &h, 1) == 1;
        }, s)) {
        return s;
    }
    nmw_tcpcontext_get_conns(s.frontend, &s.front_client, 1);
    s.ok = nmw_conn_is_valid(Back(s)->conn) && nmw_conn_is_valid(s.front_client);
    return s;
}

// Puts the client back where the previous input may have left it: open, on
// the back, registered as 127.0.0.1:1, with nothing queued.
bool Reset(Setup& s) {
    conn_t* back_conn = Back(s)->conn.conn;
    conn_t* client = s.front_client.conn;
    if (!nmw_conn_is_valid(Back(s)->conn) || !nmw_conn_is_valid(s.front_client)) return false;
    for (conn_t* c : {back_conn, client}) {
        c->closed = 0;
        nmw_conn_consume_recv(c, nmw_sbuf_used(&c->plain_recv));
        nmw_sbuf_consume(&c->plain_send, nullptr, nmw_sbuf_used(&c->plain_send));
    }
    nmw_sbuf_consume(&client->sw_pending, nullptr, nmw_sbuf_used(&client->sw_pending));
    client->sw_back = Back(s);
    client->sw_target = nullptr;
    client->sw_transient = 0;
    client->close_watcher = sw_frontend_closewatcher;
    const unsigned char local[4] = {127, 0, 0, 1};
    nmw_int2_search_set(s.sw->client_index, static_cast<int32_t>(vec_addr_number(local)), 1, client);
    return true;
}

void ReadTable(const Setup& s, const uint8_t* data, size_t size) {
    {
        std::ofstream table(s.table_path, std::ios::binary | std::ios::trunc);
        table.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    switchent_t entries[8];
    int count = 8;
    if (switchtable_read(s.table_path.c_str(), entries, &count) == 0 && (count < 0 || count > 7)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s = Make();
    if (!s.ok || size < 1) return 0;
    const int path = data[0] >> 6;
    if (path == 3) {
        ReadTable(s, data + 1, size - 1);
        return 0;
    }
    if (!Reset(s)) return 0;
    const bool front = path == 1;
    conn_t* c = front ? s.front_client.conn : Back(s)->conn.conn;
    const size_t chunk = static_cast<size_t>(data[0] & 0x3F) * 257 + 1;
    size_t at = 1;
    for (int rounds = 0; rounds < 100000; ++rounds) {
        const size_t n = std::min({chunk, size - at, static_cast<size_t>(nmw_sbuf_space(&c->plain_recv))});
        if (n > 0) nmw_sbuf_append(&c->plain_recv, data + at, static_cast<int>(n));
        at += n;
        const int before = nmw_sbuf_used(&c->plain_recv);
        const int rc = front ? sw_frontend_parser(c, c->serial) : sw_backend_parser(c, c->serial);
        if (rc < 0) break;
        // What the switch answered is taken by the peers.
        for (conn_t* q : {Back(s)->conn.conn, s.front_client.conn}) {
            nmw_sbuf_consume(&q->plain_send, nullptr, nmw_sbuf_used(&q->plain_send));
        }
        if (n == 0 && nmw_sbuf_used(&c->plain_recv) == before) break;
    }
    return 0;
}
