#pragma once
// ConnectionLost: an operation failed because the connection's session was gone. The connection
// has already tried to open a new one through the same parameters (see Connection): restored()
// when it did, so the next operation runs on the new session; otherwise the database could not
// be reached and reason() says why. Either way the failed operation's work, and whatever its
// transaction held, is not saved, and nothing is replayed.

#include "connection.h"
#include "driver.h"

#include <QPointer>

namespace erp {

class ConnectionLost : public DatabaseError {
public:
    // lost: the failure that showed the session gone; reason: why no new one opened (empty
    // when one did).
    ConnectionLost(Connection& connection, const DatabaseError& lost, const QString& reason = QString());

    bool restored() const noexcept { return reason_.isEmpty(); }
    const QString& reason() const noexcept { return reason_; }
    // The connection to try again on; null once it is gone.
    Connection* connection() const { return connection_.data(); }

private:
    QPointer<Connection> connection_;
    QString reason_;
};

// What the user reads when the session was opened again.
QString connectionRestoredText();
// What the user reads when the database could not be reached, with the reason, ending in the
// question whether to try again.
QString connectionUnreachableText(const QString& reason);

}  // namespace erp
