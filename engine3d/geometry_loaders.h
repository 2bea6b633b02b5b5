#pragma once
// The two geometry file loaders a model chooses between by file name.
#include <cstddef>
#include <cstdint>
#include <string>

struct dxModel;

bool LoadDxgGeometry(const std::string& name, const uint8_t* data, size_t size, dxModel& model);
bool LoadMrbGeometry(const std::string& name, const uint8_t* data, size_t size, dxModel& model);
