/*
 * Asks and retries in a loop driven by the failure reason, until a reconnect succeeds, the user
 * declines or the error has no connection.
 */
#include "connection_lost_box.h"

#include "dialog_service.h"
#include "platform/data/connection.h"

namespace erp {

void showConnectionLost(const ConnectionLost& error)
{
    QString reason = error.reason();
    // An empty reason means the connection is back: on entry it skips straight to the restored
    // message, and a successful reconnect clears it.
    while (!reason.isEmpty()) {
        if (messageDlg(connectionUnreachableText(reason), MsgKind::Error, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        Connection* connection = error.connection();
        if (!connection)
            return;
        try {
            connection->reconnect();
            reason.clear();
        } catch (const ConnectionLost& again) {
            reason = again.reason();
        }
    }
    messageDlg(connectionRestoredText(), MsgKind::Warning, MsgButtons::Ok);
}

}  // namespace erp
