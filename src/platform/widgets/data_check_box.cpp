/*
 * Translates between a tick and two field values. A click arrives in nextCheckState, which writes
 * the field before it changes the box, so a refused write leaves both alike; showField goes the
 * other way and sets the box from the field.
 */
#include "data_check_box.h"

#include "event_guard.h"
#include "platform/data/field.h"

namespace erp {

DataCheckBox::DataCheckBox(QWidget* parent)
    : DataAwareWidget<QCheckBox>(parent),
      binding_([this] { showField(); }, [this] { commitToField(); })
{
}

void DataCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    checked_ = checked;
    unchecked_ = unchecked;
    showField();
}

bool DataCheckBox::fieldChecked() const
{
    // Without a field the box counts as unticked, as it does for a text that matches neither
    // value.
    const Field* f = field();
    return f && f->asString().compare(checked_, Qt::CaseInsensitive) == 0;
}

void DataCheckBox::showField()
{
    setChecked(fieldChecked());
}

// Qt calls this for a click but not for setChecked, so showField can set the box without writing.
void DataCheckBox::nextCheckState()
{
    if (readOnly_)
        return;
    const bool wanted = !isChecked();
    if (binding_.dataSource()) {
        const bool written = guarded([&] { binding_.write(wanted ? checked_ : unchecked_); });
        if (!written) {
            showField();
            return;
        }
    }
    setChecked(wanted);
    if (onClick)
        guarded(onClick);
}

void DataCheckBox::commitToField()
{
    // Clicks write at once; this catches a box changed by code while bound.
    if (readOnly_ || !field() || isChecked() == fieldChecked())
        return;
    binding_.write(isChecked() ? checked_ : unchecked_);
}

}  // namespace erp
