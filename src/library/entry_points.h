#pragma once
// The bodies of the exports, callable in-process (the shared library's C exports forward
// to them). Errors travel as exceptions, back to the host.

namespace erp::module {

// Connects the session with the host's connection block (NUL-terminated, system code page).
void DBSyncXE(const char* block);

// Makes codigo the current company of the database session.
void SetEmpresa(double codigo);

// Creates a main window and shows it: modally after the clock check, or without waiting.
void Ex_F_OrdemCompraDireta(bool modal);

// The demo host's command-line document: writes the purchase order document of orders
// ("YEAR/NUMBER" separated by ';', UTF-8) to path (system code page), without any window;
// marks them as sent only with markSent. Raises when an order is unknown or has no approved
// item, and then writes nothing.
void GeraOrdemCompraPDF(const char* path, const char* orders, bool markSent);

// The demo host's error window: shows text (UTF-8) in the module's error box, as the ERP shows
// an export's failure in a window of its own.
void MostraErro(const char* text);

}  // namespace erp::module
