// The schema as the ERP's sessions see it: every object behind the application role.

#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/schema/schema_scripts.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

// Checks what different sessions can see of the ERP's schema, and how the scripts that build it
// are cut into statements. The fixture supplies a session with the application role, an
// administrator, and extra logons with or without the role; the tests run the same kinds of
// queries through them and compare rows or error codes. The splitting tests need no database: they
// pass script text straight to splitStatements.
struct SchemaTest : ::testing::Test {
    ErpFixture fx;
};

TEST_F(SchemaTest, SessionWithTheRoleReadsTheErpTables)
{
    fx.order({.items = {{.quantidade = 2}}});
    const ResultSet r = fx.session().query(
        QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA"));
    EXPECT_EQ(r.rows.at(0).at(0).toInt(), 1);
}

TEST_F(SchemaTest, SessionWithoutTheRoleCannotReadTheErpTables)
{
    // The false leaves the role off, so this is the same user as the fixture's session with
    // nothing but its own rights.
    auto plain = fx.logon(QLatin1String(ErpFixture::kUser), false);
    for (const char* object : {"TAURA_MAT.ORDEM_COMPRA", "TAURA_MAT.V_ORDEM_COMPRA_DIRETA",
                               "TAURA_FIS.EMPRESA", "TAURA.CLAUSULA_IN"}) {
        try {
            plain->query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(object)));
            ADD_FAILURE() << object << " was readable without the role";
        } catch (const EngineError& e) {
            // The refusal says that the table or view does not exist, not that access is denied,
            // so a session without the role can't learn which objects are there.
            EXPECT_EQ(e.code(), QStringLiteral("ORA-00942")) << object;
        }
    }
}

TEST_F(SchemaTest, WrongRolePasswordIsRefusedWithoutEchoingIt)
{
    auto plain = fx.logon(QLatin1String(ErpFixture::kUser), false);
    const QString wrong = QStringLiteral("NAOEASENHACORRETA123");
    try {
        plain->execute(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY ") + wrong);
        ADD_FAILURE() << "a wrong role password was accepted";
    } catch (const Error& e) {
        EXPECT_FALSE(e.message().contains(wrong));
    }
}

TEST_F(SchemaTest, AdministratorSeesEveryObjectWithoutTheRole)
{
    EXPECT_NO_THROW(fx.admin().query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA")));
}

TEST_F(SchemaTest, KeyListRowsStayWithTheirSession)
{
    fx.session().execute(QStringLiteral("INSERT INTO TAURA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (20, 57)"));
    // A second session of the same user with the role: what separates the rows is the session, not
    // the user or its rights. Key 20 must count 0 here and still 1 in the session that inserted
    // it.
    auto other = fx.logon(QLatin1String(ErpFixture::kUser));
    EXPECT_EQ(other->query(QStringLiteral("SELECT COUNT(*) FROM TAURA.CLAUSULA_IN WHERE CHAVE = 20"))
                  .rows.at(0).at(0).toInt(),
              0);
    EXPECT_EQ(fx.session().query(QStringLiteral("SELECT COUNT(*) FROM TAURA.CLAUSULA_IN WHERE CHAVE = 20"))
                  .rows.at(0).at(0).toInt(),
              1);
}

TEST_F(SchemaTest, AllowedCompaniesAreTheUsersOwn)
{
    // Company 7 exists but isn't granted to the user, so the view must leave it out. Company 8 is
    // granted by default and company 1 comes with the fixture, which makes two rows.
    fx.company({.codigo = 7, .allowUser = false});
    fx.company({.codigo = 8});
    const ResultSet r = fx.session().query(
        QStringLiteral("SELECT CODIGO_EMPRESA FROM TAURA.EMPRESAS_PERMITIDAS ORDER BY CODIGO_EMPRESA"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
    EXPECT_EQ(r.rows[1][0].toInt(), 8);
}

TEST_F(SchemaTest, AnItemIsUniquePerOrderAndMaterial)
{
    const int material = fx.material();
    // Two lines with one material in the same order break the unique rule, and the engine's error
    // comes out through the fixture's order call.
    EXPECT_THROW(fx.order({.items = {{.material = material}, {.material = material}}}), EngineError);
}

struct SplitCase {
    const char* name;
    const char* script;
    QStringList statements;
};

class SplitStatementsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStatementsTest, SplitsAtTopLevelSemicolons)
{
    EXPECT_EQ(schema::splitStatements(QString::fromUtf8(GetParam().script)), GetParam().statements);
}

// Semicolons inside text or comments don't split, and a doubled quote doesn't end a text. Comments
// are taken out: a block comment leaves one space, so with the spaces around it three remain
// before the 1. The last statement needs no semicolon, and blank pieces yield nothing.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitStatementsTest,
    ::testing::Values(
        SplitCase{"two", "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL;", {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
        SplitCase{"semicolon_in_text", "SELECT 'a;b' FROM DUAL;", {"SELECT 'a;b' FROM DUAL"}},
        SplitCase{"doubled_quote", "SELECT 'it''s;' X FROM DUAL", {"SELECT 'it''s;' X FROM DUAL"}},
        SplitCase{"line_comment", "-- a; comment\nSELECT 1 FROM DUAL;", {"SELECT 1 FROM DUAL"}},
        SplitCase{"block_comment", "SELECT /* ; */ 1 FROM DUAL", {"SELECT   1 FROM DUAL"}},
        SplitCase{"blank", " ;\n; ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::erpdb::testing
