#pragma once
// The quest window (the player's one current quest: name, giver, limit,
// state and kind pictures, points, the goal text and, expanded, the
// rewards; world map and auto-run buttons) and the quest list window (the
// quests an NPC offers, filtered by kind, previewed and chosen with 6501).
// Both are game windows of their own, opened and closed rather than
// created on demand. Main thread only.
#include <array>
#include <cstdint>
#include <optional>

#include "chara/quest_state.h"
#include "ui/framework/client_list_box.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/guide/part_labels.h"
#include "windows/guide/quest_controls.h"

inline constexpr int32_t kQuestWndCommand = 230;
inline constexpr int32_t kQuestListWndCommand = 250;
inline constexpr int32_t kQuestWorldMapButton = 241;
inline constexpr int32_t kQuestAutoRunButton = 243;
inline constexpr int32_t kQuestAutoRunAnswer = 244;
inline constexpr int32_t kQuestRewardButton = 245;
inline constexpr int32_t kQuestListId = 251;
inline constexpr int32_t kQuestListScrollId = 252;
inline constexpr int32_t kQuestFilterFirst = 255;
inline constexpr int32_t kQuestListWorldMapButton = 258;

class CQuestInfoWnd : public CCtrlDialog {
public:
    static CQuestInfoWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void Draw() override;
    void OnClose() override;

    // Copies the own record (when copy is set) and shows it.
    void Refresh(bool copy = true);
    void ToggleReward();
    // The auto-run button: route to the quest's map and ask to run.
    void StartAutoRun();

    const QuestState& Quest() const { return quest_; }
    bool Expanded() const { return expanded_; }
    const std::u16string& LabelText(const char16_t* part) const;
    int32_t PictureOf(int32_t id) const;
    bool PictureShown(int32_t id) const;

    CQuestDetail detail;
    CQuestReward reward;
    vanta::CButton worldMapButton;
    vanta::CButton autoRunButton;
    vanta::CButton rewardButton;
    WindowPlacement place{"QuestWin"};
    std::optional<int32_t> style;  // the "Style" setting, kept once read
    // Writes the place and the reward part's style (at closing and when the session ends).
    void WritePlace();
    int32_t autoRunTarget = 0;
    CMsgBoxAnswerRelay relay;  // owner of the auto-run question

private:
    using Label = PartLabel;
    void SetLabel(const char16_t* part, const std::u16string& text, bool shown = true);
    Label* FindLabel(const char16_t* part);
    void UpdateAutoRunButton();
    int32_t FindAutoRunTarget(bool* refused);

    QuestState quest_;
    bool expanded_ = false;
    int32_t collapsedHeight_ = 0;
    int32_t expandedHeight_ = 0;
    std::array<Label, 8> labels_{{{u"TITLE", {}, {}},
                                  {u"CLIENT", {}, {}},
                                  {u"TIME", {}, {}},
                                  {u"QUESTCNT_TAG", {}, {}},
                                  {u"ADJUST_TAG", {}, {}},
                                  {u"QUESTCNT", {}, {}},
                                  {u"ADJUST", {}, {}},
                                  {u"STC_REWARD", {}, {}}}};
    std::array<vanta::CPicBox, 4> pictures_;  // client, time, state, kind (236-239)
    std::array<int32_t, 4> pictureIds_{};
};

class CQuestListWnd : public CCtrlDialog {
public:
    static CQuestListWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    // Empties the list, fills it without a filter, selects a single row,
    // shows the points and focuses the list.
    void Reload();
    void FillList(int32_t filter);
    void ShowPreview(int32_t questId);
    void ShowPoints();

    int32_t Filter() const { return filter_; }
    int32_t PreviewedRow() const { return previewedRow_; }
    const std::u16string& LabelText(const char16_t* part) const;
    bool KindPictureShown() const { return kindPicture_.IsVisible(); }

    CScListBox list;
    vanta::CScrollBar scrollBar;
    vanta::CButton okButton;
    vanta::CButton cancelButton;
    std::array<vanta::CButton, 3> filterButtons;
    vanta::CButton worldMapButton;
    CQuestDetail detail;
    CQuestReward reward;

private:
    using Label = PartLabel;
    void SetLabel(const char16_t* part, const std::u16string& text);
    // Sends the choice once and closes.
    void Choose(int32_t questId);

    std::array<Label, 10> labels_{{{u"TITLE", {}, {}},
                                   {u"QUESTCNT_TAG", {}, {}},
                                   {u"QUESTCNT", {}, {}},
                                   {u"ADJUST_TAG", {}, {}},
                                   {u"ADJUST", {}, {}},
                                   {u"USEPOINT_TAG", {}, {}},
                                   {u"USEPOINT", {}, {}},
                                   {u"TIME_TAG", {}, {}},
                                   {u"TIME", {}, {}},
                                   {u"STC_REWARD", {}, {}}}};
    vanta::CPicBox kindPicture_;
    int32_t filter_ = 0;
    int32_t previewedRow_ = -1;
    int32_t syncedPos_ = 0;
    bool answered_ = false;
};

// The quest window.
void OpenQuestWnd();
void CloseQuestWnd();
void ToggleQuestWnd();
bool IsQuestWndOpen();
// After every change of the own record: an open window copies and shows it.
void RefreshQuestWnd();
void ResetQuestWndPos();
void SetQuestWndPos(int32_t x, int32_t y);
void SaveQuestWndVisible();

// The quest list (the server's offer).
void OpenQuestListWnd();
// Closes without an answer (close-all routines).
void CloseQuestListWnd();
bool IsQuestListWndOpen();
void RefreshQuestListPoints();

// Registers the openers, the closers and the "/ui_quest" command.
void RegisterQuestWindows();
