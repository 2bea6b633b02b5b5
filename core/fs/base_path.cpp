/*
 * Joins the base directory and a relative path, adding a backslash only when the base ends in
 * neither kind of slash.
 */
#include "core/fs/base_path.h"

#include "core/fs/base_directory.h"

std::string BaseDirectoryFile(std::string_view relative) {
    std::string base = GetBaseDirectory();
    if (base.empty()) return std::string(relative);
    if (base.back() != '\\' && base.back() != '/') base += '\\';
    return base.append(relative);
}
