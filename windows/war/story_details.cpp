/*
 * Turns one story record into text, pictures and reward icons and keeps them in step. Create runs
 * first, as it stores the owner and lays out the parts; Show then empties everything and fills it
 * from the record, and Draw paints only the pictures, since the text, bar and icons are controls
 * of the owner. The panel keeps a bare pointer to the record, so the record must stay alive until
 * Clear or the next Show. Pictures keep archive, name and colour key apart from the texture, which
 * lets Release drop the texture and Reload open it again.
 */
#include "windows/war/story_details.h"

#include <algorithm>
#include <cstdio>

#include "data/item_container.h"
#include "data/story_tables.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_ui.h"

using vanta::Rect;

namespace story_details {
namespace {

constexpr int32_t kStoryMapArchive = 13;
constexpr int32_t kStoryFaceArchive = 15;
constexpr int32_t kStoryIconId = 5402;
constexpr int32_t kStoryIconSkin = 1082;
constexpr int32_t kStoryBarImages = 97;
constexpr int32_t kStoryWheelStep = 120;
constexpr int32_t kStoryPlainId = 16;

Rect StoryPartMoved(const Rect& r, int32_t dx) { return Rect{r.left + dx, r.top, r.right + dx, r.bottom}; }

}  // namespace
}  // namespace story_details

using namespace story_details;

// A picture already loaded with the same archive, name and key is kept as it is. Otherwise the old
// one goes first, so a negative archive or an empty name leaves nothing. After a failed read no
// texture is held, but archive, name and key stay, so a later Reload tries again.
bool StoryArchivePicture::Load(int32_t archive, const std::string& name, uint32_t colourKey) {
    if (file_ != nullptr && archive == archive_ && name == name_ && colourKey == colourKey_ && file_->IsLoaded()) {
        return true;
    }
    Clear();
    if (archive < 0 || name.empty()) return false;
    archive_ = archive;
    name_ = name;
    colourKey_ = colourKey;
    return Reload();
}

void StoryArchivePicture::Clear() {
    file_.reset();
    archive_ = -1;
    name_.clear();
    colourKey_ = 0;
}

// The new file becomes the held one only after it has opened and got its key, so a failure leaves
// a null texture and never a half-prepared one. A key of 0 means no transparent colour.
bool StoryArchivePicture::Reload() {
    file_.reset();
    if (archive_ < 0 || name_.empty()) return false;
    auto file = std::make_unique<CTextureFile>();
    if (!file->OpenFromPack(archive_, name_)) return false;
    if (colourKey_ != 0) file->SetColorKey(colourKey_);
    file_ = std::move(file);
    return true;
}

// The faces are cleared up front because the new story may have fewer of them, and slots past the
// last filled one would keep old pictures. The map needs no such step: its Load replaces it or
// keeps an equal one.
void StoryPictures::Load(const StoryCaptureRecord* entry) {
    for (StoryArchivePicture& face : faces) face.Clear();
    if (entry == nullptr) {
        map.Clear();
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%07d_sf.png", StoryEntryMapPicture(*entry));
    map.Load(kStoryMapArchive, name, kStoryPictureColourKey);
    // Counts filled slots apart from the cast position: cast values starting 12, 0, 7 put
    // 0012_01.png in slot 0 and 0007_01.png in slot 1.
    size_t next = 0;
    for (int32_t i = 0; i < kStoryCastFaces; ++i) {
        const int32_t face = StoryEntryFace(*entry, i);
        if (face <= 0) continue;
        std::snprintf(name, sizeof name, "%04d_01.png", face);
        faces[next++].Load(kStoryFaceArchive, name, kStoryPictureColourKey);
    }
}

void StoryPictures::Clear() {
    map.Clear();
    for (StoryArchivePicture& face : faces) face.Clear();
}

void StoryPictures::Release() {
    map.Release();
    for (StoryArchivePicture& face : faces) face.Release();
}

void StoryPictures::Reload() {
    map.Reload();
    for (StoryArchivePicture& face : faces) face.Reload();
}

void StoryDetailsPanel::Create(CCtrlDialog* owner, const char16_t* layout, int32_t faceTipFirst) {
    owner_ = owner;
    faceTipFirst_ = faceTipFirst;
    entry_ = nullptr;
    lastBar_ = 0;
    mapRect = pp_ui::PartRect(layout, u"IMG_STORY");
    pp_ui::MakeStatic(text, owner, pp_ui::PartRect(layout, u"STC_STORY"), 0, pp_ui::kWhite, u"", kStoryPlainId);
    text.mode = 5;
    text.SetMargins(2, 2);
    bar.Create(vanta::kStyleVisible, pp_ui::PartRect(layout, u"BAR_STORY"), owner, kStoryPlainId);
    bar.SetImages(kStoryBarImages);
    const Rect face = pp_ui::PartRect(layout, u"IMG_CHARA");
    // The step sets the distance between left edges: with 36, the faces start 0, 36, 72 and so on
    // to the right of the first. The value passed along with addx is the part's width plus 4, so
    // 36 for a part 32 wide.
    const int32_t faceStep = pp_ui::PartCode(layout, u"IMG_CHARA", u"addx", face.right - face.left + 4);
    for (int32_t i = 0; i < kStoryCastFaces; ++i) {
        faceRects[static_cast<size_t>(i)] = StoryPartMoved(face, i * faceStep);
        // The keys run on from faceTipFirst, one per rectangle, which is the range IsFaceTip
        // tests; the owner's other tooltips must stay out of it.
        pp_ui::AddTip(owner, faceRects[static_cast<size_t>(i)], faceTipFirst + i);
    }
    const Rect icon = pp_ui::PartRect(layout, u"ITEM_ICON");
    const int32_t iconStep = pp_ui::PartCode(layout, u"ITEM_ICON", u"addx", icon.right - icon.left + 4);
    for (int32_t i = 0; i < kStoryRewards; ++i) {
        CStoryFieldIcon& reward = rewards[static_cast<size_t>(i)];
        reward.Create(vanta::kStyleVisible, StoryPartMoved(icon, i * iconStep), owner, kStoryIconId);
        reward.SetSkin(kStoryIconSkin);
        reward.SetDragEnabled(0);
    }
    Clear();
}

// The bar position and lastBar_ return to 0 together with the text's top line, so the next Follow
// sees no movement. The null entry also stops Draw and FaceTip.
void StoryDetailsPanel::Clear() {
    entry_ = nullptr;
    text.SetText(u"");
    text.SetTopLine(0);
    bar.SetRange(0, 0);
    bar.SetPos(0);
    bar.ShowWindow(0);
    lastBar_ = 0;
    pictures.Clear();
    for (CStoryFieldIcon& reward : rewards) reward.SetItem(-1, nullptr, 0);
}

void StoryDetailsPanel::Show(const StoryCaptureRecord* entry) {
    Clear();
    if (entry == nullptr) return;
    entry_ = entry;
    // The text goes in before the bar is set up, because the line counts used below belong to the
    // new description.
    text.SetText(StoryEntryDescription(*entry).c_str());
    bar.page = std::max(text.visibleLines, 1);
    bar.SetRange(0, text.totalLines);
    // The bar appears only when there is something to scroll: 12 lines with 5 visible show it, 5
    // with 5 do not. A text hidden by SetShown keeps it hidden too.
    bar.ShowWindow(text.IsVisible() && text.totalLines > text.visibleLines ? 1 : 0);
    pictures.Load(entry);
    size_t next = 0;
    for (int32_t i = 0; i < kStoryRewards; ++i) {
        const int32_t id = StoryEntryReward(*entry, i);
        const ItemMasterRecord* item = id > 0 ? pp_ui::KnownItem(id) : nullptr;
        // Ids of 0 or less and ids without a known item take no icon, so the rewards stand from
        // the first icon without gaps.
        if (item != nullptr) rewards[next++].SetItem(-1, item, 0);
    }
}

// The control rectangles are relative to the owner, so the screen point is moved first: with the
// owner at 100, 50 the point 130, 80 is tested as 30, 30. Only the sign of delta counts. The turn
// is taken even when the bar cannot move further.
bool StoryDetailsPanel::Wheel(int32_t delta, int32_t screenX, int32_t screenY) {
    if (owner_ == nullptr || !text.IsVisible() || delta == 0) return false;
    const Rect abs = owner_->GetAbsRect();
    const vanta::Point at{screenX - abs.left, screenY - abs.top};
    if (!text.rect.Contains(at) && !bar.rect.Contains(at)) return false;
    bar.Scroll(delta > 0 ? -1 : 1);
    Follow();
    return true;
}

// Copies the bar's position to the text only when it changed. Wheel calls this itself; after the
// bar moves in another way, the text stays put until this is called.
void StoryDetailsPanel::Follow() {
    if (bar.position == lastBar_) return;
    lastBar_ = bar.position;
    text.SetTopLine(bar.position);
}

void StoryDetailsPanel::SetShown(bool shown) {
    text.ShowWindow(shown ? 1 : 0);
    // The bar's condition is worked out again instead of following `shown`, or a short or empty
    // text would get a bar. The pictures are untouched: Draw does not know about hiding, so the
    // owner decides whether to call it.
    bar.ShowWindow(shown && entry_ != nullptr && text.totalLines > text.visibleLines ? 1 : 0);
    for (CStoryFieldIcon& reward : rewards) reward.ShowWindow(shown ? 1 : 0);
}

void StoryDetailsPanel::Draw(vanta::CCtrlBase& owner) const {
    if (entry_ == nullptr) return;
    DrawStoryPicture(owner, pictures.map, mapRect);
    for (size_t i = 0; i < pictures.faces.size(); ++i) DrawStoryPicture(owner, pictures.faces[i], faceRects[i]);
}

std::u16string StoryDetailsPanel::FaceTip(int32_t key) const {
    if (entry_ == nullptr || !IsFaceTip(key)) return {};
    const int32_t index = key - faceTipFirst_;
    return StoryEntryFace(*entry_, index) > 0 ? StoryEntryCastName(*entry_, index) : std::u16string();
}

std::u16string StoryDetailsPanel::Text() const { return text.GetText() ? std::u16string(text.GetText()) : u""; }

// The index counts icons, not positions in the record, since Show packs them: if the first reward
// is unknown and the second is item 700, index 0 gives 700. An empty icon or an index out of range
// gives 0.
int32_t StoryDetailsPanel::RewardItemId(int32_t index) const {
    if (index < 0 || index >= kStoryRewards) return 0;
    const CStoryFieldIcon& icon = rewards[static_cast<size_t>(index)];
    return icon.master != nullptr ? icon.master->id : 0;
}

namespace {

// The part of the picture into the rectangle of the window.
void DrawStoryPicturePart(vanta::CCtrlBase& owner, const StoryArchivePicture& picture, bool cut, const Rect& r) {
    CTextureFile* file = picture.File();
    if (file == nullptr || !file->IsLoaded()) return;
    vanta::ImageRecord image;
    image.texture = file;
    image.width = file->Width();
    image.height = file->Height();
    image.source = Rect{0, 0, file->Width(), file->Height()};
    Rect to = r;
    // Cutting limits source and target to the same size, so nothing is scaled: a 200 x 100 picture
    // in a 120 x 150 rectangle draws its left 120 x 100. Without it the whole picture is stretched
    // to 120 x 150.
    if (cut) {
        image.source.right = std::min(file->Width(), r.right - r.left);
        image.source.bottom = std::min(file->Height(), r.bottom - r.top);
        to = Rect{r.left, r.top, r.left + image.source.right, r.top + image.source.bottom};
    }
    const Rect abs = owner.GetAbsRect();
    vanta::DrawImagePart(image, image.source,
                         Rect{abs.left + to.left, abs.top + to.top, abs.left + to.right, abs.top + to.bottom}, 1.0f,
                         0xFFFFFFFF);
}

}  // namespace

void DrawStoryPicture(vanta::CCtrlBase& owner, const StoryArchivePicture& picture, const Rect& r) {
    DrawStoryPicturePart(owner, picture, false, r);
}

void DrawStoryPictureCut(vanta::CCtrlBase& owner, const StoryArchivePicture& picture, const Rect& r) {
    DrawStoryPicturePart(owner, picture, true, r);
}

std::u16string StoryStaticText(const vanta::CStatic& s) {
    const char16_t* text = s.GetText();
    return text != nullptr ? std::u16string(text) : std::u16string();
}
