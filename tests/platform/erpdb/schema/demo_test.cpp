// The demo database: complete, consistent and reachable with the generated credentials only.

#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/schema/credentials.h"
#include "platform/erpdb/schema/fixture/test_engine.h"
#include "platform/erpdb/schema/demo/bulk_writer.h"
#include "platform/erpdb/schema/demo/demo_database.h"
#include "platform/erpdb/schema/erp_database.h"
#include "platform/erpdb/schema/integrity_check.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace erp::erpdb::schema {
namespace {

using testing::dropDatabase;
using testing::newDatabaseLocation;
using testing::onServer;
using testing::testPassword;

const TDateTime kToday = TDateTime::fromParts(2025, 3, 15, 10, 0);

// The demo's credentials; on the server, whose logons every test process of the run shares, the
// run's own passwords, so that a demo made here changes no other test's logon.
Credentials demoCredentials()
{
    Credentials c = createDemoCredentials();
    if (onServer())
        for (Account& a : c.users) a.password = testPassword(a.name);
    return c;
}

class DemoTest : public ::testing::Test {
protected:
    struct Shared {
        QTemporaryDir dir;
        QString path;
        Credentials credentials;
        DemoOrderKeys keys;
    };
    static inline Shared* shared = nullptr;

    static void SetUpTestSuite()
    {
        EngineSettings fast = engineSettings();
        fast.passwordIterations = 2;
        ScopedEngineSettings scoped(fast);
        shared = new Shared;
        shared->path = newDatabaseLocation(shared->dir.path(), QStringLiteral("demo"));
        shared->credentials = demoCredentials();
        shared->keys = createDemoDatabase(shared->path, shared->credentials,
                                          {.orders = 120, .seed = 7, .today = kToday});
        Database(shared->path).pinClock(kToday);
    }
    static void TearDownTestSuite()
    {
        dropDatabase(shared->path);
        delete shared;
        shared = nullptr;
    }

    std::unique_ptr<Session> buyer()
    {
        const Account& first = shared->credentials.users.front();
        return openErpSession(shared->path, first.name, first.password, shared->credentials.rolePassword, 1);
    }
};

TEST_F(DemoTest, PassesTheIntegrityCheck)
{
    Database db(shared->path);
    const QStringList faults = checkIntegrity(*db.adminSession());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The bulk writer leaves the columns' sizes to the integrity check, as it leaves the foreign
// keys: a value too large for its column is reported there.
TEST_F(DemoTest, TheIntegrityCheckFindsAValueTooLargeForItsColumn)
{
    if (onServer()) {
        // The server checks every row of a load itself: the row is refused with Oracle's code and
        // nothing of the load stays.
        try {
            BulkWriter w(shared->path);
            BulkTable& t = w.table(QStringLiteral("TAURA_FIN.INDICE"), {"CODIGO_INDICE", "DESCRICAO", "CIFRA", "ATIVO"});
            t.set(0, 99);
            t.set(1, "DÓLAR");
            t.set(2, "US$$$$");  // VARCHAR2(5)
            t.set(3, 1);
            t.insert();
            w.commit();
            ADD_FAILURE() << "a value too large for its column was loaded";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), QStringLiteral("ORA-12899")) << e.what();
        }
        Database db(shared->path);
        EXPECT_TRUE(db.adminSession()->query(QStringLiteral("SELECT 1 FROM TAURA_FIN.INDICE WHERE CODIGO_INDICE = 99")).rows.empty());
        EXPECT_TRUE(checkIntegrity(*db.adminSession()).isEmpty());
        return;
    }
    {
        BulkWriter w(shared->path);
        BulkTable& t = w.table(QStringLiteral("TAURA_FIN.INDICE"), {"CODIGO_INDICE", "DESCRICAO", "CIFRA", "ATIVO"});
        t.set(0, 99);
        t.set(1, "DÓLAR");
        t.set(2, "US$$$$");  // VARCHAR2(5)
        t.set(3, 12);        // NUMBER(1)
        t.insert();
        w.commit();
    }
    Database db(shared->path);
    auto admin = db.adminSession();
    const QStringList faults = checkIntegrity(*admin);
    admin->execute(QStringLiteral("DELETE FROM TAURA_FIN.INDICE WHERE CODIGO_INDICE = 99"));
    EXPECT_EQ(faults, (QStringList{QStringLiteral("TAURA_FIN.INDICE.CIFRA: 1 linha(s) com valor maior que a coluna permite"),
                                   QStringLiteral("TAURA_FIN.INDICE.ATIVO: 1 linha(s) com valor maior que a coluna permite")}));
}

TEST_F(DemoTest, HoldsTheRequestedOrdersInEverySituation)
{
    EXPECT_EQ(shared->keys.orders, 120);
    const ResultSet r = buyer()->query(QStringLiteral(
        "SELECT SITUACAO_COMPRA, COUNT(*) FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA GROUP BY SITUACAO_COMPRA"));
    QStringList situations;
    std::int64_t total = 0;
    for (const auto& row : r.rows) {
        situations.append(row[0].toString());
        total += row[1].toInt();
    }
    EXPECT_EQ(total, 120);
    for (const char* s : {"Pendente", "Liberado Aprovação", "Aprovado", "Reprovado", "Aguardando Recebimento",
                          "Recebimento em Atraso"})
        EXPECT_TRUE(situations.contains(QString::fromUtf8(s))) << s;
}

// The browser first shows the last 30 days: a small demo fills them as a buyer's month, with a
// few dozen orders of the demo company in every situation (it used to show four).
TEST_F(DemoTest, TheLastThirtyDaysHoldABuyersMonth)
{
    const ResultSet r = buyer()->query(QStringLiteral(
        "SELECT COUNT(*), COUNT(DISTINCT SITUACAO_COMPRA) FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA"
        " WHERE CODIGO_EMPRESA = 1 AND DATA_EMISSAO BETWEEN TRUNC(SYSDATE) - 30 AND SYSDATE"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_GE(r.rows[0][0].toInt(), 24);
    EXPECT_EQ(r.rows[0][1].toInt(), 6);
}

TEST_F(DemoTest, NewKeysComeAboveTheLoadedOnes)
{
    auto s = buyer();
    const auto next = s->query(QStringLiteral("SELECT TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA.NEXTVAL FROM DUAL")).rows.at(0).at(0).toInt();
    EXPECT_GT(next, shared->keys.orders);
    // The embedded engine gives back the numbers of a transaction rolled back by another test of
    // the suite; the server's sequences never do, as Oracle's.
    if (!onServer()) {
        EXPECT_EQ(next, shared->keys.orders + 1);
    }
    EXPECT_GT(s->query(QStringLiteral("SELECT TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL FROM DUAL")).rows.at(0).at(0).toInt(),
              shared->keys.items);
}

// The demo's orders are loaded, not written by anybody: they leave no history, and the loader
// gives the triggers back, so that the buyer's first change is recorded.
TEST_F(DemoTest, LoadingWritesNoHistoryAndLeavesTheTriggersOn)
{
    auto s = buyer();
    const QString history = QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA");
    EXPECT_EQ(s->query(history).rows.at(0).at(0).toInt(), 0);
    s->startTransaction();
    // A pending order: an approved or sent one takes no change.
    s->execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'Revista' WHERE NUMERO_ORDEM_COMPRA = "
                              "(SELECT MIN(NUMERO_ORDEM_COMPRA) FROM TAURA_MAT.ORDEM_COMPRA WHERE CODIGO_EMPRESA = 1"
                              " AND APROVADO IS NULL AND ENVIADA = 0)"));
    EXPECT_EQ(s->query(history).rows.at(0).at(0).toInt(), 1);
    s->rollback();
}

TEST_F(DemoTest, FirstCredentialIsTheBuyerWhoMayCreateAndApprove)
{
    EXPECT_EQ(shared->credentials.users.front().name, QStringLiteral("COMPRADOR"));
    auto s = buyer();
    EXPECT_EQ(s->query(QStringLiteral("SELECT NVL(taura.pkg_taura.get_NO_INSERT,0) FROM DUAL")).rows.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(s->query(QStringLiteral("SELECT A.VALOR_LIMITE FROM TAURA_MAT.ALCADA A, TAURA_MAT.USUARIO_ALCADA UA"
                                         " WHERE A.SEQUENCIAL_ALCADA = UA.SEQUENCIAL_ALCADA AND UA.CODIGO_USUARIO = USER"))
                     .rows.empty());
}

// A distribution generated from any demo table passes the row checks of the head office: each
// share's cost object is allowed for its account and has an approval rule.
TEST_F(DemoTest, DistributionTablesNameAllowedCostObjectsWithApprovalRules)
{
    const auto count = [this](const char* condition) {
        return buyer()
            ->query(QStringLiteral("SELECT COUNT(*) FROM TAURA_GER.TABELA_RATEIO_ITEM T WHERE NOT EXISTS (%1)")
                        .arg(QString::fromLatin1(condition)))
            .rows.at(0)
            .at(0)
            .toInt();
    };
    EXPECT_EQ(count("SELECT 1 FROM TAURA_FIS.CONTA_CONTABIL C, TAURA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                    " WHERE C.CONTA = T.CODIGO_EMPENHO AND C.CODIGO_EMPRESA = 1"
                    " AND X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL AND X.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO"),
              0);
    EXPECT_EQ(count("SELECT 1 FROM TAURA_GER.ALCADA_WF_CUSTO A, TAURA_GER.ALCADA_WF W"
                    " WHERE A.ID_ALCADA_WF = W.ID_ALCADA_WF AND W.CODIGO_EMPRESA = 1"
                    " AND A.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO"),
              0);
    // Thirds: a table whose shares leave a remainder cent on most totals.
    EXPECT_EQ(buyer()
                  ->query(QStringLiteral("SELECT COUNT(*) FROM TAURA_GER.TABELA_RATEIO_ITEM WHERE PERCENTUAL = 33.3333"))
                  .rows.at(0)
                  .at(0)
                  .toInt(),
              3);
}

TEST_F(DemoTest, ClosedOrdersHaveInstallmentsThatAddUp)
{
    const ResultSet r = buyer()->query(QStringLiteral(
        "SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA O WHERE O.APROVADO = 'S' AND NOT EXISTS"
        " (SELECT 1 FROM TAURA_MAT.PAGAMENTO_ORDEM P WHERE P.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA"
        "  AND P.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA)"));
    EXPECT_EQ(r.rows.at(0).at(0).toInt(), 0);
}

// The closing of an order stops at a supplier whose payment data the ERP finds incomplete: the
// demo closed its orders only with suppliers it accepts, and keeps incomplete ones to complete.
// (CNPJ keys of 12 digits and boletos without a method once passed for complete here.)
TEST_F(DemoTest, ClosedOrdersGoToSuppliersWithCompletePaymentData)
{
    const QString pendencia = QStringLiteral("TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(F.CODIGO_FORNECEDOR)");
    const ResultSet closed = buyer()->query(
        QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA O, TAURA_MAT.FORNECEDOR F"
                       " WHERE F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR AND O.SITUACAO_COMPRA <> 'Pendente'"
                       " AND %1 = 1").arg(pendencia));
    EXPECT_EQ(closed.rows.at(0).at(0).toInt(), 0);
    const ResultSet byState = buyer()->query(
        QStringLiteral("SELECT F.FORMA_LANCAMENTO, %1, COUNT(*) FROM TAURA_MAT.FORNECEDOR F"
                       " GROUP BY F.FORMA_LANCAMENTO, %1").arg(pendencia));
    QStringList kinds;
    for (const auto& row : byState.rows)
        kinds << row[0].toString() + QLatin1Char('/') + row[1].toString();
    for (const char* kind : {"D/0", "D/1", "B/0", "B/1", "P/0", "P/1", "/1"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind << " in " << kinds.join(u' ').toStdString();
    const ResultSet pixTypes = buyer()->query(QStringLiteral(
        "SELECT COUNT(DISTINCT TIPO_CHAVE) FROM TAURA_MAT.FORNECEDOR F WHERE F.FORMA_LANCAMENTO = 'P' AND %1 = 0").arg(pendencia));
    EXPECT_EQ(pixTypes.rows.at(0).at(0).toInt(), 4);
}

TEST_F(DemoTest, CredentialsFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("credenciais.txt"));
    writeCredentialsFile(file, shared->credentials);
    EXPECT_EQ(QFile(file).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    const Credentials back = readCredentialsFile(file);
    EXPECT_EQ(back.rolePassword, shared->credentials.rolePassword);
    ASSERT_EQ(back.users.size(), shared->credentials.users.size());
    EXPECT_EQ(back.users.front().password, shared->credentials.users.front().password);
}

TEST_F(DemoTest, CredentialsFileThatExistedWithWiderModeIsNarrowed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("credenciais.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    writeCredentialsFile(file, shared->credentials);
    EXPECT_FALSE(QFile(file).permissions() & QFile::ReadOther);
}

TEST_F(DemoTest, RolePasswordHasTheDeploymentFormat)
{
    const QString& p = shared->credentials.rolePassword;
    EXPECT_EQ(p.size(), 29);
    EXPECT_TRUE(p.at(0) >= u'A' && p.at(0) <= u'Z');  // an unquoted word in SET ROLE
    for (const QChar c : p)
        EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) << int(c.unicode());
}

// The same seed and day give the same data; another seed other data.
TEST_F(DemoTest, SeedDecidesTheData)
{
    EngineSettings fast = engineSettings();
    fast.passwordIterations = 2;
    ScopedEngineSettings scoped(fast);
    auto fingerprint = [](const QString& path) {
        Database db(path);
        const ResultSet r = db.adminSession()->query(QStringLiteral(
            "SELECT COUNT(*), SUM(VALOR_TOTAL), SUM(CODIGO_FORNECEDOR * NUMERO_ORDEM_COMPRA),"
            " (SELECT SUM(QUANTIDADE) FROM TAURA_MAT.ITEM_COMPRA) FROM TAURA_MAT.ORDEM_COMPRA"));
        QStringList values;
        for (const Variant& v : r.rows.at(0))
            values.append(v.toString());
        return values.join(u'|');
    };
    QTemporaryDir dir;
    const QString same = newDatabaseLocation(dir.path(), QStringLiteral("same"));
    const QString other = newDatabaseLocation(dir.path(), QStringLiteral("other"));
    createDemoDatabase(same, demoCredentials(), {.orders = 120, .seed = 7, .today = kToday});
    createDemoDatabase(other, demoCredentials(), {.orders = 120, .seed = 8, .today = kToday});
    EXPECT_EQ(fingerprint(same), fingerprint(shared->path));
    EXPECT_NE(fingerprint(other), fingerprint(shared->path));
    dropDatabase(same);
    dropDatabase(other);
}

TEST_F(DemoTest, WrongPasswordDoesNotLogOn)
{
    EXPECT_THROW(Session::logon(shared->path, QStringLiteral("COMPRADOR"), QStringLiteral("senha-errada")), Error);
}

}  // namespace
}  // namespace erp::erpdb::schema
