/*
 * Picks the starting folder for a save dialog and keeps the folder of a saved file in the layout
 * store for the next one.
 */
#include "export_folder.h"

#include "layout_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace erp {

namespace {

const QString kGroup = QStringLiteral("GridExport");
const QString kFolder = QStringLiteral("folder");

}  // namespace

QString exportFolder()
{
    const QString kept = LayoutStore(layoutUser(), kGroup).value(kFolder).toString();
    // The empty test is needed: QDir of an empty path is the current folder, which would pass
    // exists().
    if (!kept.isEmpty() && QDir(kept).exists())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

void rememberExportFolder(const QString& savedFile)
{
    LayoutStore(layoutUser(), kGroup).setValue(kFolder, QFileInfo(savedFile).absolutePath());
}

}  // namespace erp
