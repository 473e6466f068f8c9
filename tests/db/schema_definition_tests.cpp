// What every column of a new company is declared as: texts compared without case, the fixed
// scales of money and quantities, and the settings row a new company starts with.

#include "db/schema_fixture.h"

namespace schematest {
namespace {

// Adds nothing to the fixture; each test gets its own freshly created company database through
// SchemaTest.
class SchemaDefinitionTest : public SchemaTest {};

// The user tables the column checks look at, as a ready SQL IN list spliced into columnsWhere's
// query; a table left out here goes unchecked.
const char* const kUserTables =
    "('CARI_GRUP', 'CARI_KART', 'CARI_HAREKET', 'STOK_GRUP', 'STOK_KART', 'STOK_HAREKET', "
    "'ALIS', 'SATIS', 'SEVKIYAT', 'TANIMLAR')";

// "TABLE.COLUMN" of the stored columns that match the condition on RF (RDB$RELATION_FIELDS)
// and F (RDB$FIELDS).
QStringList columnsWhere(Transaction& tr, const QString& condition) {
    // The collation is looked up by the column's own collation id, else its domain's, together
    // with the character set. The LEFT JOIN keeps columns with no matching collation, so they fail
    // the UNICODE_CI test instead of vanishing.
    fb::Statement q(tr,
                    QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || "
                                   "TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                   "LEFT JOIN RDB$COLLATIONS C ON C.RDB$COLLATION_ID = "
                                   "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) AND "
                                   "C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                                   "WHERE RF.RDB$RELATION_NAME IN %1 AND (%2) ORDER BY 1")
                        .arg(QLatin1String(kUserTables), condition));
    q.execute();
    QStringList found;
    while (q.next()) found << q.value(0).toString();
    // Sorted by the ORDER BY, so an expected list compares in a fixed order; an empty list means
    // no column matched.
    return found;
}

// Case-insensitive, and on no collation tailored by a locale: a server dies reopening those.
TEST_F(SchemaDefinitionTest, EveryStoredTextColumnComparesWithoutCaseOnAnUntailoredCollation) {
    // Lists every non-computed column with the type codes named (blobs only of sub-type 1) whose
    // collation is not UNICODE_CI.
    EXPECT_EQ(columnsWhere(tr(),
                           "F.RDB$COMPUTED_BLR IS NULL AND (F.RDB$FIELD_TYPE IN (14, 37) "
                           "OR (F.RDB$FIELD_TYPE = 261 AND F.RDB$FIELD_SUB_TYPE = 1)) "
                           "AND C.RDB$COLLATION_NAME IS DISTINCT FROM 'UNICODE_CI'"),
              QStringList());
    // Counts collations with no system flag, that is, ones the database declares itself; zero
    // means every column uses a built-in collation.
    EXPECT_EQ(scalarInt(tr(), QStringLiteral("SELECT COUNT(*) FROM RDB$COLLATIONS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")),
              0);
}

// Lists named money or quantity columns whose scale or precision differs; -6 and -4 give the six
// and four decimals that values such as 12.500000 and 5.0000 show.
TEST_F(SchemaDefinitionTest, MoneyHasSixDecimalsAndQuantitiesFour) {
    EXPECT_EQ(columnsWhere(tr(),
                           "TRIM(RF.RDB$FIELD_NAME) IN ('TUTAR', 'BORC_TUTAR', "
                           "'ALACAK_TUTAR', 'BIRIM_FIYAT', 'TOPLAM_BORC', 'TOPLAM_ALACAK', "
                           "'TOPLAM_BAKIYE', 'ALIS_FIYATI', 'SATIS_FIYATI') "
                           "AND (F.RDB$FIELD_SCALE <> -6 OR F.RDB$FIELD_PRECISION <> 18)"),
              QStringList());
    EXPECT_EQ(columnsWhere(tr(),
                           "TRIM(RF.RDB$FIELD_NAME) IN ('MIKTAR', 'DOLU', 'BOS', "
                           "'GIREN_MIKTAR', 'CIKAN_MIKTAR', 'KALAN_MIKTAR', "
                           "'GIRIS_MIKTARI', 'CIKIS_MIKTARI', 'TESLIM_MIKTARI', "
                           "'BEKLEYEN_MIKTAR') "
                           "AND (F.RDB$FIELD_SCALE <> -4 OR F.RDB$FIELD_PRECISION <> 18)"),
              QStringList());
}

// Since '||' with a NULL gives NULL, which shown turns into "(null)", the result "2/2/." needs
// both decimal settings at 2 and all three captions empty strings rather than NULL.
TEST_F(SchemaDefinitionTest, NewCompanyStartsWithTwoDecimalsAndNoCaptions) {
    EXPECT_EQ(scalarInt(tr(), "SELECT COUNT(*) FROM TANIMLAR"), 1);
    EXPECT_EQ(shown(fb::Statement::scalar(
                  tr(),
                  "SELECT PARA_ONDALIK || '/' || MIKTAR_ONDALIK || '/' || "
                  "CARI_KART_OZEL_ALAN_1 || SATIS_OZEL_ALAN_2 || SEVK_OZEL_ALAN_3 || '.' "
                  "FROM TANIMLAR")),
              "2/2/.");
}

}  // namespace
}  // namespace schematest
