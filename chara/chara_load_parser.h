#pragma once
// The character load parser: loads model description files into models for
// the characters and for whoever else shows a described model (the theater
// screen, effect model nodes). One parser serves the client.
#include <cstdint>
#include <string>

struct dxModel;

class CCharaLoadParser {
public:
    // The client's parser.
    static CCharaLoadParser& Client();

    // Loads the description file of that name into model (cleared first);
    // false when it cannot be read or names no geometry. The four values
    // select character variants and are not used by plain descriptions.
    bool LoadModel(dxModel* model, const std::string& fileName, int32_t a, int32_t b, int32_t c, int32_t d);
};
