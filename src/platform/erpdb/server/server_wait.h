#pragma once
// The client's side of every wait for the server. A statement, a commit, a logon: none waits
// longer than the connection's statement timeout. While the server has not answered, the user is
// told through the data layer's DatabaseWait (the wait cursor, then a window with "Cancelar");
// when he cancels or the timeout passes, the server is asked to cancel the statement, and when it
// takes no cancel either (a paused process, a dead network) the connection is given up, so that
// nothing holds the window forever. A COMMIT waiting for a synchronous standby is such a wait:
// the server's own statement_timeout does not cover it.

#include "platform/erpdb/server/pg_handle.h"

namespace erp::erpdb::server {

// How the last wait on a connection ended.
enum class WaitEnd {
    Answered,   // the server answered by itself
    Cancelled,  // the user stopped waiting; the server was asked to cancel
    TimedOut,   // the statement timeout passed; the server was asked to cancel
    GivenUp,    // the server took no cancel either: the connection was shut
};

// The statement timeout of a connection, in milliseconds (the engine's default until set).
void setStatementTimeout(PGconn* c, int milliseconds);
int statementTimeout(const PGconn* c);
// Drops what is kept of a connection that goes.
void forgetConnection(const PGconn* c);

// Waits until the connection's next result can be read without blocking. A wait that did not
// end by the server's answer is kept until resetWait (a new statement sent).
void awaitReady(PGconn* c);
void resetWait(PGconn* c);
WaitEnd lastWaitEnd(const PGconn* c);

// Waits for and reads every result of what was sent; gives the first failed one, else the last.
PgResult collect(PGconn* c);

}  // namespace erp::erpdb::server
