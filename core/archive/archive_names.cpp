/*
 * Holds the two default path tables through which an archive number becomes a pair of files: an
 * index file and the record file it describes. The archive set in data_archive.cpp starts with
 * both tables and indexes them directly by archive number, so a row's position is its identity.
 * Loading archive 1, for example, reads data\xls\table.hed and then opens data\xls\table.dat.
 * Moving or inserting a row renumbers those after it and breaks callers that use fixed numbers,
 * such as ReadTableArchiveFile with its 1. The header's extern declarations give these const
 * arrays external linkage; without them each would be local to its own source file.
 */
#include "core/archive/archive_names.h"

// Index paths of the client's archives, by archive number. The record file of
// each lies beside it with ".dat" in place of ".hed".
const char* const kArchiveHeaderNames[kArchiveCount] = {
    "data\\effect\\effect.hed",  // 0
    "data\\xls\\table.hed",  // 1
    "data\\sprite\\item\\item.hed",  // 2
    "data\\sprite\\minimap\\minimap.hed",  // 3
    "data\\sprite\\skillicon\\skillicon.hed",  // 4
    "data\\sprite\\stamp\\stamp.hed",  // 5
    "data\\sprite\\background\\bg.hed",  // 6
    "data\\sprite\\minigame\\minigame.hed",  // 7
    "data\\sprite\\iriscard\\iriscard.hed",  // 8
    "data\\sprite\\chip\\chip.hed",  // 9
    "data\\sprite\\minimap\\naviicon.hed",  // 10
    "data\\sprite\\key\\key.hed",  // 11
    "data\\sprite\\facepict\\facepict.hed",  // 12
    "data\\sprite\\minimap\\ssmap.hed",  // 13
    "data\\sprite\\another\\pagepict.hed",  // 14
    "data\\sprite\\another\\facepict.hed",  // 15
    "data\\sprite\\npcgrp\\npcgrp.hed",  // 16
    "data\\shader\\shader.hed",  // 17
    "data\\sound\\short.hed",  // 18
    "data\\sound\\long.hed",  // 19
    "data\\sound\\event.hed",  // 20
    "data\\map\\attr.hed",  // 21
    "data\\map\\tex.hed",  // 22
    "data\\map\\mrb.hed",  // 23
    "data\\map\\ct.hed",  // 24
    "data\\mapobj\\attr.hed",  // 25
    "data\\mapobj\\tex.hed",  // 26
    "data\\mapobj\\mrb.hed",  // 27
    "data\\mapobj\\ct.hed",  // 28
    "data\\chara\\attr.hed",  // 29
    "data\\chara\\tex.hed",  // 30
    "data\\chara\\mrb.hed",  // 31
    "data\\chara\\anim.hed",  // 32
    "data\\chara\\ct.hed",  // 33
    "data\\chara2\\attr.hed",  // 34
    "data\\chara2\\tex.hed",  // 35
    "data\\chara2\\mrb.hed",  // 36
    "data\\chara2\\anim.hed",  // 37
    "data\\chara3\\attr.hed",  // 38
    "data\\chara3\\tex.hed",  // 39
    "data\\chara3\\mrb.hed",  // 40
    "data\\chara3\\anim.hed",  // 41
    "data\\chara4\\attr.hed",  // 42
    "data\\chara4\\tex.hed",  // 43
    "data\\chara4\\mrb.hed",  // 44
    "data\\chara4\\anim.hed",  // 45
    "data\\chara5\\attr.hed",  // 46
    "data\\chara5\\tex.hed",  // 47
    "data\\chara5\\mrb.hed",  // 48
    "data\\chara5\\anim.hed",  // 49
    "data\\chara6\\attr.hed",  // 50
    "data\\chara6\\tex.hed",  // 51
    "data\\chara6\\mrb.hed",  // 52
    "data\\chara6\\anim.hed",  // 53
    "data\\chara7\\attr.hed",  // 54
    "data\\chara7\\tex.hed",  // 55
    "data\\chara7\\mrb.hed",  // 56
    "data\\chara7\\anim.hed",  // 57
    "data\\chara8\\attr.hed",  // 58
    "data\\chara8\\tex.hed",  // 59
    "data\\chara8\\mrb.hed",  // 60
    "data\\chara8\\anim.hed",  // 61
    "data\\chara9\\attr.hed",  // 62
    "data\\chara9\\tex.hed",  // 63
    "data\\chara9\\mrb.hed",  // 64
    "data\\chara9\\anim.hed",  // 65
    "data\\chara10\\attr.hed",  // 66
    "data\\chara10\\tex.hed",  // 67
    "data\\chara10\\mrb.hed",  // 68
    "data\\chara10\\anim.hed",  // 69
    "data\\face\\attr.hed",  // 70
    "data\\face\\tex.hed",  // 71
    "data\\face\\mrb.hed",  // 72
    "data\\face\\anim.hed",  // 73
    "data\\face2\\attr.hed",  // 74
    "data\\face2\\tex.hed",  // 75
    "data\\face2\\mrb.hed",  // 76
    "data\\face2\\anim.hed",  // 77
    "data\\face3\\attr.hed",  // 78
    "data\\face3\\tex.hed",  // 79
    "data\\face3\\mrb.hed",  // 80
    "data\\face3\\anim.hed",  // 81
    "data\\effect\\attr.hed",  // 82
    "data\\effect\\tex.hed",  // 83
    "data\\effect\\mrb.hed",  // 84
    "data\\effect\\ct.hed",  // 85
    "data\\monster\\attr.hed",  // 86
    "data\\monster\\tex.hed",  // 87
    "data\\monster\\mrb.hed",  // 88
    "data\\monster\\anim.hed",  // 89
    "data\\monster2\\attr.hed",  // 90
    "data\\monster2\\tex.hed",  // 91
    "data\\monster2\\mrb.hed",  // 92
    "data\\monster2\\anim.hed",  // 93
    "data\\npc\\attr.hed",  // 94
    "data\\npc\\tex.hed",  // 95
    "data\\npc\\mrb.hed",  // 96
    "data\\npc\\anim.hed",  // 97
    "data\\marionette\\attr.hed",  // 98
    "data\\marionette\\tex.hed",  // 99
    "data\\marionette\\mrb.hed",  // 100
    "data\\marionette\\anim.hed",  // 101
    "data\\map\\map.hed",  // 102
    "data\\map\\mod.hed",  // 103
    "data\\map\\otl.hed",  // 104
    "data\\map\\mof.hed",  // 105
    "data\\map\\eef.hed",  // 106
    "data\\map\\ese.hed",  // 107
    "data\\map\\node.hed",  // 108
    "data\\map\\hsc.hed",  // 109
    "data\\map\\wcd.hed",  // 110
    "data\\map\\dgp.hed",  // 111
    "data\\other\\attr.hed",  // 112
    "data\\other\\tex.hed",  // 113
    "data\\other\\mrb.hed",  // 114
    "data\\other\\anim.hed",  // 115
    "data\\other\\ct.hed",  // 116
    "data\\furniture\\attr.hed",  // 117
    "data\\furniture\\tex.hed",  // 118
    "data\\furniture\\mrb.hed",  // 119
    "data\\furniture\\anim.hed",  // 120
    "data\\furniture\\ct.hed",  // 121
    "data\\xls\\text.hed",  // 122
};

// Row n must belong to row n of the header table, because the offsets in an index only make sense
// in its own record file: an entry of table.hed with offset 0x400 is read at byte 0x400 of
// table.dat. A new archive therefore needs a row at the same position in both tables, and
// kArchiveCount raised to match. Too many rows do not compile, but too few leave null pointers at
// the end, for which ArchivePath gives an empty path and loading fails. These rows carry no
// numbers, so count from 0: data\shader\shader.dat is 17 and data\xls\text.dat is 122.
const char* const kArchiveDataNames[kArchiveCount] = {
    "data\\effect\\effect.dat",
    "data\\xls\\table.dat",
    "data\\sprite\\item\\item.dat",
    "data\\sprite\\minimap\\minimap.dat",
    "data\\sprite\\skillicon\\skillicon.dat",
    "data\\sprite\\stamp\\stamp.dat",
    "data\\sprite\\background\\bg.dat",
    "data\\sprite\\minigame\\minigame.dat",
    "data\\sprite\\iriscard\\iriscard.dat",
    "data\\sprite\\chip\\chip.dat",
    "data\\sprite\\minimap\\naviicon.dat",
    "data\\sprite\\key\\key.dat",
    "data\\sprite\\facepict\\facepict.dat",
    "data\\sprite\\minimap\\ssmap.dat",
    "data\\sprite\\another\\pagepict.dat",
    "data\\sprite\\another\\facepict.dat",
    "data\\sprite\\npcgrp\\npcgrp.dat",
    "data\\shader\\shader.dat",
    "data\\sound\\short.dat",
    "data\\sound\\long.dat",
    "data\\sound\\event.dat",
    "data\\map\\attr.dat",
    "data\\map\\tex.dat",
    "data\\map\\mrb.dat",
    "data\\map\\ct.dat",
    "data\\mapobj\\attr.dat",
    "data\\mapobj\\tex.dat",
    "data\\mapobj\\mrb.dat",
    "data\\mapobj\\ct.dat",
    "data\\chara\\attr.dat",
    "data\\chara\\tex.dat",
    "data\\chara\\mrb.dat",
    "data\\chara\\anim.dat",
    "data\\chara\\ct.dat",
    "data\\chara2\\attr.dat",
    "data\\chara2\\tex.dat",
    "data\\chara2\\mrb.dat",
    "data\\chara2\\anim.dat",
    "data\\chara3\\attr.dat",
    "data\\chara3\\tex.dat",
    "data\\chara3\\mrb.dat",
    "data\\chara3\\anim.dat",
    "data\\chara4\\attr.dat",
    "data\\chara4\\tex.dat",
    "data\\chara4\\mrb.dat",
    "data\\chara4\\anim.dat",
    "data\\chara5\\attr.dat",
    "data\\chara5\\tex.dat",
    "data\\chara5\\mrb.dat",
    "data\\chara5\\anim.dat",
    "data\\chara6\\attr.dat",
    "data\\chara6\\tex.dat",
    "data\\chara6\\mrb.dat",
    "data\\chara6\\anim.dat",
    "data\\chara7\\attr.dat",
    "data\\chara7\\tex.dat",
    "data\\chara7\\mrb.dat",
    "data\\chara7\\anim.dat",
    "data\\chara8\\attr.dat",
    "data\\chara8\\tex.dat",
    "data\\chara8\\mrb.dat",
    "data\\chara8\\anim.dat",
    "data\\chara9\\attr.dat",
    "data\\chara9\\tex.dat",
    "data\\chara9\\mrb.dat",
    "data\\chara9\\anim.dat",
    "data\\chara10\\attr.dat",
    "data\\chara10\\tex.dat",
    "data\\chara10\\mrb.dat",
    "data\\chara10\\anim.dat",
    "data\\face\\attr.dat",
    "data\\face\\tex.dat",
    "data\\face\\mrb.dat",
    "data\\face\\anim.dat",
    "data\\face2\\attr.dat",
    "data\\face2\\tex.dat",
    "data\\face2\\mrb.dat",
    "data\\face2\\anim.dat",
    "data\\face3\\attr.dat",
    "data\\face3\\tex.dat",
    "data\\face3\\mrb.dat",
    "data\\face3\\anim.dat",
    "data\\effect\\attr.dat",
    "data\\effect\\tex.dat",
    "data\\effect\\mrb.dat",
    "data\\effect\\ct.dat",
    "data\\monster\\attr.dat",
    "data\\monster\\tex.dat",
    "data\\monster\\mrb.dat",
    "data\\monster\\anim.dat",
    "data\\monster2\\attr.dat",
    "data\\monster2\\tex.dat",
    "data\\monster2\\mrb.dat",
    "data\\monster2\\anim.dat",
    "data\\npc\\attr.dat",
    "data\\npc\\tex.dat",
    "data\\npc\\mrb.dat",
    "data\\npc\\anim.dat",
    "data\\marionette\\attr.dat",
    "data\\marionette\\tex.dat",
    "data\\marionette\\mrb.dat",
    "data\\marionette\\anim.dat",
    "data\\map\\map.dat",
    "data\\map\\mod.dat",
    "data\\map\\otl.dat",
    "data\\map\\mof.dat",
    "data\\map\\eef.dat",
    "data\\map\\ese.dat",
    "data\\map\\node.dat",
    "data\\map\\hsc.dat",
    "data\\map\\wcd.dat",
    "data\\map\\dgp.dat",
    "data\\other\\attr.dat",
    "data\\other\\tex.dat",
    "data\\other\\mrb.dat",
    "data\\other\\anim.dat",
    "data\\other\\ct.dat",
    "data\\furniture\\attr.dat",
    "data\\furniture\\tex.dat",
    "data\\furniture\\mrb.dat",
    "data\\furniture\\anim.dat",
    "data\\furniture\\ct.dat",
    "data\\xls\\text.dat",
};
