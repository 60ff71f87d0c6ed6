#pragma once
// TF_PesquisaGlobal7: the same lookup dialog under its older class name, with its own copy of
// the style enumeration. The library creates and destroys its instance F_PesquisaGlobal7 with the
// module; no window of the module opens it.

#include "pesquisa_global.h"

class TF_PesquisaGlobal7 final : public erp::lookup::PesquisaGlobal {
    Q_OBJECT
public:
    enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

    explicit TF_PesquisaGlobal7(QWidget* AOwner = nullptr);

    // As TF_PesquisaGlobalXE::Open.
    erp::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                      pgStyle Style, const QString& OrderField);
};

// The module-wide instance; null before the library's load and after LibExit.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;
