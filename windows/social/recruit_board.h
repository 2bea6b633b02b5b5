#pragma once
// The party entries of the recruitment board's page (types 1 to 4; the page
// values live with the board, CRecruitWnd), as the recruitment messages fill
// them (least version). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct RecruitEntry {
    uint32_t id = 0;
    uint32_t value = 0;
    uint8_t kind = 0;
    std::u16string name;
    std::u16string title;
    std::u16string comment;
};

class RecruitmentBoard {
public:
    static RecruitmentBoard& Instance();
    std::vector<RecruitEntry> entries;
    int32_t redraws = 0;
    void Reset() { *this = RecruitmentBoard{}; }
};
