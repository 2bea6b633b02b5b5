#include "windows/item/item_info_preview.h"

WindowPreviewView& CItemInfo::PreviewView() {
    static WindowPreviewView view(15);
    return view;
}
