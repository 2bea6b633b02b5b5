#pragma once
// The selection room's sample files served from memory through the device
// wrapper's file reader (the wrapper must exist).
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "tools/chara_select_samples.h"

using RoomFiles = std::map<std::string, std::vector<uint8_t>>;

// Installs a reader of the room files; the returned map lives as long as the reader needs it.
inline std::shared_ptr<RoomFiles> ServeRoomFiles() {
    auto files = std::make_shared<RoomFiles>();
    const std::string text = tools::CharaSelectRoomDescription();
    (*files)["C_SEL_ROOM.TXT"] = std::vector<uint8_t>(text.begin(), text.end());
    (*files)["model\\charsel\\c_sel_room.mrb"] = tools::CharaSelectRoomMrb();
    (*files)["MODEL\\CHARSEL\\C_SEL_ROOM_POSE.MRB"] = tools::CharaSelectRoomPoseMrb();
    GetDeviceWrapper()->fileReader = [files](const std::string& name, cl::clBuffer& buffer) {
        auto it = files->find(name);
        if (it == files->end() || !buffer.Alloc(static_cast<uint32_t>(it->second.size()))) return false;
        std::memcpy(buffer.Storage(), it->second.data(), it->second.size());
        return true;
    };
    return files;
}
