/*
 * Exercises the detailed account-movement filter from three sides: the statement
 * reports::detailMovementSql builds from a DetailFilter, the Frm_Rapor_Filtre_Detay window that
 * collects a filter and hands it to a callback, and reports::setUpDetailedReport, which binds the
 * report row sets for group and all-accounts runs. The fixture points the program folder at the
 * test's temporary folder for the whole test. It inserts groups, accounts and movements through
 * the data module's transaction, committing with retention after each so later statements see the
 * rows. The last test goes all the way from the window through a shipped template to the text of a
 * PDF.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "core/decimal.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/registry_data.h"
#include "fb/statement.h"
#include "report_fixture.h"
#include "reports/filter_dates.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_filtre_detay.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"
#include "ui/property_list.h"
#include "ui/property_list_editors.h"
#include "ui/value_list_field.h"
#include "support/when_modal.h"

namespace {

using reports::DetailFilter;
using reports::Frm_Rapor_Filtre_Detay;

// Short date constructor so each movement and each case fits on one line of the tables below.
QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

using testsupport::whenModal;

// Finds the window's property list by its object name; a null result means no child carries that
// name, which the tests assert against before using it.
ui::PropertyList* listOf(Frm_Rapor_Filtre_Detay& w) {
    return w.findChild<ui::PropertyList*>(QStringLiteral("filtre"));
}

// A company whose settings, value lists and report templates live in the test's folder.
class DetailFilterTest : public reportstest::ReportFixture {
  protected:
    // The override is set after the base SetUp, and the settings folder is made at once so the
    // settings files the tests write land in a folder that exists.
    void SetUp() override {
        ReportFixture::SetUp();
        core::ProgramFolder::setOverride(m_dir.path());
        QDir().mkpath(core::ProgramFolder::settingsFolder());
    }
    // Clearing the override before the base teardown keeps later code from resolving paths into
    // this test's folder.
    void TearDown() override {
        core::ProgramFolder::setOverride(QString());
        ReportFixture::TearDown();
    }

    // Takes the next id from GEN_CARI_GRUP_ID and inserts the group with PR_PARENT -1;
    // commitRetaining makes the row visible to later statements while the transaction stays open
    // for the next helper.
    qint64 addGroup(const QString& name) {
        fb::Transaction& tr = m_data.IBTransaction();
        const qint64 id =
            fb::Statement::scalar(
                tr, QStringLiteral("select gen_id(GEN_CARI_GRUP_ID, 1) from rdb$database"))
                .toLongLong();
        fb::Statement::run(tr,
                           QStringLiteral("insert into CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) "
                                          "values (:ID, -1, :N)"),
                           {{QStringLiteral("ID"), id}, {QStringLiteral("N"), name}});
        tr.commitRetaining();
        return id;
    }
    // Creates the account through the fixture's addAccount, then puts it in the group by updating
    // CARI_GRUP_ID, committing the same way.
    qint64 addAccountIn(const QString& title, const QVariant& group) {
        const qint64 id = addAccount(title);
        fb::Transaction& tr = m_data.IBTransaction();
        fb::Statement::run(tr,
                           QStringLiteral("update CARI_KART set CARI_GRUP_ID = :G where ID = :ID"),
                           {{QStringLiteral("G"), group}, {QStringLiteral("ID"), id}});
        tr.commitRetaining();
        return id;
    }

    // One CARI_HAREKET row as the tables below write it, fields in the order the brace lists give
    // them. The amount is text because it goes through core::Decimal::parse, whose result is
    // dereferenced, so it must be text the parser accepts.
    struct Movement {
        const char* text;  // ACIKLAMA, what the cases expect
        QDate date;
        const char* type;  // EVRAK_TIPI, UTF-8
        // BORC_ALACAK, Latin-1; the cases use "A", "B" and "-".
        const char* direction;
        const char* custom1;
        const char* custom2;
        const char* custom3;
        QDate due;
        const char* amount = "100";
    };
    void addMovement(qint64 account, const Movement& m) {
        fb::Transaction& tr = m_data.IBTransaction();
        const qint64 id =
            fb::Statement::scalar(
                tr, QStringLiteral("select gen_id(GEN_CARI_HAREKET_ID, 1) from rdb$database"))
                .toLongLong();
        // Empty custom codes are stored as NULL rather than as empty strings.
        auto text = [](const char* s) { return *s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        fb::Statement::run(
            tr,
            QStringLiteral(
                "insert into CARI_HAREKET (ID, CARI_KART_ID, ACIKLAMA, TUTAR, BORC_ALACAK, "
                "TARIH, EVRAK_TIPI, OZEL_KOD_1, OZEL_KOD_2, OZEL_KOD_3, VADE_TARIHI) "
                "values (:ID, :C, :A, :T, :BA, :TR, :E, :O1, :O2, :O3, :V)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("C"), account},
             {QStringLiteral("A"), QString::fromUtf8(m.text)},
             {QStringLiteral("T"),
              QVariant::fromValue(*core::Decimal::parse(QString::fromLatin1(m.amount)))},
             {QStringLiteral("BA"), QString::fromLatin1(m.direction)},
             {QStringLiteral("TR"), m.date},
             {QStringLiteral("E"), QString::fromUtf8(m.type)},
             {QStringLiteral("O1"), text(m.custom1)},
             {QStringLiteral("O2"), text(m.custom2)},
             {QStringLiteral("O3"), text(m.custom3)},
             {QStringLiteral("V"), m.due.isValid() ? QVariant(m.due) : QVariant()}});
        tr.commitRetaining();
    }

    // The movements of one account, stored out of date order, and one of another account that
    // no filter may bring in.
    qint64 addMovements() {
        const qint64 ahmet = addAccount(QStringLiteral("Ahmet"));
        const qint64 other = addAccount(QStringLiteral("Başka"));
        // m4 goes in first although it is dated last of January, so the m1-to-m6 order the cases
        // expect can only come from the statement's order by TARIH.
        addMovement(ahmet,
                    {"m4", d(2008, 1, 31), "FATURA", "A", "X1", "XAB", "Z9", d(2008, 2, 15)});
        addMovement(ahmet, {"m1", d(2007, 12, 31), "FATURA", "B", "AB1", "", "", d(2008, 2, 1)});
        addMovement(ahmet, {"m2", d(2008, 1, 1), "NAKİT", "A", "", "ABC", "X", {}});
        addMovement(ahmet, {"m3", d(2008, 1, 15), "ÇEK", "B", "X3", "", "", d(2008, 3, 1)});
        addMovement(ahmet, {"m5", d(2008, 2, 1), "HAVALE", "-", "%5", "AB", "", {}});
        addMovement(ahmet, {"m6", d(2008, 2, 10), "DEVİR", "B", "5%", "a_b", "Z", {}});
        // This movement fits the FATURA, custom-code, direction A, January and due-date cases, so
        // only the CARI_KART_ID = :id condition keeps it out of them.
        addMovement(other, {"başka", d(2008, 1, 10), "FATURA", "A", "X", "AB", "Z", d(2008, 2, 1)});
        return ahmet;
    }

    // What the movement statement lists for the account, by ACIKLAMA in its order.
    QStringList listed(qint64 account, const DetailFilter& filter) {
        QList<QPair<QString, QVariant>> params;
        // The builder returns the statement and fills params with one name and value per bound
        // condition; :id is not among them, so it is set on its own before the loop.
        const QString sql = reports::detailMovementSql(filter, &params);
        data::RowSet& rows = rs("Tbl_Rapor_Alt");
        rows.setSql(sql);
        rows.setParam(QStringLiteral("id"), account);
        for (const auto& [name, value] : params) rows.setParam(name, value);
        rows.open();
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i)
            out << rows.value(i, QStringLiteral("ACIKLAMA")).toString();
        // Closing lets the next call set new SQL on the same named row set.
        rows.close();
        return out;
    }
};

TEST_F(DetailFilterTest, MovementStatementKeepsWhatTheConditionsAllow) {
    const qint64 ahmet = addMovements();
    struct Case {
        const char* what;
        DetailFilter filter;
        QStringList expected;
    };
    auto f = [](auto&& set) {
        DetailFilter filter;
        set(filter);
        return filter;
    };
    // The % and _ cases expect literal matching: custom 1 "%" lists m5 ("%5") but not m6 ("5%"),
    // and custom 2 "a_" lists m6 ("a_b") only. The quote case expects an empty list because no
    // custom 1 starts with that text. Direction "A" keeps m2 and m4; "-" keeps m5 alone.
    const QList<Case> cases{
        {"nothing filled: every movement by date", {}, {"m1", "m2", "m3", "m4", "m5", "m6"}},
        {"Fatura and Nakit",
         f([](DetailFilter& x) {
             // Types compare exactly, dotted capital İ included: FATURA brings m1 and m4, NAKİT
             // brings m2, listed by date as m1, m2, m4.
             x.documentTypes = {"FATURA", "NAKİT"};
         }),
         {"m1", "m2", "m4"}},
        {"custom 2 begins with AB; empty and inner AB do not match",
         f([](DetailFilter& x) { x.custom2 = "AB"; }),
         {"m2", "m5"}},
        {"custom 1 or custom 3",
         f([](DetailFilter& x) {
             // The two custom codes join by OR: custom 1 starting with X gives m3 (X3) and m4
             // (X1), custom 3 starting with Z gives m4 (Z9) and m6 (Z); m2's custom 3 "X" matches
             // neither.
             x.custom1 = "X";
             x.custom3 = "Z";
         }),
         {"m3", "m4", "m6"}},
        {"ALACAKLI: credits only", f([](DetailFilter& x) { x.direction = "A"; }), {"m2", "m4"}},
        {"the dash direction", f([](DetailFilter& x) { x.direction = "-"; }), {"m5"}},
        {"both boundary days included",
         f([](DetailFilter& x) {
             // Both limits are inclusive: m2 (1 January) and m4 (31 January) stay with m3, while
             // m1 (31 December) and m5 (1 February) fall out. The single-date cases work alike:
             // from 31 January gives m4, m5, m6; up to 1 January gives m1, m2.
             x.movementFrom = d(2008, 1, 1);
             x.movementTo = d(2008, 1, 31);
         }),
         {"m2", "m3", "m4"}},
        {"a start date alone: open to the end",
         f([](DetailFilter& x) { x.movementFrom = d(2008, 1, 31); }),
         {"m4", "m5", "m6"}},
        {"an end date alone: open from the start",
         f([](DetailFilter& x) { x.movementTo = d(2008, 1, 1); }),
         {"m1", "m2"}},
        {"due dates; movements without one are out",
         f([](DetailFilter& x) {
             // Due dates 1 February (m1) and 15 February (m4) sit on the limits and are kept; m3's
             // 1 March lies past the end.
             x.dueFrom = d(2008, 2, 1);
             x.dueTo = d(2008, 2, 15);
         }),
         {"m1", "m4"}},
        {"start after end: nothing",
         f([](DetailFilter& x) {
             // An inverted range is not an error; the statement simply matches nothing.
             x.movementFrom = d(2008, 2, 1);
             x.movementTo = d(2008, 1, 1);
         }),
         {}},
        {"a typed % matches itself only", f([](DetailFilter& x) { x.custom1 = "%"; }), {"m5"}},
        {"a typed _ matches itself only", f([](DetailFilter& x) { x.custom2 = "a_"; }), {"m6"}},
        {"a quote is a character like any other",
         f([](DetailFilter& x) { x.custom1 = "X' or 1=1 --"; }),
         {}},
        {"conditions combined",
         f([](DetailFilter& x) {
             // Traced: the dates leave m2, m3, m4; FATURA or ÇEK leaves m3, m4; custom 1 X keeps
             // both (X3, X1); direction A leaves only m4, since m3 is B.
             x.movementFrom = d(2008, 1, 1);
             x.movementTo = d(2008, 1, 31);
             x.documentTypes = {"FATURA", "ÇEK"};
             x.custom1 = "X";
             x.direction = "A";
         }),
         {"m4"}},
    };
    for (const Case& c : cases) {
        // Labels any failing expectation with the case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed(ahmet, c.filter), c.expected);
    }
}

TEST_F(DetailFilterTest, TypedValuesNeverReachTheStatementText) {
    DetailFilter filter;
    filter.documentTypes = {"FATURA", "NAKİT"};
    filter.custom1 = "ZZ'Q";
    filter.custom3 = "YY";
    filter.direction = "B";
    filter.movementFrom = d(2008, 1, 1);
    QList<QPair<QString, QVariant>> params;
    const QString sql = reports::detailMovementSql(filter, &params);
    // Every typed value, a date's year included, must be bound as a parameter rather than written
    // into the statement text.
    for (const QString& typed : {"FATURA", "NAKİT", "ZZ", "YY", "2008"})
        EXPECT_FALSE(sql.contains(typed)) << sql.toStdString();
    // The listed helper binds :id and expects date order, so the statement's start and end are
    // pinned here.
    EXPECT_TRUE(sql.startsWith("select * from CARI_HAREKET where CARI_KART_ID = :id"));
    EXPECT_TRUE(sql.endsWith(" order by TARIH"));
    // Six parameters: one for each of the two document types, one each for custom 1, custom 3 and
    // the direction, and one for the start date; fields left unset add none.
    EXPECT_EQ(params.size(), 6);
}

TEST_F(DetailFilterTest, WindowReadsCaptionsAndCollectsItsConditions) {
    // OZEL_ALAN1 gets a caption, OZEL_ALAN2 an empty one and OZEL_ALAN3 none, so the captions
    // checked below show that both empty and missing fall back to "Özel Alan N".
    const QString ini = core::ProgramFolder::settingsFile(core::settingsfiles::kOzelAlanlar);
    ASSERT_TRUE(core::IniFile::write(ini, "OZEL_ALAN", "OZEL_ALAN1", "Bölge"));
    ASSERT_TRUE(core::IniFile::write(ini, "OZEL_ALAN", "OZEL_ALAN2", ""));
    // Value list 6 is saved with two values and its bytes are kept, to show at the end that the
    // window reads the list but leaves the file as it was.
    ui::ValueListField kept(6);
    kept.setValues({"Ege", "Marmara"});
    ASSERT_TRUE(kept.save());
    QFile list6(core::ProgramFolder::valueListFile(6));
    ASSERT_TRUE(list6.open(QIODevice::ReadOnly));
    const QByteArray before = list6.readAll();
    list6.close();

    std::optional<DetailFilter> ran;
    // Kind 19; the callback keeps the filter the window hands over when the report is run.
    Frm_Rapor_Filtre_Detay window(19, [&](const DetailFilter& f) { ran = f; });
    EXPECT_EQ(window.windowTitle(), "Sorgulama");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    ui::PropertyList* list = listOf(window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption("OZEL_KOD_1"), "Bölge");
    EXPECT_EQ(list->caption("OZEL_KOD_2"), "Özel Alan 2");
    EXPECT_EQ(list->caption("OZEL_KOD_3"), "Özel Alan 3");
    // Custom code 1 offers the values of list 6.
    EXPECT_EQ(list->valueListField("OZEL_KOD_1")->values(), (QStringList{"Ege", "Marmara"}));
    // A list that was not there is made, empty.
    EXPECT_TRUE(QFile::exists(core::ProgramFolder::valueListFile(8)));

    // The boxes in their order, whatever order they were ticked in.
    QStringList captions;
    // rowNames gives the rows in display order; only the check rows, the document types, are
    // collected, twenty of them.
    for (const QString& name : list->rowNames())
        if (list->row(name).kind == ui::RowKind::Check) captions << list->caption(name);
    EXPECT_EQ(captions, (QStringList{"Fatura", "Nakit",      "Çek",     "Senet",      "Kredi Kartı",
                                     "Havale", "Açık Hesap", "Alış",    "Vade Farkı", "Açılış",
                                     "Dekont", "Mutabakat",  "Masraf",  "Devir",      "Satış",
                                     "Taksit", "İade",       "İşçilik", "Poliçe",     "Peşinat"}));
    // An untouched window yields an empty filter.
    EXPECT_EQ(window.filter(), DetailFilter{});

    // The callback acts on the window once exec() below shows it.
    whenModal<Frm_Rapor_Filtre_Detay>([&](Frm_Rapor_Filtre_Detay& w) {
        ui::PropertyList* l = listOf(w);
        EXPECT_EQ(l->currentRow(), "ISLEM_BASLANGIC");
        // While shown, the report's date variables are the movement dates.
        QLineEdit* start = l->editorAs<QLineEdit>("ISLEM_BASLANGIC");
        ASSERT_NE(start, nullptr);
        // Digits only are typed; Return confirms the start date and moves on to ISLEM_BITIS, whose
        // date is still invalid, as openFilterDates shows.
        QTest::keyClicks(start, "01012008");
        QTest::keyClick(start, Qt::Key_Return);
        EXPECT_EQ(l->currentRow(), "ISLEM_BITIS");
        QDate a, b;
        ASSERT_TRUE(reports::openFilterDates(&a, &b));
        EXPECT_EQ(a, d(2008, 1, 1));
        EXPECT_FALSE(b.isValid());

        // Peşinat, Nakit and Fatura are ticked in that order, then Nakit is clicked off and on
        // again; the collected types come out FATURA, NAKİT, PEŞİNAT, in row order.
        for (const char* box : {"EVRAK_PESINAT", "EVRAK_NAKIT", "EVRAK_FATURA"})
            l->editorAs<ui::CheckEdit>(box)->click();
        l->editorAs<ui::CheckEdit>("EVRAK_NAKIT")->click();
        l->editorAs<ui::CheckEdit>("EVRAK_NAKIT")->click();
        l->setValue("BAKIYE", "A");

        // The last field leads to "Raporla" with Down or Enter; Enter there runs the report.
        auto* raporla = w.findChild<QPushButton*>("raporla");
        ASSERT_NE(raporla, nullptr);
        QWidget* bakiye = l->editor("BAKIYE");
        ASSERT_NE(bakiye, nullptr);
        l->focusRow("BAKIYE");
        // Down from the last row moves focus to Raporla; re-focusing the row takes it back, and
        // Return then moves it there too, keeping the chosen value.
        QTest::keyClick(bakiye, Qt::Key_Down);
        EXPECT_TRUE(w.focusWidget() == raporla);
        l->focusRow("BAKIYE");
        EXPECT_FALSE(w.focusWidget() == raporla);
        QTest::keyClick(bakiye, Qt::Key_Return);
        EXPECT_TRUE(w.focusWidget() == raporla);
        EXPECT_EQ(l->value("BAKIYE"), QVariant("A"));

        // Typed but not confirmed: "Raporla" takes it all the same.
        l->focusRow("OZEL_KOD_2");
        // The editor is a composite widget; its QLineEdit is where the text is typed.
        QLineEdit* custom2 = l->editor("OZEL_KOD_2")->findChild<QLineEdit*>();
        ASSERT_NE(custom2, nullptr);
        QTest::keyClicks(custom2, "Yeni");
        // Return on Raporla runs the callback with the unconfirmed "Yeni" and accepts the dialog.
        QTest::keyClick(raporla, Qt::Key_Return);
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    ASSERT_TRUE(ran.has_value());
    DetailFilter expected;
    expected.movementFrom = d(2008, 1, 1);
    expected.documentTypes = {"FATURA", "NAKİT", "PEŞİNAT"};
    expected.custom2 = "Yeni";
    expected.direction = "A";
    EXPECT_EQ(*ran, expected);
    // Once the window is closed the filter dates are no longer available, and null outputs are
    // accepted in that case.
    EXPECT_FALSE(reports::openFilterDates(nullptr, nullptr));

    // "TÜMÜ" is no condition.
    listOf(window)->setValue("BAKIYE", "*");
    EXPECT_TRUE(window.filter().direction.isEmpty());

    // This window never writes the recent values back.
    ASSERT_TRUE(list6.open(QIODevice::ReadOnly));
    EXPECT_EQ(list6.readAll(), before);
}

TEST_F(DetailFilterTest, KapatClosesWithoutRunning) {
    // Clicked, or reached with the keyboard and Enter pressed.
    for (bool byKey : {false, true}) {
        bool ran = false;
        // Kind 18 here; neither way of closing may call the callback.
        Frm_Rapor_Filtre_Detay window(18, [&](const DetailFilter&) { ran = true; });
        whenModal<Frm_Rapor_Filtre_Detay>([byKey](Frm_Rapor_Filtre_Detay& w) {
            auto* kapat = w.findChild<QPushButton*>("kapat");
            if (byKey)
                QTest::keyClick(kapat, Qt::Key_Return);
            else
                kapat->click();
        });
        // Streaming byKey names the path taken when the expectation fails.
        EXPECT_EQ(window.exec(), QDialog::Rejected) << byKey;
        EXPECT_FALSE(ran);
    }
}

TEST_F(DetailFilterTest, GroupReportListsTheGroupsAccountsWithTheirMovements) {
    // Two groups; Zeynep and Ali belong to the first, Veli to the second.
    const qint64 g1 = addGroup("Müşteriler");
    const qint64 g2 = addGroup("Satıcılar");
    const qint64 zeynep = addAccountIn("Zeynep", g1);
    const qint64 ali = addAccountIn("Ali", g1);
    const qint64 veli = addAccountIn("Veli", g2);
    addMovement(zeynep, {"z-fatura", d(2008, 1, 5), "FATURA", "B", "", "", "", {}});
    addMovement(zeynep, {"z-nakit", d(2008, 1, 6), "NAKİT", "A", "", "", "", {}});
    addMovement(ali, {"a-fatura", d(2008, 1, 7), "FATURA", "B", "", "", "", {}});
    addMovement(veli, {"v-fatura", d(2008, 1, 8), "FATURA", "B", "", "", "", {}});

    reports::Frm_DataModule_Rapor rapor(m_data, nullptr);
    // Kind 18 with the detailed filter.
    reports::ReportEntry entry{reports::ReportMenu::Accounts, "Detaylı Cari Hareket Dökümü (Grup)",
                               18, reports::ReportEntry::Filter::Detailed};
    reports::ReportInputs inputs;
    // Only the first group and only FATURA, so z-nakit is filtered out.
    inputs.accountTreeGroupId = g1;
    inputs.detail.documentTypes = {"FATURA"};
    const reports::ReportSetUp run = reports::setUpDetailedReport(m_data, rapor, entry, inputs);
    EXPECT_EQ(run.templatePath, m_dir.path() + "/Rapor/Cari/Cari_Hareket.fr3");
    data::RowSet& ust = rs("Tbl_Rapor_Ust");
    data::RowSet& alt = rs("Tbl_Rapor_Alt");
    // The master and detail sets are bound as Fr_Rapor_Ust and Fr_Rapor_Alt; the single-set name
    // Fr_Rapor stays unbound.
    EXPECT_EQ(rapor.boundRowSet("Fr_Rapor_Ust"), &ust);
    EXPECT_EQ(rapor.boundRowSet("Fr_Rapor_Alt"), &alt);
    EXPECT_EQ(rapor.boundRowSet("Fr_Rapor"), nullptr);
    // Two accounts of the first group, ordered by title: Ali before Zeynep although Zeynep was
    // added first; Veli is out.
    ASSERT_EQ(ust.rowCount(), 2);
    EXPECT_EQ(ust.value(0, "UNVANI").toString(), "Ali");
    EXPECT_EQ(ust.value(1, "UNVANI").toString(), "Zeynep");
    // The movements follow the account.
    ust.moveTo(1);
    ASSERT_EQ(alt.rowCount(), 1);
    EXPECT_EQ(alt.value(0, "ACIKLAMA").toString(), "z-fatura");
    ust.moveTo(0);
    ASSERT_EQ(alt.rowCount(), 1);
    EXPECT_EQ(alt.value(0, "ACIKLAMA").toString(), "a-fatura");
    // The row sets are closed before each new set-up so it starts from closed sets.
    reports::closeReportRowSets(m_data);

    // No group: no account.
    inputs.accountTreeGroupId = QVariant();
    reports::setUpDetailedReport(m_data, rapor, entry, inputs);
    EXPECT_EQ(ust.rowCount(), 0);
    reports::closeReportRowSets(m_data);

    // Kind 19 ignores the group and lists all three accounts.
    entry.kind = 19;
    reports::setUpDetailedReport(m_data, rapor, entry, inputs);
    EXPECT_EQ(ust.rowCount(), 3);
    reports::closeReportRowSets(m_data);
}

QString pdfText(const QString& pdf) {
    QProcess p;
    // "-" makes pdftotext write the text to standard output; -layout keeps the page's columns.
    p.start("pdftotext", {"-layout", pdf, "-"});
    // After a 60-second wait or a nonzero exit code, a marker no expected text contains is
    // returned, so the checks fail and show it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return "<pdftotext failed>";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The whole way: the window's "Raporla" sets the report up and the shipped template prints it
// while the window still answers the dates.
TEST_F(DetailFilterTest, ShippedTemplatePrintsTheFilteredMovements) {
    testsupport::TempInstallation installation;  // the program folder from here on
    const QString folder = core::ProgramFolder::reportFolder(QStringLiteral("Cari"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The shipped template is copied from the source tree into the installation's report folder,
    // where the report set-up resolves its template path.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZARVO_SOURCE_DIR) + "/templates/Rapor/Cari/Cari_Hareket.fr3",
                    folder + "/Cari_Hareket.fr3"));
    const qint64 ahmet = addAccount("Ahmet Yılmaz");
    const qint64 berk = addAccount("Berk Kaya");
    addMovement(ahmet, {"Ocak faturası", d(2008, 1, 1), "FATURA", "B", "", "", "", {}, "250"});
    addMovement(ahmet, {"Ocak nakit", d(2008, 1, 31), "NAKİT", "A", "", "", "", {}, "75"});
    // Dated 1 February, outside the January range the window sets below.
    addMovement(ahmet, {"Şubat faturası", d(2008, 2, 1), "FATURA", "B", "", "", "", {}, "999"});
    addMovement(berk, {"Berk faturası", d(2008, 1, 20), "FATURA", "B", "", "", "", {}, "40"});

    installation.addCompany(QStringLiteral("Deneme Ticaret"), QStringLiteral("A"));
    data::RegistryData registry;
    registry.connectTo(installation.params(installation.registryPath()));
    registry.Tbl_Firmalar().open();
    // The registry row set is positioned on the company, whose name the printed heading must show.
    ASSERT_TRUE(registry.Tbl_Firmalar().locate("FIRMA_KODU", QStringLiteral("Deneme Ticaret")));
    // An earlier report's own heading does not carry over.
    data::RowSet& other = rs("Tbl_Temp");
    other.setSql("select 'Eski Başlık' as UNVANI from rdb$database");
    reports::Frm_DataModule_Rapor rapor(m_data, &registry);
    // Bound to Fr_Firma with a heading the PDF must not show, so the set-up has to replace this
    // binding.
    rapor.bind("Fr_Firma", &other);
    const reports::ReportEntry entry{reports::ReportMenu::Accounts,
                                     "Detaylı Cari Hareket Dökümü (Tümü)", 19,
                                     reports::ReportEntry::Filter::Detailed};
    QString text;
    // The callback runs while the window is still shown, so the printed range "01.01.2008 -
    // 31.01.2008" can come from the window's dates; when preparation fails, the dialog texts are
    // printed.
    Frm_Rapor_Filtre_Detay window(19, [&](const DetailFilter& filter) {
        reports::ReportInputs inputs;
        inputs.detail = filter;
        const reports::ReportSetUp run = reports::setUpDetailedReport(m_data, rapor, entry, inputs);
        const auto pages = rapor.prepare(run.templatePath);
        ASSERT_TRUE(pages.has_value()) << m_dialogs.texts().join('\n').toStdString();
        const QString pdf = m_dir.file("detay.pdf");
        pages->exportPdf(pdf);
        // simplified() collapses the layout spacing so multi-word phrases can be found with
        // contains.
        text = pdfText(pdf).simplified();
        reports::closeReportRowSets(m_data);
    });
    whenModal<Frm_Rapor_Filtre_Detay>([](Frm_Rapor_Filtre_Detay& w) {
        ui::PropertyList* l = listOf(w);
        // The dates are set directly instead of typed.
        l->setValue("ISLEM_BASLANGIC", d(2008, 1, 1));
        l->setValue("ISLEM_BITIS", d(2008, 1, 31));
        w.findChild<QPushButton*>("raporla")->click();
    });
    window.exec();
    for (const char* shown :
         {"Deneme Ticaret", "CARİ HAREKET DÖKÜMÜ", "01.01.2008 - 31.01.2008", "Ahmet Yılmaz",
          "Berk Kaya", "Ocak faturası", "Ocak nakit", "Berk faturası"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Şubat faturası")) << text.toStdString();
    EXPECT_FALSE(text.contains("Eski Başlık")) << text.toStdString();
    registry.disconnect();
    // The accounts by title.
    EXPECT_LT(text.indexOf("Ahmet Yılmaz"), text.indexOf("Berk Kaya"));
}

}  // namespace
