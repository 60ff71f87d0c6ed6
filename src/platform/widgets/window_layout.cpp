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

// The window's own area (without the frame) and the frame around it, as Qt's geometry and
// frameGeometry give them: a window is placed by its own area (setGeometry), which every
// platform takes alike, whereas move() of a window is taken as the frame's corner by some and as
// the area's by others (an X11 window manager), which moved the window by its title bar at every
// opening.
const QString kGeometry = QStringLiteral("geometry");
const QString kFrameGeometry = QStringLiteral("frameGeometry");
const QString kMaximized = QStringLiteral("maximized");
// Written before, by the frame's corner: still read, never written.
const QString kPos = QStringLiteral("pos");
const QString kSize = QStringLiteral("size");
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
    const QRect area = store.value(kGeometry).toRect();
    if (area.isValid())
        placeArea(store, area);
    else if (store.value(kPos).isValid())
        restoreFramePosition(store);
    else
        return;
    if (resizable() && store.value(kMaximized).toBool())
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

void WindowLayout::placeArea(const LayoutStore& store, const QRect& area)
{
    // The frame's width on each side, as it was: the whole window, frame and all, must fit.
    const QRect frame = store.value(kFrameGeometry).toRect();
    const QMargins margins = frame.contains(area) ? QMargins(area.left() - frame.left(), area.top() - frame.top(),
                                                             frame.right() - area.right(), frame.bottom() - area.bottom())
                                                  : QMargins();
    const QSize size = resizable() ? area.size() : window_.size();
    const QRect placed = placeOnScreens(QRect(area.topLeft(), size).marginsAdded(margins), availableScreens());
    window_.setGeometry(placed.marginsRemoved(margins));
}

void WindowLayout::restoreFramePosition(const LayoutStore& store)
{
    const QVariant pos = store.value(kPos);
    QSize size = resizable() ? store.value(kSize).toSize() : QSize();
    if (!size.isValid())
        size = window_.size();
    const QSize frame = store.value(kFrame).toSize().expandedTo(QSize(0, 0));
    const QRect placed = placeOnScreens(QRect(pos.toPoint(), size + frame), availableScreens());
    if (resizable())
        window_.resize(placed.size() - frame);
    window_.move(placed.topLeft());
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
    store.setValue(kGeometry, window_.geometry());
    store.setValue(kFrameGeometry, window_.frameGeometry());
    for (const QString& earlier : {kPos, kSize, kFrame})
        store.remove(earlier);
}

}  // namespace erp
