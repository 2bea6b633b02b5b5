#pragma once
// vanta::vntDataVRA: a resource document of named entries (one layout or one
// animation per entry). The root holds a "header" node and the entry nodes;
// each entry node carries the kind's item node name and a string value
// "name" naming the entry. The entry table points into the tree and is
// rebuilt whenever the tree is replaced.
#include <cstdint>

#include "core/memory/array.h"
#include "core/memory/tstring.h"
#include "core/vra/vra.h"

namespace vanta {

class vntDataVRA : public vntVRA {
public:
    vntDataVRA() = default;
    virtual ~vntDataVRA() = default;

    // A new empty document of the kind (root and header).
    virtual bool Create();
    // Replaces the document with a file found through the file loader: text
    // when the name ends in ".vra" (any case), binary otherwise.
    virtual bool Load(const char* path);
    // Replaces the document with text in memory.
    virtual bool LoadFromMemory(const char* text, uint32_t size);
    virtual bool Save(const char* path);
    virtual void Clear();

    // Adds the node below the root as a new entry; false without a root or a
    // node, or when the name is taken.
    virtual bool AddEntry(const char* name, vntNode* node);
    // True also when no entry has the name; false without a root.
    virtual bool RemoveEntry(const char* name);
    virtual uint32_t GetEntryCount() const { return entries_.Count(); }
    virtual vntString GetEntryName(uint32_t index) const;
    // The first entry's node of the name (not counted), or null.
    virtual vntNode* FindEntryNode(const char* name) const;
    virtual vntNode* GetEntryNode(uint32_t index) const;
    // Appends an entry record without touching the tree.
    virtual bool RegisterEntry(const char* name, vntNode* node);
    virtual vntTHandle<vntVRANode> CreateHeader() = 0;
    virtual bool Validate(vntNode* root) = 0;
    virtual bool CheckHeader(vntNode* root) = 0;
    // Registers every VRA child of root named itemName that has a "name" string.
    virtual bool CollectEntries(vntNode* root, const char* itemName);

private:
    struct Entry {
        vntString name;
        vntNode* node;
    };
    int32_t IndexOfEntry(const char* name) const;

    vntTArray<Entry> entries_;
};

}  // namespace vanta
