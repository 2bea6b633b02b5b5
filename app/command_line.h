#pragma once
// The launcher's command line: "/path" and the data directory, the hand-over
// switch, and the launcher values "-u:", "-p:", "-t:", "-i:", "-s:".
#include <string>
#include <vector>

#include "services/shell_state.h"  // LauncherValues

// The switch the launcher passes to show that it started the client.
inline constexpr char16_t kHandOverSwitch[] = u"-tarrow";
inline constexpr char16_t kPartnerCatalogSwitch[] = u"-partnercatalog";

struct CommandLine {
    std::string exePath;  // the first argument, cut to its directory
    std::string basePath;  // the "/path" value, empty when none was given
    bool handOverSeen = false;
    // "-partnercatalog": the partner catalogue (a tool for checking partner
    // data) opens once the player is in the game.
    bool partnerCatalog = false;
    LauncherValues launcher;
};

// Reads the arguments (the first is the program's own path).
CommandLine ParseCommandLineArgs(const std::vector<std::u16string>& args);
