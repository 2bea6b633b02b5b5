#pragma once
// The input method's candidate list: a small always-on-top window that shows
// the candidates nine to a page with number labels and a counter, and the
// colours of the composition clauses an edit draws inline.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_dialog.h"

namespace vanta {

// The candidates of the input method's current conversion.
struct CandidateList {
    std::vector<std::u16string> candidates;
    int32_t selection = 0;
    int32_t pageSize = 9;
};

// Messages the input handler sends the candidate window.
constexpr uint32_t kCandidatesOpen = 3;
constexpr uint32_t kCandidatesClose = 4;
constexpr uint32_t kCandidatesChange = 5;

// Composition clause colours by clause attribute (0 input .. 5 fixed converted).
uint32_t GetClauseTextColor(int32_t attribute);
uint32_t GetClauseBackColor(int32_t attribute);
// 2 opaque background, 1 transparent.
int32_t GetClauseBackMode(int32_t attribute);

}  // namespace vanta

class CCandList : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void RecalcLayout(int32_t flag) override;
    void Draw() override;

    void Layout(bool force);
    // The candidates shown on the current page, their first index, and the counter text.
    int32_t PageStart() const;
    int32_t RowsShown() const;
    std::u16string CounterText() const;
    const std::u16string& NumberLabel(int32_t row) const { return labels_[static_cast<size_t>(row)]; }

    const vanta::CandidateList* list = nullptr;
    bool laidOut = false;
    int32_t contentWidth = 0;
    vanta::Point origin{24, 152};
    vanta::Point counterPos{24, 294};
    vanta::Rect background{};
    vanta::Rect listArea{};
    vanta::Rect counterArea{};

private:
    std::u16string labels_[9];
};
