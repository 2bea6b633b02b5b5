#pragma once
// Icon pictures: up to six stacked layers, each a file of one data archive
// turned into a texture of the engine's shared texture cache. The icon
// manager keeps every picture that has loaded a layer, drops their textures
// when the device is lost and loads them again when it is restored, and holds
// the picture of the icon being dragged. Main thread only.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/archive/data_archive.h"
#include "engine3d/draw_list.h"
#include "engine3d/draw_object.h"
#include "engine3d/texture.h"
#include "platform/window/geometry.h"

class CIconImage;

// Archive numbers of the icon files; kIconNoArchive means "no file".
constexpr ArchiveId kIconItemArchive = 2;
constexpr ArchiveId kIconSkillArchive = 4;
constexpr ArchiveId kIconStampArchive = 5;
constexpr ArchiveId kIconChipArchive = 9;
constexpr ArchiveId kIconNaviArchive = 10;
constexpr ArchiveId kIconNoArchive = 123;

constexpr int32_t kIconLayerCount = 6;
// Draw flags of a picture.
constexpr uint32_t kIconStretch = 0x1;
constexpr uint32_t kIconAlphaMode = 0x2;
constexpr uint32_t kIconOverlay1 = 0x4;
constexpr uint32_t kIconOverlay2 = 0x8;
constexpr uint32_t kIconOverlay3 = 0x10;
constexpr uint32_t kIconOverlay5 = 0x20;
// The tint of a dimmed picture and of a half-transparent one.
constexpr uint32_t kIconDarkTint = 0xF0333333;
constexpr uint32_t kIconHalfTint = 0x80FFFFFF;
// The item placeholder picture every icon falls back to.
constexpr const char* kIconDefaultPicture = "10000000p.tga";

using IconLoader = dxMHTexCache (*)(ArchiveId archive, std::string_view name, bool option);

struct IconLayer {
    ArchiveId archive = kIconNoArchive;
    std::string fileName;
    dxMHTexCache texture;
    CIconImage* owner = nullptr;
    IconLoader loader = nullptr;
    uint8_t index = 0;

    // The texture record when the layer holds a texture, else null.
    const dxTexture* Record() const;
    bool HasTexture() const { return Record() != nullptr; }
};

class CIconImage {
public:
    CIconImage();
    // A copy shares the textures but is not registered until a layer is set.
    CIconImage(const CIconImage& other);
    CIconImage& operator=(const CIconImage& other);
    virtual ~CIconImage();

    virtual bool LoadLayer0() { return LoadLayer(layers_[0]); }
    virtual bool LoadLayer1() { return LoadLayer(layers_[1]); }
    virtual bool LoadLayer2() { return LoadLayer(layers_[2]); }
    virtual bool LoadLayer3() { return LoadLayer(layers_[3]); }
    virtual bool LoadLayer4() { return LoadLayer(layers_[4]); }
    virtual bool LoadLayer5() { return LoadLayer(layers_[5]); }
    // Layer 0 becomes the item placeholder picture.
    virtual bool SetDefaultPicture();
    // Draws the picture into an absolute client rectangle; layer 0 must hold a texture.
    virtual void DrawPicture(const platform::Rect& rect);

    // Each formats its argument into a 32-byte name and sets the layer; true
    // when the layer now holds a texture.
    bool SetItemPicture(int32_t pictureNumber);
    bool SetNamedPicture(const char* name);
    bool SetSkillIcon(int32_t iconNumber);
    bool SetEmotionIcon(int32_t emotionId);
    bool SetStampPicture(int32_t stampNumber);
    bool SetChipIconPicture(int32_t chipPictureNumber);
    bool SetNaviIconPicture(int32_t iconNumber);
    bool SetFile(const char* name, ArchiveId archive) { return SetLayerFile(0, name, archive); }
    bool SetLayer1File(const char* name, ArchiveId archive) { return SetLayerFile(1, name, archive); }
    bool SetLayer2File(const char* name, ArchiveId archive) { return SetLayerFile(2, name, archive); }
    bool SetLayer3File(const char* name, ArchiveId archive) { return SetLayerFile(3, name, archive); }
    bool SetLayer4File(const char* name, ArchiveId archive) { return SetLayerFile(4, name, archive); }
    bool SetLayer5File(const char* name, ArchiveId archive) { return SetLayerFile(5, name, archive); }
    bool SetLayerFile(int32_t layer, const char* name, ArchiveId archive);

    // Empty layer: true. Archive 123 or above: false, the texture untouched.
    // Otherwise loads through the layer's loader; true when it holds a texture.
    static bool LoadLayer(IconLayer& layer);
    // Leaves the registry and empties all six layers.
    void Clear();
    // Reloads layers 0 to 5 (device restore).
    void ReloadLayers();
    // Drops the texture of every layer, keeping names (device loss).
    void DropTextures();

    const IconLayer& Layer(int32_t i) const { return layers_[static_cast<size_t>(i)]; }
    bool HasPicture() const { return layers_[0].HasTexture(); }
    // The tint of the picture's plain draw: alpha mode, dimmed or white.
    uint32_t PlainTint() const;
    // Draws layer 0 and the overlays of the draw flags with one tint.
    void DrawLayers(const platform::Rect& rect, uint32_t tint, uint32_t layer5Tint, float depth);

    uint32_t drawFlags = kIconStretch;
    uint8_t alpha = 128;
    int32_t dimmed = 0;
    uint32_t coverColor = 0;

protected:
    std::array<IconLayer, kIconLayerCount> layers_;

private:
    void InitLayers();
};

// The destination of a w x h picture in rect: the rectangle itself when
// stretched, else the picture's size centred in it.
platform::Rect IconDestination(const platform::Rect& rect, int32_t w, int32_t h, bool stretch);
// One textured quad of a texture record (null: untextured) into the UI command list.
void DrawIconQuad(const dxTexture* record, int32_t w, int32_t h, const platform::Rect& destination, float depth,
                  uint32_t tint);
// Linear (2) or point (1) filtering of texture stage 0 around a picture.
void SetIconFilter(uint32_t filter);

class CIconManager : public CDrawObject {
public:
    static CIconManager& Instance();

    bool InitDeviceObjects() override;
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override { return true; }

    void Register(CIconImage* picture) { registry_.insert(picture); }
    void Unregister(CIconImage* picture) { registry_.erase(picture); }
    bool IsRegistered(const CIconImage* picture) const {
        return registry_.count(const_cast<CIconImage*>(picture)) != 0;
    }
    size_t RegisteredCount() const { return registry_.size(); }

    // Copies layer 0 of the picture (texture, name, archive) as the drag picture.
    void KeepDragPicture(const CIconImage& picture);
    const IconLayer& DragPicture() const { return drag_; }
    // The world-space icon list; exists between device restore and loss.
    dxDrawList3D& WorldIcons() { return worldIcons_; }

private:
    CIconManager();

    std::set<CIconImage*> registry_;
    dxDrawList3D worldIcons_;
    IconLayer drag_;
};
