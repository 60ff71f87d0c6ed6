#pragma once
// The foreign keys the schema scripts declare, read from their CREATE TABLE statements, so
// that the integrity check follows the schema without a second list to keep in step.

#include <QString>
#include <QStringList>
#include <vector>

namespace erp::erpdb::schema {

struct ForeignKey {
    QString name;
    QString table;  // the referring table, qualified
    QStringList columns;
    QString parent;  // the referenced table, qualified
    QStringList parentColumns;
};

const std::vector<ForeignKey>& declaredForeignKeys();

}  // namespace erp::erpdb::schema
