#pragma once
// The another-world experience distribution window ("AnotherDistributeWin"):
// the six skills of the entry the book handed over (the book's distribute
// record), an amount edit and a next-level button per skill, the skill at
// its level before and after with their gauges, the pool and what is left of
// it, reset and distribute. It sends the amounts in one request (9122); the
// answer (9123) updates the book and closes it. One global object, main
// thread.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/window_params.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/minigame/another_distribute.h"

inline constexpr int32_t kAnotherDistributeWndId = 15100;
inline constexpr int32_t kAnotherDistributeEditId = 13601;  // + row
inline constexpr int32_t kAnotherDistributeNextId = 13607;  // + row
inline constexpr int32_t kAnotherDistributeResetId = 13625;
inline constexpr int32_t kAnotherDistributeSendId = 13626;
inline constexpr int32_t kAnotherDistributeTipBefore = 13638;  // + row
inline constexpr int32_t kAnotherDistributeTipAfter = 13644;   // + row

// A skill icon that only shows a skill at a level: no drag, no use. Pointed
// at, it tells the row's experience against the next level's (before the
// distribution for side 0, after it for side 1).
class CAnoDisSkillIcon : public CSkillIcon {
public:
    void OnDrop(int32_t, int32_t, vanta::CCtrlBase*) override {}
    void Use() override {}
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    int32_t row = -1;
    int32_t side = 0;

private:
    std::u16string tip_;
};

class CAnotherDistributeWnd : public CCtrlDialog {
public:
    static constexpr int32_t kRows = AnotherDistribution::kRows;

    static CAnotherDistributeWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    // Shows the pool, what is left and every row from the book.
    void Refresh();
    // Applies the text of a row's edit as its amount and empties the edit.
    void ApplyEdit(int32_t row);

    // What the window shows, for tests.
    const AnotherDistribution& Model() const { return model_; }
    const vanta::CStatic& Pool() const { return expValue_[0]; }
    const vanta::CStatic& Rest() const { return expValue_[1]; }
    const vanta::CStatic& SkillName(int32_t row) const { return rows_[static_cast<size_t>(row)].name; }
    const vanta::CStatic& Amount(int32_t row) const { return rows_[static_cast<size_t>(row)].amount; }
    const vanta::CStatic& Level(int32_t row, int32_t side) const {
        return rows_[static_cast<size_t>(row)].level[static_cast<size_t>(side)];
    }
    CNumEdit& Edit(int32_t row) { return rows_[static_cast<size_t>(row)].edit; }
    const CAnoDisSkillIcon& Icon(int32_t row, int32_t side) const {
        return rows_[static_cast<size_t>(row)].icons[static_cast<size_t>(side)];
    }
    vanta::CButton& NextButton(int32_t row) { return rows_[static_cast<size_t>(row)].next; }
    vanta::CButton& ResetButton() { return reset_; }
    vanta::CButton& SendButton() { return send_; }
    // The tooltip text of a before (side 0) or after (side 1) icon area.
    std::u16string IconTip(int32_t row, int32_t side) const;

    // The stored place (centred while never stored).
    static WindowPlacement place;

private:
    struct Row {
        vanta::CStatic name, amount, arrow;
        CNumEdit edit;
        vanta::CButton next;
        std::array<CAnoDisSkillIcon, 2> icons;
        std::array<vanta::CStatic, 2> level;
        std::array<vanta::Rect, 2> gaugeBg{}, gauge{};
    };
    void AfterChange();
    void DrawGauge(const vanta::Rect& bg, const vanta::Rect& bar, float progress) const;
    void Send();

    AnotherDistribution model_;
    std::array<vanta::CStatic, 2> expTag_, expValue_;
    vanta::CStatic detail_;
    std::array<Row, kRows> rows_;
    vanta::CButton reset_, send_;
    int32_t separatorY_ = 0;
    // An amount edit's Enter was just applied: the OK command its edit line
    // sends next must not close the window.
    bool enterApplied_ = false;
    std::u16string tip_;
    std::u16string nextTip_;
};

void ToggleAnotherDistributeWnd();
void OpenAnotherDistributeWnd();
void CloseAnotherDistributeWnd();
bool IsAnotherDistributeWndOpen();
