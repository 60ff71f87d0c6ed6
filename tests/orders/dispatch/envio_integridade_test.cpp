// "erpdb check" over the order e-mails of the queue: after a sending it finds nothing there; an e-mail
// without the order's document, or one of an approved order left unmarked, is reported.
#include "envio_fixture.h"

#include <QProcess>

namespace erp::test {
namespace {

// What became of the sent order's rows afterwards (each statement gets the order's filter,
// %1 year and %2 number), and the line the check prints.
struct DanoCase {
    const char* name;
    std::vector<const char*> dano;
    const char* linha;  // %1: the e-mail's id, %2 its key; null: nothing to report
};

void PrintTo(const DanoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChecagemDaFila : public EnvioTest, public ::testing::WithParamInterface<DanoCase> {
protected:
    // The lines the check prints about the queue's order e-mails, and its exit code.
    std::pair<QStringList, int> checa()
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(ERPDB_TOOL), {QStringLiteral("check"), fx.path()});
        EXPECT_TRUE(tool.waitForFinished(60000));
        EXPECT_TRUE(tool.readAllStandardError().isEmpty());
        return {QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n').filter(QStringLiteral("e-mail(s) de ordem de compra")),
                tool.exitCode()};
    }
};

// Regression: both kinds of damage an interrupted sending left passed the check as "OK".
TEST_P(ChecagemDaFila, FindsEachKindOfDamage)
{
    const OrderKey o = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({o});
    browser.reset();
    const QString id = notificacoes(QStringLiteral("ID_NOTIFICACAO")).value(0);
    ASSERT_FALSE(id.isEmpty());
    for (const char* sql : GetParam().dano)
        admin(QString::fromUtf8(sql).arg(o.ano).arg(o.numero));
    const auto [saida, codigo] = checa();
    const QStringList esperadas =
        GetParam().linha ? QStringList{QString::fromUtf8(GetParam().linha).arg(id, QStringLiteral("%1%2").arg(o.ano).arg(o.numero))}
                         : QStringList{};
    EXPECT_EQ(saida.join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());
    if (!esperadas.isEmpty()) {
        EXPECT_EQ(codigo, 1);
    }
}

constexpr const char* kDesmarca = "UPDATE TAURA_MAT.ORDEM_COMPRA SET ENVIADA = 0, DATA_ENVIO = NULL"
                                  " WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2";
constexpr const char* kSemPdf = "DELETE FROM TAURA.NOTIFICACAO_ANEXO";
constexpr const char* kReabre = "UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = NULL, DATA_APROVADO = NULL, ENVIADA = 0,"
                                " DATA_ENVIO = NULL WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2";
constexpr const char* kReabreItens = "UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL"
                                     " WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2";
constexpr const char* kLinhaSemPdf = "1 e-mail(s) de ordem de compra na fila sem o PDF da ordem: notificação %1 (chave %2)";
constexpr const char* kLinhaDesmarcada =
    "1 e-mail(s) de ordem de compra na fila de uma ordem aprovada que não está marcada como enviada: notificação %1 (chave %2)";

INSTANTIATE_TEST_SUITE_P(
    Queue, ChecagemDaFila,
    ::testing::Values(DanoCase{"as_sent", {}, nullptr},
                      DanoCase{"reopened_after_sending", {kReabreItens, kReabre}, nullptr},
                      DanoCase{"without_its_pdf", {kSemPdf}, kLinhaSemPdf},
                      DanoCase{"order_left_unmarked", {kDesmarca}, kLinhaDesmarcada}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
