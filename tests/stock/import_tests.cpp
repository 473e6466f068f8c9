/*
 * Tests for the stock-card import window: each test writes a real xls or xlsx file through
 * sheet::Writer, points the window's file chooser at it, maps database columns to spreadsheet
 * column numbers and a row range, then calls importFromExcel. Success is judged by the rows a
 * second database connection sees, so only committed cards count. The window's messages are
 * checked through the fixture's m_dialogs. Failure cases check that no card remains, that the
 * window stays open, and that the same window can import again afterwards. SetUp adds two
 * top-level stock groups for the window's group tree.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <ostream>
#include <vector>

#include "../accounts/card_fixture.h"
#include "accounts/group_tree.h"
#include "core/decimal.h"
#include "fb/statement.h"
#include "sheet/writer.h"
#include "stock/frm_stok_excel.h"
#include "support/fb_fixture.h"

// Lets googletest print QString values in quotes in its failure messages, instead of as raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace stocktest {
namespace {

using core::Decimal;
using sheet::Cell;
using sheet::FileFormat;
using stock::Frm_Stok_Excel;
using Rows = std::vector<std::vector<Cell>>;

// The single information message expected after every successful import.
const QString kDone = QStringLiteral("Aktarım İşlemi Tamamlandı.");

// The parse result is dereferenced directly, so pass only literals that parse, written with a dot
// as the decimal mark.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// Adds stock groups, sheet writing, window setup and the read-back of committed cards to the card
// fixture. m_chosenFile is what the window's file chooser returns.
class StockImportTest : public accountstest::CardFixture {
  protected:
    void SetUp() override {
        CardFixture::SetUp();
        // Two groups make choosing one meaningful: the tests check which group the new cards land
        // in.
        m_food = addStockGroup(QStringLiteral("Gıda"));
        m_stationery = addStockGroup(QStringLiteral("Kırtasiye"));
    }

    // Takes the next id from the generator, then inserts a top-level group (parent -1) with that
    // id. commitRetaining makes the group visible to other connections and keeps the transaction
    // open for later statements.
    qint64 addStockGroup(const QString& name) {
        fb::Transaction& tr = m_data.IBTransaction1();
        const qint64 id =
            fb::Statement::scalar(
                tr, QStringLiteral("select gen_id(GEN_STOK_GRUP_ID, 1) from rdb$database"))
                .toLongLong();
        fb::Statement::run(
            tr,
            QStringLiteral(
                "insert into STOK_GRUP (PR_ID, PR_PARENT, PR_NAME) values (:ID, -1, :N)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("N"), name}});
        tr.commitRetaining();
        return id;
    }

    // A real spreadsheet without a header row: rows[0] is spreadsheet row 1.
    QString writeSheet(const QString& name, FileFormat format, const Rows& rows) {
        // The file goes into the fixture's directory, so each test's files stay apart.
        const QString path = m_dir.file(name);
        auto writer = sheet::Writer::create(path, format, {});
        for (const auto& row : rows) writer->addRow(row);
        // finish() must follow the last addRow before the file is complete and readable by the
        // import.
        writer->finish();
        return path;
    }

    std::unique_ptr<Frm_Stok_Excel> makeWindow() {
        // The chooser lambda reads m_chosenFile each time it is called. A test can therefore
        // change the file between two imports on the same window.
        auto window = std::make_unique<Frm_Stok_Excel>(m_data);
        window->setFileChooser([this] { return m_chosenFile; });
        return window;
    }

    // The column keys are database field names. first and last are 1-based spreadsheet rows, and
    // both are imported. A key with no spin box fails the test and returns from this helper before
    // any value is set.
    static void setColumns(Frm_Stok_Excel& window,
                           const std::vector<std::pair<const char*, int>>& columns, int first,
                           int last) {
        for (const auto& [column, number] : columns) {
            QSpinBox* box = window.columnNumber(QString::fromLatin1(column));
            ASSERT_NE(box, nullptr) << column;
            box->setValue(number);
        }
        window.startRow()->setValue(first);
        window.endRow()->setValue(last);
    }

    // The committed cards as a second connection reads them, in the order they were written.
    std::vector<QVariantMap> committedItems(const QStringList& columns) {
        // A separate attachment sees only committed data. Rows still pending in m_data's
        // transaction are left out.
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        fb::Statement s(tr, QStringLiteral("select %1 from STOK_KART order by ID")
                                .arg(columns.join(QLatin1Char(','))));
        s.execute();
        std::vector<QVariantMap> items;
        while (s.next()) {
            QVariantMap item;
            for (const QString& column : columns) item.insert(column, s.value(column));
            items.push_back(item);
        }
        return items;
    }

    // Compared with zero after a failed import. The successful imports use committedCount instead.
    qint64 pendingOrCommitted() { return count(QStringLiteral("select count(*) from STOK_KART")); }

    void expectOneMessage(const QString& caption, const QString& text, core::Dialogs::Icon icon) {
        // ASSERT stops before the indexed checks when no dialog was shown. The stream output lists
        // every text shown, to help diagnose a wrong count.
        ASSERT_EQ(m_dialogs.shown().size(), 1)
            << m_dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m_dialogs.shown()[0].caption, caption);
        EXPECT_EQ(m_dialogs.shown()[0].text, text);
        EXPECT_EQ(m_dialogs.shown()[0].icon, icon);
    }

    // Group ids from SetUp. The tests compare them with STOK_GRUP_ID and the tree's current key.
    qint64 m_food = 0;
    qint64 m_stationery = 0;
    QString m_chosenFile;
};

// --- rows become items of the chosen group, committed together ---

class StockImportFormatTest : public StockImportTest,
                              public ::testing::WithParamInterface<FileFormat> {};

TEST_P(StockImportFormatTest, NamedRowsBecomeItemsWithTheirPricesAsNumbers) {
    // The file name's extension is chosen to match the format under test.
    const bool xlsx = GetParam() == FileFormat::Xlsx;
    m_chosenFile = writeSheet(
        xlsx ? QStringLiteral("stoklar.xlsx") : QStringLiteral("stoklar.xls"), GetParam(),
        {
            {Cell::text(QStringLiteral("Adı")), Cell::text(QStringLiteral("Kodu")),
             Cell::text(QStringLiteral("Alış")), Cell::text(QStringLiteral("Satış"))},
            {Cell::text(QStringLiteral("Işıklı Kalem")), Cell::text(QStringLiteral("K-01")),
             Cell::number(12.5, sheet::NumberFormat::fixed(2)),
             Cell::text(QStringLiteral("1.234,50"))},
            {Cell(), Cell::text(QStringLiteral("K-02")), Cell::number(1), Cell::number(2)},
            {Cell::text(QStringLiteral("Çizgili Defter")), Cell(), Cell::text(QStringLiteral("7")),
             Cell()},
            {Cell::text(QStringLiteral("Sonraki Satır")), Cell::text(QStringLiteral("K-05"))},
        });
    // The stock cards page shows the stationery group.
    data::RowSet& pageGroups = rs("Tbl_Stok_Grup_Liste");
    // Locating the stationery group on the page's group list makes it the group the window starts
    // on.
    pageGroups.open();
    ASSERT_TRUE(pageGroups.locate(QStringLiteral("PR_ID"), m_stationery));
    data::RowSet& page = rs("Tbl_Stok_Liste");
    page.open();
    // The item page starts empty, so the count at the end shows only the imported cards.
    ASSERT_EQ(page.rowCount(), 0);

    auto window = makeWindow();
    // The page's group is the one focused at first.
    EXPECT_EQ(window->groupTree()->currentKey().toLongLong(), m_stationery);
    // Column 1 is the name, 2 the code, 3 and 4 the prices. Rows 2 to 4 skip the header row (1)
    // and the last row (5).
    setColumns(*window, {{"ADI", 1}, {"KODU", 2}, {"ALIS_FIYATI", 3}, {"SATIS_FIYATI", 4}}, 2, 4);
    window->importFromExcel();

    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const auto items = committedItems(
        {QStringLiteral("ADI"), QStringLiteral("KODU"), QStringLiteral("STOK_GRUP_ID"),
         QStringLiteral("ALIS_FIYATI"), QStringLiteral("SATIS_FIYATI"), QStringLiteral("BARKOD")});
    // Rows 2 and 4 only: row 3 has no name, so it produces no card even though its other cells are
    // filled.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0][QStringLiteral("ADI")].toString(), QStringLiteral("Işıklı Kalem"));
    EXPECT_EQ(items[0][QStringLiteral("KODU")].toString(), QStringLiteral("K-01"));
    EXPECT_EQ(items[0][QStringLiteral("ALIS_FIYATI")].value<Decimal>(), dec("12.5"));
    // The text cell "1.234,50" uses a dot for thousands and a comma for decimals, so it is stored
    // as 1234.5. The number cell 12.5 is taken as it is.
    EXPECT_EQ(items[0][QStringLiteral("SATIS_FIYATI")].value<Decimal>(), dec("1234.5"));
    EXPECT_EQ(items[1][QStringLiteral("ADI")].toString(), QStringLiteral("Çizgili Defter"));
    EXPECT_TRUE(items[1][QStringLiteral("KODU")].isNull());  // an empty code cell
    // The text "7" in a price column becomes the number 7.
    EXPECT_EQ(items[1][QStringLiteral("ALIS_FIYATI")].value<Decimal>(), dec("7"));
    EXPECT_TRUE(items[1][QStringLiteral("SATIS_FIYATI")].isNull());  // an empty price cell
    for (const auto& item : items) {
        EXPECT_EQ(item[QStringLiteral("STOK_GRUP_ID")].toLongLong(), m_stationery);
        EXPECT_TRUE(item[QStringLiteral("BARKOD")].isNull());  // not imported
    }
    // The page shows the two cards without being reopened by the test.
    EXPECT_EQ(page.rowCount(), 2);  // re-read after the import
}

// Runs the same test once per format. The name lambda gives the instances the suffixes xls and
// xlsx.
INSTANTIATE_TEST_SUITE_P(Formats, StockImportFormatTest,
                         ::testing::Values(FileFormat::Xls, FileFormat::Xlsx),
                         [](const auto& info) {
                             return info.param == FileFormat::Xls ? std::string("xls")
                                                                  : std::string("xlsx");
                         });

TEST_F(StockImportTest, EachCaptionFillsItsOwnField) {
    // caption is the label text beside the column spin box, and column is the database field.
    // stored is the expected value: an invalid QVariant expects null, a Decimal is compared as a
    // number, anything else as text.
    struct Field {
        const char* caption;
        const char* column;
        Cell cell;
        QVariant stored;
    };
    const std::vector<Field> fields = {
        {"Stok Kodu Kolon No :", "KODU", Cell::text(QStringLiteral("S-1")), QStringLiteral("S-1")},
        {"Stok Adı Kolon No :", "ADI", Cell::text(QStringLiteral("Şeker")),
         QStringLiteral("Şeker")},
        {"Birim Kolon No :", "BIRIM", Cell::text(QStringLiteral("KG")), QStringLiteral("KG")},
        {"Üretici  Adı Kolon No :", "URETICI_ADI", Cell::text(QStringLiteral("Öz Gıda")),
         QStringLiteral("Öz Gıda")},
        {"Alış Fiyatı Kolon No :", "ALIS_FIYATI", Cell::number(20.25),
         QVariant::fromValue(dec("20.25"))},
        {"Satış Fiyatı Kolon No :", "SATIS_FIYATI", Cell::text(QStringLiteral("24,9")),
         QVariant::fromValue(dec("24.9"))},
        {"Özel Alan 1 Kolon No :", "OZELKOD1", Cell::text(QStringLiteral("Raf 3")),
         QStringLiteral("Raf 3")},
        {"Özel Alan 2 Kolon No :", "OZELKOD2", Cell::number(42), QStringLiteral("42")},
        {"Özel Alan 3 Kolon No :", "OZELKOD3", Cell(), QVariant()},
        {"Barkod Kolon No :", "BARKOD", Cell::number(8690123456789.0),
         QStringLiteral("8690123456789")},
    };
    // The fields sit in the sheet in reverse, so no field is filled from its own position.
    std::vector<Cell> row(fields.size());
    // Field i goes to 0-based index 9-i, that is, spreadsheet column 10-i. For example, KODU (i=0)
    // sits in column 10 and BARKOD (i=9) in column 1.
    for (size_t i = 0; i < fields.size(); ++i) row[fields.size() - 1 - i] = fields[i].cell;
    m_chosenFile = writeSheet(QStringLiteral("tum_alanlar.xls"), FileFormat::Xls, {row});

    auto window = makeWindow();
    // One spin box per field in the table, ten in all.
    EXPECT_EQ(window->columnFields().size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        QLabel* caption = nullptr;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(fields[i].caption)) caption = label;
        ASSERT_NE(caption, nullptr) << fields[i].caption;
        // The spin box is found as the label's buddy, so this also checks that each caption is
        // tied to its own box.
        auto* number = qobject_cast<QSpinBox*>(caption->buddy());
        ASSERT_NE(number, nullptr) << fields[i].caption;
        // -1 is every box's starting value. The price test sets -1 to leave a column out of the
        // import.
        EXPECT_EQ(number->value(), -1);
        number->setValue(int(fields.size() - i));
    }
    // The food group is chosen explicitly, so the card's group is not simply the default.
    ASSERT_TRUE(window->groupTree()->selectKey(m_food));
    window->importFromExcel();

    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    QStringList columns;
    for (const Field& field : fields) columns << QString::fromLatin1(field.column);
    const auto items = committedItems(columns);
    ASSERT_EQ(items.size(), 1u);
    for (const Field& field : fields) {
        const QVariant stored = items[0][QString::fromLatin1(field.column)];
        // Three kinds of expectation. An empty cell gives null, prices compare as Decimal, and the
        // rest compare as text. So the number 42 must come back as the text "42", and the barcode
        // number as its digits without a fraction.
        if (!field.stored.isValid())
            EXPECT_TRUE(stored.isNull()) << field.column;
        else if (field.stored.userType() == qMetaTypeId<Decimal>())
            EXPECT_EQ(stored.value<Decimal>(), field.stored.value<Decimal>()) << field.column;
        else
            EXPECT_EQ(stored.toString(), field.stored.toString()) << field.column;
    }
}

TEST_F(StockImportTest, SameSheetTwiceCreatesEveryItemTwice) {
    m_chosenFile =
        writeSheet(QStringLiteral("iki.xlsx"), FileFormat::Xlsx,
                   {{Cell::text(QStringLiteral("Tuz")), Cell::text(QStringLiteral("B1"))},
                    {Cell::text(QStringLiteral("Un")), Cell::text(QStringLiteral("B2"))}});
    // Each pass uses a fresh window on the same file. Barcodes are not matched against existing
    // cards, so two rows imported twice give 4 cards.
    for (int pass = 0; pass < 2; ++pass) {
        auto window = makeWindow();
        setColumns(*window, {{"ADI", 1}, {"BARKOD", 2}}, 1, 2);
        window->importFromExcel();
    }
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART")), 4);
}

// --- failures undo the whole import and keep the window ---

TEST_F(StockImportTest, PriceThatIsNotANumberUndoesEveryRowAndKeepsTheWindow) {
    // Both cases put the bad price in row 3. Rows 1 and 2 are valid (3 and "4,5"), so a correct
    // result means the earlier rows were undone as well. Each message names row 3, column 2 and
    // the field's caption.
    const struct {
        const char* name;
        Cell price;
        QString message;
    } cases[] = {
        {"text", Cell::text(QStringLiteral("on iki")),
         QStringLiteral("3. satırın 2. kolonundaki \"Alış Fiyatı\" değeri (\"on iki\") bir sayı "
                        "değil. Aktarım yapılmadı.")},
        {"beyond the column", Cell::text(QStringLiteral("10.000.000.000.000")),
         QStringLiteral("3. satırın 2. kolonundaki \"Alış Fiyatı\" değeri "
                        "(\"10.000.000.000.000\") bu alana sığmıyor: en çok "
                        "9.223.372.036.854,77, en az -9.223.372.036.854,77 yazılabilir. Aktarım "
                        "yapılmadı.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no dialogs, so expectOneMessage counts only this case's message.
        m_dialogs.clear();
        // The file is rewritten under the same name for each case.
        m_chosenFile =
            writeSheet(QStringLiteral("fiyat.xlsx"), FileFormat::Xlsx,
                       {{Cell::text(QStringLiteral("Tuz")), Cell::number(3)},
                        {Cell::text(QStringLiteral("Un")), Cell::text(QStringLiteral("4,5"))},
                        {Cell::text(QStringLiteral("Pirinç")), c.price}});
        auto window = makeWindow();
        // Shown, so that isVisible can tell whether the failure closed the window.
        window->show();
        setColumns(*window, {{"ADI", 1}, {"ALIS_FIYATI", 2}}, 1, 3);
        window->importFromExcel();
        expectOneMessage(QStringLiteral("Hata"), c.message, core::Dialogs::Icon::Error);
        EXPECT_TRUE(window->isVisible());
        // 0 means the dialog was neither accepted nor rejected.
        EXPECT_EQ(window->result(), 0);
        EXPECT_EQ(pendingOrCommitted(), 0);
        // The card row set must not be left in edit mode, and the wait cursor must be removed,
        // after the failure.
        EXPECT_FALSE(rs("Tbl_Stok_Kart").isEditing());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // Without the price column the same window imports the rows.
        m_dialogs.clear();
        // -1 removes the price column from the mapping, so the bad cell is no longer read and all
        // 3 rows are imported.
        window->columnNumber(QStringLiteral("ALIS_FIYATI"))->setValue(-1);
        window->importFromExcel();
        expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
        EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART")), 3);
        // Deletes and commits the cards, so the next case again starts from an empty table.
        fb::Statement::run(m_data.IBTransaction1(), QStringLiteral("delete from STOK_KART"));
        m_data.IBTransaction1().commitRetaining();
    }
}

TEST_F(StockImportTest, UnreadableFileShowsTheErrorAndWritesNothing) {
    const QString good = writeSheet(QStringLiteral("stoklar.xls"), FileFormat::Xls,
                                    {{Cell::text(QStringLiteral("Tuz"))}});
    // Copies a valid file's bytes. Writing only the first half of them gives a file the reader
    // cannot parse.
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    m_chosenFile = m_dir.file(QStringLiteral("bozuk.xls"));
    QFile damaged(m_chosenFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes.left(bytes.size() / 2));
    damaged.close();

    auto window = makeWindow();
    window->show();
    setColumns(*window, {{"ADI", 1}}, 1, 1);
    window->importFromExcel();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Hata"));
    // Only the caption and the file name in the text are checked, not the reader's wording.
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("bozuk.xls")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(pendingOrCommitted(), 0);

    m_dialogs.clear();
    // The same window reads the new path, because the chooser looks up m_chosenFile on each call.
    m_chosenFile = good;
    window->importFromExcel();
    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from STOK_KART")), 1);
}

// --- the window ---

TEST_F(StockImportTest, OpensOnTheGroupTreeAndRefusesWithoutName) {
    Frm_Stok_Excel window(m_data);
    // The name column is never set, so the import stops at the name warning: exactly one message
    // is shown.
    window.setFileChooser([] { return QStringLiteral("/yok.xls"); });
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Excel'den Veri Al"));
    EXPECT_EQ(window.objectName(), QStringLiteral("Frm_Stok_Excel"));
    // Both row boxes start at 1.
    EXPECT_EQ(window.startRow()->value(), 1);
    EXPECT_EQ(window.endRow()->value(), 1);
    window.show();
    // Waiting for activation is needed before the focus check can hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    accounts::GroupTree* tree = window.groupTree();
    EXPECT_TRUE(tree->hasFocus());
    EXPECT_EQ(tree->headerItem()->text(0),
              QStringLiteral("Aktarım yapılacak ürün grubunu seçiniz."));
    // Typing "k" moves the tree to the stationery group created in SetUp.
    QTest::keyClicks(tree, "k");  // typing searches the names
    EXPECT_EQ(tree->currentKey().toLongLong(), m_stationery);

    window.importFromExcel();
    expectOneMessage(
        QStringLiteral("Uyarı"),
        QStringLiteral(
            "Stok Adı Kolon No alanına stok adlarının bulunduğu kolonun numarasını giriniz !"),
        core::Dialogs::Icon::Warning);
    EXPECT_TRUE(window.isVisible());

    // Escape closes the window without an import.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace stocktest
