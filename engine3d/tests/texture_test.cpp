/*
 * Checks single texture records, the cache that shares them by name, colour keys and the handle
 * map under the cache. The fixture replaces the device wrapper's file reader with an in-memory
 * table, so a test controls which files exist and can change or remove them between loads. Cache
 * entries live as long as a master handle holds them, and many tests watch what happens to the
 * name when the last handle goes. The final test runs the handle map from several threads with a
 * type that counts its own deaths.
 */
#include <atomic>
#include <map>
#include <thread>

#include "engine3d/image_decode.h"
#include "engine3d/tests/engine_fixture.h"
#include "platform/gfx/surface_format.h"
#include "engine3d/texture.h"
#include "tools/texture_samples.h"

namespace texture_tests {

using namespace engine_test;

class TextureTest : public EngineTest {
protected:
    TextureTest() {
        // The reader captures this fixture, so it may be called only while the fixture lives. A
        // name is looked up exactly as it arrives, which is why the table uses the cache's key
        // form: upper case with backslashes.
        GetDeviceWrapper()->fileReader = [this](const std::string& name, cl::clBuffer& buffer) {
            auto it = files_.find(name);
            if (it == files_.end() || !buffer.Alloc(static_cast<uint32_t>(it->second.size()))) return false;
            std::memcpy(buffer.Storage(), it->second.data(), it->second.size());
            return true;
        };
    }
    // Works only for formats with 4 bytes per texel. Rows are stepped by the pitch, which may be
    // wider than the picture, and y is widened first so the product is computed as size_t.
    static uint32_t Texel32(const std::shared_ptr<Texture>& texture, uint32_t x, uint32_t y) {
        const HeadlessTexture& t = Headless(texture);
        return Word(t.Level(0)->Bytes(), size_t{y} * t.Level(0)->Pitch() + x * 4);
    }

    std::map<std::string, std::vector<uint8_t>> files_;
};

TEST_F(TextureTest, CreateRoundsToPowersOfTwoOnlyWhenTheDeviceNeedsThem) {
    struct Case {
        uint32_t caps;
        uint32_t width, height;
    };
    // With the power-of-two cap 100 x 60 grows to 128 x 64; without it the size stays as asked.
    for (const Case& c : {Case{0, 100, 60}, Case{D3DPTEXTURECAPS_POW2, 128, 64}}) {
        Recreate(ConfigWith(c.caps));
        dxTexture texture;
        ASSERT_TRUE(texture.Create({100, 60, D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED}));
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.kind, 0);
        EXPECT_EQ(texture.levels, 1u);
        EXPECT_FALSE(texture.Create({8, 8, D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED}));  // not empty
    }
}

TEST_F(TextureTest, DecodingIntoAFilledRecordIsRefusedAndKeepsTheOldTexture) {
    const auto png = tools::EncodePng(4, 2, tools::SamplePicture(4, 2));
    dxTexture texture;
    ASSERT_TRUE(texture.CreateFromMemory(png.data(), static_cast<uint32_t>(png.size())));
    const auto first = texture.GetTexture();
    EXPECT_EQ(texture.width, 4u);
    // The levels are 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(texture.levels, 3u);  // the default loader makes a full chain
    EXPECT_EQ(texture.pool, D3DPOOL_MANAGED);
    EXPECT_FALSE(texture.CreateFromMemory(png.data(), static_cast<uint32_t>(png.size())));
    EXPECT_EQ(texture.GetTexture(), first);
    const uint8_t garbage[16] = {1, 2, 3};
    dxTexture broken;
    EXPECT_FALSE(broken.CreateFromMemory(garbage, sizeof garbage));
    // A kind of -1 marks an empty record, so a failed decode leaves the record free for another
    // try.
    EXPECT_EQ(broken.kind, -1);
}

TEST_F(TextureTest, TheDefaultLoaderReadsEachPictureFormat) {
    const auto picture = tools::SamplePicture(3, 2);
    std::vector<uint8_t> dxt(8, 0xFF);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"png", tools::EncodePng(3, 2, picture)},
        {"bmp", tools::EncodeBmp24(3, 2, picture)},
        {"tga", tools::EncodeTga(3, 2, picture)},
        {"dds", tools::EncodeDds(0x31545844, 4, 4, 1, dxt)},
    };
    for (const auto& [kind, bytes] : files) {
        dxTexture texture;
        ASSERT_TRUE(texture.CreateFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))) << kind;
        if (std::string(kind) == "dds") {
            EXPECT_EQ(texture.format, D3DFMT_DXT1);
            // The block is compared byte for byte: compressed data has to be passed through, not
            // decoded and packed again.
            EXPECT_EQ(Headless(texture.GetTexture()).Level(0)->Bytes(), dxt);
        } else {
            EXPECT_EQ(texture.format, D3DFMT_A8R8G8B8) << kind;
            // Index 4 is row 1, column 1 of a picture 3 wide. Together with the first texel it
            // catches flipped rows, since BMP and TGA can store them bottom up.
            EXPECT_EQ(Texel32(texture.GetTexture(), 1, 1), picture[4]) << kind;
            EXPECT_EQ(Texel32(texture.GetTexture(), 0, 0), picture[0]) << kind;
        }
    }
}

TEST_F(TextureTest, TheColourKeyedLoaderClearsOpaqueMagentaAndTheFirstLoaderOfANameDecides) {
    const auto picture = tools::SamplePicture(8, 8);  // magenta where (x + y) % 7 == 0
    const auto png = tools::EncodePng(8, 8, picture);
    const auto size = static_cast<uint32_t>(png.size());
    SetTextureLoaderFn(TextureLoaderPlain);
    dxMHTexCache plain = dxMHTexCache::CreateFromMemory("ui/Frame.png", png.data(), size);
    SetTextureLoaderFn(TextureLoaderColorKeyed);
    // Both spellings reduce to one key, so the live entry is returned and the keyed loader never
    // runs. That is why the magenta is still there below.
    dxMHTexCache keyed = dxMHTexCache::CreateFromMemory("UI\\FRAME.PNG", png.data(), size);
    // Null selects the default loader again. The choice outlives this test's objects, so it has to
    // be put back here.
    SetTextureLoaderFn(nullptr);
    ASSERT_NE(plain.Get(), nullptr);
    EXPECT_EQ(keyed.Get(), plain.Get());
    EXPECT_EQ(plain->texture.pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(Texel32(plain->texture.GetTexture(), 0, 0), 0xFFFF00FFu);

    dxTexture fresh;
    ASSERT_TRUE(LoadTextureColorKeyed(fresh, png.data(), size));
    EXPECT_EQ(Texel32(fresh.GetTexture(), 0, 0), 0u);
    EXPECT_EQ(Texel32(fresh.GetTexture(), 1, 0), picture[1]);
    EXPECT_EQ(GetTextureLoaderFn(), &DefaultTextureLoader);  // the default is current again
}

TEST_F(TextureTest, ACachedTextureLivesWithItsOwnersAndItsNameGoesWithTheLast) {
    files_["DATA\\A.PNG"] = tools::EncodePng(2, 2, tools::SamplePicture(2, 2));
    dxMHTexCache first = dxMHTexCache::CreateFromFile("data/a.png");
    ASSERT_NE(first.Get(), nullptr);
    // This handle doesn't keep the texture alive. Once the master handle is released it reads as
    // null and doesn't dangle.
    dxHTexCache counted(first);
    char key[kResourceKeyBuffer];
    EXPECT_EQ(dxMHTexCache::Find("Data/A.png", key, sizeof key).Get(), first.Get());
    EXPECT_STREQ(key, "DATA\\A.PNG");
    first.Release();
    EXPECT_EQ(counted.Get(), nullptr);
    EXPECT_EQ(dxMHTexCache::Find("data/a.png").Get(), nullptr);
    EXPECT_EQ(GetDeviceWrapper()->textureCache.Size(), 0u);
    EXPECT_EQ(dxMHTexCache::CreateFromFile("missing.png").Get(), nullptr);
    // A failed load must not leave its name in the cache, or a later lookup would find an entry
    // without a texture.
    EXPECT_EQ(GetDeviceWrapper()->textureCache.Size(), 0u);
}

TEST_F(TextureTest, AFailedReloadKeepsTheEntryWithAnEmptyTexture) {
    files_["A.PNG"] = tools::EncodePng(2, 2, tools::SamplePicture(2, 2));
    dxMHTexCache held = dxMHTexCache::CreateFromFile("a.png");
    ASSERT_NE(held.Get(), nullptr);
    files_.erase("A.PNG");
    // The entry stays the same object, so handles already given out remain valid, but its texture
    // is now empty. Holders must expect a kind of -1 after a failed reload.
    dxMHTexCache reloaded = dxMHTexCache::ReloadFromFile("A.png");
    EXPECT_EQ(reloaded.Get(), held.Get());
    EXPECT_EQ(held->texture.kind, -1);
    files_["A.PNG"] = tools::EncodePng(4, 4, tools::SamplePicture(4, 4));
    // The returned handle is dropped at once; the entry lives on through held, which sees the new
    // 4 x 4 picture.
    dxMHTexCache::ReloadFromFile("a.png");
    EXPECT_EQ(held->texture.width, 4u);
}

TEST_F(TextureTest, AClearedCacheLeavesOwnersWorkingAndForgetsTheirNames) {
    files_["A.PNG"] = tools::EncodePng(2, 2, tools::SamplePicture(2, 2));
    dxMHTexCache held = dxMHTexCache::CreateFromFile("a.png");
    // Clearing forgets the names but destroys nothing that still has an owner. The next create
    // therefore loads a second entry under the same name.
    dxMHTexCache::Clear();
    EXPECT_NE(held->texture.GetTexture(), nullptr);
    dxMHTexCache again = dxMHTexCache::CreateFromFile("a.png");
    EXPECT_NE(again.Get(), held.Get());
    held.Release();  // finds its name stored by the newer entry and leaves it
    EXPECT_EQ(dxMHTexCache::Find("a.png").Get(), again.Get());
}

TEST_F(TextureTest, ArchiveLoadsWithoutANameReadNothing) {
    // A load that finds nothing comes back as a handle whose Get() is null, in the plain and the
    // keyed form alike.
    EXPECT_EQ(dxMHTexCache::LoadPlain(113, "", false).Get(), nullptr);
    EXPECT_EQ(dxMHTexCache::LoadColorKeyed(113, "absent.png", false).Get(), nullptr);
}

TEST_F(TextureTest, ColourKeysMatchTheConvertedKeyOfEachFormat) {
    struct Case {
        Format format;
        uint32_t cleared, kept;
    };
    // The key 0xFFFF00FF becomes 0xFC1F with one alpha bit and five bits per colour, and 0xFF0F
    // with four bits each. Alpha is part of the comparison, so the kept texels have the same
    // colour and differ only in alpha.
    const Case cases[] = {
        {D3DFMT_A1R5G5B5, 0xFC1F, 0x7C1F},  // transparent magenta stays
        {D3DFMT_A4R4G4B4, 0xFF0F, 0x7F0F},
        {D3DFMT_A8R8G8B8, 0xFFFF00FF, 0x00FF00FF},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Texture> texture;
        ASSERT_EQ(device_->CreateTexture(2, 1, 1, 0, c.format, D3DPOOL_MANAGED, &texture), D3D_OK);
        LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        // The pitch of a surface one texel wide gives the bytes per texel, used here to place the
        // second texel right after the first.
        const uint32_t bytes = SurfacePitch(c.format, 1);
        std::memcpy(locked.bits, &c.cleared, bytes);
        std::memcpy(static_cast<uint8_t*>(locked.bits) + bytes, &c.kept, bytes);
        texture->UnlockRect(0);
        EXPECT_EQ(ApplyTextureColorKey(*texture, 0xFFFF00FF), D3D_OK);
        uint32_t first = 0, second = 0;
        std::memcpy(&first, Headless(texture).Level(0)->Bytes().data(), bytes);
        std::memcpy(&second, Headless(texture).Level(0)->Bytes().data() + bytes, bytes);
        EXPECT_EQ(first, 0u) << c.format;
        EXPECT_EQ(second, c.kept) << c.format;
    }
    std::shared_ptr<Texture> other;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &other), D3D_OK);
    // A format without a key conversion is reported as a failure, not skipped silently.
    EXPECT_EQ(ApplyTextureColorKey(*other, 0xFFFF00FF), E_FAIL);
    std::shared_ptr<Texture> target;  // render targets in video memory cannot be locked
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target), D3D_OK);
    EXPECT_EQ(ApplyTextureColorKey(*target, 0xFFFF00FF), E_FAIL);
}

// Counts its destructions through a pointer, so the counter must outlive every instance. It is
// atomic because the last handle may go on any thread.
struct Loaded {
    explicit Loaded(std::atomic<int>* deaths) : deaths(deaths) {}
    ~Loaded() { deaths->fetch_add(1); }
    std::atomic<int>* deaths;
};

TEST_F(TextureTest, ConcurrentLookupsShareLiveEntriesAndReleaseEveryOne) {
    std::atomic<int> loads{0}, deaths{0};
    // Declared after the counters, so the map is destroyed first and can still count deaths then.
    dxHandleMap<Loaded> map;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The thread number is captured by value, because the loop changes t while the threads are
        // starting.
        threads.emplace_back([&, t] {
            std::vector<CMasterHandle<Loaded>> held;
            for (int i = 0; i < 300; ++i) {
                // Six threads cycle through five keys from staggered starts, so they often ask for
                // the same entry at once.
                const std::string key = "K" + std::to_string((i + t) % 5);
                CMasterHandle<Loaded> h = map.Create(key, [&] {
                    loads.fetch_add(1);
                    return new Loaded(&deaths);
                });
                ASSERT_NE(h.Get(), nullptr);
                EXPECT_EQ(map.Find(key).Get() != nullptr, true);  // alive while we hold it
                held.push_back(h);
                // Each thread keeps its three latest handles. With five keys an entry can lose its
                // last owner and be loaded again, so creation races with release as well as with
                // lookup.
                if (held.size() > 3) held.erase(held.begin());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(loads.load(), deaths.load());  // every load released once
    // The number of loads depends on timing, but each of the five keys needs at least one.
    EXPECT_GE(loads.load(), 5);
    for (int k = 0; k < 5; ++k) map.RemoveName("K" + std::to_string(k));
    EXPECT_EQ(map.Size(), 0u);
}

}  // namespace texture_tests
