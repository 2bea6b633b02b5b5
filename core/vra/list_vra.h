#pragma once
// vanta::vntListVRA: a catalogue document saying which data file holds which
// item. The root holds "header", "file_list" (one "file" node with a "name"
// string per file) and "item_list" (one "item" node per item with a "name"
// string and an int32 "index" of its file). The file and item tables point
// into the tree and are rebuilt whenever the tree is replaced.
#include <cstdint>

#include "core/memory/array.h"
#include "core/memory/tstring.h"
#include "core/vra/vra.h"

namespace vanta {

class vntListVRA : public vntVRA {
public:
    vntListVRA() = default;
    virtual ~vntListVRA() = default;

    virtual bool Create();
    virtual bool Load(const char* path);
    virtual bool LoadFromMemory(const char* text, uint32_t size);
    virtual bool Save(const char* path);
    virtual void Clear();

    // Adds the item to the file (the file record is made when new); false
    // without a root or when the item exists.
    virtual bool AddItem(const char* item, const char* file);
    // True also when the item does not exist; false without a root. A file
    // that loses its last item is removed and the rest renumbered.
    virtual bool RemoveItem(const char* item);
    virtual uint32_t GetFileCount() const { return files_.Count(); }
    virtual vntString GetFileName(uint32_t index) const;
    virtual uint32_t GetItemCount() const { return items_.Count(); }
    virtual vntString GetItemName(uint32_t index) const;
    // The item's file index, or -1.
    virtual int32_t FindItemFile(const char* item) const;
    virtual int32_t GetItemFile(uint32_t index) const;
    virtual bool HasItem(const char* item) const { return FindItemFile(item) != -1; }
    // Drops the files without items and renumbers the items' file indexes.
    virtual void CompactFiles();
    virtual vntTHandle<vntVRANode> CreateHeader() = 0;
    virtual bool Validate(vntNode* root) = 0;
    virtual bool CheckHeader(vntNode* root) = 0;
    virtual bool CollectTables(vntNode* root);

    uint32_t GetFileUsers(uint32_t index) const;

private:
    struct File {
        vntString name;
        int32_t users;
        vntNode* node;
    };
    struct Item {
        vntString name;
        int32_t file;
        vntNode* node;
    };
    int32_t IndexOfFile(const char* name) const;
    int32_t IndexOfItem(const char* name) const;

    vntVRANode* fileList_ = nullptr;
    vntVRANode* itemList_ = nullptr;
    vntTArray<File> files_;
    vntTArray<Item> items_;
};

}  // namespace vanta
