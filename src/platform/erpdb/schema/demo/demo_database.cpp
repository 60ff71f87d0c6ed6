/*
 * Puts the demo database together in a fixed order: schema, users, master data through an
 * administrator session, orders through a BulkWriter, and last the sequences. The DemoCatalog
 * carries the master data's keys to the orders, and one DemoRandom runs through both, so the
 * orders depend on the draws made before them.
 */
#include "platform/erpdb/schema/demo/demo_database.h"

#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/demo/bulk_writer.h"
#include "platform/erpdb/schema/demo/demo_master_data.h"
#include "platform/erpdb/schema/demo/demo_random.h"
#include "platform/erpdb/schema/erp_database.h"
#include "platform/erpdb/schema/schema_loader.h"
#include "platform/erpdb/session.h"

#include <QDateTime>

namespace erp::erpdb::schema {

namespace {

constexpr int kUserPasswordLength = 16;
constexpr int kRolePasswordLength = 29;

// Restarts a sequence above the keys the bulk load wrote.
void restartSequence(Session& admin, const QString& name, std::int64_t highest)
{
    // Dropping the sequence takes its grants along, so the role gets SELECT again. A highest key
    // of 200 makes the next number 201.
    admin.execute(QStringLiteral("DROP SEQUENCE %1").arg(name));
    admin.execute(QStringLiteral("CREATE SEQUENCE %1 START WITH %2 INCREMENT BY 1").arg(name).arg(highest + 1));
    admin.execute(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(name, QLatin1String(kApplicationRole)));
}

}  // namespace

Credentials createDemoCredentials()
{
    Credentials c;
    // demoUserNames() starts with the buyer, which gives the list the first entry its readers log
    // on with.
    for (const QString& user : demoUserNames())
        c.users.push_back({user, generatePassword(kUserPasswordLength, true)});
    c.users.push_back({QLatin1String(kDemoAdministrator), generatePassword(kUserPasswordLength, true)});
    c.rolePassword = generatePassword(kRolePasswordLength, false);
    return c;
}

DemoOrderKeys createDemoDatabase(const QString& path, const Credentials& credentials,
                                 const DemoOptions& options)
{
    const QString admin = QLatin1String(kDemoAdministrator);
    Database::create(path, admin, credentials.passwordOf(admin));
    Database db(path);
    return populateDemoDatabase(db, credentials, options);
}

DemoOrderKeys populateDemoDatabase(Database& db, const Credentials& credentials,
                                   const DemoOptions& options)
{
    // Taken once, so that a run over midnight still uses one day throughout.
    const TDateTime today = options.today.value_or(TDateTime::fromDateTime(QDateTime::currentDateTime()));
    DemoRandom random(options.seed);

    installErpSchema(db, credentials.rolePassword);
    for (const QString& user : demoUserNames())
        db.createUser(user, credentials.passwordOf(user));
    DemoCatalog catalog;
    {
        // The session must commit and close before the bulk load, which opens a connection of its
        // own and needs the write lock.
        auto admin = db.adminSession();
        admin->startTransaction();
        catalog = writeDemoMasterData(*admin, today, random);
        admin->commit();
    }

    DemoOrderKeys keys;
    {
        // The block ends the writer and its connection before the administrator session below
        // changes the sequences.
        BulkWriter writer(db.path());
        keys = writeDemoOrders(writer, catalog, options.orders, today, random);
        writer.commit();
    }

    auto admin = db.adminSession();
    restartSequence(*admin, QStringLiteral("TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA"), keys.orders);
    restartSequence(*admin, QStringLiteral("TAURA_MAT.SQ_ITEM_COMPRA"), keys.items);
    restartSequence(*admin, QStringLiteral("TAURA_MAT.SQ_PAGAMENTO_ORDEM"), keys.installments);
    restartSequence(*admin, QStringLiteral("TAURA_MAT.SQ_ITEM_COMPRA_CUSTO"), keys.distributions);
    restartSequence(*admin, QStringLiteral("TAURA_GER.SQ_HISTORICO_WORKFLOW"), keys.history);
    return keys;
}

}  // namespace erp::erpdb::schema
