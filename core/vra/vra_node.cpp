/*
 * Keeps the links of the node tree and the value lists hanging on it. A parent holds counted
 * references on its children, while the pointer back to the parent is uncounted and has to be
 * cleared whenever a child leaves. Changes to the child list are announced through Notify, whose
 * overrides may alter the tree, so handles keep the affected node alive meanwhile. Values are not
 * counted: their node owns and deletes them.
 */
#include "core/vra/vra_node.h"

#include <cstring>

#include "core/memory/str_funcs.h"

namespace vanta {

bool NameEquals(const vntString& stored, const char* name) {
    if (name == nullptr) return false;
    const size_t length = StrLen(name);
    return stored.TextLength() == length && std::memcmp(stored.Text(), name, length) == 0;
}

// ---- vntNode ---------------------------------------------------------------

vntNode::vntNode(const char* name) { SetName(name); }

// Notify is virtual, and by now the derived part is already destroyed, so the children are dropped
// without notifications.
vntNode::~vntNode() { DropAllChildren(); }

void vntNode::DropAllChildren() {
    while (children_.Count() != 0) {
        vntNode* child = children_[children_.Count() - 1];
        // The child leaves the list and loses its parent pointer before Release, which may destroy
        // it. If someone else still holds it, it is left as a proper root.
        children_.Erase(children_.Count() - 1, 1);
        child->parent_ = nullptr;
        child->Release();
    }
    children_.Reserve(0);
}

bool vntNode::InsertChild(uint32_t index, vntNode* child) {
    if (child == nullptr || child->parent_ == this || index > children_.Count()) return false;
    for (const vntNode* up = this; up != nullptr; up = up->parent_)
        if (up == child) return false;
    // Leaving the former parent releases that list's reference, which may be the last one; this
    // handle carries the child across the move.
    vntTHandle<vntNode> keep(child);
    Notify(kNotifyBeforeInsert, child);
    if (vntNode* former = child->parent_) {
        // The former parent is another node, since a child of this one was refused above, so
        // taking the child out there does not shift index here.
        former->RemoveChild(child);
        child->parent_ = nullptr;
    }
    if (!children_.Insert(index, &child, 1)) return false;
    child->AddRef();
    child->parent_ = this;
    Notify(kNotifyAfterInsert, child);
    return true;
}

bool vntNode::AddChild(vntNode* child) { return InsertChild(children_.Count(), child); }

bool vntNode::Reset() {
    Clear();
    return true;
}

vntTHandle<vntNode> vntNode::RemoveChildAt(uint32_t index) {
    if (index >= children_.Count()) return {};
    vntNode* child = children_[index];
    // Taken before the first notification, so the child stays valid through both of them and is
    // then passed to the caller.
    vntTHandle<vntNode> taken(child);
    Notify(kNotifyBeforeRemove, child);
    // The list may have changed inside Notify; remove the child where it is now.
    uint32_t at = index;
    if (at >= children_.Count() || children_[at] != child) {
        // Count() serves as the "not found" mark. If the child left the list during Notify, the
        // result is empty and no after-remove notification follows.
        at = children_.Count();
        for (uint32_t i = 0; i < children_.Count(); ++i)
            if (children_[i] == child) at = i;
        if (at == children_.Count()) return {};
    }
    children_.Erase(at, 1);
    child->parent_ = nullptr;
    child->Release();  // the list's reference; the handle keeps the child alive
    Notify(kNotifyAfterRemove, child);
    return taken;
}

vntTHandle<vntNode> vntNode::RemoveChild(vntNode* child) {
    if (child == nullptr) return {};
    for (uint32_t i = 0; i < children_.Count(); ++i)
        if (children_[i] == child) return RemoveChildAt(i);
    return {};
}

void vntNode::RemoveAllChildren() {
    // An empty list sends no notifications. Otherwise one pair covers the whole list, with a null
    // child, because the children may already be destroyed by the second call.
    if (children_.Count() == 0) return;
    Notify(kNotifyBeforeRemoveAll, nullptr);
    while (children_.Count() != 0) {
        vntNode* child = children_[children_.Count() - 1];
        children_.Erase(children_.Count() - 1, 1);
        child->parent_ = nullptr;
        child->Release();
    }
    Notify(kNotifyAfterRemoveAll, nullptr);
}

void vntNode::Clear() {
    RemoveAllChildren();
    children_.Reserve(0);
}

void vntNode::Notify(int32_t, vntNode*) {}

bool vntNode::CopyFrom(const vntNode* other) {
    if (other == nullptr) return false;
    if (other != this) name_ = other->name_;
    return true;
}

vntNode* vntNode::FindChild(const char* name) const {
    for (vntNode* child : children_)
        if (NameEquals(child->name_, name)) return child;
    return nullptr;
}

// ---- vntVRANode ------------------------------------------------------------

vntVRANode::~vntVRANode() {
    // The base destructor, which runs after this one, releases the children.
    for (vntVRAValue* value : values_) delete value;
    values_.Reserve(0);
}

void vntVRANode::Clear() {
    RemoveAllValues();
    vntNode::Clear();
}

bool vntVRANode::CopyFrom(const vntNode* other) {
    // The name is copied before the kind of node is checked: a plain vntNode passes on its name,
    // yet the result is false and the values here stay.
    if (!vntNode::CopyFrom(other)) return false;
    // Without this exit, copying a node onto itself would delete the very values to be copied.
    if (other == this) return true;
    const vntVRANode* source = AsVRANode(other);
    if (source == nullptr) return false;
    RemoveAllValues();
    return CopyValues(source);
}

int32_t vntVRANode::IndexOfValue(const char* name) const {
    for (uint32_t i = 0; i < values_.Count(); ++i)
        if (NameEquals(values_[i]->Name(), name)) return static_cast<int32_t>(i);
    return -1;
}

vntVRAValue* vntVRANode::LookupValue(const char* name, int32_t type) const {
    const int32_t i = IndexOfValue(name);
    if (i < 0) return nullptr;
    vntVRAValue* value = values_[static_cast<uint32_t>(i)];
    // Only the first value of the name is considered. With an int16 "x" followed by an int32 "x",
    // asking for the int32 one gives null.
    return type == kVraNone || value->Type() == type ? value : nullptr;
}

vntVRAValue* vntVRANode::FindValue(const char* name, int32_t type) const {
    vntVRAValue* value = LookupValue(name, type);
    // Capacity is tested, not Count, so a typed value may be returned while it still has no
    // elements; callers that read elements must check the count themselves.
    return value != nullptr && value->Capacity() >= 1 ? value : nullptr;
}

bool vntVRANode::AppendValue(vntVRAValue* value) {
    if (value == nullptr) return false;
    if (!values_.Append(value)) {
        delete value;
        return false;
    }
    return true;
}

vntVRAValue* vntVRANode::AddValue(const char* name, int32_t type, uint32_t capacity) {
    // An existing value keeps its type and capacity, whatever was asked for. A null name matches
    // nothing and so adds a new value on each call.
    if (vntVRAValue* existing = LookupValue(name, kVraNone)) return existing;
    auto* value = new vntVRAValue(name);
    if (type != kVraNone && capacity > 0 && !value->SetType(type, capacity)) {
        delete value;
        return nullptr;
    }
    // No delete is needed on this path, because AppendValue has already destroyed the value if it
    // failed.
    return AppendValue(value) ? value : nullptr;
}

void vntVRANode::RemoveValue(const char* name) {
    const int32_t i = IndexOfValue(name);
    if (i >= 0) RemoveValueAt(static_cast<uint32_t>(i));
}

void vntVRANode::RemoveValueAt(uint32_t index) {
    if (index >= values_.Count()) return;
    delete values_[index];
    values_.Erase(index, 1);
}

void vntVRANode::RemoveAllValues() {
    for (vntVRAValue* value : values_) delete value;
    values_.Resize(0);
}

vntVRAValue* vntVRANode::CopyValue(const vntVRAValue* value) {
    if (value == nullptr) return nullptr;
    // The target is found by name, so two source values sharing a name end up in one target. A new
    // target starts untyped and is filled by CopyFrom.
    vntVRAValue* target = AddValue(value->Name().Text(), kVraNone, 0);
    if (target == nullptr) return nullptr;
    return target->CopyFrom(*value) ? target : nullptr;
}

bool vntVRANode::CopyValues(const vntVRANode* other) {
    if (other == nullptr) return false;
    if (other == this) return true;
    // Values here under other names are kept, and those copied before a failure remain.
    for (vntVRAValue* value : other->values_)
        if (CopyValue(value) == nullptr) return false;
    return true;
}

bool vntVRANode::ApplyDefinition(const vntVRANode* definition) {
    // The definition may hang below this node: keep it alive while clearing.
    vntTHandle<vntNode> keep(const_cast<vntVRANode*>(definition));
    Clear();
    Reset();
    // Tested after the clearing, so a null definition or the node itself leaves an empty node that
    // keeps its name.
    if (definition == nullptr || definition == this) return true;
    const vntVRAValue* name = definition->LookupValue("Name", kVraString);
    if (name != nullptr && name->Capacity() >= 1) SetName(name->GetString(0));
    // A definition without a "Property" child is accepted and adds no values.
    if (const vntVRANode* property = AsVRANode(definition->FindChild("Property"))) CopyValues(property);
    return true;
}

}  // namespace vanta
