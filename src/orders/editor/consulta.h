#pragma once
// Consulta: one statement of the order editor, made, run and released in one routine. Every
// parameter is bound by name, as a number or as a text, never written into the statement.

#include "platform/data/param.h"
#include "platform/data/query.h"

#include <QStringList>

namespace orders {

class Consulta {
public:
    Consulta(erp::Connection& conexao, const QStringList& sql) : q_(&conexao) { q_.setSql(sql); }
    // Named like the window's component it stands for, so the statement monitor shows it.
    Consulta(erp::Connection& conexao, const char* nome, const QStringList& sql) : Consulta(conexao, sql)
    {
        q_.setObjectName(QString::fromLatin1(nome));
    }
    Consulta& numero(const char* nome, const erp::Variant& valor) { return parametro(nome, erp::ParamType::Float, valor); }
    Consulta& texto(const char* nome, const QString& valor)
    {
        return parametro(nome, erp::ParamType::String, erp::Variant(valor));
    }
    // A select: whether it returned a row.
    bool existe() { return !abre().isEmpty(); }
    erp::Query& abre()
    {
        q_.open();
        return q_;
    }
    void executa() { q_.execute(); }

private:
    Consulta& parametro(const char* nome, erp::ParamType tipo, const erp::Variant& valor)
    {
        erp::Param& p = q_.paramByName(QString::fromLatin1(nome));
        p.setDataType(tipo);
        p.setValue(valor);
        return *this;
    }

    erp::Query q_;
};

}  // namespace orders
