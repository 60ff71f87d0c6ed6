#pragma once
// Transaction: a unit of work on a connection. It starts a transaction when none is open and
// otherwise joins the open one: a connection has a single transaction, so commit and rollback
// act on it whoever started it. Unless commit() ran, the destructor rolls back.

#include "connection.h"

namespace erp {

class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection)
    {
        if (!connection_.inTransaction())
            connection_.startTransaction();
    }
    ~Transaction()
    {
        if (done_ || !connection_.inTransaction())
            return;
        try {
            connection_.rollback();
        } catch (const Error&) {
            // Unwinding already: the error that got us here is the one to report.
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        connection_.commit();
        done_ = true;
    }
    void rollback()
    {
        done_ = true;
        connection_.rollback();
    }

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace erp
