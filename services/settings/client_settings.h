#pragma once
// The client's user settings: one process-wide record read at start-up from
// "vyr.ini" and written back at shutdown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The settings block. Its byte layout is the older settings file's layout,
// so every field keeps its offset; the file is read field by field
// (little-endian), never copied whole.
struct SettingsBlock {
    int32_t WinX;
    int32_t WinY;
    int32_t FullX;
    int32_t FullY;
    int32_t FullBPP;
    char SavedPassword[64];
    char ID[64];
    char ID_T[64];
    char ID_P[64];
    char ID_V[64];
    char ID_O[64];
    uint8_t KphUser;
    uint8_t pad405[3];
    uint32_t SettingsFlags;
    uint32_t SettingsFlags2;
    int32_t RenderLevel;
    int32_t ChatMode;
    int32_t JobChatMode;
    int32_t MainWinType;
    int32_t BGMVol;
    int32_t SEVol;
    int32_t VCVol;
    int32_t Balloon;
    int32_t CameraType;
    int32_t HPBarType;
    int32_t MobHPBarType;
    int8_t Slot;
    uint8_t Login;
    int8_t NameType;
    uint8_t pad463;
    char16_t MacroName1[17];
    uint8_t pad498[2];
    int32_t AntiAlias;
    int32_t ShadowType;
    int32_t OutlineType;
    int32_t TargetLock;
    char16_t MacroName2[17];
    char16_t MacroName3[17];
    char16_t MacroName4[17];
    uint8_t pad618[2];
    int32_t RenderRangeChara;
    int32_t RenderRangeShadow;
    int32_t RenderRangeMapObj;
    uint32_t LogWinType;
    uint32_t JobLogChatWinType;
    int32_t MouseSnapType;
    int32_t InactiveWinAlpha;
    int32_t ActiveWinAlpha;
    int32_t MiniMapAlpha;
    int32_t MyHPBar;
    int32_t MyMPBar;
    int32_t MySpBar;
    int32_t MyEpBar;
    int32_t BarPos;
    int32_t GolemShopComment;
    int32_t SignBoardComment;
    int32_t ObjSignBoardComment;
    char Skin[256];
    int32_t GlmRenderType;
    int32_t LogFontSize;
    int32_t Emblem;
    int32_t GrpName;
    int32_t WarehouseFilter;
    int32_t PlayerBazzer;
    int32_t ChrInfoOpType;
    int32_t ChrInfoOpPos;
    char16_t fontname[4][256];
    int32_t OptionValues[68];
};
static_assert(sizeof(SettingsBlock) == 3296);
static_assert(offsetof(SettingsBlock, SettingsFlags) == 408);
static_assert(offsetof(SettingsBlock, MacroName1) == 464);
static_assert(offsetof(SettingsBlock, AntiAlias) == 500);
static_assert(offsetof(SettingsBlock, RenderRangeChara) == 620);
static_assert(offsetof(SettingsBlock, Skin) == 688);
static_assert(offsetof(SettingsBlock, fontname) == 976);
static_assert(offsetof(SettingsBlock, OptionValues) == 3024);

// SettingsFlags bits.
constexpr uint32_t kSettingsKeepID = 0x1;
constexpr uint32_t kSettingsKeepPass = 0x2;
constexpr uint32_t kSettingsFullScreenOn = 0x4;
constexpr uint32_t kSettingsBGMOn = 0x8;
constexpr uint32_t kSettingsSEOn = 0x10;
constexpr uint32_t kSettingsBalloonShort = 0x20;
constexpr uint32_t kSettingsBalloonNormal = 0x40;
constexpr uint32_t kSettingsBalloonLong = 0x80;
constexpr uint32_t kSettingsToolTip = 0x100;
constexpr uint32_t kSettingsCameraResetType = 0x200;
constexpr uint32_t kSettingsMiniMapAlphaSet = 0x400;
constexpr uint32_t kSettingsWhisperWndOn = 0x800;
constexpr uint32_t kSettingsWinSnap = 0x2000;
constexpr uint32_t kSettingsAutoMoveOff = 0x8000;
constexpr uint32_t kSettingsMipmap = 0x40000;
constexpr uint32_t kSettingsPastCameraMode = 0x80000;
constexpr uint32_t kSettingsItemThrow = 0x100000;
constexpr uint32_t kSettingsGardenRopeDisp = 0x200000;
constexpr uint32_t kSettingsScrQuake = 0x400000;
constexpr uint32_t kSettingsPartyMemberInfoWnd = 0x800000;
constexpr uint32_t kSettingsWeaponEverVisible = 0x1000000;
constexpr uint32_t kSettingsChatroomWndAuto = 0x2000000;
constexpr uint32_t kSettingsScrBump = 0x4000000;
constexpr uint32_t kSettingsCamToChrFront = 0x10000000;
constexpr uint32_t kSettingsKeepLogin = 0x20000000;
constexpr uint32_t kSettingsEventNavi = 0x40000000;
// SettingsFlags2 bits.
constexpr uint32_t kSettings2JobChatLogEnable = 0x1;
constexpr uint32_t kSettings2VCOn = 0x2;
constexpr uint32_t kSettings2EditCopy = 0x4;
constexpr uint32_t kSettings2EditCut = 0x8;
// OptionValues indexes.
constexpr int kOptionHybridType = 4;
constexpr int kOptionLimitFpsType = 5;
constexpr int kOptionPartnerTalkLog = 37;
// The posting screenshot's options: each not 0 lets its element into the
// shot. "SNSHideRing", "SNSHideMy", "SNSHideChat", "SNSHideRoten" have keys; the words for
// others' names, the party or ring name line and pets' plates are run-time
// values of the block without a key.
constexpr int kOptionSnsGroupName = 48;
constexpr int kOptionSnsHideRing = 49;
constexpr int kOptionSnsHideMy = 50;
constexpr int kOptionSnsOthersNames = 51;
constexpr int kOptionSnsHideChat = 52;
constexpr int kOptionSnsHideRoten = 53;
constexpr int kOptionSnsPetPlates = 56;
constexpr int kOptionCharaTitle = 67;

struct ClientSettings {
    char loginServerName[128];
    char host[128];
    int32_t port;
    SettingsBlock block;
};

// Sizes of the older byte layout: the two texts, the port and the block.
constexpr size_t kLegacySettingsSize = 128 + 128 + 4 + sizeof(SettingsBlock);
static_assert(kLegacySettingsSize == 3556);

ClientSettings& GetClientSettings();

// The settings file's path, set by the command-line step before InitClientSettings.
void SetSettingsPath(const std::string& path);
const std::string& GetSettingsPath();

// Start-up values set here.
extern uint8_t PortalStartFlag;
extern uint8_t WideScreenFlag;
// Client-wide state bits; InitClientSettings sets them to 2.
extern uint32_t ClientStateWord;

// Defaults, then the settings file, then the range fixes. accountId is the
// launcher's "-u:" value.
void InitClientSettings(const std::u16string& accountId);
// Reads the settings file: the ini form when it has a non-empty "CheckVYR"
// section, else the older byte layout; the option defaults when there is no
// readable file. Returns 0.
int LoadSettings();
// Reads the ini form (UTF-16LE text whose first section is "CheckVYR").
void LoadSettingsIni(const std::u16string& path);
// The same choice of form over the file's bytes.
void LoadSettingsFromBytes(std::string_view bytes);
// Reads the older byte layout from its bytes; a short file fills what it holds.
void LoadSettingsLegacy(std::string_view bytes);
// Clears the block and fills it from "defaultoption.csv" of data archive 1.
void LoadDefaultOptions();
// True when the named file of the archive was read and parsed.
bool LoadPackedKeyTree(int32_t archive, const char* name);
// Reads the keys from section-and-key description text; the parser's result.
bool LoadSettingsFromTree(const char* text, size_t size);
void ClampSettings();
// Writes the settings file (ini form) in one piece; nothing happens when it
// cannot be written. The saved password is never written.
void SaveSettingsIni();
void UpdateWideScreenFlag(int32_t width, int32_t height);
// Scrambles or unscrambles the 64-byte saved password field in place (the
// legacy loader unscrambles it once after reading the block).
void ScrambleSettingsBlock(char* field);
