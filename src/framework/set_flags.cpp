// SetFlagField and SetFlagKey: how the rows of an edited query are written back.
#include "global_form.h"

#include "platform/data/query.h"

// Replaces the flags of each named field outright and lifts its required mark, so calling this
// after SetFlagKey on a key field discards the three flags set there.
void TCF_Global_FormXE::SetFlagField(erp::Query& DataSet, const QStringList& Field, erp::FieldFlags Flags)
{
    for (const QString& name : Field) {
        erp::Field& field = DataSet.fieldByName(name);
        field.setFlags(Flags);
        field.setRequired(false);
    }
}

void TCF_Global_FormXE::SetFlagKey(erp::Query& DataSet, const QStringList& Keys)
{
    // Each field is visited: keys get all three flags, the others lose just InWhere, so InUpdate |
    // InWhere becomes InUpdate.
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        erp::Field& field = DataSet.field(i);
        if (Keys.contains(field.name(), Qt::CaseSensitive))
            field.setFlags(erp::FieldFlag::InUpdate | erp::FieldFlag::InWhere | erp::FieldFlag::InKey);
        else
            field.setFlags(field.flags() & ~erp::FieldFlags(erp::FieldFlag::InWhere));
    }
}
