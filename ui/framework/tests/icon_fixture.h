#pragma once
// Icons on a headless device: a private archive set holding a few icon files
// (32 x 32 texture atlases), the engine's device wrapper, and the player's
// hand over the shell's desktop (800 x 600, with its tooltip).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/test_hand/test_hand.h"
#include "core/archive/tests/archive_fixture.h"
#include "engine3d/device_wrapper.h"
#include "platform/font/font.h"
#include "platform/gfx/headless_direct3d.h"
#include "core/fs/settings_store.h"
#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/icon_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"

// A 32 x 32 (or w x h) opaque picture as a texture atlas.
inline std::vector<uint8_t> IconTestPicture(uint16_t w = 32, uint16_t h = 32) {
    std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 4, 0xFF);
    return tools::EncodeAtlas(2, w, h, {tools::AtlasPart{0, 0, w, h, texels}});
}

// The engine's device wrapper over a 640 x 480 device of the headless driver.
inline void OpenIconTestDevice(platform::gfx::HeadlessDirect3D& d3d) {
    using namespace platform::gfx;
    PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = 640;
    p.backBufferHeight = 480;
    std::shared_ptr<Device> device;
    ASSERT_EQ(d3d.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    ASSERT_TRUE(dxCreateDeviceWrapper(device));
}

class IconTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        OpenIconTestDevice(d3d_);
        hand_ = std::make_unique<test_hand::Hand>(HandDesktopSize());
    }
    // The size of the hand's desktop (the main window's client area).
    virtual platform::Size HandDesktopSize() const { return platform::Size{800, 600}; }
    void TearDown() override {
        WindowParamDoc::Instance().Clear();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        dxMHTexCache::Clear();
        dxDestroyDeviceWrapper();
        ArchiveTest::TearDown();
    }

    // The settings store in the test's base directory and the sample window
    // parameter document (the heads-up windows' layouts).
    static void UseSampleLayoutAndSettings() {
        SettingsStore::Init(nullptr, "vyrwnd");
        const std::string layout = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layout.data()), layout.size()));
    }
    static std::vector<uint8_t> Picture(uint16_t w = 32, uint16_t h = 32) { return IconTestPicture(w, h); }
    // Writes an archive whose files are the names given, each a 32 x 32
    // picture: PNG files for ".png" names (the colour-keyed layer), atlases else.
    void WriteIcons(ArchiveId id, const std::vector<std::string>& names) {
        tools::ArchiveWriter writer;
        for (const std::string& name : names) {
            const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
            const std::vector<uint8_t> bytes =
                png ? tools::EncodePng(32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFF)) : Picture();
            ASSERT_TRUE(writer.Add(name, bytes));
        }
        WritePair(id, writer);
        ASSERT_TRUE(LoadArchiveIndex(id));
    }
    // The quads recorded by a draw call, with their texture records.
    struct Quad {
        const dxTexture* record;
        vanta::DrawQuad2D quad;
    };
    template <typename F>
    static std::vector<Quad> Recorded(F&& draw) {
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        draw();
        list.End();
        std::vector<Quad> out;
        const dxTexture* record = nullptr;
        for (const vanta::DrawCommand2D& c : list.Recorded()) {
            if (c.kind == vanta::DrawCommand2D::Kind::Texture) record = c.texture.record;
            if (c.kind != vanta::DrawCommand2D::Kind::Quads) continue;
            for (const vanta::DrawQuad2D& q : c.quads) out.push_back(Quad{record, q});
        }
        return out;
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    platform::gfx::HeadlessDirect3D d3d_{platform::gfx::HeadlessConfig::Default()};
    // The player's hand; its desktop is the shell's (the toolkit's desktop
    // while the hand lives).
    std::unique_ptr<test_hand::Hand> hand_;
    CDesktop& desktop = GetDesktop();
};
