#include "tools/sample_tables.h"

namespace tools {

namespace {

// A grid line of a chip shape.
std::string GridLine(const char* cells) { return std::string(cells) + "\r\n"; }

std::string ChipModels() {
    std::string text = "# chip shapes: a head line and nine grid lines\r\nmodel,1\r\n";
    text += GridLine("0,0,0,0,0,0,0,0,0");
    text += GridLine("0,1,101,1,0,0,0,0,0");
    text += GridLine("0,0,1,0,0,0,0,0,0");
    for (int i = 0; i < 6; ++i) text += GridLine("0,0,0,0,0,0,0,0,0");
    return text;
}

// A title open to every sex, race and job, with one condition of 5,000,000,000.
std::string TitleRow() {
    std::string row = "1,0,Newcomer,0,Welcome$Rto the world,,";
    for (int column = 7; column <= 62; ++column) row += ",1";
    for (int column = 63; column <= 85; ++column) row += ",0";
    row += ",1,1,5000000000\r\n";
    return row;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SampleGameTables() {
    return {
        {"itemboost.csv", "# id,,,step,kind,rates\r\n5001,,,1,POWER,10000,9000,8000\r\n5002,,,1,RATEUP,500\r\n"},
        {"card_assembly.csv", "CARD_RATEUP,6001,,10,20,30,40\r\nCARD_PREVENT,6002,,1,1,1,1\r\n"},
        {"slot_enchant.csv", "7001,,SLOT_MATERIAL,3,4,1,2,3\r\n7002,,SLOT_RATEUP,0,0,50\r\n"},
        {"demic_chip.csv", "\xEF\xBB\xBF" "1,10,Small chip,10,0,0,0,1,5,0,1,0,0,0,1,2,3,4,5,6,7,0,0,A starter chip\r\n"
                           "2,20,Large chip,20,0,0,0,1,10,0,1,0,0,0,6,5,4,3,2,1,0,0,0,A heavy chip\r\n"},
        {"demic_chip_model.csv", ChipModels()},
        {"demic_chip_layer.csv", "1,10,20,30\r\n2,5,5\r\n"},
        {"pet.csv", "# pets\r\n8001,,30001,,,,2,3,,,,,,,,,,15,,,,,4,SLASH\r\n8002,,30002,,,,0,4\r\n"},
        {"pet_robot_limit.csv", "8001,1,100,200,300\r\n"},
        {"exlooks.csv", "0,0,1,hair_01,hair_02\r\n1,2,300,face_01,face_02\r\n"},
        {"talewind_reward.csv", "TW section 0\r\n1,10,01\r\n2,20,02\r\nTW section 1\r\n3,30,03\r\n"},
        {"talewind_reward_exp.csv", "1,100\r\n2,250\r\n3,5000000000\r\n"},
        {"kwar_transport_area.csv", "10001000,1,1,3,3,5,5,7,7\r\n"},
        {"dualjob_skill_learn.csv", "1,100,,0,5,10,0\r\n1,101,,1,3\r\n"},
        {"dualjob_info.csv", "1,Guardian,11,0,0,11,Protects the party\r\n"},
        {"aa_capture.csv", "1,0,1,North gate,Gate,,0,\r\n2,1,1,South gate,Gate,,0,\r\n"},
        {"aa_castinfo.csv", "1,0,1,10,1,First cast\r\n1,1,1,20,2,Second cast\r\n"},
        {"odwar_order_info.csv", "1,Hold the line,Keep the gate,1,0,0,1,2,3,4,5,6,7,8,9,10,0,1,1,Block one,5\r\n"},
        {"odwar_order_param.csv", "1,1,2,3,4,5,6,7,8,9,10,11,Parameter one,13,14\r\n"},
        {"another_page.csv", "1,Cover,0,1,0\r\n1,Entry five,0,5,0,900,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,42,0,77,1\r\n"},
        {"another_skill_exptable.csv", "1,1,1,100\r\n1,1,2,250\r\n"},
        {"another_skillinfo.csv", "1,10,First,20,Second\r\n"},
        {"another_transform_skill.csv", "1,1,0,7,0,1,2,3,4,5,6\r\n1,1,0,9,1,11,12,13,14,15,16\r\n"},
        {"another_aa_talk.csv", "1,0,0,Guide,0,Welcome$Rtraveller,0,0,0\r\n1,1,0,Guide,0,Farewell,0,0,0\r\n"},
        {"command.csv", "1,Sit,/sit,icon_sit\r\n2,Wave,/wave,icon_wave\r\n"},
        {"combat_npc.csv", "110001,Training dummy,40001,HUMAN_BOSS,1.5,1,0,0,0,0,0,0,0\r\n"},
        {"status_assign.csv", "0,1,10,10,5,5,5,5\r\n0,2,12,12,6,6,6,6\r\n"},
        {"status_assign_pri.csv", "0,1,2,3,4,5,6\r\n"},
        {"partner_talk_custom_index.csv", "40,Weather\r\n10,Food\r\n30,Travel\r\n"},
        {"partner_talk_custom_info.csv", "7,1,0,1\r\n"},
        {"partner_protect_info.csv", "1,1,1,First stage,Hold$Rthe gate,1,2,3,4,5,6\r\n"},
        {"partner_protect_reward.csv", "1,5001\r\n"},
        {"partner_protect_skill_learn.csv", "7,1,5,50,4,55,6\r\n7,1,2,20,0,22,0\r\n"},
        {"partner_protect_announce.csv", "1,The stage begins,,0\r\n"},
        {"quest.csv", "1,First errand,2,100,-1,,,,,5001,1,1,0,0\r\n2,Second errand,1,200,600,,,,,,3,2,0,0\r\n"},
        {"transport.csv", "300,1,2,3,4,5,,7,8,9,10,11,,13,14,,16,17,,5001,2\r\n"},
        {"gather.csv", "100,1,2,3,,5,6,7,,9,10,,12,13,,15,16,,5001,1,5,,,,,,,1\r\n"},
        {"subjugate.csv", "200,1,2,3,,5,6,7,,,10,11,,13,14,,16,17,,19,20,21,40001,3,3\r\n"},
        {"dailydungeon.csv", "1,Cave,Beginner,Easy,1,,2,,3,,4,,5,,6,,7,,8,,9,,10,,11,,12,,A quiet cave$Rwith bats\r\n"},
        {"storyfield_capture.csv", "1,2,1,Red camp,Point,,0,,0,,0,0,1,2,3,4,5,6,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,7,0\r\n"
                                   "2,2,1,Red camp,Point,,0,,0,,0,0,1,2,3,4,5,6,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,7,1\r\n"},
        {"storyfield_castinfo.csv", "1,0,1,10,1,Vanguard\r\n"},
        {"storyfield_talk.csv", "1,0,0,Captain,0,Advance,0,0\r\n"},
        {"storyfield_map_wall.csv", "1,100,50,20,80,1\r\n"},
        {"unit_base.csv", "1,1,2,3,4,5,6,7,8,9,10,11,12\r\n"},
        {"unit_effect.csv", "1,Rally,1,2,3,4,5,6\r\n"},
        {"unit_effect_combination.csv", "1,HUMAN,1000000,999999\r\n"},
        {"unit_effect_condition.csv", "1,2,3,4,5,6,7\r\n"},
        {"unit_effect_one.csv", "1,1,2,Boost,4,5,6,7,8,9,10,11,12,13,14,2,0,1\r\n"},
        {"sync_data.csv", "1,30,1,2,3\r\n"},
        {"bingo_info.csv", "1,Defeat ten$Rmonsters,Any monster counts,,,,1\r\n"},
        {"bingo_reward.csv", "0,5001,1,0\r\n1,0,0,55\r\n"},
        {"everyday_stamp.csv", "1,Daily card,0,0,card01,0,7,0,0,reward01,0,0,1,1,reward02\r\n"},
        {"title_info.csv", TitleRow()},
        {"title_if.csv", "1,Collect [INFO] of [MAX],0,0\r\n"},
        {"title_connect.csv", "1,of the,\r\n2,and,\r\n"},
        {"item_choice_list.csv", "5001,1,5000000000\r\n"},
    };
}

}  // namespace tools
