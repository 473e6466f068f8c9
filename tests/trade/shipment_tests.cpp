/*
 * Exercises the shipment page of a sale and the shipment window Frm_Sevkiyat, both as a modal
 * window opened from the page's commands and as a window shown on its own. Each test starts from a
 * committed sale of 10 units of one stock item, current in Tbl_Satis, with the page entered and
 * shown. Shipments are typed into the window from whenModal callbacks, which must be registered
 * before the page command that opens the window. The tests check the sale's TESLIM_MIKTARI,
 * BEKLEYEN_MIKTAR and TESLIM_TARIHI, the sevkiyat row count, and the dialogs the fixture records.
 * A second connection shows what has been committed.
 */
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "../stock/movement_stock_fixture.h"
#include "accounts/statement_support.h"
#include "core/decimal.h"
#include "core/paths.h"
#include "core/valuelist.h"
#include "data/row_set.h"
#include "fb/statement.h"
#include "sheet/workbook.h"
#include "stock/stock_movement_support.h"
#include "support/fb_fixture.h"
#include "support/temp_dir.h"
#include "trade/frm_sevkiyat.h"
#include "trade/shipment_page.h"
#include "trade/shipment_windows.h"
#include "trade/trade_links.h"
#include "ui/data_grid.h"
#include "ui/frm_mru.h"
#include "ui/property_list.h"
#include "ui/value_list_field.h"

using testsupport::type;
using testsupport::whenModal;
using trade::Frm_Sevkiyat;

namespace {

// The two modes as ints, the type Frm_Sevkiyat::mode() returns and its constructor takes.
constexpr int kInSale = int(trade::ShipmentMode::InSale);
constexpr int kOnItsOwn = int(trade::ShipmentMode::OnItsOwn);

// A sale of 10 "Vida M8", committed, current in Tbl_Satis, with its shipments page entered as
// the sale window enters it.
class ShipmentTest : public testsupport::StockMovementTest {
  protected:
    // registerShipmentWindows() is called before the page is built. The sale is committed and
    // located in Tbl_Satis before enterPage(), so the page is entered on this sale.
    void SetUp() override {
        StockMovementTest::SetUp();
        trade::registerShipmentWindows();
        fb::Transaction& tr = m_company.IBTransaction();
        m_sale = fb::nextValue(tr, QStringLiteral("GEN_SATIS_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into satis (id, tarih, cari_kart_id, stok_kart_id, "
                           "miktar, birim_fiyat) values (:ID, '2024-05-02', :C, :S, 10, 5)"),
            {{QStringLiteral("ID"), m_sale},
             {QStringLiteral("C"), m_account},
             {QStringLiteral("S"), m_item}});
        tr.commitRetaining();
        rs("Tbl_Satis").open();
        ASSERT_TRUE(rs("Tbl_Satis").locate(QStringLiteral("ID"), m_sale));
        m_page = std::make_unique<trade::ShipmentPage>(m_company);
        m_page->applyCaptions();
        m_page->enterPage();
        m_page->show();
    }
    // The standalone window is destroyed before the page, and links().shipmentWindow is emptied so
    // no test leaves its entry to the next.
    void TearDown() override {
        m_window.reset();
        m_page.reset();
        trade::links().shipmentWindow = {};
        StockMovementTest::TearDown();
    }

    // A sale column as this connection sees it: numbers plain ("10", "-2"), dates ISO.
    QString sale(const char* column) { return plain(saleValue(m_company.IBTransaction(), column)); }
    // Attaches a second connection to the same database file with its own transaction, so it sees
    // only committed data; a column still NULL in the committed sale comes back empty.
    QString committedSale(const char* column) {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        return plain(saleValue(tr, column));
    }
    fb::Value saleValue(fb::Transaction& tr, const char* column) {
        return fb::Statement::scalar(
            tr, QStringLiteral("select %1 from satis where id = :ID").arg(QLatin1String(column)),
            {{QStringLiteral("ID"), m_sale}});
    }
    // NULL becomes an empty string, a date its ISO text, and anything else a number in shortest
    // form, e.g. a decimal 10 gives "10" and −2 gives "-2".
    static QString plain(const fb::Value& v) {
        if (fb::isNull(v)) return {};
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
        return QString::number(accounts::decimalOf(v).toDouble(), 'f',
                               QLocale::FloatingPointShortest);
    }
    qint64 shipmentCount() {
        return fb::Statement::scalar(m_company.IBTransaction(),
                                     QStringLiteral("select count(*) from sevkiyat"), {})
            .toLongLong();
    }
    // Counts through a second connection, so rows written but not yet committed in IBTransaction
    // are not included.
    qint64 committedShipmentCount() {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        return fb::Statement::scalar(tr, QStringLiteral("select count(*) from sevkiyat"), {})
            .toLongLong();
    }
    // A shipment written and committed, as an earlier session would have left it.
    qint64 addShipment(int quantity, const QString& documentNo, const QString& deliveredBy) {
        fb::Transaction& tr = m_company.IBTransaction();
        const qint64 id = fb::nextValue(tr, QStringLiteral("GEN_SEVKIYAT_ID"));
        fb::Statement::run(
            tr,
            QStringLiteral("insert into sevkiyat (id, satis_id, tarih, miktar, evrak_turu, "
                           "evrak_no, teslim_eden, birim) values (:ID, :S, '2024-05-03', "
                           ":M, 'İRSALİYE', :E, :T, 'ADET')"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("S"), m_sale},
             {QStringLiteral("M"), quantity},
             {QStringLiteral("E"), documentNo},
             {QStringLiteral("T"), deliveredBy}});
        tr.commitRetaining();
        return id;
    }

    // "Sevk Ekle" on the page: the window types the quantity (and the date, as the row holds
    // it) and "Kaydet".
    void shipThroughPage(const QString& quantity, const QDate& date = {}) {
        // Registered before sevkEkle(), since the window is modal while that call runs; TARIH is
        // set on the Tbl_Sevkiyat row itself rather than typed into the window.
        whenModal<Frm_Sevkiyat>([this, quantity, date](Frm_Sevkiyat& w) {
            EXPECT_EQ(w.mode(), kInSale);
            if (date.isValid()) rs("Tbl_Sevkiyat").setValue(QStringLiteral("TARIH"), date);
            type(w.infoList(), QStringLiteral("MIKTAR"), quantity);
            w.save();
        });
        m_page->sevkEkle();
    }

    // The window shown on its own (not modal), on the row the opener prepared.
    Frm_Sevkiyat& show(int mode) {
        // Kept in m_window so TearDown destroys it; waiting until the window is active makes the
        // later key clicks reach it.
        m_window = std::make_unique<Frm_Sevkiyat>(m_company, mode);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    // Buttons are found by object name; a missing one is recorded as a failure with its name, and
    // null is returned.
    QPushButton* button(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // Formats a count as stock::quantityText does, to compare with the quantities the window
    // shows.
    static QString quantity(int n) {
        return stock::quantityText(QVariant::fromValue(core::Decimal::fromInteger(n)));
    }

    qint64 m_sale = 0;
    std::unique_ptr<trade::ShipmentPage> m_page;
    std::unique_ptr<Frm_Sevkiyat> m_window;
};

TEST_F(ShipmentTest, FourAndSixDeliverTheSaleAndItsDateFollowsTheLatestShipment) {
    // Worked numbers: 10 sold, 4 shipped leaves 6 pending; the second shipment of 6 makes 10
    // delivered and 0 pending.
    shipThroughPage(QStringLiteral("4"), QDate(2024, 6, 5));
    EXPECT_EQ(sale("TESLIM_MIKTARI"), QStringLiteral("4"));
    EXPECT_EQ(sale("BEKLEYEN_MIKTAR"), QStringLiteral("6"));

    // The second window shows the sale as the first one left it; its shipment is dated before
    // the first one.
    QStringList shown;
    whenModal<Frm_Sevkiyat>([&](Frm_Sevkiyat& w) {
        shown = {w.saleText(QStringLiteral("ADI")), w.saleText(QStringLiteral("MIKTAR")),
                 w.saleText(QStringLiteral("TESLIM_MIKTARI")),
                 w.saleText(QStringLiteral("BEKLEYEN_MIKTAR"))};
        // Dated 2024-06-03, before the first shipment, so TESLIM_TARIHI stays at the later
        // 2024-06-05 checked below.
        rs("Tbl_Sevkiyat").setValue(QStringLiteral("TARIH"), QDate(2024, 6, 3));
        type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("6"));
        w.save();
    });
    m_page->sevkEkle();
    EXPECT_EQ(shown,
              QStringList({QStringLiteral("Vida M8"), quantity(10), quantity(4), quantity(6)}));

    EXPECT_EQ(sale("TESLIM_MIKTARI"), QStringLiteral("10"));
    EXPECT_EQ(sale("BEKLEYEN_MIKTAR"), QStringLiteral("0"));
    EXPECT_EQ(sale("TESLIM_TARIHI"), QStringLiteral("2024-06-05"));
    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    // No dialog at all: delivering exactly the sale's quantity raises no warning.
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'|').toStdString();
}

TEST_F(ShipmentTest, DeliveriesBeyondTheSaleAreKeptWithAWarning) {
    // 7 alone stays under 10 and shows nothing; adding 5 makes 12 and pending 10 − 12 = −2, and
    // both shipments are kept.
    shipThroughPage(QStringLiteral("7"));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    shipThroughPage(QStringLiteral("5"));

    EXPECT_EQ(shipmentCount(), 2);
    EXPECT_EQ(sale("TESLIM_MIKTARI"), QStringLiteral("12"));
    EXPECT_EQ(sale("BEKLEYEN_MIKTAR"), QStringLiteral("-2"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
    EXPECT_EQ(m_dialogs.shown()[0].text,
              QStringLiteral("Sevk edilen miktar satış miktarını aşıyor. Bekleyen miktar: ") +
                  stock::quantityText(QVariant::fromValue(-core::Decimal::fromInteger(2))));
}

TEST_F(ShipmentTest, DeletingTheOnlyShipmentOnThePageAsksThenClearsTheDelivery) {
    shipThroughPage(QStringLiteral("4"), QDate(2024, 6, 5));
    ASSERT_EQ(sale("TESLIM_TARIHI"), QStringLiteral("2024-06-05"));

    // A refused question keeps the row; the accepted one removes it, resetting delivered to 0 and
    // pending to 10 and clearing the delivery date.
    m_dialogs.answer(false);
    m_page->sevkSil();
    EXPECT_EQ(shipmentCount(), 1);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Seçili kaydı silmek istiyor musunuz?"));

    m_dialogs.answer(true);
    m_page->sevkSil();
    EXPECT_EQ(shipmentCount(), 0);
    EXPECT_EQ(m_page->grid()->rowCount(), 0);
    EXPECT_EQ(sale("TESLIM_MIKTARI"), QStringLiteral("0"));
    EXPECT_EQ(sale("BEKLEYEN_MIKTAR"), QStringLiteral("10"));
    EXPECT_EQ(sale("TESLIM_TARIHI"), QString());
    // Nothing is committed on the page.
    EXPECT_EQ(committedShipmentCount(), 0);
}

TEST_F(ShipmentTest, PageCommandsOnAnEmptyListOnlyTellTheUser) {
    // Each case pairs a page command with the one message it must show on an empty list.
    struct Case {
        void (trade::ShipmentPage::*command)();
        const char* text;
    };
    for (const Case& c : {Case{&trade::ShipmentPage::sevkGuncelle, "Kayıt bulunamadı."},
                          Case{&trade::ShipmentPage::sevkSil, "Silinecek kayıt bulunamadı."},
                          Case{&trade::ShipmentPage::satirKopyala, "Kayıt bulunamadı."}}) {
        m_dialogs.clear();
        // A window opened by mistake would wait for a person: it is closed and reported.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a window opened";
                modal->close();
            }
        });
        guard.start(0);
        (m_page.get()->*c.command)();
        ASSERT_EQ(m_dialogs.shown().size(), 1) << c.text;
        EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Information);
        EXPECT_EQ(m_dialogs.shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_FALSE(m_dialogs.shown()[0].question);
    }
    // None of the three commands left a row in Tbl_Sevkiyat.
    EXPECT_EQ(rs("Tbl_Sevkiyat").rowCount(), 0);
}

TEST_F(ShipmentTest, FromTheSaleWindowNothingIsCommittedAndItsVazgecUndoesTheShipments) {
    // The page writes the shipment in IBTransaction only, so it is counted here but not through
    // the second connection, where the sale's TESLIM_MIKTARI is still NULL.
    shipThroughPage(QStringLiteral("4"));
    EXPECT_EQ(shipmentCount(), 1);
    EXPECT_EQ(committedShipmentCount(), 0);
    EXPECT_EQ(committedSale("TESLIM_MIKTARI"), QString());

    // The sale window's "Vazgeç".
    m_company.discard(rs("Tbl_Satis"));
    rs("Tbl_Satis").refreshCurrent();
    EXPECT_EQ(shipmentCount(), 0);
    EXPECT_EQ(sale("TESLIM_MIKTARI"), QString());
    EXPECT_EQ(sale("BEKLEYEN_MIKTAR"), QStringLiteral("10"));
}

TEST_F(ShipmentTest, SevkiyatEkleInTheWindowAddsAShipmentOfTheSameSale) {
    whenModal<Frm_Sevkiyat>([this](Frm_Sevkiyat& w) {
        type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("3"));
        // The window's add button writes the typed 3 and starts a second row at once, so 2 rows
        // exist while the window is still open; the new row is dated today and focus goes to
        // TARIH.
        QTest::mouseClick(button(&w, "sevkiyatEkle"), Qt::LeftButton);
        // Both are written at once: the first one as typed, the new one as started.
        EXPECT_EQ(shipmentCount(), 2);
        EXPECT_EQ(w.infoList()->currentRow(), QStringLiteral("TARIH"));
        EXPECT_EQ(w.infoList()->value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
        type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("2"));
        w.save();
    });
    m_page->sevkEkle();

    EXPECT_EQ(m_page->grid()->rowCount(), 2);
    EXPECT_EQ(
        fb::Statement::scalar(m_company.IBTransaction(),
                              QStringLiteral("select count(*) from sevkiyat where satis_id = :S"),
                              {{QStringLiteral("S"), m_sale}})
            .toLongLong(),
        2);
    // 3 + 2 = 5 delivered for the sale, and nothing committed.
    EXPECT_EQ(sale("TESLIM_MIKTARI"), QStringLiteral("5"));
    EXPECT_EQ(committedShipmentCount(), 0);
}

TEST_F(ShipmentTest, OnItsOwnKaydetCommitsAndVazgecUndoesEverythingWrittenInTheWindow) {
    // startShipment() prepares the row the window opens on; F2 then saves and closes it,
    // committing the shipment and the sale's delivered 3, and mode() reads 0 afterwards.
    Frm_Sevkiyat::startShipment(m_company);
    Frm_Sevkiyat& first = show(kOnItsOwn);
    type(first.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("3"));
    QTest::keyClick(&first, Qt::Key_F2);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(first.mode(), 0);
    EXPECT_EQ(committedShipmentCount(), 1);
    EXPECT_EQ(committedSale("TESLIM_MIKTARI"), QStringLiteral("3"));
    const qint64 kept = rs("Tbl_Sevkiyat").value(QStringLiteral("ID")).toLongLong();

    // Deleted and another one added, then abandoned: the window leaves things as it found them.
    rs("Tbl_Sevkiyat").edit();
    Frm_Sevkiyat& second = show(kOnItsOwn);
    m_dialogs.answer(true);
    second.deleteShipment();
    EXPECT_EQ(shipmentCount(), 0);
    second.addShipment();
    EXPECT_EQ(shipmentCount(), 1);
    // F3 closes the window and undoes both the delete and the added row, leaving the one kept
    // shipment under its original ID.
    QTest::keyClick(&second, Qt::Key_F3);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(shipmentCount(), 1);
    EXPECT_EQ(fb::Statement::scalar(m_company.IBTransaction(),
                                    QStringLiteral("select id from sevkiyat"), {})
                  .toLongLong(),
              kept);
    EXPECT_EQ(rs("Tbl_Sevkiyat").rowCount(), 1);
}

TEST_F(ShipmentTest, WindowKeysTabOrderAndItsOwnDelete) {
    Frm_Sevkiyat::startShipment(m_company);
    // The title, the missing close button and the first focused row, TARIH, are checked before any
    // key moves focus.
    Frm_Sevkiyat& w = show(kInSale);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sevkiyat - İşlemler"));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.infoList()->currentRow(), QStringLiteral("TARIH"));

    // Maps the focus widget to the row, in either property list, whose editor is or contains it,
    // and otherwise to the widget's object name.
    auto focused = [&w]() -> QString {
        QWidget* focus = QApplication::focusWidget();
        for (ui::PropertyList* list : {w.infoList(), w.deliveryList()})
            for (const QString& row : list->rowNames()) {
                QWidget* editor = list->editor(row);
                if (editor == focus || editor->isAncestorOf(focus)) return row;
            }
        return focus ? focus->objectName() : QString();
    };
    const QStringList order = {"SAAT",        "MIKTAR",      "BIRIM",       "EVRAK_TURU",
                               "EVRAK_NO",    "ARAC_TURU",   "ARAC_PLAKA",  "OZEL_ALAN_1",
                               "OZEL_ALAN_2", "OZEL_ALAN_3", "TESLIM_EDEN", "TESLIM_ALAN",
                               "TARIH"};
    // Starting on TARIH, 13 presses of Tab, then 13 of Return, pass through every row in the same
    // order and wrap back to TARIH.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        QStringList passed;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            passed << focused();
        }
        EXPECT_EQ(passed, order) << (key == Qt::Key_Tab ? "Tab" : "Enter");
    }
    // Enter in the notes goes on to the first field.
    w.notes()->setFocus();
    QTest::keyClick(w.notes(), Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("TARIH"));

    // Escape leaves the window open.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    // The window's own delete: the new row goes, then there is nothing left to delete.
    m_dialogs.answer(true);
    // The first delete asks and removes the row; the second finds nothing and only warns, so two
    // dialogs are logged: the question and the warning.
    w.deleteShipment();
    EXPECT_EQ(rs("Tbl_Sevkiyat").rowCount(), 0);
    w.deleteShipment();
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Bu kaydı silmek istiyor musunuz?"));
    EXPECT_EQ(m_dialogs.shown()[1].caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(m_dialogs.shown()[1].icon, core::Dialogs::Icon::Warning);
    EXPECT_EQ(m_dialogs.shown()[1].text, QStringLiteral("Silinecek kayıt bulunamadı."));

    // "Vazgeç" from the sale window abandons what the window holds; nothing was written.
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(shipmentCount(), 0);
}

TEST_F(ShipmentTest, ValueListsAndCustomCaptions) {
    // The custom caption is written through IBTransaction1 and committed; it appears in the grid
    // once Tbl_Tanimlar is refreshed and captions are applied again.
    fb::Statement::run(m_company.IBTransaction1(),
                       QStringLiteral("update tanimlar set sevk_ozel_alan_1 = 'Şoför'"), {});
    m_company.IBTransaction1().commitRetaining();
    if (rs("Tbl_Tanimlar").isOpen()) rs("Tbl_Tanimlar").refresh();
    m_page->applyCaptions();
    EXPECT_EQ(m_page->grid()->caption(QStringLiteral("OZEL_ALAN_1")), QStringLiteral("Şoför"));

    const QString deliveredBy = core::ProgramFolder::valueListFile(31);
    const QString receivedBy = core::ProgramFolder::valueListFile(32);
    // The delivered-by list file is removed and the received-by file seeded with one name. Opening
    // the window recreates the first, and saving puts a newly typed name before existing ones, so
    // "Veli" precedes "Mehmet".
    QFile::remove(deliveredBy);
    ASSERT_TRUE(core::ValueList::write(receivedBy, {QStringLiteral("Mehmet")}));

    whenModal<Frm_Sevkiyat>([&](Frm_Sevkiyat& w) {
        EXPECT_TRUE(QFile::exists(deliveredBy));
        EXPECT_EQ(w.infoList()->caption(QStringLiteral("OZEL_ALAN_1")), QStringLiteral("Şoför"));
        type(w.deliveryList(), QStringLiteral("TESLIM_EDEN"), QStringLiteral("Ali Usta"));
        type(w.deliveryList(), QStringLiteral("TESLIM_ALAN"), QStringLiteral("Veli"));
        w.save();
    });
    m_page->sevkEkle();
    EXPECT_EQ(core::ValueList::read(deliveredBy), QStringList({QStringLiteral("Ali Usta")}));
    EXPECT_EQ(core::ValueList::read(receivedBy),
              QStringList({QStringLiteral("Veli"), QStringLiteral("Mehmet")}));

    // A list's button: the list goes to its file for the editor, and the shipment is written
    // with what the window holds.
    whenModal<Frm_Sevkiyat>([&](Frm_Sevkiyat& w) {
        type(w.infoList(), QStringLiteral("BIRIM"), QStringLiteral("KOLI"));
        QStringList edited;
        // The nested whenModal catches the list editor that editList() opens; the typed "KOLI" is
        // already first in its values, and the shipment is written with it while the window is
        // still open.
        whenModal<ui::Frm_Mru>([&](ui::Frm_Mru& editor) {
            EXPECT_EQ(editor.listNumber(), 2);
            edited = editor.values();
            editor.done(QDialog::Accepted);
        });
        w.infoList()->valueListField(QStringLiteral("BIRIM"))->editList();
        EXPECT_EQ(edited.value(0), QStringLiteral("KOLI"));
        EXPECT_EQ(fb::Statement::scalar(
                      m_company.IBTransaction(),
                      QStringLiteral("select count(*) from sevkiyat where birim = 'KOLI'"), {})
                      .toLongLong(),
                  1);
        w.save();
    });
    m_page->sevkEkle();

    // Abandoned: the lists stay as they are.
    whenModal<Frm_Sevkiyat>([&](Frm_Sevkiyat& w) {
        type(w.deliveryList(), QStringLiteral("TESLIM_EDEN"), QStringLiteral("Hasan"));
        w.discard();
    });
    m_page->sevkEkle();
    EXPECT_EQ(core::ValueList::read(deliveredBy), QStringList({QStringLiteral("Ali Usta")}));
}

TEST_F(ShipmentTest, UpdateCopyAndExportOnThePage) {
    // Two committed shipments of 2 and 3 make 5 delivered; the page is entered again so its list
    // shows them.
    addShipment(2, QStringLiteral("IR-1"), QStringLiteral("Ali"));
    const qint64 second = addShipment(3, QStringLiteral("IR-2"), QStringLiteral("Veli"));
    m_page->enterPage();
    ui::DataGrid& grid = *m_page->grid();
    ASSERT_EQ(grid.rowCount(), 2);
    // Newest first.
    ASSERT_EQ(rs("Tbl_Sevkiyat").value(0, QStringLiteral("ID")).toLongLong(), second);
    // Row 1 holds the older shipment, IR-1, since row 0 is the newest.
    rs("Tbl_Sevkiyat").moveTo(1);

    // "Sevk Güncelle": the shown shipment, and the list back where it was.
    whenModal<Frm_Sevkiyat>([this](Frm_Sevkiyat& w) {
        EXPECT_EQ(w.infoList()->value(QStringLiteral("EVRAK_NO")).toString(),
                  QStringLiteral("IR-1"));
        type(w.infoList(), QStringLiteral("MIKTAR"), QStringLiteral("9"));
        w.save();
    });
    // Changing IR-1 from 2 to 9 makes 9 + 3 = 12 delivered, and the list is left on row 1 as
    // before.
    m_page->sevkGuncelle();
    EXPECT_EQ(rs("Tbl_Sevkiyat").currentRow(), 1);
    EXPECT_EQ(sale("TESLIM_MIKTARI"), QStringLiteral("12"));

    // "Satır Kopyala": every column but the key.
    rs("Tbl_Sevkiyat").moveTo(0);
    whenModal<Frm_Sevkiyat>([&](Frm_Sevkiyat& w) {
        EXPECT_NE(rs("Tbl_Sevkiyat").value(QStringLiteral("ID")).toLongLong(), second);
        EXPECT_EQ(w.infoList()->value(QStringLiteral("EVRAK_NO")).toString(),
                  QStringLiteral("IR-2"));
        EXPECT_EQ(w.infoList()->value(QStringLiteral("EVRAK_TURU")).toString(),
                  QStringLiteral("İRSALİYE"));
        EXPECT_EQ(w.deliveryList()->value(QStringLiteral("TESLIM_EDEN")).toString(),
                  QStringLiteral("Veli"));
        w.save();
    });
    m_page->satirKopyala();
    EXPECT_EQ(fb::Statement::scalar(
                  m_company.IBTransaction(),
                  QStringLiteral("select count(*) from sevkiyat where satis_id = :S "
                                 "and evrak_no = 'IR-2' and teslim_eden = 'Veli' and miktar = 3"),
                  {{QStringLiteral("S"), m_sale}})
                  .toLongLong(),
              2);
    EXPECT_EQ(sale("TESLIM_MIKTARI"), QStringLiteral("15"));
    ASSERT_EQ(grid.rowCount(), 3);

    // "Excel'e Aktar": the shipment list, all rows.
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("sevkler.xls"));
    // The file dialog is modal inside the click, so this queued call finds it, checks the xls
    // suffix, selects the path and accepts.
    QTimer::singleShot(0, [&path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xls"));
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(button(m_page.get(), "excelAktar"), Qt::LeftButton);
    const sheet::Workbook book = sheet::Workbook::open(path);
    // A header row plus three shipments makes 4 rows. The document column is found by its header
    // text, and the values are sorted because the export order is not checked.
    EXPECT_EQ(book.rowCount(), 4);
    int documentColumn = 0;
    for (int c = 1; c <= book.columnCount(); ++c)
        if (book.cellText(1, c) == QStringLiteral("Evrak No")) documentColumn = c;
    ASSERT_GT(documentColumn, 0);
    QStringList documents;
    for (int r = 2; r <= 4; ++r) documents << book.cellText(r, documentColumn);
    documents.sort();
    EXPECT_EQ(documents, QStringList({"IR-1", "IR-2", "IR-2"}));
}

}  // namespace
