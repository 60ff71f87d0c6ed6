// Several workstations at once on one ERP database, each a process of its own.

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace erp::erpdb::testing {
namespace {

// The workers are all started before the first wait, so their transactions overlap and compete for
// the order sequence. Each one commits 25 orders one by one, which should leave 200 rows from 8
// processes.
TEST(ConcurrencyTest, EightWorkstationsNumberingAtOnceTakeNoNumberTwiceAndLoseNone)
{
    ErpFixture fx;
    constexpr int kWorkstations = 8;
    constexpr int kEach = 25;
    const auto before = fx.admin().query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA"));
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int k = 0; k < kWorkstations; ++k) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ERP_PASSWORD"), fx.password(QLatin1String(ErpFixture::kUser)));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(NUMBERING_WORKER),
                 {fx.path(), QLatin1String(ErpFixture::kUser), fx.rolePassword(), QString::number(kEach)});
        workers.push_back(std::move(p));
    }
    // A worker that fails exits with a nonzero code and prints the reason on stderr, which is
    // shown here. The 120 second limit applies to each wait.
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // The worker stores USER in USUARIO_CRIACAO, so the filter picks its rows. Numbers 1 to 200
    // give 200, 200 and 200 - 1 + 1 = 200; a skipped number would widen the span to 201.
    const ResultSet r = fx.admin().query(QStringLiteral(
        "SELECT COUNT(*), COUNT(DISTINCT NUMERO_ORDEM_COMPRA), MAX(NUMERO_ORDEM_COMPRA) - MIN(NUMERO_ORDEM_COMPRA) + 1"
        " FROM TAURA_MAT.ORDEM_COMPRA WHERE USUARIO_CRIACAO = 'COMPRADOR'"));
    const qint64 total = kWorkstations * kEach;
    EXPECT_EQ(r.rows[0][0].toInt(), total);
    EXPECT_EQ(r.rows[0][1].toInt(), total);  // no number twice
    EXPECT_EQ(r.rows[0][2].toInt(), total);  // none lost between the first and the last
    EXPECT_EQ(before.rows[0][0].toInt(), 0);
}

}  // namespace
}  // namespace erp::erpdb::testing
