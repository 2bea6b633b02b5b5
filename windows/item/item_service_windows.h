#pragma once
// The item transformation windows (selection and transformation) and the
// item exchange window. Least versions: they keep what the handlers told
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
