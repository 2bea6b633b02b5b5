#pragma once
// The bulletin board window (least version): the board it shows, the page,
// whether the player posted, and the posts of the page as shown.
#include <cstdint>
#include <string>
#include <vector>

struct BbsPost {
    std::u16string date;  // empty for a post without a time
    std::u16string author;
    std::u16string title;
    std::u16string body;
};

class CbbsWnd {
public:
    static CbbsWnd& Instance();
    void Reset() { *this = CbbsWnd{}; }
    void Open(const char* layout, const std::u16string& title);
    bool IsOpen() const { return open; }
    void Refresh() {
        if (open) ++refreshes;
    }

    bool open = false;
    std::string layout;
    std::u16string title;
    uint32_t boardId = 0;
    uint32_t page = 0;
    bool posted = false;
    std::vector<BbsPost> posts;
    int32_t refreshes = 0;
};
