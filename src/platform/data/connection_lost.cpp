/*
 * Builds the error raised for a lost session and its two user texts, the empty or filled reason
 * deciding which one becomes the message.
 */
#include "connection_lost.h"

#include "connection.h"

namespace erp {

ConnectionLost::ConnectionLost(Connection& connection, const DatabaseError& lost, const QString& reason)
    : DatabaseError(lost.code(), lost.databaseText(),
                    reason.isEmpty() ? connectionRestoredText() : connectionUnreachableText(reason)),
      connection_(&connection), reason_(reason)
{
    // The base constructor leaves this flag false, so without this call a handler asking
    // connectionLost() would take the error for an ordinary one.
    setConnectionLost();
}

QString connectionRestoredText()
{
    return QStringLiteral("A conexão com o banco de dados foi perdida e restabelecida; a última operação não foi "
                          "gravada. Confira os dados e grave de novo.");
}

QString connectionUnreachableText(const QString& reason)
{
    return QStringLiteral("A conexão com o banco de dados foi perdida e o banco de dados não responde; a última "
                          "operação não foi gravada. Os dados digitados continuam na tela.\n"
                          "Tentar conectar de novo?\n(%1)")
        .arg(reason);
}

}  // namespace erp
