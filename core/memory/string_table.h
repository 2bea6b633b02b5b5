#pragma once
// String tables built from a packed list of C strings closed by an empty one
// ("a\0bc\0\0"): cl::clStringTable for the client's own code and
// StringArchive for the engine's resource documents. String i sits in the
// block at offset i.
#include <cstdint>

namespace stringtable {

struct Allocator {
    void* (*alloc)(uint32_t bytes);
    void (*free)(void* block);
};

// The fields both tables share and the building rules.
class Table {
public:
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Rebuilds the table from the list; false (and an empty table) when the
    // list holds 0xFFFF or more strings or bytes, or memory runs out. At most
    // maxBytes of the list are read; a list whose closing empty string is not
    // within them is refused.
    bool Build(const char* list, uint32_t maxBytes = 0xFFFF);
    void Clear();

    const char* Block() const { return block_; }
    uint16_t Size() const { return size_; }
    uint16_t Count() const { return count_; }
    uint16_t OffsetOf(uint16_t i) const { return i < count_ ? offsets_[i] : 0; }
    // String i, or null past the end.
    const char* String(uint16_t i) const { return i < count_ ? block_ + offsets_[i] : nullptr; }

protected:
    explicit Table(Allocator allocator) : allocator_(allocator) {}
    ~Table() { Clear(); }

private:
    Allocator allocator_;
    char* block_ = nullptr;
    uint16_t size_ = 0;
    uint16_t count_ = 0;
    uint16_t* offsets_ = nullptr;
};

}  // namespace stringtable

namespace cl {

class clStringTable : public stringtable::Table {
public:
    clStringTable();
};

}  // namespace cl

class StringArchive : public stringtable::Table {
public:
    StringArchive();
};
