#include "ui/framework/msg_box.h"

namespace {

std::vector<std::unique_ptr<CMsgBox>>& OpenBoxes() {
    static std::vector<std::unique_ptr<CMsgBox>> boxes;
    return boxes;
}

}  // namespace

CMsgBox* ShowMsgBox(const char16_t* title, const char16_t* text, bool modal, int32_t type, uint32_t autoCloseMs,
                    int32_t, int32_t, void*, int32_t answerId) {
    auto box = std::make_unique<CMsgBox>();
    if (title != nullptr) box->title = title;
    if (text != nullptr) box->text = text;
    box->modal = modal;
    box->type = type;
    box->autoCloseMs = autoCloseMs;
    box->answerId = answerId;
    OpenBoxes().push_back(std::move(box));
    return OpenBoxes().back().get();
}

const std::vector<std::unique_ptr<CMsgBox>>& GetOpenMsgBoxes() { return OpenBoxes(); }

void CloseAllMsgBoxes() { OpenBoxes().clear(); }

bool CloseMsgBox(const CMsgBox* box) {
    auto& boxes = OpenBoxes();
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        if (it->get() == box) {
            boxes.erase(it);
            return true;
        }
    }
    return false;
}

bool IsMsgBoxOpen(const CMsgBox* box) {
    for (const auto& open : OpenBoxes()) {
        if (open.get() == box) return true;
    }
    return false;
}
