// The export's save dialog opens in the folder of the user's last export. It used to open in
// the documents folder every time, and the buyer who keeps his spreadsheets elsewhere walked
// there again for each export.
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

class ExportFolderTest : public WidgetsFixture {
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

TEST_F(ExportFolderTest, TheSaveDialogOpensWhereTheLastExportWent)
{
    ScopedLayouts layouts;
    EXPECT_EQ(exportTo(folder("planilhas")), documents()) << "the first export starts in the documents";
    EXPECT_EQ(exportTo(folder("compras/2027")), folder("planilhas"));
    EXPECT_EQ(exportTo(folder("planilhas")), folder("compras/2027"));
    EXPECT_EQ(exportFolder(), folder("planilhas"));
}

TEST_F(ExportFolderTest, EachUserKeepsHisOwnFolder)
{
    ScopedLayouts layouts(QStringLiteral("COMPRADOR"));
    exportTo(folder("comprador"));
    setLayoutUser(QStringLiteral("GERENTE"));
    EXPECT_EQ(exportFolder(), documents());
    exportTo(folder("gerente"));
    setLayoutUser(QStringLiteral("COMPRADOR"));
    EXPECT_EQ(exportFolder(), folder("comprador"));
}

TEST_F(ExportFolderTest, AFolderGoneSinceOpensTheDocuments)
{
    ScopedLayouts layouts;
    exportTo(folder("removida"));
    ASSERT_TRUE(QDir(folder("removida")).removeRecursively());
    EXPECT_EQ(exportFolder(), documents());
}

}  // namespace
}  // namespace erp::test
