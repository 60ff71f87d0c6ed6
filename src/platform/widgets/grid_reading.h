#pragma once
// Reading a query that fetches on demand up to a row the user asked for (the last of a long
// list, a place the scroll bar was dragged to): the wait cursor at once, then, once the reading
// has taken a while, a progress window whose "Cancelar" stops it with the rows read so far.

namespace erp {

class Query;

struct GridReadTiming {
    long long windowAfterMs = 1000;  // the progress window from then on
};

// Reads rows until the query holds row (0-based) or its result ends; false when the row was
// not reached (the user cancelled, or the result is shorter).
bool readRowsUpTo(Query& query, int row, const GridReadTiming& timing);

}  // namespace erp
