#pragma once
// DataCheckBox: a check box bound to a field through two values: ticked when the field's text
// equals the checked value (letter case ignored), unticked otherwise. A click by the user puts
// the query into edit and writes the matching value at once; a refused write (a validate handler
// that raises) puts the box back.

#include "control_exit.h"
#include "field_binding.h"

#include <QCheckBox>

namespace erp {

class DataCheckBox : public DataAwareWidget<QCheckBox> {
    Q_OBJECT
public:
    explicit DataCheckBox(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& fieldName) { binding_.bind(source, fieldName); }
    const QString& fieldName() const { return binding_.fieldName(); }
    Field* field() const override { return binding_.field(); }
    void commitToField() override;

    const QString& valueChecked() const { return checked_; }
    const QString& valueUnchecked() const { return unchecked_; }
    void setValues(const QString& checked, const QString& unchecked);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Runs after a click by the user changed the box and its field.
    std::function<void()> onClick;

protected:
    void showField() override;
    void nextCheckState() override;

private:
    bool fieldChecked() const;

    FieldBinding binding_;
    QString checked_ = QStringLiteral("1");
    QString unchecked_ = QStringLiteral("0");
    bool readOnly_ = false;
};

}  // namespace erp
