#pragma once
// The kinds of database failure a buyer meets, told by the error's code (never by its text),
// and what he reads for each: in his words, saying what became of his action, with the
// database's own text after it for whoever supports him.
//
//   const DatabaseFailure kind = classifyDatabaseError(error.code());   // DatabaseFailure::Locked
//   databaseFailureText(kind, DatabaseAction::Read);  // "... a lista não foi alterada. ..."

#include <QString>

namespace erp {

enum class DatabaseFailure {
    Other,             // any other error: the database's text is the message
    ConnectionLost,    // the session's connection went (ORA-03113, ORA-03114, ORA-03135)
    Unreachable,       // no database answers where the connection points (ORA-12541, ORA-12170, ORA-01034)
    NoFreeConnection,  // the server has no free session for a logon (ORA-00018, ORA-00020, ORA-12516, ORA-12519, ORA-12520)
    TimedOut,          // the statement did not end within the statement timeout (ORA-03156)
    Cancelled,         // the user stopped waiting (ORA-01013)
    Locked,            // another session held what the statement needed (ORA-00054, ORA-00060, ORA-30006)
    DiskFull,          // the database could not grow its files (ORA-01653, ORA-01654, ORA-01536)
};

// What the failed statement was part of, for what the message says became of it.
enum class DatabaseAction {
    Write,  // a change, or anything inside a transaction: nothing of it was saved
    Read,   // a query outside a transaction: what the window shows stays as it was
    Logon,  // opening the session: the user is not connected
};

DatabaseFailure classifyDatabaseError(const QString& code);

// What the user reads for a failure of that kind; empty for DatabaseFailure::Other.
QString databaseFailureText(DatabaseFailure failure, DatabaseAction action);

// The message of a database error: the user's text for its kind followed by the database's own
// text in parentheses, or the database's text alone when the kind has no text of its own.
QString databaseErrorMessage(const QString& code, const QString& databaseText, DatabaseAction action);

// What the user reads when a commit held on the server but its wait for the synchronous standby
// was cut (by the user or the timeout): the work is saved there, not yet on the standby.
QString unconfirmedCommitText();

}  // namespace erp
