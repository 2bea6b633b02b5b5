#pragma once
// The fusion release window (`CFusionReleaseWnd`) with its list window.
// Least version: it keeps its list and whether it is open; drawing and the
// confirmations come with the window. Main thread only.
#include <cstdint>
#include <vector>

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
