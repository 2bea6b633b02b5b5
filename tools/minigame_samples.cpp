#include "tools/minigame_samples.h"

#include <array>
#include <cstdio>
#include <vector>

#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kCardPictureArchive = 7;
constexpr uint16_t kCardWidth = 48;
constexpr uint16_t kCardHeight = 64;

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
};

struct MinigameLabel {
    int32_t firstId, count;
    std::string_view label;
    uint32_t body;
};
constexpr MinigameLabel kMinigameLabels[] = {
    {2213, 5, "FULL", 0xFF505050},     {2218, 1, "R1", 0xFF2A6A9A},  {2219, 1, "R2", 0xFF2A6A9A},
    {2220, 1, "R5", 0xFF2A6A9A},       {2221, 1, "R3", 0xFF2A6A9A},  {2222, 1, "R4", 0xFF2A6A9A},
    {2223, 1, "SUIT", 0xFF9A2A2A},     {2224, 1, "-", 0xFF3C3C50},   {2225, 1, "1ST", 0xFFB08A20},
    {2226, 1, "2ND", 0xFF8A8A9A},      {2227, 1, "3RD", 0xFF8A5A30}, {2228, 1, "4TH", 0xFF5A5A6A},
    {2229, 1, "OUT", 0xFF2A7A3A},      {2230, 1, "P", 0xFF3C4C78},   {2231, 5, "OK", 0xFF3C6C48},
    {2236, 5, "PASS", 0xFF6C3C3C},     {2241, 5, "AGAIN", 0xFF3C6C48}, {2246, 5, "LEAVE ROOM", 0xFF6C3C3C},
};

// Suit colours: spades, hearts, diamonds, clubs.
constexpr uint32_t kSuitColours[4] = {0xFF202030, 0xFFC02020, 0xFFD06010, 0xFF206020};

// A card: white face with a suit-coloured rim and one pip per rank; a joker
// shows a star, the back a blue lattice.
std::vector<uint8_t> CardPicture(int32_t suit, int32_t rank) {
    std::vector<uint32_t> argb(size_t{kCardWidth} * kCardHeight, 0xFFF4F0E6);
    auto put = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) {
        for (int32_t yy = y; yy < y + h && yy < kCardHeight; ++yy) {
            for (int32_t xx = x; xx < x + w && xx < kCardWidth; ++xx) argb[static_cast<size_t>(yy * kCardWidth + xx)] = c;
        }
    };
    const bool back = suit == 4 && rank == 2;
    const uint32_t ink = suit < 4 ? kSuitColours[suit] : back ? 0xFF2040A0 : 0xFF8020A0;
    if (back) {
        for (int32_t y = 0; y < kCardHeight; ++y) {
            for (int32_t x = 0; x < kCardWidth; ++x) {
                argb[static_cast<size_t>(y * kCardWidth + x)] = ((x + y) / 4) % 2 ? 0xFF2040A0 : 0xFF3860C8;
            }
        }
    } else if (suit == 4) {
        put(20, 12, 8, 40, ink);
        put(8, 28, 32, 8, ink);
    } else {
        for (int32_t i = 0; i < rank; ++i) put(8 + (i % 3) * 12, 6 + (i / 3) * 11, 8, 8, ink);
    }
    put(0, 0, kCardWidth, 2, 0xFF303030);
    put(0, kCardHeight - 2, kCardWidth, 2, 0xFF303030);
    put(0, 0, 2, kCardHeight, 0xFF303030);
    put(kCardWidth - 2, 0, 2, kCardHeight, 0xFF303030);
    std::vector<uint8_t> texels;
    for (uint32_t c : argb) {
        for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(c >> shift));
    }
    return EncodeAtlas(2, kCardWidth, kCardHeight, {AtlasPart{0, 0, kCardWidth, kCardHeight, texels}});
}

void AddCard(ArchiveWriter& writer, int32_t suit, int32_t rank) {
    char name[32];
    std::snprintf(name, sizeof name, "trump_def_%d%02d.TGA", suit, rank);
    const std::vector<uint8_t> picture = CardPicture(suit, rank);
    writer.Add(name, std::span<const uint8_t>(picture));
}

}  // namespace

std::string MinigameSampleTexts() {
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
           "GAME_MINIGAME_ERRLOG_24,\"A game is running.\"\r\n";
}

void AppendMinigameSampleWindows(std::string& xml) { AppendSampleWindows(xml, kMinigameWindows); }

bool PaintMinigameSprite(const UiSpriteEntry& row, const PageFill& fill) {
    for (const MinigameLabel& l : kMinigameLabels) {
        if (row.id < l.firstId || row.id >= l.firstId + l.count) continue;
        // Button states: normal, hover, focus, pressed, disabled.
        const int32_t state = row.id - l.firstId;
        const uint32_t body = l.count == 1 ? l.body : state == 3 ? 0xFF283028 : state == 4 ? 0xFF404040 : l.body;
        fill(row.x, row.y, row.width, row.height, body);
        PaintSpriteRim(fill, row, state == 2 && l.count > 1 ? 0xFFFFE060 : 0xFFD0D0D8);
        PaintSpriteLabel(fill, row, l.label, state == 4 && l.count > 1 ? 0xFF909090 : 0xFFF0F0F0);
        return true;
    }
    return false;
}

void AddMinigameSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id != kCardPictureArchive) return;
    for (int32_t suit = 0; suit < 4; ++suit) {
        for (int32_t rank = 1; rank <= 13; ++rank) AddCard(writer, suit, rank);
    }
    AddCard(writer, 4, 0);  // the jokers' two faces
    AddCard(writer, 4, 1);
    AddCard(writer, 4, 2);  // the back
}

}  // namespace tools
