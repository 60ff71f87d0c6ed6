#pragma once
// DataLabel: read-only text that shows a field's display text and follows the row. Framed, it
// looks like the read-only edits beside it: its inside is the button face, whatever it stands on.

#include "data_aware.h"
#include "field_binding.h"

#include <QLabel>

namespace erp {

class DataLabel : public QLabel, public DataAwareControl {
    Q_OBJECT
public:
    explicit DataLabel(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& fieldName) { binding_.bind(source, fieldName); }
    const QString& fieldName() const { return binding_.fieldName(); }
    Field* field() const override { return binding_.field(); }
    void commitToField() override {}  // nothing to write: the user cannot change it

    void setHint(const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showField();

    FieldBinding binding_;
};

}  // namespace erp
