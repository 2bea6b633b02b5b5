#pragma once
// The set expansion window (`CSetExpansionWnd`): which expansion a flying
// castle object carries. The server lists the expansions that may be set
// (8362, with a no-expansion row last); the window shows the castle's
// current expansion and, for the chosen candidate, its name, description
// and added effects (asked for once with 8364, received in 8365), and sets
// the choice with 8366 after a confirmation. Closing it sends 8363. Main
// thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kSetExpansionWindowId = 9300, kSetExpansionEnterId = 9301, kSetExpansionHeaderId = 9302;
constexpr int32_t kSetExpansionListId = 9303, kSetExpansionAnswer = 9304, kSetExpansionMainBarId = 9305;
constexpr int32_t kSetExpansionOldBarId = 9306, kSetExpansionNewBarId = 9307;

// A candidate expansion (id 0: none) with the functions its details name.
struct ExpansionChoice {
    static constexpr int32_t kMaxFunctions = 10;
    uint16_t expansionId = 0;
    std::array<uint16_t, kMaxFunctions> functionIds{};
    int32_t functionCount = 0;
    std::array<uint8_t, kMaxFunctions> levels{};
    int32_t levelCount = 0;
    bool loaded = false;
};

// The candidates of the last list and the castle object they are for; they
// stay until the window closes.
class ExpansionChoiceList {
public:
    static ExpansionChoiceList& Instance();
    void Reset() { *this = ExpansionChoiceList(); }
    void Add(uint16_t expansionId);
    // 8365: every candidate of the id takes the functions and levels (at most
    // ten each) and is marked loaded.
    void SetDetails(uint16_t expansionId, const uint16_t* functionIds, int32_t functionCount, const uint8_t* levels,
                    int32_t levelCount);
    void Clear() { choices_.clear(); }
    const std::vector<ExpansionChoice>& Choices() const { return choices_; }
    // The castle object the player used (8360).
    void SetCastleObject(int32_t id) { castleObjectId_ = id; }
    int32_t CastleObject() const { return castleObjectId_; }

private:
    std::vector<ExpansionChoice> choices_;
    int32_t castleObjectId_ = 0;
};

// A line of a description: a label and its value, each in its colour.
struct ExpansionLine {
    std::u16string label;
    uint32_t labelColour = 0;
    std::u16string value;
    uint32_t valueColour = 0;
    friend bool operator==(const ExpansionLine&, const ExpansionLine&) = default;
};

namespace set_expansion {
constexpr uint32_t kTextColour = 0xFF86411F;
constexpr uint32_t kEffectColour = 0xFF0099FF;
constexpr int32_t kShownLines = 6;
// The expansion's record, null for 0 and for an id the table lacks.
bool HasRecord(int32_t expansionId);
// The description lines of an expansion with its functions: name,
// description (without "$R") and one line per function that has an effect
// text; for no expansion (or no record) its name and explanation.
std::vector<ExpansionLine> DescriptionLines(int32_t expansionId, const uint16_t* functionIds, const uint8_t* levels,
                                            int32_t count);
}  // namespace set_expansion

// The candidate list: a click or an arrow key that moves the selection
// tells the window.
class CSetExpansionListBox : public vanta::CListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    std::function<void(int32_t)> onSelect;
};

class CSetExpansionWnd : public CCtrlDialog {
public:
    static CSetExpansionWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;

    // A row of the list chosen (click or arrow key).
    void SelectChoice(int32_t row);
    void ShowChoice();
    void ShowCurrent();
    void FillList();
    // ENTER: no expansion goes out at once, another after the question.
    void Enter();

    // What a test reads.
    CSetExpansionListBox& List() { return list_; }
    const vanta::CButton& EnterButton() const { return enter_; }
    const std::vector<ExpansionLine>& CurrentLines() const { return currentLines_; }
    const std::vector<ExpansionLine>& ChoiceLines() const { return choiceLines_; }
    vanta::CScrollBar& ChoiceBar() { return newBar_; }
    int16_t ChosenId() const { return chosenId_; }
    bool QuestionOpen() const { return question_ != nullptr && IsMsgBoxOpen(question_); }

private:
    void Send();

    CSetExpansionListBox list_;
    vanta::CButton enter_;
    vanta::CStatic header_;
    vanta::CScrollBar oldBar_, newBar_, mainBar_;
    int32_t lastTop_ = 0;
    int16_t chosenId_ = 0;
    std::vector<ExpansionLine> currentLines_, choiceLines_;
    CMsgBox* question_ = nullptr;
    CMsgBoxAnswerRelay relay_;
};

// Opens or activates (the 8362 handler after it filled the candidates).
void OpenSetExpansionWnd();
void CloseSetExpansionWnd();
bool IsSetExpansionWndOpen();
