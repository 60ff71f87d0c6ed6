/*
 * Sets the object name and passes Open's arguments on to the inherited openLookup unchanged,
 * except Style, which becomes true for pgWordSearch and false otherwise.
 */
#include "pesquisa_global_xe.h"

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(QWidget* AOwner) : PesquisaGlobal(AOwner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobalXE"));
}

erp::Variant TF_PesquisaGlobalXE::Open(const QString& SQL, int ResultField, int DefaultField,
                                       int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    return openLookup(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch, OrderField);
}
