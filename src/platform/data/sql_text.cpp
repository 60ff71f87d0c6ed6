/*
 * Scans SQL text by characters and words, without parsing it, to step over quoted parts and
 * comments and to cut off a final ordering.
 */
#include "sql_text.h"

namespace erp {

// Returns i itself when nothing starts there, which callers use as the test; an unclosed quote or
// comment runs to the end of the text.
qsizetype skipQuotedOrComment(const QString& sql, qsizetype i)
{
    const qsizetype n = sql.size();
    if (i >= n)
        return i;
    const QChar c = sql[i];
    // A doubled quote needs no special case: 'it''s' is skipped as two literals side by side.
    if (c == u'\'' || c == u'"') {
        const qsizetype end = sql.indexOf(c, i + 1);
        return end < 0 ? n : end + 1;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        const qsizetype end = sql.indexOf(u'\n', i + 2);
        return end < 0 ? n : end + 1;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

namespace {

// Where the outer level's last ORDER BY begins, or -1 when there is none or a row limit follows.
qsizetype outerOrderBy(const QString& sql)
{
    const qsizetype n = sql.size();
    qsizetype found = -1;
    qsizetype depth = 0;
    QString previousWord;
    qsizetype previousAt = -1;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (const qsizetype after = skipQuotedOrComment(sql, i); after != i) {
            i = after;
        } else if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : -1;
            ++i;
        } else if (isNameChar(c)) {
            qsizetype end = i;
            while (end < n && isNameChar(sql[end]))
                ++end;
            const QString word = sql.mid(i, end - i).toUpper();
            // Words inside parentheses are passed over, so the ORDER BY of a subquery or window
            // does not count.
            if (depth == 0) {
                if (word == QLatin1String("BY") && previousWord == QLatin1String("ORDER"))
                    found = previousAt;
                else if (found >= 0 && (word == QLatin1String("FETCH") || word == QLatin1String("OFFSET")
                                        || word == QLatin1String("LIMIT")))
                    return -1;
                previousWord = word;
                previousAt = i;
            }
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

}  // namespace

// Everything from ORDER on is dropped. With a row limit the text is kept whole, because there the
// ordering decides which rows are returned.
QString withoutOuterOrdering(const QString& sql)
{
    const qsizetype order = outerOrderBy(sql);
    return order < 0 ? sql : sql.first(order);
}

}  // namespace erp
