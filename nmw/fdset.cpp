// The read and write descriptor sets of the tcp poll and their readiness wait.
#include <algorithm>

#include "nmw/sock.h"
#include "platform/net/socket.h"

namespace net = platform::net;

namespace {

// At most kNmwFdSetSize sockets; after a wait only the ready ones remain,
// as with select().
struct FdSet {
    int sockets[kNmwFdSetSize];
    int count = 0;

    void Add(int s) {
        if (count >= kNmwFdSetSize || Contains(s)) return;
        sockets[count++] = s;
    }
    bool Contains(int s) const { return std::find(sockets, sockets + count, s) != sockets + count; }

    // Waits for the set's sockets; keeps the ready ones and returns their
    // number, or -1 (set emptied) when the wait fails.
    int Wait(short want, int64_t wait_us) {
        net::PollEntry entries[kNmwFdSetSize];
        for (int i = 0; i < count; ++i) entries[i] = {sockets[i], want, 0};
        const int r = net::Poll(entries, static_cast<size_t>(count), wait_us);
        int kept = 0;
        if (r > 0) {
            for (int i = 0; i < count; ++i) {
                if (entries[i].ready != 0) sockets[kept++] = sockets[i];
            }
        }
        count = kept;
        return r < 0 ? -1 : kept;
    }
};

FdSet g_read_set;
FdSet g_write_set;

}  // namespace

void nmw_fdset_clear() {
    g_read_set.count = 0;
    g_write_set.count = 0;
}

void nmw_fdset_add_read(int s) { g_read_set.Add(s); }

void nmw_fdset_add_write(int s) { g_write_set.Add(s); }

int nmw_select(int /*fd_limit*/, int* read_count, int* write_count, int64_t wait_us) {
    const int r = g_read_set.Wait(net::kWantRead, wait_us);
    const int w = g_write_set.Wait(net::kWantWrite, 0);
    if (read_count != nullptr) *read_count = std::max(r, 0);
    if (write_count != nullptr) *write_count = std::max(w, 0);
    return (r < 0 || w < 0) ? -1 : 0;
}

int nmw_fdset_is_readable(int s) { return g_read_set.Contains(s) ? 1 : 0; }

int nmw_fdset_is_writable(int s) { return g_write_set.Contains(s) ? 1 : 0; }
