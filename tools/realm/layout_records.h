#pragma once
// Records of any game message from its layout type (`wire::Msg<id, ...>`),
// for the realm's scripts and the tests: one value per field value, in wire
// order, written with the realm's own writer (big-endian scalars, compact
// counts). A value of the wrong kind for its field, or a wrong number of
// values, gives an empty record.
//
//   LayoutRecord<CardHolderStoredMsg>(0u, U32List{7, 8}, U16List{1, 2})
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "session/record_layout.h"
#include "tools/realm/game_peer.h"

namespace realm {

using U16List = std::vector<uint16_t>;
using U32List = std::vector<uint32_t>;
using U64List = std::vector<uint64_t>;
using ByteList = std::vector<uint8_t>;
using TextList = std::vector<std::string>;

// A text field's bytes: the text and its zero byte.
inline ByteList TextBytes(const std::string& text) {
    ByteList bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// One field value: a scalar, or the elements of a counted field.
class LayoutValue {
public:
    template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
    LayoutValue(T v) : v_(static_cast<uint64_t>(v)) {}
    LayoutValue(ByteList v) : v_(std::move(v)) {}
    LayoutValue(U16List v) : v_(std::move(v)) {}
    LayoutValue(U32List v) : v_(std::move(v)) {}
    LayoutValue(U64List v) : v_(std::move(v)) {}
    LayoutValue(TextList v) : v_(std::move(v)) {}

    // Writes the value as a field of the kind; false when it is not one.
    bool Write(GameRecordWriter& w, FieldKind kind) const;

private:
    std::variant<uint64_t, ByteList, U16List, U32List, U64List, TextList> v_;
};

std::vector<uint8_t> WriteLayoutRecord(uint16_t id, const RecordField* fields, int fieldCount,
                                       std::initializer_list<LayoutValue> values);

template <class M>
std::vector<uint8_t> LayoutRecord(std::initializer_list<LayoutValue> values) {
    return WriteLayoutRecord(M::kId, M::Fields(), M::kFieldCount, values);
}
template <class M, class... A>
std::vector<uint8_t> LayoutRecord(A&&... values) {
    return LayoutRecord<M>({LayoutValue(static_cast<A&&>(values))...});
}

}  // namespace realm
