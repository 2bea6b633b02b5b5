/*
 * Turns a named layout node into a tree of UILayoutData records and then builds one component per
 * record. LoadLayoutData finds the node and ParseLayoutNode fills the records, working out each
 * rectangle from its parent's as it descends. BuildLayoutComponents then walks the finished tree,
 * and CreateFromLayoutData picks the control by the record's type string. Controls are made as
 * direct children of the one window, which is why records carry rectangles already summed up
 * through their parents.
 */
#include "ui/framework/layout_data.h"

#include <algorithm>
#include <cstring>

#include "core/util/code_page_copy.h"
#include "core/vra/vra_value.h"
#include "ui/framework/pic_box9.h"
#include "ui/framework/ui_managers.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"

namespace {

using vanta::vntVRANode;
using vanta::vntVRAValue;

// Size of the stack buffer in Wide, terminator included, so a text keeps at most 1023 UTF-16
// units.
constexpr size_t kTextChars = 1024;
// Record trees deeper than this are cut (their deeper "ctrl" nodes are ignored).
constexpr int32_t kMaxLayoutDepth = 64;
// Rectangle values are kept within the toolkit's coordinate range, so that
// sums through the parents cannot overflow.
constexpr int64_t kCoordinateLimit = 1 << 28;

// Takes 64-bit input so that a sum of two coordinates is formed without overflow before it is cut
// to the range of plus or minus 268435456.
int32_t Clamped(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); }
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kSizable = 0x40000;

// A missing key, a value of another type or a null string gives "", so callers never build a
// std::string from null.
std::string StringValue(const vntVRANode* node, const char* key) {
    const vntVRAValue* v = node->FindValue(key, vanta::kVraString);
    const char* s = v ? v->GetString(0) : nullptr;
    return s ? s : "";
}

// Copies sizeof(T) bytes of the value, so T must match the element size of the type asked for:
// int32_t goes with kVraInt32, int8_t with kVraInt8. An absent or empty value reads as 0.
template <typename T>
T FirstElement(const vntVRANode* node, const char* key, int32_t type) {
    const vntVRAValue* v = node->FindValue(key, type);
    if (!v || v->Count() == 0 || !v->Data()) return T{};
    T value{};
    std::memcpy(&value, v->Data(), sizeof value);
    return value;
}

// The four int32 elements of "rect" (x, y, width, height); false when absent or short.
bool ReadRect(const vntVRANode* node, platform::Rect* out) {
    const vntVRAValue* v = node->FindValue("rect", vanta::kVraInt32);
    if (!v || v->Count() < 4 || !v->Data()) return false;
    int32_t e[4];
    // Elements 2 and 3 are a width and a height but land in right and bottom, so Width() and
    // Height() mean nothing on this rectangle until the caller has added left and top.
    std::memcpy(e, v->Data(), sizeof e);
    *out = platform::Rect{Clamped(e[0]), Clamped(e[1]), Clamped(e[2]), Clamped(e[3])};
    return true;
}

std::u16string Wide(const std::string& text) {
    char16_t buffer[kTextChars];
    AnsiToWide(text.c_str(), buffer, kTextChars);
    buffer[kTextChars - 1] = 0;
    return buffer;
}

// A negative id means there is no such picture; the fallback is used then.
int32_t ImageIdOr(const std::string& part, int32_t fallback) {
    const int32_t id = GetUIFactoryForCli().GetImageId(part.c_str());
    return id >= 0 ? id : fallback;
}

// Parts with a border get a nine-piece box with an image list; other parts, and the case without a
// parts manager, get a single picture. Both are disabled once built.
std::unique_ptr<vanta::CCtrlBase> CreatePicture(const UILayoutData& r, vanta::CCtrlBase* parent) {
    const vanta::vntUIPartsManager* manager = vanta::GetUIPartsManager();
    const bool bordered = manager && manager->GetParts(r.parts.c_str()).hasBorder;
    if (bordered) {
        auto box = std::make_unique<CPicBox9>();
        box->Create(kVisible, r.rootRect, parent, 0, 0);
        box->SetImageList(GetUIFactoryForCli().GetImageList9(r.parts.c_str()));
        box->SetAlign(static_cast<uint8_t>(r.base));
        box->EnableWindow(0);
        return box;
    }
    auto picture = std::make_unique<vanta::CPicBox>();
    picture->Create(kVisible, r.rootRect, parent, 0);
    picture->SetImage(GetUIFactoryForCli().GetImageId(r.parts.c_str()));
    picture->SetAlign(static_cast<uint8_t>(r.base));
    picture->EnableWindow(0);
    return picture;
}

std::unique_ptr<vanta::CCtrlBase> CreateLabel(const UILayoutData& r, vanta::CCtrlBase* parent) {
    auto label = std::make_unique<vanta::CStatic>();
    label->Create(kVisible, nullptr, r.rootRect, parent, 0);
    label->textFormat = 0;
    // Colours are read as int32, so 0xFFFFFFFF arrives as -1 and the cast restores its bits.
    label->textColour = static_cast<uint32_t>(r.textColor);
    label->SetAlign(static_cast<uint8_t>(r.base));
    label->SetText(Wide(r.text).c_str());
    return label;
}

std::unique_ptr<vanta::CCtrlBase> CreateEdit(const UILayoutData& r, vanta::CCtrlBase* parent) {
    auto edit = std::make_unique<vanta::CEdit>();
    edit->Create(kVisible, 1, r.rootRect, parent, 0);
    // An absent limit reads as 0 and leaves the edit's own limit in place.
    if (r.limitChars > 0) edit->SetLimitText(r.limitChars);
    edit->backColour = 0xFF000000;
    edit->SetText(Wide(r.text).c_str());
    edit->SetAlign(static_cast<uint8_t>(r.base));
    return edit;
}

// The normal picture stands in for each state the layout doesn't supply: with only "normal" and
// "hover" found, pressed, focus and disabled all show normal.
std::unique_ptr<vanta::CCtrlBase> CreateButton(const UILayoutData& r, vanta::CCtrlBase* parent) {
    auto button = std::make_unique<vanta::CButton>();
    button->Create(kVisible, r.rootRect, parent, 0);
    const int32_t normal = GetUIFactoryForCli().GetImageId(r.normal.c_str());
    button->SetImages(normal, ImageIdOr(r.press, normal), ImageIdOr(r.hover, normal));
    button->SetFocusAndDisabledImages(ImageIdOr(r.focus, normal), ImageIdOr(r.disable, normal));
    button->SetAlign(static_cast<uint8_t>(r.base));
    return button;
}

// Records built below the window: children last to first, then the record.
void Build(UILayoutData* record, vanta::CCtrlBase* window, UIComponentFactoryForCli& factory, UIComponentMap& out) {
    for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) Build(it->Get(), window, factory, out);
    vanta::vntTHandle<UIComponent> component = factory.CreateFromLayoutData(record, window);
    // "WINDOW", "MOVE" and "RESIZE" give a component without a control. They have had their effect
    // on the window by now and get no entry in the map.
    if (!component || !component->Control()) return;
    if (!factory.OnCreated(component->Control(), record->node.Get())) return;
    std::string key = record->name;
    // Duplicate names get a suffix counted from 0: three records named "a" become "a", "a_0" and
    // "a_1" in build order, so among siblings the last one in the layout keeps the plain name.
    for (int32_t n = -1; out.count(key) != 0; ++n) key = record->name + "_" + std::to_string(n + 1);
    // The map grows by one per stored control, so ids run 0, 1, 2 in build order without gaps.
    // This must come before the insertion below.
    component->Control()->id = static_cast<int32_t>(out.size());
    out[key] = component;
}

}  // namespace

void UILayoutData::Reset() {
    status = 1;
    node.Reset();
    for (std::string* s : {&name, &type, &parts, &text, &font, &placeHolderText, &custom, &normal, &press, &hover,
                           &disable, &focus}) {
        s->clear();
    }
    textColor = placeHolderColor = flags = editFlags = limitChars = limitLines = 0;
    charSpace = lineSpace = enableIme = alignment = base = 0;
    rect = rootRect = absRect = platform::Rect{};
    parent = nullptr;
    children.clear();
}

UIComponent::UIComponent(std::unique_ptr<vanta::CCtrlBase> ctrl) : control_(std::move(ctrl)) {}

UIComponent::~UIComponent() {
    // Runs before the unique_ptr member deletes the control, so Destroy still works on a whole
    // object.
    if (control_) control_->Destroy();
}

UIComponentFactoryForCli& UIComponentFactoryForCli::Instance() {
    static UIComponentFactoryForCli* factory = [] {
        auto* f = new UIComponentFactoryForCli;
        f->AddRef();  // the process keeps it
        return f;
    }();
    return *factory;
}

vanta::vntTHandle<UIComponent> UIComponentFactoryForCli::CreateFromLayoutData(UILayoutData* r,
                                                                              vanta::CCtrlBase* parent) {
    vanta::vntTHandle<UIComponent> none;
    if (!r) return none;
    const std::string& type = r->type;
    std::unique_ptr<vanta::CCtrlBase> ctrl;
    if (type == "WINDOW" || type == "MOVE" || type == "RESIZE") {
        if (!parent) return none;
        if (type == "WINDOW") {
            // A "WINDOW" record moves the existing window passed as parent and creates nothing.
            parent->SetWindowPos(0, r->absRect.left, r->absRect.top, r->absRect.Width(), r->absRect.Height(), 0);
        } else if (type == "RESIZE") {
            parent->SetStyle(parent->style | kSizable, 0);
        }
    } else if (type == "IMAGE" || type == "DUMMY") {
        ctrl = CreatePicture(*r, parent);
    } else if (type == "LABEL") {
        ctrl = CreateLabel(*r, parent);
    } else if (type == "EDIT") {
        ctrl = CreateEdit(*r, parent);
    } else if (type == "BUTTON") {
        ctrl = CreateButton(*r, parent);
    } else {
        return none;
    }
    // For the window kinds ctrl is still null here; a component with a null control tells a
    // handled type from an unknown one, which gives a null handle.
    return vanta::vntTHandle<UIComponent>(new UIComponent(std::move(ctrl)));
}

namespace {

// Shifts all four edges by the left and top of the other rectangle, so the size is kept unless an
// edge reaches the coordinate limit.
platform::Rect Moved(platform::Rect r, const platform::Rect& by) {
    return platform::Rect{Clamped(int64_t{r.left} + by.left), Clamped(int64_t{r.top} + by.top),
                          Clamped(int64_t{r.right} + by.left), Clamped(int64_t{r.bottom} + by.top)};
}

bool ParseLayoutNodeAt(vntVRANode* node, UILayoutData* r, int32_t depth);

}  // namespace

bool ParseLayoutNode(vntVRANode* node, UILayoutData* r) { return ParseLayoutNodeAt(node, r, 0); }

namespace {

bool ParseLayoutNodeAt(vntVRANode* node, UILayoutData* r, int32_t depth) {
    if (!node || !r) return false;
    platform::Rect rect;
    // Checked before any field is written, so a node without a usable rectangle leaves the record,
    // status included, as it was.
    if (!ReadRect(node, &rect)) return false;
    r->status = 0;
    const std::pair<std::string*, const char*> texts[] = {
        {&r->name, "name"},     {&r->type, "type"},     {&r->parts, "parts"}, {&r->text, "text"},
        {&r->font, "font"},     {&r->placeHolderText, "place_holder_text"}, {&r->custom, "custom"},
        {&r->normal, "normal"}, {&r->press, "press"},   {&r->hover, "hover"}, {&r->disable, "disable"},
        {&r->focus, "focus"}};
    for (const auto& [field, key] : texts) *field = StringValue(node, key);
    const std::pair<int32_t*, const char*> ints[] = {
        {&r->textColor, "text_color"}, {&r->placeHolderColor, "place_holder_color"}, {&r->flags, "flags"},
        {&r->editFlags, "edit_flags"}, {&r->limitChars, "limit_chars"},              {&r->limitLines, "limit_lines"}};
    for (const auto& [field, key] : ints) *field = FirstElement<int32_t>(node, key, vanta::kVraInt32);
    const std::pair<int8_t*, const char*> bytes[] = {{&r->charSpace, "char_space"}, {&r->lineSpace, "line_space"},
                                                     {&r->enableIme, "enable_ime"}, {&r->alignment, "alignment"},
                                                     {&r->base, "base"}};
    for (const auto& [field, key] : bytes) *field = FirstElement<int8_t>(node, key, vanta::kVraInt8);
    r->rect = rect;
    // For a root with "rect" 10, 20, 100, 50, own and absRect are {10, 20, 110, 70} and rootRect
    // is {0, 0, 100, 50}. A child with 5, 5, 30, 10 then gets rootRect {5, 5, 35, 15} and absRect
    // {15, 25, 45, 35}.
    const platform::Rect own{rect.left, rect.top, Clamped(int64_t{rect.left} + rect.right),
                             Clamped(int64_t{rect.top} + rect.bottom)};
    if (!r->parent) {
        r->rootRect = platform::Rect{0, 0, rect.right, rect.bottom};
        r->absRect = own;
    } else {
        r->rootRect = Moved(own, r->parent->rootRect);
        r->absRect = Moved(own, r->parent->absRect);
    }
    // The root has depth 0, so records exist down to depth 64 and the recursion stays bounded on
    // any input.
    for (uint32_t i = 0; i < node->ChildCount() && depth < kMaxLayoutDepth; ++i) {
        vntVRANode* child = vanta::AsVRANode(node->Child(i));
        if (!child || !vanta::NameEquals(child->Name(), "ctrl")) continue;
        vanta::vntTHandle<UILayoutData> record(new UILayoutData);
        // Must be set before the child is parsed, because its rectangles are derived from the
        // parent's. The link up is a plain pointer while children are held by handle, so the tree
        // forms no ownership cycle.
        record->parent = r;
        // A child that fails to parse is dropped with everything below it; its siblings are still
        // read.
        if (ParseLayoutNodeAt(child, record.Get(), depth + 1)) r->children.push_back(record);
    }
    return true;
}

}  // namespace

vanta::vntTHandle<UILayoutData> LoadLayoutData(const char* name) {
    // The result is never a null handle: on each early return the caller gets this fresh record
    // with status 1.
    vanta::vntTHandle<UILayoutData> record(new UILayoutData);
    vanta::vntUILayoutManager* layouts = vanta::GetUILayoutManager();
    if (!name || !layouts) return record;
    vntVRANode* node = layouts->Find(name);
    if (!node) return record;
    record->Reset();
    if (ParseLayoutNode(node, record.Get())) {
        record->node.Reset(node);
    } else {
        record->Reset();
    }
    return record;
}

// The returned map holds the components, and a component destroys its control when it goes, so the
// caller must keep the map for as long as the controls are needed. A record that wasn't loaded
// gives an empty map.
UIComponentMap BuildLayoutComponents(UILayoutData* root, vanta::CCtrlBase* window, UIComponentFactoryForCli* factory) {
    UIComponentMap out;
    if (!factory || !root || root->status != 0) return out;
    Build(root, window, *factory, out);
    return out;
}
