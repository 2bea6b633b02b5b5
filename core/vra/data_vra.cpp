/*
 * Keeps a table of named entries beside a document tree, so that entries can be found by name or
 * position. The table stores plain node pointers into the tree, and changes to entries must
 * therefore reach both. AddEntry and RemoveEntry do this, while RegisterEntry and CollectEntries
 * only record nodes that the tree already holds. Loading and saving are handed to shared document
 * functions.
 */
#include "core/vra/data_vra.h"

#include "core/memory/byte_buffer.h"

namespace vanta {

// The table's pointers refer to nodes of the tree, so it is handled before the root is released.
void vntDataVRA::Clear() {
    entries_.Reserve(0);
    ReleaseRoot();
}

// The old document is given up first, so it is gone even when no header can be made; the new root
// is set only once its header is attached.
bool vntDataVRA::Create() {
    Clear();
    vntTHandle<vntVRANode> root(new vntVRANode());
    vntTHandle<vntVRANode> header = CreateHeader();
    if (!header || !root->AddChild(header.Get())) return false;
    SetRoot(root.Get());
    return true;
}

bool vntDataVRA::Load(const char* path) { return LoadVraDocument(*this, path); }

bool vntDataVRA::LoadFromMemory(const char* text, uint32_t size) {
    return LoadVraDocumentFromMemory(*this, text, size);
}

bool vntDataVRA::Save(const char* path) { return SaveVraDocument(path); }

// Linear search; with duplicate names the lowest index wins.
int32_t vntDataVRA::IndexOfEntry(const char* name) const {
    for (uint32_t i = 0; i < entries_.Count(); ++i)
        if (NameEquals(entries_[i].name, name)) return static_cast<int32_t>(i);
    return -1;
}

bool vntDataVRA::AddEntry(const char* name, vntNode* node) {
    // The name is checked before the tree is touched, so a refused duplicate changes nothing.
    if (Root() == nullptr || node == nullptr || name == nullptr || IndexOfEntry(name) >= 0) return false;
    return Root()->AddChild(node) && RegisterEntry(name, node);
}

bool vntDataVRA::RemoveEntry(const char* name) {
    if (Root() == nullptr) return false;
    const int32_t i = IndexOfEntry(name);
    if (i < 0) return true;
    // The node pointer comes from the record, so the child must be removed before the record is
    // erased.
    Root()->RemoveChild(entries_[static_cast<uint32_t>(i)].node);
    entries_.Erase(static_cast<uint32_t>(i), 1);
    return true;
}

vntString vntDataVRA::GetEntryName(uint32_t index) const {
    return index < entries_.Count() ? entries_[index].name : vntString();
}

vntNode* vntDataVRA::FindEntryNode(const char* name) const {
    const int32_t i = IndexOfEntry(name);
    return i < 0 ? nullptr : entries_[static_cast<uint32_t>(i)].node;
}

vntNode* vntDataVRA::GetEntryNode(uint32_t index) const {
    return index < entries_.Count() ? entries_[index].node : nullptr;
}

bool vntDataVRA::RegisterEntry(const char* name, vntNode* node) {
    return entries_.Append(Entry{vntString(name), node});
}

// Appends to the table without clearing it and does not reject duplicates. Unsuitable children are
// skipped; only a null root or a failed append gives false.
bool vntDataVRA::CollectEntries(vntNode* root, const char* itemName) {
    if (root == nullptr) return false;
    for (uint32_t i = 0; i < root->ChildCount(); ++i) {
        vntVRANode* child = AsVRANode(root->Child(i));
        if (child == nullptr || !NameEquals(child->Name(), itemName)) continue;
        const vntVRAValue* name = child->FindValue("name", kVraString);
        if (name == nullptr) continue;
        const char* text = name->GetString(0);
        if (!RegisterEntry(text != nullptr ? text : "", child)) return false;
    }
    return true;
}

}  // namespace vanta
