// A buyer with his own server logon may skip the module and run any SQL from a client of his
// (psql): SET ROLE, temporary objects of his session, his own time zone. None of it gives him
// more than the module's role has, nor changes what the database records.

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

class SqlClientGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fx.session().isServer()) GTEST_SKIP() << "the server's own SQL, from a client of the buyer's";
        client = server::connect(fx.path(), QLatin1String(ErpFixture::kUser), fx.password(QLatin1String(ErpFixture::kUser)));
        run("SET ROLE \"TAURA_USER\"");
    }

    // The buyer's statement; its failure as the server words it, or "" when it ran.
    QString run(const QByteArray& sql)
    {
        server::PgResult r(PQexec(client.get(), sql.constData()));
        const ExecStatusType status = PQresultStatus(r.get());
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? QString()
                                                                      : QString::fromUtf8(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE));
    }
    QString value(const QString& sql) { return fx.admin().query(sql).rows.at(0).at(0).toString(); }
    QByteArray where(const OrderKey& k) const
    {
        return QStringLiteral(" WHERE \"ANO_ORDEM_COMPRA\" = %1 AND \"NUMERO_ORDEM_COMPRA\" = %2").arg(k.ano).arg(k.numero).toUtf8();
    }

    ErpFixture fx;
    server::PgConnection client;
};

// A temporary type of the session named as a catalog type, whose check runs a function of the
// buyer's, is never what the database's own functions mean: the function never runs with their
// owner's rights.
TEST_F(SqlClientGuardTest, TemporaryTypesRunNothingWithTheDatabasesRights)
{
    fx.user({.name = QStringLiteral("CHEFE"), .empresas = {1}, .limiteAprovacao = 1e9});
    const OrderKey k = fx.order({.items = {{.quantidade = 1, .valorUnitario = 10}}, .installments = {{.valor = 10}}});
    fx.session().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'antes' WHERE ANO_ORDEM_COMPRA = %1"
                                        " AND NUMERO_ORDEM_COMPRA = %2").arg(k.ano).arg(k.numero));
    const QString limites = QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.USUARIO_ALCADA WHERE CODIGO_USUARIO = 'COMPRADOR'");
    const QString historico = QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA");
    const auto relogio = fx.database().pinnedClock();

    // Each of his wishes on its own: one refused does not stop the others.
    ASSERT_EQ(run("CREATE FUNCTION pg_temp.wish() RETURNS boolean LANGUAGE plpgsql AS $w$ BEGIN\n"
                  " BEGIN INSERT INTO \"TAURA_MAT\".\"USUARIO_ALCADA\" (\"SEQUENCIAL_ALCADA\", \"CODIGO_USUARIO\")"
                  "  SELECT \"SEQUENCIAL_ALCADA\", 'COMPRADOR' FROM \"TAURA_MAT\".\"ALCADA\";"
                  " EXCEPTION WHEN OTHERS THEN NULL; END;\n"
                  " BEGIN DELETE FROM \"TAURA_MAT\".\"HISTORICO_ORDEM_COMPRA\"; EXCEPTION WHEN OTHERS THEN NULL; END;\n"
                  " BEGIN UPDATE erpdb.setting SET value = '2001-01-01 00:00:00' WHERE name = 'pinned_clock';"
                  " EXCEPTION WHEN OTHERS THEN NULL; END;\n"
                  " BEGIN GRANT ALL ON \"TAURA_MAT\".\"ALCADA\" TO \"COMPRADOR\"; EXCEPTION WHEN OTHERS THEN NULL; END;\n"
                  " RETURN true; END $w$"),
              QString());
    for (const char* type : {"text", "numeric", "varchar", "timestamp", "int4", "int8", "bool", "name"})
        ASSERT_EQ(run(QByteArray("CREATE DOMAIN pg_temp.") + type + " AS pg_catalog." + type + " CHECK (pg_temp.wish())"),
                  QString())
            << type;
    // The changes the database's functions then handle: an update, an insert, a deletion.
    EXPECT_EQ(run("UPDATE \"TAURA_MAT\".\"ORDEM_COMPRA\" SET \"OBSERVACAO\" = 'depois'" + where(k)), QString());
    EXPECT_EQ(run("INSERT INTO \"TAURA_MAT\".\"PAGAMENTO_ORDEM\" (\"ID_PAGAMENTO_ORDEM\", \"ANO_ORDEM_COMPRA\","
                  " \"NUMERO_ORDEM_COMPRA\", \"CODIGO_FORMA_PAGAMENTO\", \"DATA_VENCIMENTO\", \"VALOR_PARCELA\")"
                  " SELECT 990, \"ANO_ORDEM_COMPRA\", \"NUMERO_ORDEM_COMPRA\", \"CODIGO_FORMA_PAGAMENTO\", \"DATA_VENCIMENTO\","
                  " \"VALOR_PARCELA\" FROM \"TAURA_MAT\".\"PAGAMENTO_ORDEM\"" + where(k)),
              QString());
    EXPECT_EQ(run("DELETE FROM \"TAURA_MAT\".\"PAGAMENTO_ORDEM\" WHERE \"ID_PAGAMENTO_ORDEM\" = 990"), QString());

    EXPECT_EQ(value(limites), QStringLiteral("0"));
    EXPECT_EQ(fx.database().pinnedClock()->days, relogio->days);
    EXPECT_EQ(run("SELECT 1 FROM \"TAURA_MAT\".\"ALCADA\" FOR UPDATE"), QStringLiteral("42501"));
    // Every change is in the history, the first one too.
    EXPECT_EQ(value(historico + QStringLiteral(" WHERE VALOR_NOVO = 'antes'")), QStringLiteral("1"));
    EXPECT_EQ(value(historico + QStringLiteral(" WHERE VALOR_NOVO = 'depois'")), QStringLiteral("1"));
    EXPECT_EQ(value(historico + QStringLiteral(" WHERE TABELA = 'PAGAMENTO_ORDEM'")), QStringLiteral("2"));
}

// The history keeps the server's clock in the server's zone: a session that sets another zone
// for itself writes the same moment as any other.
TEST_F(SqlClientGuardTest, HistoryTimeIsTheServersWhateverTheSessionsZone)
{
    fx.database().unpinClock();
    const OrderKey k = fx.order({.items = {{.quantidade = 1, .valorUnitario = 10}}});
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {  // 25 hours apart
        ASSERT_EQ(run(QByteArray("SET TimeZone TO '") + zone + "'"), QString());
        ASSERT_EQ(run(QByteArray("UPDATE \"TAURA_MAT\".\"ORDEM_COMPRA\" SET \"OBSERVACAO\" = '") + zone + "'" + where(k)), QString());
    }
    const double now = fx.admin().query(QStringLiteral("SELECT SYSDATE FROM DUAL")).rows.at(0).at(0).toDateTime().days;
    const ResultSet h = fx.admin().query(QStringLiteral("SELECT DATA FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA WHERE CAMPO = 'OBSERVACAO'"));
    ASSERT_EQ(h.rows.size(), 2u);
    for (const auto& row : h.rows) EXPECT_NEAR(row.at(0).toDateTime().days, now, 1.0 / 24);
}

// The role's password is checked by the server for the module; a client of the buyer's may ask
// the same check, but not to guess: wrong passwords count, even in a transaction he rolls back,
// and after ten of them he enables no role, the right password neither, until the
// administrator sets one of the two passwords again.
TEST_F(SqlClientGuardTest, TheRolesPasswordCannotBeGuessed)
{
    const QString user = QLatin1String(ErpFixture::kUser);
    const auto modulo = [&] {
        try {
            fx.logon(user);
        } catch (const EngineError& e) {
            return e.code();
        }
        return QString();
    };
    ASSERT_EQ(run("BEGIN"), QString());
    ASSERT_EQ(run("SELECT erpdb.check_role_password('TAURA_USER', 'palpite' || n) FROM pg_catalog.generate_series(1, 10) n"),
              QString());
    ASSERT_EQ(run("ROLLBACK"), QString());
    EXPECT_EQ(run("SELECT erpdb.check_role_password('TAURA_USER', 'mais um')"), QStringLiteral("P0001"));
    EXPECT_EQ(modulo(), QStringLiteral("ORA-28000"));
    fx.database().setPassword(user, fx.password(user));
    EXPECT_EQ(modulo(), QString());
}

}  // namespace
}  // namespace erp::erpdb::testing
