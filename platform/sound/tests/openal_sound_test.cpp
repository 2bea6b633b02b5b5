/*
 * Plays one short positional buffer through the OpenAL device and polls it until it stops. Time is
 * real here, so the test checks only that the cursor moved, that playback ended and that the
 * cursor went back to 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sound/openal_sound.h"

namespace {

using namespace platform::sound;

// OpenAL Soft's null output mixes in real time without a sound card.
TEST(OpenALSound, PlaysToTheEndOnTheNullDevice) {
    // Must be set before the device is created, since OpenAL Soft picks its driver from this
    // variable when it starts up.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<SoundDevice> device;
    ASSERT_EQ(CreateOpenALSoundDevice(nullptr, &device), DS_OK);
    ASSERT_EQ(device->SetPrimaryFormat(MakePcmFormat(2, 44100, 16)), DS_OK);
    ASSERT_NE(device->GetListener(), nullptr);
    std::unique_ptr<SoundBuffer> buffer;
    // 22050 * 2 / 5 is 8820 bytes, or 4410 mono frames.
    BufferDesc desc{0x180B0, 22050 * 2 / 5, MakePcmFormat(1, 22050, 16)};  // 200 ms, positional
    ASSERT_EQ(device->CreateSoundBuffer(desc, &buffer), DS_OK);
    EXPECT_EQ(buffer->SetPosition({0, 0, 5}), DS_OK);
    EXPECT_EQ(buffer->SetVolume(-600), DS_OK);
    ASSERT_EQ(buffer->Play(0), DS_OK);
    uint32_t status = 0;
    uint32_t furthest = 0;
    // Bounds the wait, so a sound that never ends fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        uint32_t play = 0;
        buffer->GetCurrentPosition(&play, nullptr);
        // The largest position is kept because the cursor is back at 0 once the sound has ended.
        furthest = std::max(furthest, play);
        buffer->GetStatus(&status);
    } while ((status & DSBSTATUS_PLAYING) && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    EXPECT_GT(furthest, 0u);
    // Starts at 1 so that the 0 expected below must come from the call.
    uint32_t play = 1;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
}

}  // namespace
