#pragma once
// Writer of archive pairs (index file and record file) in the layout the
// client reads: record 0 is the name list, record n + 1 the n-th added file,
// each stored plain or LZ-packed. Used by the tests and the sample data tool.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct ArchivePairBytes {
    std::vector<uint8_t> index;    // the ".hed" file
    std::vector<uint8_t> records;  // the ".dat" file
};

class ArchiveWriter {
public:
    // Adds a file. False (nothing added) for an empty name, a name longer than
    // 255 bytes or one holding a zero byte.
    bool Add(std::string_view name, std::span<const uint8_t> data, bool packed = false);
    bool Add(std::string_view name, std::string_view text, bool packed = false);
    // Stores the name list (record 0) packed as well.
    void SetPackNameList(bool packed) { packNameList_ = packed; }

    size_t FileCount() const { return files_.size(); }
    ArchivePairBytes Build() const;
    // Writes both files (each replaced whole, never left half-written).
    bool Write(const std::string& index_path, const std::string& record_path) const;

private:
    struct File {
        std::string name;
        std::vector<uint8_t> data;
        bool packed;
    };
    std::vector<File> files_;
    bool packNameList_ = false;
};

// Appends one 12-byte index entry.
void AppendArchiveEntry(std::vector<uint8_t>& index, uint32_t offset, int32_t stored_size, uint32_t unpacked_size);

}  // namespace tools
