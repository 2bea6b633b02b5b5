#pragma once
// Names of the face, hair and race-extra parts of a character's look, from
// its look values and the look tables (face types, face changes, extra
// looks, the reward sections' names).
#include <cstdint>
#include <initializer_list>
#include <string>

struct CharaBaseInfo;

// The face name decided by the tables alone: a face-type entry of the face
// gives "02_<expression><code>" ("02_<code>" without expression); a face of
// 105 or more takes its face-change entry, and without one the name stays
// empty. False when neither table decides (the race rules follow).
bool FaceNameFromTables(int32_t face, int32_t expression, std::string* name);

// A look name from a format text of the look tables: only integer
// conversions ("%d", "%02d", "%3d", "%%") are taken, each using the next
// value; a text with any other conversion, or more conversions than values,
// gives an empty name.
std::string FormatLookName(const std::string& format, std::initializer_list<int32_t> values);

// The own and other players' face part name (part slot 0).
std::string PlayerFaceName(const CharaBaseInfo& base);

// The face under a costume that bares the head ("31_50_00"): the face-type
// and face-change tables first, whatever the race or form, then the formats
// of race 3's first form.
std::string CostumeFaceName(const CharaBaseInfo& base);

// The race extras: the race-1 head piece (part slot 2), the wings of races
// 1 and 2 (slot 14) and the race-2 tail (slot 17); empty where the race has
// none.
std::string RaceHeadPieceName(const CharaBaseInfo& base);
std::string WingsName(const CharaBaseInfo& base);
std::string TailName(const CharaBaseInfo& base);
