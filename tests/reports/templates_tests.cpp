// The report templates that come with the program: each one loads, saves back to the same
// bytes and prepares on sample rows shaped as the statements that feed it return them, so a
// template naming a field its statement does not return fails here and not at a customer's.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <map>

#include "core/decimal.h"
#include "core/number_format.h"
#include "data/installation.h"
#include "data/report_templates.h"
#include "report/report.h"
#include "support/temp_dir.h"

namespace {

using core::Decimal;

// Both paths come from the build's source directory, so every check reads the templates and schema
// scripts kept with the sources, never an installed copy.
const QString kSource = QStringLiteral(ZARVO_SOURCE_DIR);
const QString kTemplates = kSource + QStringLiteral("/templates/Rapor");

// Column name -> SQL type word ("INTEGER", "NUMERIC", "DATE", "VARCHAR", ...).
using Columns = std::vector<std::pair<QString, QString>>;

// The columns of a table as the schema script creates them, computed ones included: what
// "select *" returns.
Columns tableColumns(const QString& script, const QString& table) {
    // Returns an empty list when the script cannot be opened or does not create the table; a shape
    // built on such a list yields rows with no columns.
    QFile f(kSource + QStringLiteral("/db/") + script);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString sql = QString::fromUtf8(f.readAll());
    // The search needs the exact text "CREATE TABLE <name> (", so a table written with other
    // spacing or casing is not found.
    const qsizetype start = sql.indexOf(QStringLiteral("CREATE TABLE %1 (").arg(table));
    if (start < 0) return {};
    // The column block ends at the first line starting with ");" after the table's start, so the
    // columns of the next table are not read.
    const qsizetype end = sql.indexOf(QStringLiteral("\n);"), start);
    Columns out;
    // Only lines indented by exactly four spaces count, and the type is cut at the first
    // non-letter: "    BORC_TUTAR NUMERIC(15,2)," gives ("BORC_TUTAR", "NUMERIC"). Any other type
    // word, for a computed column too, reaches sampleValue's text fallback.
    static const QRegularExpression column(QStringLiteral("^ {4}([A-Z_0-9]+) +([A-Z]+)"),
                                           QRegularExpression::MultilineOption);
    auto it = column.globalMatch(sql.mid(start, end - start));
    while (it.hasNext()) {
        const auto m = it.next();
        // Table constraints share the column indent and are dropped here, so they never become
        // sample fields.
        if (m.captured(1) != u"CONSTRAINT") out.emplace_back(m.captured(1), m.captured(2));
    }
    return out;
}

Columns company(const char* table) {
    return tableColumns(QStringLiteral("company.sql"), QLatin1String(table));
}

// Takes the base by value and appends in order; the dataset's field order follows this order.
Columns plus(Columns base, const Columns& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Keeps the order of `from`, not of `names`, and silently skips names the table lacks, so
// only(CARI_KART, {"UNVANI", "CARI_KODU"}) comes back in schema order.
Columns only(const Columns& from, const QStringList& names) {
    Columns out;
    for (const auto& c : from)
        if (names.contains(c.first)) out.push_back(c);
    return out;
}

// The row shapes that the reports' statements return.
enum class Shape {
    Firma,            // the registry's company row
    CariKart,         // select * from CARI_KART
    CariHareket,      // select * from CARI_HAREKET
    CariHareketAy,    // ... plus ay_deger
    CariDevir,        // BORCTOPLAM, ALACAKTOPLAM
    Bakiye,           // balance list
    IcmalTip,         // per document type sums
    IcmalAy,          // per month sums
    VadeListesi,      // the due list row set
    StokKart,         // select * from STOK_KART
    StokHareketCari,  // STOK_HAREKET.*, unvani, cari_kodu
    StokHareketAy,    // extract(month) ay_deger, the same
    StokHareketStok,  // STOK_HAREKET.*, unvani, cari_kodu, kodu, adi
    StokDevir,        // girismiktar, cikismiktar
    AlisSatis,        // the purchase or sale row sets: what both return
};

// Each shape is built from the schema scripts where the statement reads a table, so a column
// dropped or renamed there also drops it from the sample rows, and a template still naming it
// fails to prepare.
Columns columnsOf(Shape s) {
    switch (s) {
        case Shape::Firma:
            return tableColumns(QStringLiteral("registry.sql"), QStringLiteral("FIRMA_TANIM"));
        case Shape::CariKart:
            return company("CARI_KART");
        case Shape::CariHareket:
            return company("CARI_HAREKET");
        case Shape::CariHareketAy:
            return plus(company("CARI_HAREKET"),
                        {{QStringLiteral("AY_DEGER"), QStringLiteral("SMALLINT")}});
        case Shape::CariDevir:
            return {{QStringLiteral("BORCTOPLAM"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("ALACAKTOPLAM"), QStringLiteral("NUMERIC")}};
        case Shape::Bakiye:
            return {{QStringLiteral("BORC_TUTAR"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("ALACAK_TUTAR"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("CARI_KODU"), QStringLiteral("VARCHAR")},
                    {QStringLiteral("UNVANI"), QStringLiteral("VARCHAR")},
                    {QStringLiteral("TEL_NO_1"), QStringLiteral("VARCHAR")},
                    {QStringLiteral("GSM_NO"), QStringLiteral("VARCHAR")}};
        case Shape::IcmalTip:
            return {{QStringLiteral("EVRAK_TIPI"), QStringLiteral("VARCHAR")},
                    {QStringLiteral("BORC_TUTAR"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("ALACAK_TUTAR"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("TARIH"), QStringLiteral("DATE")}};
        case Shape::IcmalAy:
            return {{QStringLiteral("AY_DEGER"), QStringLiteral("SMALLINT")},
                    {QStringLiteral("YIL_DEGER"), QStringLiteral("SMALLINT")},
                    {QStringLiteral("BORC_TUTAR"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("ALACAK_TUTAR"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("TARIH"), QStringLiteral("DATE")}};
        case Shape::VadeListesi:
            // Only the movement and account columns that the due list reads are kept, joined in
            // one row with the account fields last.
            return plus(
                only(company("CARI_HAREKET"),
                     {QStringLiteral("ID"), QStringLiteral("CARI_KART_ID"), QStringLiteral("TARIH"),
                      QStringLiteral("ACIKLAMA"), QStringLiteral("EVRAK_TIPI"),
                      QStringLiteral("EVRAK_NO"), QStringLiteral("BORC_TUTAR"),
                      QStringLiteral("ALACAK_TUTAR"), QStringLiteral("VADE_TARIHI")}),
                only(company("CARI_KART"), {QStringLiteral("CARI_KODU"), QStringLiteral("UNVANI"),
                                            QStringLiteral("TEL_NO_1"), QStringLiteral("GSM_NO")}));
        case Shape::StokKart:
            return company("STOK_KART");
        case Shape::StokHareketCari:
            return plus(company("STOK_HAREKET"),
                        only(company("CARI_KART"),
                             {QStringLiteral("UNVANI"), QStringLiteral("CARI_KODU")}));
        case Shape::StokHareketAy:
            // The month comes first here, ahead of the movement and account columns.
            return plus({{QStringLiteral("AY_DEGER"), QStringLiteral("SMALLINT")}},
                        columnsOf(Shape::StokHareketCari));
        case Shape::StokHareketStok:
            return plus(
                columnsOf(Shape::StokHareketCari),
                only(company("STOK_KART"), {QStringLiteral("KODU"), QStringLiteral("ADI")}));
        case Shape::StokDevir:
            return {{QStringLiteral("GIRISMIKTAR"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("CIKISMIKTAR"), QStringLiteral("NUMERIC")}};
        case Shape::AlisSatis: {
            // Only purchase columns that the sale table also has are kept, so the shape holds what
            // both statements return.
            QStringList sale;
            for (const auto& c : company("SATIS")) sale << c.first;
            return plus(only(company("ALIS"), sale),
                        plus(only(company("STOK_KART"), {QStringLiteral("ADI")}),
                             only(company("CARI_KART"),
                                  {QStringLiteral("UNVANI"), QStringLiteral("TEL_NO_1")})));
        }
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// The text is parsed and dereferenced at once; every caller passes digits with a dot, built in
// this file.
QVariant dec(const QString& text) {
    return QVariant::fromValue(*Decimal::parse(text));
}

// A plausible value for row i: amounts vary, debit and credit (in and out) alternate.
QVariant sampleValue(const QString& name, const QString& type, int i) {
    // Row i is dated 2·i days after 2 January 2026: row 0 falls on 2 January, row 15 on 1
    // February, and the 130 rows of kMany run into September.
    const QDate date = QDate(2026, 1, 2).addDays(i * 2);
    // The integer part stays within 100 to 999 and the fraction is i mod 100: row 0 gives
    // "100.00", row 1 "137.01", row 3 "211.03".
    const QString amount =
        QStringLiteral("%1.%2").arg(100 + (i * 37) % 900).arg(i % 100, 2, 10, QLatin1Char('0'));
    // Names are matched before types, so debit/in fields carry the amount on even rows and 0 on
    // odd rows, and credit/out fields the reverse, whatever their SQL type. Row 0 is 100.00 debit
    // and 0 credit; row 1 is 0 debit and 137.01 credit.
    if (name == u"BORC_TUTAR" || name == u"GIRIS_MIKTARI")
        return dec(i % 2 == 0 ? amount : QStringLiteral("0"));
    if (name == u"ALACAK_TUTAR" || name == u"CIKIS_MIKTARI")
        return dec(i % 2 == 1 ? amount : QStringLiteral("0"));
    // Month and year come from the row's own date, so they agree with its DATE fields.
    if (name == u"AY_DEGER" || name == u"AY") return date.month();
    if (name == u"YIL_DEGER" || name == u"YIL") return date.year();
    if (name == u"BAKIYE_DURUM") return QStringLiteral("G");
    // The five types cycle with i; rows with i mod 5 equal to 1 or 3 get ÇEK or SENET, which the
    // cheque and note check counts on.
    if (name == u"EVRAK_TIPI") {
        static const char* const types[] = {"FATURA", "ÇEK", "NAKİT", "SENET", "HAVALE"};
        return QString::fromUtf8(types[i % 5]);
    }
    if (type == u"NUMERIC" || type == u"DECIMAL") return dec(amount);
    // Integers are i + 1, so the master's integer keys run from 1 to its row count, the range the
    // detail keys rotate over.
    if (type == u"INTEGER" || type == u"SMALLINT" || type == u"BIGINT") return i + 1;
    if (type == u"DATE") return date;
    if (type == u"TIME") return QTime(9, 30);
    if (type == u"TIMESTAMP") return date.startOfDay();
    // Any other type gets its lower-cased name and the 1-based row number, so UNVANI on row 0
    // reads "unvani 1", the text the checks look for.
    return QStringLiteral("%1 %2").arg(name.toLower()).arg(i + 1);
}

// With `accounts`, the rows' account and item keys take turns among 1 to `accounts`, so that
// each master row has its share of them.
std::unique_ptr<report::MemoryDataset> sample(Shape shape, int rows, int accounts = 0) {
    // The field names and the values of each row share the order of the shape's columns.
    const Columns cols = columnsOf(shape);
    QStringList names;
    for (const auto& c : cols) names << c.first;
    std::vector<QVariantList> data;
    for (int i = 0; i < rows; ++i) {
        QVariantList row;
        for (const auto& [name, type] : cols)
            row << (accounts > 0 && (name == u"CARI_KART_ID" || name == u"STOK_KART_ID")
                        ? QVariant(i % accounts + 1)
                        : sampleValue(name, type, i));
        data.push_back(row);
    }
    return std::make_unique<report::MemoryDataset>(names, data);
}

// One named dataset of a template: the name the template uses, the row shape and how many rows to
// make.
struct Bound {
    const char* dataset;
    Shape shape;
    int rows;
};

// The datasets are bound in the order listed, and Fr_Rapor_Ust has to come before Fr_Rapor_Alt for
// prepare to link the detail rows to it.
struct Case {
    const char* file;  // under templates/Rapor
    std::vector<Bound> datasets;
};

// Statements over pages: 130 movements do not fit on two A4 pages.
constexpr int kMany = 130;

// Must list every .fr3 under the templates folder, exactly once, by its path relative to it; the
// first test compares the two lists.
const std::vector<Case> kCases = {
    {"Cari/Cari_Ekstre.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, kMany}}},
    {"Cari/Cari_Ekstre_Detayli.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, kMany}}},
    {"Cari/Cari_Ekstre_Devirli.fr3",
     {{"Fr_Rapor", Shape::CariDevir, 1},
      {"Fr_Rapor_Ust", Shape::CariKart, 1},
      {"Fr_Rapor_Alt", Shape::CariHareketAy, kMany}}},
    {"Cari/Cari_Ekstre_Aylik.fr3",
     {{"Fr_Rapor", Shape::CariDevir, 1},
      {"Fr_Rapor_Ust", Shape::CariKart, 1},
      {"Fr_Rapor_Alt", Shape::CariHareketAy, kMany}}},
    {"Cari/Cek_Senet.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, kMany}}},
    {"Cari/Mutabakat.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, 3}}},
    {"Cari/Mutabakat_Devirli.fr3",
     {{"Fr_Rapor", Shape::CariDevir, 1},
      {"Fr_Rapor_Ust", Shape::CariKart, 1},
      {"Fr_Rapor_Alt", Shape::CariDevir, 1}}},
    {"Cari/Tahsilat_Makbuzu.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, 3}}},
    {"Cari/Tediye_Makbuzu.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, 3}}},
    {"Cari/Borc_Dekontu.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, 3}}},
    {"Cari/Alacak_Dekontu.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, 3}}},
    {"Cari/Cari_Kart_Listesi.fr3", {{"Fr_Rapor_Ust", Shape::CariKart, 60}}},
    {"Cari/Cari_Etiket.fr3", {{"Fr_Rapor_Ust", Shape::CariKart, 5}}},
    {"Cari/Zarf.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, 3}}},
    {"Cari/Kargo.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 1}, {"Fr_Rapor_Alt", Shape::CariHareket, 3}}},
    {"Cari/Genel_Bakiye.fr3", {{"Fr_Rapor", Shape::Bakiye, kMany}}},
    {"Cari/Cari_Hareket.fr3",
     {{"Fr_Rapor_Ust", Shape::CariKart, 3}, {"Fr_Rapor_Alt", Shape::CariHareket, kMany}}},
    {"Cari/Cari_Hareket_Icmali.fr3",
     {{"Fr_Rapor", Shape::IcmalTip, 8},
      {"Fr_Rapor_Ust", Shape::CariKart, 3},
      {"Fr_Rapor_Alt", Shape::IcmalTip, 8}}},
    {"Cari/Cari_Hareket_Aylik_Icmal.fr3",
     {{"Fr_Rapor", Shape::IcmalAy, 12},
      {"Fr_Rapor_Ust", Shape::CariKart, 3},
      {"Fr_Rapor_Alt", Shape::IcmalAy, 12}}},
    {"Cari/Vade_Listesi.fr3", {{"Fr_Rapor", Shape::VadeListesi, kMany}}},
    {"Stok/Stok_Ekstre.fr3",
     {{"Fr_Rapor_Ust", Shape::StokKart, 1}, {"Fr_Rapor_Alt", Shape::StokHareketCari, kMany}}},
    {"Stok/Stok_Ekstre_Devirli.fr3",
     {{"Fr_Rapor", Shape::StokDevir, 1},
      {"Fr_Rapor_Ust", Shape::StokKart, 1},
      {"Fr_Rapor_Alt", Shape::StokHareketAy, kMany}}},
    {"Stok/Stok_Listesi.fr3", {{"Fr_Rapor", Shape::StokKart, 60}}},
    {"Stok/Stok_Ozet.fr3", {{"Fr_Rapor", Shape::StokKart, 60}}},
    {"Stok/Stok_Eksi.fr3", {{"Fr_Rapor", Shape::StokKart, 5}}},
    {"Stok/Stok_Hareket.fr3",
     {{"Fr_Rapor_Ust", Shape::StokKart, 3}, {"Fr_Rapor_Alt", Shape::StokHareketCari, kMany}}},
    {"Stok/Stok_Hareket_Tutar.fr3",
     {{"Fr_Rapor_Ust", Shape::StokKart, 3}, {"Fr_Rapor_Alt", Shape::StokHareketCari, kMany}}},
    {"Stok/Stok_Hareket_Cari.fr3",
     {{"Fr_Rapor_Ust", Shape::StokKart, 0}, {"Fr_Rapor_Alt", Shape::StokHareketStok, kMany}}},
    {"Alis_Satis.fr3", {{"Fr_Rapor_Ust", Shape::AlisSatis, 4}}},
};

// Names are matched regardless of case; any other name gets an invalid QVariant.
QVariant variables(const QString& name) {
    if (name.compare(QStringLiteral("Tutar_Yazi"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr ");
    if (name.compare(QStringLiteral("Baslangic_Tarihi"), Qt::CaseInsensitive) == 0)
        return QDate(2026, 1, 1);
    if (name.compare(QStringLiteral("Bitis_Tarihi"), Qt::CaseInsensitive) == 0)
        return QDate(2026, 12, 31);
    return {};
}

// A template bound to its sample rows, as the program binds it.
struct Prepared {
    // The report is handed raw pointers to these rows; members are destroyed in reverse order, so
    // the report goes before the datasets declared above it.
    std::vector<std::unique_ptr<report::MemoryDataset>> datasets;
    report::Report report;
    report::PreparedReport pages;
};

// Loads the template, binds one company row as Fr_Firma, binds each listed dataset, then prepares.
// A ReportError from any of these steps reaches the caller, and only the first test catches it.
void prepare(const Case& c, Prepared& p) {
    p.report.load(kTemplates + QLatin1Char('/') + QLatin1String(c.file));
    auto firma = sample(Shape::Firma, 1);
    p.report.bindDataset(QStringLiteral("Fr_Firma"), firma.get());
    p.datasets.push_back(std::move(firma));
    report::MemoryDataset* master = nullptr;
    for (const Bound& b : c.datasets) {
        const QString name = QLatin1String(b.dataset);
        // The movements follow their account (or item) where the statement returns the key.
        const bool detail = name == u"Fr_Rapor_Alt" && master && master->rowCount() > 1;
        auto ds = sample(b.shape, b.rows, detail ? master->rowCount() : 0);
        // The master is set only after the detail check, so Fr_Rapor_Ust is never treated as its
        // own detail.
        if (name == u"Fr_Rapor_Ust") master = ds.get();
        // Links are made only for key fields the shape really returns, each pairing the master's
        // ID with that key.
        for (const char* key : {"CARI_KART_ID", "STOK_KART_ID"})
            if (detail && !ds->findField(QLatin1String(key)).isEmpty())
                ds->linkTo(QStringLiteral("ID"), QLatin1String(key));
        p.report.bindDataset(name, ds.get());
        p.datasets.push_back(std::move(ds));
    }
    p.report.setVariables(variables);
    // A fixed clock keeps printed dates the same on every run.
    p.report.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    p.pages = p.report.prepare();
}

// Joins only the page's text items, in item order, with single spaces, so the checks can search
// for phrases that span several items.
QString pageText(const report::PreparedReport& pages, int page) {
    QStringList out;
    for (const auto& item : pages.page(page).items)
        if (item.kind == report::DisplayItem::Kind::Text) out << item.text;
    return out.join(u' ');
}

TEST(ShippedTemplates, EveryTemplateLoadsRoundTripsAndPreparesOnItsStatementsRows) {
    QStringList shipped;
    // Relative paths from the templates folder use "/" separators, the same form as the file names
    // in kCases.
    QDirIterator it(kTemplates, {QStringLiteral("*.fr3")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) shipped << QDir(kTemplates).relativeFilePath(it.next());
    shipped.sort();
    QStringList tested;
    for (const Case& c : kCases) tested << QLatin1String(c.file);
    tested.sort();
    // A template added to the folder without a case, or a case left behind after its template was
    // removed, makes the lists differ.
    EXPECT_EQ(shipped, tested) << "every shipped template has its row in kCases";

    testsupport::TempDir tmp;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const QString path = kTemplates + QLatin1Char('/') + QLatin1String(c.file);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The template is parsed and written back to XML, and the result must equal the file's
        // bytes one for one.
        EXPECT_EQ(report::ReportTemplate::loadFile(path).toXml(), bytes)
            << "not saved as the engine saves it";

        Prepared p;
        try {
            prepare(c, p);
        } catch (const report::ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
            // A template that fails to prepare is reported and skipped, so the others are still
            // checked.
            continue;
        }
        ASSERT_GE(p.pages.pageCount(), 1);
        // Nothing is laid out beyond the paper.
        for (int i = 0; i < p.pages.pageCount(); ++i) {
            const QSizeF paper = p.pages.page(i).sizeMm;
            for (const auto& item : p.pages.page(i).items) {
                // Normalizing first keeps items with a negative width or height from reading as
                // off the page.
                const QRectF r = item.rect.normalized();
                // A 0.01 mm margin absorbs rounding at the paper's edges.
                EXPECT_TRUE(r.left() > -0.01 && r.top() > -0.01 &&
                            r.right() < paper.width() + 0.01 && r.bottom() < paper.height() + 0.01)
                    << "page " << i + 1 << ": \"" << item.text.toStdString() << "\" at "
                    << item.rect.x() << "," << item.rect.y() << " " << item.rect.width() << "x"
                    << item.rect.height();
            }
        }
        const QString pdf = tmp.file(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
        p.pages.exportPdf(pdf);
        // More than 1000 bytes is taken as a sign that the pages were drawn into the file.
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

// The receipts print the amount in words and the company; the list of a date range its range.
TEST(ShippedTemplates, ReceiptsAndRangesPrintWhatTheProgramAnswers) {
    // Each receipt has one master row and three movements, so a single page is expected.
    for (const char* file : {"Cari/Tahsilat_Makbuzu.fr3", "Cari/Tediye_Makbuzu.fr3",
                             "Cari/Borc_Dekontu.fr3", "Cari/Alacak_Dekontu.fr3"}) {
        SCOPED_TRACE(file);
        const auto c = std::find_if(kCases.begin(), kCases.end(),
                                    [&](const Case& k) { return qstrcmp(k.file, file) == 0; });
        Prepared p;
        prepare(*c, p);
        ASSERT_EQ(p.pages.pageCount(), 1);
        const QString text = pageText(p.pages, 0);
        EXPECT_TRUE(text.contains(QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr")))
            << text.toStdString();
        // "unvani 1" is the UNVANI value of a first sample row.
        EXPECT_TRUE(text.contains(QStringLiteral("unvani 1"))) << text.toStdString();
        // The first movement's amount, 100.00, in the company's money format.
        EXPECT_TRUE(text.contains(
            core::moneyFormat().display(*Decimal::parse(QStringLiteral("100.00"))).trimmed()))
            << text.toStdString();
    }
    const auto c = std::find_if(kCases.begin(), kCases.end(), [](const Case& k) {
        return qstrcmp(k.file, "Cari/Genel_Bakiye.fr3") == 0;
    });
    Prepared p;
    prepare(*c, p);
    // The range comes from the variables callback: 1 January to 31 December 2026 in day.month.year
    // form.
    EXPECT_TRUE(pageText(p.pages, 0).contains(QStringLiteral("01.01.2026 - 31.12.2026")));
}

// Matches the file name exactly as written in kCases.
const Case& caseOf(const char* file) {
    const auto c = std::find_if(kCases.begin(), kCases.end(),
                                [&](const Case& k) { return qstrcmp(k.file, file) == 0; });
    Q_ASSERT(c != kCases.end());
    return *c;
}

// The cheque and note report lists only those; the summaries list the group's per-type (or
// per-month) sums after the accounts; the address labels fill an A4 sheet of 2 × 7.
TEST(ShippedTemplates, FiltersSeveralDataBandsAndLabelSheets) {
    {
        Prepared p;
        // The 130 movements cycle through all five document types, so any other type seen on a
        // page would mean the filter let it through.
        prepare(caseOf("Cari/Cek_Senet.fr3"), p);
        const QStringList sampleTypes = {QStringLiteral("FATURA"), QStringLiteral("ÇEK"),
                                         QStringLiteral("NAKİT"), QStringLiteral("SENET"),
                                         QStringLiteral("HAVALE")};
        QStringList types;
        for (int i = 0; i < p.pages.pageCount(); ++i)
            for (const auto& item : p.pages.page(i).items)
                if (sampleTypes.contains(item.text)) types << item.text;
        types.removeDuplicates();
        types.sort();
        // QStringList sorts by UTF-16 code unit, and Ç (U+00C7) comes after every ASCII letter,
        // hence SENET before ÇEK.
        EXPECT_EQ(types, QStringList({QStringLiteral("SENET"), QStringLiteral("ÇEK")}));
        // 52 of the 130 sample movements are cheques or notes: the totals add only them.
        Decimal debit, credit;
        // 130 rows give 26 rows for each value of i mod 5, so 52 rows with 1 or 3 are summed, both
        // their debits and their credits.
        for (int i = 0; i < kMany; ++i) {
            if (i % 5 != 1 && i % 5 != 3) continue;
            debit = debit + sampleValue(QStringLiteral("BORC_TUTAR"), {}, i).value<Decimal>();
            credit = credit + sampleValue(QStringLiteral("ALACAK_TUTAR"), {}, i).value<Decimal>();
        }
        // simplified() folds the line breaks and runs of spaces between items into single spaces,
        // so "Toplam" and both sums can be matched as one phrase.
        const QString last = pageText(p.pages, p.pages.pageCount() - 1).simplified();
        EXPECT_TRUE(last.contains(QStringLiteral("Toplam %1 %2")
                                      .arg(core::moneyFormat().display(debit).trimmed(),
                                           core::moneyFormat().display(credit).trimmed())))
            << last.toStdString();
    }
    for (const char* file : {"Cari/Cari_Hareket_Icmali.fr3", "Cari/Cari_Hareket_Aylik_Icmal.fr3"}) {
        SCOPED_TRACE(file);
        Prepared p;
        prepare(caseOf(file), p);
        QString all;
        for (int i = 0; i < p.pages.pageCount(); ++i) all += pageText(p.pages, i) + u' ';
        all = all.simplified();
        // The last account count must come after the start, and the group heading after that
        // count.
        const qsizetype accounts = all.lastIndexOf(QStringLiteral("Hesap sayısı: 3"));
        const qsizetype heading = all.indexOf(QStringLiteral("Göre Toplamlar"));
        EXPECT_GT(accounts, 0) << all.toStdString();
        EXPECT_GT(heading, accounts) << all.toStdString();
        // The group's rows (8 or 12 of them) follow under the heading, with their total.
        Decimal debit;
        // The rows come from the first dataset, Fr_Rapor: 8 for the type summary, 12 for the
        // monthly one. With 8, the even rows 0, 2, 4 and 6 add 100.00 + 174.02 + 248.04 + 322.06 =
        // 844.12.
        const int rows = caseOf(file).datasets.front().rows;
        for (int i = 0; i < rows; ++i)
            debit = debit + sampleValue(QStringLiteral("BORC_TUTAR"), {}, i).value<Decimal>();
        // The total is searched from the heading onward, so a matching "Toplam" printed before the
        // heading does not count.
        EXPECT_GT(all.indexOf(QStringLiteral("Toplam %1")
                                  .arg(core::moneyFormat().display(debit).trimmed()),
                              heading),
                  heading)
            << all.toStdString();
    }
    {
        // 15 rows: 14 labels fill the first sheet and the fifteenth goes to a second one.
        const Case labels{"Cari/Cari_Etiket.fr3", {{"Fr_Rapor_Ust", Shape::CariKart, 15}}};
        Prepared p;
        prepare(labels, p);
        ASSERT_EQ(p.pages.pageCount(), 2);
        EXPECT_EQ(p.pages.page(0).sizeMm, QSizeF(210, 297));
        QList<QPointF> corners;
        for (const auto& item : p.pages.page(0).items)
            if (item.text.startsWith(QStringLiteral("unvani ")))
                corners << item.rect.topLeft() - QPointF(4, 6.5);
        ASSERT_EQ(corners.size(), 14);
        // The items have to come row by row, left label then right: columns at 0 and 105 mm, rows
        // 42.3 mm apart from 0.45 mm, so the seventh row starts at 254.25 mm and ends at 296.55
        // mm, inside the 297 mm page.
        for (int i = 0; i < 14; ++i) {
            EXPECT_NEAR(corners[i].x(), (i % 2) * 105, 1e-6) << i;
            EXPECT_NEAR(corners[i].y(), 0.45 + (i / 2) * 42.3, 1e-6) << i;
        }
        EXPECT_TRUE(pageText(p.pages, 1).contains(QStringLiteral("unvani 15")));
    }
}

// Needs pdftotext on the PATH. -layout keeps the columns on their lines and "-" sends the text to
// standard output, with a form feed between pages.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A run that fails or takes over 60 seconds gives one marker string, which then fails the page
    // count check.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Statements over several pages: each page but the last ends with "Nakli Yekün", the next one
// opens with the same sums as "Devreden", and the last one closes with the totals of every
// movement, with the balance brought forward where the statement has one.
TEST(ShippedTemplates, StatementsCarryTheirSumsOverThePages) {
    // The expected lines differ per template only in these column names, number format and closing
    // label.
    struct Statement {
        const char* file;
        const char* in;   // the debit (stock in) column and
        const char* out;  // the credit (stock out) column of the movements
        bool quantities;
        const char* closing;  // the label of the last line of totals
    };
    for (const Statement& st : {
             Statement{"Cari/Cari_Ekstre.fr3", "BORC_TUTAR", "ALACAK_TUTAR", false, "Toplam"},
             Statement{"Cari/Cari_Ekstre_Devirli.fr3", "BORC_TUTAR", "ALACAK_TUTAR", false,
                       "Genel Toplam"},
             Statement{"Stok/Stok_Ekstre_Devirli.fr3", "GIRIS_MIKTARI", "CIKIS_MIKTARI", true,
                       "Genel Toplam"},
         }) {
        SCOPED_TRACE(st.file);
        const auto c = std::find_if(kCases.begin(), kCases.end(),
                                    [&](const Case& k) { return qstrcmp(k.file, st.file) == 0; });
        ASSERT_NE(c, kCases.end());
        Prepared p;
        prepare(*c, p);
        // Three pages give at least one page that both brings sums in and carries them on.
        ASSERT_GE(p.pages.pageCount(), 3);

        testsupport::TempDir tmp;
        const QString pdf = tmp.file(QStringLiteral("ekstre.pdf"));
        p.pages.exportPdf(pdf);
        QStringList pages = pdfText(pdf).split(u'\f');
        while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
        ASSERT_EQ(pages.size(), p.pages.pageCount());

        // Numbers as they appear on the page, e.g. "-1.234,56": an optional sign, digits with
        // dots, and an optional comma fraction.
        const QString number = QStringLiteral("(-?[0-9.]+(?:,[0-9]+)?)");
        const QRegularExpression nakli(QStringLiteral("Nakli Yekün %1 %1 %1").arg(number));
        const QRegularExpression devreden(QStringLiteral("Devreden %1 %1 %1").arg(number));
        for (int i = 0; i < pages.size(); ++i) {
            const QString page = pages[i].simplified();
            EXPECT_TRUE(page.contains(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(pages.size())))
                << page.toStdString();
            const auto carried = nakli.match(page);
            if (i + 1 < pages.size()) {
                ASSERT_TRUE(carried.hasMatch()) << "page " << i + 1 << ": " << page.toStdString();
                const auto brought = devreden.match(pages[i + 1].simplified());
                ASSERT_TRUE(brought.hasMatch())
                    << "page " << i + 2 << ": " << pages[i + 1].toStdString();
                // The three numbers carried and the three brought forward must be the same text.
                EXPECT_EQ(brought.capturedTexts().mid(1), carried.capturedTexts().mid(1));
            } else {
                EXPECT_FALSE(carried.hasMatch()) << "the last page carries nothing forward";
            }
        }
        // The first page has nothing brought in.
        EXPECT_FALSE(devreden.match(pages.front().simplified()).hasMatch());

        // The sample's balance brought forward is 100.00 in and 100.00 out.
        const bool opening = QString::fromLatin1(st.file).contains(QStringLiteral("Devirli"));
        // The devir shapes have NUMERIC columns, and a numeric field on row 0 gets "100.00".
        Decimal in = *Decimal::parse(opening ? QStringLiteral("100.00") : QStringLiteral("0"));
        Decimal out = in;
        // Over 130 rows the ins are the even rows' amounts and the outs the odd rows'; the closing
        // line expects the two sums and their difference.
        for (int i = 0; i < kMany; ++i) {
            in = in + sampleValue(QLatin1String(st.in), {}, i).value<Decimal>();
            out = out + sampleValue(QLatin1String(st.out), {}, i).value<Decimal>();
        }
        const auto shown = [&st](const Decimal& d) {
            // Stock statements show quantities in the quantity format; the others use the money
            // format.
            return (st.quantities ? core::quantityFormat() : core::moneyFormat())
                .display(d)
                .trimmed();
        };
        const QString totals =
            QStringLiteral("%1 %2 %3 %4")
                .arg(QLatin1String(st.closing), shown(in), shown(out), shown(in - out));
        EXPECT_TRUE(pages.back().simplified().contains(totals)) << totals.toStdString() << "\n"
                                                                << pages.back().toStdString();
        if (opening) {
            // Both sides of the opening line read 100, and the balance reads zero.
            const QString first =
                QStringLiteral("Önceki Dönemden Devir %1 %1 %2")
                    .arg(shown(*Decimal::parse(QStringLiteral("100"))), shown(Decimal()));
            EXPECT_TRUE(pages.front().simplified().contains(first)) << pages.front().toStdString();
        }
    }
}

// The installation gets every shipped template in its Rapor folders; a template the user
// already has there is left as it is.
TEST(ShippedTemplates, InstallationCopiesThemWithoutOverwritingTheUsers) {
    testsupport::TempDir tmp;
    const QString dir = tmp.path();
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Rapor/Cari")));
    // A user's own file stands where one shipped template would go, before anything is installed.
    const QString own = dir + QStringLiteral("/Rapor/Cari/Cari_Ekstre.fr3");
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kendi şablonum");
    }
    const QString from = data::shippedReportTemplates();
    // canonicalPath resolves links and "..", so the same folder reached two ways still compares
    // equal.
    ASSERT_EQ(QDir(from).canonicalPath(), QDir(kTemplates).canonicalPath());

    const QStringList copied = data::installReportTemplates(dir, from);
    // All but the user's template are copied, and the returned list leaves out the file that was
    // kept.
    EXPECT_EQ(copied.size(), int(kCases.size()) - 1);
    EXPECT_FALSE(copied.contains(own));
    for (const Case& c : kCases) {
        const QString target = dir + QStringLiteral("/Rapor/") + QLatin1String(c.file);
        QFile installed(target), shipped(kTemplates + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << target.toStdString();
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        if (target == own)
            EXPECT_EQ(installed.readAll(), QByteArray("kendi şablonum"));
        else
            EXPECT_EQ(installed.readAll(), shipped.readAll()) << c.file;
        // The designer saves into the installed copy.
        EXPECT_TRUE(QFileInfo(target).isWritable()) << c.file;
    }
    // A second run finds every file already there and copies nothing.
    EXPECT_TRUE(data::installReportTemplates(dir, from).isEmpty());
    // Nothing to copy from: nothing copied, no error.
    EXPECT_TRUE(data::installReportTemplates(dir, QString()).isEmpty());
}

}  // namespace
