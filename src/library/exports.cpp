// The exports of the module's shared library: the four of the host's contract, with C linkage
// and the names, argument positions and types that contract fixes, and one the demo host uses
// for its command-line document. The leading arguments marked ignored are the host's own
// objects; the module does not read them. Errors leave as C++ exceptions to the host, as the
// contract asks; nothing here swallows them.

#include "entry_points.h"
#include "module_lifecycle.h"

#define ERP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Load-time set-up, when the host loads the library.
struct LibraryLoad {
    LibraryLoad() { erp::module::libraryLoad(); }
} const libraryLoad;

}  // namespace

// Ordinal 6. The third argument is the NUL-terminated connection parameter block.
ERP_EXPORT void DBSyncXE(void* /*ignored*/, void* /*ignored*/, const char* block)
{
    erp::module::DBSyncXE(block);
}

// Ordinal 5.
ERP_EXPORT void SetEmpresa(double codigo)
{
    erp::module::SetEmpresa(codigo);
}

// Ordinal 4. The modal flag is an 8-bit boolean: any nonzero byte means modal.
ERP_EXPORT void Ex_F_OrdemCompraDireta(void* /*ignored*/, unsigned char modal)
{
    erp::module::Ex_F_OrdemCompraDireta(modal != 0);
}

// Ordinal 7.
ERP_EXPORT void LibExit()
{
    erp::module::libExit();
}

// Not part of the ERP's contract: the demo host's window for a failed export (a logon refused).
ERP_EXPORT void MostraErro(const char* text)
{
    erp::module::MostraErro(text);
}

// Not part of the ERP's contract: the demo host's --pdf. orders: "YEAR/NUMBER" separated by ';'.
ERP_EXPORT void GeraOrdemCompraPDF(const char* path, const char* orders, unsigned char markSent)
{
    erp::module::GeraOrdemCompraPDF(path, orders, markSent != 0);
}
