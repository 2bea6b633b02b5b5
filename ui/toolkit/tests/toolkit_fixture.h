#pragma once
// Tests of the toolkit run on the headless rasteriser.
#include <gtest/gtest.h>

#include "platform/font/font.h"

class HeadlessFontTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
};
