#pragma once
// vanta::vntNode: the engine's reference-counted tree node (name, parent,
// ordered children; the child list holds one reference on each child).
// vanta::vntVRANode adds the list of named, typed values that resource
// documents carry. Lookups by name are linear, exact in length and bytes,
// and take the first match.
#include <cstdint>

#include "core/memory/array.h"
#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"
#include "core/vra/ref_handle.h"
#include "core/vra/vra_value.h"

namespace vanta {

inline constexpr vntTypeInfo kNodeTypeInfo{"vntNode", nullptr};
inline constexpr vntTypeInfo kVRANodeTypeInfo{"vntVRANode", &kNodeTypeInfo};

// Codes handed to Notify around changes of the child list.
enum NodeNotify : int32_t {
    kNotifyBeforeInsert = 0,
    kNotifyAfterInsert = 1,
    kNotifyBeforeRemove = 2,
    kNotifyAfterRemove = 3,
    kNotifyBeforeRemoveAll = 4,
    kNotifyAfterRemoveAll = 5,
};

class vntNode : public vntRefObject {
public:
    explicit vntNode(const char* name = nullptr);
    ~vntNode() override;
    vntNode(const vntNode&) = delete;
    vntNode& operator=(const vntNode&) = delete;

    virtual const vntTypeInfo* GetTypeInfo() const { return &kNodeTypeInfo; }
    // Refuses a null child, a child already held by this node, an index past
    // the end, and the node itself or one of its ancestors (which would close
    // a loop). A child of another node is taken from it first.
    virtual bool InsertChild(uint32_t index, vntNode* child);
    virtual bool AddChild(vntNode* child);
    virtual bool Reset();
    // The removed child with the reference the list held, or empty.
    virtual vntTHandle<vntNode> RemoveChildAt(uint32_t index);
    virtual vntTHandle<vntNode> RemoveChild(vntNode* child);
    virtual void RemoveAllChildren();
    virtual void Clear();
    virtual void Notify(int32_t code, vntNode* child);
    // Copies the name (children are never copied).
    virtual bool CopyFrom(const vntNode* other);

    bool IsKindOf(const vntTypeInfo* type) const { return vanta::IsKindOf(GetTypeInfo(), type); }
    bool IsVRANode() const { return IsKindOf(&kVRANodeTypeInfo); }

    vntNode* FindChild(const char* name) const;
    void SetName(const char* name) { name_.Assign(name != nullptr ? name : ""); }
    const vntString& Name() const { return name_; }
    vntNode* Parent() const { return parent_; }
    uint32_t ChildCount() const { return children_.Count(); }
    vntNode* Child(uint32_t i) const { return i < children_.Count() ? children_[i] : nullptr; }

protected:
    // The child list without notifications, for the destructors.
    void DropAllChildren();

private:
    vntString name_;
    vntNode* parent_ = nullptr;
    vntTArray<vntNode*> children_;
};

class vntVRANode : public vntNode {
public:
    explicit vntVRANode(const char* name = nullptr) : vntNode(name) {}
    ~vntVRANode() override;

    const vntTypeInfo* GetTypeInfo() const override { return &kVRANodeTypeInfo; }
    void Clear() override;
    // Copies the name and the values; false for another kind of node.
    bool CopyFrom(const vntNode* other) override;

    // The first value of the name whatever its type, or a new value (typed
    // when type is not -1 and capacity is above 0); null on failure.
    virtual vntVRAValue* AddValue(const char* name, int32_t type, uint32_t capacity);
    virtual void RemoveValue(const char* name);
    virtual void RemoveValueAt(uint32_t index);
    virtual void RemoveAllValues();
    virtual bool CopyValues(const vntVRANode* other);
    virtual vntVRAValue* CopyValue(const vntVRAValue* value);
    // Empties the node and takes the definition's "Name" string and the values
    // of its "Property" child.
    virtual bool ApplyDefinition(const vntVRANode* definition);

    // Appends a value of any name (names need not be unique); the node owns
    // it from then on, also when the append fails (it is destroyed).
    bool AppendValue(vntVRAValue* value);

    // The first value of the name, when type is -1 or its type.
    vntVRAValue* LookupValue(const char* name, int32_t type) const;
    // LookupValue's value when it has a capacity of at least 1.
    vntVRAValue* FindValue(const char* name, int32_t type) const;
    uint32_t ValueCount() const { return values_.Count(); }
    vntVRAValue* Value(uint32_t i) const { return i < values_.Count() ? values_[i] : nullptr; }

private:
    int32_t IndexOfValue(const char* name) const;

    vntTArray<vntVRAValue*> values_;
};

// The node as a VRA node, or null.
inline vntVRANode* AsVRANode(vntNode* node) {
    return node != nullptr && node->IsVRANode() ? static_cast<vntVRANode*>(node) : nullptr;
}
inline const vntVRANode* AsVRANode(const vntNode* node) {
    return node != nullptr && node->IsVRANode() ? static_cast<const vntVRANode*>(node) : nullptr;
}

// Exact match of a stored name against a C string (null matches nothing).
bool NameEquals(const vntString& stored, const char* name);

}  // namespace vanta
