#include "ui/framework/window_params.h"

#include <map>
#include <utility>

namespace {

struct WindowParams {
    std::map<std::pair<std::string, std::string>, LayoutBox> boxes;
    std::map<std::pair<std::string, std::string>, int32_t> ints;
};

WindowParams& Params() {
    static WindowParams params;
    return params;
}

}  // namespace

LayoutBox GetLayoutBox(const std::string& window, const std::string& part) {
    auto it = Params().boxes.find({window, part});
    return it == Params().boxes.end() ? LayoutBox{} : it->second;
}

int32_t GetWindowParamInt(const std::string& window, const std::string& key) {
    auto it = Params().ints.find({window, key});
    return it == Params().ints.end() ? 0 : it->second;
}

void SetLayoutBox(const std::string& window, const std::string& part, const LayoutBox& box) {
    Params().boxes[{window, part}] = box;
}

void SetWindowParamInt(const std::string& window, const std::string& key, int32_t value) {
    Params().ints[{window, key}] = value;
}

void ClearWindowParams() { Params() = WindowParams{}; }
