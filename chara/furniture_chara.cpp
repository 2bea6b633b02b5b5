// Furniture characters: their own values, passability, the idle action,
// the per-frame placement on three angles and the Iris card picture.
#include <cstdio>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "core/thread/lock_manager.h"
#include "data/iris_tables.h"
#include "engine3d/model_lod.h"

namespace {

constexpr ArchiveId kCardPictureArchive = 8;
constexpr size_t kCardFileChars = 32;  // 31 characters and the terminator

const CIrisCardContainer& IrisCards() {
    const CIrisCardContainer* table = CCharaMngForCli::Tables().irisCardTable;
    return table != nullptr ? *table : CIrisCardContainer::Instance();
}

// The card picture file of a size (empty for another size).
std::string CardPictureName(int32_t pictureNo, int32_t size) {
    if (size != 1 && size != 2) return {};
    char name[kCardFileChars];
    std::snprintf(name, sizeof name, size == 1 ? "%diris_s.png" : "%diris_l.png", pictureNo);
    return name;
}

// Every level of the part shows the texture.
void SetPartTexture(dxModelPart& part, const dxMHTexCache& texture) {
    for (uint32_t i = 0; i < kModelLodSlots; ++i)
        if (dxModelLod* lod = part.Lod(i)) lod->material.textures[0] = texture;
}

}  // namespace

void CFurniture::InitState() {
    CClientBaseChara::InitState();
    // The owner value and the rideable flag are the creator's to keep.
    Values fresh;
    fresh.ownerValue = values_.ownerValue;
    fresh.rideable = values_.rideable;
    values_ = fresh;
    hidden_ = false;
    findableWhileInactive_ = false;
    frameCardId_ = -1;
    shownSize_ = 0;
    frameKind_ = 0;
    cardTexture_.Release();
}

bool CFurniture::IsPassable() const {
    if (values_.passMode != 0) return values_.passMode == 1;
    return values_.passThrough == 1 || values_.placed == 0;
}

void CFurniture::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) return;
    ReloadModel(0xFFFFFFFFu);
    RefreshPictEffect(true);
}

void CFurniture::OnMotionFinished() { PlayAction(values_.idleAction, 1, true, false, false); }

void CFurniture::SetCardFrame(int32_t itemId, int32_t cardId, int32_t frameKind) {
    values_.itemId = itemId;
    frameCardId_ = cardId;
    frameKind_ = frameKind;
}

void CFurniture::ShowIrisCard(int32_t cardId, int32_t size) {
    // The table answers absent ids with its shared default row (id 0).
    const IrisCardRecord* row = IrisCards().Find(cardId);
    if (row == nullptr || row->id == 0) return;
    const std::string name = CardPictureName(row->pictureNo, size);
    if (name.empty()) return;
    cardTexture_ = dxMHTexCache::LoadPlain(kCardPictureArchive, name, false);
    if (cardTexture_.Get() != nullptr) {
        shownSize_ = size;
    } else {
        cardTexture_ = dxMHTexCache::LoadPlain(kCardPictureArchive,
                                               size == 1 ? "10000000iris_s.png" : "10000000iris_l.png", false);
    }
    if (cardTexture_.Get() == nullptr) return;
    if (dxModelPart* mesh = GetModel()->FindPart(size == 1 ? "iris_s" : "iris_l")) SetPartTexture(*mesh, cardTexture_);
}

bool CFurniture::ReleaseIrisTexture() {
    cardTexture_.Release();
    return true;
}

bool CFurniture::ReloadIfCardFrame() {
    if (frameCardId_ > 0) ReloadModel(0xFFFFFFFFu);
    return true;
}

bool CFurniture::CommitLoadedModel() {
    LockKeeper_Draw lock;
    if (!CClientBaseChara::CommitLoadedModel()) return false;
    ShowIrisCard(frameCardId_, frameKind_);
    return true;
}

void CFurniture::UpdatePosition(float seconds) {
    UpdateShake();
    UpdateJump();
    SetPosition(GetPosition());
    // Furniture never spins: the direction alone turns it.
    SetCharaRotation(PlacementRotation(GetAngleX(), GetDirection(), GetAngleZ()), false);
    const float scale = GetCurrentScale();
    SetScaleVec(scale, scale, scale);
    // The rest is the light placement: the ended action, the animation
    // (at the origin while riding or seated), the show state and the alpha.
    UpdatePositionLight(seconds);
}
