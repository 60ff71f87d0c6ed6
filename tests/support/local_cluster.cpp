/*
 * Builds throwaway PostgreSQL servers by running the server's own programs as child processes,
 * each through run(), which turns a failed step into an Error. Both factories keep one order: the
 * constructor makes the folder and hands it to the server's user, a program fills the data
 * directory, settings are appended, and only then start() launches the server. start() sets
 * running_ and stopImmediately() clears it, so the destructor knows whether a server must be
 * stopped before the folder goes.
 */
#include "local_cluster.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <pwd.h>
#include <unistd.h>

namespace erp::test {
namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
// The unprivileged user scripts/local-server runs the servers as when called as root.
const char* const kServerUser = "erpdbtest";

// Null means either "not root" or "root, but the account is missing". The constructor refuses the
// second case, so later callers can read null as "run as the current user".
const passwd* serverUser()
{
    return ::geteuid() == 0 ? ::getpwnam(kServerUser) : nullptr;
}

void giveToServerUser(const QString& path)
{
    if (const passwd* user = serverUser()) {
        if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0)
            throw Error(QStringLiteral("local cluster: cannot give %1 to %2").arg(path, QString::fromLatin1(kServerUser)));
    }
}

}  // namespace

LocalCluster::LocalCluster()
{
    if (!folder_.isValid())
        throw Error(QStringLiteral("local cluster: no temporary folder"));
    if (::geteuid() == 0 && !serverUser())
        throw Error(QStringLiteral("local cluster: running as root needs the user %1 (scripts/local-server creates it)")
                        .arg(QString::fromLatin1(kServerUser)));
    giveToServerUser(folder_.path());
}

LocalCluster::~LocalCluster()
{
    // The members are destroyed after this body, so the server is down before folder_ removes its
    // files. An exception leaving a destructor would end the test program, hence the catch.
    if (running_) {
        try {
            stopImmediately();
        } catch (const Error&) {
            // Already down: the folder goes all the same.
        }
    }
}

void LocalCluster::run(const QString& step, const QString& program, const QStringList& arguments) const
{
    QProcess p;
    p.setWorkingDirectory(folder_.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends runuser's own options; without it, arguments such as -D could be taken as
    // runuser's.
    if (serverUser())
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QString::fromLatin1(kServerUser),
                                                       QStringLiteral("--"), kBin + program} + arguments);
    else
        p.start(kBin + program, arguments);
    // The 120 seconds exceed the 60 that pg_ctl is given, so a slow server is reported by pg_ctl
    // itself first. A program that cannot be started also gives false here.
    const bool finished = p.waitForFinished(120000);
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString log = QString::fromLocal8Bit(p.readAll());
        // pg_ctl sends the server's output to this log, so the cause of a failed start is found
        // here. Before the first start there is no log and the part is skipped.
        QFile serverLog(folder_.path() + QStringLiteral("/server.log"));
        if (serverLog.open(QIODevice::ReadOnly))
            log += QString::fromLocal8Bit(serverLog.readAll().right(2000));
        throw Error(QStringLiteral("local cluster: %1 failed (%2): %3").arg(step, p.errorString(), log.trimmed()));
    }
}

// PostgreSQL reads this file after postgresql.conf and the last line for a name wins. A standby
// copied with synchronous_standby_names = '*' and then given '' therefore ends with ''. Appending
// also keeps the connection settings that pg_basebackup -R writes here.
static void appendSettings(const QString& data, const QByteArray& settings)
{
    QFile conf(data + QStringLiteral("/postgresql.auto.conf"));
    if (!conf.open(QIODevice::Append) || conf.write(settings) != settings.size())
        throw Error(QStringLiteral("local cluster: cannot write %1").arg(conf.fileName()));
}

std::unique_ptr<LocalCluster> LocalCluster::primary(bool synchronousStandby)
{
    std::unique_ptr<LocalCluster> c(new LocalCluster());
    c->run(QStringLiteral("initdb"), QStringLiteral("initdb"),
           {QStringLiteral("-D"), c->data(), QStringLiteral("-U"), QStringLiteral("erpdb_owner"), QStringLiteral("-E"),
            QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth-local=scram-sha-256"),
            QStringLiteral("--auth-host=reject")});
    QFile hba(c->data() + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("local cluster: cannot write %1").arg(hba.fileName()));
    // The first matching line decides, so the owner's lines must precede the general one. "all"
    // does not cover replication connections, which is why pg_basebackup and the standbys need the
    // second line.
    hba.write("local all erpdb_owner trust\nlocal replication erpdb_owner trust\nlocal all all scram-sha-256\n");
    hba.close();
    giveToServerUser(hba.fileName());
    appendSettings(c->data(), "wal_level = replica\nmax_wal_senders = 4\nmax_connections = 50\n"
                              "fsync = off\nfull_page_writes = off\n");
    // Every commit waits until a standby holds it: a failover loses nothing committed.
    if (synchronousStandby)
        appendSettings(c->data(), "synchronous_commit = on\nsynchronous_standby_names = '*'\n");
    // wal_level, max_wal_senders and max_connections are read only at server start, so they must
    // be written before this.
    c->start();
    return c;
}

// The primary must be running, and must stay alive for as long as the standby is to stream from
// it.
std::unique_ptr<LocalCluster> LocalCluster::standby() const
{
    std::unique_ptr<LocalCluster> s(new LocalCluster());
    // -R: the copy starts as a standby that streams from this primary.
    s->run(QStringLiteral("pg_basebackup"), QStringLiteral("pg_basebackup"),
           {QStringLiteral("-D"), s->data(), QStringLiteral("-h"), socketFolder(), QStringLiteral("-U"),
            QStringLiteral("erpdb_owner"), QStringLiteral("-X"), QStringLiteral("stream"), QStringLiteral("-R"),
            QStringLiteral("-c"), QStringLiteral("fast")});
    // Promoted, it has no standby of its own to wait for.
    appendSettings(s->data(), "synchronous_standby_names = ''\n");
    s->start();
    return s;
}

void LocalCluster::start()
{
    // With no TCP address and a socket folder per cluster, several clusters can run at once on the
    // same default port number.
    run(QStringLiteral("pg_ctl start"), QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), data(), QStringLiteral("-l"), folder_.path() + QStringLiteral("/server.log"),
         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
         QStringLiteral("-c listen_addresses= -c unix_socket_directories=%1").arg(socketFolder()),
         QStringLiteral("start")});
    running_ = true;
}

QString LocalCluster::ownerUrl(const QString& database) const
{
    return QStringLiteral("postgresql:///%1?host=%2&user=erpdb_owner").arg(database, socketFolder());
}

void LocalCluster::stopImmediately()
{
    // Cleared first, so that the destructor does not try again after a failed stop.
    running_ = false;
    run(QStringLiteral("pg_ctl stop -m immediate"), QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
         QStringLiteral("stop")});
}

void LocalCluster::restartFast()
{
    run(QStringLiteral("pg_ctl restart -m fast"), QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), data(), QStringLiteral("-l"), folder_.path() + QStringLiteral("/server.log"),
         QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
         QStringLiteral("-o"), QStringLiteral("-c listen_addresses= -c unix_socket_directories=%1").arg(socketFolder()),
         QStringLiteral("restart")});
}

void LocalCluster::promote()
{
    // -w returns once the promotion is complete, so the caller can write straight away.
    run(QStringLiteral("pg_ctl promote"), QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), data(), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
         QStringLiteral("promote")});
}

}  // namespace erp::test
