#pragma once
// Non-blocking IPv4 TCP sockets over the operating system's BSD socket
// interface, readiness polling, and the few socket options the middleware
// sets. Addresses are 4 bytes in network order; ports are in host order.
// Failures return -1 and leave the operating system's error number for
// LastError().
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::net {

using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

// The error number of the last failed call on this thread, and its text.
int LastError();
const char* ErrorText(int error);
// A non-blocking call that could not complete yet (connect under way,
// nothing to read, no room to send).
bool IsWouldBlock(int error);
bool IsInterrupted(int error);

SocketHandle CreateTcpSocket();
int CloseSocket(SocketHandle s);
int ShutdownSocket(SocketHandle s);
int SetNonBlocking(SocketHandle s);

enum class SocketOption { KeepAlive, ReuseAddress, NoDelay, SendBuffer, SendLowWater };
int SetOption(SocketHandle s, SocketOption option, int value);
int GetOption(SocketHandle s, SocketOption option, int* value);

// addr null binds to every local address.
int Bind(SocketHandle s, const uint8_t* addr, uint16_t port);
int Listen(SocketHandle s, int backlog);
int Connect(SocketHandle s, const uint8_t addr[4], uint16_t port);
// The new socket, or -1. peer and peer_port may be null.
SocketHandle Accept(SocketHandle s, uint8_t* peer, uint16_t* peer_port);
int LocalAddress(SocketHandle s, uint8_t addr[4], uint16_t* port);
// Byte counts, 0 at the end of the stream (Receive), -1 on error. Sending to
// a peer that has gone raises no signal.
long Receive(SocketHandle s, void* buffer, size_t size);
long Send(SocketHandle s, const void* bytes, size_t size);
// Send that takes only what fits now, even on a blocking socket: -1 with a
// would-block error when nothing fits.
long SendNoWait(SocketHandle s, const void* bytes, size_t size);

// Readiness of one socket: ask for kWantRead and/or kWantWrite; after Poll,
// ready holds kReadable and/or kWritable. A socket at the end of its stream
// or in error counts as readable, one in error also as writable.
enum : short { kWantRead = 1, kWantWrite = 2 };
enum : short { kReadable = 1, kWritable = 2 };
struct PollEntry {
    SocketHandle socket;
    short want;
    short ready;
};
// Waits at most timeout_us microseconds (0: does not wait). The number of
// entries with something ready, 0 when interrupted, -1 on error.
int Poll(PollEntry* entries, size_t count, int64_t timeout_us);

// Sockets polled wait after wait: each keeps its slot and its interest
// between waits, so a wait costs the system call and no per-socket work for
// what did not change. Slots are dense: removing one moves the last into its
// place.
class PollSet {
public:
    PollSet();
    ~PollSet();
    PollSet(const PollSet&) = delete;
    PollSet& operator=(const PollSet&) = delete;

    // The slot of a new socket.
    size_t Add(SocketHandle s, short want);
    void SetWant(size_t slot, short want);
    // Removes the slot; the socket that moved into it from the last slot, or
    // kInvalidSocket when the removed one was the last.
    SocketHandle Remove(size_t slot);
    size_t Size() const;
    SocketHandle Socket(size_t slot) const;
    // Waits at most timeout_us microseconds (0: does not wait). The number of
    // slots with something ready, 0 when interrupted, -1 on error; with
    // something ready, how many are readable and how many writable.
    int Wait(int64_t timeout_us, int* readable, int* writable);
    // What the last wait found on the slot (kReadable, kWritable), as Poll.
    short Ready(size_t slot) const;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

// How far the system grows a TCP socket's send buffer by itself as the
// connection needs it, in bytes; 0 where it does not (the buffer keeps the
// size it was given). Setting SendBuffer ends the growth for that socket.
int TcpSendBufferGrowthLimit();

}  // namespace platform::net
