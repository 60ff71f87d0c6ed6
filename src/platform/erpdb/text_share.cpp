#include "text_share.h"

namespace erp::erpdb {

QString TextShare::text(std::size_t column, const char* utf8, int bytes)
{
    Column& c = columns_[column];
    // The first text of a column is only read: a one-row result keeps nothing.
    if (!c.kept || bytes > kMaxBytes || c.reads++ == 0) return QString::fromUtf8(utf8, bytes);
    const auto it = c.seen.constFind(QByteArray::fromRawData(utf8, bytes));
    if (it != c.seen.constEnd()) {
        ++c.repeats;
        return *it;
    }
    QString s = QString::fromUtf8(utf8, bytes);
    if (c.reads >= kTrialReads && c.repeats * 2 < c.reads) {
        // Fewer than half the reads repeat an earlier text: keeping them costs more than it saves.
        c.kept = false;
        c.seen.clear();
        return s;
    }
    if (c.seen.size() < kMaxTexts) c.seen.insert(QByteArray(utf8, bytes), s);
    return s;
}

}  // namespace erp::erpdb
