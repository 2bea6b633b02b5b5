#pragma once
// The running process.
#include <cstdint>

namespace platform {

uint32_t GetProcessId();

// Whether the environment variable is set to something other than "" or
// "0": the switches test scripts hand the running client.
bool EnvironmentSwitchOn(const char* name);
// The environment variable as a whole decimal number within [low, high];
// the fallback when it is unset, not a number, or outside the range.
int32_t EnvironmentNumber(const char* name, int32_t fallback, int32_t low, int32_t high);

// Lets the program learn that the user or the system asked it to end (SIGINT,
// SIGTERM), so that the main loop can shut down cleanly. A second such signal
// while the first is still pending ends the process at once the default way,
// so a client that no longer reaches its loop can still be stopped.
// True when the handlers were installed.
bool InstallTerminationHandler();
bool TerminationRequested();
// Forgets a pending request (the program decided to go on).
void ClearTerminationRequest();

}  // namespace platform
