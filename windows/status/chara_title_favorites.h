#pragma once
// The saved favourite titles of a character: two UTF-16LE text files (byte
// order mark FF FE) under "<base>/data/title/": "<hash>.dat" with three
// lines (the words of the favourite sets of ids 1..100000, 100001..200000
// and from 200001) and "<hash>_c.dat" with one line (favourite connectors).
// Each word is its unsigned decimal value followed by ","; lines end with
// "\r\n" except the last.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windows/status/chara_titles.h"

// Files above this size are refused unread: a line holds at most 1000 words.
constexpr size_t kTitleFavoriteFileMax = 3 * 1000 * 21 * 2 + 16;

// Reads the lines of a favourite file into up to `lines` sets; a file whose
// size is odd loses its last byte, the first unit (the byte order mark) is
// skipped, a number without its "," is dropped, as are digits past a 64-bit
// value and words past index 999. Sets without a line stay empty.
std::vector<TitleBits> ParseTitleFavorites(std::string_view bytes, size_t lines);
// The file's bytes for the given sets, one line each.
std::string FormatTitleFavorites(const std::vector<TitleBits>& sets);

// The file name's stem: the MD5 hex digits of the server, the character id
// and the character's name (in the system code page), so that namesakes on
// other servers or of other ids keep files of their own.
std::string TitleFavoriteFileStem(std::string_view server, int32_t charaId, const std::u16string& name);

struct TitleFavoriteSets {
    TitleBits titles[3];
    TitleBits connectors;
};

// The favourite files of one character in one folder.
class TitleFavoriteStore {
public:
    TitleFavoriteStore(std::string folder, std::string stem) : folder_(std::move(folder)), stem_(std::move(stem)) {}
    // Missing, empty, oversized or unreadable files give empty sets.
    void Load(TitleFavoriteSets& sets) const;
    // Rewrites one file (temporary file and rename); false when the folder
    // cannot be made or the file cannot be written, the old file kept.
    bool SaveTitles(const TitleFavoriteSets& sets) const;
    bool SaveConnectors(const TitleFavoriteSets& sets) const;
    std::string TitlePath() const { return folder_ + stem_ + ".dat"; }
    std::string ConnectorPath() const { return folder_ + stem_ + "_c.dat"; }

private:
    bool Write(const std::string& path, const std::string& bytes) const;
    std::string folder_;
    std::string stem_;
};

// "<base directory>/data/title/".
std::string TitleFavoriteFolder();
