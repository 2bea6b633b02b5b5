#pragma once
// Sample data of the material windows (the card slot extension, the DEM
// reinforcement and the Iris card assembly): their layouts, texts, the
// materials' and charms' item rows and their rows of slot_enchant.csv,
// itemboost.csv and card_assembly.csv.
#include <string>

namespace tools {

std::string MaterialSampleTexts();
std::string MaterialSampleItemRows();
std::string MaterialSampleSlotEnchantRows();
std::string MaterialSampleBoostRows();
std::string MaterialSampleAssemblyRows();
void AppendMaterialSampleWindows(std::string& xml);

}  // namespace tools
