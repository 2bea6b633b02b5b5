/*
 * Turns RIFF/WAVE bytes into a format and whole sample frames, and writes such files. Parsing
 * fixes the end of the RIFF chunk first, then searches for the format chunk and the data chunk,
 * each from offset 12, so their order and any chunks between them do not matter. The format is
 * checked before the data because its block alignment decides how many bytes are usable. Reading
 * from disk only loads the bytes and hands them to the same parser.
 */
#include "platform/sound/wave_file.h"

#include <cstring>

#include "platform/os/file_system.h"

namespace platform::sound {

namespace {

// The top byte is widened to unsigned before its shift, since a value of 0x80 or more shifted by
// 24 would not fit in an int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Writes the low byte first by shifting, so the result does not depend on the byte order of the
// machine.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

struct Chunk {
    size_t start = 0;  // first byte of the chunk's contents
    uint32_t size = 0;
};

// Lets a caller refuse in one return statement; error may be null when the reason is not wanted.
std::optional<WaveData> Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

// The first chunk with that id in [from, end); a chunk reaching past end is
// cut to what is there only for "data" (reported through truncated).
std::optional<Chunk> FindChunk(std::span<const uint8_t> bytes, size_t from, size_t end, const char* id,
                               bool* truncated) {
    size_t at = from;
    // Testing at < end first keeps the unsigned subtraction from wrapping. The 8 bytes are the
    // chunk's id and size, so start below can never pass end.
    while (at < end && end - at >= 8) {
        const uint32_t size = U32(bytes.data() + at + 4);
        const size_t start = at + 8;
        const bool fits = size <= end - start;
        if (std::memcmp(bytes.data() + at, id, 4) == 0) {
            if (!fits) *truncated = true;
            return Chunk{start, fits ? size : static_cast<uint32_t>(end - start)};
        }
        // The size of an unwanted chunk is the only way to the next header, so one that overruns
        // the end stops the search.
        if (!fits) return std::nullopt;
        // Chunks start on even offsets: a size of 3 moves on by 4. An odd chunk that finishes
        // exactly at end leaves at one past it, which the next check catches.
        at = start + size + (size & 1);
        if (at > end) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WaveData> ParseWave(std::span<const uint8_t> bytes, std::string* error) {
    // The length is tested first because the comparisons read up to byte 12.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    const uint32_t riffSize = U32(bytes.data() + 4);
    // The RIFF size counts from offset 8 and includes the 4 bytes of "WAVE", hence both limits. It
    // may be smaller than the file; bytes after end are then ignored.
    if (riffSize < 4 || riffSize > bytes.size() - 8) return Fail(error, "RIFF chunk longer than the file");
    const size_t end = 8 + static_cast<size_t>(riffSize);
    bool truncated = false;
    const std::optional<Chunk> fmt = FindChunk(bytes, 12, end, "fmt ", &truncated);
    if (!fmt || truncated) return Fail(error, "no complete format chunk");
    // The fields read below reach offset 15 of the contents. A longer format chunk is accepted and
    // its extra bytes are not read.
    if (fmt->size < 16) return Fail(error, "format chunk shorter than 16 bytes");
    const uint8_t* f = bytes.data() + fmt->start;
    WaveFormat format;
    format.formatTag = U16(f);
    format.channels = U16(f + 2);
    format.samplesPerSec = U32(f + 4);
    format.avgBytesPerSec = U32(f + 8);
    format.blockAlign = U16(f + 12);
    format.bitsPerSample = U16(f + 14);
    if (format.formatTag != WAVE_FORMAT_PCM) return Fail(error, "not PCM");
    if (!IsPlayablePcm(format)) return Fail(error, "unsupported PCM layout");
    const std::optional<Chunk> data = FindChunk(bytes, 12, end, "data", &truncated);
    if (!data) return Fail(error, "no data chunk");
    if (truncated) return Fail(error, "data chunk longer than the file");
    // Drops a partial last frame: 9 bytes with an alignment of 2 leave 8. The alignment must not
    // be zero here, so this has to stay after the format checks.
    const uint32_t usable = data->size - data->size % format.blockAlign;
    if (usable == 0) return Fail(error, "no samples");
    WaveData wave;
    wave.format = format;
    // The samples are copied, so the result does not depend on the input span staying alive.
    wave.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(data->start),
                        bytes.begin() + static_cast<std::ptrdiff_t>(data->start + usable));
    return wave;
}

std::optional<WaveData> ReadWaveFile(const std::string& path, std::string* error) {
    std::string bytes;
    if (ReadWholeFile(path, bytes) != ReadStatus::Ok) return Fail(error, "cannot read the file");
    return ParseWave({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
}

std::vector<uint8_t> EncodeWave(const WaveFormat& format, std::span<const uint8_t> samples) {
    std::vector<uint8_t> out;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size());
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: "WAVE", the format header and its 16 bytes, the data
    // header, the samples and the pad byte. For 8 sample bytes that is 44, in a file of 52.
    PutU32(out, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, format.formatTag);
    PutU16(out, format.channels);
    PutU32(out, format.samplesPerSec);
    PutU32(out, format.avgBytesPerSec);
    PutU16(out, format.blockAlign);
    PutU16(out, format.bitsPerSample);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // The pad byte added for an odd length is left out of this size, though the RIFF size includes
    // it.
    PutU32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (dataSize & 1) out.push_back(0);
    return out;
}

}  // namespace platform::sound
