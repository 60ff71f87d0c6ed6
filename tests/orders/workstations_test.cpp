// Two workstations acting on the same order at the same moment, each a process of its own that
// logs on and drives the module's windows as a buyer does: saving the order, closing it, sending
// it by e-mail. One of them wins; the other is told why and stores nothing.

#include "dispatch/envio_cadastros.h"
#include "orders/model/closing_statements.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <memory>

namespace erp::test {
namespace {

using erpdb::testing::ErpFixture;
using erpdb::testing::ItemRow;
using erpdb::testing::OrderKey;
using erpdb::testing::OrderRow;
using erpdb::testing::Situation;

const std::array<QString, 2> kEstacoes = {QStringLiteral("ESTACAO_A"), QStringLiteral("ESTACAO_B")};

class WorkstationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& nome : kEstacoes)
            fx.user({.name = nome, .empresas = {1}, .limiteAprovacao = 1000});
        cadastraEnvioPorEmail(fx);
        fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.PARAMETRO_MATERIAIS SET UTILIZA_NORMATIVA_BRC = 0,"
                                          " ATIVAR_ALCADAS_COMPRAS = 0 WHERE CODIGO_EMPRESA = 1"));
        fx.insert(QStringLiteral("TAURA_MAT.NOTA_ENTRADA_PARAMETROS"),
                  {{QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                   {QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA"), std::int64_t(0)}});
    }

    // An order that passes every closing check, in the situation asked for, of a supplier with
    // a purchasing e-mail.
    OrderKey ordem(Situation situacao)
    {
        const int fornecedor = fx.supplier({.emailsCompra = {QStringLiteral("vendas@fornecedor.com.br")}});
        const auto material = [this] { return fx.material({.familia = 1, .grupo = 1}); };
        return fx.order(OrderRow{.fornecedor = fornecedor,
                                 .situation = situacao,
                                 .items = {ItemRow{.material = material(), .quantidade = 2, .valorUnitario = 10},
                                           ItemRow{.material = material(), .quantidade = 0, .valorUnitario = 10}},
                                 .installments = {{.valor = 20}}});
    }

    // Both workstations get their action ready on the order, then act at the same moment. Gives
    // what each printed, in the order of kEstacoes.
    std::array<QString, 2> simultaneamente(const QString& acao, const OrderKey& o, const std::array<QString, 2>& textos = {})
    {
        std::array<std::unique_ptr<QProcess>, 2> estacoes;
        for (size_t k = 0; k < estacoes.size(); ++k) {
            auto& p = estacoes[k];
            p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ERP_PASSWORD"), fx.password(kEstacoes[k]));
            env.insert(QStringLiteral("ERP_ROLE_PASSWORD"), fx.rolePassword());
            env.insert(QStringLiteral("ERP_MODULE_SETTINGS"), settings.filePath(QStringLiteral("none.ini")));
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(WORKSTATION_WORKER),
                     {fx.path(), kEstacoes[k], acao, QString::number(o.numero), textos[k]});
        }
        std::array<QString, 2> saidas;
        for (size_t k = 0; k < estacoes.size(); ++k) {
            QProcess& p = *estacoes[k];
            while (!saidas[k].contains(QLatin1String("pronto\n"))) {
                if (!p.waitForReadyRead(120000)) {
                    ADD_FAILURE() << kEstacoes[k].toStdString() << " never got ready: " << saidas[k].toStdString()
                                  << p.readAllStandardError().toStdString();
                    return saidas;
                }
                saidas[k] += QString::fromUtf8(p.readAllStandardOutput());
            }
        }
        for (auto& p : estacoes) {
            p->write("\n");
            p->closeWriteChannel();
        }
        for (size_t k = 0; k < estacoes.size(); ++k) {
            QProcess& p = *estacoes[k];
            EXPECT_TRUE(p.waitForFinished(120000));
            saidas[k] += QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            EXPECT_TRUE(saidas[k].endsWith(QLatin1String("fim\n"))) << saidas[k].toStdString();
        }
        return saidas;
    }

    // Which workstation printed the text; -1 for neither, 2 for both.
    static int quemViu(const std::array<QString, 2>& saidas, const QString& texto)
    {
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
        return coluna(QStringLiteral("SELECT %1 FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %2")
                          .arg(QLatin1String(coluna_))
                          .arg(o.numero))
            .value(0);
    }

    ErpFixture fx;
    QTemporaryDir settings;
};

TEST_F(WorkstationsTest, TwoBuyersSavingTheSameOrderTheSecondIsRefusedAndTheFirstKeepsItsChange)
{
    const OrderKey o = ordem(Situation::Pendente);
    const auto saidas = simultaneamente(QStringLiteral("grava"), o, {QStringLiteral("ENTREGA PELA MANHA"), QStringLiteral("ENTREGA A TARDE")});
    const int recusada = quemViu(saidas, QStringLiteral("alterado ou excluído por outro usuário"));
    ASSERT_TRUE(recusada == 0 || recusada == 1) << saidas[0].toStdString() << saidas[1].toStdString();
    const int vencedora = 1 - recusada;
    EXPECT_FALSE(saidas[vencedora].contains(QLatin1String("caixa:"))) << saidas[vencedora].toStdString();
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
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAURA.NOTIFICACAO WHERE TABELA = 'TAURA_MAT.ORDEM_COMPRA'")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAURA.NOTIFICACAO_ANEXO")), QStringList{QStringLiteral("1")})
        << saidas[0].toStdString() << saidas[1].toStdString();
    EXPECT_EQ(gravado(o, "ENVIADA"), QStringLiteral("1"));
    EXPECT_FALSE(gravado(o, "DATA_ENVIO").isEmpty());
}

}  // namespace
}  // namespace erp::test
