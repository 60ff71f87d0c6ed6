/*
 * Keeps one process-wide table of drivers, created with SQLite in it on first use; registering and
 * finding both upper-case the id and hold the mutex.
 */
#include "driver.h"

#include "sqlite_driver.h"

#include <QHash>
#include <mutex>

namespace erp {

namespace {

struct Registry {
    Registry() { drivers.insert(QStringLiteral("SQLITE"), makeSqliteDriver()); }
    std::mutex mutex;
    QHash<QString, std::shared_ptr<Driver>> drivers;  // by upper-cased id
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

void registerDriver(const QString& id, std::shared_ptr<Driver> driver)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.drivers.insert(id.toUpper(), std::move(driver));
}

std::shared_ptr<Driver> findDriver(const QString& id)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.drivers.constFind(id.toUpper());
    // An id registered with a null driver counts as missing.
    if (it == r.drivers.constEnd() || !*it)
        throw Error(QStringLiteral("Driver \"%1\" is not registered").arg(id));
    // The caller shares ownership, so replacing the registration later does not destroy a driver
    // still in use.
    return *it;
}

}  // namespace erp
