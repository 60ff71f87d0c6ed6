/*
 * Creates a file or narrows an existing one, looking up the group before touching the disk. Group
 * and mode are then set through the open descriptor, so both apply to the same file. If either
 * step fails, only a file created by this call is removed.
 */
#include "private_file.h"

#include "engine_error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace erp::erpdb {
namespace {

EngineError failure(const QString& path, const char* what, int error)
{
    return EngineError(QString(), QStringLiteral("%1: %2 (%3)").arg(path, QLatin1String(what), QString::fromLocal8Bit(std::strerror(error))));
}

}  // namespace

void createPrivateFile(const QString& path, const QString& group, bool existing)
{
    gid_t gid = gid_t(-1);
    if (!group.isEmpty()) {
        const struct group* g = ::getgrnam(group.toLocal8Bit().constData());
        if (!g) throw EngineError(QString(), QStringLiteral("no group named %1").arg(group));
        gid = g->gr_gid;
    }
    const mode_t mode = group.isEmpty() ? S_IRUSR | S_IWUSR : S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL refuses a path already taken, which is what lets the failure path below unlink the
    // file. With existing, nothing is created or truncated.
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | (existing ? 0 : O_CREAT | O_EXCL), mode);
    if (fd < 0) throw failure(path, "cannot create the file", errno);
    // The process's umask may have narrowed the mode; a group is given before it may read.
    const bool owned = gid == gid_t(-1) || ::fchown(fd, uid_t(-1), gid) == 0;
    // Saved at once, because fchmod and close may overwrite errno before the failure is reported.
    const int error = errno;
    const bool narrowed = owned && ::fchmod(fd, mode) == 0;
    const int chmodError = errno;
    ::close(fd);
    if (owned && narrowed) return;
    if (!existing) ::unlink(name.constData());
    throw owned ? failure(path, "cannot set the file's mode", chmodError) : failure(path, "cannot give the file to its group", error);
}

}  // namespace erp::erpdb
