/*
 * Fills a freshly created company database with a fixed demo set: account and stock groups, 50
 * accounts, 100 items, account and stock movements, purchases, and sales with payment plans and
 * deliveries. Each row goes through Writer, which takes its key from a generator and builds a
 * parameterised INSERT. Every random choice comes from Writer's one fixed-seeded engine, so one
 * build gives the same data on each run. fillDemoCompany runs the steps in one transaction and in
 * a set order, and each step consumes the random sequence that the next one starts from.
 */
#include "data/demo_data.h"

#include <QStringList>
#include <random>
#include <vector>

#include "core/decimal.h"
#include "fb/statement.h"

namespace data {
namespace {

using core::Decimal;
using Row = std::vector<std::pair<QString, fb::Value>>;

// An amount given in kuruş, handed to Decimal at scale 2 and wrapped in a QVariant so it binds
// like any other column value.
QVariant money(qint64 kurus) { return QVariant::fromValue(Decimal(kurus, 2)); }
// A whole count by default; a scale other than 0 is passed on to Decimal, as the fractional stock
// quantities do with scale 2.
QVariant quantity(qint64 value, int scale = 0) { return QVariant::fromValue(Decimal(value, scale)); }

// Holds the one random engine and the open transaction for the whole fill. Every helper below
// takes the same Writer by reference, so each value depends on the exact order of its calls.
class Writer {
public:
    // The fixed seed makes the sequence repeat from run to run. Changing it, or adding or removing
    // any draw, changes every value drawn after that point.
    explicit Writer(fb::Transaction& tr) : m_tr(tr), m_rng(20240601) {}

    // row is taken by value, so prepending the key column touches only this copy. The id comes
    // from the generator before the insert, so the caller can keep it for later rows without
    // reading it back.
    qint64 insert(const QString& table, const QString& key, const QString& generator, Row row) {
        const qint64 id = fb::nextValue(m_tr, generator);
        row.insert(row.begin(), {key, id});
        QStringList columns, markers;
        for (const auto& [column, value] : row) {
            columns << column;
            markers << QLatin1Char(':') + column;
        }
        // Table and column names go into the text, while values are only bound through named
        // markers. For CARI_GRUP with key PR_ID and columns PR_PARENT, PR_NAME this gives INSERT
        // INTO CARI_GRUP (PR_ID,PR_PARENT,PR_NAME) VALUES (:PR_ID,:PR_PARENT,:PR_NAME).
        fb::Statement s(m_tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(u','), markers.join(u',')));
        // Each value is bound under the column name it was listed with, matching the ':' markers
        // built above.
        for (const auto& [column, value] : row) s.set(column, value);
        s.execute();
        return id;
    }
    // For statements that need no generated key, such as the delivered-quantity update in sales.
    void run(const QString& sql, const Row& params) { fb::Statement::run(m_tr, sql, params); }

    // Both bounds are included: between(1, 3) gives 1, 2 or 3. A new distribution is made per
    // call, but all of them share m_rng, so each call advances the one sequence.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // chance(35) is true for draws 1 to 35 out of 1..100; chance(0) is never true and chance(100)
    // always is.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // Each element has an equal chance; from must hold at least one element.
    template <typename T>
    const T& pick(const std::vector<T>& from) { return from[size_t(between(0, int(from.size()) - 1))]; }

private:
    // Every insert and update of the fill runs in this transaction; Writer itself never commits
    // it.
    fb::Transaction& m_tr;
    std::mt19937 m_rng;
};

// Builds item n's barcode from 869, then 1000000 + n * 37 as nine zero-padded digits, then the
// check digit. For n = 0 the first twelve digits are 869001000000; their weighted sum is 8+18+9+3
// = 38, so the check digit is (10 - 8) % 10 = 2 and the result is 8690010000002.
QString ean13(int n) {
    // 869 is the GS1 prefix of Turkey; the last digit is the EAN-13 check digit.
    QString digits = QStringLiteral("869%1").arg(1000000 + n * 37, 9, 10, QLatin1Char('0'));
    int sum = 0;
    // Even positions (0, 2, ...) weigh 1 and odd positions weigh 3.
    for (int i = 0; i < 12; ++i) sum += (digits[i].digitValue()) * (i % 2 ? 3 : 1);
    // The outer % 10 turns a remainder of 0 into the digit 0 instead of 10.
    return digits + QString::number((10 - sum % 10) % 10);
}

// A province, a district and its area code. The area code feeds TEL_NO_1, and the district also
// serves as the tax office name.
struct City {
    QString il;
    QString ilce;
    QString alanKodu;
};

// Picked at random for each account, and also the source of cheque branch names.
const std::vector<City> kCities = {
    {QStringLiteral("İSTANBUL"), QStringLiteral("Kadıköy"), QStringLiteral("0216")},
    {QStringLiteral("İSTANBUL"), QStringLiteral("Şişli"), QStringLiteral("0212")},
    {QStringLiteral("ANKARA"), QStringLiteral("Çankaya"), QStringLiteral("0312")},
    {QStringLiteral("İZMİR"), QStringLiteral("Karşıyaka"), QStringLiteral("0232")},
    {QStringLiteral("BURSA"), QStringLiteral("Nilüfer"), QStringLiteral("0224")},
    {QStringLiteral("KONYA"), QStringLiteral("Selçuklu"), QStringLiteral("0332")},
    {QStringLiteral("ANTALYA"), QStringLiteral("Muratpaşa"), QStringLiteral("0242")},
    {QStringLiteral("ESKİŞEHİR"), QStringLiteral("Odunpazarı"), QStringLiteral("0222")},
    {QStringLiteral("KAYSERİ"), QStringLiteral("Melikgazi"), QStringLiteral("0352")},
    {QStringLiteral("GAZİANTEP"), QStringLiteral("Şahinbey"), QStringLiteral("0342")},
};

// Used in turn by account number for titles, and picked at random for contacts, addresses and
// producers.
const std::vector<QString> kSurnames = {
    QStringLiteral("Yılmaz"), QStringLiteral("Kaya"),   QStringLiteral("Demir"),   QStringLiteral("Çelik"),
    QStringLiteral("Şahin"),  QStringLiteral("Yıldız"), QStringLiteral("Öztürk"),  QStringLiteral("Aydın"),
    QStringLiteral("Arslan"), QStringLiteral("Doğan"),  QStringLiteral("Kılıç"),   QStringLiteral("Aslan"),
    QStringLiteral("Çetin"),  QStringLiteral("Koç"),    QStringLiteral("Kurt"),    QStringLiteral("Özdemir"),
    QStringLiteral("Şimşek"), QStringLiteral("Erdoğan"), QStringLiteral("Güneş"),  QStringLiteral("Işık"),
    QStringLiteral("Aktaş"),  QStringLiteral("Polat"),  QStringLiteral("Ünal"),    QStringLiteral("Karaca"),
    QStringLiteral("İnce"),
};
const std::vector<QString> kFirstNames = {
    QStringLiteral("Ahmet"), QStringLiteral("Mehmet"), QStringLiteral("Ayşe"),  QStringLiteral("Fatma"),
    QStringLiteral("Mustafa"), QStringLiteral("Zeynep"), QStringLiteral("Hüseyin"), QStringLiteral("Elif"),
    QStringLiteral("İbrahim"), QStringLiteral("Şükrü"), QStringLiteral("Gülşen"), QStringLiteral("Ömer"),
};
// Trade suffixes of account titles, chosen by (i * 7) % 10 so that neighbouring accounts get
// different ones.
const std::vector<QString> kTrades = {
    QStringLiteral("Gıda Ltd. Şti."), QStringLiteral("Market"), QStringLiteral("Toptan Gıda A.Ş."),
    QStringLiteral("Bakkaliyesi"), QStringLiteral("Şarküteri"), QStringLiteral("Hırdavat"),
    QStringLiteral("Kırtasiye"), QStringLiteral("Ticaret Ltd. Şti."), QStringLiteral("Lokantası"),
    QStringLiteral("Ambalaj San. ve Tic. A.Ş."),
};

// A stock group name and its items as name and unit pairs. The unit is copied to the item and to
// every movement, purchase, sale and delivery of it.
struct ItemGroup {
    QString name;
    std::vector<std::pair<QString, QString>> items;  // name, unit
};

// Six groups with 35 items in all; items() walks them repeatedly until it has 100 items.
const std::vector<ItemGroup> kItemGroups = {
    {QStringLiteral("Kuru Gıda"),
     {{QStringLiteral("Pirinç Baldo"), QStringLiteral("KG")}, {QStringLiteral("Kırmızı Mercimek"), QStringLiteral("KG")},
      {QStringLiteral("Nohut"), QStringLiteral("KG")}, {QStringLiteral("Bulgur Pilavlık"), QStringLiteral("KG")},
      {QStringLiteral("Un Tip 550"), QStringLiteral("ÇUVAL")}, {QStringLiteral("Toz Şeker"), QStringLiteral("KG")},
      {QStringLiteral("Makarna Burgu"), QStringLiteral("PAKET")}, {QStringLiteral("Kuru Fasulye"), QStringLiteral("KG")},
      {QStringLiteral("İrmik"), QStringLiteral("PAKET")}, {QStringLiteral("Çay Siyah"), QStringLiteral("PAKET")}}},
    {QStringLiteral("İçecek"),
     {{QStringLiteral("Maden Suyu"), QStringLiteral("KOLİ")}, {QStringLiteral("Ayran"), QStringLiteral("KOLİ")},
      {QStringLiteral("Meyve Suyu Vişne"), QStringLiteral("KOLİ")}, {QStringLiteral("Su 5 Lt"), QStringLiteral("ADET")},
      {QStringLiteral("Şalgam Suyu"), QStringLiteral("KOLİ")}}},
    {QStringLiteral("Yağ ve Süt Ürünleri"),
     {{QStringLiteral("Ayçiçek Yağı 5 Lt"), QStringLiteral("ADET")}, {QStringLiteral("Zeytinyağı 1 Lt"), QStringLiteral("ADET")},
      {QStringLiteral("Beyaz Peynir"), QStringLiteral("KG")}, {QStringLiteral("Kaşar Peyniri"), QStringLiteral("KG")},
      {QStringLiteral("Tereyağı"), QStringLiteral("KG")}, {QStringLiteral("Yoğurt 3 Kg"), QStringLiteral("ADET")}}},
    {QStringLiteral("Temizlik"),
     {{QStringLiteral("Çamaşır Suyu"), QStringLiteral("ADET")}, {QStringLiteral("Bulaşık Deterjanı"), QStringLiteral("ADET")},
      {QStringLiteral("Sıvı Sabun"), QStringLiteral("ADET")}, {QStringLiteral("Kağıt Havlu"), QStringLiteral("PAKET")},
      {QStringLiteral("Tuvalet Kağıdı 32'li"), QStringLiteral("PAKET")}}},
    {QStringLiteral("Kırtasiye"),
     {{QStringLiteral("A4 Fotokopi Kağıdı"), QStringLiteral("KOLİ")}, {QStringLiteral("Tükenmez Kalem"), QStringLiteral("ADET")},
      {QStringLiteral("Spiralli Defter"), QStringLiteral("ADET")}, {QStringLiteral("Zımba Teli"), QStringLiteral("KUTU")}}},
    {QStringLiteral("Hırdavat"),
     {{QStringLiteral("Çivi 5 cm"), QStringLiteral("KG")}, {QStringLiteral("Vida Seti"), QStringLiteral("KUTU")},
      {QStringLiteral("İzole Bant"), QStringLiteral("ADET")}, {QStringLiteral("Silikon Şeffaf"), QStringLiteral("ADET")},
      {QStringLiteral("Matkap Ucu Seti"), QStringLiteral("ADET")}}},
};
// Name suffixes by round: the first pass of the catalogue adds none, the second ' Ekonomik', the
// third ' Büyük Boy'.
const std::vector<QString> kSizes = {QStringLiteral(""), QStringLiteral(" Ekonomik"), QStringLiteral(" Büyük Boy")};

// Twenty document types, cycled by movement number in accountMovements, so each appears 16 times
// among the 320 movements.
const std::vector<QString> kAccountDocs = {
    QStringLiteral("ALIŞ"),   QStringLiteral("AÇIK HESAP"), QStringLiteral("DEKONT"),   QStringLiteral("DEVİR"),
    QStringLiteral("FATURA"), QStringLiteral("HAVALE"),     QStringLiteral("KREDİ KARTI"), QStringLiteral("MASRAF"),
    QStringLiteral("MUTABAKAT"), QStringLiteral("NAKİT"),   QStringLiteral("PEŞİNAT"),  QStringLiteral("POLİÇE"),
    QStringLiteral("SATIŞ"),  QStringLiteral("SENET"),      QStringLiteral("TAKSİT"),   QStringLiteral("VADE FARKI"),
    QStringLiteral("ÇEK"),    QStringLiteral("İADE"),       QStringLiteral("İŞÇİLİK"),  QStringLiteral("MAKBUZ"),
};
// Types for everyday stock movements; the last entry matches the type written for opening stock.
const std::vector<QString> kStockTypes = {
    QStringLiteral("ALIŞ"), QStringLiteral("AÇIK HESAP"), QStringLiteral("DEVİR"), QStringLiteral("FATURA"),
    QStringLiteral("NAKİT"), QStringLiteral("SATIŞ"), QStringLiteral("TAKSİT"), QStringLiteral("İADE"),
    QStringLiteral("İŞÇİLİK"), QStringLiteral("AÇILIŞ"),
};
const std::vector<QString> kBanks = {QStringLiteral("Ziraat Bankası"), QStringLiteral("Halkbank"),
                                     QStringLiteral("Vakıfbank"), QStringLiteral("İş Bankası")};

// What later steps need of an inserted account: its id, and whether it is a supplier. That flag
// decides between purchases and sales and sets the side of account movements.
struct Account {
    qint64 id;
    bool supplier;
};
// What later steps need of an inserted item: its id, unit, and buying and selling prices in kuruş,
// reused for movements, purchases and sales.
struct Item {
    qint64 id;
    QString unit;
    qint64 buyKurus;
    qint64 sellKurus;
};

// Inserts one row into a group tree table and returns its id; -1 is given as the parent of
// top-level groups.
qint64 group(Writer& w, const QString& table, const QString& generator, qint64 parent, const QString& name) {
    return w.insert(table, QStringLiteral("PR_ID"), generator,
                    {{QStringLiteral("PR_PARENT"), parent}, {QStringLiteral("PR_NAME"), name}});
}

// Builds the account group tree (customers with retail and wholesale below it, suppliers, staff),
// then 50 accounts, and returns them in insertion order.
std::vector<Account> accounts(Writer& w) {
    const qint64 customers = group(w, QStringLiteral("CARI_GRUP"), QStringLiteral("GEN_CARI_GRUP_ID"), -1, QStringLiteral("Müşteriler"));
    const qint64 retail = group(w, QStringLiteral("CARI_GRUP"), QStringLiteral("GEN_CARI_GRUP_ID"), customers, QStringLiteral("Perakende"));
    const qint64 wholesale = group(w, QStringLiteral("CARI_GRUP"), QStringLiteral("GEN_CARI_GRUP_ID"), customers, QStringLiteral("Toptan"));
    const qint64 suppliers = group(w, QStringLiteral("CARI_GRUP"), QStringLiteral("GEN_CARI_GRUP_ID"), -1, QStringLiteral("Tedarikçiler"));
    // The staff group gets no accounts, so its id is not kept.
    group(w, QStringLiteral("CARI_GRUP"), QStringLiteral("GEN_CARI_GRUP_ID"), -1, QStringLiteral("Personel"));

    std::vector<Account> out;
    for (int i = 0; i < 50; ++i) {
        // Every fifth account is a supplier (i = 4, 9, ..., 49), ten in all, leaving forty
        // customers.
        const bool supplier = i % 5 == 4;
        const City& city = w.pick(kCities);
        // Surnames are used in turn, so with 25 surnames, accounts i and i + 25 share one.
        const QString surname = kSurnames[size_t(i % int(kSurnames.size()))];
        const QString contact = w.pick(kFirstNames) + QLatin1Char(' ') + surname;
        const QString title = surname + QLatin1Char(' ') + kTrades[size_t((i * 7) % int(kTrades.size()))];
        const int serial = i + 1;
        // Codes start with 120 for customers and 320 for suppliers, followed by the 1-based serial
        // in three digits: i = 4 gives 320.005 and i = 5 gives 120.006. The area code loses its
        // leading 0, so 0216 becomes 216. Customers with i divisible by 3 go to the wholesale
        // group, the rest to retail.
        Row row = {
            {QStringLiteral("CARI_KODU"), QStringLiteral("%1.%2").arg(supplier ? 320 : 120).arg(serial, 3, 10, QLatin1Char('0'))},
            {QStringLiteral("UNVANI"), title},
            {QStringLiteral("OZEL_KOD"), supplier ? QStringLiteral("TEDARİK") : QStringLiteral("MÜŞTERİ")},
            {QStringLiteral("TEL_NO_1"), QStringLiteral("(%1)%2-%3").arg(city.alanKodu.mid(1)).arg(w.between(200, 999)).arg(w.between(1000, 9999))},
            {QStringLiteral("GSM_NO"), QStringLiteral("(53%1)%2-%3").arg(w.between(0, 9)).arg(w.between(200, 999)).arg(w.between(1000, 9999))},
            {QStringLiteral("ADRES_1"), QStringLiteral("%1 Cad. No:%2").arg(w.pick(kSurnames)).arg(w.between(1, 120))},
            {QStringLiteral("IL"), city.il},
            {QStringLiteral("ILCE"), city.ilce},
            {QStringLiteral("VERGI_DAIRESI"), city.ilce},
            {QStringLiteral("VERGI_NO"), QString::number(1000000000LL + qint64(w.between(0, 899999999)))},
            {QStringLiteral("CARI_GRUP_ID"), supplier ? suppliers : (i % 3 == 0 ? wholesale : retail)},
            {QStringLiteral("YETKILI"), contact},
            {QStringLiteral("EMAIL"), QStringLiteral("info@ornek%1.com.tr").arg(serial)},
        };
        // Accounts 0, 9, 18, ... get a two-line note with CR LF line breaks.
        if (i % 9 == 0)
            row.push_back({QStringLiteral("NOTLAR"), QStringLiteral("Ödemeler her ayın 15'inde yapılır.\r\nİrsaliye ile teslim.")});
        out.push_back({w.insert(QStringLiteral("CARI_KART"), QStringLiteral("ID"), QStringLiteral("GEN_CARI_KART_ID"), row), supplier});
    }
    return out;
}

// Builds the stock group tree and then exactly 100 items, returned in insertion order with their
// prices.
std::vector<Item> items(Writer& w) {
    const qint64 food = group(w, QStringLiteral("STOK_GRUP"), QStringLiteral("GEN_STOK_GRUP_ID"), -1, QStringLiteral("Gıda"));
    // groupIds[gi] holds the id of kItemGroups[gi]; the item loop relies on both being in the same
    // order.
    std::vector<qint64> groupIds;
    for (const ItemGroup& g : kItemGroups) {
        // Kuru Gıda and İçecek go under the Gıda group; every other group is top-level.
        const bool isFood = g.name.contains(QStringLiteral("Gıda")) || g.name == QStringLiteral("İçecek");
        groupIds.push_back(group(w, QStringLiteral("STOK_GRUP"), QStringLiteral("GEN_STOK_GRUP_ID"), isFood ? food : -1, g.name));
    }
    std::vector<Item> out;
    // Each round repeats the catalogue in another pack size, until there are 100 items.
    for (size_t round = 0; out.size() < 100; ++round) {
        // The 100 limit is checked at every level so the fill can stop mid-round. With 35 items
        // per pass, rounds 0 and 1 give 70 items. Round 2 ends with the last Kırtasiye item, so
        // Hırdavat gets no ' Büyük Boy' items.
        for (size_t gi = 0; gi < kItemGroups.size() && out.size() < 100; ++gi) {
            for (const auto& [name, unit] : kItemGroups[gi].items) {
                if (out.size() >= 100) break;
                // n is the 0-based item number: it gives the code (STK-0001 for n = 0), the
                // barcode and the note on every 17th item.
                const int n = int(out.size());
                const qint64 buy = w.between(500, 90000);
                // The selling price adds a 15 to 45 percent margin, rounded down by integer
                // division. A buying price of 1000 kuruş with margin 20 gives 1200; 999 with
                // margin 15 gives 999 + 149 = 1148.
                const qint64 sell = buy + buy * w.between(15, 45) / 100;
                Row row = {
                    {QStringLiteral("KODU"), QStringLiteral("STK-%1").arg(n + 1, 4, 10, QLatin1Char('0'))},
                    {QStringLiteral("ADI"), name + kSizes[round % kSizes.size()]},
                    {QStringLiteral("STOK_GRUP_ID"), groupIds[gi]},
                    {QStringLiteral("URETICI_ADI"), w.pick(kSurnames) + QStringLiteral(" Üretim")},
                    {QStringLiteral("ALIS_FIYATI"), money(buy)},
                    {QStringLiteral("SATIS_FIYATI"), money(sell)},
                    {QStringLiteral("BIRIM"), unit},
                    {QStringLiteral("BARKOD"), ean13(n)},
                };
                // Items 0, 17, 34, 51, 68 and 85 get a shelf-life note.
                if (n % 17 == 0) row.push_back({QStringLiteral("NOTLAR"), QStringLiteral("Raf ömrü kısa; ilk giren ilk çıkar.")});
                out.push_back({w.insert(QStringLiteral("STOK_KART"), QStringLiteral("ID"), QStringLiteral("GEN_STOK_KART_ID"), row),
                               unit, buy, sell});
            }
        }
    }
    return out;
}

QString direction(const QString& doc, bool supplier) {
    // What the document usually means for the account: bills charge a customer and credit a
    // supplier; payments the other way round.
    static const QStringList charges = {QStringLiteral("FATURA"), QStringLiteral("SATIŞ"), QStringLiteral("AÇIK HESAP"),
                                        QStringLiteral("DEVİR"), QStringLiteral("VADE FARKI"), QStringLiteral("İŞÇİLİK"),
                                        QStringLiteral("MASRAF"), QStringLiteral("DEKONT"), QStringLiteral("POLİÇE")};
    // MUTABAKAT carries no side, and ALIŞ is always A for customers and suppliers alike; both are
    // settled before the list is consulted.
    if (doc == QStringLiteral("MUTABAKAT")) return QStringLiteral("-");
    if (doc == QStringLiteral("ALIŞ")) return QStringLiteral("A");
    const bool charge = charges.contains(doc);
    // B when a charging document meets a customer or a non-charging one meets a supplier, A
    // otherwise. FATURA gives B on a customer and A on a supplier; NAKİT gives A on a customer and
    // B on a supplier.
    return (charge != supplier) ? QStringLiteral("B") : QStringLiteral("A");
}

// Inserts 320 account movements on random accounts, dated up to 150 days before today. Cheques and
// notes also get endorsement fields, and cheques get bank fields.
void accountMovements(Writer& w, const std::vector<Account>& accounts, const QDate& today) {
    for (int i = 0; i < 320; ++i) {
        // Any account, customer or supplier, with equal chance; accounts must not be empty.
        const Account& a = accounts[size_t(w.between(0, int(accounts.size()) - 1))];
        // Document types come in turn, not at random.
        const QString doc = kAccountDocs[size_t(i % int(kAccountDocs.size()))];
        const QDate date = today.addDays(-w.between(0, 150));
        Row row = {
            {QStringLiteral("CARI_KART_ID"), a.id},
            {QStringLiteral("TARIH"), date},
            {QStringLiteral("ACIKLAMA"), doc + QStringLiteral(" İŞLEMİ")},
            {QStringLiteral("EVRAK_TIPI"), doc},
            {QStringLiteral("EVRAK_NO"), QStringLiteral("E-%1").arg(i + 1, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("BORC_ALACAK"), direction(doc, a.supplier)},
            {QStringLiteral("TUTAR"), money(qint64(w.between(1000, 2500000)))},
            {QStringLiteral("ISLEM_YERI"), QStringLiteral("CH")},
        };
        // These five types always get a due date; any other type gets one with a 20 percent
        // chance. Because || stops at the first match, the chance is drawn only for the other
        // types, and the random sequence depends on that.
        const bool dated = doc == QStringLiteral("ÇEK") || doc == QStringLiteral("SENET") ||
                           doc == QStringLiteral("TAKSİT") || doc == QStringLiteral("AÇIK HESAP") ||
                           doc == QStringLiteral("POLİÇE") || w.chance(20);
        // Due dates fall from 30 days before to 45 days after today, not relative to the
        // movement's own date.
        if (dated) row.push_back({QStringLiteral("VADE_TARIHI"), today.addDays(w.between(-30, 45))});
        if (doc == QStringLiteral("ÇEK") || doc == QStringLiteral("SENET")) {
            // Half of cheques and notes are the company's own; the rest are endorsed and name who
            // endorsed them.
            const bool own = w.chance(50);
            row.push_back({QStringLiteral("KENDI_CIRO"), own ? QStringLiteral("KENDİ") : QStringLiteral("CİRO")});
            if (!own) row.push_back({QStringLiteral("CIRO_EDEN"), w.pick(kFirstNames) + QLatin1Char(' ') + w.pick(kSurnames)});
            // Only a cheque gets bank, branch, account number and account holder.
            if (doc == QStringLiteral("ÇEK")) {
                row.push_back({QStringLiteral("BANKA"), w.pick(kBanks)});
                row.push_back({QStringLiteral("SUBE"), w.pick(kCities).ilce});
                row.push_back({QStringLiteral("HESAP_NO"), QString::number(w.between(10000000, 99999999))});
                row.push_back({QStringLiteral("HESAP_SAHIBI"), w.pick(kFirstNames) + QLatin1Char(' ') + w.pick(kSurnames)});
            }
        }
        w.insert(QStringLiteral("CARI_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_CARI_HAREKET_ID"), row);
    }
}

// items must not be empty; accounts are used only for the roughly one in three everyday movements
// tied to an account.
void stockMovements(Writer& w, const std::vector<Account>& accounts, const std::vector<Item>& items, const QDate& today) {
    // Opening stock of every item, then everyday movements, some of them with an account.
    for (const Item& it : items) {
        // Opening stock is dated 180 days back, before any everyday movement (at most 120 days
        // back), and is valued at the buying price.
        w.insert(QStringLiteral("STOK_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_STOK_HAREKET_ID"),
                 {{QStringLiteral("STOK_KART_ID"), it.id}, {QStringLiteral("TARIH"), today.addDays(-180)},
                  {QStringLiteral("ACIKLAMA"), QStringLiteral("AÇILIŞ STOĞU")}, {QStringLiteral("HAREKET_TIPI"), QStringLiteral("AÇILIŞ")},
                  {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("G")}, {QStringLiteral("ISLEM_YERI"), QStringLiteral("SH")},
                  {QStringLiteral("BIRIM"), it.unit}, {QStringLiteral("MIKTAR"), quantity(w.between(20, 400))},
                  {QStringLiteral("BIRIM_FIYAT"), money(it.buyKurus)}});
    }
    for (int i = 0; i < 160; ++i) {
        const Item& it = items[size_t(w.between(0, int(items.size()) - 1))];
        // The modulus is one less than the list size, so types cycle over the first nine and never
        // reach the opening-stock type.
        const QString type = kStockTypes[size_t(i % (int(kStockTypes.size()) - 1))];
        // ALIŞ is always an entry and SATIŞ always an exit; the others are entries with a 40
        // percent chance. That chance is drawn only for the others, since || and && stop early.
        const bool in = type == QStringLiteral("ALIŞ") || (type != QStringLiteral("SATIŞ") && w.chance(40));
        // MIKTAR runs from 25 to 10000 at scale 2, always a multiple of 25. Entries are priced at
        // the buying price and exits at the selling price.
        Row row = {
            {QStringLiteral("STOK_KART_ID"), it.id},
            {QStringLiteral("TARIH"), today.addDays(-w.between(0, 120))},
            {QStringLiteral("ACIKLAMA"), type + (in ? QStringLiteral(" GİRİŞ") : QStringLiteral(" ÇIKIŞ"))},
            {QStringLiteral("HAREKET_TIPI"), type},
            {QStringLiteral("EVRAK_NO"), QStringLiteral("S-%1").arg(i + 1, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("GIRIS_CIKIS"), in ? QStringLiteral("G") : QStringLiteral("C")},
            {QStringLiteral("ISLEM_YERI"), QStringLiteral("SH")},
            {QStringLiteral("BIRIM"), it.unit},
            {QStringLiteral("MIKTAR"), quantity(w.between(1, 400) * 25, 2)},
            {QStringLiteral("BIRIM_FIYAT"), money(in ? it.buyKurus : it.sellKurus)},
        };
        // About a third of movements are tied to a random account, with a due date from 10 days
        // before to 30 days after today.
        if (w.chance(35)) {
            const Account& a = accounts[size_t(w.between(0, int(accounts.size()) - 1))];
            row.push_back({QStringLiteral("CARI_KART_ID"), a.id});
            row.push_back({QStringLiteral("VADE_TARIHI"), today.addDays(w.between(-10, 30))});
        }
        w.insert(QStringLiteral("STOK_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_STOK_HAREKET_ID"), row);
    }
}

// Inserts 40 purchases, each of one random item from a random supplier, with vehicle and handover
// details.
void purchases(Writer& w, const std::vector<Account>& accounts, const std::vector<Item>& items, const QDate& today) {
    // pick needs this list to be non-empty, which the ten suppliers from accounts() ensure.
    std::vector<Account> suppliers;
    for (const Account& a : accounts)
        if (a.supplier) suppliers.push_back(a);
    const std::vector<QString> types = {QStringLiteral("FATURA"), QStringLiteral("AÇIK HESAP"), QStringLiteral("NAKİT"),
                                        QStringLiteral("TAKSİT"), QStringLiteral("İADE")};
    for (int i = 0; i < 40; ++i) {
        const Item& it = w.pick(items);
        // Only KG items can be weighed, and then with a 60 percent chance; the chance is drawn
        // only for KG items.
        const bool weighed = it.unit == QStringLiteral("KG") && w.chance(60);
        // Types repeat every five purchases: FATURA, AÇIK HESAP, NAKİT, TAKSİT, İADE.
        const QString type = types[size_t(i % int(types.size()))];
        Row row = {
            {QStringLiteral("TARIH"), today.addDays(-w.between(0, 90))},
            {QStringLiteral("SAAT"), QTime(w.between(8, 18), w.between(0, 59), w.between(0, 59))},
            {QStringLiteral("CARI_KART_ID"), w.pick(suppliers).id},
            {QStringLiteral("STOK_KART_ID"), it.id},
            {QStringLiteral("BIRIM"), it.unit},
            {QStringLiteral("BIRIM_FIYAT"), money(it.buyKurus)},
            {QStringLiteral("EVRAK_NO"), QStringLiteral("AF-%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("HAREKET_TIPI"), type},
            {QStringLiteral("STOK_ISLE"), 1},
            {QStringLiteral("CARI_ISLE"), 1},
            {QStringLiteral("ARAC_TURU"), QStringLiteral("KAMYONET")},
            {QStringLiteral("ARAC_PLAKA"), QStringLiteral("%1 ZS %2").arg(w.between(1, 81), 2, 10, QLatin1Char('0')).arg(w.between(100, 999))},
            {QStringLiteral("TESLIM_EDEN"), w.pick(kFirstNames)},
            {QStringLiteral("TESLIM_ALAN"), w.pick(kFirstNames)},
        };
        // Only open-account and instalment purchases get a due date.
        if (type == QStringLiteral("AÇIK HESAP") || type == QStringLiteral("TAKSİT"))
            row.push_back({QStringLiteral("VADE_TARIHI"), today.addDays(w.between(-15, 60))});
        // A weighed purchase records full and empty weights instead of MIKTAR. The tare is 2 to
        // 20, and the full weight exceeds it by at least 50: a tare of 10 allows 60 to 1500.
        if (weighed) {
            const int tare = w.between(2, 20);
            row.push_back({QStringLiteral("DOLU"), quantity(w.between(tare + 50, 1500))});
            row.push_back({QStringLiteral("BOS"), quantity(tare)});
        } else {
            row.push_back({QStringLiteral("MIKTAR"), quantity(w.between(5, 300))});
        }
        w.insert(QStringLiteral("ALIS"), QStringLiteral("ID"), QStringLiteral("GEN_ALIS_ID"), row);
    }
}

// Writes a sale's instalment plan as account movements linked by SATIS_ID. It starts with a down
// payment of one fifth on the sale date, followed by 2 to 6 instalments, the k-th due k months
// after the sale.
void paymentPlan(Writer& w, qint64 saleId, qint64 accountId, const QDate& saleDate, qint64 totalKurus) {
    // Integer division: a total of 10001 kuruş gives a down payment of 2000 and leaves 8001.
    const qint64 down = totalKurus / 5;
    w.insert(QStringLiteral("CARI_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_CARI_HAREKET_ID"),
             {{QStringLiteral("CARI_KART_ID"), accountId}, {QStringLiteral("SATIS_ID"), saleId},
              {QStringLiteral("TAKSIT_SATIS"), 1}, {QStringLiteral("ISLEM_YERI"), QStringLiteral("CH")},
              {QStringLiteral("TARIH"), saleDate}, {QStringLiteral("ACIKLAMA"), QStringLiteral("PEŞİNAT")},
              {QStringLiteral("BORC_ALACAK"), QStringLiteral("A")}, {QStringLiteral("EVRAK_TIPI"), QStringLiteral("PEŞİNAT")},
              {QStringLiteral("TUTAR"), money(down)}});
    const int n = w.between(2, 6);
    const QStringList forms = {QStringLiteral("KREDİ KARTI"), QStringLiteral("SENET"), QStringLiteral("ÇEK"), QStringLiteral("AÇIK HESAP")};
    // One payment form for every instalment of the plan; AÇIK HESAP instalments carry '-' as their
    // side, the others A.
    const QString form = forms[w.between(0, 3)];
    const qint64 rest = totalKurus - down;
    const qint64 each = rest / n;
    for (int k = 1; k <= n; ++k) {
        // The last instalment takes what integer division left over, so the instalments add up to
        // rest exactly: 8001 over 4 gives 2000, 2000, 2000 and 2001.
        const qint64 amount = k == n ? rest - each * (n - 1) : each;
        w.insert(QStringLiteral("CARI_HAREKET"), QStringLiteral("ID"), QStringLiteral("GEN_CARI_HAREKET_ID"),
                 {{QStringLiteral("CARI_KART_ID"), accountId}, {QStringLiteral("SATIS_ID"), saleId},
                  {QStringLiteral("TAKSIT_SATIS"), 1}, {QStringLiteral("ISLEM_YERI"), QStringLiteral("CH")},
                  {QStringLiteral("TARIH"), saleDate},
                  {QStringLiteral("ACIKLAMA"), form + QStringLiteral(" %1.TAKSİT").arg(k)},
                  {QStringLiteral("BORC_ALACAK"), form == QStringLiteral("AÇIK HESAP") ? QStringLiteral("-") : QStringLiteral("A")},
                  {QStringLiteral("EVRAK_TIPI"), form},
                  {QStringLiteral("VADE_TARIHI"), saleDate.addMonths(k)},
                  {QStringLiteral("TUTAR"), money(amount)}});
    }
}

// Inserts 60 sales to random customers, each of one item with a due date 30 days after the sale.
// Instalment sales get a payment plan, and most sales other than returns get deliveries.
void sales(Writer& w, const std::vector<Account>& accounts, const std::vector<Item>& items, const QDate& today) {
    // Forty customers; pick needs at least one.
    std::vector<Account> customers;
    for (const Account& a : accounts)
        if (!a.supplier) customers.push_back(a);
    // FATURA is listed twice, so every six sales bring two invoices and one each of cash, open
    // account, instalment and return.
    const std::vector<QString> types = {QStringLiteral("FATURA"), QStringLiteral("NAKİT"), QStringLiteral("AÇIK HESAP"),
                                        QStringLiteral("TAKSİT"), QStringLiteral("FATURA"), QStringLiteral("İADE")};
    const std::vector<QString> shipDocs = {QStringLiteral("FATURA"), QStringLiteral("İRSALİYE"), QStringLiteral("DİĞER")};
    for (int i = 0; i < 60; ++i) {
        const Item& it = w.pick(items);
        const Account& customer = w.pick(customers);
        const QString type = types[size_t(i % int(types.size()))];
        const QDate date = today.addDays(-w.between(0, 60));
        // Whole units from 1 to 120; the plan total and the deliveries below are computed from it.
        const int qty = w.between(1, 120);
        // TESLIM_MIKTARI starts at 0 and is overwritten with the delivered sum only when
        // deliveries are written.
        const qint64 saleId = w.insert(
            QStringLiteral("SATIS"), QStringLiteral("ID"), QStringLiteral("GEN_SATIS_ID"),
            {{QStringLiteral("TARIH"), date},
             {QStringLiteral("SAAT"), QTime(w.between(8, 19), w.between(0, 59), w.between(0, 59))},
             {QStringLiteral("CARI_KART_ID"), customer.id},
             {QStringLiteral("STOK_KART_ID"), it.id},
             {QStringLiteral("MIKTAR"), quantity(qty)},
             {QStringLiteral("BIRIM"), it.unit},
             {QStringLiteral("BIRIM_FIYAT"), money(it.sellKurus)},
             {QStringLiteral("EVRAK_NO"), QStringLiteral("SF-%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("HAREKET_TIPI"), type},
             {QStringLiteral("STOK_ISLE"), 1},
             {QStringLiteral("CARI_ISLE"), 1},
             {QStringLiteral("VADE_TARIHI"), date.addDays(30)},
             {QStringLiteral("TESLIM_MIKTARI"), quantity(0)}});
        // The plan total is quantity times selling price in kuruş: 3 units at 1200 give 3600.
        if (type == QStringLiteral("TAKSİT")) paymentPlan(w, saleId, customer.id, date, qty * it.sellKurus);
        // Returns get no deliveries, and other sales get them with a 65 percent chance, drawn only
        // when the sale is not a return. Skipped sales keep TESLIM_MIKTARI at 0.
        if (type == QStringLiteral("İADE") || !w.chance(65)) continue;
        // Partial and full deliveries; the program keeps TESLIM_MIKTARI as their sum.
        int delivered = 0;
        // One to three deliveries; the loop also stops as soon as the whole quantity is delivered.
        const int parts = w.between(1, 3);
        for (int p = 0; p < parts && delivered < qty; ++p) {
            // Each delivery ships half of what remains, at least 1; on the last part only, a 50
            // percent draw ships all the rest. qty 10 with 3 parts gives 5, then 2, then 3 or 1,
            // for 10 or 8 in all. The loop condition keeps at least 1 unit remaining, so delivered
            // never exceeds qty.
            const int amount = p == parts - 1 && w.chance(50) ? qty - delivered : std::max(1, (qty - delivered) / 2);
            delivered += amount;
            // Deliveries are three days apart, starting on the sale date.
            w.insert(QStringLiteral("SEVKIYAT"), QStringLiteral("ID"), QStringLiteral("GEN_SEVKIYAT_ID"),
                     {{QStringLiteral("SATIS_ID"), saleId},
                      {QStringLiteral("TARIH"), date.addDays(p * 3)},
                      {QStringLiteral("SAAT"), QTime(w.between(8, 18), 0, 0)},
                      {QStringLiteral("EVRAK_NO"), QStringLiteral("İR-%1-%2").arg(i + 1).arg(p + 1)},
                      {QStringLiteral("EVRAK_TURU"), w.pick(shipDocs)},
                      {QStringLiteral("MIKTAR"), quantity(amount)},
                      {QStringLiteral("BIRIM"), it.unit},
                      {QStringLiteral("ARAC_PLAKA"), QStringLiteral("%1 DM %2").arg(w.between(1, 81), 2, 10, QLatin1Char('0')).arg(w.between(100, 999))},
                      {QStringLiteral("ARAC_TURU"), QStringLiteral("KAMYON")},
                      {QStringLiteral("TESLIM_EDEN"), w.pick(kFirstNames)},
                      {QStringLiteral("TESLIM_ALAN"), w.pick(kFirstNames)}});
        }
        // Runs only after at least one delivery, since the first pass of the loop always ships
        // something.
        w.run(QStringLiteral("UPDATE SATIS SET TESLIM_MIKTARI = :M WHERE ID = :ID"),
              {{QStringLiteral("M"), quantity(delivered)}, {QStringLiteral("ID"), saleId}});
    }
}

}  // namespace

// Fills db as of today: movement dates are counted back from it and due dates lie around it.
void fillDemoCompany(fb::Database& db, const QDate& today) {
    fb::Transaction tr(db);
    // The TANIMLAR update below has no WHERE clause, so it names the custom fields in every row of
    // that table; it draws no random value.
    Writer w(tr);
    // Named custom fields, as a shop that uses them would have set in "Tanımlar".
    fb::Statement::run(tr, QStringLiteral("update TANIMLAR set CARI_KART_OZEL_ALAN_1 = 'Sektör', "
                                          "CARI_HAREKET_OZEL_ALAN_1 = 'Proje', "
                                          "CARI_HAREKET_OZEL_ALAN_2 = 'Bölge', "
                                          "STOK_KART_OZEL_ALAN_1 = 'Raf'"),
                       {});
    // Accounts and items must come first, because every later step takes ids, units and prices
    // from them.
    const std::vector<Account> accs = accounts(w);
    const std::vector<Item> its = items(w);
    // The order of these four steps fixes which random values each one gets; swapping them yields
    // different demo data.
    accountMovements(w, accs, today);
    stockMovements(w, accs, its, today);
    purchases(w, accs, its, today);
    sales(w, accs, its, today);
    // Nothing is committed before this point, so all the demo rows become visible together.
    tr.commit();
}

}  // namespace data
