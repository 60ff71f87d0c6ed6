// Two workstations acting on the same order at the same moment, each a process of its own that
// logs on and drives the module's windows as a buyer does: saving the order, closing it, sending
// it by e-mail. One of them wins; the other is told why and stores nothing.

#include "orders/model/closing_statements.h"
#include "platform/erpdb/session.h"
#include "workstation/workstation_fixture.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <array>
#include <memory>

namespace erp::test {
namespace {

using erpdb::testing::OrderKey;
using erpdb::testing::Situation;

// The index into this array identifies a workstation everywhere below: the texts passed in, the
// outputs collected and the result of quemViu share it, so 1 - recusada is the other station. The
// names are also the users that SetUp creates and the processes log on as.
const std::array<QString, 2> kEstacoes = {QStringLiteral("ESTACAO_A"), QStringLiteral("ESTACAO_B")};

class WorkstationsTest : public workstation::WorkstationFixture {
protected:
    void SetUp() override { preparaEstacoes({kEstacoes.begin(), kEstacoes.end()}); }

    // Both workstations get their action ready on the order, then act at the same moment. Gives
    // what each printed, in the order of kEstacoes.
    std::array<QString, 2> simultaneamente(const QString& acao, const OrderKey& o, const std::array<QString, 2>& textos = {})
    {
        // Owning the processes here matters on the early return below: destroying a QProcess kills
        // a process that is still running, so no worker outlives a failed start.
        std::array<std::unique_ptr<QProcess>, 2> estacoes;
        for (size_t k = 0; k < estacoes.size(); ++k) {
            estacoes[k] = workstation::inicia(fx, settings, QStringLiteral(WORKSTATION_WORKER), kEstacoes[k],
                                              {acao, QString::number(o.numero), textos[k]});
        }
        std::array<QString, 2> saidas;
        for (size_t k = 0; k < estacoes.size(); ++k) {
            QProcess& p = *estacoes[k];
            // Output arrives in pieces, so it is accumulated until the whole line is there.
            // Whatever a worker printed before "pronto", such as a message box, stays in its text
            // for the later checks.
            while (!saidas[k].contains(QLatin1String("pronto\n"))) {
                // The limit of two minutes applies to each wait, not to the start as a whole. The
                // wait also fails when the worker exits early, and its error output then carries
                // the reason.
                if (!p.waitForReadyRead(120000)) {
                    // ADD_FAILURE with a return, because the ASSERT macros only compile in
                    // functions that return void. The caller gets the partial output.
                    ADD_FAILURE() << kEstacoes[k].toStdString() << " never got ready: " << saidas[k].toStdString()
                                  << p.readAllStandardError().toStdString();
                    return saidas;
                }
                saidas[k] += QString::fromUtf8(p.readAllStandardOutput());
            }
        }
        // A separate loop, since neither worker may be released before both are ready. Each has
        // then opened its window on the order before the other could write; releasing them in the
        // loop above would let the first finish while the second was still loading.
        for (auto& p : estacoes) {
            p->write("\n");
            p->closeWriteChannel();
        }
        for (size_t k = 0; k < estacoes.size(); ++k) {
            QProcess& p = *estacoes[k];
            EXPECT_TRUE(p.waitForFinished(120000));
            saidas[k] += QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            // A refused action still ends with exit code 0 and "fim", because the refusal is a
            // message box and not an error. A missing "fim" means that the worker stopped halfway.
            EXPECT_TRUE(saidas[k].endsWith(QLatin1String("fim\n"))) << saidas[k].toStdString();
        }
        return saidas;
    }

    // Which workstation printed the text; -1 for neither, 2 for both.
    static int quemViu(const std::array<QString, 2>& saidas, const QString& texto)
    {
        // The worker prints a box's line breaks as " | ", so the text searched for must lie within
        // one line of the message. Outputs "pronto, fim" and "pronto, caixa: texto, fim" give 1.
        // Callers check for 0 or 1 before using the result as an index.
        const bool a = saidas[0].contains(texto);
        const bool b = saidas[1].contains(texto);
        return a && b ? 2 : a ? 0 : b ? 1 : -1;
    }

    QStringList coluna(const QString& sql)
    {
        QStringList valores;
        for (const auto& row : fx.admin().query(sql).rows)
            valores << row.at(0).toString();
        return valores;
    }
    QString gravado(const OrderKey& o, const char* coluna_)
    {
        // An order with no row gives an empty string here, not an error.
        return coluna(QStringLiteral("SELECT %1 FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %2")
                          .arg(QLatin1String(coluna_))
                          .arg(o.numero))
            .value(0);
    }

};

TEST_F(WorkstationsTest, TwoBuyersSavingTheSameOrderTheSecondIsRefusedAndTheFirstKeepsItsChange)
{
    const OrderKey o = ordem(Situation::Pendente);
    const auto saidas = simultaneamente(QStringLiteral("grava"), o, {QStringLiteral("ENTREGA PELA MANHA"), QStringLiteral("ENTREGA A TARDE")});
    const int recusada = quemViu(saidas, QStringLiteral("alterado ou excluído por outro usuário"));
    ASSERT_TRUE(recusada == 0 || recusada == 1) << saidas[0].toStdString() << saidas[1].toStdString();
    const int vencedora = 1 - recusada;
    // Every box shown is printed with "caixa:", so this demands that the winner saw none at all,
    // not merely no refusal.
    EXPECT_FALSE(saidas[vencedora].contains(QLatin1String("caixa:"))) << saidas[vencedora].toStdString();
    // If station 0 was refused, vencedora is 1 and the text stored must be "ENTREGA A TARDE".
    EXPECT_EQ(gravado(o, "OBSERVACAO"),
              vencedora == 0 ? QStringLiteral("ENTREGA PELA MANHA") : QStringLiteral("ENTREGA A TARDE"));
}

TEST_F(WorkstationsTest, TwoBuyersClosingTheSameOrderOneClosesAndTheItemsAreApprovedOnce)
{
    const OrderKey o = ordem(Situation::Pendente);
    const auto saidas = simultaneamente(QStringLiteral("fecha"), o);
    const int recusada = quemViu(saidas, ::orders::msgSituacaoAlterada(o.ano, o.numero));
    ASSERT_TRUE(recusada == 0 || recusada == 1) << saidas[0].toStdString() << saidas[1].toStdString();
    const QString vencedora = kEstacoes[1 - recusada];
    EXPECT_EQ(gravado(o, "APROVADO"), QStringLiteral("S"));
    EXPECT_EQ(gravado(o, "ENVIADA"), QStringLiteral("1"));
    // Every item approved by the workstation that closed, none by the other.
    EXPECT_EQ(coluna(QStringLiteral("SELECT USUARIO FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1 "
                                    "ORDER BY ID_ITEM_COMPRA")
                         .arg(o.numero)),
              (QStringList{vencedora, vencedora}));
    // The fixture's order has an item of quantity 2 and then one of quantity 0. Closing approves
    // only the first, hence 1 and 0, although both rows carry the winner's name.
    EXPECT_EQ(coluna(QStringLiteral("SELECT APROVADO FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1 "
                                    "ORDER BY ID_ITEM_COMPRA")
                         .arg(o.numero)),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
}

TEST_F(WorkstationsTest, TwoBuyersSendingTheSameOrderItIsMailedAndMarkedOnce)
{
    const OrderKey o = ordem(Situation::Aprovado);
    const auto saidas = simultaneamente(QStringLiteral("envia"), o);
    const int recusada = quemViu(saidas, QStringLiteral("enviada por e-mail em outra estação"));
    ASSERT_TRUE(recusada == 0 || recusada == 1) << saidas[0].toStdString() << saidas[1].toStdString();
    // No filter by order is needed, as this test's database holds just the one order. A count of 2
    // would mean that both stations queued the e-mail.
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAURA.NOTIFICACAO WHERE TABELA = 'TAURA_MAT.ORDEM_COMPRA'")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAURA.NOTIFICACAO_ANEXO")), QStringList{QStringLiteral("1")})
        << saidas[0].toStdString() << saidas[1].toStdString();
    EXPECT_EQ(gravado(o, "ENVIADA"), QStringLiteral("1"));
    EXPECT_FALSE(gravado(o, "DATA_ENVIO").isEmpty());
}

// A workstation that holds the order's row (a long save, a transaction left open) makes the
// other wait for a while, then tell its buyer that the database is busy; nothing of either is
// lost or half-written.
TEST_F(WorkstationsTest, SavingAnOrderAnotherWorkstationHoldsTellsTheBuyerItIsBusyAndKeepsTheOther)
{
    const OrderKey o = ordem(Situation::Pendente);
    auto p = workstation::inicia(fx, settings, QStringLiteral(WORKSTATION_WORKER), kEstacoes[0],
                                 {QStringLiteral("grava"), QString::number(o.numero), QStringLiteral("DA ESTACAO")});
    QString saida;
    while (!saida.contains(QLatin1String("pronto\n"))) {
        ASSERT_TRUE(p->waitForReadyRead(120000)) << saida.toStdString() << p->readAllStandardError().toStdString();
        saida += QString::fromUtf8(p->readAllStandardOutput());
    }
    // Started only after "pronto", so the worker already has the order open when the row changes.
    // The transaction stays open to keep the row held while the worker tries to save.
    fx.admin().startTransaction();
    fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'DE OUTRA ESTACAO'"
                                      " WHERE NUMERO_ORDEM_COMPRA = %1")
                           .arg(o.numero));
    p->write("\n");
    p->closeWriteChannel();
    EXPECT_TRUE(p->waitForFinished(120000));
    saida += QString::fromUtf8(p->readAllStandardOutput());
    // The commit must follow the worker's end. Done earlier, it would free the row, and the worker
    // could meet a changed order instead of a busy database.
    fx.admin().commit();
    EXPECT_TRUE(saida.contains(QStringLiteral("caixa: O banco de dados está ocupado com a gravação de outra estação")))
        << saida.toStdString();
    EXPECT_EQ(gravado(o, "OBSERVACAO"), QStringLiteral("DE OUTRA ESTACAO"));
}

}  // namespace
}  // namespace erp::test
