/*
 * Turns query rows into the list of view rows of a grouped grid, with a map back from query row to
 * view row. buildGroupedLayout reads the group values through one callback, sorts row numbers with
 * groupValueLess, then walks them in order and adds group rows where the path differs from that of
 * the row before. A second callback tells which groups show their content.
 */
#include "grid_grouping.h"

#include <algorithm>
#include <numeric>

namespace erp {

namespace {

bool isOrdered(const Variant& v)
{
    return v.isNumeric() || v.type() == Variant::Type::DateTime;
}

QString keyText(const Variant& v)
{
    // Null and empty text share this key; the leading control character keeps it apart from the
    // plain text "null".
    return v.isNullOrEmpty() ? QStringLiteral("\x01null") : v.toString();
}

}  // namespace

bool groupValueLess(const Variant& a, const Variant& b)
{
    // Two nulls tie, as the sort requires of equal values.
    if (a.isNullOrEmpty() || b.isNullOrEmpty())
        return a.isNullOrEmpty() && !b.isNullOrEmpty();
    if (isOrdered(a) && isOrdered(b))
        return a.toDouble() < b.toDouble();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

GroupedLayout buildGroupedLayout(int rowCount, int levels,
                                 const std::function<Variant(int row, int level)>& value,
                                 const std::function<bool(const QString& path)>& expanded)
{
    GroupedLayout layout;
    layout.viewRowOfDataRow.assign(static_cast<std::size_t>(std::max(rowCount, 0)), -1);
    if (rowCount <= 0)
        return layout;

    // Read each row's group values once.
    std::vector<std::vector<Variant>> keys(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        keys[r].reserve(static_cast<std::size_t>(levels));
        for (int l = 0; l < levels; ++l)
            keys[r].push_back(value(r, l));
    }
    std::vector<int> order(static_cast<std::size_t>(rowCount));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int l = 0; l < levels; ++l) {
            if (groupValueLess(keys[a][l], keys[b][l]))
                return true;
            if (groupValueLess(keys[b][l], keys[a][l]))
                return false;
        }
        return false;
    });

    // open[l]: the current group at level l is shown and expanded (its content is shown).
    std::vector<bool> open(static_cast<std::size_t>(levels), false);
    QStringList previous;
    for (int r : order) {
        QStringList path;
        for (int l = 0; l < levels; ++l)
            path << keyText(keys[r][l]);
        int first = 0;  // the first level at which this row starts a new group
        while (first < levels && first < previous.size() && previous[first] == path[first])
            ++first;
        // With two levels, going from path A, X to A, Y gives first = 1, so only an inner group
        // row is added; an unchanged path gives first = 2 and adds none.
        for (int l = first; l < levels; ++l) {
            const bool shown = l == 0 || open[l - 1];
            // The outer values are part of the path, so X under A and X under B open separately.
            const QString groupPath = QStringList(path.mid(0, l + 1)).join(QChar(0x1f));
            if (shown)
                layout.rows.push_back({-1, l, r, groupPath});
            // A hidden group counts as closed, which hides the levels inside it in turn.
            open[l] = shown && expanded(groupPath);
        }
        previous = path;
        if (levels == 0 || open[levels - 1]) {
            layout.viewRowOfDataRow[r] = static_cast<int>(layout.rows.size());
            layout.rows.push_back({r, levels, -1, QString()});
        }
    }
    return layout;
}

}  // namespace erp
