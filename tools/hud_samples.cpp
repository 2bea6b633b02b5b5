#include "tools/hud_samples.h"

#include <span>
#include <utility>

#include "tools/texture_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kTableArchive = 1;
constexpr ArchiveId kItemIconArchive = 2;
constexpr ArchiveId kSkillIconArchive = 4;
constexpr uint16_t kIconSize = 32;

void AddIcon(ArchiveWriter& writer, const std::string& name, uint32_t argb) {
    const std::vector<uint8_t> picture = SampleIconPicture(argb);
    writer.Add(name, std::span<const uint8_t>(picture));
}

}  // namespace

std::vector<uint8_t> SampleIconPicture(uint32_t fillArgb) {
    std::vector<uint8_t> texels;
    texels.reserve(size_t{kIconSize} * kIconSize * 4);
    for (uint16_t y = 0; y < kIconSize; ++y) {
        for (uint16_t x = 0; x < kIconSize; ++x) {
            const bool edge = x < 2 || y < 2 || x >= kIconSize - 2 || y >= kIconSize - 2;
            const uint32_t argb = edge ? 0xFFE8D8B0 : fillArgb;
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));  // B, G, R, A
        }
    }
    return EncodeAtlas(2, kIconSize, kIconSize, {AtlasPart{0, 0, kIconSize, kIconSize, texels}});
}

std::string SampleShortcutMenu() {
    return "# Shortcut menu: a row number (a key starting with S defines a sub-menu),\r\n"
           "# then its entries; an action is numbered from 1, S<n> names sub-menu n.\r\n"
           "1,1,2,3,4\r\n"
           "2,10\r\n"
           "3,6,23,S1\r\n"
           "4,25,24,26\r\n"
           "5,11,12,S2\r\n"
           "S1,7,8,16\r\n"
           "S2,46,47,48\r\n";
}

std::string SampleDefaultOpenWindows() {
    return "# Windows opened at game entry unless their saved \"visible\" setting says otherwise.\r\n"
           "[DEFAULTWND]\r\n"
           "MiniMap = 1\r\n"
           "EquipWin = 0\r\n"
           "ItemWin = 1\r\n"
           "SkillWin = 0\r\n"
           "QuestWin = 0\r\n"
           "MissionWin = 0\r\n"
           "StatusWin = 0\r\n"
           "JobChatLogWin = 0\r\n";
}

void AddSampleHudRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kTableArchive) {
        writer.Add("shortcut_menu.csv", SampleShortcutMenu());
        writer.Add("defaultopenwnd.csv", SampleDefaultOpenWindows());
    } else if (id == kItemIconArchive) {
        const std::pair<const char*, uint32_t> items[] = {
            {"10000000p.tga", 0xFF808080}, {"5001p.TGA", 0xFFD03030}, {"5002p.TGA", 0xFF9090A0},
            {"5003p.TGA", 0xFF8A5A30},     {"10000001p.TGA", 0x80FFFF00}, {"10000004p.TGA", 0x8000FFFF},
            {"10000005p.TGA", 0x80FF00FF}, {"10000006p.TGA", 0x8000FF00}, {"10000007p.TGA", 0x80FF8000},
            {"10000008p.TGA", 0x800080FF}, {"icon_sit.TGA", 0xFF40A040},  {"icon_wave.TGA", 0xFF4080C0},
        };
        for (const auto& [name, argb] : items) AddIcon(writer, name, argb);
    } else if (id == kSkillIconArchive) {
        const std::pair<const char*, uint32_t> skills[] = {
            {"SI_0001.TGA", 0xFF3060D0}, {"SI_0002.TGA", 0xFFD0A030}, {"SI_0003.TGA", 0xFF30B0B0},
            {"SI_0100.TGA", 0xFF606060}, {"EM_1.TGA", 0xFFF0C040},    {"EM_2.TGA", 0xFFE07070},
        };
        for (const auto& [name, argb] : skills) AddIcon(writer, name, argb);
    }
}

}  // namespace tools
