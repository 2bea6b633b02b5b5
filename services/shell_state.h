#pragma once
// Process-wide state of the client shell (one instance): the main window,
// the paths, the launcher values and the window rectangles. The shell fills
// it at start-up; the login windows read the launcher values and the client
// rectangle.
#include <cstdint>
#include <string>

#include "platform/window/geometry.h"
#include "platform/window/messages.h"

// The launcher values, each without its prefix; empty when absent. The
// password is a secret: it is never written to a log or shown.
struct LauncherValues {
    std::u16string accountId;  // "-u:"
    std::u16string password;   // "-p:"
    std::u16string t;          // "-t:"
    std::u16string i;          // "-i:"
    std::u16string s;          // "-s:"
};

// String resources of the client.
inline constexpr char16_t kCaption[] = u"vyr";     // window caption, error-box title, log name
inline constexpr char16_t kClassName[] = u"VYR";   // main window class, key of the running-client search
inline constexpr char16_t kStreamingHostClass[] = u"Pelmora";

// Window style of the main window: caption, system menu, minimise box.
constexpr uint32_t kMainWindowStyle = 0x00CA0000;

struct ShellState {
    platform::WindowHandle mainWindow;
    std::u16string caption;
    std::u16string className;
    std::string exePath;
    std::string serverListPath;
    std::string settingsPath;
    bool handOverSeen = false;
    bool openPartnerCatalog = false;  // "-partnercatalog", until the first map entry
    LauncherValues launcher;
    platform::Rect windowRect, clientRect;
    platform::Rect savedWindowRect, savedClientRect;
    int32_t alarmInterval = 0;  // ms; 0 without the alarm timer
    bool shutdownDone = false;  // ShutdownClient has run in this process run
};

ShellState& GetShellState();
