/*
 * Builds an archive pair in memory and writes it out on request. Add checks each name and keeps a
 * copy of the bytes; Build puts the name list first and the files after it in the order they were
 * added, and each record also leaves a 12-byte entry in the index. Nothing reaches the disk until
 * Write.
 */
#include "tools/archive_writer.h"

#include "platform/os/file_system.h"
#include "tools/lz_packer.h"

namespace tools {

namespace {

constexpr size_t kMaxNameBytes = 255;

// Little-endian whatever the host's byte order: 0x12345678 goes out as 78 56 34 12.
void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

std::vector<uint8_t> NameList(const std::vector<std::string>& names) {
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(names.size()));
    for (const std::string& name : names) {
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
    }
    return out;
}

// Appends a record to the record file and its entry to the index.
void AppendRecord(ArchivePairBytes& pair, std::span<const uint8_t> data, bool packed) {
    const uint32_t offset = static_cast<uint32_t>(pair.records.size());
    if (packed) {
        const std::vector<uint8_t> stream = PackLzRecord(data);
        pair.records.insert(pair.records.end(), stream.begin(), stream.end());
        // The top bit marks a packed record, so a stream of 0x120 bytes is stored as 0x80000120;
        // this leaves 31 bits for the size itself.
        const uint32_t stored = static_cast<uint32_t>(stream.size()) | 0x80000000u;
        AppendArchiveEntry(pair.index, offset, static_cast<int32_t>(stored), static_cast<uint32_t>(data.size()));
    } else {
        pair.records.insert(pair.records.end(), data.begin(), data.end());
        AppendArchiveEntry(pair.index, offset, static_cast<int32_t>(data.size()), static_cast<uint32_t>(data.size()));
    }
}

}  // namespace

void AppendArchiveEntry(std::vector<uint8_t>& index, uint32_t offset, int32_t stored_size, uint32_t unpacked_size) {
    AppendU32(index, offset);
    AppendU32(index, static_cast<uint32_t>(stored_size));
    AppendU32(index, unpacked_size);
}

bool ArchiveWriter::Add(std::string_view name, std::span<const uint8_t> data, bool packed) {
    if (name.empty() || name.size() > kMaxNameBytes || name.find('\0') != std::string_view::npos) return false;
    files_.push_back(File{std::string(name), std::vector<uint8_t>(data.begin(), data.end()), packed});
    return true;
}

bool ArchiveWriter::Add(std::string_view name, std::string_view text, bool packed) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return Add(name, std::span<const uint8_t>(bytes, text.size()), packed);
}

ArchivePairBytes ArchiveWriter::Build() const {
    std::vector<std::string> names;
    names.reserve(files_.size());
    for (const File& f : files_) names.push_back(f.name);
    ArchivePairBytes pair;
    // Has to come first: a file's record number is its position in the name list plus one.
    AppendRecord(pair, NameList(names), packNameList_);
    for (const File& f : files_) AppendRecord(pair, f.data, f.packed);
    return pair;
}

bool ArchiveWriter::Write(const std::string& index_path, const std::string& record_path) const {
    const ArchivePairBytes pair = Build();
    const auto view = [](const std::vector<uint8_t>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
    };
    // The index goes last, and only once the records are written, so a failed record write leaves
    // the old index as it was.
    return platform::WriteFileAtomically(record_path, view(pair.records)) &&
           platform::WriteFileAtomically(index_path, view(pair.index));
}

}  // namespace tools
