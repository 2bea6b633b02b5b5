/*
 * Holds the table that ties each settings key to its place in the client settings record, along
 * with the helpers that move values in and out of that record. The ini loader, the ini writer and
 * the defaults loader walk the same table, so one row serves all three. They pick a helper by the
 * row's kind: integers and flag words go through the read and write functions, texts through the
 * narrow and wide copies. Rows with special handling are finished by a call made after the value
 * is stored, which passes the change on to the cursor, voice or skin.
 */
#include "services/settings/settings_keys.h"

#include <cstring>

#include "services/settings/hardware_cursor.h"
#include "services/settings/settings_hooks.h"
#include "core/ui/ui_sprite.h"
#include "platform/text/code_page.h"
#include "ui/toolkit/window_alpha.h"

namespace {

// Null until a hook is installed; loading settings works without one.
VoiceOffHook g_voiceOff = nullptr;

using K = SettingKind;
using S = SettingSpecial;
using C = SettingClamp;

// A function-like macro expands only where its name is followed by "(", so S(port) gives an offset
// while S::None still means the enum alias above. The cast keeps 16 bits, so fields named in the
// table must start within the first 65536 bytes of ClientSettings. The macros are undefined after
// the table.
#define S(f) static_cast<uint16_t>(offsetof(ClientSettings, f))
// Offsets are counted from the start of ClientSettings, not from the block, so the block's own
// offset is added. That lets every row be resolved against the same base address.
#define B(f) static_cast<uint16_t>(offsetof(ClientSettings, block) + offsetof(SettingsBlock, f))
// Elements of OptionValues are 4 bytes each, so OV(5) lies 20 bytes into the array and OV(67) 268
// bytes. The index is not checked against the array's length, so a new row must use an index that
// exists and that no other row uses.
#define OV(i) static_cast<uint16_t>(B(OptionValues) + 4 * (i))

// Section, key, kind, special handling, field offset, width, signed, bit,
// value when missing, range rule, lo, hi, fix, section in the option defaults.
const SettingKey kKeys[] = {
    {"Network", "LoginSvName", K::Narrow, S::None, S(loginServerName), 128, false, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Network", "HostName", K::Narrow, S::None, S(host), 128, false, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Network", "Port", K::Int, S::None, S(port), 4, true, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Windowed", "WinX", K::Int, S::None, B(WinX), 4, true, 0, "1024", C::None, 0, 0, 0, nullptr},
    {"Windowed", "WinY", K::Int, S::None, B(WinY), 4, true, 0, "768", C::None, 0, 0, 0, nullptr},
    {"FullScreen", "FullX", K::Int, S::None, B(FullX), 4, true, 0, "1024", C::None, 0, 0, 0, nullptr},
    {"FullScreen", "FullY", K::Int, S::None, B(FullY), 4, true, 0, "768", C::None, 0, 0, 0, nullptr},
    {"FullScreen", "FullBPP", K::Int, S::None, B(FullBPP), 4, true, 0, "16", C::ColourDepth, 0, 0, 0, nullptr},
    {"Login", "ID", K::Narrow, S::LoginId, B(ID), 64, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Login", "ID_T", K::Narrow, S::PortalId, B(ID_T), 64, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Login", "ID_P", K::Narrow, S::PortalId, B(ID_P), 64, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Login", "ID_V", K::Narrow, S::PortalId, B(ID_V), 64, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Login", "ID_O", K::Narrow, S::PortalId, B(ID_O), 64, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Login", "Slot", K::Int, S::None, B(Slot), 1, true, 0, "0", C::Modulo4, 0, 0, 0, nullptr},
    {"Login", "KphUser", K::Int, S::KphOnly, B(KphUser), 1, false, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Login", "Login", K::Int, S::KphOnly, B(Login), 1, false, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "fontname0", K::Wide, S::FontName, static_cast<uint16_t>(B(fontname) + 0), 256, false, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Env", "fontname1", K::Wide, S::FontName, static_cast<uint16_t>(B(fontname) + 512), 256, false, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Env", "fontname2", K::Wide, S::FontName, static_cast<uint16_t>(B(fontname) + 1024), 256, false, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Env", "fontname3", K::Wide, S::FontName, static_cast<uint16_t>(B(fontname) + 1536), 256, false, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Env", "limit_fps_type", K::Int, S::None, OV(5), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Env", "KeepID", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsKeepID, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "KeepPass", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsKeepPass, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "KeepLogin", K::Bit, S::KeepLogin, B(SettingsFlags), 4, false, kSettingsKeepLogin, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "FullScreenOn", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsFullScreenOn, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "MacroName1", K::Wide, S::None, B(MacroName1), 17, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Env", "MacroName2", K::Wide, S::None, B(MacroName2), 17, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Env", "MacroName3", K::Wide, S::None, B(MacroName3), 17, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Env", "MacroName4", K::Wide, S::None, B(MacroName4), 17, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Env", "ChatMode", K::Int, S::None, B(ChatMode), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "JobChatMode", K::Int, S::None, B(JobChatMode), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "LogWinType", K::Int, S::LogWinType, B(LogWinType), 4, true, 0, "511", C::None, 0, 0, 0, nullptr},
    {"Env", "JobLogChatWinType", K::Int, S::LogWinType, B(JobLogChatWinType), 4, true, 0, "63", C::None, 0, 0, 0, nullptr},
    {"Env", "MainWinType", K::Int, S::None, B(MainWinType), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Env", "SoftWareCursor", K::Int, S::SoftWareCursor, 0, 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "BalloonDispTime", K::Bit, S::BalloonDispTime, B(SettingsFlags), 4, false, 0, "NORMAL", C::None, 0, 0, 0, nullptr},
    {"Render", "ToolTip", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsToolTip, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "MiniMapAlpha", K::Int, S::MiniMapAlpha, B(MiniMapAlpha), 4, true, 0, "255", C::Range, 1, 255, 255, nullptr},
    {"Render", "GolemShopComment", K::Int, S::None, B(GolemShopComment), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "SignBoardComment", K::Int, S::None, B(SignBoardComment), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "ObjSignBoardComment", K::Int, S::None, B(ObjSignBoardComment), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "RenderLevel", K::Int, S::None, B(RenderLevel), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "Balloon", K::Int, S::None, B(Balloon), 4, true, 0, "0", C::NonZeroIsOne, 0, 0, 0, nullptr},
    {"Render", "HPBarType", K::Int, S::None, B(HPBarType), 4, true, 0, "1", C::Range, 0, 2, 0, nullptr},
    {"Render", "MobHPBarType", K::Int, S::None, B(MobHPBarType), 4, true, 0, "2", C::Range, 0, 2, 0, nullptr},
    {"Render", "NameType", K::Int, S::None, B(NameType), 1, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "AntiAlias", K::Int, S::None, B(AntiAlias), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "ShadowType", K::Int, S::None, B(ShadowType), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "OutlineType", K::Int, S::None, B(OutlineType), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "RenderRangeChara", K::Int, S::None, B(RenderRangeChara), 4, true, 0, "120", C::Range, 1, 255, 120, nullptr},
    {"Render", "RenderRangeMapObj", K::Int, S::None, B(RenderRangeMapObj), 4, true, 0, "120", C::Range, 1, 255, 120, nullptr},
    {"Render", "RenderRangeShadow", K::Int, S::None, B(RenderRangeShadow), 4, true, 0, "30", C::Range, 1, 50, 30, nullptr},
    {"Render", "ActiveWinAlpha", K::Int, S::Alpha, B(ActiveWinAlpha), 4, true, 0, "255", C::Range, 1, 255, 255, nullptr},
    {"Render", "InactiveWinAlpha", K::Int, S::Alpha, B(InactiveWinAlpha), 4, true, 0, "192", C::Range, 1, 255, 192, nullptr},
    {"Render", "MyHPBar", K::Int, S::None, B(MyHPBar), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "MyMPBar", K::Int, S::None, B(MyMPBar), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "MySpBar", K::Int, S::None, B(MySpBar), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "MyEpBar", K::Int, S::None, B(MyEpBar), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "BarPos", K::Int, S::None, B(BarPos), 4, true, 0, "1", C::Range, 0, 1, 0, nullptr},
    {"Render", "Skin", K::Narrow, S::Skin, B(Skin), 256, false, 0, "", C::None, 0, 0, 0, nullptr},
    {"Render", "GlmRenderType", K::Int, S::None, B(GlmRenderType), 4, true, 0, "0", C::Range, 0, 3, 0, nullptr},
    {"Render", "LogFontSize", K::Int, S::None, B(LogFontSize), 4, true, 0, "0", C::Range, 0, 2, 1, nullptr},
    {"Render", "Emblem", K::Int, S::None, B(Emblem), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "GrpName", K::Int, S::None, B(GrpName), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "PlayerBazzer", K::Int, S::None, B(PlayerBazzer), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "CharaTitle", K::Int, S::None, OV(67), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "ChrInfoOpType", K::Int, S::None, B(ChrInfoOpType), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "ChrInfoOpPos", K::Int, S::None, B(ChrInfoOpPos), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Snd", "mipmap", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsMipmap, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "GardenRopeDisp", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsGardenRopeDisp, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "ScrQuake", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsScrQuake, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "WeaponEverVisible", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsWeaponEverVisible, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "TryBtn", K::Int, S::None, OV(6), 4, true, 0, "0", C::Range, 0, 1, 0, "Ctrl"},
    {"Render", "AAATalk", K::Int, S::None, OV(7), 4, true, 0, "0", C::Range, 0, 1, 0, "Ctrl"},
    {"Render", "AAATalkAlwaysNew", K::Int, S::None, OV(9), 4, true, 0, "0", C::Range, 0, 1, 0, "Ctrl"},
    {"Render", "AAATalkAutoPop", K::Int, S::None, OV(10), 4, true, 0, "0", C::Range, 0, 1, 0, "Ctrl"},
    {"Render", "ScrBump", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsScrBump, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "EventNavi", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsEventNavi, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "NpcGrp", K::Int, S::None, OV(13), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "TalkWndFrame", K::Int, S::None, OV(14), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "UIType", K::Int, S::UIType, 0, 4, true, 0, nullptr, C::None, 0, 0, 0, nullptr},
    {"Render", "SimpleAiDraw", K::Int, S::None, OV(33), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "LoadingModel", K::Int, S::None, OV(35), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "SimpleModel", K::Int, S::None, OV(34), 4, true, 0, "1", C::Range, 0, 1, 0, nullptr},
    {"Render", "PartnerTalkBlow", K::Int, S::None, OV(36), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "PartnerTalkLog", K::Int, S::None, OV(37), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "PartnerTrance", K::Int, S::None, OV(38), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Render", "PartnerTranceExp", K::Int, S::None, OV(39), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Render", "BGLoading", K::Int, S::None, OV(40), 4, true, 0, "1", C::Range, 0, 1, 0, nullptr},
    {"Render", "EmotionPreview", K::Int, S::None, OV(41), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Ctrl", "TargetLock", K::Int, S::None, B(TargetLock), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Ctrl", "CameraType", K::Int, S::None, B(CameraType), 4, true, 0, "0", C::OneOrZero, 0, 0, 0, nullptr},
    {"Ctrl", "CameraResetType", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsCameraResetType, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "EditCopy", K::Bit, S::None, B(SettingsFlags2), 4, false, kSettings2EditCopy, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "EditCut", K::Bit, S::None, B(SettingsFlags2), 4, false, kSettings2EditCut, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "WhisperWndOn", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsWhisperWndOn, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "WinSnap", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsWinSnap, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "AutoMoveOff", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsAutoMoveOff, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "MouseSnapType", K::Int, S::None, B(MouseSnapType), 4, true, 0, "0", C::Range, 0, 2, 0, nullptr},
    {"Ctrl", "HybridType", K::Int, S::None, OV(4), 4, true, 0, "1", C::Range, 0, 1, 1, nullptr},
    {"Ctrl", "PastCameraMode", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsPastCameraMode, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "ItemThrow", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsItemThrow, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "TransInfo", K::Int, S::None, OV(8), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Ctrl", "PartyMemberInfoWnd", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsPartyMemberInfoWnd, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "ChatroomWndAuto", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsChatroomWndAuto, "0", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "ContinueWnd", K::Int, S::None, OV(15), 4, true, 0, "0", C::Range, 0, 1, 0, nullptr},
    {"Ctrl", "JobChatLogEnable", K::Bit, S::None, B(SettingsFlags2), 4, false, kSettings2JobChatLogEnable, "1", C::None, 0, 0, 0, nullptr},
    {"Ctrl", "CamToChrFront", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsCamToChrFront, "1", C::None, 0, 0, 0, nullptr},
    {"Snd", "BGMOn", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsBGMOn, "0", C::None, 0, 0, 0, nullptr},
    {"Snd", "SEOn", K::Bit, S::None, B(SettingsFlags), 4, false, kSettingsSEOn, "0", C::None, 0, 0, 0, nullptr},
    {"Snd", "VCOn", K::Bit, S::VCOn, B(SettingsFlags2), 4, false, kSettings2VCOn, "1", C::None, 0, 0, 0, nullptr},
    {"Snd", "BGMVol", K::Int, S::None, B(BGMVol), 4, true, 0, "50", C::Range, 0, 100, 70, nullptr},
    {"Snd", "SEVol", K::Int, S::None, B(SEVol), 4, true, 0, "50", C::Range, 0, 100, 70, nullptr},
    {"Snd", "VCVol", K::Int, S::None, B(VCVol), 4, true, 0, "100", C::Range, 0, 100, 100, nullptr},
    {"SNS", "SNS", K::Int, S::None, OV(43), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSWarning", K::Int, S::None, OV(45), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSInfo", K::Int, S::None, OV(44), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSHideMy", K::Int, S::None, OV(50), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSHideChat", K::Int, S::None, OV(52), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSHideRoten", K::Int, S::None, OV(53), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSHideGShop", K::Int, S::None, OV(55), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSHideKanban", K::Int, S::None, OV(54), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSHideRing", K::Int, S::None, OV(49), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"SNS", "SNSHideWindow", K::Int, S::None, OV(57), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "WarehouseFilter", K::Int, S::None, B(WarehouseFilter), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "ChipWarehouseFilter", K::Int, S::None, OV(12), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "AttriWinType", K::Int, S::None, OV(16), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolWinType", K::Int, S::None, OV(17), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCMenuWinType", K::Int, S::None, OV(31), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCMenuWinSide", K::Int, S::None, OV(32), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo0", K::Int, S::None, OV(18), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo1", K::Int, S::None, OV(19), 4, true, 0, "2", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo2", K::Int, S::None, OV(20), 4, true, 0, "3", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo3", K::Int, S::None, OV(21), 4, true, 0, "1", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo4", K::Int, S::None, OV(22), 4, true, 0, "4", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo5", K::Int, S::None, OV(23), 4, true, 0, "5", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo6", K::Int, S::None, OV(24), 4, true, 0, "8", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo7", K::Int, S::None, OV(25), 4, true, 0, "6", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo8", K::Int, S::None, OV(26), 4, true, 0, "11", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo9", K::Int, S::None, OV(27), 4, true, 0, "9", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo10", K::Int, S::None, OV(28), 4, true, 0, "12", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolInfo11", K::Int, S::None, OV(29), 4, true, 0, "7", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "SCToolOpposite", K::Int, S::None, OV(30), 4, true, 0, "0", C::NonNegative, 0, 0, 0, nullptr},
    {"Render", "StatusIcon1", K::Int, S::None, OV(59), 4, true, 0, "-1", C::None, 0, 0, 0, nullptr},
    {"Render", "StatusIcon2", K::Int, S::None, OV(60), 4, true, 0, "-1", C::None, 0, 0, 0, nullptr},
    {"Render", "StatusIcon3", K::Int, S::None, OV(61), 4, true, 0, "-1", C::None, 0, 0, 0, nullptr},
    {"Render", "StatusIcon4", K::Int, S::None, OV(62), 4, true, 0, "-1", C::None, 0, 0, 0, nullptr},
    {"Render", "StatusIconTimePri1", K::Int, S::None, OV(63), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "StatusIconTimePri2", K::Int, S::None, OV(64), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "StatusIconTimePri3", K::Int, S::None, OV(65), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
    {"Render", "StatusIconTimePri4", K::Int, S::None, OV(66), 4, true, 0, "0", C::None, 0, 0, 0, nullptr},
};

#undef S
#undef B
#undef OV

// Plain address arithmetic with no check of kind or width. SoftWareCursor and UIType carry offset
// 0 without owning a field, so callers must deal with those rows before asking for their bytes.
uint8_t* FieldBytes(ClientSettings& s, const SettingKey& k) { return reinterpret_cast<uint8_t*>(&s) + k.offset; }

}  // namespace

// The table is static, so the span stays valid for the whole run. Its order is the order in which
// keys are loaded and saved. Rows may share a field, as the flag rows do, but the ini loader then
// needs them to merge their bits rather than overwrite the word.
std::span<const SettingKey> GetSettingKeys() { return kKeys; }

// For integer and flag rows only. Text rows also have a width, but there it counts characters, and
// this function would return the first four bytes of the text as a number.
int32_t ReadSettingField(const ClientSettings& s, const SettingKey& k) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&s) + k.offset;
    // The sign matters for one-byte fields: a stored 0xFF reads as -1 in a signed row such as Slot
    // and as 255 in an unsigned one such as KphUser.
    if (k.width == 1) return k.isSigned ? static_cast<int8_t>(*p) : *p;
    int32_t v;
    // Any width other than 1 is read as four bytes. memcpy makes this valid for whatever type the
    // field has, including the unsigned flag words, which callers cast back to uint32_t before
    // testing bits.
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Stores the value as given: the row's range rule is not applied here, so a caller that needs a
// limited value must limit it first. For a flag row this replaces the whole shared word, so
// callers pass the old word with their bit merged in.
void WriteSettingField(ClientSettings& s, const SettingKey& k, int32_t value) {
    uint8_t* p = FieldBytes(s, k);
    // A one-byte field keeps the low 8 bits only, so 300 would be stored as 44, and 200 in a
    // signed row would read back as -56.
    if (k.width == 1) {
        *p = static_cast<uint8_t>(value);
        return;
    }
    std::memcpy(p, &value, sizeof value);
}

// Returns a pointer into the record itself, valid as long as s is. The row's width is the field's
// size in bytes, terminator included, and must go along with the pointer to the copy helpers.
char* NarrowSettingField(ClientSettings& s, const SettingKey& k) { return reinterpret_cast<char*>(FieldBytes(s, k)); }

// Here the row's width counts char16_t units, not bytes. A font name slot of 256 units takes 512
// bytes, which is why the four fontname rows are 512 bytes apart. The offset must be even for the
// pointer to be aligned.
char16_t* WideSettingField(ClientSettings& s, const SettingKey& k) {
    return reinterpret_cast<char16_t*>(FieldBytes(s, k));
}

// Skips blanks, accepts one sign and reads digits up to the first other character. " -12abc" gives
// -12, while "", "abc" and "--5" give 0, so a caller cannot tell a bad text from a real zero.
// Numbers outside the 32-bit range end at its nearest limit.
int32_t LeadingDecimal(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    // The index moves past the sign whether it is plus or minus, but only a minus sets the flag.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Once v has passed 2147483648 further digits are read but not added. The largest value
        // reachable is therefore 21474836489, which fits easily in 64 bits, so a text of any
        // length cannot overflow.
        if (v <= 0x80000000LL) v = v * 10 + (text[i] - u'0');
    }
    // The sign is applied before the limits because the negative range reaches one further.
    // "-2147483648" comes through exact, while "2147483648" becomes 2147483647.
    if (negative) v = -v;
    if (v > 0x7fffffffLL) v = 0x7fffffffLL;
    if (v < -0x80000000LL) v = -0x80000000LL;
    return static_cast<int32_t>(v);
}

// Copies as much of text as fits and always terminates the field. The width must be at least 1,
// since width - 1 would wrap at 0. Text must not point into the field, because the field is
// cleared before text is read.
void CopyNarrowCut(char* field, size_t width, std::string_view text) {
    // One byte is reserved for the terminator. When the text is cut, the end moves back while the
    // first dropped byte is a continuation byte. With width 4 and the bytes 61 62 C3 A9, n starts
    // at 3, A9 is a continuation byte, and n becomes 2, so C3 is not left alone.
    size_t n = text.size() < width - 1 ? text.size() : width - 1;
    // Never end inside a UTF-8 sequence.
    if (n < text.size()) {
        while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
    }
    // Clearing the whole field supplies the terminator and removes the rest of a longer earlier
    // text, which would otherwise stay in the record behind the new one.
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), n);
}

// The wide counterpart of CopyNarrowCut, with the width in char16_t units and again at least 1. A
// macro name field of 17 units holds 16 and the terminator.
void CopyWideCut(char16_t* field, size_t width, std::u16string_view text) {
    // The surrogate check applies only when text is really cut. With width 3 and a text of one
    // letter followed by a surrogate pair, n starts at 2, the last kept unit is a first half, and
    // n becomes 1.
    size_t n = text.size() < width - 1 ? text.size() : width - 1;
    // Never keep the first half of a surrogate pair alone.
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    // Writes every unit of the field, so nothing of an earlier value remains after the terminator.
    for (size_t i = 0; i < width; ++i) field[i] = i < n ? text[i] : u'\0';
}

// The length search stops at width, so a field filled to its last byte without a terminator is
// still read within its bounds.
std::u16string NarrowFieldToWide(const char* field, size_t width) {
    return platform::MultiByteToWide(platform::kCodePageAnsi, std::string_view(field, strnlen(field, width))).text;
}

// Converts first and cuts afterwards, because the limit is in bytes and one wide character may
// need several. The field therefore follows the rules of CopyNarrowCut, including the terminator
// and the cleared remainder.
void WideToNarrowField(char* field, size_t width, std::u16string_view text) {
    CopyNarrowCut(field, width, platform::WideToMultiByte(platform::kCodePageAnsi, text).text);
}

// The window code reads its own copy of these three values, so a change to the block shows there
// only after this call. Both loaders call it once, after their last key; calling it earlier would
// copy the zeros of the cleared block.
void MirrorWindowAlphaValues() {
    const SettingsBlock& b = GetClientSettings().block;
    WindowAlphaValues& alpha = GetWindowAlphaValues();
    alpha.inactiveWindow = b.InactiveWinAlpha;
    alpha.activeWindow = b.ActiveWinAlpha;
    alpha.miniMap = b.MiniMapAlpha;
}

// The match is exact, including case: "short" gives 0, as does an empty text. A result of 0 adds
// no bit when the loader merges it, so an unknown word leaves no duration chosen.
uint32_t BalloonBitsForText(std::u16string_view text) {
    if (text == u"SHORT") return kSettingsBalloonShort;
    if (text == u"NORMAL") return kSettingsBalloonNormal;
    if (text == u"LONG") return kSettingsBalloonLong;
    return 0;
}

// The reverse of BalloonBitsForText. Should more than one duration bit be set, the first test that
// succeeds wins, so SHORT goes before NORMAL and NORMAL before LONG. Null means no bit is set, and
// callers must check for it before using the result as text.
const char16_t* BalloonTextForBits(uint32_t flags) {
    if (flags & kSettingsBalloonShort) return u"SHORT";
    if (flags & kSettingsBalloonNormal) return u"NORMAL";
    if (flags & kSettingsBalloonLong) return u"LONG";
    return nullptr;
}

// Keeps a single hook, so a second call replaces the first, and null switches the call off again.
// It does not look at the current voice setting, so a hook installed after the settings were
// loaded is not called for that load.
void SetVoiceOffHook(VoiceOffHook hook) { g_voiceOff = hook; }

// Carries a loaded setting over to the service that acts on it. Only the cursor case uses value;
// the voice and skin cases read the record, so the field must be written before this is called and
// callers pass 0. Rows without an effect of their own fall to the default and do nothing, which
// lets loaders call it without checking the row first.
void ApplySpecialSettingOnLoad(ClientSettings& s, const SettingKey& k, int32_t value) {
    switch (k.special) {
        case S::SoftWareCursor:
            // The setting names the software cursor while the service takes the hardware flag, so
            // the meaning is turned round: 0 switches the hardware cursor on, and any other number
            // switches it off.
            SetHardwareCursor(value == 0);
            break;
        case S::VCOn:
            // Only the off state is reported. With the bit set nothing is called, so loading a
            // file with the voice on does not undo an earlier mute.
            if (!(s.block.SettingsFlags2 & kSettings2VCOn) && g_voiceOff != nullptr) g_voiceOff();
            break;
        case S::Skin:
            // An empty name means no skin was chosen, and the skin currently in use is left as it
            // is.
            if (s.block.Skin[0] != '\0') SetUiSkinName(s.block.Skin);
            break;
        default:
            break;
    }
}
