// libFuzzer entry: any text goes through the tokenizer and the parser; what parses is translated
// (queries and DML) or compiled (blocks) against a small schema, and the translation is
// prepared by SQLite. Expected outcome for every input: a result or an EngineError, never a
// crash, a hang or another exception.

#include "platform/erpdb/block.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/session_impl.h"
#include "platform/erpdb/settings.h"
#include "platform/erpdb/sql/parser.h"
#include "platform/erpdb/sql/translator.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace erp::erpdb;

namespace {

struct World {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;

    World()
    {
        engineSettings().passwordIterations = 1;
        const QString path = dir.filePath(QStringLiteral("fuzz.db"));
        Database::create(path, QStringLiteral("ADMIN"), QStringLiteral("x"));
        session = Database(path).adminSession();
        const char* const ddl[] = {
            "CREATE TABLE TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR NUMBER(8) PRIMARY KEY, NOME VARCHAR2(60), FORMA CHAR(1))",
            "CREATE TABLE TAURA_MAT.ORDEM_COMPRA (ANO NUMBER(4), NUMERO NUMBER(8), CODIGO_FORNECEDOR NUMBER(8),"
            " DATA_EMISSAO DATE, VALOR NUMBER(15,2), OBS VARCHAR2(100), PRIMARY KEY (ANO, NUMERO))",
            "CREATE SEQUENCE TAURA_MAT.SQ_ORDEM",
            "CREATE VIEW TAURA_MAT.V_ORDEM AS SELECT O.*, F.NOME FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F"
            " WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR",
        };
        for (const char* s : ddl) session->execute(QString::fromUtf8(s));
    }
};

World& world()
{
    static World w;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    SessionImpl& impl = world().session->impl();
    try {
        sql::looksLikeQuery(text);
        sql::Statement st = sql::parseStatement(text);
        if (auto* block = std::get_if<std::unique_ptr<sql::Block>>(&st.body)) {
            BlockRunner compiled(impl, **block);
            return 0;
        }
        const bool translatable = std::holds_alternative<std::unique_ptr<sql::Query>>(st.body)
                                  || std::holds_alternative<sql::InsertStmt>(st.body)
                                  || std::holds_alternative<sql::UpdateStmt>(st.body)
                                  || std::holds_alternative<sql::DeleteStmt>(st.body);
        if (translatable) impl.prepare(sql::translateStatement(st, impl));
    } catch (const EngineError&) {
        // A refusal is a correct outcome.
    } catch (const std::exception& e) {
        fprintf(stderr, "unexpected exception: %s\n", e.what());
        abort();
    }
    return 0;
}
