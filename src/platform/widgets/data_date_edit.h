#pragma once
// DataDateEdit: a date typed through the mask "  /  /    " (day, month, year in the settings'
// date separator). An empty mask is no date (null); a text that is no date raises a conversion
// error when it is written, which keeps the focus in the control. Bound, it writes the date (its
// day, no time) into its field; unbound, date() gives it.

#include "control_exit.h"
#include "field_binding.h"

#include <QLineEdit>
#include <optional>

namespace erp {

class DataDateEdit : public DataAwareWidget<QLineEdit> {
    Q_OBJECT
public:
    explicit DataDateEdit(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& fieldName) { binding_.bind(source, fieldName); }
    const QString& fieldName() const { return binding_.fieldName(); }
    Field* field() const override { return binding_.field(); }
    // Bound: writes the date into the field. Unbound: only checks the text (raises when bad).
    void commitToField() override;

    // The typed date; nullopt when the mask is empty; raises ConversionError when the text is no
    // date.
    std::optional<TDateTime> date() const;
    void setDate(std::optional<TDateTime> date);
    // The text without the mask's blanks: "" when empty, else "dd/mm/yyyy" as typed.
    QString typedText() const;

    KeyDownHandler onKeyDown;

protected:
    void showField() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FieldBinding binding_;
};

}  // namespace erp
