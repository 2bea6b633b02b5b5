#include "effect/lens_flare.h"

#include <cmath>
#include <cstdlib>

#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_context.h"
#include "effect/effect_draw.h"
#include "effect/effect_pack.h"
#include "engine3d/draw_object.h"
#include "engine3d/math3d.h"
#include "field/camera.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/os/file_system.h"

namespace gfx = platform::gfx;

namespace {

constexpr ArchiveId kFlareTableArchive = 1;
constexpr ArchiveId kFlareTextureArchive = 113;

struct LensFlare {
    LensFlareTable table;
    std::unique_ptr<dxTexture> sun;
    dxDrawList2D list;
    bool enabled = false;
    SunBlockTest blockTest = nullptr;
};

LensFlare& Flare() {
    static LensFlare flare;
    return flare;
}

// The flare's textures and draw list follow device loss and reset through
// the list of draw objects.
class LensFlareDeviceObjects final : public CDrawObject {
public:
    LensFlareDeviceObjects() { SetOwned(false); }
    bool InitDeviceObjects() override { return true; }
    // Only a flare that was released (its list holds a default-pool buffer)
    // comes back, and only when a table was loaded.
    bool RestoreDeviceObjects() override {
        if (!lost_) return true;
        lost_ = false;
        return Flare().table.sunTexture.empty() && Flare().table.elements.empty() ? true : RestoreLensFlareDevice();
    }
    bool InvalidateDeviceObjects() override { return Lose(); }
    bool DeleteDeviceObjects() override { return Lose(); }

private:
    bool Lose() {
        lost_ = lost_ || Flare().list.IsCreated();
        return ReleaseLensFlareDevice();
    }
    bool lost_ = false;
};
LensFlareDeviceObjects g_flareDeviceObjects;

std::vector<std::vector<std::string>> SplitRows(std::span<const uint8_t> text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool any = false;
    auto endRow = [&]() {
        if (any) {
            row.push_back(field);
            rows.push_back(row);
        }
        row.clear();
        field.clear();
        any = false;
    };
    for (uint8_t c : text) {
        if (c == ' ' || c == '\t') continue;
        if (c == '\r' || c == '\n') {
            endRow();
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
            any = true;
        } else {
            field.push_back(static_cast<char>(c));
            any = true;
        }
    }
    endRow();
    return rows;
}

std::string Column(const std::vector<std::string>& row, size_t i) { return i < row.size() ? row[i] : std::string(); }
int32_t IntColumn(const std::vector<std::string>& row, size_t i) { return std::atoi(Column(row, i).c_str()); }
float FloatColumn(const std::vector<std::string>& row, size_t i) {
    return static_cast<float>(std::atof(Column(row, i).c_str()));
}

std::unique_ptr<dxTexture> LoadFlareTexture(const std::string& name) {
    uint32_t size = 0;
    if (name.empty() || !ReadArchiveFileToBuffer(kFlareTextureArchive, name.c_str(), &size)) return nullptr;
    auto texture = std::make_unique<dxTexture>();
    if (!texture->CreateFromMemory(GetReadBuffer(), size)) return nullptr;
    return texture;
}

}  // namespace

int32_t LensFlareBlendWord(const std::string& word) {
    if (word == "add") return 1;
    if (word == "sub") return 2;
    return 3;
}

bool ParseLensFlareTable(std::span<const uint8_t> text, LensFlareTable* out) {
    *out = LensFlareTable{};
    const auto rows = SplitRows(text);
    if (rows.empty()) return false;
    const auto& head = rows[0];
    out->sunTexture = Column(head, 0);
    out->alpha = IntColumn(head, 1);
    out->r = IntColumn(head, 2);
    out->g = IntColumn(head, 3);
    out->b = IntColumn(head, 4);
    out->zoom = IntColumn(head, 5);
    if (head.size() > 8) out->sun = {FloatColumn(head, 6), FloatColumn(head, 7), FloatColumn(head, 8)};
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& row = rows[i];
        LensFlareElement e;
        e.position = FloatColumn(row, 0);
        e.size = FloatColumn(row, 1);
        e.alphaFactor = FloatColumn(row, 2);
        e.r = IntColumn(row, 3);
        e.g = IntColumn(row, 4);
        e.b = IntColumn(row, 5);
        e.alphaRange = IntColumn(row, 6);
        e.pass = IntColumn(row, 7);
        e.blend = LensFlareBlendWord(Column(row, 8));
        e.textureName = Column(row, 9);
        out->elements.push_back(std::move(e));
    }
    return true;
}

void LoadLensFlare(const char* name, bool loose) {
    LensFlare& f = Flare();
    FreeLensFlare();
    f.list.Create(10240, 1024);
    f.table = LensFlareTable{};
    f.enabled = false;
    if (name == nullptr) return;
    LockKeeper_LoadAndContainer keeper;
    std::vector<uint8_t> bytes;
    if (loose) {
        const std::string path = ResolveDataPath(std::string("data\\xls\\") + name);
        std::string text;
        if (path.empty() || platform::ReadWholeFile(path, text) != platform::ReadStatus::Ok) return;
        bytes.assign(text.begin(), text.end());
        f.enabled = true;
    } else {
        uint32_t size = 0;
        if (!ReadArchiveFileToBuffer(kFlareTableArchive, name, &size)) return;
        bytes.assign(GetReadBuffer(), GetReadBuffer() + size);
    }
    if (!ParseLensFlareTable(bytes, &f.table)) return;
    f.sun = LoadFlareTexture(f.table.sunTexture);
    for (LensFlareElement& e : f.table.elements) e.texture = LoadFlareTexture(e.textureName);
}

void SetLensFlareEnabled(bool enabled) { Flare().enabled = enabled; }
bool IsLensFlareEnabled() { return Flare().enabled; }
const LensFlareTable& GetLensFlareTable() { return Flare().table; }

void FreeLensFlare() {
    LensFlare& f = Flare();
    f.table.elements.clear();
    f.list.Release();
}

bool ReleaseLensFlareDevice() {
    LensFlare& f = Flare();
    f.sun.reset();
    for (LensFlareElement& e : f.table.elements) e.texture.reset();
    f.list.Release();
    return true;
}

bool RestoreLensFlareDevice() {
    LockKeeper_LoadAndContainer keeper;
    LensFlare& f = Flare();
    f.sun = LoadFlareTexture(f.table.sunTexture);
    for (LensFlareElement& e : f.table.elements) e.texture = LoadFlareTexture(e.textureName);
    f.list.Create(10240, 1024);
    return true;
}

void SetSunBlockTest(SunBlockTest test) { Flare().blockTest = test; }

int32_t TestSunVisibility() {
    const Vector3 eye = GetEffectCamera().eye;
    return Flare().blockTest != nullptr ? Flare().blockTest(eye, Flare().table.sun) : 1;
}

void SetFlareBlend(int32_t blend) {
    dxDrawList2D& list = Flare().list;
    if (!list.Recording()) return;
    struct Row {
        uint32_t dest, op, arg1, arg2;
    };
    Row row{};
    switch (blend) {
    case 1: row = {gfx::D3DBLEND_ONE, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE}; break;
    case 2: row = {gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_SUBTRACT, gfx::D3DTA_DIFFUSE, gfx::D3DTA_TEXTURE}; break;
    case 3: row = {gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE}; break;
    default: return;
    }
    list.SetRenderState(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
    list.SetRenderState(gfx::D3DRS_DESTBLEND, row.dest);
    list.SetTextureStageState(0, gfx::D3DTSS_COLOROP, row.op);
    list.SetTextureStageState(0, gfx::D3DTSS_COLORARG1, row.arg1);
    list.SetTextureStageState(0, gfx::D3DTSS_COLORARG2, row.arg2);
}

float LensFlareFade(float length, float height) {
    const float fade = height > 0.0f ? 1.0f - (length * 0.5f) / (height * 0.5f) : 0.0f;
    return fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
}

void DrawLensFlare(int32_t pass) {
    LensFlare& f = Flare();
    if (!f.enabled || !f.list.IsCreated()) return;
    const CCamera& camera = GetMainCamera();
    const float w = static_cast<float>(camera.GetViewportWidth());
    const float h = static_cast<float>(camera.GetViewportHeight());
    const Vector3 eye = GetEffectCamera().eye;
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    const Vector3 player = me != nullptr ? me->GetPosition() : Vector3{};
    const Vector3 toPlayer = Normalize(Vector3{player.x - eye.x, 0, player.z - eye.z});
    const Vector3 toSun = Normalize(Vector3{f.table.sun.x - eye.x, 0, f.table.sun.z - eye.z});
    const float facing = Dot(toPlayer, toSun);
    const dxViewportRect viewport{0, 0, w, h, 0, 1};
    const Vector3 s = ProjectPoint(f.table.sun, viewport, camera.GetProjMatrix(), camera.GetViewMatrix(), Matrix4{});
    const float dx = w / 2 - s.x, dy = h / 2 - s.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float length = 2.0f * d;
    const float ux = d > 0.0f ? dx / d : 0.0f, uy = d > 0.0f ? dy / d : 0.0f;
    const int32_t v = TestSunVisibility();
    const bool facingOk = facing >= 0.0f && facing <= 1.0f;
    const bool onScreen = s.x >= 0 && s.x < w && s.y >= 0 && s.y < h;
    const float fade = LensFlareFade(length, h);
    if (pass == 0 && (v == 1 || v == -2) && facingOk && onScreen && f.sun) {
        const uint32_t colour = (static_cast<uint32_t>(static_cast<float>(f.table.alpha) * fade) << 24) |
                                ((static_cast<uint32_t>(f.table.r) & 0xFF) << 16) |
                                ((static_cast<uint32_t>(f.table.g) & 0xFF) << 8) | (static_cast<uint32_t>(f.table.b) & 0xFF);
        f.list.Begin();
        WriteEffectBlendMode(f.list, 1);
        f.list.SetTextureStageState(0, gfx::D3DTSS_MINFILTER, gfx::D3DTEXF_LINEAR);
        f.list.SetTextureStageState(0, gfx::D3DTSS_MAGFILTER, gfx::D3DTEXF_LINEAR);
        f.list.SetTexture(f.sun.get());
        f.list.DrawRect(0, 0, w, h, 0, 0, static_cast<float>(f.sun->width), static_cast<float>(f.sun->height), colour);
        f.list.End();
    }
    const bool inRange = pass == 0 ? onScreen : (s.x >= -256 && s.x < w + 256 && s.y >= -256 && s.y < h + 256);
    if (!((v == 1 || pass == 1) && facingOk && inRange)) return;
    f.list.Begin();
    f.list.SetTextureStageState(0, gfx::D3DTSS_MINFILTER, gfx::D3DTEXF_LINEAR);
    f.list.SetTextureStageState(0, gfx::D3DTSS_MAGFILTER, gfx::D3DTEXF_LINEAR);
    for (const LensFlareElement& e : f.table.elements) {
        if ((pass == 1 && e.pass == 0) || (pass == 0 && e.pass == 1) || !e.texture) continue;
        SetFlareBlend(e.blend);
        const float elementFade = pass == 1 ? 1.0f : fade;
        const int32_t random = e.alphaRange > 0 ? EffectRand() % e.alphaRange : 0;
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(static_cast<float>(255 - random) * (e.alphaFactor * elementFade), 0.0f, 255.0f));
        const uint32_t colour = (alpha << 24) | ((static_cast<uint32_t>(e.r) & 0xFF) << 16) |
                                ((static_cast<uint32_t>(e.g) & 0xFF) << 8) | (static_cast<uint32_t>(e.b) & 0xFF);
        const float zoom = f.table.zoom != 0 ? 1.0f - camera.GetZoom() : 0.0f;
        const float size = pass == 1 ? e.size : (2.0f - (length * 0.5f) / (w * 0.5f) + zoom) * e.size;
        f.list.SetTexture(e.texture.get());
        f.list.DrawRect(ux * length * e.position + s.x - size / 2, uy * length * e.position + s.y - size / 2, size, size, 0, 0,
                        static_cast<float>(e.texture->width), static_cast<float>(e.texture->height), colour);
    }
    f.list.End();
}
