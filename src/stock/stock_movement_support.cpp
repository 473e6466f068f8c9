/*
 * Supplies what the stock movement window, the item statement and the movements page share. The
 * administrator gate lives in a function-local static that checkAdministrator consults. Text
 * helpers format item fields for StockBand. stockMovementSide and useStockMovementWindows make a
 * generic account movement list act on stock movements, routing its hooks to Frm_Stok_Islem,
 * openStockMovementOwner and checkAdministrator. stockMovementColumns builds the grid for either
 * list kind, and prepareItemStatement arranges the item and movement row sets that the statement
 * and its band read.
 */
#include "stock/stock_movement_support.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/frm_cari_islem.h"
#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "core/number_format.h"
#include "data/company_data.h"
#include "data/registry_data.h"
#include "data/row_set.h"
#include "stock/frm_stok_islem.h"
#include "ui/code_combo.h"
#include "ui/command_bar.h"

namespace stock {

namespace {

using accounts::addBandForm;
using accounts::codedColumn;
using accounts::valueBadge;
using ui::GridBand;
using ui::GridColumn;

// A function-local static, so the check exists before any caller reaches it; it stays empty until
// setAdministratorCheck installs one.
std::function<bool()>& administratorCheck() {
    static std::function<bool()> check;
    return check;
}

}  // namespace

// Replaces any earlier check; passing an empty function returns to the state where every change
// command is refused.
void setAdministratorCheck(std::function<bool()> check) {
    administratorCheck() = std::move(check);
}

bool checkAdministrator() {
    // The installed check is called only when one exists, and a true answer admits at once.
    if (administratorCheck() && administratorCheck()()) return true;
    // An installed check has told the user itself.
    if (!administratorCheck())
        core::Dialogs::current().message(QStringLiteral("Uyarı"), data::kNoRight,
                                         core::Dialogs::Icon::Warning);
    // Reached when an installed check said no or when none is installed, so without a check every
    // command is refused.
    return false;
}

// Built once on first call; the type column below offers its values in this order.
const QStringList& stockMovementTypes() {
    static const QStringList types = {QStringLiteral("ALIŞ"),    QStringLiteral("AÇIK HESAP"),
                                      QStringLiteral("DEVİR"),   QStringLiteral("FATURA"),
                                      QStringLiteral("NAKİT"),   QStringLiteral("SATIŞ"),
                                      QStringLiteral("TAKSİT"),  QStringLiteral("İADE"),
                                      QStringLiteral("İŞÇİLİK"), QStringLiteral("AÇILIŞ")};
    return types;
}

// Only the three one-letter codes are translated; an empty or unknown code comes back unchanged,
// so "X" shows as "X".
QString stockStateText(const QString& code) {
    if (code == QLatin1String("K")) return QStringLiteral("STOK YOK");
    if (code == QLatin1String("G")) return QStringLiteral("STOK MEVCUT");
    if (code == QLatin1String("C")) return QStringLiteral("STOK EKSİDE");
    return code;
}

// The value goes through accounts::decimalOf first, so the quantity format always receives a
// decimal whatever type the row set returned.
QString quantityText(const QVariant& value) {
    return core::quantityFormat().display(accounts::decimalOf(value));
}

// A closed row set or one with no current row gives blank text, so every band field clears
// together when no item is shown.
QString itemFieldText(const data::RowSet& item, const QString& column) {
    if (!item.isOpen() || item.currentRow() < 0) return {};
    const QVariant v = item.value(column);
    if (column == QLatin1String("BAKIYE_DURUM")) return stockStateText(v.toString());
    // Any column whose name ends in _MIKTAR, such as GIREN_MIKTAR, CIKAN_MIKTAR or KALAN_MIKTAR,
    // gets the quantity format.
    if (column.endsWith(QLatin1String("_MIKTAR"))) return quantityText(v);
    return v.toString();
}

// Built once on first call: the movements row set, the item key column, the stock origin, a mapper
// from another origin to the column holding its owner's key, and note kind 5.
const accounts::MovementSide& stockMovementSide() {
    static const accounts::MovementSide side{kMovements, QStringLiteral("STOK_KART_ID"),
                                             accounts::kOriginStock,
                                             [](const QString& origin) -> QString {
                                                 if (origin == accounts::kOriginAccount)
                                                     return QStringLiteral("CARI_HAREKET_ID");
                                                 if (origin == accounts::kOriginPurchase)
                                                     return QStringLiteral("ALIS_ID");
                                                 if (origin == accounts::kOriginSale)
                                                     return QStringLiteral("SATIS_ID");
                                                 // Every other origin, including the stock origin
                                                 // itself, maps to an empty column name.
                                                 return {};
                                             },
                                             5};
    return side;
}

void openStockMovementOwner(data::CompanyData& company, const QString& origin, qint64 recordId,
                            QWidget* parent) {
    // Account movements are opened directly and only for a positive key; a zero or negative key
    // opens nothing.
    if (origin == accounts::kOriginAccount) {
        if (recordId > 0) accounts::openAccountMovement(company, recordId, parent);
        return;
    }
    // Every other origin goes to the shared origin dispatcher.
    accounts::openByOrigin(company, origin, recordId, parent);
}

void useStockMovementWindows(accounts::AccountMovementCommands& commands,
                             data::CompanyData& company, QWidget* window,
                             std::function<void()> afterChange) {
    // The hooks are replaced in place, so this must run before the commands are used; company is
    // captured by reference and window by pointer, so both must outlive the commands.
    accounts::AccountMovementCommands::Hooks& hooks = commands.hooks();
    hooks.movementWindow = [&company, window](int mode) {
        Frm_Stok_Islem::showMovement(company, mode, window);
    };
    hooks.originWindow = [&company, window](const QString& origin, qint64 recordId) {
        openStockMovementOwner(company, origin, recordId, window);
    };
    // The check runs each time a change command runs, not once here, so a check installed later
    // still applies.
    hooks.mayChange = [] { return checkAdministrator(); };
    hooks.afterChange = std::move(afterChange);
}

// Columns are assembled left band first, then the shared middle, then quantities and the right
// band: a statement gets 19 columns (3 left, 10 middle, 2 hidden quantities, 3 right, KALAN) and
// the all-items list 20 (5 left, 10 middle, 2 quantities, 3 right).
ui::GridColumns stockMovementColumns(StockMovementList list) {
    GridColumn type =
        GridColumn::forField(QStringLiteral("HAREKET_TIPI"), QStringLiteral("İşlem Şekli"));
    // Each movement type is offered as a value whose stored and shown text are the same, with its
    // own badge.
    for (const QString& t : stockMovementTypes()) type.withValueText(t, t, valueBadge(t));

    const bool statement = list == StockMovementList::Statement;
    // The count footer on TARIH counts the listed movements; ID is hidden but sorted ascending
    // first, so rows start in entry order.
    ui::GridColumns columns{
        GridColumn::forField(QStringLiteral("TARIH"), QStringLiteral("Tarih"))
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(ui::GridSummary::Count, QStringLiteral(",0")),
        GridColumn::forField(QStringLiteral("ID"), QString())
            .inBand(GridBand::Left)
            .hidden()
            .describedAs(QStringLiteral("Kayıt No"))
            .sortedAtFirst(ui::GridSort::Ascending),
        codedColumn(QStringLiteral("ISLEM_YERI"), QStringLiteral(" "),
              {{accounts::kOriginSale, QStringLiteral("Satış")},
               {accounts::kOriginPurchase, QStringLiteral("Alış")},
               {accounts::kOriginAccount, QStringLiteral("Cari Hareket")},
               {accounts::kOriginStock, QStringLiteral("Stok Hareket")}})
            .inBand(GridBand::Left)
            .showingIconOnly()
            .describedAs(QStringLiteral("İşlem Yeri")),
    };
    // Only the all-items list needs the item's name and code; a statement is about the one item
    // shown in the band.
    if (!statement) {
        columns.push_back(GridColumn::forField(QStringLiteral("ADI"), QStringLiteral("Stok Adı"))
                              .inBand(GridBand::Left));
        columns.push_back(GridColumn::forField(QStringLiteral("KODU"), QStringLiteral("Stok Kodu"))
                              .inBand(GridBand::Left));
    }
    const ui::GridColumns middle{
        type,
        GridColumn::forField(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")),
        GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")),
        GridColumn::forField(QStringLiteral("BIRIM"), QStringLiteral("Birim")),
        GridColumn::forField(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat"))
            .asMoney(),
        GridColumn::forField(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No"))
            .notFilterable(),
        GridColumn::forField(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")).asDate(),
        // Captioned from the company's custom-field names when the list opens.
        GridColumn::forField(QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Alan 1")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Alan 2")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Alan 3")),
    };
    columns.insert(columns.end(), middle.begin(), middle.end());
    // In a statement both quantity columns are hidden, and the running KALAN column below works
    // from the same two fields; the all-items list shows entry before exit.
    if (statement) {
        GridColumn out =
            GridColumn::forField(QStringLiteral("CIKIS_MIKTARI"), QStringLiteral("Çıkış Miktari"))
                .asQuantity();
        GridColumn in =
            GridColumn::forField(QStringLiteral("GIRIS_MIKTARI"), QStringLiteral("Giriş Miktarı"))
                .asQuantity();
        columns.push_back(out.hidden());
        columns.push_back(in.hidden());
    } else {
        columns.push_back(
            GridColumn::forField(QStringLiteral("GIRIS_MIKTARI"), QStringLiteral("Giriş Miktar"))
                .asQuantity());
        columns.push_back(
            GridColumn::forField(QStringLiteral("CIKIS_MIKTARI"), QStringLiteral("Çıkış Miktar"))
                .asQuantity());
    }
    columns.push_back(GridColumn::forField(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"))
                          .inBand(GridBand::Right)
                          .asQuantity());
    columns.push_back(GridColumn::forField(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"))
                          .inBand(GridBand::Right)
                          .asMoney()
                          .notFilterable());
    columns.push_back(codedColumn(QStringLiteral("GIRIS_CIKIS"), QStringLiteral(" "),
                            {{QStringLiteral("G"), QStringLiteral("G")},
                             {QStringLiteral("C"), QStringLiteral("C")},
                             {QStringLiteral("-"), QStringLiteral("-")}})
                          .inBand(GridBand::Right)
                          .describedAs(QStringLiteral("Giriş / Çıkış")));
    // KALAN adds GIRIS_MIKTARI and subtracts CIKIS_MIKTARI row by row: an entry of 10 followed by
    // an exit of 4 shows 10 then 6.
    if (statement)
        // In the company's quantity format, as the item's "Kalan" above the list, which the
        // last line's value equals.
        columns.push_back(GridColumn::running(QStringLiteral("KALAN"), QStringLiteral("Kalan"),
                                              {{QStringLiteral("GIRIS_MIKTARI"), 1},
                                               {QStringLiteral("CIKIS_MIKTARI"), -1}})
                              .asQuantity()
                              .inBand(GridBand::Right));
    return columns;
}

// The order matters: both row sets are closed before their masters are cleared and their SQL
// changed, and the item is opened before the movements so they have an open master to follow.
void prepareItemStatement(data::CompanyData& company, const QVariant& itemId) {
    data::RowSet& item = company.rowSet(kMovementItem);
    data::RowSet& movements = company.rowSet(kMovements);
    movements.close();
    item.close();
    // The movements page leaves the item following its movement list.
    item.setMaster(nullptr, {});
    movements.setMaster(nullptr, {});
    // The item is read by its key alone, bound as :ID.
    item.setSql(QStringLiteral("Select * from stok_KART where  ID = :ID"));
    item.setParam(QStringLiteral("ID"), itemId);
    item.open();
    // Only the first kStatementFirstRows (200) rows are read on open; the rest come incrementally.
    movements.setIncremental(kStatementFirstRows);
    movements.setSql(QStringLiteral("select ") + kMovementsFrom +
                     QStringLiteral(" where stok_hareket.stok_kart_id = :ID order by stok_hareket.id"));
    // The movements follow the item through its ID column, which feeds the :ID of the query above.
    movements.setMaster(&item, QStringLiteral("ID"));
    movements.open();
}

// --- the item band ---

StockBand::StockBand(QWidget* parent) : PartyBand(parent) {
    setObjectName(QStringLiteral("stokBandi"));
    auto* layout = new QHBoxLayout(this);

    auto* names = new QVBoxLayout;
    // Makes a bold, grey label enlarged 1.4 times and selectable with the mouse, names and
    // describes it by its column key, and records it in m_labels under that key so showItem can
    // fill it.
    auto bigGrey = [this](const char* key) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(key));
        label->setAccessibleDescription(QString::fromLatin1(key));
        QFont f = label->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.4);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: grey;"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_labels.insert(QString::fromLatin1(key), label);
        return label;
    };
    names->addWidget(bigGrey("KODU"));
    names->addWidget(bigGrey("ADI"));
    names->addStretch(1);
    layout->addLayout(names);

    // Each entry is a column, a caption and an optional style; the fields land in m_fields under
    // their column key, which showItem later passes to itemFieldText.
    addBandForm(layout, this, m_fields,
                {{"URETICI_ADI", "Üretici        :", nullptr},
                 {"OZELKOD1", "Özel Kod 1 :", nullptr},
                 {"OZELKOD2", "Özel Kod 2 :", nullptr},
                 {"OZELKOD3", "Özel Kod 3 :", nullptr}},
                true);
    // The notes button sits between the two forms, bold and aligned to the top; showItem decides
    // whether it is visible.
    QPushButton* notes = addNotesButton();
    QFont bold = notes->font();
    bold.setBold(true);
    notes->setFont(bold);
    layout->addWidget(notes, 0, Qt::AlignTop);
    layout->addStretch(1);
    addBandForm(layout, this, m_fields,
                {{"GIREN_MIKTAR", "Stok Giriş :", "color: blue; font-weight: bold;"},
                 {"CIKAN_MIKTAR", "Stok Çıkış :", "color: red; font-weight: bold;"},
                 {"KALAN_MIKTAR", "Kalan :", "color: green; font-weight: bold;"},
                 {"BAKIYE_DURUM", "Kalan Durum :", nullptr}},
                true);
    // m_fields.value is dereferenced without a check, so these four keys must stay in the form
    // above.
    for (const char* column : {"GIREN_MIKTAR", "CIKAN_MIKTAR", "KALAN_MIKTAR", "BAKIYE_DURUM"})
        m_fields.value(QString::fromLatin1(column))->setAlignment(Qt::AlignRight);
    // The status line is the last widget, at the right end of the band.
    layout->addWidget(addStatus(), 0, Qt::AlignTop);
}

void StockBand::showItem(const data::RowSet& item) {
    // Uses the same test as itemFieldText, so the labels, the fields and the notes button all
    // clear together.
    const bool shown = item.isOpen() && item.currentRow() >= 0;
    auto value = [&](const char* column) {
        return shown ? item.value(QString::fromLatin1(column)) : QVariant();
    };
    for (const char* column : {"KODU", "ADI"})
        m_labels.value(QString::fromLatin1(column))->setText(value(column).toString());
    // Every field in m_fields is refreshed through its key, so a new form entry needs no extra
    // code here.
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        it.value()->setText(itemFieldText(item, it.key()));
    // Visible only when an item is shown and its NOTLAR holds non-blank text; notes made only of
    // whitespace keep it hidden.
    m_notes->setVisible(shown && !value("NOTLAR").toString().trimmed().isEmpty());
}

}  // namespace stock
