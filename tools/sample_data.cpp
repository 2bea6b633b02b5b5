/*
 * Writes a complete sample data tree to disk. BuildSampleDataTree makes the root folder, then goes
 * through the archive ids, fills a new writer for each and writes it as an index and record file
 * pair, and after that writes the loose files, the server list and the first window settings. Text
 * tables, options, shaders and the toon ramp come from functions here; the rest comes from the
 * sample modules, which are handed the archive id or the root. The first failure ends the run,
 * with a reason in *error and the files written so far left in place.
 */
#include "tools/status_samples.h"
#include "tools/sample_data.h"

#include "core/archive/data_archive.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"
#include "tools/card_samples.h"
#include "tools/improve_samples.h"
#include "tools/material_samples.h"
#include "tools/knight_war_samples.h"
#include "tools/unit_setting_samples.h"
#include "tools/war_samples.h"
#include "tools/castle_samples.h"
#include "tools/effect_samples.h"
#include "tools/chara_create_samples.h"
#include "tools/chara_samples.h"
#include "tools/chara_select_samples.h"
#include "tools/field_chara_samples.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "tools/hud_samples.h"
#include "tools/item_samples.h"
#include "tools/repair_samples.h"
#include "tools/transform_samples.h"
#include "tools/model_samples.h"
#include "tools/movie/sample_movie.h"
#include "tools/sample_tables.h"
#include "tools/scene_script_samples.h"
#include "tools/skill_samples.h"
#include "tools/title_samples.h"
#include "tools/another_book_samples.h"
#include "tools/another_world_samples.h"
#include "tools/partner_protect_samples.h"
#include "tools/partner_samples.h"
#include "tools/sound/sound_samples.h"
#include "tools/texture_samples.h"
#include "tools/ui_layout_samples.h"
#include "tools/game_entry_samples.h"
#include "tools/guide_samples.h"
#include "tools/login_samples.h"
#include "tools/ui_resource_samples.h"
#include "tools/ui_sprite_pages.h"
#include "tools/farm_samples.h"
#include "tools/fish_samples.h"
#include "tools/garden_samples.h"
#include "tools/golem_samples.h"
#include "tools/appearance_samples.h"
#include "tools/mannequin_samples.h"
#include "tools/shop_samples.h"
#include "tools/friend_samples.h"
#include "tools/event_samples.h"
#include "tools/minigame_samples.h"
#include "tools/post_samples.h"
#include "tools/social_samples.h"

namespace tools {

// Creates every missing folder of a path.
bool MakeDirectories(const std::string& path) {
    // For "a/b/c" this passes "a", then "a/b", and the last line "a/b/c". Searching from index 1
    // skips the leading slash of an absolute path, which would otherwise give an empty name.
    // Archives share their parent folders, so the same folder is passed many times in one run and
    // CreateDirectory has to return true for a folder that already stands.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        if (!platform::CreateDirectory(path.substr(0, pos))) return false;
    }
    return platform::CreateDirectory(path);
}

namespace {

constexpr ArchiveId kTableArchive = 1;
constexpr ArchiveId kShaderArchive = 17;
constexpr ArchiveId kOtherTextureArchive = 113;

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Record path of an archive: the index path with ".dat" for ".hed".
std::string RecordPathOf(std::string index_path) {
    // Swaps the last three characters, so "x/a.hed" becomes "x/a.dat". The path must end in a
    // three-letter extension; with fewer than three characters the position would wrap round and
    // replace would throw.
    index_path.replace(index_path.size() - 3, 3, "dat");
    return index_path;
}

bool WriteArchive(const std::string& root, ArchiveId id, const ArchiveWriter& writer, std::string* error) {
    const std::string index_path = root + "/" + platform::NativePath(DefaultArchiveHeaderNames()[id]);
    // The folder has to stand before the writer opens its two files, and || skips the write when
    // it could not be made. error may be null, which drops the reason but still returns false.
    if (!MakeDirectories(ParentOf(index_path)) || !writer.Write(index_path, RecordPathOf(index_path))) {
        if (error) *error = "cannot write " + index_path;
        return false;
    }
    return true;
}

}  // namespace

std::string SampleTextTable() {
    // The parts are joined with nothing between them, so each one must end its last line with
    // \r\n; otherwise the next part's first key would run into that line. A module's texts reach
    // the client's table by being added to this sum.
    return "# Texts of the sample data: key, then the text in double quotes.\r\n"
           "GAME_WINDOW_TIP_SIZECHANGE,\"Drag to change the window size\"\r\n"
           "APP_ERR_PROBLEM,\"The client ran into a problem and has to close.\"\r\n"
           "DX_ERRMSG_2,\"The graphics device could not be started.\"\r\n"
           "DX_ERRMSG_3,\"The display mode is not supported.\"\r\n"
           "DX_ERR_CANT_INIT,\"The graphics system could not be initialised.\"\r\n"
           "DX_ERR_CANT_FIND_D3D,\"No graphics device was found.\"\r\n"
           "DX_ERR_RUN_16_OR_32_DM,\"Please use a 16-bit or 32-bit colour display mode.\"\r\n"
           "LOCAL_SYSTEM_CHGSHOPITEMICON_ENABLE,\"0\"\r\n"
           "LOCAL_SYSTEM_ENABLE_ALARM_TIMER,\"0\"\r\n"
           "LOCAL_SYSTEM_KPH_LOGIN_ENABLE,\"0\"\r\n"
           "GAME_GUESTID_ENABLE,\"0\"\r\n"
           "LOCAL_SYSTEM_SINGLESIGNON_ENABLE,\"0\"\r\n"
           "LOCAL_SYSTEM_VIRTUAL_KEYBOARD_ENABLE,\"0\"\r\n"
           "LOCAL_SYSTEM_COUNTRY,\"0\"\r\n"
           "LOCAL_SYSTEM_NPCGRAPH_DRAW_ON,\"1\"\r\n"
           "LOCAL_SYSTEM_KPH_SINGLESIGNON_ENABLE,\"0\"\r\n"
           "LOCAL_SYSTEM_NEWYEAR_ENABLE,\"0\"\r\n" +
           LoginSampleTexts() + SampleHudTexts() + CharaSelectSampleTexts() + CharaCreateSampleTexts() +
           GameEntrySampleTexts() + SocialSampleTexts() + StatusSampleTexts() + SkillSampleTexts() + TitleSampleTexts() +
           ItemSampleTexts() + RepairSampleTexts() + TransformSampleTexts() +
           ShopSampleTexts() + AppearanceSampleTexts() + MannequinSampleTexts() + GolemSampleTexts() + CardSampleTexts() + MaterialSampleTexts() +
           GuideSampleTexts() + MinigameSampleTexts() + EventSampleTexts() + PartnerSampleTexts() + WarSampleTexts() + KnightWarSampleTexts() +
           AnotherBookTexts() + AnotherWorldTexts() + PartnerProtectSampleTexts() + GardenSampleTexts() + FarmSampleTexts() + FishSampleTexts() + ImproveSampleTexts() +
           UnitSettingSampleTexts();
}

std::string SampleDefaultOptions() {
    // In the SCToolInfo lines the number in the key is the place on the tool bar and the value is
    // the function, in the order the note below lists them: SCToolInfo1=2 puts the inventory
    // second and SCToolInfo3=1 puts the skills fourth. The twelve values differ, so no function
    // appears twice.
    return "[Windowed]\r\nWinX=1024\r\nWinY=768\r\n"
           "[FullScreen]\r\nFullX=1024\r\nFullY=768\r\nFullBPP=32\r\n"
           "[Env]\r\nlimit_fps_type=0\r\nLogWinType=511\r\nJobLogChatWinType=63\r\nSoftWareCursor=0\r\n"
           "[Render]\r\nBalloonDispTime=\"NORMAL\"\r\nToolTip=0\r\nMiniMapAlpha=255\r\nHPBarType=0\r\n"
           "MobHPBarType=0\r\nRenderRangeChara=120\r\nRenderRangeMapObj=120\r\nRenderRangeShadow=30\r\nShadowType=2\r\n"
           "ActiveWinAlpha=255\r\nInactiveWinAlpha=192\r\nBarPos=1\r\nSimpleModel=1\r\nBGLoading=1\r\n"
           // The tool bar's twelve functions: status, inventory, equipment, skills, friends, quests,
           // navigation, mail, system, cash shop, help, recruitment.
           "SCToolInfo0=0\r\nSCToolInfo1=2\r\nSCToolInfo2=3\r\nSCToolInfo3=1\r\nSCToolInfo4=4\r\nSCToolInfo5=5\r\n"
           "SCToolInfo6=8\r\nSCToolInfo7=6\r\nSCToolInfo8=11\r\nSCToolInfo9=9\r\nSCToolInfo10=12\r\nSCToolInfo11=7\r\n"
           "[Ctrl]\r\nHybridType=1\r\nJobChatLogEnable=1\r\nCamToChrFront=1\r\n"
           "[Snd]\r\nBGMOn=1\r\nSEOn=1\r\nVCOn=1\r\nBGMVol=50\r\nSEVol=50\r\nVCVol=100\r\n";
}

std::vector<std::pair<std::string, std::string>> SampleShaders() {
    // Position by the view-projection rows c8-c11, texture coordinates passed on.
    const std::string vertex = "vs.1.1\r\nm4x4 oPos, v0, c8\r\nmov oT0.xy, v7\r\n";
    // Samples the texture of stage 0 and puts it out unchanged, with no lighting or vertex colour.
    const std::string pixel = "ps.1.1\r\ntex t0\r\nmov r0, t0\r\n";
    // The four vertex shader names share one text, so the blend and colour variants transform a
    // vertex just as the rigid one does and use neither blend weights nor colours.
    return {{"rigid.vsh", vertex},
            {"blend.vsh", vertex},
            {"rigid_color.vsh", vertex},
            {"blend_color.vsh", vertex},
            {"blend.psh", pixel}};
}

std::vector<uint8_t> SampleToonBitmap() {
    // A 4 x 1 ramp from dark to light, 24 bits per pixel, bottom-up rows of 12 bytes.
    constexpr uint32_t kPixelOffset = 54;
    // Four pixels of 3 bytes make 12, already a multiple of 4 as BMP rows require, so no padding
    // follows. The pixel offset of 54 is the 14-byte file header plus the 40-byte info header.
    constexpr uint32_t kRowBytes = 12;
    std::vector<uint8_t> bmp;
    // BMP fields are little-endian: the low byte goes first here, and put32 sends its low half
    // first for the same reason.
    auto put16 = [&bmp](uint16_t v) {
        bmp.push_back(static_cast<uint8_t>(v));
        bmp.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&put16](uint32_t v) {
        put16(static_cast<uint16_t>(v));
        put16(static_cast<uint16_t>(v >> 16));
    };
    bmp.push_back('B');
    bmp.push_back('M');
    // 54 + 12 = 66 bytes, which must equal the size of bmp at the end.
    put32(kPixelOffset + kRowBytes);  // file size
    put32(0);                         // reserved
    put32(kPixelOffset);
    put32(40);  // info header size
    put32(4);   // width
    put32(1);   // height
    put16(1);   // planes
    put16(24);  // bits per pixel
    put32(0);   // no compression
    put32(kRowBytes);
    put32(2835);  // 72 dpi
    put32(2835);
    put32(0);
    put32(0);
    // Writing a shade to the three channels gives a grey, so the blue, green, red order of BMP
    // does not matter. Four shades times three bytes fill exactly kRowBytes; another shade would
    // need a new width, row size and file size.
    for (uint8_t shade : {0x40, 0x80, 0xC0, 0xFF}) {
        for (int channel = 0; channel < 3; ++channel) bmp.push_back(shade);
    }
    return bmp;
}

std::string SampleServerList() {
    return "# Sample server list: a name, a comma, then host:port pairs separated by commas.\r\n"
           "Local test server,127.0.0.1:7000\r\n";
}

bool BuildSampleDataTree(const std::string& directory, std::string* error) {
    // An empty directory means the current one; without this the paths built below would start
    // with "/" and point at the file system's root.
    const std::string root = directory.empty() ? std::string(".") : directory;
    if (!MakeDirectories(root)) {
        if (error) *error = "cannot create " + root;
        return false;
    }
    // The writer is created inside the loop, so records cannot carry over from one archive to the
    // next. An id for which nothing is added still reaches WriteArchive, which is how the empty
    // archives come to exist.
    for (ArchiveId id = 0; id < kArchiveCount; ++id) {
        ArchiveWriter writer;
        if (id == kTableArchive) {
            writer.Add("strtable.csv", SampleTextTable(), true);
            writer.Add("defaultoption.csv", SampleDefaultOptions());
            writer.Add("ngword.csv", std::string_view());
            writer.Add("window_param.csv", SampleWindowParamDocument());
            for (const auto& [name, text] : SampleGameTables()) writer.Add(name, text);
        } else if (id == kShaderArchive) {
            for (const auto& [name, text] : SampleShaders()) writer.Add(name, text);
        } else if (id == kOtherTextureArchive) {
            const std::vector<uint8_t> toon = SampleToonBitmap();
            writer.Add("TOON.BMP", std::span<const uint8_t>(toon));
        }
        // These calls run for every id, including the ones handled above, and the module decides
        // by the id what to add: AddRepairSampleRecords, for one, returns at once unless the id is
        // 2. Several modules can thus fill the same archive, so their record names must not clash.
        AddSampleSoundRecords(id, writer);
        AddSampleHudRecords(id, writer);
        AddStatusSampleRecords(id, writer);
        AddPartnerSampleRecords(id, writer);
        AddAnotherBookSampleRecords(id, writer);
        AddAnotherWorldSampleRecords(id, writer);
        AddPartnerProtectSampleRecords(id, writer);
        AddSkillSampleRecords(id, writer);
        AddItemSampleRecords(id, writer);
        AddShopSampleRecords(id, writer);
        AddRepairSampleRecords(id, writer);
        AddImproveSampleRecords(id, writer);
        AddTransformSampleRecords(id, writer);
        AddSampleCharaRecords(id, writer);
        AddFieldCharaRecords(id, writer);
        AddSampleSceneScriptRecords(id, writer);
        AddCharaSelectRecords(id, writer);
        AddSampleEffectRecords(id, writer);
        AddFieldSampleRecords(id, writer);
        AddSampleFieldRecords(id, writer);
        AddCastleGardenSampleRecords(id, writer);
        AddFarmSampleRecords(id, writer);
        AddSocialSampleRecords(id, writer);
        AddPostSampleRecords(id, writer);
        AddGuideSampleRecords(id, writer);
        AddAppearanceSampleRecords(id, writer);
        AddMinigameSampleRecords(id, writer);
        AddEventSampleRecords(id, writer);
        AddCardSampleRecords(id, writer);
        AddWarSampleRecords(id, writer);
        AddUnitSettingSampleRecords(id, writer);
        if (!WriteArchive(root, id, writer, error)) return false;
    }
    // The loose files come after the archives and go straight below root. The steps stop at the
    // first failure, and each is given error to fill in its own reason.
    if (!WriteTextureSamples(root, error)) return false;
    if (!WriteTalkFrameSamples(root, error)) return false;
    if (!WriteUiSpritePages(root, error)) return false;
    if (!WriteCardSampleFiles(root, error)) return false;
    if (!WriteShopSampleFiles(root, error)) return false;
    if (!WritePartnerCatalogSampleFiles(root, error)) return false;
    if (!WriteSampleEmblems(root, error)) return false;
    if (!WriteUiLayoutSamples(root, error)) return false;
    if (!WriteSampleSoundFiles(root, error)) return false;
    if (!WriteSampleMovieFiles(root, error)) return false;
    if (!WriteSampleModelFiles(root, error)) return false;
    if (!WriteCharaSelectRoom(root, error)) return false;
    if (!WriteSampleEffectFiles(root, error)) return false;
    if (!WriteFieldSampleModels(root, error)) return false;
    if (!WritePartnerProtectSampleFiles(root, error)) return false;
    if (!WriteCastleGardenSampleModels(root, error)) return false;
    const std::string server_list = root + "/server.lst";
    if (!platform::WriteFileAtomically(server_list, SampleServerList())) {
        if (error) *error = "cannot write " + server_list;
        return false;
    }
    // The window places a fresh tree starts with: the own state icons right
    // of the bonus strip, clear of the shortcut window's page arrows and
    // macro button. A settings file the client already keeps stays.
    const std::string settings = root + "/vyrwnd.ini";
    // The && asks for the file first and skips the write when it is there, so a second run
    // rewrites the archives and the server list but not this file. A new one takes its Style from
    // root, so it fits the tree it was made for.
    if (!platform::PathExists(settings) &&
        !platform::WriteFileAtomically(settings, "[BtlStatusWin]\r\npx=304\r\npy=52\r\n[PartnerCatalog]\r\nStyle=" +
                                                     PartnerCatalogSampleFolder(root) + "\r\n")) {
        if (error) *error = "cannot write " + settings;
        return false;
    }
    return true;
}

}  // namespace tools
