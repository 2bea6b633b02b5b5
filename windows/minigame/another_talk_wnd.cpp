/*
 * Plays queued talks one line at a time into a scrolling log with portraits, wrapped coloured text
 * and voice clips. A talk enters through QueueTalk, AddLine appends its lines to log_, and Update
 * moves on when a line's duration has run out, with a short gap before the next pending talk. The
 * voice follows its own cursor, selected_, which may lag behind the newest line and which Update
 * steps on while the player is idle. Drawing, clicks, voice and the scroll bar share log_, where
 * bar_.position is the index of the top shown row. OnCreate resets kind_, so a caller has to
 * create the window first, then set the kind and lay it out again.
 */
#include "windows/minigame/another_talk_wnd.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "chara/chara_manager.h"
#include "core/archive/data_archive.h"
#include "core/fs/client_log.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "game/slash_commands.h"
#include "media/sound_se.h"
#include "media/voice_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/desktop_view.h"
#include "services/device_resource_hooks.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/task_roots.h"
#include "services/window_registry.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/texture_draw.h"
#include "windows/guide/talk_pages.h"
#include "windows/minigame/capture_talk_log.h"

using vanta::Rect;

WindowPlacement CAnotherTalkWnd::place{"AnotherTalkWin"};

namespace {

constexpr const char* kTalkSection = "AnotherTalkWin";
constexpr uint32_t kTalkStyle = 0x10C18000;
constexpr uint32_t kTalkButtonStyle = 0x30000000;
constexpr int32_t kTalkBarId = 16;
constexpr int32_t kTalkBarSkin = 97;
constexpr int32_t kTalkFont = 3;
constexpr int32_t kTalkFacePack = 15;
constexpr int32_t kTalkShortClips = 18;
constexpr int32_t kTalkLongClips = 19;
constexpr int32_t kTalkFirstLineSound = 2435;
constexpr float kTalkFirstLineVolume = 0.5f;
constexpr int32_t kTalkChatChannel = -15;
constexpr int32_t kTalkRowStep = 19;
constexpr int32_t kTalkCollapsedHeight = 16;
// Gap in milliseconds between NextTalk taking a pending talk and Update adding its first line.
constexpr uint32_t kTalkPauseMs = 500;
constexpr int32_t kTalkOptionCopyOff = 7;  // "AAATalk": 0 copies each line to the chat log
// Non-zero: each new line is scrolled to and played at once, even over a running voice.
constexpr int32_t kTalkOptionAlwaysNew = 9;
// Non-zero: a folded window opens to one row when a line arrives.
constexpr int32_t kTalkOptionAutoPop = 10;
// Wrap width counted in font cell heights: a height of 12 gives 18 * 12 = 216 pixels.
constexpr int32_t kTalkWidthCells = 18;
constexpr int32_t kTalkSeparator = 1078;
constexpr int32_t kTalkHover = 3819, kTalkHoverPlaying = 3820, kTalkVoice = 3821, kTalkVoicePlaying = 3822;
// The voice icons: back, pause, play, next, end, as the command table numbers them.
constexpr std::array<int32_t, 5> kTalkIconCommands = {103, 101, 100, 102, 104};
// Same order as kTalkIconCommands: OnCreate pairs rectangle and command by index, so both lists
// must change together.
constexpr std::array<const char16_t*, 5> kTalkIconParts = {u"ICON_BACK", u"ICON_PAUSE", u"ICON_PLAY", u"ICON_NEXT",
                                                           u"ICON_END"};

WindowParamId TalkLayout() { return WindowParamDoc::FindWindowId(u"UI_ANOTHERTALK_WND"); }

Rect TalkPart(const char16_t* part) {
    Rect r{};
    GetLayoutRect(&r, TalkLayout(), part);
    return r;
}

// The fallback covers a value that can't be read; a stored 0 comes back as 0.
int32_t TalkInt(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, TalkLayout(), path) ? value : fallback;
}

Rect TalkMoved(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool TalkOption(int32_t option) { return GetClientSettings().block.OptionValues[option] != 0; }

uint32_t TalkNow() { return platform::GetClock().Milliseconds(); }

// A line's fields by name: the talk table keeps them as numbered values.
int32_t TalkImage(const AnotherTalkLine& l) { return l.value1; }
int32_t TalkFace(const AnotherTalkLine& l) { return l.value2; }
// 1 puts the line's parts on the right, any other value on the left.
int32_t TalkSide(const AnotherTalkLine& l) { return l.value4; }
// The table counts in tenths of a second: 25 gives 2500 ms. A negative value counts as 0, so
// Update moves on almost at once.
uint32_t TalkDurationMs(const AnotherTalkLine& l) { return static_cast<uint32_t>(std::max(l.value6, 0)) * 100u; }
// The first line speaks for the whole talk; a talk without lines has priority 0.
int32_t TalkPriority(const AnotherTalk& t) { return t.lines.empty() ? 0 : t.lines.front().value7; }
int32_t TalkVoiceKind(const AnotherTalkLine& l) { return l.value8; }

// No player counts as idle, but a paused one doesn't, so a paused voice also holds back Update's
// step to the next line.
bool TalkPlayerIdle(const std::shared_ptr<PCMPlayer>& player) {
    if (!player) return true;
    const int32_t state = player->GetState();
    return state == PCMPlayer::kFinished || state == PCMPlayer::kIdle;
}

void DrawTalkSprite(int32_t sprite, const Rect& r) {
    vanta::ImageRecord img{};
    if (vanta::LookupUiSpriteImage(sprite, &img) == 0 || !img.texture) return;
    vanta::DrawImageStretched(img, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
}

// Keeps the sprite's own size: a sprite 20 wide in a rectangle from 10 to 50 starts at (10 + 50 -
// 20) / 2 = 20.
void DrawTalkSpriteCentred(int32_t sprite, const Rect& r) {
    vanta::ImageRecord img{};
    if (vanta::LookupUiSpriteImage(sprite, &img) == 0 || !img.texture) return;
    const int32_t x = (r.left + r.right - img.width) / 2;
    const int32_t y = (r.top + r.bottom - img.height) / 2;
    vanta::DrawImageStretched(img, x, y, x + img.width, y + img.height, 1.0f, 0xFFFFFFFF);
}

void DrawTalkTexture(const CTextureFile* texture, const Rect& r) {
    vanta::DrawTextureFileStretched(texture, r, 1.0f);
}

void DrawTalkFrame(vanta::CCtrlBase* owner, const Rect& r) {
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1))
        vanta::DrawFrameImages(owner, r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, *frames, 0xFFFFFFFF, false, 0);
}

// The picture frame's border and fill by the line's side.
std::pair<uint32_t, uint32_t> TalkFrameColours(int32_t side) {
    if (side == 0) return {0xFF0000FF, 0xFFC0C0FF};
    if (side == 1) return {0xFFFF0000, 0xFFFFC0C0};
    return {0xFFFFFFFF, 0xFFFFFFDF};
}

// Empty while there is no own character; FillAnotherTalkName then leaves the placeholder in the
// text.
std::u16string TalkOwnName() {
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    return own != nullptr ? own->GetName() : std::u16string();
}

int32_t TalkTextWidth(std::u16string_view text) {
    CdxTexFont* font = vanta::GetTexFont(kTalkFont);
    if (font == nullptr || text.empty()) return 0;
    // A string_view need not end in a null character, which the font call relies on, hence the
    // copy.
    const std::u16string copy(text);
    return static_cast<int32_t>(font->GetTextExtent(copy.c_str()).cx);
}

// The code units of the character at i (a surrogate pair is two).
size_t TalkCharUnits(std::u16string_view text, size_t i) {
    // The length is held at 1 or more so that the wrap loop moves forward whatever NextChar
    // reports.
    int32_t length = 1;
    const std::u16string copy(text.substr(i, 2));
    CdxTexFont::NextChar(copy.c_str(), &length);
    return static_cast<size_t>(std::max(length, 1));
}

}  // namespace

// Splits the text into rows and gives every code unit a colour. "$R" starts a new row, "$" with
// two characters that ParseTalkColourCode accepts changes the colour from there on, across rows
// too, and any other "$" is plain text. What doesn't fit into kAnotherTalkTextRows rows is
// dropped.
AnotherTalkRows WrapAnotherTalkText(std::u16string_view text, int32_t widthLimit,
                                    const std::function<int32_t(std::u16string_view)>& measure) {
    AnotherTalkRows rows;
    for (auto& row : rows.colours) row.fill(kAnotherTalkDefaultColour);
    int32_t row = 0;
    uint8_t colour = kAnotherTalkDefaultColour;
    size_t i = 0;
    while (i < text.size() && row < kAnotherTalkTextRows) {
        // Tested before the colour codes so that "$R" is always a break. Breaks add up: "a$R$Rb"
        // leaves an empty row between a and b.
        if (text[i] == u'$' && i + 1 < text.size() && text[i + 1] == u'R') {
            ++row;
            i += 2;
            continue;
        }
        if (text[i] == u'$' && i + 2 < text.size()) {
            if (const std::optional<uint8_t> code = ParseTalkColourCode(text[i + 1], text[i + 2])) {
                colour = *code;
                i += 3;
                continue;
            }
        }
        const size_t n = TalkCharUnits(text, i);
        std::u16string* line = &rows.text[static_cast<size_t>(row)];
        // The width is measured before the character is added, so a row may pass the limit by one
        // character: with a limit of 216, a row of 210 still takes a 12 pixel character and ends
        // at 222, and the next one wraps. The unit limit holds separately from the width.
        if (line->size() + n >= static_cast<size_t>(kAnotherTalkRowUnits) || measure(*line) >= widthLimit) {
            if (++row >= kAnotherTalkTextRows) break;
            line = &rows.text[static_cast<size_t>(row)];
        }
        // A character longer than a row (a long cluster) keeps what fits.
        for (size_t k = 0; k < n && i + k < text.size() && line->size() + 1 < kAnotherTalkRowUnits; ++k) {
            // Written before the push, while size() is still the index of the new unit; Draw
            // relies on text and colours sharing that index.
            rows.colours[static_cast<size_t>(row)][line->size()] = colour;
            line->push_back(text[i + k]);
        }
        i += n;
    }
    return rows;
}

std::u16string FillAnotherTalkName(std::u16string text, const std::u16string& name) {
    if (name.empty()) return text;
    static constexpr std::u16string_view kName = u"<name>";
    // The search goes on behind the inserted name, so a name that itself contains the placeholder
    // can't make the loop run forever.
    for (size_t at = text.find(kName); at != std::u16string::npos; at = text.find(kName, at + name.size()))
        text.replace(at, kName.size(), name);
    return text;
}

// A replay takes the long archive whatever the line's voice kind; live lines use the short one for
// kind 1 and the long one for kind 2, and other kinds return the clip as constructed. The file
// number counts from one: talk 12 with line index 0 gives "12_0001.VC".
AnotherTalkClip AnotherTalkClipOf(const AnotherTalkLine& line, int32_t lineIndex, bool replay) {
    AnotherTalkClip clip;
    const int32_t kind = TalkVoiceKind(line);
    if (replay) {
        clip.archive = kTalkLongClips;
    } else if (kind == 1) {
        clip.archive = kTalkShortClips;
    } else if (kind == 2) {
        clip.archive = kTalkLongClips;
    } else {
        return clip;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%d_%04d.VC", line.talkId, lineIndex + 1);
    clip.name = name;
    return clip;
}

CAnotherTalkWnd& CAnotherTalkWnd::Instance() {
    static CAnotherTalkWnd window;
    return window;
}

// Ids are looked up under the current kind_, also those that already wait in pending_, so changing
// the kind changes which table they refer to.
const AnotherTalk* CAnotherTalkWnd::FindTalk(int32_t talkId) const {
    if (kind_ == 1) return CStoryFieldTalkContainer::Instance().Find(talkId);
    return CAnotherTalkContainer::Instance().Find(talkId);
}

bool CAnotherTalkWnd::VoicePlaying() const { return player_ && player_->GetState() == PCMPlayer::kPlaying; }

// The rectangles describe the first row; further rows are the same ones moved down by addy_ each.
// addy2_ is the extra height of the icon strip. cx2_ is the folded width and defaults to the full
// width, in which case folding doesn't shift the window sideways.
void CAnotherTalkWnd::ReadLayout() {
    base_ = TalkPart(u"BASE");
    imageL_ = TalkPart(u"IMAGE_L");
    voiceL_ = TalkPart(u"VOICE_L");
    textL_ = TalkPart(u"TEXT_L");
    imageR_ = TalkPart(u"IMAGE_R");
    voiceR_ = TalkPart(u"VOICE_R");
    textR_ = TalkPart(u"TEXT_R");
    name_ = TalkPart(u"NAME");
    barPart_ = TalkPart(u"BAR");
    line_ = TalkPart(u"LINE");
    expandPart_ = TalkPart(u"BTN_EXP");
    for (size_t k = 0; k < iconParts_.size(); ++k) iconParts_[k] = TalkPart(kTalkIconParts[k]);
    addy_ = TalkInt(u"BASE/CODE[@KEY='addy']", 0);
    addy2_ = TalkInt(u"BASE/CODE[@KEY='addy2']", 0);
    cx2_ = TalkInt(u"BASE/CODE[@KEY='cx2']", base_.Width());
}

void CAnotherTalkWnd::SetButtonImages() {
    if (styleOn_) {
        expand_.SetImages(1109, 1112, 1110);
        expand_.SetFocusAndDisabledImages(1111, -1);
    } else {
        expand_.SetImages(1104, 1107, 1105);
        expand_.SetFocusAndDisabledImages(1106, -1);
    }
}

// Restores the row count and style and resets playback to live mode. log_ isn't cleared here, so
// lines from before a close are still there when the window opens again; ClearLog empties it.
int32_t CAnotherTalkWnd::OnCreate() {
    rows_ = std::clamp(ReadSettingInt(kTalkSection, "cy", 1), 0, kAnotherTalkMaxRows);
    styleOn_ = ReadSettingInt(kTalkSection, "Style", 1) != 0;
    ReadLayout();
    expand_.Create(kTalkButtonStyle, expandPart_, this, kAnotherTalkExpandId);
    SetButtonImages();
    for (size_t k = 0; k < icons_.size(); ++k) {
        icons_[k].Create(vanta::kStyleVisible, iconParts_[k], this, kAnotherTalkIconId);
        icons_[k].SetCommand(kTalkIconCommands[k]);
        icons_[k].ShowWindow(styleOn_ ? 1 : 0);
    }
    bar_.Create(vanta::kStyleVisible, barPart_, this, kTalkBarId);
    // rows_ is 0 while the window is folded, but the bar's page is kept at 1 or more.
    bar_.page = std::max(rows_, 1);
    bar_.SetImages(kTalkBarSkin);
    current_ = AnotherTalk{};
    currentTalk_ = -1;
    lineIndex_ = 0;
    pending_.clear();
    mode_ = kLive;
    pause_ = false;
    flushing_ = false;
    savedScroll_ = 0;
    selected_ = -1;
    voiceEnd_ = 0;
    // Has to be true before Relayout: with a stored row count of 0, SetExpanded shrinks and shifts
    // the window only when it was expanded before.
    expanded_ = true;
    kind_ = 0;
    Relayout();
    return CCtrlDialog::OnCreate();
}

// Recomputes size and child positions from rows_, styleOn_ and kind_, and so has to run after a
// change to any of them. With base_.bottom 80, addy_ 75 and three rows, bottom is 80 + 2 * 75 =
// 230, plus addy2_ when the icon strip shows.
void CAnotherTalkWnd::Relayout() {
    if (!IsCreated()) return;
    if (rows_ == 0) {
        SetExpanded(false);
        return;
    }
    // Comes first because it shows the expand button and all icons when it unfolds; the steps
    // below hide again what the style and kind don't allow.
    SetExpanded(true);
    int32_t bottom = base_.bottom + (rows_ - 1) * addy_;
    const bool icons = styleOn_ && kind_ == 0;
    if (icons) bottom += addy2_;
    for (size_t k = 0; k < icons_.size(); ++k) {
        if (icons) {
            const Rect& p = iconParts_[k];
            // The layout's top is a distance up from the lower edge here: with bottom 250,
            // base_.top 0 and a top of 18 the icon sits at y 232.
            icons_[k].SetWindowPos(0, p.left, bottom - p.top - base_.top, p.Width(), p.Height(), vanta::kNoZOrder);
        }
        icons_[k].ShowWindow(icons ? 1 : 0);
    }
    const Rect r = GetAlignedRect();
    SetWindowPos(0, r.left, r.top, base_.Width(), bottom - base_.top, vanta::kNoMove | vanta::kNoZOrder);
    // For kind 0 this takes off the strip height that was added to bottom, so the button stays at
    // the same height when the strip is switched on or off. Kind 1 hides the button.
    const int32_t expandY = bottom - expandPart_.top - (styleOn_ ? addy2_ : 0) - base_.top;
    expand_.SetWindowPos(0, expandPart_.left, expandY, expandPart_.Width(), expandPart_.Height(), vanta::kNoZOrder);
    expand_.ShowWindow(kind_ == 1 ? 0 : 1);
    bar_.page = rows_;
    bar_.SetWindowPos(0, barPart_.left, barPart_.top, barPart_.Width(),
                      barPart_.bottom + (rows_ - 1) * addy_ - barPart_.top, vanta::kNoZOrder);
    bar_.SetRange(0, static_cast<int32_t>(log_.size()));
}

// Folds or unfolds while keeping the right edge in place. With a full width of 300, cx2_ 120 and
// left 500, folding moves left to 680, so the edge stays at 800. Unfolding only moves the window
// back; its size comes from Relayout.
void CAnotherTalkWnd::SetExpanded(bool on) {
    if (IsCreated()) {
        const Rect r = GetAlignedRect();
        const int32_t shift = base_.Width() - cx2_;
        if (on && !expanded_) {
            bar_.ShowWindow(1);
            bar_.SetRange(0, static_cast<int32_t>(log_.size()));
            bar_.SetPos(selected_ >= 0 ? selected_ - rows_ + 1 : savedScroll_ - rows_);
            expand_.ShowWindow(1);
            for (CCommandIcon& icon : icons_) icon.ShowWindow(1);
            SetWindowPos(0, r.left - shift, r.top, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
        } else if (!on) {
            // Taken before the bar is emptied, and only on the first fold, since a second call
            // would store the emptied bar's position. While folded, AddLine judges the scroll
            // place by this value.
            if (expanded_) savedScroll_ = bar_.position;
            bar_.ShowWindow(0);
            bar_.SetRange(0, 0);
            expand_.ShowWindow(0);
            for (CCommandIcon& icon : icons_) icon.ShowWindow(0);
            if (expanded_)
                SetWindowPos(0, r.left + shift, r.top, cx2_, kTalkCollapsedHeight, vanta::kNoZOrder);
        }
        // The close icon belongs to replay mode only, and the disabled bit is carried over. The
        // comparison leaves out the visible bit, so a hidden window isn't restyled for that
        // difference alone, and the current bit is passed on unchanged.
        const uint32_t wanted = kTalkStyle | (mode_ == kReplay ? vanta::kStyleCloseIcon : 0u) | (style & vanta::kStyleDisabled);
        if ((style & ~vanta::kStyleVisible) != (wanted & ~vanta::kStyleVisible)) SetStyle(wanted | (style & vanta::kStyleVisible), 1);
    }
    expanded_ = on;
}

void CAnotherTalkWnd::StartTalk(const AnotherTalk* talk) {
    // current_ is a copy, so the running talk doesn't depend on the table entry afterwards.
    current_ = *talk;
    currentTalk_ = talk->talkId;
    lineIndex_ = 0;
    AddLine();
}

void CAnotherTalkWnd::StopVoice() {
    if (player_) player_->Stop();
    player_.reset();
}

// Unknown and empty talks are logged and dropped. Replay plays strictly in order and ignores
// priorities. Live talks are added to the heard list, then start at once, interrupt or wait. With
// priority 5 running and 2 and 4 waiting, a new talk of 4 removes the 2 and goes behind the
// waiting 4.
void CAnotherTalkWnd::QueueTalk(int32_t talkId) {
    const AnotherTalk* talk = FindTalk(talkId);
    if (talk == nullptr || talk->lines.empty()) {
        WriteClientLogF(1, 0, "not found talk %d", talkId);
        return;
    }
    if (mode_ == kReplay) {
        if (currentTalk_ >= 0) {
            pending_.push_back(talkId);
        } else {
            StartTalk(talk);
        }
        return;
    }
    HeardTalkList().push_back(talkId);
    if (currentTalk_ < 0) {
        StartTalk(talk);
        return;
    }
    const int32_t priority = TalkPriority(*talk);
    // Only a strictly higher priority interrupts; an equal one waits. The rest of the running talk
    // and everything pending are given up.
    if (TalkPriority(current_) < priority) {
        StopVoice();
        pending_.clear();
        // StartTalk adds the first line itself. If the gap were still marked as running, Update
        // would add the second line when it ended.
        pause_ = false;
        StartTalk(talk);
        return;
    }
    std::erase_if(pending_, [this, priority](int32_t id) {
        const AnotherTalk* queued = FindTalk(id);
        return queued != nullptr && TalkPriority(*queued) < priority;
    });
    pending_.push_back(talkId);
}

// Appends the current line of the running talk to log_ and decides whether the view and the voice
// follow it. While FlushAll runs it stops after the chat copy, with no image, sound, voice or
// scrolling.
void CAnotherTalkWnd::AddLine() {
    if (currentTalk_ < 0 || lineIndex_ < 0 || lineIndex_ >= static_cast<int32_t>(current_.lines.size())) return;
    const int32_t before = static_cast<int32_t>(log_.size());
    // Has to be worked out before the line is added. With ten lines, three rows and position 7 the
    // view stands at the end, so it moves on to 11 - 3 = 8; a reader who has scrolled up isn't
    // pulled down.
    bool atEnd = expanded_ ? bar_.position == before - rows_ : savedScroll_ == before - rows_;
    TalkLogEntry entry;
    entry.lineIndex = lineIndex_;
    entry.line = current_.lines[static_cast<size_t>(lineIndex_)];
    if (kind_ == 0) {
        const AnotherTalkClip clip = AnotherTalkClipOf(entry.line, lineIndex_, mode_ == kReplay);
        // The archive is asked once, here; Draw, OnMouse and PlayVoice rely on the stored flag.
        entry.hasVoice = clip.archive != 0 && FindArchiveRecord(GetArchive(clip.archive), clip.name.c_str()) > 0;
    }
    const std::u16string text = FillAnotherTalkName(entry.line.text, TalkOwnName());
    CdxTexFont* font = vanta::GetTexFont(kTalkFont);
    const int32_t limit = kTalkWidthCells * (font != nullptr ? font->GetCellSize().cy : 12);
    // Wrapped once on arrival, so Draw doesn't measure for line breaks and a later name change
    // leaves old lines as they are.
    entry.rows = WrapAnotherTalkText(text, limit, TalkTextWidth);
    log_.push_back(std::move(entry));
    if (!flushing_) {
        LoadImages();
        lineStart_ = TalkNow();
        if (lineIndex_ == 0) {
            if (CCtrl_SndSE* sounds = GetUiSoundControl())
                sounds->CreateAndPlay(kTalkFirstLineSound, 0, kTalkFirstLineVolume, 0.0f);
        }
    }
    if (!TalkOption(kTalkOptionCopyOff) && mode_ == kLive) {
        std::u16string joined;
        // The chat gets the wrapped rows joined together, which have already lost their "$" codes
        // and any text that didn't fit.
        for (const std::u16string& row : log_.back().rows.text) joined += row;
        std::erase(joined, u'\n');
        AppendChatLogLine(kTalkChatChannel, log_.back().line.label.c_str(), joined.c_str());
    }
    if (flushing_) return;
    if (TalkOption(kTalkOptionAutoPop) && rows_ == 0) {
        rows_ = 1;
        Relayout();
        // A window that was folded until now has no reading place to keep, so it shows the new
        // line.
        atEnd = true;
    }
    const int32_t n = static_cast<int32_t>(log_.size());
    const bool alwaysNew = TalkOption(kTalkOptionAlwaysNew);
    // The new line plays at once if nothing was selected yet, or if the voice had reached the
    // previous line and is idle: with five lines, a finished voice at index 3 lets index 4 start.
    // Otherwise Update gets there line by line.
    if (selected_ < 0 || (selected_ >= n - 2 && TalkPlayerIdle(player_))) {
        PlayLast(alwaysNew);
    } else if (alwaysNew) {
        PlayLast(true);
        atEnd = true;
    }
    bar_.SetRange(0, n);
    int32_t position = bar_.position;
    if (atEnd || alwaysNew) {
        position = n - rows_;
        bar_.SetPos(position);
    }
    if (!expanded_) {
        // The steps above have filled the bar; a folded window keeps the place here and empties
        // the bar again.
        if (atEnd) savedScroll_ = position;
        bar_.SetRange(0, 0);
        bar_.ShowWindow(0);
    }
}

void CAnotherTalkWnd::NextLine() {
    if (currentTalk_ >= 0 && lineIndex_ + 1 < static_cast<int32_t>(current_.lines.size())) {
        ++lineIndex_;
        AddLine();
        return;
    }
    NextTalk();
}

void CAnotherTalkWnd::NextTalk() {
    lineIndex_ = -1;
    currentTalk_ = -1;
    current_ = AnotherTalk{};
    if (pending_.empty()) return;
    const AnotherTalk* talk = FindTalk(pending_.front());
    if (talk == nullptr) return;
    current_ = *talk;
    currentTalk_ = talk->talkId;
    pending_.pop_front();
    // currentTalk_ is already set during the gap, so a talk queued now is weighed against this one
    // instead of starting beside it.
    pause_ = true;
    lineStart_ = TalkNow();
}

// Runs two independent steps: the text moves on by line duration, and the voice moves on when its
// player is idle. Long clips therefore don't delay the text.
int32_t CAnotherTalkWnd::Update() {
    const uint32_t now = TalkNow();
    if (!pause_) {
        if (currentTalk_ >= 0 && lineIndex_ >= 0 && lineIndex_ < static_cast<int32_t>(current_.lines.size()) &&
            now - lineStart_ > TalkDurationMs(current_.lines[static_cast<size_t>(lineIndex_)])) {
            NextLine();
        }
    } else if (ScreenshotMode == 0 && now - lineStart_ > kTalkPauseMs) {
        // The gap is over and the waiting talk gets its first line. A non-zero ScreenshotMode
        // holds the gap open until it is 0 again.
        pause_ = false;
        Activate();
        NextLine();
    }
    const int32_t last = static_cast<int32_t>(log_.size()) - 1;
    if (TalkPlayerIdle(player_) && selected_ < last) {
        // A line that got no player is held for its own duration, counted from voiceEnd_, so lines
        // without voice aren't skipped through in one go. After a finished clip the next line
        // follows directly.
        const bool waiting = !player_ && selected_ >= 0 &&
                             now - voiceEnd_ < TalkDurationMs(log_[static_cast<size_t>(selected_)].line);
        if (!waiting) {
            PlayVoice(selected_ + 1);
            // Scrolls by one when the voice steps just below the last shown row: position 2 with
            // page 3 shows 2 to 4, so selecting 5 moves the position to 3.
            if (selected_ == bar_.position + bar_.page) bar_.SetPos(bar_.position + 1);
        }
    }
    ScrollByWheel();
    return CCtrlDialog::Update();
}

void CAnotherTalkWnd::ScrollByWheel() {
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel == 0 || !IsVisible() || !expanded_ || GetActiveWindow() != this) return;
    platform::Point cursor{};
    GetMousePos(&cursor);
    const vanta::Rect abs = GetAbsRect();
    if (cursor.x < abs.left || cursor.x >= abs.right || cursor.y < abs.top || cursor.y >= abs.bottom) return;
    // One wheel notch is 120, and turning it up lowers the position: a delta of -240 moves two
    // lines down. Deltas below a full notch are cut to 0.
    bar_.SetPos(bar_.position - wheel / 120);
    savedScroll_ = bar_.position;
}

// Selects a line and plays its clip; a negative index means the selected line. For that same line
// a paused clip resumes, a running one is left alone and a finished one starts again. Choosing
// another line stops the old clip first.
void CAnotherTalkWnd::PlayVoice(int32_t index) {
    if (index < 0) index = selected_;
    if (index < 0 || index >= static_cast<int32_t>(log_.size())) return;
    if (index == selected_ && player_) {
        const int32_t state = player_->GetState();
        if (state == PCMPlayer::kPaused) {
            player_->TogglePause();
            return;
        }
        if (state != PCMPlayer::kFinished && state != PCMPlayer::kIdle) return;
    }
    StopVoice();
    selected_ = index;
    const TalkLogEntry& entry = log_[static_cast<size_t>(index)];
    if (kind_ == 0 && entry.hasVoice) {
        const AnotherTalkClip clip = AnotherTalkClipOf(entry.line, entry.lineIndex, mode_ == kReplay);
        CVoiceManager& voices = GetVoiceManager();
        const int32_t handle = voices.PlayFromArchive(clip.archive, clip.name.c_str(), -1, 1);
        if (handle > 0) player_ = voices.FindPlayer(handle);
    }
    // Starts the hold time that Update applies to lines without a player; this also covers a clip
    // that failed to start.
    if (!player_) voiceEnd_ = TalkNow();
}

// Only pauses, as a paused voice is no longer playing; PlayVoice on the same line resumes it.
void CAnotherTalkWnd::PauseVoice() {
    if (VoicePlaying()) player_->TogglePause();
}

// Scrolls no further than needed: with three rows at position 2, target 7 gives 5, and a target
// already in view changes nothing.
void CAnotherTalkWnd::ScrollInto(int32_t target) {
    if (target < bar_.position) {
        bar_.SetPos(target);
    } else if (target >= bar_.position + rows_) {
        bar_.SetPos(target - rows_ + 1);
    }
}

void CAnotherTalkWnd::PlayPrevious() {
    // At the first line the target stays 0, so that line is resumed or played again.
    const int32_t target = std::max(selected_ - 1, 0);
    ScrollInto(target);
    PlayVoice(target);
}

void CAnotherTalkWnd::PlayNext() {
    const int32_t last = static_cast<int32_t>(log_.size()) - 1;
    // Also ends the call on an empty log, where both values are -1.
    if (selected_ == last) return;
    const int32_t target = std::min(selected_ + 1, last);
    ScrollInto(target);
    PlayVoice(target);
}

void CAnotherTalkWnd::PlayLast(bool scroll) {
    const int32_t n = static_cast<int32_t>(log_.size());
    if (scroll) bar_.SetPos(n - rows_);
    PlayVoice(n - 1);
}

// Fills in the pictures that are missing, so it can be called again after new lines or a release.
// Lines with the same picture share one texture within a call, and a failed load is remembered as
// null for that call only. Image 12 with face 3 is "0012_03.png".
void CAnotherTalkWnd::LoadImages() {
    std::map<std::string, std::shared_ptr<CTextureFile>> loaded;
    for (TalkLogEntry& entry : log_) {
        if (entry.image || entry.line.talkId <= 0) continue;
        char name[32];
        std::snprintf(name, sizeof name, "%04d_%02d.png", TalkImage(entry.line), TalkFace(entry.line));
        auto found = loaded.find(name);
        if (found == loaded.end()) {
            auto texture = std::make_shared<CTextureFile>();
            if (!texture->OpenFromPack(kTalkFacePack, name)) texture.reset();
            found = loaded.emplace(name, std::move(texture)).first;
        }
        entry.image = found->second;
    }
}

void CAnotherTalkWnd::ReleaseImages() {
    // The entries themselves stay, so LoadImages can rebuild each picture from its line.
    for (TalkLogEntry& entry : log_) entry.image.reset();
}

void CAnotherTalkWnd::RestoreImages() { LoadImages(); }

// Writes out the running talk and all that is pending without waiting for durations or gaps.
void CAnotherTalkWnd::FlushAll() {
    flushing_ = true;
    while (currentTalk_ >= 0) NextLine();
    pause_ = false;
    // AddLine skips loading during the flush, so one call here shares textures across all the new
    // lines.
    LoadImages();
    bar_.SetRange(0, static_cast<int32_t>(log_.size()));
    flushing_ = false;
}

void CAnotherTalkWnd::ClearLog() {
    StopVoice();
    log_.clear();
    pending_.clear();
    current_ = AnotherTalk{};
    currentTalk_ = -1;
    lineIndex_ = 0;
    pause_ = false;
    selected_ = -1;
    savedScroll_ = 0;
    bar_.SetRange(0, 0);
}

// In window coordinates, as OnMouse needs them. A row without a line gives an empty rectangle,
// which no point can hit.
Rect CAnotherTalkWnd::ImageRect(int32_t row) const {
    const int32_t index = bar_.position + row;
    if (row < 0 || row >= rows_ || index < 0 || index >= static_cast<int32_t>(log_.size())) return Rect{};
    const bool right = TalkSide(log_[static_cast<size_t>(index)].line) == 1;
    return TalkMoved(right ? imageR_ : imageL_, 0, row * addy_);
}

int32_t CAnotherTalkWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN && expanded_) {
        for (int32_t r = 0; r < rows_; ++r) {
            const int32_t index = bar_.position + r;
            if (index >= static_cast<int32_t>(log_.size())) break;
            if (!log_[static_cast<size_t>(index)].hasVoice) continue;
            const Rect area = ImageRect(r);
            if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) continue;
            // A click on the picture of the playing line pauses it; on any other voiced line, or
            // on the same one when paused or finished, it goes through PlayVoice.
            if (index == selected_ && VoicePlaying()) {
                PauseVoice();
            } else {
                PlayVoice(index);
            }
            return 1;
        }
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CAnotherTalkWnd::OnCommand(int32_t id) {
    if (id == kAnotherTalkExpandId) {
        styleOn_ = !styleOn_;
        SetButtonImages();
        Relayout();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CAnotherTalkWnd::OnButtonIcon(int32_t type) {
    if (type == kAnotherTalkRowsIcon) {
        const int32_t old = rows_;
        // Each press takes one row away; from 0, the folded form, it returns to
        // kAnotherTalkMaxRows.
        rows_ = old - 1 < 0 ? kAnotherTalkMaxRows : old - 1;
        bar_.page = std::max(rows_, 1);
        // Moves the top line so that the bottom line stays: three rows at position 5 show 5 to 7,
        // and two rows at position 6 still end at 7.
        bar_.SetPos(std::max(0, bar_.position + old - rows_));
        Relayout();
        return 1;
    }
    if (type == vanta::kIconTypeClose && mode_ == kReplay) {
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

void CAnotherTalkWnd::WritePlace() {
    const Rect r = GetAlignedRect();
    int32_t x = r.left;
    // A folded window stands further right, so the stored x is turned back into that of the full
    // width: left 680 with cx2_ 120 and width 300 gives 500. Without this the window would creep
    // right with each folded close and reopen.
    if (rows_ == 0 && !expanded_) x = r.left + cx2_ + base_.left - base_.right;
    place.Remember(x, r.top);
    WriteSettingInt(kTalkSection, "cy", rows_);
    WriteSettingInt(kTalkSection, "Style", styleOn_ ? 1 : 0);
}

void CAnotherTalkWnd::OnClose() {
    StopVoice();
    // Reads the window's rectangle and fold state, so it comes before the base class closes the
    // window.
    WritePlace();
    ReleaseImages();
    CCtrlDialog::OnClose();
}

void CAnotherTalkWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated() || !expanded_) return;
    const Rect abs = GetAbsRect();
    const InputSnapshot& input = GetInputSnapshot();
    CdxTexFont* font = vanta::GetTexFont(kTalkFont);
    const int32_t n = static_cast<int32_t>(log_.size());
    for (int32_t r = 0; r < rows_; ++r) {
        const int32_t index = bar_.position + r;
        if (index < 0 || index >= n) break;
        const TalkLogEntry& entry = log_[static_cast<size_t>(index)];
        const int32_t dy = r * addy_;
        const bool right = TalkSide(entry.line) == 1;
        const Rect image = TalkMoved(right ? imageR_ : imageL_, abs.left, abs.top + dy);
        const Rect voice = TalkMoved(right ? voiceR_ : voiceL_, abs.left, abs.top + dy);
        const Rect text = TalkMoved(right ? textR_ : textL_, abs.left, abs.top + dy);
        const Rect name = TalkMoved(name_, abs.left, abs.top + dy);
        const bool playingThis = index == selected_ && VoicePlaying();
        // A line whose picture didn't load gets neither the coloured frame nor the voice icon,
        // though a click on the area still works.
        if (entry.image && entry.image->IsLoaded()) {
            const auto [border, fill] = TalkFrameColours(TalkSide(entry.line));
            // The larger rectangle goes first; the fill then covers all but a border of three
            // pixels.
            vanta::FillRect(Rect{image.left - 3, image.top - 3, image.right + 3, image.bottom + 3}, 1.0f, border);
            vanta::FillRect(image, 1.0f, fill);
            DrawTalkTexture(entry.image.get(), image);
            if (entry.hasVoice) {
                const bool over = input.mousePos.x >= image.left && input.mousePos.x < image.right &&
                                  input.mousePos.y >= image.top && input.mousePos.y < image.bottom;
                if (over) DrawTalkSpriteCentred(playingThis ? kTalkHoverPlaying : kTalkHover, image);
                DrawTalkSprite(playingThis ? kTalkVoicePlaying : kTalkVoice, voice);
            }
        }
        DrawTalkFrame(this, name);
        DrawTalkFrame(this, text);
        if (font != nullptr) {
            font->DrawText(static_cast<float>(name.left), static_cast<float>(name.top), 1.0f,
                           GetTextColor(kAnotherTalkDefaultColour), entry.line.label.c_str(), 0);
            for (size_t k = 0; k < entry.rows.text.size(); ++k) {
                const std::u16string& row = entry.rows.text[k];
                const auto& colours = entry.rows.colours[k];
                const float y = static_cast<float>(text.top + static_cast<int32_t>(k) * kTalkRowStep);
                size_t start = 0;
                while (start < row.size()) {
                    // Each row is drawn in runs of equal colour. For "abcde" with colours 1, 1, 2,
                    // 2, 2 the runs are "ab" and "cde", and the second starts at the width of
                    // "ab".
                    size_t end = start + 1;
                    while (end < row.size() && colours[end] == colours[start]) ++end;
                    const std::u16string before = row.substr(0, start);
                    const std::u16string run = row.substr(start, end - start);
                    const int32_t x = text.left + (start > 0 ? font->GetTextExtent(before.c_str()).cx : 0);
                    const uint32_t flags = colours[start] == kTalkWhiteColour ? vanta::kTextShadow : 0;
                    font->DrawText(static_cast<float>(x), y, 1.0f, GetTextColor(colours[start]), run.c_str(), flags);
                    start = end;
                }
            }
        }
        if (r > 0) {
            const Rect sep = TalkMoved(line_, abs.left, abs.top + (r - 1) * addy_);
            // Ends 20 pixels earlier when there are more lines than rows, which leaves room at the
            // right for the scroll bar.
            DrawTalkSprite(kTalkSeparator, Rect{sep.left, sep.top, sep.right - (n > rows_ ? 20 : 0), sep.bottom});
        }
    }
    // The line between the last row and the icon strip, under the same condition by which Relayout
    // adds the strip.
    if (styleOn_ && kind_ == 0) DrawTalkSprite(kTalkSeparator, TalkMoved(line_, abs.left, abs.top + (rows_ - 1) * addy_));
}

// Creates the window if needed and then applies the kind; a window that is already open keeps its
// place and log.
void OpenAnotherTalkWnd(int32_t kind) {
    CAnotherTalkWnd& window = CAnotherTalkWnd::Instance();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    WindowPlacement& place = CAnotherTalkWnd::place;
    place.Read(WindowPlacement::kUnread, WindowPlacement::kUnread);
    if (!window.IsCreated()) {
        const LayoutBox base = GetLayoutBox(TalkLayout(), u"BASE");
        const bool stored = !place.Unread() || place.y != WindowPlacement::kUnread;
        const vanta::Point at = stored ? ClampPlaceToArea(place.x, place.y, base.cx, base.cy, desktop->rect)
                                       : vanta::Point{0, 0};
        const int32_t x = at.x;
        const int32_t y = at.y;
        // A talk arriving must not take the keyboard from what the player types.
        vanta::SuspendAutoFocus();
        const int32_t created = window.Create(LookupTextF("GAME_ANOTHERTALK_WND").c_str(), kTalkStyle,
                                              Rect{x, y, x + base.cx, y + base.cy}, desktop, kAnotherTalkWndId);
        vanta::ResumeAutoFocus();
        if (created == 0) return;
        if (!stored) {
            const Rect r = window.GetAlignedRect();
            // Placed after creation because the real size is known only once OnCreate has laid the
            // window out. A quarter of the free height goes above it: (1080 - 280) / 4 = 200.
            window.SetWindowPos(0, (desktop->Width() - r.Width()) / 2, (desktop->Height() - r.Height()) / 4, 0, 0,
                                platform::SWP_NOSIZE | platform::SWP_NOZORDER);
        }
        place.Track(&window, [] { CAnotherTalkWnd::Instance().WritePlace(); });
    }
    // OnCreate sets kind_ to 0, so the kind can only be set after Create, and Relayout must follow
    // to show or hide the icons.
    window.SetKind(kind);
    window.Relayout();
}

void CloseAnotherTalkWnd() {
    CAnotherTalkWnd& window = CAnotherTalkWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsAnotherTalkWndOpen() { return CAnotherTalkWnd::Instance().IsCreated(); }

void ClearAnotherTalkLog() { CAnotherTalkWnd::Instance().ClearLog(); }

namespace {

// The voice commands do nothing while the window is closed, though log_ may still hold lines.
void OnTalkWindow(void (*action)(CAnotherTalkWnd&)) {
    if (IsAnotherTalkWndOpen()) action(CAnotherTalkWnd::Instance());
}

}  // namespace

void RegisterAnotherTalkWindow() {
    RegisterSlashCommand(u"/vc_back", [] { OnTalkWindow([](CAnotherTalkWnd& w) { w.PlayPrevious(); }); });
    RegisterSlashCommand(u"/vc_stop", [] { OnTalkWindow([](CAnotherTalkWnd& w) { w.PauseVoice(); }); });
    // -1 stands for the selected line, so this also resumes a paused voice.
    RegisterSlashCommand(u"/vc_play", [] { OnTalkWindow([](CAnotherTalkWnd& w) { w.PlayVoice(-1); }); });
    RegisterSlashCommand(u"/vc_next", [] { OnTalkWindow([](CAnotherTalkWnd& w) { w.PlayNext(); }); });
    RegisterSlashCommand(u"/vc_end", [] { OnTalkWindow([](CAnotherTalkWnd& w) { w.PlayLast(true); }); });
    GameWindowEntry entry;
    entry.name = "AnotherTalkWnd";
    entry.close = CloseAnotherTalkWnd;
    entry.isOpen = IsAnotherTalkWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 102;
    RegisterGameWindow(std::move(entry));
    DeviceResourceHooks hooks;
    // Both hooks work on the single window object whether or not it is open, since log_ outlives a
    // close.
    hooks.invalidate = [] { CAnotherTalkWnd::Instance().ReleaseImages(); };
    hooks.restore = [] { CAnotherTalkWnd::Instance().RestoreImages(); };
    SetDeviceResourceHooks(DeviceResourceOwner::kAnotherTalkWnd, std::move(hooks));
}
