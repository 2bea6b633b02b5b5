#pragma once
// The realm's ring emblem: a 24 x 24 PNG of one colour crossed by a white
// line each way, written without compression (stored deflate blocks), as the
// lobby sends it to a client that asks for the ring's emblem.
#include <cstdint>
#include <string>

namespace realm {

inline constexpr uint32_t kRealmEmblemSide = 24;

std::string RealmEmblemPng(uint32_t argb);

}  // namespace realm
