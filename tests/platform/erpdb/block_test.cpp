// Anonymous blocks: statements, variables, loops, SELECT INTO, atomicity and COMMIT inside.

#include "engine_fixture.h"

namespace erp::erpdb::testing {
namespace {

// Each test runs a block through execute() and then reads the tables back, since a block returns
// no rows of its own.
class BlockTest : public EngineFixture {
protected:
    // The supplier codes in ascending order. The fixture starts with 1;2;3, so added and undone
    // rows show directly in the text.
    QString suppliers() { return run(QStringLiteral("SELECT CODIGO_FORNECEDOR FROM TAURA_MAT.FORNECEDOR ORDER BY 1")); }
};

TEST_F(BlockTest, ProcedureCallWithBind)
{
    // The block leaves the company in the package's state, and the query after it must find it
    // there: both go through the same session.
    admin().execute(QStringLiteral("BEGIN TESTE.PKG_TESTE.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), Variant(12.0)}});
    EXPECT_EQ(run(QStringLiteral("select TESTE.PKG_TESTE.Get_Empresa EMPRESA from dual")), QStringLiteral("12"));
}

TEST_F(BlockTest, UpdateInBlockReturnsRowsTouched)
{
    // The block writes its binds in lower case and the list names them in upper case, so names
    // must match without regard to case.
    const qint64 n = admin().execute(QStringLiteral(
        "BEGIN\nupdate taura_mat.ordem_compra\nset enviada = 1, observacao = to_char(trunc(sysdate), 'DD/MM/YYYY')\n"
        "where ano_ordem_compra    = :ano_ordem_compra\nand numero_ordem_compra = :numero_ordem_compra;\nEND;"),
        {{QStringLiteral("ANO_ORDEM_COMPRA"), Variant(2025.0)}, {QStringLiteral("NUMERO_ORDEM_COMPRA"), Variant(2.0)}});
    // The count of the UPDATE inside comes out as the result of the whole block.
    EXPECT_EQ(n, 1);
    // The date expected is a constant, so sysdate must give 10/03/2025 in these tests whatever the
    // real day is.
    EXPECT_EQ(run(QStringLiteral("SELECT ENVIADA, OBSERVACAO FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 2")),
              QStringLiteral("1|'10/03/2025'"));
}

TEST_F(BlockTest, VariablesIfAndLoop)
{
    // The loop adds quantity times price over the items of order 1 and reaches 100.25. The count
    // is then 3, which fails V_N > 5 and takes the ELSIF branch, giving 'tres'.
    admin().execute(QStringLiteral(
        "DECLARE\n  V_TOTAL NUMBER := 0;\n  V_NOME VARCHAR2(100);\n  V_N NUMBER;\nBEGIN\n"
        "  FOR R IN (SELECT QUANTIDADE, VALOR_UNITARIO FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1) LOOP\n"
        "    V_TOTAL := V_TOTAL + R.QUANTIDADE * R.VALOR_UNITARIO;\n  END LOOP;\n"
        "  SELECT COUNT(*) INTO V_N FROM TAURA_MAT.ITEM_COMPRA;\n"
        "  IF V_N > 5 THEN V_NOME := 'muitos';\n  ELSIF V_N = 3 THEN V_NOME := 'tres';\n  ELSE V_NOME := 'outro';\n  END IF;\n"
        "  UPDATE TAURA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = V_TOTAL, OBSERVACAO = V_NOME WHERE NUMERO_ORDEM_COMPRA = 1;\n"
        "  NULL;\nEND;"));
    EXPECT_EQ(run(QStringLiteral("SELECT VALOR_TOTAL, OBSERVACAO FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1")),
              QStringLiteral("100.25|'tres'"));
}

TEST_F(BlockTest, LoopBodyMayChangeTheRowsItReads)
{
    // The cursor's rows are read before the body runs: inserting rows of the same table does
    // not feed the loop forever.
    admin().execute(QStringLiteral(
        "BEGIN FOR R IN (SELECT CODIGO_FORNECEDOR C FROM TAURA_MAT.FORNECEDOR) LOOP\n"
        "INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (R.C + 10, 'Copia');\nEND LOOP; END;"));
    // Each original code is copied once with 10 added. Had the loop seen its own inserts, 21 and
    // more would follow.
    EXPECT_EQ(suppliers(), QStringLiteral("1;2;3;11;12;13"));
}

TEST_F(BlockTest, SelectIntoWithoutRowsRaisesNoDataFound)
{
    try {
        admin().execute(QStringLiteral("DECLARE V NUMBER; BEGIN SELECT CODIGO_FORNECEDOR INTO V FROM TAURA_MAT.FORNECEDOR"
                                       " WHERE CODIGO_FORNECEDOR = 99; END;"));
        // Without this a block that raised nothing would skip the catch and pass.
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01403: no data found"));
    }
}

// Three suppliers cannot go into one variable, and taking the first silently would hide the
// mistake.
TEST_F(BlockTest, SelectIntoWithSeveralRowsRaisesExactFetch)
{
    try {
        admin().execute(QStringLiteral("DECLARE V NUMBER; BEGIN SELECT CODIGO_FORNECEDOR INTO V FROM TAURA_MAT.FORNECEDOR; END;"));
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01422: exact fetch returns more than requested number of rows"));
    }
}

// TESTE.FALHA raises after the DELETE and the INSERT have succeeded, so both must be taken back
// although no transaction was opened by the caller.
TEST_F(BlockTest, ErrorUndoesWhatTheBlockDid)
{
    EXPECT_THROW(admin().execute(QStringLiteral(
                     "BEGIN DELETE FROM TAURA_MAT.ITEM_COMPRA;\n"
                     "INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (7, 'Novo');\n"
                     "TESTE.FALHA; END;")),
                 EngineError);
    EXPECT_EQ(suppliers(), QStringLiteral("1;2;3"));
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA")), QStringLiteral("3"));
}

// The failed block is undone only to its own start. Supplier 8, written before it, survives to the
// caller's commit, while 9 is lost.
TEST_F(BlockTest, ErrorInsideCallersTransactionKeepsTheCallersWork)
{
    admin().startTransaction();
    admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (8, 'Antes')"));
    EXPECT_THROW(admin().execute(QStringLiteral(
                     "BEGIN INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (9, 'Dentro'); TESTE.FALHA; END;")),
                 EngineError);
    // The error must not end the transaction, or the commit below would have nothing to keep.
    EXPECT_TRUE(admin().inTransaction());
    admin().commit();
    EXPECT_EQ(suppliers(), QStringLiteral("1;2;3;8"));
}

// COMMIT moves the point an error returns to: 7 is already kept when the block fails, and only 9,
// written afterwards, is undone.
TEST_F(BlockTest, CommitInsideKeepsItsWorkWhenALaterErrorUndoesTheRest)
{
    EXPECT_THROW(admin().execute(QStringLiteral(
                     "BEGIN INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (7, 'Guardado');\nCOMMIT;\n"
                     "INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (9, 'Perdido');\nTESTE.FALHA;\nEND;")),
                 EngineError);
    EXPECT_EQ(suppliers(), QStringLiteral("1;2;3;7"));
}

// COMMIT in a block also commits what the caller wrote before it, here supplier 7, and the caller
// is left inside a new transaction.
TEST_F(BlockTest, CommitInsideCallersTransactionCommitsAllAndOpensANewOne)
{
    admin().startTransaction();
    admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (7, 'Pendente')"));
    admin().execute(QStringLiteral("BEGIN INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (8, 'Bloco'); COMMIT; END;"));
    EXPECT_TRUE(admin().inTransaction());
    // Another session sees the committed rows.
    auto other = db().adminSession();
    EXPECT_EQ(render(other->query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR IN (7, 8)"))),
              QStringLiteral("2"));
    other.reset();
    // The caller's later rollback still has a transaction to end.
    admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (9, 'Depois')"));
    // Undoes only supplier 9, the one row written since the block's COMMIT.
    admin().rollback();
    EXPECT_EQ(suppliers(), QStringLiteral("1;2;3;7;8"));
}

// The unknown table is in the second statement, yet the DELETE before it must not have run: the
// block is checked as a whole first.
TEST_F(BlockTest, BlockIsRefusedWholeWhenAStatementCannotBeTranslated)
{
    try {
        admin().execute(QStringLiteral("BEGIN DELETE FROM TAURA_MAT.ITEM_COMPRA;\nUPDATE TAURA_MAT.NAO_EXISTE SET X = 1; END;"));
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-00942"));
        // Lines count from 1 within the block's text, and the UPDATE follows its only line break.
        EXPECT_EQ(e.line(), 2);
    }
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA")), QStringLiteral("3"));
}

// The number is passed negative and comes back as the ORA code in front of the text.
TEST_F(BlockTest, RaiseApplicationError)
{
    try {
        admin().execute(QStringLiteral("BEGIN RAISE_APPLICATION_ERROR(-20005, 'Pedido bloqueado'); END;"));
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-20005: Pedido bloqueado"));
    }
}

// An assignment does not declare its variable, so the block is refused with the code for
// compilation errors.
TEST_F(BlockTest, UndeclaredVariableIsRefused)
{
    try {
        admin().execute(QStringLiteral("BEGIN V_X := 1; END;"));
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-06550"));
    }
}

}  // namespace
}  // namespace erp::erpdb::testing
