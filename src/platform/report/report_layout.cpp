#include "report_layout.h"

namespace erp::report {

ReportLayout::ReportLayout(PageSetup setup) : setup_(setup) {}

void ReportLayout::setPageHeader(double heightMm, PageBand band)
{
    headerHeight_ = heightMm;
    pageHeader_ = std::move(band);
}

void ReportLayout::setPageFooter(double heightMm, PageBand band)
{
    footerHeight_ = heightMm;
    pageFooter_ = std::move(band);
}

double ReportLayout::bodyTop() const
{
    return setup_.contentMm().top() + headerHeight_;
}

double ReportLayout::bodyBottom() const
{
    return setup_.contentMm().bottom() - footerHeight_;
}

double ReportLayout::remainingMm() const
{
    return pages_.empty() ? bodyBottom() - bodyTop() : bodyBottom() - y_;
}

void ReportLayout::openPage()
{
    pages_.emplace_back();
    y_ = bodyTop();
    if (groupHeader_ && repeatHeader_)
        place(*groupHeader_);
}

void ReportLayout::newPage()
{
    openPage();
}

void ReportLayout::ensureRoom(double heightMm)
{
    if (pages_.empty()) {
        openPage();
        return;
    }
    // A band higher than an empty page stays where it is rather than leave pages blank.
    const bool pageHasOnlyHeader = y_ <= bodyTop() + (groupHeader_ && repeatHeader_ ? groupHeader_->height() : 0) + 1e-9;
    if (y_ + heightMm > bodyBottom() + 1e-9 && !pageHasOnlyHeader)
        openPage();
}

void ReportLayout::place(const Band& band)
{
    Page& page = pages_.back();
    const QPointF offset(setup_.contentMm().left(), y_);
    Band placed(band.width());
    placed.append(band, offset.x(), offset.y());
    page.items.insert(page.items.end(), placed.items().begin(), placed.items().end());
    y_ += band.height();
}

void ReportLayout::beginGroup(const Band& header, GroupOptions options)
{
    groupHeader_.reset();
    if (options.newPage || pages_.empty()) {
        openPage();
    } else {
        ensureRoom(header.height());
    }
    place(header);
    groupHeader_ = header;
    repeatHeader_ = options.repeatHeader;
}

void ReportLayout::add(const Band& band)
{
    ensureRoom(band.height());
    place(band);
}

void ReportLayout::addTogether(const std::vector<Band>& bands)
{
    double total = 0;
    for (const Band& band : bands)
        total += band.height();
    const double onEmptyPage = bodyBottom() - bodyTop() - (groupHeader_ && repeatHeader_ ? groupHeader_->height() : 0);
    if (total <= onEmptyPage) {
        ensureRoom(total);
        for (const Band& band : bands)
            place(band);
        return;
    }
    for (const Band& band : bands)
        add(band);
}

void ReportLayout::endGroup(const std::optional<Band>& footer)
{
    if (footer)
        add(*footer);
    groupHeader_.reset();
}

Document ReportLayout::finish()
{
    Document document;
    document.setup = setup_;
    document.pages = std::move(pages_);
    pages_.clear();
    groupHeader_.reset();
    const int count = static_cast<int>(document.pages.size());
    const QRectF content = setup_.contentMm();
    for (int i = 0; i < count; ++i) {
        Page& page = document.pages[static_cast<std::size_t>(i)];
        auto addBand = [&](const Band& band, double top) {
            Band placed(band.width());
            placed.append(band, content.left(), top);
            page.items.insert(page.items.end(), placed.items().begin(), placed.items().end());
        };
        if (pageHeader_)
            addBand(pageHeader_(i + 1, count), content.top());
        if (pageFooter_)
            addBand(pageFooter_(i + 1, count), content.bottom() - footerHeight_);
    }
    return document;
}

}  // namespace erp::report
