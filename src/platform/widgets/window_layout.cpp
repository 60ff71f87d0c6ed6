#include "window_layout.h"

#include "data_grid.h"
#include "layout_store.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <utility>

namespace erp {

namespace {

const QString kPos = QStringLiteral("pos");
const QString kSize = QStringLiteral("size");
const QString kMaximized = QStringLiteral("maximized");
// How much wider and taller the frame (title bar, borders) made the window: known only once
// it is shown, and needed before, to keep all of it on the screen.
const QString kFrame = QStringLiteral("frame");

// The screens' available areas, the primary first.
QList<QRect> availableScreens()
{
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas << screen->availableGeometry();
    }
    return areas;
}

}  // namespace

WindowLayout::WindowLayout(QWidget& window) : window_(window) {}

WindowLayout::~WindowLayout() = default;

bool WindowLayout::resizable() const
{
    return window_.minimumSize() != window_.maximumSize();
}

void WindowLayout::restore()
{
    if (std::exchange(restored_, true))
        return;
    user_ = layoutUser();
    name_ = window_.objectName().isEmpty() ? QString::fromLatin1(window_.metaObject()->className())
                                           : window_.objectName();
    const LayoutStore store(user_, name_);
    for (DataGrid* grid : window_.findChildren<DataGrid*>()) {
        // A window kept inside this one (an owner's editor) has a layout of its own.
        if (grid->window() != &window_ || grid->objectName().isEmpty())
            continue;
        auto* layout = new GridLayout(*grid, user_, name_);  // owned by the grid
        grids_.emplace_back(layout);
        layout->restore(store);
    }
    restoreGeometry(store);
}

void WindowLayout::restoreGeometry(const LayoutStore& store)
{
    const QVariant pos = store.value(kPos);
    if (!pos.isValid())
        return;
    QSize size = resizable() ? store.value(kSize).toSize() : QSize();
    if (!size.isValid())
        size = window_.size();
    const QSize frame = store.value(kFrame).toSize().expandedTo(QSize(0, 0));
    const QRect placed = placeOnScreens(QRect(pos.toPoint(), size + frame), availableScreens());
    if (resizable())
        window_.resize(placed.size() - frame);
    window_.move(placed.topLeft());  // the frame's corner
    if (resizable() && store.value(kMaximized).toBool())
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

void WindowLayout::save() const
{
    if (!restored_)
        return;
    LayoutStore store(user_, name_);
    if (!store.active())
        return;
    for (const QPointer<GridLayout>& grid : grids_) {
        if (grid)
            grid->save(store);
    }
    if (resizable())
        store.setValue(kMaximized, window_.isMaximized());
    // A maximised or minimised window keeps the place and size it comes back to.
    if (window_.isMaximized() || window_.isMinimized())
        return;
    store.setValue(kPos, window_.pos());
    if (resizable())
        store.setValue(kSize, window_.size());
    store.setValue(kFrame, window_.frameGeometry().size() - window_.size());
}

}  // namespace erp
