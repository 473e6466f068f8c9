#pragma once

#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "report/template.h"

class QPainter;

namespace report {

// One thing drawn on a prepared page, in millimetres from the page's top left corner.
struct DisplayItem {
    enum class Kind { Text, Line, Rectangle, Image, CheckBox, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;
    // Text: what is printed, already evaluated and formatted. Barcode: the encoded value.
    QString text;
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    Frame frame;
    double lineWidthMm = 0.2;
    QByteArray imageData;
    bool checked = false;
    // Barcode: the symbology by name (report/barcode.h).
    QString barcodeType;
    // A text laid out before the report's page total was known: each kLateTotalMark in
    // `text` stands for the total, written with `totalFormat` (a display format) once the
    // report is complete. PreparedReport::page() hands such texts out filled in.
    bool lateTotal = false;
    QString totalFormat;
    // Line: from the rect's top left to its bottom right (either may be the larger).
    QLineF line() const { return QLineF(rect.topLeft(), rect.bottomRight()); }
    bool operator==(const DisplayItem&) const = default;
};

inline constexpr char16_t kLateTotalMark = 0xE000;

// A heading of the report (a group header's text) and the page it starts on, for the
// preview's outline; level 0 is the outermost group.
struct OutlineEntry {
    QString text;
    int page = 0;
    int level = 0;
    bool operator==(const OutlineEntry&) const = default;
};

struct PreparedPage {
    QSizeF sizeMm;
    std::vector<DisplayItem> items;
};

// A report laid out into pages of display lists: preview, print and every export paint them
// through paintPage(), so what is exported is what is previewed.
//
// Pages are kept encoded, a style table and the texts, not as display lists; past a few
// megabytes they go to a temporary file, so a report of thousands of pages costs the program
// about as much memory as one of a hundred. page() decodes one page (the last ones asked for
// are kept decoded).
//
// A report can be read while it is still being laid out (the preview shows its first pages
// meanwhile): until it is complete, a page total laid out before it was known prints as "…".
class PreparedReport {
  public:
    PreparedReport();
    ~PreparedReport();
    PreparedReport(PreparedReport&&) noexcept;
    PreparedReport& operator=(PreparedReport&&) noexcept;
    // A copy shares nothing with its original.
    PreparedReport(const PreparedReport& other);
    PreparedReport& operator=(const PreparedReport& other);

    int pageCount() const;
    // The page with its texts as they print. Throws ReportError when a page kept in the
    // temporary file cannot be read back.
    PreparedPage page(int index) const;
    QSizeF pageSize(int index) const;
    // Appends a finished page, or puts one in the place of a page.
    void addPage(const PreparedPage& page);
    void setPage(int index, const PreparedPage& page);
    void clearPages();
    // Whether the pages went to a temporary file (one that has no name in the folder where
    // the system can make it so).
    bool pagesInFile() const;
    // Whether some page draws an item of the kind (answered without reading the pages).
    bool holds(DisplayItem::Kind kind) const;

    // Whether the layout has finished: until then more pages may come, and page totals laid
    // out early print as "…". A report built page by page (a file loaded, a test) is complete.
    bool isComplete() const { return m_complete; }
    void setComplete(bool complete);

    // Paints a page with its top left corner at the painter's origin, a millimetre being
    // what the painter's device takes for one (its logical resolution); a scale set on the
    // painter beforehand zooms.
    void paintPage(int index, QPainter& painter) const { paint(page(index), painter); }
    // The same for a page already taken out of its report.
    static void paint(const PreparedPage& page, QPainter& painter);
    // Throws ReportError when the file cannot be written.
    void exportPdf(const QString& path) const;

    // The headings in the order they print; empty when the layout recorded none (the preview
    // then lists the pages).
    std::vector<OutlineEntry>& outline() { return m_outline; }
    const std::vector<OutlineEntry>& outline() const { return m_outline; }

    // The report's name, kept in a prepared-report file.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // A prepared-report file (".zrp", docs/report-templates.md): everything the pages draw,
    // so a loaded report previews, prints and exports as the saved one did. Both throw
    // ReportError with a Turkish message: a file that cannot be written or read, a damaged
    // file, a file of a newer format version.
    // Version 2 added barcodes and the outline; a report without either is still written as
    // version 1, so an older program goes on opening it.
    static constexpr int kFileFormatVersion = 2;
    QByteArray toFileData() const;
    static PreparedReport fromFileData(const QByteArray& data, const QString& name);
    void saveFile(const QString& path) const;
    static PreparedReport loadFile(const QString& path);

  private:
    class Store;
    std::unique_ptr<Store> m_store;
    std::vector<OutlineEntry> m_outline;
    QString m_title;
    bool m_complete = true;
};

// Text geometry shared by the layout and the painting, so a text measured to fit is painted
// the same way: fonts are sized in hundredths of a millimetre, whatever the device.
namespace textgeometry {
constexpr double kUnitsPerMm = 100;
int alignmentFlags(HAlign h, VAlign v, bool wordWrap);
// The height the text needs at the given width, in millimetres.
double heightMm(const QString& text, const Font& font, double widthMm, bool wordWrap);
}  // namespace textgeometry

}  // namespace report
