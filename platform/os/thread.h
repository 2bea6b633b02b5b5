#pragma once
// Threads of the client: a joinable thread that owns its operating-system
// thread, and the calls about the current thread.
#include <cstdint>
#include <functional>
#include <thread>

namespace platform {

// Operating-system id of a thread, unique among the running threads of the
// system (GetCurrentThreadId's role).
using ThreadId = uint32_t;

ThreadId CurrentThreadId();
// Offers the rest of the time slice to other threads.
void YieldThread();

// A thread that runs one body. The destructor waits for the body to end, so a
// Thread never outlives the objects its body uses by accident.
class Thread {
public:
    Thread() = default;
    ~Thread();
    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body on a new thread. False when the body is empty, when a
    // thread runs already (or has not been joined) or when the system cannot
    // create one. When it
    // returns true, Id() already holds the new thread's id.
    bool Start(std::function<void()> body);
    // Waits for the body to end; nothing when no thread was started.
    void Join();
    bool Joinable() const { return thread_.joinable(); }
    // Id of the started thread; 0 before Start and after Join.
    ThreadId Id() const { return id_; }

private:
    std::thread thread_;
    ThreadId id_ = 0;
};

}  // namespace platform
