// Account movements and cards: derived amounts (R1), card totals over the journal, due days
// (R7), the notes flag (R10) and the Turkish title search.

#include <QSet>
#include <optional>

#include "db/schema_fixture.h"

namespace schematest {
namespace {

class SchemaAccountTest : public SchemaTest {};

struct DirectionCase {
    const char* direction;
    const char* amount;
    const char* debitCredit;  // BORC_TUTAR/ALACAK_TUTAR
};

// Each case gets a fresh account, so accountTotals sums only that one movement. The expected text
// is checked twice: against the movement's own BORC_TUTAR and ALACAK_TUTAR, and against the card's
// in/out totals. The card therefore has to agree with the row. For example, "A" with 40.5 puts 0
// on the BORC side and 40.5 on the ALACAK side.
TEST_F(SchemaAccountTest, DirectionDecidesWhichSideTheAmountGoesTo) {
    const DirectionCase cases[] = {
        {"B", "100", "100.000000/0.000000"},
        {"A", "40.5", "0.000000/40.500000"},
        {"-", "70", "0.000000/0.000000"},
        {"B", nullptr, "0.000000/0.000000"},  // an empty amount counts as 0 (R1)
        {nullptr, "5", "0.000000/0.000000"},  // no direction: neither side
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.direction ? c.direction : "(null)") + " " +
                     (c.amount ? c.amount : "(null)"));
        const qint64 account = addAccount(tr());
        const qint64 id = addAccountMovement(tr(), account, c.direction, c.amount);
        EXPECT_EQ(rowText(tr(), "CARI_HAREKET", id, "BORC_TUTAR, ALACAK_TUTAR"), c.debitCredit);
        const Totals t = accountTotals(tr(), account);
        EXPECT_EQ(t.in.toString() + u'/' + t.out.toString(), c.debitCredit);
    }
    tr().commit();
    // After the commit, committedDifferences must be empty: the check finds nothing to report on
    // the rows and totals this test left behind.
    EXPECT_EQ(committedDifferences(), QStringList());
}

// The insert hands over values for every column the database derives or links. The expected row
// keeps only the direction, the amount and the date. For example, 2023-12-31 gives YIL 2023 and AY
// 12, EDIT_RECORD is 0 and every link is null, whatever 999, 1, 7, 5 or 9 was written.
TEST_F(SchemaAccountTest, WrittenDerivedValuesAndLinksAreReplaced) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 id = addAccountMovement(tr(), account, "A", "40.5",
                                         {{"TARIH", date(2023, 12, 31)},
                                          {"BORC_TUTAR", dec("999")},
                                          {"ALACAK_TUTAR", dec("999")},
                                          {"YIL", 1},
                                          {"AY", 1},
                                          {"EDIT_RECORD", 7},
                                          {"STOK_HAREKET_ID", 5},
                                          {"STOK_KART_ID", item},
                                          {"STOK_GIRIS_CIKIS", "G"},
                                          {"ALIS_ID", 9}});
    // The column order here matches the slash-separated order of the expected texts below.
    const QString columns = QStringLiteral(
        "BORC_TUTAR, ALACAK_TUTAR, YIL, AY, EDIT_RECORD, STOK_HAREKET_ID, STOK_KART_ID, "
        "STOK_GIRIS_CIKIS, ALIS_ID");
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", id, columns),
              "0.000000/40.500000/2023/12/0/(null)/(null)/(null)/(null)");

    // An update cannot make the program's row a produced one either.
    updateRow(tr(), "CARI_HAREKET", id,
              {{"TARIH", date(2024, 2, 29)},
               {"BORC_ALACAK", "B"},
               {"BORC_TUTAR", dec("1")},
               {"YIL", 1999},
               {"EDIT_RECORD", 1},
               {"STOK_HAREKET_ID", 5}});
    // TUTAR is left at 40.5 and moves to the BORC side because the direction became B. YIL and AY
    // follow the new date 2024-02-29, not the written 1999, and the written BORC_TUTAR of 1 is
    // ignored.
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", id, columns),
              "40.500000/0.000000/2024/2/0/(null)/(null)/(null)/(null)");
    // Clearing TARIH clears the year and month derived from it.
    updateRow(tr(), "CARI_HAREKET", id, {{"TARIH", fb::null()}});
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", id, "YIL, AY"), "(null)/(null)");
}

TEST_F(SchemaAccountTest, CardTotalsFollowEveryChangeOfAMovement) {
    const qint64 first = addAccount(tr(), "BİRİNCİ");
    const qint64 second = addAccount(tr(), "İKİNCİ");
    const qint64 debit = addAccountMovement(tr(), first, "B", "100");
    const qint64 credit = addAccountMovement(tr(), first, "A", "40.5");
    addAccountMovement(tr(), first, "-", "70");
    // The "-" movement of 70 counts on neither side, so the card holds 100 against 40.5 and its
    // state is B.
    EXPECT_EQ(accountTotals(tr(), first), totals("100", "40.5", "B"));

    updateRow(tr(), "CARI_HAREKET", debit, {{"BORC_ALACAK", "A"}});
    // Flipping the 100 debit to A moves it to the credit side: 0 against 40.5 + 100 = 140.5, state
    // A.
    EXPECT_EQ(accountTotals(tr(), first), totals("0", "140.5", "A"));
    updateRow(tr(), "CARI_HAREKET", debit, {{"BORC_ALACAK", "B"}, {"TUTAR", dec("40.5")}});
    // Back to B with an amount of 40.5 leaves both sides at 40.5, and equal sides give state K.
    EXPECT_EQ(accountTotals(tr(), first), totals("40.5", "40.5", "K"));

    updateRow(tr(), "CARI_HAREKET", credit, {{"CARI_KART_ID", second}});
    // Moving the credit to the second card takes its 40.5 off the first card and onto the second.
    EXPECT_EQ(accountTotals(tr(), first), totals("40.5", "0", "B"));
    EXPECT_EQ(accountTotals(tr(), second), totals("0", "40.5", "A"));
    updateRow(tr(), "CARI_HAREKET", credit, {{"CARI_KART_ID", fb::null()}});
    // A movement with no card belongs to no total, so the second card falls back to zero.
    EXPECT_EQ(accountTotals(tr(), second), totals("0", "0", "K"));

    deleteRow(tr(), "CARI_HAREKET", debit);
    // Only the "-" movement is left on the first card, and it counts on neither side.
    EXPECT_EQ(accountTotals(tr(), first), totals("0", "0", "K"));
    tr().commit();
    EXPECT_EQ(committedDifferences(), QStringList());
}

TEST_F(SchemaAccountTest, RolledBackDeleteGivesTheTotalsBack) {
    const qint64 account = addAccount(tr());
    const qint64 id = addAccountMovement(tr(), account, "B", "250");
    // The 250 debit is committed first, so the rollback returns to a state that still holds it.
    tr().commit();
    deleteRow(tr(), "CARI_HAREKET", id);
    EXPECT_EQ(accountTotals(tr(), account), totals("0", "0", "K"));
    tr().rollback();
    EXPECT_EQ(accountTotals(tr(), account), totals("250", "0", "B"));
}

TEST_F(SchemaAccountTest, ComputedColumnsCannotBeWritten) {
    const qint64 account = addAccount(tr());
    const qint64 item = addItem(tr());
    const qint64 movement = addAccountMovement(tr(), account, "B", "1");
    // The rows are committed before the refused writes, so the final totals check reads what was
    // stored before any of them.
    tr().commit();
    const struct {
        const char* table;
        qint64 id;
        const char* column;
        Value value;
    } cases[] = {
        {"CARI_KART", account, "TOPLAM_BORC", dec("0")},
        {"CARI_KART", account, "TOPLAM_ALACAK", dec("0")},
        {"CARI_KART", account, "TOPLAM_BAKIYE", dec("0")},
        {"CARI_KART", account, "BAKIYE_DURUM", "K"},
        {"CARI_KART", account, "NOT_GOSTER", 1},
        {"STOK_KART", item, "GIREN_MIKTAR", dec("0")},
        {"STOK_KART", item, "KALAN_MIKTAR", dec("0")},
        {"STOK_KART", item, "BAKIYE_DURUM", "K"},
        {"CARI_HAREKET", movement, "VADE", 3},
        {"CARI_HAREKET", movement, "VADE_GECEN", 3},
    };
    // A non-empty error from errorOf means the write was refused. Each case tries one derived
    // column on one of the three tables.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        EXPECT_NE(errorOf([&] {
                      updateRow(tr(), c.table, c.id, {{c.column, c.value}});
                  }),
                  QString());
    }
    // None of the refused writes changed the card, so it still shows the single debit of 1.
    EXPECT_EQ(accountTotals(tr(), account), totals("1", "0", "B"));
}

TEST_F(SchemaAccountTest, DueDaysCountFromTheDateAndFromToday) {
    // Offsets from today in days; the dates are made by the engine so that its today is used.
    const struct {
        // The offsets are days from the engine's today. nullopt writes NULL for that date.
        std::optional<int> date;
        std::optional<int> due;
        const char* vadeAndPast;  // VADE/VADE_GECEN
    } cases[] = {
        {-10, -5, "5/5"},
        {0, 7, "7/0"},
        {-3, 0, "3/0"},  // due today is not past due
        {-40, -60, "-20/60"},
        {0, std::nullopt, "(null)/(null)"},
        {std::nullopt, -2, "(null)/2"},
    };
    const qint64 account = addAccount(tr());
    // VADE is the due date minus the movement date. VADE_GECEN counts from the due date to today,
    // and is 0 when the due date is not yet past. For example, -40 and -60 give -60 - (-40) = -20
    // and 0 - (-60) = 60. A missing movement date nulls only VADE; a missing due date nulls both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vadeAndPast);
        // The id is taken from the generator here because the insert is written directly, so that
        // the dates can be computed in SQL.
        const qint64 id = fb::nextValue(tr(), "GEN_CARI_HAREKET_ID");
        // The casts give the bare parameters an integer type for the CURRENT_DATE arithmetic.
        fb::Statement::run(
            tr(),
            "INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, VADE_TARIHI, "
            "BORC_ALACAK, TUTAR, ISLEM_YERI) VALUES (:ID, :CARI, "
            "CURRENT_DATE + CAST(:T AS INTEGER), CURRENT_DATE + CAST(:V AS INTEGER), "
            "'B', 1, 'CH')",
            {{"ID", id},
             {"CARI", account},
             {"T", c.date ? Value(*c.date) : fb::null()},
             {"V", c.due ? Value(*c.due) : fb::null()}});
        EXPECT_EQ(rowText(tr(), "CARI_HAREKET", id, "VADE, VADE_GECEN"), c.vadeAndPast);
    }
    // Across a month end and a leap day.
    const qint64 id = addAccountMovement(
        tr(), account, "B", "1", {{"TARIH", date(2024, 2, 1)}, {"VADE_TARIHI", date(2024, 3, 1)}});
    // 2024 is a leap year, so February 1 to March 1 spans 29 days.
    EXPECT_EQ(rowText(tr(), "CARI_HAREKET", id, "VADE"), "29");
}

// NULL, empty text and text made only of spaces, CR, LF and tabs give 0. Any other character gives
// 1, even after leading blank lines. The same rule is checked on both card tables.
TEST_F(SchemaAccountTest, NotesFlagNeedsMoreThanBlanks) {
    const struct {
        const char* notes;
        int flag;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {" \r\n\t ", 0}, {"Ödeme günü cuma", 1}, {"\n\n x", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes ? c.notes : "(null)");
        const qint64 account = addAccount(tr());
        const qint64 item = addItem(tr());
        updateRow(tr(), "CARI_KART", account, {{"NOTLAR", text(c.notes)}});
        updateRow(tr(), "STOK_KART", item, {{"NOTLAR", text(c.notes)}});
        EXPECT_EQ(field(tr(), "CARI_KART", account, "NOT_GOSTER").toInt(), c.flag);
        EXPECT_EQ(field(tr(), "STOK_KART", item, "NOT_GOSTER").toInt(), c.flag);
    }
}

// The typed text folded as the lists and search windows fold it.
QString searchFold(QString typed) {
    // U+0130 becomes 'i' and 'I' becomes U+0131 before lowercasing, so the Turkish pairs stay
    // apart. For example, "İS" folds to "is" while "IS" folds to "ıs".
    return typed.replace(QChar(0x130), u'i').replace(u'I', QChar(0x131)).toLower();
}

// The SQL folds the column the same way searchFold folds the typed text, so STARTING WITH compares
// like with like. The flag picks STOK_KART.ADI or CARI_KART.UNVANI. A set is returned, so row
// order does not matter.
QSet<QString> titlesStartingWith(Transaction& tr, const QString& typed, bool items) {
    const QString sql =
        items ? QStringLiteral(
                    "SELECT ADI FROM STOK_KART WHERE LOWER(REPLACE(REPLACE(ADI COLLATE "
                    "UTF8, 'İ', 'i'), 'I', 'ı')) STARTING WITH :TEXT")
              : QStringLiteral(
                    "SELECT UNVANI FROM CARI_KART WHERE LOWER(REPLACE(REPLACE(UNVANI "
                    "COLLATE UTF8, 'İ', 'i'), 'I', 'ı')) STARTING WITH :TEXT");
    fb::Statement s(tr, sql);
    s.set(QStringLiteral("TEXT"), searchFold(typed));
    s.execute();
    QSet<QString> found;
    while (s.next()) found << s.value(0).toString();
    return found;
}

TEST_F(SchemaAccountTest, TurkishPrefixSearchKeepsDottedAndDotlessIApart) {
    for (const char* title : {"ISPARTA GÜL", "ıspanakçı", "İstanbul Şube", "istasyon", "Irmak"})
        addAccount(tr(), QString::fromUtf8(title));
    for (const char* name : {"IRGAT ÇİVİSİ", "ılgın", "İĞNE"})
        addItem(tr(), QString::fromUtf8(name));
    const struct {
        const char* typed;
        bool items;
        QSet<QString> found;
    } cases[] = {
        {"is", false, {"İstanbul Şube", "istasyon"}},
        {"İS", false, {"İstanbul Şube", "istasyon"}},
        {"ıs", false, {"ISPARTA GÜL", "ıspanakçı"}},
        {"IS", false, {"ISPARTA GÜL", "ıspanakçı"}},
        {"İstanbul ş", false, {"İstanbul Şube"}},
        {"ispa", false, {}},
        {"ı", false, {"ISPARTA GÜL", "ıspanakçı", "Irmak"}},
        {"Irgat ç", true, {"IRGAT ÇİVİSİ"}},
        {"ILG", true, {"ılgın"}},
        {"iğ", true, {"İĞNE"}},
        {"ig", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(titlesStartingWith(tr(), QString::fromUtf8(c.typed), c.items), c.found);
    }
    // Plain comparison on the Turkish case-insensitive collation.
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM CARI_KART WHERE UNVANI = 'İSTANBUL ŞUBE'"), 1);
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM CARI_KART WHERE UNVANI = 'ISTANBUL ŞUBE'"), 0);
}

}  // namespace
}  // namespace schematest
