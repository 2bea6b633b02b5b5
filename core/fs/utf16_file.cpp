/*
 * Recognises, converts and extends UTF-16LE text files, and creates the folders they live in.
 * AppendUtf16Text is the main path: it converts an older file first, then opens it and writes at
 * its end. ConvertFileToUtf16 relies on IsUtf16File to leave converted files alone, so calling it
 * before each append is harmless. FILE handles sit in a FilePtr, which closes them on early
 * returns too.
 */
#include "core/fs/utf16_file.h"

#include <cstdio>
#include <memory>

#include "core/fs/code_page.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"
#include "platform/text/code_page.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenFile(const std::string& path, const char* mode) {
    return FilePtr(std::fopen(platform::NativePath(path).c_str(), mode));
}

}  // namespace

bool IsUtf16File(const char* path) {
    if (!path) return false;
    FilePtr f = OpenFile(path, "rb");
    if (!f) return false;
    unsigned char mark[2] = {0, 0};
    // A file shorter than two bytes fails the count check and is not taken for UTF-16.
    return std::fread(mark, 1, 2, f.get()) == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
}

bool ConvertFileToUtf16(const char* path) {
    if (!path || !platform::IsRegularFile(path) || IsUtf16File(path)) return false;
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok || bytes.empty()) return false;
    // The whole content is converted, embedded NUL bytes included, so nothing
    // after one is lost; the text then ends with one NUL character.
    std::u16string text = platform::MultiByteToWide(GetClientCodePage(), bytes).text;
    text.push_back(u'\0');
    std::string out = "\xFF\xFE";
    platform::AppendUtf16LeBytes(out, text);
    return platform::WriteFileAtomically(path, out);
}

bool EnsureDirectoryPath(const char* path) {
    if (!path || !*path) return false;
    if (platform::IsDirectory(path)) return true;
    std::string copy = platform::NativePath(path);
    // The closing slash lets the loop reach the last folder as well: a/b gives a, then a/b.
    if (copy.back() != '/') copy.push_back('/');
    for (size_t cut = copy.find('/'); cut != std::string::npos; cut = copy.find('/', cut + 1)) {
        if (cut == 0) continue;  // the root of an absolute path
        const std::string part = copy.substr(0, cut);
        // A failed creation is not reported here; the check after the loop decides the result.
        if (!platform::IsDirectory(part)) platform::CreateDirectory(part);
    }
    return platform::IsDirectory(path);
}

bool AppendUtf16Text(const std::string& path, std::u16string_view text, bool create) {
    ConvertFileToUtf16(path.c_str());
    if (create && !platform::PathExists(path)) {
        // Mode ab creates the file without truncating one that exists; the temporary handle closes
        // at once.
        if (!OpenFile(path, "ab")) return false;
    }
    // Mode r+b keeps the content and fails on a missing file, which is how create = false is
    // enforced.
    FilePtr f = OpenFile(path, "r+b");
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(f.get());
    if (size < 0) return false;
    // Only an empty file gets the mark, in the same write as the text.
    std::string bytes = size == 0 ? "\xFF\xFE" : "";
    platform::AppendUtf16LeBytes(bytes, text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return false;
    return std::fflush(f.get()) == 0;
}
