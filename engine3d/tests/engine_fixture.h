/*
 * Puts a recording device behind the engine's global wrapper for the length of a test, so that
 * engine code can draw and the test can read back calls, textures and raw buffer bytes.
 * Construction and Recreate both end in Attach, which leaves an open scene and an empty call
 * record. The wrapper is destroyed before the device is replaced and, because a destructor body
 * runs ahead of member destruction, before the fixture lets the device go.
 */
#pragma once
// A headless device with the engine's wrapper attached, and readers of what
// the device recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "platform/gfx/headless_direct3d.h"

namespace engine_test {

using namespace platform::gfx;

// Only adapter 0 is changed, on each of its devices alike.
inline HeadlessConfig ConfigWith(uint32_t textureCaps, uint32_t maxTexture = 4096) {
    HeadlessConfig config = HeadlessConfig::Default();
    for (DeviceCaps& caps : config.adapters[0].devices) {
        caps.textureCaps = textureCaps;
        caps.maxTextureWidth = caps.maxTextureHeight = maxTexture;
    }
    return config;
}

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(HeadlessConfig config = HeadlessConfig::Default(),
                        uint32_t behavior = D3DCREATE_HARDWARE_VERTEXPROCESSING)
        : d3d_(std::move(config)) {
        Attach(behavior);
    }
    ~EngineTest() override { dxDestroyDeviceWrapper(); }

    // A new device of another configuration in place of the first.
    void Recreate(HeadlessConfig config, uint32_t behavior = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        dxDestroyDeviceWrapper();
        d3d_.Config() = std::move(config);
        Attach(behavior);
    }

    std::vector<RecordedCall> CallsNamed(const std::string& name) const {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : device_->Calls()) {
            if (c.name == name) out.push_back(c);
        }
        return out;
    }
    // The cast to a reference throws when the texture is of another class; the pointer must not be
    // null.
    static HeadlessTexture& Headless(const std::shared_ptr<Texture>& texture) {
        return dynamic_cast<HeadlessTexture&>(*texture);
    }
    // memcpy allows a read at an unaligned offset. Nothing checks the range, so 4 bytes must
    // follow at.
    static uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
        uint32_t w = 0;
        std::memcpy(&w, bytes.data() + at, 4);
        return w;
    }
    static uint16_t Half(const std::vector<uint8_t>& bytes, size_t at) {
        uint16_t w = 0;
        std::memcpy(&w, bytes.data() + at, 2);
        return w;
    }
    static float Float(const std::vector<uint8_t>& bytes, size_t at) {
        float f = 0;
        std::memcpy(&f, bytes.data() + at, 4);
        return f;
    }

    HeadlessDirect3D d3d_;
    std::shared_ptr<HeadlessDevice> device_;

private:
    // A windowed 640 x 480 device with the wrapper attached, in a scene.
    void Attach(uint32_t behavior) {
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        std::shared_ptr<Device> device;
        EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, behavior, &p, &device), D3D_OK);
        device_ = std::dynamic_pointer_cast<HeadlessDevice>(device);
        EXPECT_TRUE(dxCreateDeviceWrapper(device));
        device_->BeginScene();  // draws are made within a scene
        // Drops what the setup recorded, BeginScene included, so a test counts only its own calls.
        device_->ClearCalls();
    }
};

}  // namespace engine_test
