/*
 * Generates the card game's sample resources from constant tables and a small software painter.
 * Layouts and texts are produced as strings, and sprites are drawn through the caller's fill
 * callback, one sprite row per call. Card pictures pass from CardPicture, which draws and encodes
 * one, through AddCard, which names it, into the caller's ArchiveWriter. The entry points share
 * only constants here, so none has to run before another.
 */
#include "tools/minigame_samples.h"

#include <array>
#include <cstdio>
#include <vector>

#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kCardPictureArchive = 7;
constexpr ArchiveId kMinigameTableArchive = 1;
// Size of each card picture in texels. The pip grid in CardPicture depends on it: the third column
// ends at 8 + 2 * 12 + 8 = 40 of 48 and the fifth row at 6 + 4 * 11 + 8 = 58 of 64, so thirteen
// pips stay clear of the rim.
constexpr uint16_t kCardWidth = 48;
constexpr uint16_t kCardHeight = 64;

// Each window starts with a BASE at 0,0 whose cx and cy bound its other entries. The CLOSECHK_
// entries also fit inside the 220 x 84 of CLOSECHK, and TMCOUNT inside the 160 x 24 of TIMECT, so
// resizing one of those panels means checking its entries too.
const std::initializer_list<SampleLayoutWindow> kMinigameWindows = {
    {"UI_MILLIONAIRE",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 640}, {"cy", 480}}},
      {"CLOSEBTN", {{"px", 612}, {"py", 6}, {"cx", 24}, {"cy", 24}}},
      {"RULECHKBTN", {{"px", 584}, {"py", 6}, {"cx", 24}, {"cy", 24}}},
      {"OKBTN", {{"px", 270}, {"py", 330}, {"cx", 42}, {"cy", 18}}},
      {"CANCELBTN", {{"px", 328}, {"py", 330}, {"cx", 42}, {"cy", 18}}},
      {"BINDIMG", {{"px", 300}, {"py", 170}, {"cx", 40}, {"cy", 20}}},
      {"BATTLENUM", {{"px", 16}, {"py", 8}, {"cx", 160}, {"cy", 16}}},
      {"CLOSECHK", {{"px", 0}, {"py", 0}, {"cx", 220}, {"cy", 84}}},
      {"CLOSECHK_OK", {{"px", 40}, {"py", 56}, {"cx", 56}, {"cy", 16}}},
      {"CLOSECHK_CANCEL", {{"px", 124}, {"py", 56}, {"cx", 56}, {"cy", 16}}},
      {"CLOSECHK_STR", {{"px", 10}, {"py", 14}, {"cx", 200}, {"cy", 32}}},
      {"TIMECT", {{"px", 0}, {"py", 0}, {"cx", 160}, {"cy", 24}}},
      {"TMCOUNT", {{"px", 4}, {"py", 4}, {"cx", 152}, {"cy", 16}}}}},
    {"UI_MINIGAMEREC_COMMENT",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 560}, {"cy", 440}}},
      {"RECRUITSTC", {{"px", 12}, {"py", 30}, {"cx", 80}, {"cy", 16}}},
      {"TYPESTC", {{"px", 96}, {"py", 30}, {"cx", 110}, {"cy", 16}}},
      {"DOWNBTN", {{"px", 210}, {"py", 29}, {"cx", 18}, {"cy", 18}}},
      {"SORTBTN_TITLE", {{"px", 12}, {"py", 54}, {"cx", 48}, {"cy", 14}}},
      {"SORTBTN_NAME", {{"px", 168}, {"py", 54}, {"cx", 48}, {"cy", 14}}},
      {"SORTBTN_RULE_COMMENT", {{"px", 304}, {"py", 54}, {"cx", 48}, {"cy", 14}}},
      {"TITLESTC_BASE", {{"px", 12}, {"py", 72}, {"cx", 150}, {"cy", 18}}},
      {"NAMESTC_BASE", {{"px", 168}, {"py", 72}, {"cx", 130}, {"cy", 18}}},
      {"MAINTEXTSTC_BASE", {{"px", 304}, {"py", 72}, {"cx", 176}, {"cy", 18}}},
      {"RULE_TEX", {{"px", 306}, {"py", 73}, {"cx", 14}, {"cy", 14}}},
      {"KEYBTN_BASE", {{"px", 486}, {"py", 73}, {"cx", 16}, {"cy", 16}, {"y_offset", 22}}},
      {"IOBTN_BASE", {{"px", 508}, {"py", 72}, {"cx", 40}, {"cy", 18}, {"y_offset", 22}}},
      {"CHGLAYOUT", {{"px", 12}, {"py", 412}, {"cx", 20}, {"cy", 18}}},
      {"LEFTBTN", {{"px", 196}, {"py", 413}, {"cx", 16}, {"cy", 16}}},
      {"PAGESTC", {{"px", 218}, {"py", 413}, {"cx", 110}, {"cy", 16}}},
      {"RIGHTBTN", {{"px", 332}, {"py", 413}, {"cx", 16}, {"cy", 16}}},
      {"UPDATEBTN", {{"px", 356}, {"py", 412}, {"cx", 18}, {"cy", 18}}},
      {"REGBTN", {{"px", 508}, {"py", 412}, {"cx", 40}, {"cy", 18}}}}},
    {"UI_MINIGAMEREC_COMMENT_SET",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 330}, {"cy", 372}}},
      {"RECRUITSTC", {{"px", 12}, {"py", 30}, {"cx", 90}, {"cy", 16}}},
      {"TYPESTC", {{"px", 110}, {"py", 30}, {"cx", 150}, {"cy", 16}}},
      {"TYPEBTN", {{"px", 266}, {"py", 29}, {"cx", 18}, {"cy", 18}}},
      {"STR_ROOMNAME", {{"px", 12}, {"py", 56}, {"cx", 90}, {"cy", 16}}},
      {"ROOMNAMEEDT", {{"px", 110}, {"py", 56}, {"cx", 206}, {"cy", 16}}},
      {"STR_COMMENT", {{"px", 12}, {"py", 82}, {"cx", 90}, {"cy", 16}}},
      {"COMMENTEDT", {{"px", 110}, {"py", 82}, {"cx", 206}, {"cy", 16}}},
      {"STR_PASSWORD", {{"px", 12}, {"py", 108}, {"cx", 90}, {"cy", 16}}},
      {"PSWCHK", {{"px", 110}, {"py", 108}, {"cx", 16}, {"cy", 16}}},
      {"PSWEDT", {{"px", 132}, {"py", 108}, {"cx", 110}, {"cy", 16}}},
      {"STR_JOINNUM", {{"px", 12}, {"py", 134}, {"cx", 90}, {"cy", 16}}},
      {"JOINNUMSTC", {{"px", 110}, {"py", 134}, {"cx", 60}, {"cy", 16}}},
      {"JOINNUMBTN", {{"px", 176}, {"py", 133}, {"cx", 18}, {"cy", 18}}},
      {"STR_GAMENUM", {{"px", 12}, {"py", 160}, {"cx", 90}, {"cy", 16}}},
      {"GAMENUMSTC", {{"px", 110}, {"py", 160}, {"cx", 60}, {"cy", 16}}},
      {"GAMENUMBTN", {{"px", 176}, {"py", 159}, {"cx", 18}, {"cy", 18}}},
      {"STR_VYRIN", {{"px", 12}, {"py", 186}, {"cx", 90}, {"cy", 16}}},
      {"VYRINNUMSTC", {{"px", 110}, {"py", 186}, {"cx", 60}, {"cy", 16}}},
      {"STR_RULE", {{"px", 12}, {"py", 212}, {"cx", 90}, {"cy", 16}}},
      {"RULECHK_BASE", {{"px", 110}, {"py", 212}, {"cx", 16}, {"cy", 16}, {"y_offset", 22}}},
      {"RULEPIC_BASE", {{"px", 132}, {"py", 212}, {"cx", 16}, {"cy", 16}, {"y_offset", 22}}},
      {"RULE_BASE", {{"px", 154}, {"py", 212}, {"cx", 164}, {"cy", 16}, {"y_offset", 22}}},
      {"OKBTN", {{"px", 100}, {"py", 340}, {"cx", 56}, {"cy", 16}}},
      {"CANCELBTN", {{"px", 174}, {"py", 340}, {"cx", 56}, {"cy", 16}}}}},
    {"UI_MINIGAME_VYRIN", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 160}, {"cy", 52}}}}},
    {"UI_MINIGAMEREC_RULECHECK",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 220}}},
      {"STR_GAMENUM", {{"px", 12}, {"py", 30}, {"cx", 90}, {"cy", 16}}},
      {"TYPESTC", {{"px", 110}, {"py", 30}, {"cx", 60}, {"cy", 16}}},
      {"STR_VYRIN", {{"px", 12}, {"py", 54}, {"cx", 90}, {"cy", 16}}},
      {"VYRINSTC", {{"px", 110}, {"py", 54}, {"cx", 60}, {"cy", 16}}},
      {"STR_RULE", {{"px", 12}, {"py", 78}, {"cx", 90}, {"cy", 16}}},
      {"RULECHK_BASE", {{"px", 110}, {"py", 78}, {"cx", 16}, {"cy", 16}}},
      {"RULEPIC_BASE", {{"px", 132}, {"py", 78}, {"cx", 16}, {"cy", 16}}},
      {"RULE_BASE", {{"px", 154}, {"py", 78}, {"cx", 140}, {"cy", 16}}},
      {"OKBTN", {{"px", 122}, {"py", 192}, {"cx", 56}, {"cy", 16}}}}},
};

// First of nine consecutive sprite ids laid out as a 3 x 3 grid, row by row; PaintMinigameSprite
// derives the grid position from the distance to this id.
constexpr int32_t kCardTableFrameFirst = 67;

// A run of count consecutive sprite ids from firstId that share a label and a 0xAARRGGBB body
// colour. With a count of 1 the sprite is a plain picture; with 5 the distance from firstId is the
// button state.
struct MinigameLabel {
    int32_t firstId, count;
    std::string_view label;
    uint32_t body;
};
// Searched from the front, and the first matching run wins, so runs must not overlap. A new button
// needs five free ids in a row.
constexpr MinigameLabel kMinigameLabels[] = {
    {2213, 5, "FULL", 0xFF505050},     {2218, 1, "R1", 0xFF2A6A9A},  {2219, 1, "R2", 0xFF2A6A9A},
    {2220, 1, "R5", 0xFF2A6A9A},       {2221, 1, "R3", 0xFF2A6A9A},  {2222, 1, "R4", 0xFF2A6A9A},
    {2223, 1, "SUIT", 0xFF9A2A2A},     {2224, 1, "-", 0xFF3C3C50},   {2225, 1, "1ST", 0xFFB08A20},
    {2226, 1, "2ND", 0xFF8A8A9A},      {2227, 1, "3RD", 0xFF8A5A30}, {2228, 1, "4TH", 0xFF5A5A6A},
    {2229, 1, "OUT", 0xFF2A7A3A},      {2230, 1, "P", 0xFF3C4C78},   {2231, 5, "OK", 0xFF3C6C48},
    {2236, 5, "PASS", 0xFF6C3C3C},     {2241, 5, "AGAIN", 0xFF3C6C48}, {2246, 5, "LEAVE ROOM", 0xFF6C3C3C},
    {756, 1, "RULES", 0xFF3C4C78},     {757, 1, "TITLE", 0xFF3C4C78}, {758, 1, "OWNER", 0xFF3C4C78},
};

// Suit colours: spades, hearts, diamonds, clubs.
constexpr uint32_t kSuitColours[4] = {0xFF202030, 0xFFC02020, 0xFFD06010, 0xFF206020};

// A card: white face with a suit-coloured rim and one pip per rank; a joker
// shows a star, the back a blue lattice.
std::vector<uint8_t> CardPicture(int32_t suit, int32_t rank) {
    // Row-major 0xAARRGGBB texels that start out as the blank face. Later steps overwrite without
    // blending, so their order decides what stays visible.
    std::vector<uint32_t> argb(size_t{kCardWidth} * kCardHeight, 0xFFF4F0E6);
    // Fills a rectangle, clipped at the right and bottom edges only; x and y must not be negative.
    auto put = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) {
        for (int32_t yy = y; yy < y + h && yy < kCardHeight; ++yy) {
            for (int32_t xx = x; xx < x + w && xx < kCardWidth; ++xx) argb[static_cast<size_t>(yy * kCardWidth + xx)] = c;
        }
    };
    const bool back = suit == 4 && rank == 2;
    // Suit 4 has no entry in the four-colour table, so the suit < 4 test has to come before the
    // lookup. The suit must not be negative.
    const uint32_t ink = suit < 4 ? kSuitColours[suit] : back ? 0xFF2040A0 : 0xFF8020A0;
    if (back) {
        for (int32_t y = 0; y < kCardHeight; ++y) {
            for (int32_t x = 0; x < kCardWidth; ++x) {
                // x + y is constant along a diagonal, so the colour flips every 4 texels: sums 0
                // to 3 give 0 and the lighter blue, 4 to 7 give 1 and the darker one.
                argb[static_cast<size_t>(y * kCardWidth + x)] = ((x + y) / 4) % 2 ? 0xFF2040A0 : 0xFF3860C8;
            }
        }
    } else if (suit == 4) {
        // The star is two crossing bars, 8 x 40 and 32 x 8, both centred on the card's middle at
        // 24,32.
        put(20, 12, 8, 40, ink);
        put(8, 28, 32, 8, ink);
    } else {
        // Pips fill rows of three from the top left. The fifth one, i = 4, falls in column 1 of
        // row 1 and lands at x = 20, y = 17. A rank of 0 would leave the face blank.
        for (int32_t i = 0; i < rank; ++i) put(8 + (i % 3) * 12, 6 + (i / 3) * 11, 8, 8, ink);
    }
    // The rim is the same dark grey for every card and comes last, because the lattice of the back
    // runs right to the edges.
    put(0, 0, kCardWidth, 2, 0xFF303030);
    put(0, kCardHeight - 2, kCardWidth, 2, 0xFF303030);
    put(0, 0, 2, kCardHeight, 0xFF303030);
    put(kCardWidth - 2, 0, 2, kCardHeight, 0xFF303030);
    std::vector<uint8_t> texels;
    for (uint32_t c : argb) {
        // Shifting from the low byte up stores blue, green, red, alpha on any host byte order:
        // 0xFFC02020 becomes the bytes 20 20 C0 FF.
        for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(c >> shift));
    }
    // A single part covers the whole picture, and texels holds its 48 * 64 * 4 = 12288 bytes.
    return EncodeAtlas(2, kCardWidth, kCardHeight, {AtlasPart{0, 0, kCardWidth, kCardHeight, texels}});
}

void AddCard(ArchiveWriter& writer, int32_t suit, int32_t rank) {
    char name[32];
    // One digit for the suit and two for the rank, zero-padded: suit 0, rank 1 gives
    // trump_def_001.TGA and suit 3, rank 13 gives trump_def_313.TGA. These 17 characters fit the
    // buffer with room to spare.
    std::snprintf(name, sizeof name, "trump_def_%d%02d.TGA", suit, rank);
    const std::vector<uint8_t> picture = CardPicture(suit, rank);
    writer.Add(name, std::span<const uint8_t>(picture));
}

}  // namespace

std::string MinigameSampleTexts() {
    // The adjacent literals join into one string, so a row without its \r\n would run into the
    // next. The %d marks stay in the text unformatted; GAME_MINIGAMEREC_PAGE has two of them, and
    // a changed text should keep the number and order of its marks.
    return "GAME_MINIGAME_TRADENOW,\"Trade now\"\r\n"
           "GAME_MINIGAME_TRADE_WAIT,\"Waiting for the other players' trade\"\r\n"
           "GAME_MINIGAME_TRADE_PLAY,\"Choose %d card(s) to give\"\r\n"
           "GAME_MINIGAMEWND_BATTLENUM,\"Game %d\"\r\n"
           "GAME_MINIGAMEWND_TIMECOUNT,\"%d seconds left\"\r\n"
           "GAME_MINIGAME_PLAYEND,\"Leave the card game?\"\r\n"
           "GAME_MINIGAME_ERRLOG_2,\"That seat is taken.\"\r\n"
           "GAME_MINIGAME_ERRLOG_3,\"Those cards cannot be traded.\"\r\n"
           "GAME_MINIGAME_ERRLOG_4,\"Those cards cannot be played now.\"\r\n"
           "GAME_MINIGAME_ERRLOG_20,\"It is not your turn.\"\r\n"
           "GAME_MINIGAME_ERRLOG_22,\"The room is full.\"\r\n"
           "GAME_MINIGAME_ERRLOG_23,\"You have already finished.\"\r\n"
           "GAME_MINIGAME_ERRLOG_24,\"A game is running.\"\r\n"
           "GAME_CHR_VYRIN,\"Vyrin\"\r\n"
           "GAME_MINIGAMEREC_TITLE,\"Game rooms\"\r\n"
           "GAME_MINIGAMEREC_SET_TITLE,\"Open a game room\"\r\n"
           "GAME_MINIGAMECHK_RULE,\"Room rules\"\r\n"
           "GAME_MINIGAMEREC_TYPETEXT,\"Game\"\r\n"
           "GAME_MINIGAMEREC_TYPE_0,\"Card game\"\r\n"
           "GAME_MINIGAMEREC_TYPE_1,\"Board game\"\r\n"
           "GAME_MINIGAMEREC_PAGE,\"Page %d / %d\"\r\n"
           "GAME_MINIGAMEREC_NEED_PSW,\"A password is needed\"\r\n"
           "GAME_MINIGAMERECSET_TYPE_0,\"Room name\"\r\n"
           "GAME_MINIGAMERECSET_TYPE_1,\"Comment\"\r\n"
           "GAME_MINIGAMERECSET_TYPE_2,\"Password\"\r\n"
           "GAME_MINIGAMERECSET_TYPE_3,\"Players\"\r\n"
           "GAME_MINIGAMERECSET_TYPE_4,\"Games\"\r\n"
           "GAME_MINIGAMERECSET_TYPE_5,\"Rules\"\r\n"
           "GAME_MINIGAMERECSET_TYPE_6,\"Stake\"\r\n"
           "GAME_MINIGAMERECSET_RULE_0,\"Revolution\"\r\n"
           "GAME_MINIGAMERECSET_RULE_1,\"Eight clears\"\r\n"
           "GAME_MINIGAMERECSET_RULE_2,\"Runs\"\r\n"
           "GAME_MINIGAMERECSET_RULE_3,\"Suit lock\"\r\n"
           "GAME_MINIGAMERECSET_RULE_4,\"Fallen king\"\r\n"
           "GAME_MINIGAME_CHATROOM_INPUT_PWD,\"Room password\"\r\n"
           "GAME_MINIGAME_CHATROOM_LEAVE,\"Leave this game room?\"\r\n";
}

void AppendMinigameSampleWindows(std::string& xml) { AppendSampleWindows(xml, kMinigameWindows); }

// Returns true once the sprite is painted. For an id in neither the frame range nor the label
// table it returns false without having called fill, so the caller can still paint that row
// another way.
bool PaintMinigameSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // Frame set 6 (67-75), the card table: green felt with a wooden rail along the outer sides.
    if (row.id >= kCardTableFrameFirst && row.id < kCardTableFrameFirst + 9) {
        // piece / 3 is the grid row and piece % 3 the column. Id 69 gives piece 2, which gets a
        // rail at the top and the right; id 71 gives piece 4, the centre, which stays plain felt.
        // Corners get two rails, painted over the felt.
        const int32_t piece = row.id - kCardTableFrameFirst;
        fill(row.x, row.y, row.width, row.height, 0xFF1E5A34);
        const uint32_t rail = 0xFF6A4424;
        if (piece / 3 == 0) fill(row.x, row.y, row.width, 4, rail);
        if (piece / 3 == 2) fill(row.x, row.y + row.height - 4, row.width, 4, rail);
        if (piece % 3 == 0) fill(row.x, row.y, 4, row.height, rail);
        if (piece % 3 == 2) fill(row.x + row.width - 4, row.y, 4, row.height, rail);
        return true;
    }
    for (const MinigameLabel& l : kMinigameLabels) {
        // The range is half open: firstId 2231 with a count of 5 takes ids 2231 to 2235.
        if (row.id < l.firstId || row.id >= l.firstId + l.count) continue;
        // Button states: normal, hover, focus, pressed, disabled.
        const int32_t state = row.id - l.firstId;
        // Only pressed and disabled replace a button's own colour: for the run from 2231, id 2234
        // is state 3 and turns dark, 2235 is state 4 and turns grey.
        const uint32_t body = l.count == 1 ? l.body : state == 3 ? 0xFF283028 : state == 4 ? 0xFF404040 : l.body;
        fill(row.x, row.y, row.width, row.height, body);
        // Focus shows only as a yellow rim, and disabled also dims the label, while hover looks
        // like normal. A single picture has state 0 and so gets the plain rim and label.
        PaintSpriteRim(fill, row, state == 2 && l.count > 1 ? 0xFFFFE060 : 0xFFD0D0D8);
        PaintSpriteLabel(fill, row, l.label, state == 4 && l.count > 1 ? 0xFF909090 : 0xFFF0F0F0);
        return true;
    }
    return false;
}

// Adds records for two archive ids and leaves the writer untouched for others, so it can be called
// for each archive in turn.
void AddMinigameSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kMinigameTableArchive) {
        // Games per series and their stakes for the card game.
        static constexpr char kInfo[] =
            "# type,games,stake,reserved\r\n0,1,50,0\r\n0,3,150,0\r\n0,5,300,0\r\n0,10,700,0\r\n";
        // The size less 1 keeps the literal's terminating zero out of the CSV record.
        writer.Add("minigame_info.csv", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kInfo), sizeof kInfo - 1));
        return;
    }
    if (id != kCardPictureArchive) return;
    // Ranks start at 1 because the rank is also the number of pips drawn. This loop adds 4 * 13 =
    // 52 cards, and the calls after it add three more.
    for (int32_t suit = 0; suit < 4; ++suit) {
        for (int32_t rank = 1; rank <= 13; ++rank) AddCard(writer, suit, rank);
    }
    // CardPicture does not look at a joker's rank, so ranks 0 and 1 give the same picture under
    // two names. Rank 2 is reserved for the back by its test there.
    AddCard(writer, 4, 0);  // the jokers' two faces
    AddCard(writer, 4, 1);
    AddCard(writer, 4, 2);  // the back
}

}  // namespace tools
