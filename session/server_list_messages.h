#pragma once
// The account server's list of servers (account messages 50 and 51), kept
// in the account server table of the server list.
#include <string>

// Message 50: empties the account server table.
void OnServerListClear();
// Message 51: appends one entry; both texts are in the client code page. The
// table holds 64 entries; further entries are dropped.
void OnServerListEntry(const std::string& name, const std::string& addressList);
