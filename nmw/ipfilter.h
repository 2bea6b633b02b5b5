#pragma once
// IPv4 address filters of the tcp contexts.
#include <cstdint>

struct Ipv4FilterEntry {
    int32_t flags;  // bit 0 accept, bit 1 log
    int32_t reserved;
    uint32_t network;  // network byte order, as parsed from text
    uint32_t netmask;
};

inline constexpr int kIpv4FilterAccept = 0x1;
inline constexpr int kIpv4FilterLog = 0x2;

// 0 to accept the address, 1 to deny it; the first matching entry decides,
// no entry means accept, entries without a match mean deny.
int ipv4filter_check(const Ipv4FilterEntry* entries, int count, const uint8_t* address, int length,
                     const char* label);
