/*
 * Loads the module with dlopen and turns its exports into typed function pointers. Four are
 * resolved in the constructor, so a library lacking one never yields an object; the document and
 * error window exports are looked up at each call, so their absence shows only then.
 */
#include "module_library.h"

#include <dlfcn.h>
#include <stdexcept>

namespace erp::host {

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path)
{
    // RTLD_NOW makes unresolved functions fail here instead of in the middle of a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = dlerror();
        throw std::runtime_error("cannot load the module " + path + ": " + (reason ? reason : "?"));
    }
    try {
        dbSyncXE_ = reinterpret_cast<DBSyncXEFn>(symbol("DBSyncXE"));
        setEmpresa_ = reinterpret_cast<SetEmpresaFn>(symbol("SetEmpresa"));
        exFOrdemCompraDireta_ = reinterpret_cast<ExFOrdemCompraDiretaFn>(symbol("Ex_F_OrdemCompraDireta"));
        libExit_ = reinterpret_cast<LibExitFn>(symbol("LibExit"));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        dlclose(handle_);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary()
{
    dlclose(handle_);
}

void ModuleLibrary::GeraOrdemCompraPDF(const char* path, const char* orders, bool markSent) const
{
    const auto fn = reinterpret_cast<GeraOrdemCompraPDFFn>(symbol("GeraOrdemCompraPDF"));
    fn(path, orders, markSent ? 1 : 0);
}

void ModuleLibrary::MostraErro(const char* text) const
{
    reinterpret_cast<MostraErroFn>(symbol("MostraErro"))(text);
}

void* ModuleLibrary::symbol(const char* name) const
{
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address)
        throw std::runtime_error(path_ + " has no export " + name);
    return address;
}

}  // namespace erp::host
