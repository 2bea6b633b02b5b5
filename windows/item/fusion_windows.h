#pragma once
// The armor fusion windows (`CArmorFusionWnd`, `CDemArmorFusionWnd`) and the
// fusion release window (`CFusionReleaseWnd`) with its list window. Least
// versions: they keep their lists, their stored values and whether they are
// open; drawing and the confirmations come with the windows. Main thread
// only.
#include <cstdint>
#include <vector>

class ArmorFusionWindow {
public:
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    // The selection list and its count, emptied by the server's reset.
    void Select(uint32_t serial) { selection_.push_back(serial); }
    void ClearSelection() { selection_.clear(); }
    const std::vector<uint32_t>& Selection() const { return selection_; }
    // The value the success text is formatted with (plus 12); 0 shows none.
    void SetStoredValue(int32_t value) { storedValue_ = value; }
    int32_t StoredValue() const { return storedValue_; }

private:
    bool open_ = false;
    std::vector<uint32_t> selection_;
    int32_t storedValue_ = 0;
};

class CArmorFusionWnd : public ArmorFusionWindow {
public:
    static CArmorFusionWnd& Instance();
    void Reset() { *this = CArmorFusionWnd(); }
};

class CDemArmorFusionWnd : public ArmorFusionWindow {
public:
    static CDemArmorFusionWnd& Instance();
    void Reset() { *this = CDemArmorFusionWnd(); }
};

class CFusionReleaseWnd {
public:
    static CFusionReleaseWnd& Instance();
    void Reset() { *this = CFusionReleaseWnd(); }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void SetList(std::vector<uint32_t> serials) { list_ = std::move(serials); }
    const std::vector<uint32_t>& List() const { return list_; }
    // The list window (title "GAME_FUSIONRELEASE_LIST_TITLE").
    void OpenListWindow(std::vector<uint32_t> serials) {
        list_ = std::move(serials);
        listOpen_ = true;
    }
    void CloseListWindow() { listOpen_ = false; }
    bool ListWindowOpen() const { return listOpen_; }

private:
    bool open_ = false;
    std::vector<uint32_t> list_;
    bool listOpen_ = false;
};
