// A workstation killed (SIGKILL) at a random moment while it repeats one operation on the
// module's windows: saving a new order with items, adding and removing an item (of stock, or of
// direct application with its cost distribution), generating the installments, closing and reopening, sending by e-mail. After every kill the database opens,
// its integrity check passes and the orders' invariants hold: nothing committed is lost and
// nothing is half-written.
//
// ERP_KILLS kills per operation (a few by default; the campaign runs hundreds), ERP_KILL_SEED
// another seed. Each operation's counts are printed at its end.

#include "../workstation/workstation_fixture.h"
#include "order_invariants.h"
#include "platform/erpdb/schema/integrity_check.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/erpdb/session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

namespace erp::test {
namespace {

using erpdb::testing::Situation;


int envInt(const char* nome, int padrao)
{
    const QByteArray v = qgetenv(nome);
    return v.isEmpty() ? padrao : v.toInt();
}

struct Operacao {
    const char* nome;
};

class KillTest : public workstation::WorkstationFixture, public ::testing::WithParamInterface<Operacao> {
protected:
    // A user per operation: on the server the users are the cluster's, and the operations' tests
    // run at once.
    void SetUp() override
    {
        estacao_ = QStringLiteral("ESTACAO_K_") + QString::fromLatin1(GetParam().nome).toUpper();
        preparaEstacoes({estacao_});
    }

    // The order number and the keys the worker's operation acts on.
    std::pair<std::int64_t, QStringList> prepara(const QString& operacao)
    {
        const auto material = [this] { return QString::number(fx.material({.familia = 1, .grupo = 1})); };
        if (operacao == QLatin1String("nova"))
            return {0, {material(), material()}};
        if (operacao == QLatin1String("item"))
            return {fx.order({.items = {{.quantidade = 1, .valorUnitario = 7.5}}}).numero, {material()}};
        if (operacao == QLatin1String("parcelas")) {
            const int a = fx.paymentCondition({{0, 33.33}, {30, 33.33}, {60, 33.34}});
            const int b = fx.paymentCondition({{28, 100}}, 5);
            return {fx.order({.items = {{.quantidade = 3, .valorUnitario = 33.37}}}).numero,
                    {QString::number(a), QString::number(b)}};
        }
        if (operacao == QLatin1String("distribuicao")) {
            std::vector<std::tuple<std::int64_t, int, double>> partes;
            for (int conta = 0; conta < 3; ++conta) {
                fx.account(3101001 + conta);
                partes.emplace_back(3101001 + conta, 0, 33.3333);
            }
            const int tabela = fx.distributionTable(partes);
            const int direta = fx.category({.aplicacao = QStringLiteral("D")});
            return {fx.order({.categoria = direta}).numero, {material(), QString::number(tabela)}};
        }
        if (operacao == QLatin1String("fecha"))
            return {ordem(Situation::Pendente).numero, {material()}};
        // Sending: approved orders above every other order's number, topped up before each run.
        enviadasDesde_ = ordem(Situation::Aprovado).numero;
        abastece();
        return {enviadasDesde_, {material()}};
    }

    // The sending's orders not sent yet, made up to a few dozen: a run whose connection is ended
    // goes on, on a new session, until it is killed, and may send several.
    void abastece()
    {
        const auto restantes = fx.admin().query(
            QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA >= %1"
                           " AND APROVADO = 'S' AND NVL(ENVIADA, 0) = 0")
                .arg(enviadasDesde_));
        for (auto n = restantes.rows.at(0).at(0).toInt(); n < 40; ++n)
            ordem(Situation::Aprovado);
    }

    // What must hold after a kill; each broken rule is reported.
    void confere(int kill)
    {
        // The database opens for a new logon.
        ASSERT_NO_THROW(fx.logon(estacao_)) << "kill " << kill;
        const QStringList integridade = erpdb::schema::checkIntegrity(fx.admin());
        EXPECT_TRUE(integridade.isEmpty()) << "kill " << kill << ": " << integridade.join(u'\n').toStdString();
        const QStringList quebradas = invariantesQuebradas(fx.admin(), enviadasDesde_);
        EXPECT_TRUE(quebradas.isEmpty()) << "kill " << kill << ": " << quebradas.join(u'\n').toStdString();
        ++verificacoes_;
    }

    // Ends the server sessions of the workstation, as an administrator of the server does; gives
    // how many it ended.
    int encerraConexoes()
    {
        erpdb::server::PgConnection c = erpdb::server::connect(fx.path());
        erpdb::server::PgResult r = erpdb::server::exec(
            c.get(), "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND usename = $1",
            {estacao_.toUtf8()});
        return PQntuples(r.get());
    }

    QString estacao_;
    std::int64_t enviadasDesde_ = std::numeric_limits<std::int64_t>::max();
    int verificacoes_ = 0;
};

TEST_P(KillTest, AfterEveryKillNothingIsLostOrHalfWritten)
{
    const QString operacao = QString::fromLatin1(GetParam().nome);
    const int kills = envInt("ERP_KILLS", 3);
    const auto seed = std::uint64_t(envInt("ERP_KILL_SEED", 20261218));
    std::mt19937_64 sorte(seed);
    const auto [numero, chaves] = prepara(operacao);

    double mediaMs = 0;  // one operation's time, learnt from the runs
    int concluidas = 0;
    int conexoes = 0;  // kills that ended the connection on the server first
    for (int kill = 1; kill <= kills; ++kill) {
        if (operacao == QLatin1String("envia"))
            abastece();
        const bool daConexao = erpdb::server::isServerUrl(fx.path()) && kill % 2 == 0;
        QStringList args{operacao, QString::number(numero)};
        args << chaves;
        auto p = workstation::inicia(fx, settings, QStringLiteral(KILL_WORKER), estacao_, args);
        QString saida;
        while (!saida.contains(QLatin1String("pronto\n"))) {
            ASSERT_TRUE(p->waitForReadyRead(120000))
                << "kill " << kill << ": the worker never got ready: " << saida.toStdString()
                << p->readAllStandardError().toStdString();
            saida += QString::fromUtf8(p->readAllStandardOutput());
        }
        // The first run completes one operation before its kill: the campaign then knows how
        // long one takes, and proves the operation works at all.
        if (kill == 1) {
            QElapsedTimer primeira;
            primeira.start();
            while (!saida.contains(QLatin1String("feito "))) {
                ASSERT_TRUE(p->waitForReadyRead(120000)) << "the operation never completed: " << saida.toStdString()
                                                         << p->readAllStandardError().toStdString();
                saida += QString::fromUtf8(p->readAllStandardOutput());
            }
            mediaMs = double(std::max<qint64>(primeira.elapsed(), 50));
        }
        // Anywhere within about two operations: at the start, in the middle or between them.
        const int antes = int(saida.count(QLatin1String("feito ")));
        const auto espera = std::uniform_int_distribution<int>(0, int(2 * mediaMs))(sorte);
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < espera && p->state() == QProcess::Running)
            p->waitForReadyRead(int(std::max<qint64>(1, espera - relogio.elapsed())));
        ASSERT_EQ(p->state(), QProcess::Running) << "kill " << kill << ": the worker stopped by itself: "
                                                 << saida.toStdString() << p->readAllStandardError().toStdString();
        const qint64 decorrido = relogio.elapsed();
        int feitas = 0;
        if (daConexao) {
            saida += QString::fromUtf8(p->readAllStandardOutput());
            feitas = int(saida.count(QLatin1String("feito ")));  // what it does afterwards fails
            ASSERT_GT(encerraConexoes(), 0) << "kill " << kill << ": the worker had no server session";
            ++conexoes;
            saida += QStringLiteral("-- connection ended here --\n");
            // Without its connection the workstation goes on as far as it can, then dies too.
            QElapsedTimer depois;
            depois.start();
            while (depois.elapsed() < qint64(2 * mediaMs) && p->state() == QProcess::Running)
                p->waitForReadyRead(int(std::max<qint64>(1, qint64(2 * mediaMs) - depois.elapsed())));
            // It may have ended by itself meanwhile; waiting on an ended process reports false.
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                ASSERT_TRUE(p->waitForFinished(60000));
            }
            saida += QString::fromUtf8(p->readAllStandardOutput());
        } else {
            p->kill();
            ASSERT_TRUE(p->waitForFinished(60000));
            saida += QString::fromUtf8(p->readAllStandardOutput());
            feitas = int(saida.count(QLatin1String("feito ")));
        }
        concluidas += feitas;
        const int naEspera = feitas - antes;
        mediaMs = naEspera > 0 ? 0.7 * mediaMs + 0.3 * double(decorrido) / naEspera : mediaMs * 1.5;
        confere(kill);
        if (HasFailure()) {
            ADD_FAILURE() << "what the worker did before kill " << kill << ":\n" << saida.toStdString();
            break;
        }
    }
    std::printf("kill campaign %s: %d kills (%d of the process, %d of the connection on the server), %d operations "
                "completed, %d invariant checks (seed %llu)\n",
                qPrintable(operacao), kills, kills - conexoes, conexoes, concluidas, verificacoes_,
                static_cast<unsigned long long>(seed));
}

INSTANTIATE_TEST_SUITE_P(Operacoes, KillTest,
                         ::testing::Values(Operacao{"nova"}, Operacao{"item"}, Operacao{"parcelas"},
                                           Operacao{"distribuicao"}, Operacao{"fecha"},
                                           Operacao{"envia"}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace erp::test
