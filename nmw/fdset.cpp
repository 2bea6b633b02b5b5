// The read and write interest of the tcp poll and its readiness wait: one
// entry per socket, one poll(2) over all of them, and readiness looked up by
// descriptor in constant time.
#include <vector>

#include "nmw/sock.h"
#include "platform/net/socket.h"

namespace net = platform::net;

namespace {

class InterestSet {
public:
    void Clear() {
        for (const net::PollEntry& e : entries_) slot_of_[static_cast<size_t>(e.socket)] = kNoSlot;
        entries_.clear();
        read_ready_ = 0;
        write_ready_ = 0;
    }

    void Add(int s, short want) {
        if (s < 0) return;
        const size_t fd = static_cast<size_t>(s);
        if (fd >= slot_of_.size()) slot_of_.resize(fd + 1, kNoSlot);
        int32_t& slot = slot_of_[fd];
        if (slot == kNoSlot) {
            slot = static_cast<int32_t>(entries_.size());
            entries_.push_back({s, 0, 0});
        }
        entries_[static_cast<size_t>(slot)].want |= want;
    }

    // One wait over every socket; the ready flags stay until the next Clear.
    int Wait(int64_t wait_us) {
        const int r = net::Poll(entries_.data(), entries_.size(), wait_us);
        read_ready_ = 0;
        write_ready_ = 0;
        if (r <= 0) {
            for (net::PollEntry& e : entries_) e.ready = 0;
            return r < 0 ? -1 : 0;
        }
        for (const net::PollEntry& e : entries_) {
            if (e.ready & net::kReadable) ++read_ready_;
            if (e.ready & net::kWritable) ++write_ready_;
        }
        return 0;
    }

    bool Ready(int s, short flag) const {
        if (s < 0 || static_cast<size_t>(s) >= slot_of_.size()) return false;
        const int32_t slot = slot_of_[static_cast<size_t>(s)];
        return slot != kNoSlot && (entries_[static_cast<size_t>(slot)].ready & flag) != 0;
    }

    int read_ready() const { return read_ready_; }
    int write_ready() const { return write_ready_; }

private:
    static constexpr int32_t kNoSlot = -1;
    std::vector<net::PollEntry> entries_;
    std::vector<int32_t> slot_of_;  // entry index by descriptor
    int read_ready_ = 0;
    int write_ready_ = 0;
};

InterestSet& Interest() {
    static InterestSet set;
    return set;
}

}  // namespace

void nmw_fdset_clear() { Interest().Clear(); }

void nmw_fdset_add_read(int s) { Interest().Add(s, net::kWantRead); }

void nmw_fdset_add_write(int s) { Interest().Add(s, net::kWantWrite); }

int nmw_select(int /*fd_limit*/, int* read_count, int* write_count, int64_t wait_us) {
    InterestSet& set = Interest();
    const int r = set.Wait(wait_us);
    if (read_count != nullptr) *read_count = set.read_ready();
    if (write_count != nullptr) *write_count = set.write_ready();
    return r;
}

int nmw_fdset_is_readable(int s) { return Interest().Ready(s, net::kReadable) ? 1 : 0; }

int nmw_fdset_is_writable(int s) { return Interest().Ready(s, net::kWritable) ? 1 : 0; }
