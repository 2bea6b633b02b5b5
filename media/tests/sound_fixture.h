#pragma once
// A sound manager on the headless device with the sample data tree: the two
// sound tables, two wave effects, a music file and a voice clip in the voice
// archive. Time is a hand-stepped clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <thread>

#include "services/settings/client_settings.h"
#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "media/sound_manager.h"
#include "platform/os/clock.h"
#include "platform/os/process.h"
#include "platform/sound/headless_sound.h"
#include "platform/window/headless_window_backend.h"
#include "tools/tests/sample_tree_once.h"

namespace sound_test {

namespace fs = std::filesystem;

inline int32_t ReadTable(const char* name, uint32_t* size) { return ReadTableArchiveFile(name, size) ? 1 : 0; }

// Waits in real time until the condition holds (threads of the player run
// on their own); false after ten seconds.
inline bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class SoundFixture : public ::testing::Test {
protected:
    SoundFixture() : windows_(std::make_unique<platform::HeadlessWindowBackend>()), installedWindows_(windows_) {
        windows_.RegisterClass({u"VYR", 0, nullptr});
        window_ = windows_.CreateWindowEx(0, u"VYR", u"vyr", 0, {0, 0, 64, 64});
    }

    // The sample tree is written once for the whole test program and removed
    // when it ends; the tests add their own damaged and extra files to it.
    static const fs::path& Root() { return tools::SampleTreeOnce::Get().root(); }

    static void SetUpTestSuite() {
        const tools::SampleTreeOnce& tree = tools::SampleTreeOnce::Get();
        EXPECT_TRUE(tree.ok()) << tree.error();
    }

    void SetUp() override {
        ASSERT_TRUE(tools::SampleTreeOnce::Get().ok());
        vanta::vntFileLoader::Create();
        SetBaseDirectory(Root().string().c_str());
        ASSERT_TRUE(ReserveReadBuffer(kStartupReadBufferSize));
        ASSERT_TRUE(OpenAllArchives());
        SetTableReadCallback(ReadTable);
        GetClientSettings().block.SettingsFlags |= kSettingsSEOn | kSettingsBGMOn;
        sound_.GetListener() = SoundListener{};
        ASSERT_TRUE(sound_.Create(window_, 2, 2, 44100, 16));
        ASSERT_TRUE(sound_.LoadSETable(SoundDirectory().c_str(), "sound.csv"));
        ASSERT_TRUE(sound_.LoadBGMTable(SoundDirectory().c_str(), "sound_bgm.csv"));
    }

    void TearDown() override {
        sound_.Release();
        sound_.SetSeVolume(1.0f);
        sound_.SetBgmVolume(1.0f);
        SetTableReadCallback(nullptr);
        GetClientSettings() = ClientSettings{};
        CloseAllArchives();
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
    }

    std::string SoundDirectory() const { return GetBaseDirectory() + "\\data/sound"; }
    platform::sound::HeadlessSoundDevice& Device() {
        return dynamic_cast<platform::sound::HeadlessSoundDevice&>(*sound_.GetDevice());
    }
    int32_t Volume(CaDSB& buffer) {
        int32_t v = 1;
        buffer.GetBuffer()->GetVolume(&v);
        return v;
    }

    platform::ManualClock clock_;
    platform::ScopedClock installedClock_{clock_};
    platform::WindowSystem windows_;
    platform::ScopedWindowSystem installedWindows_;
    platform::WindowHandle window_;
    CMgr_3DSound& sound_ = CMgr_3DSound::GetInstance();
};

}  // namespace sound_test
