/*
 * Builds the company database and the statement column set that the grid tests use. GridDatabase
 * creates a database file from company.sql in its own temporary folder and keeps one transaction,
 * through which every insert and every row set runs. addAccount returns the key that addMovement
 * takes. movements and accounts open row sets on that same transaction. statementColumns describes
 * the columns, bands, value texts, footers and running balance that the tests lay out.
 */
#include "grid_fixture.h"

#include "core/decimal.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"

namespace gridtest {

using ui::GridBand;
using ui::GridColumn;
using ui::GridSummary;

GridDatabase::GridDatabase() {
    const QString path = m_dir.file(QStringLiteral("firma.fdb"));
    testsupport::createFromScript(path, QStringLiteral("company.sql"));
    m_db = fb::Database::attach(testsupport::embedded(path));
    // Every statement and every row set of this object shares this single transaction.
    m_tr = std::make_unique<fb::Transaction>(m_db);
}

GridDatabase::~GridDatabase() {
    // The transaction is released first, before the database and the temporary folder holding its
    // file are destroyed.
    m_tr.reset();
}

qint64 GridDatabase::addAccount(const QString& title, const QString& code) {
    // The key is taken from GEN_CARI_KART_ID and returned so that movements can point to the
    // account. CARI_GRUP_ID is always written as -1.
    const qint64 id = fb::nextValue(*m_tr, QStringLiteral("GEN_CARI_KART_ID"));
    fb::Statement::run(*m_tr,
                       QStringLiteral("INSERT INTO CARI_KART (ID, UNVANI, CARI_KODU, CARI_GRUP_ID) "
                                      "VALUES (:ID, :UNVANI, :KOD, -1)"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("UNVANI"), title},
                        {QStringLiteral("KOD"), code}});
    return id;
}

qint64 GridDatabase::addMovement(qint64 account, const Movement& m) {
    // The amount must be Latin-1 text that core::Decimal::parse accepts, since its result is
    // dereferenced. An empty documentType is written as fb::Value() rather than as an empty
    // string.
    const qint64 id = fb::nextValue(*m_tr, QStringLiteral("GEN_CARI_HAREKET_ID"));
    fb::Statement::run(
        *m_tr,
        QStringLiteral(
            "INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, ACIKLAMA, BORC_ALACAK, TUTAR, "
            "ISLEM_YERI, EVRAK_TIPI) VALUES (:ID, :CARI, :TARIH, :ACIKLAMA, :BA, :TUTAR, :YER, "
            ":TIP)"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("CARI"), account},
         {QStringLiteral("TARIH"), m.date},
         {QStringLiteral("ACIKLAMA"), m.description},
         {QStringLiteral("BA"), m.direction},
         {QStringLiteral("TUTAR"),
          QVariant::fromValue(*core::Decimal::parse(QString::fromLatin1(m.amount)))},
         {QStringLiteral("YER"), m.origin},
         {QStringLiteral("TIP"),
          m.documentType.isEmpty() ? fb::Value() : fb::Value(m.documentType)}});
    return id;
}

std::unique_ptr<data::RowSet> GridDatabase::movements(qint64 account) {
    const QString from = QStringLiteral(
        "cari_hareket.*, cari_kart.unvani from cari_hareket left outer join cari_kart on "
        "cari_hareket.cari_kart_id = cari_kart.id");
    data::RowSetDef def;
    def.name = QStringLiteral("Tbl_Cari_Hareket");
    // With account 7 the query gains " where cari_hareket.cari_kart_id = 7", and account 0 leaves
    // every movement in. Ordering by date and then id keeps entry order among movements of the
    // same day.
    def.sql = QStringLiteral("select ") + from +
              (account ? QStringLiteral(" where cari_hareket.cari_kart_id = %1").arg(account)
                       : QString()) +
              QStringLiteral(" order by cari_hareket.tarih, cari_hareket.id");
    def.table = QStringLiteral("CARI_HAREKET");
    def.key = QStringLiteral("ID");
    def.generator = QStringLiteral("GEN_CARI_HAREKET_ID");
    // Only these columns are listed as written. ID comes from the generator, and the title and the
    // debit and credit amounts are not among them.
    def.written = {QStringLiteral("CARI_KART_ID"), QStringLiteral("TARIH"),
                   QStringLiteral("ACIKLAMA"),     QStringLiteral("BORC_ALACAK"),
                   QStringLiteral("TUTAR"),        QStringLiteral("ISLEM_YERI")};
    // refreshSql reads one movement back by its key with the same join, so a refreshed row still
    // carries its UNVANI.
    def.refreshSql =
        QStringLiteral("select ") + from + QStringLiteral(" where cari_hareket.id = :ID");
    auto rows = std::make_unique<data::RowSet>(*m_tr, def);
    rows->open();
    return rows;
}

std::unique_ptr<data::RowSet> GridDatabase::accounts() {
    data::RowSetDef def;
    def.name = QStringLiteral("Tbl_Cari_Liste");
    // Only a name and a query are set, unlike movements, which also names the table, key and
    // generator.
    def.sql = QStringLiteral("select * from cari_kart order by id");
    auto rows = std::make_unique<data::RowSet>(*m_tr, def);
    rows->open();
    return rows;
}

// ID is hidden and not customizable, but it gives the starting ascending order. ISLEM_YERI shows
// only an icon, with codes such as SATIS mapped to texts. BAKIYE accumulates BORC_TUTAR with
// weight 1 and ALACAK_TUTAR with weight -1, so a 1234.5 debit adds 1234.5 and a 30 credit takes
// off 30. The date footer counts lines, and the two amount footers sum them.
ui::GridColumns statementColumns() {
    return {
        GridColumn::forField("TARIH", "Tarih")
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(GridSummary::Count, ",0"),
        GridColumn::forField("ID", "")
            .inBand(GridBand::Left)
            .hidden()
            .notCustomizable()
            .sortedAtFirst(ui::GridSort::Ascending),
        GridColumn::forField("ISLEM_YERI", " ")
            .describedAs("İşlem Yeri")
            .inBand(GridBand::Left)
            .showingIconOnly()
            .withValueText("SATIS", "Satış")
            .withValueText("ALIS", "Alış")
            .withValueText("CH", "Cari Hareket")
            .withValueText("SH", "Stok Hareket")
            .withValueListFilter(),
        GridColumn::forField("UNVANI", "Cari Ünvanı").withValueListFilter(),
        GridColumn::forField("ACIKLAMA", "Açıklama"),
        GridColumn::forField("EVRAK_TIPI", "İşlem Şekli").emptyAs("..."),
        GridColumn::forField("EVRAK_NO", "Evrak No").notFilterable(),
        GridColumn::forField("ALACAK_TUTAR", "Alacak Tutar")
            .asMoney()
            .emptyAs("0")
            .hidden()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("BORC_TUTAR", "Borç Tutar")
            .asMoney()
            .emptyAs("0")
            .hidden()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("TUTAR", "İşlem Tutarı")
            .inBand(GridBand::Right)
            .asMoney()
            .notFilterable(),
        GridColumn::forField("BORC_ALACAK", " ")
            .describedAs("Borç / Alacak")
            .inBand(GridBand::Right),
        GridColumn::running("BAKIYE", "Bakiye", {{"BORC_TUTAR", 1}, {"ALACAK_TUTAR", -1}})
            .inBand(GridBand::Right),
    };
}

}  // namespace gridtest
