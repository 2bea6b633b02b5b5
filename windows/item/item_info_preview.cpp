/*
 * Offers the item window's partner preview for character 320014; its view and camera callbacks
 * ignore their argument and share one static view, built on first use.
 */
#include "windows/item/item_info_preview.h"

WindowPreviewView& CItemInfo::PreviewView() {
    static WindowPreviewView view(15);
    return view;
}

void RegisterItemInfoPreview() {
    WindowPreviewEntry entry;
    entry.view = [](int32_t) -> WindowPreviewView& { return CItemInfo::PreviewView(); };
    entry.camera = [](int32_t) -> CCamera& { return CItemInfo::GetPreviewCamera(); };
    entry.charaId = 320014;
    entry.shadow = PreviewShadow::Character;
    RegisterWindowPreview(entry);
}
