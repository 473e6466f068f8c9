// A long account statement through the report engine: 10,000 movements on about 250 A4
// pages, with page numbers out of the total, a carried-forward line at the top of every page
// and the running total at its foot. Figures: the template loaded and laid out (the preview
// shows its first page once this is done), each page painted as the preview paints it, and
// the whole report written as PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "core/decimal.h"
#include "report/report.h"

namespace {

// The header shows the carried-forward label and figure only when Page# > 1, so page 1 leaves both
// blank. The header and the footer both use SUM(..., RUNNING), and the summary band uses the plain
// SUM. The dataset name "Fr_Rapor" must match the name bound in the constructor.
const char* const kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="1">
  <page paper="A4" orientation="portrait">
    <band kind="pageHeader" height="22">
      <text name="Firma" width="190" height="7" size="12" style="bold" hAlign="center">CARİ HESAP EKSTRESİ</text>
      <text name="Sayfa" y="8" width="60" height="5">Sayfa [Page#] / [TotalPages#]</text>
      <text name="DevredenEtiket" x="110" y="8" width="40" height="5" hAlign="right">[IIF(Page# > 1, 'Devreden :', '')]</text>
      <text name="Devreden" x="150" y="8" width="40" height="5" format="money" hAlign="right">[IIF(Page# > 1, SUM(Fr_Rapor."TUTAR", RUNNING), '')]</text>
      <text name="Kolonlar" y="15" width="190" height="6" frame="b" style="bold">Tarih        Evrak No      Açıklama                                      Tutar</text>
    </band>
    <band kind="masterData" dataset="Fr_Rapor" height="5">
      <text name="Tarih" width="25" height="5">[Fr_Rapor."TARIH"]</text>
      <text name="Evrak" x="25" width="30" height="5">[Fr_Rapor."EVRAK_NO"]</text>
      <text name="Aciklama" x="55" width="95" height="5">[Fr_Rapor."ACIKLAMA"]</text>
      <text name="Tutar" x="150" width="40" height="5" format="money" hAlign="right">[Fr_Rapor."TUTAR"]</text>
    </band>
    <band kind="pageFooter" height="8">
      <text name="Nakli" x="90" width="60" height="5" hAlign="right">Nakli Yekün :</text>
      <text name="NakliTutar" x="150" width="40" height="5" format="money" hAlign="right">[SUM(Fr_Rapor."TUTAR", RUNNING)]</text>
    </band>
    <band kind="reportSummary" height="8">
      <text name="Toplam" x="150" width="40" height="6" format="money" hAlign="right" style="bold">[SUM(Fr_Rapor."TUTAR")]</text>
    </band>
  </page>
</report>
)";

struct Statement {
    QTemporaryDir dir;
    report::MemoryDataset rows;
    report::Report report;

    // Builds 10,000 rows whose columns are in the same order as the names given to rows. The date
    // moves on one day every 30 rows (i / 30), so the rows span 334 dates. The amount's raw value
    // is (i % 977) * 1013 + 1, which runs from 1 to 988,689 and is never zero; for example i =
    // 1000 gives 23 * 1013 + 1 = 23,300.
    static std::vector<QVariantList> movements() {
        std::vector<QVariantList> out;
        out.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            out.push_back({QDate(2026, 1, 1).addDays(i / 30), QStringLiteral("E%1").arg(i),
                           QStringLiteral("Satış faturası %1").arg(i),
                           QVariant::fromValue(core::Decimal(qint64(i % 977) * 1013 + 1, 2))});
        return out;
    }
    Statement()
        : rows({QStringLiteral("TARIH"), QStringLiteral("EVRAK_NO"), QStringLiteral("ACIKLAMA"),
                QStringLiteral("TUTAR")},
               movements()) {
        // The template is written to a file in the temporary folder and then loaded from that
        // path.
        QFile f(dir.filePath(QStringLiteral("Cari_Ekstre.fr3")));
        f.open(QIODevice::WriteOnly);
        f.write(kTemplate);
        f.close();
        report.load(f.fileName());
        report.bindDataset(QStringLiteral("Fr_Rapor"), &rows);
    }
};

// The Statement is built once, on first use, and shared by every benchmark, so loading the
// template and building the rows stay outside the timed loops. It is first reached after main has
// created the QApplication.
Statement& statement() {
    static Statement instance;
    return instance;
}

void BM_StatementPrepare(benchmark::State& state) {
    int pages = 0;
    for (auto _ : state) {
        // Only the last iteration's page count is kept for the "pages" counter.
        report::PreparedReport prepared = statement().report.prepare();
        pages = prepared.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_StatementPrepare)->Unit(benchmark::kMillisecond)->Iterations(5);

// One page painted at the preview's 100 % on a screen of 96 dots per inch.
void BM_StatementPaintPage(benchmark::State& state) {
    // The report is prepared before the loop, so only the painting is timed.
    const report::PreparedReport prepared = statement().report.prepare();
    // This is A4 at 96 dots per inch: 210 / 25.4 * 96 ≈ 794 and 297 / 25.4 * 96 ≈ 1123 pixels.
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    int page = 0;
    for (auto _ : state) {
        // The image is cleared each time so no pixels from the previous page remain, and the
        // painter is rebuilt per iteration.
        image.fill(Qt::white);
        QPainter p(&image);
        // The scale is about 3.78 pixels per unit, so painter coordinates are in millimetres, the
        // units the template's widths use.
        p.scale(96.0 / 25.4, 96.0 / 25.4);
        // The page number cycles modulo the page count, so 50 iterations over roughly 250 pages
        // paint pages 0 to 49.
        prepared.paintPage(page++ % prepared.pageCount(), p);
    }
}
BENCHMARK(BM_StatementPaintPage)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_StatementPdf(benchmark::State& state) {
    const report::PreparedReport prepared = statement().report.prepare();
    const QString path = statement().dir.filePath(QStringLiteral("ekstre.pdf"));
    // Every iteration overwrites the same file, and the size is read after the last one.
    for (auto _ : state) prepared.exportPdf(path);
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_StatementPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used only when the caller has not chosen one, so the benchmark
    // runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
