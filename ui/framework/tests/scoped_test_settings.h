#pragma once
// The settings store in a fresh folder of the test's own while the object
// lives; the folder goes with it.
#include <filesystem>
#include <string>

#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/settings_store.h"
#include "platform/os/process.h"

class ScopedTestSettings {
public:
    explicit ScopedTestSettings(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(platform::GetProcessId()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory((root_.string() + "/").c_str());
        SettingsStore::Init(nullptr, "vyrwnd");
    }
    ~ScopedTestSettings() {
        SetBaseDirectory("");
        vanta::vntFileLoader::Destroy();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScopedTestSettings(const ScopedTestSettings&) = delete;
    ScopedTestSettings& operator=(const ScopedTestSettings&) = delete;

private:
    std::filesystem::path root_;
};
