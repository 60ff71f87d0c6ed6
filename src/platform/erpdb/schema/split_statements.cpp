/*
 * Cuts a script into statements in a single pass over its characters, gathering text in one buffer
 * that each separating semicolon empties into the list.
 */
#include "platform/erpdb/schema/schema_scripts.h"

namespace erp::erpdb::schema {

QStringList splitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    auto finish = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
        current.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == u'-' && next == u'-') {
            // Stops on the newline, which the outer loop's own ++i then passes; the newline
            // appended below takes its place.
            while (i < n && script.at(i) != u'\n')
                ++i;
            current.append(u'\n');
        } else if (c == u'/' && next == u'*') {
            i += 2;
            while (i + 1 < n && !(script.at(i) == u'*' && script.at(i + 1) == u'/'))
                ++i;
            ++i;
            current.append(u' ');
        } else if (c == u'\'' || c == u'"') {
            // A quoted text or identifier, with its doubled quotes, is copied untouched.
            current.append(c);
            for (++i; i < n; ++i) {
                current.append(script.at(i));
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c)
                        current.append(script.at(++i));
                    else
                        break;
                }
            }
        } else if (c == u';') {
            finish();
        } else {
            current.append(c);
        }
    }
    // The last statement may lack its semicolon; a blank remainder is dropped by finish().
    finish();
    return statements;
}

}  // namespace erp::erpdb::schema
