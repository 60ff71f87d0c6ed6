/*
 * Walks the statement once from left to right and lists each bind reference with its place, a
 * repeated name once per use.
 */
#include "sql_params.h"

#include "sql_text.h"

namespace erp {

std::vector<SqlParamRef> scanSqlParams(const QString& sql)
{
    std::vector<SqlParamRef> refs;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (const qsizetype after = skipQuotedOrComment(sql, i); after != i) {
            i = after;
        } else if (c == u':') {
            // Both characters are passed together, so the second ':' of "::" cannot start a
            // parameter.
            if (i + 1 < n && (sql[i + 1] == u'=' || sql[i + 1] == u':')) {
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // A ':' with no name after it is ignored.
            if (j > i + 1)
                refs.push_back({sql.mid(i + 1, j - i - 1), i});
            i = j;
        } else {
            ++i;
        }
    }
    return refs;
}

}  // namespace erp
