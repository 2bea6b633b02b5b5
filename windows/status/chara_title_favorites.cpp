/*
 * Turns a character's favourite title sets into comma-separated UTF-16LE text and back, and keeps
 * them on disk under a hashed file stem. Loading runs from a path through a size check and a
 * whole-file read into ParseTitleFavorites; saving runs through FormatTitleFavorites into Write,
 * which makes the folder when it is absent. A word's place in its line is its index in the set, so
 * zero words are written out too.
 */
#include "windows/status/chara_title_favorites.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "core/fs/base_directory.h"
#include "core/fs/code_page.h"
#include "core/util/md5_hex_string.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"

namespace {

constexpr size_t kTitleFavoriteNameBytes = 1024;

}  // namespace

std::vector<TitleBits> ParseTitleFavorites(std::string_view bytes, size_t lines) {
    std::vector<TitleBits> sets(lines);
    const size_t units = bytes.size() / 2;
    size_t line = 0;
    uint64_t value = 0;
    bool overflow = false;
    // The first unit is the byte order mark, skipped whatever it holds.
    for (size_t u = 1; u < units && line < lines; ++u) {
        // The casts to unsigned char stop a byte of 0x80 or more from sign-extending into the
        // other half of the unit.
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * u]) |
                                                 (static_cast<unsigned char>(bytes[2 * u + 1]) << 8));
        if (c == u'\n') {
            ++line;
            value = 0;
            overflow = false;
        } else if (c == u',') {
            TitleBits& set = sets[line];
            if (!overflow && set.size() <= static_cast<size_t>(kTitleMaxWordIndex)) set.push_back(value);
            value = 0;
            overflow = false;
        } else if (c >= u'0' && c <= u'9') {
            const uint64_t digit = static_cast<uint64_t>(c - u'0');
            // Tested before multiplying: at 1844674407370955161 a further 5 still fits in 64 bits
            // and a 6 does not. The flag stays set until the next comma or line end, so the
            // wrapped value is never stored.
            if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) overflow = true;
            value = value * 10 + digit;
        }
        // Anything else (the "\r" before a line end) is not part of a number.
    }
    return sets;
}

std::string FormatTitleFavorites(const std::vector<TitleBits>& sets) {
    std::u16string text = u"\xFEFF";
    for (size_t i = 0; i < sets.size(); ++i) {
        for (uint64_t word : sets[i]) {
            const std::string digits = std::to_string(word);
            text.append(digits.begin(), digits.end());
            text += u',';
        }
        // An empty set still gets its line, which keeps the later sets on theirs: {5, 0}, {}, {7}
        // gives "5,0,", an empty line and "7,".
        if (i + 1 < sets.size()) text += u"\r\n";
    }
    std::string out;
    platform::AppendUtf16LeBytes(out, text);
    return out;
}

std::string TitleFavoriteFileStem(std::string_view server, int32_t charaId, const std::u16string& name) {
    std::array<char, kTitleFavoriteNameBytes> ansi{};
    WideToAnsi(name.c_str(), ansi.data(), static_cast<int>(ansi.size()));
    ansi.back() = '\0';
    // The line breaks keep the fields apart, so server "a1" with id 2 and server "a" with id 12
    // give different keys. Changing this layout changes the stem, and files already saved would no
    // longer be found.
    const std::string key = std::string(server) + "\n" + std::to_string(charaId) + "\n" + ansi.data();
    return Md5HexString(key.c_str());
}

void TitleFavoriteStore::Load(TitleFavoriteSets& sets) const {
    sets = TitleFavoriteSets{};
    const auto read = [](const std::string& path, size_t lines) {
        std::string bytes;
        const std::optional<uint64_t> size = platform::FileSize(path);
        // Each failure returns exactly `lines` empty sets, because the code below indexes the
        // result without checking its size.
        if (!size || *size > kTitleFavoriteFileMax) return std::vector<TitleBits>(lines);
        if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return std::vector<TitleBits>(lines);
        return ParseTitleFavorites(bytes, lines);
    };
    std::vector<TitleBits> titles = read(TitlePath(), 3);
    for (size_t i = 0; i < 3; ++i) sets.titles[i] = std::move(titles[i]);
    sets.connectors = std::move(read(ConnectorPath(), 1)[0]);
}

bool TitleFavoriteStore::Write(const std::string& path, const std::string& bytes) const {
    if (!platform::IsDirectory(folder_)) {
        // The folder and, in a fresh base directory, its "data" parent.
        std::string parent = folder_;
        while (!parent.empty() && parent.back() == '/') parent.pop_back();
        // With the slashes stripped, "base/data/title" yields "base/data". The result of making
        // the parent is not checked, since a failure shows up when the folder itself is made.
        parent = parent.substr(0, parent.find_last_of('/') == std::string::npos ? 0 : parent.find_last_of('/'));
        if (!parent.empty() && !platform::IsDirectory(parent)) platform::CreateDirectory(parent);
        if (!platform::CreateDirectory(folder_)) return false;
    }
    return platform::WriteFileAtomically(path, bytes);
}

bool TitleFavoriteStore::SaveTitles(const TitleFavoriteSets& sets) const {
    // All three lines are rewritten together, so the caller must pass the complete sets, not just
    // the changed one.
    return Write(TitlePath(), FormatTitleFavorites({sets.titles[0], sets.titles[1], sets.titles[2]}));
}

bool TitleFavoriteStore::SaveConnectors(const TitleFavoriteSets& sets) const {
    return Write(ConnectorPath(), FormatTitleFavorites({sets.connectors}));
}

// The closing slash is required: the store joins folder and stem without adding one.
std::string TitleFavoriteFolder() { return GetBaseDirectory() + "/data/title/"; }
