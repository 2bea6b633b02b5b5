// The window routines run by name: every name the client runs is either
// registered by its family or listed as not built yet, so a misspelt name
// (which would silently do nothing) fails here.
#include "ui/framework/window_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "services/window_registry.h"
#include "core/fs/client_log.h"
#include "ui/framework/hud_windows.h"
#include "platform/os/file_system.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names written out in calls of RunWindowAction and HasWindowAction in
// the client's sources (tests left out), also the two sides of a choice.
std::set<std::string> NamesCalledInTheSources() {
    const std::regex call(R"re((?:RunWindowAction|HasWindowAction)\(\s*"(\w+)")re");
    const std::regex choice(R"re(RunWindowAction\([^;]*\?\s*"(\w+)"\s*:\s*"(\w+)")re");
    std::set<std::string> names;
    for (const char* folder : {"app", "services", "ui", "windows", "game", "field", "chara", "effect", "media", "protocol"}) {
        const fs::path root = fs::path(VYR_SOURCE_ROOT) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            if (path.string().find("/tests/") != std::string::npos) continue;
            const std::string text = ReadText(path);
            for (const std::regex* pattern : {&call, &choice}) {
                for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
                    for (size_t group = 1; group < it->size(); ++group) {
                        if ((*it)[group].matched) names.insert((*it)[group].str());
                    }
                }
            }
        }
    }
    return names;
}

std::set<std::string> NamesInTheTables() {
    std::set<std::string> names;
    for (const char* name : kShortcutMenuWindowActions) {
        if (name) names.insert(name);
    }
    for (const char* name : kShortcutToolWindowActions) {
        if (name) names.insert(name);
    }
    for (const auto& [key, toggle] : kDefaultWindowToggles) names.insert(toggle);
    for (const char* name : kPositionResetActions) names.insert(name);
    return names;
}

TEST(WindowActions, EveryNameTheClientRunsIsRegisteredOrListedAsNotBuilt) {
    RegisterHudWindows();  // what the client registers at start-up
    std::set<std::string> called = NamesCalledInTheSources();
    ASSERT_GT(called.size(), 20u) << "the sources were not found under " << VYR_SOURCE_ROOT;
    called.merge(NamesInTheTables());
    const std::vector<std::string>& notBuilt = WindowActionsNotBuilt();
    const std::set<std::string> listed(notBuilt.begin(), notBuilt.end());
    EXPECT_EQ(listed.size(), notBuilt.size()) << "a name is listed twice";
    for (const std::string& name : called) {
        EXPECT_TRUE(HasWindowAction(name) || listed.count(name) != 0)
            << name << " is run by the client, but no family registers it and it is not listed as not built";
    }
    // The list holds no name that nothing runs (a stale or misspelt entry),
    // and none that a family registers already.
    for (const std::string& name : notBuilt) {
        EXPECT_TRUE(called.count(name) != 0) << name << " is listed as not built, but nothing runs it";
        EXPECT_FALSE(HasWindowAction(name)) << name << " is registered: take it off the not-built list";
    }
    ClearGameWindows();
}

TEST(WindowActions, AnUnregisteredNameIsLoggedOnce) {
    SetClientLogCaption(u"client");
    GetClientLog().ResetPath();
    EXPECT_FALSE(RunWindowAction("ToggleNoSuchWnd"));
    EXPECT_FALSE(RunWindowAction("ToggleNoSuchWnd"));
    int runs = 0;
    RegisterWindowAction("ToggleTestWnd", [&runs] { ++runs; });
    EXPECT_TRUE(RunWindowAction("ToggleTestWnd"));
    RegisterWindowAction("ToggleTestWnd", nullptr);
    EXPECT_EQ(runs, 1);
    std::string log;
    const std::string bytes = ReadText(fs::path(platform::NativePath(GetClientLog().GetPath())));
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) log.push_back(bytes[i]);  // UTF-16LE, ASCII text
    size_t count = 0;
    for (size_t at = log.find("ToggleNoSuchWnd"); at != std::string::npos; at = log.find("ToggleNoSuchWnd", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1u) << log;
    GetClientLog().ResetPath();
}

}  // namespace
