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

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;

    QString path() const { return dir_.filePath(QStringLiteral("erp.db")); }
    Database& db() { return *db_; }
    Session& admin() { return *admin_; }
    QString run(const QString& sql, const BindList& binds = {}) { return render(admin_->query(sql, binds)); }

    // Creates a user COMPRADOR (password "segredo") and a role TAURA_USER ("papel") with grants on
    // the supplier table and the sequence, and logs COMPRADOR on.
    std::unique_ptr<Session> buyer();

private:
    ScopedEngineSettings fastHashes_{EngineSettings{1000, 2000}};
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Session> admin_;
};

}  // namespace erp::erpdb::testing
