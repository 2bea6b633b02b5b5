/*
 * Returns the character creation's texts as one constant block of string table rows, with nothing
 * read, computed or kept between calls.
 */
#include "tools/chara_create_samples.h"

namespace tools {

std::string CharaCreateSampleTexts() {
    // Each row ends in CRLF, the last one too, so another block of rows can be joined on directly.
    // The "%d" in GAME_CHRMAKE_FACE_NEW is a printf-style slot for one integer and has to survive
    // any rewording.
    return "GAME_CHRMAKE_TITLE,\"Character creation\"\r\n"
           "GAME_CHRMAKE_RACE_CHARACTERISTIC,\"Race\"\r\n"
           "GAME_CHRMAKE_SEX_MALE2,\"Male\"\r\n"
           "GAME_CHRMAKE_SEX_FEMALE2,\"Female\"\r\n"
           "GAME_CHRMAKE_COMMENT_MALE,\"Choose the sex of your character.\"\r\n"
           "GAME_CHRMAKE_COMMENT_FEMALE,\"Choose the sex of your character.\"\r\n"
           "GAME_CHRMAKE_SAMPLE_TAG,\"Sample looks\"\r\n"
           "GAME_CHRMAKE_SAMPLE,\"Pick one of the sample looks, or go on to shape your own.\"\r\n"
           "GAME_CHRMAKE_NAME_MIN_ERR,\"The name is too short.\"\r\n"
           "GAME_CHRMAKE_FACE_NEW,\"Face %d\"\r\n"
           "GAME_CHR_ROT,\"Turn\"\r\n"
           "GAME_CHRMAKE_HUMAN_COMMENT_0,\"Humans are at home in every land.\"\r\n"
           "GAME_CHRMAKE_HUMAN_COMMENT_1,\"They learn every craft\"\r\n"
           "GAME_CHRMAKE_HUMAN_COMMENT_2,\"and every weapon.\"\r\n"
           "GAME_CHRMAKE_ANGEL_COMMENT_0,\"Angels came down from the sky.\"\r\n"
           "GAME_CHRMAKE_ANGEL_COMMENT_1,\"Their magic heals and shields.\"\r\n"
           "GAME_CHRMAKE_DEVIL_COMMENT_0,\"Devils keep the old dark arts.\"\r\n"
           "GAME_CHRMAKE_DEVIL_COMMENT_1,\"Their magic strikes hard.\"\r\n";
}

}  // namespace tools
