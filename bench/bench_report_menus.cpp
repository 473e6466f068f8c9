// The long reports of the accounts and stock pages on the large company, through the program
// and as the bare statements of the same reads:
//
// - "Bakiye Listesi (Tümü)": per account sums of the movements of one year (kind 7);
// - "Cari Hareket Dökümü (Tümü)": every account by title, each with its movements of one month
//   (kind 17, one detail row set following the accounts);
// - "Stok Hareket Dökümü (Tümü)": every item by name, each with its movements of one month and
//   their accounts (kind 101).
//
// Through the program: the company module connected to a copy of the large company, the report
// module with the registry's company row, the catalogue's set-up of the entry, then the
// preview (its first page shown and painted while the rest is laid out, then the layout
// complete), then the whole prepared report written as PDF from the preview. Bare: the entry's statements
// on one connection, every row fetched; for the two listings once with the movements read for
// each account or item in turn (what a detail row set following its master does) and once as
// a single statement ordered by card and date.
//
// Memory: each listing is prepared and exported in a process of its own over ranges of a week
// to a quarter, and its peak resident size is printed beside the page count.
//
// Run: bench_report_menus [bakiye|cari|stok|bare|memory|all] [--runs N], on a copy of the
// large company brought to the program's schema version first, as a login would.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_data.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/registry_data.h"
#include "data/row_set.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "fb/statement.h"
#include "report/exports.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_onizleme.h"
#include "reports/report_catalog.h"

namespace {

fb::ConnectParams params(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), {}};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Resident sizes of this process in MB: the peak so far (VmHWM) and now (VmRSS).
double statusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

struct Report {
    const char* key;
    reports::ReportMenu menu;
    QString entry;
    // Shown in the tables.
    const char* label;
};

const Report kBakiye{"bakiye", reports::ReportMenu::Accounts,
                     QStringLiteral("Bakiye Listesi (Tümü)"), "Bakiye Listesi (Tümü)"};
const Report kCari{"cari", reports::ReportMenu::Accounts,
                   QStringLiteral("Cari Hareket Dökümü (Tümü)"), "Cari Hareket Dökümü (Tümü)"};
const Report kStok{"stok", reports::ReportMenu::Stock, QStringLiteral("Stok Hareket Dökümü (Tümü)"),
                   "Stok Hareket Dökümü (Tümü)"};

// The data spreads movements over the three years before the day it was built; the ranges are
// taken back from the last movement's date, so that they lie wholly inside the data.
struct Range {
    QDate from, to;
};

QDate lastMovement(const QString& path) {
    fb::Database db = fb::Database::attach(params(path));
    fb::Transaction tr(db);
    const QDate last =
        fb::Statement::scalar(tr, QStringLiteral("select max(tarih) from cari_hareket"), {})
            .toDate();
    tr.rollback();
    return last;
}

// --- the bare statements of the entries ---

const QString kBakiyeSql = QStringLiteral(
    "select s.BORC_TUTAR, s.ALACAK_TUTAR, k.CARI_KODU, k.UNVANI, k.TEL_NO_1, k.GSM_NO from "
    "(select h.CARI_KART_ID + 0 as CARI_KART_ID, sum(h.BORC_TUTAR) as BORC_TUTAR, "
    "sum(h.ALACAK_TUTAR) as ALACAK_TUTAR from CARI_HAREKET h where h.TARIH between :TARIH1 and "
    ":TARIH2 group by 1) s join CARI_KART k on k.ID = s.CARI_KART_ID order by k.UNVANI, k.ID");
// The same list grouped by the account's texts over every movement, as it was first written.
const QString kBakiyeByTextsSql = QStringLiteral(
    "select sum(h.BORC_TUTAR) as BORC_TUTAR, sum(h.ALACAK_TUTAR) as ALACAK_TUTAR, k.CARI_KODU, "
    "k.UNVANI, k.TEL_NO_1, k.GSM_NO from CARI_HAREKET h join CARI_KART k on k.ID = h.CARI_KART_ID "
    "where h.TARIH between :TARIH1 and :TARIH2 group by k.CARI_KODU, k.UNVANI, k.TEL_NO_1, "
    "k.GSM_NO, k.ID order by k.UNVANI, k.ID");
const QString kCariUstSql = QStringLiteral("select * from CARI_KART order by UNVANI, ID");
const QString kCariAltSql = QStringLiteral(
    "select * from CARI_HAREKET where CARI_KART_ID = :id and TARIH >= :TARIH1 and TARIH <= :TARIH2 "
    "order by TARIH, ID");
const QString kCariAltAllSql = QStringLiteral(
    "select * from CARI_HAREKET where TARIH >= :TARIH1 and TARIH <= :TARIH2 "
    "order by CARI_KART_ID, TARIH, ID");
const QString kStokUstSql = QStringLiteral("select * from STOK_KART  ORDER BY ADI");
const QString kStokAltSql = QStringLiteral(
    "select STOK_HAREKET.*,cari_kart.unvani, cari_kart.cari_kodu from STOK_HAREKET   "
    " left outer join cari_kart on (stok_hareket.cari_kart_id = cari_kart.id)"
    " where STOK_kart_id=:id AND (TARIH >=:TARIH1 and TARIH <=:TARIH2) ORDER BY TARIH");
const QString kStokAltAllSql = QStringLiteral(
    "select STOK_HAREKET.*,cari_kart.unvani, cari_kart.cari_kodu from STOK_HAREKET   "
    " left outer join cari_kart on (stok_hareket.cari_kart_id = cari_kart.id)"
    " where (TARIH >=:TARIH1 and TARIH <=:TARIH2) ORDER BY STOK_KART_ID, TARIH");

qint64 fetchAll(fb::Statement& s) {
    s.execute();
    qint64 rows = 0;
    while (s.next()) {
        for (int i = 0; i < s.columnCount(); ++i) (void)s.value(i);
        ++rows;
    }
    s.closeCursor();
    return rows;
}

struct BareFigures {
    double ms = 0;
    qint64 masters = 0, details = 0;
};

// One run of the bare reads: the list alone, or the masters then their details (each master's
// in turn when perMaster, otherwise all in one statement).
BareFigures bareRun(fb::Transaction& tr, const Report& r, const Range& range, bool perMaster) {
    BareFigures f;
    QElapsedTimer t;
    t.start();
    const auto dates = [&](fb::Statement& s) {
        s.set(QStringLiteral("TARIH1"), range.from);
        s.set(QStringLiteral("TARIH2"), range.to);
    };
    if (&r == &kBakiye) {
        // perMaster: the statement as the entry runs it; otherwise grouped by the texts.
        fb::Statement s(tr, perMaster ? kBakiyeSql : kBakiyeByTextsSql);
        dates(s);
        f.masters = fetchAll(s);
    } else {
        const bool cari = &r == &kCari;
        fb::Statement ust(tr, cari ? kCariUstSql : kStokUstSql);
        std::vector<QVariant> ids;
        ust.execute();
        const int idColumn = ust.columnIndex(QStringLiteral("ID"));
        while (ust.next()) {
            for (int i = 0; i < ust.columnCount(); ++i) (void)ust.value(i);
            ids.push_back(ust.value(idColumn));
        }
        ust.closeCursor();
        f.masters = qint64(ids.size());
        if (perMaster) {
            fb::Statement alt(tr, cari ? kCariAltSql : kStokAltSql);
            for (const QVariant& id : ids) {
                alt.set(QStringLiteral("id"), id);
                dates(alt);
                f.details += fetchAll(alt);
            }
        } else {
            fb::Statement alt(tr, cari ? kCariAltAllSql : kStokAltAllSql);
            dates(alt);
            f.details = fetchAll(alt);
        }
    }
    f.ms = double(t.nsecsElapsed()) / 1e6;
    return f;
}

// --- through the program ---

struct Program {
    QTemporaryDir folder;
    data::RegistryData registry;
    data::CompanyData company;
    std::unique_ptr<reports::Frm_DataModule_Rapor> rapor;

    explicit Program(const QString& companyPath) {
        // The templates the program ships, in the program folder's "Rapor".
        core::ProgramFolder::setOverride(folder.path());
        copyFolder(QStringLiteral(ZARVO_SOURCE_DIR "/templates/Rapor"),
                   folder.filePath(QStringLiteral("Rapor")));
        const QString registryPath = folder.filePath(QStringLiteral("FIRMA.FDB"));
        data::createDatabase(params(registryPath), data::Schema::Registry);
        {
            fb::Database db = fb::Database::attach(params(registryPath));
            fb::Transaction tr(db);
            fb::Statement::run(
                tr,
                QStringLiteral(
                    "insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, ADRES_1, ILCE, IL, "
                    "TELEFON_1, "
                    "VERGI_DAIRESI, VERGI_NO, DATA_YOL) values (1, '001', 'Deneme Ticaret A.Ş.', "
                    "'Cumhuriyet Cad. No: 1', 'Kadıköy', 'İSTANBUL', '0216 000 00 00', 'Kadıköy', "
                    "'1234567890', 'DATA')"));
            tr.commit();
        }
        registry.connectTo(params(registryPath));
        company.connectTo(params(companyPath));
        rapor = std::make_unique<reports::Frm_DataModule_Rapor>(company, &registry);
    }
    ~Program() {
        rapor.reset();
        company.disconnect();
        registry.disconnect();
        core::ProgramFolder::setOverride({});
    }

    static void copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo& fi :
             source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to + QLatin1Char('/') + fi.fileName();
            if (fi.isDir())
                copyFolder(fi.filePath(), target);
            else
                QFile::copy(fi.filePath(), target);
        }
    }
};

struct RunFigures {
    double setUpMs = 0, prepareMs = 0, firstPageMs = 0, pdfMs = 0, wholeMs = 0;
    int pages = 0;
    qint64 masterRows = 0, detailRows = 0;
    double pdfMb = 0;
    bool ok = false;
};

RunFigures programRun(Program& p, const Report& r, const Range& range, bool pdf) {
    RunFigures f;
    const reports::ReportEntry* entry = reports::findReportEntry(r.menu, r.entry);
    if (!entry) {
        std::fprintf(stderr, "%s: the catalogue has no such entry\n", r.label);
        return f;
    }
    reports::ReportInputs inputs;
    inputs.from = range.from;
    inputs.to = range.to;
    QElapsedTimer t;
    t.start();
    const reports::ReportSetUp setUp = reports::setUpReport(p.company, *p.rapor, *entry, inputs);
    f.setUpMs = double(t.nsecsElapsed()) / 1e6;
    if (setUp.templatePath.isEmpty()) {
        std::fprintf(stderr, "%s: the entry prints nothing (%s)\n", r.label,
                     qPrintable(setUp.message));
        reports::closeReportRowSets(p.company);
        return f;
    }
    // The preview as the user meets it: it opens on its first page while the rest is laid
    // out; once complete, the whole report goes to PDF from it.
    const QString file = p.folder.filePath(QStringLiteral("rapor.pdf"));
    double firstMs = -1;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview =
            qobject_cast<reports::Frm_Rapor_Onizleme*>(QApplication::activeModalWidget());
        if (!preview) return;
        if (firstMs < 0 && preview->pages().pageCount() > 0) {
            preview->grab();  // the page painted as the window shows it
            firstMs = double(t.nsecsElapsed()) / 1e6;
        }
        if (preview->property("preparing").toBool()) return;
        poll.stop();
        f.prepareMs = double(t.nsecsElapsed()) / 1e6 - f.setUpMs;
        f.pages = preview->pages().pageCount();
        if (pdf && f.pages > 0) {
            QElapsedTimer e;
            e.start();
            preview->exportPdf(file);
            f.pdfMs = double(e.nsecsElapsed()) / 1e6;
            f.pdfMb = double(QFileInfo(file).size()) / 1e6;
            QFile::remove(file);
        }
        preview->reject();
    });
    poll.start();
    p.rapor->runReport(setUp.templatePath);
    f.firstPageMs = firstMs;
    if (f.pages == 0) {
        std::fprintf(stderr, "%s: no pages\n", r.label);
        reports::closeReportRowSets(p.company);
        return f;
    }
    for (const char* name : {"Tbl_Rapor", "Tbl_Rapor_Ust", "Tbl_Rapor_Alt"}) {
        const data::RowSet& rs = p.company.rowSet(QString::fromLatin1(name));
        if (!rs.isOpen()) continue;
        if (rs.master())
            f.detailRows = rs.rowCount();  // the last master's only
        else
            f.masterRows = std::max<qint64>(f.masterRows, rs.rowCount());
    }
    f.wholeMs = double(t.nsecsElapsed()) / 1e6;
    reports::closeReportRowSets(p.company);
    f.ok = true;
    return f;
}

void programFigures(const QString& path, const Report& r, const Range& range, int runs) {
    Program p(path);
    std::vector<double> setUp, prepare, first, pdf, whole;
    RunFigures last;
    for (int i = 0; i < runs; ++i) {
        last = programRun(p, r, range, true);
        if (!last.ok) return;
        setUp.push_back(last.setUpMs);
        prepare.push_back(last.prepareMs);
        first.push_back(last.firstPageMs);
        pdf.push_back(last.pdfMs);
        whole.push_back(last.wholeMs);
    }
    std::printf("%s, %s to %s, through the program (%d runs, medians):\n", r.label,
                qPrintable(range.from.toString(Qt::ISODate)),
                qPrintable(range.to.toString(Qt::ISODate)), runs);
    std::printf("  set-up (statements opened)   %9.1f ms\n", median(setUp));
    std::printf("  first page shown             %9.1f ms\n", median(first));
    std::printf("  layout complete              %9.1f ms\n", median(prepare));
    std::printf("  PDF of every page            %9.1f ms (%.1f MB)\n", median(pdf), last.pdfMb);
    std::printf("  whole report to PDF          %9.1f ms\n", median(whole));
    std::printf("  pages %d, list rows %lld; peak RSS %.0f MB\n", last.pages,
                static_cast<long long>(last.masterRows), statusMb("VmHWM"));
    std::fflush(stdout);
}

void bareFigures(const QString& path, const Report& r, const Range& range, int runs) {
    fb::Database db = fb::Database::attach(params(path));
    fb::Transaction tr(db);
    for (const bool perMaster : {true, false}) {
        std::vector<double> ms;
        BareFigures last;
        for (int i = 0; i < runs; ++i) {
            last = bareRun(tr, r, range, perMaster);
            ms.push_back(last.ms);
        }
        const char* how =
            &r == &kBakiye ? (perMaster ? "summed by account, then joined" : "grouped by the texts")
            : perMaster    ? "details per master"
                           : "details in one statement";
        std::printf("%s, bare SQL (%s): %9.1f ms, %lld rows + %lld detail rows\n", r.label, how,
                    median(ms), static_cast<long long>(last.masters),
                    static_cast<long long>(last.details));
    }
    tr.rollback();
    std::fflush(stdout);
}

// One preparation and PDF in this process, for the memory figures: prints pages and peak RSS.
int memoryChild(const QString& path, const Report& r, const Range& range) {
    const double before = statusMb("VmHWM");
    Program p(path);
    const double connected = statusMb("VmHWM");
    const RunFigures f = programRun(p, r, range, true);
    if (!f.ok) return 1;
    std::printf("%d %.1f %.1f %.1f %.1f %.1f\n", f.pages, before, connected, statusMb("VmHWM"),
                f.firstPageMs, f.wholeMs);
    return 0;
}

void memoryFigures(const QString& path, const Report& r, const QDate& last) {
    std::printf("%s: memory against pages (one process each)\n", r.label);
    std::printf("  %-24s %7s %10s %12s %12s %12s\n", "range", "pages", "peak MB", "above conn.",
                "first page", "whole PDF");
    const QList<int> days =
        &r == &kBakiye ? QList<int>{30, 91, 365, 1095} : QList<int>{7, 14, 30, 91};
    for (const int d : days) {
        const Range range{last.addDays(-d + 1), last};
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QString::fromLatin1(r.key),
                     range.from.toString(Qt::ISODate), range.to.toString(Qt::ISODate)});
        child.waitForFinished(-1);
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || out.size() < 6) {
            std::printf("  %d days: failed\n", d);
            continue;
        }
        const QString label = QStringLiteral("%1 days").arg(d);
        std::printf("  %-24s %7s %10.0f %12.0f %9.0f ms %9.0f ms\n", qPrintable(label),
                    out[0].constData(), out[3].toDouble(), out[3].toDouble() - out[2].toDouble(),
                    out[4].toDouble(), out[5].toDouble());
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bench::Sizes sizes = bench::scaledSizes();
    const QString shared = bench::benchDatabase(bench::defaultBenchPath(sizes), sizes);
    // A copy, so that what a run does to the file (index statistics) stays out of the others'
    // database; the child processes of the memory figures are given it.
    QString path = qEnvironmentVariable("ZARVO_BENCH_REPORT_COPY");
    if (path.isEmpty()) {
        path = QFileInfo(shared).path() + QStringLiteral("/report-menus-copy.fdb");
        QFile::remove(path);
        if (!QFile::copy(shared, path)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(shared));
            return 1;
        }
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("ZARVO_BENCH_REPORT_COPY", path.toLocal8Bit());
        // As a login does for a database of an earlier version; the step to version 4 takes
        // the index statistics again, which a database filled after its indexes lacks.
        QElapsedTimer upgrade;
        upgrade.start();
        const data::SchemaCheck found = data::bringUpToDate(
            params(path), data::Schema::Company, [] {}, [](const QString&) {});
        if (found.isOlder())
            std::printf("copy upgraded from schema version %d in %.1f s\n", found.found,
                        upgrade.elapsed() / 1000.0);
    }

    const auto report = [](const QString& key) -> const Report* {
        for (const Report* r : {&kBakiye, &kCari, &kStok})
            if (key == QLatin1String(r->key)) return r;
        return nullptr;
    };
    if (args.size() == 4 && args[0] == QLatin1String("--child")) {
        const Report* r = report(args[1]);
        if (!r) return 2;
        return memoryChild(
            path, *r,
            {QDate::fromString(args[2], Qt::ISODate), QDate::fromString(args[3], Qt::ISODate)});
    }

    QString what = QStringLiteral("all");
    int runs = 5;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            what = args[i];
    }
    const QDate last = lastMovement(path);
    const Range year{last.addDays(-364), last};
    const Range month{last.addDays(-29), last};
    std::printf("database: %s (%.0f MB), movements up to %s\n",
                qPrintable(QFileInfo(path).fileName()), QFileInfo(path).size() / 1e6,
                qPrintable(last.toString(Qt::ISODate)));
    const bool all = what == QLatin1String("all");
    if (all || what == QLatin1String("bare")) {
        bareFigures(path, kBakiye, year, runs);
        bareFigures(path, kCari, month, runs);
        bareFigures(path, kStok, month, runs);
    }
    if (all || what == QLatin1String("bakiye")) programFigures(path, kBakiye, year, runs);
    if (all || what == QLatin1String("cari")) programFigures(path, kCari, month, runs);
    if (all || what == QLatin1String("stok")) programFigures(path, kStok, month, runs);
    if (all || what == QLatin1String("memory")) {
        memoryFigures(path, kCari, last);
        memoryFigures(path, kStok, last);
        memoryFigures(path, kBakiye, last);
    }
    return 0;
}
