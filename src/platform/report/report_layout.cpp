/*
 * Places bands down the page from y_, opening pages as they fill, and copies their items to page
 * coordinates. Header and footer heights must be set before any band is added, because they fix
 * the body's top and bottom. A group's header is kept from beginGroup() to endGroup() so that
 * openPage() can repeat it. Page headers and footers are drawn only in finish(), when the page
 * count they receive is known.
 */
#include "report_layout.h"

#include "platform/core/errors.h"

namespace erp::report {
namespace {

// Keeps a band that exactly fills the page from being pushed to the next one by rounding.
constexpr double kEps = 1e-6;

}  // namespace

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
    // Before the first page exists y_ has no position yet, so the whole body counts as free.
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

bool ReportLayout::pageHasOnlyHeader() const
{
    // True when a new page would offer no more room than this one, which is how callers avoid
    // blank pages and endless page breaks.
    return y_ <= bodyTop() + (groupHeader_ && repeatHeader_ ? groupHeader_->height() : 0) + kEps;
}

void ReportLayout::ensureRoom(double heightMm)
{
    if (pages_.empty())
        openPage();
    if (y_ + heightMm <= bodyBottom() + kEps)
        return;
    if (!pageHasOnlyHeader())
        openPage();
    // Tested again because the new page may already carry the repeated group header.
    if (y_ + heightMm > bodyBottom() + kEps)
        throw Error(QStringLiteral("O relatório não cabe na página: uma faixa de %1 mm não pode ser dividida e a página "
                                   "tem %2 mm livres.")
                        .arg(heightMm, 0, 'f', 1)
                        .arg(bodyBottom() - y_, 0, 'f', 1));
}

// Does not check for room: callers make sure of it first, and a page must be open.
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
    // Dropped before any page is opened, or the previous group's header would be repeated above
    // the new group.
    groupHeader_.reset();
    if (options.newPage || pages_.empty())
        openPage();
    ensureRoom(header.height());
    place(header);
    // Stored only after it is placed; otherwise a page opened by ensureRoom() would print the
    // header twice.
    groupHeader_ = header;
    repeatHeader_ = options.repeatHeader;
}

void ReportLayout::add(const Band& band)
{
    if (pages_.empty())
        openPage();
    Band rest = band;
    // With the body ending at 250, y_ at 200 and a band of 120 mm, a split at 45 puts 45 mm here
    // and leaves 75 mm for the next page. Without a split the whole rest moves on, and a page
    // holding nothing but its header ends the loop with an error.
    while (y_ + rest.height() > bodyBottom() + kEps) {
        // What fits here goes here when the band allows a split; the rest starts the next page.
        if (const std::optional<double> split = rest.splitWithin(bodyBottom() - y_)) {
            place(rest.above(*split));
            rest = rest.below(*split);
            openPage();
            continue;
        }
        if (pageHasOnlyHeader())
            ensureRoom(rest.height());  // raises: not even a fresh page holds it
        openPage();
    }
    place(rest);
}

void ReportLayout::addTogether(const std::vector<Band>& bands)
{
    double total = 0;
    for (const Band& band : bands)
        total += band.height();
    // The repeated header takes room on every new page: a body of 250 mm with a header of 20 can
    // keep 230 mm together. A taller set is added band by band and may break between or inside
    // bands.
    const double onEmptyPage = bodyBottom() - bodyTop() - (groupHeader_ && repeatHeader_ ? groupHeader_->height() : 0);
    if (total <= onEmptyPage + kEps) {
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
    // The footer goes in while the header is still set, so a footer that moves to a new page gets
    // the group's header above it.
    if (footer)
        add(*footer);
    groupHeader_.reset();
}

Document ReportLayout::finish()
{
    Document document;
    document.setup = setup_;
    document.pages = std::move(pages_);
    // A moved-from vector has no guaranteed content; clearing it makes the layout start again
    // without pages.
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
        if (pageFooter_) {
            const Band footer = pageFooter_(i + 1, count);
            // The footer is placed from the top of its reserved strip, so a taller one would run
            // past the content's bottom edge. A shorter one leaves its gap underneath.
            if (footer.height() > footerHeight_ + kEps)
                throw Error(QStringLiteral("O rodapé da página (%1 mm) não cabe nos %2 mm reservados.")
                                .arg(footer.height(), 0, 'f', 1)
                                .arg(footerHeight_, 0, 'f', 1));
            addBand(footer, content.bottom() - footerHeight_);
        }
    }
    return document;
}

}  // namespace erp::report
