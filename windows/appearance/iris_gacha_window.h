#pragma once
// The iris card lottery ("UI_IRISGACHA_WND", window 187) and its result
// window ("UI_IRISGACHA_RESULT_WND", window 188). The server opens the
// lottery (7640); the player picks a ticket and a pack, sees the pack's 18
// cards and draws after a confirmation (7641). The lottery hides while the
// draw is out; the result (7642) deals the drawn cards face down in the
// result window, which turns them over one by one (OK shows the rest at
// once, a second OK closes it). The lottery then comes back with fresh held
// counts and the player's selection. Closing the lottery tells the server
// (7643). The rules are iris_gacha::Lottery's and RevealTimeline's. Main
// thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "chara/pict_effect.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/appearance/iris_gacha_card.h"
#include "windows/appearance/iris_gacha_model.h"

inline constexpr int32_t kIrisGachaCommand = 14200;
inline constexpr int32_t kIrisGachaHelp = 14201;
inline constexpr int32_t kIrisGachaShop = 14202;
inline constexpr int32_t kIrisGachaSearch = 14203;
inline constexpr int32_t kIrisGachaDrawAnswer = 14205;
inline constexpr int32_t kIrisGachaResultCommand = 14210;
inline constexpr int32_t kIrisGachaShopAnswer = 14212;
inline constexpr int32_t kIrisGachaConfirmKind = 10;

class CIrisGachaWnd : public CCtrlDialog {
public:
    static CIrisGachaWnd& Instance();
    iris_gacha::Lottery& Model() { return lottery_; }
    const iris_gacha::Lottery& Model() const { return lottery_; }

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    // The ticket rows refilled with fresh held counts (ticket row 0 chosen).
    void FillTicketList();
    // The remembered selection, where it still fits the lists.
    void RestoreSelection();
    // Shown again after a draw (its forced-hidden mark cleared).
    void ComeBack();
    void ReleaseCardPictures();
    void ReloadCardPictures();

    // The rows as the player sees them (list selection changes by click,
    // wheel or key; these do the same).
    void SelectTicketRow(int32_t row);
    void SelectPackRow(int32_t row);
    const CIrisGachaCard& Card(int32_t i) const { return cards_[static_cast<size_t>(i)]; }
    vanta::CListBox& TicketList() { return listType_; }
    vanta::CListBox& PackList() { return listPack_; }
    vanta::CScrollBar& TicketBar() { return barType_; }
    const vanta::CButton& DrawButton() const { return ok_; }
    const vanta::CStatic& CountStatic(int32_t i) const { return counts_[static_cast<size_t>(i)]; }
    const vanta::CStatic& NoteStatic() const { return warning0_; }
    const vanta::CStatic& WarningStatic() const { return warning1_; }
    const vanta::CStatic& CardListStatic() const { return stcCardList_; }

private:
    void RefreshWorld();
    void SelectTicket();
    void ShowPackCards();
    void UpdateTicketCounts();
    void ToggleHelpPage(const char* urlKey);
    void SyncList(vanta::CListBox& list, vanta::CScrollBar& bar, int32_t& lastPos, bool counts);

    iris_gacha::Lottery lottery_;
    CMsgBoxAnswerRelay relay_;
    vanta::CButton ok_, cancel_, help_, shop_, search_;
    vanta::CPicBox arrow_;
    vanta::CStatic stcType_, stcNum_, stcPack_, stcCardList_, warning0_, warning1_;
    vanta::CListBox listType_, listPack_;
    vanta::CScrollBar barType_, barPack_;
    std::array<vanta::CStatic, iris_gacha::kShownCounts> counts_;
    std::array<CIrisGachaCard, iris_gacha::kPackCards> cards_;
    vanta::Rect lines_[2]{}, frame_{};
    int32_t lastPos_[2] = {-1, -1};
    int32_t lastPackRow_ = 0;
};

class CIrisGachaResultWnd : public CCtrlDialog {
public:
    static CIrisGachaResultWnd& Instance();
    iris_gacha::RevealTimeline& Timeline() { return timeline_; }

    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnOK() override;

    void SetCards(const std::vector<int32_t>& ids);
    // Moves the reveal on by ms (what a drawn frame does).
    void Advance(float ms);
    void RevealAll();
    void ReleaseCardPictures();
    void ReloadCardPictures();
    const CIrisGachaCard& Card(int32_t i) const { return cards_[static_cast<size_t>(i)]; }
    // Effects and sounds started so far.
    int32_t EffectsStarted() const { return effectsStarted_; }
    int32_t SoundsPlayed() const { return soundsPlayed_; }

private:
    void SyncCards();

    iris_gacha::RevealTimeline timeline_;
    vanta::CButton ok_;
    std::array<CIrisGachaCard, iris_gacha::kResultCards> cards_;
    std::array<CPictEffectData, iris_gacha::kResultCards> effects_;
    vanta::Rect frame_{};
    int32_t effectsStarted_ = 0;
    int32_t soundsPlayed_ = 0;
};

void OpenIrisGachaWnd();
void OpenIrisGachaResultWnd();
// Destroys the lottery, then the result window.
void CloseIrisGachaWindows();
bool IsIrisGachaWndOpen();
bool IsIrisGachaResultWndOpen();
// The draw's result: the drawn cards (none for a failed draw).
void ShowIrisGachaResult(const std::vector<int32_t>& cardIds);
void RegisterIrisGachaWindows();
