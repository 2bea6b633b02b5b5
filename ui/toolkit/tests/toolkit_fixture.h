#pragma once
// Tests of the toolkit run on the headless rasteriser; DesktopTest adds an
// 800 x 600 desktop and resets the toolkit's shared state around each test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/font/font.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

class HeadlessFontTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
};

class DesktopTest : public HeadlessFontTest {
protected:
    void SetUp() override {
        vanta::GetUIState() = vanta::UIState{};
        vanta::CCtrlDesktop::SetInstance(&desktop);
        ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 800, 600},
                                 nullptr, 0),
                  1);
    }
    void TearDown() override {
        for (auto& w : windows) w->Destroy();
        desktop.Destroy();
        vanta::GetUIState() = vanta::UIState{};
    }
    vanta::CCtrlWindow& AddWindow(int32_t id, vanta::Rect rect,
                                  uint32_t style = vanta::kStyleVisible | vanta::kStyleWindow, uint32_t exStyle = 0,
                                  int32_t modal = 0) {
        windows.push_back(std::make_unique<vanta::CCtrlWindow>());
        vanta::WindowCreateParams params;
        params.modal = modal;
        EXPECT_EQ(windows.back()->Create(exStyle, vanta::kKindWindow, u"w", style, rect, &desktop, id, &params), 1);
        return *windows.back();
    }
public:
    // Fills the four font slots with the headless face at 10, 12, 14 and 16
    // pixels (also for tests on another desktop).
    static void CreateHeadlessFontSlots() { vanta_test::CreateHeadlessFontSlots(); }

protected:
    static int64_t PointParam(int32_t x, int32_t y) {
        return static_cast<int64_t>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x & 0xFFFF));
    }

    vanta::CCtrlDesktop desktop;
    std::vector<std::unique_ptr<vanta::CCtrlWindow>> windows;
};

// A window that records the control commands (message 0) its children send.
class CommandWindow : public vanta::CCtrlWindow {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t, int64_t*) override {
        if (message == 0) commands.push_back(static_cast<int32_t>(wParam));
        return 0;
    }
    std::vector<int32_t> commands;
};
