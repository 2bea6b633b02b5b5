/*
 * Checks how capture devices are listed, opened and read, first with sources made inside the test
 * and then through OpenAL. A headless source is listed while its object lives, and samples pushed
 * into it reach an opened device only between Start and Stop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sound/sound_capture.h"
#include "platform/sound/sound_device.h"

namespace {

using namespace platform::sound;

TEST(HeadlessCapture, ListsItsSourcesAndHearsOnlyWhileStarted) {
    EXPECT_TRUE(EnumerateCaptureDevices().empty()) << "no input device without a source";
    HeadlessCaptureSource mic(u"Mic", "headless:mic");
    {
        HeadlessCaptureSource line(u"Line", "headless:line");
        ASSERT_EQ(EnumerateCaptureDevices().size(), 2u);
        EXPECT_EQ(EnumerateCaptureDevices()[0].friendlyName, u"Mic");
    }
    ASSERT_EQ(EnumerateCaptureDevices().size(), 1u);

    std::string error;
    // The line source was destroyed with its scope, so its id no longer opens anything.
    EXPECT_EQ(OpenCaptureDevice("headless:line", 44100, 2, &error), nullptr);
    EXPECT_EQ(error, "no such capture device");
    EXPECT_EQ(OpenCaptureDevice("headless:mic", 44100, 3, &error), nullptr) << "1 or 2 channels";
    auto device = OpenCaptureDevice("headless:mic", 22050, 2, &error);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Rate(), 22050u);

    const std::vector<int16_t> before{1, 2, 3, 4};
    mic.Push(before);
    ASSERT_TRUE(device->Start());
    const std::vector<int16_t> heard{5, 6, 7, 8, 9};  // the odd sample waits for its frame
    mic.Push(heard);
    std::vector<int16_t> out;
    // Read counts frames, not samples: five samples in two channels give 2 whole frames, or 4
    // values.
    EXPECT_EQ(device->Read(&out), 2u);
    EXPECT_EQ(out, (std::vector<int16_t>{5, 6, 7, 8}));
    device->Stop();
    // Neither these samples nor the 9 left over from before may show up after Stop.
    mic.Push(before);
    EXPECT_EQ(device->Read(&out), 0u);
}

// OpenAL Soft answers for its capture devices whether or not the machine has one.
TEST(OpenALCapture, ListsDevicesAndRefusesANameThatIsNotThere) {
    SelectSoundBackend(SoundBackend::OpenAL);
    // The list may be empty, in which case the loop checks nothing and the test still goes on.
    for (const CaptureDeviceEntry& entry : EnumerateCaptureDevices()) EXPECT_FALSE(entry.displayName.empty());
    std::string error;
    EXPECT_EQ(OpenCaptureDevice("no such input device", 44100, 2, &error), nullptr);
    EXPECT_EQ(error, "cannot open the capture device");
    // The backend choice outlasts the test, so it is set back for tests that need headless
    // sources.
    SelectSoundBackend(SoundBackend::Headless);
}

}  // namespace
