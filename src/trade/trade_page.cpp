/*
 * Builds a main-window page that lists purchases or sales in a DataGrid, with a title band,
 * command buttons and a matching context menu, all named from its TradePageSpec. enter() restores
 * the saved layout, applies custom captions and reopens the spec's row set on the full list.
 * leave() stores the layout and closes the row set, so it is open only while the page is entered.
 * Each editing command works on the row set's current row, opens the window that spec.window
 * picks, then re-reads the list and focuses the record again. Database errors in a command are
 * shown, and the page stays usable.
 */
#include "trade/trade_page.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "core/dialogs.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/error_display.h"
#include "ui/layout_file.h"

namespace trade {

namespace {

using core::Dialogs;
using ui::GridBand;
using ui::GridColumn;
using ui::GridSummary;

// The key by which a record is remembered before a window opens and found again after the list is
// re-read.
const QString kId = QStringLiteral("ID");
const QString kSumPattern = QStringLiteral(",0.00");

// Field names are read as Latin-1; captions are read as UTF-8 because they carry Turkish letters
// such as "ü".
GridColumn column(const char* field, const char* caption) {
    return GridColumn::forField(QString::fromLatin1(field), QString::fromUtf8(caption));
}

// A default-built command has a null run and stands for a separator in the menu loop.
struct PageCommand {
    QString caption;
    QString name;
    void (TradePage::*run)();
};

}  // namespace

// The lowered name is both the table and the qualifier of every column, and %2 is either empty or
// a where clause. ("SATIS", true) gives "... from satis ... where satis.bekleyen_miktar > 0 ORDER
// BY satis.cari_kart_id,satis.tarih". Both arguments go in one arg call, so the clause is inserted
// as it stands.
QString tradeListSql(const QString& table, bool toShip) {
    const QString t = table.toLower();
    return QStringLiteral(
               "select %1.*, stok_kart.adi, cari_kart.unvani, cari_kart.tel_no_1 from %1 "
               "left outer join stok_kart on (%1.stok_kart_id = stok_kart.id) "
               "left outer join cari_kart on (%1.cari_kart_id = cari_kart.id)%2 "
               "ORDER BY %1.cari_kart_id,%1.tarih")
        .arg(t, toShip ? QStringLiteral(" where %1.bekleyen_miktar > 0").arg(t) : QString());
}

// Twelve columns are common to every list. Purchases add DOLU and BOS, every list adds
// BIRIM_FIYAT, and the tail depends on the list. Counted through: Sales gets 12 + 1 + 3 = 16
// columns, Purchases 18, and SalesToShip 12 + 1 + 5 = 18.
ui::GridColumns tradeColumns(TradeList list) {
    const bool purchases = list == TradeList::Purchases;
    const bool toShip = list == TradeList::SalesToShip;
    ui::GridColumns c = {
        column("TARIH", "Tarih")
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(GridSummary::Count, QStringLiteral(" ,0")),
        column("SAAT", "Saat").inBand(GridBand::Left).asTime(),
        column("GUN", "Gün"),
        column("AY", "Ay"),
        column("YIL", "Yıl"),
        column("UNVANI", "Cari Ünvanı"),
        column("ADI", "Stok Adı"),
        column("HAREKET_TIPI", "İşlem Şekli"),
        column("EVRAK_NO", "Evrak No"),
        column("OZEL_ALAN_1", "Özel Alan 1"),
        column("OZEL_ALAN_2", "Özel Alan 2"),
        column("OZEL_ALAN_3", "Özel Alan 3"),
    };
    if (purchases) {
        c.push_back(column("DOLU", "Dolu Miktar").asQuantity());
        c.push_back(column("BOS", "Boş Miktar").asQuantity());
    }
    c.push_back(column("BIRIM_FIYAT", "Birim Fiyat").asMoney());
    if (toShip) {
        c.push_back(column("TUTAR", "Tutar").asMoney());
        c.push_back(column("BIRIM", "Birim"));
        for (const auto& [field, caption] :
             {std::pair{"MIKTAR", "Miktar"}, std::pair{"TESLIM_MIKTARI", "Teslim"},
              std::pair{"BEKLEYEN_MIKTAR", "Bekleyen"}})
            c.push_back(column(field, caption)
                            .inBand(GridBand::Right)
                            .asQuantity()
                            .withFooter(GridSummary::Sum, kSumPattern));
        // The shipment list ends here. Its TUTAR and BIRIM sit in the middle band without footers,
        // and the common tail below must not add them a second time.
        return c;
    }
    c.push_back(column("MIKTAR", purchases ? "Net Miktar" : "Miktar")
                    .inBand(GridBand::Right)
                    .asQuantity()
                    .withFooter(GridSummary::Sum, kSumPattern));
    c.push_back(column("BIRIM", "Birim").inBand(GridBand::Right));
    c.push_back(
        column("TUTAR", "Tutar").inBand(GridBand::Right).asMoney().withFooter(GridSummary::Sum));
    return c;
}

QString filterRowPrompt() {
    return QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın.");
}

void guarded(const std::function<void()>& run) {
    ui::runShowingErrors(run);
}

// rowCount is the grid's filtered count, so a list whose rows are all filtered out counts as
// empty. So do a closed row set and one without a current row; in each case the message shows and
// the caller stops.
bool noRows(const ui::DataGrid& grid, const data::RowSet& rows, const QString& text) {
    if (rows.isOpen() && grid.rowCount() > 0 && rows.currentRow() >= 0) return false;
    Dialogs::current().message(QStringLiteral("Bilgi"), text, Dialogs::Icon::Information);
    return true;
}

// w goes into captions and n into object names: "Alış" and "alis" give a button captioned "Alış
// Ekle" and named "alisEkle".
TradePage::TradePage(TradePageSpec spec, data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)), m_company(company) {
    setObjectName(m_spec.objectName);
    const QString& w = m_spec.word;
    const QString& n = m_spec.nameWord;

    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(m_spec.heading, this));
    band->addStretch();
    QPushButton* export_ =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excelAktar"), this);
    band->addWidget(export_);
    root->addLayout(band);

    const PageCommand add{w + QStringLiteral(" Ekle"), n + QStringLiteral("Ekle"),
                          &TradePage::ekle};
    const PageCommand update{w + QStringLiteral(" Güncelle"), n + QStringLiteral("Guncelle"),
                             &TradePage::guncelle};
    const PageCommand remove{w + QStringLiteral(" Sil"), n + QStringLiteral("Sil"),
                             &TradePage::sil};
    const PageCommand copy{QStringLiteral("Satır Kopyala"), QStringLiteral("satirKopyala"),
                           &TradePage::satirKopyala};
    const PageCommand unfilter{QStringLiteral("Filtreleme İptal"),
                               QStringLiteral("filtrelemeIptal"), &TradePage::filtrelemeIptal};
    const PageCommand unsort{QStringLiteral("Sıralama İptal"), QStringLiteral("siralamaIptal"),
                             &TradePage::siralamaIptal};
    const PageCommand search{QStringLiteral("Kayıt Ara"), QStringLiteral("kayitAra"),
                             &TradePage::kayitAra};

    auto* buttons = new QHBoxLayout;
    for (const PageCommand& c : {add, update, remove, copy, unfilter, unsort, search}) {
        QPushButton* b = ui::commandButton(c.caption, c.name, this);
        connect(b, &QPushButton::clicked, this, c.run);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    root->addLayout(buttons);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(n + QStringLiteral("Liste"));
    m_grid->setAccessibleName(m_spec.heading);
    m_grid->setColumns(tradeColumns(m_spec.list));
    m_grid->setFilterRowPrompt(filterRowPrompt());
    root->addWidget(m_grid, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(n + QStringLiteral("ListeMenu"));
    // The menu leaves out "Kayıt Ara" and puts a separator between the record commands and the
    // list commands. Its action names get a "menu_" prefix so they differ from the buttons' names.
    for (const PageCommand& c : {add, update, remove, copy, PageCommand{}, unfilter, unsort}) {
        if (!c.run) {
            m_menu->addSeparator();
            continue;
        }
        QAction* a = m_menu->addAction(c.caption);
        a->setObjectName(QStringLiteral("menu_") + c.name);
        connect(a, &QAction::triggered, this, c.run);
    }
    m_grid->setContextMenu(m_menu);

    connect(export_, &QPushButton::clicked, m_grid, &ui::DataGrid::exportWithDialog);
    // The row number is ignored: guncelle works on the row set's current row, which follows the
    // grid's focused line.
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { guncelle(); });
}

TradePage::~TradePage() = default;

data::RowSet& TradePage::rows() const {
    return m_company.rowSet(m_spec.rowSet);
}

// m_entered is set last, so a failure anywhere above leaves the page not entered, and leave() then
// does nothing.
void TradePage::enter() {
    ui::restoreLayout({m_grid}, m_spec.layoutFile);
    // A database error reaches the main window, for which the page was not entered.
    ui::customCaptions(m_company, m_spec.captionsGroup).applyTo(*m_grid);
    // Also undoes a statement window's restriction to one record.
    showAll();
    m_entered = true;
}

// The filter is cleared so the next entry starts unfiltered. The grid lets go of the row set
// before the row set is closed.
void TradePage::leave() {
    if (!m_entered) return;
    m_entered = false;
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, m_spec.layoutFile);
    m_grid->setRowSet(nullptr);
    rows().close();
}

// The SQL is replaced only while the row set is closed. The master link is dropped so the list is
// no longer tied to another row set's record.
void TradePage::showAll() {
    data::RowSet& list = rows();
    list.close();
    list.setMaster(nullptr, {});
    list.setSql(tradeListSql(m_spec.table));
    list.open();
    m_grid->setRowSet(&list);
}

// An empty std::function in the links opens nothing, and the command then goes on unchanged.
void TradePage::openWindow() {
    const auto& open = links().*(m_spec.window);
    if (open) open(m_company, this);
}

// The record is posted with today's date and time, then put back in edit mode for the window.
void TradePage::ekle() {
    guarded([this] {
        data::RowSet& list = rows();
        if (!list.isOpen()) return;
        if (list.isEditing()) list.cancel();
        list.append();
        list.setValue(QStringLiteral("TARIH"), QDate::currentDate());
        list.setValue(QStringLiteral("SAAT"), QTime::currentTime());
        list.post();
        // The key is read before the window opens, since the refresh afterwards can move the
        // current row.
        const fb::Value id = list.value(kId);
        if (!list.isEditing()) list.edit();
        openWindow();
        // The new record, if the window kept it, stays focused.
        list.refresh();
        list.locate(kId, id);
    });
}

void TradePage::guncelle() {
    if (noRows(*m_grid, rows(), QStringLiteral("Kayıt bulunamadı."))) return;
    guarded([this] {
        data::RowSet& list = rows();
        list.edit();
        openWindow();
        // The re-read keeps the same record focused; a record gone leaves the focus where
        // it was.
        list.refresh();
    });
}

void TradePage::sil() {
    if (noRows(*m_grid, rows(), QStringLiteral("Silinecek kayıt bulunamadı."))) return;
    if (!Dialogs::current().ask(QStringLiteral("Dikkat"),
                                QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                Dialogs::Icon::Warning))
        return;
    guarded([this] {
        data::RowSet& list = rows();
        list.remove();
        // The deletion is committed while the transaction stays open for the row set, then the
        // list is re-read without the row.
        list.transaction().commitRetaining();
        list.refresh();
    });
}

void TradePage::markCopy(const fb::Value& key) {
    auto mark = m_company.Tbl_Tmp(QStringLiteral("EXECUTE PROCEDURE KOPYA_ISLEMSIZ(:TABLO, :ID)"));
    mark->set(QStringLiteral("TABLO"), m_spec.table);
    mark->set(QStringLiteral("ID"), key);
    mark->execute();
}

// The write runs under runShowingErrors, which reports whether it got through. Only then does the
// second step open the window on the copy.
void TradePage::satirKopyala() {
    if (noRows(*m_grid, rows(), QStringLiteral("Kayıt bulunamadı."))) return;
    data::RowSet& list = rows();
    fb::Value original;
    fb::Value copy;
    // Stored exactly as the source is (amount, date parts, delivered quantity), without the
    // database's processing and so without movements, yet only for this one row of this
    // transaction: everybody else's purchases and sales are processed as ever meanwhile. Its
    // payment plan and shipments stay with the source.
    const bool written = ui::runShowingErrors([&] {
        if (list.isEditing()) list.cancel();
        original = list.value(kId);
        QHash<QString, fb::Value> values;
        // The values are taken before append, because append makes the new empty row current. Only
        // the columns the definition lists as written are copied.
        for (const QString& c : list.definition().written) values.insert(c, list.value(c));
        try {
            list.append();
            // The new key is marked before any value is set, so the mark is in place when the post
            // writes the row.
            copy = list.value(kId);
            markCopy(copy);
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                list.setValue(it.key(), it.value());
            list.post();
        } catch (const fb::DbError&) {
            // A failed post can leave the row in insert state; only in that state is it dropped.
            if (list.state() == data::RowSet::State::Insert) list.cancel();
            // The mark must not wait for another write of the same key.
            try {
                markCopy(fb::null());
            } catch (const fb::DbError&) {
            }
            // Rethrown so that runShowingErrors shows the database's text and returns false.
            throw;
        }
    });
    if (!written) return;
    guarded([&] {
        if (!list.isEditing()) list.edit();
        openWindow();
        list.refreshCurrent();
        // A copy given up is gone: the focus goes back to its source.
        if (list.currentRow() < 0 || list.value(kId) != copy) list.locate(kId, original);
    });
}

void TradePage::filtrelemeIptal() {
    m_grid->clearFilter();
}

void TradePage::siralamaIptal() {
    m_grid->clearSorting();
}

// The filter is cleared so the search covers the whole list. focusFilter also shows the filter row
// if it is hidden.
void TradePage::kayitAra() {
    m_grid->clearFilter();
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->focusFilter(QStringLiteral("UNVANI"));
}

}  // namespace trade
