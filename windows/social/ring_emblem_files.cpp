/*
 * Finds the local emblem pictures a ring may use and builds the paths by which textures open them.
 * A file is accepted by name ending, size and the first 24 bytes of its PNG header, so a picture
 * with a good header but damaged pixel data still passes. ListEmblemFiles chains the checks from
 * cheap to costly and returns bare names, which callers join with one of the path functions. No
 * state is kept, so each call reads the folder afresh.
 */
#include "windows/social/ring_emblem_files.h"

#include <algorithm>
#include <optional>

#include "chara/ring_emblem_cache.h"
#include "core/fs/base_directory.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"

namespace {

constexpr uint8_t kEmblemPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kIhdrLength = 13;
// Signature, chunk length and type, then width and height.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8;
// A file this large is no emblem: it is not read.
constexpr uint64_t kEmblemListFileMax = 1u << 20;

// The caller must make sure four bytes exist at the offset. Each byte is widened before its shift,
// so a top byte of 0x80 or more does not overflow a signed int. Bytes 00 00 00 18 give 24.
uint32_t ReadBe32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

bool EndsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return ext == ".png";
}

}  // namespace

// The length check comes first because the later reads go up to byte 23: chunk length at 8, type
// at 12, width at 16, height at 20. On failure the output is left untouched, and it may be null
// when only the check is wanted.
bool ParseEmblemHeader(std::span<const uint8_t> bytes, EmblemHeader* out) {
    if (bytes.size() < kHeaderBytes) return false;
    if (!std::equal(std::begin(kEmblemPngSignature), std::end(kEmblemPngSignature), bytes.begin())) return false;
    if (ReadBe32(bytes, 8) != kIhdrLength) return false;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
    if (out) {
        out->width = ReadBe32(bytes, 16);
        out->height = ReadBe32(bytes, 20);
    }
    return true;
}

bool IsEmblemFile(std::span<const uint8_t> bytes) {
    EmblemHeader header;
    return ParseEmblemHeader(bytes, &header) && header.width == kEmblemSide && header.height == kEmblemSide;
}

namespace {
constexpr char kEmblemChoiceSubfolder[] = "data/sprite/emblem/";
}  // namespace

std::string EmblemChoiceFolder() {
    const std::string base = GetBaseDirectory();
    // The trailing slash lets callers append a file name directly.
    return base.empty() ? std::string() : base + "/" + kEmblemChoiceSubfolder;
}

std::string EmblemChoiceTexturePath(const std::string& name) { return kEmblemChoiceSubfolder + name; }

std::string RingEmblemTexturePath(int32_t ringId, int32_t version) {
    // The emblem folder below the base directory, with forward separators.
    std::string path = std::string(kEmblemFolder).substr(1);
    for (char& c : path) c = c == '\\' ? '/' : c;
    return path + std::to_string(ringId) + "_" + std::to_string(version) + ".png";
}

std::vector<std::u16string> ListEmblemFiles() {
    std::vector<std::u16string> names;
    const std::string folder = EmblemChoiceFolder();
    if (folder.empty()) return names;
    if (!platform::PathExists(folder)) platform::CreateDirectory(folder);
    const auto entries = platform::ListDirectory(folder);
    if (!entries) return names;
    for (const platform::DirectoryEntry& e : *entries) {
        if (e.isDirectory || !EndsWithPng(e.name)) continue;
        // The size is asked before reading, so a huge file is never loaded; a file of exactly 1
        // MiB still passes.
        const std::optional<uint64_t> size = platform::FileSize(folder + e.name);
        if (!size || *size > kEmblemListFileMax) continue;
        std::string bytes;
        if (platform::ReadWholeFile(folder + e.name, bytes) != platform::ReadStatus::Ok) continue;
        if (!IsEmblemFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) continue;
        // A name that is not UTF-8 could not be found again by the upload.
        const platform::Utf16Conversion wide = platform::Utf8ToUtf16(e.name);
        if (wide.invalid != 0) continue;
        names.push_back(wide.text);
    }
    return names;
}
