/*
 * Holds the report template under edit together with the current selection, and routes every
 * template edit through an undo command. Each editing method passes a lambda to change(), which
 * runs it on a copy of the template. If the copy differs, change() pushes a TemplateChange that
 * holds whole before and after templates and selections. The template itself changes only when
 * that command's redo or undo calls apply, which installs a template, revalidates the selection
 * and emits changed. Edits touch only the first page's bands, and lengths pass through snap and
 * tidy so they stay on the grid and at two decimals.
 */
#include "reports/design_document.h"

#include <QUndoCommand>
#include <algorithm>
#include <cmath>

namespace reports {

using report::Band;
using report::BandKind;
using report::ObjectKind;
using report::ReportObject;
using report::ReportTemplate;

namespace {

// Lengths are kept to a hundredth of a millimetre, so that steps of the grid added to a
// length read from a file save as the short number a person would write.
double tidy(double v) {
    // Rounds to 0.01 mm, so for example 12.3449 becomes 12.34 and float drift such as
    // 0.30000000000000004 becomes 0.3.
    return std::round(v * 100) / 100;
}

// The order bands print in, which is the order the designer lists and inserts them in.
int printRank(BandKind k) {
    // addBand inserts a band after the last existing band whose rank is not higher, so a second
    // band of the same kind goes after the first.
    switch (k) {
        case BandKind::ReportTitle:
            return 0;
        case BandKind::PageHeader:
            return 1;
        case BandKind::ColumnHeader:
            return 2;
        case BandKind::GroupHeader:
            return 3;
        case BandKind::MasterData:
            return 4;
        case BandKind::DetailData:
            return 5;
        case BandKind::DetailFooter:
            return 6;
        case BandKind::GroupFooter:
            return 7;
        case BandKind::MasterFooter:
            return 8;
        case BandKind::ReportSummary:
            return 9;
        case BandKind::PageFooter:
            return 10;
    }
    // Reached only for a value outside the listed kinds, which then sorts after all of them.
    return 11;
}

// Prefixes for generated object names; unlike objectCaption, they use no accented letters.
QString namePrefix(ObjectKind k) {
    switch (k) {
        case ObjectKind::Text:
            return QStringLiteral("Metin");
        case ObjectKind::Line:
            return QStringLiteral("Cizgi");
        case ObjectKind::Rectangle:
            return QStringLiteral("Dikdortgen");
        case ObjectKind::Image:
            return QStringLiteral("Resim");
        case ObjectKind::CheckBox:
            return QStringLiteral("OnayKutusu");
        case ObjectKind::Barcode:
            return QStringLiteral("Barkod");
    }
    return QStringLiteral("Nesne");
}

// A band grows to hold an object placed, moved or sized below its bottom edge, so that what
// the designer shows is what prints.
void fitBand(Band& band, const ReportObject& o) {
    // A line's negative height counts as zero. An object at y 8 mm with height 5 mm raises a 10 mm
    // band to 13 mm; a band is never shrunk here.
    const double bottom = o.y + std::max(0.0, o.height);
    if (bottom > band.height) band.height = tidy(bottom);
}

}  // namespace

// Holds full copies of the template, so undo also restores band heights that fitBand raised. Each
// step costs two template copies.
class TemplateChange : public QUndoCommand {
  public:
    TemplateChange(ReportDesignDocument& doc, const QString& text, ReportTemplate before,
                   ReportTemplate after, DesignSelection selBefore, DesignSelection selAfter)
        : QUndoCommand(text),
          m_doc(doc),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_selBefore(selBefore),
          m_selAfter(selAfter) {}
    // Undo and redo also restore the selection the edit started or ended with.
    void undo() override { m_doc.apply(m_before, m_selBefore); }
    void redo() override { m_doc.apply(m_after, m_selAfter); }

  private:
    ReportDesignDocument& m_doc;
    ReportTemplate m_before, m_after;
    DesignSelection m_selBefore, m_selAfter;
};

ReportDesignDocument::ReportDesignDocument(ReportTemplate t, QObject* parent)
    : QObject(parent), m_template(std::move(t)) {
    // An empty report (no file yet) is designed on one blank A4 page.
    if (m_template.pages.empty()) m_template.pages.emplace_back();
}

void ReportDesignDocument::select(DesignSelection s) {
    const auto& bands = page().bands;
    // A band index out of range clears the selection; an object index past the band's list falls
    // back to the band itself.
    if (s.band < 0 || s.band >= int(bands.size()))
        s = {};
    else if (s.object >= int(bands[s.band].objects.size()))
        s.object = -1;
    // An unchanged selection emits no signal.
    if (s == m_selection) return;
    m_selection = s;
    emit selectionChanged();
}

const Band* ReportDesignDocument::selectedBand() const {
    // Relies on m_selection being in range for the current page, which select and apply ensure.
    return m_selection.band >= 0 ? &page().bands[m_selection.band] : nullptr;
}

const ReportObject* ReportDesignDocument::selectedObject() const {
    const Band* b = selectedBand();
    return b && m_selection.object >= 0 ? &b->objects[m_selection.object] : nullptr;
}

double ReportDesignDocument::snap(double v) const {
    // With snapping on, the value is rounded to the nearest multiple of kGridMm; if that were 2.5,
    // 7.4 would become 7.5. Either way the result is tidied.
    return tidy(m_snap ? std::round(v / kGridMm) * kGridMm : v);
}

void ReportDesignDocument::change(const QString& text,
                                  const std::function<void(ReportTemplate&)>& edit,
                                  DesignSelection after) {
    ReportTemplate t = m_template;
    edit(t);
    // An edit that changes neither the template nor the selection leaves everything untouched.
    if (t == m_template && after == m_selection) return;
    // A change of selection alone takes no undo step.
    if (t == m_template) {
        select(after);
        return;
    }
    // The command records the current selection as its before state and the given one as its after
    // state.
    m_undo.push(new TemplateChange(*this, text, m_template, std::move(t), m_selection, after));
}

void ReportDesignDocument::apply(const ReportTemplate& t, DesignSelection s) {
    m_template = t;
    m_selection = {-2, -2};  // always tell the panels: the selected object itself may differ
    // select also checks s against the new template, so after an undo removes a band, a selection
    // that pointed into it is cleared.
    select(s);
    emit changed();
}

void ReportDesignDocument::addBand(BandKind kind) {
    const auto& bands = page().bands;
    int at = 0;
    // For bands PageHeader, MasterData, PageFooter (ranks 1, 4, 10), adding a GroupHeader (rank 3)
    // gives at = 1, between PageHeader and MasterData.
    for (int i = 0; i < int(bands.size()); ++i)
        if (printRank(bands[i].kind) <= printRank(kind)) at = i + 1;
    change(tr("Bant Ekle"),
           [&](ReportTemplate& t) {
               Band b;
               b.kind = kind;
               // Data bands start at 5 mm and the rest at 10 mm.
               b.height = kind == BandKind::MasterData || kind == BandKind::DetailData ? 5 : 10;
               if (kind == BandKind::MasterData) b.dataset = QStringLiteral("Fr_Rapor");
               if (kind == BandKind::DetailData) b.dataset = QStringLiteral("Fr_Rapor_Alt");
               auto& list = t.pages.front().bands;
               list.insert(list.begin() + at, std::move(b));
           },
           {at, -1});
}

// Returns the first free number, compared case-insensitively over every band of the page; with
// Metin1 and metin2 taken, it returns Metin3.
QString ReportDesignDocument::uniqueName(ObjectKind kind) const {
    const QString prefix = namePrefix(kind);
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
        for (const Band& b : page().bands)
            for (const ReportObject& o : b.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0) taken = true;
        if (!taken) return name;
    }
}

// Builds an object without inserting it. The position is snapped and kept at 0 or more, and sizes
// in mm depend on the kind; a line starts horizontal with height 0.
ReportObject ReportDesignDocument::newObject(ObjectKind kind, QPointF atMm) const {
    ReportObject o;
    o.kind = kind;
    o.name = uniqueName(kind);
    o.x = std::max(0.0, snap(atMm.x()));
    o.y = std::max(0.0, snap(atMm.y()));
    switch (kind) {
        case ObjectKind::Text:
            o.width = 30, o.height = 5;
            break;
        case ObjectKind::Line:
            o.width = 50, o.height = 0;
            break;
        case ObjectKind::Rectangle:
        case ObjectKind::Image:
            o.width = 20, o.height = 10;
            break;
        case ObjectKind::CheckBox:
            o.width = 5, o.height = 5;
            break;
        case ObjectKind::Barcode:
            o.width = 40, o.height = 10;
            o.barcodeType = QStringLiteral("Code128");
            break;
    }
    return o;
}

void ReportDesignDocument::insertObject(int band, const ReportObject& o, const QString& text) {
    // An invalid band index does nothing.
    if (band < 0 || band >= int(page().bands.size())) return;
    // The index is taken before the append, so the selection points at the new last object.
    const int index = int(page().bands[band].objects.size());
    change(text,
           [&](ReportTemplate& t) {
               Band& b = t.pages.front().bands[band];
               b.objects.push_back(o);
               fitBand(b, o);
           },
           {band, index});
}

void ReportDesignDocument::addObject(int band, ObjectKind kind, QPointF atMm) {
    insertObject(band, newObject(kind, atMm), tr("%1 Ekle").arg(objectCaption(kind)));
}

void ReportDesignDocument::addField(int band, const QString& expression, QPointF atMm) {
    ReportObject o = newObject(ObjectKind::Text, atMm);
    o.text = expression;
    insertObject(band, o, tr("Alan Ekle"));
}

void ReportDesignDocument::removeSelected() {
    // Removing an object leaves its band selected; removing a band, with all its objects, clears
    // the selection.
    const DesignSelection s = m_selection;
    if (s.band < 0) return;
    if (s.object >= 0) {
        change(tr("Sil"),
               [&](ReportTemplate& t) {
                   auto& objects = t.pages.front().bands[s.band].objects;
                   objects.erase(objects.begin() + s.object);
               },
               {s.band, -1});
    } else {
        change(tr("Sil"),
               [&](ReportTemplate& t) {
                   auto& bands = t.pages.front().bands;
                   bands.erase(bands.begin() + s.band);
               },
               {});
    }
}

void ReportDesignDocument::setObjectGeometry(DesignSelection s, const QRectF& mm) {
    if (s.band < 0 || s.object < 0) return;
    // Moves and resizes share one undo text. The kept selection s means change() adds a step only
    // when the geometry really differs.
    change(
        tr("Taşı"),
        [&](ReportTemplate& t) {
            ReportObject& e = t.pages.front().bands[s.band].objects[s.object];
            // Only what changed is tidied: a length read from a file keeps its digits.
            auto set = [](double& field, double v) {
                if (v != field) field = tidy(v);
            };
            set(e.x, std::max(0.0, mm.x()));
            set(e.y, std::max(0.0, mm.y()));
            if (e.kind == ObjectKind::Line) {
                // A line may run up or to the left: its extents keep their signs.
                set(e.width, mm.width());
                set(e.height, mm.height());
            } else {
                set(e.width, std::max(1.0, mm.width()));
                set(e.height, std::max(1.0, mm.height()));
            }
            // The band grows to fit the new bottom and never shrinks.
            fitBand(t.pages.front().bands[s.band], e);
        },
        s);
}

void ReportDesignDocument::moveSelected(double dx, double dy) {
    // The step is added unsnapped, so an object off the grid keeps its offset.
    if (const ReportObject* o = selectedObject())
        setObjectGeometry(m_selection, QRectF(o->x + dx, o->y + dy, o->width, o->height));
}

void ReportDesignDocument::resizeSelected(double dw, double dh) {
    // The new size may fall below the minimum; setObjectGeometry applies the 1 mm floor.
    if (const ReportObject* o = selectedObject())
        setObjectGeometry(m_selection, QRectF(o->x, o->y, o->width + dw, o->height + dh));
}

void ReportDesignDocument::replaceSelectedObject(const ReportObject& o) {
    // The selection is copied before the edit so the lambda indexes the same object.
    const DesignSelection s = m_selection;
    if (!selectedObject()) return;
    change(
        tr("Özellik"),
        [&](ReportTemplate& t) { t.pages.front().bands[s.band].objects[s.object] = o; }, s);
}

void ReportDesignDocument::replaceSelectedBand(const Band& b) {
    const DesignSelection s = m_selection;
    if (!selectedBand()) return;
    change(
        tr("Bant Özelliği"), [&](ReportTemplate& t) { t.pages.front().bands[s.band] = b; }, s);
}

void ReportDesignDocument::setPageSetup(const report::Page& setup) {
    change(
        tr("Sayfa Düzeni"),
        [&](ReportTemplate& t) {
            report::Page& p = t.pages.front();
            p.paper = setup.paper;
            p.orientation = setup.orientation;
            p.customWidth = setup.customWidth;
            p.customHeight = setup.customHeight;
            p.margins = setup.margins;
        },
        m_selection);
}

// Kinds not listed give an empty caption.
QString ReportDesignDocument::bandCaption(BandKind kind) {
    switch (kind) {
        case BandKind::ReportTitle:
            return QStringLiteral("Rapor Başlığı");
        case BandKind::PageHeader:
            return QStringLiteral("Sayfa Başlığı");
        case BandKind::ColumnHeader:
            return QStringLiteral("Sütun Başlığı");
        case BandKind::MasterData:
            return QStringLiteral("Ana Veri");
        case BandKind::DetailData:
            return QStringLiteral("Detay Veri");
        case BandKind::GroupHeader:
            return QStringLiteral("Grup Başlığı");
        case BandKind::GroupFooter:
            return QStringLiteral("Grup Altlığı");
        case BandKind::MasterFooter:
            return QStringLiteral("Ana Veri Altlığı");
        case BandKind::DetailFooter:
            return QStringLiteral("Detay Altlığı");
        case BandKind::PageFooter:
            return QStringLiteral("Sayfa Altlığı");
        case BandKind::ReportSummary:
            return QStringLiteral("Rapor Özeti");
    }
    return {};
}

// Used for undo texts and for the placeholder of an image that fails to decode.
QString ReportDesignDocument::objectCaption(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Text:
            return QStringLiteral("Metin");
        case ObjectKind::Line:
            return QStringLiteral("Çizgi");
        case ObjectKind::Rectangle:
            return QStringLiteral("Dikdörtgen");
        case ObjectKind::Image:
            return QStringLiteral("Resim");
        case ObjectKind::CheckBox:
            return QStringLiteral("Onay Kutusu");
        case ObjectKind::Barcode:
            return QStringLiteral("Barkod");
    }
    return {};
}

bool ReportDesignDocument::isDataBand(BandKind kind) {
    // These are the same two kinds that addBand gives a default dataset and a 5 mm height.
    return kind == BandKind::MasterData || kind == BandKind::DetailData;
}

}  // namespace reports
