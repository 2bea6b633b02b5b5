#pragma once
// The item exchange window. Least version: it keeps what the handlers told
// it; drawing and the player's commands come with the window. The item
// transform windows are in item_transform.h.
#include <cstdint>

#include "windows/item/item_transform.h"

class CItemExChgWnd {
public:
    static CItemExChgWnd& Instance();
    void Reset() { *this = CItemExChgWnd(); }
    // Clears the selection, stores the kind and opens.
    void Open(uint32_t kind);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    uint32_t Kind() const { return kind_; }
    int32_t Selected() const { return selected_; }
    void Select(int32_t entry) { selected_ = entry; }
    void RefreshLists() { ++listRefreshes_; }
    int32_t ListRefreshes() const { return listRefreshes_; }

private:
    bool open_ = false;
    uint32_t kind_ = 0;
    int32_t selected_ = -1;
    int32_t listRefreshes_ = 0;
};
