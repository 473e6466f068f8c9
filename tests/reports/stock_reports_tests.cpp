// The stock cards page's reports on a real company: the rows each entry hands its template,
// and what the shipped templates print from them.
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <memory>

#include "core/decimal.h"
#include "core/number_format.h"
#include "data/registry_data.h"
#include "data/report_templates.h"
#include "fb/statement.h"
#include "report_fixture.h"
#include "reports/filter_dates.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/report_catalog.h"
#include "support/temp_installation.h"

namespace reportstest {
namespace {

using core::Decimal;
using reports::ReportEntry;
using reports::ReportInputs;
using reports::ReportMenu;
using reports::ReportSetUp;

// Parses unchecked, so only well-formed literals may be passed.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// Formats a quantity as the program displays it, trimmed so it can be found in pdftotext output,
// where padding has been collapsed.
QString qty(const char* text) {
    return core::quantityFormat().display(dec(text)).trimmed();
}

// Every movement falls in one month, so ranges in the cases read as day numbers.
QDate march(int day) {
    return QDate(2026, 3, day);
}

// A company with the shipped templates installed in its program folder and its registry row
// for the report heading.
class StockReportTest : public ReportFixture {
  protected:
    // Order matters: the fixture first; then the installation with the shipped templates copied
    // into its folder; then the registry row whose UNVANI every report heading must print; then
    // the registry connected and Tbl_Firmalar opened so Fr_Firma has a current row; and the module
    // last, since it keeps a pointer to m_registry.
    void SetUp() override {
        ReportFixture::SetUp();
        m_installation = std::make_unique<testsupport::TempInstallation>();
        data::installReportTemplates(m_installation->dir());
        m_installation->registrySql(
            QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) values "
                           "(1, 'DENEME', 'Deneme Hırdavat Ltd. Şti.', 'A')"));
        m_registry.connectTo(m_installation->params(m_installation->registryPath()));
        m_registry.Tbl_Firmalar().open();
        m_rapor = std::make_unique<reports::Frm_DataModule_Rapor>(m_data, &m_registry);
    }
    // Reverse of SetUp: report row sets are closed and the module destroyed before the registry it
    // points to is disconnected, then the installation goes.
    void TearDown() override {
        reports::closeReportRowSets(m_data);
        m_rapor.reset();
        m_registry.disconnect();
        m_installation.reset();
        ReportFixture::TearDown();
    }

    qint64 addGroup(const QString& name) {
        fb::Transaction& tr = m_data.IBTransaction();
        // Ids come from the generator; commitRetaining makes the row visible to the report queries
        // while keeping the transaction open for the next insert.
        const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_GRUP_ID"));
        fb::Statement::run(
            tr, QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (:ID, :N)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("N"), name}});
        tr.commitRetaining();
        return id;
    }
    // The default empty Value stores a null STOK_GRUP_ID, an item in no group; the K-<id> code
    // keeps codes unique.
    qint64 addItem(const QString& name, const fb::Value& group = {}) {
        fb::Transaction& tr = m_data.IBTransaction();
        const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_KART_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into STOK_KART (ID, ADI, KODU, STOK_GRUP_ID, BIRIM) "
                           "values (:ID, :A, :K, :G, 'ADET')"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("A"), name},
             {QStringLiteral("K"), QStringLiteral("K-%1").arg(id)},
             {QStringLiteral("G"), group}});
        tr.commitRetaining();
        return id;
    }
    // A movement of `quantity` into ("G") or out of ("C") the item, as the movement window
    // writes it.
    void move(qint64 item, const QDate& date, const char* direction, int quantity,
              const QString& text = {}, const fb::Value& account = {}) {
        // Unit price is fixed at 2 and ISLEM_YERI at 'SH'; an empty text is stored as null, as is
        // the account when none is given.
        fb::Transaction& tr = m_data.IBTransaction();
        const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_STOK_HAREKET_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into STOK_HAREKET (ID, STOK_KART_ID, CARI_KART_ID, TARIH, "
                           "GIRIS_CIKIS, MIKTAR, BIRIM_FIYAT, ISLEM_YERI, ACIKLAMA) values "
                           "(:ID, :S, :C, :T, :G, :M, 2, 'SH', :A)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("S"), item},
             {QStringLiteral("C"), account},
             {QStringLiteral("T"), date},
             {QStringLiteral("G"), QString::fromLatin1(direction)},
             {QStringLiteral("M"), quantity},
             {QStringLiteral("A"), text.isEmpty() ? fb::Value() : fb::Value(text)}});
        tr.commitRetaining();
    }

    const ReportEntry& entry(const char* text) {
        const ReportEntry* e = reports::findReportEntry(ReportMenu::Stock, QString::fromUtf8(text));
        // Throws on an unknown text, so a renamed menu entry fails the test clearly instead of
        // dereferencing null.
        if (!e) throw std::runtime_error(std::string("no entry ") + text);
        return *e;
    }
    ReportSetUp setUp(const char* text, const ReportInputs& in) {
        // Runs the entry's set-up against the shared module, which fills and binds the report row
        // sets and returns the template path or a message.
        return reports::setUpReport(m_data, *m_rapor, entry(text), in);
    }

    // The report as the preview would show it, exported to PDF and read back.
    QString pdfText(const ReportSetUp& run) {
        auto pages = m_rapor->prepare(run.templatePath);
        // On failure it returns a marker carrying the dialog texts, so the failing EXPECT shows
        // why prepare refused.
        if (!pages) return QStringLiteral("<not prepared: %1>").arg(m_dialogs.texts().join(u'\n'));
        const QString pdf = m_dir.file(QStringLiteral("rapor.pdf"));
        pages->exportPdf(pdf);
        QProcess p;
        // Needs pdftotext on PATH; -layout keeps columns on their line and "-" sends the text to
        // stdout. simplified() below collapses the layout spaces, so expected strings use single
        // spaces.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("<pdftotext failed>");
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // One column of every row of a row set, in its order.
    QStringList column(const char* rowSet, const char* name) {
        data::RowSet& r = rs(rowSet);
        QStringList out;
        // Reads by index, without moving the row set's current row.
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, QLatin1String(name)).toString();
        return out;
    }
    QList<QDate> dates(const char* rowSet) {
        data::RowSet& r = rs(rowSet);
        QList<QDate> out;
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, QStringLiteral("TARIH")).toDate();
        return out;
    }

    std::unique_ptr<testsupport::TempInstallation> m_installation;
    data::RegistryData m_registry;
    std::unique_ptr<reports::Frm_DataModule_Rapor> m_rapor;
};

// The menu the page shows: the entries in order with their kinds and separators, then the
// designer.
TEST_F(StockReportTest, MenuListsTheEntriesWithTheirKindsAndTheDesignerLast) {
    QMenu menu;
    reports::fillReportMenu(
        &menu, m_data, ReportMenu::Stock, 2, [] { return ReportInputs{}; }, nullptr);
    QStringList shown;
    for (QAction* a : menu.actions()) shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(shown, QStringList({"Stok Ekstre",
                                  "Stok Ekstre (Devirli)",
                                  "-",
                                  "Stok Kart Listesi (Grup)",
                                  "Stok Kart Listesi (Tümü)",
                                  "-",
                                  "Stok Özeti (Grup)",
                                  "Stok Özeti (Tümü)",
                                  "-",
                                  "Eksiye Düşen Stoklar (Grup)",
                                  "Eksiye Düşen Stoklar (Tümü)",
                                  "-",
                                  "Stok Hareket Dökümü (Grup)",
                                  "Stok Hareket Dökümü (Tümü)",
                                  "Stok Hareket Dökümü Tutarlı (Grup)",
                                  "Stok Hareket Dökümü Tutarlı (Tümü)",
                                  "-",
                                  "Cari Bazlı Stok Hareket Dökümü",
                                  "-",
                                  "Çıktı Tasarla"}));
    // The filter window runs the report of its kind.
    QList<int> kinds;
    QList<int> dated;
    // Kinds in menu order: Stok Ekstre 0, Devirli 103, the two card lists 1 and 2, the summaries 3
    // and 4, the negative lists 5 and 6, the movement listings 100 and 101, the listings with
    // amounts 110 and 111, and the account-based listing 102.
    for (const ReportEntry& e : reports::stockReportEntries()) {
        kinds << e.kind;
        if (e.filter == ReportEntry::Filter::Dates) dated << e.kind;
        EXPECT_NE(e.filter, ReportEntry::Filter::Detailed) << e.text.toStdString();
    }
    EXPECT_EQ(kinds, QList<int>({0, 103, 1, 2, 3, 4, 5, 6, 100, 101, 110, 111, 102}));
    EXPECT_EQ(dated, QList<int>({103, 100, 101, 110, 111, 102}));
}

// +10 on 1 March, -4 on 10 March, +5 on 20 March: the carried sums take the movements before
// the start date, the listings those from the start to the end date, both ends included.
TEST_F(StockReportTest, DatedReportsCarryWhatIsBeforeTheStartAndListTheRangeInclusively) {
    // Worked cases: from day 5 to 31, day 1's +10 is carried in and days 10 and 20 are listed.
    // From day 11 to 19, +10 in and -4 out are carried, and nothing is listed. Day 1 alone carries
    // nothing and lists day 1 itself.
    const qint64 group = addGroup(QStringLiteral("Bağlantı"));
    const qint64 vida = addItem(QStringLiteral("Vida M8"), group);
    move(vida, march(1), "G", 10, QStringLiteral("Açılış"));
    move(vida, march(10), "C", 4, QStringLiteral("Satış"));
    move(vida, march(20), "G", 5, QStringLiteral("Alış"));

    const struct {
        QDate from, to;
        const char *carriedIn, *carriedOut;
        QList<QDate> listed;
    } cases[] = {
        {march(5), march(31), "10", "0", {march(10), march(20)}},
        {march(10), march(20), "10", "0", {march(10), march(20)}},
        {march(11), march(19), "10", "4", {}},
        {march(1), march(1), "0", "0", {march(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.from.toString(Qt::ISODate) + QStringLiteral(" - ") + c.to.toString(Qt::ISODate))
                .toStdString());
        ReportInputs in;
        in.itemId = vida;
        in.itemGroupId = group;
        in.from = c.from;
        in.to = c.to;

        ReportSetUp run = setUp("Stok Ekstre (Devirli)", in);
        EXPECT_TRUE(run.message.isEmpty());
        ASSERT_EQ(rs("Tbl_Rapor").rowCount(), 1);
        EXPECT_EQ(rs("Tbl_Rapor").value(QStringLiteral("GIRISMIKTAR")).value<Decimal>(),
                  dec(c.carriedIn));
        EXPECT_EQ(rs("Tbl_Rapor").value(QStringLiteral("CIKISMIKTAR")).value<Decimal>(),
                  dec(c.carriedOut));
        EXPECT_EQ(dates("Tbl_Rapor_Alt"), c.listed);
        // AY_DEGER is 3 on every listed row; all of them fall in the third month.
        for (int i = 0; i < rs("Tbl_Rapor_Alt").rowCount(); ++i)
            EXPECT_EQ(rs("Tbl_Rapor_Alt").value(i, QStringLiteral("AY_DEGER")).toInt(), 3);
        EXPECT_EQ(column("Tbl_Rapor_Ust", "ADI"), QStringList{QStringLiteral("Vida M8")});

        // The five movement listings apply the same range, so their detail dates match the
        // statement's.
        for (const char* listing :
             {"Stok Hareket Dökümü (Grup)", "Stok Hareket Dökümü (Tümü)",
              "Stok Hareket Dökümü Tutarlı (Grup)", "Stok Hareket Dökümü Tutarlı (Tümü)",
              "Cari Bazlı Stok Hareket Dökümü"}) {
            SCOPED_TRACE(listing);
            setUp(listing, in);
            EXPECT_EQ(dates("Tbl_Rapor_Alt"), c.listed);
        }
    }

    // The statement shows the quantity brought forward and the totals with it.
    reports::FilterWindowRegistration filter(QStringLiteral("Frm_Rapor_Filtre"),
                                             [] { return std::pair(march(5), march(31)); });
    ReportInputs in;
    in.itemId = vida;
    in.from = march(5);
    in.to = march(31);
    const QString text = pdfText(setUp("Stok Ekstre (Devirli)", in));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Önceki Dönemden Devir %1 %2 %1").arg(qty("10"), qty("0"))))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Genel Toplam %1 %2 %3").arg(qty("15"), qty("4"), qty("11"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("05.03.2026 - 31.03.2026"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Açılış"))) << "carried, not listed";
    EXPECT_TRUE(text.contains(QStringLiteral("Satış")));
}

// A "(Grup)" entry lists the focused group's items, a "(Tümü)" entry every item; the negative
// lists only the items below zero.
TEST_F(StockReportTest, GroupEntriesListTheFocusedGroupAndAllEntriesEveryItem) {
    // Quantities: Ayna -3, Bant exactly 0 (not listed as negative), Cam -1 in the other group,
    // Dübel +5, and Ekran in no group with no movement, so it only appears in the "(Tümü)" lists.
    // itemId stays Ayna throughout; only the group changes.
    const qint64 g1 = addGroup(QStringLiteral("Cam Ürünleri"));
    const qint64 g2 = addGroup(QStringLiteral("Diğer"));
    const qint64 ayna = addItem(QStringLiteral("Ayna"), g1);
    const qint64 bant = addItem(QStringLiteral("Bant"), g1);
    const qint64 cam = addItem(QStringLiteral("Cam"), g2);
    const qint64 dubel = addItem(QStringLiteral("Dübel"), g1);
    addItem(QStringLiteral("Ekran"));  // no group, no movement
    move(ayna, march(2), "C", 3);
    move(bant, march(2), "G", 2);
    move(bant, march(3), "C", 2);  // exactly 0
    move(cam, march(2), "C", 1);
    move(dubel, march(2), "G", 5);

    const QStringList inG1 = {"Ayna", "Bant", "Dübel"};
    const QStringList all = {"Ayna", "Bant", "Cam", "Dübel", "Ekran"};
    const struct {
        const char* entry;
        fb::Value group;
        const char* rowSet;
        QStringList names;
    } cases[] = {
        {"Stok Kart Listesi (Grup)", g1, "Tbl_Rapor", inG1},
        {"Stok Kart Listesi (Tümü)", g1, "Tbl_Rapor", all},
        {"Stok Özeti (Grup)", g1, "Tbl_Rapor", inG1},
        {"Stok Özeti (Tümü)", g1, "Tbl_Rapor", all},
        {"Eksiye Düşen Stoklar (Grup)", g1, "Tbl_Rapor", {"Ayna"}},
        {"Eksiye Düşen Stoklar (Grup)", g2, "Tbl_Rapor", {"Cam"}},
        {"Eksiye Düşen Stoklar (Tümü)", g1, "Tbl_Rapor", {"Ayna", "Cam"}},
        {"Stok Hareket Dökümü (Grup)", g1, "Tbl_Rapor_Ust", inG1},
        {"Stok Hareket Dökümü (Tümü)", g1, "Tbl_Rapor_Ust", all},
        {"Stok Hareket Dökümü Tutarlı (Grup)", g1, "Tbl_Rapor_Ust", inG1},
        {"Stok Hareket Dökümü Tutarlı (Tümü)", g1, "Tbl_Rapor_Ust", all},
        // No group focused: nothing to list.
        {"Stok Kart Listesi (Grup)", {}, "Tbl_Rapor", {}},
        {"Stok Hareket Dökümü (Grup)", {}, "Tbl_Rapor_Ust", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.group.toString().toStdString());
        ReportInputs in;
        in.itemId = ayna;
        in.itemGroupId = c.group;
        in.from = march(1);
        in.to = march(31);
        // Every case must also resolve to a template file that exists in the installation.
        const ReportSetUp run = setUp(c.entry, in);
        EXPECT_TRUE(QFileInfo::exists(run.templatePath)) << run.templatePath.toStdString();
        QStringList names = column(c.rowSet, "ADI");
        // The item lists ask for no order; the movement listings order by name.
        if (QLatin1String(c.rowSet) == u"Tbl_Rapor") names.sort();
        EXPECT_EQ(names, c.names);
    }
}

// The group's movement listing prints each of the group's items by name with its movements
// in the range under it, and nothing of other groups.
TEST_F(StockReportTest, GroupMovementListingPrintsTheGroupsItemsByNameWithTheirMovements) {
    // Cıvata sorts before Zincir by name, each item's in-range movements print under it, the
    // movement in the following month is left out, and neither the other group's name nor its item
    // prints.
    const qint64 g1 = addGroup(QStringLiteral("Hırdavat"));
    const qint64 g2 = addGroup(QStringLiteral("Boya"));
    const qint64 zincir = addItem(QStringLiteral("Zincir"), g1);
    const qint64 civata = addItem(QStringLiteral("Cıvata"), g1);
    const qint64 boya = addItem(QStringLiteral("Boya Beyaz"), g2);
    const qint64 account = addAccount(QStringLiteral("Öztürk Yapı"));
    move(zincir, march(4), "G", 7, QStringLiteral("zincir-giris"), account);
    move(civata, march(5), "G", 9, QStringLiteral("civata-giris"));
    move(civata, march(6), "C", 2, QStringLiteral("civata-cikis"));
    move(civata, QDate(2026, 4, 1), "C", 1, QStringLiteral("civata-nisan"));
    move(boya, march(5), "G", 3, QStringLiteral("boya-giris"));

    ReportInputs in;
    in.itemGroupId = g1;
    in.from = march(1);
    in.to = march(31);
    const QString text = pdfText(setUp("Stok Hareket Dökümü (Grup)", in));
    const qsizetype civataAt = text.indexOf(QStringLiteral("Cıvata"));
    const qsizetype zincirAt = text.indexOf(QStringLiteral("Zincir"));
    ASSERT_GE(civataAt, 0) << text.toStdString();
    ASSERT_GT(zincirAt, civataAt) << text.toStdString();
    const qsizetype in1 = text.indexOf(QStringLiteral("civata-giris"));
    const qsizetype out1 = text.indexOf(QStringLiteral("civata-cikis"));
    const qsizetype in2 = text.indexOf(QStringLiteral("zincir-giris"));
    EXPECT_TRUE(civataAt < in1 && in1 < out1 && out1 < zincirAt && zincirAt < in2)
        << text.toStdString();
    // Only the Zincir movement was written with an account, and the listing prints its name.
    EXPECT_TRUE(text.contains(QStringLiteral("Öztürk Yapı"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("civata-nisan")));
    EXPECT_FALSE(text.contains(QStringLiteral("Boya"))) << text.toStdString();
}

// Without a movement of the item there is no statement to print: the user is told so.
TEST_F(StockReportTest, StatementOfAnItemWithoutMovementsIsRefused) {
    // The statement needs a movement of the item: an item with none, and no item at all, are both
    // refused with a warning, an empty template path, and a single warning dialog from
    // printReport. The header and detail row sets stay closed.
    const qint64 bos = addItem(QStringLiteral("Hareketsiz"));
    const qint64 dolu = addItem(QStringLiteral("Hareketli"));
    move(dolu, march(1), "G", 1);

    for (const fb::Value& item : {fb::Value(bos), fb::Value()}) {
        SCOPED_TRACE(item.toString().toStdString());
        ReportInputs in;
        in.itemId = item;
        const ReportSetUp run = setUp("Stok Ekstre", in);
        ASSERT_EQ(run.message, QStringLiteral("Stok Hareketi Bulunamadı."));
        EXPECT_EQ(run.caption, QStringLiteral("Uyarı"));
        EXPECT_TRUE(run.warning);
        EXPECT_TRUE(run.templatePath.isEmpty());

        m_dialogs.clear();
        reports::printReport(m_data, *m_rapor, entry("Stok Ekstre"), in, nullptr);
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Stok Hareketi Bulunamadı."));
        EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
        EXPECT_FALSE(rs("Tbl_Rapor_Ust").isOpen());
        EXPECT_FALSE(rs("Tbl_Rapor_Alt").isOpen());
    }

    ReportInputs in;
    in.itemId = dolu;
    const ReportSetUp run = setUp("Stok Ekstre", in);
    EXPECT_TRUE(run.message.isEmpty());
    EXPECT_EQ(dates("Tbl_Rapor_Alt"), QList<QDate>{march(1)});
}

// Every entry prints its shipped template from the rows it fills: no field the template names
// is missing, and the item shows. The datasets an entry does not fill are not bound, so a
// template cannot print another report's rows.
TEST_F(StockReportTest, EveryEntryPrintsItsShippedTemplate) {
    // Movements on days 1, 5, 9 and 12 with the range starting on day 3, so day 12 is inside every
    // range and every movement report must print it.
    const qint64 group = addGroup(QStringLiteral("Bağlantı"));
    const qint64 vida = addItem(QStringLiteral("Vida M8"), group);
    const qint64 account = addAccount(QStringLiteral("Kaya Ticaret"));
    move(vida, march(1), "G", 2, QStringLiteral("Alış"), account);
    move(vida, march(5), "C", 3, QStringLiteral("Satış"), account);
    move(vida, march(9), "G", 4, QStringLiteral("İade"));
    move(vida, march(12), "C", 5, QStringLiteral("Satış 2"));

    ReportInputs in;
    in.itemId = vida;
    in.itemGroupId = group;
    in.from = march(3);
    in.to = march(31);
    // Thirteen entries, matching the kinds listed in the menu test.
    ASSERT_EQ(reports::stockReportEntries().size(), 13);
    for (const ReportEntry& e : reports::stockReportEntries()) {
        SCOPED_TRACE(e.text.toStdString());
        const ReportSetUp run = reports::setUpReport(m_data, *m_rapor, e, in);
        ASSERT_TRUE(run.message.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(run.templatePath)) << run.templatePath.toStdString();
        EXPECT_EQ(
            QFileInfo(run.templatePath).absolutePath(),
            QFileInfo(m_installation->dir() + QStringLiteral("/Rapor/Stok")).absoluteFilePath());

        // Bindings by kind: 103 binds Tbl_Rapor plus the header and detail sets; 0 and 100 and up
        // bind the header and detail only; 1 to 6 bind Tbl_Rapor alone. Every other dataset name
        // is unbound.
        const bool carried = e.kind == 103;
        const bool movements = e.kind == 0 || e.kind >= 100;
        EXPECT_EQ(m_rapor->boundRowSet(QStringLiteral("Fr_Rapor")),
                  carried || !movements ? &rs("Tbl_Rapor") : nullptr);
        EXPECT_EQ(m_rapor->boundRowSet(QStringLiteral("Fr_Rapor_Ust")),
                  movements ? &rs("Tbl_Rapor_Ust") : nullptr);
        EXPECT_EQ(m_rapor->boundRowSet(QStringLiteral("Fr_Rapor_Alt")),
                  movements ? &rs("Tbl_Rapor_Alt") : nullptr);

        m_dialogs.clear();
        auto pages = m_rapor->prepare(run.templatePath);
        ASSERT_TRUE(pages.has_value()) << m_dialogs.texts().join(u'\n').toStdString();
        EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
        ASSERT_GE(pages->pageCount(), 1);
        const QString text = texts(*pages).join(u' ');
        EXPECT_TRUE(text.contains(QStringLiteral("Deneme Hırdavat Ltd. Şti.")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Vida M8"))) << text.toStdString();
        if (movements) {
            EXPECT_TRUE(text.contains(QStringLiteral("12.03.2026"))) << text.toStdString();
        }
        // The account-based listing has no item level: its items' row set stays empty.
        if (e.kind == 102) {
            EXPECT_EQ(rs("Tbl_Rapor_Ust").rowCount(), 0);
        }
        // Closed after each entry, so the next entry starts from closed row sets.
        reports::closeReportRowSets(m_data);
    }
}

}  // namespace
}  // namespace reportstest
