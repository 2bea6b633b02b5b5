#include "platform/os/thread.h"

#include <unistd.h>

#include <future>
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
        Join();
        thread_ = std::move(other.thread_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool Thread::Start(std::function<void()> body) {
    if (thread_.joinable() || !body) return false;
    std::promise<ThreadId> started;
    std::future<ThreadId> startedId = started.get_future();
    try {
        thread_ = std::thread([&started, body = std::move(body)]() mutable {
            started.set_value(CurrentThreadId());
            body();
        });
    } catch (const std::system_error&) {
        return false;
    }
    id_ = startedId.get();
    return true;
}

void Thread::Join() {
    if (thread_.joinable()) thread_.join();
    id_ = 0;
}

}  // namespace platform
