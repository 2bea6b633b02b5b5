#pragma once
// The process: start-up in a fixed order, the message loop whose idle time
// runs the frame tick, and the shutdown that tears everything down.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/messages.h"
#include "services/local_switches.h"
#include "services/util/text_number.h"

struct ClientRunOptions {
    // Called after every frame tick of the message loop (frame count from 1).
    std::function<void(uint64_t frame)> afterFrame;
};

// The entry routine. args[0] is the program's own path. Returns the process
// exit code: the quit message's parameter after a normal run, 0 when
// start-up stops.
int RunClient(const std::vector<std::u16string>& args, const ClientRunOptions& options = {});

// One message the message loop took from the queue: the main window's
// accelerators, else translated (typed characters) and dispatched.
void DispatchLoopMessage(const platform::Message& msg);

// 1 when the window, the device and everything the first frame needs exist;
// 0 after it has run ShutdownClient itself.
int32_t InitInstance(uint32_t style, int32_t width, int32_t height, bool menu);
// Code 0 is the normal exit and saves the settings; any other code first
// shows the error box for that code (and text), then tears down the same way.
// Runs once per run; a later call does nothing.
void ShutdownClient(int32_t code, const char16_t* text);

// Reads the arguments into the shell state, sets the base directory, the
// settings paths and the small settings store.
void ParseCommandLine(const std::vector<std::u16string>& args);
bool RegisterMainWindowClass();
void LogBootDirectories();
// 1 once the table was loaded from the archive file. Under the Load and
// Container locks it also fills the modules' text caches and gives the
// toolkit its size-grip tip.
int32_t LoadTextTable(int32_t archive, const char* name);
// The thirteen menus and label tables of the client's modules, filled from
// the loaded text table.
void FillTextCaches();
void ApplyLocalSystemSwitches();
// The alarm timer period for the minutes of the text table: 0 (no timer) for
// none or a negative count, at most the largest whole-minute period.
constexpr int32_t kAlarmMsPerMinute = 60000;
int32_t AlarmIntervalFromMinutes(int32_t minutes);
void CreateFonts();
// The window of an already running client, restored and brought forward;
// true when one was found.
bool FindRunningClient();

// IsTextSwitchOn (an edition switch of the text table):
// services/local_switches.h.

// Texts of the start-up failures.
inline constexpr char16_t kStartFromLauncherText[] = u"Please start from vyr_launch.";
inline constexpr char16_t kNotFoundDataText[] = u"not found data";
