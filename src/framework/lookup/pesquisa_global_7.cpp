/*
 * Open hands its arguments to the shared openLookup and translates only Style, its own
 * enumeration, into a flag: pgWordSearch gives true, pgSingle gives false.
 */
#include "pesquisa_global_7.h"

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* AOwner) : PesquisaGlobal(AOwner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
}

erp::Variant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    return openLookup(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch, OrderField);
}
