// The shell's tests write the client log, the chat logs and the windows'
// settings: into a folder of this run's own, never into the working
// directory, also for the tests that choose no folder themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/fs/base_directory.h"
#include "core/fs/client_log.h"
#include "core/fs/file_loader.h"
#include "core/fs/settings_store.h"
#include "platform/os/process.h"

namespace {

class TestFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("vyr_app_tests_" + std::to_string(platform::GetProcessId()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        vanta::vntFileLoader::Create();  // which keeps the base directory
        SetBaseDirectory((root_.string() + "/").c_str());
        SettingsStore::Init(nullptr, "vyrwnd");
        GetClientLog().ResetPath();
    }
    void TearDown() override {
        SetBaseDirectory("");
        GetClientLog().ResetPath();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

const ::testing::Environment* const kTestFolder = ::testing::AddGlobalTestEnvironment(new TestFolderEnvironment);

}  // namespace
