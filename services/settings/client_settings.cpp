/*
 * Holds the one settings record of the process and fills it in layers: built-in defaults, then the
 * settings file, then range fixes. The file's bytes decide the reader, the ini form or the older
 * fixed byte layout, and an unreadable file leads to the default options instead. The path must be
 * set before InitClientSettings, which reads it. The older layout is decoded element by element,
 * its password field is unscrambled, and its texts are terminated before use.
 */
#include "services/settings/client_settings.h"

#include <cstring>

#include "services/settings/settings_keys.h"
#include "core/ui/ui_sprite.h"
#include "platform/os/file_system.h"
#include "platform/os/ini_document.h"

uint8_t PortalStartFlag = 0;
uint8_t WideScreenFlag = 0;
uint32_t ClientStateWord = 0;

namespace {

ClientSettings g_settings{};
std::string g_settingsPath;

constexpr size_t kPasswordBytes = sizeof(SettingsBlock::SavedPassword);

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Runs of the block's byte layout by element width: 4 (little-endian
// integers), 2 (UTF-16LE units) and 1 (bytes).
struct LayoutRun {
    uint16_t offset;
    uint16_t size;
    uint8_t unit;
};
// The runs are in ascending order and cover all 3296 bytes without a gap, so a changed field in
// SettingsBlock needs its run changed too. For example, MacroName1 is 17 two-byte units at offset
// 464, which gives {464, 34, 2}.
constexpr LayoutRun kBlockLayout[] = {
    {0, 20, 4},      {20, 388, 1},    {408, 52, 4},  {460, 4, 1},    {464, 34, 2},    {498, 2, 1},
    {500, 16, 4},    {516, 102, 2},   {618, 2, 1},   {620, 68, 4},   {688, 256, 1},   {944, 32, 4},
    {976, 2048, 2},  {3024, 272, 4},
};

// Copies the first n bytes of the file's block into the block, element by
// element in the host's byte order. An element the file ends inside stays zero.
void DecodeBlock(SettingsBlock& block, const uint8_t* bytes, size_t n) {
    uint8_t* out = reinterpret_cast<uint8_t*>(&block);
    for (const LayoutRun& run : kBlockLayout) {
        // An element is copied only when it lies whole inside both the run and the file. With 18
        // bytes, the integers at 0, 4, 8 and 12 are read; the one at 16 would need 20 bytes and is
        // left as the caller cleared it.
        for (size_t at = run.offset; at + run.unit <= size_t{run.offset} + run.size && at + run.unit <= n; at += run.unit) {
            if (run.unit == 4) {
                const uint32_t v = ReadLe32(bytes + at);
                std::memcpy(out + at, &v, 4);
            } else if (run.unit == 2) {
                const uint16_t v = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
                std::memcpy(out + at, &v, 2);
            } else {
                out[at] = bytes[at];
            }
        }
    }
}

// Every text of the record ends inside its field, whatever a file held.
void TerminateTexts(ClientSettings& s) {
    s.loginServerName[sizeof s.loginServerName - 1] = '\0';
    s.host[sizeof s.host - 1] = '\0';
    for (const SettingKey& k : GetSettingKeys()) {
        // The width counts units, not bytes, so width - 1 is the last unit for both text kinds.
        if (k.kind == SettingKind::Narrow) NarrowSettingField(s, k)[k.width - 1] = '\0';
        if (k.kind == SettingKind::Wide) WideSettingField(s, k)[k.width - 1] = u'\0';
    }
    s.block.SavedPassword[kPasswordBytes - 1] = '\0';
}

// A section that is there but holds no keys counts as absent, and the bytes then go to the older
// reader.
bool HasCheckSection(const platform::IniDocument& doc) { return !doc.KeyNames(u"CheckVYR").empty(); }

}  // namespace

ClientSettings& GetClientSettings() { return g_settings; }

void SetSettingsPath(const std::string& path) { g_settingsPath = path; }
const std::string& GetSettingsPath() { return g_settingsPath; }

void InitClientSettings(const std::u16string& accountId) {
    SettingsBlock& b = g_settings.block;
    // The two window masks gain bits and keep those already set, while the flag words below are
    // replaced outright.
    b.LogWinType |= 0x1FF;
    b.JobLogChatWinType |= 0x3F;
    b.SettingsFlags = kSettingsBGMOn | kSettingsSEOn;
    b.SettingsFlags2 = kSettings2VCOn;
    b.WinX = 1024;
    b.WinY = 768;
    b.FullX = 1024;
    b.FullY = 768;
    b.FullBPP = 16;
    b.BGMVol = 90;
    b.SEVol = 90;
    b.VCVol = 100;
    b.HPBarType = 1;
    b.MobHPBarType = 0;
    b.InactiveWinAlpha = 150;
    b.ActiveWinAlpha = 255;
    b.MiniMapAlpha = 255;
    MirrorWindowAlphaValues();
    b.AntiAlias = 0;
    b.OutlineType = 1;
    b.ShadowType = 2;
    b.TargetLock = 0;
    b.MyHPBar = b.MyMPBar = b.MySpBar = b.MyEpBar = 0;
    b.OptionValues[13] = b.OptionValues[14] = b.OptionValues[15] = 1;
    ClientStateWord = 2;
    PortalStartFlag = accountId.find(u"@QW") != std::u16string::npos ? 1 : 0;
    // Loading has to follow the defaults so that file values win, and clamping has to come last so
    // that it sees them. The older layout clears the block first, so the block defaults above do
    // not survive that path.
    LoadSettings();
    ClampSettings();
}

int LoadSettings() {
    std::string bytes;
    // Any status but Ok is treated alike, and the return value is 0 in both cases, so callers
    // cannot tell whether a file was read.
    if (platform::ReadWholeFile(g_settingsPath, bytes) != platform::ReadStatus::Ok) {
        LoadDefaultOptions();
        return 0;
    }
    LoadSettingsFromBytes(bytes);
    return 0;
}

void LoadSettingsFromBytes(std::string_view bytes) {
    platform::IniDocument doc = platform::IniDocument::FromBytes(bytes);
    if (HasCheckSection(doc)) {
        LoadSettingsIniDocument(doc);
        return;
    }
    LoadSettingsLegacy(bytes);
}

void LoadSettingsLegacy(std::string_view bytes) {
    ClientSettings& s = g_settings;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    // The offsets are 0 for the server name, 128 for the host, 256 for the port and 260 for the
    // block. A 200-byte file fills the name and 72 bytes of the host, and leaves the port as it
    // was.
    std::memcpy(s.loginServerName, p, n < 128 ? n : 128);
    if (n > 128) std::memcpy(s.host, p + 128, n - 128 < 128 ? n - 128 : 128);
    if (n >= 260) s.port = static_cast<int32_t>(ReadLe32(p + 256));
    // DecodeBlock skips what the file does not hold, so without this clear old values would remain
    // there.
    std::memset(&s.block, 0, sizeof s.block);
    if (n > 260) DecodeBlock(s.block, p + 260, n - 260);
    // Must run before TerminateTexts, since the pass changes all 64 bytes and would scramble a
    // terminator set earlier.
    ScrambleSettingsBlock(s.block.SavedPassword);
    TerminateTexts(s);
    // The skin the file names becomes the active one, as with the ini form;
    // the next save writes the active skin back.
    if (s.block.Skin[0] != '\0') SetUiSkinName(s.block.Skin);
}

// The key stream of the saved password field. It depends only on the byte
// position, so one pass scrambles and a second restores. The field stays
// readable to anyone holding the client: the older file format asks for
// this scrambling, not for protection.
namespace {
constexpr uint8_t kScrambleSeed = 0xA7;
constexpr int kScrambleShift = 1;
constexpr uint8_t kScrambleLowBits = 0x01;
constexpr size_t kScrambleSelectBit = 0x2;
uint8_t ScrambleMixByte(size_t position) { return static_cast<uint8_t>(position * 11 + 5); }
}  // namespace

void ScrambleSettingsBlock(char* field) {
    if (!field) return;
    uint8_t key = kScrambleSeed;
    for (size_t i = 0; i < kPasswordBytes; ++i) {
        field[i] = static_cast<char>(static_cast<uint8_t>(field[i]) ^ key);
        // Each key byte comes from the one before, shifted left with the low bit set. Positions
        // with bit 1 clear (0, 1, 4, 5 and so on) also mix in the position. The stream starts A7,
        // 4A, 85, 0B: A7 shifts to 4F, and XOR with 05 gives 4A.
        key = static_cast<uint8_t>(key << kScrambleShift) | kScrambleLowBits;
        if ((i & kScrambleSelectBit) == 0) key ^= ScrambleMixByte(i);
    }
}

void ClampSettings() {
    for (const SettingKey& k : GetSettingKeys()) {
        if (k.clamp == SettingClamp::None) continue;
        const int32_t v = ReadSettingField(g_settings, k);
        int32_t fixed = v;
        switch (k.clamp) {
            case SettingClamp::Range:
                // A value outside the range takes the key's own replacement, not the nearer bound.
                if (v < k.lo || v > k.hi) fixed = k.fix;
                break;
            case SettingClamp::NonNegative:
                if (v < 0) fixed = 0;
                break;
            case SettingClamp::ColourDepth:
                if (v != 16 && v != 32) fixed = 16;
                break;
            case SettingClamp::Modulo4:
                fixed = v % 4;
                break;
            case SettingClamp::NonZeroIsOne:
                // This case and the next differ for other values: 5 becomes 1 here but 0 under
                // OneOrZero.
                if (v != 0) fixed = 1;
                break;
            case SettingClamp::OneOrZero:
                if (v != 1) fixed = 0;
                break;
            case SettingClamp::None:
                break;
        }
        if (fixed != v) WriteSettingField(g_settings, k, fixed);
    }
    // Runs even when nothing was fixed, because loading may have changed the alpha values since
    // the last mirroring.
    MirrorWindowAlphaValues();
}

void UpdateWideScreenFlag(int32_t width, int32_t height) {
    // 0.5625 is 9/16, and the product is cut to a whole number. A width of 1366 gives 768, so
    // 1366x768 counts as wide; 1280x800 does not, as its limit is 720.
    WideScreenFlag = height <= static_cast<int32_t>(width * 0.5625) ? 1 : 0;
}
