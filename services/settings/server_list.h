#pragma once
// The server lists: the local file "server.lst" (one server per line: a
// name, a comma, then host:port pairs separated by commas; lines whose name
// begins with "#" are comments) and the account server's own list, two
// tables of the same shape.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ServerListEntry {
    uint32_t index;            // position in its table
    char16_t name[32];         // at most 31 characters
    char addressList[512];     // "host:port,host:port", system ANSI text
};

constexpr uint32_t kServerListCapacity = 64;
constexpr size_t kServerListFileBytes = 16384;  // bytes of the file that are used

struct ServerListTable {
    ServerListEntry entries[kServerListCapacity];
    uint32_t count;

    // Empties the table (every entry cleared).
    void Clear();
    // Appends one entry: the name cut to 31 characters, the address list to
    // 511 bytes (never inside a character). False, with nothing added, when
    // the table is full.
    bool Add(std::u16string_view name, std::u16string_view addressList);
};

ServerListTable& GetServerListFileTable();
ServerListTable& GetAccountServerTable();

// The file's path; by default "server.lst" in the base directory.
void SetServerListPath(const std::string& path);

// Reads the file into the file table; a missing file leaves it empty. Lines
// without a comma, with nothing after it, with an address list that names no
// host, and lines past the 64th entry are left out.
void LoadServerList();

// The same from the file's bytes (client code page).
void LoadServerListBytes(std::string_view bytes);

// Result of the searches when no entry matches.
constexpr int32_t kServerNotFound = -1;
// Index of the first file-table entry whose address list contains the saved
// login server name, or kServerNotFound (also for an empty saved name).
int32_t FindServerByLoginName();
// The same over the account server's table with the saved host.
int32_t FindAccountServerByHost();

// One host and port of an address list.
struct ServerAddressPair {
    std::string host;
    uint16_t port;  // 0 when the pair names no port (none, or not 0..65535)
};
// The host:port pairs of an address list ("host:port,host:port"), at most
// 32; pairs without a host are left out.
std::vector<ServerAddressPair> SplitServerAddressPairs(std::string_view list);

// A host and port chosen at random from a random entry of the file table;
// false (host empty, port 0) when the table is empty.
bool PickRandomServerAddress(std::string* host, uint16_t* port);
