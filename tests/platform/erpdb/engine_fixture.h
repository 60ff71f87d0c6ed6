#pragma once
// A fresh database file per test with a small purchase schema (suppliers, orders, items,
// materials, a view, a sequence, a temporary table), the clock pinned to 10/03/2025 09:30 and two
// test routines; plus a rendering of results as text for table-driven expectations.

#include "platform/erpdb/database.h"
#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/routines.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace erp::erpdb::testing {

// Rows joined by ';', fields by '|'; NULL as "NULL", numbers as Oracle writes them, dates as
// dd/MM/yyyy hh:mm:ss.
QString render(const ResultSet& result);
QString renderValue(const Variant& v);

// Runs on the engine the run asks for (test_engine.h): a file, or a database of the test server.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path() const { return location_; }
    Database& db() { return *db_; }
    Session& admin() { return *admin_; }
    QString run(const QString& sql, const BindList& binds = {}) { return render(admin_->query(sql, binds)); }

    // Creates the buyer (password "segredo") and a role TAURA_USER ("papel") with grants on the
    // supplier table and the sequence, and logs the buyer on.
    std::unique_ptr<Session> buyer();
    // The buyer's name: COMPRADOR; on the server, whose logons every test process shares, one of
    // this process's own, so that no other test changes its password meanwhile.
    static QString buyerName();
    // The administrator's password: "admin-senha"; on the server that of the shared logon.
    static QString adminPassword();

private:
    ScopedEngineSettings fastHashes_{EngineSettings{1000, 2000}};
    QTemporaryDir dir_;
    QString location_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Session> admin_;
};

}  // namespace erp::erpdb::testing
