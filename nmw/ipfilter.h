#pragma once
// IPv4 address filters of the tcp contexts: the connection filter that the
// accept path applies to new peers and the circuit filter of the circuits,
// their single-rule changes and the filter file that replaces both.
#include <cstdint>

struct tcpctx;

struct Ipv4FilterEntry {
    int32_t flags;  // bit 0 accept, bit 1 log
    int32_t reserved;
    uint32_t network;  // network byte order, as parsed from text
    uint32_t netmask;
};
static_assert(sizeof(Ipv4FilterEntry) == 16);

inline constexpr int kIpv4FilterAccept = 0x1;
inline constexpr int kIpv4FilterLog = 0x2;
// Longest filter-file line kept; the rest of a longer line is dropped.
inline constexpr int kFilterFileLineMax = 255;
// Rule lines a filter file may hold.
inline constexpr int kFilterFileRuleMax = 31;

// 0 to accept the address, 1 to deny it; the first matching entry decides,
// no entry means accept, entries without a match mean deny.
int ipv4filter_check(const Ipv4FilterEntry* entries, int count, const uint8_t* address, int length,
                     const char* label);

// Append a rule; network and netmask are dotted texts or host names. 0; -6 for
// a null context or a text that does not resolve; -2 for a full list; -62
// when the same network and netmask are already listed.
int nmw_tcpcontext_add_conn_filter(tcpctx* context, const char* network, const char* netmask, int flags);
int nmw_tcpcontext_add_circ_filter(tcpctx* context, const char* network, const char* netmask, int flags);
// Remove the rule with that network and netmask, keeping the others in
// order. 0; -8 when none matches; -6 for a null context or a text that does
// not resolve.
int nmw_tcpcontext_remove_conn_filter(tcpctx* context, const char* network, const char* netmask);
int nmw_tcpcontext_remove_circ_filter(tcpctx* context, const char* network, const char* netmask);
void nmw_tcpcontext_clear_conn_filter(tcpctx* context);
void nmw_tcpcontext_clear_circ_filter(tcpctx* context);
// Replace both lists from a filter file. 0; -40 when the file cannot be
// opened; -33 for a malformed file; -3 when a rule cannot be added (a name
// that does not resolve, a duplicate). On any failure both lists stay as
// they were.
int nmw_tcpcontext_use_filter_file(tcpctx* context, const char* path);
