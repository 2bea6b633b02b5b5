/*
 * Turns paths into POSIX calls and hands failures of those calls back as return values. Public
 * functions that take a path first run it through NativePath. Readers open a file and then check
 * its type on the open descriptor, so the check and the reads concern the same file even if the
 * path is renamed between. Writers resolve links with WriteTarget, push the bytes with WriteAll
 * and unlink what they created when a later step fails.
 */
#include "platform/os/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool StatPath(const std::string& native, struct stat& st) { return ::stat(native.c_str(), &st) == 0; }

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over to the caller.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        // The descriptor is forgotten before the close, so the destructor cannot close the same
        // number again after another thread has been given it. A holder that is already empty
        // reports success.
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// write may take fewer bytes than offered, so the loop goes on from where it stopped: if 4 of 10
// bytes are taken, the next call offers the 6 from offset 4. A call interrupted by a signal is
// repeated; empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates a new, empty temporary file beside target; its name goes to tempPath.
int CreateTemporarySibling(const std::string& target, std::string& tempPath) {
    // The process id keeps processes apart and the shared counter keeps threads apart: for process
    // 42, a.ini can become a.ini.tmp42.0. O_EXCL refuses a name that exists, and the next number
    // is then tried; other errors end the search at once.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The file a write to path lands in: the final target of a symbolic link
// (when the link dangles, the link itself is replaced).
std::string WriteTarget(const std::string& native) {
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return native;
    char* resolved = ::realpath(native.c_str(), nullptr);
    if (!resolved) return native;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

}  // namespace

std::string NativePath(std::string_view path) {
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool FreeSpaceForFile(std::string_view file_path, uint64_t* free_bytes, std::string* error) {
    const std::string native = NativePath(file_path);
    const size_t slash = native.rfind('/');
    // a/b.txt gives a, b.txt gives the current folder, and /b.txt needs its own case because
    // cutting at slash 0 would leave an empty name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    struct statvfs fs {};
    if (statvfs(folder.c_str(), &fs) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // f_bavail counts blocks in units of f_frsize: 1000 blocks of 4096 make 4096000 bytes. The
    // cast comes first so the product is computed in 64 bits.
    if (free_bytes) *free_bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return true;
}

bool PathExists(std::string_view path) {
    struct stat st {};
    return StatPath(NativePath(path), st);
}

bool IsDirectory(std::string_view path) {
    struct stat st {};
    return StatPath(NativePath(path), st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view path) {
    struct stat st {};
    return StatPath(NativePath(path), st) && S_ISREG(st.st_mode);
}

bool CreateDirectory(std::string_view path) {
    std::string native = NativePath(path);
    if (native.empty()) return false;
    if (::mkdir(native.c_str(), 0777) == 0) return true;
    // mkdir also fails when the path exists, so the result rests on what is there now.
    return IsDirectory(native);
}

bool RemovePath(std::string_view path) { return std::remove(NativePath(path).c_str()) == 0; }

bool RenamePath(std::string_view from, std::string_view to) {
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

std::optional<uint64_t> FileSize(std::string_view path) {
    struct stat st {};
    if (!StatPath(NativePath(path), st) || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<int64_t> FileCreationTime(std::string_view path) {
    struct statx st {};
    const std::string native = NativePath(path);
    if (::statx(AT_FDCWD, native.c_str(), 0, STATX_TYPE | STATX_MTIME | STATX_BTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode))
        return std::nullopt;
    // stx_mask tells which fields the file system really filled in, so the birth time is used only
    // when its bit came back.
    const struct statx_timestamp& t = (st.stx_mask & STATX_BTIME) != 0 ? st.stx_btime : st.stx_mtime;
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + static_cast<int64_t>(t.tv_nsec);
}

std::optional<std::vector<DirectoryEntry>> ListDirectory(std::string_view path) {
    std::string native = NativePath(path);
    DIR* dir = ::opendir(native.empty() ? "." : native.c_str());
    if (!dir) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isDirectory = entry->d_type == DT_DIR;
        // The type of a link says link, not what it points to, and some file systems report no
        // type; these entries cost an extra stat, which follows links.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            isDirectory = IsDirectory(native + "/" + name);
        }
        entries.push_back({std::move(name), isDirectory});
    }
    ::closedir(dir);
    // readdir gives no fixed order. Sorting makes MatchEntry's choice repeatable: with Data and
    // data on the disk, a search for DATA finds Data, as D sorts before d.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

namespace {

// Only A to Z are folded, byte by byte and regardless of locale; the bytes of other UTF-8 letters
// must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The name of the entry of the folder that matches the part, exact first.
std::optional<std::string> MatchEntry(const std::string& folder, std::string_view part) {
    const std::string exact = folder + "/" + std::string(part);
    struct stat st {};
    if (StatPath(exact, st)) return std::string(part);
    auto entries = ListDirectory(folder);
    if (!entries) return std::nullopt;
    for (const DirectoryEntry& entry : *entries) {
        if (EqualIgnoringAsciiCase(entry.name, part)) return entry.name;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindPathIgnoringCase(std::string_view base, std::string_view relative) {
    std::string path = NativePath(base);
    if (path.empty()) path = ".";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string rel = NativePath(relative);
    if (rel.empty() || rel.front() == '/') return std::nullopt;
    size_t start = 0;
    // The bound includes rel.size() so that a trailing slash is seen as an empty part and refused:
    // for a/ the second round starts at 2. For a/b the parts start at 0 and 2, and start then
    // becomes 4, which ends the loop.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        const std::string_view part(rel.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        std::optional<std::string> name = MatchEntry(path, part);
        if (!name) return std::nullopt;
        path += (path == "/" ? "" : "/") + *name;
        start = end + 1;
    }
    return path;
}

ReadStatus ReadWholeFile(std::string_view path, std::string& bytes) {
    bytes.clear();
    std::string native = NativePath(path);
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there and it
    // counts as missing; lack of permission, for one, is a failure.
    if (!fd.valid()) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadStatus::Failed;
    char chunk[16384];
    for (;;) {
        // Reads until end of file instead of relying on st_size, which can be stale while a file
        // grows and is 0 for files such as those in /proc.
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return ReadStatus::Ok;
}

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(std::string_view path, Access access) {
    const std::string native = NativePath(path);
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return nullptr;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    std::unique_ptr<ReadOnlyFile> file(new ReadOnlyFile(fd.release(), static_cast<uint64_t>(st.st_size)));
    if (access == Access::Mapped) file->Map();
    return file;
}

void ReadOnlyFile::Map() {
    // mmap rejects a length of 0, and a size above SIZE_MAX cannot be addressed. Leaving mapping_
    // null sends ReadAt to pread.
    if (size_ == 0 || size_ > SIZE_MAX) return;
    void* at = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_SHARED, fd_, 0);
    if (at != MAP_FAILED) mapping_ = static_cast<const uint8_t*>(at);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (mapping_ != nullptr) ::munmap(const_cast<uint8_t*>(mapping_), static_cast<size_t>(size_));
    ::close(fd_);
}

bool ReadOnlyFile::ReadAt(uint64_t offset, void* destination, size_t n) const {
    // Comparing n with size_ - offset avoids the overflow offset + n could have, and testing
    // offset first keeps the subtraction from wrapping. With size 100 and offset 90, n = 10 is
    // copied and n = 11 goes to pread.
    if (mapping_ != nullptr && offset <= size_ && n <= size_ - offset) {
        if (n != 0) std::memcpy(destination, mapping_ + offset, n);
        return true;
    }
    // Not mapped, or past the bytes present at open (the file may have grown).
    auto* out = static_cast<char*>(destination);
    while (n > 0) {
        const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // 0 means end of file; destination may by then hold part of the bytes.
        if (got <= 0) return false;
        out += got;
        offset += static_cast<uint64_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteFileAtomically(std::string_view path, std::string_view bytes) {
    if (path.empty()) return false;
    std::string target = WriteTarget(NativePath(path));
    struct stat old {};
    bool hadFile = StatPath(target, old);
    if (hadFile && !S_ISREG(old.st_mode)) return false;

    std::string tempPath;
    FileDescriptor fd(CreateTemporarySibling(target, tempPath));
    if (!fd.valid()) return false;
    bool ok = WriteAll(fd.get(), bytes);
    // rename puts a new file in place of the old one, so the permission bits are copied over; the
    // mask drops the file type, leaving 0600 from 0100600.
    if (ok && hadFile) ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    if (ok) ok = ::fdatasync(fd.get()) == 0;
    // Close stands first so that it runs even after a failure.
    ok = fd.Close() && ok;
    if (ok) ok = ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(tempPath.c_str());
    return ok;
}

bool WriteNewFile(std::string_view path, std::string_view bytes) {
    if (path.empty()) return false;
    const std::string target = WriteTarget(NativePath(path));
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid()) return false;
    bool ok = WriteAll(fd.get(), bytes);
    ok = fd.Close() && ok;
    // Reached only when this call created the file, as O_EXCL makes the open fail on an existing
    // one.
    if (!ok) ::unlink(target.c_str());
    return ok;
}

}  // namespace platform
