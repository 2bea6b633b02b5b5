#pragma once
// Message layouts as types: one `Msg<id, fields...>` per message id, in
// both directions. The same type gives
//   - the field table (`Msg::kFields`) that the record reader and writer walk,
//   - a typed send: `SendMsg<M>(connection, bufferSize, values...)` takes
//     exactly one value per field value, each checked at compile time
//     against its field's kind,
//   - a typed view of a received record: `RecordView<M>` hands out each field
//     by position (`Get<0>()`) or by its name (`Get<Result>()`, where
//     `struct Result : wire::u32 {};` names a field), with the field's own
//     C++ type; reading a field the layout does not hold does not compile.
//
// Field types (`wire::`): u8, u16, u32, u64, bytes<N>, u16s<N>, u32s<N>,
// u64s<N>, strs<L, N> (the forms of record_layout.h), and rep<k, F> for k
// fields of form F one after another.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "session/record_layout.h"
#include "session/record_writer.h"

namespace wire {

template <FieldKind K, uint32_t N = 0, uint32_t L = 0, uint16_t R = 1>
struct Field {
    static constexpr RecordField kField{K, R, N, L};
};

using u8 = Field<FieldKind::U8>;
using u16 = Field<FieldKind::U16>;
using u32 = Field<FieldKind::U32>;
using u64 = Field<FieldKind::U64>;
template <uint32_t N>
using bytes = Field<FieldKind::Bytes, N>;
template <uint32_t N>
using u16s = Field<FieldKind::U16Array, N>;
template <uint32_t N>
using u32s = Field<FieldKind::U32Array, N>;
template <uint32_t N>
using u64s = Field<FieldKind::U64Array, N>;
template <uint32_t L, uint32_t N>
using strs = Field<FieldKind::Strings, N, L>;
template <uint16_t K, class F>
using rep = Field<F::kField.kind, F::kField.capacity, F::kField.textLength, K>;

// A counted array field as handed to a handler or a sender.
template <class T>
struct Span {
    const T* data = nullptr;
    int32_t count = 0;
    const T& operator[](int32_t i) const { return data[i]; }
};

// A byte field; Text() reads it as a zero-ended text that always ends inside
// the field's buffer.
struct ByteSpan {
    const uint8_t* data = nullptr;
    int32_t count = 0;
    const char* Text() const { return reinterpret_cast<const char*>(data); }
};

template <FieldKind K>
struct KindType;
template <>
struct KindType<FieldKind::U8> {
    using type = uint8_t;
};
template <>
struct KindType<FieldKind::U16> {
    using type = uint16_t;
};
template <>
struct KindType<FieldKind::U32> {
    using type = uint32_t;
};
template <>
struct KindType<FieldKind::U64> {
    using type = uint64_t;
};
template <>
struct KindType<FieldKind::Bytes> {
    using type = ByteSpan;
};
template <>
struct KindType<FieldKind::U16Array> {
    using type = Span<uint16_t>;
};
template <>
struct KindType<FieldKind::U32Array> {
    using type = Span<uint32_t>;
};
template <>
struct KindType<FieldKind::U64Array> {
    using type = Span<uint64_t>;
};
template <>
struct KindType<FieldKind::Strings> {
    using type = Span<const char*>;
};

constexpr bool IsScalarKind(FieldKind k) {
    return k == FieldKind::U8 || k == FieldKind::U16 || k == FieldKind::U32 || k == FieldKind::U64;
}

template <class... F>
constexpr std::array<RecordField, sizeof...(F)> kFieldsOf{F::kField...};

template <class... F>
constexpr int ValueCount() {
    return (0 + ... + F::kField.repeat);
}

template <uint16_t Id, class... F>
struct Msg {
    static constexpr uint16_t kId = Id;
    static constexpr const std::array<RecordField, sizeof...(F)>& kFields = kFieldsOf<F...>;
    static constexpr int kFieldCount = static_cast<int>(sizeof...(F));
    static constexpr int kValueCount = ValueCount<F...>();
    static const RecordField* Fields() { return kFields.data(); }
};

// Position of a field type in a list; -1 when absent, -2 when it occurs twice.
template <class Name, class... F>
constexpr int IndexOf() {
    constexpr bool same[] = {std::is_same_v<Name, F>..., false};
    int found = -1;
    for (size_t i = 0; i < sizeof...(F); ++i) {
        if (!same[i]) continue;
        if (found >= 0) return -2;
        found = static_cast<int>(i);
    }
    return found;
}

template <class M>
struct MsgTraits;
template <uint16_t Id, class... F>
struct MsgTraits<Msg<Id, F...>> {
    template <class Name>
    static constexpr int kIndexOf = IndexOf<Name, F...>();
};

// Value position of field I (fields before it may repeat).
template <class M, int I>
constexpr int ValueIndex() {
    int v = 0;
    for (int i = 0; i < I; ++i) v += M::kFields[static_cast<size_t>(i)].repeat;
    return v;
}

// The send value of one field value, from what a caller passes.
inline SendArg ToArg(uint64_t v) { return SendArg{v, nullptr, 0}; }
inline SendArg ToArg(ByteSpan s) { return SendArg{0, s.data, s.count}; }
template <class T>
SendArg ToArg(Span<T> s) {
    return SendArg{0, s.data, s.count};
}

template <FieldKind K, class A>
constexpr bool Accepts() {
    using T = std::remove_cvref_t<A>;
    if constexpr (IsScalarKind(K)) {
        return std::is_integral_v<T> || std::is_enum_v<T>;
    } else {
        return std::is_same_v<T, typename KindType<K>::type>;
    }
}

template <FieldKind K, class A>
SendArg MakeArg(A&& a) {
    if constexpr (IsScalarKind(K)) {
        return ToArg(static_cast<uint64_t>(a));
    } else {
        return ToArg(a);
    }
}

// The field kind of each value position, for the compile-time check.
template <class M>
constexpr std::array<FieldKind, static_cast<size_t>(M::kValueCount) + 1> ValueKinds() {
    std::array<FieldKind, static_cast<size_t>(M::kValueCount) + 1> kinds{};
    size_t v = 0;
    for (const RecordField& f : M::kFields) {
        for (int k = 0; k < f.repeat; ++k) kinds[v++] = f.kind;
    }
    return kinds;
}

template <class M, class... A, size_t... I>
int32_t SendMsgValues(NmwConnHandle connection, int bufferSize, std::index_sequence<I...>, A&&... a) {
    [[maybe_unused]] constexpr auto kinds = ValueKinds<M>();
    static_assert((Accepts<kinds[I], A>() && ...), "a value does not match its field's kind");
    const SendArg args[sizeof...(A) + 1] = {MakeArg<kinds[I]>(static_cast<A&&>(a))..., SendArg{}};
    return SendLayoutRecord(connection, bufferSize, M::kId, M::Fields(), M::kFieldCount, args,
                            static_cast<int>(sizeof...(A)));
}

}  // namespace wire

// Field names the sessions' layouts share.
namespace field {
struct Version : wire::u32 {};
struct Challenge1 : wire::u32 {};
struct Challenge2 : wire::u32 {};
struct Result : wire::u32 {};
struct ServerTime : wire::u32 {};
}  // namespace field

// Sends message M with one value per field value (a repeated field takes one
// value per repeat), results as SendLayoutRecord.
template <class M, class... A>
int32_t SendMsg(NmwConnHandle connection, int bufferSize, A&&... a) {
    static_assert(static_cast<int>(sizeof...(A)) == M::kValueCount, "wrong number of values for the message");
    return wire::SendMsgValues<M>(connection, bufferSize, std::index_sequence_for<A...>{}, static_cast<A&&>(a)...);
}

// Typed read access to a record read with M's layout.
template <class M>
class RecordView {
public:
    explicit RecordView(const RecordArgs& args) : args_(args) {}
    NmwConnHandle Connection() const { return args_.conn; }
    const RecordArgs& Args() const { return args_; }

    // Field I (by position in the layout); `k` picks the repeat of a
    // repeated field (a `k` outside its repeats reads the first).
    template <int I>
    auto Get(int k = 0) const {
        static_assert(I >= 0 && I < M::kFieldCount, "the layout has no such field");
        constexpr RecordField f = M::kFields[static_cast<size_t>(I)];
        const int v = wire::ValueIndex<M, I>() + (k >= 0 && k < f.repeat ? k : 0);
        return Read<f.kind>(v);
    }
    // The field named by its type (it must occur exactly once in the layout).
    template <class Name>
    auto Get(int k = 0) const {
        constexpr int i = wire::MsgTraits<M>::template kIndexOf<Name>;
        static_assert(i != -1, "the layout has no field of this name");
        static_assert(i != -2, "the name occurs twice in the layout");
        return Get<i>(k);
    }

private:
    template <FieldKind K>
    typename wire::KindType<K>::type Read(int v) const {
        using T = typename wire::KindType<K>::type;
        if constexpr (wire::IsScalarKind(K)) {
            return static_cast<T>(args_.U64(v));
        } else if constexpr (K == FieldKind::Bytes) {
            return T{args_.Bytes(v), args_.Count(v)};
        } else if constexpr (K == FieldKind::Strings) {
            return T{args_.Strings(v), args_.Count(v)};
        } else {
            return T{static_cast<decltype(T{}.data)>(args_.Data(v)), args_.Count(v)};
        }
    }
    const RecordArgs& args_;
};
