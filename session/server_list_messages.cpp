/*
 * Fills the account server table from received messages, widening the name and address list with
 * the same client code page before they are added.
 */
#include "session/server_list_messages.h"

#include "app/settings/server_list.h"
#include "core/fs/code_page.h"
#include "platform/text/code_page.h"

void OnServerListClear() { GetAccountServerTable().Clear(); }

void OnServerListEntry(const std::string& name, const std::string& addressList) {
    const platform::CodePage page = GetClientCodePage();
    GetAccountServerTable().Add(platform::MultiByteToWide(page, name).text,
                                platform::MultiByteToWide(page, addressList).text);
}
