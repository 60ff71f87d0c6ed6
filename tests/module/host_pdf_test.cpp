// The demo host's --pdf as a user runs it: the purchase order document of chosen orders
// written to a file, without a window, on a real ERP database.
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"
#include "support/pdf_text.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using erp::erpdb::testing::ErpFixture;
using erp::erpdb::testing::OrderKey;
using erp::erpdb::testing::Situation;

// Starts the host as a separate process for each run, on the same database file that the test
// fills and later reads through the administrator session.
class HostPdfTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Runs the host to its end and returns its exit code and output. Passwords go through the
    // environment, not the command line, and the options that a test adds follow the common ones.
    Run run(QStringList extra)
    {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the host chooses offscreen itself
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("ERP_PASSWORD"), fx.password(QStringLiteral("COMPRADOR")));
        env.insert(QStringLiteral("ERP_ROLE_PASSWORD"), fx.rolePassword());
        // Points to a file that these tests never create, so no settings file contributes a value.
        env.insert(QStringLiteral("ERP_MODULE_SETTINGS"), dir.filePath(QStringLiteral("none.ini")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        // Turns off the leak check in the host process, where leaks reported at exit would change
        // the exit code.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        host.setProcessEnvironment(env);
        host.setWorkingDirectory(dir.path());
        QStringList args{QStringLiteral("--db"), fx.path(), QStringLiteral("--user"), QStringLiteral("COMPRADOR"),
                         QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--pdf"), pdf};
        // ERP_HOST_PROGRAM has to expand to a string literal, since QStringLiteral accepts nothing
        // else.
        host.start(QStringLiteral(ERP_HOST_PROGRAM), args + extra);
        // Allows two minutes. This is an expectation, not an assertion, so the output collected so
        // far is still returned to the test.
        EXPECT_TRUE(host.waitForFinished(120000)) << "the host did not end";
        return {host.exitCode(), QString::fromLocal8Bit(host.readAllStandardOutput()),
                QString::fromLocal8Bit(host.readAllStandardError())};
    }

    // Year and number, as in "2025/999", the form that --order takes and that the messages and the
    // page title show.
    static QString nome(const OrderKey& k) { return QStringLiteral("%1/%2").arg(k.ano).arg(k.numero); }

    // Reads the sent flag as text, "0" or "1", selecting the order by its number alone.
    QString enviada(const OrderKey& k)
    {
        const auto rows = fx.admin().query(QStringLiteral("SELECT ENVIADA FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1")
                                               .arg(k.numero));
        return rows.rows.at(0).at(0).toString();
    }

    ErpFixture fx;
    QTemporaryDir dir;
    // Must stay below dir, because its initial value is built from that folder's path.
    QString pdf = dir.filePath(QStringLiteral("ordens.pdf"));
};

TEST_F(HostPdfTest, WritesTheDocumentOfTheOrdersAndMarksNothing)
{
    const OrderKey a = fx.order({.situation = Situation::Aprovado, .items = {{.quantidade = 2}}});
    const OrderKey b = fx.order({.situation = Situation::Aprovado, .items = {{.quantidade = 3}}});
    const Run r = run({QStringLiteral("--order"), nome(a), QStringLiteral("--order"), nome(b)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList pages = erp::test::pdfPages(pdf);
    // One page is expected for each order, in the order of the --order options.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(erp::test::simplified(pages[0]).contains(QStringLiteral("Ordem de Compra Nº ") + nome(a)));
    EXPECT_TRUE(erp::test::simplified(pages[1]).contains(QStringLiteral("Ordem de Compra Nº ") + nome(b)));
    EXPECT_EQ(enviada(a), QStringLiteral("0")) << "a print is not a sending";
}

TEST_F(HostPdfTest, MarkSentMarksTheWrittenOrders)
{
    const OrderKey a = fx.order({.situation = Situation::Aprovado, .items = {{.quantidade = 2}}});
    const Run r = run({QStringLiteral("--order"), nome(a), QStringLiteral("--mark-sent")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The same run without --mark-sent leaves this flag at 0, as the test above shows.
    EXPECT_EQ(enviada(a), QStringLiteral("1"));
}

struct Recusa {
    const char* name;
    bool semItensAprovados;  // else: an order that does not exist
    const char* mensagem;
};

class HostPdfRefusalTest : public HostPdfTest, public ::testing::WithParamInterface<Recusa> {};

// One refused order stops the whole run: the good order named before it is neither written nor
// marked.
TEST_P(HostPdfRefusalTest, ExitsNonZeroAndWritesNothing)
{
    const OrderKey boa = fx.order({.situation = Situation::Aprovado, .items = {{.quantidade = 2}}});
    QString outra = QStringLiteral("2025/999");
    // An approved order whose only item has quantity 1 but an approved quantity of 0, so it has
    // nothing to print.
    if (GetParam().semItensAprovados)
        outra = nome(fx.order({.situation = Situation::Aprovado, .items = {{.quantidade = 1, .aprovado = 0}}}));
    // --mark-sent is given on purpose; without it the flag check at the end would hold even if
    // orders were marked before all of them had been checked.
    const Run r = run({QStringLiteral("--order"), nome(boa), QStringLiteral("--order"), outra, QStringLiteral("--mark-sent")});
    EXPECT_EQ(r.exitCode, 1);
    // The place in the message takes the refused order's name, giving for example "Ordem de compra
    // 2025/999 não encontrada."
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().mensagem).arg(outra))) << r.err.toStdString();
    // The folder is new for each test, so a file found here could only come from this run.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(enviada(boa), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Recusas, HostPdfRefusalTest,
                         ::testing::Values(Recusa{"UnknownOrder", false, "Ordem de compra %1 não encontrada."},
                                           Recusa{"NoApprovedItems", true, "Ordem de compra %1 não tem itens aprovados."}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
