// What this workstation's own sending wrote is no other workstation's change: once it sent an
// order, the same browser reopens it and the same dialog sends it again without a word about
// another workstation. What another connection did meanwhile is still refused, and said so.
#include "envio_fixture.h"

#include "framework/lookup/lookup_dialogs.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "orders/model/closing_statements.h"
#include "orders/model/order_editor_rules.h"

#include <QApplication>
#include <functional>

namespace erp::test {
namespace {

const QString kEditor = QStringLiteral("TF_OrdemCompraDiretaDetalhe");
const QString kNaoPermitida = QStringLiteral("OPERAÇÃO NÃO PERMITIDA!");

class EnvioOutraEstacaoTest : public EnvioTest {
protected:
    void SetUp() override
    {
        EnvioTest::SetUp();
        lookup::createLookupDialogs(&connection());
    }
    void TearDown() override
    {
        EnvioTest::TearDown();
        lookup::destroyLookupDialogs();
    }

    // Opens the order in the editor from the browser, as "Altera" does, and presses "Reabrir",
    // answering Yes; then a refusal, when one is expected.
    void reabre(const OrderKey& o, const QString& recusa = {})
    {
        foca(o.numero);
        modals.on(kEditor, [this, recusa](QDialog& w) {
            QApplication::setActiveWindow(&w);
            auto& editor = static_cast<TF_OrdemCompraDiretaDetalhe&>(w);
            EXPECT_EQ(editor.B_FecharReabrir->text(), ::orders::kCaptionReabrir);
            boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaReabertura);
            if (!recusa.isEmpty())
                boxes.expect(MsgResult::Ok, recusa);
            editor.B_FecharReabrir->click();
            w.close();
        });
        browser->btnAltera->click();
    }

    // Another workstation's doings, each on a connection of its own and committed.
    void outraEstacaoEnviaPorEmail(const OrderKey& o)
    {
        admin(QStringLiteral("INSERT INTO TAURA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
                             "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA) "
                             "VALUES (TAURA.SQ_NOTIFICACAO.NEXTVAL, 2, TRUNC(SYSDATE), 'OUTRA', 'E', 'compras@empresa.com.br', "
                             "'vendas@fornecedor.com.br', 0, 'TAURA_MAT.ORDEM_COMPRA', '%1%2', 1)")
                  .arg(o.ano)
                  .arg(o.numero));
    }
    void outraEstacaoReabre(const OrderKey& o)
    {
        const QString filtro = QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(o.ano).arg(o.numero);
        admin(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL") + filtro);
        admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = NULL, DATA_APROVADO = NULL, ENVIADA = 0, WORKFLOW = 0, "
                             "DATA_ENVIO = NULL")
              + filtro);
    }

    QString situacao(const OrderKey& o)
    {
        return daOrdem(o, QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("TAURA_MAT.V_ORDEM_COMPRA_DIRETA"));
    }
    QString situacaoNaLista(const OrderKey& o)
    {
        return grade().cellValue(linhaDe(o.numero), QStringLiteral("SITUACAO_COMPRA")).toString();
    }
    // Ticks the two orders, sends them by e-mail, and presses "Enviar" once more in the same
    // dialog, after entre; each press answers Yes to the e-mail question, and the second one's
    // boxes are expected in the order given.
    void enviaDuasVezes(const OrderKey& a, const OrderKey& b, const std::function<void()>& entre = {},
                        const QStringList& caixas = {})
    {
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
        for (const QString& caixa : caixas)
            boxes.expect(MsgResult::Ok, caixa);
        clicaMarca(a.numero, true);
        clicaMarca(b.numero, true);
        foca(a.numero);
        enviaMarcadas([entre](TF_OrdemCompraDiretaEnviar& enviar) {
            if (entre)
                entre();
            enviar.b_Enviar->click();
        });
    }
    // How many e-mails of the order this workstation queued.
    QString emailsDestaEstacao(const OrderKey& o)
    {
        return committed(QStringLiteral("SELECT COUNT(*) FROM TAURA.NOTIFICACAO WHERE CHAVE = '%1%2' AND USUARIO_CRIACAO <> 'OUTRA'")
                             .arg(o.ano)
                             .arg(o.numero))
            .value(0);
    }
    // The texts of the boxes shown that speak of another workstation.
    QStringList outraEstacaoVista()
    {
        return boxes.texts().filter(QStringLiteral("outra estação"));
    }
};

// How the order went out, and whether it was the browser's focused row when sent.
struct ReaberturaCase {
    const char* name;
    const char* forma;
    bool focada;
};

void PrintTo(const ReaberturaCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReabreAposEnvio : public EnvioOutraEstacaoTest, public ::testing::WithParamInterface<ReaberturaCase> {};

// Regression: the sending marked the order as sent in the database but not in the browser's
// row, so the closing's check took this workstation's own marks for another's and refused.
TEST_P(ReabreAposEnvio, TheSameBrowserReopensTheOrderItJustSent)
{
    const ReaberturaCase& c = GetParam();
    const QString forma = QString::fromLatin1(c.forma);
    const OrderKey outra = ordemDe(forma);
    const OrderKey o = ordemDe(forma);
    abre();
    if (forma == QLatin1String("F"))
        vePreview();
    else
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia(c.focada ? std::vector<OrderKey>{o, outra} : std::vector<OrderKey>{outra, o});
    ASSERT_EQ(enviada(o), QStringLiteral("1"));
    EXPECT_EQ(situacaoNaLista(o), QStringLiteral("Aguardando Recebimento"));

    reabre(o);
    EXPECT_TRUE(outraEstacaoVista().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(situacao(o), QStringLiteral("Pendente"));
    EXPECT_EQ(enviada(o), QStringLiteral("0"));
    EXPECT_EQ(situacaoNaLista(o), QStringLiteral("Pendente"));
    EXPECT_EQ(situacao(outra), QStringLiteral("Aguardando Recebimento"));
}

INSTANTIATE_TEST_SUITE_P(Sendings, ReabreAposEnvio,
                         ::testing::Values(ReaberturaCase{"emailed_focused", "E", true},
                                           ReaberturaCase{"emailed_among_others", "E", false},
                                           ReaberturaCase{"printed_focused", "F", true},
                                           ReaberturaCase{"printed_among_others", "F", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvioOutraEstacaoTest, AnOrderAnotherWorkstationReopenedAfterTheSendingIsRefusedAsItsDoing)
{
    const OrderKey o = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({o});
    outraEstacaoReabre(o);
    reabre(o, ::orders::msgSituacaoAlterada(o.ano, o.numero));
    ASSERT_EQ(outraEstacaoVista().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(outraEstacaoVista().front().startsWith(kNaoPermitida)) << outraEstacaoVista().front().toStdString();
    EXPECT_EQ(situacao(o), QStringLiteral("Pendente"));
}

// The box of the second press: its orders' e-mails wait in the queue already.
QString jaNaFila(const std::vector<erpdb::testing::OrderKey>& ordens)
{
    QStringList linhas;
    for (const auto& o : ordens)
        linhas << QStringLiteral("%1/%2").arg(o.ano).arg(o.numero);
    return QStringLiteral("As ordens de compra abaixo já tinham e-mail na fila de envio; nenhum outro foi gerado:\n") + linhas.join(u'\n');
}

// Regression: the second "Enviar" of one dialog took the e-mails the first had queued for
// another workstation's and left the orders unsent. Its orders are marked; their e-mails,
// still waiting in the queue, are not queued twice.
TEST_F(EnvioOutraEstacaoTest, EnviarTwiceInOneDialogMailsOnceWithoutAWordOfAnotherWorkstation)
{
    const OrderKey a = ordemDe(QStringLiteral("E"));
    const OrderKey b = ordemDe(QStringLiteral("W"));
    abre();
    enviaDuasVezes(a, b, {}, {jaNaFila({a, b})});
    EXPECT_EQ(boxes.shown().size(), 3u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(outraEstacaoVista().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(emailsDestaEstacao(a), QStringLiteral("1"));
    EXPECT_EQ(emailsDestaEstacao(b), QStringLiteral("1"));
    EXPECT_EQ(enviada(a), QStringLiteral("1"));
    EXPECT_EQ(enviada(b), QStringLiteral("1"));
}

TEST_F(EnvioOutraEstacaoTest, AnOrderAnotherWorkstationMailedBetweenTwoEnviarIsNotMailedAgainAndSaidSo)
{
    const OrderKey a = ordemDe(QStringLiteral("E"));
    const OrderKey b = ordemDe(QStringLiteral("E"));
    abre();
    enviaDuasVezes(a, b, [&] { outraEstacaoEnviaPorEmail(b); },
                   {QStringLiteral("%1 As ordens de compra abaixo não foram enviadas de novo:\n%2/%3: enviada por e-mail em "
                                   "outra estação depois que esta janela abriu")
                        .arg(kNaoPermitida)
                        .arg(b.ano)
                        .arg(b.numero),
                    jaNaFila({a})});
    ASSERT_EQ(outraEstacaoVista().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(outraEstacaoVista().front().startsWith(kNaoPermitida));
    // Each order once by the first press; b once more by the other workstation.
    EXPECT_EQ(emailsDestaEstacao(a), QStringLiteral("1"));
    EXPECT_EQ(emailsDestaEstacao(b), QStringLiteral("1"));
}

}  // namespace
}  // namespace erp::test
