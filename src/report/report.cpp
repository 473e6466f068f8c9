#include "report/report.h"

#include <QFileInfo>
#include <optional>

#include "report/expression.h"

namespace report {

void Report::load(const QString& path) {
    m_template = ReportTemplate();
    m_template.name = QFileInfo(path).completeBaseName();
    if (!QFileInfo::exists(path)) return;
    m_template = ReportTemplate::loadFile(path);
}

void Report::save(const QString& path) const {
    m_template.saveFile(path);
}

void Report::bindDataset(const QString& name, Dataset* dataset) {
    if (dataset)
        m_datasets.insert(name.toLower(), dataset);
    else
        m_datasets.remove(name.toLower());
}

Dataset* Report::dataset(const QString& name) const {
    return m_datasets.value(name.toLower(), nullptr);
}

namespace {

// When an aggregate starts again from nothing.
enum class Reset { Never, Page, Group, MasterRow };

struct FedAggregate {
    std::shared_ptr<Aggregate> aggregate;
    bool detailRows = false;
    Reset reset = Reset::Never;
    int groupLevel = 0;
};

struct CompiledObject {
    const ReportObject* object = nullptr;
    TextExpression text;
    Expression check;
};

struct CompiledBand {
    const Band* band = nullptr;
    std::vector<CompiledObject> objects;
    bool usesTotalPages = false;
};

// A band evaluated for the current row and page, positioned relative to the band's top.
struct RenderedBand {
    double height = 0;
    std::vector<DisplayItem> items;
};

class Layout {
  public:
    Layout(const ReportTemplate& t, const Report& report,
           std::function<QVariant(const QString&)> variables, QDateTime now)
        : m_template(t), m_report(report) {
        m_env.variable = std::move(variables);
        m_env.now = now.isValid() ? now : QDateTime::currentDateTime();
    }

    PreparedReport run() {
        PreparedReport out;
        if (m_template.pages.empty()) return out;
        m_page = &m_template.pages.front();
        compile();
        // Bands on a page without room would each take a page of their own, without end.
        if (contentBottom() - bodyTop() < 1 ||
            m_page->sizeMm().width() - m_page->margins.left - m_page->margins.right < 1)
            throw ReportError(
                QStringLiteral("\"%1\" rapor şablonunun sayfasında basılacak yer kalmıyor: "
                               "sayfa boyutunu, kenar boşluklarını ve sayfa altlığını "
                               "denetleyiniz.")
                    .arg(m_template.name));
        runPass(out);
        if (m_usesTotalPages) {
            m_env.totalPages = out.pageCount();
            out.pages().clear();
            runPass(out);
        }
        return out;
    }

  private:
    Dataset* bound(const Band& band) {
        if (band.dataset.isEmpty()) return nullptr;
        Dataset* ds = m_report.dataset(band.dataset);
        if (!ds)
            throw ReportError(
                QStringLiteral("\"%1\" rapor şablonunda \"%2\" bandı \"%3\" veri kümesini "
                               "kullanıyor, ama bu adla bağlı bir veri kümesi yok.")
                    .arg(m_template.name, band.name, band.dataset));
        return ds;
    }

    std::optional<CompiledBand> compileBand(const Band* band, Reset reset, int groupLevel = 0) {
        if (!band) return std::nullopt;
        CompiledBand c;
        c.band = band;
        std::vector<std::shared_ptr<Aggregate>> aggregates;
        ParseContext ctx;
        ctx.templateName = m_template.name;
        ctx.dataset = [this](const QString& name) { return m_report.dataset(name); };
        ctx.aggregates = &aggregates;
        for (const ReportObject& o : band->objects) {
            CompiledObject co;
            co.object = &o;
            ctx.objectName = o.name.isEmpty() ? band->name : o.name;
            if (o.kind == ObjectKind::CheckBox) {
                // A check box holds one expression; its brackets are optional.
                QString source = o.text.trimmed();
                if (source.startsWith(u'[') && source.endsWith(u']'))
                    source = source.mid(1, source.size() - 2);
                if (!source.isEmpty()) co.check = Expression::parse(source, ctx);
            } else if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode) {
                co.text = TextExpression::parse(o.text, ctx);
            }
            c.usesTotalPages = c.usesTotalPages || co.text.usesTotalPages();
            c.objects.push_back(std::move(co));
        }
        m_usesTotalPages = m_usesTotalPages || c.usesTotalPages;
        const bool detailBand =
            band->kind == BandKind::DetailData || band->kind == BandKind::DetailFooter;
        for (auto& a : aggregates) {
            FedAggregate f;
            f.aggregate = a;
            f.detailRows =
                m_detail && (a->datasets.isEmpty() ? detailBand : a->datasets.contains(m_detail));
            f.reset = a->scope == Aggregate::Scope::Running ? Reset::Never
                      : a->scope == Aggregate::Scope::Page  ? Reset::Page
                                                            : reset;
            f.groupLevel = groupLevel;
            m_aggregates.push_back(f);
        }
        return c;
    }

    void compile() {
        const Band* title = nullptr;
        const Band* pageHeader = nullptr;
        const Band* columnHeader = nullptr;
        const Band* pageFooter = nullptr;
        const Band* summary = nullptr;
        const Band* master = nullptr;
        const Band* masterFooter = nullptr;
        const Band* detail = nullptr;
        const Band* detailFooter = nullptr;
        std::vector<const Band*> groupHeaders, groupFooters;
        for (const Band& b : m_page->bands) {
            const auto first = [&b](const Band*& slot) {
                if (!slot) slot = &b;
            };
            switch (b.kind) {
                case BandKind::ReportTitle:
                    first(title);
                    break;
                case BandKind::PageHeader:
                    first(pageHeader);
                    break;
                case BandKind::ColumnHeader:
                    first(columnHeader);
                    break;
                case BandKind::PageFooter:
                    first(pageFooter);
                    break;
                case BandKind::ReportSummary:
                    first(summary);
                    break;
                case BandKind::MasterData:
                    first(master);
                    break;
                case BandKind::MasterFooter:
                    first(masterFooter);
                    break;
                case BandKind::DetailData:
                    first(detail);
                    break;
                case BandKind::DetailFooter:
                    first(detailFooter);
                    break;
                case BandKind::GroupHeader:
                    groupHeaders.push_back(&b);
                    break;
                case BandKind::GroupFooter:
                    groupFooters.push_back(&b);
                    break;
            }
        }
        if (master) m_master = bound(*master);
        if (master && detail) m_detail = bound(*detail);

        m_title = compileBand(title, Reset::Never);
        m_pageHeader = compileBand(pageHeader, Reset::Page);
        m_columnHeader = compileBand(columnHeader, Reset::Page);
        m_pageFooter = compileBand(pageFooter, Reset::Page);
        m_summary = compileBand(summary, Reset::Never);
        if (!master) return;
        m_masterBand = compileBand(master, Reset::Never);
        m_masterFooter = compileBand(masterFooter, Reset::Never);
        if (detail) {
            m_detailBand = compileBand(detail, Reset::MasterRow);
            m_detailFooter = compileBand(detailFooter, Reset::MasterRow);
        }
        // Group footers close the groups innermost first.
        const int levels = int(groupHeaders.size());
        for (int g = 0; g < levels; ++g) {
            Group group;
            group.header = compileBand(groupHeaders[g], Reset::Group, g);
            ParseContext ctx;
            ctx.templateName = m_template.name;
            ctx.objectName = groupHeaders[g]->name;
            ctx.dataset = [this](const QString& name) { return m_report.dataset(name); };
            QString condition = groupHeaders[g]->condition.trimmed();
            if (condition.startsWith(u'[') && condition.endsWith(u']'))
                condition = condition.mid(1, condition.size() - 2);
            if (!condition.isEmpty()) group.condition = Expression::parse(condition, ctx);
            const int footer = levels - 1 - g;
            if (footer < int(groupFooters.size()))
                group.footer = compileBand(groupFooters[footer], Reset::Group, g);
            m_groups.push_back(std::move(group));
        }
    }

    // --- evaluation ---

    RenderedBand render(const CompiledBand& band) {
        RenderedBand r;
        r.height = band.band->height;
        double bottom = 0;
        for (const CompiledObject& co : band.objects) {
            const ReportObject& o = *co.object;
            DisplayItem item;
            item.rect = QRectF(o.x, o.y, o.width, o.height);
            item.font = o.font;
            item.frame = o.frame;
            item.hAlign = o.hAlign;
            item.vAlign = o.vAlign;
            item.wordWrap = o.wordWrap;
            item.lineWidthMm = o.lineWidthMm;
            switch (o.kind) {
                case ObjectKind::Text:
                case ObjectKind::Barcode:
                    item.kind = DisplayItem::Kind::Text;
                    if (o.kind == ObjectKind::Barcode) {
                        item.kind = DisplayItem::Kind::Barcode;
                        item.barcodeType = o.barcodeType;
                    }
                    item.text = co.text.evaluate(m_env, o.displayFormat);
                    if (o.stretch && o.kind == ObjectKind::Text) {
                        const double needed =
                            textgeometry::heightMm(item.text, o.font, o.width, o.wordWrap);
                        if (needed > o.height) item.rect.setHeight(needed);
                    }
                    break;
                case ObjectKind::Line:
                    item.kind = DisplayItem::Kind::Line;
                    break;
                case ObjectKind::Rectangle:
                    item.kind = DisplayItem::Kind::Rectangle;
                    break;
                case ObjectKind::Image:
                    item.kind = DisplayItem::Kind::Image;
                    item.imageData = o.imageData;
                    break;
                case ObjectKind::CheckBox:
                    item.kind = DisplayItem::Kind::CheckBox;
                    item.checked = isTrue(co.check.evaluate(m_env));
                    break;
            }
            bottom = std::max(bottom, item.rect.bottom());
            r.items.push_back(std::move(item));
        }
        if (band.band->stretch) r.height = std::max(r.height, bottom);
        return r;
    }

    double contentTop() const { return m_page->margins.top; }
    // Where the body of a page after the first starts.
    double bodyTop() const {
        return contentTop() + (m_pageHeader ? m_pageHeader->band->height : 0) +
               (m_columnHeader ? m_columnHeader->band->height : 0);
    }
    double contentBottom() const {
        return m_page->sizeMm().height() - m_page->margins.bottom -
               (m_pageFooter ? m_pageFooter->band->height : 0);
    }

    void put(const RenderedBand& r) {
        for (DisplayItem item : r.items) {
            item.rect.translate(m_page->margins.left, m_y);
            m_out->pages().back().items.push_back(std::move(item));
        }
        m_y += r.height;
    }

    void resetAggregates(Reset reset, int fromLevel = 0) {
        for (FedAggregate& f : m_aggregates)
            if (f.reset == reset && (reset != Reset::Group || f.groupLevel >= fromLevel))
                f.aggregate->reset();
    }

    void feed(bool detailRows) {
        for (FedAggregate& f : m_aggregates)
            if (f.detailRows == detailRows) f.aggregate->addRow(m_env);
    }

    void startPage() {
        PreparedPage page;
        page.sizeMm = m_page->sizeMm();
        m_out->pages().push_back(std::move(page));
        m_env.page = m_out->pageCount();
        resetAggregates(Reset::Page);
        m_y = contentTop();
        if (m_env.page == 1 && m_title) put(render(*m_title));
        if (m_pageHeader) put(render(*m_pageHeader));
        if (m_columnHeader) put(render(*m_columnHeader));
        m_bodyPlaced = false;
    }

    void endPage() {
        // Progress hook: the one place the layout reports a finished page (and may be stopped).
        if (m_report.progress() && !m_report.progress()(m_out->pageCount()))
            throw ReportError(Report::kCancelledMessage);
        if (!m_pageFooter) return;
        const double y = m_y;
        m_y = contentBottom();
        put(render(*m_pageFooter));
        m_y = y;
    }

    void newPage() {
        endPage();
        startPage();
    }

    // Places a band on the current page, first moving to a new page when it does not fit
    // (or asks for one) and the page already holds something. `reserve` is what must fit
    // below it on the same page (the rows a keep-together band keeps with it).
    void place(const CompiledBand& band, double reserve = 0) {
        RenderedBand r = render(band);
        const bool wantsBreak = band.band->startNewPage ||
                                (m_y + r.height + reserve > contentBottom() + 1e-9 &&
                                 bodyTop() + r.height + reserve <= contentBottom() + 1e-9) ||
                                m_y + r.height > contentBottom() + 1e-9;
        if (wantsBreak && m_bodyPlaced) {
            newPage();
            r = render(band);  // page numbers and page sums of the new page
        }
        put(r);
        m_bodyPlaced = true;
    }

    double detailHeight() {
        double h = 0;
        if (!m_detailBand) return h;
        const int rows = m_detail->rowCount();
        for (int d = 0; d < rows; ++d) {
            m_detail->setRow(d);
            h += render(*m_detailBand).height;
        }
        if (m_detailFooter) h += render(*m_detailFooter).height;
        return h;
    }

    void moveMaster(int row) {
        m_master->setRow(row);
        if (m_detail) m_detail->masterMoved(*m_master);
    }

    void closeGroups(int fromLevel) {
        for (int g = int(m_groups.size()) - 1; g >= fromLevel; --g)
            if (m_groups[g].footer) place(*m_groups[g].footer);
    }

    void runPass(PreparedReport& out) {
        m_out = &out;
        for (FedAggregate& f : m_aggregates) f.aggregate->reset();
        m_env.page = 0;
        startPage();
        if (m_masterBand) runMaster();
        if (m_summary) place(*m_summary);
        endPage();
    }

    void runMaster() {
        const int rows = m_master->rowCount();
        std::vector<QVariant> groupValues(m_groups.size());
        for (int r = 0; r < rows; ++r) {
            moveMaster(r);
            std::vector<QVariant> values;
            for (const Group& g : m_groups) values.push_back(g.condition.evaluate(m_env));
            int changed = r == 0 ? 0 : int(m_groups.size());
            for (int g = 0; r > 0 && g < int(m_groups.size()); ++g) {
                if (displayText(values[g], QString()) != displayText(groupValues[g], QString()) ||
                    values[g].typeId() != groupValues[g].typeId()) {
                    changed = g;
                    break;
                }
            }
            if (r > 0 && changed < int(m_groups.size())) {
                // The footers print the closing group's last row.
                moveMaster(r - 1);
                closeGroups(changed);
                moveMaster(r);
            }
            groupValues = values;
            for (int g = changed; g < int(m_groups.size()); ++g) {
                resetAggregates(Reset::Group, g);
                if (!m_groups[g].header) continue;
                const double reserve =
                    m_groups[g].header->band->keepTogether ? render(*m_masterBand).height : 0;
                place(*m_groups[g].header, reserve);
            }

            const double reserve =
                m_masterBand->band->keepTogether && m_detail ? detailHeight() : 0;
            if (m_detail) m_detail->masterMoved(*m_master);
            place(*m_masterBand, reserve);
            feed(false);
            if (!m_detailBand) continue;
            resetAggregates(Reset::MasterRow);
            const int details = m_detail->rowCount();
            for (int d = 0; d < details; ++d) {
                m_detail->setRow(d);
                place(*m_detailBand);
                feed(true);
            }
            if (m_detailFooter) place(*m_detailFooter);
        }
        if (rows > 0) {
            moveMaster(rows - 1);
            closeGroups(0);
        }
        if (m_masterFooter) place(*m_masterFooter);
    }

    struct Group {
        Expression condition;
        std::optional<CompiledBand> header, footer;
    };

    const ReportTemplate& m_template;
    const Report& m_report;
    const Page* m_page = nullptr;
    EvalEnv m_env;
    Dataset* m_master = nullptr;
    Dataset* m_detail = nullptr;
    std::optional<CompiledBand> m_title, m_pageHeader, m_columnHeader, m_pageFooter, m_summary;
    std::optional<CompiledBand> m_masterBand, m_masterFooter, m_detailBand, m_detailFooter;
    std::vector<Group> m_groups;
    std::vector<FedAggregate> m_aggregates;
    bool m_usesTotalPages = false;

    PreparedReport* m_out = nullptr;
    double m_y = 0;
    bool m_bodyPlaced = false;
};

}  // namespace

PreparedReport Report::prepare() const {
    return Layout(m_template, *this, m_variables, m_now).run();
}

}  // namespace report
