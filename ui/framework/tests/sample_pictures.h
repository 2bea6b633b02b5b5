#pragma once
// The sample sprite pages and frame sets on a headless device for a test
// that reads what a window draws: while the object lives the UI sprites have
// their pages and the frame sets their pictures; the previous image provider,
// frame sets and base folder come back with its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/fs/base_directory.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/ui/ui_sprite.h"
#include "engine3d/image_draw.h"
#include "engine3d/texture.h"
#include "tools/ui_sprite_pages.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/ui_command_list.h"

namespace vyr_test {

class SamplePictures {
public:
    SamplePictures() {
        if (ownDevice_) OpenIconTestDevice(d3d_);
        std::string error;
        EXPECT_TRUE(tools::WriteUiSpritePages(base_.root().string(), &error)) << error;
        LoadUiSprites(true);
        vanta::SetImageProvider(ProvideUiImage);
        vanta::LoadFrameImageSets();
    }
    ~SamplePictures() {
        vanta::SetImageProvider(images_);
        vanta::LoadFrameImageSets();
        FreeUiSprites();
        if (ownDevice_) {
            dxMHTexCache::Clear();
            dxDestroyDeviceWrapper();
        }
        SetBaseDirectory(oldBase_.c_str());
    }
    // The base folder the pages were written to (a test may add files).
    const std::filesystem::path& Root() const { return base_.root(); }
    SamplePictures(const SamplePictures&) = delete;
    SamplePictures& operator=(const SamplePictures&) = delete;

    // Every quad of the window as the desktop paints it.
    static std::vector<vanta::DrawQuad2D> Paint(vanta::CCtrlWindow& window) {
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        window.Paint();
        list.End();
        std::vector<vanta::DrawQuad2D> quads;
        for (const vanta::DrawCommand2D& c : list.Recorded()) quads.insert(quads.end(), c.quads.begin(), c.quads.end());
        return quads;
    }
    // Whether a quad covers exactly the rectangle (screen coordinates) with
    // the picture's source.
    static bool Drawn(const std::vector<vanta::DrawQuad2D>& quads, const vanta::Rect& r, const vanta::ImageRecord& image) {
        for (const vanta::DrawQuad2D& q : quads) {
            if (q.x == static_cast<float>(r.left) && q.y == static_cast<float>(r.top) &&
                q.width == static_cast<float>(r.Width()) && q.height == static_cast<float>(r.Height()) &&
                q.srcX == static_cast<float>(image.source.left) && q.srcY == static_cast<float>(image.source.top)) {
                return true;
            }
        }
        return false;
    }

private:
    std::string oldBase_ = GetBaseDirectory();
    bool ownDevice_ = GetDeviceWrapper() == nullptr;
    platform::gfx::HeadlessDirect3D d3d_;
    vyr_test::TempBaseDirectory base_{"appearance_pictures"};
    ImageProvider images_ = GetImageProvider();
};

}  // namespace vyr_test
