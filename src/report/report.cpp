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
    // The data section whose rows feed it, and whether its detail rows or its master rows.
    int section = 0;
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
};

// A band evaluated for the current row and page, positioned relative to the band's top.
struct RenderedBand {
    double height = 0;
    std::vector<DisplayItem> items;
};

struct Group {
    Expression condition;
    std::optional<CompiledBand> header, footer;
};

// The bands of a page that belong to one master data band, as the file gives them.
struct SectionBands {
    const Band* master = nullptr;
    const Band* masterFooter = nullptr;
    const Band* detail = nullptr;
    const Band* detailFooter = nullptr;
    std::vector<const Band*> groupHeaders, groupFooters;
};

// A master data band with its groups, its detail rows and its footers.
struct Section {
    Dataset* master = nullptr;
    Dataset* detail = nullptr;
    std::optional<CompiledBand> masterBand, masterFooter, detailBand, detailFooter;
    Expression masterFilter, detailFilter;
    std::vector<Group> groups;
    int columns = 1;
    double columnGap = 0;
};

// One page of the template with its bands compiled; it prints on sheets of its own.
struct CompiledPage {
    const Page* page = nullptr;
    std::optional<CompiledBand> title, pageHeader, columnHeader, pageFooter, summary;
    std::vector<Section> sections;
    std::vector<FedAggregate> aggregates;
};

QString bracketsRemoved(QString source) {
    source = source.trimmed();
    if (source.startsWith(u'[') && source.endsWith(u']')) source = source.mid(1, source.size() - 2);
    return source;
}

class Layout {
  public:
    Layout(const ReportTemplate& t, const Report& report,
           std::function<QVariant(const QString&)> variables, QDateTime now)
        : m_template(t), m_report(report) {
        m_env.variable = std::move(variables);
        m_env.now = now.isValid() ? now : QDateTime::currentDateTime();
    }

    // Compiles the template; true when it must be laid out twice (see run()).
    bool compileAll() {
        m_pages.reserve(m_template.pages.size());
        for (const Page& page : m_template.pages) {
            m_pages.emplace_back();
            m_cur = &m_pages.back();
            m_cur->page = &page;
            compile();
            // Bands on a page without room would each take a page of their own, without end.
            if (contentBottom() - bodyTop() < 1 || contentWidth() < 1)
                throw ReportError(
                    QStringLiteral("\"%1\" rapor şablonunun sayfasında basılacak yer kalmıyor: "
                                   "sayfa boyutunu, kenar boşluklarını ve sayfa altlığını "
                                   "denetleyiniz.")
                        .arg(m_template.name));
        }
        return m_countingPass;
    }

    // Lays the report out into `out`, page by page, so that it can be shown while it grows.
    // A page total printed alone goes into the pages as a mark that the prepared report fills
    // in when it is complete, and [Page#] compared with it in a page footer is answered by
    // whether a page follows. Only a template that reads the total otherwise (computes with
    // it, or compares it outside a page footer) is laid out twice, once to count its pages,
    // keeping nothing it draws then.
    void run(PreparedReport& out) {
        out.clearPages();
        out.outline().clear();
        out.setComplete(false);
        compileAll();
        if (!m_pages.empty()) {
            m_counting = m_countingPass;
            runPass(out);
            if (m_countingPass) {
                m_env.totalPages = m_sheets;
                m_counting = false;
                runPass(out);
            }
        }
        out.setComplete(true);
    }

  private:
    [[noreturn]] void fail(const Band& band, const QString& why) {
        throw ReportError(QStringLiteral("\"%1\" rapor şablonunda \"%2\" bandı: %3")
                              .arg(m_template.name, band.name, why));
    }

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

    ParseContext parseContext(const QString& objectName) const {
        ParseContext ctx;
        ctx.templateName = m_template.name;
        ctx.objectName = objectName;
        ctx.dataset = [this](const QString& name) { return m_report.dataset(name); };
        return ctx;
    }

    // `section` is the data section the band belongs to, -1 for the bands of the page.
    std::optional<CompiledBand> compileBand(const Band* band, Reset reset, int section,
                                            int groupLevel = 0) {
        if (!band) return std::nullopt;
        CompiledBand c;
        c.band = band;
        std::vector<std::shared_ptr<Aggregate>> aggregates;
        ParseContext ctx = parseContext(band->name);
        ctx.aggregates = &aggregates;
        for (const ReportObject& o : band->objects) {
            CompiledObject co;
            co.object = &o;
            ctx.objectName = o.name.isEmpty() ? band->name : o.name;
            if (o.kind == ObjectKind::CheckBox) {
                // A check box holds one expression; its brackets are optional.
                const QString source = bracketsRemoved(o.text);
                if (!source.isEmpty()) co.check = Expression::parse(source, ctx);
            } else if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode) {
                co.text = TextExpression::parse(o.text, ctx);
            }
            const bool barcodeOrStretch =
                o.kind == ObjectKind::Barcode || (o.kind == ObjectKind::Text && o.stretch);
            m_countingPass = m_countingPass || co.text.needsTotalPages() ||
                             (co.text.testsLastPage() && band->kind != BandKind::PageFooter) ||
                             (barcodeOrStretch && co.text.printsTotalPages());
            c.objects.push_back(std::move(co));
        }
        const bool detailBand =
            band->kind == BandKind::DetailData || band->kind == BandKind::DetailFooter;
        const auto& sections = m_cur->sections;
        for (auto& a : aggregates) {
            FedAggregate f;
            f.aggregate = a;
            if (section >= 0) {
                f.section = section;
                const Dataset* detail = sections[section].detail;
                f.detailRows =
                    detail && (a->datasets.isEmpty() ? detailBand : a->datasets.contains(detail));
            } else {
                // A band of the page sums the rows of the first data band whose rows its
                // expression reads; COUNT() counts the first data band's rows.
                for (int s = 0; s < int(sections.size()); ++s) {
                    const Section& sec = sections[s];
                    if (a->datasets.contains(sec.master) ||
                        (sec.detail && a->datasets.contains(sec.detail))) {
                        f.section = s;
                        f.detailRows = sec.detail && a->datasets.contains(sec.detail);
                        break;
                    }
                }
            }
            f.reset = a->scope == Aggregate::Scope::Running ? Reset::Never
                      : a->scope == Aggregate::Scope::Page  ? Reset::Page
                                                            : reset;
            f.groupLevel = groupLevel;
            m_cur->aggregates.push_back(f);
        }
        return c;
    }

    Expression compileFilter(const Band* band) {
        if (!band) return Expression();
        const QString source = bracketsRemoved(band->filter);
        if (source.isEmpty()) return Expression();
        // A row is kept or skipped before it counts anywhere, so no sum can decide it.
        std::vector<std::shared_ptr<Aggregate>> aggregates;
        ParseContext ctx = parseContext(band->name);
        ctx.aggregates = &aggregates;
        Expression filter = Expression::parse(source, ctx);
        if (!aggregates.empty())
            fail(*band, QStringLiteral("satır süzgecinde toplam işlevleri (SUM, COUNT, MIN, "
                                       "MAX, AVG) kullanılamaz."));
        return filter;
    }

    void compile() {
        const Page& page = *m_cur->page;
        const Band* title = nullptr;
        const Band* pageHeader = nullptr;
        const Band* columnHeader = nullptr;
        const Band* pageFooter = nullptr;
        const Band* summary = nullptr;
        // A data section is a master data band with the group headers just before it and the
        // detail, footer and other group bands after it, up to the next master data band.
        // Bands before the first master data band belong to it, and group headers after the
        // last one to the last, so a one-band report reads the same whatever their order.
        std::vector<SectionBands> bands(1);
        std::vector<const Band*> headers;
        for (const Band& b : page.bands) {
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
                    if (bands.back().master) bands.emplace_back();
                    bands.back().master = &b;
                    bands.back().groupHeaders.insert(bands.back().groupHeaders.end(),
                                                     headers.begin(), headers.end());
                    headers.clear();
                    break;
                case BandKind::MasterFooter:
                    first(bands.back().masterFooter);
                    break;
                case BandKind::DetailData:
                    first(bands.back().detail);
                    break;
                case BandKind::DetailFooter:
                    first(bands.back().detailFooter);
                    break;
                case BandKind::GroupHeader:
                    headers.push_back(&b);
                    break;
                case BandKind::GroupFooter:
                    bands.back().groupFooters.push_back(&b);
                    break;
            }
        }
        bands.back().groupHeaders.insert(bands.back().groupHeaders.end(), headers.begin(),
                                         headers.end());
        if (!bands.front().master) bands.clear();

        // Datasets first: the page's bands look up which section feeds their aggregates.
        auto& sections = m_cur->sections;
        for (const SectionBands& sb : bands) {
            Section s;
            s.master = bound(*sb.master);
            if (!s.master) fail(*sb.master, QStringLiteral("veri kümesi seçilmemiş."));
            if (sb.detail) {
                s.detail = bound(*sb.detail);
                if (!s.detail) fail(*sb.detail, QStringLiteral("veri kümesi seçilmemiş."));
            }
            s.columns = sb.master->columns > 0 ? sb.master->columns : page.columns;
            s.columnGap = sb.master->columnGap.value_or(page.columnGap);
            if (s.columns > 1 && (contentWidth() + s.columnGap) / s.columns - s.columnGap < 1)
                fail(*sb.master,
                     QStringLiteral("%1 sütun sayfanın genişliğine sığmıyor.").arg(s.columns));
            sections.push_back(std::move(s));
        }

        m_cur->title = compileBand(title, Reset::Never, -1);
        m_cur->pageHeader = compileBand(pageHeader, Reset::Page, -1);
        m_cur->columnHeader = compileBand(columnHeader, Reset::Page, -1);
        m_cur->pageFooter = compileBand(pageFooter, Reset::Page, -1);
        m_cur->summary = compileBand(summary, Reset::Never, -1);
        for (int i = 0; i < int(bands.size()); ++i) {
            const SectionBands& sb = bands[i];
            Section& s = sections[i];
            s.masterBand = compileBand(sb.master, Reset::Never, i);
            s.masterFooter = compileBand(sb.masterFooter, Reset::Never, i);
            s.masterFilter = compileFilter(sb.master);
            if (sb.detail) {
                s.detailBand = compileBand(sb.detail, Reset::MasterRow, i);
                s.detailFooter = compileBand(sb.detailFooter, Reset::MasterRow, i);
                s.detailFilter = compileFilter(sb.detail);
            }
            // Group footers close the groups innermost first.
            const int levels = int(sb.groupHeaders.size());
            for (int g = 0; g < levels; ++g) {
                Group group;
                group.header = compileBand(sb.groupHeaders[g], Reset::Group, i, g);
                const QString condition = bracketsRemoved(sb.groupHeaders[g]->condition);
                if (!condition.isEmpty())
                    group.condition =
                        Expression::parse(condition, parseContext(sb.groupHeaders[g]->name));
                const int footer = levels - 1 - g;
                if (footer < int(sb.groupFooters.size()))
                    group.footer = compileBand(sb.groupFooters[footer], Reset::Group, i, g);
                s.groups.push_back(std::move(group));
            }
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
                    // A template laid out twice knows its total before it draws.
                    item.text = co.text.evaluate(m_env, o.displayFormat,
                                                 m_countingPass ? nullptr : &item.lateTotal);
                    if (item.lateTotal) item.totalFormat = o.displayFormat;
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

    const Page& page() const { return *m_cur->page; }
    double contentTop() const { return page().margins.top; }
    double contentWidth() const {
        return page().sizeMm().width() - page().margins.left - page().margins.right;
    }
    // Where the body of a page after the first starts.
    double bodyTop() const {
        return contentTop() + (m_cur->pageHeader ? m_cur->pageHeader->band->height : 0) +
               (m_cur->columnHeader ? m_cur->columnHeader->band->height : 0);
    }
    double contentBottom() const {
        return page().sizeMm().height() - page().margins.bottom -
               (m_cur->pageFooter ? m_cur->pageFooter->band->height : 0);
    }

    void putAt(const RenderedBand& r, double dx, double y) {
        if (m_counting) return;
        for (DisplayItem item : r.items) {
            item.rect.translate(page().margins.left + dx, y);
            m_sheet.items.push_back(std::move(item));
        }
    }

    void put(const RenderedBand& r) {
        putAt(r, 0, m_y);
        m_y += r.height;
    }

    void resetAggregates(Reset reset, int section = -1, int fromLevel = 0) {
        for (FedAggregate& f : m_cur->aggregates)
            if (f.reset == reset && (section < 0 || f.section == section) &&
                (reset != Reset::Group || f.groupLevel >= fromLevel))
                f.aggregate->reset();
    }

    void feed(int section, bool detailRows) {
        for (FedAggregate& f : m_cur->aggregates)
            if (f.section == section && f.detailRows == detailRows) f.aggregate->addRow(m_env);
    }

    void startPage() {
        m_sheet.items.clear();  // the page before went into the report; its room is reused
        m_sheet.sizeMm = page().sizeMm();
        m_env.page = ++m_sheets;
        resetAggregates(Reset::Page);
        m_y = contentTop();
        m_column = 0;
        if (m_env.page == m_firstSheet && m_cur->title) put(render(*m_cur->title));
        if (m_cur->pageHeader) put(render(*m_cur->pageHeader));
        if (m_cur->columnHeader) put(render(*m_cur->columnHeader));
        m_bodyPlaced = false;
    }

    // `last`: no page follows, which a footer comparing [Page#] with [TotalPages#] reads.
    void endPage(bool last) {
        if (m_cur->pageFooter) {
            const double y = m_y;
            m_y = contentBottom();
            m_env.lastPage = last ? 1 : 0;
            put(render(*m_cur->pageFooter));
            m_env.lastPage = -1;
            m_y = y;
        }
        if (!m_counting) m_out->addPage(m_sheet);
        // Progress hook: the one place the layout reports a finished page (and may be stopped).
        if (m_report.progress() && !m_report.progress()(m_sheets))
            throw ReportError(Report::kCancelledMessage);
    }

    void newPage() {
        endPage(false);
        startPage();
    }

    // Places a band on the current page, first moving to a new page when it does not fit
    // (or asks for one) and the page already holds something. `reserve` is what must fit
    // below it on the same page (the rows a keep-together band keeps with it).
    // Returns the band as it was put, for what else wants its texts.
    RenderedBand place(const CompiledBand& band, double reserve = 0) {
        m_column = 0;  // a band across the page ends a row of columns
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
        return r;
    }

    // Rows of a multi-column band fill a row of columns left to right, then the next row
    // below the tallest of them.
    void placeInColumn(const Section& s, const CompiledBand& band) {
        const double pitch = (contentWidth() + s.columnGap) / s.columns;
        RenderedBand r = render(band);
        if (m_column == 0) {
            const bool wantsBreak =
                band.band->startNewPage || m_y + r.height > contentBottom() + 1e-9;
            if (wantsBreak && m_bodyPlaced) {
                newPage();
                r = render(band);
            }
            m_rowTop = m_y;
        }
        putAt(r, m_column * pitch, m_rowTop);
        m_y = std::max(m_y, m_rowTop + r.height);
        m_bodyPlaced = true;
        m_column = (m_column + 1) % s.columns;
    }

    static bool passes(const Expression& filter, const EvalEnv& env) {
        return !filter.isValid() || isTrue(filter.evaluate(env));
    }

    std::vector<int> detailRows(const Section& s) {
        std::vector<int> rows;
        const int count = s.detail->rowCount();
        for (int d = 0; d < count; ++d) {
            s.detail->setRow(d);
            if (passes(s.detailFilter, m_env)) rows.push_back(d);
        }
        return rows;
    }

    bool printsDetailFooter(const Section& s, std::size_t detailRowsPrinted) const {
        return s.detailFooter && (detailRowsPrinted > 0 || s.detailFooter->band->printIfEmpty);
    }

    double detailHeight(const Section& s) {
        double h = 0;
        if (!s.detailBand) return h;
        const std::vector<int> rows = detailRows(s);
        for (int d : rows) {
            s.detail->setRow(d);
            h += render(*s.detailBand).height;
        }
        if (printsDetailFooter(s, rows.size())) h += render(*s.detailFooter).height;
        return h;
    }

    void moveMaster(const Section& s, int row) {
        s.master->setRow(row);
        if (s.detail) s.detail->masterMoved(*s.master);
    }

    void closeGroups(const Section& s, int fromLevel) {
        for (int g = int(s.groups.size()) - 1; g >= fromLevel; --g)
            if (s.groups[g].footer) place(*s.groups[g].footer);
    }

    void runPass(PreparedReport& out) {
        m_out = &out;
        m_env.page = 0;
        m_sheets = 0;
        for (CompiledPage& p : m_pages) {
            m_cur = &p;
            for (FedAggregate& f : p.aggregates) f.aggregate->reset();
            m_firstSheet = m_sheets + 1;
            startPage();
            for (int s = 0; s < int(p.sections.size()); ++s) runSection(s);
            if (p.summary) place(*p.summary);
            endPage(&p == &m_pages.back());
        }
    }

    void runSection(int index) {
        const Section& s = m_cur->sections[index];
        std::vector<int> rows;
        const int count = s.master->rowCount();
        rows.reserve(std::size_t(count));
        for (int r = 0; r < count; ++r) {
            // Only a filter needs the row: a move re-reads a detail that follows the master.
            if (s.masterFilter.isValid()) {
                s.master->setRow(r);
                if (!passes(s.masterFilter, m_env)) continue;
            }
            rows.push_back(r);
        }
        const int levels = int(s.groups.size());
        std::vector<QVariant> groupValues(levels);
        for (int i = 0; i < int(rows.size()); ++i) {
            moveMaster(s, rows[i]);
            std::vector<QVariant> values;
            for (const Group& g : s.groups) values.push_back(g.condition.evaluate(m_env));
            int changed = i == 0 ? 0 : levels;
            for (int g = 0; i > 0 && g < levels; ++g) {
                if (displayText(values[g], QString()) != displayText(groupValues[g], QString()) ||
                    values[g].typeId() != groupValues[g].typeId()) {
                    changed = g;
                    break;
                }
            }
            if (i > 0 && changed < levels) {
                // The footers print the closing group's last row.
                moveMaster(s, rows[i - 1]);
                closeGroups(s, changed);
                moveMaster(s, rows[i]);
            }
            groupValues = values;
            for (int g = changed; g < levels; ++g) {
                resetAggregates(Reset::Group, index, g);
                if (!s.groups[g].header) continue;
                const double reserve =
                    s.groups[g].header->band->keepTogether ? render(*s.masterBand).height : 0;
                const RenderedBand header = place(*s.groups[g].header, reserve);
                // The preview's outline lists each group by its header's first text.
                for (const DisplayItem& d : header.items)
                    if (d.kind == DisplayItem::Kind::Text && !d.text.trimmed().isEmpty()) {
                        if (!m_counting)
                            m_out->outline().push_back({d.text.simplified(), m_env.page - 1, g});
                        break;
                    }
            }

            if (s.columns > 1) {
                placeInColumn(s, *s.masterBand);
            } else {
                const double reserve =
                    s.masterBand->band->keepTogether && s.detail ? detailHeight(s) : 0;
                if (s.detail) s.detail->masterMoved(*s.master);
                place(*s.masterBand, reserve);
            }
            feed(index, false);
            if (!s.detailBand) continue;
            resetAggregates(Reset::MasterRow, index);
            const std::vector<int> details = detailRows(s);
            for (int d : details) {
                s.detail->setRow(d);
                place(*s.detailBand);
                feed(index, true);
            }
            if (printsDetailFooter(s, details.size())) place(*s.detailFooter);
        }
        if (!rows.empty()) {
            moveMaster(s, rows.back());
            closeGroups(s, 0);
        }
        if (s.masterFooter) place(*s.masterFooter);
    }

    const ReportTemplate& m_template;
    const Report& m_report;
    EvalEnv m_env;
    std::vector<CompiledPage> m_pages;
    CompiledPage* m_cur = nullptr;
    bool m_countingPass = false;  // the template needs its pages counted before the layout
    bool m_counting = false;      // the pass that counts the pages: nothing drawn is kept

    PreparedReport* m_out = nullptr;
    PreparedPage m_sheet;  // the page being laid out
    int m_sheets = 0;      // pages begun in this pass
    double m_y = 0;
    bool m_bodyPlaced = false;
    // The number of the first sheet of the template page being laid out: its title's.
    int m_firstSheet = 1;
    // The next column of a multi-column band's row (0: no row open) and the row's top.
    int m_column = 0;
    double m_rowTop = 0;
};

}  // namespace

PreparedReport Report::prepare() const {
    PreparedReport out;
    prepare(out);
    return out;
}

void Report::prepare(PreparedReport& out) const {
    Layout(m_template, *this, m_variables, m_now).run(out);
}

bool Report::laysOutTwice() const {
    return Layout(m_template, *this, m_variables, m_now).compileAll();
}

}  // namespace report
