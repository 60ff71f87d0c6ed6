// The module's R2 and the database's ROUND(x, 2) agree on every cent value and every half cent,
// near zero and at large magnitudes, on either engine: a window's figure never differs by a cent
// from the one the database stores.

#include "engine_fixture.h"

#include "platform/core/rounding.h"

namespace erp::erpdb::testing {
namespace {

class RoundingProperties : public EngineFixture {};

TEST_F(RoundingProperties, R2AgreesWithRoundOnEveryCentAndHalfCent)
{
    admin().execute(QStringLiteral("CREATE TABLE TAURA.DIGITO (D NUMBER(1) PRIMARY KEY)"));
    for (int d = 0; d < 10; ++d)
        admin().execute(QStringLiteral("INSERT INTO TAURA.DIGITO (D) VALUES (%1)").arg(d));
    // 100,000 steps of half a cent around the offset: every cent and every half in between.
    const QString sql = QStringLiteral(
        "SELECT X, ROUND(X, 2) FROM (SELECT (A.D * 10000 + B.D * 1000 + C.D * 100 + E.D * 10 + F.D - 50000) / 200 + :OFFSET X"
        " FROM TAURA.DIGITO A, TAURA.DIGITO B, TAURA.DIGITO C, TAURA.DIGITO E, TAURA.DIGITO F)");
    for (const double offset : {0.0, 1234.0, 987654321.0}) {
        const ResultSet rows = admin().query(sql, {{QStringLiteral("OFFSET"), Variant(offset)}});
        ASSERT_EQ(rows.rows.size(), 100000u);
        int disagreements = 0;
        for (const auto& row : rows.rows) {
            const double x = row.at(0).toDouble();
            const double rounded = row.at(1).toDouble();
            if (R2(x) != rounded && ++disagreements <= 5)
                ADD_FAILURE() << "ROUND(" << QString::number(x, 'f', 3).toStdString() << ", 2) is "
                              << QString::number(rounded, 'f', 2).toStdString() << ", R2 gives "
                              << QString::number(R2(x), 'f', 2).toStdString();
        }
        EXPECT_EQ(disagreements, 0) << "around " << offset;
    }
}

}  // namespace
}  // namespace erp::erpdb::testing
