#pragma once
// DataLookupComboBox: a drop-down list over the rows of a list query. Each row offers its list
// field's text and stands for its key field's value; the bound field holds the key. Picking a row
// writes its key into the field at once. Unbound, keyValue() gives the chosen key. The list
// follows the list query: it is read again whenever the query opens or its rows change.

#include "control_exit.h"
#include "field_binding.h"

#include <QComboBox>
#include <memory>
#include <vector>

namespace erp {

class DataLookupComboBox : public DataAwareWidget<QComboBox> {
    Q_OBJECT
public:
    explicit DataLookupComboBox(QWidget* parent = nullptr);
    ~DataLookupComboBox() override;

    void bind(DataSource* source, const QString& fieldName) { binding_.bind(source, fieldName); }
    const QString& fieldName() const { return binding_.fieldName(); }
    Field* field() const override { return binding_.field(); }
    void commitToField() override;

    // The list: the query behind listSource, its key field and the field whose text is shown.
    void setList(DataSource* listSource, const QString& keyField, const QString& listField);
    const QString& keyField() const { return keyField_; }
    const QString& listField() const { return listField_; }

    // The key of the chosen row; null when none is chosen.
    Variant keyValue() const;
    // Chooses the row with that key; none when no row has it.
    void setKeyValue(const Variant& key);

    // Read-only, the box offers no choice and draws as a read-only edit does: its text on the
    // background the window gave it (the palette's base), without the drop-down button.
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Runs after the user picked a row from the list (its key is in the field by then).
    std::function<void()> onCloseUp;

protected:
    void showField() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showPopup() override;
    void paintEvent(QPaintEvent* event) override;

private:
    class ListLink;

    void readList();
    int indexOfKey(const Variant& key) const;
    void picked(int index);

    FieldBinding binding_;
    std::unique_ptr<ListLink> list_;
    QString keyField_;
    QString listField_;
    std::vector<Variant> keys_;
    Variant wanted_;  // unbound: the key chosen, kept while the list is read again
    bool readOnly_ = false;
    bool filling_ = false;
};

}  // namespace erp
