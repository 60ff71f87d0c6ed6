#pragma once
// The row layout of a grouped grid, apart from any widget: data rows sorted by their group
// values (stable, so rows keep the query's order inside a group) with a group row before each
// group at each level. A collapsed group shows its group row only.

#include "platform/core/variant.h"

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace erp {

struct GroupedRow {
    int dataRow = -1;  // the query row; -1 for a group row
    int level = 0;     // group level (0 = outermost); data rows carry the number of levels
    int firstDataRow = -1;  // a group row: the first query row of its group (gives its value)
    QString path;      // a group row: identifies the group (its values down to its level)
};

struct GroupedLayout {
    std::vector<GroupedRow> rows;
    std::vector<int> viewRowOfDataRow;  // -1 for a data row inside a collapsed group
};

// value(row, level) gives the query row's value for the group level; expanded(path) tells
// whether a group is open.
GroupedLayout buildGroupedLayout(int rowCount, int levels,
                                 const std::function<Variant(int row, int level)>& value,
                                 const std::function<bool(const QString& path)>& expanded);

// Orders group values: numbers and dates by value, everything else by text; null first.
bool groupValueLess(const Variant& a, const Variant& b);

}  // namespace erp
