/*
 * Creates and destroys the module-wide lookup dialogs; repeating either call does nothing more.
 */
#include "lookup_dialogs.h"

#include <memory>
#include <utility>

namespace erp::lookup {
namespace {

template <class Dialog>
void create(Dialog*& variable, Connection* connection)
{
    if (variable)
        return;
    // If setting the connection throws, the unique_ptr frees the dialog and the variable stays
    // null.
    auto dialog = std::make_unique<Dialog>();
    dialog->query.setConnection(connection);
    variable = dialog.release();  // owned through the module-wide variable until destroyLookupDialogs
}

template <class Dialog>
void destroy(Dialog*& variable)
{
    // A null variable is fine: nothing is deleted.
    std::unique_ptr<Dialog> dialog(std::exchange(variable, nullptr));
}

}  // namespace

void createLookupDialogs(Connection* connection)
{
    create(F_PesquisaGlobal7, connection);
    create(F_PesquisaGlobalXE, connection);
}

void destroyLookupDialogs()
{
    destroy(F_PesquisaGlobalXE);
    destroy(F_PesquisaGlobal7);
}

}  // namespace erp::lookup
