/*
 * Builds sample data for the another-world talk, capture and group windows: table rows, texts,
 * layouts, pictures, voice clips and painted sprites. Two constant tables, one of talk lines and
 * one of captures, feed the row builders, and shared id constants tie item rows, capture rows and
 * icon names together. Pictures are computed pixel by pixel and encoded as atlases, and clips are
 * generated tones that are encoded and then scrambled. The archive function adds records according
 * to the archive id, and the sprite function reports whether it painted the id. No function keeps
 * state, so they can be called in any order.
 */
#include "tools/another_world_samples.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <span>
#include <vector>

#include "core/archive/clip_scramble.h"
#include "tools/sound/sound_samples.h"
#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"
#include "tools/unit_setting_samples.h"

namespace tools {

namespace {

// The story text goes into column 63, the last one, so the row can't be made narrower.
constexpr size_t kAnotherWorldCaptureColumns = 64;
// Must stay above 175, the highest item column written below.
constexpr size_t kAnotherWorldItemColumns = 180;
constexpr ArchiveId kAnotherWorldIconArchive = 2;
constexpr ArchiveId kAnotherWorldStoryPack = 13;
constexpr ArchiveId kAnotherWorldFacePack = 15;
// The two clip archives overlap on purpose: the Warden's clips go into both, the Seer's just into
// the long one.
constexpr ArchiveId kAnotherWorldShortClips = 18;
constexpr ArchiveId kAnotherWorldLongClips = 19;

// Adds no quotes of its own. A cell that may hold a comma has to arrive already quoted, as the
// story text does; otherwise the later columns shift.
std::string JoinAnotherWorldColumns(const std::vector<std::string>& cols) {
    std::string row;
    for (size_t i = 0; i < cols.size(); ++i) row += (i != 0 ? "," : "") + cols[i];
    return row + "\r\n";
}

// The fields stand in the order of the columns AnotherWorldTalkRows writes. The table below fills
// them by position, so moving a field silently changes the meaning of its numbers.
struct SampleTalkLine {
    int32_t talk, image, face;
    const char* speaker;
    int32_t side;
    const char* text;
    int32_t duration, priority, voice;
};
// A talk is a run of entries with the same talk id. The rows carry no line number, so the order
// here is what sets the lines of a talk apart. The Warden and the Seer each have two lines with a
// nonzero voice, as many as there are clips for each. Marks such as $R and the name field pass
// through untouched.
constexpr SampleTalkLine kSampleTalkLines[] = {
    {1, 0, 0, "Guide", 0, "Welcome$Rtraveller", 0, 0, 0},
    {1, 1, 0, "Guide", 0, "Farewell", 0, 0, 0},
    {kSampleWardenTalk, 1, 1, "Warden", 0, "Welcome to the rift, <name>.$RStay close to the $CYlanterns$CD;$Rthe dark here bites.", 40, 1, 1},
    {kSampleWardenTalk, 1, 1, "Warden", 0, "The mirror gate opens only$Rfor a group that is ready.", 40, 1, 1},
    {kSampleWardenTalk, 1, 1, "Warden", 0, "Go on. I will keep the way$Rback open.", 30, 1, 0},
    {kSampleSeerTalk, 2, 1, "Seer", 1, "I saw you in the glass$Rbefore you came.$R$COListen$CD: the rift remembers$Revery voice.", 50, 2, 2},
    {kSampleSeerTalk, 2, 1, "Seer", 1, "Should you lose your way,$Rfollow my voice.", 40, 2, 2},
};

// Filled by position in the table below. AnotherWorldCaptureRows places each field in its column
// by hand, so the field order and the column order are independent.
struct SampleCapture {
    int32_t id, category;
    const char* categoryName;
    const char* title;
    int32_t minutes, minLevel, maxLevel, transform, month, day, netCafe, points;
    uint32_t item;
    int32_t story;
    const char* storyText;
};
// The captures differ so that the conditions vary: the mirror hall sets a maximum level, a
// transformation, a date and the net cafe flag. The first one costs points and an item, the deep
// rift an item alone, and the other two neither. Points without an item don't occur.
constexpr SampleCapture kSampleCaptures[] = {
    {kSampleRiftCapture, 1, "Tales of the rift", "Rift of embers", 30, 10, 0, -1, -1, 0, 0, 200, kSampleRiftPassId, 1,
     "Embers drift through the rift where the old forge stood.$RThe Warden keeps the way; the Seer reads the glass.$R"
     "Bring the pass and a steady hand."},
    {kSampleMirrorCapture, 1, "Tales of the rift", "Mirror hall depths", 45, 20, 40, 2, 3, 15, 1, 0, 0, 2,
     "Below the mirror hall every step is answered by another."},
    {kSampleClosedCapture, 1, "Tales of the rift", "Sealed archive", 60, 30, 0, -1, -1, 0, 0, 0, 0, 1,
     "The archive stays sealed until the rift allows it."},
    {kSampleDeepCapture, 2, "Trials of the deep", "Deep rift", 20, -1, 0, -1, -1, 0, 0, 0, kSampleRiftPassId, 2,
     "A short trial in the deep rift."},
};

// A face: a round head on a coloured ground, framed.
std::vector<uint8_t> AnotherWorldFace(uint32_t ground, uint32_t skin, uint32_t hair) {
    constexpr uint32_t kSize = 64;
    std::vector<uint32_t> argb(size_t{kSize} * kSize, ground);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            // The conversion to signed comes first, because x - 32 on unsigned values would wrap
            // for the left half.
            const int32_t dx = static_cast<int32_t>(x) - 32, dy = static_cast<int32_t>(y) - 34;
            // The tests below overwrite one another, so their order is the drawing order: head,
            // shoulders, eyes, then the frame on top.
            uint32_t& p = argb[size_t{y} * kSize + x];
            // A disc of radius 18 round (32, 34), with hair above row 26. The pixel (32, 20) is 14
            // rows up, 196 < 324, so it is hair; (32, 40) is skin.
            if (dx * dx + dy * dy < 18 * 18) p = y < 26 ? hair : skin;
            if (y > 54 && dx * dx < 26 * 26) p = hair;
            // Two eyes of 2 x 2 pixels, 6 to 7 columns either side of the centre column 32.
            if ((y == 32 || y == 33) && (x == 25 || x == 26 || x == 38 || x == 39)) p = 0xFF202020;
            if (x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2) p = 0xFF302010;
        }
    }
    return EncodeArgbAtlas(kSize, kSize, argb);
}

// A story picture: a banded sky over a dark ground with a glowing rift.
std::vector<uint8_t> AnotherWorldStoryPicture(int32_t number) {
    // The same size as the IMG_STORY part of the capture window, so the two should change
    // together.
    constexpr uint32_t kW = 208, kH = 104;
    std::vector<uint32_t> argb(size_t{kW} * kH);
    for (uint32_t y = 0; y < kH; ++y) {
        for (uint32_t x = 0; x < kW; ++x) {
            // Red climbs from 40 to 103 and green from 30 to 61 down the sky, while blue depends
            // on the picture. The sums stay below 256, so no channel spills into the next one.
            uint32_t c = y < 64 ? 0xFF000000u | (40 + y) << 16 | (30 + y / 2) << 8 | (number == 1 ? 60u : 120u)
                                : 0xFF201810;
            const int32_t dx = static_cast<int32_t>(x) - 104;
            // Weighting dx by four makes a tall ellipse round (104, 60): it reaches 14 pixels to
            // each side and 29 up and down, so it crosses the horizon at row 64.
            if (dx * dx * 4 + (static_cast<int32_t>(y) - 60) * (static_cast<int32_t>(y) - 60) < 30 * 30)
                c = number == 1 ? 0xFFF09040 : 0xFF80C0F0;
            argb[size_t{y} * kW + x] = c;
        }
    }
    return EncodeArgbAtlas(kW, kH, argb);
}

// Makes a mono tone at 22050 Hz and encodes it. The rate and channel count go to both the tone and
// the encoder and must agree, or the pitch and length come out wrong.
std::vector<uint8_t> AnotherWorldClip(double hz, uint32_t ms) {
    std::vector<uint8_t> clip = EncodeOggVorbis(MakeTone(22050, 1, ms, hz), 1, 22050);
    // Works in place on the encoded bytes, so it has to follow the encoding.
    ScrambleClip(clip);
    return clip;
}

// Like the book's button in another colour scheme, but state 4 also dims the label. States 2 and 3
// share a body and differ by the yellow rim. The state must not be negative.
void AnotherWorldButton(const PageFill& fill, const UiSpriteEntry& row, int32_t state, std::string_view label) {
    static constexpr uint32_t kBody[5] = {0xFF3A5A7A, 0xFF203A58, 0xFF4A7A9A, 0xFF4A7A9A, 0xFF606060};
    fill(row.x, row.y, row.width, row.height, kBody[state % 5]);
    PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : 0xFF0A1A2A);
    PaintSpriteLabel(fill, row, label, state == 4 ? 0xFFA0A0A0 : 0xFFF0F4FF);
}

// An item icon (32 x 32): a gem of the colour on a dark plate.
std::vector<uint8_t> AnotherWorldItemIcon(uint32_t colour) {
    constexpr uint32_t kSize = 32;
    std::vector<uint32_t> argb(size_t{kSize} * kSize, 0xFF302820);
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            // The sum of both distances gives a diamond: row 16 is filled from x = 5 to 27, and
            // the rows narrow to one pixel at 5 and 27.
            if (std::abs(x - 16) + std::abs(y - 16) < 12) argb[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = colour;
        }
    }
    return EncodeArgbAtlas(kSize, kSize, argb);
}

// A voice command icon (32 x 32): a glyph on a dark plate.
std::vector<uint8_t> AnotherWorldVoiceIcon(int32_t glyph) {
    constexpr uint32_t kSize = 32;
    std::vector<uint32_t> argb(size_t{kSize} * kSize, 0xFF283848);
    // Clips to the icon. Without the test, an x of 32 would land on the next row's first pixel,
    // and a y of 32 would write past the buffer.
    auto set = [&argb](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < 32 && y < 32) argb[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = 0xFFF0E8C0;
    };
    // Draws a triangle column by column, centred on the line between rows 15 and 16. Pointing
    // right with width 13 from column 10, it covers rows 3 to 28 at the left and ends at column 22
    // with rows 15 and 16.
    auto triangle = [&set](int32_t left, int32_t width, bool rightwards) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t reach = rightwards ? width - x : x + 1;
            for (int32_t y = 16 - reach; y < 16 + reach; ++y) set(left + x, y);
        }
    };
    // A bar is 4 pixels wide and covers rows 7 to 24.
    auto bar = [&set](int32_t left) {
        for (int32_t x = left; x < left + 4; ++x)
            for (int32_t y = 7; y < 25; ++y) set(x, y);
    };
    // The glyph numbers follow the order of the icon names in AddAnotherWorldSampleRecords: back,
    // stop, play, next, end. Changing one order needs the same change in the other.
    switch (glyph) {
        case 0: bar(7); triangle(12, 9, false); triangle(20, 9, false); break;  // back
        case 1: bar(10); bar(18); break;                                      // pause
        case 2: triangle(10, 13, true); break;                                // play
        case 3: triangle(4, 9, true); triangle(12, 9, true); bar(21); break;  // next
        default: triangle(6, 9, true); triangle(14, 9, true); bar(23); bar(27); break;  // newest
    }
    // One pass sets a pixel on all four sides. It runs after the glyph so that the border stays
    // unbroken.
    for (uint32_t k = 0; k < kSize; ++k) {
        argb[k] = argb[(kSize - 1) * kSize + k] = argb[k * kSize] = argb[k * kSize + kSize - 1] = 0xFF8090A0;
    }
    return EncodeArgbAtlas(kSize, kSize, argb);
}

}  // namespace

// Writes one row of nine columns per talk line, in table order. The first comes out as
// 1,0,0,Guide,0,"Welcome$Rtraveller",0,0,0.
std::string AnotherWorldTalkRows() {
    std::string rows;
    for (const SampleTalkLine& l : kSampleTalkLines) {
        // The text is quoted because some lines contain commas. The speaker isn't, so a speaker
        // name must not hold one.
        rows += std::to_string(l.talk) + "," + std::to_string(l.image) + "," + std::to_string(l.face) + "," + l.speaker +
                "," + std::to_string(l.side) + ",\"" + l.text + "\"," + std::to_string(l.duration) + "," +
                std::to_string(l.priority) + "," + std::to_string(l.voice) + "\r\n";
    }
    return rows;
}

// The last column names an icon without its extension: icon_vc_play belongs to icon_vc_play.TGA in
// the icon archive. The names do the matching, since the rows stand in a different order from the
// icons there.
std::string AnotherWorldCommandRows() {
    return "100,Play voice,/vc_play,icon_vc_play\r\n101,Pause voice,/vc_stop,icon_vc_stop\r\n"
           "102,Next voice,/vc_next,icon_vc_next\r\n103,Previous voice,/vc_back,icon_vc_back\r\n"
           "104,Newest voice,/vc_end,icon_vc_end\r\n";
}

// Writes one row per capture. The first 16 columns and the last two are filled the same way for
// each; the part between depends on whether it is the rift capture.
std::string AnotherWorldCaptureRows() {
    std::string rows;
    for (const SampleCapture& c : kSampleCaptures) {
        // Columns not set below keep "0". For the rift capture these are 17, 19, 21, 27, 28 and 32
        // to 61.
        std::vector<std::string> cols(kAnotherWorldCaptureColumns, "0");
        cols[0] = std::to_string(c.id);
        cols[1] = "1";
        cols[2] = std::to_string(c.category);
        cols[3] = c.categoryName;
        cols[4] = c.title;
        // The title fills both columns 4 and 5.
        cols[5] = c.title;
        cols[6] = std::to_string(c.minutes);
        cols[7] = "";
        cols[8] = std::to_string(c.minLevel);
        cols[9] = std::to_string(c.maxLevel);
        cols[10] = std::to_string(c.transform);
        cols[11] = std::to_string(c.month);
        cols[12] = std::to_string(c.day);
        cols[13] = std::to_string(c.netCafe);
        cols[14] = std::to_string(c.points);
        cols[15] = std::to_string(c.item);
        // One capture gets the full set of units, two characters and three rewards; the others get
        // a single character and reward, so both a filled and a sparse row exist.
        if (c.id == kSampleRiftCapture) {
            // Its three units and their effect table.
            for (size_t k = 0; k < 3; ++k) cols[16 + 2 * k] = std::to_string(kUnitSampleUnitIds[k]);
            // The key goes in column 22, just behind the unit columns 16, 18 and 20.
            cols[22] = std::to_string(kUnitSampleEffectKey);
            // Number and name pairs. 1 and 2 are also the image numbers of the Warden and the Seer
            // in the talk table.
            cols[23] = "1", cols[24] = "Warden", cols[25] = "2", cols[26] = "Seer";
            for (size_t k = 0; k < 3; ++k) cols[29 + k] = std::to_string(kSampleRiftRewardIds[k]);
        } else {
            // The other captures share this one character and the first reward; their unit columns
            // stay "0".
            cols[23] = "3", cols[24] = "Keeper";
            cols[29] = std::to_string(kSampleRiftRewardIds[0]);
        }
        cols[62] = std::to_string(c.story);
        // Quoted here because the join doesn't do it, so the story may contain commas. A double
        // quote in it would end the cell early.
        cols[63] = std::string("\"") + c.storyText + "\"";
        rows += JoinAnotherWorldColumns(cols);
    }
    return rows;
}

// Writes rows for the pass and the three rewards. The capture rows and the icon file names use the
// same ids, so an item is listed, drawn and referred to under one number.
std::string AnotherWorldItemRows() {
    struct Item {
        uint32_t id;
        const char* name;
    } const items[] = {{kSampleRiftPassId, "Rift pass"},
                       {kSampleRiftRewardIds[0], "Ember core"},
                       {kSampleRiftRewardIds[1], "Mirror shard"},
                       {kSampleRiftRewardIds[2], "Warden's token"}};
    std::string rows;
    for (const Item& item : items) {
        std::vector<std::string> cols(kAnotherWorldItemColumns, "0");
        cols[0] = std::to_string(item.id);
        cols[2] = cols[0];
        cols[3] = item.name;
        // An empty cell instead of the default "0", as for column 175.
        cols[4] = "";
        cols[5] = "ETC";
        cols[6] = "10";
        cols[175] = "";
        rows += JoinAnotherWorldColumns(cols);
    }
    return rows;
}

// Builds the key and text table for the talk, capture, group and unit windows. Placeholders stay
// in the text unfilled, so the code that formats one must match their number, order and type.
std::string AnotherWorldTexts() {
    std::string text = "# Another-world talk, capture and order list windows.\r\n";
    // Quotes allow commas in a value; a double quote inside it would not be escaped.
    auto row = [&text](const std::string& key, const std::string& value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_ANOTHERTALK_WND", "Another World Talk");
    row("GAME_ANOTHERTALK_REPLAY_WND", "Talk Replay");
    row("GAME_ANOTHERTALK_LOG_NOT_FOUND", "No talk was recorded for this capture.");
    row("GAME_ANOTHERCAPTUREWND_TITLE", "Another World Captures");
    row("GAME_ANOTHERCAPTUREWND_TAG_STR0", "Capture");
    row("GAME_ANOTHERCAPTUREWND_TAG_STR1", "Conditions");
    row("GAME_ANOTHERCAPTUREWND_TAG_STR2", "Cost and rewards");
    row("GAME_ANOTHERCAPTUREWND_STC_TIME", "Time limit: %d minutes");
    row("GAME_ANOTHERCAPTUREWND_STC_LV_MIN", "Level %d or above");
    row("GAME_ANOTHERCAPTUREWND_STC_LV_MAX", "Level %d or below");
    row("GAME_ANOTHERCAPTUREWND_STC_TRANS0", "Without a transformation");
    row("GAME_ANOTHERCAPTUREWND_STC_TRANS1", "Transformed only");
    row("GAME_ANOTHERCAPTUREWND_STC_TRANS2", "In the beast form only");
    row("GAME_ANOTHERCAPTUREWND_STC_DATE", "Open on %d/%d");
    row("GAME_ANOTHERCAPTUREWND_STC_NETCAFE", "Net cafe players only");
    row("GAME_ANOTHERCAPTUREWND_STC_NEEDPOINT", "Needs %d rift points");
    row("GAME_ANOTHERCAPTUREWND_STC_NOUSE", "Free to enter");
    row("GAME_ANOTHERORDERLISTWND_TITLE", "Another World Group");
    row("GAME_ANOTHERORDERLISTWND_NOSELECT", "(no capture chosen)");
    row("GAME_ANOTHERORDERLISTWND_STC_TAGMEM", "Members %d / %d");
    row("GAME_ANOTHERORDERLISTWND_POPMENU0", "Remove from the group");
    row("GAME_STORYFIELDUNIT_UNITNAME", "Unit %d");
    row("GAME_UNITSETTING_LEADER", "Leader: %s");
    // The help address points at the local machine, so the sample doesn't depend on an outside
    // site.
    row("GAME_OPEN_ANOTHERORDERHELPBTN_URL_GAMEHELP_JPN", "http://127.0.0.1/help/another_group.html");
    return text;
}

// Appends three windows to the caller's document. Picture parts follow the art made below:
// IMG_STORY is 208 x 104 like the story pictures and ITEM_ICON 32 x 32 like the item icons. The
// voice buttons and the faces are smaller than their sources, at 22 and 56 against 32 and 64
// pixels.
void AppendAnotherWorldSampleWindows(std::string& xml) {
    AppendSampleWindows(
        xml,
        {// Parts in window coordinates; the voice icons and the expand button
         // count their top up from the window's bottom.
         {"UI_ANOTHERTALK_WND",
          {{"BASE", {{"cx", 420}, {"cy", 124}, {"addy", 100}, {"addy2", 26}, {"cx2", 180}}},
           {"IMAGE_L", {{"px", 12}, {"py", 30}, {"cx", 56}, {"cy", 56}}},
           {"VOICE_L", {{"px", 14}, {"py", 94}, {"cx", 24}, {"cy", 24}}},
           {"TEXT_L", {{"px", 80}, {"py", 44}, {"cx", 310}, {"cy", 76}}},
           {"IMAGE_R", {{"px", 334}, {"py", 30}, {"cx", 56}, {"cy", 56}}},
           {"VOICE_R", {{"px", 364}, {"py", 94}, {"cx", 24}, {"cy", 24}}},
           {"TEXT_R", {{"px", 14}, {"py", 44}, {"cx", 310}, {"cy", 76}}},
           {"NAME", {{"px", 80}, {"py", 24}, {"cx", 240}, {"cy", 15}}},
           {"BAR", {{"px", 400}, {"py", 22}, {"cx", 16}, {"cy", 80}}},
           {"LINE", {{"px", 6}, {"py", 122}, {"cx", 408}, {"cy", 2}}},
           {"BTN_EXP", {{"px", 394}, {"py", 18}, {"cx", 24}, {"cy", 16}}},
           {"ICON_BACK", {{"px", 12}, {"py", 24}, {"cx", 22}, {"cy", 22}}},
           {"ICON_PAUSE", {{"px", 38}, {"py", 24}, {"cx", 22}, {"cy", 22}}},
           {"ICON_PLAY", {{"px", 64}, {"py", 24}, {"cx", 22}, {"cy", 22}}},
           {"ICON_NEXT", {{"px", 90}, {"py", 24}, {"cx", 22}, {"cy", 22}}},
           {"ICON_END", {{"px", 116}, {"py", 24}, {"cx", 22}, {"cy", 22}}}}},
         {"UI_ANOTHERCAPTURE_WND",
          {{"BASE", {{"cx", 560}, {"cy", 432}}},
           {"BTN_TITLE", {{"px", 16}, {"py", 28}, {"cx", 18}, {"cy", 18}}},
           {"STC_TITLE", {{"px", 40}, {"py", 29}, {"cx", 176}, {"cy", 16}}},
           {"LIST", {{"px", 16}, {"py", 56}, {"cx", 186}, {"cy", 126}, {"f_cx", 206}}},
           {"BAR_LIST", {{"px", 206}, {"py", 56}, {"cx", 16}, {"cy", 126}}},
           {"IMG_STORY", {{"px", 16}, {"py", 196}, {"cx", 208}, {"cy", 104}}},
           {"STC_STORY", {{"px", 16}, {"py", 310}, {"cx", 188}, {"cy", 84}}},
           {"BAR_STORY", {{"px", 208}, {"py", 310}, {"cx", 16}, {"cy", 84}}},
           {"TAG_IMG", {{"px", 262}, {"py", 20}, {"cx", 280}, {"cy", 2}}},
           {"TAG_IMG0", {{"px", 240}, {"py", 28}, {"cx", 18}, {"cy", 18}}},
           {"TAG_IMG1", {{"px", 240}, {"py", 98}, {"cx", 18}, {"cy", 18}}},
           {"TAG_IMG2", {{"px", 240}, {"py", 222}, {"cx", 18}, {"cy", 18}}},
           {"TAG_IMG3", {{"px", 430}, {"py", 222}, {"cx", 18}, {"cy", 18}}},
           {"TAG_STR0", {{"px", 266}, {"py", 32}, {"cx", 200}, {"cy", 16}}},
           {"TAG_STR1", {{"px", 266}, {"py", 102}, {"cx", 200}, {"cy", 16}}},
           {"TAG_STR2", {{"px", 266}, {"py", 226}, {"cx", 160}, {"cy", 16}}},
           {"STATIC0", {{"px", 248}, {"py", 54}, {"cx", 296}, {"cy", 16}}},
           {"STATIC1", {{"px", 248}, {"py", 74}, {"cx", 296}, {"cy", 16}}},
           {"STATIC2", {{"px", 248}, {"py", 124}, {"cx", 296}, {"cy", 16}}},
           {"STATIC3", {{"px", 248}, {"py", 142}, {"cx", 296}, {"cy", 16}}},
           {"STATIC4", {{"px", 248}, {"py", 160}, {"cx", 296}, {"cy", 16}}},
           {"STATIC5", {{"px", 248}, {"py", 178}, {"cx", 296}, {"cy", 16}}},
           {"STATIC6", {{"px", 248}, {"py", 196}, {"cx", 296}, {"cy", 16}}},
           {"STATIC7", {{"px", 248}, {"py", 248}, {"cx", 176}, {"cy", 16}}},
           {"STATIC8", {{"px", 248}, {"py", 266}, {"cx", 176}, {"cy", 16}}},
           {"ITEM_ICON", {{"px", 248}, {"py", 290}, {"cx", 32}, {"cy", 32}, {"addy", 36}}},
           {"STC_ITEM", {{"px", 286}, {"py", 298}, {"cx", 134}, {"cy", 16}}},
           {"IMG_CHARA", {{"px", 434}, {"py", 250}, {"cx", 34}, {"cy", 34}, {"addx", 38}}},
           {"FRAME0", {{"px", 236}, {"py", 24}, {"cx", 312}, {"cy", 70}}},
           {"FRAME1", {{"px", 236}, {"py", 94}, {"cx", 312}, {"cy", 124}}},
           {"FRAME2", {{"px", 236}, {"py", 218}, {"cx", 190}, {"cy", 182}}},
           {"FRAME3", {{"px", 426}, {"py", 218}, {"cx", 122}, {"cy", 182}}},
           {"BTN_REPLAY", {{"px", 16}, {"py", 406}, {"cx", 48}, {"cy", 16}}},
           {"BTN_OK", {{"px", 420}, {"py", 406}, {"cx", 56}, {"cy", 16}}},
           {"BTN_CANCEL", {{"px", 484}, {"py", 406}, {"cx", 56}, {"cy", 16}}}}},
         {"UI_ANOTHERORDERLIST_WND",
          {{"BASE", {{"cx", 304}, {"cy", 284}, {"addy_only", 76}, {"addy_unit", 76}}},
           {"BTN_CAPTURE", {{"px", 16}, {"py", 28}, {"cx", 48}, {"cy", 16}}},
           {"STC_CATEGORY", {{"px", 72}, {"py", 28}, {"cx", 216}, {"cy", 16}}},
           {"STC_CAPTURE", {{"px", 72}, {"py", 50}, {"cx", 216}, {"cy", 16}}},
           {"BTN_OK", {{"px", 16}, {"py", 74}, {"cx", 48}, {"cy", 16}}},
           {"BTN_UNIT", {{"px", 72}, {"py", 74}, {"cx", 48}, {"cy", 16}}},
           {"BTN_EXIT", {{"px", 176}, {"py", 74}, {"cx", 48}, {"cy", 16}}},
           {"BTN_HELP", {{"px", 232}, {"py", 74}, {"cx", 56}, {"cy", 16}}},
           {"LINE_W_0", {{"px", 8}, {"py", 96}, {"cx", 288}, {"cy", 2}}},
           {"STC_TAGMEMBER", {{"px", 16}, {"py", 102}, {"cx", 200}, {"cy", 16}}},
           {"BG_LIST", {{"px", 12}, {"py", 120}, {"cx", 280}, {"cy", 152}}},
           {"STC_MEMBER", {{"px", 36}, {"py", 126}, {"cx", 200}, {"cy", 16}, {"addy", 18}, {"addx", 206}}},
           {"LINE_H", {{"px", 238}, {"py", 124}, {"cx", 2}, {"cy", 144}}},
           {"LINE_W_1", {{"px", 8}, {"py", 278}, {"cx", 288}, {"cy", 2}}},
           {"LINE_W_2", {{"px", 8}, {"py", 68}, {"cx", 288}, {"cy", 2}}},
           {"STC_UNIT", {{"px", 14}, {"py", 208}, {"cx", 88}, {"cy", 14}, {"addx", 96}}},
           {"ICON_UNIT", {{"px", 14}, {"py", 226}, {"cx", 26}, {"cy", 26}, {"addx", 29}}},
           {"PICT_LEADER", {{"px", 14}, {"py", 256}, {"cx", 16}, {"cy", 16}}}}}});
}

// Chooses the records by archive id; an id that matches none of the branches leaves the writer as
// it was.
void AddAnotherWorldSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    auto add = [&writer](const std::string& name, const std::vector<uint8_t>& bytes) {
        writer.Add(name, std::span<const uint8_t>(bytes));
    };
    if (id == kAnotherWorldIconArchive) {
        // The position in this list is the glyph number passed to AnotherWorldVoiceIcon, so the
        // order must not change on its own.
        static constexpr const char* kVoiceIcons[5] = {"icon_vc_back.TGA", "icon_vc_stop.TGA", "icon_vc_play.TGA",
                                                       "icon_vc_next.TGA", "icon_vc_end.TGA"};
        for (int32_t k = 0; k < 5; ++k) add(kVoiceIcons[k], AnotherWorldVoiceIcon(k));
        // The first colour is the pass; the rewards take the next three, hence k + 1 in the loop.
        static constexpr uint32_t kItemColours[4] = {0xFF60A0E0, 0xFFE08030, 0xFFB0C0D0, 0xFFD0B040};
        add(std::to_string(kSampleRiftPassId) + "p.TGA", AnotherWorldItemIcon(kItemColours[0]));
        for (size_t k = 0; k < 3; ++k)
            add(std::to_string(kSampleRiftRewardIds[k]) + "p.TGA", AnotherWorldItemIcon(kItemColours[k + 1]));
    } else if (id == kAnotherWorldFacePack) {
        // Three faces in the same shape, told apart by their ground, skin and hair colours.
        add("0001_01.png", AnotherWorldFace(0xFF405878, 0xFFE8C8A0, 0xFF503020));
        add("0002_01.png", AnotherWorldFace(0xFF784060, 0xFFF0D8C0, 0xFFD0D0E0));
        add("0003_01.png", AnotherWorldFace(0xFF406040, 0xFFD8B890, 0xFF202020));
    } else if (id == kAnotherWorldStoryPack) {
        // Numbers 1 and 2 are the story values that occur in the capture table.
        add("000001_exaa.png", AnotherWorldStoryPicture(1));
        add("000002_exaa.png", AnotherWorldStoryPicture(2));
    } else if (id == kAnotherWorldShortClips || id == kAnotherWorldLongClips) {
        // Short clips for the Warden; long ones for the Seer, and every clip
        // again among the long ones, where a replay looks for them.
        const std::vector<uint8_t> warden1 = AnotherWorldClip(392.0, 900), warden2 = AnotherWorldClip(440.0, 900);
        // Clips are added with a third argument of true, which the picture records leave at its
        // default.
        auto clip = [&writer](const char* name, const std::vector<uint8_t>& bytes) {
            writer.Add(name, std::span<const uint8_t>(bytes), true);
        };
        // Written for both clip archives, so the Warden's clips can be found in either.
        clip("401_0001.VC", warden1);
        clip("401_0002.VC", warden2);
        // The Seer's clips are longer, 1500 against 900 milliseconds. The four tones rise from 392
        // to 587 Hz, so a listener can tell which clip is playing.
        if (id == kAnotherWorldLongClips) {
            clip("402_0001.VC", AnotherWorldClip(523.0, 1500));
            clip("402_0002.VC", AnotherWorldClip(587.0, 1500));
        }
    }
}

// Paints the sprite with this id and returns true, or returns false without drawing when the id
// isn't one of these. The tests cover separate ids, so their order doesn't affect the result.
bool PaintAnotherWorldSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 3819 && id <= 3822) {  // voice marks: hover, hover playing, icon, icon playing
        // The playing forms are the second of each pair; they turn yellow and get an extra bar.
        const bool playing = id == 3820 || id == 3822;
        const uint32_t colour = playing ? 0xFFFFD040 : 0xFFF0F0F0;
        // The two hover forms lie on a half-transparent black square. It is painted first so that
        // the mark stays on top.
        if (id <= 3820) {
            fill(row.x + 6, row.y + 6, row.width - 12, row.height - 12, 0x80000000);
        }
        fill(row.x + 6, row.y + 9, 4, 6, colour);
        // The loudspeaker's cone: five columns growing from 6 to 14 pixels, each starting one row
        // higher, so it widens evenly up and down.
        for (int32_t k = 0; k < 5; ++k) fill(row.x + 10 + k, row.y + 9 - k, 1, 6 + 2 * k, colour);
        if (playing) fill(row.x + 17, row.y + 8, 2, 8, colour);
        return true;
    }
    if (id >= 3805 && id <= 3809) {  // section marks and their underline
        static constexpr uint32_t kTab[5] = {0xFFD08040, 0xFF40A0D0, 0xFF60B060, 0xFFB060B0, 0xFFC0A060};
        fill(row.x, row.y, row.width, row.height, kTab[id - 3805]);
        // The last id is the underline, which stays plain; a rim would cover much of a thin strip.
        if (id < 3809) PaintSpriteRim(fill, row, 0xFF201810);
        return true;
    }
    if (id >= 3810 && id <= 3814) {
        AnotherWorldButton(fill, row, id - 3810, "REPLAY");
        return true;
    }
    if (id == 3400) {
        // This label has a single id, painted in state 4 with the grey body and dimmed text.
        AnotherWorldButton(fill, row, 4, "HELP");
        return true;
    }
    if (id >= 3832 && id <= 3836) {
        AnotherWorldButton(fill, row, id - 3832, "UNITS");
        return true;
    }
    if (id >= 3910 && id <= 3914) {
        AnotherWorldButton(fill, row, id - 3910, "VIEW");
        return true;
    }
    if (id == 3915 || id == 3916) {  // ready marks: an empty box, a ticked one
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFF303030);
        PaintSpriteRim(fill, row, 0xFFC0C0C0);
        if (id == 3916) {
            // The short stroke of the tick steps down from (4, 7) to (7, 10); the next loop climbs
            // from (8, 10) to (13, 5), so the two meet at the bottom.
            for (int32_t k = 0; k < 4; ++k) fill(row.x + 4 + k, row.y + 7 + k, 2, 2, 0xFF60E060);
            for (int32_t k = 0; k < 6; ++k) fill(row.x + 8 + k, row.y + 10 - k, 2, 2, 0xFF60E060);
        }
        return true;
    }
    // The leader mark 3840 and the allowed slot's frame 1085 are the story unit window's (war samples).
    return false;
}

}  // namespace tools
