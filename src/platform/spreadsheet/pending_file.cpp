#include "pending_file.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace erp {

PendingFile::PendingFile(const QString& finalPath) : final_(finalPath)
{
    const QFileInfo info(finalPath);
    // Created (and kept) only to reserve a name of its own in the final file's folder.
    QTemporaryFile reserve(info.absolutePath() + u'/' + u'.' + info.fileName() + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw Error(QStringLiteral("Não foi possível gravar em %1: %2").arg(info.absolutePath(), reserve.errorString()));
    temporary_ = reserve.fileName();
}

PendingFile::~PendingFile()
{
    if (!committed_)
        QFile::remove(temporary_);
}

void PendingFile::commit()
{
    // The reserved name was private to us; the export is the user's file like any other.
    QFile::setPermissions(temporary_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces the final file in one step, so a reader never sees it half there.
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(final_).constData()) != 0)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(final_));
    committed_ = true;
}

}  // namespace erp
