#pragma once
// Files and folders, as far as the layers above need them beside their own
// streams. Every path may use '\' or '/' between its parts: the client builds
// its paths with backslashes, which name the same folders here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path with every '\' turned into '/'.
std::string NativePath(std::string_view path);

bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsRegularFile(std::string_view path);

// Creates one folder (its parent must exist). True when the path is a folder
// afterwards, also when it was one already.
bool CreateDirectory(std::string_view path);
// Removes a file, or an empty folder. False when nothing was removed.
bool RemovePath(std::string_view path);
// Renames a file or folder; an existing file at the target is replaced.
bool RenamePath(std::string_view from, std::string_view to);

// Free bytes the process may use on the file system that holds the folder of
// a file's path (the current folder for a bare name). False, with the
// system's text for the error, when the folder cannot be queried.
bool FreeSpaceForFile(std::string_view file_path, uint64_t* free_bytes, std::string* error);

// Size in bytes of a regular file; nothing when it is missing or not a file.
std::optional<uint64_t> FileSize(std::string_view path);
// When a regular file was created, in nanoseconds since 1970 (the time it
// was last written where the file system keeps no creation time); nothing
// when it is missing or not a file.
std::optional<int64_t> FileCreationTime(std::string_view path);

struct DirectoryEntry {
    std::string name;  // the entry's own name, without the folder
    bool isDirectory = false;
};
// The entries of a folder ("." and ".." left out) sorted by name; nothing
// when the folder cannot be read.
std::optional<std::vector<DirectoryEntry>> ListDirectory(std::string_view path);

enum class ReadStatus { Ok, Missing, Failed };
// Reads a whole regular file into bytes.
ReadStatus ReadWholeFile(std::string_view path, std::string& bytes);

// A regular file opened for reading at any offset, closed when destroyed.
// Reads at an offset share no file position, so threads may read at once.
class ReadOnlyFile {
public:
    enum class Access {
        Read,    // each read is a system call
        Mapped,  // the bytes present at open are mapped into memory, so reading
                 // them is a copy with no system call (for files kept open and
                 // read often); plain reads when the mapping cannot be made
    };
    // Nothing when the path is missing or not a regular file.
    static std::unique_ptr<ReadOnlyFile> Open(std::string_view path, Access access = Access::Read);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Size when the file was opened.
    uint64_t Size() const { return size_; }
    // Reads exactly n bytes from the offset; false on an error or a short file.
    bool ReadAt(uint64_t offset, void* destination, size_t n) const;
    bool IsMapped() const { return mapping_ != nullptr; }

private:
    ReadOnlyFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    void Map();
    int fd_;
    uint64_t size_;
    const uint8_t* mapping_ = nullptr;  // size_ bytes, when mapped
};

// Replaces the file with the given bytes so that, whatever happens, the file
// holds either its old or its new contents: the bytes go to a temporary file
// beside it, which is flushed to the disk and then renamed over the target.
// An existing file keeps its permission bits; a symbolic link stays a link
// and its target file is replaced. False (and the old file left as it was)
// on any failure.
bool WriteFileAtomically(std::string_view path, std::string_view bytes);
// Creates the file and writes the bytes; false (and nothing changed) when
// the path exists already. A write that fails part way removes the file.
bool WriteNewFile(std::string_view path, std::string_view bytes);

// The path of an existing entry below the base folder named by a relative
// path whose letters may differ in case from the names on the disk (data
// names come from a case-insensitive system). Each part is matched exactly
// first, then against the folder's entries ignoring the case of ASCII letters.
// Nothing when an entry is missing, or when the name is absolute or holds an
// empty, "." or ".." part (so it never reaches outside the base folder).
std::optional<std::string> FindPathIgnoringCase(std::string_view base, std::string_view relative);

}  // namespace platform
