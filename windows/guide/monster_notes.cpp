/*
 * Reads and writes a small text file per monster, converting between UTF-16LE bytes and a string.
 * Loading and saving both take their path from MakeMonsterNotePath, which may create the folder
 * for a save but not for a load. A load that fails gives empty text, while a failed save reports
 * the reason in the log and returns false.
 */
#include "windows/guide/monster_notes.h"

#include <algorithm>

#include "core/fs/base_directory.h"
#include "core/text/text_table.h"
#include "platform/os/file_system.h"
#include "services/log/log_lines.h"

namespace {

constexpr unsigned char kNoteMarkLow = 0xFF;
constexpr unsigned char kNoteMarkHigh = 0xFE;

std::string MonsterNoteFolder() { return GetBaseDirectory() + "/monstertext"; }

void MonsterNoteFailure(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

}  // namespace

std::string MakeMonsterNotePath(int32_t monsterId, bool make) {
    // Without a base directory there is no place for notes.
    if (monsterId <= 0 || GetBaseDirectory().empty()) return {};
    const std::string folder = MonsterNoteFolder();
    // An existing folder is used as it is. A missing one is created only with make set, so loading
    // leaves the disk untouched.
    if (!platform::IsDirectory(folder) && (!make || !platform::CreateDirectory(folder))) return {};
    return folder + "/MonsterId_" + std::to_string(monsterId) + ".txt";
}

std::u16string ParseMonsterNote(std::string_view bytes) {
    size_t at = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kNoteMarkLow &&
        static_cast<unsigned char>(bytes[1]) == kNoteMarkHigh) {
        at = 2;
    }
    std::u16string text;
    // Halving drops an odd last byte: a 7-byte file with the mark gives (7 - 2) / 2 = 2
    // characters.
    const size_t chars = std::min((bytes.size() - at) / 2, kMonsterNoteChars);
    text.reserve(chars);
    for (size_t i = 0; i < chars; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[at + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[at + 2 * i + 1]);
        // The low byte comes first, so 41 30 becomes 0x3041.
        text.push_back(static_cast<char16_t>(lo | hi << 8));
    }
    return text;
}

std::string MonsterNoteBytes(const std::u16string& text) {
    std::string bytes{static_cast<char>(kNoteMarkLow), static_cast<char>(kNoteMarkHigh)};
    const size_t chars = std::min(text.size(), kMonsterNoteWriteChars);
    for (size_t i = 0; i < chars; ++i) {
        bytes.push_back(static_cast<char>(text[i] & 0xFF));
        bytes.push_back(static_cast<char>(text[i] >> 8));
    }
    return bytes;
}

std::u16string LoadMonsterNote(int32_t monsterId) {
    const std::string path = MakeMonsterNotePath(monsterId, false);
    std::string bytes;
    if (path.empty() || platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return {};
    return ParseMonsterNote(bytes);
}

bool SaveMonsterNote(int32_t monsterId, const std::u16string& text) {
    if (monsterId <= 0) return false;
    const std::string path = MakeMonsterNotePath(monsterId, true);
    // The id was checked above, so an empty path here means no base directory or a folder that
    // could not be made.
    if (path.empty()) {
        MonsterNoteFailure("GAME_MAIL_FAILED_MAKE_DIR");
        return false;
    }
    if (!platform::WriteFileAtomically(path, MonsterNoteBytes(text))) {
        MonsterNoteFailure("GAME_MAIL_FAILED_MAKE_FILE");
        return false;
    }
    return true;
}
