// The account reports: the entries of the accounts page's "Raporlar" menu, the statements that
// fill the report row sets for each of them, and the statement window's print menus.
#include <QHash>

#include "core/paths.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_filtre_detay.h"
#include "reports/report_catalog.h"
#include "reports/report_rows.h"

namespace reports {

namespace {

using Filter = ReportEntry::Filter;

// Entry numbers of the accounts page. The filter-window entries carry their report kind; the
// direct ones the number of their place in the menu, which no filter window uses.
enum Kind {
    // These values are also each menu entry's kind, switched on in setUpAccountReport. The two
    // detailed kinds never reach that switch, because entries with the Detailed filter are handed
    // to setUpDetailedReport first.
    kEkstre = 0,
    kEkstreDevirli = 1,
    kEkstreAylik = 2,
    kMutabakatDevirli = 3,
    kKartListesiGrup = 4,
    kKartListesiTumu = 5,
    kBakiyeGrup = 6,
    kBakiyeTumu = 7,
    kBorclularGrup = 8,
    kAlacaklilarGrup = 9,
    kBorclularTumu = 10,
    kAlacaklilarTumu = 11,
    kEtiketGrup = 12,
    kEtiketTumu = 13,
    kZarf = 14,
    kKargo = 15,
    kHareketGrup = 16,
    kHareketTumu = 17,
    kDetayliGrup = 18,
    kDetayliTumu = 19,
    kIcmalGrup = 20,
    kIcmalTumu = 21,
    kAylikIcmalGrup = 22,
    kAylikIcmalTumu = 23,
};

// Joins the "Cari" report folder and the file name with '/'; for example, "Zarf.fr3" becomes <that
// folder>/Zarf.fr3.
QString templateOf(const char* file) {
    return core::ProgramFolder::reportFolder(QStringLiteral("Cari")) + QLatin1Char('/') +
           QLatin1String(file);
}

using rows::bindDatasets;
using rows::dateParam;
using RowSets = rows::ReportRows;

// Binds :bas and :bit through dateParam. Every statement with "between :bas and :bit" or "< :bas"
// needs this before it is opened.
void setRange(data::RowSet& rows, const ReportInputs& inputs) {
    rows.setParam(QStringLiteral("bas"), dateParam(inputs.from));
    rows.setParam(QStringLiteral("bit"), dateParam(inputs.to));
}

// Only the template path is filled; every other field of the set-up keeps its default.
ReportSetUp printing(const char* file) {
    ReportSetUp out;
    out.templatePath = templateOf(file);
    return out;
}

const QString kSelectedAccount = QStringLiteral("select * from CARI_KART where ID = :id_no");
// Ordering by title and then ID gives accounts with equal titles a fixed order between runs.
const QString kGroupAccounts =
    QStringLiteral("select * from CARI_KART where CARI_GRUP_ID = :grup order by UNVANI, ID");
const QString kAllAccounts = QStringLiteral("select * from CARI_KART order by UNVANI, ID");

// The sums of the account's movements dated before the range: what the statement brings
// forward.
const QString kCarriedForward = QStringLiteral(
    "select coalesce(sum(BORC_TUTAR), 0) as BORCTOPLAM, coalesce(sum(ALACAK_TUTAR), 0) as "
    "ALACAKTOPLAM from CARI_HAREKET where CARI_KART_ID = :id and TARIH < :bas");

void selectAccount(data::RowSet& rows, const fb::Value& accountId) {
    rows.setSql(kSelectedAccount);
    rows.setParam(QStringLiteral("id_no"), accountId);
}

// :grup is bound only for the group statement, because the all-accounts statement has no
// parameter. Callers pass accountGroupId or accountTreeGroupId depending on the report.
void selectAccounts(data::RowSet& rows, bool group, const fb::Value& groupId) {
    rows.setSql(group ? kGroupAccounts : kAllAccounts);
    if (group) rows.setParam(QStringLiteral("grup"), groupId);
}

// Kinds 1, 2 and 3: one account, its balance brought forward and its movements (or their sums)
// in the range.
ReportSetUp carriedForwardStatement(RowSets& rs, Frm_DataModule_Rapor& rapor, int kind,
                                    const ReportInputs& inputs) {
    // rs.rapor holds one row of the sums before the range start, rs.ust holds the account, and
    // rs.alt holds the movements, or their sums, within the range. Each statement gets the account
    // id as its own :id parameter. For example, with a range over March, rs.rapor sums everything
    // dated before the first of March and rs.alt covers the whole of March.
    rs.unlinkDetail();
    rs.rapor.setSql(kCarriedForward);
    rs.rapor.setParam(QStringLiteral("id"), inputs.accountId);
    setRange(rs.rapor, inputs);
    selectAccount(rs.ust, inputs.accountId);
    // Reconciliation needs only the range totals; the statement kinds get each movement with its
    // month number as AY_DEGER.
    if (kind == kMutabakatDevirli)
        rs.alt.setSql(QStringLiteral(
            "select coalesce(sum(BORC_TUTAR), 0) as BORCTOPLAM, coalesce(sum(ALACAK_TUTAR), 0) "
            "as ALACAKTOPLAM from CARI_HAREKET where CARI_KART_ID = :id and TARIH between :bas "
            "and :bit"));
    else
        rs.alt.setSql(QStringLiteral(
            "select CARI_HAREKET.*, extract(month from TARIH) as AY_DEGER from CARI_HAREKET "
            "where CARI_KART_ID = :id and TARIH between :bas and :bit order by TARIH, ID"));
    rs.alt.setParam(QStringLiteral("id"), inputs.accountId);
    setRange(rs.alt, inputs);
    rs.rapor.open();
    rs.ust.open();
    rs.alt.open();
    bindDatasets(rapor, &rs.rapor, &rs.ust, &rs.alt);
    // Only the three carried-forward kinds are passed in, so the default branch is the
    // reconciliation.
    switch (kind) {
        case kEkstreDevirli:
            return printing("Cari_Ekstre_Devirli.fr3");
        case kEkstreAylik:
            return printing("Cari_Ekstre_Aylik.fr3");
        default:
            return printing("Mutabakat_Devirli.fr3");
    }
}

// Kinds 6 to 11: per account, the sums of its movements in the range. The difference is
// rounded in the statement itself, so that an account whose debits and credits cancel out is
// neither a debtor nor a creditor.
ReportSetUp balanceList(RowSets& rs, Frm_DataModule_Rapor& rapor, int kind,
                        const ReportInputs& inputs) {
    // The HAVING clause sits inside the subquery, so it filters per-account sums before the join,
    // while the group test applies after the join. For example, debits of 100.004 against credits
    // of 100.001 round to a 0 difference, so that account appears in neither the debtor nor the
    // creditor list.
    const bool group = kind == kBakiyeGrup || kind == kBorclularGrup || kind == kAlacaklilarGrup;
    QString having;
    if (kind == kBorclularGrup || kind == kBorclularTumu)
        having = QStringLiteral(" having round(sum(h.BORC_TUTAR) - sum(h.ALACAK_TUTAR), 2) > 0");
    else if (kind == kAlacaklilarGrup || kind == kAlacaklilarTumu)
        having = QStringLiteral(" having round(sum(h.BORC_TUTAR) - sum(h.ALACAK_TUTAR), 2) < 0");
    // One line per account (two accounts that share a title and code keep their own lines
    // instead of adding up into one). The movements are summed by the account's key before
    // its texts join them: grouping a year's movements by the titles themselves sorts every
    // movement on its texts. "+ 0" keeps the engine from walking the key's index in order,
    // which reads the movements one account at a time across the whole table.
    rs.unlinkDetail();
    // "group by 1" groups by the first column, the key with + 0, so each account's movements are
    // summed once before its card's texts are joined.
    rs.rapor.setSql(
        QStringLiteral("select s.BORC_TUTAR, s.ALACAK_TUTAR, k.CARI_KODU, k.UNVANI, k.TEL_NO_1, "
                       "k.GSM_NO from (select h.CARI_KART_ID + 0 as CARI_KART_ID, "
                       "sum(h.BORC_TUTAR) as BORC_TUTAR, sum(h.ALACAK_TUTAR) as ALACAK_TUTAR "
                       "from CARI_HAREKET h where h.TARIH between :bas and :bit group by 1") +
        having +
        QStringLiteral(") s join CARI_KART k on k.ID = s.CARI_KART_ID") +
        (group ? QStringLiteral(" where k.CARI_GRUP_ID = :grup") : QString()) +
        QStringLiteral(" order by k.UNVANI, k.ID"));
    setRange(rs.rapor, inputs);
    if (group) rs.rapor.setParam(QStringLiteral("grup"), inputs.accountGroupId);
    rs.rapor.open();
    // Only the first row set is bound here; the other two are passed as nullptr.
    bindDatasets(rapor, &rs.rapor, nullptr, nullptr);
    return printing("Genel_Bakiye.fr3");
}

// Kinds 16 and 17: the accounts with their movements in the range.
ReportSetUp movementListing(RowSets& rs, Frm_DataModule_Rapor& rapor, bool group,
                            const ReportInputs& inputs) {
    // Unlike the carried-forward statement, :id gets no value here. rs.alt is opened after
    // rs.linkDetail() and after rs.ust.
    selectAccounts(rs.ust, group, inputs.accountTreeGroupId);
    rs.alt.setSql(QStringLiteral(
        "select * from CARI_HAREKET where CARI_KART_ID = :id and TARIH between :bas and :bit "
        "order by TARIH, ID"));
    setRange(rs.alt, inputs);
    rs.linkDetail();
    rs.ust.open();
    rs.alt.open();
    bindDatasets(rapor, nullptr, &rs.ust, &rs.alt);
    return printing("Cari_Hareket.fr3");
}

// Kinds 20 to 23: per account, and then over the group (or every account), the sums of the
// movements in the range by document type or by month.
ReportSetUp summary(RowSets& rs, Frm_DataModule_Rapor& rapor, bool group, bool monthly,
                    const ReportInputs& inputs) {
    // max(TARIH) gives each group's latest movement date. In the monthly form, "order by 2, 1"
    // sorts by year and then month, so December of one year comes before January of the next.
    const QString columns =
        monthly ? QStringLiteral(
                      "extract(month from h.TARIH) as AY_DEGER, extract(year from h.TARIH) as "
                      "YIL_DEGER, sum(h.BORC_TUTAR) as BORC_TUTAR, sum(h.ALACAK_TUTAR) as "
                      "ALACAK_TUTAR, max(h.TARIH) as TARIH")
                : QStringLiteral(
                      "h.EVRAK_TIPI, sum(h.BORC_TUTAR) as BORC_TUTAR, sum(h.ALACAK_TUTAR) as "
                      "ALACAK_TUTAR, max(h.TARIH) as TARIH");
    const QString grouping =
        monthly ? QStringLiteral(
                      " group by extract(year from h.TARIH), extract(month from h.TARIH) order "
                      "by 2, 1")
                : QStringLiteral(" group by h.EVRAK_TIPI order by 1");

    selectAccounts(rs.ust, group, inputs.accountTreeGroupId);
    rs.alt.setSql(QStringLiteral("select ") + columns +
                  QStringLiteral(" from CARI_HAREKET h where h.CARI_KART_ID = :id and h.TARIH "
                                 "between :bas and :bit") +
                  grouping);
    setRange(rs.alt, inputs);
    rs.linkDetail();

    // rs.rapor repeats the same columns and grouping over every account, or over one group through
    // the join to CARI_KART, giving the totals below the per-account lines.
    if (group) {
        rs.rapor.setSql(QStringLiteral("select ") + columns +
                        QStringLiteral(" from CARI_HAREKET h join CARI_KART k on k.ID = "
                                       "h.CARI_KART_ID where k.CARI_GRUP_ID = :grup and h.TARIH "
                                       "between :bas and :bit") +
                        grouping);
        rs.rapor.setParam(QStringLiteral("grup"), inputs.accountTreeGroupId);
    } else {
        rs.rapor.setSql(QStringLiteral("select ") + columns +
                        QStringLiteral(" from CARI_HAREKET h where h.TARIH between :bas and :bit") +
                        grouping);
    }
    setRange(rs.rapor, inputs);

    rs.rapor.open();
    rs.ust.open();
    rs.alt.open();
    bindDatasets(rapor, &rs.rapor, &rs.ust, &rs.alt);
    return printing(monthly ? "Cari_Hareket_Aylik_Icmal.fr3" : "Cari_Hareket_Icmali.fr3");
}

}  // namespace

// The list is built once on first use; C++ makes that static initialisation happen exactly once.
// The rows' order is the menu's order. The texts are decoded as UTF-8 because they hold Turkish
// letters.
const QList<ReportEntry>& accountReportEntries() {
    static const QList<ReportEntry> entries = [] {
        struct Row {
            const char* text;
            int kind;
            Filter filter;
            bool separatorBefore;
        };
        const Row rows[] = {
            {"Cari Ekstre", kEkstre, Filter::None, false},
            {"Cari Ekstre (Devirli)", kEkstreDevirli, Filter::Dates, false},
            {"Cari Ekstre (Aylık)", kEkstreAylik, Filter::Dates, false},
            {"Mutabakat (Devirli)", kMutabakatDevirli, Filter::Dates, true},
            {"Cari Kart Listesi (Grup)", kKartListesiGrup, Filter::None, true},
            {"Cari Kart Listesi (Tümü)", kKartListesiTumu, Filter::None, false},
            {"Bakiye Listesi (Grup)", kBakiyeGrup, Filter::Dates, true},
            {"Bakiye Listesi (Tümü)", kBakiyeTumu, Filter::Dates, false},
            {"Bakiye Listesi Borçlular (Grup)", kBorclularGrup, Filter::Dates, true},
            {"Bakiye Listesi Alacaklılar (Grup)", kAlacaklilarGrup, Filter::Dates, false},
            {"Bakiye Listesi Borçlular (Tümü)", kBorclularTumu, Filter::Dates, false},
            {"Bakiye Listesi Alacaklılar (Tümü)", kAlacaklilarTumu, Filter::Dates, false},
            {"Cari Etiket (Grup)", kEtiketGrup, Filter::None, true},
            {"Cari Etiket (Tümü)", kEtiketTumu, Filter::None, false},
            {"Zarf", kZarf, Filter::None, false},
            {"Kargo", kKargo, Filter::None, false},
            {"Cari Hareket Dökümü (Grup)", kHareketGrup, Filter::Dates, true},
            {"Cari Hareket Dökümü (Tümü)", kHareketTumu, Filter::Dates, false},
            {"Detaylı Cari Hareket Dökümü (Grup)", kDetayliGrup, Filter::Detailed, true},
            {"Detaylı Cari Hareket Dökümü (Tümü)", kDetayliTumu, Filter::Detailed, false},
            {"Cari Hareket İcmal (Grup)", kIcmalGrup, Filter::Dates, true},
            {"Cari Hareket İcmal (Tümü)", kIcmalTumu, Filter::Dates, false},
            {"Cari Hareket Aylık İcmal (Grup)", kAylikIcmalGrup, Filter::Dates, true},
            {"Cari Hareket Aylık İcmal (Tümü)", kAylikIcmalTumu, Filter::Dates, false},
        };
        QList<ReportEntry> out;
        for (const Row& r : rows)
            out.append(ReportEntry{ReportMenu::Accounts, QString::fromUtf8(r.text), r.kind,
                                   r.filter, r.separatorBefore});
        return out;
    }();
    return entries;
}

// Each call builds its own RowSets from the company data. The returned set-up carries either a
// template path or a message; a kind with no case returns an empty set-up.
ReportSetUp setUpAccountReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                               const ReportEntry& entry, const ReportInputs& inputs) {
    if (entry.filter == Filter::Detailed) return setUpDetailedReport(company, rapor, entry, inputs);

    RowSets rs(company);
    switch (entry.kind) {
        // This takes every movement of the account, with no date range. If none exist, a warning
        // set-up is returned and no dataset is bound.
        case kEkstre: {
            selectAccount(rs.ust, inputs.accountId);
            rs.alt.setSql(QStringLiteral(
                "select * from CARI_HAREKET where CARI_KART_ID = :id order by TARIH, ID"));
            rs.linkDetail();
            rs.ust.open();
            rs.alt.open();
            if (rs.alt.isEmpty()) {
                ReportSetUp refused;
                refused.message = QStringLiteral("Cari Hareket Bulunamadı.");
                refused.caption = QStringLiteral("Uyarı");
                refused.warning = true;
                return refused;
            }
            bindDatasets(rapor, nullptr, &rs.ust, &rs.alt);
            return printing("Cari_Ekstre.fr3");
        }
        case kEkstreDevirli:
        case kEkstreAylik:
        case kMutabakatDevirli:
            return carriedForwardStatement(rs, rapor, entry.kind, inputs);
        case kKartListesiGrup:
        case kKartListesiTumu:
        case kEtiketGrup:
        case kEtiketTumu: {
            // Card lists and labels share the account statements and use accountGroupId. Only the
            // all-accounts card list replaces the statement with one ordered by upper-cased title,
            // while labels of every account keep kAllAccounts' order.
            const bool group = entry.kind == kKartListesiGrup || entry.kind == kEtiketGrup;
            rs.unlinkDetail();
            selectAccounts(rs.ust, group, inputs.accountGroupId);
            // The card list of every account is in alphabetical order whatever the letter case
            // the titles were typed in.
            if (entry.kind == kKartListesiTumu)
                rs.ust.setSql(QStringLiteral("select * from CARI_KART order by upper(UNVANI), ID"));
            rs.ust.open();
            bindDatasets(rapor, nullptr, &rs.ust, nullptr);
            return printing(entry.kind == kKartListesiGrup || entry.kind == kKartListesiTumu
                                ? "Cari_Kart_Listesi.fr3"
                                : "Cari_Etiket.fr3");
        }
        case kZarf:
        case kKargo: {
            // Only the account is read, and the three dataset names are bound directly, not
            // through bindDatasets.
            selectAccount(rs.ust, inputs.accountId);
            rs.ust.open();
            rapor.bind(QStringLiteral("Fr_Rapor"), nullptr);
            rapor.bind(QStringLiteral("Fr_Rapor_Ust"), &rs.ust);
            // Tbl_Rapor_Alt goes along as the last report left it. Before any report has
            // given it a statement there is nothing to read, and binding it would only fail.
            rapor.bind(QStringLiteral("Fr_Rapor_Alt"),
                       rs.alt.sql().trimmed().isEmpty() ? nullptr : &rs.alt);
            return printing(entry.kind == kZarf ? "Zarf.fr3" : "Kargo.fr3");
        }
        case kBakiyeGrup:
        case kBakiyeTumu:
        case kBorclularGrup:
        case kAlacaklilarGrup:
        case kBorclularTumu:
        case kAlacaklilarTumu:
            return balanceList(rs, rapor, entry.kind, inputs);
        case kHareketGrup:
        case kHareketTumu:
            return movementListing(rs, rapor, entry.kind == kHareketGrup, inputs);
        case kIcmalGrup:
        case kIcmalTumu:
        case kAylikIcmalGrup:
        case kAylikIcmalTumu:
            return summary(rs, rapor, entry.kind == kIcmalGrup || entry.kind == kAylikIcmalGrup,
                           entry.kind == kAylikIcmalGrup || entry.kind == kAylikIcmalTumu, inputs);
        default:
            return {};
    }
}

// --- the statement window ---

QString statementTemplate(const QString& entryText, const QString& borcAlacak) {
    // The direction is trimmed and upper-cased, so " b" selects the same template as "B". The
    // entry text must match exactly. A receipt or voucher whose direction is neither B nor A gets
    // an empty path.
    const QString direction = borcAlacak.trimmed().toUpper();
    if (entryText == u"Cari Ekstre") return templateOf("Cari_Ekstre.fr3");
    if (entryText == u"Cari Ekstre Detaylı") return templateOf("Cari_Ekstre_Detayli.fr3");
    if (entryText == u"Detaylı Çek / Senet Raporu") return templateOf("Cek_Senet.fr3");
    if (entryText == u"Mutabakat") return templateOf("Mutabakat.fr3");
    // A debit is money paid out to the account, a credit money received from it.
    if (entryText == u"Makbuz") {
        if (direction == u"B") return templateOf("Tediye_Makbuzu.fr3");
        if (direction == u"A") return templateOf("Tahsilat_Makbuzu.fr3");
        return {};
    }
    if (entryText == u"Dekont") {
        if (direction == u"B") return templateOf("Borc_Dekontu.fr3");
        if (direction == u"A") return templateOf("Alacak_Dekontu.fr3");
        return {};
    }
    return {};
}

// The receipts and vouchers have separate names here, so no movement direction is needed to pick
// the file. An unknown text gives an empty path.
QString statementDesignTemplate(const QString& entryText) {
    static const QHash<QString, const char*> files = {
        {QStringLiteral("Cari Ekstre"), "Cari_Ekstre.fr3"},
        {QStringLiteral("Cari Ekstre Detaylı"), "Cari_Ekstre_Detayli.fr3"},
        {QStringLiteral("Detaylı Çek / Senet Raporu"), "Cek_Senet.fr3"},
        {QStringLiteral("Mutabakat"), "Mutabakat.fr3"},
        {QStringLiteral("Tahsilat Makbuzu"), "Tahsilat_Makbuzu.fr3"},
        {QStringLiteral("Tediye Makbuzu"), "Tediye_Makbuzu.fr3"},
        {QStringLiteral("Borç Dekontu"), "Borc_Dekontu.fr3"},
        {QStringLiteral("Alacak Dekontu"), "Alacak_Dekontu.fr3"},
    };
    const auto it = files.constFind(entryText);
    return it == files.constEnd() ? QString() : templateOf(it.value());
}

ReportSetUp setUpStatementReport(Frm_DataModule_Rapor& rapor, const QString& entryText,
                                 data::RowSet& account, data::RowSet& movements) {
    // A closed or empty movement set gets an informational message, with warning false, and no
    // template.
    if (!movements.isOpen() || movements.isEmpty()) {
        ReportSetUp nothing;
        nothing.message = QStringLiteral("Kayıt bulunamadı.");
        nothing.caption = QStringLiteral("Uyarı");
        nothing.warning = false;
        return nothing;
    }
    ReportSetUp out;
    // The direction comes from the current movement row. A set with no current row gives an empty
    // direction, and so an empty path for receipts and vouchers.
    const QString direction = movements.currentRow() >= 0
                                  ? movements.value(QStringLiteral("BORC_ALACAK")).toString()
                                  : QString();
    out.templatePath = statementTemplate(entryText, direction);
    // When no template fits, the set-up is returned with an empty path and no message, and nothing
    // is bound.
    if (out.templatePath.isEmpty()) return out;
    bindDatasets(rapor, nullptr, &account, &movements);
    return out;
}

}  // namespace reports
