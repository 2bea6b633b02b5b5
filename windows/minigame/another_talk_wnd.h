#pragma once
// The another-world talk window ("AnotherTalkWin"): the scrolling log of the
// talks the server starts in the another world (kind 0) and the story field
// (kind 1). A talk is a run of lines of the talk table; each line stays for
// its duration, then the next one is added to the log, with the speaker's
// picture, name and up to four coloured rows of text. Talks that come while
// one runs wait in a queue by priority; a talk of higher priority interrupts.
// Another-world lines may carry a recorded voice clip that plays as its line
// is added (and again on a click). In live mode every talk is remembered in
// the heard-talk list of the capture talk logs; in replay mode a stored
// conversation is shown at once. One global object, main thread; the log
// outlives the window until ClearAnotherTalkLog.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/window_params.h"
#include "data/another_tables.h"
#include "engine3d/texture_file.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

class PCMPlayer;

inline constexpr int32_t kAnotherTalkWndId = 15220;
inline constexpr int32_t kAnotherTalkExpandId = 15223;
inline constexpr int32_t kAnotherTalkIconId = 15224;
inline constexpr int32_t kAnotherTalkRowsIcon = 9;
inline constexpr int32_t kAnotherTalkMaxRows = 3;
inline constexpr int32_t kAnotherTalkTextRows = 4;
inline constexpr int32_t kAnotherTalkRowUnits = 36;  // a row holds at most 35 visible units
inline constexpr uint8_t kAnotherTalkDefaultColour = 'R';

// The four rows of a line's text, each character with its colour code.
struct AnotherTalkRows {
    std::array<std::u16string, kAnotherTalkTextRows> text;
    std::array<std::array<uint8_t, kAnotherTalkRowUnits>, kAnotherTalkTextRows> colours{};
};
// Lays a line's text into the rows: "$R" ends a row, "$" and a colour code
// changes the colour, a row is full at 35 code units or when the text on it
// is already as wide as widthLimit (measure gives the pixel width of a row
// so far). Text past the fourth row is dropped.
AnotherTalkRows WrapAnotherTalkText(std::u16string_view text, int32_t widthLimit,
                                    const std::function<int32_t(std::u16string_view)>& measure);
// "<name>" replaced by the name (left as is when the name is empty).
std::u16string FillAnotherTalkName(std::u16string text, const std::u16string& name);
// The clip of a line ("<talk>_<line + 1 in four digits>.VC") and its archive
// (18 short clips, 19 long ones; replay takes every clip from 19); archive 0
// for a line without voice.
struct AnotherTalkClip {
    int32_t archive = 0;
    std::string name;
};
AnotherTalkClip AnotherTalkClipOf(const AnotherTalkLine& line, int32_t lineIndex, bool replay);

// One line of the log.
struct TalkLogEntry {
    int32_t lineIndex = 0;
    AnotherTalkLine line;
    std::shared_ptr<CTextureFile> image;  // the speaker picture, empty until loaded
    bool hasVoice = false;
    AnotherTalkRows rows;
};

class CAnotherTalkWnd : public CCtrlDialog {
public:
    static constexpr int32_t kLive = 1;
    static constexpr int32_t kReplay = 2;

    static CAnotherTalkWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnButtonIcon(int32_t type) override;

    // Shows a talk of the window's kind at once, or queues it.
    void QueueTalk(int32_t talkId);
    // Plays the clip of a log line (negative: the selected line).
    void PlayVoice(int32_t index);
    void PauseVoice();
    void PlayPrevious();
    void PlayNext();
    void PlayLast(bool scroll);
    void ReleaseImages();
    void RestoreImages();
    // Adds every remaining line of the current and the queued talks at once.
    void FlushAll();
    void SetExpanded(bool on);
    void Relayout();
    // Forgets the log, the queue and the current talk.
    void ClearLog();

    void SetKind(int32_t kind) { kind_ = kind; }
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t Kind() const { return kind_; }
    int32_t Mode() const { return mode_; }
    int32_t Rows() const { return rows_; }
    bool Expanded() const { return expanded_; }
    bool StyleOn() const { return styleOn_; }
    int32_t ScrollPos() const { return bar_.position; }
    int32_t Selected() const { return selected_; }
    int32_t CurrentTalk() const { return currentTalk_; }
    int32_t CurrentLine() const { return lineIndex_; }
    const std::vector<TalkLogEntry>& Log() const { return log_; }
    const std::deque<int32_t>& Pending() const { return pending_; }
    bool VoicePlaying() const;
    vanta::CButton& ExpandButton() { return expand_; }
    CCommandIcon& VoiceIcon(int32_t k) { return icons_[static_cast<size_t>(k)]; }
    vanta::CScrollBar& Bar() { return bar_; }
    // The picture area of a shown row (window coordinates).
    vanta::Rect ImageRect(int32_t row) const;

    // The stored place ("px" the left of the unfolded window).
    static WindowPlacement place;
    // Writes the place, the row count and the style (at closing and when the session ends).
    void WritePlace();

private:
    const AnotherTalk* FindTalk(int32_t talkId) const;
    void StartTalk(const AnotherTalk* talk);
    void AddLine();
    void NextLine();
    void NextTalk();
    void LoadImages();
    // A wheel turn over the open log scrolls it a row a notch.
    void ScrollByWheel();
    void StopVoice();
    void ScrollInto(int32_t target);
    void SetButtonImages();
    void ReadLayout();
    int32_t Pitch() const { return addy_; }

    std::vector<TalkLogEntry> log_;
    AnotherTalk current_;
    int32_t currentTalk_ = -1;
    int32_t lineIndex_ = 0;
    std::deque<int32_t> pending_;
    std::array<CCommandIcon, 5> icons_;
    vanta::CButton expand_;
    vanta::CScrollBar bar_;
    std::shared_ptr<PCMPlayer> player_;
    uint32_t lineStart_ = 0;
    uint32_t voiceEnd_ = 0;
    bool pause_ = false;
    int32_t rows_ = 1;
    bool styleOn_ = true;
    int32_t savedScroll_ = 0;
    int32_t selected_ = -1;
    bool expanded_ = true;
    bool flushing_ = false;
    int32_t mode_ = kLive;
    int32_t kind_ = 0;
    // Layout parts (window coordinates) and the pitches.
    vanta::Rect base_{}, imageL_{}, voiceL_{}, textL_{}, imageR_{}, voiceR_{}, textR_{}, name_{}, barPart_{},
        line_{}, expandPart_{};
    std::array<vanta::Rect, 5> iconParts_{};
    int32_t addy_ = 0, addy2_ = 0, cx2_ = 0;
};

// Creates the talk window when needed and sets its kind (0 another world,
// 1 story field).
void OpenAnotherTalkWnd(int32_t kind);
void CloseAnotherTalkWnd();
bool IsAnotherTalkWndOpen();
// Forgets the talk log (map change).
void ClearAnotherTalkLog();
// The slash commands of the voice icons, the close-all entry and the device
// hooks.
void RegisterAnotherTalkWindow();
