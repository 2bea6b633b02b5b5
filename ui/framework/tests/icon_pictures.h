#pragma once
// Pictures for the icons of window tests: a private archive set below a
// temporary base directory whose item icon archive holds the default item
// picture (an item icon without a picture of its own shows it), and the
// engine's device wrapper over a headless device. With them an item icon has
// a picture, so a player's press on it starts a drag as in the running
// client. Other archives can hold pictures too (a window that draws what it
// drags from its own archive): each named file is the same picture. Make it
// before the windows open; one at a time.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/archive/tests/archive_fixture.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/texture.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/archive_writer.h"
#include "ui/framework/icon_image.h"
#include "ui/framework/tests/icon_fixture.h"

class ScopedIconPictures {
public:
    using ArchivedPicture = std::pair<ArchiveId, std::string>;

    explicit ScopedIconPictures(const std::vector<ArchivedPicture>& more = {}) {
        archives_.Open(more);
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
        void Open(const std::vector<ArchivedPicture>& more) {
            SetUp();
            std::map<ArchiveId, std::vector<std::string>> names{{kIconItemArchive, {kIconDefaultPicture}}};
            for (const auto& [archive, name] : more) names[archive].push_back(name);
            for (const auto& [archive, files] : names) Write(archive, files);
        }
        void Close() { TearDown(); }
        void Write(ArchiveId id, const std::vector<std::string>& names) {
            tools::ArchiveWriter writer;
            for (const std::string& name : names) ASSERT_TRUE(writer.Add(name, IconTestPicture()));
            WritePair(id, writer);
            ASSERT_TRUE(LoadArchiveIndex(id));
        }
        void TestBody() override {}
    };

    IconArchives archives_;
    platform::gfx::HeadlessDirect3D d3d_{platform::gfx::HeadlessConfig::Default()};
};
