/*
 * Turns the bytes of template lists and placement files into maps, and writes both maps back as
 * version 3. A read takes the whole file, asks DetectVersion for its layout and runs the matching
 * reader, which collects the entries in a local vector; they are merged into the caller's map once
 * that reader succeeds. Whatever the version, a template ends up with its mask as one bit per
 * footprint cell, and a placement passes through PlacementRecord. Writing puts down the fixed
 * records with zeroed offsets and patches them while the string area grows behind. The loader
 * holds no state between calls.
 */
#include "field/map_object_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "field/le_cursor.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"

namespace {

// The mark takes 10 bytes in the file, though HasVersion1Mark compares only the first 7; the count
// follows at byte 10.
constexpr size_t kObjectMarkBytes = 10;
constexpr size_t kNameLimit = 256;  // names and masks pass a 256-byte buffer
// 18 bytes of fields and three u32 offsets: 18 + 12 = 30.
constexpr size_t kTemplateV3Bytes = 30;
// 18 bytes of fields, 24 passed over, the three offsets at byte 42 and 5 left unread: 18 + 24 + 12
// + 5 = 59.
constexpr size_t kTemplateV2Bytes = 59;
// Id and slot count 8, ten values 40, ten name offsets 40, period 4, cell and direction 3, height
// 4, template offset 4. BuildPlacementImage patches at fixed places in this layout, so the two
// must change together.
constexpr size_t kPlacementV3Bytes = 103;
// Id 4, value 4, cell and direction 3, height 4, period 4, template offset 4.
constexpr size_t kPlacementV2Bytes = 23;
constexpr uint32_t kWrittenVersion = 3;

// Always one byte more than the full ones: 9 cells take 2 bytes, 16 cells take 3, and an empty
// footprint still takes 1. Readers and writer share this size, so they agree on the spare byte.
size_t MaskBytes(const MapObjectTemplate& t) { return static_cast<size_t>(t.width) * t.depth / 8 + 1; }

bool HasVersion1Mark(const uint8_t* data, size_t size) {
    static constexpr char kMark[] = "ver1.0";
    // sizeof counts the closing zero, so a zero byte has to follow the text in the file as well.
    return size >= sizeof kMark && std::memcmp(data, kMark, sizeof kMark) == 0;
}

// A string stored at a file offset.
bool StringAt(const uint8_t* data, size_t size, uint32_t offset, std::string* out) {
    // A cursor of its own leaves the caller's place in the record untouched.
    LeCursor at(data, size);
    return at.Seek(offset) && at.CString(out, kNameLimit);
}

// Has to hold before ApplyMask runs, which sets bits by cell number and would otherwise go beyond
// the mask.
bool FootprintFits(const MapObjectTemplate& t) {
    return static_cast<size_t>(t.width) * t.depth <= MapObjectTemplate::kMaskBits;
}

// The mask bytes: bit k % 8 of byte k / 8, for the cells of the footprint.
void ApplyMask(MapObjectTemplate& t, const uint8_t* bytes, bool inverted) {
    const size_t cells = static_cast<size_t>(t.width) * t.depth;
    // Inverted masks start full and a 1 bit clears its cell: a first byte of 5 clears cells 0 and
    // 2. Otherwise the mask starts empty and a 1 bit sets its cell. Bits past the footprint keep
    // the starting value.
    if (inverted) {
        t.mask.set();
    } else {
        t.mask.reset();
    }
    for (size_t k = 0; k < cells; ++k) {
        if ((bytes[k / 8] >> (k % 8) & 1) != 0) t.mask.set(k, !inverted);
    }
}

bool MaskAt(const uint8_t* data, size_t size, uint32_t offset, MapObjectTemplate& t) {
    if (!FootprintFits(t)) return false;
    const size_t n = MaskBytes(t);
    // Testing offset > size first keeps the unsigned subtraction from wrapping.
    if (offset > size || size - offset < n) return false;
    ApplyMask(t, data + offset, false);
    return true;
}

// Bytes 0..17 of the version 2 and 3 records.
bool ReadTemplateFields(LeCursor& in, MapObjectTemplate& t) {
    // The reads follow the file's order and stop at the first failure, which can leave t half
    // filled; the caller then drops it.
    return in.U8(&t.width) && in.U8(&t.depth) && in.F32(&t.angle) && in.U16(&t.reserved16) && in.I16(&t.offsetX) &&
           in.I16(&t.offsetZ) && in.U8(&t.originX) && in.U8(&t.originY) && in.U32(&t.flags);
}

bool ReadTemplatesV23(const uint8_t* data, size_t size, int32_t version, std::vector<MapObjectTemplate>& out) {
    LeCursor in(data, size);
    uint32_t count = 0;
    if (!in.U32(&count) || !in.Skip(4)) return false;
    const size_t stride = version == 2 ? kTemplateV2Bytes : kTemplateV3Bytes;
    // Dividing avoids an overflow with a huge count. If 90 bytes follow the header, three version
    // 3 records fit and a count of 4 is refused.
    if (count > in.Remaining() / stride) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The start is computed for each record because the last version 2 read ends 5 bytes short
        // of the next one.
        const size_t start = 8 + stride * i;
        in.Seek(start);
        MapObjectTemplate t;
        if (!ReadTemplateFields(in, t)) return false;
        // Version 3 has its offsets right behind the fields, where the cursor already stands;
        // version 2 has them at byte 42.
        if (version == 2 && !in.Seek(start + 42)) return false;
        uint32_t nameAt = 0, modelAt = 0, maskAt = 0;
        if (!in.U32(&nameAt) || !in.U32(&modelAt) || !in.U32(&maskAt)) return false;
        if (!StringAt(data, size, nameAt, &t.name) || !StringAt(data, size, modelAt, &t.modelName)) return false;
        if (!MaskAt(data, size, maskAt, t)) return false;
        out.push_back(std::move(t));
    }
    return true;
}

// Passes over the two lists that close a version 1 template, with entries of 36 and 24 bytes;
// nothing in them is kept. The counts are signed bytes, and zero or less means that no entries
// follow.
bool SkipV1Lists(LeCursor& in) {
    for (size_t entry : {size_t{36}, size_t{24}}) {
        int8_t n = 0;
        if (!in.I8(&n)) return false;
        if (n > 0 && !in.Skip(entry * static_cast<size_t>(n))) return false;
    }
    return true;
}

bool ReadTemplatesV1(const uint8_t* data, size_t size, std::vector<MapObjectTemplate>& out) {
    LeCursor in(data, size);
    uint32_t count = 0;
    if (!in.Skip(kObjectMarkBytes) || !in.U32(&count)) return false;
    // Inline strings make the records differ in length, so the count can't be checked ahead; one
    // that is too large ends in a failed read.
    for (uint32_t i = 0; i < count; ++i) {
        MapObjectTemplate t;
        uint8_t flags8 = 0;
        if (!in.CString(&t.name, kNameLimit) || !in.CString(&t.modelName, kNameLimit)) return false;
        if (!in.U8(&t.width) || !in.U8(&t.depth) || !in.F32(&t.angle) || !in.U16(&t.reserved16) ||
            !in.I16(&t.offsetX) || !in.I16(&t.offsetZ) || !in.U8(&t.originX) || !in.U8(&t.originY) ||
            !in.U8(&flags8)) {
            return false;
        }
        // Version 1 stores a single byte of flags, so bits 8 and up are clear for its templates.
        t.flags = flags8;
        if (!FootprintFits(t)) return false;
        const size_t maskAt = in.Position();
        // Once this succeeds the mask bytes are known to be there, and ApplyMask can read them
        // straight from data.
        if (!in.Skip(MaskBytes(t))) return false;
        ApplyMask(t, data + maskAt, true);
        if (!SkipV1Lists(in)) return false;
        out.push_back(std::move(t));
    }
    return true;
}

// One placement in a form shared by the three versions, kept apart from the map until the whole
// file is read. The defaults suit the older versions, which have a single value and no texture
// names.
struct PlacementRecord {
    int32_t id = 0;
    std::string templateName;
    int32_t slotCount = 1;
    int32_t values[CMapObject::kSlots] = {};
    std::string names[CMapObject::kSlots];
    // Set by version 3 alone. When false, ApplyPlacement leaves the texture names of an object
    // already in the map as they are.
    bool carriesNames = false;
    uint32_t period = 0;
    uint8_t cellX = 0, cellY = 0;
    int8_t direction = 0;
    float height = 0.0f;
};

bool ReadPlacementsV3(const uint8_t* data, size_t size, std::vector<PlacementRecord>& out) {
    LeCursor in(data, size);
    uint32_t count = 0;
    if (!in.U32(&count) || !in.Skip(4)) return false;
    if (count > in.Remaining() / kPlacementV3Bytes) return false;
    for (uint32_t i = 0; i < count; ++i) {
        PlacementRecord r;
        r.carriesNames = true;
        uint32_t n = 0;
        uint32_t values[CMapObject::kSlots] = {}, nameAt[CMapObject::kSlots] = {};
        // n is unsigned, so a negative count reads as a huge one and is refused too; this keeps
        // the later loops inside the slot arrays.
        if (!in.I32(&r.id) || !in.U32(&n) || n > CMapObject::kSlots) return false;
        // All the slots are stored whatever n is. The results can go unchecked because the count
        // test has shown that the full records are there.
        for (uint32_t& v : values) in.U32(&v);
        for (uint32_t& v : nameAt) in.U32(&v);
        uint32_t templateAt = 0;
        uint8_t dir = 0;
        if (!in.U32(&r.period) || !in.U8(&r.cellX) || !in.U8(&r.cellY) || !in.U8(&dir) || !in.F32(&r.height) ||
            !in.U32(&templateAt)) {
            return false;
        }
        r.direction = static_cast<int8_t>(dir);
        r.slotCount = static_cast<int32_t>(n);
        // Only the first n name offsets are followed, so the unused ones may hold anything.
        for (uint32_t k = 0; k < n; ++k) {
            r.values[k] = static_cast<int32_t>(values[k]);
            if (!StringAt(data, size, nameAt[k], &r.names[k])) return false;
        }
        if (!StringAt(data, size, templateAt, &r.templateName)) return false;
        out.push_back(std::move(r));
    }
    return true;
}

bool ReadPlacementsV2(const uint8_t* data, size_t size, std::vector<PlacementRecord>& out) {
    LeCursor in(data, size);
    uint32_t count = 0;
    if (!in.U32(&count) || !in.Skip(4)) return false;
    if (count > in.Remaining() / kPlacementV2Bytes) return false;
    for (uint32_t i = 0; i < count; ++i) {
        PlacementRecord r;
        uint32_t templateAt = 0;
        // These reads cover all 23 bytes of the record, so the cursor ends at the next one without
        // a seek.
        if (!in.I32(&r.id) || !in.I32(&r.values[0]) || !in.U8(&r.cellX) || !in.U8(&r.cellY) ||
            !in.I8(&r.direction) || !in.F32(&r.height) || !in.U32(&r.period) || !in.U32(&templateAt)) {
            return false;
        }
        if (!StringAt(data, size, templateAt, &r.templateName)) return false;
        out.push_back(std::move(r));
    }
    return true;
}

bool ReadPlacementsV1(const uint8_t* data, size_t size, std::vector<PlacementRecord>& out) {
    LeCursor in(data, size);
    uint32_t count = 0;
    if (!in.Skip(kObjectMarkBytes) || !in.U32(&count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        PlacementRecord r;
        // Version 1 stores no ids. Its records become 1, 2, 3 and so on in file order, and
        // overwrite objects already in the map under those ids.
        r.id = static_cast<int32_t>(i + 1);
        std::string value;
        int8_t stored = 0;
        if (!in.CString(&r.templateName, kNameLimit) || !in.CString(&value, kNameLimit)) return false;
        if (!in.U8(&r.cellX) || !in.U8(&r.cellY) || !in.U32(&r.period) || !in.I8(&stored) || !in.F32(&r.height) ||
            !in.Skip(1)) {
            return false;
        }
        // The value is stored as text, and atoi gives 0 when it doesn't begin with a number. For
        // the direction below, a stored 6 becomes 10 % 8 = 2, and -6 becomes -2.
        r.values[0] = std::atoi(value.c_str());
        // Stored directions face the other way (C remainder keeps the sign).
        r.direction = static_cast<int8_t>((stored + 4) % 8);
        out.push_back(std::move(r));
    }
    return true;
}

// Writes a record over the object with its id, creating it if needed, so the last record with an
// id wins. The model isn't touched here; the manager has to place the object afterwards.
void ApplyPlacement(const PlacementRecord& r, MapObjectMap& placements) {
    CMapObject& o = placements.try_emplace(r.id).first->second;
    o.id = r.id;
    o.templateName = r.templateName;
    o.slotCount = r.slotCount;
    // Slots from slotCount up keep what they held before.
    for (int32_t k = 0; k < r.slotCount; ++k) {
        o.slots[static_cast<size_t>(k)].value = r.values[k];
        if (r.carriesNames) o.slots[static_cast<size_t>(k)].textureName = r.names[k];
    }
    o.SetPeriod(r.period);
    o.cellX = r.cellX;
    o.cellY = r.cellY;
    o.direction = r.direction;
    o.height = r.height;
}

std::string NarrowPath(const std::u16string& path) { return platform::Utf16ToUtf8(path).text; }

bool ReadWhole(const std::u16string& path, std::string* bytes) {
    return platform::ReadWholeFile(NarrowPath(path), *bytes) == platform::ReadStatus::Ok;
}

bool WriteWhole(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    return platform::WriteFileAtomically(NarrowPath(path),
                                         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

// The mark can't be mistaken for a version number: its byte 4 is '.', 0x2E, so the u32 there is
// neither 2 nor 3. Data under 8 bytes comes out as 1 or 3, and the reader then refuses it for its
// short header.
int32_t CMapObjectLoader::DetectVersion(const uint8_t* data, size_t size) {
    LeCursor in(data, size);
    uint32_t version = 0;
    const bool hasVersion = in.Skip(4) && in.U32(&version);
    if (hasVersion && version == 3) return 3;
    if (data != nullptr && HasVersion1Mark(data, size)) return 1;
    if (hasVersion && version == 2) return 2;
    return 3;
}

bool CMapObjectLoader::ParseTemplates(const uint8_t* data, size_t size, MapObjectTemplateMap& templates) const {
    std::vector<MapObjectTemplate> read;
    const int32_t version = DetectVersion(data, size);
    const bool ok = version == 1 ? ReadTemplatesV1(data, size, read) : ReadTemplatesV23(data, size, version, read);
    if (!ok) return false;
    for (MapObjectTemplate& t : read) {
        // The key is copied first because moving t takes its name along. When a name occurs twice,
        // or is in the map already, the last one read stays.
        std::string key = t.name;
        templates.insert_or_assign(std::move(key), std::move(t));
    }
    return true;
}

bool CMapObjectLoader::ParsePlacements(const uint8_t* data, size_t size, MapObjectMap& placements) const {
    std::vector<PlacementRecord> read;
    bool ok = false;
    switch (DetectVersion(data, size)) {
        case 1: ok = ReadPlacementsV1(data, size, read); break;
        case 2: ok = ReadPlacementsV2(data, size, read); break;
        default: ok = ReadPlacementsV3(data, size, read); break;
    }
    if (!ok) return false;
    for (const PlacementRecord& r : read) ApplyPlacement(r, placements);
    return true;
}

bool CMapObjectLoader::ReadTemplateFile(const std::u16string& path, MapObjectTemplateMap& templates) const {
    std::string bytes;
    // A file that can't be read leaves the map as it was.
    if (!ReadWhole(path, &bytes)) return false;
    return ParseTemplates(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), templates);
}

bool CMapObjectLoader::ReadPlacementFile(const std::u16string& path, MapObjectMap& placements) const {
    std::string bytes;
    if (!ReadWhole(path, &bytes)) return false;
    return ParsePlacements(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), placements);
}

// Takes two passes over the map, since an offset is known only when its string is written. With
// two templates the string area starts at 8 + 2 * 30 = 68.
std::vector<uint8_t> CMapObjectLoader::BuildTemplateImage(const MapObjectTemplateMap& templates) const {
    std::vector<uint8_t> out;
    le_out::U32(out, static_cast<uint32_t>(templates.size()));
    le_out::U32(out, kWrittenVersion);
    std::vector<size_t> offsetSlots;
    for (const auto& [name, t] : templates) {
        le_out::U8(out, t.width);
        le_out::U8(out, t.depth);
        le_out::F32(out, t.angle);
        le_out::U16(out, t.reserved16);
        le_out::U16(out, static_cast<uint16_t>(t.offsetX));
        le_out::U16(out, static_cast<uint16_t>(t.offsetZ));
        le_out::U8(out, t.originX);
        le_out::U8(out, t.originY);
        le_out::U32(out, t.flags);
        // Place of the name offset; those of the model name and the mask follow at +4 and +8.
        offsetSlots.push_back(out.size());
        for (int i = 0; i < 3; ++i) le_out::U32(out, 0);
    }
    size_t record = 0;
    for (const auto& [name, t] : templates) {
        const size_t slot = offsetSlots[record++];
        le_out::PatchU32(out, slot, static_cast<uint32_t>(out.size()));
        le_out::CString(out, t.name);
        le_out::PatchU32(out, slot + 4, static_cast<uint32_t>(out.size()));
        le_out::CString(out, t.modelName);
        le_out::PatchU32(out, slot + 8, static_cast<uint32_t>(out.size()));
        // Keeps test(k) within the mask if width times depth exceeds it; the bytes beyond stay
        // zero.
        const size_t cells = std::min(static_cast<size_t>(t.width) * t.depth, MapObjectTemplate::kMaskBits);
        std::vector<uint8_t> mask(MaskBytes(t), 0);
        for (size_t k = 0; k < cells; ++k) {
            if (t.mask.test(k)) mask[k / 8] = static_cast<uint8_t>(mask[k / 8] | (1u << (k % 8)));
        }
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return out;
}

// Both passes walk the map in the same order, so recordAt lines up with the objects. The map's own
// ids aren't written: objects 7 and 12 come back as 50000 and 50001.
std::vector<uint8_t> CMapObjectLoader::BuildPlacementImage(const MapObjectMap& placements) const {
    std::vector<uint8_t> out;
    le_out::U32(out, static_cast<uint32_t>(placements.size()));
    le_out::U32(out, kWrittenVersion);
    std::vector<size_t> recordAt;
    int32_t id = kFirstWrittenId;
    for (const auto& [key, o] : placements) {
        recordAt.push_back(out.size());
        le_out::U32(out, static_cast<uint32_t>(id++));
        le_out::U32(out, static_cast<uint32_t>(o.slotCount));
        // Every slot is written whatever slotCount says, because the record length is fixed.
        for (const CMapObject::Slot& s : o.slots) le_out::U32(out, static_cast<uint32_t>(s.value));
        for (size_t k = 0; k < CMapObject::kSlots; ++k) le_out::U32(out, 0);
        le_out::U32(out, o.period);
        le_out::U8(out, o.cellX);
        le_out::U8(out, o.cellY);
        le_out::U8(out, static_cast<uint8_t>(o.direction));
        le_out::F32(out, o.height);
        le_out::U32(out, 0);
    }
    std::map<std::string, uint32_t> written;
    size_t record = 0;
    for (const auto& [key, o] : placements) {
        const size_t at = recordAt[record++];
        // The current end of the image becomes the name's offset only when the name is new. For
        // two objects of one template the string area starts at 8 + 2 * 103 = 214, and both
        // records point there.
        auto [it, fresh] = written.try_emplace(o.templateName, static_cast<uint32_t>(out.size()));
        if (fresh) le_out::CString(out, o.templateName);
        // 88 bytes through the name offsets, then period 4, cell and direction 3 and height 4 put
        // the template offset at 99.
        le_out::PatchU32(out, at + 99, it->second);
        for (size_t k = 0; k < CMapObject::kSlots; ++k) {
            // Id, slot count and ten values come first: 8 + 40 = 48. An empty name gets a string
            // too, since ReadPlacementsV3 follows the offset of each slot in use.
            le_out::PatchU32(out, at + 48 + 4 * k, static_cast<uint32_t>(out.size()));
            le_out::CString(out, o.slots[k].textureName);
        }
    }
    return out;
}

bool CMapObjectLoader::WriteTemplateFile(const std::u16string& path, const MapObjectTemplateMap& templates) const {
    return WriteWhole(path, BuildTemplateImage(templates));
}

bool CMapObjectLoader::WritePlacementFile(const std::u16string& path, const MapObjectMap& placements) const {
    return WriteWhole(path, BuildPlacementImage(placements));
}
