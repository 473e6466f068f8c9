#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace report {

// A report template: pages of bands of objects, every length in millimetres. Plain values
// that the designer edits and the layout engine reads; the file format is described in
// docs/report-templates.md.

enum class PaperSize { A4, A5, EnvelopeDL, Custom };
enum class Orientation { Portrait, Landscape };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct Font {
    QString family = QStringLiteral("DejaVu Sans");
    double sizePt = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double widthMm = 0.2;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const Frame&) const = default;
};

enum class ObjectKind { Text, Line, Rectangle, Image, CheckBox, Barcode };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    double x = 0, y = 0, width = 0, height = 0;
    // Text: literal text mixed with [expressions]. Check box: one expression, ticked when
    // true. Barcode: the expression of the encoded value.
    QString text;
    // "", "money", "quantity", "date", "time", "datetime", "number:<pattern>", "date:<pattern>"
    QString displayFormat;
    Font font;
    Frame frame;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    // The object grows downwards to hold its word-wrapped text; its band grows with it.
    bool stretch = false;
    // Line and rectangle pen; a line runs from (x, y) to (x + width, y + height).
    double lineWidthMm = 0.2;
    // Image: the picture file's own bytes (PNG, JPEG), kept inside the template.
    QByteArray imageData;
    // Barcode: the symbology by name, for the barcode objects to come.
    QString barcodeType;
    bool operator==(const ReportObject&) const = default;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    MasterFooter,
    DetailFooter,
    PageFooter,
    ReportSummary,
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10;
    bool stretch = false;
    bool keepTogether = false;
    bool startNewPage = false;
    // Data bands: the bound dataset they run over.
    QString dataset;
    // Group headers: a new group starts whenever this expression's value changes.
    QString condition;
    // Data bands: an expression; the rows for which it is false are not printed.
    QString filter;
    // Detail footers: printed also after a master row without detail rows.
    bool printIfEmpty = false;
    // Master data bands: the rows fill this many columns across, then down (0: the page's),
    // with this gap between columns (none: the page's).
    int columns = 0;
    std::optional<double> columnGap;
    std::vector<ReportObject> objects;
    bool operator==(const Band&) const = default;
};

struct Margins {
    double left = 10, top = 10, right = 10, bottom = 10;
    bool operator==(const Margins&) const = default;
};

struct Page {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    // Used for PaperSize::Custom only; the named sizes carry their own.
    double customWidth = 210, customHeight = 297;
    Margins margins;
    // The columns of the page's master data bands (label sheets) and the gap between them.
    int columns = 1;
    double columnGap = 0;
    std::vector<Band> bands;
    // Width and height in millimetres, orientation applied.
    QSizeF sizeMm() const;
    bool operator==(const Page&) const = default;
};

struct ReportTemplate {
    static constexpr int kFormatVersion = 1;

    // Shown in messages; the file's base name when loaded from a file.
    QString name;
    std::vector<Page> pages;
    bool operator==(const ReportTemplate&) const = default;

    // Throw ReportError with a Turkish message for a malformed file, a file of a newer format
    // version or a file that cannot be read or written.
    static ReportTemplate fromXml(const QByteArray& xml, const QString& name);
    QByteArray toXml() const;
    static ReportTemplate loadFile(const QString& path);
    void saveFile(const QString& path) const;
};

}  // namespace report
