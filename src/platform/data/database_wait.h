#pragma once
// Someone waits for the database. A driver that waits for its database (a statement the server
// has not answered yet, a lock another workstation holds) starts a DatabaseWait and tells it,
// every few hundredths of a second, how long it has waited; the wait answers whether the user
// still wants to wait. The product's windows show the wait cursor, then a window with a
// "Cancelar" button (platform/widgets/database_wait_window.h); without one, nobody is asked and
// the wait ends only by the statement's own timeout.
//
//   auto wait = databaseWaitService().start();
//   while (!answered) { ...; if (!wait->waiting(clock.elapsed())) cancel(); }

#include <QString>
#include <memory>

namespace erp {

class DatabaseWait {
public:
    virtual ~DatabaseWait() = default;
    // The wait goes on, elapsedMs after it began. False once the user asked to stop waiting
    // (and on every later call).
    virtual bool waiting(qint64 elapsedMs) = 0;
};

class DatabaseWaitService {
public:
    virtual ~DatabaseWaitService() = default;
    virtual std::unique_ptr<DatabaseWait> start() = 0;
    // The database finished what was asked, but the user must know something of how (a commit
    // that its standby did not confirm). Nobody to tell: nothing happens.
    virtual void warn(const QString& text) { (void)text; }
};

// The service in force: the product's windows once installed, else one that asks nobody.
DatabaseWaitService& databaseWaitService();
// Makes service the one in force (nullptr: back to asking nobody).
void setDatabaseWaitService(DatabaseWaitService* service);

class ScopedDatabaseWaitService {
public:
    explicit ScopedDatabaseWaitService(DatabaseWaitService& service);
    ~ScopedDatabaseWaitService();
    ScopedDatabaseWaitService(const ScopedDatabaseWaitService&) = delete;
    ScopedDatabaseWaitService& operator=(const ScopedDatabaseWaitService&) = delete;

private:
    DatabaseWaitService* previous_;
};

}  // namespace erp
