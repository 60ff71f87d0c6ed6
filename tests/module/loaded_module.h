/*
 * Opens the library and turns its exports into typed function pointers that tests call like
 * methods. A failed load is only recorded as a test failure, so callers check loaded() before the
 * first call, and they call LibExit themselves before the object goes, as the destructor just
 * unloads.
 */
#pragma once
// The built module library loaded with dlopen, its four exports looked up by name, as a host
// does. Unloaded when the object goes.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace erp::test {

class LoadedModule {
public:
    // RTLD_NOW makes an unresolved function fail the load here instead of at a later call.
    LoadedModule() : handle_(dlopen(ERP_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_) {
            ADD_FAILURE() << "dlopen: " << dlerror();
            return;
        }
        // dlsym knows no types, so each cast must be kept in step with the export's signature by
        // hand.
        DBSyncXE = reinterpret_cast<void (*)(void*, void*, const char*)>(symbol("DBSyncXE"));
        SetEmpresa = reinterpret_cast<void (*)(double)>(symbol("SetEmpresa"));
        Ex_F_OrdemCompraDireta = reinterpret_cast<void (*)(void*, unsigned char)>(symbol("Ex_F_OrdemCompraDireta"));
        LibExit = reinterpret_cast<void (*)()>(symbol("LibExit"));
    }
    ~LoadedModule()
    {
        if (handle_)
            dlclose(handle_);
    }
    // A copy would close the same handle twice.
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return handle_ && DBSyncXE && SetEmpresa && Ex_F_OrdemCompraDireta && LibExit; }
    void* symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

    void (*DBSyncXE)(void*, void*, const char*) = nullptr;
    void (*SetEmpresa)(double) = nullptr;
    void (*Ex_F_OrdemCompraDireta)(void*, unsigned char) = nullptr;
    void (*LibExit)() = nullptr;

private:
    void* handle_;
};

}  // namespace erp::test
