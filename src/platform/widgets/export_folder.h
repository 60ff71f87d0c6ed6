#pragma once
// The folder the export's save dialog opens in: the one the user saved his last export to,
// kept with his windows' layouts (see layout_store.h) under
//
//   Layouts/<user>/GridExport/folder
//
// and his documents folder (his home when there is none) before his first export, without an
// ERP user, or when the folder kept is gone.

#include <QString>

namespace erp {

QString exportFolder();

// Keeps the folder of the file the user chose to save to.
void rememberExportFolder(const QString& savedFile);

}  // namespace erp
