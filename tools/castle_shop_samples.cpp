#include "tools/castle_shop_samples.h"

#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kCastleShopPictureArchive = 113;

// A csv row of "fcastle_expansion.csv": id, name, cost (column 5), category
// name and number (23, 24), description (25).
std::string CastleShopExpansionRow(const SampleShopExpansion& e) {
    static const char* kCategoryNames[] = {"Outside", "Booth", "Halls"};
    std::vector<std::string> cols(26);
    cols[0] = std::to_string(e.id);
    cols[1] = e.name;
    cols[5] = std::to_string(e.cost);
    cols[23] = kCategoryNames[e.category];
    cols[24] = std::to_string(e.category);
    cols[25] = e.description;
    std::string row;
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\r\n";
}

// The laboratory card: a pale blue sheet with a dark rim, a title band, a
// flask, four ruled lines for the text, the name and the two numbers, and
// cut corners in pure magenta (made transparent when loaded).
std::vector<uint8_t> ElekitelLaboPicture() {
    constexpr uint16_t kWidth = 364, kHeight = 193;
    std::vector<uint32_t> argb(size_t{kWidth} * kHeight, 0xFFE4F0F8);
    const auto fill = [&argb](uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
        for (uint32_t y = y0; y < y0 + h && y < kHeight; ++y) {
            for (uint32_t x = x0; x < x0 + w && x < kWidth; ++x) argb[size_t{y} * kWidth + x] = colour;
        }
    };
    fill(0, 0, kWidth, 4, 0xFF2A4A6A);
    fill(0, kHeight - 4, kWidth, 4, 0xFF2A4A6A);
    fill(0, 0, 4, kHeight, 0xFF2A4A6A);
    fill(kWidth - 4, 0, 4, kHeight, 0xFF2A4A6A);
    fill(4, 4, kWidth - 8, 32, 0xFF6A9AC8);  // the title band
    fill(20, 60, 12, 20, 0xFF88B8D8);        // a flask: neck and belly
    fill(14, 80, 24, 26, 0xFF88B8D8);
    fill(16, 92, 20, 12, 0xFF40C070);
    for (uint32_t y : {70u, 92u, 116u, 139u}) fill(66, y, 270, 1, 0xFF5A7A9A);
    for (uint32_t c = 0; c < 10; ++c) {
        fill(0, c, 10 - c, 1, 0xFFFF00FF);
        fill(kWidth - 10 + c, c, 10 - c, 1, 0xFFFF00FF);
    }
    return EncodeArgbAtlas(kWidth, kHeight, argb);
}

}  // namespace

std::string CastleShopSampleTexts() {
    std::string text = "# Flying castle expansion shop.\r\n";
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_GETEXPANSION_WND", "Castle expansions");
    row("GAME_GETEXPANSION_EXPOINT_STR", "EX points");
    row("GAME_GETEXPANSION_P_STR", "P");
    row("GAME_GETEXPANSION_NEEDEXPOINT_STR", "Cost");
    row("GAME_GETEXPANSION_EXPANSION_STR", "Expansion");
    row("GAME_GETEXPANSION_RESULT_OK", "The castle gained the %s.");
    row("GAME_GETEXPANSION_RESULT_ERR1", "This expansion cannot be obtained now.");
    row("GAME_GETEXPANSION_RESULT_ERR2", "The castle has too few EX points.");
    row("GAME_GETEXPANSION_RESULT_ERR3", "Only the ring's master may expand the castle.");
    return text;
}

std::string CastleShopExpansionRows() {
    std::string rows;
    for (const SampleShopExpansion& e : kSampleShopExpansions) rows += CastleShopExpansionRow(e);
    return rows;
}

void AppendCastleShopSampleWindows(std::string& xml) {
    // The category line and the list on the left of the divider (which
    // stands at the menu button's right edge), the description, the cost
    // and the enter button on its right; the EX points above the rule.
    AppendSampleWindows(xml, {{"UI_GETEXPANSION_WND",
                               {{"BASE", {{"px", 250}, {"py", 180}, {"cx", 520}, {"cy", 336}}},
                                {"EXPOINTSTR", {{"px", 340}, {"py", 27}, {"cx", 96}, {"cy", 18}}},
                                {"EXPSTR", {{"px", 502}, {"py", 27}, {"cx", 14}, {"cy", 18}}},
                                {"CATEGORYMENUSTR", {{"px", 12}, {"py", 54}, {"cx", 150}, {"cy", 16}}},
                                {"CATEGORYMENUBTN", {{"px", 166}, {"py", 53}, {"cx", 18}, {"cy", 18}}},
                                {"EXPANSIONSTR", {{"px", 10}, {"py", 78}, {"cx", 170}, {"cy", 18}}},
                                {"LIST_BOX", {{"px", 10}, {"py", 100}, {"cx", 170}, {"cy", 224}}},
                                {"EXPANSIONTEXT", {{"px", 196}, {"py", 80}, {"cx", 312}, {"cy", 172}}},
                                {"NEEDEXPOINTSTR", {{"px", 300}, {"py", 262}, {"cx", 100}, {"cy", 18}}},
                                {"EXNEEDPSTR", {{"px", 477}, {"py", 262}, {"cx", 14}, {"cy", 18}}},
                                {"ENTERBTN", {{"px", 440}, {"py", 300}, {"cx", 56}, {"cy", 16}}}}}});
}

bool PaintCastleShopSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (row.id != 2641) return false;
    // The label over the description: "INFO" on a brown tag.
    fill(row.x, row.y, row.width, row.height, 0xFF7A5A38);
    PaintSpriteRim(fill, row, 0xFF3A2818);
    PaintSpriteLabel(fill, row, "INFO", 0xFFF8F0E0);
    return true;
}

void AddCastleShopSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id != kCastleShopPictureArchive) return;
    const std::vector<uint8_t> picture = ElekitelLaboPicture();
    writer.Add("elekitel_lab.tga", std::span<const uint8_t>(picture));
}

}  // namespace tools
