#pragma once
// The mission window (the running mission's step: title, client, remaining
// time, state, the targets as coloured text and the progress gauge) and the
// mission list window (the missions the server offers, dark while the entry
// items fall short, previewed in the mission window and chosen with 6661).
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/client_list_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/guide/mission_state.h"
#include "windows/guide/part_labels.h"

inline constexpr int32_t kMissionWndCommand = 260;
inline constexpr int32_t kMissionWorldMapButton = 241;
inline constexpr int32_t kMissionListWndCommand = 10400;
inline constexpr int32_t kMissionListId = 10401;
inline constexpr int32_t kMissionListScrollId = 10402;
inline constexpr int32_t kMissionDetailButton = 10403;
inline constexpr int32_t kMissionOkButton = 10404;
inline constexpr int32_t kMissionCancelButton = 10405;

class CMissionInfoWnd : public CCtrlDialog {
public:
    static CMissionInfoWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void Draw() override;
    void OnClose() override;

    // Shows the record (or the list's preview in its place).
    void Refresh();
    // The remaining time at the tick now: the time label, and a running
    // step whose time is up is marked failed.
    void Tick(uint32_t now);

    const MissionState& Shown() const { return shown_; }
    const std::u16string& LabelText(const char16_t* part) const;
    bool LabelShown(const char16_t* part) const;
    const QuestTextBlock& Content() const { return content_; }
    int32_t Gauge() const { return gauge_; }
    // The gauge's bar width in pixels for the current value.
    int32_t GaugeFill() const;

    vanta::CButton worldMapButton;
    WindowPlacement place{"MissionWin"};

private:
    using Label = PartLabel;
    Label* FindLabel(const char16_t* part);
    void SetLabel(const char16_t* part, const std::u16string& text, bool shown = true, uint32_t colour = 0);

    MissionState shown_;
    QuestTextBlock content_;
    int32_t gauge_ = 0;
    // title, client, time, quest count, adjust, the target and gauge tags, the status word
    std::array<Label, 8> labels_{{{u"TITLE", {}, {}},
                                  {u"CLIENT", {}, {}},
                                  {u"TIME", {}, {}},
                                  {u"QUESTCNT", {}, {}},
                                  {u"ADJUST", {}, {}},
                                  {u"STC_TARGETTAG", {}, {}},
                                  {u"STC_GAUGE", {}, {}},
                                  {u"STATEPIC", {}, {}}}};
    std::array<vanta::CPicBox, 6> pictures_;
};

// The mission list's rows: the window moves them by the frame's wheel while
// the pointer is over them, so the list takes no wheel of its own.
class CMissionListBox : public CScListBox {
public:
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};

class CMissionListWnd : public CCtrlDialog {
public:
    static CMissionListWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    void FillList();
    void ShowSelection();
    // The frame's wheel over the rows scrolls them by one.
    void TakeWheel();
    // The mission of the selected row, -1 when none.
    int32_t SelectedMission() const;
    const std::u16string& LabelText(const char16_t* part) const;
    bool Answered() const { return answered_; }

    CMissionListBox list;
    vanta::CScrollBar scrollBar;
    vanta::CButton detailButton;
    vanta::CButton okButton;
    vanta::CButton cancelButton;

private:
    using Label = PartLabel;
    void SetLabel(const char16_t* part, const std::u16string& text);
    // Sends the answer once; false when it could not go out.
    bool Answer(int32_t missionId);

    std::array<Label, 4> labels_{{{u"STC_ITEMTAG", {}, {}},
                                  {u"STC_ITEMTEXT", {}, {}},
                                  {u"STC_TIMETAG", {}, {}},
                                  {u"STC_TIMETEXT", {}, {}}}};
    std::vector<MissionListRow> rows_;
    int32_t lastScroll_ = 0;
    int32_t lastSelection_ = -1;
    bool answered_ = false;
};

// The mission window.
void OpenMissionWnd();
void CloseMissionWnd();
void ToggleMissionWnd();
bool IsMissionWndOpen();
void RefreshMissionWnd();
void SaveMissionWndVisible();

// The offered list.
void OpenMissionListWnd();
void CloseMissionListWnd();
bool IsMissionListWndOpen();
// The mission the list previews in the mission window, -1 none.
int32_t MissionPreviewId();
// Empties the record and the offers and shows it.
void ResetMissionState();

// Registers the openers, the closers and the item change refresh.
void RegisterMissionWindows();
