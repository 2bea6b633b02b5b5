/*
 * Loads, draws and describes one card from the row its id finds. LoadPictures fills one set of
 * pictures held for every card and then the card's own picture, and Draw stacks them according to
 * the mode. The picture is chosen at load time, so SetCardId has to come before LoadPictures, and
 * a later id change needs another load. ReleasePictures on a single card also empties the common
 * set, after which the other cards draw without it until some card loads again.
 */
#include "windows/appearance/iris_gacha_card.h"

#include <array>
#include <cstdio>

#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "engine3d/image_draw.h"
#include "platform/text/code_page.h"
#include "ui/toolkit/frame.h"
#include "windows/appearance/iris_gacha_model.h"
#include "windows/card/card_info.h"

using vanta::Rect;

namespace {

constexpr int32_t kIrisGachaArchive = 8;
constexpr uint32_t kIrisGachaColourKey = 0xFFFF00FF;
constexpr size_t kIrisGachaFileBytes = 259;
constexpr Rect kIrisGachaCardRect{0, 0, 76, 103};
constexpr Rect kIrisGachaPictureRect{4, 4, 72, 99};
constexpr Rect kIrisGachaIconRect{6, 78, 35, 97};

// The pictures every card shares.
struct IrisGachaShared {
    std::unique_ptr<CTextureFile> defaultBack;
    std::array<std::unique_ptr<CTextureFile>, 4> backs, frames, rarityFrames, icons;
};
IrisGachaShared& SharedIrisPictures() {
    static IrisGachaShared shared;
    return shared;
}

// Gives null for an empty name or a file that does not open, so a returned texture has always been
// opened and callers can test the pointer alone.
std::unique_ptr<CTextureFile> IrisGachaTexture(const std::string& name, bool colourKeyed) {
    if (name.empty()) return nullptr;
    auto texture = std::make_unique<CTextureFile>();
    if (!texture->OpenFromPack(kIrisGachaArchive, name)) return nullptr;
    if (colourKeyed) texture->SetColorKey(kIrisGachaColourKey);
    return texture;
}

// A filled slot is left alone, which makes repeated loads by many cards cheap. A slot whose file
// failed stays null and is tried again on the next call.
void LoadSharedOnce(std::unique_ptr<CTextureFile>& slot, const std::string& name) {
    if (!slot) slot = IrisGachaTexture(name, true);
}

// Fills the "%d" fields of a file name text in order from the numbers; any
// other '%' is kept as it stands.
std::string IrisGachaFileOf(const std::u16string& format, std::initializer_list<int32_t> numbers) {
    std::u16string out;
    auto next = numbers.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // For "a%d_%d.png" with 1 and 3 this gives "a1_3.png". Once the numbers run out, a further
        // "%d" is copied as text. The length test comes before the look at the next character, so
        // a '%' at the very end is just copied.
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'd' && next != numbers.end()) {
            const std::string n = std::to_string(*next++);
            out.append(n.begin(), n.end());
            ++i;
        } else {
            out += format[i];
        }
    }
    // The conversion comes before the cut because the limit counts bytes of the client code page,
    // not UTF-16 units.
    std::string narrow = platform::WideToMultiByte(GetClientCodePage(), out).text;
    if (narrow.size() > kIrisGachaFileBytes) narrow.resize(kIrisGachaFileBytes);
    return narrow;
}

std::u16string IrisGachaKeyText(const char* key) { return LookupTextF("%s", key); }

// A null or unloaded texture draws nothing, so Draw can pass slots whose load failed. The
// rectangle is relative to x and y: the picture rect drawn at 100, 50 covers 104 to 172 across and
// 54 to 149 down.
void DrawIrisTexture(const CTextureFile* texture, int32_t x, int32_t y, const Rect& r) {
    if (texture == nullptr || !texture->IsLoaded()) return;
    ImageRecord img{};
    img.texture = const_cast<CTextureFile*>(texture);
    img.width = texture->Width();
    img.height = texture->Height();
    img.source = ImageRect{0, 0, texture->Width(), texture->Height()};
    vanta::DrawImageStretched(img, x + r.left, y + r.top, x + r.right, y + r.bottom, 1.0f, 0xFFFFFFFF);
}

}  // namespace

std::string IrisGachaFileName(const std::u16string& format, int32_t number) { return IrisGachaFileOf(format, {number}); }

std::string IrisGachaBackFile(int32_t rarity) {
    return IrisGachaFileOf(IrisGachaKeyText("GAME_IRIS_ACT_BACK_RARITY"), {iris_gacha::RarityFileNumber(rarity)});
}

std::string IrisGachaFrameFile(int32_t frameType) {
    // The fields are filled from left to right: the first takes the constant 1, the second the
    // frame type.
    return IrisGachaFileOf(IrisGachaKeyText("GAME_IRIS_ACT_CARDFRAME_FILENAME_S"), {1, iris_gacha::ClampFrame(frameType)});
}

std::string IrisGachaRarityFrameFile(int32_t rarity) {
    return IrisGachaFileOf(IrisGachaKeyText("GAME_IRIS_ACT_CARDFRAME_RARITY"), {iris_gacha::RarityFileNumber(rarity)});
}

std::string IrisGachaRarityIconFile(int32_t rarity) {
    return IrisGachaFileOf(IrisGachaKeyText("GAME_IRIS_ACT_ICON_RARITY"), {iris_gacha::RarityFileNumber(rarity)});
}

bool IrisGachaSharedPicturesLoaded() { return SharedIrisPictures().defaultBack != nullptr; }

void CIrisGachaCard::Init(vanta::CCtrlBase* owner, int32_t x, int32_t y) {
    owner_ = owner;
    x_ = x;
    y_ = y;
}

Rect CIrisGachaCard::GetRect() const {
    return Rect{x_ + kIrisGachaCardRect.left, y_ + kIrisGachaCardRect.top, x_ + kIrisGachaCardRect.right,
                y_ + kIrisGachaCardRect.bottom};
}

// Looked up anew on each call instead of being stored, so a changed id takes effect at once for
// everything except the loaded picture.
const IrisCardRecord* CIrisGachaCard::Row() const {
    return cardId_ > 0 ? CIrisCardContainer::Instance().Find(cardId_) : nullptr;
}

// The common pictures are loaded even for a card without a row, because such a card still shows
// the default back when face down.
void CIrisGachaCard::LoadPictures() {
    IrisGachaShared& s = SharedIrisPictures();
    LoadSharedOnce(s.defaultBack, "70000000iris_s.png");
    // Rarities count from 1 and slots from 0, so rarity 4 lands in slot 3 although its file number
    // is 5.
    for (int32_t r = 1; r <= 4; ++r) LoadSharedOnce(s.backs[static_cast<size_t>(r - 1)], IrisGachaBackFile(r));
    for (int32_t f = 0; f <= 3; ++f) LoadSharedOnce(s.frames[static_cast<size_t>(f)], IrisGachaFrameFile(f));
    for (int32_t r = 1; r <= 4; ++r) LoadSharedOnce(s.rarityFrames[static_cast<size_t>(r - 1)], IrisGachaRarityFrameFile(r));
    for (int32_t r = 1; r <= 4; ++r) LoadSharedOnce(s.icons[static_cast<size_t>(r - 1)], IrisGachaRarityIconFile(r));
    // Dropped before the row is looked up, so a card that lost its row does not keep the picture
    // of its former id.
    picture_.reset();
    pictureFile_.clear();
    const IrisCardRecord* row = Row();
    if (row == nullptr) return;
    char name[32];
    // Picture number 12 gives "12iris_s.png". The longest number takes 11 characters, which with
    // the 10 of the ending and the terminator makes 22 of the 32 bytes.
    std::snprintf(name, sizeof name, "%diris_s.png", row->pictureNo);
    picture_ = IrisGachaTexture(name, false);
    pictureFile_ = name;
    if (!picture_) {
        picture_ = IrisGachaTexture("10000000iris_s.png", false);
        pictureFile_ = "10000000iris_s.png";
    }
    // Keeps the name and the picture in step: the name is empty whenever there is no picture, even
    // after the fallback file was tried.
    if (!picture_) pictureFile_.clear();
}

void CIrisGachaCard::ReleasePictures() {
    picture_.reset();
    pictureFile_.clear();
    // Assigning a fresh set destroys every common texture. When a window releases its cards in a
    // loop, the first pass does this and the later ones meet an empty set.
    SharedIrisPictures() = IrisGachaShared{};
}

void CIrisGachaCard::Draw() const {
    if (owner_ == nullptr) return;
    const Rect abs = owner_->GetAbsRect();
    const int32_t x = abs.left + x_, y = abs.top + y_;
    const IrisGachaShared& s = SharedIrisPictures();
    const IrisCardRecord* row = Row();
    // Without a row there is no rarity to pick pictures by, so face down shows the default back
    // and the other modes show nothing.
    if (row == nullptr) {
        if (mode_ == iris_gacha::kFaceDown) DrawIrisTexture(s.defaultBack.get(), x, y, kIrisGachaPictureRect);
        return;
    }
    // Clamping before subtracting keeps the index in 0 to 3: a rarity of 9 uses slot 3 and a
    // rarity of 0 uses slot 0.
    const auto rarity = static_cast<size_t>(iris_gacha::ClampRarity(row->rarity) - 1);
    // Drawn first, beneath everything else. For a face-up card the picture, the frame and the icon
    // follow in that order, each over the one before.
    DrawIrisTexture(s.rarityFrames[rarity].get(), x, y, kIrisGachaCardRect);
    if (mode_ == iris_gacha::kFaceUp) {
        DrawIrisTexture(picture_.get(), x, y, kIrisGachaPictureRect);
        DrawIrisTexture(s.frames[static_cast<size_t>(iris_gacha::ClampFrame(row->frameArg))].get(), x, y,
                        kIrisGachaCardRect);
        DrawIrisTexture(s.icons[rarity].get(), x, y, kIrisGachaIconRect);
    } else if (mode_ == iris_gacha::kFaceDown) {
        DrawIrisTexture(s.backs[rarity].get(), x, y, kIrisGachaPictureRect);
    }
}

std::u16string CIrisGachaCard::GetToolTipText() const {
    const IrisCardRecord* row = Row();
    if (row == nullptr || mode_ != iris_gacha::kFaceUp) return {};
    std::u16string text = row->name + u"\n\n";
    const auto number = [](int32_t n) {
        const std::string s = std::to_string(n);
        return std::u16string(s.begin(), s.end());
    };
    for (int32_t i = 0; i < 3; ++i) {
        // Only abilities the table knows (its stand-in row for an unknown id
        // has id 0).
        const AbilityVectorRow* ability = CAbilityVectorContainer::Instance().Find(row->abilityId[i]);
        if (ability != nullptr && ability->id == row->abilityId[i] && ability->id > 0) {
            text += ability->name + u"  " + number(row->abilityValue[i]) + u"\n";
        }
    }
    for (int32_t k = 0; k < 7; ++k) {
        // The index k is also the number in the text key, so the order of the array has to match
        // the numbering of the texts.
        if (row->elementAttr[k] > 0) {
            text += LookupTextF("GAME_ITEM_ATTR_%d", k) + u"  " + number(row->elementAttr[k]) + u"\n";
        }
    }
    return text + u"\n" + IrisGachaKeyText("GAME_IRISGACHA_CARD_COMMENT");
}

void CIrisGachaCard::ShowInfo() const {
    if (cardId_ > 0 && mode_ == iris_gacha::kFaceUp && Row() != nullptr) OpenCardInfoWnd(cardId_);
}
