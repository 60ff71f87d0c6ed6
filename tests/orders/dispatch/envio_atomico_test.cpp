// A sending is whole per order and safe to repeat: the order's e-mail, its document and its mark
// are committed together or not at all, and a sending repeated over an e-mail still waiting in
// the queue marks the order without mailing it twice.
#include "envio_fixture.h"

#include "platform/data/driver.h"
#include "platform/data/statement_monitor.h"

namespace erp::test {
namespace {

// The database refuses one statement of the sending, as when its connection ends there or its
// disk is full: the statement whose text holds trecho; then the boxes the buyer reads.
struct FalhaCase {
    const char* name;
    const char* trecho;
    std::vector<const char*> caixas;
};

void PrintTo(const FalhaCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kFalha = "falha injetada no banco de dados";

class FalhaNoEnvio : public EnvioTest, public ::testing::WithParamInterface<FalhaCase> {
protected:
    void TearDown() override
    {
        if (observador_)
            connection().monitor().removeObserver(observador_);
        EnvioTest::TearDown();
    }
    void recusa(const QString& trecho)
    {
        observador_ = connection().monitor().addObserver([this, trecho](const MonitoredStatement& s) {
            if (s.sql == QLatin1String("ROLLBACK"))
                caixasAntesDoRollback_.push_back(boxes.shown().size());
            if (s.sql.contains(trecho, Qt::CaseInsensitive))
                throw DatabaseError(QStringLiteral("ORA-01653"), QString::fromLatin1(kFalha));
        });
    }
    int observador_ = 0;
    // How many boxes had been shown when the sending rolled back.
    std::vector<std::size_t> caixasAntesDoRollback_;
};

// Regression: the e-mail, its PDF and the mark were three commits; a failure at the PDF left
// the e-mail queued without it, a failure at the mark left it queued for an unmarked order.
TEST_P(FalhaNoEnvio, LeavesTheOrderUntouched)
{
    const OrderKey o = ordemDe(QStringLiteral("E"));
    const QString dataEnvio = daOrdem(o, QStringLiteral("NVL(TO_CHAR(DATA_ENVIO, 'DD/MM/YYYY'), '-')"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    for (const char* caixa : GetParam().caixas)
        boxes.expect(MsgResult::Ok, QString::fromUtf8(caixa));
    recusa(QString::fromLatin1(GetParam().trecho));
    envia({o});
    connection().monitor().removeObserver(observador_);
    observador_ = 0;
    EXPECT_EQ(boxes.shown().size(), 1 + GetParam().caixas.size()) << boxes.texts().join(u'\n').toStdString();
    // No box while the order's row is locked: only the question came before the rollback.
    EXPECT_EQ(caixasAntesDoRollback_, std::vector<std::size_t>{1});
    EXPECT_TRUE(notificacoes(QStringLiteral("ID_NOTIFICACAO")).isEmpty());
    EXPECT_TRUE(anexos(QStringLiteral("ID_NOTIFICACAO_ANEXO")).isEmpty());
    EXPECT_EQ(enviada(o), QStringLiteral("0"));
    EXPECT_EQ(daOrdem(o, QStringLiteral("NVL(TO_CHAR(DATA_ENVIO, 'DD/MM/YYYY'), '-')")), dataEnvio);
}

INSTANTIATE_TEST_SUITE_P(
    Sendings, FalhaNoEnvio,
    ::testing::Values(FalhaCase{"at_the_pdf",
                                "INSERT INTO TAURA.NOTIFICACAO_ANEXO",
                                {"Erro ao gerar Anexo Notificação. Erro: falha injetada", "ATENÇÃO: Erro ao gerar a notificação de email.",
                                 "erro ao gerar a notificação de e-mail"}},
                      FalhaCase{"at_the_mark", "update taura_mat.ordem_compra\nset enviada = 1", {kFalha}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the delivery service did with the e-mail an interrupted sending left queued for an order
// it did not mark, and what the sending repeated then does.
struct RepeticaoCase {
    const char* name;
    int entregue;  // ENVIADO of the e-mail left in the queue
    const char* emails;  // the order's e-mails afterwards
    bool avisoDeFila;    // the buyer is told no other was queued
};

void PrintTo(const RepeticaoCase& c, std::ostream* os)
{
    *os << c.name;
}

class RepeteEnvio : public EnvioTest, public ::testing::WithParamInterface<RepeticaoCase> {};

// Regression: sending again an order whose e-mail was queued but whose mark was lost queued a
// second e-mail, and the supplier got the order twice.
TEST_P(RepeteEnvio, AnEmailStillWaitingIsNotQueuedAgainAndTheOrderIsMarked)
{
    const OrderKey o = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({o});
    ASSERT_EQ(notificacoes(QStringLiteral("ID_NOTIFICACAO")).size(), 1);
    const QString filtro = QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(o.ano).arg(o.numero);
    admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET ENVIADA = 0, DATA_ENVIO = NULL") + filtro);
    admin(QStringLiteral("UPDATE TAURA.NOTIFICACAO SET ENVIADO = %1").arg(GetParam().entregue));

    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    if (GetParam().avisoDeFila)
        boxes.expect(MsgResult::Ok, QStringLiteral("As ordens de compra abaixo já tinham e-mail na fila de envio; nenhum outro foi "
                                                   "gerado:\n%1/%2")
                                        .arg(o.ano)
                                        .arg(o.numero));
    envia({o});
    EXPECT_EQ(QString::number(notificacoes(QStringLiteral("ID_NOTIFICACAO")).size()), QString::fromLatin1(GetParam().emails));
    EXPECT_EQ(anexos(QStringLiteral("ID_NOTIFICACAO")), notificacoes(QStringLiteral("ID_NOTIFICACAO")));
    EXPECT_EQ(enviada(o), QStringLiteral("1"));
    EXPECT_EQ(daOrdem(o, QStringLiteral("TO_CHAR(DATA_ENVIO, 'DD/MM/YYYY')")), QStringLiteral("15/03/2025"));
    EXPECT_TRUE(boxes.texts().filter(QStringLiteral("outra estação")).isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(grade().cellValue(linhaDe(o.numero), QStringLiteral("SITUACAO_COMPRA")).toString(), QStringLiteral("Aguardando Recebimento"));
}

INSTANTIATE_TEST_SUITE_P(Sendings, RepeteEnvio,
                         ::testing::Values(RepeticaoCase{"still_waiting", 0, "1", true},
                                           RepeticaoCase{"already_delivered", 1, "2", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
