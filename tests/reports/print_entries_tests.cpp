// The print and design entries of the windows a person uses: the accounts page's "Raporlar",
// the statement window's "Yazdır" and "Çıktı Tasarla", the due-date list's "Yazdır" and the
// stock page's "Raporlar", each driven through the real window down to the report preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "accounts/frm_cari_hareket.h"
#include "accounts/page_cari_hesaplar.h"
#include "accounts/page_vade_listesi.h"
#include "core/decimal.h"
#include "data/registry_data.h"
#include "data/report_templates.h"
#include "fb/statement.h"
#include "report_fixture.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_filtre.h"
#include "reports/frm_rapor_onizleme.h"
#include "reports/frm_rapor_tasarim.h"
#include "reports/report_catalog.h"
#include "stock/page_stoklar.h"
#include "support/temp_installation.h"
#include "support/when_modal.h"

namespace {

using core::Decimal;
using reports::Frm_DataModule_Rapor;
using reports::Frm_Rapor_Filtre;
using reports::Frm_Rapor_Onizleme;

using testsupport::whenModal;

// The texts of the preview that the next report opens; the preview is closed at once.
void readPreview(QStringList* texts) {
    // Registers a handler for the next modal preview, so each test calls this before the action
    // that opens it. The handler walks the prepared pages in order and keeps only text items,
    // skipping any other kind.
    whenModal<Frm_Rapor_Onizleme>([texts](Frm_Rapor_Onizleme& preview) {
        const report::PreparedReport& pages = preview.pages();
        for (int p = 0; p < pages.pageCount(); ++p)
            for (const report::DisplayItem& d : pages.page(p).items)
                if (d.kind == report::DisplayItem::Kind::Text) *texts << d.text;
        // Rejecting ends the preview's modal run, so the print call that opened it returns to the
        // test with the texts already collected.
        preview.reject();
    });
}

// Matches the visible text exactly. When nothing matches, it records a non-fatal failure and
// returns nullptr, and the test goes on running.
QAction* entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

class PrintEntriesTest : public reportstest::ReportFixture {
  protected:
    // Order matters here: the base fixture first creates and connects the company database. The
    // installation then gets the report templates (the assertion needs a non-empty result) and a
    // company. The registry connects to that installation before the module is built over both.
    void SetUp() override {
        ReportFixture::SetUp();
        m_installation = std::make_unique<testsupport::TempInstallation>();
        ASSERT_FALSE(data::installReportTemplates(m_installation->dir()).isEmpty());
        m_installation->addCompany(QStringLiteral("Deneme Ticaret"), QStringLiteral("A"));
        m_registry.connectTo(m_installation->params(m_installation->registryPath()));
        m_module = std::make_unique<Frm_DataModule_Rapor>(m_data, &m_registry);
        m_module->setProgressDelay(60000);
        m_module->setPreviewDelay(60000);
    }
    // Undoes SetUp in reverse. Report row sets are closed over the company data before the module
    // goes, and the registry disconnects before its installation folder is removed. The base
    // fixture disconnects the company database last.
    void TearDown() override {
        reports::closeReportRowSets(m_data);
        m_module.reset();
        m_registry.disconnect();
        m_installation.reset();
        ReportFixture::TearDown();
    }

    // Each call advances the named generator by one, so ids never repeat within a test. The name
    // is pasted into the SQL text rather than bound as a parameter.
    qint64 nextId(const char* generator) {
        return fb::Statement::scalar(m_data.IBTransaction(),
                                     QStringLiteral("select gen_id(%1, 1) from rdb$database")
                                         .arg(QLatin1String(generator)))
            .toLongLong();
    }
    // commitRetaining commits the rows before the windows and reports read them, while the
    // transaction stays open for the next statement.
    void run(const QString& sql, const std::vector<std::pair<QString, fb::Value>>& params) {
        fb::Statement::run(m_data.IBTransaction(), sql, params);
        m_data.IBTransaction().commitRetaining();
    }
    // Serves both account groups (CARI_GRUP) and stock groups (STOK_GRUP), since both tables use
    // PR_ID and PR_NAME.
    qint64 group(const char* table, const char* generator, const QString& name) {
        const qint64 id = nextId(generator);
        run(QStringLiteral("insert into %1 (PR_ID, PR_NAME) values (:I, :N)")
                .arg(QLatin1String(table)),
            {{QStringLiteral("I"), id}, {QStringLiteral("N"), name}});
        return id;
    }
    // The code is "C" followed by the id, for example C7 for id 7, so codes stay distinct.
    qint64 account(const QString& title, qint64 groupId) {
        const qint64 id = nextId("GEN_CARI_KART_ID");
        run(QStringLiteral("insert into CARI_KART (ID, CARI_KODU, UNVANI, CARI_GRUP_ID) "
                           "values (:I, :K, :U, :G)"),
            {{QStringLiteral("I"), id},
             {QStringLiteral("K"), QStringLiteral("C%1").arg(id)},
             {QStringLiteral("U"), title},
             {QStringLiteral("G"), groupId}});
        return id;
    }
    // direction goes into BORC_ALACAK as given: "B" for debit and "A" for credit in these tests.
    // The amount text is parsed as a Decimal. due defaults to an empty QVariant; only the due-list
    // test passes a date.
    qint64 move(qint64 accountId, const QDate& date, const char* direction, const char* amount,
                const QVariant& due = {}) {
        const qint64 id = nextId("GEN_CARI_HAREKET_ID");
        run(QStringLiteral("insert into CARI_HAREKET (ID, CARI_KART_ID, TARIH, EVRAK_TIPI, "
                           "BORC_ALACAK, TUTAR, VADE_TARIHI) values (:I, :C, :T, 'NAKİT', :B, "
                           ":U, :V)"),
            {{QStringLiteral("I"), id},
             {QStringLiteral("C"), accountId},
             {QStringLiteral("T"), date},
             {QStringLiteral("B"), QString::fromLatin1(direction)},
             {QStringLiteral("U"),
              QVariant::fromValue(*Decimal::parse(QString::fromLatin1(amount)))},
             {QStringLiteral("V"), due}});
        return id;
    }

    std::unique_ptr<testsupport::TempInstallation> m_installation;
    data::RegistryData m_registry;
    std::unique_ptr<Frm_DataModule_Rapor> m_module;
};

// A group report prints the group focused in the tree; while the page shows every account
// without the tree, it prints the focused account's group instead.
TEST_F(PrintEntriesTest, AccountsPageGroupReportsFollowTheTreeOrTheFocusedAccount) {
    // Two groups with one account and one March 2026 movement each, so the report run shows which
    // group was chosen.
    const qint64 toptan = group("CARI_GRUP", "GEN_CARI_GRUP_ID", QStringLiteral("Toptan"));
    const qint64 perakende = group("CARI_GRUP", "GEN_CARI_GRUP_ID", QStringLiteral("Perakende"));
    const qint64 kaya = account(QStringLiteral("Kaya Ticaret"), toptan);
    const qint64 ece = account(QStringLiteral("Ece Market"), perakende);
    move(kaya, QDate(2026, 3, 2), "B", "100");
    move(ece, QDate(2026, 3, 3), "B", "40");

    // The page is sized, shown and entered so its toolbar and row sets are live before the menu is
    // read.
    accounts::Page_Cari_Hesaplar page(m_data);
    page.resize(1000, 600);
    page.show();
    page.enter();
    auto* button = page.findChild<QToolButton*>(QStringLiteral("raporlar"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QMenu* menu = button->menu();
    EXPECT_EQ(menu->actions().constLast()->text(), QStringLiteral("Çıktı Tasarla"));

    // The filter handler registers the preview reader before raporla, so the preview that raporla
    // opens is captured. The range of 1 to 31 March covers both movements.
    auto movementListing = [&] {
        QStringList texts;
        whenModal<Frm_Rapor_Filtre>([&texts](Frm_Rapor_Filtre& filter) {
            readPreview(&texts);
            filter.setDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
            filter.raporla();
        });
        entry(menu, QStringLiteral("Cari Hareket Dökümü (Grup)"))->trigger();
        return texts.join(u'\n');
    };

    // Focusing Perakende in the group tree's row set must limit the report to Ece Market.
    ASSERT_TRUE(rs("Tbl_Cari_Grup_Liste").locate(QStringLiteral("PR_ID"), perakende));
    QString printed = movementListing();
    EXPECT_TRUE(printed.contains(QStringLiteral("Ece Market"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Kaya Ticaret")));

    // In the all-cards view the tree is not used; focusing Kaya, whose group is Toptan, must print
    // Kaya and not Ece.
    page.tumunuGoster();
    ASSERT_TRUE(page.isAllCardsView());
    ASSERT_TRUE(rs("Tbl_Cari_Liste").locate(QStringLiteral("ID"), kaya));
    printed = movementListing();
    EXPECT_TRUE(printed.contains(QStringLiteral("Kaya Ticaret"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Ece Market")));
    // No message box was recorded during either run.
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    page.leave();
}

// "Yazdır" of the statement prints the selected movement's receipt, with its amount in words;
// "Çıktı Tasarla" opens the designer on the receipt's template.
TEST_F(PrintEntriesTest, StatementPrintsTheSelectedMovementsReceipt) {
    // The credit of 1250.75 sits between two debits, so the receipt must come from the located
    // row, not from the first or last one.
    const qint64 g = group("CARI_GRUP", "GEN_CARI_GRUP_ID", QStringLiteral("Toptan"));
    const qint64 kaya = account(QStringLiteral("Kaya Ticaret"), g);
    move(kaya, QDate(2026, 3, 2), "B", "100");
    const qint64 credit = move(kaya, QDate(2026, 3, 5), "A", "1250.75");
    move(kaya, QDate(2026, 3, 9), "B", "30");

    // Called before the statement window is built over the same company data.
    accounts::prepareAccountStatement(m_data, kaya);
    accounts::Frm_Cari_Hareket statement(m_data);
    ASSERT_TRUE(rs("Tbl_Cari_Hareket").locate(QStringLiteral("ID"), credit));
    QStringList texts;
    readPreview(&texts);
    statement.print(QStringLiteral("Makbuz"));
    const QString printed = texts.join(u'\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("TAHSİLAT MAKBUZU"))) << printed.toStdString();
    // 1250.75 is split into 1250 lira and 75 kuruş, each written out in words.
    EXPECT_TRUE(printed.contains(QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr")))
        << printed.toStdString();
    // The window stands where it stood.
    EXPECT_EQ(rs("Tbl_Cari_Hareket").value(QStringLiteral("ID")).toLongLong(), credit);

    // Registered before design() so that it catches the designer. A space in the template name
    // appears as an underscore in the title: "Tahsilat Makbuzu" becomes "Tahsilat_Makbuzu".
    bool designed = false;
    whenModal<reports::Frm_Rapor_Tasarim>([&designed](reports::Frm_Rapor_Tasarim& designer) {
        designed = designer.windowTitle().contains(QStringLiteral("Tahsilat_Makbuzu"));
        designer.reject();
    });
    statement.design(QStringLiteral("Tahsilat Makbuzu"));
    EXPECT_TRUE(designed);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    statement.reject();
}

// "Yazdır" of the due-date list prints every row of the content, and on an empty list says so.
TEST_F(PrintEntriesTest, DueListPrintsItsContentOrSaysThereIsNone) {
    // On an empty database the list has no rows. Printing then shows a single message, and no
    // preview handler is registered.
    accounts::Page_Vade_Listesi page(m_data);
    page.show();
    page.enter();
    page.yazdir();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown().front().text, QStringLiteral("Kayıt bulunamadı !"));
    page.leave();

    // The dates are relative to today, three days back with a due date of today, so the result
    // does not depend on the day the test runs.
    const qint64 g = group("CARI_GRUP", "GEN_CARI_GRUP_ID", QStringLiteral("Toptan"));
    move(account(QStringLiteral("Kaya Ticaret"), g), QDate::currentDate().addDays(-3), "B", "75",
         QDate::currentDate());
    // The page is entered again so the list reads the newly written movement.
    page.enter();
    QStringList texts;
    readPreview(&texts);
    page.yazdir();
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("Kaya Ticaret")))
        << texts.join(u'\n').toStdString();
    // Still one message, the one from the empty run; printing the filled list adds none.
    EXPECT_EQ(m_dialogs.shown().size(), 1);
    page.leave();
}

// The stock page's "Raporlar" prints for the focused item.
TEST_F(PrintEntriesTest, StockPagePrintsTheFocusedItemsStatement) {
    // The stock movement's id comes from its generator inside the SQL itself. It is an entry of 12
    // units on the item.
    const qint64 g = group("STOK_GRUP", "GEN_STOK_GRUP_ID", QStringLiteral("Yem"));
    const qint64 item = nextId("GEN_STOK_KART_ID");
    run(QStringLiteral("insert into STOK_KART (ID, KODU, ADI, STOK_GRUP_ID) values (:I, 'S1', "
                       "'Buzağı Yemi', :G)"),
        {{QStringLiteral("I"), item}, {QStringLiteral("G"), g}});
    run(QStringLiteral("insert into STOK_HAREKET (ID, STOK_KART_ID, TARIH, GIRIS_MIKTARI) "
                       "values (gen_id(GEN_STOK_HAREKET_ID, 1), :S, :T, 12)"),
        {{QStringLiteral("S"), item}, {QStringLiteral("T"), QDate(2026, 3, 2)}});

    stock::Page_Stoklar page(m_data, m_registry);
    page.resize(1000, 600);
    page.show();
    page.enter();
    // The group is focused first and the item second; "Stok Ekstre" must print for that focused
    // item.
    ASSERT_TRUE(rs("Tbl_Stok_Grup_Liste").locate(QStringLiteral("PR_ID"), g));
    ASSERT_TRUE(rs("Tbl_Stok_Liste").locate(QStringLiteral("ID"), item));
    QMenu* menu = page.findChild<QToolButton*>(QStringLiteral("raporlar"))->menu();
    QStringList texts;
    readPreview(&texts);
    entry(menu, QStringLiteral("Stok Ekstre"))->trigger();
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("Buzağı Yemi")))
        << texts.join(u'\n').toStdString();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    page.leave();
}

}  // namespace
