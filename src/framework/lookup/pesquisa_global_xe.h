#pragma once
// TF_PesquisaGlobalXE: the lookup dialog every window of the module opens, through the one
// module-wide instance F_PesquisaGlobalXE (created at the library's load, destroyed by LibExit).
//
//   const erp::Variant code = F_PesquisaGlobalXE->Open(sql, 1, 2, 1,
//                                                      TF_PesquisaGlobalXE::pgWordSearch, "");
//   if (!code.isNull()) ...

#include "pesquisa_global.h"

class TF_PesquisaGlobalXE final : public erp::lookup::PesquisaGlobal {
    Q_OBJECT
public:
    enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

    explicit TF_PesquisaGlobalXE(QWidget* AOwner = nullptr);

    // Lists the rows of SQL and returns column ResultField (from 1) of the row the user confirmed,
    // or null when the user cancelled. DefaultField and DefaultOperator (from 1) preselect the
    // search column and operator; pgWordSearch shows the search panel; OrderField, when not
    // empty, is a column alias to order by. The search field keeps the last call's text, selected
    // whole so that typing replaces it. An error of SQL is raised before anything is shown.
    erp::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                      pgStyle Style, const QString& OrderField);
};

// The module-wide instance; null before the library's load and after LibExit.
extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;
