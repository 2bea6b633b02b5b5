#pragma once
// Packer for LZ records: produces streams the client's record unpacker reads
// back byte for byte. The client itself never packs; the tests and the sample
// data tool use this to build packed records.
#include <cstdint>
#include <span>
#include <vector>

namespace tools {

// Packs `data` greedily (longest string the code table knows at each step).
// The result carries no header: the unpacked size travels beside it, as in the
// archive index.
std::vector<uint8_t> PackLzRecord(std::span<const uint8_t> data);

}  // namespace tools
