// The ERP's routines exist once per engine: C++ functions on the embedded engine, server
// functions on PostgreSQL. Each routine runs here over one table of cases on both engines, on
// the same rows, and both must answer alike: the same values, or the same error.

#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

// The same rows on one engine: companies, a supplier with its payment data, materials, a payment
// condition, holidays, accounts and a distribution table, an order with its items.
struct Side {
    // Both sides run this one list of builder calls in the same order, so the keys the builders
    // choose come out alike, which the test asserts for the order's items and the table. A row
    // added for one engine alone would break the comparison.
    explicit Side(bool server) : fx(FixtureOptions{.server = server})
    {
        fx.company({.codigo = 4});
        // The two suppliers differ for VERIFICA_PENDENCIA_FORMA_PAGTO: this one sets its
        // formaLancamento, the next keeps the builder's defaults.
        supplier = fx.supplier({.formaLancamento = QStringLiteral("D")});
        complete = fx.supplier({});
        material = fx.material({.nome = QStringLiteral("Parafuso sextavado")});
        condition = fx.paymentCondition({{30, 50}, {60, 50}});
        // Three units at 33.37 make 100.11, the total that the last case must show in its refusal;
        // change either figure and that expectation changes too.
        order = fx.order({.fornecedor = complete, .condicaoPagamento = condition,
                          .items = {{.material = material, .quantidade = 3, .valorUnitario = 33.37}}});
        // 17 March 2025 is a Monday, so a due date of Saturday the 15th runs into a weekend and
        // then a holiday, while Friday the 14th meets neither. The Christmas row is dated 2025,
        // but the case asks about 2026.
        fx.holiday(TDateTime::fromParts(2025, 3, 17));
        fx.holiday(TDateTime::fromParts(2025, 12, 25), 0, true);
        parent = fx.account(101);
        child = fx.account(10101, 0, parent);
        fx.costObject(7);
        // The shares add up to 100, yet 33.33% of the order's 100.11 is 33.366663, no whole number
        // of cents, so any rounding has to come out the same on both engines.
        table = fx.distributionTable({{101, 7, 33.33}, {10101, 7, 33.33}, {101, 0, 33.34}});
    }
    ErpFixture fx;
    int supplier = 0, complete = 0, material = 0, condition = 0, parent = 0, child = 0, table = 0;
    OrderKey order;
};

// What a statement gives: its rows, or its error's code and text.
QString outcome(Session& s, const QString& sql)
{
    try {
        // A statement that is no query answers just "done", without a row count, so what it
        // changed shows only through a later SELECT in the list.
        if (Session::isQuery(sql)) {
            const ResultSet r = s.query(sql);
            QStringList rows;
            for (const auto& row : r.rows) {
                QStringList values;
                // A null is written as the word NULL so that it cannot pass for an empty text, and
                // a date in one fixed pattern, down to the second.
                for (const Variant& v : row)
                    values << (v.isNull() ? QStringLiteral("NULL")
                               : v.type() == Variant::Type::DateTime
                                   ? v.toDateTime().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                   : v.toString());
                // Two rows of two values read "a|b;c|d"; the test counts the semicolons to learn
                // how many rows came back.
                rows << values.join(QLatin1Char('|'));
            }
            return rows.join(QLatin1Char(';'));
        }
        s.execute(sql);
        return QStringLiteral("done");
    } catch (const EngineError& e) {
        // Code and wording both go into the answer, so two engines that fail with the same code
        // but different text do not count as alike.
        return QStringLiteral("error %1: %2").arg(e.code(), e.message());
    }
}

TEST(RoutineDifferentialTest, EveryRoutineAnswersAlikeOnBothEngines)
{
    Side embedded(false);
    Side server(true);
    // The keys the builders chose are the same on both sides; the cases name them.
    ASSERT_EQ(embedded.order.items, server.order.items);
    ASSERT_EQ(embedded.table, server.table);
    // The embedded side's keys are written into the SQL that both engines run, hence the asserts
    // above: with other keys the server would be asked about other rows.
    const Side& k = embedded;
    const QString item = QString::number(k.order.items.at(0));
    // The order matters, because a statement's effect lasts into the next ones: SET_EMPRESA(4) is
    // what the following GET_EMPRESA reads, and the distribution must be included before its rows
    // are selected. The checks after the loop also pick answers by position (2, 3, 19 and the
    // last), so a case inserted in the middle shifts them.
    const QStringList cases{
        QStringLiteral("SELECT TAURA.PKG_TAURA.GET_EMPRESA FROM DUAL"),
        QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(4); END;"),
        QStringLiteral("SELECT TAURA.PKG_TAURA.GET_EMPRESA FROM DUAL"),
        QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(99); END;"),
        QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(3.5); END;"),
        QStringLiteral("SELECT TAURA.PKG_TAURA.GET_EMPRESA FROM DUAL"),
        QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(NULL); END;"),
        QStringLiteral("SELECT TAURA.PKG_TAURA.GET_EMPRESA FROM DUAL"),
        QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; END;"),
        QStringLiteral("SELECT NVL(TAURA.PKG_TAURA.GET_NO_INSERT, -1), NVL(TAURA.PKG_TAURA.GET_NO_UPDATE, -1),"
                       " NVL(TAURA.PKG_TAURA.GET_NO_DELETE, -1) FROM DUAL"),
        QStringLiteral("SELECT TAURA.PERMISSAO_EMPRESA(1), TAURA.PERMISSAO_EMPRESA(4), TAURA.PERMISSAO_EMPRESA(5),"
                       " TAURA.PERMISSAO_EMPRESA(NULL) FROM DUAL"),
        QStringLiteral("SELECT TAURA.FORMATA_CNPJ('12345678000195'), TAURA.FORMATA_CNPJ('12345678901'),"
                       " TAURA.FORMATA_CNPJ('12.345.678/0001-95'), TAURA.FORMATA_CNPJ('1234'), TAURA.FORMATA_CNPJ(NULL) FROM DUAL"),
        QStringLiteral("SELECT TAURA.FORMATA_CNPJ(CODIGO_FORNECEDOR) FROM TAURA_MAT.FORNECEDOR ORDER BY CODIGO_FORNECEDOR"),
        QStringLiteral("SELECT TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, DATE '2025-03-15'),"
                       " TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, DATE '2025-03-14'),"
                       " TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(4, DATE '2026-12-25'),"
                       " TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, NULL) FROM DUAL"),
        QStringLiteral("SELECT TAURA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(%1), TAURA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(%2),"
                       " TAURA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(-1) FROM DUAL").arg(k.parent).arg(k.child),
        QStringLiteral("SELECT TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(%1),"
                       " TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(%2),"
                       " TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(0) FROM DUAL").arg(k.supplier).arg(k.complete),
        QStringLiteral("SELECT TAURA_MAT.NOME_MATERIAL(%1, %2), TAURA_MAT.NOME_MATERIAL(%1, %3), TAURA_MAT.NOME_MATERIAL(NULL, NULL)"
                       " FROM DUAL").arg(k.material).arg(k.complete).arg(k.supplier),
        QStringLiteral("SELECT TAURA_MAT.F_CONDICAO_PAGAMENTO(%1, %2), TAURA_MAT.F_CONDICAO_PAGAMENTO(%1, -1) FROM DUAL")
            .arg(k.order.ano).arg(k.order.numero),
        QStringLiteral("BEGIN TAURA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA(%1, %2); END;").arg(k.table).arg(item),
        QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, PERCENTUAL FROM TAURA_MAT.ITEM_COMPRA_CUSTO"
                       " WHERE ID_ITEM_COMPRA = %1 ORDER BY VALOR, CODIGO_EMPENHO").arg(item),
        QStringLiteral("BEGIN TAURA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA(999, %1); END;").arg(item),
        QStringLiteral("BEGIN TAURA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA(%1, 777); END;").arg(k.table),
        QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = %1").arg(item),
        QStringLiteral("SELECT TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_EXCLUSAO(%1, %2),"
                       " TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_EXCLUSAO(%1, -1),"
                       " TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_APROVACAO(%1, -1) FROM DUAL").arg(k.order.ano).arg(k.order.numero),
        // The buyer holds no limit: the refusal, with the order's total written the Brazilian way.
        QStringLiteral("SELECT TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_APROVACAO(%1, %2) FROM DUAL").arg(k.order.ano).arg(k.order.numero),
    };
    QStringList answers;
    for (const QString& sql : cases) {
        const QString onEmbedded = outcome(embedded.fx.session(), sql);
        // A difference does not stop the loop, so one run reports every case that disagrees, each
        // with its SQL.
        EXPECT_EQ(outcome(server.fx.session(), sql), onEmbedded) << sql.toStdString();
        answers << onEmbedded;
    }
    // The cases reach the routines' answers, not only their failures.
    EXPECT_EQ(answers[2], QStringLiteral("4"));
    EXPECT_TRUE(answers[3].startsWith(QLatin1String("error ORA-20001"))) << answers[3].toStdString();
    // Two separators mean three rows, one for each line of the distribution table.
    EXPECT_EQ(answers[19].count(QLatin1Char(';')), 2) << answers[19].toStdString();
    // Counting the failures keeps the comparison honest: two engines that both refused a statement
    // meant to work would still agree with each other.
    EXPECT_EQ(answers.filter(QLatin1String("error ")).size(), 4) << answers.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(answers.last().startsWith(QLatin1String("error ORA-20101"))) << answers.last().toStdString();
    // The blank before the figure and the colon after it pin the whole amount, so 1.100,11 would
    // not match.
    EXPECT_TRUE(answers.last().contains(QLatin1String(" de 100,11: "))) << answers.last().toStdString();
}

}  // namespace
}  // namespace erp::erpdb::testing
