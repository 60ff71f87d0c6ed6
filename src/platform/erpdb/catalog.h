#pragma once
// Catalog: the engine's own reserved tables inside each database file (users, roles, grants,
// objects with their Oracle column types, sequences, settings such as the pinned clock), read
// and written on one connection. Reserved table names start with "erpdb_"; the ERP's objects are
// stored under their qualified name ("TAURA_MAT.ORDEM_COMPRA"), so the two never meet.

#include "password_hash.h"
#include "types.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace erp::erpdb {

struct ObjectInfo {
    enum class Kind { Table, View, Sequence, Index };
    QString name;  // qualified, upper case
    Kind kind = Kind::Table;
    bool temporary = false;        // global temporary table
    bool deleteOnCommit = false;   // ON COMMIT DELETE ROWS
    QString definition;            // temporary table: its SQLite CREATE TEMP TABLE text
    QString table;                 // index: its table
    std::vector<ColumnInfo> columns;

    QString schema() const { return name.section(QLatin1Char('.'), 0, 0); }
};

struct UserRecord {
    QString name;
    PasswordHash password;
    bool administrator = false;
};

class Catalog {
public:
    explicit Catalog(sqlite3* db) : db_(db) {}

    static void createReservedTables(sqlite3* db);
    bool isErpDatabase() const;

    std::optional<UserRecord> user(const QString& name) const;
    void putUser(const UserRecord& user);
    QString firstAdministrator() const;

    std::optional<PasswordHash> rolePassword(const QString& role) const;
    void putRole(const QString& role, const PasswordHash& password);

    std::optional<ObjectInfo> object(const QString& name) const;
    void putObject(const ObjectInfo& object);
    void dropObject(const QString& name);
    QStringList indexesOf(const QString& table) const;

    // Whether any of grantees holds privilege (or, with an empty privilege, any privilege).
    bool granted(const QString& object, const QStringList& grantees, const QString& privilege) const;
    void grant(const QString& object, const QString& grantee, const QString& privilege);

    void createSequence(const QString& name, qint64 start, qint64 increment);

    std::optional<QString> setting(const QString& name) const;
    void putSetting(const QString& name, const QString& value);
    void removeSetting(const QString& name);

    // Raised by every change of objects or grants, so that sessions drop cached translations.
    qint64 version() const;
    void bumpVersion();

private:
    sqlite3* db_;
};

}  // namespace erp::erpdb
