/*
 * Finds foreign keys by matching two patterns against the text of the schema scripts: one picks
 * the CREATE TABLE statements and their table, the other each named key inside them. The list is
 * built on the first call and shared afterwards.
 */
#include "platform/erpdb/schema/foreign_keys.h"

#include "platform/erpdb/schema/schema_scripts.h"

#include <QRegularExpression>

namespace erp::erpdb::schema {

namespace {

QStringList columnList(const QString& text)
{
    QStringList columns;
    for (const QString& c : text.split(u','))
        columns.append(c.trimmed().toUpper());
    return columns;
}

std::vector<ForeignKey> readForeignKeys()
{
    static const QRegularExpression table(
        QStringLiteral(R"(^\s*CREATE\s+(?:GLOBAL\s+TEMPORARY\s+)?TABLE\s+([A-Z0-9_$.]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Matches only the form CONSTRAINT name FOREIGN KEY (A, B) REFERENCES S.T (A, B), with both
    // column lists written out; a key declared in another form is not read.
    static const QRegularExpression key(
        QStringLiteral(R"(CONSTRAINT\s+(\w+)\s+FOREIGN\s+KEY\s*\(([^)]*)\)\s*REFERENCES\s+([A-Z0-9_$.]+)\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<ForeignKey> keys;
    for (const SqlScript& script : schemaScripts()) {
        for (const QString& statement : splitStatements(script.text)) {
            const auto t = table.match(statement);
            if (!t.hasMatch())
                continue;
            auto it = key.globalMatch(statement);
            while (it.hasNext()) {
                const auto k = it.next();
                // Upper case throughout, so names compare alike however the script spells them.
                keys.push_back({k.captured(1).toUpper(), t.captured(1).toUpper(),
                                columnList(k.captured(2)), k.captured(3).toUpper(),
                                columnList(k.captured(4))});
            }
        }
    }
    return keys;
}

}  // namespace

const std::vector<ForeignKey>& declaredForeignKeys()
{
    static const std::vector<ForeignKey> keys = readForeignKeys();
    return keys;
}

}  // namespace erp::erpdb::schema
