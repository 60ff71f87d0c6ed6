/*
 * Keeps one process-wide pointer to the wait service in force and falls back to a service whose
 * waits never ask to stop.
 */
#include "database_wait.h"

namespace erp {
namespace {

class Unattended final : public DatabaseWait {
public:
    bool waiting(qint64) override { return true; }
};

class UnattendedService final : public DatabaseWaitService {
public:
    std::unique_ptr<DatabaseWait> start() override { return std::make_unique<Unattended>(); }
};

DatabaseWaitService*& current()
{
    static DatabaseWaitService* service = nullptr;
    return service;
}

}  // namespace

DatabaseWaitService& databaseWaitService()
{
    static UnattendedService nobody;
    return current() ? *current() : nobody;
}

void setDatabaseWaitService(DatabaseWaitService* service)
{
    current() = service;
}

ScopedDatabaseWaitService::ScopedDatabaseWaitService(DatabaseWaitService& service) : previous_(current())
{
    current() = &service;
}

ScopedDatabaseWaitService::~ScopedDatabaseWaitService()
{
    // Nested scopes must end in reverse order of creation, or a service already replaced comes
    // back into force.
    current() = previous_;
}

}  // namespace erp
