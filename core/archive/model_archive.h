#pragma once
// Which data archive holds a model description file: the model family follows
// from the file's name; when that family's archive lacks the file, the other
// model archives are searched in a fixed order.
#include <cstdint>

#include "core/archive/data_archive.h"

// Model families.
enum ModelFamily : int32_t {
    kModelCharacter = 0,
    kModelFace = 1,
    kModelMonster = 2,
    kModelFurniture = 3,
    kModelNpc = 4,
    kModelEffect = 5,
    kModelMap = 6,
    kModelMapObject = 7,
    kModelNone = 8,
    kModelMarionette = 9,
    kModelOther = 10,
};

// The archive holding the named file (with or without extension), or -1.
ArchiveId FindModelArchive(const char* name);
// Family of a file name given without its extension.
int32_t ModelFileKind(const char* name);
// Family of a model number.
int32_t ModelNumberKind(int32_t number);
// True when the name is at least as long as the pattern and, within the
// pattern's length, holds the separator exactly where the pattern does.
bool MatchSeparatorPattern(const char* pattern, const char* name, char separator);
// The attribute archive of a family, -1 for none or an unknown family.
ArchiveId ModelFamilyArchive(int32_t family);
