/*
 * Keeps the layered pictures of icons and carries them through a loss of the graphics device. Each
 * layer stores an archive and file name beside its texture; setters such as SetItemPicture format
 * a file name, SetLayerFile stores and loads it, and DrawLayers queues the quads on the toolkit's
 * command list. Pictures join the manager's registry when a layer file is set and leave it on
 * Clear or destruction. Invalidation drops the textures but keeps the names, from which a restore
 * loads them again.
 */
#include "ui/framework/icon_image.h"

#include <cstdio>

#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "platform/gfx/d3d_constants.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

constexpr size_t kIconNameBytes = 32;
constexpr uint32_t kWorldIconCommandBytes = 10240;
constexpr uint32_t kWorldIconQuads = 1024;

// Layer 4 decodes without filtering and keys out magenta; the others are texture atlases.
IconLoader LoaderOfLayer(int32_t index) {
    return index == 4 ? &dxMHTexCache::LoadColorKeyed : &dxMHTexCache::LoadPta;
}

// snprintf into the 32-byte name buffer (a longer name is cut at 31 bytes).
template <typename... Args>
std::string IconName(const char* format, Args... args) {
    char buffer[kIconNameBytes];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

// Null when no cache entry is held or its texture kind is negative. The pointer leads into the
// cache entry, so do not keep it after the layer gives up its texture.
const dxTexture* IconLayer::Record() const {
    const dxTexCacheObj* entry = texture.Get();
    return entry && entry->texture.kind >= 0 ? &entry->texture : nullptr;
}

// ---- CIconImage ----

CIconImage::CIconImage() { InitLayers(); }

CIconImage::CIconImage(const CIconImage& other)
    : drawFlags(other.drawFlags), alpha(other.alpha), dimmed(other.dimmed), coverColor(other.coverColor),
      layers_(other.layers_) {
    // The copied layers still name the other picture as owner, so each is pointed at this one.
    for (IconLayer& layer : layers_) layer.owner = this;
}

// Only archive, name and texture are copied per layer; owner, index and loader stay those of this
// object.
CIconImage& CIconImage::operator=(const CIconImage& other) {
    if (this == &other) return *this;
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].archive = other.layers_[i].archive;
        layers_[i].fileName = other.layers_[i].fileName;
        layers_[i].texture = other.layers_[i].texture;
    }
    drawFlags = other.drawFlags;
    alpha = other.alpha;
    dimmed = other.dimmed;
    coverColor = other.coverColor;
    return *this;
}

CIconImage::~CIconImage() { CIconManager::Instance().Unregister(this); }

void CIconImage::InitLayers() {
    for (size_t i = 0; i < layers_.size(); ++i) {
        IconLayer& layer = layers_[i];
        layer.owner = this;
        layer.index = static_cast<uint8_t>(i);
        layer.loader = LoaderOfLayer(static_cast<int32_t>(i));
    }
}

// An empty name empties the layer and counts as success. An archive outside 0 to kIconNoArchive -
// 1 fails before the loader is called and leaves the current texture in place.
bool CIconImage::LoadLayer(IconLayer& layer) {
    if (layer.fileName.empty()) {
        layer.archive = kIconNoArchive;
        layer.texture = dxMHTexCache();
        return true;
    }
    if (layer.archive < 0 || layer.archive >= kIconNoArchive) return false;
    layer.texture = layer.loader ? layer.loader(layer.archive, layer.fileName, false) : dxMHTexCache();
    return layer.HasTexture();
}

bool CIconImage::SetLayerFile(int32_t index, const char* name, ArchiveId archive) {
    if (index < 0 || index >= kIconLayerCount) return false;
    // Registration comes before loading so that device loss and restore reach this picture; an
    // index out of range has already returned without changing anything.
    CIconManager::Instance().Register(this);
    IconLayer& layer = layers_[static_cast<size_t>(index)];
    layer.fileName = name ? name : "";
    layer.archive = archive;
    switch (index) {
        case 0: return LoadLayer0();
        case 1: return LoadLayer1();
        case 2: return LoadLayer2();
        case 3: return LoadLayer3();
        case 4: return LoadLayer4();
        default: return LoadLayer5();
    }
}

bool CIconImage::SetItemPicture(int32_t pictureNumber) {
    return SetFile(IconName("%dp.TGA", pictureNumber).c_str(), kIconItemArchive);
}
bool CIconImage::SetNamedPicture(const char* name) {
    return SetFile(IconName("%s.TGA", name ? name : "").c_str(), kIconItemArchive);
}
bool CIconImage::SetSkillIcon(int32_t iconNumber) {
    return SetFile(IconName("SI_%04d.TGA", static_cast<int16_t>(iconNumber)).c_str(), kIconSkillArchive);
}
bool CIconImage::SetEmotionIcon(int32_t emotionId) {
    return SetFile(IconName("EM_%d.TGA", static_cast<int16_t>(emotionId)).c_str(), kIconSkillArchive);
}
bool CIconImage::SetStampPicture(int32_t stampNumber) {
    return SetFile(IconName("%dstamp.tga", stampNumber).c_str(), kIconStampArchive);
}
bool CIconImage::SetChipIconPicture(int32_t chipPictureNumber) {
    return SetLayer4File(IconName("%d_icon.png", chipPictureNumber).c_str(), kIconChipArchive);
}
bool CIconImage::SetNaviIconPicture(int32_t iconNumber) {
    return SetLayer4File(IconName("%d.png", iconNumber).c_str(), kIconNaviArchive);
}
bool CIconImage::SetDefaultPicture() { return SetFile(kIconDefaultPicture, kIconItemArchive); }

void CIconImage::Clear() {
    // Off the registry, the picture is no longer visited by a device restore; setting a layer file
    // registers it again.
    CIconManager::Instance().Unregister(this);
    for (IconLayer& layer : layers_) {
        layer.fileName.clear();
        layer.archive = kIconNoArchive;
        layer.texture = dxMHTexCache();
    }
}

void CIconImage::ReloadLayers() {
    LoadLayer0();
    LoadLayer1();
    LoadLayer2();
    LoadLayer3();
    LoadLayer4();
    LoadLayer5();
}

void CIconImage::DropTextures() {
    for (IconLayer& layer : layers_) layer.texture = dxMHTexCache();
}

// Alpha mode wins over dimming: alpha 128 gives 0x80FFFFFF, white at that opacity. Outside alpha
// mode, a dimmed value other than 1 leaves the picture untinted.
uint32_t CIconImage::PlainTint() const {
    if (drawFlags & kIconAlphaMode) return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFF;
    if (dimmed == 1) return kIconDarkTint;
    return 0xFFFFFFFF;
}

// Unless stretched, centres a w by h picture. A 32-wide picture in a rect from 0 to 40 has dx 4
// and spans 4 to 36; a 48-wide one has dx -4 and spans -4 to 44, past the rect. An odd difference
// rounds toward zero, so a rect from 0 to 41 gives 4 to 37, one pixel wider than the picture.
platform::Rect IconDestination(const platform::Rect& rect, int32_t w, int32_t h, bool stretch) {
    if (stretch) return rect;
    const int32_t dx = (rect.Width() - w) / 2, dy = (rect.Height() - h) / 2;
    return platform::Rect{rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

void SetIconFilter(uint32_t filter) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.AddTextureStageState(0, platform::gfx::D3DTSS_MINFILTER, filter);
    list.AddTextureStageState(0, platform::gfx::D3DTSS_MAGFILTER, filter);
}

void DrawIconQuad(const dxTexture* record, int32_t w, int32_t h, const platform::Rect& d, float depth,
                  uint32_t tint) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    // A record that holds no plain texture draws untextured.
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, record && record->kind == 0 ? record : nullptr});
    list.AddQuad(vanta::DrawQuad2D{static_cast<float>(d.left), static_cast<float>(d.top),
                                   static_cast<float>(d.Width()), static_cast<float>(d.Height()), depth, 0, 0,
                                   static_cast<float>(w), static_cast<float>(h), tint, 0});
}

void CIconImage::DrawLayers(const platform::Rect& rect, uint32_t tint, uint32_t layer5Tint, float depth) {
    const dxTexture* picture = layers_[0].Record();
    // Without a base picture the overlays are not drawn either, since size and placement come from
    // layer 0.
    if (!picture) return;
    const auto w = static_cast<int32_t>(picture->width), h = static_cast<int32_t>(picture->height);
    const platform::Rect d = IconDestination(rect, w, h, (drawFlags & kIconStretch) != 0);
    SetIconFilter(2);
    DrawIconQuad(picture, w, h, d, depth, tint);
    constexpr struct {
        uint32_t bit;
        size_t layer;
    } kOverlays[] = {{kIconOverlay1, 1}, {kIconOverlay2, 2}, {kIconOverlay3, 3}, {kIconOverlay5, 5}};
    for (const auto& overlay : kOverlays) {
        const dxTexture* record = layers_[overlay.layer].Record();
        if (!(drawFlags & overlay.bit) || !record) continue;
        // Overlays use layer 0's size as their source area, whatever their own texture size, and
        // share its destination and depth; layer 5 alone takes the separate tint.
        DrawIconQuad(record, w, h, d, depth, overlay.layer == 5 ? layer5Tint : tint);
    }
    // Sets the filter to 1 so that quads queued after this icon do not run under value 2.
    SetIconFilter(1);
}

void CIconImage::DrawPicture(const platform::Rect& rect) {
    const uint32_t tint = PlainTint();
    DrawLayers(rect, tint, tint, 0.9f);
}

// ---- CIconManager ----

CIconManager::CIconManager() {
    SetOwned(false);
    drag_.index = 0;
    drag_.loader = &dxMHTexCache::LoadPta;
}

CIconManager& CIconManager::Instance() {
    // Never destroyed: pictures of global windows leave the registry after static destruction began.
    static CIconManager* manager = new CIconManager;
    return *manager;
}

bool CIconManager::InitDeviceObjects() {
    if (vanta::IsCtrlCaptureActive()) vanta::ReleaseCtrlCapture();
    return true;
}

bool CIconManager::InvalidateDeviceObjects() {
    worldIcons_.Release();
    drag_.texture = dxMHTexCache();
    for (CIconImage* picture : registry_) picture->DropTextures();
    return true;
}

bool CIconManager::RestoreDeviceObjects() {
    LockKeeper_LoadAndContainer locks;
    worldIcons_.Create(kWorldIconCommandBytes, kWorldIconQuads);
    // A reload never changes the registry, so the walk stays valid.
    for (CIconImage* picture : registry_) picture->ReloadLayers();
    // Having no drag picture to restore is no error, and neither is a failed read below: the
    // registered pictures are already reloaded, and the drag texture stays as it was.
    if (drag_.fileName.empty() || drag_.archive < 0 || drag_.archive >= kIconNoArchive) return true;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(drag_.archive, drag_.fileName.c_str(), &size)) return true;
    // The atlas loader is installed for this one creation and reset to null afterwards, so later
    // textures are not created with it.
    SetTextureLoaderFn(TextureLoaderAtlas);
    dxMHTexCache restored = dxMHTexCache::CreateFromMemory(drag_.fileName, GetReadBuffer(), size);
    if (restored.Get() != drag_.texture.Get()) drag_.texture = restored;
    SetTextureLoaderFn(nullptr);
    return true;
}

// Keeps the texture handle together with the file name and archive, so the drag picture does not
// depend on the icon's own layer and can be loaded again after a device loss. The handle is
// assigned only when it refers to another cache entry.
void CIconManager::KeepDragPicture(const CIconImage& picture) {
    const IconLayer& source = picture.Layer(0);
    if (drag_.texture.Get() != source.texture.Get()) drag_.texture = source.texture;
    drag_.fileName = source.fileName;
    drag_.archive = source.archive;
}
