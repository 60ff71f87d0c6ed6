// The browser's checks before a row of its list is posted, and the renumbering of new orders.
#include "orders_fixture.h"

#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "platform/core/errors.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Tests the checks that run when a row of the order browser's list is posted, and the number a new
// order ends up with. Orders are inserted first, the browser is opened over them, and most tests
// then change one row through altera, which turns a refused post into false. Expected message
// boxes and modal handlers are registered before the action that raises them. A refused post
// leaves the row in Edit; an accepted one can wait as a pending update until an apply writes it,
// so some tests look at the list and others at the stored order.
class SaveChecksTest : public OrdersFixture {
protected:
    // Works on the list's current row, so what it returns depends on the last foca or on where the
    // browser has moved since.
    Field& campo(const char* nome) { return lista().fieldByName(QString::fromLatin1(nome)); }

    // Edits the focused order with change and posts it; false when the post was refused.
    bool altera(std::int64_t numero, const std::function<void()>& change)
    {
        // The move comes first because change writes through the fields of the current row.
        foca(numero);
        lista().edit();
        change();
        // Only Abort counts as a refusal; another exception passes through and fails the test.
        // Nothing cancels the edit, so the caller can still examine the refused row.
        try {
            lista().post();
            return true;
        } catch (const Abort&) {
            return false;
        }
    }
};

struct CheckCase {
    const char* name;
    // Called between edit and post, with the list already on the order under test.
    std::function<void(Query&)> change;
    QString message;
};

class SaveRefusalTest : public SaveChecksTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SaveRefusalTest, ShowsItsErrorAndLeavesTheRowInEditing)
{
    const auto ordem = fx.order();
    abre();
    boxes.expect(MsgResult::Ok, GetParam().message);
    EXPECT_FALSE(altera(ordem.numero, [&] { GetParam().change(lista()); }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, GetParam().message);
    EXPECT_EQ(lista().state(), DataSetState::Edit);
}

// Each entry spoils a single field of a default order, so the expected message points to one
// check.
const CheckCase kChecks[] = {
    {"NoCategory", [](Query& q) { q.fieldByName(QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")).clear(); },
     QStringLiteral("ATENÇÃO! É obrigatório informar a Categoria da Compra Direta. Por favor verifique.")},
    {"NoEmission", [](Query& q) { q.fieldByName(QStringLiteral("DATA_EMISSAO")).clear(); },
     QStringLiteral("ATENÇÃO! Data de Emissão precisa estar preenchida. Por favor verifique.")},
    {"DeliveryBeforeEmission",
     [](Query& q) {
         // The message allows a delivery on the emission date itself, so one day earlier is the
         // nearest whole-day failure.
         q.fieldByName(QStringLiteral("PREVISAO_ENTREGA"))
             .setAsDateTime(q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().addDays(-1));
     },
     QStringLiteral("ATENÇÃO! Data de Previsão de Entrega precisa ser maior ou igual a Data de Emissão. Por favor verifique.")},
    {"DeliveryPlaceNotFound", [](Query& q) { q.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).setAsInteger(999); },
     QStringLiteral("ATENÇÃO! Local de Entrega não localizado. Por favor verifique.")},
};

INSTANTIATE_TEST_SUITE_P(Checks, SaveRefusalTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveChecksTest, DeliveryPlaceNotFoundClearsItsDescription)
{
    const auto ordem = fx.order();
    abre();
    boxes.expect(MsgResult::Ok, QStringLiteral("Local de Entrega não localizado"));
    EXPECT_FALSE(altera(ordem.numero, [&] {
        campo("SEQUENCIAL_LOCAL_ENTREGA").setAsInteger(999);
        // Filled in so that the null found after the refusal shows that the check cleared it.
        campo("LOCAL_ENTREGA").setAsString(QStringLiteral("DOCA"));
    }));
    EXPECT_TRUE(campo("LOCAL_ENTREGA").isNull());
}

TEST_F(SaveChecksTest, ZeroOrNoDeliveryPlaceIsAcceptedWithoutALookup)
{
    const auto ordem = fx.order();
    abre();
    // Both posts use the same order: the first must succeed, or its row would still be in Edit
    // when the second begins.
    EXPECT_TRUE(altera(ordem.numero, [&] { campo("SEQUENCIAL_LOCAL_ENTREGA").setAsInteger(0); }));
    EXPECT_TRUE(altera(ordem.numero, [&] { campo("SEQUENCIAL_LOCAL_ENTREGA").clear(); }));
}

TEST_F(SaveChecksTest, AWorkflowOrderIsSavedWithoutTheChecks)
{
    const auto ordem = fx.order({.situation = Situation::LiberadoAprovacao});
    abre();
    // Each of these changes is refused in kChecks for a default order; here the situation alone
    // lets all three through.
    EXPECT_TRUE(altera(ordem.numero, [&] {
        campo("ID_CATEGORIA_COMPRA_DIRETA").clear();
        campo("DATA_EMISSAO").clear();
        campo("SEQUENCIAL_LOCAL_ENTREGA").setAsInteger(999);
    }));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(lista().updatesPending());
}

TEST_F(SaveChecksTest, DeliveryTenDaysAgoGivesATermOfTenDays)
{
    const TDateTime emissao = hoje().addDays(-12);
    const auto ordem = fx.order({.emissao = emissao});
    abre();
    // The term is measured from today and without its sign. The emission is 12 days back and the
    // delivery 10, so counting from the emission would give 2 instead of 10.
    EXPECT_TRUE(altera(ordem.numero, [&] { campo("PREVISAO_ENTREGA").setAsDateTime(hoje().addDays(-10)); }));
    EXPECT_EQ(campo("PRAZO_ENTREGA").asInteger(), 10);
}

TEST_F(SaveChecksTest, TickingRecomputesTheTermAndTheNextApplyWritesIt)
{
    // Approved and sent outside the workflow: its save checks run on the tick.
    const auto ordem = fx.order(
        {.situation = Situation::AguardandoRecebimento, .previsaoEntrega = hoje().addDays(20), .items = {{}}});
    const auto outra = fx.order();
    abre();
    clicaMarca(ordem.numero, true);
    EXPECT_TRUE(lista().updatesPending());
    // An apply by the editor's save (here of another order) writes the ticked row too.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [](QDialog& editor) {
        static_cast<TF_OrdemCompraDiretaDetalhe&>(editor).B_Grava->click();
    });
    foca(outra.numero);
    browser->btnAltera->click();
    // From 15/03 10:00 to 04/04 00:00: 19 whole days.
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("PRAZO_ENTREGA")), QStringLiteral("19"));
}

TEST_F(SaveChecksTest, NewOrderTakesFurtherNumbersWhileTheYearAndNumberExist)
{
    const auto primeira = fx.order();
    // The next two values of the sequence are already orders of this year, typed by hand.
    const std::int64_t proximo = primeira.sequencial + 3;
    // With primeira's sequence value at 100, orders 103 and 104 exist already: the new order first
    // shows 103 and is saved as 105.
    fx.order({.numero = proximo});
    fx.order({.numero = proximo + 1});
    abre();
    std::int64_t antes = 0;
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& editor) {
        // Read before the save, because the renumbering happens during it and the field then holds
        // another number.
        antes = campo("NUMERO_ORDEM_COMPRA").asInteger();
        campo("PREVISAO_ENTREGA").setAsDateTime(hoje().addDays(5));
        static_cast<TF_OrdemCompraDiretaDetalhe&>(editor).B_Grava->click();
    });
    browser->btnNovo->click();

    EXPECT_EQ(antes, proximo);
    const std::int64_t final = proximo + 2;
    EXPECT_EQ(gravado(final, QStringLiteral("NUMERO_ORDEM")), QStringLiteral("2025/%1").arg(final));
    EXPECT_EQ(gravado(final, QStringLiteral("SEQUENCIAL_ORDEM_COMPRA")), QString::number(final));
    EXPECT_EQ(gravado(final, QStringLiteral("ANO_ORDEM_COMPRA")), QStringLiteral("2025"));
    // The list's row must carry the final number too, not just the stored order.
    EXPECT_EQ(campo("NUMERO_ORDEM").asString(), QStringLiteral("2025/%1").arg(final));
}

}  // namespace
}  // namespace erp::test
