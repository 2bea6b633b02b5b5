/*
 * Maps a node's "type" text to a registered creator function and calls it to make the control.
 * Create reads the type through ComponentTypeOf and falls back to CreateDefault when the map has
 * no entry.
 */
#include "ui/toolkit/ui_component_factory.h"

namespace vanta {

vntString ComponentTypeOf(const vntVRANode* node) {
    const vntVRAValue* type = node != nullptr ? node->FindValue("type", kVraString) : nullptr;
    const char* text = type != nullptr ? type->GetString(0) : nullptr;
    return text != nullptr ? vntString(text) : vntString();
}

CCtrlBase* vntUIComponentFactory::CreateDefault(const vntString&, vntVRANode*, CCtrlBase*) { return nullptr; }

CCtrlBase* vntUIComponentFactory::Create(vntVRANode* node, CCtrlBase* parent) {
    if (node == nullptr) return nullptr;
    const vntString type = ComponentTypeOf(node);
    // A registered creator has the last word: its null is returned as it is, without a try at
    // CreateDefault.
    if (const auto entry = creators_.Find(type.Text())) return entry.node->value(node, parent);
    return CreateDefault(type, node, parent);
}

bool vntUIComponentFactory::OnCreated(CCtrlBase*, vntVRANode*) { return true; }

bool vntUIComponentFactory::Register(const vntString& type, UIComponentCreator creator) {
    // Since empty names are refused, a node without a type goes to CreateDefault.
    if (type.IsEmpty() || creator == nullptr) return false;
    return static_cast<bool>(creators_.Insert(type.Text(), creator));
}

int32_t vntUIComponentFactory::Unregister(const vntString& type) {
    const auto entry = creators_.Find(type.Text());
    if (!entry) return 0;
    creators_.Erase(entry);
    return 1;
}

}  // namespace vanta
