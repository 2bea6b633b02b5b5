#pragma once
// Pictures for the icons of window tests: a private archive set below a
// temporary base directory whose item icon archive holds the default item
// picture (an item icon without a picture of its own shows it), and the
// engine's device wrapper over a headless device. With them an item icon has
// a picture, so a player's press on it starts a drag as in the running
// client. Make it before the windows open; one at a time.
#include <gtest/gtest.h>

#include "core/archive/tests/archive_fixture.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/texture.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/archive_writer.h"
#include "ui/framework/icon_image.h"
#include "ui/framework/tests/icon_fixture.h"

class ScopedIconPictures {
public:
    ScopedIconPictures() {
        archives_.Open();
        OpenIconTestDevice(d3d_);
    }
    ~ScopedIconPictures() {
        dxMHTexCache::Clear();
        dxDestroyDeviceWrapper();
        archives_.Close();
    }
    ScopedIconPictures(const ScopedIconPictures&) = delete;
    ScopedIconPictures& operator=(const ScopedIconPictures&) = delete;

private:
    // The archive test's private archive set, opened and closed by the
    // pictures' owner, with the default item picture as the icon archive's
    // one file.
    class IconArchives : public ArchiveTest {
    public:
        void Open() {
            SetUp();
            tools::ArchiveWriter writer;
            ASSERT_TRUE(writer.Add(kIconDefaultPicture, IconTestPicture()));
            WritePair(kIconItemArchive, writer);
            ASSERT_TRUE(LoadArchiveIndex(kIconItemArchive));
        }
        void Close() { TearDown(); }
        void TestBody() override {}
    };

    IconArchives archives_;
    platform::gfx::HeadlessDirect3D d3d_{platform::gfx::HeadlessConfig::Default()};
};
