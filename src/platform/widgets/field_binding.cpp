/*
 * Turns data source notifications into calls to the control's handlers, and carries the control's
 * value back into the query's field. showAnew drops typed text before refreshing, while show
 * refreshes alone. Both do nothing while writing_ is set, so a write refreshes the control once,
 * at its end.
 */
#include "field_binding.h"

#include "platform/data/query.h"

namespace erp {

FieldBinding::FieldBinding(Handler refresh, Handler updateData, Handler discardTyped)
    : refresh_(std::move(refresh)), updateData_(std::move(updateData)), discardTyped_(std::move(discardTyped))
{
}

void FieldBinding::setFieldName(const QString& name)
{
    fieldName_ = name;
    showAnew();
}

void FieldBinding::bind(DataSource* source, const QString& fieldName)
{
    fieldName_ = fieldName;
    setDataSource(source);
    showAnew();
}

Field* FieldBinding::field() const
{
    Query* query = dataSet();
    if (!query || !active() || fieldName_.isEmpty())
        return nullptr;
    return query->findField(fieldName_);
}

void FieldBinding::write(const Variant& value)
{
    Query* query = dataSet();
    if (!query)
        throw Error(QStringLiteral("Field '%1': no data source").arg(fieldName_));
    // Looked up before edit(), so that a missing field raises while the query is still in its old
    // state.
    Field& target = query->fieldByName(fieldName_);
    writing_ = true;
    try {
        if (!isEditing(query->state()))
            query->edit();
        target.setValue(value);
    } catch (...) {
        // Left set, the flag would silence every later refresh of the control.
        writing_ = false;
        throw;
    }
    writing_ = false;
    show();
}

void FieldBinding::recordChanged(Field* changed)
{
    // A null field counts as a change of the whole record, this field included.
    if (!changed || changed->name().compare(fieldName_, Qt::CaseInsensitive) == 0)
        showAnew();
}

void FieldBinding::updateData()
{
    if (updateData_ && !writing_)
        updateData_();
}

void FieldBinding::show()
{
    if (refresh_ && !writing_)
        refresh_();
}

void FieldBinding::showAnew()
{
    if (writing_)
        return;
    if (discardTyped_)
        discardTyped_();
    show();
}

}  // namespace erp
