#pragma once
// A database file only its owner (and, when one is named, a group) may read or write.

#include <QString>

namespace erp::erpdb {

// Makes the file at path (or, with existing, narrows the one there) mode 0600, or 0660 and owned
// by group when one is named. Fails with the reason, leaving no new file behind, when the file
// exists already (unless existing), the group is unknown or the user is no member of it.
void createPrivateFile(const QString& path, const QString& group, bool existing = false);

}  // namespace erp::erpdb
