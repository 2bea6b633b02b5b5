/*
 * Loads the local server list into a fixed-size table and searches that table and a second one of
 * the same shape. Loading decodes the file's bytes, cuts the text into lines and passes each line
 * with a usable address list to the table's Add. Addresses stay stored as text and are split into
 * hosts and ports only on request. Both tables are shared state handed out by reference, so a
 * reload changes what earlier holders see. The searches compare against the saved client settings,
 * which must be loaded first.
 */
#include "services/settings/server_list.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "services/settings/client_settings.h"
#include "services/settings/settings_keys.h"
#include "core/fs/base_path.h"
#include "core/fs/code_page.h"
#include "platform/os/file_system.h"
#include "platform/text/code_page.h"

namespace {

constexpr size_t kMaxPairs = 32;

ServerListTable g_fileTable{};
ServerListTable g_accountTable{};
std::string g_path;

// The host is a view into the list given to SplitPairs, so a HostPort must not outlive that text.
struct HostPort {
    std::string_view host;
    uint16_t port;
};

// A pair's port: the leading decimal number of its text. A text that names
// no port number (none, a sign, or a number beyond 65535) gives 0, as a
// missing port does, rather than a port the text does not name.
uint16_t ParsePort(std::string_view text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) return 0;
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Before this step value is at most 65535, so the result is at most 655359 and cannot
        // wrap. "65536" gives 0, and "80x" stops at the x and gives 80.
        value = value * 10 + static_cast<uint32_t>(text[at] - '0');
        if (value > UINT16_MAX) return 0;
    }
    return static_cast<uint16_t>(value);
}

// The host:port pairs of an address list, at most 32; pairs without a host
// are left out. A host ends at ':' or ','; its port runs up to the next ','.
std::vector<HostPort> SplitPairs(std::string_view list) {
    std::vector<HostPort> pairs;
    size_t at = 0;
    // The limit counts kept pairs only. "a:80,b,:90" gives a with port 80 and b with port 0; the
    // third pair has an empty host and is dropped.
    while (at < list.size() && pairs.size() < kMaxPairs) {
        size_t hostEnd = list.find_first_of(":,", at);
        if (hostEnd == std::string_view::npos) hostEnd = list.size();
        HostPort pair{list.substr(at, hostEnd - at), 0};
        at = hostEnd;
        if (at < list.size() && list[at] == ':') {
            size_t portEnd = list.find(',', at + 1);
            if (portEnd == std::string_view::npos) portEnd = list.size();
            pair.port = ParsePort(list.substr(at + 1, portEnd - at - 1));
            at = portEnd;
        }
        if (at < list.size()) ++at;  // the ','
        if (!pair.host.empty()) pairs.push_back(pair);
    }
    return pairs;
}

}  // namespace

std::vector<ServerAddressPair> SplitServerAddressPairs(std::string_view list) {
    std::vector<ServerAddressPair> out;
    for (const HostPort& p : SplitPairs(list)) out.push_back(ServerAddressPair{std::string(p.host), p.port});
    return out;
}

namespace {

int32_t FindInTable(const ServerListTable& table, const char* text) {
    // strstr finds an empty text in any string, so without this check an empty saved name would
    // match entry 0.
    if (!text || !*text) return kServerNotFound;
    for (uint32_t i = 0; i < table.count && i < kServerListCapacity; ++i) {
        if (std::strstr(table.entries[i].addressList, text)) return static_cast<int32_t>(i);
    }
    return kServerNotFound;
}

void AddLine(std::u16string_view line) {
    const size_t comma = line.find(u',');
    if (comma == std::u16string_view::npos) return;
    const std::u16string_view name = line.substr(0, comma);
    const std::u16string_view addresses = line.substr(comma + 1);
    if (name.empty() || addresses.empty() || name.front() == u'#') return;
    // Cut to the same size as Add cuts it, so the host check sees exactly the text that would be
    // stored. A host lying wholly past the cut does not count.
    char kept[sizeof(ServerListEntry::addressList)];
    WideToNarrowField(kept, sizeof kept, addresses);
    if (SplitPairs(kept).empty()) return;
    g_fileTable.Add(name, addresses);
}

}  // namespace

void ServerListTable::Clear() {
    std::memset(entries, 0, sizeof entries);
    count = 0;
}

bool ServerListTable::Add(std::u16string_view name, std::u16string_view addressList) {
    if (count >= kServerListCapacity) return false;
    ServerListEntry& e = entries[count];
    CopyWideCut(e.name, std::size(e.name), name);
    WideToNarrowField(e.addressList, sizeof e.addressList, addressList);
    e.index = count++;
    return true;
}

ServerListTable& GetServerListFileTable() { return g_fileTable; }
ServerListTable& GetAccountServerTable() { return g_accountTable; }

void SetServerListPath(const std::string& path) { g_path = path; }

void LoadServerList() {
    // Resetting count is what empties the table. Entries after the first can still hold old data,
    // so readers must stop at count.
    g_fileTable.count = 0;
    std::memset(&g_fileTable.entries[0], 0, sizeof g_fileTable.entries[0]);
    const std::string path = g_path.empty() ? BaseDirectoryFile("server.lst") : g_path;
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return;
    LoadServerListBytes(bytes);
}

void LoadServerListBytes(std::string_view bytes) {
    g_fileTable.count = 0;
    std::memset(&g_fileTable.entries[0], 0, sizeof g_fileTable.entries[0]);
    if (bytes.size() > kServerListFileBytes) bytes = bytes.substr(0, kServerListFileBytes);
    bytes = bytes.substr(0, bytes.find('\0'));  // the text ends at a NUL byte
    const std::u16string text = platform::MultiByteToWide(GetClientCodePage(), bytes).text;
    size_t at = 0;
    while (at < text.size() && g_fileTable.count < kServerListCapacity) {
        size_t end = text.find_first_of(u"\r\n", at);
        if (end == std::u16string::npos) end = text.size();
        // An empty line has end equal to at. So does the gap between CR and LF, which is why CRLF
        // files need no special case.
        if (end > at) AddLine(std::u16string_view(text).substr(at, end - at));
        at = end + 1;
    }
}

int32_t FindServerByLoginName() { return FindInTable(g_fileTable, GetClientSettings().loginServerName); }

int32_t FindAccountServerByHost() { return FindInTable(g_accountTable, GetClientSettings().host); }

bool PickRandomServerAddress(std::string* host, uint16_t* port) {
    if (host) host->clear();
    if (port) *port = 0;
    if (g_fileTable.count == 0) return false;
    const ServerListEntry& entry = g_fileTable.entries[static_cast<uint32_t>(std::rand()) % g_fileTable.count];
    // The pairs hold views into this copy, so it must live until the chosen host has been copied
    // out.
    const std::string list(entry.addressList, strnlen(entry.addressList, sizeof entry.addressList));
    const std::vector<HostPort> pairs = SplitPairs(list);
    // Add itself does not check for a host, so a filled table can still hold an entry without
    // pairs; the modulo below needs at least one.
    if (pairs.empty()) return false;
    const HostPort& chosen = pairs[static_cast<size_t>(std::rand()) % pairs.size()];
    if (host) *host = std::string(chosen.host);
    if (port) *port = chosen.port;
    return true;
}
