// RegistroAlterado: whether the current record of a query holds unsaved changes, asked by the
// editors before they close.
#include "helpers.h"

#include "platform/data/query.h"

bool RegistroAlterado(const erp::Query* q)
{
    if (!q || !q->active())
        return false;
    const erp::DataSetState state = q->state();
    if (q->isEmpty() && state != erp::DataSetState::Insert)
        return false;

    for (int i = 0; i < q->fieldCount(); ++i) {
        const erp::Field& field = q->field(i);
        if (field.isLargeObject()) {
            if (field.modifiedInEdit())
                return true;
        } else if (state == erp::DataSetState::Edit) {
            if (field.value().toString() != field.oldValue().toString())
                return true;
        } else if (state == erp::DataSetState::Insert) {
            // Defaults filled on insert count as changes.
            if (!field.isNull())
                return true;
        }
    }
    return false;
}
