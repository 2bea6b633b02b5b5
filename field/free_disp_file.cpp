#include "field/free_disp_file.h"

#include <cstring>

#include "field/le_cursor.h"

namespace {

constexpr size_t kMarkBytes = 10;

bool MarkIs(LeCursor& in, const uint8_t* data, const char (&mark)[10]) {
    return in.Remaining() >= sizeof mark && std::memcmp(data, mark, sizeof mark) == 0;
}

// The fields an item of the version carries; a read that runs out leaves the
// rest at their defaults.
void ReadItem(LeCursor& in, int32_t version, FreeDispItem& item) {
    float* fields[] = {&item.position.x, &item.position.y, &item.position.z, &item.rotation.x,
                       &item.rotation.y, &item.rotation.z, &item.rotation.w, &item.scale.x,
                       &item.scale.y,    &item.scale.z};
    const size_t floats = version == 1 ? 7 : 10;
    bool whole = true;
    for (size_t i = 0; i < floats && whole; ++i) whole = in.F32(fields[i]);
    if (whole && version == 3) whole = in.U32(&item.flags);
    // A field cut by the end of the data ends the data: the bytes left
    // before it are no further item.
    if (!whole) in.Seek(in.Size());
}

}  // namespace

void FreeDispFile::Clear() {
    groups_.clear();
    version_ = 0;
    declaredGroups_ = 0;
}

bool FreeDispFile::Parse(const uint8_t* data, size_t size, bool keep) {
    if (!keep) groups_.clear();
    LeCursor in(data, size);
    if (MarkIs(in, data, "MOFver1.0")) {
        version_ = 1;
        in.Skip(kMarkBytes);
    } else if (MarkIs(in, data, "MOFver2.0")) {
        version_ = 2;
        in.Skip(kMarkBytes);
    } else {
        int8_t first = 0;
        if (!in.I8(&first) || first < 1 || first > 3) {
            Clear();
            return false;
        }
        version_ = first;
        in.Seek(in.Remaining() >= 3 ? 4 : size);
    }
    declaredGroups_ = 0;
    in.U32(&declaredGroups_);
    for (uint32_t i = 0; i < declaredGroups_; ++i) {
        if (!ReadGroup(in)) return false;
    }
    return true;
}

bool FreeDispFile::ReadGroup(LeCursor& in) {
    if (in.Remaining() == 0) return false;
    auto group = std::make_unique<FreeDispGroup>();
    uint32_t count = 0;
    if (!in.CString(&group->modelName, kNameLimit) || !in.U32(&count)) return false;
    if (version_ < 1 || version_ > 3) return false;
    group->declaredCount = static_cast<int32_t>(count);
    // Items stop where the data ends, so a count larger than the file
    // allocates nothing more.
    for (uint32_t i = 0; i < count && in.Remaining() != 0; ++i) {
        FreeDispItem item;
        ReadItem(in, version_, item);
        group->items.push_back(item);
    }
    groups_.push_back(std::move(group));
    return true;
}
