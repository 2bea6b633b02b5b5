#pragma once
// Notation of receive-table rows: the id, its field layout and what receives
// the record.
//   HandledRow<Msg<...>, OnX>()  the handler OnX reads the record through a
//                                typed view; its layout must equal the row's
//   PendingRow<Msg<...>>()       read and checked, no handler yet: dropped
//                                with 0
//   IgnoredRow<Msg<...>>()       read and checked, and ignored for good
// MakeRecvRow keeps the older positional form (fields array and a handler
// of the whole argument list).
#include <cstddef>
#include <cstdint>

#include "session/game_dispatch.h"
#include "session/message_layout.h"

template <size_t N>
constexpr RecvRow MakeRecvRow(uint16_t id, const RecordField (&fields)[N], RecvHandler handler) {
    return RecvRow{id, fields, static_cast<uint8_t>(N), handler, RecvUse::Handled};
}
template <size_t N>
constexpr RecvRow MakeRecvRow(uint16_t id, const RecordField (&fields)[N], std::nullptr_t) {
    return RecvRow{id, fields, static_cast<uint8_t>(N), nullptr, RecvUse::Ignored};
}
// A message without fields.
constexpr RecvRow MakeRecvRow(uint16_t id, RecvHandler handler) {
    return RecvRow{id, nullptr, 0, handler, RecvUse::Handled};
}
constexpr RecvRow MakeRecvRow(uint16_t id, std::nullptr_t) { return RecvRow{id, nullptr, 0, nullptr, RecvUse::Ignored}; }

namespace recv_row_detail {

// Equal field lists once every repeat is spelt out (rep<3, u32> equals
// three u32 fields, which may carry names of their own).
constexpr bool SameFields(const RecordField* a, int an, const RecordField* b, int bn) {
    int ai = 0;
    int bi = 0;
    int ak = 0;
    int bk = 0;
    while (ai < an && bi < bn) {
        if (a[ai].kind != b[bi].kind || a[ai].capacity != b[bi].capacity || a[ai].textLength != b[bi].textLength) {
            return false;
        }
        if (++ak == a[ai].repeat) {
            ++ai;
            ak = 0;
        }
        if (++bk == b[bi].repeat) {
            ++bi;
            bk = 0;
        }
    }
    return ai == an && bi == bn;
}

template <class HM, int32_t (*H)(const RecordView<HM>&)>
int32_t Thunk(const RecordArgs& args) {
    return H(RecordView<HM>(args));
}

}  // namespace recv_row_detail

template <class M>
constexpr RecvRow PendingRow() {
    static_assert(M::kFieldCount < 256, "layout too long for a row");
    return RecvRow{M::kId, M::kFields.data(), static_cast<uint8_t>(M::kFieldCount), nullptr, RecvUse::Pending};
}

template <class M>
constexpr RecvRow IgnoredRow() {
    static_assert(M::kFieldCount < 256, "layout too long for a row");
    return RecvRow{M::kId, M::kFields.data(), static_cast<uint8_t>(M::kFieldCount), nullptr, RecvUse::Ignored};
}

// The handler's own layout type (which may name its fields) is checked
// against the row's.
template <class M, auto H>
constexpr RecvRow HandledRow() {
    return []<class HM>(int32_t (*)(const RecordView<HM>&)) {
        static_assert(HM::kId == M::kId, "the handler reads another message");
        static_assert(recv_row_detail::SameFields(HM::kFields.data(), HM::kFieldCount, M::kFields.data(),
                                                  M::kFieldCount),
                      "the handler's layout differs from the row's");
        return RecvRow{M::kId, M::kFields.data(), static_cast<uint8_t>(M::kFieldCount),
                       recv_row_detail::Thunk<HM, H>, RecvUse::Handled};
    }(H);
}

template <size_t N>
constexpr bool RecvRowsSorted(const RecvRow (&rows)[N]) {
    for (size_t i = 1; i < N; ++i) {
        if (rows[i - 1].id >= rows[i].id) return false;
    }
    return true;
}

template <size_t N>
constexpr bool RecvRowsFit(const RecvRow (&rows)[N]) {
    for (const RecvRow& r : rows) {
        if (RecordLayoutArenaBytes(r.fields, r.fieldCount) > kRecordArenaSize) return false;
        if (RecordLayoutValueCount(r.fields, r.fieldCount) > kRecordValueMax) return false;
    }
    return true;
}
