#pragma once
// An appearance record that keeps a character's name and looks and brings
// the given privileges: the smallest record the server could send to change
// how the character looks.
#include <array>
#include <cstdint>

#include "chara/chara_figure.h"
#include "chara/client_chara.h"

namespace chara_test {

inline CharaFigureRecord FigureRecordOf(const CClientBaseChara& chara, const std::array<uint8_t, 3>& privileges) {
    const CharaBaseInfo& info = chara.GetBaseInfo();
    CharaFigureRecord r;
    r.objectId = static_cast<uint32_t>(chara.GetObjectIdSigned());
    r.name = info.name;
    r.race = info.race;
    r.form = info.form;
    r.sex = info.sex;
    r.privileges = privileges;
    return r;
}

}  // namespace chara_test
