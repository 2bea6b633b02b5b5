/*
 * Turns the bytes of a model description record into a CharaDescRecord, or gives up with a reason
 * at the first thing that does not fit. The version word picks a layout, the layout says where the
 * header ends and the entry fields lie, and the entries are then read one after another from the
 * same bytes. The fixed parts are measured before they are read, while a name is checked as its
 * offset is followed, since that offset may point anywhere.
 */
#include "chara/chara_desc_record.h"

#include <cstring>
#include <map>

namespace {

// Plugs, extra and colours are positions inside an entry. With the 2-byte names of version 2 the
// mesh is at 0, the context at 2, textures at 4 to 11, plugs at 12 to 19, colours at 20 to 83,
// power at 84 and the visible byte at 88, which makes the 89 bytes of the entry.
struct Layout {
    size_t header;
    size_t entry;
    size_t nameWidth;  // bytes of a name offset
    size_t plugs;
    size_t extra;  // 0: none
    size_t colours;
};

std::optional<Layout> LayoutOf(uint32_t version) {
    if (version == 4) return Layout{18, kCharaDescEntrySizeV4, 4, 24, 40, 56};
    if (version == 3) return Layout{18, kCharaDescEntrySizeV3, 4, 24, 0, 40};
    if (version == 2) return Layout{14, kCharaDescEntrySizeV2, 2, 12, 0, 20};
    return std::nullopt;
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The offset is compared first so that size_ - offset cannot wrap round.
    bool Fits(size_t offset, size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
    // The number readers check no bounds: the header check and the entry count check must come
    // before them.
    uint32_t U32(size_t o) const {
        return uint32_t{data_[o]} | uint32_t{data_[o + 1]} << 8 | uint32_t{data_[o + 2]} << 16 |
               uint32_t{data_[o + 3]} << 24;
    }
    uint8_t U8(size_t o) const { return data_[o]; }
    uint16_t U16(size_t o) const { return static_cast<uint16_t>(data_[o] | data_[o + 1] << 8); }
    uint32_t Offset(size_t o, size_t width) const { return width == 4 ? U32(o) : U16(o); }
    float F32(size_t o) const {
        const uint32_t bits = U32(o);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // The zero-ended text at offset; false past the bytes or without its end.
    bool Text(size_t offset, std::string* out) const {
        if (offset >= size_) return false;
        const void* end = std::memchr(data_ + offset, 0, size_ - offset);
        if (end == nullptr) return false;
        out->assign(reinterpret_cast<const char*>(data_ + offset), static_cast<const uint8_t*>(end) - data_ - offset);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

bool ReadEntry(const Reader& r, size_t base, const Layout& l, CharaDescEntry* e, std::string* error) {
    const auto name = [&](size_t field, std::string* out) {
        return r.Text(r.Offset(base + field, l.nameWidth), out) || Fail(error, "a name lies past the record");
    };
    const size_t w = l.nameWidth;
    if (!name(0, &e->mesh) || !name(w, &e->context)) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (!name(2 * w + i * w, &e->textures[i]) || !name(l.plugs + i * w, &e->plugs[i])) return false;
        if (l.extra != 0 && !name(l.extra + i * w, &e->extraTextureTypes[i])) return false;
    }
    CharaDescColour* colours[] = {&e->diffuse, &e->ambient, &e->specular, &e->emissive};
    for (size_t c = 0; c < 4; ++c) {
        const size_t o = base + l.colours + c * 16;
        *colours[c] = {r.F32(o), r.F32(o + 4), r.F32(o + 8), r.F32(o + 12)};
    }
    e->power = r.F32(base + l.colours + 64);
    e->visible = r.U8(base + l.colours + 68) != 0;
    return true;
}

}  // namespace

std::optional<CharaDescRecord> ParseCharaDescRecord(const uint8_t* data, size_t size, std::string* error) {
    const Reader r(data, size);
    if (data == nullptr || !r.Fits(0, 4)) return Fail(error, "record shorter than its version"), std::nullopt;
    CharaDescRecord record;
    record.version = r.U32(0);
    const std::optional<Layout> layout = LayoutOf(record.version);
    if (!layout) return Fail(error, "unknown record version"), std::nullopt;
    if (!r.Fits(0, layout->header)) return Fail(error, "record shorter than its header"), std::nullopt;
    record.contextKind = r.U32(4);
    const bool wide = layout->nameWidth == 4;
    const uint32_t modelOffset = wide ? r.U32(8) : r.U16(8);
    const uint32_t count = wide ? r.U32(12) : r.U16(10);
    record.effectNumber = r.U16(wide ? 16 : 12);
    if (!r.Text(modelOffset, &record.model)) return Fail(error, "model name lies past the record"), std::nullopt;
    // Dividing avoids a product that could overflow, and the header check above keeps the
    // subtraction from wrapping. A version 2 record of 200 bytes has 186 after its header, room
    // for 186 / 89 = 2 entries, so a count of 3 fails before the entries are allocated.
    if (count > (size - layout->header) / layout->entry)
        return Fail(error, "more entries than the record holds"), std::nullopt;
    record.entries.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadEntry(r, layout->header + i * layout->entry, *layout, &record.entries[i], error)) return std::nullopt;
    return record;
}

