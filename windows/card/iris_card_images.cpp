/*
 * Loads the textures of an iris card from a data archive and draws them, and gives tab rows their
 * sprites. LoadIrisCardImages works out two file names and opens both through IrisPicture, whose
 * null result for a file that does not open is kept in the output. DrawIrisCardTexture takes such
 * a null and draws nothing.
 */
#include "windows/card/iris_card_images.h"

#include <cstdio>
#include <string>

#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "ui/toolkit/frame.h"

namespace {

constexpr int32_t kIrisArchive = 8;
constexpr uint32_t kFrameColourKey = 0xFFFF00FF;
constexpr size_t kCardFileChars = 31;

// A colour key of 0 means that none is set, which is how card pictures are loaded; frames pass
// kFrameColourKey. Names are cut to 31 characters before the lookup.
std::unique_ptr<CTextureFile> IrisPicture(const std::string& name, uint32_t colourKey) {
    auto texture = std::make_unique<CTextureFile>();
    if (!texture->OpenFromPack(kIrisArchive, name.substr(0, kCardFileChars))) return nullptr;
    if (colourKey != 0) texture->SetColorKey(colourKey);
    return texture;
}

// The frame key's text applied to the two numbers: only "%d" takes a number;
// the text is never used as a format of anything else.
std::string FrameFileName(const std::u16string& format, int32_t frameNo, int32_t v) {
    // "f%d_%d.png" with 3 and 1 gives "f3_1.png"; a third "%d" would stay as text, because next
    // has reached 2.
    const std::string narrow(format.begin(), format.end());
    std::string file;
    int32_t next = 0;
    const int32_t numbers[2] = {frameNo, v};
    for (size_t i = 0; i < narrow.size(); ++i) {
        if (narrow[i] == '%' && i + 1 < narrow.size() && narrow[i + 1] == 'd' && next < 2) {
            file += std::to_string(numbers[next++]);
            ++i;
        } else {
            file += narrow[i];
        }
    }
    return file;
}

}  // namespace

void LoadIrisCardImages(const IrisCardRecord& card, bool large, int32_t v, IrisCardImages* out) {
    char name[64];
    std::snprintf(name, sizeof name, large ? "%diris_l.png" : "%diris_s.png", card.pictureNo);
    out->picture = IrisPicture(name, 0);
    if (!out->picture) out->picture = IrisPicture(large ? "10000000iris_l.png" : "10000000iris_s.png", 0);
    const char* key = nullptr;
    if (card.cardKind == 0) key = large ? "GAME_IRIS_ACT_CARDFRAME_FILENAME_L" : "GAME_IRIS_ACT_CARDFRAME_FILENAME_S";
    if (card.cardKind == 1) key = large ? "GAME_IRIS_SPT_CARDFRAME_FILENAME_L" : "GAME_IRIS_SPT_CARDFRAME_FILENAME_S";
    // A card kind other than 0 and 1 has no frame key, so its frame is opened under the card
    // picture's own name.
    if (key == nullptr) {
        out->frame = IrisPicture(name, kFrameColourKey);
        return;
    }
    const std::string file = FrameFileName(LookupTextF("%s", key), card.frameArg, v);
    out->frame = file.empty() ? nullptr : IrisPicture(file, kFrameColourKey);
}

void SetIrisCardTabSprites(vanta::CTabCtrl& tabs, int32_t first) {
    // The tabs stand alone: no page picture under them over the fields.
    tabs.pageImage = ImageRecord{};
    // With first = 100, tab 2 gets sprite 104 as normal and 105 as selected and disabled.
    for (int32_t t = 0; t < tabs.GetTabCount(); ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(first + 2 * t, &tab.normal);
        vanta::LookupUiSpriteImage(first + 2 * t + 1, &tab.selected);
        vanta::LookupUiSpriteImage(first + 2 * t + 1, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
}

void DrawIrisCardTexture(const CTextureFile* texture, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (texture == nullptr) return;
    ImageRecord img{};
    img.texture = const_cast<CTextureFile*>(texture);
    img.width = w;
    img.height = h;
    // Source and target have the same size, so nothing is scaled.
    img.source = ImageRect{0, 0, w, h};
    vanta::DrawImageStretched(img, x, y, x + w, y + h, 1.0f, 0xFFFFFFFF);
}
