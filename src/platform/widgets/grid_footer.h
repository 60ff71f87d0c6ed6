#pragma once
// The footer line of a DataGrid: under each summed column, its formatted sum, right-aligned and
// kept under its column as columns are resized or scrolled.

#include <QWidget>

namespace erp {

class DataGrid;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid& grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid& grid_;
};

}  // namespace erp
