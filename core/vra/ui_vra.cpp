/*
 * Writes and verifies the "header" node by which a UI document states its kind. The two functions
 * mirror each other: the node names, value types and version numbers written by one are compared
 * by the other, so they must change together.
 */
#include "core/vra/ui_vra.h"

#include <cstring>

#include "core/memory/str_funcs.h"

namespace vanta {

vntTHandle<vntVRANode> CreateVraHeader(const char* kind) {
    vntTHandle<vntVRANode> header(new vntVRANode("header"));
    vntVRAValue* name = header->AddValue("name", kVraString, 1);
    if (name == nullptr || !name->AppendString(kind)) return {};
    vntVRAValue* version = header->AddValue("version", kVraInt16, 2);
    if (version == nullptr || !version->AppendInt16(1) || !version->AppendInt16(0)) return {};
    return header;
}

bool CheckVraHeader(const vntNode* root, const char* kind) {
    if (root == nullptr) return false;
    const vntVRANode* header = AsVRANode(root->FindChild("header"));
    if (header == nullptr) return false;
    const vntVRAValue* name = header->FindValue("name", kVraString);
    const char* text = name != nullptr ? name->GetString(0) : nullptr;
    if (text == nullptr || StrCmp(text, kind) != 0) return false;
    const vntVRAValue* version = header->FindValue("version", kVraInt16);
    // Guards the copy below, which takes exactly two int16 elements, 4 bytes; further elements are
    // ignored.
    if (version == nullptr || version->Count() < 2) return false;
    int16_t v[2];
    std::memcpy(v, version->Data(), sizeof(v));
    return v[0] == 1 && v[1] == 0;
}

}  // namespace vanta
