#pragma once
// The windows beside which the try-on windows open (NPC shop, golem shop,
// stall, cash shop, web page, point shop, item information) and whose lists
// they rebuild after a reset or close, as the shell wires them.
void InstallTryOnOpeners();
