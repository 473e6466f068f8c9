/*
 * Tests the definitions dialog Frm_Tanimlar. It edits the TANIMLAR row: the money and quantity
 * decimal counts and the custom-field captions of seven groups. The tests also cover
 * ui::customCaptions, through which other windows take those captions. define() writes TANIMLAR
 * through IBTransaction1 as an earlier session would have. open() opens Tbl_Tanimlar and applies
 * the formats before it builds the window. committed() reads through a separate connection to
 * prove that a save was committed. Because the money and quantity formats belong to the whole
 * program, SetUp and TearDown both reset them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <stdexcept>

#include "core/number_format.h"
#include "data/company_data.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_tanimlar.h"
#include "ui/property_list.h"

using data::RowSet;
using ui::Frm_Tanimlar;
namespace cf = ui::customfields;

namespace {

// A connected company whose TANIMLAR row is the template's: two decimals each, no captions.
class DefinitionsTest : public ::testing::Test {
  protected:
    // Resetting here as well as in TearDown means each test starts from the same formats, even if
    // an earlier one failed halfway.
    void SetUp() override {
        m_path = m_dir.file(QStringLiteral("firma.fdb"));
        testsupport::createFromScript(m_path, QStringLiteral("company.sql"));
        m_company.connectTo(testsupport::embedded(m_path));
        core::moneyFormat().apply(2, 6);
        core::quantityFormat().apply(2, 4);
    }
    void TearDown() override {
        m_window.reset();
        m_company.disconnect();
        // The formats are the whole program's: leave them as a new company has them.
        core::moneyFormat().apply(2, 6);
        core::quantityFormat().apply(2, 4);
    }

    RowSet& tanimlar() { return m_company.rowSet(QStringLiteral("Tbl_Tanimlar")); }

    // Writes TANIMLAR directly and commits, as an earlier session would have left it.
    void define(const QString& column, const fb::Value& value) {
        // The column name is pasted into the SQL text, so only fixed names from the tests may be
        // passed. The update has no WHERE clause, so it changes every TANIMLAR row.
        fb::Statement::run(m_company.IBTransaction1(),
                           QStringLiteral("update tanimlar set %1 = :V").arg(column),
                           {{QStringLiteral("V"), value}});
        m_company.IBTransaction1().commitRetaining();
    }

    // What another connection sees: only what was committed.
    fb::Value committed(const QString& sql) {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        return fb::Statement::scalar(tr, sql);
    }
    fb::Value committedDefinition(const QString& column) {
        return committed(QStringLiteral("select %1 from tanimlar").arg(column));
    }
    // A null expectation requires a null column; any other value is compared as an integer, so
    // this suits only the numeric columns.
    void expectStored(const QString& column, const fb::Value& expected) {
        const fb::Value stored = committedDefinition(column);
        if (fb::isNull(expected))
            EXPECT_TRUE(fb::isNull(stored)) << column.toStdString();
        else
            EXPECT_EQ(stored.toLongLong(), expected.toLongLong()) << column.toStdString();
    }

    // The window as the main window opens it: Tbl_Tanimlar open, the formats applied.
    Frm_Tanimlar& open() {
        // The row set is opened and the stored formats are applied before the window is built, so
        // the window starts from the stored values.
        tanimlar().open();
        m_company.applyFormats();
        m_window = std::make_unique<Frm_Tanimlar>(m_company);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }
    void click(const char* button) {
        // Buttons are looked up by object name. The ASSERT leaves only this helper, so the test
        // goes on after the reported failure.
        auto* b = m_window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    testsupport::TempDir m_dir;
    QString m_path;
    testsupport::RecordingDialogs m_dialogs;
    data::CompanyData m_company;
    std::unique_ptr<Frm_Tanimlar> m_window;
};

QStringList comboItems(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// A stored PARA_ONDALIK of 3 must show as the money selection, while quantity keeps the template's
// 2. The money list offers 0 to 6 and the quantity list 0 to 4.
TEST_F(DefinitionsTest, ShowsTheRowInTwoBandsAndSevenTabs) {
    define(QStringLiteral("STOK_KART_OZEL_ALAN_2"), QStringLiteral("Renk"));
    define(QStringLiteral("PARA_ONDALIK"), qint64(3));
    Frm_Tanimlar& w = open();

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tanımlar"));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // fixed size

    EXPECT_EQ(comboItems(w.quantityDecimals()), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(comboItems(w.moneyDecimals()), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(w.quantityDecimals()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.moneyDecimals()->currentText(), QStringLiteral("3"));

    QStringList tabs;
    for (int i = 0; i < w.tabs()->count(); ++i) tabs << w.tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Cari Kart", "Stok Kart", "Cari Hareket", "Stok Hareket",
                                 "Alışlar", "Satışlar", "Sevkiyat"}));
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    // Every tab in sight, whole, without scrolling.
    const QTabBar* bar = w.tabs()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << tabs[i].toStdString();
    EXPECT_GE(bar->width(), bar->sizeHint().width());
    // Typing starts in the first field.
    EXPECT_TRUE(w.quantityDecimals()->hasFocus());
    // Every definition column of every group must have its own caption field.
    for (const QString& group : cf::groups())
        for (const QString& column : cf::definitionColumns(group))
            ASSERT_NE(w.captionField(column), nullptr) << column.toStdString();
    EXPECT_EQ(w.captionField(QStringLiteral("STOK_KART_OZEL_ALAN_2"))->text(),
              QStringLiteral("Renk"));
    // Nothing was changed by showing it.
    EXPECT_FALSE(tanimlar().isEditing());
}

TEST_F(DefinitionsTest, SaveCommitsAppliesTheFormatsAndChangesCaptionsOfLaterWindows) {
    define(QStringLiteral("STOK_KART_OZEL_ALAN_2"), QStringLiteral("Renk"));
    Frm_Tanimlar& w = open();
    w.moneyDecimals()->setCurrentText(QStringLiteral("4"));
    w.quantityDecimals()->setCurrentIndex(3);
    w.captionField(QStringLiteral("STOK_KART_OZEL_ALAN_2"))->clear();
    w.captionField(QStringLiteral("CARI_KART_OZEL_ALAN_1"))
        ->setText(QStringLiteral("Bölge Müdürü"));
    // The first change already puts the row set into editing.
    EXPECT_TRUE(tanimlar().isEditing());

    click("btnKaydet");

    // "Kaydet" closes the dialog as accepted, commits, and applies the new decimal counts at once.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(core::moneyFormat().decimals(), 4);
    EXPECT_EQ(core::quantityFormat().decimals(), 3);
    // With 4 money decimals, Decimal(12345, 1) is shown as "1.234,5000 ": a dot between thousands,
    // a comma before the decimals and a trailing space.
    EXPECT_EQ(core::moneyFormat().display(core::Decimal(12345, 1)), QStringLiteral("1.234,5000 "));
    EXPECT_EQ(committedDefinition(QStringLiteral("PARA_ONDALIK")).toLongLong(), 4);
    EXPECT_EQ(committedDefinition(QStringLiteral("MIKTAR_ONDALIK")).toLongLong(), 3);
    EXPECT_EQ(committedDefinition(QStringLiteral("CARI_KART_OZEL_ALAN_1")).toString(),
              QStringLiteral("Bölge Müdürü"));
    EXPECT_FALSE(tanimlar().isEditing());

    // A stock card opened now shows its second custom field without a caption.
    ui::PropertyList card(
        {ui::PropertyRow::text(QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1")),
         ui::PropertyRow::text(QStringLiteral("OZELKOD2"), QStringLiteral("Özel Kod 2"))});
    // A property list built now takes its captions from the saved row, so the cleared second field
    // gets an empty caption.
    ui::customCaptions(m_company, cf::kStokKart).applyTo(card);
    EXPECT_EQ(card.caption(QStringLiteral("OZELKOD2")), QString());
    // Indexing the captions gives the caption of that group's first field.
    EXPECT_EQ(ui::customCaptions(m_company, cf::kCariKart)[0], QStringLiteral("Bölge Müdürü"));
}

// Changes on three tabs and both decimal counts must all be dropped by "Vazgeç": in the row set,
// in the committed row and in the program's formats.
TEST_F(DefinitionsTest, DiscardLeavesEveryTabAndTheDecimalsAsTheyWere) {
    define(QStringLiteral("SATIS_OZEL_ALAN_3"), QStringLiteral("Plasiyer"));
    Frm_Tanimlar& w = open();
    w.moneyDecimals()->setCurrentText(QStringLiteral("5"));
    w.quantityDecimals()->setCurrentText(QStringLiteral("0"));
    w.tabs()->setCurrentIndex(5);
    w.captionField(QStringLiteral("SATIS_OZEL_ALAN_3"))->setText(QStringLiteral("Bayi"));
    w.tabs()->setCurrentIndex(6);
    w.captionField(QStringLiteral("SEVK_OZEL_ALAN_1"))->setText(QStringLiteral("Şoför"));

    click("btnVazgec");

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(tanimlar().isEditing());
    EXPECT_EQ(tanimlar().value(QStringLiteral("PARA_ONDALIK")).toLongLong(), 2);
    EXPECT_EQ(tanimlar().value(QStringLiteral("SATIS_OZEL_ALAN_3")).toString(),
              QStringLiteral("Plasiyer"));
    EXPECT_EQ(ui::customCaptions(m_company, cf::kSevk)[0], QString());
    EXPECT_EQ(core::moneyFormat().decimals(), 2);
    EXPECT_EQ(core::quantityFormat().decimals(), 2);
    EXPECT_EQ(committedDefinition(QStringLiteral("SATIS_OZEL_ALAN_3")).toString(),
              QStringLiteral("Plasiyer"));

    // A second opening starts from what is stored.
    m_window = std::make_unique<Frm_Tanimlar>(m_company);
    EXPECT_EQ(m_window->captionField(QStringLiteral("SATIS_OZEL_ALAN_3"))->text(),
              QStringLiteral("Plasiyer"));
    EXPECT_EQ(m_window->moneyDecimals()->currentText(), QStringLiteral("2"));
}

// A typed value outside the offered range is stored as typed and leaves its format as it
// was; an emptied value reads as no decimals.
TEST_F(DefinitionsTest, TypedDecimalsAreSavedAsTyped) {
    struct Case {
        const char* money;
        const char* quantity;
        fb::Value storedMoney, storedQuantity;
        int moneyDecimals, quantityDecimals;
    };
    // "7" and "5" lie past the offered ranges: they are stored, but both formats stay at 2. "6"
    // and "4" are the largest offered values and are applied. An empty money value is stored as
    // NULL and reads as 0 decimals.
    const Case cases[] = {
        {"7", "5", qint64(7), qint64(5), 2, 2},
        {"6", "4", qint64(6), qint64(4), 6, 4},
        {"", "1", fb::Value(), qint64(1), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.money) + "/" + c.quantity);
        Frm_Tanimlar& w = open();
        QLineEdit* money = w.moneyDecimals()->lineEdit();
        money->selectAll();
        QTest::keyClicks(money, QString::fromLatin1(c.money));
        // With nothing to type, Delete removes the selected text and leaves the field empty.
        if (!*c.money) QTest::keyClick(money, Qt::Key_Delete);
        QLineEdit* quantity = w.quantityDecimals()->lineEdit();
        quantity->selectAll();
        QTest::keyClicks(quantity, QString::fromLatin1(c.quantity));
        click("btnKaydet");
        ASSERT_FALSE(w.isVisible());
        expectStored(QStringLiteral("PARA_ONDALIK"), c.storedMoney);
        expectStored(QStringLiteral("MIKTAR_ONDALIK"), c.storedQuantity);
        EXPECT_EQ(core::moneyFormat().decimals(), c.moneyDecimals);
        EXPECT_EQ(core::quantityFormat().decimals(), c.quantityDecimals);
        // A typed value is not added to the list of offered counts.
        EXPECT_EQ(w.moneyDecimals()->findText(QStringLiteral("7")), -1);  // typed, not offered
        // Each save changed the formats, so they are reset before the next case.
        core::moneyFormat().apply(2, 6);
        core::quantityFormat().apply(2, 4);
    }
    // Only whole numbers get in (the last case left the money decimals empty).
    Frm_Tanimlar& w = open();
    // PARA_ONDALIK is NULL after the last case, so the field starts empty. None of these
    // characters is accepted, and it stays empty.
    QTest::keyClicks(w.moneyDecimals()->lineEdit(), QStringLiteral("x,-"));
    EXPECT_EQ(w.moneyDecimals()->currentText(), QString());
}

// With no TANIMLAR row at all, the window opens on an empty row set. The first caption change
// starts an insert, and the new row's key comes from GEN_TANIMLAR_ID, after the value drawn here.
TEST_F(DefinitionsTest, FirstChangeStartsTheRowWhenThereIsNone) {
    fb::Statement::run(m_company.IBTransaction1(), QStringLiteral("delete from tanimlar"));
    m_company.IBTransaction1().commitRetaining();
    const qint64 lastKey =
        fb::nextValue(m_company.IBTransaction1(), QStringLiteral("GEN_TANIMLAR_ID"));

    Frm_Tanimlar& w = open();
    EXPECT_EQ(w.moneyDecimals()->currentText(), QString());
    EXPECT_EQ(ui::customCaptions(m_company, cf::kAlis)[0], QString());
    EXPECT_EQ(tanimlar().rowCount(), 0);

    w.tabs()->setCurrentIndex(4);
    w.captionField(QStringLiteral("ALIS_OZEL_ALAN_1"))->setText(QStringLiteral("Kantar Fişi"));
    EXPECT_EQ(tanimlar().state(), RowSet::State::Insert);
    w.captionField(QStringLiteral("ALIS_OZEL_ALAN_2"))->setText(QStringLiteral("Nem"));
    click("btnKaydet");

    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from tanimlar")).toLongLong(), 1);
    EXPECT_GT(committedDefinition(QStringLiteral("ID")).toLongLong(), lastKey);
    EXPECT_EQ(committedDefinition(QStringLiteral("ALIS_OZEL_ALAN_2")).toString(),
              QStringLiteral("Nem"));
    // An empty decimals value reads as none.
    EXPECT_EQ(core::moneyFormat().decimals(), 0);
    EXPECT_EQ(ui::customCaptions(m_company, cf::kAlis)[0], QStringLiteral("Kantar Fişi"));
}

// Enter moves focus to the next caption field and presses no button. Escape and close() leave the
// dialog open, so only its buttons can close it.
TEST_F(DefinitionsTest, OnlyItsButtonsCloseItAndEnterMovesOn) {
    Frm_Tanimlar& w = open();
    QLineEdit* first = w.captionField(QStringLiteral("CARI_KART_OZEL_ALAN_1"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.captionField(QStringLiteral("CARI_KART_OZEL_ALAN_2")));
    EXPECT_FALSE(tanimlar().isEditing());  // Enter pressed no button

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_TRUE(w.isVisible());

    // Over-long captions cannot be typed: the column holds 50 characters.
    EXPECT_EQ(first->maxLength(), 50);

    first->setText(QStringLiteral("Vade"));
    // F2 presses "Kaydet" only after a short delay, so the test waits for the dialog to disappear
    // instead of checking at once.
    QTest::keyClick(&w, Qt::Key_F2);  // "Kaydet", pressed after the button's short animation
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
    EXPECT_EQ(committedDefinition(QStringLiteral("CARI_KART_OZEL_ALAN_1")).toString(),
              QStringLiteral("Vade"));
}

// --- custom-field captions ---

using CaptionsTest = DefinitionsTest;

TEST_F(CaptionsTest, EveryGroupCaptionsItsOwnFields) {
    for (const QString& group : cf::groups()) {
        const QStringList defs = cf::definitionColumns(group);
        // Gives the first three definition columns of each group the captions "<group> 1",
        // "<group> 2" and "<group> 3". This assumes that every group has at least three such
        // columns.
        for (int i = 0; i < 3; ++i) define(defs[i], QStringLiteral("%1 %2").arg(group).arg(i + 1));
    }
    tanimlar().open();
    const std::pair<QString, QStringList> fields[] = {
        {cf::kCariKart, {"OZEL_ALAN_1", "OZEL_ALAN_2", "OZEL_ALAN_3"}},
        {cf::kStokKart, {"OZELKOD1", "OZELKOD2", "OZELKOD3"}},
        {cf::kCariHareket, {"OZEL_KOD_1", "OZEL_KOD_2", "OZEL_KOD_3"}},
        {cf::kStokHareket, {"OZEL_KOD_1", "OZEL_KOD_2", "OZEL_KOD_3"}},
        {cf::kAlis, {"OZEL_ALAN_1", "OZEL_ALAN_2", "OZEL_ALAN_3"}},
        {cf::kSatis, {"OZEL_ALAN_1", "OZEL_ALAN_2", "OZEL_ALAN_3"}},
        {cf::kSevk, {"OZEL_ALAN_1", "OZEL_ALAN_2", "OZEL_ALAN_3"}},
    };
    for (const auto& [group, columns] : fields) {
        SCOPED_TRACE(group.toStdString());
        // Each group's caption columns map, in order, to the field names its own windows use,
        // listed above.
        ASSERT_EQ(cf::fieldColumns(group), columns);
        const ui::CustomCaptions captions = ui::customCaptions(m_company, group);

        QList<ui::PropertyRow> rows;
        ui::GridColumns gridColumns;
        for (const QString& c : columns) {
            rows << ui::PropertyRow::text(c, QStringLiteral("Özel"));
            gridColumns.push_back(ui::GridColumn::forField(c, QStringLiteral("Özel")));
        }
        ui::PropertyList list(rows);
        captions.applyTo(list);
        ui::DataGrid grid;
        grid.setColumns(gridColumns);
        captions.applyTo(grid);
        QLabel a, b, c;
        // The three labels take the three captions in field order; only the third is checked,
        // against "<group> 3".
        captions.applyTo(&a, &b, &c);

        for (int i = 0; i < 3; ++i) {
            const QString expected = QStringLiteral("%1 %2").arg(group).arg(i + 1);
            EXPECT_EQ(list.caption(columns[i]), expected);
            EXPECT_EQ(grid.caption(columns[i]), expected);
        }
        EXPECT_EQ(c.text(), QStringLiteral("%1 3").arg(group));
    }
}

// A NULL caption is applied as an empty text rather than leaving the name a window gave its
// column. Explicit field names let a grid that shows only some of the fields be captioned: KOD3 is
// listed although the grid has no such column. A null label pointer is passed over.
TEST_F(CaptionsTest, AnUndefinedCaptionIsAppliedAsAnEmptyOne) {
    define(QStringLiteral("CARI_HAREKET_OZEL_ALAN_1"), QStringLiteral("Proje"));
    define(QStringLiteral("CARI_HAREKET_OZEL_ALAN_2"), fb::Value());
    ui::DataGrid grid;
    // A list may show only some of the fields, and under names of its own.
    grid.setColumns(
        {ui::GridColumn::forField(QStringLiteral("KOD1"), QStringLiteral("Özel Kod 1")),
         ui::GridColumn::forField(QStringLiteral("KOD2"), QStringLiteral("Özel Kod 2"))});
    const ui::CustomCaptions captions = ui::customCaptions(m_company, cf::kCariHareket);
    captions.applyTo(grid,
                     {QStringLiteral("KOD1"), QStringLiteral("KOD2"), QStringLiteral("KOD3")});
    EXPECT_EQ(grid.caption(QStringLiteral("KOD1")), QStringLiteral("Proje"));
    EXPECT_EQ(grid.caption(QStringLiteral("KOD2")), QString());
    QLabel label(QStringLiteral("Özel Kod 2 :"));
    captions.applyTo(nullptr, &label, nullptr);
    EXPECT_EQ(label.text(), QString());

    // A group name that is not one of the known groups is rejected.
    EXPECT_THROW(ui::customCaptions(m_company, QStringLiteral("CARI")), std::invalid_argument);
}

}  // namespace
