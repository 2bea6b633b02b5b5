/*
 * Produces sample data for the partner protection stages: window layouts, texts, table rows,
 * sprites, pictures, gate models and two loose files. The functions keep no state between calls
 * and can run in any order, but their output is tied together by shared numbers. The stage rows
 * name a combat NPC, whose row names the first gate picture, whose rows in turn name the gate
 * models; the map number recurs in the map row, the ground record and the terrain text. A change
 * to one of these numbers has to be carried through the others.
 */
#include "tools/partner_protect_samples.h"

#include <array>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

#include "platform/os/file_system.h"
#include "tools/field_chara_samples.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "tools/hud_samples.h"
#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// These numbers pick the branch in AddPartnerProtectSampleRecords: stage pictures, the ground grid
// and skill icons go to different archives.
constexpr ArchiveId kStagePictureArchive = 13;
constexpr ArchiveId kStageGroundArchive = 102;
constexpr ArchiveId kStageSkillIconArchive = 4;

// The gate stone in its four damage phases (pictures 41154700 to 41154730):
// two pillars under a lintel, whole and grey; chipped; the lintel broken with
// a block on the ground; the lintel fallen and one pillar broken, reddened.
using GateBoxes = std::vector<std::pair<std::array<float, 3>, std::array<float, 3>>>;
// One damage phase: the model's names and colour, and the boxes it is built from, each given by
// its low and high corners.
struct GateStoneLook {
    FieldCharaModel body;
    GateBoxes boxes;
};
// The place in the list is the phase. PartnerProtectSamplePictures numbers entry p as
// kPartnerProtectGatePicture + 10 * p, so reordering the entries would swap the damage pictures.
// The list is built on the first call and kept for the rest of the program, so the returned
// reference stays valid.
const std::vector<GateStoneLook>& GateStoneLooks() {
    // The chip in the second phase is made with two boxes: the lintel stops at x = 50, and a piece
    // 12 units lower carries on to x = 72. In the last phase the lintel lies on the ground in
    // front of the pillars, at z 30 to 62, and the right pillar is cut from 150 to 96.
    static const std::vector<GateStoneLook> looks = {
        {{"gatestone_00", "CHR_GATESTONE0.MRB", 0.66f, 0.64f, 0.60f},
         {{{-60, 0, -15}, {-30, 150, 15}}, {{30, 0, -15}, {60, 150, 15}}, {{-72, 150, -18}, {72, 180, 18}}}},
        {{"gatestone_01", "CHR_GATESTONE1.MRB", 0.64f, 0.58f, 0.50f},
         {{{-60, 0, -15}, {-30, 150, 15}}, {{30, 0, -15}, {60, 150, 15}}, {{-72, 150, -18}, {50, 180, 18}},
          {{50, 150, -18}, {72, 168, 18}}}},
        {{"gatestone_02", "CHR_GATESTONE2.MRB", 0.66f, 0.46f, 0.32f},
         {{{-60, 0, -15}, {-30, 150, 15}}, {{30, 0, -15}, {60, 150, 15}}, {{-72, 150, -18}, {10, 176, 18}},
          {{66, 0, -20}, {104, 24, 20}}}},
        {{"gatestone_03", "CHR_GATESTONE3.MRB", 0.62f, 0.26f, 0.18f},
         {{{-60, 0, -15}, {-30, 150, 15}}, {{30, 0, -15}, {60, 96, 15}}, {{-40, 0, 30}, {90, 26, 62}},
          {{66, 0, -20}, {104, 24, 20}}}},
    };
    return looks;
}

// A stage picture: sky, a field and the gate the players hold.
std::vector<uint8_t> StagePicture(uint32_t field, uint32_t gate) {
    constexpr uint16_t kWidth = 146, kHeight = 120;
    // The whole picture starts as sky, so the fills below need to cover just the rest.
    std::vector<uint32_t> argb(size_t{kWidth} * kHeight, 0xFF6A9AD0);
    // Paints columns x0 to x0 + w - 1 and rows y0 to y0 + h - 1. Whatever passes the right or
    // bottom edge is cut off, so a rectangle that is too large cannot write outside the buffer.
    const auto fill = [&argb](uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
        for (uint32_t y = y0; y < y0 + h && y < kHeight; ++y) {
            for (uint32_t x = x0; x < x0 + w && x < kWidth; ++x) argb[size_t{y} * kWidth + x] = colour;
        }
    };
    // Later fills cover earlier ones, so the order matters. The field starts at row 70 and the
    // gate reaches down to row 79, which makes it stand ten rows deep in the field. The dark
    // opening ends on the same row and leaves 12 columns of gate on both sides: 50 to 61 and 84 to
    // 95.
    fill(0, 70, kWidth, 50, field);
    fill(50, 36, 46, 44, gate);
    fill(62, 54, 22, 26, 0xFF2A1A10);
    // The top and bottom edges come last, so the bottom one stays visible over the field.
    fill(0, 0, kWidth, 2, 0xFF3A2A1A);
    fill(0, kHeight - 2, kWidth, 2, 0xFF3A2A1A);
    std::vector<uint8_t> texels;
    texels.reserve(argb.size() * 4);
    for (const uint32_t c : argb) {
        // Taking the lowest byte first turns 0xAARRGGBB into blue, green, red, alpha: the sky
        // colour 0xFF6A9AD0 becomes D0, 9A, 6A, FF.
        for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(c >> shift));  // B, G, R, A
    }
    // The picture is a single part that covers the whole atlas. The texels are moved into it, so
    // the vector must not be used after this.
    return EncodeAtlas(2, kWidth, kHeight, {AtlasPart{0, 0, kWidth, kHeight, std::move(texels)}});
}

// Paints one button picture for a state from 0 to 4: normal, pressed, hover, focus, disabled. The
// disabled state ignores the body colour and uses grey for both plate and label; the focus state
// is marked by a bright rim. The plate goes down first because the rim and the label are drawn on
// top of it.
void Button(const PageFill& fill, const UiSpriteEntry& row, int32_t state, std::string_view label, uint32_t body) {
    static constexpr uint32_t kShade[5] = {0x000000, 0x202020, 0x181818, 0x181818, 0x000000};
    // The shade is subtracted from the colour as one number, so each colour channel of body must
    // be at least as large as the shade's, or it would borrow from the channel above. The START
    // body 0xFFB04020 pressed gives 0xFF902000, where blue just reaches 0.
    const uint32_t colour = state == 4 ? 0xFF606060 : (body - (kShade[state % 5] & 0xFFFFFF));
    fill(row.x, row.y, row.width, row.height, colour);
    PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : 0xFF2A1A08);
    PaintSpriteLabel(fill, row, label, state == 4 ? 0xFFB0B0B0 : 0xFFF8F0D8);
}

// A run of count sprite ids starting at first; the button state is the id minus first. VIEW has
// four ids, 3417 to 3420, and so no disabled picture. A new set must not overlap another run,
// because the first match wins.
struct ButtonSet {
    int32_t first, count;
    const char* label;
    uint32_t body;
};
// Each set's pictures are normal, pressed, hover, focus, disabled in id order.
constexpr ButtonSet kButtonSets[] = {
    {3417, 4, "VIEW", 0xFF3A6A9A},   {3421, 5, "START", 0xFFB04020}, {3426, 5, "READY", 0xFF2A8A3A},
    {3431, 5, "CANCEL", 0xFF8A6A2A}, {3436, 5, "START", 0xFFB04020}, {3441, 5, "LEAVE", 0xFF7A3A3A},
    {3446, 5, "EDIT", 0xFF5A5A8A},   {3473, 5, "CREATE", 0xFF2A7A5A}, {3478, 5, "CREATE", 0xFF2A7A5A},
    {3483, 5, "SEARCH", 0xFF3A5A8A}, {3488, 5, "SEARCH", 0xFF3A5A8A}, {3493, 5, "JOIN", 0xFF2A8A3A},
    {3498, 5, "MINE", 0xFF8A6A2A},   {3503, 5, "FULL", 0xFF6A6A6A},   {3508, 5, "PLAY", 0xFF7A3A7A},
    {3513, 5, "OK", 0xFF3A6A9A},
};

// The creation and edit forms share one layout.
const std::initializer_list<SampleLayoutPart> kRoomFormParts = {{"BASE", {{"cx", 520}, {"cy", 312}}},
              {"TAG_STAGE", {{"px", 10}, {"py", 6}, {"cx", 60}, {"cy", 14}}},
              {"LIST_STAGE", {{"px", 14}, {"py", 26}, {"cx", 166}, {"cy", 148}}},
              {"BAR_STAGE", {{"px", 184}, {"py", 24}, {"cx", 16}, {"cy", 152}}},
              {"FRAME_STAGE", {{"px", 10}, {"py", 22}, {"cx", 192}, {"cy", 156}}},
              {"TAB_DIF", {{"px", 210}, {"py", 4}, {"cx", 150}, {"cy", 17}}},
              {"TAG_INFO", {{"px", 430}, {"py", 6}, {"cx", 60}, {"cy", 14}}},
              {"FRAME_INFO", {{"px", 208}, {"py", 22}, {"cx", 282}, {"cy", 156}}},
              {"STC_INFO", {{"px", 214}, {"py", 44}, {"cx", 120}, {"cy", 14}, {"addy", 16}}},
              {"BAR_INFO", {{"px", 494}, {"py", 22}, {"cx", 16}, {"cy", 156}}},
              {"TAG_NAME", {{"px", 10}, {"py", 190}, {"cx", 60}, {"cy", 14}}},
              {"EDIT_NAME", {{"px", 80}, {"py", 188}, {"cx", 260}, {"cy", 18}}},
              {"TAG_COMMENT", {{"px", 10}, {"py", 214}, {"cx", 60}, {"cy", 14}}},
              {"EDIT_COMMENT", {{"px", 80}, {"py", 212}, {"cx", 420}, {"cy", 18}}},
              {"TAG_PASS", {{"px", 10}, {"py", 238}, {"cx", 60}, {"cy", 14}}},
              {"CHK_PASS", {{"px", 80}, {"py", 238}, {"cx", 16}, {"cy", 16}}},
              {"EDIT_PASS", {{"px", 100}, {"py", 236}, {"cx", 120}, {"cy", 18}}},
              {"TAG_NUM", {{"px", 240}, {"py", 238}, {"cx", 60}, {"cy", 14}}},
              {"STC_NUM", {{"px", 304}, {"py", 237}, {"cx", 40}, {"cy", 16}}},
              {"BTN_NUM", {{"px", 348}, {"py", 236}, {"cx", 18}, {"cy", 18}}},
              {"BTN_OK", {{"px", 380}, {"py", 266}, {"cx", 56}, {"cy", 16}}},
              {"BTN_CANCEL", {{"px", 444}, {"py", 266}, {"cx", 56}, {"cy", 16}}}};

}  // namespace

// Appends the layouts of the feature's windows to xml, keeping what is already there. A part is a
// name with key and number pairs, where px and py place it and cx and cy give its size. Repeated
// rows are laid out once, with the step to the next row as a value of its own: 20 in y_offset for
// the room list, 40 in addy for the members. The creation and edit windows use the same
// kRoomFormParts, so a change there alters both.
void AppendPartnerProtectSampleWindows(std::string& xml) {
    // When moving parts, check the last repeated row as well as the first. In the room list, row
    // 15 starts at 50 + 14 * 20 = 330 and is 18 high, so it ends at 348, above the page buttons at
    // 356. In the member window, the line under the fourth row lies at 106 + 3 * 40 = 226, still
    // inside the list frame, which ends at 64 + 166 = 230.
    AppendSampleWindows(
        xml,
        {
            // The room list: search line and buttons on top, four column
            // headers, fifteen rows 20 pixels apart, the page buttons below.
            {"UI_PARTNERPROTECT_LIST_WND",
             {{"BASE", {{"cx", 664}, {"cy", 404}}},
              {"STC_SEARCH", {{"px", 10}, {"py", 8}, {"cx", 300}, {"cy", 14}}},
              {"BTN_SEARCH", {{"px", 400}, {"py", 6}, {"cx", 56}, {"cy", 16}}},
              {"BTN_RESET", {{"px", 462}, {"py", 4}, {"cx", 20}, {"cy", 20}}},
              {"BTN_UPDATE", {{"px", 488}, {"py", 5}, {"cx", 18}, {"cy", 18}}},
              {"BTN_CREATE", {{"px", 598}, {"py", 6}, {"cx", 56}, {"cy", 16}}},
              {"SORTBTN_LV", {{"px", 10}, {"py", 30}, {"cx", 120}, {"cy", 16}}},
              {"SORTBTN_ROOM", {{"px", 134}, {"py", 30}, {"cx", 150}, {"cy", 16}}},
              {"SORTBTN_NUM", {{"px", 288}, {"py", 30}, {"cx", 150}, {"cy", 16}}},
              {"SORTBTN_COMMENT", {{"px", 442}, {"py", 30}, {"cx", 150}, {"cy", 16}}},
              {"FRAME_LV", {{"px", 10}, {"py", 50}, {"cx", 120}, {"cy", 18}}},
              {"FRAME_ROOM", {{"px", 134}, {"py", 50}, {"cx", 150}, {"cy", 18}}},
              {"FRAME_NUM", {{"px", 288}, {"py", 50}, {"cx", 150}, {"cy", 18}}},
              {"FRAME_COMMENT", {{"px", 442}, {"py", 50}, {"cx", 150}, {"cy", 18}}},
              {"PICT_DIF", {{"px", 12}, {"py", 51}, {"cx", 40}, {"cy", 16}}},
              {"STC_LV", {{"px", 56}, {"py", 52}, {"cx", 72}, {"cy", 14}}},
              {"STC_ROOM", {{"px", 138}, {"py", 52}, {"cx", 124}, {"cy", 14}}},
              {"PICT_KEY", {{"px", 266}, {"py", 52}, {"cx", 14}, {"cy", 14}}},
              {"STC_NUM", {{"px", 292}, {"py", 52}, {"cx", 142}, {"cy", 14}}},
              {"STC_COMMENT", {{"px", 446}, {"py", 52}, {"cx", 142}, {"cy", 14}}},
              {"BTN_IN", {{"px", 598}, {"py", 51}, {"cx", 56}, {"cy", 16}, {"y_offset", 20}}},
              {"BTN_LEFT", {{"px", 284}, {"py", 356}, {"cx", 16}, {"cy", 16}}},
              {"STC_PAGE", {{"px", 304}, {"py", 356}, {"cx", 56}, {"cy", 16}}},
              {"BTN_RIGHT", {{"px", 364}, {"py", 356}, {"cx", 16}, {"cy", 16}}}}},
            // The stage picker of the search, creation and edit windows: the
            // stage list on the left, the difficulty tabs and the stage
            // information (text left, picture right) beside it.
            {"UI_PARTNERPROTECT_SEARCH_WND",
             {{"BASE", {{"cx", 520}, {"cy", 236}}},
              {"TAG_STAGE", {{"px", 10}, {"py", 6}, {"cx", 60}, {"cy", 14}}},
              {"LIST_STAGE", {{"px", 14}, {"py", 26}, {"cx", 166}, {"cy", 148}}},
              {"BAR_STAGE", {{"px", 184}, {"py", 24}, {"cx", 16}, {"cy", 152}}},
              {"FRAME_STAGE", {{"px", 10}, {"py", 22}, {"cx", 192}, {"cy", 156}}},
              {"TAB_DIF", {{"px", 210}, {"py", 4}, {"cx", 200}, {"cy", 17}}},
              {"TAG_INFO", {{"px", 430}, {"py", 6}, {"cx", 60}, {"cy", 14}}},
              {"FRAME_INFO", {{"px", 208}, {"py", 22}, {"cx", 282}, {"cy", 156}}},
              {"STC_INFO", {{"px", 214}, {"py", 44}, {"cx", 120}, {"cy", 14}, {"addy", 16}}},
              {"BAR_INFO", {{"px", 494}, {"py", 22}, {"cx", 16}, {"cy", 156}}},
              {"BTN_OK", {{"px", 380}, {"py", 190}, {"cx", 56}, {"cy", 16}}},
              {"BTN_CANCEL", {{"px", 444}, {"py", 190}, {"cx", 56}, {"cy", 16}}}}},
            {"UI_PARTNERPROTECT_ROOMSET_WND", kRoomFormParts},
            {"UI_PARTNERPROTECT_ROOMEDIT_WND", kRoomFormParts},
            // The member window: the room, its stage and state, four member
            // rows 40 pixels apart (name and partner left, level, form and
            // rank right), then refresh, OK and Cancel.
            {"UI_PARTNERPROTECT_MEMBER_WND",
             {{"BASE", {{"cx", 360}, {"cy", 296}}},
              {"PICT_DIF", {{"px", 10}, {"py", 6}, {"cx", 40}, {"cy", 16}}},
              {"STC_STAGE", {{"px", 56}, {"py", 7}, {"cx", 200}, {"cy", 14}}},
              {"STC_ROOM", {{"px", 10}, {"py", 26}, {"cx", 330}, {"cy", 14}}},
              {"STC_INFO", {{"px", 10}, {"py", 44}, {"cx", 330}, {"cy", 14}}},
              {"FRAME_LIST", {{"px", 8}, {"py", 64}, {"cx", 324}, {"cy", 166}}},
              {"BAR_LIST", {{"px", 334}, {"py", 64}, {"cx", 16}, {"cy", 166}}},
              {"ITEMICON", {{"px", 14}, {"py", 70}, {"cx", 32}, {"cy", 32}}},
              {"STC_NAME", {{"px", 52}, {"py", 70}, {"cx", 130}, {"cy", 14}, {"addy", 40}}},
              {"STC_PNAME", {{"px", 52}, {"py", 86}, {"cx", 130}, {"cy", 14}}},
              {"STC_LV", {{"px", 186}, {"py", 70}, {"cx", 60}, {"cy", 14}}},
              {"STC_PLV", {{"px", 186}, {"py", 70}, {"cx", 66}, {"cy", 14}}},
              {"STC_TRANS", {{"px", 186}, {"py", 86}, {"cx", 86}, {"cy", 14}}},
              {"STC_RANK", {{"px", 256}, {"py", 70}, {"cx", 74}, {"cy", 14}}},
              {"PICT_TRUST", {{"px", 280}, {"py", 86}, {"cx", 16}, {"cy", 14}}},
              {"LINE_LIST", {{"px", 12}, {"py", 106}, {"cx", 316}, {"cy", 2}}},
              {"BTN_UPDATE", {{"px", 10}, {"py", 244}, {"cx", 18}, {"cy", 18}}},
              {"BTN_OK", {{"px", 214}, {"py", 246}, {"cx", 56}, {"cy", 16}}},
              {"BTN_CANCEL", {{"px", 278}, {"py", 246}, {"cx", 56}, {"cy", 16}}}}},
            // The menu: gauge and values on top, the tabs, then the members
            // with the stage information (tab 0) or the skill rows.
            {"UI_PARTNERPROTECT_MENU_WND",
             {{"BASE", {{"px", 20}, {"py", 120}, {"cx", 300}, {"cy", 456}, {"miny", 160}, {"miny2", 84}}},
              {"STC_HP", {{"px", 6}, {"py", 6}, {"cx", 30}, {"cy", 12}}},
              {"GAUGEBG", {{"px", 40}, {"py", 6}, {"cx", 180}, {"cy", 12}}},
              {"GAUGE", {{"px", 42}, {"py", 8}, {"cx", 176}, {"cy", 8}}},
              {"GAUGESCALE", {{"px", 40}, {"py", 6}, {"cx", 180}, {"cy", 12}}},
              {"BTN_VIEW", {{"px", 234}, {"py", 4}, {"cx", 56}, {"cy", 16}}},
              {"STC_HAVEPP", {{"px", 6}, {"py", 26}, {"cx", 60}, {"cy", 14}}},
              {"NUM_HAVEPP", {{"px", 70}, {"py", 22}, {"cx", 90}, {"cy", 14}}},
              {"STC_WAVE", {{"px", 166}, {"py", 26}, {"cx", 50}, {"cy", 14}}},
              {"NUM_WAVE", {{"px", 222}, {"py", 26}, {"cx", 66}, {"cy", 14}}},
              {"STC_OBJECTMAX", {{"px", 6}, {"py", 46}, {"cx", 90}, {"cy", 14}}},
              {"NUM_OBJECTMAX", {{"px", 100}, {"py", 46}, {"cx", 60}, {"cy", 14}}},
              {"LINE", {{"px", 4}, {"py", 64}, {"cx", 292}, {"cy", 2}}},
              {"TAB", {{"px", 6}, {"py", 70}, {"cx", 252}, {"cy", 17}}},
              {"BTN_EXP", {{"px", 268}, {"py", 70}, {"cx", 24}, {"cy", 16}}},
              {"SCBAR", {{"px", 278}, {"py", 92}, {"cx", 16}, {"cy", 300}}},
              {"LIST_ICON", {{"px", 8}, {"py", 94}, {"cx", 32}, {"cy", 32}, {"addy", 36}}},
              {"LIST_UP", {{"px", 44}, {"py", 94}, {"cx", 14}, {"cy", 14}}},
              {"LIST_DOWN", {{"px", 44}, {"py", 110}, {"cx", 18}, {"cy", 18}}},
              {"LIST_STC", {{"px", 66}, {"py", 102}, {"cx", 110}, {"cy", 14}}},
              {"LIST_PP", {{"px", 180}, {"py", 102}, {"cx", 44}, {"cy", 14}}},
              {"LIST_USE", {{"px", 228}, {"py", 102}, {"cx", 44}, {"cy", 14}}},
              {"SORTBTN_0", {{"px", 26}, {"py", 92}, {"cx", 100}, {"cy", 18}}},
              {"SORTBTN_1", {{"px", 130}, {"py", 92}, {"cx", 110}, {"cy", 18}}},
              {"SORTBTN_2", {{"px", 244}, {"py", 92}, {"cx", 48}, {"cy", 18}}},
              {"FRAME_MEMBER_0", {{"px", 26}, {"py", 112}, {"cx", 100}, {"cy", 164}}},
              {"FRAME_MEMBER_1", {{"px", 130}, {"py", 112}, {"cx", 110}, {"cy", 164}}},
              {"FRAME_MEMBER_2", {{"px", 244}, {"py", 112}, {"cx", 48}, {"cy", 164}}},
              {"STC_MEMBER_0", {{"px", 28}, {"py", 114}, {"cx", 96}, {"cy", 14}}},
              {"STC_MEMBER_1", {{"px", 132}, {"py", 114}, {"cx", 106}, {"cy", 14}}},
              {"STC_MEMBER_2", {{"px", 246}, {"py", 114}, {"cx", 44}, {"cy", 14}}},
              {"TAG_INFO", {{"px", 8}, {"py", 282}, {"cx", 60}, {"cy", 14}}},
              {"FRAME_INFO", {{"px", 6}, {"py", 298}, {"cx", 268}, {"cy", 124}}},
              {"STC_INFO", {{"px", 10}, {"py", 318}, {"cx", 106}, {"cy", 14}, {"addy", 16}}},
              {"BAR_INFO", {{"px", 278}, {"py", 298}, {"cx", 16}, {"cy", 124}}},
              {"BTN_EXIT", {{"px", 170}, {"py", 428}, {"cx", 56}, {"cy", 16}}},
              {"BTN_EDIT", {{"px", 234}, {"py", 428}, {"cx", 56}, {"cy", 16}}}}},
            {"UI_PARTNERPROTECT_RESULT_WND",
             {{"BASE", {{"cx", 300}, {"cy", 240}}},
              {"PICT", {{"px", 90}, {"py", 6}, {"cx", 120}, {"cy", 40}}},
              {"FRAME_CONT", {{"px", 10}, {"py", 52}, {"cx", 280}, {"cy", 20}}},
              {"STC_CONTINFO", {{"px", 16}, {"py", 55}, {"cx", 170}, {"cy", 14}}},
              {"STC_CONTNUM", {{"px", 190}, {"py", 55}, {"cx", 94}, {"cy", 14}}},
              {"FRAME_CONT2", {{"px", 10}, {"py", 76}, {"cx", 280}, {"cy", 20}}},
              {"STC_CONT2INFO", {{"px", 16}, {"py", 79}, {"cx", 170}, {"cy", 14}}},
              {"STC_CONT2NUM", {{"px", 190}, {"py", 79}, {"cx", 94}, {"cy", 14}}},
              {"FRAME_REWARD", {{"px", 10}, {"py", 102}, {"cx", 262}, {"cy", 80}}},
              {"STC_REWARD", {{"px", 16}, {"py", 106}, {"cx", 250}, {"cy", 14}, {"addy", 18}}},
              {"SCBAR", {{"px", 274}, {"py", 102}, {"cx", 16}, {"cy", 80}}},
              {"BTN_OK", {{"px", 122}, {"py", 194}, {"cx", 56}, {"cy", 16}}}}},
        });
}

// Returns the feature's text table, one line for a key and its text. The %s and %d marks are left
// in place as part of the text, so their kind and order have to suit the values that are put into
// them.
std::string PartnerProtectSampleTexts() {
    std::string text = "# Partner protection.\r\n";
    // Writes KEY,"value" and a line end. Nothing is escaped, so a value must not contain a double
    // quote or a line break of its own.
    auto row = [&text](const std::string& key, const std::string& value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_PARTNERPROTECT_LIST_TITLE", "Protection rooms");
    row("GAME_PARTNERPROTECT_SEARCH_TITLE", "Search rooms");
    row("GAME_PARTNERPROTECT_ROOMSET_TITLE", "Open a room");
    row("GAME_PARTNERPROTECT_ROOMEDIT_TITLE", "Change the room");
    row("GAME_PARTNERPROTECT_MEMBER_TITLE", "Room members");
    row("GAME_PARTNERPROTECT_MENU_TITLE", "Partner protection");
    row("GAME_PARTNERPROTECT_RESULT_TITLE", "Stage result");
    row("GAME_PARTNERPROTECT_LIST_SEARCH_OFF", "Showing every room");
    row("GAME_PARTNERPROTECT_LIST_SEARCH_ON", "Showing the rooms searched for");
    row("GAME_PARTNERPROTECT_LIST_SEARCH_RESET", "Show every room");
    row("GAME_PARTNERPROTECT_LIST_SEARCH_STAGE", "Stage: %s  Difficulty: %s");
    // The number at the end of the key is the difficulty. The choice of no particular difficulty
    // is -1 and gets its own line; the loop below adds 0 to 2.
    row("GAME_PARTNERPROTECT_LIST_SEARCH_DIF-1", "any");
    const char* difficulties[3] = {"easy", "normal", "hard"};
    for (int i = 0; i < 3; ++i) row("GAME_PARTNERPROTECT_LIST_SEARCH_DIF" + std::to_string(i), difficulties[i]);
    // Numbered from the left, in the order of the room list's four column headers.
    const char* sorts[4] = {"Stage", "Room", "Master (members)", "Comment"};
    for (int i = 0; i < 4; ++i) row("GAME_PARTNERPROTECT_LIST_SORT_" + std::to_string(i), sorts[i]);
    row("GAME_ABYSSTEAMLIST_NEED_PSW", "This room has a password.");
    row("GAME_PARTNERPROTECT_LIST_BREAK_MSG", "Break up your room?");
    row("GAME_PARTNERPROTECT_LIST_LEAVE_MSG", "Leave this room?");
    row("GAME_PARTNERPROTECT_LIST_LEAVE", "Leave the room?");
    row("GAME_PARTNERPROTECT_LIST_BREAK", "Break up the room?");
    row("GAME_PARTNERPROTECT_LIST_KICK", "Send %s out of the room?");
    row("GAME_PARTNERPROTECT_LIST_KICK_DISABLE", "Nobody can be sent out while the stage runs.");
    // Three menus, told apart by the key's prefix, and each counts its entries from 0. This is why
    // leaving the room is entry 0 here but entry 1 in the menu that starts with breaking up the
    // room.
    row("GAME_PARTNERPROTECT_LIST_MENU_0", "Leave the room");
    row("GAME_PARTNERPROTECT_LIST_MENU_M_0", "Break up the room");
    row("GAME_PARTNERPROTECT_LIST_MENU_M_1", "Leave the room");
    row("GAME_PARTNERPROTECT_LIST_MENU_OTHER_0", "Send out");
    row("GAME_PARTNERPROTECT_LIST_WARNING", "You entered the room. Get ready when your partner is.");
    row("GAME_CHATROOM_INPUT_PWD", "Password");
    row("GAME_PARTNERPROTECT_MEMBER_PLAY", "This room is playing its stage.");
    row("GAME_PARTNERPROTECT_MEMBER_INFO", "Join this room?");
    row("GAME_PARTNERPROTECT_MEMBER_FULL", "This room is full.");
    row("GAME_FRIEND_ROOM_ROOMNAME", "Room: %s");
    row("GAME_FRIEND_ROOM_ROOMINFO", "%s");
    row("GAME_FRIEND_ROOM_NUM", "%d/%d");
    row("GAME_PARTNERPROTECT_MEMBER_LV", "Lv %d");
    // The index is the number of plus signs: "Lv %d", "Lv %d+" and "Lv %d++".
    for (int i = 0; i < 3; ++i) row("GAME_FRIEND_ROOM_LV_" + std::to_string(i), "Lv %d" + std::string(static_cast<size_t>(i), '+'));
    row("GAME_PARTNERPROTECT_MEMBER_RANK", "Rank %s");
    // Counts back from E through the alphabet and stops at A: 0 is E, 1 is D, 4 is A, and 5 to 10
    // stay at A. The cap keeps the result from running past A into characters that are not
    // letters.
    for (int i = 0; i < 11; ++i) row("GAME_FRIEND_ROOM_RANK_" + std::to_string(i), std::string(1, static_cast<char>('E' - (i > 4 ? 4 : i))));
    for (int i = 0; i < 10; ++i) row("GAME_PARTNERDETAILWND_BALLOON_COLOR" + std::to_string(i), "Trust " + std::to_string(i));
    // Six %s places parted by $r marks: four before the reward heading and two after it.
    row("GAME_PARTNERPROTECT_STAGE_INFO", "%s$r%s$r%s$r%s$rReward:$r%s$r$r%s");
    row("GAME_PARTNERPROTECT_STAGE_INFO_LV", "Lv %d and up");
    row("GAME_PARTNERPROTECT_STAGE_INFO_POINT", "Points a wave");
    // The number of hints that follow, which are numbered from 0. Adding or removing a hint means
    // changing this value too.
    row("GAME_PARTNERPROTECT_ROOMNAME_HINT_MAX", "3");
    row("GAME_PARTNERPROTECT_ROOMNAME_HINT_0", "Hold the gate together");
    row("GAME_PARTNERPROTECT_ROOMNAME_HINT_1", "Partners welcome");
    row("GAME_PARTNERPROTECT_ROOMNAME_HINT_2", "A quick stage");
    row("GAME_PARTNERPROTECT_ROOMSET_NAME_ERROR", "Give the room a name.");
    row("GAME_PARTNERPROTECT_ROOMSET_NAME_ERROR2", "The name or the comment is too long.");
    row("GAME_PARTNERPROTECT_ROOMEDIT_NUM_ERROR", "More members are in the room than that.");
    row("GAME_PARTNERPROTECT_ROOMEDIT_NOTIFY", "The room was changed.");
    row("GAME_PARTNERPROTECT_MENU_HP", "HP");
    row("GAME_PARTNERPROTECT_MENU_HAVEPP", "Points");
    row("GAME_PARTNERPROTECT_MENU_WAVE", "Wave");
    row("GAME_PARTNERPROTECT_MENU_OBJECTNUM", "Placed");
    row("GAME_PARTNERPROTECT_MENU_PP", " PP");
    row("GAME_PARTNERPROTECT_MENU_P", "%d P");
    row("GAME_PARTNERPROTECT_MENU_P_NONE", "-");
    row("GAME_PARTNERPROTECT_MENU_NUM_NONE", "-");
    row("GAME_FRIEND_ROOM_START_MSG", "Take the room to its stage?");
    row("GAME_FRIEND_ROOM_READY_MSG", "Change your ready state?");
    row("GAME_FRIEND_ROOM_START2_MSG", "Start the stage now?");
    row("GAME_PARTNERPROTECT_ROOM_LV_WARNING", "Your partner is below the recommended level. Get ready anyway?");
    row("GAME_FRIEND_INVITE_FRIEND", "Ask to be friends");
    row("GAME_CONFIRM", "Confirm");
    row("GAME_PARTNERPROTECT_RESPAWN_MSG", "Your partner can come back.");
    row("GAME_PARTNERPROTECT_RESPAWN_TIME", "Your partner comes back in %d s");
    row("GAME_PARTNERPROTECT_RESULT_CONT0_INFO", "Waves held");
    row("GAME_PARTNERPROTECT_RESULT_CONT1_INFO", "Enemies beaten");
    row("GAME_PARTNERPROTECT_RESULT_REWARD_WIN", "Cleared with rank %s");
    row("GAME_PARTNERPROTECT_RESULT_REWARD_LOSE", "The gate fell");
    // The two reward lines take different values: the first one number, the second a text followed
    // by a number.
    row("GAME_PARTNERPROTECT_RESULT_REWARD_0", "%d points");
    row("GAME_PARTNERPROTECT_RESULT_REWARD_1", "%s x %d");
    // Here 0 is the best rank and the letters get worse as the number grows, the opposite
    // direction to GAME_FRIEND_ROOM_RANK_, where 0 is E.
    const char* ranks[4] = {"S", "A", "B", "C"};
    for (int i = 0; i < 4; ++i) row("GAME_PARTNERPROTECT_RESULT_RANK" + std::to_string(i), ranks[i]);
    row("GAME_PARTNERPROTECT_END", "The stage is cleared!");
    // The result code is part of the key, minus sign included: 0 is success, and the negative
    // codes of joining each have their own message.
    row("GAME_PARTNERPROTECT_ROOM_CREATE_ERR0", "You opened the room.");
    row("GAME_PARTNERPROTECT_ROOM_JOIN_ERR0", "You joined %s.");
    row("GAME_PARTNERPROTECT_ROOM_JOIN_ERR-1", "The password is wrong.");
    row("GAME_PARTNERPROTECT_ROOM_JOIN_ERR-2", "The room is full.");
    row("GAME_PARTNERPROTECT_ROOM_JOIN", "%s joined the room.");
    row("GAME_PARTNERPROTECT_ROOM_INFO_ERR0", "");
    row("GAME_PARTNERPROTECT_ROOM_INFO_BREAK_MSG", "The room is gone.");
    row("GAME_PARTNERPROTECT_ROOM_OUT_ERR0", "You left %s.");
    row("GAME_PARTNERPROTECT_ROOM_BREAK_ERR0", "%s was broken up.");
    return text;
}

// Stage 1 (the meadow gate) at three difficulties for four members, stage 2
// (the old well) for two; the reward is row 1 (item 5001); every stage guards
// the gate stone (combat NPC 110002).
std::string PartnerProtectSampleStageRows() {
    // A row opens with its own running number, then the stage and the difficulty counted from 0,
    // so row 3 is stage 1 at difficulty 2. The last four fields start with the member limit, the
    // reward row and the guarded NPC. Fields are parted by plain commas without quotes, so a name
    // or description must not contain a comma.
    return "1,1,0,Meadow gate,Hold the gate$Rfor 3 waves.,0,1,4,1,110002,0\r\n"
           "2,1,1,Meadow gate,Hold the gate$Rfor 4 waves.,0,10,4,1,110002,0\r\n"
           "3,1,2,Meadow gate,Hold the gate$Rfor 5 waves.,1,20,4,1,110002,0\r\n"
           "4,2,0,Old well,Clear the well$Rof slimes.,0,5,2,1,110002,0\r\n";
}

// A wall (levels 1 to 3, placing the training dummy) on the first list and a
// beacon on the second, for every stage.
std::string PartnerProtectSampleSkillRows() {
    // The leading -1 makes a row hold for every stage. The wall needs one row per level, with the
    // level after the skill id, and the last field picks the list, 0 for the first and 1 for the
    // second. The ids are written out here, while the icon records take theirs from
    // kPartnerProtectSampleSkills.
    return "-1,5602,1,10,3,110001,0\r\n-1,5602,2,20,3,110001,0\r\n-1,5602,3,30,3,110001,0\r\n"
           "-1,5603,1,40,0,110001,1\r\n";
}

// The first wave shows its banner for four seconds; the last one is a
// centred announcement.
std::string PartnerProtectSampleAnnounceRows() {
    // The picture name comes from the constant that WritePartnerProtectSampleFiles also uses for
    // the banner file, so the two cannot drift apart. The time is in milliseconds, 4000 for the
    // four seconds; the second row leaves the picture field empty and has 0 as its time.
    return std::string("1,The stage begins,") + kPartnerProtectWavePicture + ",4000\r\n2,The last wave comes!,,0\r\n";
}

// Gives one picture row per damage phase, numbered 10 apart in the order of GateStoneLooks. The
// first row has the number that PartnerProtectSampleCombatNpcs puts in the gate stone's row, which
// is the undamaged look.
std::string PartnerProtectSamplePictures() {
    std::string rows;
    for (size_t phase = 0; phase < GateStoneLooks().size(); ++phase) {
        // The run of commas keeps the last two values in their columns. After the third field, 30
        // commas leave fields 4 to 32 empty, so 0 lands in field 33 and 1 in field 34; adding a
        // value in between means taking a comma away.
        rows += std::to_string(kPartnerProtectGatePicture + 10 * phase) + ",gate stone," + GateStoneLooks()[phase].body.body +
                std::string(30, ',') + "0,1\r\n";
    }
    return rows;
}

// Adds this feature's records for the archive with the given id. The gate models come first and
// are handed on for whatever id is passed, together with the id itself; after that, three ids get
// records of their own and other ids get nothing more. Keep the loop ahead of the branches, since
// they return early.
void AddPartnerProtectSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    for (const GateStoneLook& look : GateStoneLooks()) {
        // The four phases share the same standing box, however much of the gate has fallen.
        AddStillFigureRecords(id, writer, look.body, StillBoxFigure(look.boxes, StandingBox(150, 180, 40)));
    }
    if (id == kStageSkillIconArchive) {
        // One icon per sample skill, told apart by its colour. The record name carries the skill
        // id, as in SI_5602.TGA for an id of 5602.
        for (const auto& [skill, argb] : {std::pair{kPartnerProtectSampleSkills[0].id, 0xFF8A7A5Au},
                                          std::pair{kPartnerProtectSampleSkills[1].id, 0xFFE0A020u}}) {
            const std::vector<uint8_t> icon = SampleIconPicture(argb);
            writer.Add("SI_" + std::to_string(skill) + ".TGA", std::span<const uint8_t>(icon));
        }
        return;
    }
    if (id == kStageGroundArchive) {
        const std::vector<uint8_t> ground = SampleGroundGrid();
        // The record is named after the map number, which has to match the row from
        // PartnerProtectSampleMapNames and the terrain text in WritePartnerProtectSampleFiles.
        writer.Add("110010000.map", std::span<const uint8_t>(ground));
        return;
    }
    if (id != kStagePictureArchive) return;
    // The number in front of _pp is the stage number from the second field of the stage rows.
    // Stage 1 has one picture for its three difficulties, so a new stage needs one more record,
    // while a new difficulty does not.
    const std::vector<uint8_t> meadow = StagePicture(0xFF4A9A3A, 0xFF8A6A4A);
    writer.Add("1_pp.png", std::span<const uint8_t>(meadow));
    const std::vector<uint8_t> well = StagePicture(0xFF6A6A5A, 0xFF5A5A7A);
    writer.Add("2_pp.png", std::span<const uint8_t>(well));
}

// Paints the sprite if its id belongs to this feature and returns true; for other ids it returns
// false without painting, so a caller can try something else. Button runs are tried first, then
// the special ranges between them, then the scattered tag ids. Together the runs and ranges cover
// 3417 to 3530 without overlap, so their order does not affect the result.
bool PaintPartnerProtectSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    for (const ButtonSet& set : kButtonSets) {
        if (id >= set.first && id < set.first + set.count) {
            Button(fill, row, id - set.first, set.label, set.body);
            return true;
        }
    }
    if (id >= 3451 && id <= 3456) {  // tabs: selected, normal for members, list 1, list 2
        static constexpr const char* kTabs[3] = {"MEMBERS", "SKILLS 1", "SKILLS 2"};
        // Ids come in pairs per tab, the selected picture first. Id 3454 has offset 3, which gives
        // tab 1 and an odd remainder: the plain picture of SKILLS 1.
        const int32_t tab = (id - 3451) / 2;
        const bool selected = (id - 3451) % 2 == 0;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF8A6A3A : 0xFF4A3A2A);
        PaintSpriteRim(fill, row, 0xFF2A1A08);
        PaintSpriteLabel(fill, row, kTabs[tab], 0xFFF8F0D8);
        return true;
    }
    if (id >= 3457 && id <= 3464) {  // camera: chosen, plain for player, partner, free, overview
        static constexpr const char* kViews[4] = {"PLAYER", "PARTNER", "FREE", "OVERVIEW"};
        const int32_t view = (id - 3457) / 2;
        // The chosen view borrows the button's focus state for its bright rim, and the plain one
        // is the normal state. Id 3461 has offset 4, so it is view 2, FREE, in its chosen form.
        Button(fill, row, (id - 3457) % 2 == 0 ? 3 : 0, kViews[view], 0xFF3A6A9A);
        return true;
    }
    if (id >= 3465 && id <= 3467) {
        fill(row.x, row.y, row.width, row.height, 0xFF2A2A2A);
        PaintSpriteRim(fill, row, 0xFF8A8A8A);
        return true;
    }
    if (id >= 3468 && id <= 3471) {
        // One colour per id, from green through yellow and orange to red. The id range above must
        // stay as long as this table, because the offset is used as the index without a further
        // check.
        static constexpr uint32_t kPhases[4] = {0xFF30C040, 0xFFC0C030, 0xFFE08020, 0xFFD02020};
        fill(row.x, row.y, row.width, row.height, kPhases[id - 3468]);
        return true;
    }
    if (id == 3472) {
        // Draws one-pixel marks a quarter of the width apart, starting at the left edge. A row 180
        // wide gets them at 0, 45, 90 and 135, and none at its right end, since the loop stops
        // before 180.
        for (int32_t x = 0; x < row.width; x += row.width / 4) fill(row.x + x, row.y, 1, row.height, 0xFFFFFFFF);
        return true;
    }
    if (id == 3518 || id == 3519) {
        // The higher id of the pair is the win and the lower one the loss; plate colour and
        // wording both follow that one test.
        fill(row.x, row.y, row.width, row.height, id == 3519 ? 0xFFC08020 : 0xFF5A4A6A);
        PaintSpriteRim(fill, row, 0xFF2A1A08);
        PaintSpriteLabel(fill, row, id == 3519 ? "CLEARED" : "FAILED", 0xFFFFF8E0, 2);
        return true;
    }
    if (id >= 3520 && id <= 3522) {
        // Index 0 to 2 is the difficulty as the stage rows count it. The names and the colours are
        // separate tables, so they must be kept in the same order.
        static constexpr const char* kLevels[3] = {"EASY", "NORMAL", "HARD"};
        static constexpr uint32_t kColours[3] = {0xFF3A8A3A, 0xFF3A5A9A, 0xFF9A3A3A};
        fill(row.x, row.y, row.width, row.height, kColours[id - 3520]);
        PaintSpriteLabel(fill, row, kLevels[id - 3520], 0xFFFFFFFF);
        return true;
    }
    if (id >= 3523 && id <= 3530) {  // difficulty tabs: selected, normal for any, easy, normal, hard
        static constexpr const char* kLabels[4] = {"ANY", "EASY", "NORMAL", "HARD"};
        // Pairs as for the menu tabs, but with ANY in front, so a tab's index is its difficulty
        // plus one. Id 3528 has offset 5, which gives tab 2, NORMAL, in its plain form.
        const int32_t tab = (id - 3523) / 2;
        fill(row.x, row.y, row.width, row.height, (id - 3523) % 2 == 0 ? 0xFF8A6A3A : 0xFF4A3A2A);
        PaintSpriteRim(fill, row, 0xFF2A1A08);
        PaintSpriteLabel(fill, row, kLabels[tab], 0xFFF8F0D8);
        return true;
    }
    // These ids do not form a run, so they are looked up one by one instead of by range. Two ids
    // share the label STAGE.
    static constexpr std::pair<int32_t, const char*> kTags[] = {{728, "NAME"},     {729, "STAGE"}, {730, "INFO"},
                                                                 {732, "STAGE"},    {734, "PASSWORD"},
                                                                 {644, "COMMENT"}, {707, "MEMBERS"}, {764, "PARTNER"},
                                                                 {768, "STATE"}};
    for (const auto& [tagId, label] : kTags) {
        if (id != tagId) continue;
        fill(row.x, row.y, row.width, row.height, 0xFF5A3A1A);
        PaintSpriteLabel(fill, row, label, 0xFFF8F0D8);
        return true;
    }
    // Nothing has been painted at this point, since the branches above that paint also return.
    return false;
}

// The map number stands in the row twice, as its first and its sixth field; both have to change
// together, along with the ground record and the terrain text named after it.
std::string PartnerProtectSampleMapNames() { return "110010000,Meadow gate stage,0,0,1,110010000,0,0,0,0,0\r\n"; }

// The row for NPC 110002, which the stage rows name as the thing to guard. Its picture is the
// first gate phase, so the stone starts out whole.
std::string PartnerProtectSampleCombatNpcs() {
    return "110002,Gate stone," + std::to_string(kPartnerProtectGatePicture) + ",ROCK,1.0,1,0,0,0,0,0,0,0\r\n";
}

// The wave banner: a dark band in a gold frame with three red arrows.
std::vector<uint8_t> WaveBannerPicture() {
    constexpr uint32_t kWidth = 256, kHeight = 48;
    // The dark band is the starting colour of the whole picture; the loops below overwrite just
    // the frame and the arrows.
    std::vector<uint32_t> argb(size_t{kWidth} * kHeight, 0xFF1A2038);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool frame = x < 3 || y < 3 || x >= kWidth - 3 || y >= kHeight - 3;
            // Rows away from the middle row, 24: row 24 gives 0, row 23 gives 1 and row 0 gives
            // 24. The two cases keep the unsigned subtraction from going below zero.
            const uint32_t fromMiddle = y < kHeight / 2 ? kHeight / 2 - y : y - kHeight / 2;
            const uint32_t arrowX = x % 64;
            // A 14-pixel band that shifts one column to the right with each row away from the
            // middle, so the arrow's tip points left. Within a cell of 64 columns it covers 16 to
            // 29 on the middle row and 31 to 44 at 15 rows away. The first cell ends its band at
            // 44, before the lower bound of 48, so arrows appear in the other three cells, the
            // last ending at column 236.
            const bool arrow = x >= 48 && x < 240 && arrowX >= fromMiddle + 16 && arrowX < fromMiddle + 30 && fromMiddle < 16;
            if (frame) argb[size_t{y} * kWidth + x] = 0xFFD8A838;
            if (arrow) argb[size_t{y} * kWidth + x] = 0xFFC83020;
        }
    }
    return EncodeBmp24(kWidth, kHeight, argb);
}

// Writes the wave banner and the stage map's terrain text below root's data directory. It stops at
// the first file that cannot be written, so a failure on the second leaves the banner in place.
// The error pointer may be null; the return value tells the outcome either way.
bool WritePartnerProtectSampleFiles(const std::string& root, std::string* error) {
    const std::filesystem::path data = std::filesystem::path(root) / "data";
    // Taking an error code keeps the directory call from throwing. Its value is not looked at
    // here; the writes that follow decide the result. Creating data/sprite also creates data,
    // where the terrain text goes.
    std::error_code ec;
    std::filesystem::create_directories(data / "sprite", ec);
    const std::string banner = (data / "sprite" / kPartnerProtectWavePicture).string();
    const std::vector<uint8_t> bannerBytes = WaveBannerPicture();
    // The picture's bytes are passed as text with an explicit length, so zero bytes in them do not
    // cut the file short.
    if (!platform::WriteFileAtomically(banner, std::string_view(reinterpret_cast<const char*>(bannerBytes.data()),
                                                                bannerBytes.size()))) {
        if (error) *error = "cannot write " + banner;
        return false;
    }
    // The file name is the map number again, as in the ground record, and the file lies directly
    // in data rather than in sprite.
    const std::string path = (data / "110010000.TXT").string();
    const std::string text =
        SampleTerrainDescription("<0.62, 0.52, 0.34, 1>", "<0.52, 0.43, 0.28, 1>", "<0.1, 0.08, 0.05, 1>");
    if (!platform::WriteFileAtomically(path, text)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tools
