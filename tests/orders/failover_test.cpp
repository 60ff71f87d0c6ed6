// The order editor on a company's server of its own (not the run's shared one): the primary
// restarted, or stopped at once and its streaming standby promoted, in the middle of a save.
// The same session reaches the server that takes writes on its next action, through the same
// URL, nothing committed is lost, the interrupted save says it was not saved, and "Grava" then
// stores the buyer's typed values. Before, the module never connected again.
#include "editor_fixture.h"

#include "module/scoped_env.h"
#include "platform/data/connection_lost.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/widgets/data_edit.h"
#include "support/local_cluster.h"

#include <QUrl>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

namespace server = erpdb::server;

// The clusters start before the ERP fixture is made, so that its database is made on them.
struct OwnServer {
    explicit OwnServer(bool withStandby)
        : primary(LocalCluster::primary(withStandby)), standby(withStandby ? primary->standby() : nullptr),
          testServer("ERP_TEST_SERVER", primary->ownerUrl().toUtf8())
    {
    }
    std::unique_ptr<LocalCluster> primary;
    std::unique_ptr<LocalCluster> standby;
    ScopedEnv testServer;
};

class OwnServerEditor : protected OwnServer, public EditorFixture {
protected:
    explicit OwnServerEditor(bool withStandby) : OwnServer(withStandby) {}
    void TearDown() override
    {
        if (observador_)
            connection().monitor().removeObserver(observador_);
        EditorFixture::TearDown();
    }

    QString database() const { return QUrl(fx.path()).path().mid(1); }
    // The module connects as the host does, with a server name of the company's choice.
    void conecta(const QString& url)
    {
        ConnectionBlock b = block();
        b.serverName = url;
        library.connect(b);
        recorder.clear();
    }
    // Runs once, when the module is about to send its next COMMIT.
    void noProximoCommit(std::function<void()> falha)
    {
        observador_ = connection().monitor().addObserver([this, falha = std::move(falha)](const MonitoredStatement& s) {
            if (armado_ && s.sql == QLatin1String("COMMIT")) {
                armado_ = false;
                falha();
            }
        });
    }
    // A column of each order, by number, as the cluster that takes writes holds it.
    QStringList gravadoEm(const LocalCluster& cluster, const char* coluna)
    {
        server::PgConnection c = server::connect(cluster.ownerUrl(database()));
        server::PgResult recovery = server::exec(c.get(), "SELECT pg_is_in_recovery()");
        EXPECT_STREQ(PQgetvalue(recovery.get(), 0, 0), "f") << "the cluster does not take writes";
        server::PgResult r = server::exec(c.get(), QByteArray("SELECT \"") + coluna
                                                       + "\"::float8::text FROM \"TAURA_MAT\".\"ORDEM_COMPRA\" ORDER BY \"NUMERO_ORDEM_COMPRA\"");
        QStringList out;
        for (int row = 0; row < PQntuples(r.get()); ++row)
            out << QString::fromUtf8(PQgetvalue(r.get(), row, 0));
        return out;
    }
    // Types the freight and presses "Grava"; whether the window closed.
    bool gravaFrete(std::int64_t numero, const QString& frete)
    {
        bool fechou = false;
        altera(numero, [&](Editor& e) {
            digita(*e.edtValorFrete, frete);
            e.B_Grava->click();
            fechou = !e.isVisible();
        });
        return fechou;
    }

    bool armado_ = true;
    int observador_ = 0;
};

class FailoverTest : public OwnServerEditor {
protected:
    FailoverTest() : OwnServerEditor(true) {}
};

class RestartTest : public OwnServerEditor {
protected:
    RestartTest() : OwnServerEditor(false) {}
};

TEST_F(FailoverTest, TheSameSessionSavesOnThePromotedStandbyAndNothingCommittedIsLost)
{
    const auto primeira = fx.order();
    const auto segunda = fx.order();
    const auto interrompida = fx.order();
    // The company's URL: both servers, whichever takes writes.
    conecta(QStringLiteral("postgresql:///%1?host=%2,%3&target_session_attrs=read-write")
                .arg(database(), primary->socketFolder(), standby->socketFolder()));
    ASSERT_TRUE(gravaFrete(primeira.numero, QStringLiteral("11")));
    ASSERT_TRUE(gravaFrete(segunda.numero, QStringLiteral("22")));

    std::chrono::steady_clock::time_point falhou;
    noProximoCommit([&] {
        primary->stopImmediately();
        falhou = std::chrono::steady_clock::now();
        standby->promote();
        // The fixture's own clean-up goes to the server that is left.
        qputenv("ERP_TEST_SERVER", standby->ownerUrl().toUtf8());
    });
    boxes.expect(MsgResult::Ok, connectionRestoredText());
    bool ficouAberto = false;
    QString freteNaTela;
    std::chrono::steady_clock::time_point gravou;
    altera(interrompida.numero, [&](Editor& e) {
        digita(*e.edtValorFrete, QStringLiteral("33"));
        e.B_Grava->click();
        ficouAberto = e.isVisible();
        freteNaTela = e.edtValorFrete->text();
        e.B_Grava->click();
        gravou = std::chrono::steady_clock::now();
        EXPECT_FALSE(e.isVisible()) << "the save on the new primary did not close the editor";
    });

    EXPECT_FALSE(armado_) << "the save never reached its COMMIT";
    EXPECT_TRUE(ficouAberto);
    EXPECT_EQ(freteNaTela, QStringLiteral("33"));
    EXPECT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gravadoEm(*standby, "FRETE"), (QStringList{QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("33")}));
    std::printf("failover: %.0f ms from the primary's stop to the first save on the new primary\n",
                std::chrono::duration<double, std::milli>(gravou - falhou).count());
}

TEST_F(RestartTest, ARestartAtTheSaveKeepsTheTypedValuesAndGravaStoresThem)
{
    noProximoCommit([&] { primary->restartFast(); });
    const auto ordem = fx.order();
    boxes.expect(MsgResult::Ok, connectionRestoredText());
    bool ficouAberto = false;
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtValorFrete, QStringLiteral("42"));
        e.B_Grava->click();
        ficouAberto = e.isVisible();
        EXPECT_EQ(e.edtValorFrete->text(), QStringLiteral("42"));
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_FALSE(armado_);
    EXPECT_TRUE(ficouAberto);
    EXPECT_EQ(gravadoEm(*primary, "FRETE"), QStringList{QStringLiteral("42")});
}

}  // namespace
}  // namespace erp::test
