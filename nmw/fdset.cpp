// The read and write interest of the tcp poll and its readiness wait: one
// slot per socket, one poll(2) over all of them, and readiness looked up by
// descriptor in constant time.
//
// The slots outlive a round: a socket added again keeps its slot and, when
// its interest is what it was, costs nothing more; the sockets a round did
// not add leave before its wait.
#include <cstdint>
#include <vector>

#include "nmw/sock.h"
#include "platform/net/socket.h"

namespace net = platform::net;

namespace {

class InterestSet {
public:
    // Starts a round: until the next wait, the sockets added make the set.
    void Clear() {
        ++round_;
        waited_ = false;
        read_ready_ = 0;
        write_ready_ = 0;
    }

    void Add(int s, short want) {
        if (s < 0) return;
        const size_t fd = static_cast<size_t>(s);
        if (fd >= slot_of_.size()) slot_of_.resize(fd + 1, kNoSlot);
        int32_t& slot = slot_of_[fd];
        if (slot == kNoSlot) {
            slot = static_cast<int32_t>(set_.Add(s, want));
            slots_.push_back({round_, want});
            return;
        }
        Slot& entry = slots_[static_cast<size_t>(slot)];
        // The first add of a round replaces the last round's interest.
        const short now = static_cast<short>((entry.round == round_ ? entry.want : 0) | want);
        entry.round = round_;
        if (now != entry.want) {
            entry.want = now;
            set_.SetWant(static_cast<size_t>(slot), now);
        }
    }

    // One wait over every socket of the round; the ready flags stay until
    // the next Clear.
    int Wait(int64_t wait_us) {
        DropStale();
        const int r = set_.Wait(wait_us, &read_ready_, &write_ready_);
        waited_ = true;
        if (r <= 0) {
            read_ready_ = 0;
            write_ready_ = 0;
            return r < 0 ? -1 : 0;
        }
        return 0;
    }

    bool Ready(int s, short flag) const {
        if (!waited_ || s < 0 || static_cast<size_t>(s) >= slot_of_.size()) return false;
        const int32_t slot = slot_of_[static_cast<size_t>(s)];
        return slot != kNoSlot && (set_.Ready(static_cast<size_t>(slot)) & flag) != 0;
    }

    int read_ready() const { return read_ready_; }
    int write_ready() const { return write_ready_; }

private:
    static constexpr int32_t kNoSlot = -1;

    // Removes the sockets this round did not add; the last slot moves into
    // the place of each one removed.
    void DropStale() {
        size_t at = 0;
        while (at < slots_.size()) {
            if (slots_[at].round == round_) {
                ++at;
                continue;
            }
            slot_of_[static_cast<size_t>(set_.Socket(at))] = kNoSlot;
            const net::SocketHandle moved = set_.Remove(at);
            slots_[at] = slots_.back();
            slots_.pop_back();
            if (moved != net::kInvalidSocket) slot_of_[static_cast<size_t>(moved)] = static_cast<int32_t>(at);
        }
    }

    // What the set knows of a slot besides its socket.
    struct Slot {
        uint32_t round;  // the round that last added it
        short want;      // the interest the poll set holds for it
    };

    net::PollSet set_;
    std::vector<Slot> slots_;  // by slot, beside the poll set's own
    std::vector<int32_t> slot_of_;    // slot by descriptor
    uint32_t round_ = 0;
    bool waited_ = false;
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
