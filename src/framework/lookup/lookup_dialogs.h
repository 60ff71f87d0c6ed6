#pragma once
// Creation and destruction of the two module-wide lookup dialogs, for the library's start-up and
// LibExit. Both need a QApplication.

#include "pesquisa_global_7.h"
#include "pesquisa_global_xe.h"

namespace erp {
class Connection;
}

namespace erp::lookup {

// Creates F_PesquisaGlobal7, then F_PesquisaGlobalXE (each only when it does not exist yet), both
// hidden, their queries on connection (which may be null and assigned later).
void createLookupDialogs(Connection* connection);

// Destroys F_PesquisaGlobalXE, then F_PesquisaGlobal7; each variable is cleared before its
// dialog goes, so nothing reaches a half-destroyed dialog.
void destroyLookupDialogs();

}  // namespace erp::lookup
