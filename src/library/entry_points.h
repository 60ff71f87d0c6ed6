#pragma once
// The bodies of the four exports, callable in-process (the shared library's C exports forward
// to them). Errors travel as exceptions, back to the host.

namespace erp::module {

// Connects the session with the host's connection block (NUL-terminated, system code page).
void DBSyncXE(const char* block);

// Makes codigo the current company of the database session.
void SetEmpresa(double codigo);

// Creates a main window and shows it: modally after the clock check, or without waiting.
void Ex_F_OrdemCompraDireta(bool modal);

}  // namespace erp::module
