/*
 * Runs a body on a std::thread and keeps the kernel's id beside it. Start, Join and the moves
 * change both together, so the id is nonzero just while a thread is held.
 */
#include "platform/os/thread.h"

#include <unistd.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {

ThreadId CurrentThreadId() { return static_cast<ThreadId>(::gettid()); }

void YieldThread() { std::this_thread::yield(); }

Thread::~Thread() { Join(); }

Thread::Thread(Thread&& other) noexcept
    : thread_(std::move(other.thread_)), id_(std::exchange(other.id_, 0)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        // Assigning to a std::thread that is still joinable ends the program, so the old body is
        // waited for first.
        Join();
        thread_ = std::move(other.thread_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool Thread::Start(std::function<void()> body) {
    // A thread whose body has ended still counts as joinable until Join is called.
    if (thread_.joinable() || !body) return false;
    // Shared with the new thread, which may still be in notify_one when
    // Start has returned.
    auto startedId = std::make_shared<std::atomic<ThreadId>>(0);
    try {
        thread_ = std::thread([startedId, body = std::move(body)]() mutable {
            startedId->store(CurrentThreadId());
            startedId->notify_one();
            body();
        });
    } catch (const std::system_error&) {
        return false;
    }
    // Blocks while the value is 0. Kernel thread ids are nonzero, so the store in the new thread
    // ends the wait even if it came first.
    startedId->wait(0);
    id_ = startedId->load();
    return true;
}

void Thread::Join() {
    if (thread_.joinable()) thread_.join();
    id_ = 0;
}

}  // namespace platform
