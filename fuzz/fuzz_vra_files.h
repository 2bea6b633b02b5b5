#pragma once
// Shared set-up of the resource document fuzz targets: a folder of this
// process as the file loader's one location, and the two layout document
// kinds loaded through the loader from a file written there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/fs/file_loader.h"
#include "core/vra/ui_vra.h"
#include "fuzz/fuzz_input_file.h"

namespace fuzz_vra {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

struct Location {
    Location() {
        vanta::vntFileLoader::Create()->AddResPath((folder.path.string() + "/").c_str());
    }
    ~Location() { vanta::vntFileLoader::Destroy(); }
    fuzz_files::Folder folder{"vra"};
};

// A document kind's load from a file: whether it loaded, and its tree as text.
struct Loaded {
    bool layouts = false;
    bool list = false;
    std::string layoutsText;
    std::string listText;
};

// Writes the bytes to `name` in the folder and loads both kinds from it; a
// loaded document has a root and tables that point into it, one that did not
// load has no root.
inline Loaded LoadFile(const char* name, const uint8_t* data, size_t size) {
    static const Location location;
    fuzz_files::WriteInput(location.folder.path / name, data, size);
    Loaded out;
    vanta::vntUILayoutDataVRA layouts;
    out.layouts = layouts.Load(name);
    Check(out.layouts == (layouts.Root() != nullptr));
    if (out.layouts) {
        for (uint32_t i = 0; i < layouts.GetEntryCount(); ++i) Check(layouts.GetEntryNode(i) != nullptr);
        Check(vanta::FormatVraText(layouts.Root(), out.layoutsText));
    }
    vanta::vntUILayoutListVRA list;
    out.list = list.Load(name);
    Check(out.list == (list.Root() != nullptr));
    if (out.list) {
        for (uint32_t i = 0; i < list.GetItemCount(); ++i)
            Check(list.GetItemFile(i) >= 0 && static_cast<uint32_t>(list.GetItemFile(i)) < list.GetFileCount());
        Check(vanta::FormatVraText(list.Root(), out.listText));
    }
    return out;
}

}  // namespace fuzz_vra
