/*
 * Maintains a document that maps named items to files, where each item stores the index of its
 * file. Two tables mirror the tree's "file_list" and "item_list" nodes and point into them, so
 * every change has to reach both sides. Files are shared: each record counts the items that use
 * it, AddItem creates a file on first use, and RemoveItem triggers CompactFiles when the count
 * runs out. Compacting renumbers the files, so a file index held outside may refer to another file
 * after a removal.
 */
#include "core/vra/list_vra.h"

#include <cstring>

#include "core/memory/byte_buffer.h"

namespace vanta {

namespace {

// A new VRA node of the name with a one-string value "name".
vntTHandle<vntVRANode> NamedNode(const char* nodeName, const char* text) {
    vntTHandle<vntVRANode> node(new vntVRANode(nodeName));
    vntVRAValue* name = node->AddValue("name", kVraString, 1);
    // An empty handle tells AddItem that the node could not be completed.
    if (name == nullptr || !name->AppendString(text)) return {};
    return node;
}

}  // namespace

void vntListVRA::Clear() {
    files_.Reserve(0);
    items_.Reserve(0);
    // Both pointers refer to nodes of the tree about to be released, so they must not outlive it.
    fileList_ = nullptr;
    itemList_ = nullptr;
    ReleaseRoot();
}

// The list pointers are set only after the complete tree is in place; after a failure they stay
// null and AddItem refuses to work.
bool vntListVRA::Create() {
    Clear();
    vntTHandle<vntVRANode> root(new vntVRANode());
    vntTHandle<vntVRANode> header = CreateHeader();
    vntTHandle<vntVRANode> files(new vntVRANode("file_list"));
    vntTHandle<vntVRANode> items(new vntVRANode("item_list"));
    if (!header || !root->AddChild(header.Get()) || !root->AddChild(files.Get()) || !root->AddChild(items.Get()))
        return false;
    SetRoot(root.Get());
    fileList_ = files.Get();
    itemList_ = items.Get();
    return true;
}

bool vntListVRA::Load(const char* path) { return LoadVraDocument(*this, path); }

bool vntListVRA::LoadFromMemory(const char* text, uint32_t size) {
    return LoadVraDocumentFromMemory(*this, text, size);
}

bool vntListVRA::Save(const char* path) { return SaveVraDocument(path); }

int32_t vntListVRA::IndexOfFile(const char* name) const {
    for (uint32_t i = 0; i < files_.Count(); ++i)
        if (NameEquals(files_[i].name, name)) return static_cast<int32_t>(i);
    return -1;
}

int32_t vntListVRA::IndexOfItem(const char* name) const {
    for (uint32_t i = 0; i < items_.Count(); ++i)
        if (NameEquals(items_[i].name, name)) return static_cast<int32_t>(i);
    return -1;
}

// An item name may occur only once, and a second item with the same file reuses that file's
// record.
bool vntListVRA::AddItem(const char* item, const char* file) {
    if (Root() == nullptr || item == nullptr || file == nullptr || IndexOfItem(item) >= 0) return false;
    if (fileList_ == nullptr || itemList_ == nullptr) return false;
    int32_t fileIndex = IndexOfFile(file);
    if (fileIndex < 0) {
        vntTHandle<vntVRANode> node = NamedNode("file", file);
        if (!node || !fileList_->AddChild(node.Get()) || !files_.Append(File{vntString(file), 0, node.Get()}))
            return false;
        // New files go at the end, so indices already stored in items keep their meaning.
        fileIndex = static_cast<int32_t>(files_.Count() - 1);
    }
    vntTHandle<vntVRANode> node = NamedNode("item", item);
    if (!node) return false;
    vntVRAValue* index = node->AddValue("index", kVraInt32, 1);
    if (index == nullptr || !index->AppendInt32(fileIndex) || !itemList_->AddChild(node.Get()) ||
        !items_.Append(Item{vntString(item), fileIndex, node.Get()}))
        return false;
    // Counted only after the item is in both tree and table, so a failed addition does not raise
    // the count.
    ++files_[static_cast<uint32_t>(fileIndex)].users;
    return true;
}

bool vntListVRA::RemoveItem(const char* item) {
    if (Root() == nullptr) return false;
    const int32_t i = IndexOfItem(item);
    if (i < 0) return true;
    // A copy, because node and file are still needed after the record is erased.
    const Item record = items_[static_cast<uint32_t>(i)];
    items_.Erase(static_cast<uint32_t>(i), 1);
    if (itemList_ != nullptr) itemList_->RemoveChild(record.node);
    // The index is checked because an item can carry -1 when its file is unknown. The item has
    // already left the table, so CompactFiles does not see it.
    if (record.file >= 0 && static_cast<uint32_t>(record.file) < files_.Count() &&
        --files_[static_cast<uint32_t>(record.file)].users <= 0)
        CompactFiles();
    return true;
}

// Drops every file without users, not just the one that lost its last item, and closes the gaps in
// the numbering.
void vntListVRA::CompactFiles() {
    vntTArray<int32_t> renumbered;
    // Without memory for the map nothing has changed yet, so the old indices still match the
    // files.
    if (!renumbered.Resize(files_.Count())) return;
    int32_t next = 0;
    // User counts 2, 0, 1 give the map 0, -1, 1, so items of file 2 move to file 1.
    for (uint32_t i = 0; i < files_.Count(); ++i) renumbered[i] = files_[i].users > 0 ? next++ : -1;
    // Items must be renumbered before any file is erased, since the range check relies on the old
    // file count.
    for (Item& item : items_) {
        const bool known = item.file >= 0 && static_cast<uint32_t>(item.file) < files_.Count();
        item.file = known ? renumbered[static_cast<uint32_t>(item.file)] : -1;
        // The node's value is updated as well, so that the tree agrees with the table.
        if (vntVRANode* node = AsVRANode(item.node))
            if (vntVRAValue* index = node->FindValue("index", kVraInt32)) index->SetInt32(0, item.file);
    }
    // Going backwards keeps the lower positions in files_ in step with renumbered while records
    // are erased.
    for (uint32_t i = files_.Count(); i-- > 0;) {
        if (renumbered[i] >= 0) continue;
        if (fileList_ != nullptr) fileList_->RemoveChild(files_[i].node);
        files_.Erase(i, 1);
    }
}

vntString vntListVRA::GetFileName(uint32_t index) const {
    return index < files_.Count() ? files_[index].name : vntString();
}

vntString vntListVRA::GetItemName(uint32_t index) const {
    return index < items_.Count() ? items_[index].name : vntString();
}

// A result of -1 can mean an unknown item or an item without a known file.
int32_t vntListVRA::FindItemFile(const char* item) const {
    const int32_t i = IndexOfItem(item);
    return i < 0 ? -1 : items_[static_cast<uint32_t>(i)].file;
}

int32_t vntListVRA::GetItemFile(uint32_t index) const {
    return index < items_.Count() ? items_[index].file : -1;
}

uint32_t vntListVRA::GetFileUsers(uint32_t index) const {
    // The test for more than 0 keeps a negative count from turning into a huge unsigned number.
    return index < files_.Count() && files_[index].users > 0 ? static_cast<uint32_t>(files_[index].users) : 0;
}

// Appends without clearing, so both tables must be empty beforehand; otherwise the stored indices
// would not match the file positions. Files are read first because items are checked against them.
bool vntListVRA::CollectTables(vntNode* root) {
    if (root == nullptr) return false;
    vntVRANode* files = AsVRANode(root->FindChild("file_list"));
    if (files == nullptr) return false;
    for (uint32_t i = 0; i < files->ChildCount(); ++i) {
        vntVRANode* node = AsVRANode(files->Child(i));
        if (node == nullptr || !NameEquals(node->Name(), "file")) continue;
        const vntVRAValue* name = node->FindValue("name", kVraString);
        if (name == nullptr) continue;
        const char* text = name->GetString(0);
        if (!files_.Append(File{vntString(text != nullptr ? text : ""), 0, node})) return false;
    }
    fileList_ = files;
    vntVRANode* items = AsVRANode(root->FindChild("item_list"));
    if (items == nullptr) return false;
    for (uint32_t i = 0; i < items->ChildCount(); ++i) {
        vntVRANode* node = AsVRANode(items->Child(i));
        if (node == nullptr || !NameEquals(node->Name(), "item")) continue;
        const vntVRAValue* name = node->FindValue("name", kVraString);
        const vntVRAValue* index = node->FindValue("index", kVraInt32);
        // An empty value has to be skipped before its data is copied below.
        if (name == nullptr || index == nullptr || index->Count() == 0) continue;
        int32_t file = 0;
        std::memcpy(&file, index->Data(), sizeof(file));
        // The cast also catches negative indices: -1 becomes 4294967295 and is out of range.
        if (static_cast<uint32_t>(file) >= files_.Count()) continue;
        const char* text = name->GetString(0);
        if (!items_.Append(Item{vntString(text != nullptr ? text : ""), file, node})) return false;
        // User counts are not read from the document but rebuilt from the accepted items.
        ++files_[static_cast<uint32_t>(file)].users;
    }
    itemList_ = items;
    return true;
}

}  // namespace vanta
