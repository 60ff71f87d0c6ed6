// The demo database: complete, consistent and reachable with the generated credentials only.

#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/credentials.h"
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

const TDateTime kToday = TDateTime::fromParts(2025, 3, 15, 10, 0);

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
        shared->path = shared->dir.filePath(QStringLiteral("demo.erpdb"));
        shared->credentials = createDemoCredentials();
        shared->keys = createDemoDatabase(shared->path, shared->credentials,
                                          {.orders = 120, .seed = 7, .today = kToday});
        Database(shared->path).pinClock(kToday);
    }
    static void TearDownTestSuite()
    {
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

TEST_F(DemoTest, NewKeysComeAboveTheLoadedOnes)
{
    auto s = buyer();
    EXPECT_EQ(s->query(QStringLiteral("SELECT TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA.NEXTVAL FROM DUAL")).rows.at(0).at(0).toInt(),
              shared->keys.orders + 1);
    EXPECT_GT(s->query(QStringLiteral("SELECT TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL FROM DUAL")).rows.at(0).at(0).toInt(),
              shared->keys.items);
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
    const QString same = dir.filePath(QStringLiteral("same.erpdb"));
    const QString other = dir.filePath(QStringLiteral("other.erpdb"));
    createDemoDatabase(same, createDemoCredentials(), {.orders = 120, .seed = 7, .today = kToday});
    createDemoDatabase(other, createDemoCredentials(), {.orders = 120, .seed = 8, .today = kToday});
    EXPECT_EQ(fingerprint(same), fingerprint(shared->path));
    EXPECT_NE(fingerprint(other), fingerprint(shared->path));
}

TEST_F(DemoTest, WrongPasswordDoesNotLogOn)
{
    EXPECT_THROW(Session::logon(shared->path, QStringLiteral("COMPRADOR"), QStringLiteral("senha-errada")), Error);
}

}  // namespace
}  // namespace erp::erpdb::schema
