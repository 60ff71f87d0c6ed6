// The progress of a sending and the buyer's cancel: each order is shown as it is sent or
// prepared for printing, a cancel leaves every order sent whole or untouched, the closing
// message tells what was done, and what was left can be sent later.
#include "envio_fixture.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace erp::test {
namespace {

const QString kEnviando = QStringLiteral("Enviando a ordem");
const QString kPreparando = QStringLiteral("Preparando a impressão da ordem");
const QString kCabecalho = QStringLiteral("ATENÇÃO: As ordens de compra abaixo não foram enviadas:");
const QString kCancelada = QStringLiteral(": envio cancelado pelo usuário");

class EnvioProgressoTest : public EnvioTest {
protected:
    static QString nome(const OrderKey& k) { return QStringLiteral("%1/%2").arg(k.ano).arg(k.numero); }
    static QString texto(const QString& passo, const OrderKey& k, int posicao, int total)
    {
        return QStringLiteral("%1 %2 (%3 de %4)…").arg(passo, nome(k)).arg(posicao).arg(total);
    }

    // What the sending left of an order sent by e-mail: "enviada" (one e-mail queued with its
    // PDF, and the order marked), "intocada" (no e-mail, unmarked), or else what it found.
    std::string estadoPorEmail(const OrderKey& k)
    {
        const QString chave = QStringLiteral("%1%2").arg(k.ano).arg(k.numero);
        const auto emails = committed(QStringLiteral("SELECT ID_NOTIFICACAO FROM TAURA.NOTIFICACAO WHERE CHAVE = '%1'").arg(chave)).size();
        const QStringList pdfs = committed(QStringLiteral("SELECT SUBSTR(A.ANEXO, 1, 4) FROM TAURA.NOTIFICACAO_ANEXO A, TAURA.NOTIFICACAO N"
                                                          " WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE = '%1'"
                                                          "   AND A.NOME_ARQUIVO = 'ORDEM_COMPRA.PDF'")
                                               .arg(chave));
        const QString marcada = enviada(k);
        if (emails == 1 && pdfs.size() == 1 && pdfs.front().startsWith(QStringLiteral("%PDF")) && marcada == QLatin1String("1"))
            return "enviada";
        if (emails == 0 && pdfs.isEmpty() && marcada == QLatin1String("0"))
            return "intocada";
        return QStringLiteral("%1 e-mail(s), %2 PDF(s), ENVIADA %3").arg(emails).arg(pdfs.size()).arg(marcada).toStdString();
    }
    // What the sending left of a printed order: "impressa" (shown in the preview and marked),
    // "intocada" (neither), or else what it found.
    std::string estadoImpressa(const OrderKey& k)
    {
        const bool vista = textosVistos.contains(titulo(k));
        const QString marcada = enviada(k);
        if (vista && marcada == QLatin1String("1"))
            return "impressa";
        if (!vista && marcada == QLatin1String("0"))
            return "intocada";
        return QStringLiteral("shown %1, ENVIADA %2").arg(vista).arg(marcada).toStdString();
    }

    // The orders a pass reported, in the order it reported them.
    std::vector<OrderKey> reportadas(const QString& passo, const std::vector<OrderKey>& ordens) const
    {
        std::vector<OrderKey> vistas;
        for (const QString& t : progresso.texts())
            for (const OrderKey& k : ordens)
                if (t.startsWith(passo + u' ' + nome(k) + u' '))
                    vistas.push_back(k);
        return vistas;
    }
    // The orders in the order a pass reported them, then those it never reached.
    std::vector<OrderKey> fila(const QString& passo, const std::vector<OrderKey>& ordens) const
    {
        std::vector<OrderKey> f = reportadas(passo, ordens);
        for (const OrderKey& k : ordens)
            if (std::none_of(f.begin(), f.end(), [&k](const OrderKey& r) { return r.numero == k.numero; }))
                f.push_back(k);
        return f;
    }

    // The closing message in its parts, each list sorted.
    struct Resumo {
        QStringList naoEnviadas;
        QString fecho;
        QStringList enviadas;
    };
    static Resumo resumo(const QString& mensagem)
    {
        const QStringList partes = mensagem.split(QStringLiteral("\n\n"));
        EXPECT_EQ(partes.size(), 2) << mensagem.toStdString();
        Resumo r;
        r.naoEnviadas = partes.value(0).split(u'\n');
        EXPECT_EQ(r.naoEnviadas.takeFirst(), kCabecalho);
        r.enviadas = partes.value(1).split(u'\n');
        r.fecho = r.enviadas.takeFirst();
        r.naoEnviadas.sort();
        r.enviadas.sort();
        return r;
    }
};

// The user presses Cancelar while a pass works on its order number `durante` (0: as soon as the
// window shows): the pass hears of it when it reports the next order.
struct Cancelamento {
    const char* nome;
    bool naImpressao;
    int durante;
};

void PrintTo(const Cancelamento& c, std::ostream* os)
{
    *os << c.nome;
}

class CancelamentoTest : public EnvioProgressoTest, public ::testing::WithParamInterface<Cancelamento> {};

TEST_P(CancelamentoTest, EveryOrderIsSentWholeOrUntouchedAndTheMessageSaysWhich)
{
    const Cancelamento caso = GetParam();
    const bool naImpressao = caso.naImpressao;
    const QString passo = naImpressao ? kPreparando : kEnviando;
    std::vector<OrderKey> emails;
    std::vector<OrderKey> impressas;
    for (int i = 0; i < 3; ++i)
        emails.push_back(ordemDe(QStringLiteral("E")));
    for (int i = 0; i < 3; ++i)
        impressas.push_back(ordemDe(QStringLiteral("F")));
    abre();
    for (const auto& lista : {emails, impressas})
        for (const OrderKey& k : lista)
            clicaMarca(k.numero, true);
    foca(emails.front().numero);
    progresso.cancelWhen([passo, caso](qint64 feitas, const QString& t) { return t.startsWith(passo) && feitas >= caso.durante; });
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    if (naImpressao && caso.durante > 0)
        vePreview();  // without it, a preview fails the test
    boxes.expect(MsgResult::Ok, kCabecalho);
    QList<qint64> ticksNoDialogo;
    enviaMarcadas([&ticksNoDialogo](TF_OrdemCompraDiretaEnviar& enviar) {
        erp::Query& q = *enviar.Q_Fornecedor;
        for (q.first(); !q.eof(); q.next())
            ticksNoDialogo << q.fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger();
    });

    // The e-mail pass goes in the dialog's order; the print pass by year and number.
    ASSERT_EQ(reportadas(kEnviando, emails).size(), naImpressao ? 3u : std::size_t(caso.durante + 1));
    const std::vector<OrderKey> ordemEmail = fila(kEnviando, emails);
    const std::size_t emailsEnviados = naImpressao ? 3 : std::size_t(caso.durante);
    const std::size_t impressasMostradas = naImpressao ? std::size_t(caso.durante) : 0;
    QStringList naoEnviadas;
    QStringList enviadas;
    for (std::size_t i = 0; i < emails.size(); ++i) {
        const OrderKey& k = ordemEmail[i];
        const bool enviadaEsperada = i < emailsEnviados;
        EXPECT_EQ(estadoPorEmail(k), enviadaEsperada ? "enviada" : "intocada") << nome(k).toStdString();
        (enviadaEsperada ? enviadas : naoEnviadas) << nome(k) + (enviadaEsperada ? QStringLiteral(" (e-mail)") : kCancelada);
    }
    for (std::size_t i = 0; i < impressas.size(); ++i) {
        const OrderKey& k = impressas[i];
        const bool mostrada = i < impressasMostradas;
        EXPECT_EQ(estadoImpressa(k), mostrada ? "impressa" : "intocada") << nome(k).toStdString();
        (mostrada ? enviadas : naoEnviadas) << nome(k) + (mostrada ? QStringLiteral(" (impressa)") : kCancelada);
    }
    EXPECT_EQ(committed(QStringLiteral("SELECT ID_NOTIFICACAO FROM TAURA.NOTIFICACAO")).size(), qsizetype(emailsEnviados));

    ASSERT_EQ(boxes.shown().size(), 2u);
    const Resumo r = resumo(boxes.shown().back().text);
    naoEnviadas.sort();
    enviadas.sort();
    EXPECT_EQ(r.naoEnviadas, naoEnviadas);
    EXPECT_EQ(r.fecho, enviadas.isEmpty() ? QStringLiteral("O envio foi cancelado pelo usuário; nenhuma ordem de compra foi enviada.")
                                          : QStringLiteral("O envio foi cancelado pelo usuário. Foram enviadas:"));
    EXPECT_EQ(r.enviadas, enviadas);

    // Nothing printed after a cancel in the e-mail pass, and every window closed.
    EXPECT_EQ(progresso.titles(), naImpressao ? (QStringList{QStringLiteral("Envio das ordens de compra"),
                                                             QStringLiteral("Impressão das ordens de compra")})
                                              : QStringList{QStringLiteral("Envio das ordens de compra")});
    EXPECT_FALSE(progresso.open());
    // The ticks stay, in the dialog and in the browser: the rest may be sent later.
    EXPECT_EQ(ticksNoDialogo, QList<qint64>(6, 1));
    for (const auto& lista : {emails, impressas})
        for (const OrderKey& k : lista)
            EXPECT_TRUE(marcada(k.numero)) << nome(k).toStdString();
}

const Cancelamento kCancelamentos[] = {
    {"EmailPassAsItStarts", false, 0},
    {"EmailPassDuringTheFirstOrder", false, 1},
    {"EmailPassDuringTheSecondOrder", false, 2},
    {"PrintPassAsItStarts", true, 0},
    {"PrintPassDuringTheSecondOrder", true, 2},
};

INSTANTIATE_TEST_SUITE_P(Passes, CancelamentoTest, ::testing::ValuesIn(kCancelamentos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EnvioProgressoTest, EachOrderIsShownWithItsPlaceAndTheTotal)
{
    const std::vector<OrderKey> emails = {ordemDe(QStringLiteral("E")), ordemDe(QStringLiteral("E"))};
    const OrderKey impressa1 = ordemDe(QStringLiteral("F"));
    const OrderKey impressa2 = ordemDe(QStringLiteral("F"));
    // Ticked last, printed first: an earlier year.
    const OrderKey de2024 = ordemDe(QStringLiteral("F"), {.ano = 2024, .numero = 31, .emissao = TDateTime::fromParts(2025, 3, 1)});
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    vePreview();
    envia({emails[0], emails[1], impressa1, impressa2, de2024});

    EXPECT_EQ(progresso.titles(),
              (QStringList{QStringLiteral("Envio das ordens de compra"), QStringLiteral("Impressão das ordens de compra")}));
    const std::vector<OrderKey> ordemEmail = reportadas(kEnviando, emails);
    ASSERT_EQ(ordemEmail.size(), 2u);
    EXPECT_NE(ordemEmail[0].numero, ordemEmail[1].numero);
    EXPECT_EQ(progresso.texts(), (QStringList{texto(kEnviando, ordemEmail[0], 1, 2), texto(kEnviando, ordemEmail[1], 2, 2),
                                              texto(kPreparando, de2024, 1, 3), texto(kPreparando, impressa1, 2, 3),
                                              texto(kPreparando, impressa2, 3, 3)}));
    EXPECT_EQ(progresso.lastTotal(), 3);
    EXPECT_FALSE(progresso.wasCancelled());
    EXPECT_FALSE(progressoNoPreview) << "the progress window closes before the preview opens";
    EXPECT_FALSE(progresso.open());
    EXPECT_EQ(boxes.shown().size(), 1u) << "everything went: no closing message";
    for (const OrderKey& k : emails)
        EXPECT_EQ(estadoPorEmail(k), "enviada");
    for (const OrderKey& k : {impressa1, impressa2, de2024})
        EXPECT_EQ(estadoImpressa(k), "impressa");
}

TEST_F(EnvioProgressoTest, AnOrderWithoutApprovedItemsBeforeTheCancelKeepsItsOwnReason)
{
    const OrderKey semItem = ordemDe(QStringLiteral("F"), {.items = {{.quantidade = 2, .aprovado = 0}}});
    const OrderKey segunda = ordemDe(QStringLiteral("F"));
    const OrderKey terceira = ordemDe(QStringLiteral("F"));
    const OrderKey quarta = ordemDe(QStringLiteral("F"));
    abre();
    // Cancelled while the third order is prepared: the fourth is not.
    progresso.cancelWhen([](qint64 feitas, const QString&) { return feitas >= 3; });
    vePreview();
    boxes.expect(MsgResult::Ok, kCabecalho);
    envia({semItem, segunda, terceira, quarta});

    EXPECT_EQ(estadoImpressa(segunda), "impressa");
    EXPECT_EQ(estadoImpressa(terceira), "impressa");
    EXPECT_EQ(estadoImpressa(semItem), "intocada");
    EXPECT_EQ(estadoImpressa(quarta), "intocada");
    ASSERT_EQ(boxes.shown().size(), 1u);
    const Resumo r = resumo(boxes.shown().back().text);
    EXPECT_EQ(r.naoEnviadas, (QStringList{nome(semItem) + QStringLiteral(": nenhum item aprovado"), nome(quarta) + kCancelada}));
    EXPECT_EQ(r.fecho, QStringLiteral("O envio foi cancelado pelo usuário. Foram enviadas:"));
    EXPECT_EQ(r.enviadas, (QStringList{nome(segunda) + QStringLiteral(" (impressa)"), nome(terceira) + QStringLiteral(" (impressa)")}));
}

TEST_F(EnvioProgressoTest, WhatACancelLeftTheNextSendingSendsOnce)
{
    const std::vector<OrderKey> emails = {ordemDe(QStringLiteral("E")), ordemDe(QStringLiteral("E")), ordemDe(QStringLiteral("E"))};
    abre();
    progresso.cancelWhen([](qint64 feitas, const QString&) { return feitas >= 1; });
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    boxes.expect(MsgResult::Ok, kCabecalho);
    envia(emails);
    const std::vector<OrderKey> primeiro = reportadas(kEnviando, emails);
    ASSERT_EQ(primeiro.size(), 2u);
    EXPECT_EQ(estadoPorEmail(primeiro[0]), "enviada");

    // Again from the browser, with the ticks it kept.
    progresso.cancelWhen({});
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    enviaMarcadas();
    EXPECT_EQ(boxes.shown().size(), 3u) << "the rest went: no closing message";
    for (const OrderKey& k : emails)
        EXPECT_EQ(estadoPorEmail(k), "enviada") << nome(k).toStdString();
    // The second sending counts only what was left.
    const QStringList textos = progresso.texts();
    ASSERT_GE(textos.size(), 2);
    EXPECT_TRUE(textos.at(textos.size() - 2).endsWith(QStringLiteral(" (1 de 2)…"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.back().endsWith(QStringLiteral(" (2 de 2)…"))) << textos.join(u'|').toStdString();
    EXPECT_FALSE(textos.at(textos.size() - 2).contains(nome(primeiro[0])));
    EXPECT_FALSE(textos.back().contains(nome(primeiro[0])));
}

}  // namespace
}  // namespace erp::test
