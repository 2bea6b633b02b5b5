/*
 * Keeps one flare for the program: its parsed table, textures, draw list, enabled flag and sun
 * test, shared by the functions here. LoadLensFlare replaces the table and textures, and
 * DrawLensFlare then measures the camera and the sun, has PlanLensFlare turn that into quads
 * without touching the device, and records the quads into the list. A small draw object drops the
 * textures and the list when the device is lost and rebuilds them from the names the table still
 * holds.
 */
#include "effect/lens_flare.h"

#include <algorithm>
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

// Built on the first call, so callers need not care in which order globals of different files are
// constructed.
LensFlare& Flare() {
    static LensFlare flare;
    return flare;
}

// The flare's textures and draw list follow device loss and reset through
// the list of draw objects.
class LensFlareDeviceObjects final : public CDrawObject {
public:
    // The only instance is a global, so nothing may delete it.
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
        // The mark sticks. When an invalidate is followed by a delete, the second call finds the
        // list already released; a plain assignment would then clear the mark and the flare would
        // not come back.
        lost_ = lost_ || Flare().list.IsCreated();
        return ReleaseLensFlareDevice();
    }
    bool lost_ = false;
};
LensFlareDeviceObjects g_flareDeviceObjects;

// Splits text into rows of fields. Blanks and tabs are dropped even inside a field, so "a b, c"
// gives "ab" and "c". Blank lines give no row, but a line with just a comma gives two empty
// fields.
std::vector<std::vector<std::string>> SplitRows(std::span<const uint8_t> text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool any = false;
    // Of the pair \r\n the first character ends the row and the second finds nothing collected, so
    // it adds no empty row.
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
    // Closes a last line that has no line break.
    endRow();
    return rows;
}

// A column past the end of the row reads as empty, which the two number readers below turn into 0.
std::string Column(const std::vector<std::string>& row, size_t i) { return i < row.size() ? row[i] : std::string(); }
int32_t IntColumn(const std::vector<std::string>& row, size_t i) { return std::atoi(Column(row, i).c_str()); }
float FloatColumn(const std::vector<std::string>& row, size_t i) {
    return static_cast<float>(std::atof(Column(row, i).c_str()));
}

// Null for an empty name, a failed read or a failed creation. The file passes through the common
// read buffer, so both callers hold the load lock across the call.
std::unique_ptr<dxTexture> LoadFlareTexture(const std::string& name) {
    uint32_t size = 0;
    if (name.empty() || !ReadArchiveFileToBuffer(kFlareTextureArchive, name.c_str(), &size)) return nullptr;
    auto texture = std::make_unique<dxTexture>();
    if (!texture->CreateFromMemory(GetReadBuffer(), size)) return nullptr;
    return texture;
}

}  // namespace

// The match is exact and case-sensitive: "Add" gives 3.
int32_t LensFlareBlendWord(const std::string& word) {
    if (word == "add") return 1;
    if (word == "sub") return 2;
    return 3;
}

// The result is reset first, so a false return leaves the defaults and not the previous map's
// values.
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
    // The sun's place is taken only when all three coordinates are there, which needs nine
    // columns; a shorter head row keeps the default position.
    if (head.size() > 8) out->sun = {FloatColumn(head, 6), FloatColumn(head, 7), FloatColumn(head, 8)};
    // Short rows are accepted. "0.5,64,1" gives position 0.5, size 64 and alpha factor 1, with
    // black colour, pass 0, blend 3 and no texture, so DrawLensFlare leaves that element out.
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

// A loose table comes from the data folder and switches the flare on by itself; one from the
// archive stays off until SetLensFlareEnabled. A null name or a failed read leaves an empty table
// with the draw list already created.
void LoadLensFlare(const char* name, bool loose) {
    LensFlare& f = Flare();
    FreeLensFlare();
    f.list.Create(10240, 1024);
    f.table = LensFlareTable{};
    f.enabled = false;
    if (name == nullptr) return;
    // Held to the end of the function, because the table and every texture go through the same
    // read buffer.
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
        // Copied out, since the texture reads below overwrite the buffer.
        bytes.assign(GetReadBuffer(), GetReadBuffer() + size);
    }
    if (!ParseLensFlareTable(bytes, &f.table)) return;
    f.sun = LoadFlareTexture(f.table.sunTexture);
    for (LensFlareElement& e : f.table.elements) e.texture = LoadFlareTexture(e.textureName);
}

void SetLensFlareEnabled(bool enabled) { Flare().enabled = enabled; }
bool IsLensFlareEnabled() { return Flare().enabled; }
const LensFlareTable& GetLensFlareTable() { return Flare().table; }

// With the list released DrawLensFlare returns at once, whatever the enabled flag says. The
// elements own their textures, so clearing them frees those too.
void FreeLensFlare() {
    LensFlare& f = Flare();
    f.table.elements.clear();
    f.list.Release();
}

// Drops what depends on the device but keeps the table rows, whose texture names
// RestoreLensFlareDevice needs.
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

// With no test installed the sun counts as visible.
int32_t TestSunVisibility() {
    const Vector3 eye = GetEffectCamera().eye;
    return Flare().blockTest != nullptr ? Flare().blockTest(eye, Flare().table.sun) : 1;
}

bool GetLensFlareBlendStates(int32_t blend, LensFlareBlendStates* states) {
    switch (blend) {
    case 1:
        *states = {gfx::D3DBLEND_SRCALPHA, gfx::D3DBLEND_ONE, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE};
        return true;
    // D3DTOP_SUBTRACT takes argument 2 from argument 1, so the order matters here: the vertex
    // colour less the texture. The modulating cases would give the same with their arguments
    // swapped.
    case 2:
        *states = {gfx::D3DBLEND_SRCALPHA, gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_SUBTRACT, gfx::D3DTA_DIFFUSE,
                   gfx::D3DTA_TEXTURE};
        return true;
    case 3:
        *states = {gfx::D3DBLEND_SRCALPHA, gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE,
                   gfx::D3DTA_DIFFUSE};
        return true;
    default: return false;
    }
}

// Works only between the list's Begin and End; outside a recording, or for an unknown blend, the
// states stay as they were.
void SetFlareBlend(int32_t blend) {
    dxDrawList2D& list = Flare().list;
    LensFlareBlendStates states;
    if (!list.Recording() || !GetLensFlareBlendStates(blend, &states)) return;
    list.SetRenderState(gfx::D3DRS_SRCBLEND, states.srcBlend);
    list.SetRenderState(gfx::D3DRS_DESTBLEND, states.destBlend);
    list.SetTextureStageState(0, gfx::D3DTSS_COLOROP, states.colourOp);
    list.SetTextureStageState(0, gfx::D3DTSS_COLORARG1, states.colourArg1);
    list.SetTextureStageState(0, gfx::D3DTSS_COLORARG2, states.colourArg2);
}

// The length is twice the sun's distance from the centre. In a height of 600 a sun 150 away has
// length 300 and fades to 1 - 150/300 = 0.5; from 300 away on the result is 0. A height of 0 also
// gives 0 instead of a division by zero.
float LensFlareFade(float length, float height) {
    const float fade = height > 0.0f ? 1.0f - (length * 0.5f) / (height * 0.5f) : 0.0f;
    return fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
}

namespace {
// Packs alpha, red, green and blue from the top byte down. Colour parts keep only their low 8
// bits, so 256 becomes 0 rather than 255.
uint32_t FlareColour(uint32_t alpha, int32_t r, int32_t g, int32_t b) {
    return (alpha << 24) | ((static_cast<uint32_t>(r) & 0xFF) << 16) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
           (static_cast<uint32_t>(b) & 0xFF);
}
}  // namespace

// The glare, if there is one, must come first: DrawLensFlare looks for it only at the front. The
// quads point into the table's elements, so they are valid only until that list changes.
std::vector<LensFlareQuad> PlanLensFlare(const LensFlareTable& table, const LensFlareView& view, int32_t pass,
                                         const LensFlarePlanInputs& inputs) {
    std::vector<LensFlareQuad> quads;
    const float w = view.width, h = view.height;
    const float dx = w / 2 - view.sunX, dy = h / 2 - view.sunY;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Twice the distance to the centre, so an element at position 0 lies on the sun, at 0.5 on the
    // screen centre and at 1 on the mirrored point.
    const float length = 2.0f * d;
    // A sun exactly at the centre has no direction; zeros avoid the division and stack the
    // elements on the sun.
    const float ux = d > 0.0f ? dx / d : 0.0f, uy = d > 0.0f ? dy / d : 0.0f;
    const int32_t v = view.visibility;
    // The dot product of two unit vectors is negative once the sun is more than 90 degrees away
    // from the direction to the player.
    const bool facingOk = view.facing >= 0.0f && view.facing <= 1.0f;
    const bool onScreen = view.sunX >= 0 && view.sunX < w && view.sunY >= 0 && view.sunY < h;
    const float fade = LensFlareFade(length, h);
    // The glare also shows for -2, a sun behind an object, while the elements of pass 0 need a
    // visibility of 1.
    if (pass == 0 && (v == 1 || v == -2) && facingOk && onScreen && inputs.hasSunTexture) {
        const auto alpha = static_cast<uint32_t>(static_cast<float>(table.alpha) * fade);
        quads.push_back({nullptr, 0, 0, w, h, FlareColour(alpha, table.r, table.g, table.b)});
    }
    // Pass 1 accepts a sun up to 256 pixels outside the viewport, so its sprites don't vanish the
    // moment the sun's centre leaves the screen.
    const bool inRange = pass == 0 ? onScreen
                                   : (view.sunX >= -256 && view.sunX < w + 256 && view.sunY >= -256 && view.sunY < h + 256);
    if (!((v == 1 || pass == 1) && facingOk && inRange)) return quads;
    for (const LensFlareElement& e : table.elements) {
        // Elements of pass 0 and 1 belong to that pass alone; another value is drawn in both.
        if ((pass == 1 && e.pass == 0) || (pass == 0 && e.pass == 1)) continue;
        if (inputs.drawable && !inputs.drawable(e)) continue;
        const float elementFade = pass == 1 ? 1.0f : fade;
        // Gives a flicker: for a non-negative random number a range of 50 takes 0 to 49 off 255,
        // before the element's factor and fade are applied.
        const int32_t random = e.alphaRange > 0 && inputs.random ? inputs.random() % e.alphaRange : 0;
        const auto alpha = static_cast<uint32_t>(
            std::clamp(static_cast<float>(255 - random) * (e.alphaFactor * elementFade), 0.0f, 255.0f));
        const float zoom = table.zoom != 0 ? 1.0f - view.cameraZoom : 0.0f;
        // In pass 0 sprites grow as the sun nears the centre. In a width of 800 a sun 200 away
        // gives 2 - 200/400 = 1.5 times the size; a non-zero zoom column adds 1 minus the camera's
        // zoom.
        const float size = pass == 1 ? e.size : (2.0f - (length * 0.5f) / (w * 0.5f) + zoom) * e.size;
        // With the sun at (200, 300) on an 800 by 600 screen the length is 400, so position 0.5
        // gives x = 400 x 0.5 + 200 = 400, the centre. Half the size is taken off to centre the
        // sprite there.
        quads.push_back({&e, ux * length * e.position + view.sunX - size / 2, uy * length * e.position + view.sunY - size / 2,
                         size, size, FlareColour(alpha, e.r, e.g, e.b)});
    }
    return quads;
}

void DrawLensFlare(int32_t pass) {
    LensFlare& f = Flare();
    if (!f.enabled || !f.list.IsCreated()) return;
    const CCamera& camera = GetMainCamera();
    LensFlareView view;
    view.width = static_cast<float>(camera.GetViewportWidth());
    view.height = static_cast<float>(camera.GetViewportHeight());
    const Vector3 eye = GetEffectCamera().eye;
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    const Vector3 player = me != nullptr ? me->GetPosition() : Vector3{};
    // Heights are left out of both directions, so looking up or down does not change the facing.
    // Without an own player the world origin stands in.
    const Vector3 toPlayer = Normalize(Vector3{player.x - eye.x, 0, player.z - eye.z});
    const Vector3 toSun = Normalize(Vector3{f.table.sun.x - eye.x, 0, f.table.sun.z - eye.z});
    view.facing = Dot(toPlayer, toSun);
    const dxViewportRect viewport{0, 0, view.width, view.height, 0, 1};
    const Vector3 s = ProjectPoint(f.table.sun, viewport, camera.GetProjMatrix(), camera.GetViewMatrix(), Matrix4{});
    view.sunX = s.x;
    view.sunY = s.y;
    view.visibility = TestSunVisibility();
    view.cameraZoom = camera.GetZoom();
    LensFlarePlanInputs inputs;
    inputs.hasSunTexture = f.sun != nullptr;
    // The loop below reads each element's texture without a test; this filter is what makes that
    // valid.
    inputs.drawable = [](const LensFlareElement& e) { return e.texture != nullptr; };
    inputs.random = [] { return static_cast<int32_t>(EffectRand()); };
    const std::vector<LensFlareQuad> quads = PlanLensFlare(f.table, view, pass, inputs);
    size_t next = 0;
    // The glare is recorded on its own, since it uses the effect blend mode and not an element's
    // blend word.
    if (next < quads.size() && quads[next].element == nullptr) {
        const LensFlareQuad& glare = quads[next++];
        f.list.Begin();
        WriteEffectBlendMode(f.list, 1);
        f.list.SetTextureStageState(0, gfx::D3DTSS_MINFILTER, gfx::D3DTEXF_LINEAR);
        f.list.SetTextureStageState(0, gfx::D3DTSS_MAGFILTER, gfx::D3DTEXF_LINEAR);
        f.list.SetTexture(f.sun.get());
        f.list.DrawRect(glare.x, glare.y, glare.width, glare.height, 0, 0, static_cast<float>(f.sun->width),
                        static_cast<float>(f.sun->height), glare.colour);
        f.list.End();
    }
    if (next == quads.size()) return;
    f.list.Begin();
    f.list.SetTextureStageState(0, gfx::D3DTSS_MINFILTER, gfx::D3DTEXF_LINEAR);
    f.list.SetTextureStageState(0, gfx::D3DTSS_MAGFILTER, gfx::D3DTEXF_LINEAR);
    for (; next < quads.size(); ++next) {
        const LensFlareQuad& q = quads[next];
        // Set for each element after Begin, as SetFlareBlend does nothing outside a recording.
        SetFlareBlend(q.element->blend);
        f.list.SetTexture(q.element->texture.get());
        f.list.DrawRect(q.x, q.y, q.width, q.height, 0, 0, static_cast<float>(q.element->texture->width),
                        static_cast<float>(q.element->texture->height), q.colour);
    }
    f.list.End();
}
