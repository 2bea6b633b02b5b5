/*
 * Runs effect code against a headless device whose calls are recorded, with effect files written
 * by the test itself. SetUp creates the device, hands it to the engine's wrapper and keeps a
 * reference, so what is drawn through the wrapper can be read back here. The write helpers put
 * files under the base directory and load their index at once, so they come after SetUp and before
 * the code that reads them. The chosen archive, the pack index, the wrapper and the random seed
 * are shared beyond the fixture; derived fixtures therefore have to call both SetUp and TearDown
 * of this one.
 */
#pragma once
// A temporary base directory with the archive set, a headless recording
// device with the engine's wrapper, and writers of effect definitions (into
// the effect archive) and of the effect pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/tests/archive_fixture.h"
#include "effect/effect_context.h"
#include "effect/effect_files.h"
#include "effect/effect_pack.h"
#include "engine3d/device_wrapper.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/effect_samples.h"

namespace effect_test {

using namespace platform::gfx;

// A 2 x 2 definition of one colour (A8R8G8B8).
inline std::vector<uint8_t> SolidDefinition(int32_t blend, uint32_t argb, int32_t ticks = 1, int32_t w = 2,
                                            int32_t h = 2) {
    tools::EfiImageDraft image{ticks, 3, w, h, {}};
    // Format 3 takes four bytes a pixel, low byte first: 0x80FF0000 is stored as 00 00 FF 80,
    // which is blue, green, red, alpha.
    for (int32_t i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b) image.pixels.push_back(static_cast<uint8_t>(argb >> (8 * b)));
    return tools::BuildEfiDefinition(blend, {image});
}

class EffectTest : public ArchiveTest {
protected:
    explicit EffectTest(HeadlessConfig config = HeadlessConfig::Default()) : d3d_(std::move(config)) {}

    void SetUp() override {
        ArchiveTest::SetUp();
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        std::shared_ptr<Device> device;
        ASSERT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
        device_ = std::dynamic_pointer_cast<HeadlessDevice>(device);
        ASSERT_TRUE(dxCreateDeviceWrapper(device));
        device_->BeginScene();
        // Drops the calls made by the setup, so a test counts its own.
        device_->ClearCalls();
        // A fixed seed gives each test the same random sequence.
        SeedEffectRandom(1);
    }
    void TearDown() override {
        SetEffectFileArchive(-1);
        GetEffectPackIndex().records.clear();
        dxDestroyDeviceWrapper();
        device_.reset();
        ArchiveTest::TearDown();
    }

    // Definitions into archive 0, chosen as the effect archive.
    void WriteDefinitions(const std::map<std::string, std::vector<uint8_t>>& files) {
        // A failed ASSERT in this helper leaves the helper only; the calling test goes on with the
        // failure recorded.
        tools::ArchiveWriter writer;
        for (const auto& [name, bytes] : files) writer.Add(name, std::span<const uint8_t>(bytes));
        WritePair(kEffectArchive, writer);
        ASSERT_TRUE(LoadArchiveIndex(kEffectArchive));
        SetEffectFileArchive(kEffectArchive);
    }
    // The effect pack with the images by id, and its index loaded.
    void WritePack(const std::map<int32_t, std::vector<uint8_t>>& images) {
        std::filesystem::create_directories(root_ / "data" / "effect");
        WriteBytes(root_ / "data" / "effect" / "EFFECT.SPP", tools::BuildIndexedPack(images));
        ASSERT_TRUE(LoadEffectPackIndex(GetEffectPackIndex()));
    }
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, bytes);
    }
    // Copies in recorded order the calls since the last ClearCalls whose name matches exactly.
    std::vector<RecordedCall> CallsNamed(const std::string& name) const {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : device_->Calls())
            if (c.name == name) out.push_back(c);
        return out;
    }

    HeadlessDirect3D d3d_;
    std::shared_ptr<HeadlessDevice> device_;
};

}  // namespace effect_test
