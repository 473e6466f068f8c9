/*
 * Implements the shipment dialog. build() creates the widgets: two property lists bound to the
 * current Tbl_Sevkiyat row, read-only labels that mirror the current Tbl_Satis row, and a notes
 * box. bind() then wires the lists and notes to the shipment set and redraws the sale labels on
 * the sale set's signals. The static helpers prepare the row before the window opens. The buttons
 * then add, delete, save or discard, and each does nothing once finish() has been called. Saving
 * posts the row, refreshes the set, recomputes the delivered sum and, in mode OnItsOwn, commits.
 * Discarding cancels the row and, in mode OnItsOwn, also calls the company's discard.
 */
#include "trade/frm_sevkiyat.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTime>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "core/decimal.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "stock/stock_movement_support.h"
#include "trade/delivered_sum.h"
#include "trade/trade_links.h"
#include "ui/code_combo.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace trade {

namespace {

// These names are how the company hands out the shared record sets. The window and the static
// helpers look the sets up by them.
const QString kShipments = QStringLiteral("Tbl_Sevkiyat");
const QString kSale = QStringLiteral("Tbl_Satis");

// Offered in this order. Each text is also the value stored in EVRAK_TURU.
QList<ui::CodeItem> documentTypes() {
    return ui::codeItems(
        {QStringLiteral("FATURA"), QStringLiteral("İRSALİYE"), QStringLiteral("DİĞER")});
}

// The sale the window's shipments belong to: the current sale, or else the shipment's own.
QVariant saleId(const data::RowSet& sale, const data::RowSet& shipments) {
    // The sale's ID wins whenever the sale set has a current row. If the sale set is closed or
    // empty, the current shipment's SATIS_ID is used instead. With neither available, the result
    // is a null QVariant and the new row gets no sale.
    if (sale.isOpen() && sale.currentRow() >= 0) return sale.value(QStringLiteral("ID"));
    if (shipments.isOpen() && shipments.currentRow() >= 0)
        return shipments.value(QStringLiteral("SATIS_ID"));
    return {};
}

// The time is cut to whole minutes: 14:37:52.410 is stored as 14:37. The appended row becomes
// current and is left unposted.
void startRow(data::RowSet& shipments, const QVariant& sale) {
    shipments.append();
    shipments.setValue(QStringLiteral("SATIS_ID"), sale);
    shipments.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    const QTime now = QTime::currentTime();
    shipments.setValue(QStringLiteral("SAAT"), QTime(now.hour(), now.minute()));
}

}  // namespace

// The window holds references to the company and its two record sets, so the company must outlive
// the window.
Frm_Sevkiyat::Frm_Sevkiyat(data::CompanyData& company, int mode, QWidget* parent)
    : ui::EntryDialog(mode, parent),
      m_company(company),
      m_shipments(company.rowSet(kShipments)),
      m_sale(company.rowSet(kSale)) {
    setObjectName(QStringLiteral("Frm_Sevkiyat"));
    setWindowTitle(QStringLiteral("Sevkiyat - İşlemler"));
    // No title-bar buttons: the window ends through "Kaydet" or "Vazgeç" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // build() must come first: bind() uses m_info, m_delivery and m_notes, which only build()
    // creates.
    build();
    bind();
}

Frm_Sevkiyat::~Frm_Sevkiyat() = default;

bool Frm_Sevkiyat::showShipment(data::CompanyData& company, int mode, QWidget* parent) {
    // The mode is passed through unchanged and decides in save and discard whether this window
    // commits.
    Frm_Sevkiyat window(company, mode, parent);
    return window.exec() == QDialog::Accepted;
}

void Frm_Sevkiyat::startShipment(data::CompanyData& company) {
    data::RowSet& shipments = company.rowSet(kShipments);
    // saleId is evaluated as an argument before startRow appends. It therefore still sees the
    // previous current shipment, whose SATIS_ID it may fall back on.
    startRow(shipments, saleId(company.rowSet(kSale), shipments));
}

void Frm_Sevkiyat::startCopy(data::CompanyData& company) {
    data::RowSet& shipments = company.rowSet(kShipments);
    // Without a current shipment nothing is copied and no row is started.
    if (shipments.currentRow() < 0) return;
    // Values are gathered before append(), because append() moves the current row to the new,
    // empty row. Only the columns listed in the definition's written set are copied, and they are
    // set in hash order, not column order.
    QHash<QString, fb::Value> copied;
    for (const QString& column : shipments.definition().written)
        copied.insert(column, shipments.value(column));
    shipments.append();
    for (auto it = copied.cbegin(); it != copied.cend(); ++it)
        shipments.setValue(it.key(), it.value());
}

// --- layout ---

void Frm_Sevkiyat::build() {
    auto* root = new QVBoxLayout(this);
    auto* band = new QGroupBox(QStringLiteral(" Sevkiyat Bilgisi "), this);
    band->setObjectName(QStringLiteral("sevkiyatBilgisi"));
    auto* bandLayout = new QHBoxLayout(band);

    m_info = new ui::PropertyList(
        {ui::PropertyRow::date(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarih/Saat :")),
         ui::PropertyRow::time(QStringLiteral("SAAT"), QString())
             .withAccessibleName(QStringLiteral("İşlem Saati"))
             .withBesidePrevious(),
         ui::PropertyRow::quantity(QStringLiteral("MIKTAR"), QStringLiteral("Sevk Miktarı :")),
         ui::PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim :"), 2),
         ui::PropertyRow::code(QStringLiteral("EVRAK_TURU"), QStringLiteral("Sevk Evrak Türü :"),
                               documentTypes()),
         ui::PropertyRow::text(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No :")),
         ui::PropertyRow::valueList(QStringLiteral("ARAC_TURU"), QStringLiteral("Araç Türü :"), 21),
         ui::PropertyRow::valueList(QStringLiteral("ARAC_PLAKA"), QStringLiteral("Araç Plaka :"),
                                    22),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_ALAN_1"), QStringLiteral("Özel Alan 1 :"),
                                    28)
             .withAccessibleName(QStringLiteral("Özel Alan 1")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_ALAN_2"), QStringLiteral("Özel Alan 2 :"),
                                    29)
             .withAccessibleName(QStringLiteral("Özel Alan 2")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_ALAN_3"), QStringLiteral("Özel Alan 3 :"),
                                    30)
             .withAccessibleName(QStringLiteral("Özel Alan 3"))},
        band);
    m_info->setObjectName(QStringLiteral("sevkiyatBilgileri"));
    m_info->setAccessibleName(QStringLiteral("Sevkiyat Bilgisi"));
    // The height grows with the number of rows. For example, 11 row names, a font height of 16 and
    // a frame of 1 give 11 × (16 + 9) + 2 = 277.
    m_info->setMinimumHeight(int(m_info->rowNames().size()) * (fontMetrics().height() + 9) +
                             2 * m_info->frameWidth());
    bandLayout->addWidget(m_info, 1);

    auto* right = new QWidget(band);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* sale = new QWidget(right);
    sale->setObjectName(QStringLiteral("satisBilgisi"));
    auto* saleLayout = new QGridLayout(sale);
    // Each value label carries its column key as object name and accessible description, and is
    // registered in m_saleLabels under that key. showSale fills exactly the registered labels, and
    // saleText reads them. Caption labels are not registered.
    auto saleLabel = [&](const char* key) {
        auto* label = new QLabel(sale);
        label->setObjectName(QString::fromLatin1(key));
        label->setAccessibleDescription(QString::fromLatin1(key));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_saleLabels.insert(QString::fromLatin1(key), label);
        return label;
    };
    // The sale's name sits alone on grid row 0, spanning both columns, in a bold font 1.4 times
    // the default size.
    QLabel* name = saleLabel("ADI");
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    name->setFont(big);
    name->setStyleSheet(QStringLiteral("color: maroon;"));
    saleLayout->addWidget(name, 0, 0, 1, 2);
    int row = 1;
    // Each tuple is a caption, a column key and a style sheet, placed on rows 1 to 3 under the
    // name. For example, BEKLEYEN_MIKTAR lands on row 3 in bold red. Captions are read as UTF-8
    // for their Turkish letters; keys and styles are read as Latin-1.
    for (auto [caption, key, style] :
         {std::tuple{"Miktar :", "MIKTAR", ""},
          std::tuple{"Sevk Miktarı :", "TESLIM_MIKTARI", "color: blue; font-weight: bold;"},
          std::tuple{"Bekleyen Miktar :", "BEKLEYEN_MIKTAR", "color: red; font-weight: bold;"}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), sale);
        QLabel* value = saleLabel(key);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setStyleSheet(QString::fromLatin1(style));
        label->setBuddy(value);
        saleLayout->addWidget(label, row, 0);
        saleLayout->addWidget(value, row, 1);
        ++row;
    }
    rightLayout->addWidget(sale);

    m_delivery =
        new ui::PropertyList({ui::PropertyRow::valueList(QStringLiteral("TESLIM_EDEN"),
                                                         QStringLiteral("Teslim Eden :"), 31),
                              ui::PropertyRow::valueList(QStringLiteral("TESLIM_ALAN"),
                                                         QStringLiteral("Teslim Alan :"), 32)},
                             right);
    m_delivery->setObjectName(QStringLiteral("teslimBilgileri"));
    m_delivery->setAccessibleName(QStringLiteral("Teslim Bilgisi"));
    // The delivery list is pinned to two rows: its maximum equals its minimum. The notes box
    // below, added with stretch 1, takes the remaining height.
    m_delivery->setMinimumHeight(2 * (fontMetrics().height() + 9) + 2 * m_delivery->frameWidth());
    m_delivery->setMaximumHeight(m_delivery->minimumHeight());
    rightLayout->addWidget(m_delivery);

    auto* notesCaption = new QLabel(QStringLiteral("Notlar :"), right);
    m_notes = new QPlainTextEdit(right);
    m_notes->setObjectName(QStringLiteral("NOTLAR"));
    m_notes->setAccessibleName(QStringLiteral("Notlar"));
    notesCaption->setBuddy(m_notes);
    // Tab passes the notes by; a click reaches them.
    m_notes->setFocusPolicy(Qt::ClickFocus);
    // With this set, Tab moves focus on instead of inserting a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    passEnterOn(m_notes);
    rightLayout->addWidget(notesCaption);
    rightLayout->addWidget(m_notes, 1);
    bandLayout->addWidget(right, 1);
    root->addWidget(band, 1);

    // Enter and Tab walk the fields of both lists as one, in the order they read.
    ui::PropertyList::chainFocus({m_info, m_delivery});

    // The add and delete buttons get object names and run addShipment and deleteShipment. Save and
    // discard are not wired here.
    root->addLayout(entryButtons(QStringLiteral("Sevkiyat &Ekle"), "sevkiyatEkle", [this] { addShipment(); },
                                 QStringLiteral("Sevkiyat &Sil"), "sevkiyatSil", [this] { deleteShipment(); }));

    resize(860, 520);
}

void Frm_Sevkiyat::bind() {
    try {
        // If reading the custom captions fails, the error is shown and binding continues, so the
        // window still opens.
        ui::customCaptions(m_company, ui::customfields::kSevk).applyTo(*m_info);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    for (ui::PropertyList* list : {m_info, m_delivery}) {
        // Each list's value lists are loaded before the list is bound to the shipment row.
        list->loadValueLists();
        list->bind(m_shipments);
        // The list editor has saved what the field held; the shipment is written with it and
        // shown as the database has it now.
        connect(list, &ui::PropertyList::valueListEdited, this, [this] {
            try {
                // Errors from posting are caught inside the slot, so they never leave the signal
                // handler.
                writeThrough();
            } catch (const fb::DbError& e) {
                accounts::showDbError(e);
            }
        });
    }
    bindNotes(m_notes, m_shipments);
    // A reset, a change of current row, or a change to the sale row redraws the sale labels. The
    // direct call below fills them once at opening.
    connect(&m_sale, &data::RowSet::reset, this, &Frm_Sevkiyat::showSale);
    connect(&m_sale, &data::RowSet::currentChanged, this, &Frm_Sevkiyat::showSale);
    connect(&m_sale, &data::RowSet::rowChanged, this, &Frm_Sevkiyat::showSale);
    showSale();
}

void Frm_Sevkiyat::showSale() {
    // With no current sale, every label is cleared rather than left showing an earlier sale.
    const bool shown = m_sale.isOpen() && m_sale.currentRow() >= 0;
    for (auto it = m_saleLabels.begin(); it != m_saleLabels.end(); ++it) {
        if (!shown) {
            it.value()->clear();
            continue;
        }
        const QVariant v = m_sale.value(it.key());
        // ADI is shown as plain text. The three quantities go through stock::quantityText.
        it.value()->setText(it.key() == QLatin1String("ADI") ? v.toString()
                                                             : stock::quantityText(v));
    }
}

QString Frm_Sevkiyat::saleText(const QString& column) const {
    // QHash::value gives nullptr for an unknown key, so any column other than the four keys
    // returns an empty string.
    const QLabel* label = m_saleLabels.value(column);
    return label ? label->text() : QString();
}

// --- writing ---

bool Frm_Sevkiyat::commitTyping() {
    // The first result is stored before the second call so that the delivery list commits even
    // when the info list refuses. Writing both calls in one && would skip m_delivery whenever
    // m_info failed.
    const bool info = m_info->commitCurrent();
    return m_delivery->commitCurrent() && info;
}

void Frm_Sevkiyat::writeThrough() {
    // With no current row nothing is written. The row is put in editing first because post()
    // writes a row that is being edited.
    if (!m_shipments.isOpen() || m_shipments.currentRow() < 0) return;
    if (!m_shipments.isEditing()) m_shipments.edit();
    // Posting re-reads the shipment and leaves it in editing.
    m_shipments.post();
}

// Deliveries beyond the sold quantity are not refused (a customer may well receive more than
// the sale says, to be settled later), but nobody should leave a negative pending quantity
// unnoticed: once the shipment is kept, the user is told by how much the sale is exceeded.
void Frm_Sevkiyat::warnIfOverDelivered() {
    // No message is shown when there is no current sale, when the pending value is null, or when
    // it is zero or above. A pending value of -2 produces the warning, with -2 formatted by
    // quantityText.
    if (!m_sale.isOpen() || m_sale.currentRow() < 0) return;
    const QVariant pending = m_sale.value(QStringLiteral("BEKLEYEN_MIKTAR"));
    if (fb::isNull(pending) || accounts::decimalOf(pending) >= core::Decimal::fromInteger(0))
        return;
    core::Dialogs::current().message(
        QStringLiteral("Uyarı"),
        QStringLiteral("Sevk edilen miktar satış miktarını aşıyor. Bekleyen miktar: %1")
            .arg(stock::quantityText(pending)),
        core::Dialogs::Icon::Warning);
}

// --- buttons ---

void Frm_Sevkiyat::addShipment() {
    // A refused value in either list stops the add, so a half-typed shipment is never kept.
    if (finished() || !commitTyping()) return;
    try {
        // The sale ID is read before anything is posted or appended, while the current rows still
        // describe the shipment being left.
        const QVariant sale = saleId(m_sale, m_shipments);
        // The shipment being typed is kept before the next one starts.
        if (m_shipments.isEditing()) m_shipments.post();
        startRow(m_shipments, sale);
        // Unlike startShipment, the added row is written at once.
        m_shipments.post();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    // Focus returns to the date field even after a database error.
    m_info->focusRow(QStringLiteral("TARIH"));
}

void Frm_Sevkiyat::deleteShipment() {
    if (finished()) return;
    // A closed set counts as zero rows, so the "Silinecek kayıt bulunamadı." warning is shown.
    if (!accounts::requireRows(
            m_shipments.isOpen() ? m_shipments.rowCount() : 0, QStringLiteral("Dikkat"),
            QStringLiteral("Silinecek kayıt bulunamadı."), core::Dialogs::Icon::Warning))
        return;
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    try {
        // A new row never written just disappears.
        m_shipments.remove();
        // The row that becomes current after the delete is put back in editing, because the window
        // edits a row that is in editing.
        if (m_shipments.currentRow() >= 0) m_shipments.edit();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void Frm_Sevkiyat::save() {
    if (finished()) return;
    // A refused value (an impossible date) is still in its field, to be mended first.
    if (!commitTyping()) return;
    // Order matters: the row is posted, the set re-read, the sale's delivered sum brought up to
    // date, and only then committed. If any step throws, the function returns before finish(), so
    // the window stays open for another try.
    try {
        if (m_shipments.isOpen() && m_shipments.currentRow() >= 0) {
            if (!m_shipments.isEditing()) m_shipments.edit();
            m_shipments.post();
        }
        if (m_shipments.isOpen()) m_shipments.refresh();
        updateDeliveredSum(m_company);
        // In mode 1 nothing is committed here; the written shipment waits in the sale window's
        // transaction.
        if (mode() == int(ShipmentMode::OnItsOwn)) m_company.IBTransaction().commitRetaining();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
        return;
    }
    // The window is marked finished before the value lists are saved and the warning is shown.
    // From here on, every button does nothing.
    finish();
    m_info->saveValueLists();
    m_delivery->saveValueLists();
    warnIfOverDelivered();
    accept();
}

void Frm_Sevkiyat::discard() {
    // finish() is called before anything that can throw, so reject() is reached whether cancel or
    // refresh succeeds or fails.
    if (finished()) return;
    finish();
    try {
        if (m_shipments.isOpen()) {
            // A new row not yet written disappears; a written one is shown as stored.
            m_shipments.cancel();
            if (m_shipments.currentRow() >= 0) m_shipments.refreshCurrent();
        }
        if (mode() == int(ShipmentMode::OnItsOwn)) {
            // The company's discard runs only in mode OnItsOwn. In mode 1 only the row being
            // edited is abandoned.
            m_company.discard(m_shipments);
            if (m_shipments.isOpen()) m_shipments.refresh();
        }
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    reject();
}

void Frm_Sevkiyat::focusFirstField() {
    // The same field addShipment returns focus to.
    m_info->focusRow(QStringLiteral("TARIH"));
}

}  // namespace trade
