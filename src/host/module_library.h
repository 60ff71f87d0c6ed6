#pragma once
// The module's shared library, loaded with dlopen, and its exports. The library is
// unloaded when this object goes.

#include <string>

namespace erp::host {

class ModuleLibrary {
public:
    // Raises std::runtime_error naming the library and the loader's reason.
    explicit ModuleLibrary(const std::string& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void DBSyncXE(const char* block) const { dbSyncXE_(nullptr, nullptr, block); }
    void SetEmpresa(double company) const { setEmpresa_(company); }
    void Ex_F_OrdemCompraDireta(bool modal) const { exFOrdemCompraDireta_(nullptr, modal ? 1 : 0); }
    void LibExit() const { libExit_(); }
    // The demo host's document export; raises std::runtime_error when the library lacks it.
    void GeraOrdemCompraPDF(const char* path, const char* orders, bool markSent) const;
    // The module's error window with text (UTF-8); raises std::runtime_error when the library
    // lacks it.
    void MostraErro(const char* text) const;

private:
    using DBSyncXEFn = void (*)(void*, void*, const char*);
    using SetEmpresaFn = void (*)(double);
    using ExFOrdemCompraDiretaFn = void (*)(void*, unsigned char);
    using LibExitFn = void (*)();
    using GeraOrdemCompraPDFFn = void (*)(const char*, const char*, unsigned char);
    using MostraErroFn = void (*)(const char*);

    void* symbol(const char* name) const;

    std::string path_;
    void* handle_ = nullptr;
    DBSyncXEFn dbSyncXE_ = nullptr;
    SetEmpresaFn setEmpresa_ = nullptr;
    ExFOrdemCompraDiretaFn exFOrdemCompraDireta_ = nullptr;
    LibExitFn libExit_ = nullptr;
};

}  // namespace erp::host
