#include "chara/chara_load_parser.h"

#include "engine3d/model.h"

CCharaLoadParser& CCharaLoadParser::Client() {
    static CCharaLoadParser parser;
    return parser;
}

bool CCharaLoadParser::LoadModel(dxModel* model, const std::string& fileName, int32_t, int32_t, int32_t, int32_t) {
    if (model == nullptr || fileName.empty()) return false;
    model->Clear();
    return model->LoadDescriptionFile(fileName);
}
