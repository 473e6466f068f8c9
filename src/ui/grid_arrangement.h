#pragma once

#include <QString>
#include <vector>

#include "ui/grid_column.h"

namespace ui {

// How the user arranged one column of a list: what a layout file keeps of it.
struct GridColumnArrangement {
    QString name;
    GridBand band = GridBand::Middle;
    int position = 0;  // place among the columns of its band, hidden ones counted
    int width = 0;
    bool visible = true;
    GridSort sort = GridSort::None;
    int sortIndex = -1;   // place among the sorted columns; -1 when not sorted
    int groupIndex = -1;  // grouping level; -1 when not grouped

    bool operator==(const GridColumnArrangement&) const = default;
};

// The arrangement of a list's columns. A partial arrangement (one read from an older file,
// say) leaves the columns it does not mention where they are.
using GridArrangement = std::vector<GridColumnArrangement>;

}  // namespace ui
