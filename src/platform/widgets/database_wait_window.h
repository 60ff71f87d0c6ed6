#pragma once
// What the user sees while the database keeps him waiting: after a second the wait cursor, then
// the window "Aguardando o banco de dados…" with its "Cancelar" button (the progress service's
// window, so tests script it as any other); cancelling stops the wait, the statement fails as
// cancelled and the action that ran it rolls back, leaving what was typed on the screen. A
// warning of the database after the wait is shown in a warning box.
//
//   installDatabaseWaitWindow();   // once, when the application exists

#include "platform/data/database_wait.h"

namespace erp {

struct DatabaseWaitTiming {
    qint64 cursorAfterMs = 1000;  // the wait cursor from then on
    qint64 windowAfterMs = 2000;  // the window with "Cancelar" from then on
};

class DatabaseWaitWindow final : public DatabaseWaitService {
public:
    explicit DatabaseWaitWindow(DatabaseWaitTiming timing = {}) : timing_(timing) {}
    std::unique_ptr<DatabaseWait> start() override;
    void warn(const QString& text) override;

    static QString title() { return QStringLiteral("Aguardando o banco de dados…"); }

private:
    DatabaseWaitTiming timing_;
};

// Makes the product's window the service in force for the rest of the process.
void installDatabaseWaitWindow();

}  // namespace erp
