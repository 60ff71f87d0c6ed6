/*
 * Fills a combo box from the rows of a list query and ties the chosen row to a field or, unbound,
 * to a remembered key. readList() builds the items and keys_ side by side, so a combo index is
 * also the index of its key, and indexOfKey() turns a key back into a row. The user's picks come
 * in through picked(), which writes to a bound field at once. After a new read the choice is
 * restored from the field or from wanted_.
 */
#include "data_lookup_combo_box.h"

#include "event_guard.h"
#include "platform/data/field.h"
#include "platform/data/query.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace erp {

// Reads the list again whenever the list query opens, closes or changes its rows.
class DataLookupComboBox::ListLink final : public DataLink {
public:
    explicit ListLink(DataLookupComboBox& box) : box_(box) {}

protected:
    void activeChanged(bool) override { box_.readList(); }
    void dataSetChanged() override { box_.readList(); }

private:
    DataLookupComboBox& box_;
};

DataLookupComboBox::DataLookupComboBox(QWidget* parent)
    : DataAwareWidget<QComboBox>(parent),
      binding_([this] { showField(); }, [this] { commitToField(); }),
      list_(std::make_unique<ListLink>(*this))
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, &DataLookupComboBox::picked);
}

DataLookupComboBox::~DataLookupComboBox() = default;

void DataLookupComboBox::setList(DataSource* listSource, const QString& keyField, const QString& listField)
{
    keyField_ = keyField;
    listField_ = listField;
    // Both names are set first, so that a read the link sets off here already uses them.
    list_->setDataSource(listSource);
    readList();
}

void DataLookupComboBox::readList()
{
    // picked() ignores what arrives while the list is half built.
    filling_ = true;
    clear();
    keys_.clear();
    Query* q = list_->dataSet();
    if (q && q->active()) {
        const Field* key = q->findField(keyField_);
        const Field* shown = q->findField(listField_);
        if (key && shown) {
            const int n = q->recordCount();
            keys_.reserve(static_cast<std::size_t>(n));
            for (int row = 0; row < n; ++row) {
                keys_.push_back(q->rowValue(row, key->index()));
                addItem(shown->formatValue(q->rowValue(row, shown->index())));
            }
        }
    }
    filling_ = false;
    // QComboBox makes the first item added to an empty box current, so the choice must be set
    // again or row 0 would look chosen.
    if (binding_.dataSource())
        showField();
    else
        setCurrentIndex(indexOfKey(wanted_));
}

int DataLookupComboBox::indexOfKey(const Variant& key) const
{
    // A null or empty key chooses no row, even if a list row has such a key; of duplicate keys the
    // first row wins.
    if (key.isNullOrEmpty())
        return -1;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Keys compare by value; a text key and a number key by their text ("1" and 1).
        if (keys_[i] == key || keys_[i].toString() == key.toString())
            return static_cast<int>(i);
    }
    return -1;
}

Variant DataLookupComboBox::keyValue() const
{
    const int i = currentIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[i] : Variant();
}

void DataLookupComboBox::setKeyValue(const Variant& key)
{
    // Kept even when no row has the key yet: a later readList() looks for it again.
    wanted_ = key;
    setCurrentIndex(indexOfKey(key));
}

void DataLookupComboBox::showField()
{
    const Field* f = field();
    if (f)
        setCurrentIndex(indexOfKey(f->value()));
    else if (binding_.dataSource())
        setCurrentIndex(-1);
}

void DataLookupComboBox::picked(int index)
{
    if (filling_)
        return;
    // Puts back the stored choice, since the combo has already moved to the picked row when this
    // runs.
    if (readOnly_) {
        if (binding_.dataSource())
            showField();
        else
            setCurrentIndex(indexOfKey(wanted_));
        return;
    }
    if (!binding_.dataSource() && index >= 0 && index < static_cast<int>(keys_.size()))
        wanted_ = keys_[index];
    if (binding_.dataSource() && index >= 0 && index < static_cast<int>(keys_.size())) {
        const Field* f = field();
        const bool same = f && indexOfKey(f->value()) == index;
        // Picking the row the field already holds writes nothing but still runs onCloseUp. A
        // failed or aborted write puts the field's row back and skips it.
        if (!same && !guarded([&] { binding_.write(keys_[index]); })) {
            showField();
            return;
        }
    }
    if (onCloseUp)
        guarded(onCloseUp);
}

void DataLookupComboBox::commitToField()
{
    const Field* f = field();
    const int i = currentIndex();
    // With keys 3, 5, 8 and a field holding 5, row 1 is current and indexOfKey() gives 1, so
    // nothing is written.
    if (readOnly_ || !f || i < 0 || i >= static_cast<int>(keys_.size()) || indexOfKey(f->value()) == i)
        return;
    binding_.write(keys_[i]);
}

void DataLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (readOnly_ && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->accept();  // arrows and letters would change the row
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DataLookupComboBox::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    update();
}

void DataLookupComboBox::paintEvent(QPaintEvent* event)
{
    if (!readOnly_) {
        QComboBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // A frame 2 wide gives a margin of 4, which leaves 92 of a 100 wide box for the text.
    const int margem = panel.lineWidth + 2;
    const QRect area = rect().adjusted(margem, 0, -margem, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, area.width()));
}

void DataLookupComboBox::showPopup()
{
    if (!readOnly_)
        QComboBox::showPopup();
}

}  // namespace erp
