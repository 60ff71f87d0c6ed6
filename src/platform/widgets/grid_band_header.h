#pragma once
// The column titles of a DataGrid with bands: a caption row over groups of neighbouring columns
// (GridColumn::band), so that two "Usuário"/"Data" pairs can be told apart by the band above
// them. A column without a band takes both rows for its own title. Without any band the header
// is the plain one.

#include <QHeaderView>

namespace erp {

class DataGrid;

class GridBandHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridBandHeader(DataGrid& grid);

    bool hasBands() const;
    // The band row's rectangle of the band that holds the column at logicalIndex (in viewport
    // coordinates); empty when the column has no band.
    QRect bandRect(int logicalIndex) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QString bandOf(int logicalIndex) const;
    int bandRowHeight() const;

    DataGrid& grid_;
};

}  // namespace erp
