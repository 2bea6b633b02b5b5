/*
 * Builds the table of states whose icon priority can be set, orders it and resets its priorities.
 * One builder appends the entries word by word from literal lists, so the order of the code is the
 * table's initial order. GetStatusIconTable() keeps a single table and hands out a reference, so a
 * sort, a reset or a priority set through it is seen by all its users. SortStatusIconTable() moves
 * the entries, which makes indexes taken before it point at other states.
 */
#include "windows/login/status_icon_table.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "chara/state_icon_priority.h"

namespace {

struct IconEntry {
    int32_t bit;
    int32_t overlay;
    int32_t type;
};

class TableBuilder {
public:
    explicit TableBuilder(std::vector<StatusIconEntry>& out) : out_(out) {}

    void Add(int32_t word, int32_t bit, int32_t overlay, int32_t type, int32_t skin = -1, int32_t mode = 0) {
        StatusIconEntry e;
        e.word = word;
        // The bit must be 0..31. The unsigned 1u lets bit 31 give 0x80000000, the largest mask, so
        // the sort puts it last within its word.
        e.bitMask = 1u << bit;
        e.overlayImage = overlay;
        e.skinImage = skin;
        e.drawMode = mode;
        e.type = type;
        out_.push_back(e);
    }
    void List(int32_t word, std::initializer_list<IconEntry> entries) {
        for (const IconEntry& s : entries) Add(word, s.bit, s.overlay, s.type);
    }
    // Bits first..last against consecutive overlays from the first one.
    void Run(int32_t word, int32_t first, int32_t last, int32_t overlay, int32_t type) {
        // Both ends are included: Run(6, 19, 30, 1537, 5) gives bit 19 overlay 1537 and bit 30
        // overlay 1548.
        for (int32_t bit = first; bit <= last; ++bit) Add(word, bit, overlay + bit - first, type);
    }

private:
    std::vector<StatusIconEntry>& out_;
};

void AddWords0To2(TableBuilder& t) {
    t.List(0, {{0, 1468, 0}, {1, 1469, 0}, {3, 1471, 0}, {4, 1472, 0}, {5, 1473, 0}, {6, 1474, 0},
               {7, 1475, 0}, {8, 1476, 0}, {11, 1477, 1}, {12, 1478, 1}, {14, 1480, 1}, {15, 1481, 1},
               {16, 1482, 1}, {17, 1483, 1}, {18, 1484, 1}, {19, 1485, 1}, {20, 1348, 7}, {23, 1611, 7}});
    t.List(1, {{4, 1486, 7}, {6, 1501, 7}, {8, 1500, 7}, {9, 1497, 7}, {13, 1488, 7}, {14, 1487, 7},
               {16, 1489, 7}, {17, 1490, 7}, {20, 1651, 6}, {21, 1648, 6}, {23, 1650, 6}, {24, 1652, 6}});
    // Taken by position for both groups of bits: bits 1 and 15 get 1641, bits 5 and 19 get 1646,
    // bits 6 and 20 get 1645. The last two are out of numeric order, so counting up from 1641
    // would swap them.
    static constexpr int32_t kSkins[6] = {1641, 1642, 1643, 1644, 1646, 1645};
    for (int32_t i = 0; i < 6; ++i) t.Add(2, 1 + i, 1495, 2, kSkins[i]);
    for (int32_t i = 0; i < 6; ++i) t.Add(2, 15 + i, 1496, 2, kSkins[i]);
}

void AddWords3And4(TableBuilder& t) {
    static constexpr IconEntry kBits[] = {
        {0, 1664, 0},  {1, 1665, 0},  {2, 1666, 0},  {3, 1670, 0},  {4, 1660, 0},  {5, 1660, 0},
        {6, 1668, 0},  {7, 1668, 0},  {8, 1662, 0},  {9, 1662, 0},  {10, 1669, 0}, {11, 1669, 0},
        {12, 1661, 0}, {13, 1661, 0}, {14, 1661, 0}, {15, 1667, 0}, {16, 1667, 0}, {17, 1671, 0},
        {20, 1672, 0}, {21, 1673, 0}, {22, 1674, 0}, {23, 1663, 0}, {24, 1663, 0}, {25, 1654, 0},
        {26, 1655, 0}, {27, 1656, 0}, {28, 1657, 0}, {29, 1658, 0}, {30, 1659, 0}};
    // Both words share kBits, so one line added to it adds two entries: type 3, raised over skin
    // 1492, and type 4, lowered over skin 1493.
    for (const IconEntry& s : kBits) t.Add(3, s.bit, s.overlay, 3, 1492, 1);
    for (const IconEntry& s : kBits) t.Add(4, s.bit, s.overlay, 4, 1493, 2);
}

void AddWords5To7(TableBuilder& t) {
    t.List(5, {{0, 1502, 7}, {1, 1503, 7}, {4, 1498, 7}, {5, 1499, 7}, {6, 1504, 7}, {7, 1505, 7},
               {8, 1506, 7}, {9, 1507, 7}, {10, 1508, 7}, {11, 1509, 7}, {12, 1510, 7}, {13, 1511, 7},
               {14, 1512, 7}, {15, 1653, 6}, {23, 1513, 7}, {24, 1514, 7}, {25, 1515, 7}, {26, 1516, 7},
               {28, 1517, 7}});
    t.Add(5, 29, 1518, 7, 1645);
    t.List(5, {{30, 1519, 7}, {31, 1520, 7}});
    t.List(6, {{0, 1521, 7}, {1, 1522, 7}, {2, 1522, 6}, {4, 1523, 7}, {5, 1524, 7}, {8, 1525, 7},
               {9, 1526, 7}, {10, 1527, 7}, {11, 1528, 7}, {12, 1529, 7}, {14, 1530, 6}, {15, 1531, 6},
               {16, 1532, 6}, {17, 1533, 6}, {18, 1536, 7}});
    t.Run(6, 19, 30, 1537, 5);
    t.Add(6, 31, 1549, 7);
    t.List(7, {{0, 1550, 7}, {1, 1551, 7}, {2, 1552, 7}});
    t.Run(7, 6, 16, 1556, 7);
    // The overlays run on from 1556 to 1581 through bits 6..31, but this bit has type 6, so the
    // run is split around it.
    t.Add(7, 17, 1567, 6);
    t.Run(7, 18, 31, 1568, 7);
}

void AddWords8To10(TableBuilder& t) {
    t.List(8, {{0, 1582, 7}, {1, 1583, 7}, {2, 1584, 7}, {5, 1585, 7}, {6, 1586, 7}, {7, 1587, 7},
               {9, 1588, 7}, {10, 1589, 7}, {11, 1590, 7}, {12, 1591, 7}, {13, 1592, 7}, {14, 1593, 7},
               {16, 1594, 7}, {18, 1595, 7}, {19, 1596, 7}, {22, 1525, 7}, {23, 1597, 7}, {24, 1598, 7},
               {26, 1600, 7}, {27, 1597, 7}, {28, 1512, 7}, {29, 1601, 7}, {30, 1602, 7}, {31, 1603, 7}});
    t.List(9, {{0, 1604, 7}, {1, 1513, 7}, {2, 1605, 7}, {3, 1606, 7}, {4, 1607, 7}, {5, 1608, 7},
               {7, 1609, 7}, {8, 1610, 7}});
    t.Run(9, 9, 17, 1612, 7);
    t.List(9, {{22, 1621, 7}, {24, 1622, 7}, {28, 1623, 7}, {29, 1624, 7}, {30, 1625, 7}, {31, 1626, 7}});
    t.Run(10, 0, 4, 1627, 7);
    t.Run(10, 9, 17, 1632, 7);
}

}  // namespace

std::vector<StatusIconEntry> BuildStatusIconTable() {
    std::vector<StatusIconEntry> table;
    // The four steps add 42, 58, 79 and 61 entries, 240 together, so the vector never grows while
    // it is filled.
    table.reserve(240);
    TableBuilder builder(table);
    AddWords0To2(builder);
    AddWords3And4(builder);
    AddWords5To7(builder);
    AddWords8To10(builder);
    return table;
}

std::vector<StatusIconEntry>& GetStatusIconTable() {
    // Built on the first call. The priorities stay 0 until a reset or a preset sets them.
    static std::vector<StatusIconEntry> table = BuildStatusIconTable();
    return table;
}

void SortStatusIconTable(std::vector<StatusIconEntry>& table) {
    // Word and bit settle equal priorities, and no state is listed twice, so the result doesn't
    // depend on the order before the sort. With single-bit masks, comparing masks is comparing bit
    // numbers.
    std::stable_sort(table.begin(), table.end(), [](const StatusIconEntry& a, const StatusIconEntry& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        if (a.word != b.word) return a.word < b.word;
        return a.bitMask < b.bitMask;
    });
}

void ResetStatusIconPriorities(std::vector<StatusIconEntry>& table) {
    for (StatusIconEntry& e : table) e.priority = GetStateDefaultPriority(e.word, e.bitMask);
}

int32_t StatusIconBitNumber(uint32_t mask) {
    // countr_zero(0) would be 32, outside the bit range, so an empty mask gives 0, the same as
    // mask 1. Mask 0x80000000 gives 31.
    return mask == 0 ? 0 : std::countr_zero(mask);
}
