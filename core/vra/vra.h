#pragma once
// vanta::vntVRA: a resource document, one tree of VRA nodes under an unnamed
// root, read from and written to its text form or its binary chunked form.
// The document holds one counted reference on its root.
#include <cstdint>
#include <string>

#include "core/memory/byte_buffer.h"
#include "core/vra/ref_handle.h"
#include "core/vra/vra_node.h"

namespace vanta {

// Deepest nesting of nodes the readers accept; a deeper document is refused
// so that walking and releasing its tree stays within the stack.
inline constexpr uint32_t kVraMaxDepth = 1000;

// True when the text after the last '.' of the path is ".vra" in any case:
// such a document is text, every other one binary.
bool IsVraTextPath(const char* path);

// The binary form of the tree under root into out; false for a null root, a
// string archive too large for a reader (0xFFFF strings or bytes and more),
// or no memory.
bool WriteVraBinary(const vntNode* root, vntBuffer& out);
// WriteVraBinary, then the bytes to a new file.
bool SaveVraBinary(const vntNode* root, const char* path);
// The text form of the tree: the root's values, then its children (the root
// itself is implicit).
bool FormatVraText(const vntNode* root, std::string& out);

// Reads a whole document file through the file loader; false without a
// loader or when no location has the file.
bool LoadVraFile(const char* path, vntBuffer& buffer);

class vntVRA {
public:
    vntVRA() = default;
    ~vntVRA() { ReleaseRoot(); }
    vntVRA(const vntVRA&) = delete;
    vntVRA& operator=(const vntVRA&) = delete;

    // Takes a reference on node as the root and hands back the previous root.
    vntTHandle<vntNode> SetRoot(vntNode* node);
    void ReleaseRoot() { root_.Reset(); }
    vntNode* Root() const { return root_.Get(); }

    // Replace the root with the tree read from a whole document in memory;
    // on failure the document has no root.
    bool ReadVraText(const char* text, uint32_t size);
    bool ReadVraBinary(const void* data, uint32_t size);

    // The form the path names: ReadVraText for ".vra", else ReadVraBinary.
    bool ReadVraDocument(const char* path, const void* data, uint32_t size);
    // DumpVraText for ".vra", else SaveVraBinary.
    bool SaveVraDocument(const char* path) const;

    bool DumpVraText(const char* path) const;
    bool SaveVraBinary(const char* path) const { return vanta::SaveVraBinary(root_.Get(), path); }
    bool WriteVraBinary(vntBuffer& out) const { return vanta::WriteVraBinary(root_.Get(), out); }

private:
    vntTHandle<vntNode> root_;
};

// The loading rules both document classes share: the document is emptied,
// the file read whole through the file loader (or the text taken from
// memory), and the tree kept only when it reads and validates; otherwise
// the document is emptied again.
template <typename Document>
bool LoadVraDocument(Document& doc, const char* path) {
    doc.Clear();
    vntBuffer file;
    if (!LoadVraFile(path, file)) return false;
    if (doc.ReadVraDocument(path, file.Storage(), file.Size()) && doc.Validate(doc.Root())) return true;
    doc.Clear();
    return false;
}

template <typename Document>
bool LoadVraDocumentFromMemory(Document& doc, const char* text, uint32_t size) {
    doc.Clear();
    if (text == nullptr) return false;
    if (doc.ReadVraText(text, size) && doc.Validate(doc.Root())) return true;
    doc.Clear();
    return false;
}

}  // namespace vanta
