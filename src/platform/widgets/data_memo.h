#pragma once
// DataMemo: a multi-line text bound to a field. Enter inserts a line break (the window's Enter
// navigation leaves it alone). The field keeps the lines joined by CR LF, as the ERP's desktop
// programs store them; the memo shows them as lines. An optional maximum length counts the
// characters of the text as shown; without one, a text field's size limits the text as the
// field stores it, so that what the user types always fits the column. What a paste or a drop
// brings beyond the limit is left out with a warning that says where the text was cut.

#include "control_exit.h"
#include "field_binding.h"

#include <QPlainTextEdit>
#include <optional>

namespace erp {

class DataMemo : public DataAwareWidget<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DataMemo(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& fieldName) { binding_.bind(source, fieldName); }
    const QString& fieldName() const { return binding_.fieldName(); }
    Field* field() const override { return binding_.field(); }
    void commitToField() override;

    // The text as the field stores it: lines joined by CR LF.
    QString text() const;
    void setText(const QString& text);

    int maximumLength() const { return maxLength_; }
    void setMaximumLength(int length);  // 0: the field's size, if any

    KeyDownHandler onKeyDown;

protected:
    void showField() override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Where a paste was cut: the position (as shown) of the first character left out, how many
    // were, and the limit that cut them.
    struct Corte {
        int position = 0;
        int removed = 0;
        int limit = 0;
    };

    void enforceMaxLength();
    void warnCut(const Corte& corte);

    FieldBinding binding_;
    int maxLength_ = 0;
    bool trimming_ = false;
    bool pasting_ = false;
    std::optional<Corte> cut_;
};

}  // namespace erp
