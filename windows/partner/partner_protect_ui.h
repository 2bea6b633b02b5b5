#pragma once
// What the partner-protect windows share: their layout boxes, statics and
// buttons made the same way, frames, pictures of the sprite table, texts,
// and the stage information (its lines, picture and drawing). Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

struct ItemMasterRecord;

namespace pp_ui {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0033;
constexpr uint32_t kBrown = 0xFF86411F;
constexpr uint32_t kDarkBrown = 0xFF5A280F;
constexpr int32_t kDifficultyImage = 3520;  // + difficulty 0..2
constexpr int32_t kStageInfoLines = 12;
constexpr int32_t kStageInfoLineStep = 16;

// A part's box of the layout (window coordinates), moved by dx, dy.
vanta::Rect PartRect(const char16_t* layout, const char16_t* part, int32_t dx = 0, int32_t dy = 0);
// A part's CODE value, or the fallback.
int32_t PartCode(const char16_t* layout, const char16_t* part, const char16_t* key, int32_t fallback = 0);
LayoutBox BaseBox(const char16_t* layout);
// Creates the window centred on the desktop with its layout's "BASE" size;
// an open window is activated instead. True when it was made now.
bool CreateCentred(CCtrlDialog& window, const char16_t* layout, const char* title, uint32_t style, int32_t id);

void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const vanta::Rect& r, uint32_t format, uint32_t colour,
                const std::u16string& text = u"", int32_t id = 0);
// A button with its images: normal, pressed, hover, then focus and disabled.
void MakeButton(vanta::CButton& b, vanta::CCtrlBase* owner, const vanta::Rect& r, int32_t id,
                std::initializer_list<int32_t> images);
void SetButtonImages(vanta::CButton& b, std::initializer_list<int32_t> images);
// A frame of the frame image set around a rectangle of the window.
void DrawFrame(vanta::CCtrlBase& owner, const vanta::Rect& r, int32_t set);
// A picture of the sprite table stretched into a rectangle of the window (at an
// opacity of 0 to 1).
void DrawSprite(vanta::CCtrlBase& owner, int32_t id, const vanta::Rect& r, float opacity = 1.0f);
bool SpriteSize(int32_t id, int32_t* width, int32_t* height);

// A tooltip region of the window (window coordinates) answered by its GetToolTip.
void AddTip(vanta::CCtrlBase* owner, const vanta::Rect& r, int32_t key);
void RemoveTip(vanta::CCtrlBase* owner, int32_t key);
// Puts a tooltip text into a request; false for an empty text.
bool AnswerTip(void* request, const std::u16string& text);

// An item record the item table holds (not its default row), or null.
const ItemMasterRecord* KnownItem(int32_t id);

std::u16string Text(const char* key);
// The text cut (from its end) to fit width pixels of font slot 1.
std::u16string CutTextToWidth(const std::u16string& text, int32_t width);
// One line of a cell: the text when it fits the width, else its longest
// beginning that fits followed by the three-point leader.
std::u16string CutLineWithLeader(const std::u16string& text, int32_t width);
std::u16string Number(int64_t value);
// "%d/%d".
std::u16string Fraction(int64_t a, int64_t b);

// The stage information of a stage entry: its stage number and difficulty,
// or -1 and -1 when the entry is unknown.
struct StageOfEntry {
    int32_t stageNumber = -1;
    int32_t difficulty = -1;
};
StageOfEntry FindStageOfEntry(int32_t entryId);

// The stage information as lines (cut at line feeds; an empty text gives none).
std::vector<std::u16string> SplitStageInfoLines(const std::u16string& text);
// Formats the stage information into the shared buffer and replaces the lines.
void BuildStageInfoLines(std::vector<std::u16string>& lines, int32_t stageNumber, int32_t difficulty);

// The stage picture "%d_pp.png" of archive 13, held per window.
class StagePicture {
public:
    // True when the picture of the stage is held (a stage without a table
    // row keeps the old picture: callers only load known stages).
    bool Load(int32_t stageNumber);
    // Device loss: the texture goes; Reload brings the same stage back.
    void Release();
    bool Reload();
    bool Loaded() const { return file_ != nullptr && file_->IsLoaded(); }
    CTextureFile* File() const { return file_.get(); }
    int32_t Stage() const { return stage_; }

private:
    std::unique_ptr<CTextureFile> file_;
    int32_t stage_ = -1;
};

// Draws the panel: difficulty picture, stage picture and up to twelve lines
// from the first line on (frame and text rectangles in window coordinates).
void DrawStageInfo(vanta::CCtrlBase& owner, const std::vector<std::u16string>& lines, const StagePicture& picture,
                   int32_t difficulty, int32_t firstLine, const vanta::Rect& frame, const vanta::Rect& text);

// Where the stage picture and the difficulty picture are drawn for a first
// line scrolled by c = first line x 16 - 2: the rows from the picture's top
// that are cut off and the height drawn (0: not drawn).
struct StagePictureCut {
    int32_t skipRows = 0;
    int32_t height = 0;
    int32_t topOffset = 0;
};
StagePictureCut CutStagePicture(int32_t firstLine, int32_t pictureHeight);

}  // namespace pp_ui
