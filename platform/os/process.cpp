/*
 * Reports the process id, reads settings from the environment and records requests to end. The
 * signal handler and the functions that poll or clear a request share a single atomic, which is
 * zero while nothing is pending.
 */
#include "platform/os/process.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Written from the signal handler: a lock-free atomic is async-signal-safe.
std::atomic<int> g_terminationSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnTerminationSignal(int signal) {
    // Storing the new signal and fetching the old one is a single step, so a request that is still
    // pending cannot be missed.
    int pending = g_terminationSignal.exchange(signal);
    if (pending != 0) {
        // Asked twice: give up on a clean shutdown.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
}

}  // namespace

uint32_t GetProcessId() { return static_cast<uint32_t>(::getpid()); }

bool EnvironmentSwitchOn(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

int32_t EnvironmentNumber(const char* name, int32_t fallback, int32_t low, int32_t high) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    if (value == nullptr || value[0] == '\0') return fallback;
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it on success, so an old error
    // would make a good number look bad.
    errno = 0;
    const long number = std::strtol(value, &end, 10);
    // For "4x" the end pointer stops at 'x', which gives the fallback. The range is compared as
    // long, before the value is narrowed.
    if (errno != 0 || *end != '\0' || number < low || number > high) return fallback;
    return static_cast<int32_t>(number);
}

bool InstallTerminationHandler() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

bool TerminationRequested() { return g_terminationSignal.load() != 0; }

void ClearTerminationRequest() { g_terminationSignal.store(0); }

}  // namespace platform
