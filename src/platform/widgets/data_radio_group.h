#pragma once
// DataRadioGroup: a titled group of radio buttons bound to a field: each item has a caption and
// the value it stands for. The item whose value equals the field's text is checked; none when no
// item matches. A click by the user writes the item's value at once. The focus sits on the
// buttons: the group's exit runs when it leaves the last of them for another control.

#include "data_aware.h"
#include "field_binding.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <vector>

class QGridLayout;
class QRadioButton;

namespace erp {

class DataRadioGroup : public QGroupBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DataRadioGroup(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& fieldName) { binding_.bind(source, fieldName); }
    const QString& fieldName() const { return binding_.fieldName(); }
    Field* field() const override { return binding_.field(); }
    void commitToField() override;

    // Items as captions with their values; columns: how many buttons side by side.
    void setItems(const QStringList& captions, const QStringList& values, int columns = 1);
    const QStringList& values() const { return values_; }
    int itemIndex() const;  // -1: none
    void setItemIndex(int index);
    // The checked item's value; empty when none.
    QString value() const;
    QRadioButton* button(int index) const;

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void setHint(const QString& hint);

    // Runs after a click by the user changed the item and its field.
    std::function<void()> onClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showField();
    void clicked(int index);
    int fieldIndex() const;
    bool ownsFocus() const;

    FieldBinding binding_;
    QButtonGroup group_;
    QGridLayout* layout_;
    std::vector<QRadioButton*> buttons_;  // owned by the group box
    QStringList values_;
    bool readOnly_ = false;
    bool entered_ = false;
};

}  // namespace erp
