// What the buyer sees of an export around the file written: the save dialog, which opens in
// the folder of his last export, and the closing message, which counts the rows in words.
#include "widgets_fixture.h"

#include "platform/widgets/export_folder.h"
#include "platform/widgets/grid_export.h"
#include "support/scoped_layouts.h"
#include "support/scripted_progress.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace erp::test {
namespace {

class GridExportDialogsTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        WidgetsFixture::SetUp();
        exec("CREATE TABLE ORDEM (NUMERO NUMBER(8))");
        exec("INSERT INTO ORDEM VALUES (1)");
        q = openQuery(QStringLiteral("SELECT NUMERO FROM ORDEM"));
        ASSERT_TRUE(folders.isValid());
    }

    // One export saved to the given folder (made when missing); returns the folder the save
    // dialog proposed.
    QString exportTo(const QString& folder)
    {
        QDir().mkpath(folder);
        boxes.expectSaveFile(QDir(folder).filePath(QStringLiteral("ordens.xlsx")))
            .expect(MsgResult::Ok, QStringLiteral("exportad"));
        ScriptedProgress progress;
        const std::vector<SheetColumn> columns{sheetColumnFor(q->field(0), QStringLiteral("Número"))};
        exportToSheet(*q, columns, QStringLiteral("Ordens"));
        return QFileInfo(boxes.saveRequests().back().proposedPath).absolutePath();
    }

    QString folder(const char* name) const { return QDir(folders.path()).filePath(QLatin1String(name)); }

    static QString documents()
    {
        const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QDir(path).exists() ? path : QDir::homePath();
    }

    QTemporaryDir folders;
    std::unique_ptr<Query> q;
};

// The save dialog used to open in the documents folder every time, and the buyer who keeps his
// spreadsheets elsewhere walked there again for each export.
TEST_F(GridExportDialogsTest, TheSaveDialogOpensWhereTheLastExportWent)
{
    ScopedLayouts layouts;
    EXPECT_EQ(exportTo(folder("planilhas")), documents()) << "the first export starts in the documents";
    EXPECT_EQ(exportTo(folder("compras/2027")), folder("planilhas"));
    EXPECT_EQ(exportTo(folder("planilhas")), folder("compras/2027"));
    EXPECT_EQ(exportFolder(), folder("planilhas"));
}

TEST_F(GridExportDialogsTest, EachUserKeepsHisOwnFolder)
{
    ScopedLayouts layouts(QStringLiteral("COMPRADOR"));
    exportTo(folder("comprador"));
    setLayoutUser(QStringLiteral("GERENTE"));
    EXPECT_EQ(exportFolder(), documents());
    exportTo(folder("gerente"));
    setLayoutUser(QStringLiteral("COMPRADOR"));
    EXPECT_EQ(exportFolder(), folder("comprador"));
}

TEST_F(GridExportDialogsTest, AFolderGoneSinceOpensTheDocuments)
{
    ScopedLayouts layouts;
    exportTo(folder("removida"));
    ASSERT_TRUE(QDir(folder("removida")).removeRecursively());
    EXPECT_EQ(exportFolder(), documents());
}

// The message said "1 linhas exportadas" for a single row.
struct ExportedCase {
    const char* name;
    int rows;
    const char* message;
};

class ExportedRowsTest : public GridExportDialogsTest, public ::testing::WithParamInterface<ExportedCase> {};

TEST_P(ExportedRowsTest, TheMessageCountsTheRowsInWords)
{
    const ExportedCase& c = GetParam();
    exec("DELETE FROM ORDEM");
    exec(QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) "
                        "INSERT INTO ORDEM SELECT N FROM S")
             .arg(c.rows));
    q->close();
    q->open();
    const QString file = QDir(folders.path()).filePath(QStringLiteral("ordens.csv"));
    boxes.expectSaveFile(file, QStringLiteral("Texto separado por ponto e vírgula (*.csv)")).expect(MsgResult::Ok);
    ScriptedProgress progress;
    exportToSheet(*q, {sheetColumnFor(q->field(0), QStringLiteral("Número"))}, QStringLiteral("Ordens"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message) + QDir::toNativeSeparators(file) + u'.');
}

const ExportedCase kExportedCases[] = {
    {"One", 1, "1 linha exportada para "},
    {"Two", 2, "2 linhas exportadas para "},
    {"Thousands", 1234, "1.234 linhas exportadas para "},
};

INSTANTIATE_TEST_SUITE_P(Rows, ExportedRowsTest, ::testing::ValuesIn(kExportedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
