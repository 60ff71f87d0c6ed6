#include "session_handover.h"

#include "framework/lookup/pesquisa_global_xe.h"
#include "module/global_library.h"
#include "module/module_variable.h"
#include "platform/widgets/layout_store.h"

namespace orders {

void assumeSessao(const QString& serverName, const QString& userName, const QString& password,
                  const QString& defaultCompany)
{
    if (Global_Library)
        return;
    // A session made here is never open yet, so it always connects.
    Global_Library = new TGlobal_Library();
    erp::Connection& connection = Global_Library->DBXConnection;
    try {
        Global_Library->connect({serverName, userName, password, defaultCompany});
    } catch (...) {
        // A session that could not connect would fail every later query with "not open".
        erp::module::destroy(Global_Library);
        throw;
    }
    erp::setLayoutUser(userName);
    if (F_PesquisaGlobalXE && !F_PesquisaGlobalXE->query.connection())
        F_PesquisaGlobalXE->query.setConnection(&connection);
}

void liberaSessao()
{
    if (!Global_Library)
        return;
    Global_Library->DBXConnection.close();
    erp::module::destroy(Global_Library);
    erp::setLayoutUser(QString());
}

}  // namespace orders
