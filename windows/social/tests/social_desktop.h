#pragma once
// A toolkit desktop of the test's own (1024 x 768) with the sample texts and
// layouts of the social windows, for the tests that open real windows.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "tools/social_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"

class SocialDesktop {
public:
    void SetUp() {
        vanta::GetUIState() = vanta::UIState{};
        texts_ = tools::SocialSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
    }
    void TearDown() {
        desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
        GetTextTable().Clear();
    }

private:
    std::string texts_;
    vanta::CCtrlDesktop desktop_;
};
