#pragma once
// Where a character stands to use a map object: the access cell of the
// object seen from a cell, and the rope test (a rope is used from its own
// cell).
#include <cstdint>
#include <functional>

#include "field/node_manager.h"

class CMapObject;
class CMapObjectManager;

// Whether a cell can be walked onto by the character that uses the object.
using AccessCellTest = std::function<bool(int32_t cellX, int32_t cellY)>;

// A rope object ("fg_rope_01").
bool IsRopeMapObject(const CMapObject& object);

// The access cell of the object seen from a cell: among the cells of the
// object's footprint (its template's rectangle at the object's cell and
// direction; the object's own cell when the template is unknown) and the
// ring of cells around it, the walkable one nearest to `from` (cell
// distance; on a tie the first in row order, top to bottom, left to right).
// False when none of them is walkable.
bool FindMapObjectAccessCell(const CMapObjectManager& objects, const CMapObject& object, RouteCell from,
                             const AccessCellTest& walkable, RouteCell* out);
