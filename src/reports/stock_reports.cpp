// The reports of the stock cards page's "Raporlar" menu: which row sets each entry fills, with
// which statements, and which template of Rapor/Stok prints them.
#include <QDir>

#include "core/paths.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/report_catalog.h"
#include "reports/report_rows.h"

namespace reports {

namespace {

// The entries' numbers; a filter-window entry carries its report kind instead.
enum Kind {
    // setUpStockReport switches on these numbers; every entry that asks for dates (Filter::Dates)
    // has a number of 100 or more, and the rest run from 0 to 6.
    kEkstre = 0,
    kKartListesiGrup = 1,
    kKartListesiTumu = 2,
    kOzetGrup = 3,
    kOzetTumu = 4,
    kEksiGrup = 5,
    kEksiTumu = 6,
    kHareketGrup = 100,
    kHareketTumu = 101,
    kHareketCari = 102,
    kEkstreDevirli = 103,
    kHareketTutarGrup = 110,
    kHareketTutarTumu = 111,
};

// Each entry belongs to the stock menu and has no filter or separator unless asked. The text is
// read as UTF-8 so that Turkish letters such as "Ö" and "ü" reach the menu intact.
ReportEntry entry(const char* text, int kind,
                  ReportEntry::Filter filter = ReportEntry::Filter::None,
                  bool separatorBefore = false) {
    return {ReportMenu::Stock, QString::fromUtf8(text), kind, filter, separatorBefore};
}

// The statements as the templates expect their rows: every value is a parameter.
const QString kSqlKart = QStringLiteral("select * from STOK_KART where id=:id_no");
// The left outer join keeps a movement that has no account, with unvani and cari_kodu NULL. The
// parameter :id is filled by the link that itemStatement and movementListing set up, from the ID
// column of the item row the master stands on.
const QString kSqlHareketCari = QStringLiteral(
    "select STOK_HAREKET.*,cari_kart.unvani, cari_kart.cari_kodu from STOK_HAREKET   \n"
    " left outer join cari_kart on (stok_hareket.cari_kart_id = cari_kart.id)\n"
    " where STOK_kart_id=:id \n");
// The appended ORDER BY starts after the newline that ends the where line, so the joined text
// stays valid.
const QString kSqlEkstreHareket = kSqlHareketCari + QStringLiteral(" ORDER BY TARIH");
// COALESCE makes an item with no earlier movement carry 0 rather than NULL. When the start date is
// invalid, dateParam sends NULL, "TARIH < NULL" matches no row, and both totals come out as 0.
const QString kSqlDevir = QStringLiteral(
    "SELECT COALESCE(SUM(giris_miktari),0) girismiktar, COALESCE(SUM(cikis_miktari),0) "
    "cikismiktar FROM stok_HAREKET\n"
    "WHERE stok_kart_id=:ID_NO AND TARIH <:TARIH_DEGER");
// The item is given directly as :id_no rather than through a link. ay_deger is the movement's
// month number (for example 3 for a March date), and each row carries it.
const QString kSqlDevirliHareket = QStringLiteral(
    "select extract(month from tarih) as ay_deger, stok_hareket.*,cari_kart.unvani, "
    "cari_kart.cari_kodu  from stok_HAREKET  \n"
    " left outer join cari_kart on (stok_hareket.cari_kart_id = cari_kart.id)\n"
    " where stok_kart_id=:id_no\n"
    "AND (TARIH >=:TARIH1 and TARIH <=:TARIH2)\n"
    " ORDER BY tarih");
// Each list statement has a group form, filtered by :id_no, and an all-items form, and itemList
// picks between them.
const QString kSqlKartlarGrup = QStringLiteral("select * from STOK_KART where stok_grup_id=:id_no");
const QString kSqlKartlarTumu = QStringLiteral("select * from STOK_KART");
const QString kSqlEksiGrup =
    QStringLiteral("select * from STOK_KART where stok_grup_id=:id_no and kalan_miktar < 0");
const QString kSqlEksiTumu = QStringLiteral("select * from STOK_KART where kalan_miktar < 0");
const QString kSqlHareketKartlarGrup =
    QStringLiteral("select * from STOK_KART WHERE STOK_grup_id =:id_no\n ORDER BY ADI");
const QString kSqlHareketKartlarTumu = QStringLiteral("select * from STOK_KART \n ORDER BY ADI");
// The range condition follows the where line of kSqlHareketCari on a new line. With an open end of
// the range, the NULL bound matches nothing, so the item shows no movements.
const QString kSqlAraliktakiHareket =
    kSqlHareketCari + QStringLiteral("AND (TARIH >=:TARIH1 and TARIH <=:TARIH2)\n ORDER BY TARIH");
// This is every item's movements in the range, with the item's code and name joined in. It takes
// no item parameter and needs no link.
const QString kSqlCariHareket = QStringLiteral(
    "select STOK_HAREKET.*,cari_kart.unvani, cari_kart.cari_kodu,stok_kart.kodu,stok_kart.adi "
    "from STOK_HAREKET   \n"
    " left outer join cari_kart on (stok_hareket.cari_kart_id = cari_kart.id)\n"
    " left outer join stok_kart on (stok_hareket.stok_kart_id = stok_kart.id)\n"
    "WHERE (TARIH >=:TARIH1 and TARIH <=:TARIH2)\n"
    " ORDER BY TARIH");

using rows::dateParam;

// The three report row sets, each given a statement of its own for this report, with no link
// another report may have left behind.
struct RowSets : rows::ReportRows {
    // The base constructor has already closed the row sets. The links are cleared from the detail
    // up, so that ust and rapor no longer follow a master another report gave them.
    explicit RowSets(data::CompanyData& company) : rows::ReportRows(company) {
        unlinkDetail();
        ust.setMaster(nullptr, {});
        rapor.setMaster(nullptr, {});
    }
};

// Binds the row sets the template reads and unbinds the others.
void bindOnly(Frm_DataModule_Rapor& rapor, data::RowSet* fr, data::RowSet* ust, data::RowSet* alt) {
    // A nullptr argument leaves that dataset unbound, as rows::bindDatasets does.
    rows::bindDatasets(rapor, fr, ust, alt);
}

// Templates are looked up by file name in the program's "Stok" report folder.
QString templateFile(const char* name) {
    return QDir(core::ProgramFolder::reportFolder(QStringLiteral("Stok")))
        .filePath(QLatin1String(name));
}

// Only the template path is set, so the set-up prints with its other fields at their defaults.
ReportSetUp printed(const char* name) {
    ReportSetUp run;
    run.templatePath = templateFile(name);
    return run;
}

// The detail follows the item row through the link ID → id. The item row set is opened before its
// detail.
ReportSetUp itemStatement(RowSets& rs, Frm_DataModule_Rapor& rapor, const ReportInputs& in) {
    rs.ust.setSql(kSqlKart);
    rs.ust.setParam(QStringLiteral("id_no"), in.itemId);
    rs.alt.setSql(kSqlEkstreHareket);
    rs.alt.setMaster(&rs.ust, QStringLiteral("ID"), QStringLiteral("id"));
    rs.ust.open();
    rs.alt.open();
    // When the item has no movement, a warning with its caption is returned instead. Nothing is
    // bound and no template is named.
    if (rs.alt.isEmpty()) {
        ReportSetUp refused;
        refused.message = QStringLiteral("Stok Hareketi Bulunamadı.");
        refused.caption = QStringLiteral("Uyarı");
        refused.warning = true;
        return refused;
    }
    // Fr_Rapor stays unbound, because this template reads only the item and its movements.
    bindOnly(rapor, nullptr, &rs.ust, &rs.alt);
    return printed("Stok_Ekstre.fr3");
}

// rapor holds the quantities carried in from before the start date, and alt the movements within
// the range. For example, with a range of 1–31 March, rapor sums everything dated before 1 March.
// alt is filtered by the item id itself, with no link.
ReportSetUp carriedStatement(RowSets& rs, Frm_DataModule_Rapor& rapor, const ReportInputs& in) {
    rs.rapor.setSql(kSqlDevir);
    rs.rapor.setParam(QStringLiteral("ID_NO"), in.itemId);
    rs.rapor.setParam(QStringLiteral("TARIH_DEGER"), dateParam(in.from));
    rs.rapor.open();
    rs.ust.setSql(kSqlKart);
    rs.ust.setParam(QStringLiteral("id_no"), in.itemId);
    rs.alt.setSql(kSqlDevirliHareket);
    rs.alt.setParam(QStringLiteral("id_no"), in.itemId);
    rs.alt.setParam(QStringLiteral("TARIH1"), dateParam(in.from));
    rs.alt.setParam(QStringLiteral("TARIH2"), dateParam(in.to));
    rs.ust.open();
    rs.alt.open();
    bindOnly(rapor, &rs.rapor, &rs.ust, &rs.alt);
    return printed("Stok_Ekstre_Devirli.fr3");
}

// Only the group statement takes :id_no, filled with the group's id from the inputs. Only Fr_Rapor
// is bound, so a template naming the upper or lower level fails plainly.
ReportSetUp itemList(RowSets& rs, Frm_DataModule_Rapor& rapor, const ReportInputs& in, bool group,
                     const QString& groupSql, const QString& allSql, const char* file) {
    rs.rapor.setSql(group ? groupSql : allSql);
    if (group) rs.rapor.setParam(QStringLiteral("id_no"), in.itemGroupId);
    rs.rapor.open();
    bindOnly(rapor, &rs.rapor, nullptr, nullptr);
    return printed(file);
}

// The items come sorted by name. The date parameters are set on the detail before the link, and
// the link then supplies each item's id as "id", so each item's movements within the range are
// read for it.
ReportSetUp movementListing(RowSets& rs, Frm_DataModule_Rapor& rapor, const ReportInputs& in,
                            bool group, const char* file) {
    rs.ust.setSql(group ? kSqlHareketKartlarGrup : kSqlHareketKartlarTumu);
    if (group) rs.ust.setParam(QStringLiteral("id_no"), in.itemGroupId);
    rs.alt.setSql(kSqlAraliktakiHareket);
    rs.alt.setParam(QStringLiteral("TARIH1"), dateParam(in.from));
    rs.alt.setParam(QStringLiteral("TARIH2"), dateParam(in.to));
    rs.alt.setMaster(&rs.ust, QStringLiteral("ID"), QStringLiteral("id"));
    rs.ust.open();
    rs.alt.open();
    bindOnly(rapor, nullptr, &rs.ust, &rs.alt);
    return printed(file);
}

ReportSetUp movementsWithAccounts(RowSets& rs, Frm_DataModule_Rapor& rapor,
                                  const ReportInputs& in) {
    // The movements are a flat list. Nothing links them to an item level.
    rs.alt.setSql(kSqlCariHareket);
    rs.alt.setParam(QStringLiteral("TARIH1"), dateParam(in.from));
    rs.alt.setParam(QStringLiteral("TARIH2"), dateParam(in.to));
    rs.alt.open();
    // The items' level is there for a template that names it, with no item in it: the
    // group statement for no group selects none.
    rs.ust.setSql(kSqlHareketKartlarGrup);
    // With id_no NULL the condition "stok_grup_id = NULL" matches no row, so the item level opens
    // empty.
    rs.ust.setParam(QStringLiteral("id_no"), fb::null());
    rs.ust.open();
    bindOnly(rapor, nullptr, &rs.ust, &rs.alt);
    return printed("Stok_Hareket_Cari.fr3");
}

}  // namespace

// The list is built once, on the first call. Its order is the menu's order, and an entry with
// separatorBefore starts a new section of the menu.
const QList<ReportEntry>& stockReportEntries() {
    using F = ReportEntry::Filter;
    // A "(Grup)" entry prints the group focused in the page's tree and a "(Tümü)" entry every
    // item, the summary and the valued movement listing included, as their names promise.
    static const QList<ReportEntry> entries = {
        entry("Stok Ekstre", kEkstre),
        entry("Stok Ekstre (Devirli)", kEkstreDevirli, F::Dates),
        entry("Stok Kart Listesi (Grup)", kKartListesiGrup, F::None, true),
        entry("Stok Kart Listesi (Tümü)", kKartListesiTumu),
        entry("Stok Özeti (Grup)", kOzetGrup, F::None, true),
        entry("Stok Özeti (Tümü)", kOzetTumu),
        entry("Eksiye Düşen Stoklar (Grup)", kEksiGrup, F::None, true),
        entry("Eksiye Düşen Stoklar (Tümü)", kEksiTumu),
        entry("Stok Hareket Dökümü (Grup)", kHareketGrup, F::Dates, true),
        entry("Stok Hareket Dökümü (Tümü)", kHareketTumu, F::Dates),
        entry("Stok Hareket Dökümü Tutarlı (Grup)", kHareketTutarGrup, F::Dates),
        entry("Stok Hareket Dökümü Tutarlı (Tümü)", kHareketTutarTumu, F::Dates),
        entry("Cari Bazlı Stok Hareket Dökümü", kHareketCari, F::Dates, true),
    };
    return entries;
}

ReportSetUp setUpStockReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                             const ReportEntry& entry, const ReportInputs& inputs) {
    // An entry of another menu gets an empty set-up, and the report row sets are left untouched.
    if (entry.menu != ReportMenu::Stock) return {};
    // Building RowSets closes and unlinks all three row sets before any report fills them.
    RowSets rs(company);
    switch (entry.kind) {
        case kEkstre:
            return itemStatement(rs, rapor, inputs);
        case kEkstreDevirli:
            return carriedStatement(rs, rapor, inputs);
        case kKartListesiGrup:
        case kKartListesiTumu:
            return itemList(rs, rapor, inputs, entry.kind == kKartListesiGrup, kSqlKartlarGrup,
                            kSqlKartlarTumu, "Stok_Listesi.fr3");
        case kOzetGrup:
        case kOzetTumu:
            return itemList(rs, rapor, inputs, entry.kind == kOzetGrup, kSqlKartlarGrup,
                            kSqlKartlarTumu, "Stok_Ozet.fr3");
        case kEksiGrup:
        case kEksiTumu:
            return itemList(rs, rapor, inputs, entry.kind == kEksiGrup, kSqlEksiGrup, kSqlEksiTumu,
                            "Stok_Eksi.fr3");
        case kHareketGrup:
        case kHareketTumu:
            return movementListing(rs, rapor, inputs, entry.kind == kHareketGrup,
                                   "Stok_Hareket.fr3");
        case kHareketTutarGrup:
        case kHareketTutarTumu:
            return movementListing(rs, rapor, inputs, entry.kind == kHareketTutarGrup,
                                   "Stok_Hareket_Tutar.fr3");
        case kHareketCari:
            return movementsWithAccounts(rs, rapor, inputs);
        // An unknown number gets an empty set-up, with the row sets already closed and unlinked.
        default:
            return {};
    }
}

}  // namespace reports
