/*
 * Keeps two ordered lists of IPv4 network and netmask rules in a tcpctx, one for conn and one for
 * circ, and decides whether an address passes such a list. Rules come one at a time through the
 * add calls, or together from a text file that is parsed in full before it replaces both lists.
 * Both ways go through AddEntry, so they share its size limit and duplicate test. In the check the
 * first matching entry decides, so the order of adding matters.
 */
#include "nmw/ipfilter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/sock.h"
#include "nmw/tcp.h"
#include "nmw/util.h"

namespace {

// One of a context's two lists.
struct FilterList {
    // Both pointers refer into the owner, a context or the local arrays of
    // nmw_tcpcontext_use_filter_file, so a change made through a list reaches the owner's count. A
    // list must not outlive its owner.
    Ipv4FilterEntry* entries;
    int32_t* count;
};

FilterList ConnList(tcpctx* context) { return {context->conn_filter, &context->conn_filter_count}; }
FilterList CircList(tcpctx* context) { return {context->circ_filter, &context->circ_filter_count}; }

// Both texts as 32-bit words in network byte order; false when one does not
// resolve.
bool ResolvePair(const char* network, const char* netmask, uint32_t* net_word, uint32_t* mask_word) {
    uint8_t net[4];
    uint8_t mask[4];
    if (nmw_resolve_ipv4(net, network) != 0 || nmw_resolve_ipv4(mask, netmask) != 0) return false;
    // The bytes are copied unchanged, so the words can be masked and compared with an address
    // copied the same way, whatever the machine's byte order.
    std::memcpy(net_word, net, 4);
    std::memcpy(mask_word, mask, 4);
    return true;
}

int FindEntry(const FilterList& list, uint32_t net, uint32_t mask) {
    for (int i = 0; i < *list.count; ++i) {
        if (list.entries[i].network == net && list.entries[i].netmask == mask) return i;
    }
    return -1;
}

int AddEntry(const FilterList& list, const char* network, const char* netmask, int flags) {
    uint32_t net = 0;
    uint32_t mask = 0;
    if (!ResolvePair(network, netmask, &net, &mask)) return nmw_set_errno(NMW_EINVAL);
    if (*list.count >= kFilterMax) return nmw_set_errno(NMW_EFULL);
    if (FindEntry(list, net, mask) >= 0) return nmw_set_errno(NMW_EALREADY);
    Ipv4FilterEntry& e = list.entries[*list.count];
    e.flags = flags;
    e.network = net;
    e.netmask = mask;
    ++*list.count;
    return nmw_set_errno(NMW_OK);
}

int RemoveEntry(const FilterList& list, const char* network, const char* netmask) {
    uint32_t net = 0;
    uint32_t mask = 0;
    if (!ResolvePair(network, netmask, &net, &mask)) return nmw_set_errno(NMW_EINVAL);
    const int at = FindEntry(list, net, mask);
    if (at < 0) return nmw_set_errno(NMW_ENOENT);
    // Shifting the later entries down keeps their order; moving the last entry into the gap could
    // change which rule matches first.
    for (int i = at + 1; i < *list.count; ++i) list.entries[i - 1] = list.entries[i];
    --*list.count;
    return nmw_set_errno(NMW_OK);
}

// ---- filter file ----

using FilePtr = NmwFilePtr;

// Reads the next line without its line end: at most kFilterFileLineMax
// characters are kept and the rest of a longer line is dropped, so that it
// cannot pass for a line of its own; the text ends at a NUL byte. False at
// the end of the file.
bool ReadFilterLine(std::FILE* file, std::string* line) {
    line->clear();
    int c = std::getc(file);
    // Only an end of file before any character ends the reading, so a last line without a line end
    // is still returned.
    if (c == EOF) return false;
    bool ended = false;  // a NUL byte ends the text, not the line
    while (c != EOF && c != '\n') {
        if (c == '\0') ended = true;
        if (!ended && line->size() < static_cast<size_t>(kFilterFileLineMax)) line->push_back(static_cast<char>(c));
        c = std::getc(file);
    }
    // With CR LF line ends the last word would otherwise keep the CR, and "deny" would not be
    // recognised.
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

// Cuts at every single blank, so two blanks in a row give an empty word, and there is at least one
// word even for an empty line. With two blanks after "conn" the second word is empty and ParseRule
// refuses the line.
std::vector<std::string> SplitBlanks(const std::string& line) {
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        const size_t blank = line.find(' ', start);
        tokens.push_back(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) return tokens;
        start = blank + 1;
    }
}

struct FilterRule {
    bool circuit;
    std::string network;
    std::string netmask;
    int flags;
};

// Checks one rule line; logs the defect and returns false when it has one.
bool ParseRule(const std::string& line, const char* path, int line_no, FilterRule* rule) {
    const std::vector<std::string> t = SplitBlanks(line);
    auto missing = [&](size_t i) { return t.size() <= i || t[i].empty(); };
    if (missing(0)) {
        nmw_log_printf_verbose(
            "nmw_tcpcontext_use_filter_file: in %s:%d need command token in the first place in each line\n", path,
            line_no);
        return false;
    }
    if (t[0] != "conn" && t[0] != "circ") {
        nmw_log_printf_verbose("nmw_tcpcontext_use_filter_file: in %s:%d bad command: %s\n", path, line_no,
                               t[0].c_str());
        return false;
    }
    if (missing(1)) {
        nmw_log_printf_verbose("nmw_tcpcontext_use_filter_file: in %s:%d need network address as the second token\n",
                               path, line_no);
        return false;
    }
    if (missing(2)) {
        nmw_log_printf_verbose("nmw_tcpcontext_use_filter_file: in %s:%d need netmask as the third token\n", path,
                               line_no);
        return false;
    }
    if (missing(3)) {
        nmw_log_printf_verbose("nmw_tcpcontext_use_filter_file: in %s:%d need base policy token as the fourth token\n",
                               path, line_no);
        return false;
    }
    if (t[3] != "accept" && t[3] != "deny") {
        nmw_log_printf_verbose("nmw_tcpcontext_use_filter_file: in %s:%d bad base policy string: %s\n", path, line_no,
                               t[3].c_str());
        return false;
    }
    rule->circuit = t[0] == "circ";
    rule->network = t[1];
    rule->netmask = t[2];
    rule->flags = t[3] == "accept" ? kIpv4FilterAccept : 0;
    for (size_t i = 4; i < t.size(); ++i) {
        if (t[i] == "log") {
            rule->flags |= kIpv4FilterLog;
            continue;
        }
        // Words that do not begin with a letter or digit are remarks.
        const int first = t[i].empty() ? 0 : static_cast<unsigned char>(t[i][0]);
        // Each word is judged alone: "#" passes as a remark, but "office" after it is still
        // refused as a bad option. An empty word from a doubled blank has first 0 and passes too.
        if (nmw_is_lower_alnum(nmw_tolower(first)) != 0) {
            nmw_log_printf_verbose("nmw_tcpcontext_use_filter_file: in %s:%d bad option: '%s'\n", path, line_no,
                                   t[i].c_str());
            return false;
        }
    }
    return true;
}

void LogRuleSet(const FilterRule& r) {
    if (r.circuit) {
        nmw_log_printf("set circ ipv4 filter: %s %s %d\n", r.network.c_str(), r.netmask.c_str(), r.flags);
    } else {
        nmw_log_printf_verbose("set conn ipv4 filter: %s %s %d\n", r.network.c_str(), r.netmask.c_str(), r.flags);
    }
}

void LogRuleFailed(const FilterRule& r) {
    nmw_log_printf(r.circuit ? "Fatal:1281 cannot add ipv4 filter for circ: serious bug? net:%s mask:%s flags:%d\n"
                             : "Fatal:1280 cannot add ipv4 filter for conn: serious bug? net:%s mask:%s flags:%d\n",
                   r.network.c_str(), r.netmask.c_str(), r.flags);
}

// First pass: every rule line of the file, checked. 0, -40 or -33.
int ReadRules(const char* path, std::vector<FilterRule>* rules) {
    FilePtr file(std::fopen(path, "rb"));
    if (!file) return NMW_EFILE;
    std::string line;
    int line_no = 0;
    while (ReadFilterLine(file.get(), &line)) {
        ++line_no;
        // Lines that do not begin with c are skipped unchecked, so a rule with a leading blank has
        // no effect. They still count in line_no, which keeps the logged number equal to the
        // line's place in the file.
        if (line.empty() || line[0] != 'c') continue;
        FilterRule rule{};
        if (!ParseRule(line, path, line_no, &rule)) return NMW_EFORMAT;
        if (rules->size() >= static_cast<size_t>(kFilterFileRuleMax)) {
            nmw_log_printf_verbose("nmw_tcpcontext_use_filter_file: too large input file: %s\n", path);
            return NMW_EFORMAT;
        }
        rules->push_back(std::move(rule));
    }
    return NMW_OK;
}

}  // namespace

int nmw_tcpcontext_add_conn_filter(tcpctx* context, const char* network, const char* netmask, int flags) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    return AddEntry(ConnList(context), network, netmask, flags);
}

int nmw_tcpcontext_add_circ_filter(tcpctx* context, const char* network, const char* netmask, int flags) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    return AddEntry(CircList(context), network, netmask, flags);
}

int nmw_tcpcontext_remove_conn_filter(tcpctx* context, const char* network, const char* netmask) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    return RemoveEntry(ConnList(context), network, netmask);
}

int nmw_tcpcontext_remove_circ_filter(tcpctx* context, const char* network, const char* netmask) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    return RemoveEntry(CircList(context), network, netmask);
}

void nmw_tcpcontext_clear_conn_filter(tcpctx* context) {
    // Only the count is reset; the old entries stay in the array unread, and ipv4filter_check lets
    // every address pass when the count is 0.
    if (context != nullptr) context->conn_filter_count = 0;
}

void nmw_tcpcontext_clear_circ_filter(tcpctx* context) {
    if (context != nullptr) context->circ_filter_count = 0;
}

int nmw_tcpcontext_use_filter_file(tcpctx* context, const char* path) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    if (path == nullptr) return nmw_set_errno(NMW_EFILE);
    std::vector<FilterRule> rules;
    const int rc = ReadRules(path, &rules);
    if (rc < 0) return nmw_set_errno(rc);

    // Second pass: the new lists are built aside and take effect only when
    // every rule was added, so a failure keeps the filters in force.
    Ipv4FilterEntry conn[kFilterMax] = {};
    Ipv4FilterEntry circ[kFilterMax] = {};
    int32_t conn_count = 0;
    int32_t circ_count = 0;
    for (const FilterRule& r : rules) {
        const FilterList list = r.circuit ? FilterList{circ, &circ_count} : FilterList{conn, &conn_count};
        // An address that does not resolve, a repeated pair or more than kFilterMax rules for one
        // list ends here. The error AddEntry stored is then replaced by NMW_EBUG.
        if (AddEntry(list, r.network.c_str(), r.netmask.c_str(), r.flags) != 0) {
            LogRuleFailed(r);
            return nmw_set_errno(NMW_EBUG);
        }
        LogRuleSet(r);
    }
    // A file without rules arrives here with both counts 0 and so empties both lists.
    std::memcpy(context->conn_filter, conn, sizeof(conn));
    std::memcpy(context->circ_filter, circ, sizeof(circ));
    context->conn_filter_count = conn_count;
    context->circ_filter_count = circ_count;
    return nmw_set_errno(NMW_OK);
}

// Returns 0 to let the address pass and 1 to refuse it. No entries means no filtering, but with
// one entry or more an address that matches none is refused.
int ipv4filter_check(const Ipv4FilterEntry* entries, int count, const uint8_t* address, int length,
                     const char* label) {
    if (count <= 0) return 0;
    uint32_t word = 0;
    if (length == 4) std::memcpy(&word, address, 4);
    for (int i = 0; i < count; ++i) {
        if (length != 4) {
            nmw_log_printf("ipv4filter_check: fatal: only ipv4 is supported\n");
            return 1;
        }
        const Ipv4FilterEntry& e = entries[i];
        if ((word & e.netmask) != (e.network & e.netmask)) continue;
        const bool accept = (e.flags & kIpv4FilterAccept) != 0;
        if ((e.flags & kIpv4FilterLog) != 0) {
            nmw_log_printf(accept ? "IP filter: ACCEPT %s %08x\n" : "IP filter: DENY %s %08x\n", label, word);
        }
        return accept ? 0 : 1;
    }
    nmw_log_printf_verbose("ipv4filter_check: no match: %08x\n", word);
    return 1;
}
