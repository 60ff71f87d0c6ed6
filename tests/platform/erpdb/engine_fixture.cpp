/*
 * Sets up a small purchasing database for the engine's tests and renders values and results as
 * short text that fits one comparison. SetUp creates the database, fixes its clock, opens an
 * administrator session, runs the schema and sample rows and registers a few test routines;
 * buyer() adds a second user on request. The fixture works on a local database or on a server, so
 * the routines exist both as C++ callbacks and as SQL functions, and a change to one has to be
 * made in the other.
 */
#include "engine_fixture.h"

#include "platform/core/datetime.h"
#include "platform/erpdb/schema/fixture/test_engine.h"

#include <QCoreApplication>
#include <cmath>

namespace erp::erpdb::testing {

// Text is quoted so that the text '1' and the number 1, or the text 'NULL' and a missing value,
// stay distinguishable. Dates show their time even at midnight, as in 01/03/2025 00:00:00.
QString renderValue(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Null:
    case Variant::Type::Empty: return QStringLiteral("NULL");
    case Variant::Type::DateTime:
        return v.toDateTime().toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Variant::Type::Double: {
        const double d = v.toDouble();
        // Whole numbers print without a fraction or exponent, so 7.0 gives 7. The limit of 1e15
        // keeps the cast to qint64 exact and in range. Anything else gets at most 15 significant
        // digits, which hides binary noise: 0.1 + 0.2 gives 0.3.
        if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case Variant::Type::Text: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    default: return v.toString();
    }
}

// Fields are joined by a bar and rows by a semicolon, for example 1|'Matriz';12|'Filial Sul'. A
// result without rows gives an empty string.
QString render(const ResultSet& result)
{
    QStringList rows;
    for (const auto& row : result.rows) {
        QStringList fields;
        for (const Variant& v : row) fields << renderValue(v);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

void EngineFixture::TearDown()
{
    // The order matters: the session came from db_ and goes first, then db_ itself, and the
    // database is dropped only when the fixture no longer holds it open.
    admin_.reset();
    db_.reset();
    dropDatabase(location_);
}

// The test routines below as the server's functions.
static const char* const kServerTestRoutines = R"sql(
CREATE SCHEMA IF NOT EXISTS "TESTE";
CREATE OR REPLACE FUNCTION "TESTE"."PKG_TESTE.GET_EMPRESA"() RETURNS numeric LANGUAGE sql STABLE
  AS $$ SELECT NULLIF(current_setting('erp.teste_empresa', true), '')::numeric $$;
CREATE OR REPLACE FUNCTION "TESTE"."PKG_TESTE.SET_EMPRESA"(v numeric) RETURNS void LANGUAGE sql
  AS $$ SELECT set_config('erp.teste_empresa', COALESCE(v::text, ''), false) $$;
CREATE OR REPLACE FUNCTION "TESTE"."PROXIMO_DIA_UTIL"(d timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE r timestamp := date_trunc('day', d);
BEGIN
  LOOP
    r := r + interval '1 day';
    EXIT WHEN extract(isodow FROM r) <= 5;
  END LOOP;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION "TESTE"."NOME_FORNECEDOR"(c numeric) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT "NOME"::text FROM "TAURA_MAT"."FORNECEDOR" WHERE "CODIGO_FORNECEDOR" = c $$;
CREATE OR REPLACE FUNCTION "TESTE"."FALHA"() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-20001: falha de teste';
END $$;
GRANT USAGE ON SCHEMA "TESTE" TO PUBLIC;
)sql";

void EngineFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    location_ = newDatabaseLocation(dir_.path(), QStringLiteral("engine"));
    // On the server the administrator is the logon every test database shares.
    withClusterRoles([&] { Database::create(path(), QStringLiteral("ADMIN"), adminPassword()); });
    db_ = std::make_unique<Database>(path());
    // A fixed time lets results that depend on the clock be compared with constants. V_ORDEM falls
    // back to SYSDATE for an order without DATA_EMISSAO, which is the case for order 3.
    db_->pinClock(TDateTime::fromParts(2025, 3, 10, 9, 30));
    admin_ = db_->adminSession();
    // Runs from top to bottom, so tables precede the keys, index, view and rows that refer to
    // them, and parent rows precede their children. Order 3 has no supplier, and the outer join in
    // V_ORDEM still keeps it. The sequence starts at 100, clear of the item numbers 1 to 3
    // inserted below.
    const char* const schema[] = {
        "CREATE TABLE TAURA_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60) NOT NULL)",
        "CREATE TABLE TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR NUMBER(8) NOT NULL, NOME VARCHAR2(60) NOT NULL,"
        " FORMA_ENVIO_COTACAO CHAR(1), CODIGO_TEXTO VARCHAR2(10), CONSTRAINT PK_FORNECEDOR PRIMARY KEY (CODIGO_FORNECEDOR))",
        "CREATE TABLE TAURA_MAT.BRC_TIPO_MATERIAL (ID_TIPO_MATERIAL_BRC NUMBER(8) PRIMARY KEY, DESCRICAO VARCHAR2(60))",
        "CREATE TABLE TAURA_MAT.MATERIAL (CODIGO_MATERIAL NUMBER(8) PRIMARY KEY, NOME VARCHAR2(60),"
        " ID_TIPO_MATERIAL_BRC NUMBER(8) REFERENCES TAURA_MAT.BRC_TIPO_MATERIAL (ID_TIPO_MATERIAL_BRC))",
        "CREATE TABLE TAURA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA NUMBER(4) NOT NULL, NUMERO_ORDEM_COMPRA NUMBER(8) NOT NULL,"
        " CODIGO_EMPRESA NUMBER(4) NOT NULL, CODIGO_FORNECEDOR NUMBER(8), DATA_EMISSAO DATE, VALOR_TOTAL NUMBER(15,2),"
        " ENVIADA NUMBER(1) DEFAULT 0, OBSERVACAO VARCHAR2(200),"
        " PRIMARY KEY (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA),"
        " FOREIGN KEY (CODIGO_FORNECEDOR) REFERENCES TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR))",
        "CREATE TABLE TAURA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA NUMBER(10) PRIMARY KEY, ANO_ORDEM_COMPRA NUMBER(4),"
        " NUMERO_ORDEM_COMPRA NUMBER(8), CODIGO_MATERIAL NUMBER(8), QUANTIDADE NUMBER(15,4), VALOR_UNITARIO NUMBER(15,4))",
        "CREATE INDEX TAURA_MAT.IX_ITEM_ORDEM ON TAURA_MAT.ITEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA)",
        "CREATE SEQUENCE TAURA_MAT.SQ_ITEM_COMPRA START WITH 100 INCREMENT BY 1",
        "CREATE GLOBAL TEMPORARY TABLE TAURA.CLAUSULA_IN (CHAVE NUMBER(4), NUMERO NUMBER, DATA DATE,"
        " CARACTER VARCHAR2(100)) ON COMMIT PRESERVE ROWS",
        "CREATE OR REPLACE VIEW TAURA_MAT.V_ORDEM AS SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.CODIGO_EMPRESA,"
        " O.DATA_EMISSAO, NVL(O.DATA_EMISSAO, SYSDATE) DATA_REFERENCIA, F.NOME NOME_FORNECEDOR,"
        " DECODE(O.ENVIADA, 1, 'Enviada', 'Pendente') SITUACAO"
        " FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR",
        "INSERT INTO TAURA_FIS.EMPRESA VALUES (1, 'Matriz')",
        "INSERT INTO TAURA_FIS.EMPRESA VALUES (12, 'Filial Sul')",
        "INSERT INTO TAURA_MAT.FORNECEDOR VALUES (1, 'ACME Ltda', 'F', '010')",
        "INSERT INTO TAURA_MAT.FORNECEDOR VALUES (2, 'Beta SA', 'W', '20')",
        "INSERT INTO TAURA_MAT.FORNECEDOR VALUES (3, 'Casa Ção', NULL, NULL)",
        "INSERT INTO TAURA_MAT.BRC_TIPO_MATERIAL VALUES (5, 'Rastreado')",
        "INSERT INTO TAURA_MAT.MATERIAL VALUES (10, 'Parafuso', 5)",
        "INSERT INTO TAURA_MAT.MATERIAL VALUES (11, 'Porca', NULL)",
        "INSERT INTO TAURA_MAT.MATERIAL VALUES (12, 'Arruela', NULL)",
        "INSERT INTO TAURA_MAT.ORDEM_COMPRA VALUES (2025, 1, 1, 1, DATE '2025-03-01', 100.50, 1, 'b')",
        "INSERT INTO TAURA_MAT.ORDEM_COMPRA VALUES (2025, 2, 1, 2, DATE '2025-03-05', 50.25, 0, NULL)",
        "INSERT INTO TAURA_MAT.ORDEM_COMPRA VALUES (2025, 3, 12, NULL, NULL, 7, 0, 'a')",
        "INSERT INTO TAURA_MAT.ITEM_COMPRA VALUES (1, 2025, 1, 10, 2, 25.125)",
        "INSERT INTO TAURA_MAT.ITEM_COMPRA VALUES (2, 2025, 1, 11, 10, 5)",
        "INSERT INTO TAURA_MAT.ITEM_COMPRA VALUES (3, 2025, 2, 12, 1, 50.25)",
    };
    // The statements contain accented names such as 'Casa Ção', so the bytes must be decoded as
    // UTF-8.
    for (const char* statement : schema) admin_->execute(QString::fromUtf8(statement));
    // Has to follow the schema: PostgreSQL by default checks the body of an SQL function when it
    // is created, and NOME_FORNECEDOR reads the FORNECEDOR table.
    if (admin_->isServer()) admin_->runEngineScript(QString::fromUtf8(kServerTestRoutines));

    // The registry is a shared instance and not part of the fixture, and each SetUp registers the
    // routines anew. The callbacks capture nothing and work on the session they are given, so none
    // refers to a fixture that is gone.
    auto& routines = RoutineRegistry::instance();
    // Reads what SET_EMPRESA stored under the same name in the session. The server version keeps
    // it in a setting made with set_config(..., false), which likewise lasts beyond the
    // transaction.
    routines.addFunction(QStringLiteral("TESTE.PKG_TESTE.GET_EMPRESA"), 0, DbType::Number,
                         [](Session& s, const Args&) { return s.packageValue(QStringLiteral("TESTE.EMPRESA")); });
    routines.addProcedure(QStringLiteral("TESTE.PKG_TESTE.SET_EMPRESA"), 1, [](Session& s, const Args& a) {
        s.setPackageValue(QStringLiteral("TESTE.EMPRESA"), a[0]);
    });
    routines.addFunction(QStringLiteral("TESTE.PROXIMO_DIA_UTIL"), 1, DbType::Date, [](Session&, const Args& a) {
        // The time of day is dropped and at least one day is added before the weekday test, so the
        // result lies after the given date even if that is a working day. Friday 14/03/2025 passes
        // Saturday (6) and Sunday (7) and gives Monday 17/03/2025. Holidays are not considered.
        TDateTime d = a[0].toDateTime().datePart();
        do {
            d = d.addDays(1);
        } while (d.toDate().dayOfWeek() > 5);
        return Variant(d);
    });
    routines.addFunction(QStringLiteral("TESTE.NOME_FORNECEDOR"), 1, DbType::Text, [](Session& s, const Args& a) {
        const ResultSet r = s.query(QStringLiteral("SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :c"),
                                    {{QStringLiteral("c"), a[0]}});
        // An unknown supplier gives an empty value rather than an error, matching the NULL that
        // the SQL function returns for no row.
        return r.rows.empty() ? Variant() : r.rows[0][0];
    });
    routines.addProcedure(QStringLiteral("TESTE.FALHA"), 0, [](Session&, const Args&) {
        // Code and text match those raised by the SQL function, so a test can expect the same
        // error on either side.
        throw EngineError(QStringLiteral("ORA-20001"), QStringLiteral("falha de teste"));
    });
}

// Gives the password the database was created with in SetUp. On a server the administrator is
// shared between test databases, so the password is looked up instead of being fixed here.
QString EngineFixture::adminPassword()
{
    return onServer() ? testPassword(QStringLiteral("ADMIN")) : QStringLiteral("admin-senha");
}

// Users on a server are shared between its databases, so the process id keeps test processes
// running side by side from using the same name: process 4711 gets COMPRADOR_4711.
QString EngineFixture::buyerName()
{
    if (!onServer()) return QStringLiteral("COMPRADOR");
    return QStringLiteral("COMPRADOR_%1").arg(QCoreApplication::applicationPid());
}

// User and role are created first because the grants name the role. The rights go to TAURA_USER
// and nothing here gives that role to the user, so do not assume that the returned session holds
// them by itself.
std::unique_ptr<Session> EngineFixture::buyer()
{
    withClusterRoles([&] {
        db_->createUser(buyerName(), QStringLiteral("segredo"));
        db_->createRole(QStringLiteral("TAURA_USER"), QStringLiteral("papel"));
    });
    admin_->execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE ON TAURA_MAT.FORNECEDOR TO TAURA_USER"));
    admin_->execute(QStringLiteral("GRANT SELECT ON TAURA_MAT.SQ_ITEM_COMPRA TO TAURA_USER"));
    admin_->execute(QStringLiteral("GRANT SELECT ON TAURA_MAT.V_ORDEM TO TAURA_USER"));
    // The user was created in upper case and logs on in lower case, so this also relies on user
    // names being matched regardless of case.
    return Session::logon(path(), buyerName().toLower(), QStringLiteral("segredo"));
}

}  // namespace erp::erpdb::testing
