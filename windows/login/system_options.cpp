/*
 * Drives the system options: constant tables describe the rows of the display, control, sound and
 * social tabs, and CSystemMng turns them into live rows holding a pending value and the last
 * applied one. Build scans skin folders, fills the choice lists, adds the rows and then loads the
 * current settings, in that order, because each step reads what the earlier ones left. Stepping a
 * choice or picking a preset alters pending values; ApplyChanges sends the differing rows through
 * ApplyOption, gathers the result bits, then changes the display mode or reloads the skin and
 * saves the settings. A row's position in its table is its identity throughout, so tables, presets
 * and fixed row numbers must change together.
 */
#include "windows/login/system_options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "services/device_formats.h"
#include "services/log/log_lines.h"
#include "services/desktop_view.h"
#include "session/game_session.h"
#include "session/sessions.h"
#include "media/bgm_requests.h"
#include "services/shell_requests.h"
#include "services/settings/client_settings.h"
#include "services/settings/settings_keys.h"
#include "media/sound_options.h"
#include "services/util/option_accessors.h"
#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "core/text/text_table.h"
#include "core/ui/render_device.h"
#include "core/ui/ui_sprite.h"
#include "field/camera.h"
#include "field/map_services.h"
#include "media/field_theater.h"
#include "media/theater_screen.h"
#include "media/voice_manager.h"
#include "platform/os/file_system.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tooltip.h"
#include "windows/login/loading_model.h"

namespace {

// How a row's value reaches its setting.
enum class Rule : uint8_t {
    // No setting behind the row: LoadValues leaves its initial value alone and ApplyOption returns
    // 0 without writing.
    None,
    Int,        // key = v when lo..hi
    IntAtLeast1,  // key: 0 becomes 1, 1..hi stored
    IntInverse,   // key = 1 - v
    Flag,       // the key's bit (or mask of an integer key) = v
    FlagInverse,  // the bit = 1 - v
    FullScreen, Resolution, Shadow, Outline, Skin, LogFont, Balloon, ToolTip, EmblemPair, HardwareCursor,
    TargetLock, SeOn, SeVol, BgmOn, BgmVol, VcOn, VcVol,
};

// One constant description of a row. AddTabRows makes one live row from each entry, in order, so
// index i in the table and index i in Rows(tab) are the same option; ApplyOption relies on that to
// find the rule for a changed row.
struct OptionRowDef {
    const char* label;  // null: blank row
    OptionRowKind kind;
    int32_t list;
    int32_t init;
    Rule rule;
    const char* key;
    int32_t lo, hi;
    uint32_t mask;  // Flag rules on an integer key
    bool tooltip;
};

// A heading. It differs from T below in the last field: headings get no tooltip key.
constexpr OptionRowDef H(const char* l) { return {l, OptionRowKind::Text, -1, -1, Rule::None, nullptr, 0, 0, 0, false}; }
// A spacer is a heading with a null label. AddTabRows tests for null before it looks up text, so
// the live row keeps an empty label.
constexpr OptionRowDef Blank() { return H(nullptr); }
constexpr OptionRowDef T(const char* l) { return {l, OptionRowKind::Text, -1, -1, Rule::None, nullptr, 0, 0, 0, true}; }
// A selector whose list position is stored as it is. The range lo..hi is tested when the value is
// applied, and a value outside it is dropped without a message.
constexpr OptionRowDef S(const char* l, int32_t list, int32_t init, const char* key, int32_t lo, int32_t hi) {
    return {l, OptionRowKind::Selector, list, init, Rule::Int, key, lo, hi, 0, true};
}
// A selector for a single bit. With mask 0 the key itself must name the bit; a nonzero mask picks
// a bit out of an integer key, as the "Emblem" row does with 0x1. With inverse set, position 0 of
// the list means the bit is set.
constexpr OptionRowDef SF(const char* l, int32_t list, int32_t init, const char* key, bool inverse = false,
                          uint32_t mask = 0) {
    return {l, OptionRowKind::Selector, list, init, inverse ? Rule::FlagInverse : Rule::Flag, key, 0, 1, mask, true};
}
// A selector with its own case in LoadValues and ApplyOption. Its lo and hi stay 0 because any
// range test is written in that case, and the key may be null when the case names its setting
// itself.
constexpr OptionRowDef SX(const char* l, int32_t list, int32_t init, Rule rule, const char* key = nullptr) {
    return {l, OptionRowKind::Selector, list, init, rule, key, 0, 0, 0, true};
}
// A two-way selector stored upside down: position 0 writes 1 and position 1 writes 0.
constexpr OptionRowDef SNeg(const char* l, const char* key) {
    return {l, OptionRowKind::Selector, 15, 0, Rule::IntInverse, key, 0, 1, 0, true};
}
// A slider. It has no choice list (-1), and its limits are copied to the live row as well as being
// used by the Int rules.
constexpr OptionRowDef D(const char* l, int32_t init, int32_t lo, int32_t hi, const char* key, Rule rule = Rule::Int) {
    return {l, OptionRowKind::Slider, -1, init, rule, key, lo, hi, 0, true};
}
// A button row carries no setting; ApplyOption does nothing for it.
constexpr OptionRowDef K(const char* l) { return {l, OptionRowKind::Button, -1, -1, Rule::None, nullptr, 0, 0, 0, true}; }

// Positions matter here. LoadValues, OnFullScreenSwitched and OnTabSelected use rows 1 (full
// screen), 2 (resolution) and 13 (skin) by number, and kQualityPresets addresses rows 5 to 53.
// Order matters too: row 1 is loaded and applied before row 2, which depends on it, and row 17
// ("Balloon") before row 18, whose rule tests that key.
const OptionRowDef kDisplayRows[] = {
    H("GAME_SYS_RENDER_TAG0"),
    SX("GAME_SYS_RENDER1_0", 2, 1, Rule::FullScreen),
    SX("GAME_SYS_RENDER1_1", 0, 0, Rule::Resolution),
    D("GAME_SYS_RENDER1_2", 20, 1, 255, "InactiveWinAlpha"),
    D("GAME_SYS_RENDER1_3", 20, 1, 255, "ActiveWinAlpha"),
    SX("GAME_SYS_RENDER1_4", 3, 2, Rule::Shadow, "ShadowType"),
    D("GAME_SYS_RENDER1_5", 30, 1, 50, "RenderRangeShadow", Rule::IntAtLeast1),
    D("GAME_SYS_RENDER1_6", 30, 1, 255, "RenderRangeMapObj", Rule::IntAtLeast1),
    D("GAME_SYS_RENDER1_7", 30, 1, 255, "RenderRangeChara", Rule::IntAtLeast1),
    S("GAME_SYS_RENDER1_8", 9, 0, "RenderLevel", 0, 2),
    D("GAME_SYS_RENDER1_9", 20, 1, 255, "MiniMapAlpha"),
    SX("GAME_SYS_RENDER1_10", 4, 0, Rule::Outline, "OutlineType"),
    S("GAME_SYS_RENDER1_11", 10, 0, "AntiAlias", 0, 2),
    SX("GAME_SYS_RENDER1_12", 17, 0, Rule::Skin, "Skin"),
    SX("GAME_SYS_RENDER3_1", 20, 0, Rule::LogFont, "LogFontSize"),
    Blank(),
    H("GAME_SYS_RENDER_TAG1"),
    S("GAME_SYS_RENDER2_0", 4, 0, "Balloon", 0, 1),
    SX("GAME_SYS_RENDER2_1", 11, 1, Rule::Balloon),
    SX("GAME_SYS_RENDER2_2", 4, 0, Rule::ToolTip, "ToolTip"),
    S("GAME_SYS_RENDER2_3", 8, 1, "NameType", 0, 2),
    S("GAME_SYS_RENDER2_4", 13, 0, "HPBarType", 0, 2),
    S("GAME_SYS_RENDER2_13", 31, 0, "MobHPBarType", 0, 2),
    S("GAME_SYS_RENDER2_9", 15, 0, "MyHPBar", 0, 1),
    S("GAME_SYS_RENDER2_10", 15, 0, "MyMPBar", 0, 1),
    S("GAME_SYS_RENDER2_11", 15, 0, "MySpBar", 0, 1),
    S("GAME_SYS_RENDER4_1", 15, 0, "MyEpBar", 0, 1),
    S("GAME_SYS_RENDER2_12", 18, 0, "BarPos", 0, 1),
    S("GAME_SYS_RENDER2_5", 8, 0, "GolemShopComment", 0, 2),
    S("GAME_SYS_RENDER2_6", 8, 0, "SignBoardComment", 0, 2),
    S("GAME_SYS_RENDER2_7", 27, 0, "ObjSignBoardComment", 0, 2),
    S("GAME_SYS_RENDER2_8", 8, 0, "PlayerBazzer", 0, 3),
    S("GAME_SYS_RENDER3_0", 19, 0, "GlmRenderType", 0, 4),
    SF("GAME_SYS_RENDER3_2", 4, 0, "Emblem", false, 0x1),
    S("GAME_SYS_RENDER3_4", 21, 0, "GrpName", 0, 3),
    SX("GAME_SYS_RENDER3_3", 22, 0, Rule::EmblemPair, "Emblem"),
    S("GAME_SYS_RENDER3_13", 30, 0, "CharaTitle", 0, 2),
    Blank(),
    H("GAME_SYS_RENDER_TAG3"),
    S("GAME_SYS_RENDER4_12", 30, 0, "PartnerTalkBlow", 0, 2),
    S("GAME_SYS_RENDER4_13", 30, 0, "PartnerTalkLog", 0, 2),
    S("GAME_SYS_RENDER4_16", 30, 0, "PartnerTrance", 0, 2),
    S("GAME_SYS_RENDER4_17", 15, 0, "PartnerTranceExp", 0, 1),
    Blank(),
    H("GAME_SYS_RENDER_TAG2"),
    S("GAME_SYS_RENDER3_6", 26, 0, "limit_fps_type", 0, 2),
    SF("GAME_SYS_RENDER3_7", 4, 0, "mipmap", true),
    SX("GAME_SYS_RENDER3_8", 4, 0, Rule::HardwareCursor),
    SF("GAME_SYS_RENDER3_9", 15, 0, "GardenRopeDisp"),
    SF("GAME_SYS_RENDER3_10", 4, 0, "ScrQuake"),
    SF("GAME_SYS_RENDER3_11", 4, 0, "WeaponEverVisible"),
    S("GAME_SYS_RENDER4_7", 4, 0, "SimpleModel", 0, 1),
    S("GAME_SYS_RENDER3_12", 4, 0, "TryBtn", 0, 1),
    SF("GAME_SYS_RENDER4_0", 4, 0, "ScrBump"),
    SF("GAME_SYS_RENDER4_2", 4, 1, "EventNavi"),
    S("GAME_SYS_RENDER4_3", 4, 0, "NpcGrp", 0, 1),
    S("GAME_SYS_RENDER4_4", 4, 0, "TalkWndFrame", 0, 1),
    S("GAME_SYS_RENDER4_6", 4, 0, "SimpleAiDraw", 0, 1),
    S("GAME_SYS_RENDER4_11", 4, 0, "LoadingModel", 0, 1),
    S("GAME_SYS_RENDER4_15", 4, 0, "BGLoading", 0, 1),
    S("GAME_SYS_RENDER4_18", 4, 0, "EmotionPreview", 0, 1),
};
// Stops the build when a row is added or removed, a reminder to renumber kQualityPresets and the
// fixed row numbers. Swapping two rows passes this check unnoticed.
static_assert(std::size(kDisplayRows) == 61);

// The two "CTRL" label families feed different tooltip groups (see SystemOptionTooltipKey).
// "PastCameraMode" is the one inverse flag here with a side effect: ApplyOption compares the key
// by name and makes the camera take its mode again.
const OptionRowDef kControlRows[] = {
    H("GAME_SYS_CONTROL_TAG0"),
    SX("GAME_SYS_CTRL_0", 5, 0, Rule::TargetLock, "TargetLock"),
    S("GAME_SYS_CTRL_1", 6, 0, "CameraType", 0, 1),
    SF("GAME_SYS_CTRL_2", 12, 0, "CameraResetType"),
    SF("GAME_SYS_CTRL2_4", 14, 0, "CamToChrFront"),
    SF("GAME_SYS_CTRL_11", 4, 0, "PastCameraMode", true),
    SF("GAME_SYS_CTRL_14", 4, 0, "EditCopy", true),
    SF("GAME_SYS_CTRL_15", 4, 0, "EditCut", true),
    Blank(),
    H("GAME_SYS_CONTROL_TAG1"),
    SF("GAME_SYS_CTRL_3", 4, 0, "WhisperWndOn", true),
    SF("GAME_SYS_CTRL_4", 4, 0, "WinSnap", true),
    K("GAME_SYS_CTRL_7"),
    S("GAME_SYS_CTRL_8", 23, 0, "ChrInfoOpPos", 0, 2),
    S("GAME_SYS_CTRL_9", 24, 0, "ChrInfoOpType", 0, 2),
    SF("GAME_SYS_CTRL2_0", 4, 0, "PartyMemberInfoWnd"),
    SF("GAME_SYS_CTRL2_1", 4, 0, "ChatroomWndAuto"),
    S("GAME_SYS_CTRL2_2", 4, 0, "ContinueWnd", 0, 1),
    Blank(),
    H("GAME_SYS_CONTROL_TAG2"),
    SF("GAME_SYS_CTRL_5", 4, 0, "AutoMoveOff"),
    S("GAME_SYS_CTRL_6", 16, 0, "MouseSnapType", 0, 2),
    S("GAME_SYS_CTRL_10", 4, 0, "HybridType", 0, 2),
    SF("GAME_SYS_CTRL_12", 4, 0, "ItemThrow"),
    S("GAME_SYS_CTRL_16", 4, 0, "TransInfo", 0, 2),
    Blank(),
    H("GAME_SYS_CONTROL_TAG3"),
    SF("GAME_SYS_CTRL2_3", 4, 0, "JobChatLogEnable"),
    S("GAME_SYS_CTRL_13", 4, 0, "AAATalk", 0, 1),
    S("GAME_SYS_CTRL_17", 29, 0, "AAATalkAlwaysNew", 0, 1),
    S("GAME_SYS_CTRL_18", 29, 0, "AAATalkAutoPop", 0, 1),
};
static_assert(std::size(kControlRows) == 31);

// Each switch is followed by its volume. The switch rules name their keys in code, and the volume
// rules work on the settings block directly, so the keys given on the sliders are not used for
// reading or writing. The sliders run from 1 to 100, while ApplyOption also accepts 0.
const OptionRowDef kSoundRows[] = {
    SX("GAME_SYS_SND_0", 4, 0, Rule::SeOn),
    D("GAME_SYS_SND_2", 50, 1, 100, "SEVol", Rule::SeVol),
    SX("GAME_SYS_SND_1", 4, 0, Rule::BgmOn),
    D("GAME_SYS_SND_3", 50, 1, 100, "BGMVol", Rule::BgmVol),
    SX("GAME_SYS_SND_4", 4, 0, Rule::VcOn),
    D("GAME_SYS_SND_5", 50, 1, 100, "VCVol", Rule::VcVol),
};

// The third row is plain text with a tooltip. The rows after it store 1 for list position 0,
// through SNeg.
const OptionRowDef kSocialRows[] = {
    S("GAME_SYS_SNS_0", 4, 0, "SNS", 0, 1),
    S("GAME_SYS_SNS_1", 4, 0, "SNSWarning", 0, 1),
    T("GAME_SYS_SNS_2"),
    SNeg("GAME_SYS_SNS_3", "SNSHideMy"),
    SNeg("GAME_SYS_SNS_4", "SNSHideChat"),
    SNeg("GAME_SYS_SNS_5", "SNSHideRoten"),
    SNeg("GAME_SYS_SNS_6", "SNSHideGShop"),
    SNeg("GAME_SYS_SNS_7", "SNSHideKanban"),
    SNeg("GAME_SYS_SNS_8", "SNSHideRing"),
    SNeg("GAME_SYS_SNS_9", "SNSHideWindow"),
};

// Every number other than 0, 1 and 2 gets the social rows, so a further tab needs its own case
// here or it would show and write the social settings.
std::span<const OptionRowDef> TabDefs(int32_t tab) {
    switch (tab) {
        case 0: return kDisplayRows;
        case 1: return kControlRows;
        case 2: return kSoundRows;
        default: return kSocialRows;
    }
}

// Fixed item counts of the choice lists (lists 0, 1 and 17 are built at run
// time, 25 has none).
constexpr int32_t kChoiceCounts[kSystemChoiceLists] = {
    0, 0, 2, 3, 2, 3, 2, 1, 3, 3, 3, 3, 2, 3, 2, 2, 3, 0, 2, 4, 3, 3, 3, 2, 2, 0, 3, 3, 2, 2, 3, 3};

// One display row and the value it takes under preset 0, 1 and 2.
struct QualityPresetRow {
    int32_t row;
    int32_t values[3];
};
// The first number in each entry is an index into kDisplayRows. The values are list positions or
// slider values, not stored settings: row 11 (outline) has 1, 0, 0, and ApplyOption turns position
// 0 into outline mode 2 and a stored 1.
constexpr QualityPresetRow kQualityPresets[] = {
    {5, {0, 1, 2}},   {6, {1, 20, 50}},  {7, {13, 120, 255}}, {8, {13, 120, 255}}, {9, {1, 0, 0}},
    {11, {1, 0, 0}},  {12, {0, 1, 2}},   {28, {1, 1, 0}},     {29, {1, 1, 0}},     {30, {1, 1, 0}},
    {31, {1, 1, 0}},  {32, {1, 0, 0}},   {53, {1, 0, 0}},
};

// --- the settings by key -------------------------------------------------

int32_t ReadSetting(const char* name) {
    // An unknown name and the Narrow and Wide kinds both read as 0, so a misspelt key in a row
    // table shows up as a row stuck at one value, not as an error.
    const SettingKey* key = FindSettingKeyByName(name);
    if (key == nullptr || key->kind == SettingKind::Narrow || key->kind == SettingKind::Wide) return 0;
    const int32_t field = ReadSettingField(GetClientSettings(), *key);
    // A Bit key shares its field with other bits, so the mask is tested and the result brought
    // down to 0 or 1, which serves directly as a list position.
    if (key->kind == SettingKind::Bit) return (static_cast<uint32_t>(field) & key->mask) != 0 ? 1 : 0;
    return field;
}

void WriteSetting(const char* name, int32_t value) {
    // The same keys that read as 0 are ignored here: nothing is written and the caller is not
    // told.
    const SettingKey* key = FindSettingKeyByName(name);
    if (key == nullptr || key->kind == SettingKind::Narrow || key->kind == SettingKind::Wide) return;
    if (key->kind == SettingKind::Bit) {
        // Reads the whole field, changes the one bit and writes it back, so that neighbouring bits
        // survive. With mask 0x4 and a field of 0x13, value 1 gives 0x17 and value 0 gives 0x13
        // again.
        uint32_t word = static_cast<uint32_t>(ReadSettingField(GetClientSettings(), *key));
        word = value != 0 ? (word | key->mask) : (word & ~key->mask);
        WriteSettingField(GetClientSettings(), *key, static_cast<int32_t>(word));
        return;
    }
    WriteSettingField(GetClientSettings(), *key, value);
}

// A flag row's bit: the key's own bit, or a mask of an integer key.
int32_t ReadFlag(const OptionRowDef& d) {
    // Without a row mask the key's own kind decides how the value is read.
    if (d.mask == 0) return ReadSetting(d.key);
    return (static_cast<uint32_t>(ReadSetting(d.key)) & d.mask) != 0 ? 1 : 0;
}

void WriteFlag(const OptionRowDef& d, int32_t on) {
    if (d.mask == 0) {
        WriteSetting(d.key, on);
        return;
    }
    // Other rows can own bits of the same integer: "Emblem" holds 0x1 for one row and 0x2 and 0x8
    // for the EmblemPair row. Turning 0x1 on in 0xA must therefore give 0xB, not 0x1.
    uint32_t word = static_cast<uint32_t>(ReadSetting(d.key));
    word = on != 0 ? (word | d.mask) : (word & ~d.mask);
    WriteSetting(d.key, static_cast<int32_t>(word));
}

// The block itself, not a copy: assignments through it change the client settings at once, before
// ApplyChanges saves them.
SettingsBlock& Block() { return GetClientSettings().block; }

// Can be null, so each use tests it first; without a manager the shadow row falls back to the
// saved setting and the outline row to its initial value.
CCharaMngForCli* CharaMng() { return CCharaMngForCli::Get(); }

// Indexed by the list position of the balloon row, so the order must match the values 0, 1 and 2
// that LoadValues derives from the same bits.
constexpr uint32_t kBalloonBits[3] = {kSettingsBalloonShort, kSettingsBalloonNormal, kSettingsBalloonLong};
constexpr uint32_t kClientStateInMap = 0x4;
constexpr int32_t kTheaterMapKind = 5;
// Below this desktop width a windowed client sets its size a second time.
constexpr int32_t kNarrowDesktopWidth = 1024;

// The camera applies its current mode again (the past-camera setting changed).
void RefreshCameraMode() {
    CCamera& camera = GetMainCamera();
    camera.SetMode(camera.GetMode());
}

// Each byte becomes one UTF-16 unit with no decoding, which suits ASCII text.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Fills a label format from the text table through snprintf, which needs narrow text; characters
// outside ASCII become '?', and an empty format gives way to the fallback. The format may ask for
// at most three int values; unused ones are ignored, so the window-size label passes 0 for c.
// "%dx%d %dbit" with 1024, 768 and 32 gives "1024x768 32bit". Results are cut at 127 characters.
std::u16string FormatLabel(const std::u16string& format, const char* fallback, int32_t a, int32_t b, int32_t c) {
    std::string narrow;
    for (char16_t ch : format) narrow.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    if (narrow.empty()) narrow = fallback;
    char out[128];
    std::snprintf(out, sizeof out, narrow.c_str(), a, b, c);
    return Widen(out);
}

constexpr uint32_t kFormatA2B10G10R10 = 31;

// Counts storage bits, so the unused bit of X1R5G5B5 and the alpha bits are included. Any other
// format gives 0, which then appears in the mode's label and goes into FullBPP if that mode is
// chosen.
int32_t BitsPerPixel(platform::gfx::Format format) {
    switch (static_cast<uint32_t>(format)) {
        case platform::gfx::D3DFMT_R5G6B5:
        case platform::gfx::D3DFMT_X1R5G5B5:
        case platform::gfx::D3DFMT_A1R5G5B5: return 16;
        case platform::gfx::D3DFMT_X8R8G8B8:
        case platform::gfx::D3DFMT_A8R8G8B8:
        case kFormatA2B10G10R10: return 32;
        default: return 0;
    }
}

}  // namespace

// Exact, case-sensitive search from the start of the key table; null for a null or unknown name.
// The entry belongs to the table, so callers must not free it.
const SettingKey* FindSettingKeyByName(const char* name) {
    if (name == nullptr) return nullptr;
    for (const SettingKey& key : GetSettingKeys()) {
        if (std::strcmp(key.key, name) == 0) return &key;
    }
    return nullptr;
}

// Derives the tooltip's text key from a row's label key, or returns an empty string when no
// pattern fits. Each pattern ends in an extra %c: sscanf must stop before it, so a match count
// equal to the numbers alone proves that nothing follows them. "GAME_SYS_CTRL2_4" gives
// "GAME_SYS_TIP_O_1_4".
std::string SystemOptionTooltipKey(const std::string& labelKey) {
    int a = 0;
    int b = 0;
    char tail = 0;
    auto matches = [&](const char* format, int fields) {
        return std::sscanf(labelKey.c_str(), format, &a, &b, &tail) == fields;
    };
    // Render labels count their groups from 1 and tooltips from 0, hence a - 1:
    // "GAME_SYS_RENDER1_10" becomes "GAME_SYS_TIP_D_0_10". A heading such as
    // "GAME_SYS_RENDER_TAG0" has no digit after RENDER and does not match.
    if (std::sscanf(labelKey.c_str(), "GAME_SYS_RENDER%d_%d%c", &a, &b, &tail) == 2) {
        return "GAME_SYS_TIP_D_" + std::to_string(a - 1) + "_" + std::to_string(b);
    }
    if (matches("GAME_SYS_CTRL_%d%c", 1)) return "GAME_SYS_TIP_O_0_" + std::to_string(a);
    if (matches("GAME_SYS_CTRL2_%d%c", 1)) return "GAME_SYS_TIP_O_1_" + std::to_string(a);
    if (matches("GAME_SYS_SND_%d%c", 1)) return "GAME_SYS_TIP_S_0_" + std::to_string(a);
    if (matches("GAME_SYS_SNS_%d%c", 1)) return "GAME_SYS_TIP_SNS_0_" + std::to_string(a);
    return {};
}

// The one shared manager, constructed on the first call.
CSystemMng& GetSystemMng() {
    static CSystemMng mng;
    return mng;
}

// Gives as much as the adapter list allows: nothing filled in when the adapter index is out of
// range, and the desktop size without modes when the device index is. An empty mode list leads to
// empty resolution lists, which StepChoice leaves alone.
DisplayModeSource CurrentDisplayModes() {
    DisplayModeSource source;
    const std::vector<AdapterInfo>& adapters = GetDisplayAdapters();
    const uint32_t current = GetDisplayAdapterIndex();
    if (current >= adapters.size()) return source;
    const AdapterInfo& adapter = adapters[current];
    source.desktopWidth = static_cast<int32_t>(adapter.desktopMode.width);
    source.desktopHeight = static_cast<int32_t>(adapter.desktopMode.height);
    if (adapter.currentDevice >= adapter.devices.size()) return source;
    for (const ModeInfo& mode : adapter.devices[adapter.currentDevice].modes) {
        source.modes.push_back({static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height),
                                BitsPerPixel(mode.format)});
    }
    return source;
}

// Needed before the rows are added again, because AddTabRows appends: old rows left in place would
// break the match between row and table positions. The skin folders are emptied by ScanSkinFolders
// instead.
void CSystemMng::Clear() {
    for (OptionChoiceList& list : lists_) {
        list.count = 0;
        list.labels.clear();
    }
    for (std::vector<SystemOptionRow>& rows : tabRows_) rows.clear();
    fullScreenModes_.clear();
    windowSizes_.clear();
    currentTab = 0;
}

void CSystemMng::Build(const DisplayModeSource& display) {
    Clear();
    // Comes before the choice lists because the skin list takes its labels from the folders found
    // here.
    ScanSkinFolders();
    BuildChoiceLists(display);
    for (int32_t tab = 0; tab < kSystemOptionTabs; ++tab) AddTabRows(tab);
    // Must be last: finding the current resolution and skin searches the mode lists and folders,
    // and the results go into the rows just added.
    LoadValues();
}

// Each directory except "npcgrp" counts as a skin. The set is emptied first, so when the folder
// cannot be listed the default skin is the one choice left.
void CSystemMng::ScanSkinFolders() {
    skinFolders_.clear();
    const std::string folder = GetBaseDirectory() + "/data/sprite/interface/UI";
    const auto entries = platform::ListDirectory(folder);
    if (!entries) return;
    for (const platform::DirectoryEntry& entry : *entries) {
        if (entry.isDirectory && entry.name != "npcgrp") skinFolders_.insert(entry.name);
    }
}

// Code 1 fills lists 0 and 1 together. The clearing at the top of the loop does not harm list 0,
// since its turn comes before code 1. Other lists take their labels from keys built of list and
// position, such as GAME_SYS_TYPE_2_0.
void CSystemMng::BuildChoiceLists(const DisplayModeSource& display) {
    for (int32_t code = 0; code < kSystemChoiceLists; ++code) {
        OptionChoiceList& list = lists_[static_cast<size_t>(code)];
        list.labels.clear();
        if (code == 1) {
            BuildDisplayModeLists(display);
        } else if (code == 17) {
            BuildSkinList();
        } else if (code != 0) {
            list.count = kChoiceCounts[code];
            for (int32_t i = 0; i < list.count; ++i) list.labels.push_back(LookupTextF("GAME_SYS_TYPE_%d_%d", code, i));
        }
    }
}

// Builds the full-screen list from every mode, and the window list from modes that fit the
// desktop, one per size. On a 1920x1080 desktop, 1024x768 at 16 and at 32 bits plus 2560x1440 give
// three full-screen entries and one window entry. Labels and mode entries are pushed in pairs, so
// a row's value indexes both.
void CSystemMng::BuildDisplayModeLists(const DisplayModeSource& display) {
    fullScreenModes_.clear();
    windowSizes_.clear();
    OptionChoiceList& full = lists_[0];
    OptionChoiceList& windowed = lists_[1];
    full = {};
    windowed = {};
    const std::u16string formatA = LookupTextF("GAME_SYS_TYPE_1_0");
    const std::u16string formatB = LookupTextF("GAME_SYS_TYPE_1_1");
    std::set<std::pair<int32_t, int32_t>> sizes;
    for (const DisplayModeSource::Mode& mode : display.modes) {
        DisplayModeEntry entry{FormatLabel(formatA, "%dx%d %dbit", mode.width, mode.height, mode.bpp), mode.width,
                               mode.height, mode.bpp};
        full.labels.push_back(entry.label);
        fullScreenModes_.push_back(entry);
        // The size test comes first, so a mode larger than the desktop is not entered in the set.
        // The insert then reports whether this size is new, whatever its colour depth.
        if (mode.width <= display.desktopWidth && mode.height <= display.desktopHeight &&
            sizes.insert({mode.width, mode.height}).second) {
            entry.label = FormatLabel(formatB, "%dx%d", mode.width, mode.height, 0);
            windowed.labels.push_back(entry.label);
            windowSizes_.push_back(entry);
        }
    }
    full.count = static_cast<int32_t>(full.labels.size());
    windowed.count = static_cast<int32_t>(windowed.labels.size());
}

// The default skin takes position 0, so folder k stands at position k + 1; LoadValues adds that 1
// and ApplyOption takes it off again. The cut to 261 characters affects the label, not the folder
// name used for loading.
void CSystemMng::BuildSkinList() {
    OptionChoiceList& list = lists_[17];
    list.labels.clear();
    list.labels.push_back(u"Default Skin");
    for (const std::string& name : skinFolders_) list.labels.push_back(Widen(name.substr(0, 261)));
    list.count = static_cast<int32_t>(list.labels.size());
}

// Appends one live row for each table entry, spacers included, to keep the positions equal. Value
// and applied start out the same, so a row without a setting does not count as changed.
void CSystemMng::AddTabRows(int32_t tab) {
    std::vector<SystemOptionRow>& rows = Rows(tab);
    for (const OptionRowDef& d : TabDefs(tab)) {
        SystemOptionRow row;
        if (d.label != nullptr) row.label = LookupTextF("%s", d.label).substr(0, 63);
        row.kind = d.kind;
        row.list = d.list;
        row.value = row.applied = d.init;
        if (d.tooltip && d.label != nullptr) row.tooltipKey = SystemOptionTooltipKey(d.label);
        row.lo = d.lo;
        row.hi = d.hi;
        rows.push_back(row);
    }
}

// Reads the present state into every row that has a rule. Some rules ask the running client (full
// screen, shadow, outline, skin, cursor) instead of the saved setting, so the row shows what is in
// effect.
void CSystemMng::LoadValues() {
    for (int32_t tab = 0; tab < kSystemOptionTabs; ++tab) {
        const std::span<const OptionRowDef> defs = TabDefs(tab);
        std::vector<SystemOptionRow>& rows = Rows(tab);
        for (size_t i = 0; i < defs.size() && i < rows.size(); ++i) {
            const OptionRowDef& d = defs[i];
            SystemOptionRow& row = rows[i];
            int32_t v = row.value;
            switch (d.rule) {
                // Leaves the switch and goes on to the next row, so the initial value stays.
                case Rule::None: continue;
                case Rule::Int:
                case Rule::IntAtLeast1: v = ReadSetting(d.key); break;
                case Rule::IntInverse: v = 1 - ReadSetting(d.key); break;
                case Rule::Flag: v = ReadFlag(d); break;
                case Rule::FlagInverse: v = 1 - ReadFlag(d); break;
                case Rule::FullScreen:
                    v = IsScreenFullScreen() ? 1 : 0;
                    // The resolution row switches between the full-screen list (0) and the window
                    // list (1) here, before its own turn comes.
                    Rows(0)[2].list = v == 1 ? 0 : 1;
                    break;
                // Looks for the saved size in the list that matches row 1, which has just been
                // loaded. Colour depth counts in full screen and not in a window. The first match
                // wins, and without one the row keeps its initial position 0.
                case Rule::Resolution: {
                    const bool fullScreen = Rows(0)[1].value == 1;
                    const std::vector<DisplayModeEntry>& modes = fullScreen ? fullScreenModes_ : windowSizes_;
                    for (size_t k = 0; k < modes.size(); ++k) {
                        const DisplayModeEntry& m = modes[k];
                        const bool same = fullScreen ? (m.width == Block().FullX && m.height == Block().FullY &&
                                                         m.bpp == Block().FullBPP)
                                                     : (m.width == Block().WinX && m.height == Block().WinY);
                        if (same) {
                            v = static_cast<int32_t>(k);
                            break;
                        }
                    }
                    break;
                }
                case Rule::Shadow: v = CharaMng() != nullptr ? CharaMng()->GetShadowType() : ReadSetting(d.key); break;
                case Rule::Outline: {
                    const int32_t mode = CharaMng() != nullptr ? CharaMng()->GetOutlineMode() : 0;
                    // Outline mode 1 is list position 1 and mode 2 is position 0; any other mode,
                    // or no character manager, gives the initial value. ApplyOption makes the same
                    // swap in reverse.
                    v = mode == 1 ? 1 : mode == 2 ? 0 : d.init;
                    break;
                }
                case Rule::Skin: {
                    const std::string active = GetUiSkinName();
                    const auto it = skinFolders_.find(active);
                    // No active skin, or one whose folder is gone, shows as the default at
                    // position 0.
                    v = active.empty() || it == skinFolders_.end()
                            ? 0
                            : 1 + static_cast<int32_t>(std::distance(skinFolders_.begin(), it));
                    break;
                }
                case Rule::LogFont: v = ReadSetting(d.key); break;
                case Rule::Balloon: {
                    const uint32_t flags = Block().SettingsFlags;
                    // Should several bits be set, the longest balloon wins; with none set the row
                    // takes its initial value, 1.
                    v = (flags & kSettingsBalloonLong) ? 2 : (flags & kSettingsBalloonNormal) ? 1
                        : (flags & kSettingsBalloonShort)                                     ? 0
                                                                                              : d.init;
                    break;
                }
                case Rule::ToolTip: v = ReadSetting(d.key); break;
                case Rule::EmblemPair: {
                    const uint32_t emblem = static_cast<uint32_t>(Block().Emblem);
                    // Bit 0x2 decides first: clear means position 0 whatever 0x8 holds. With 0x2
                    // set, 0x8 separates position 1 from 2, so 0xA reads as 1 and 0x2 as 2.
                    v = (emblem & 0x2) == 0 ? 0 : (emblem & 0x8) != 0 ? 1 : 2;
                    break;
                }
                case Rule::HardwareCursor: v = IsHardwareCursor() ? 1 : 0; break;
                case Rule::TargetLock:
                    // An out-of-range saved value is put right in the settings too, so the list
                    // position and the stored number agree.
                    if (Block().TargetLock < 0 || Block().TargetLock > 2) Block().TargetLock = 0;
                    v = Block().TargetLock;
                    break;
                // The sound switches store 1 for on, while position 0 of their list is on, hence
                // the subtraction here and in ApplyOption.
                case Rule::SeOn: v = 1 - ReadSetting("SEOn"); break;
                case Rule::BgmOn: v = 1 - ReadSetting("BGMOn"); break;
                case Rule::VcOn: v = 1 - ReadSetting("VCOn"); break;
                case Rule::SeVol:
                    // A stored 0 means no volume has been saved, so the running volume is shown.
                    // It is a fraction, scaled to percent, and the 0.5 rounds it: 0.73 becomes 73.
                    // The voice volume below is used without scaling.
                    v = Block().SEVol != 0 ? Block().SEVol : static_cast<int32_t>(GetSoundEffectVolume() * 100.0f + 0.5f);
                    break;
                case Rule::BgmVol:
                    v = Block().BGMVol != 0 ? Block().BGMVol : static_cast<int32_t>(GetBgmVolume() * 100.0f + 0.5f);
                    break;
                case Rule::VcVol: v = Block().VCVol != 0 ? Block().VCVol : GetVoiceVolume(); break;
            }
            // Making both equal means that ApplyChanges finds nothing to do until the user alters
            // the row.
            row.value = row.applied = v;
        }
    }
}

// Writes one row's value to its setting, and to the running client where the rule needs it. The
// result tells ApplyChanges what is left to do once for all rows: a display change, a skin reload,
// or 0. A row index outside the table does nothing.
int32_t CSystemMng::ApplyOption(int32_t tab, int32_t rowIndex, int32_t v) {
    const std::span<const OptionRowDef> defs = TabDefs(tab);
    if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= defs.size()) return 0;
    const OptionRowDef& d = defs[static_cast<size_t>(rowIndex)];
    switch (d.rule) {
        case Rule::None: return 0;
        case Rule::Int:
            if (v >= d.lo && v <= d.hi) WriteSetting(d.key, v);
            return 0;
        case Rule::IntAtLeast1:
            // The lower limit is fixed at 1 here and the table's lo is not consulted.
            if (v == 0) v = 1;
            if (v >= 1 && v <= d.hi) WriteSetting(d.key, v);
            return 0;
        case Rule::IntInverse: WriteSetting(d.key, 1 - v); return 0;
        case Rule::Flag: WriteFlag(d, v != 0 ? 1 : 0); return 0;
        case Rule::FlagInverse:
            WriteFlag(d, v != 0 ? 0 : 1);
            if (std::strcmp(d.key, "PastCameraMode") == 0) RefreshCameraMode();
            return 0;
        // Reports a change only if the request differs from the screen's actual state. The new
        // setting is written at once because the resolution row, applied next, reads it to choose
        // between the two mode lists.
        case Rule::FullScreen: {
            const bool fullScreen = IsScreenFullScreen();
            if (v == 1 && !fullScreen) {
                WriteSetting("FullScreenOn", 1);
                return kOptionDisplayChange;
            }
            if (v == 0 && fullScreen) {
                WriteSetting("FullScreenOn", 0);
                return kOptionDisplayChange;
            }
            return 0;
        }
        case Rule::Resolution: {
            // While this state bit is set the size stays as it is, and the row's new value is not
            // stored.
            if ((ClientStateWord & kClientStateInMap) != 0) return 0;
            if (ReadSetting("FullScreenOn") != 0) {
                if (v < 0 || static_cast<size_t>(v) >= fullScreenModes_.size()) return 0;
                const DisplayModeEntry& m = fullScreenModes_[static_cast<size_t>(v)];
                // Choosing the size already in use must not cause a needless mode change.
                if (m.width == Block().FullX && m.height == Block().FullY && m.bpp == Block().FullBPP) return 0;
                Block().FullX = m.width;
                Block().FullY = m.height;
                Block().FullBPP = m.bpp;
                return kOptionDisplayChange;
            }
            if (v < 0 || static_cast<size_t>(v) >= windowSizes_.size()) return 0;
            const DisplayModeEntry& m = windowSizes_[static_cast<size_t>(v)];
            if (m.width == Block().WinX && m.height == Block().WinY) return 0;
            Block().WinX = m.width;
            Block().WinY = m.height;
            return kOptionDisplayChange;
        }
        case Rule::Shadow:
            if (v >= 0 && v <= 2) {
                WriteSetting(d.key, v);
                if (CharaMng() != nullptr) CharaMng()->SetShadowType(v);
            }
            return 0;
        case Rule::Outline:
            // Position 0 is outline mode 2 stored as 1; position 1 is mode 1 stored as 0. The
            // setting is written even when there is no manager to tell.
            if (CharaMng() != nullptr) CharaMng()->SetOutlineMode(v == 0 ? 2 : 1);
            WriteSetting(d.key, v == 0 ? 1 : 0);
            return 0;
        case Rule::Skin: {
            std::string name;
            if (v == 0) {
                Block().Skin[0] = '\0';
                SetUiSkinName("");
            } else if (GetSkinName(v - 1, name)) {
                // The name may be cut to fit the settings field. The interface is then given the
                // stored copy, so that the skin in use and the saved name are the same text.
                CopyNarrowCut(Block().Skin, sizeof Block().Skin, name);
                SetUiSkinName(Block().Skin);
            }
            return kOptionSkinReload;
        }
        case Rule::LogFont:
            if (v >= 0 && v <= 3) {
                WriteSetting(d.key, v);
                RunWindowAction("RefreshLogFontSize");
            }
            return 0;
        case Rule::Balloon:
            // The length choice counts only while the "Balloon" setting is 0. All three bits are
            // cleared before one is set, which keeps them exclusive.
            if (ReadSetting("Balloon") == 0 && v >= 0 && v <= 2) {
                Block().SettingsFlags = (Block().SettingsFlags & ~(kSettingsBalloonShort | kSettingsBalloonNormal |
                                                                  kSettingsBalloonLong)) |
                                        kBalloonBits[v];
            }
            return 0;
        case Rule::ToolTip:
            WriteSetting(d.key, v != 0 ? 1 : 0);
            // The desktop's tips follow at once: on while the flag is clear.
            if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
                desktop->ToolTip()->SetEnabled(v != 0 ? 0 : 1);
            }
            return 0;
        case Rule::EmblemPair: {
            uint32_t emblem = static_cast<uint32_t>(Block().Emblem);
            // Each choice touches 0x2 and 0x8 and leaves the rest alone. From 0x3, position 0
            // gives 0x9, position 1 gives 0xB and position 2 gives 0x3.
            if (v == 0) emblem = (emblem | 0x8) & ~0x2u;
            if (v == 1) emblem |= 0xA;
            if (v == 2) emblem = (emblem | 0x2) & ~0x8u;
            Block().Emblem = static_cast<int32_t>(emblem);
            return 0;
        }
        case Rule::HardwareCursor:
            SetHardwareCursor(v != 0);
            return 0;
        case Rule::TargetLock:
            if (v >= 0 && v <= 2) Block().TargetLock = v;
            return 0;
        case Rule::SeOn: WriteSetting("SEOn", 1 - v); return 0;
        case Rule::BgmOn:
            WriteSetting("BGMOn", v == 0 ? 1 : 0);
            if (v == 0) {
                RestartBgm();
            } else {
                StopStreamedMusic();
            }
            return 0;
        case Rule::VcOn:
            // Voices are silent while they are off, and heard again when they
            // are switched back on.
            WriteSetting("VCOn", 1 - v);
            GetVoiceManager().SetMute(v != 0 ? 1 : 0);
            return 0;
        case Rule::SeVol:
            if (v >= 0 && v <= 100) {
                Block().SEVol = v;
                SetSoundEffectVolume(v);
            }
            return 0;
        case Rule::BgmVol:
            if (v >= 0 && v <= 100) {
                Block().BGMVol = v;
                SetOptionBgmVolume(v);
            }
            return 0;
        case Rule::VcVol:
            if (v >= 0 && v <= 100) {
                Block().VCVol = v;
                SetVoiceVolume(v);
            }
            return 0;
    }
    return 0;
}

// Applies the changed rows and then does the shared work once, however many rows asked for it. A
// call without changes still runs the later steps, among them the model reload and the save.
void CSystemMng::ApplyChanges() {
    SettingsBlock& b = Block();
    // Taken before any row is applied, because the resolution rule overwrites these fields
    // directly. If the display refuses the new mode, restore puts back these five values and no
    // other setting.
    const int32_t saved[5] = {b.WinX, b.WinY, b.FullX, b.FullY, b.FullBPP};
    const auto restore = [&b, &saved] {
        b.WinX = saved[0];
        b.WinY = saved[1];
        b.FullX = saved[2];
        b.FullY = saved[3];
        b.FullBPP = saved[4];
    };
    int32_t mask = 0;
    for (int32_t tab = 0; tab < kSystemOptionTabs; ++tab) {
        std::vector<SystemOptionRow>& rows = Rows(tab);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].value == rows[i].applied) continue;
            mask |= ApplyOption(tab, static_cast<int32_t>(i), rows[i].value);
            // Marks the row as done whatever ApplyOption returned, so the same value is not sent
            // again on the next call.
            rows[i].applied = rows[i].value;
        }
    }
    MirrorWindowAlphaValues();
    RunWindowAction("ApplyTalkFrameStyle");
    const bool fullScreen = ReadSetting("FullScreenOn") != 0;
    // In a theatre map the display mode is not changed in this chain: the old sizes return and the
    // log says why.
    if (GetMapKind(GetCurrentMapId()) == kTheaterMapKind) {
        restore();
        AddLogMessage(0, LookupTextF("GAME_SYS_CANT_MODIFY_RESOLVE_IN_THEATER").c_str());
    } else if ((mask & kOptionDisplayChange) != 0) {
        const int32_t width = fullScreen ? b.FullX : b.WinX;
        const int32_t height = fullScreen ? b.FullY : b.WinY;
        UpdateWideScreenFlag(width, height);
        // A window passes -1 in place of a colour depth. A negative result means the change did
        // not take, so the old sizes must return before the settings are saved.
        if (ChangeDisplayMode(fullScreen, width, height, fullScreen ? b.FullBPP : -1) < 0) restore();
    }
    // A window on a desktop narrower than 1024 pixels takes its size once more.
    if (!fullScreen && (mask & kOptionDisplayChange) != 0 && GetDesktopRect().Width() < kNarrowDesktopWidth &&
        ChangeDisplayMode(false, b.WinX, b.WinY, -1) < 0)
        restore();
    if ((mask & kOptionSkinReload) != 0) ReloadInterfaceSkin();
    if (ReadSetting("SNS") != 0) {
        RunWindowAction("ClosePostIconWnd");
    } else if (GetGameLoginState() == kSessionLoggedIn) {
        RunWindowAction("OpenPostIconWnd");
    }
    // Runs after the row loop, so shadow and outline changes are already with the manager.
    if (CharaMng() != nullptr) CharaMng()->ReloadModels(3);
    GetLoadingModel().ChooseLoadingScene(-1);
    // Comes last so that the file receives the sizes left after any restore.
    SaveSettingsIni();
}

// The theatre screen takes the volume as GetBgmVolume reports it, not the percentage, so the new
// value has to be set before it is read back.
void SetOptionBgmVolume(int32_t percent) {
    SetBgmVolume(percent);
    if (CTheaterScreen* theater = GetFieldTheaterScreen()) theater->SetVolume(GetBgmVolume());
}

// ApplyChanges calls this after all rows are applied, when the new skin name is already in place.
void ReloadInterfaceSkin() {
    ReloadUiSprites(true);
    GetUIFactoryForCli().ReloadTextures();
    ResetUiColourSet();
}

// Moves the nth selector, counted from row start and from 0, by step positions; text, sliders and
// buttons are not counted. It changes the pending value and leaves the setting to ApplyChanges. A
// negative start counts from the first row.
void CSystemMng::StepChoice(int32_t n, int32_t start, int32_t step) {
    std::vector<SystemOptionRow>& rows = Rows(currentTab);
    int32_t seen = 0;
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < rows.size(); ++i) {
        SystemOptionRow& row = rows[i];
        if (row.kind != OptionRowKind::Selector) continue;
        if (seen++ != n) continue;
        const int32_t count = row.list >= 0 && row.list < kSystemChoiceLists ? List(row.list).count : 0;
        // An empty list has nothing to choose, and the modulo below would divide by zero.
        if (count == 0) return;
        // Wraps both ways. The added count corrects the negative remainder C++ gives: with 3
        // choices, stepping back from 0 gives (-1 + 3) % 3 = 2.
        row.value = ((row.value + step) % count + count) % count;
        // List 2 is used by the full-screen row alone, so this recognises that row without its
        // number.
        if (row.list == 2 && currentTab == 0) OnFullScreenSwitched();
        return;
    }
}

void CSystemMng::OnFullScreenSwitched() {
    std::vector<SystemOptionRow>& rows = Rows(0);
    rows[2].list = rows[1].value == 1 ? 0 : 1;
    int32_t position = 0;
    for (size_t k = 0; k < windowSizes_.size(); ++k) {
        if (windowSizes_[k].width >= 1024 && windowSizes_[k].height >= 768) {
            position = static_cast<int32_t>(k);
            break;
        }
    }
    rows[2].value = position;
    // No list position equals -1, so ApplyChanges passes the resolution to ApplyOption even if the
    // new position has the same number as the old one, which referred to the other list.
    rows[2].applied = -1;
}

void CSystemMng::SelectPrevChoice(int32_t n, int32_t start) { StepChoice(n, start, -1); }
void CSystemMng::SelectNextChoice(int32_t n, int32_t start) { StepChoice(n, start, 1); }

// Sets pending values only; they take effect with ApplyChanges. Preset 2, for example, puts row 5
// at 2, row 6 at 50 and row 8 at 255. An unknown preset, or a display tab that has not been built,
// is ignored.
void CSystemMng::ApplyPreset(int32_t preset) {
    if (preset < 0 || preset > 2 || Rows(0).size() < std::size(kDisplayRows)) return;
    for (const QualityPresetRow& p : kQualityPresets) Rows(0)[static_cast<size_t>(p.row)].value = p.values[preset];
}

// Looks for skins again when the display tab opens, so folders added or removed meanwhile are
// noticed. Old positions may no longer fit the new list, so the row returns to 0, and with value
// and applied equal the rescan itself leaves no change pending. The size test covers a tab without
// rows.
void CSystemMng::OnTabSelected(int32_t tab) {
    if (tab != 0 || Rows(0).size() <= 13) return;
    lists_[17].count = 0;
    Rows(0)[13].value = Rows(0)[13].applied = 0;
    ScanSkinFolders();
    BuildSkinList();
}

// Here k counts folders alone, without the default skin, in the same iteration order that
// BuildSkinList and LoadValues use. On false the name is left untouched.
bool CSystemMng::GetSkinName(int32_t k, std::string& name) const {
    if (k < 0 || static_cast<size_t>(k) >= skinFolders_.size()) return false;
    name = *std::next(skinFolders_.begin(), k);
    return true;
}

// Hands out a copy, so later rebuilding does not disturb the caller and changes to it do not reach
// the manager. A code outside the lists, such as the -1 of a slider, gives an empty list.
OptionChoiceList CSystemMng::GetChoiceList(int32_t code) const {
    if (code < 0 || code >= kSystemChoiceLists) return {};
    return lists_[static_cast<size_t>(code)];
}
