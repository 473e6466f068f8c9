/*
 * Drives the Frm_Barkod_Okut window and its BarcodeScanner against the fixture's embedded Firebird
 * database, typing into the focused field as a barcode reader would. The fixture creates two stock
 * groups and adds items and movements through the program's IBTransaction1 with commitRetaining.
 * It reads back through a separate attachment, so only committed rows count. The tests cover how
 * scanned text resolves to one item, none or an ambiguity, and the movements written in entry,
 * exit and count modes. They also cover how locate mode moves the cards page's row sets, and the
 * window's button, its Esc key and the registered opener.
 */
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "../accounts/card_fixture.h"
#include "core/decimal.h"
#include "fb/statement.h"
#include "stock/frm_barkod_okut.h"
#include "stock/stock_links.h"
#include "stock/stock_tools.h"
#include "support/fb_fixture.h"
#include "ui/property_list_editors.h"

// Lets gtest print QString values as quoted UTF-8 in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace stocktest {
namespace {

using core::Decimal;
using stock::BarcodeMode;
using stock::BarcodeScanner;
using stock::Frm_Barkod_Okut;

// The parse result is dereferenced unchecked, so only valid literals may be passed; the ones in
// this file use a dot as the decimal separator.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// A stored movement as another connection reads it.
struct Movement {
    qint64 item = 0;
    QString direction;                // GIRIS_CIKIS, empty when null
    // Empty when MIKTAR is null, as in the row a count with no difference writes.
    std::optional<Decimal> quantity;  // MIKTAR
    QString origin;
    QString type;
    QDate date;
};

class BarcodeTest : public accountstest::CardFixture {
  protected:
    // Every test starts with these two groups; items added without a group go to m_food.
    void SetUp() override {
        CardFixture::SetUp();
        m_food = addStockGroup(QStringLiteral("Gıda"));
        m_stationery = addStockGroup(QStringLiteral("Kırtasiye"));
    }

    qint64 addStockGroup(const QString& name) {
        // The id is drawn from the generator first so that it can be returned; commitRetaining
        // makes the row visible to other attachments while keeping the transaction open for the
        // program.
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

    // A group of 0 falls back to m_food.
    qint64 addItem(const QString& name, const QString& barcode, qint64 group = 0) {
        fb::Transaction& tr = m_data.IBTransaction1();
        const qint64 id =
            fb::Statement::scalar(
                tr, QStringLiteral("select gen_id(GEN_STOK_KART_ID, 1) from rdb$database"))
                .toLongLong();
        fb::Statement::run(tr,
                           QStringLiteral("insert into STOK_KART (ID, ADI, BARKOD, STOK_GRUP_ID) "
                                          "values (:ID, :ADI, :B, :G)"),
                           {{QStringLiteral("ID"), id},
                            {QStringLiteral("ADI"), name},
                            {QStringLiteral("B"), barcode},
                            {QStringLiteral("G"), group ? group : m_food}});
        tr.commitRetaining();
        return id;
    }

    // The movement is written on a fixed day with ISLEM_YERI 'SH' and committed at once, so it
    // already counts towards the on-hand quantity that the count mode computes.
    void addMovement(qint64 item, const QString& direction, const Decimal& quantity) {
        fb::Transaction& tr = m_data.IBTransaction1();
        fb::Statement::run(
            tr,
            QStringLiteral("insert into STOK_HAREKET (ID, STOK_KART_ID, TARIH, "
                           "ISLEM_YERI, GIRIS_CIKIS, MIKTAR) values "
                           "(gen_id(GEN_STOK_HAREKET_ID, 1), :S, :T, 'SH', :GC, :M)"),
            {{QStringLiteral("S"), item},
             {QStringLiteral("T"), QDate(2026, 1, 5)},
             {QStringLiteral("GC"), direction},
             {QStringLiteral("M"), QVariant::fromValue(quantity)}});
        tr.commitRetaining();
    }

    // Committed movements of the item written after `after` (an ID), in the order written.
    std::vector<Movement> committedMovements(qint64 item, qint64 after = 0) {
        // A separate attachment sees nothing still pending in the program's transaction; `after`
        // limits the result to rows with a larger ID, for example only those a count wrote.
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        fb::Statement s(tr, QStringLiteral("select STOK_KART_ID, GIRIS_CIKIS, MIKTAR, ISLEM_YERI, "
                                           "HAREKET_TIPI, TARIH from STOK_HAREKET "
                                           "where STOK_KART_ID = :S and ID > :A order by ID"));
        s.set(QStringLiteral("S"), item);
        s.set(QStringLiteral("A"), after);
        s.execute();
        std::vector<Movement> out;
        while (s.next()) {
            Movement m;
            m.item = s.value(0).toLongLong();
            m.direction = s.value(1).toString();
            if (!fb::isNull(s.value(2))) m.quantity = s.value(2).value<Decimal>();
            m.origin = s.value(3).toString();
            m.type = s.value(4).toString();
            m.date = s.value(5).toDate();
            out.push_back(m);
        }
        return out;
    }

    qint64 lastMovementId() {
        // coalesce gives 0 on an empty table, so before-and-after comparisons work from the very
        // first movement.
        return committedCount(QStringLiteral("select coalesce(max(ID), 0) from STOK_HAREKET"));
    }

    Decimal committedIn(qint64 item) {
        fb::Database other = fb::Database::attach(testsupport::embedded(m_path));
        fb::Transaction tr(other);
        const QVariant v = fb::Statement::scalar(
            tr, QStringLiteral("select GIREN_MIKTAR from STOK_KART where ID = :ID"),
            {{QStringLiteral("ID"), item}});
        // A null GIREN_MIKTAR reads as a default Decimal.
        return fb::isNull(v) ? Decimal() : v.value<Decimal>();
    }

    std::unique_ptr<Frm_Barkod_Okut> openWindow(BarcodeMode mode) {
        auto window = std::make_unique<Frm_Barkod_Okut>(m_data, mode);
        window->show();
        // Waiting for activation matters because scan and typeQuantity check which widget holds
        // the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // What a reader does: the code's characters, then Enter, into the focused field.
    static void scan(Frm_Barkod_Okut& window, const QString& code) {
        QWidget* field = QApplication::focusWidget();
        // Keys go to whatever has the focus, so this catches a window that left the focus
        // somewhere else.
        ASSERT_EQ(field, window.barcodeField());
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static void typeQuantity(Frm_Barkod_Okut& window, const QString& text) {
        ASSERT_EQ(QApplication::focusWidget(), window.quantityField());
        // Selecting first makes the typed text replace the previous quantity instead of adding to
        // it.
        window.quantityField()->selectAll();
        QTest::keyClicks(window.quantityField(), text);
    }

    qint64 m_food = 0;
    qint64 m_stationery = 0;
};

// --- which item a scanned text stands for ---

TEST_F(BarcodeTest, ExactBarcodeWinsOverContainingOnesAndAmbiguityIsNeverGuessed) {
    // Pen's barcode is contained in penBox's, and the two notebook barcodes differ only in case.
    const qint64 pen = addItem(QStringLiteral("Kalem"), QStringLiteral("ABC-123"));
    const qint64 penBox = addItem(QStringLiteral("Kalem Kutusu"), QStringLiteral("XABC-1234"));
    const qint64 red = addItem(QStringLiteral("Kırmızı Boya"), QStringLiteral("KIRMIZI1"));
    const qint64 istas = addItem(QStringLiteral("İstaş Çay"), QStringLiteral("İSTAŞ-7"));
    addItem(QStringLiteral("Defter A"), QStringLiteral("DUO-9"));
    addItem(QStringLiteral("Defter B"), QStringLiteral("duo-9"));
    using Kind = BarcodeScanner::Match::Kind;
    struct Case {
        const char* scanned;
        Kind kind;
        qint64 item;        // when One
        QStringList names;  // when Ambiguous
    };
    const std::vector<Case> cases = {
        {"ABC-123", Kind::One, pen, {}},  // equal, though another barcode contains it
        {"abc-123", Kind::One, pen, {}},  // equal ignoring case
        {"1234", Kind::One, penBox, {}},  // contained in one barcode only
        {"C-12", Kind::Ambiguous, 0, {QStringLiteral("Kalem"), QStringLiteral("Kalem Kutusu")}},
        {"kırmızı1", Kind::One, red, {}},  // ı is the small I
        {"kirmizi1", Kind::None, 0, {}},   // i is the small İ, not of I
        {"istaş-7", Kind::One, istas, {}},
        {"staş", Kind::One, istas, {}},
        {"ISTAŞ", Kind::None, 0, {}},
        {"Duo-9", Kind::Ambiguous, 0, {QStringLiteral("Defter A"), QStringLiteral("Defter B")}},
        {"%", Kind::None, 0, {}},  // wildcards are plain characters
        {"A_C", Kind::None, 0, {}},
        {"ZZZ", Kind::None, 0, {}},
    };
    BarcodeScanner scanner(m_data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scanned);
        const BarcodeScanner::Match match = scanner.find(QString::fromUtf8(c.scanned));
        EXPECT_EQ(match.kind, c.kind);
        // id and names are compared only for the kind they belong to.
        if (c.kind == Kind::One) EXPECT_EQ(match.id, c.item);
        if (c.kind == Kind::Ambiguous) EXPECT_EQ(match.names, c.names);
    }
    // Longer than any barcode can be: nothing, and no error from the database.
    EXPECT_EQ(scanner.find(QString(80, u'7')).kind, Kind::None);
}

TEST_F(BarcodeTest, AmbiguousScanRecordsNothingAndNamesTheItems) {
    const qint64 blue = addItem(QStringLiteral("Kalem Mavi"), QStringLiteral("8690001"));
    const qint64 red = addItem(QStringLiteral("Kalem Kırmızı"), QStringLiteral("8690002"));
    // kListedNames + 1 items get barcodes 77-0 onwards, all containing "7", one more than the
    // dialog lists; neither 869000x barcode contains a 7.
    for (int i = 0; i <= BarcodeScanner::kListedNames; ++i)
        addItem(QStringLiteral("Silgi %1").arg(i), QStringLiteral("77-%1").arg(i));

    auto window = openWindow(BarcodeMode::Entry);
    scan(*window, QStringLiteral("869000"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    const auto& shown = m_dialogs.shown()[0];
    EXPECT_EQ(shown.caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(shown.icon, core::Dialogs::Icon::Warning);
    EXPECT_EQ(shown.text,
              QStringLiteral("\"869000\" birden fazla stok kartının barkodunda geçiyor ve "
                             "hiçbirinin barkodu tam olarak bu değil:\n\n- Kalem Mavi\n- Kalem "
                             "Kırmızı\n\nHangi ürünün okutulduğu belli olmadığından işlem "
                             "yapılmadı. Barkodun tamamını okutunuz ya da yazınız."));
    EXPECT_TRUE(committedMovements(blue).empty());
    EXPECT_TRUE(committedMovements(red).empty());
    // The text stays, selected, so that the next scan replaces it.
    EXPECT_EQ(window->barcodeField()->text(), QStringLiteral("869000"));
    EXPECT_EQ(window->barcodeField()->selectedText(), QStringLiteral("869000"));

    // More candidates than are listed.
    m_dialogs.clear();
    scan(*window, QStringLiteral("7"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    // kListedNames names plus the "... ve diğerleri" line give kListedNames + 1 lines starting
    // with "- ".
    EXPECT_EQ(m_dialogs.shown()[0].text.count(QStringLiteral("\n- ")),
              BarcodeScanner::kListedNames + 1);
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("\n- ... ve diğerleri")));
    EXPECT_EQ(window->barcodeField()->text(), QStringLiteral("7"));

    // The whole barcode then records for its item.
    m_dialogs.clear();
    // The full barcode equals one item's exactly, so it records despite the earlier ambiguity.
    scan(*window, QStringLiteral("8690002"));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(committedMovements(red).size(), 1u);
    EXPECT_TRUE(committedMovements(blue).empty());
}

// --- entry and exit ---

TEST_F(BarcodeTest, EntryAndExitCommitOneMovementPerScan) {
    struct Case {
        BarcodeMode mode;
        const char* label;
        const char* quantity;
        const char* barcode;
        const char* scanned;
        const char* direction;
    };
    // The exit case scans in lower case and types "2,5" with a decimal comma.
    const Case cases[] = {
        {BarcodeMode::Entry, "BARKODLU GİRİŞ", "3", "ELMA-5", "ELMA-5", "G"},
        {BarcodeMode::Exit, "BARKODLU ÇIKIŞ", "2,5", "ARMUT-5", "armut-5", "C"},  // lower case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString barcode = QString::fromLatin1(c.barcode);
        const qint64 item = addItem(QStringLiteral("Meyve"), barcode);
        // This item's barcode contains the scanned one, so only the exact-match rule picks `item`.
        addItem(QStringLiteral("Meyve Kasası"), barcode + QStringLiteral("0"));
        const Decimal before = committedIn(item);
        auto window = openWindow(c.mode);
        EXPECT_EQ(window->modeLabel()->text(), QString::fromUtf8(c.label));
        EXPECT_TRUE(window->modeLabel()->isVisible());
        // A new window starts at quantity 1 with the focus in the barcode field.
        EXPECT_EQ(window->quantityField()->value().value<Decimal>(), dec("1"));
        EXPECT_TRUE(window->barcodeField()->hasFocus());

        window->quantityField()->setFocus();
        typeQuantity(*window, QString::fromLatin1(c.quantity));
        // Enter in the quantity field with no barcode writes nothing and hands the focus to the
        // barcode field.
        QTest::keyClick(window->quantityField(), Qt::Key_Return);  // nothing to scan yet
        EXPECT_TRUE(committedMovements(item).empty());
        EXPECT_TRUE(window->barcodeField()->hasFocus());

        // "2,5" reads as 2.5, the quantity each movement must carry.
        const Decimal quantity = *core::parseTurkishNumber(QString::fromLatin1(c.quantity));
        // Two scans give two separate movements, each with the same quantity.
        for (int n = 1; n <= 2; ++n) {
            scan(*window, QString::fromUtf8(c.scanned));
            const auto moves = committedMovements(item);
            ASSERT_EQ(moves.size(), size_t(n));
            const Movement& m = moves.back();
            EXPECT_EQ(m.direction, QString::fromLatin1(c.direction));
            ASSERT_TRUE(m.quantity);
            EXPECT_EQ(*m.quantity, quantity);
            EXPECT_EQ(m.origin, QStringLiteral("SH"));
            EXPECT_EQ(m.type, QStringLiteral("AÇIK HESAP"));
            // Scanned movements are dated today, unlike the fixed day addMovement uses.
            EXPECT_EQ(m.date, QDate::currentDate());
            EXPECT_TRUE(window->barcodeField()->text().isEmpty());
            EXPECT_TRUE(window->barcodeField()->hasFocus());
        }
        // The quantity stays from scan to scan; the item's total follows the movements.
        EXPECT_EQ(window->quantityField()->value().value<Decimal>(), quantity);
        // Only entry is checked against GIREN_MIKTAR; two scans of 3 must raise it by 6.
        if (c.mode == BarcodeMode::Entry)
            EXPECT_EQ(committedIn(item), before + quantity + quantity);
        EXPECT_TRUE(m_dialogs.shown().isEmpty());
        // Each scan commits, so nothing is left pending in the program's own transaction.
        EXPECT_FALSE(m_data.IBTransaction().hasChanges());
    }
}

TEST_F(BarcodeTest, UnknownOrEmptyScanChangesNothingAndSaysNothing) {
    addItem(QStringLiteral("Elma"), QStringLiteral("ELMA-5"));
    const qint64 last = lastMovementId();
    auto window = openWindow(BarcodeMode::Entry);
    scan(*window, QStringLiteral("ARMUT"));
    EXPECT_TRUE(window->barcodeField()->text().isEmpty());
    // Text of spaces alone counts as empty: the field is cleared and nothing is said.
    scan(*window, QStringLiteral("   "));
    EXPECT_TRUE(window->barcodeField()->text().isEmpty());
    // An unchanged highest ID means no movement was written for any item.
    EXPECT_EQ(lastMovementId(), last);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(BarcodeTest, MovementTheDatabaseRefusesIsToldAndKeepsTheScannedText) {
    // The item's stock-in total cannot go beyond its column: some scan of the largest
    // quantity is refused.
    const qint64 item = addItem(QStringLiteral("Kum"), QStringLiteral("KUM-1"));
    auto window = openWindow(BarcodeMode::Entry);
    // Set directly rather than typed.
    window->quantityField()->setValue(QVariant::fromValue(dec("99999999999999.9999")));
    int recorded = 0;
    // At most 12 scans, stopping at the first dialog; `recorded` counts the scans that went
    // through before the refusal.
    for (int i = 0; i < 12 && m_dialogs.shown().isEmpty(); ++i) {
        scan(*window, QStringLiteral("KUM-1"));
        if (m_dialogs.shown().isEmpty()) ++recorded;
    }
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Hata"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    // Every accepted scan was committed and the refused one was not.
    EXPECT_EQ(int(committedMovements(item).size()), recorded);
    // Nothing of the refused movement waits in the program's transaction either.
    EXPECT_EQ(fb::Statement::scalar(m_data.IBTransaction(),
                                    QStringLiteral("select count(*) from STOK_HAREKET"))
                  .toLongLong(),
              recorded);
    EXPECT_FALSE(m_data.IBTransaction().hasChanges());
    // The barcode stays, selected, so that the same scan can be repeated once the quantity is
    // corrected.
    EXPECT_EQ(window->barcodeField()->text(), QStringLiteral("KUM-1"));
    EXPECT_EQ(window->barcodeField()->selectedText(), QStringLiteral("KUM-1"));

    // A quantity that fits records with the next scan.
    m_dialogs.clear();
    // A quantity of 1 fits, so the same barcode now records.
    window->quantityField()->setValue(QVariant::fromValue(dec("1")));
    scan(*window, QStringLiteral("KUM-1"));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(int(committedMovements(item).size()), recorded + 1);
}

// --- count ---

TEST_F(BarcodeTest, CountRecordsTheDifferenceToTheQuantityOnHand) {
    struct Case {
        bool moved;  // +10 and -3 before the count
        const char* counted;
        const char* direction;
        std::optional<Decimal> quantity;
    };
    // On hand is 10 - 3 = 7 for moved items and 0 otherwise. Counting 5 writes an exit of 2, 9 an
    // entry of 2, 7,25 an entry of 0.25, 0 an exit of 7, and 4 on an unmoved item an entry of 4.
    const Case cases[] = {
        {true, "5", "C", dec("2")},    {true, "9", "G", dec("2")},
        {true, "7", "", std::nullopt},  // no difference: recorded without quantity and direction
        {false, "4", "G", dec("4")},   {true, "7,25", "G", dec("0.25")},
        {true, "0", "C", dec("7")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        // Each case gets its own item and barcode SAY-n, so movements from earlier cases never
        // change its on-hand quantity.
        const QString code = QStringLiteral("SAY-%1").arg(++n);
        const qint64 item = addItem(QStringLiteral("Sayılan %1").arg(n), code);
        if (c.moved) {
            addMovement(item, QStringLiteral("G"), dec("10"));
            addMovement(item, QStringLiteral("C"), dec("3"));
        }
        // The movements written after this ID are exactly the ones the count adds.
        const qint64 after = lastMovementId();
        auto window = openWindow(BarcodeMode::Count);
        EXPECT_EQ(window->modeLabel()->text(), QStringLiteral("SAYIM"));
        // The count is typed first, then the goods are scanned.
        EXPECT_TRUE(window->quantityField()->hasFocus());
        typeQuantity(*window, QString::fromLatin1(c.counted));
        // Enter only confirms the counted quantity; nothing is written until a barcode is scanned.
        QTest::keyClick(window->quantityField(), Qt::Key_Return);
        EXPECT_EQ(lastMovementId(), after);
        scan(*window, code);
        // Count mode returns the focus to the quantity field, ready for the next count.
        EXPECT_TRUE(window->quantityField()->hasFocus());
        EXPECT_TRUE(window->barcodeField()->text().isEmpty());

        const auto moves = committedMovements(item, after);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].direction, QString::fromLatin1(c.direction));
        EXPECT_EQ(moves[0].quantity, c.quantity);
        EXPECT_EQ(moves[0].origin, QStringLiteral("SH"));
        EXPECT_EQ(moves[0].type, QStringLiteral("AÇIK HESAP"));
    }
}

TEST_F(BarcodeTest, CountAfterCountStartsFromTheLastCount) {
    const qint64 item = addItem(QStringLiteral("Çay"), QStringLiteral("CAY-1"));
    addMovement(item, QStringLiteral("G"), dec("10"));
    addMovement(item, QStringLiteral("C"), dec("3"));
    const qint64 after = lastMovementId();
    auto window = openWindow(BarcodeMode::Count);
    for (const char* counted : {"5", "9", "7"}) {
        typeQuantity(*window, QString::fromLatin1(counted));
        QTest::keyClick(window->quantityField(), Qt::Key_Return);
        scan(*window, QStringLiteral("CAY-1"));
    }
    const auto moves = committedMovements(item, after);
    ASSERT_EQ(moves.size(), 3u);
    // Starting from 7: counting 5 writes an exit of 2 (now 5), 9 writes an entry of 4 (now 9), and
    // 7 writes an exit of 2. Each difference is taken against the stock the previous count left.
    const std::pair<const char*, const char*> expected[] = {{"C", "2"}, {"G", "4"}, {"C", "2"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(moves[size_t(i)].direction, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(moves[size_t(i)].quantity, dec(expected[i].second));
    }
}

// --- locate ---

TEST_F(BarcodeTest, LocateMovesTheCardsPageToTheItemAndRecordsNothing) {
    addItem(QStringLiteral("Ekmek"), QStringLiteral("EK-1"), m_food);
    const qint64 pencil =
        addItem(QStringLiteral("Kurşun Kalem"), QStringLiteral("KK-1"), m_stationery);
    addItem(QStringLiteral("Silgi"), QStringLiteral("SL-1"), m_stationery);
    // The cards page's row sets; the list has groups as its master until setMaster detaches it
    // below.
    data::RowSet& groups = rs("Tbl_Stok_Grup_Liste");
    data::RowSet& list = rs("Tbl_Stok_Liste");
    groups.open();
    list.open();
    // Starting on the food group means locate must change the group before the list can show the
    // pencil.
    ASSERT_TRUE(groups.locate(QStringLiteral("PR_ID"), m_food));
    const qint64 last = lastMovementId();

    auto window = openWindow(BarcodeMode::Locate);
    // Locate writes no movement, so the quantity field and the mode label are hidden.
    EXPECT_FALSE(window->quantityField()->isVisible());
    EXPECT_FALSE(window->modeLabel()->isVisible());
    scan(*window, QStringLiteral("kk-1"));
    EXPECT_EQ(groups.value(QStringLiteral("PR_ID")).toLongLong(), m_stationery);
    EXPECT_EQ(list.value(QStringLiteral("ID")).toLongLong(), pencil);
    EXPECT_TRUE(window->barcodeField()->text().isEmpty());
    EXPECT_EQ(lastMovementId(), last);
    window->close();

    // The page's view without the tree: one list of every item, which alone moves.
    list.setMaster(nullptr, QString());
    // With every item in one list, locateOnCardsPage moves only the list and the groups stay on
    // food.
    list.setSql(QStringLiteral("select * from stok_kart order by id"));
    list.open();
    ASSERT_TRUE(groups.locate(QStringLiteral("PR_ID"), m_food));
    Frm_Barkod_Okut::locateOnCardsPage(m_data, pencil, m_stationery);
    EXPECT_EQ(groups.value(QStringLiteral("PR_ID")).toLongLong(), m_food);
    EXPECT_EQ(list.value(QStringLiteral("ID")).toLongLong(), pencil);
}

// --- the window ---

TEST_F(BarcodeTest, PictureButtonProcessesAndEscCloses) {
    const qint64 item = addItem(QStringLiteral("Elma"), QStringLiteral("ELMA-5"));
    auto window = openWindow(BarcodeMode::Entry);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Barkod Okut"));
    // A button without focus leaves the focus in the barcode field when it is clicked.
    EXPECT_EQ(window->scanButton()->focusPolicy(), Qt::NoFocus);
    window->barcodeField()->setText(QStringLiteral("ELMA-5"));
    // The click processes the field's text just as Enter does.
    QTest::mouseClick(window->scanButton(), Qt::LeftButton);
    EXPECT_EQ(committedMovements(item).size(), 1u);
    EXPECT_TRUE(window->barcodeField()->text().isEmpty());

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(BarcodeTest, RegisteredOpenerShowsTheWindowModallyInItsMode) {
    // Registration fills stock::links() with openers, and both the barcode and the import opener
    // must be set.
    stock::registerStockToolWindows();
    ASSERT_TRUE(stock::links().barcode);
    ASSERT_TRUE(stock::links().import);
    QString label;
    bool modal = false;
    // A zero-delay timer fires inside the modal dialog's own event loop, where the window is the
    // active modal widget; reading its state and rejecting it lets the opener's call return.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Frm_Barkod_Okut*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        modal = window->isModal();
        label = window->modeLabel()->text();
        window->reject();
    });
    stock::links().barcode(m_data, BarcodeMode::Exit, nullptr);
    EXPECT_TRUE(modal);
    EXPECT_EQ(label, QStringLiteral("BARKODLU ÇIKIŞ"));
    // Clears the registered links so later tests start without them.
    stock::links() = {};
}

}  // namespace
}  // namespace stocktest
