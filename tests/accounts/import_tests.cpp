/*
 * Exercises the window that imports account cards from a spreadsheet, end to end on a real
 * database. Each test writes an actual xls or xlsx file, hands its path to the window through an
 * injected file chooser, sets the column numbers and the row range, and calls importFromExcel. It
 * then checks three things: the messages recorded by m_dialogs, the window's result, and the cards
 * that a second, separate connection reads back. The tests cover a successful import in both
 * formats and every field mapping. They also cover refusals made before a file is asked for,
 * failures that must undo the whole import, long imports with a progress window, and the window's
 * initial state.
 */
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>
#include <vector>

#include "accounts/frm_cari_excel.h"
#include "accounts/group_tree.h"
#include "card_fixture.h"
#include "fb/statement.h"
#include "sheet/writer.h"
#include "support/fb_fixture.h"

// Failing comparisons of texts print the texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace accountstest {
namespace {

using accounts::Frm_Cari_Excel;
using sheet::Cell;
using sheet::FileFormat;
using Rows = std::vector<std::vector<Cell>>;

// The single information message the tests expect after an import completes, including one whose
// row range holds no rows.
const QString kDone = QStringLiteral("Aktarım İşlemi Tamamlandı.");

class AccountImportTest : public CardFixture {
  protected:
    // Two groups exist so that importing into m_suppliers proves the cards land in the chosen
    // group rather than the first one or any other.
    void SetUp() override {
        CardFixture::SetUp();
        m_customers = addGroup(QStringLiteral("Alıcılar"));
        m_suppliers = addGroup(QStringLiteral("Satıcılar"));
    }

    // A real spreadsheet without a header row: rows[0] is spreadsheet row 1.
    QString writeSheet(const QString& name, FileFormat format, const Rows& rows) {
        // The writer is created with no options; rows are appended in order, and finish() must run
        // before the window reads the file.
        const QString path = m_dir.file(name);
        auto writer = sheet::Writer::create(path, format, {});
        for (const auto& row : rows) writer->addRow(row);
        writer->finish();
        return path;
    }

    std::unique_ptr<Frm_Cari_Excel> makeWindow() {
        auto window = std::make_unique<Frm_Cari_Excel>(m_data);
        // Counting each call lets the refusal tests prove the file was never asked for;
        // m_chosenFile is read at call time, so a test can change it between two imports in the
        // same window.
        window->setFileChooser([this] {
            ++m_filesAsked;
            return m_chosenFile;
        });
        return window;
    }

    // Columns and rows are 1-based spreadsheet positions; a title column of -1 or 0 is what the
    // refusal test treats as missing.
    static void setRange(Frm_Cari_Excel& window, int title, int first, int last) {
        window.columnNumber(QStringLiteral("UNVANI"))->setValue(title);
        window.startRow()->setValue(first);
        window.endRow()->setValue(last);
    }

    // The committed cards as a second connection reads them, in the order they were written.
    std::vector<QVariantMap> committedCards(const QStringList& columns) {
        // A separate attachment sees only committed data, so cards the window wrote but did not
        // commit do not show here.
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        // Ordering by ID returns the cards in the order the import inserted them, which the tests
        // compare index by index.
        fb::Statement s(tr, QStringLiteral("select %1 from CARI_KART order by ID")
                                .arg(columns.join(QLatin1Char(','))));
        s.execute();
        std::vector<QVariantMap> cards;
        while (s.next()) {
            QVariantMap card;
            for (const QString& column : columns) card.insert(column, s.value(column));
            cards.push_back(card);
        }
        return cards;
    }

    // Zero from this count, alongside committedCount where both are checked, is what the refusal
    // and failure tests require to show nothing was written.
    qint64 pendingOrCommitted() { return count(QStringLiteral("select count(*) from CARI_KART")); }

    void expectOneMessage(const QString& caption, const QString& text, core::Dialogs::Icon icon) {
        // Checking the count first keeps the [0] index below in range, and on failure the joined
        // texts show every message that appeared.
        ASSERT_EQ(m_dialogs.shown().size(), 1)
            << m_dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m_dialogs.shown()[0].caption, caption);
        EXPECT_EQ(m_dialogs.shown()[0].text, text);
        EXPECT_EQ(m_dialogs.shown()[0].icon, icon);
    }

    qint64 m_customers = 0;
    qint64 m_suppliers = 0;
    QString m_chosenFile;
    int m_filesAsked = 0;
};

// --- the rows of a spreadsheet become cards of the chosen group, committed together ---

class AccountImportFormatTest : public AccountImportTest,
                                public ::testing::WithParamInterface<FileFormat> {};

// Sheet rows are 1 header, 2 to 5 data, and 6 one past the range. Range 2..5 drops the header and
// row 6, and row 3 has an empty title, so three cards remain; row 4's numeric code 3 is stored as
// the text "3".
TEST_P(AccountImportFormatTest, TitledRowsBecomeCardsOfTheChosenGroupCommittedTogether) {
    const bool xlsx = GetParam() == FileFormat::Xlsx;
    m_chosenFile = writeSheet(
        xlsx ? QStringLiteral("cariler.xlsx") : QStringLiteral("cariler.xls"), GetParam(),
        {
            {Cell::text(QStringLiteral("Ünvanı")), Cell::text(QStringLiteral("Kodu"))},
            {Cell::text(QStringLiteral("Işık Ticaret")), Cell::text(QStringLiteral("C001"))},
            {Cell(), Cell::text(QStringLiteral("C002"))},
            {Cell::text(QStringLiteral("Öztürk Gıda")), Cell::number(3)},
            {Cell::text(QStringLiteral("Çağdaş Yapı")), Cell::text(QStringLiteral("C004"))},
            {Cell::text(QStringLiteral("Sonraki Satır")), Cell::text(QStringLiteral("C005"))},
        });
    // The accounts page shows the receiving group.
    data::RowSet& pageGroups = rs("Tbl_Cari_Grup_Liste");
    // The page's group list is positioned on the suppliers group and its account list is empty
    // before the import, so the later count of 3 shows the page list was re-read.
    pageGroups.open();
    ASSERT_TRUE(pageGroups.locate(QStringLiteral("PR_ID"), m_suppliers));
    data::RowSet& page = rs("Tbl_Cari_Liste");
    page.open();
    ASSERT_EQ(page.rowCount(), 0);

    auto window = makeWindow();
    // Selecting the group in the window's tree chooses where the cards go.
    ASSERT_TRUE(window->groupTree()->selectKey(m_suppliers));
    setRange(*window, 1, 2, 5);
    // The code comes from column 2; columns left at -1 are not imported, which is why YETKILI
    // stays null.
    window->columnNumber(QStringLiteral("CARI_KODU"))->setValue(2);
    window->importFromExcel();

    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const auto cards = committedCards({QStringLiteral("UNVANI"), QStringLiteral("CARI_KODU"),
                                       QStringLiteral("CARI_GRUP_ID"), QStringLiteral("YETKILI")});
    ASSERT_EQ(cards.size(), 3u);
    const QStringList titles = {QStringLiteral("Işık Ticaret"), QStringLiteral("Öztürk Gıda"),
                                QStringLiteral("Çağdaş Yapı")};
    const QStringList codes = {QStringLiteral("C001"), QStringLiteral("3"), QStringLiteral("C004")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cards[i][QStringLiteral("UNVANI")].toString(), titles[i]);
        EXPECT_EQ(cards[i][QStringLiteral("CARI_KODU")].toString(), codes[i]);
        EXPECT_EQ(cards[i][QStringLiteral("CARI_GRUP_ID")].toLongLong(), m_suppliers);
        EXPECT_TRUE(cards[i][QStringLiteral("YETKILI")].isNull());  // not imported
    }
    EXPECT_EQ(page.rowCount(), 3);  // re-read after the import
}

// The lambda names the two instances "xls" and "xlsx" in test output.
INSTANTIATE_TEST_SUITE_P(Formats, AccountImportFormatTest,
                         ::testing::Values(FileFormat::Xls, FileFormat::Xlsx),
                         [](const auto& info) {
                             return info.param == FileFormat::Xls ? std::string("xls")
                                                                  : std::string("xlsx");
                         });

// Every one of the 16 captions maps a spin box to a card column. Each cell is stored as text:
// numbers lose their fractional zeros (2161234567.0 becomes "2161234567"), surrounding spaces are
// kept, and an empty cell leaves the column null.
TEST_F(AccountImportTest, EachCaptionFillsItsOwnFieldWithTheCellAsText) {
    struct Field {
        const char* caption;
        const char* column;
        Cell cell;
        QString stored;
    };
    const std::vector<Field> fields = {
        {"Ünvanı Kolon No :", "UNVANI", Cell::text(QStringLiteral("Işık Ticaret")),
         QStringLiteral("Işık Ticaret")},
        {"Cari Kodu Kolon No :", "CARI_KODU", Cell::text(QStringLiteral("C-01")),
         QStringLiteral("C-01")},
        {"Yetkili Kolon No :", "YETKILI", Cell::text(QStringLiteral("Ayşe Şahin")),
         QStringLiteral("Ayşe Şahin")},
        {"Özel Kod Kolon No :", "OZEL_KOD", Cell::text(QStringLiteral("TOPTAN")),
         QStringLiteral("TOPTAN")},
        {"Adres Kolon No :", "ADRES_1", Cell::text(QStringLiteral("Gül Sok. 5")),
         QStringLiteral("Gül Sok. 5")},
        {"Adres Devamı Kolon No :", "ADRES_2", Cell::text(QStringLiteral(" Kat 2 ")),
         QStringLiteral(" Kat 2 ")},
        {"İl Kolon No :", "IL", Cell::text(QStringLiteral("İstanbul")), QStringLiteral("İstanbul")},
        {"İlçe Kolon No :", "ILCE", Cell::text(QStringLiteral("Kadıköy")),
         QStringLiteral("Kadıköy")},
        {"Telefon No 1 Kolon No :", "TEL_NO_1", Cell::number(2161234567.0),
         QStringLiteral("2161234567")},
        {"Telefon No 2 Kolon No :", "TEL_NO_2", Cell::text(QStringLiteral("0216 765 43 21")),
         QStringLiteral("0216 765 43 21")},
        {"Faks No Kolon No :", "FAKS_NO", Cell::number(2161112233.0), QStringLiteral("2161112233")},
        {"Gsm No Kolon No :", "GSM_NO", Cell::number(5321234567.0), QStringLiteral("5321234567")},
        {"Vergi Dairesi Kolon No :", "VERGI_DAIRESI", Cell::text(QStringLiteral("Kadıköy")),
         QStringLiteral("Kadıköy")},
        {"Vergi No Kolon No :", "VERGI_NO", Cell::number(1234567890.0),
         QStringLiteral("1234567890")},
        {"E-Mail Kolon No :", "EMAIL", Cell::text(QStringLiteral("bilgi@isik.com.tr")),
         QStringLiteral("bilgi@isik.com.tr")},
        {"Web Kolon No :", "WEB", Cell(), QString()},  // an empty cell leaves the field empty
    };
    // The fields sit in the sheet in reverse, so no field is filled from its own position.
    std::vector<Cell> row(fields.size());
    // Field i sits at index size-1-i; with 16 fields, UNVANI goes to index 15 (column 16) and WEB
    // to index 0 (column 1).
    for (size_t i = 0; i < fields.size(); ++i) row[fields.size() - 1 - i] = fields[i].cell;
    m_chosenFile = writeSheet(QStringLiteral("tum_alanlar.xls"), FileFormat::Xls, {row});

    auto window = makeWindow();
    for (size_t i = 0; i < fields.size(); ++i) {
        QLabel* caption = nullptr;
        // The spin box is reached through the label whose text equals the caption and that label's
        // buddy, so a renamed caption or a missing buddy fails here.
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(fields[i].caption)) caption = label;
        ASSERT_NE(caption, nullptr) << fields[i].caption;
        auto* number = qobject_cast<QSpinBox*>(caption->buddy());
        ASSERT_NE(number, nullptr) << fields[i].caption;
        // The column number is size-i, the 1-based form of the index used at 249; for example,
        // field 0 is given column 16.
        number->setValue(int(fields.size() - i));
    }
    window->startRow()->setValue(1);
    window->endRow()->setValue(1);
    window->importFromExcel();

    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    QStringList columns;
    for (const Field& field : fields) columns << QString::fromLatin1(field.column);
    const auto cards = committedCards(columns);
    ASSERT_EQ(cards.size(), 1u);
    for (const Field& field : fields) {
        const QVariant stored = cards[0][QString::fromLatin1(field.column)];
        // A null expected value stands for the empty WEB cell, which must leave the column null
        // rather than an empty string.
        if (field.stored.isNull())
            EXPECT_TRUE(stored.isNull()) << field.column;
        else
            EXPECT_EQ(stored.toString(), field.stored) << field.column;
    }
}

// Nothing matches imported rows against existing cards, so two passes over two rows give 4 cards;
// each pass uses a fresh window.
TEST_F(AccountImportTest, SameFileImportedTwiceDoublesTheCards) {
    m_chosenFile = writeSheet(QStringLiteral("iki.xlsx"), FileFormat::Xlsx,
                              {{Cell::text(QStringLiteral("Işık Ticaret"))},
                               {Cell::text(QStringLiteral("Öztürk Gıda"))}});
    for (int pass = 0; pass < 2; ++pass) {
        auto window = makeWindow();
        setRange(*window, 1, 1, 2);
        window->importFromExcel();
    }
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from CARI_KART")), 4);
}

// --- what is refused, and what does nothing ---

TEST_F(AccountImportTest, RefusalsComeBeforeTheFileIsAsked) {
    // Each case must be refused with a warning before the chooser is called, leaving the result 0
    // and no rows written; the start-row case shows its message with an empty caption.
    struct Case {
        const char* name;
        int title;
        int first;
        QString caption;
        QString text;
    };
    const Case cases[] = {
        {"start row 0", 1, 0, QString(),
         QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !")},
        {"no title column", -1, 1, QStringLiteral("Uyarı"),
         QStringLiteral(
             "Ünvanı Kolon No alanına ünvanların bulunduğu kolonun numarasını giriniz !")},
        {"title column 0", 0, 1, QStringLiteral("Uyarı"),
         QStringLiteral(
             "Ünvanı Kolon No alanına ünvanların bulunduğu kolonun numarasını giriniz !")},
    };
    m_chosenFile = writeSheet(QStringLiteral("cariler.xls"), FileFormat::Xls,
                              {{Cell::text(QStringLiteral("Işık Ticaret"))}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and the chooser count are reset per case, so each case's expectations see only
        // its own import.
        m_dialogs.clear();
        m_filesAsked = 0;
        auto window = makeWindow();
        setRange(*window, c.title, c.first, 5);
        window->importFromExcel();
        expectOneMessage(c.caption, c.text, core::Dialogs::Icon::Warning);
        EXPECT_EQ(m_filesAsked, 0);
        EXPECT_EQ(window->result(), 0);
        EXPECT_EQ(pendingOrCommitted(), 0);
    }
}

TEST_F(AccountImportTest, WithoutAGroupNothingIsImported) {
    // With every group deleted and the deletion committed, the window has no group to choose, and
    // the import stops before asking for a file.
    fb::Statement::run(m_data.IBTransaction1(), QStringLiteral("delete from CARI_GRUP"));
    m_data.IBTransaction1().commitRetaining();
    auto window = makeWindow();
    setRange(*window, 1, 1, 1);
    window->importFromExcel();
    expectOneMessage(QStringLiteral("Uyarı"), QStringLiteral("Bir cari grup seçiniz."),
                     core::Dialogs::Icon::Warning);
    EXPECT_EQ(m_filesAsked, 0);
}

// A range of 2..1 is not refused: the window reports completion and accepts, yet writes no card.
TEST_F(AccountImportTest, EndRowBelowStartRowCompletesWithoutCards) {
    m_chosenFile = writeSheet(QStringLiteral("cariler.xls"), FileFormat::Xls,
                              {{Cell::text(QStringLiteral("Işık Ticaret"))},
                               {Cell::text(QStringLiteral("Öztürk Gıda"))}});
    auto window = makeWindow();
    setRange(*window, 1, 2, 1);
    window->importFromExcel();
    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(pendingOrCommitted(), 0);
}

// This test does not inject a chooser, so the window's real open dialog appears. The single-shot
// timer fires once the dialog's modal loop runs; it records the filters and default suffix, then
// rejects the dialog.
TEST_F(AccountImportTest, CancelledOpenDialogImportsNothing) {
    writeSheet(QStringLiteral("cariler.xls"), FileFormat::Xls,
               {{Cell::text(QStringLiteral("Işık Ticaret"))}});
    Frm_Cari_Excel window(m_data);  // the real open dialog
    setRange(window, 1, 1, 1);
    QStringList filters;
    QString suffix;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        dialog->setDirectory(m_dir.path());
        static_cast<QDialog*>(dialog)->reject();  // public in QDialog
    });
    window.importFromExcel();
    EXPECT_EQ(filters, QStringList({QStringLiteral("Excel Belgeleri (*.xls *.xlsx *.ods)"),
                                    QStringLiteral("Tüm Dosyalar (*)")}));
    EXPECT_EQ(suffix, QStringLiteral("xls"));
    // Cancelling the file dialog shows no message and leaves the window open with result 0.
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(pendingOrCommitted(), 0);
}

// --- failures undo the whole import and keep the window ---

TEST_F(AccountImportTest, UnreadableFileShowsTheErrorAndWritesNothing) {
    // The damaged file is the first half of a valid xls file's bytes, which the window must fail
    // to read.
    const QString good = writeSheet(QStringLiteral("cariler.xls"), FileFormat::Xls,
                                    {{Cell::text(QStringLiteral("Işık Ticaret"))}});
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
    setRange(*window, 1, 1, 1);
    window->importFromExcel();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Hata"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    // The error text names the damaged file, and the wait cursor must be cleared even on this
    // path.
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("bozuk.xls")));
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(pendingOrCommitted(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The window is still usable: the right file imports.
    m_dialogs.clear();
    m_chosenFile = good;
    window->importFromExcel();
    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from CARI_KART")), 1);
}

// Each case fails on its last row after earlier rows were valid. No card at all may remain, and
// the message gives the 1-based row and column of the cell that was too long. For example, the
// 151-character title in row 3 is refused against the 150-character limit.
TEST_F(AccountImportTest, CellLongerThanItsColumnStopsTheImportNamingRowAndColumn) {
    const struct {
        Rows rows;
        int codeColumn;
        QString message;
    } cases[] = {
        // UNVANI holds 150 characters, CARI_KODU 30.
        {{{Cell::text(QStringLiteral("Işık Ticaret"))},
          {Cell::text(QStringLiteral("Öztürk Gıda"))},
          {Cell::text(QString(151, u'Ş'))}},
         -1,
         QStringLiteral("3. satırın 1. kolonundaki \"Ünvanı\" değeri 151 karakter; bu alana en "
                        "çok 150 karakter yazılabilir. Aktarım yapılmadı.")},
        {{{Cell::text(QStringLiteral("Işık Ticaret")), Cell::text(QStringLiteral("C-1"))},
          {Cell::text(QStringLiteral("Öztürk Gıda")), Cell::text(QString(31, u'9'))}},
         2,
         QStringLiteral("2. satırın 2. kolonundaki \"Cari Kodu\" değeri 31 karakter; bu alana "
                        "en çok 30 karakter yazılabilir. Aktarım yapılmadı.")},
    };
    for (const auto& c : cases) {
        m_dialogs.clear();
        // Each case overwrites the same file, and a fresh window reads it.
        m_chosenFile = writeSheet(QStringLiteral("uzun.xlsx"), FileFormat::Xlsx, c.rows);
        auto window = makeWindow();
        setRange(*window, 1, 1, 3);
        // The first case keeps the code column at -1, so only the title length is checked.
        window->columnNumber(QStringLiteral("CARI_KODU"))->setValue(c.codeColumn);
        window->importFromExcel();
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].text, c.message);
        EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
        EXPECT_EQ(window->result(), 0);
        EXPECT_EQ(pendingOrCommitted(), 0);
        EXPECT_EQ(committedCount(QStringLiteral("select count(*) from CARI_KART")), 0);
        // After the failure, the card row set must not be left in edit mode.
        EXPECT_FALSE(rs("Tbl_Cari_Kart").isEditing());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// --- long imports ---

class AccountLongImportTest : public AccountImportTest {
  protected:
    // This count is 50 rows beyond kProgressRows; with it, the test expects the progress window to
    // appear.
    static constexpr int kRows = Frm_Cari_Excel::kProgressRows + 50;

    void SetUp() override {
        AccountImportTest::SetUp();
        Rows rows;
        for (int i = 1; i <= kRows; ++i)
            rows.push_back({Cell::text(QStringLiteral("Cari %1").arg(i))});
        m_chosenFile = writeSheet(QStringLiteral("uzun.xlsx"), FileFormat::Xlsx, rows);
    }

    // Runs the import; stop presses "Vazgeç" on the progress window as soon as it shows.
    bool importAll(Frm_Cari_Excel& window, bool stop) {
        // The end row runs 100 past the sheet's last row; since exactly kRows cards are expected,
        // rows past the end add nothing.
        setRange(window, 1, 1, kRows + 100);  // beyond the last row of the sheet
        bool progressShown = false;
        // The timer fires from inside importFromExcel, once its event loop first turns. It records
        // whether the progress window is visible at that moment and, when asked to stop, cancels
        // it.
        QTimer::singleShot(0, [&] {
            auto* progress = window.findChild<QProgressDialog*>();
            progressShown = progress && progress->isVisible();
            if (progress && stop) progress->cancel();
        });
        window.importFromExcel();
        return progressShown;
    }
};

TEST_F(AccountLongImportTest, ShowsProgressAndCommitsEveryRow) {
    auto window = makeWindow();
    EXPECT_TRUE(importAll(*window, false));
    expectOneMessage(QStringLiteral("Bilgi"), kDone, core::Dialogs::Icon::Information);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from CARI_KART")), kRows);
}

// Cancelling the progress window must undo every row already inserted, show no message, and leave
// the window open.
TEST_F(AccountLongImportTest, VazgecOnTheProgressUndoesTheImport) {
    auto window = makeWindow();
    EXPECT_TRUE(importAll(*window, true));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(pendingOrCommitted(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// --- the window ---

TEST_F(AccountImportTest, OpensOnTheGroupTreeWithEveryFieldNotImported) {
    // A new window has no close button, 16 column fields all set to -1, and a row range of 1..1.
    Frm_Cari_Excel window(m_data);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Excel'den Veri Al"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.columnFields().size(), 16u);
    for (const auto& field : window.columnFields()) EXPECT_EQ(field.number->value(), -1);
    EXPECT_EQ(window.startRow()->value(), 1);
    EXPECT_EQ(window.endRow()->value(), 1);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    accounts::GroupTree* tree = window.groupTree();
    EXPECT_TRUE(tree->hasFocus());
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Aktarım yapılacak cari grubu seçiniz."));
    // Typing in the tree searches the group names, so "sat" moves to the suppliers group, and its
    // name stays unchanged.
    QTest::keyClicks(tree, "sat");  // typing searches the names
    EXPECT_EQ(tree->currentKey().toLongLong(), m_suppliers);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Satıcılar"));  // read-only

    // Escape closes the window with a rejected result.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace accountstest
