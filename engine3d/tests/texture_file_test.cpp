/*
 * Checks how atlas, DDS, BMP and other picture files become textures, from the raw bytes up to a
 * file object that survives a device loss. Tests build their input with the sample encoders, then
 * either decode it straight from memory or write it to a private folder and open it by name. The
 * resulting texels are read back from the headless device and compared with the source picture.
 * Tests that need other device limits recreate the device before they load anything.
 */
#include <filesystem>

#include "engine3d/draw_object.h"
#include "engine3d/image_decode.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "engine3d/tests/engine_fixture.h"
#include "platform/gfx/surface_format.h"
#include "engine3d/texture_file.h"
#include "platform/os/file_system.h"
#include "tools/texture_samples.h"

namespace fs = std::filesystem;

namespace texture_file_tests {

using namespace engine_test;
using tools::AtlasPart;

// The letters DXT1 with the first one in the lowest byte, as a DDS header stores its
// four-character code.
constexpr uint32_t kDxt1 = 0x31545844;

// Runs each test in a fresh folder with the files it writes.
class TextureFileTest : public EngineTest {
protected:
    // The working folder is switched because the tests open files by relative name. The test's own
    // name goes into the path, so two tests don't share a folder, and leftovers of an aborted run
    // are removed first.
    TextureFileTest() {
        old_ = fs::current_path();
        root_ = fs::temp_directory_path() /
                ("texture_file_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
    }
    ~TextureFileTest() override {
        // Leave the folder before deleting it: some systems refuse to remove the current directory
        // of a process.
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    // ASSERT_TRUE needs a function that returns void. A failed write ends only this helper, and
    // the calling test carries on with its failure recorded.
    static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(platform::WriteFileAtomically(name, std::string(bytes.begin(), bytes.end())));
    }
    // Gives count copies of a 16-bit texel, low byte first: 0x801F becomes 1F 80. There is no row
    // padding, so a test that wants some asks for more texels than the picture has.
    static std::vector<uint8_t> Rows16(uint32_t count, uint16_t texel) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < count; ++i) out.insert(out.end(), {static_cast<uint8_t>(texel), static_cast<uint8_t>(texel >> 8)});
        return out;
    }
    // Callers that don't care about the format or size pass nothing, and local variables take the
    // results. EXPECT is used because an ASSERT cannot leave a function that returns a value, so a
    // failed decode still returns whatever is in parts.
    static std::vector<TexturePart> Decode(const std::vector<uint8_t>& file, Format* format = nullptr,
                                           std::pair<int32_t, int32_t>* size = nullptr) {
        std::vector<TexturePart> parts;
        Format f;
        std::pair<int32_t, int32_t> s;
        EXPECT_TRUE(DecodeTextureAtlas(file, &parts, size ? size : &s, format ? format : &f));
        return parts;
    }

    fs::path old_, root_;
};

TEST_F(TextureFileTest, A600By400BmpOnAPowerOfTwoDeviceFillsOnePartOfA1024By512Texture) {
    // This device takes only power-of-two textures, so 600 x 400 goes into 1024 x 512, the next
    // power up on each side.
    Recreate(ConfigWith(D3DPTEXTURECAPS_POW2, 2048));
    const auto picture = tools::SamplePicture(600, 400);
    Write("pic.bmp", tools::EncodeBmp24(600, 400, picture));
    CTextureFile file;
    file.SetOwned(false);
    ASSERT_TRUE(file.Open("pic.bmp"));
    ASSERT_EQ(file.PartCount(), 1);
    const TexturePart& part = file.Parts()[0];
    EXPECT_EQ(std::tie(part.textureWidth, part.textureHeight), std::make_tuple(1024, 512));
    // The rectangle covers only the picture. Drawing with the full texture size instead would show
    // the unused border.
    EXPECT_EQ(std::tie(part.left, part.top, part.right, part.bottom), std::make_tuple(0, 0, 600, 400));
    EXPECT_EQ(std::make_pair(file.Width(), file.Height()), std::make_pair(600, 400));
    const HeadlessTexture& t = Headless(part.texture);
    EXPECT_EQ(Word(t.Level(0)->Bytes(), 0), picture[0]);  // the bottom-up rows come out top row first
    // The last pixel checks the row stride: the texture steps by its pitch, for 1024 texels, while
    // the source picture steps by 600.
    EXPECT_EQ(Word(t.Level(0)->Bytes(), 399 * t.Level(0)->Pitch() + 599 * 4), picture[399 * 600 + 599]);
    EXPECT_EQ(file.References(), 1);
}

TEST_F(TextureFileTest, BmpFormatChoicesConvertEachTexel) {
    const std::vector<uint32_t> picture = {0xFF8040F0};
    const auto bmp = tools::EncodeBmp24(1, 1, picture);
    struct Case {
        int32_t choice;
        Format format;
        uint32_t texel;
    };
    // The source is A = FF, R = 80, G = 40, B = F0 in hex. Four bits per channel keep the high
    // digits, F, 8, 4 and F. With five bits each channel is shifted right by 3, giving 16, 8 and
    // 30, and the alpha bit is 0x8000. A 24-bit file has no alpha, so the result is opaque.
    for (const Case& c : {Case{0, D3DFMT_A8R8G8B8, 0xFF8040F0}, Case{1, D3DFMT_A4R4G4B4, 0xF84F},
                          Case{2, D3DFMT_A1R5G5B5, 0x8000 | 16 << 10 | 8 << 5 | 30}}) {
        std::vector<TexturePart> parts;
        std::pair<int32_t, int32_t> size;
        Format format;
        ASSERT_TRUE(DecodeBmp24(bmp, c.choice, &parts, &size, &format)) << c.choice;
        EXPECT_EQ(format, c.format);
        // Only as many bytes as one texel has are copied in, so the upper half must start at zero
        // for the 16-bit formats to compare equal.
        uint32_t texel = 0;
        std::memcpy(&texel, Headless(parts[0].texture).Level(0)->Bytes().data(), SurfacePitch(c.format, 1));
        EXPECT_EQ(texel, c.texel) << c.choice;
    }
}

TEST_F(TextureFileTest, AnA8R8G8B8AtlasOnADeviceWithoutThatFormatLoadsAsA4R4G4B4) {
    HeadlessConfig config = HeadlessConfig::Default();
    config.adapters[0].unsupportedTextureFormats = {D3DFMT_A8R8G8B8};
    Recreate(config);
    // Two texels of one row. The high digit of each byte survives: the first gives A = F, R = 3, G
    // = 2, B = 1, or 0xF321, and the second gives 0x8DEF.
    const std::vector<uint8_t> texels = {0x10, 0x20, 0x30, 0xFF, 0xF0, 0xE0, 0xD0, 0x80};  // B, G, R, A
    Format format;
    const auto parts = Decode(tools::EncodeAtlas(2, 2, 1, {AtlasPart{0, 0, 2, 1, texels}}), &format);
    ASSERT_EQ(parts.size(), 1u);
    // The reported format is the one the file states, not the one the texture was made with. Code
    // that writes texels must ask the texture itself.
    EXPECT_EQ(format, D3DFMT_A8R8G8B8);
    const HeadlessTexture& t = Headless(parts[0].texture);
    EXPECT_EQ(t.Level(0)->GetDesc().format, D3DFMT_A4R4G4B4);
    EXPECT_EQ(Half(t.Level(0)->Bytes(), 0), 0xF321);
    EXPECT_EQ(Half(t.Level(0)->Bytes(), 2), 0x8DEF);
}

TEST_F(TextureFileTest, AtlasRowsAreCopiedWholeWhenTheyMatchThePitchAndZeroFilledBelow) {
    Recreate(ConfigWith(D3DPTEXTURECAPS_POW2));
    // 4 x 3 A1R5G5B5: rows of 8 bytes, the pitch of a 4 x 4 texture.
    auto parts = Decode(tools::EncodeAtlas(0, 4, 3, {AtlasPart{0, 0, 4, 3, Rows16(12, 0x801F)}}));
    const HeadlessTexture& whole = Headless(parts[0].texture);
    EXPECT_EQ(whole.Level(0)->Pitch(), 8u);
    // Byte 2 * 8 + 6 is the last texel of the third row, the end of the file's data. The fourth
    // row exists only because the height of 3 is rounded up to 4.
    EXPECT_EQ(Half(whole.Level(0)->Bytes(), 2 * 8 + 6), 0x801F);
    EXPECT_EQ(Half(whole.Level(0)->Bytes(), 3 * 8), 0u);  // the fourth row is zero
    // 3 x 2 with padded rows of 8 bytes (data 16 bytes): copied row by row.
    std::vector<uint8_t> padded = Rows16(8, 0x83E0);
    parts = Decode(tools::EncodeAtlas(0, 3, 2, {AtlasPart{0, 0, 3, 2, padded}}));
    ASSERT_NE(parts[0].texture, nullptr);
    EXPECT_EQ(std::tie(parts[0].right, parts[0].bottom), std::make_tuple(3, 2));
    EXPECT_EQ(Half(Headless(parts[0].texture).Level(0)->Bytes(), 8 + 4), 0x83E0);
}

TEST_F(TextureFileTest, PartsLayOutThePictureAndAFailedPartKeepsANullTexture) {
    // Only the next CreateTexture fails, so the first part loses its texture and the second gets
    // one. The decode as a whole still succeeds, which means callers must check each part for null
    // before drawing it.
    device_->FailNext("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    std::pair<int32_t, int32_t> size;
    const auto parts = Decode(tools::EncodeAtlas(1, 516, 2,
                                                 {AtlasPart{0, 0, 512, 2, Rows16(1024, 0xF000)},
                                                  AtlasPart{512, 0, 4, 2, Rows16(8, 0xFFFF)}}),
                              nullptr, &size);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].texture, nullptr);
    ASSERT_NE(parts[1].texture, nullptr);
    EXPECT_EQ(parts[1].offsetX, 512);
    // The size is that of the whole picture, 512 + 4 = 516 wide, even though one part has no
    // texture.
    EXPECT_EQ(size, std::make_pair(516, 2));
}

TEST_F(TextureFileTest, EmbeddedDdsImagesOfEachFormatLoadWithTheirLevels) {
    struct Case {
        uint32_t format;
        Format expected;
        uint32_t levelBytes;  // of the 8 x 8 top level
    };
    // Bytes of an 8 x 8 top level: DXT1 has four 4 x 4 blocks of 8 bytes, so 32, and DXT5 has
    // blocks of 16, so 64. The others are 64 texels of 4, 3 or 2 bytes.
    const Case cases[] = {{kDxt1, D3DFMT_DXT1, 32}, {0x35545844, D3DFMT_DXT5, 64}, {21, D3DFMT_A8R8G8B8, 256},
                          {20, D3DFMT_R8G8B8, 192}, {23, D3DFMT_R5G6B5, 128},     {25, D3DFMT_A1R5G5B5, 128},
                          {26, D3DFMT_A4R4G4B4, 128}};
    for (const Case& c : cases) {
        size_t total = 0;
        // Four levels, 8, 4, 2 and 1 texels wide. A compressed level takes at least one whole
        // block, so for DXT1 the sum is 32 + 8 + 8 + 8 = 56.
        for (uint32_t level = 0; level < 4; ++level) total += DdsLevelSize(c.expected, 8 >> level, 8 >> level);
        std::vector<uint8_t> data(total);
        // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a level read
        // from a slightly wrong offset shows up.
        for (size_t i = 0; i < total; ++i) data[i] = static_cast<uint8_t>(i * 13 + 1);
        Format format;
        // The part has an offset but a size of 0 x 0: in this kind of atlas the size comes from
        // the embedded DDS header.
        const auto parts =
            Decode(tools::EncodeAtlas(3, 8, 8, {AtlasPart{4, 6, 0, 0, {}}}, tools::EncodeDds(c.format, 8, 8, 4, data)),
                   &format);
        ASSERT_EQ(parts.size(), 1u) << c.format;
        const HeadlessTexture& t = Headless(parts[0].texture);
        EXPECT_EQ(t.GetLevelCount(), 4u);
        EXPECT_EQ(format, c.expected);
        EXPECT_EQ(std::tie(parts[0].offsetX, parts[0].offsetY), std::make_tuple(4, 6));
        ASSERT_EQ(t.Level(0)->Bytes().size(), c.levelBytes);
        EXPECT_TRUE(std::equal(t.Level(0)->Bytes().begin(), t.Level(0)->Bytes().end(), data.begin())) << c.format;
        // The smallest level is stored last, so its first byte lies its own size before the end of
        // the data.
        EXPECT_EQ(t.Level(3)->Bytes()[0], data[total - t.Level(3)->Bytes().size()]);
    }
}

TEST_F(TextureFileTest, DamagedFilesAreRefusedWithoutReadingPastThem) {
    const std::vector<uint8_t> goodDds = tools::EncodeDds(kDxt1, 8, 8, 1, std::vector<uint8_t>(32, 7));
    // Takes the bytes by value and returns the changed copy, so the good file stays whole for the
    // following cases. The four bytes at the given offset are overwritten.
    auto patched = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    auto truncated = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    const std::vector<uint8_t> goodAtlas = tools::EncodeAtlas(0, 2, 2, {AtlasPart{0, 0, 2, 2, Rows16(4, 1)}});
    // Each entry spoils one thing in an otherwise good file. In the DDS cases offset 4 is the
    // header size, 16 the width, 24 the depth, 28 the level count, 84 the four-character code and
    // 112 the cube map flags. An 8 x 8 image has 4 levels, so 5 is too many. For short rows, 12
    // bytes over 2 rows is 6 each, while 4 texels need 8.
    const struct {
        const char* what;
        std::vector<uint8_t> atlas;
    } atlases[] = {
        {"short header", truncated(goodAtlas, 10)},
        {"entries past the end", truncated(goodAtlas, 20)},
        {"data past the end", truncated(goodAtlas, goodAtlas.size() - 1)},
        {"no part", tools::EncodeAtlas(0, 2, 2, {})},
        {"zero height", tools::EncodeAtlas(0, 2, 0, {AtlasPart{0, 0, 2, 0, {}}})},
        {"part over 512", tools::EncodeAtlas(0, 513, 1, {AtlasPart{0, 0, 513, 1, Rows16(513, 1)}})},
        {"rows shorter than the width", tools::EncodeAtlas(0, 4, 2, {AtlasPart{0, 0, 4, 2, Rows16(6, 1)}})},
        {"rows that do not divide", tools::EncodeAtlas(0, 2, 2, {AtlasPart{0, 0, 2, 2, std::vector<uint8_t>(9, 1)}})},
        {"unknown format", patched(goodAtlas, 0, 4)},
        {"dds without magic", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, patched(goodDds, 0, 0))},
        {"dds header size", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, patched(goodDds, 4, 100))},
        {"dds cube map", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, patched(goodDds, 112, 0x200))},
        {"dds volume", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, patched(patched(goodDds, 8, 0x801007), 24, 2))},
        {"dds short data", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, truncated(goodDds, goodDds.size() - 1))},
        {"dds more levels than the size has", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, patched(goodDds, 28, 5))},
        {"dds unknown code", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, patched(goodDds, 84, 0x31545858))},
        {"dds huge", tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, patched(goodDds, 16, 0x10000000))},
    };
    for (const auto& c : atlases) {
        std::vector<TexturePart> parts;
        EXPECT_FALSE(DecodeTextureAtlas(c.atlas, &parts, nullptr, nullptr)) << c.what;
        // A refused file must leave no half-built parts behind for the caller to draw.
        EXPECT_TRUE(parts.empty()) << c.what;
    }
    const auto bmp = tools::EncodeBmp24(3, 2, tools::SamplePicture(3, 2));
    // In a BMP header offset 10 is the start of the pixels, 22 the height and 28 the bits per
    // pixel. A start of 0xFFFFFFF0 plus 24 bytes of rows would wrap round to 8 in 32 bits, so a
    // plain sum would pass the size check. The negative height of a top-down bitmap is refused
    // too.
    const struct {
        const char* what;
        std::vector<uint8_t> bmp;
    } bitmaps[] = {
        {"8 bits", [&] { auto b = bmp; b[28] = 8; return b; }()},
        {"rows past the end", truncated(bmp, bmp.size() - 1)},
        {"negative height", patched(bmp, 22, static_cast<uint32_t>(-2))},
        {"data offset past the end", patched(bmp, 10, 0xFFFFFFF0)},
        {"short header", truncated(bmp, 40)},
    };
    for (const auto& c : bitmaps) {
        BmpImage image;
        EXPECT_FALSE(ParseBmp24(c.bmp, &image)) << c.what;
    }
    std::vector<TexturePart> parts;
    // Shows that the cases above fail because of their damage and not because the undamaged files
    // are unreadable.
    EXPECT_TRUE(DecodeTextureAtlas(goodAtlas, &parts, nullptr, nullptr));  // the files the cases damage
    EXPECT_TRUE(DecodeTextureAtlas(tools::EncodeAtlas(3, 8, 8, {AtlasPart{}}, goodDds), &parts, nullptr, nullptr));
    BmpImage image;
    EXPECT_TRUE(ParseBmp24(bmp, &image));
}

TEST_F(TextureFileTest, LooseFilesLoadByExtensionAndAnOrdinaryTgaIsNotAnAtlas) {
    const auto picture = tools::SamplePicture(6, 4);
    const AtlasPart part{0, 0, 6, 4, Rows16(24, 0xF0F0)};
    // Atlas and DDS files are packed before they are written, while the PNG files further down are
    // stored as they are.
    Write("a.pta", tools::PackLooseFile(tools::EncodeAtlas(1, 6, 4, {part})));
    Write("b.DDS", tools::PackLooseFile(
                       tools::EncodeAtlas(3, 4, 4, {AtlasPart{}}, tools::EncodeDds(kDxt1, 4, 4, 1, std::vector<uint8_t>(8)))));
    Write("c.tga", tools::PackLooseFile(tools::EncodeTga(6, 4, picture)));
    Write("d.png", tools::EncodePng(6, 4, picture));
    Write("e.jpg", tools::EncodePng(6, 4, picture));
    Write("f.gif", tools::EncodePng(6, 4, picture));
    struct Case {
        const char* path;
        bool loads;
    };
    // The extension decides, whatever its letter case. PNG bytes named .jpg or .gif are refused,
    // and so is a .tga that unpacks to an ordinary picture instead of an atlas.
    for (const Case& c : {Case{"a.pta", true}, Case{"b.DDS", true}, Case{"c.tga", false}, Case{"d.png", true},
                          Case{"e.jpg", false}, Case{"f.gif", false},
                          Case{"absent.png", false}}) {
        CTextureFile file;
        file.SetOwned(false);
        EXPECT_EQ(file.Open(c.path), c.loads) << c.path;
        EXPECT_EQ(file.IsLoaded(), c.loads) << c.path;
    }
    CTextureFile png;
    png.SetOwned(false);
    ASSERT_TRUE(png.Open("d.png"));
    EXPECT_EQ(png.TextureFormat(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(Word(Headless(png.Parts()[0].texture).Level(0)->Bytes(), 4), picture[1]);
}

// A picture opened as such is read by its content, JPEG too, and comes back
// from the file after a device loss; Open keeps to the loose-file kinds.
TEST_F(TextureFileTest, APictureFileIsReadByItsContentAndRestored) {
    const auto picture = tools::SamplePicture(8, 8);
    Write("shot.jpg", tools::EncodeJpeg(8, 8, picture));
    Write("shot.dat", tools::EncodePng(8, 8, picture));
    // Starts like a JPEG but ends inside its first segment, so recognising the content is not
    // enough for it to load.
    Write("bad.jpg", std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 4});
    {
        CTextureFile looseJpeg;
        looseJpeg.SetOwned(false);
        EXPECT_FALSE(looseJpeg.Open("shot.jpg"));
    }
    for (const char* path : {"shot.jpg", "shot.dat"}) {
        CTextureFile shot;
        shot.SetOwned(false);
        ASSERT_TRUE(shot.OpenPicture(path)) << path;
        EXPECT_EQ(shot.Width(), 8) << path;
        EXPECT_EQ(shot.Height(), 8) << path;
        // Invalidating drops the texture. Restoring has to read the file again by the same content
        // rule, or shot.dat would stay empty.
        EXPECT_TRUE(InvalidateAllDrawObjects());
        EXPECT_FALSE(shot.IsLoaded());
        EXPECT_TRUE(RestoreAllDrawObjects());
        EXPECT_TRUE(shot.IsLoaded()) << path;
    }
    CTextureFile bad;
    bad.SetOwned(false);
    EXPECT_FALSE(bad.OpenPicture("bad.jpg"));
    EXPECT_FALSE(bad.IsLoaded());
}

// A saved screenshot is named by its full path: it is read from there, not
// from under the base folder as a relative name is.
TEST_F(TextureFileTest, APictureNamedByItsFullPathIsReadFromThere) {
    const auto picture = tools::SamplePicture(8, 8);
    fs::create_directories(root_ / "base");
    Write("base/inside.png", tools::EncodePng(8, 8, picture));
    Write("shot.jpg", tools::EncodeJpeg(8, 8, picture));
    // The loader is shared by the whole process. It is created only if none exists, and only then
    // destroyed at the end, so one set up elsewhere is left alone.
    const bool ownLoader = vanta::GetFileLoader() == nullptr;
    if (ownLoader) vanta::vntFileLoader::Create();
    SetBaseDirectory((root_ / "base").string().c_str());
    // The working folder is the test folder, not base, so inside.png is found only through the
    // base directory. The full path must not have the base put in front of it.
    for (const std::string& path : {std::string("inside.png"), (root_ / "shot.jpg").string()}) {
        CTextureFile shot;
        shot.SetOwned(false);
        // EXPECT lets the test run on to its end. An ASSERT would return early and leave the base
        // directory and the loader set for later tests.
        EXPECT_TRUE(shot.OpenPicture(path)) << path;
        EXPECT_EQ(shot.Width(), 8) << path;
    }
    SetBaseDirectory("");
    if (ownLoader) vanta::vntFileLoader::Destroy();
}

TEST_F(TextureFileTest, ColourKeysApplyToEveryPartAndComeBackAfterARestore) {
    const auto picture = tools::SamplePicture(4, 4);  // magenta at (0, 0)
    Write("k.png", tools::EncodePng(4, 4, picture));
    CTextureFile file;
    file.SetOwned(false);
    ASSERT_TRUE(file.Open("k.png"));
    // Looks the texture up anew on each call, because a restore or a reopen may put another
    // texture in the part.
    auto texel = [&] { return Word(Headless(file.Parts()[0].texture).Level(0)->Bytes(), 0); };
    // Zero means no key: the magenta texel keeps its colour.
    EXPECT_TRUE(file.SetColorKey(0));
    EXPECT_EQ(texel(), 0xFFFF00FFu);
    EXPECT_TRUE(file.SetColorKey(0xFFFF00FF));
    EXPECT_EQ(texel(), 0u);
    EXPECT_TRUE(InvalidateAllDrawObjects());
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_TRUE(RestoreAllDrawObjects());
    ASSERT_TRUE(file.IsLoaded());
    EXPECT_EQ(texel(), 0u);
    // Reopening after the file changed gives the new picture, keyed.
    Write("k.png", tools::EncodePng(2, 2, tools::SamplePicture(2, 2)));
    // The key belongs to the file object and not to the picture, so it is applied to the new 2 x 2
    // picture without being set again.
    EXPECT_TRUE(file.Reopen("k.png"));
    EXPECT_EQ(file.Width(), 2);
    EXPECT_EQ(texel(), 0u);
}

}  // namespace texture_file_tests
