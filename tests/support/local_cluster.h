#pragma once
// A PostgreSQL cluster of a test's own, in a temporary folder: a primary (initdb) or a streaming
// standby of one (pg_basebackup), listening only on a unix socket in its folder and run as an
// unprivileged user when the test runs as root (the server refuses root). The owner connects
// through the socket without a password; ERP users log on with theirs. A primary may wait at
// each commit for a standby to hold it (synchronous_standby_names). Stopped and removed when it
// goes.
// Every failure raises an Error that says which step failed and the server's own words.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace erp::test {

class LocalCluster {
public:
    // A new primary, started; with synchronousStandby its commits wait for a standby.
    static std::unique_ptr<LocalCluster> primary(bool synchronousStandby = false);
    // A new streaming standby of this primary, started and replicating.
    std::unique_ptr<LocalCluster> standby() const;
    ~LocalCluster();
    LocalCluster(const LocalCluster&) = delete;
    LocalCluster& operator=(const LocalCluster&) = delete;

    // The folder of the server's socket: a host of a connection URL.
    QString socketFolder() const { return folder_.path(); }
    // The owner's URL of a database of this cluster.
    QString ownerUrl(const QString& database = QStringLiteral("postgres")) const;

    void stopImmediately();  // as a crash: no checkpoint, sessions cut
    void restartFast();      // sessions ended, then the server back
    void promote();          // a standby takes writes

private:
    LocalCluster();
    void run(const QString& step, const QString& program, const QStringList& arguments) const;
    void start();
    QString data() const { return folder_.path() + QStringLiteral("/data"); }

    QTemporaryDir folder_;
    bool running_ = false;
};

}  // namespace erp::test
