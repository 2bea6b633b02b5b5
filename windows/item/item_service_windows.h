#pragma once
// The item transformation windows (selection and transformation; the item
// exchange window is item_exchange_window.h). Least versions: they keep what the handlers told
// them; drawing and the player's commands come with the windows.
#include <cstdint>

class CTransSelectWnd {
public:
    static CTransSelectWnd& Instance();
    void Reset() { *this = CTransSelectWnd(); }
    void ResetSelection() { ++selectionResets_; }
    int32_t SelectionResets() const { return selectionResets_; }

private:
    int32_t selectionResets_ = 0;
};

class CItemTransWnd {
public:
    static CItemTransWnd& Instance();
    void Reset() { *this = CItemTransWnd(); }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};
