/*
 * Turns layout parts, text keys and sprite ids into the controls, frames, tooltips and pictures of
 * the partner-protect windows. Layout lookups give rectangles in window coordinates, and the
 * drawing helpers add the owner's absolute corner just before they draw. The stage information
 * travels from an entry id to a stage number and difficulty, then through a formatted text cut
 * into lines, and ends in DrawStageInfo. There one first-line index scrolls the text and both
 * pictures together.
 */
#include "windows/partner/partner_protect_ui.h"

#include <algorithm>
#include <cstdio>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/partner_tables.h"
#include "engine3d/image_draw.h"
#include "game/partner_protect.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/appearance/appearance_texts.h"

using vanta::Rect;

namespace pp_ui {
namespace {

constexpr int32_t kStagePictureArchive = 13;
constexpr int32_t kStagePictureWidth = 146;
constexpr int32_t kStagePictureHeight = 120;
// Measured from the frame's right edge to the picture's left: 151 - 146 leaves 5 pixels free on
// the right.
constexpr int32_t kStagePictureInset = 151;
// With the 2 added in DrawStageInfo the difficulty picture ends 154 pixels from the frame's right
// edge, 3 pixels before the stage picture begins at 151.
constexpr int32_t kDifficultyInset = 156;
constexpr float kDifficultyFactor = 0.9f;

// Part BASE and key W give BASE/CODE[@KEY='W']. The key is pasted in as it is, so it must not hold
// an apostrophe.
std::u16string PartPath(const char16_t* part, const char16_t* key) {
    return std::u16string(part) + u"/CODE[@KEY='" + key + u"']";
}

}  // namespace

// dx and dy move both corners, so the size stays the layout's: a 30 x 40 box at 10, 20 with dx 5
// gives 15, 20, 45, 60.
Rect PartRect(const char16_t* layout, const char16_t* part, int32_t dx, int32_t dy) {
    const LayoutBox b = GetLayoutBox(WindowParamDoc::FindWindowId(layout), part);
    return Rect{b.px + dx, b.py + dy, b.px + dx + b.cx, b.py + dy + b.cy};
}

// The fallback stands in only when the lookup fails; a stored 0 comes back as 0.
int32_t PartCode(const char16_t* layout, const char16_t* part, const char16_t* key, int32_t fallback) {
    int32_t value = 0;
    const std::u16string path = PartPath(part, key);
    return GetWindowParamInt(&value, WindowParamDoc::FindWindowId(layout), path.c_str()) ? value : fallback;
}

LayoutBox BaseBox(const char16_t* layout) { return GetLayoutBox(WindowParamDoc::FindWindowId(layout), u"BASE"); }

// False has three causes: the window was already open, there is no desktop, or Create failed. A
// caller therefore fills in child controls only on true, or an open window would get them twice.
bool CreateCentred(CCtrlDialog& window, const char16_t* layout, const char* title, uint32_t style, int32_t id) {
    if (window.IsCreated()) {
        window.Activate();
        return false;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    const LayoutBox base = BaseBox(layout);
    if (!window.Create(Text(title).c_str(), style, Rect{0, 0, base.cx, base.cy}, desktop, id)) return false;
    window.CenterWindow();
    return true;
}

void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, uint32_t format, uint32_t colour,
                const std::u16string& text, int32_t id) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, owner, id);
    // CutTextToWidth measures with the same font slot, so a text cut there to the static's width
    // fits it.
    s.SetFont(vanta::GetTexFont(1));
    s.textFormat = format;
    s.textColour = colour;
}

void MakeButton(vanta::CButton& b, vanta::CCtrlBase* owner, const Rect& r, int32_t id,
                std::initializer_list<int32_t> images) {
    CreateImageButton(b, vanta::kStyleVisible | vanta::kStyleTabStop, r, owner, id, images);
}

// Works by list length: fewer than three images change nothing, three or four set the first three
// states, and five or more also set focus and disabled.
void SetButtonImages(vanta::CButton& b, std::initializer_list<int32_t> images) {
    const int32_t* i = images.begin();
    if (images.size() >= 3) b.SetImages(i[0], i[1], i[2]);
    if (images.size() >= 5) b.SetFocusAndDisabledImages(i[3], i[4]);
}

void DrawFrame(vanta::CCtrlBase& owner, const Rect& r, int32_t set) {
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(set);
    if (frames == nullptr) return;
    const Rect abs = owner.GetAbsRect();
    vanta::DrawFrameImages(&owner, abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom,
                           *frames, 0xFFFFFFFF, false, 0);
}

void DrawSprite(vanta::CCtrlBase& owner, int32_t id, const Rect& r, float opacity) {
    vanta::ImageRecord image;
    if (!vanta::LookupUiSpriteImage(id, &image)) return;
    const Rect abs = owner.GetAbsRect();
    vanta::DrawImageStretched(image, abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom, opacity,
                              0xFFFFFFFF);
}

// On false the two outputs are left untouched, so the caller must test the result or preset them.
bool SpriteSize(int32_t id, int32_t* width, int32_t* height) {
    vanta::ImageRecord image;
    if (!vanta::LookupUiSpriteImage(id, &image)) return false;
    *width = image.width;
    *height = image.height;
    return true;
}

// The key has to be the one later given to RemoveTip, which finds the region by owner and key.
// Without a desktop or tooltip control both do nothing.
void AddTip(vanta::CCtrlBase* owner, const Rect& r, int32_t key) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->AddTool(owner, nullptr, &r, key);
}

void RemoveTip(vanta::CCtrlBase* owner, int32_t key) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->DelTool(owner, key);
}

bool AnswerTip(void* request, const std::u16string& text) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (r == nullptr || text.empty()) return false;
    // The request takes a bare pointer, so the text must outlive this call. The next answer on the
    // same thread overwrites it.
    thread_local std::u16string tip;
    tip = text.substr(0, 1023);
    r->text = tip.c_str();
    return true;
}

// The default row is told apart by its address, not by its contents.
const ItemMasterRecord* KnownItem(int32_t id) {
    const ItemMasterRecord* item = CItemContainer::Instance().Find(id);
    return item != nullptr && item != &CItemContainer::DefaultRecord() ? item : nullptr;
}

// Drops one unit from the end and measures again until the rest fits. A negative width ends in an
// empty text; without a font the text comes back uncut.
std::u16string CutTextToWidth(const std::u16string& text, int32_t width) {
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return text;
    std::u16string cut = text;
    while (!cut.empty() && font->GetTextExtent(cut.c_str()).cx > width) cut.pop_back();
    return cut;
}

std::u16string CutLineWithLeader(const std::u16string& text, int32_t width) {
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr || font->GetTextExtent(text.c_str()).cx <= width) return text;
    const std::u16string leader = LookupTextF("%s", "FONT_3POINT_LEADER");
    // The leader's width is set aside first: a 100 pixel cell with a 9 pixel leader leaves 91 for
    // the text. In a cell narrower than the leader only the leader remains.
    return CutTextToWidth(text, width - font->GetTextExtent(leader.c_str()).cx) + leader;
}

std::u16string Text(const char* key) { return LookupTextF("%s", key); }

std::u16string Number(int64_t value) { return FillTextArguments(u"%d", {TextArgument::Number(value)}); }

std::u16string Fraction(int64_t a, int64_t b) {
    return FillTextArguments(u"%d/%d", {TextArgument::Number(a), TextArgument::Number(b)});
}

// The entry's groupId serves as the stage number and its order as the difficulty.
StageOfEntry FindStageOfEntry(int32_t entryId) {
    const PartnerProtectEntry* e = CPartnerProtectContainer::Instance().FindEntry(entryId);
    return e != nullptr ? StageOfEntry{e->groupId, e->order} : StageOfEntry{};
}

// Blank lines inside the text are kept, but a closing line feed adds none: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::u16string> SplitStageInfoLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    for (size_t at = text.find(u'\n'); at != std::u16string::npos; at = text.find(u'\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The lines are copies, so a later call that refills the shared buffer leaves them as they are.
void BuildStageInfoLines(std::vector<std::u16string>& lines, int32_t stageNumber, int32_t difficulty) {
    std::u16string& buffer = CPartnerProtectMng::StageInfoBuffer();
    CPartnerProtectMng::FormatStageInfo(stageNumber, difficulty, &buffer);
    lines = SplitStageInfoLines(buffer);
}

bool StagePicture::Load(int32_t stageNumber) {
    if (stageNumber == stage_ && Loaded()) return true;
    char name[128];
    std::snprintf(name, sizeof name, "%d_pp.png", stageNumber);
    auto file = std::make_unique<CTextureFile>();
    // Recorded before the file is opened, so that Reload can try this stage again even after a
    // failed load.
    stage_ = stageNumber;
    if (!file->OpenFromPack(kStagePictureArchive, name)) {
        // Drops the previous stage's texture, which would otherwise be drawn under the new stage
        // number.
        file_.reset();
        return false;
    }
    file_ = std::move(file);
    return true;
}

// Keeps stage_, since Reload needs it. Until then Loaded is false and DrawStageInfo leaves the
// picture out.
void StagePicture::Release() { file_.reset(); }

bool StagePicture::Reload() {
    const int32_t stage = stage_;
    // Clearing the number defeats the early return in Load, so the file is really opened again. A
    // picture that never had a stage stays at -1 and gives false.
    stage_ = -1;
    return stage >= 0 && Load(stage);
}

StagePictureCut CutStagePicture(int32_t firstLine, int32_t pictureHeight) {
    const int32_t c = firstLine * kStageInfoLineStep - 2;
    if (c >= pictureHeight) return {};
    return StagePictureCut{std::max(c, 0), pictureHeight - std::max(c, 0), std::max(-c, 0)};
}

void DrawStageInfo(vanta::CCtrlBase& owner, const std::vector<std::u16string>& lines, const StagePicture& picture,
                   int32_t difficulty, int32_t firstLine, const Rect& frame, const Rect& text) {
    const Rect abs = owner.GetAbsRect();
    const Rect f{abs.left + frame.left, abs.top + frame.top, abs.left + frame.right, abs.top + frame.bottom};
    vanta::ImageRecord image;
    if (difficulty >= 0 && vanta::LookupUiSpriteImage(kDifficultyImage + difficulty, &image)) {
        const StagePictureCut cut = CutStagePicture(firstLine, image.height);
        if (cut.height > 0) {
            const int32_t left = f.left + 2 + (f.right - f.left - image.width - kDifficultyInset);
            const int32_t top = f.top + cut.topOffset;
            // The skipped rows count from the sprite's own top inside its texture; the stage
            // picture below has a texture to itself and starts at row 0.
            const Rect source{image.source.left, image.source.top + cut.skipRows, image.source.right,
                              image.source.bottom};
            vanta::DrawImagePart(image, source, Rect{left, top, left + image.width, top + cut.height},
                                 kDifficultyFactor, 0xFFFFFFFF);
        }
    }
    if (picture.Loaded()) {
        const StagePictureCut cut = CutStagePicture(firstLine, kStagePictureHeight);
        CTextureFile* file = picture.File();
        if (cut.height > 0 && file != nullptr) {
            vanta::ImageRecord stage;
            stage.texture = file;
            stage.width = file->Width();
            stage.height = file->Height();
            stage.source = Rect{0, cut.skipRows, kStagePictureWidth, kStagePictureHeight};
            const int32_t left = f.right - kStagePictureInset;
            const int32_t top = f.top + cut.topOffset;
            vanta::DrawImagePart(stage, stage.source, Rect{left, top, left + kStagePictureWidth, top + cut.height},
                                 1.0f, 0xFFFFFFFF);
        }
    }
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    const int32_t first = std::max(firstLine, 0);
    for (int32_t i = 0; i < kStageInfoLines && first + i < static_cast<int32_t>(lines.size()); ++i) {
        // Each line gets the whole text rectangle moved down by 16 pixels, not a 16 pixel strip,
        // so the rectangles overlap and the twelfth reaches 176 pixels below text.bottom.
        const platform::Rect r{abs.left + text.left, abs.top + text.top + i * kStageInfoLineStep, abs.left + text.right,
                               abs.top + text.bottom + i * kStageInfoLineStep};
        font->DrawTextRect(&r, 1.0f, kWhite, lines[static_cast<size_t>(first + i)].c_str(), 0);
    }
}

}  // namespace pp_ui
