// Connection: a lost session replaced by a new one through the same parameters.
#include "connection.h"
#include "connection_lost.h"

namespace erp {

namespace {

// Why a new session did not open, as the user may read it.
QString reasonOf(const std::exception& e)
{
    // Lost again during the set-up: the database's own words, not a second box's text.
    if (const auto* again = dynamic_cast<const ConnectionLost*>(&e))
        return again->restored() ? again->databaseText() : again->reason();
    const auto* own = dynamic_cast<const Error*>(&e);
    const QString text = own ? own->message() : QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("sem resposta do banco de dados") : text;
}

}  // namespace

void Connection::reconnect()
{
    if (session_ && !lost_)
        return;
    if (session_)
        retired_.push_back(std::move(session_));
    // The set-up's own statements run on the new session as on any other.
    lost_ = false;
    try {
        if (beforeConnect)
            beforeConnect(*this);
        openSession();
        if (afterReconnect)
            afterReconnect(*this);
    } catch (const std::exception& e) {
        // A session without its set-up is no use: it goes, and the next operation tries again.
        if (session_)
            retired_.push_back(std::move(session_));
        lost_ = true;
        throw ConnectionLost(*this, DatabaseError(QStringLiteral("ORA-03114"), QStringLiteral("not connected to ORACLE")),
                             redactText(reasonOf(e), secretTexts()));
    }
}

std::optional<DatabaseError> Connection::lostFailure()
{
    try {
        throw;
    } catch (const ConnectionLost&) {
        throw;
    } catch (const DatabaseError& e) {
        if (e.connectionLost())
            return e;
    } catch (...) {
    }
    return std::nullopt;
}

DatabaseError Connection::replaceLost(const DatabaseError& failure, const DriverSession* origin)
{
    const QStringList secrets = secretTexts();
    DatabaseError lost(failure.code(), redactText(failure.databaseText(), secrets), redactText(failure.message(), secrets));
    lost.setConnectionLost();
    // A cursor of a session replaced before: that loss was handled when it was found.
    if (!session_ || origin != session_.get())
        throw ConnectionLost(*this, lost, session_ ? QString() : QStringLiteral("sem conexão com o banco de dados"));
    lost_ = true;
    try {
        reconnect();
    } catch (const ConnectionLost& unreachable) {
        throw ConnectionLost(*this, lost, unreachable.reason());
    }
    return lost;
}

void Connection::failed(const DriverSession* origin, const StatementSecrets& secrets)
{
    const std::optional<DatabaseError> lost = lostFailure();
    if (!lost)
        rethrowRedacted(secrets);
    throw ConnectionLost(*this, replaceLost(*lost, origin));
}

}  // namespace erp
