#pragma once
// DataEdit: a one-line edit bound to a field. It shows the field's display text, and while it has
// the focus the field's plain text (numbers without thousands separators), so that what the user
// edits reads back. What the user typed is written into the field when the focus leaves (or a
// post asks for it); an edit the user did not touch writes nothing. A number field takes only
// what can be a number, and a text that still is none is refused naming the field by the caption
// the user sees. Works unbound as well.

#include "control_exit.h"
#include "field_binding.h"

#include <QLineEdit>

namespace erp {

class DataEdit : public DataAwareWidget<QLineEdit> {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& fieldName) { binding_.bind(source, fieldName); }
    DataSource* dataSource() const { return binding_.dataSource(); }
    const QString& fieldName() const { return binding_.fieldName(); }
    Field* field() const override { return binding_.field(); }
    void commitToField() override;

    // Letters typed become capitals (Unicode-aware: "ção" gives "ÇÃO").
    bool upperCase() const { return upperCase_; }
    void setUpperCase(bool on) { upperCase_ = on; }
    // At most this many characters; 0 takes the size of a text field.
    int maximumLength() const { return maxLength_; }
    void setMaximumLength(int length);

    KeyDownHandler onKeyDown;

protected:
    void showField() override;
    void keyPressEvent(QKeyEvent* event) override;
    // Entering a number field by Tab or a click selects its content, so typing replaces it.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A number field's Paste entry pastes as its paste key does (see pasteAsTyped).
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void typed(const QString& text);
    // A number field takes a pasted text as if it were typed key by key: what the keys refuse
    // (thousands separators, blanks, a second comma) is left out, the rest goes in. As a whole
    // the text would be refused for the first character no key could type.
    void pasteAsTyped();
    // The field's limits on typing: its size for a text; for a number, only what can be a number
    // of its kind (digits; a sign and the decimal separator where it has decimals).
    void applyFieldLimits();
    bool numberField() const;

    FieldBinding binding_;
    bool upperCase_ = false;
    int maxLength_ = 0;
    bool selectOnClick_ = false;  // the focus came with a click: that click selects all
};

}  // namespace erp
