/*
 * Turns a named layout, a tree of nodes, into controls on a window. LoadLayoutData finds the node
 * and ParseRecord fills a tree of UILayoutData records from it, working out each rectangle from
 * that of its parent. BuildLayoutComponents then walks the records, has the factory make a control
 * or act on the window for each, and returns the components that have a control by name. The
 * record's status links the two stages: 0 lets building go ahead, and anything else gives an empty
 * map. Part pictures come from the shared part registry, which takes them in on first use.
 */
#include "ui/framework/ui_layout_cli.h"

#include <algorithm>
#include <new>

#include "core/util/code_page_copy.h"
#include "ui/framework/pic_box9.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ui_manager_globals.h"
#include "ui/toolkit/vra_read.h"

namespace {

// Layout coordinates are held within this many pixels either way, so that
// rectangles added up through any depth of records stay within int32.
constexpr int64_t kCoordinateLimit = int64_t{1} << 28;
constexpr uint32_t kVisible = vanta::kStyleVisible;
constexpr size_t kTextBuffer = 1024;  // wide characters, terminator included

// Takes 64 bits so that a sum of two int32 values is exact before it is clamped.
int32_t Bounded(int64_t value) {
    return static_cast<int32_t>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

vanta::Rect Moved(const vanta::Rect& r, int32_t dx, int32_t dy) {
    return vanta::Rect{Bounded(int64_t{r.left} + dx), Bounded(int64_t{r.top} + dy), Bounded(int64_t{r.right} + dx),
                       Bounded(int64_t{r.bottom} + dy)};
}

std::string ReadText(const vanta::vntVRANode& node, const char* key) {
    const vanta::vntVRAValue* value = node.FindValue(key, vanta::kVraString);
    const char* text = value != nullptr ? value->GetString(0) : nullptr;
    return text != nullptr ? text : "";
}

// T and type go together: int32_t with kVraInt32, int8_t with kVraInt8. A failed read gives 0,
// whatever was left in value.
template <typename T>
T ReadNumber(const vanta::vntVRANode& node, const char* key, int32_t type) {
    T value = 0;
    return vanta::ReadVraElements(node, key, type, &value, 1) ? value : T{0};
}

// Pairs a key of the node with the record field it fills. ReadValues runs through the tables
// below, so a new value of these types needs one more row and a line in Reset.
template <typename Member>
struct ValueKey {
    const char* key;
    Member UILayoutData::*member;
};

constexpr ValueKey<std::string> kTextKeys[] = {
    {"name", &UILayoutData::name},
    {"type", &UILayoutData::type},
    {"parts", &UILayoutData::parts},
    {"text", &UILayoutData::text},
    {"font", &UILayoutData::font},
    {"place_holder_text", &UILayoutData::placeHolderText},
    {"custom", &UILayoutData::custom},
    {"normal", &UILayoutData::normal},
    {"press", &UILayoutData::press},
    {"hover", &UILayoutData::hover},
    {"disable", &UILayoutData::disable},
    {"focus", &UILayoutData::focus},
};
constexpr ValueKey<int32_t> kInt32Keys[] = {
    {"text_color", &UILayoutData::textColor},   {"place_holder_color", &UILayoutData::placeHolderColor},
    {"flags", &UILayoutData::flags},            {"edit_flags", &UILayoutData::editFlags},
    {"limit_chars", &UILayoutData::limitChars}, {"limit_lines", &UILayoutData::limitLines},
};
constexpr ValueKey<int8_t> kInt8Keys[] = {
    {"char_space", &UILayoutData::charSpace}, {"line_space", &UILayoutData::lineSpace},
    {"enable_ime", &UILayoutData::enableIme}, {"alignment", &UILayoutData::alignment},
    {"base", &UILayoutData::base},
};

// The texts and numbers of the node; absent ones read as empty and zero.
void ReadValues(const vanta::vntVRANode& node, UILayoutData& r) {
    for (const auto& [key, member] : kTextKeys) r.*member = ReadText(node, key);
    for (const auto& [key, member] : kInt32Keys) r.*member = ReadNumber<int32_t>(node, key, vanta::kVraInt32);
    for (const auto& [key, member] : kInt8Keys) r.*member = ReadNumber<int8_t>(node, key, vanta::kVraInt8);
}

// The record's rectangle as read and where it lies under its root and its
// root's parent; false without a four-element int32 "rect".
bool ReadPlacement(const vanta::vntVRANode& node, UILayoutData& r) {
    int32_t v[4] = {};
    if (!vanta::ReadVraElements(node, "rect", vanta::kVraInt32, v, 4)) return false;
    for (int32_t& value : v) value = Bounded(value);
    r.rect = vanta::Rect{v[0], v[1], v[2], v[3]};
    const vanta::Rect own{v[0], v[1], Bounded(int64_t{v[0]} + v[2]), Bounded(int64_t{v[1]} + v[3])};
    if (r.parent == nullptr) {
        // rootRect is measured from the root's corner and absRect from that of the root's parent.
        // A root at (100, 50) with a child of x 10, y 20, width 30 and height 40 gives the child
        // rootRect 10, 20, 40, 60 and absRect 110, 70, 140, 110.
        r.rootRect = vanta::Rect{0, 0, v[2], v[3]};
        r.absRect = own;
    } else {
        r.rootRect = Moved(own, r.parent->rootRect.left, r.parent->rootRect.top);
        r.absRect = Moved(own, r.parent->absRect.left, r.parent->absRect.top);
    }
    return true;
}

std::u16string Wide(const std::string& text) {
    char16_t buffer[kTextBuffer] = {};
    AnsiToWide(text.c_str(), buffer, kTextBuffer);
    return buffer;
}

// Goes through uint8_t so that a negative base does not spread its sign bit: -1 gives 255, not
// 0xFFFFFFFF.
uint32_t AlignFlags(int8_t base) { return static_cast<uint8_t>(base); }

vanta::vntUIPartsManager::PartsData PartsOf(const std::string& name) {
    const vanta::vntUIPartsManager* manager = vanta::GetUIPartsManager();
    return manager != nullptr ? manager->GetParts(name.c_str()) : vanta::vntUIPartsManager::PartsData{};
}

// The image id of a part name, or fallback when it names no part.
int32_t ImageIdOr(const std::string& name, int32_t fallback) {
    const int32_t id = GetUIFactoryForCli().GetImageId(name.c_str());
    return id < 0 ? fallback : id;
}

// Each makes a control of its kind for the record below parent; null when
// it cannot be made.
std::unique_ptr<vanta::CCtrlBase> MakePicture(const UILayoutData& r, vanta::CCtrlBase* parent) {
    if (PartsOf(r.parts).hasBorder) {
        std::unique_ptr<CPicBox9> box(new (std::nothrow) CPicBox9());
        if (!box || !box->Create(kVisible, r.rootRect, parent, 0, 0)) return nullptr;
        box->SetImageList(GetUIFactoryForCli().GetImageList9(r.parts.c_str()));
        box->SetAlign(AlignFlags(r.base));
        box->EnableWindow(0);
        return box;
    }
    std::unique_ptr<vanta::CPicBox> picture(new (std::nothrow) vanta::CPicBox());
    if (!picture || !picture->Create(kVisible, r.rootRect, parent, 0)) return nullptr;
    picture->SetImage(GetUIFactoryForCli().GetImageId(r.parts.c_str()));
    picture->SetAlign(AlignFlags(r.base));
    picture->EnableWindow(0);
    return picture;
}

std::unique_ptr<vanta::CCtrlBase> MakeLabel(const UILayoutData& r, vanta::CCtrlBase* parent) {
    std::unique_ptr<vanta::CStatic> label(new (std::nothrow) vanta::CStatic());
    if (!label || !label->Create(kVisible, nullptr, r.rootRect, parent, 0)) return nullptr;
    label->textFormat = 0;  // top-left
    label->textColour = static_cast<uint32_t>(r.textColor);
    label->SetAlign(AlignFlags(r.base));
    label->SetText(Wide(r.text).c_str());
    return label;
}

std::unique_ptr<vanta::CCtrlBase> MakeEdit(const UILayoutData& r, vanta::CCtrlBase* parent) {
    std::unique_ptr<vanta::CEdit> edit(new (std::nothrow) vanta::CEdit());
    if (!edit || !edit->Create(kVisible, 1, r.rootRect, parent, 0)) return nullptr;
    // Zero, which is also what an absent key reads as, leaves the control's own limit in place.
    if (r.limitChars > 0) edit->SetLimitText(r.limitChars);
    edit->backMode = 0xFF000000;  // the framed background
    edit->SetText(Wide(r.text).c_str());
    edit->SetAlign(AlignFlags(r.base));
    return edit;
}

std::unique_ptr<vanta::CCtrlBase> MakeButton(const UILayoutData& r, vanta::CCtrlBase* parent) {
    std::unique_ptr<vanta::CButton> button(new (std::nothrow) vanta::CButton());
    if (!button || !button->Create(kVisible, r.rootRect, parent, 0)) return nullptr;
    // A state without a part of its own shows the normal image; if normal names no part either,
    // the fallback is -1.
    const int32_t normal = GetUIFactoryForCli().GetImageId(r.normal.c_str());
    button->SetImages(normal, ImageIdOr(r.press, normal), ImageIdOr(r.hover, normal));
    button->SetFocusAndDisabledImages(ImageIdOr(r.focus, normal), ImageIdOr(r.disable, normal));
    button->SetAlign(AlignFlags(r.base));
    return button;
}

using ControlMaker = std::unique_ptr<vanta::CCtrlBase> (*)(const UILayoutData&, vanta::CCtrlBase*);

// The maker of a control kind; null for the kinds without control and
// unknown ones.
ControlMaker MakerOf(const std::string& type) {
    static const std::map<std::string, ControlMaker> makers = {
        {"IMAGE", MakePicture}, {"DUMMY", MakePicture}, {"LABEL", MakeLabel},
        {"EDIT", MakeEdit},     {"BUTTON", MakeButton},
    };
    auto maker = makers.find(type);
    return maker != makers.end() ? maker->second : nullptr;
}

// The first key free in the map: the name, else the name with "_0", "_1" ...
std::string FreeKey(const UIComponentMap& map, const std::string& name) {
    if (map.find(name) == map.end()) return name;
    // Ends because the map is finite. A third record named ok becomes ok_1, after ok and ok_0; a
    // record really named ok_0 makes the search go one further.
    for (uint64_t n = 0;; ++n) {
        std::string key = name + "_" + std::to_string(n);
        if (map.find(key) == map.end()) return key;
    }
}

// Goes depth first with the last child first, and a record after its children, so records are
// handled in the reverse of their layout order. Every control gets window as its parent, however
// deep its record lies, which is why the makers place it by rootRect.
void Build(UILayoutData& record, vanta::CCtrlBase* window, UIComponentFactoryForCli& factory, UIComponentMap& map) {
    for (auto child = record.children.rbegin(); child != record.children.rend(); ++child) {
        if (*child) Build(**child, window, factory, map);
    }
    vanta::vntTHandle<UIComponent> component = factory.CreateFromLayoutData(record, window);
    vanta::CCtrlBase* control = component ? component->Control() : nullptr;
    // Components without a control, and those OnCreated turns down, are dropped here with their
    // handle. Their children, already built, stay in the map.
    if (control == nullptr || !factory.OnCreated(control, record.node.Get())) return;
    // The id is the number of components already in the map, so it must be set before emplace. If
    // a parent and its children A and B all get controls, B has id 0, A 1 and the parent 2.
    control->id = static_cast<int32_t>(map.size());
    map.emplace(FreeKey(map, record.name), std::move(component));
}

bool ParseRecord(const vanta::vntVRANode& node, UILayoutData& record) {
    ReadValues(node, record);
    if (!ReadPlacement(node, record)) return false;
    record.status = 0;
    vanta::ForEachVraChild(node, "ctrl", [&record](const vanta::vntVRANode& childNode) {
        vanta::vntTHandle<UILayoutData> child(new UILayoutData());
        // A plain pointer back to the parent, set before the child is parsed because its placement
        // needs it. It stays good as the list of children grows, since each child record is a heap
        // object of its own and the list holds handles.
        child->parent = &record;
        // A child without a rectangle is left out together with everything below it; the parent
        // still counts as read.
        if (ParseRecord(childNode, *child)) record.children.push_back(std::move(child));
        return true;
    });
    return true;
}

}  // namespace

void UILayoutData::Reset() {
    // 1 marks a record as not loaded; BuildLayoutComponents refuses it until ParseRecord sets 0.
    status = 1;
    node.Reset();
    name.clear();
    type.clear();
    parts.clear();
    text.clear();
    font.clear();
    placeHolderText.clear();
    custom.clear();
    normal.clear();
    press.clear();
    hover.clear();
    disable.clear();
    focus.clear();
    textColor = placeHolderColor = flags = editFlags = limitChars = limitLines = 0;
    charSpace = lineSpace = enableIme = alignment = base = 0;
    rect = rootRect = absRect = vanta::Rect{};
    parent = nullptr;
    children.clear();
}

vanta::vntTHandle<UIComponent> UIComponentFactoryForCli::CreateFromLayoutData(const UILayoutData& record,
                                                                              vanta::CCtrlBase* parent) {
    try {
        const std::string& type = record.type;
        // These three act on the window and make no control. MOVE changes nothing, and RESIZE adds
        // its style bit to those already set.
        if (type == "WINDOW" || type == "MOVE" || type == "RESIZE") {
            if (parent == nullptr) return {};
            if (type == "WINDOW") {
                const vanta::Rect& a = record.absRect;
                parent->SetWindowPos(0, a.left, a.top, a.right - a.left, a.bottom - a.top, 0);
            } else if (type == "RESIZE") {
                parent->SetStyle(parent->style | vanta::kStyleSizable, 0);
            }
            return vanta::vntTHandle<UIComponent>(new UIComponent());
        }
        ControlMaker maker = MakerOf(type);
        if (maker == nullptr) return {};
        return vanta::vntTHandle<UIComponent>(new UIComponent(maker(record, parent)));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

UIComponentFactoryForCli& GetUIComponentFactoryForCli() {
    static UIComponentFactoryForCli factory;
    // The program's own reference: no balance of AddRef and Release by users
    // ever frees the static object.
    static const int32_t held = factory.AddRef();
    (void)held;
    return factory;
}

// Reads into the record as it stands, without a Reset first: children are added to those it has,
// and a parent that is set shifts the rectangles.
bool ParseLayoutNode(vanta::vntVRANode* node, UILayoutData* record) {
    return node != nullptr && record != nullptr && ParseRecord(*node, *record);
}

// The handle holds a record even when no layout is found, so callers must look at status instead
// of testing the handle.
vanta::vntTHandle<UILayoutData> LoadLayoutData(const char* name) {
    vanta::vntTHandle<UILayoutData> record(new UILayoutData());
    vanta::vntUILayoutManager* layouts = vanta::GetUILayoutManager();
    if (name == nullptr || layouts == nullptr) return record;
    vanta::vntVRANode* node = layouts->Find(name);
    if (node == nullptr) return record;
    record->Reset();
    try {
        if (ParseRecord(*node, *record)) {
            record->node.Reset(node);
            return record;
        }
    } catch (const std::bad_alloc&) {
    }
    // Also needed after bad_alloc: ParseRecord sets status to 0 before it reads the children, so a
    // half-read record would pass as loaded.
    record->Reset();  // a layout without its rectangle (or too large to hold) stays not loaded
    return record;
}

UIComponentMap BuildLayoutComponents(UILayoutData* root, vanta::CCtrlBase* window, UIComponentFactoryForCli* factory) {
    UIComponentMap map;
    if (factory == nullptr || root == nullptr || root->status != 0) return map;
    Build(*root, window, *factory, map);
    return map;
}
