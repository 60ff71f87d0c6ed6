#include "grid_reading.h"

#include "progress_service.h"
#include "wait_cursor.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

namespace erp {
namespace {

const QString kTitulo = QStringLiteral("Leitura da lista");
// The first step; each later one reads three times the rows read before it, so that a result
// the server gives in parts (each one a statement of its own, which runs the search again up to
// its end) comes in few of them. The cancel button is looked at between two steps.
constexpr int kFirstRowsPerRead = 5000;
constexpr int kGrowth = 3;

}  // namespace

bool readRowsUpTo(Query& query, int row, const GridReadTiming& timing)
{
    if (query.recordCount() > row)
        return true;
    const WaitCursor waiting;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<Progress> window;
    while (query.recordCount() <= row && !query.fetchedAll()) {
        if (!window && clock.elapsed() >= timing.windowAfterMs) {
            window = progressService().start(kTitulo);
            window->setTotal(row + 1);
        }
        const int read = query.recordCount();
        if (window) {
            const QString text = QStringLiteral("Lendo a linha %1 de %2…")
                                     .arg(formatFloat(QStringLiteral("#,##0"), read),
                                          formatFloat(QStringLiteral("#,##0"), row + 1));
            if (!window->report(read, text))
                return false;
        }
        // A few rows more for a scroll still come as a whole row set of the query.
        const qint64 step = std::min<qint64>(row + 1 - read, std::max<qint64>(kFirstRowsPerRead, qint64{read} * kGrowth));
        query.fetchMore(std::max(query.rowSetSize(), static_cast<int>(step)));
    }
    return query.recordCount() > row;
}

}  // namespace erp
