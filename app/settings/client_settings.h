#pragma once
// The client's user settings: one process-wide record read at start-up from
// "vyr.ini" and written back at shutdown.
#include <cstddef>
#include <cstdint>
#include <string>

// The settings block. Its byte layout is the older settings file's layout,
// so every field keeps its offset.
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

// SettingsFlags bits used by the shell.
constexpr uint32_t kSettingsKeepID = 0x1;
constexpr uint32_t kSettingsFullScreenOn = 0x4;
constexpr uint32_t kSettingsBGMOn = 0x8;
constexpr uint32_t kSettingsSEOn = 0x10;
constexpr uint32_t kSettingsWinSnap = 0x2000;
constexpr uint32_t kSettingsScrBump = 0x4000000;
// SettingsFlags2 bits.
constexpr uint32_t kSettings2VCOn = 0x2;
// OptionValues indexes used by the shell.
constexpr int kOptionLimitFpsType = 5;

struct ClientSettings {
    char loginServerName[128];
    char host[128];
    int32_t port;
    SettingsBlock block;
};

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
// 0, or 1 when the file exists but cannot be read.
int LoadSettings();
// Clears the block; the option defaults come from the data archive.
void LoadDefaultOptions();
void ClampSettings();
// Writes the settings file (ini form). Nothing happens when it cannot be created.
void SaveSettingsIni();
void UpdateWideScreenFlag(int32_t width, int32_t height);
