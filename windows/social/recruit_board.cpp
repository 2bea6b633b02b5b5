#include "windows/social/recruit_board.h"

RecruitmentBoard& RecruitmentBoard::Instance() {
    static RecruitmentBoard board;
    return board;
}
