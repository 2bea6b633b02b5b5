#pragma once
// Notation of receive-table rows: the id, its field layout and its handler.
#include <cstddef>
#include <cstdint>

#include "session/game_dispatch.h"

template <size_t N>
constexpr RecvRow MakeRecvRow(uint16_t id, const RecordField (&fields)[N], RecvHandler handler) {
    return RecvRow{id, fields, static_cast<uint8_t>(N), handler};
}
// A message without fields.
constexpr RecvRow MakeRecvRow(uint16_t id, RecvHandler handler) { return RecvRow{id, nullptr, 0, handler}; }
