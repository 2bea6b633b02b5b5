#pragma once
// The re-fortify window (`CReFortifyWnd`). Least version: it keeps what the
// handlers told it (the offered kinds, the previewed changes) and whether
// it is open; drawing and the picks come with the window. The list window
// is item_choice_list.h. Main thread only.
#include <cstdint>
#include <vector>

class CReFortifyWnd {
public:
    static CReFortifyWnd& Instance();
    void Reset() { *this = CReFortifyWnd(); }
    // Opens; the list window hides while it is open.
    void Open();
    // Closes; the list window comes back when open, else the session ends.
    void Close();
    bool IsOpen() const { return open_; }
    void SetData(std::vector<uint8_t> data) { data_ = std::move(data); }
    const std::vector<uint8_t>& Data() const { return data_; }
    void SetValues(std::vector<uint16_t> values) { values_ = std::move(values); }
    const std::vector<uint16_t>& Values() const { return values_; }

private:
    bool open_ = false;
    std::vector<uint8_t> data_;
    std::vector<uint16_t> values_;
};

void CloseReFortifyWnd();
bool IsReFortifyWndOpen();
// Either the list or the re-fortify window is open.
bool IsReFortifyOpen();
