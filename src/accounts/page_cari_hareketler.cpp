#include "accounts/page_cari_hareketler.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/latest_n_selector.h"
#include "core/decimal.h"
#include "core/dialogs.h"
#include "core/number_format.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace accounts {

namespace {

using core::Dialogs;
using ui::GridBand;
using ui::GridColumn;

const QString kHareket = QStringLiteral("Tbl_Cari_Hareket");
const QString kHareketCari = QStringLiteral("Tbl_Cari_Hareket_Cari");
const QString kSelectFrom = QStringLiteral(
    "cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart on "
    "(cari_hareket.cari_kart_id = cari_kart.id)");
const QString kNewestFirst = QStringLiteral("cari_hareket.id desc");
const QString kAccountOfMovementSql = QStringLiteral("SELECT * FROM CARI_KART WHERE ID=:cari_kart_id");

struct OriginTexts {
    QString origin;
    QString deleteRefusal;
    QString copyRefusal;
};
const OriginTexts kOrigins[] = {
    {QStringLiteral("SH"), QStringLiteral("İşlem stok hareketlerinde yapılmıştır. Silme işlemi yapılamaz."),
     QStringLiteral("İşlem stok hareketlerinde yapılmıştır. Kopyalama yapılamaz.")},
    {QStringLiteral("ALIS"), QStringLiteral("İşlem alışlardan yapılmıştır. Silme işlemi yapılamaz."),
     QStringLiteral("İşlem alışlardan yapılmıştır. Kopyalama yapılamaz.")},
    {QStringLiteral("SATIS"), QStringLiteral("İşlem satışlardan yapılmıştır. Silme işlemi yapılamaz."),
     QStringLiteral("İşlem satışlardan yapılmıştır. Kopyalama yapılamaz.")},
};

ui::GridColumns movementColumns() {
    return {
        GridColumn::forField(QStringLiteral("TARIH"), QStringLiteral("Tarih"))
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(ui::GridSummary::Count, QStringLiteral(",0")),
        GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")).inBand(GridBand::Left),
        GridColumn::forField(QStringLiteral("ID"), QString())
            .inBand(GridBand::Left)
            .hidden()
            .notCustomizable()
            .sortedAtFirst(ui::GridSort::Ascending),
        GridColumn::forField(QStringLiteral("ISLEM_YERI"), QStringLiteral(" "))
            .inBand(GridBand::Left)
            .describedAs(QStringLiteral("İşlem Yeri"))
            .withValueText(QStringLiteral("SATIS"), QStringLiteral("Satış"))
            .withValueText(QStringLiteral("ALIS"), QStringLiteral("Alış"))
            .withValueText(QStringLiteral("CH"), QStringLiteral("Cari Hareket"))
            .withValueText(QStringLiteral("SH"), QStringLiteral("Stok Hareket"))
            .showingIconOnly(),
        GridColumn::forField(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")),
        GridColumn::forField(QStringLiteral("EVRAK_TIPI"), QStringLiteral("İşlem Şekli")).emptyAs(QStringLiteral("...")),
        GridColumn::forField(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")).notFilterable(),
        GridColumn::forField(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")).asDate(),
        GridColumn::forField(QStringLiteral("VADE"), QStringLiteral("Vade")),
        GridColumn::forField(QStringLiteral("VADE_GECEN"), QStringLiteral("Geçen Vade")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_1"), QString()),
        GridColumn::forField(QStringLiteral("OZEL_KOD_2"), QString()),
        GridColumn::forField(QStringLiteral("OZEL_KOD_3"), QString()),
        GridColumn::forField(QStringLiteral("KENDI_CIRO"), QStringLiteral("Kendi / Ciro")),
        GridColumn::forField(QStringLiteral("CIRO_EDEN"), QStringLiteral("Ciro Eden")),
        GridColumn::forField(QStringLiteral("BANKA"), QStringLiteral("Banka Adı")),
        GridColumn::forField(QStringLiteral("SUBE"), QStringLiteral("Banka Şubesi")),
        GridColumn::forField(QStringLiteral("HESAP_NO"), QStringLiteral("Hesap No")),
        GridColumn::forField(QStringLiteral("HESAP_SAHIBI"), QStringLiteral("Hesap Sahibi")),
        GridColumn::forField(QStringLiteral("MIKTAR"), QStringLiteral("Miktar")).asQuantity(),
        GridColumn::forField(QStringLiteral("BIRIM"), QStringLiteral("Birim")),
        GridColumn::forField(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat")).asMoney(),
        GridColumn::forField(QStringLiteral("ALACAK_TUTAR"), QStringLiteral("Alacak Tutar"))
            .asMoney()
            .emptyAs(QStringLiteral("0"))
            .hidden(),
        GridColumn::forField(QStringLiteral("BORC_TUTAR"), QStringLiteral("Borç Tutar"))
            .asMoney()
            .emptyAs(QStringLiteral("0"))
            .hidden(),
        GridColumn::forField(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"))
            .inBand(GridBand::Right)
            .asMoney()
            .notFilterable(),
        GridColumn::forField(QStringLiteral("BORC_ALACAK"), QStringLiteral(" "))
            .inBand(GridBand::Right)
            .describedAs(QStringLiteral("Borç / Alacak"))
            .withValueText(QStringLiteral("B"), QStringLiteral("B"))
            .withValueText(QStringLiteral("A"), QStringLiteral("A"))
            .withValueText(QStringLiteral("-"), QStringLiteral("-")),
    };
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

void showDbError(const fb::DbError& e) {
    Dialogs::current().message(QStringLiteral("Hata"), e.text(), Dialogs::Icon::Error);
}

QString moneyText(const fb::Value& v) {
    if (fb::isNull(v)) return {};
    if (v.canConvert<core::Decimal>() && v.userType() == qMetaTypeId<core::Decimal>())
        return core::moneyFormat().display(v.value<core::Decimal>());
    const auto parsed = core::Decimal::parse(v.toString());
    return parsed ? core::moneyFormat().display(*parsed) : v.toString();
}

QString stateText(const QString& code) {
    if (code == QStringLiteral("K")) return QStringLiteral("KAPALI");
    if (code == QStringLiteral("B")) return QStringLiteral("BİZE BORÇLU");
    if (code == QStringLiteral("A")) return QStringLiteral("BİZDEN ALACAKLI");
    return {};
}

bool hasText(const fb::Value& v) { return !fb::isNull(v) && !v.toString().trimmed().isEmpty(); }

}  // namespace

Page_Cari_Hareketler::Page_Cari_Hareketler(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("carihareketler"));
    m_hooks.notes = [this](int kind) { ui::Frm_Notlar::showNotes(m_company, kind, this); };
    m_hooks.columnChooser = [this] { ui::Frm_Kolon_Ayarla::open(*m_grid); };
    buildLayout();
    buildColumns();
    buildMenu();
}

Page_Cari_Hareketler::~Page_Cari_Hareketler() = default;

void Page_Cari_Hareketler::buildLayout() {
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("CARİ HAREKETLER"), this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    band->addWidget(title);
    band->addStretch();
    m_selector = new LatestNSelector(this);
    band->addWidget(m_selector);
    QPushButton* export_ = button(this, QStringLiteral("excelAktar"), QStringLiteral("Excel'e Aktar"));
    band->addWidget(export_);
    m_accountNotes = button(this, QStringLiteral("notuVar"), QStringLiteral(" Notu Var !"));
    m_accountNotes->hide();
    band->addWidget(m_accountNotes);
    root->addLayout(band);

    // The account of the focused movement, laid out like the statement window's account band.
    auto* account = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("cariUnvani"));
    QFont tf = m_title->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 2);
    m_title->setFont(tf);
    account->addWidget(m_title);
    const QList<QPair<QString, QString>> contact = {
        {QStringLiteral("TEL_NO_1"), QStringLiteral("Telefon 1 :")},
        {QStringLiteral("TEL_NO_2"), QStringLiteral("Telefon 2 :")},
        {QStringLiteral("FAKS_NO"), QStringLiteral("Faks No   :")},
        {QStringLiteral("GSM_NO"), QStringLiteral("Gsm No    :")}};
    const QList<QPair<QString, QString>> totals = {
        {QStringLiteral("TOPLAM_ALACAK"), QStringLiteral("Alacağı :")},
        {QStringLiteral("TOPLAM_BORC"), QStringLiteral("Borcu :")},
        {QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("Bakiye :")},
        {QStringLiteral("BAKIYE_DURUM"), QStringLiteral("Bakiye Durum :")}};
    for (const auto* list : {&contact, &totals}) {
        auto* form = new QFormLayout;
        for (const auto& [column, caption] : *list) {
            auto* field = new QLineEdit(this);
            field->setObjectName(QStringLiteral("cari_") + column);
            field->setAccessibleName(caption);
            field->setReadOnly(true);
            form->addRow(caption, field);
            m_fields.append({column, field});
        }
        account->addLayout(form);
    }
    account->addStretch();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("durum"));
    account->addWidget(m_status);
    root->addLayout(account);

    auto* buttons = new QHBoxLayout;
    struct Command {
        const char* name;
        const char* caption;
        void (Page_Cari_Hareketler::*run)();
    };
    const Command commands[] = {
        {"islemEkle", "İşlem Ekle", &Page_Cari_Hareketler::islemEkle},
        {"islemGuncelle", "İşlem Güncelle", &Page_Cari_Hareketler::islemGuncelle},
        {"islemSil", "İşlem Sil", &Page_Cari_Hareketler::islemSil},
        {"satirKopyala", "Satır Kopyala", &Page_Cari_Hareketler::satirKopyala},
    };
    for (const Command& c : commands) {
        QPushButton* b = button(this, QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
        connect(b, &QPushButton::clicked, this, c.run);
        buttons->addWidget(b);
    }
    QPushButton* sortOff = button(this, QStringLiteral("siralamaIptal"), QStringLiteral("Sıralama İptal"));
    QPushButton* filterOff = button(this, QStringLiteral("filtrelemeIptal"), QStringLiteral("Filtreleme İptal"));
    m_movementNotes = button(this, QStringLiteral("cariHareketNotu"), QStringLiteral("Cari Hareket Notu"));
    m_movementNotes->hide();
    QPushButton* columns = button(this, QStringLiteral("kolonGizleGoster"), QStringLiteral("Kolon Gizle/Göster"));
    for (QPushButton* b : {sortOff, filterOff, m_movementNotes, columns}) buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("cariHareketListe"));
    m_grid->setAccessibleName(QStringLiteral("Cari Hareketler"));
    root->addWidget(m_grid, 1);

    connect(m_selector, &LatestNSelector::chosen, this, &Page_Cari_Hareketler::showLatest);
    connect(export_, &QPushButton::clicked, this, [this] { m_grid->exportWithDialog(); });
    connect(m_accountNotes, &QPushButton::clicked, this, [this] {
        if (m_hooks.notes) m_hooks.notes(3);
    });
    connect(m_movementNotes, &QPushButton::clicked, this, &Page_Cari_Hareketler::cariHareketNotu);
    connect(sortOff, &QPushButton::clicked, this, [this] { m_grid->clearSorting(); });
    connect(filterOff, &QPushButton::clicked, this, [this] { m_grid->clearFilter(); });
    connect(columns, &QPushButton::clicked, this, [this] {
        if (m_hooks.columnChooser) m_hooks.columnChooser();
    });
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { islemGuncelle(); });
}

void Page_Cari_Hareketler::buildColumns() {
    m_grid->setColumns(movementColumns());
    m_grid->setViewName(QStringLiteral("TopluCariHareket"));
}

void Page_Cari_Hareketler::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("cariHareketMenu"));
    auto add = [this](const QString& name, const QString& caption, auto run) {
        QAction* a = m_menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, run);
    };
    add(QStringLiteral("menuIslemEkle"), QStringLiteral("İşlem Ekle"), [this] { islemEkle(); });
    add(QStringLiteral("menuIslemGuncelle"), QStringLiteral("İşlem Güncelle"), [this] { islemGuncelle(); });
    add(QStringLiteral("menuIslemSil"), QStringLiteral("İşlem Sil"), [this] { islemSil(); });
    add(QStringLiteral("menuSatirKopyala"), QStringLiteral("Satır Kopyala"), [this] { satirKopyala(); });
    m_menu->addSeparator();
    add(QStringLiteral("menuFiltrelemeIptal"), QStringLiteral("Filtreleme İptal"), [this] { m_grid->clearFilter(); });
    add(QStringLiteral("menuSiralamaIptal"), QStringLiteral("Sıralama İptal"), [this] { m_grid->clearSorting(); });
    m_grid->setContextMenu(m_menu);
}

QLineEdit* Page_Cari_Hareketler::accountField(const QString& column) const {
    for (const auto& [name, field] : m_fields)
        if (name == column) return field;
    return nullptr;
}

QString Page_Cari_Hareketler::statusText() const { return m_status->text(); }

void Page_Cari_Hareketler::enter() {
    ui::restoreLayout({m_grid}, core::settingsfiles::layout::kTopluCariHareket);
    try {
        ui::customCaptions(m_company, ui::customfields::kCariHareket).applyTo(*m_grid);
        data::RowSet& movements = m_company.rowSet(kHareket);
        data::RowSet& account = m_company.rowSet(kHareketCari);
        account.close();
        movements.close();
        movements.setMaster(nullptr, {});
        m_grid->setSorting({{QStringLiteral("ID"), ui::GridSort::Ascending}});
        showLatest(10);
        account.setSql(kAccountOfMovementSql);
        account.setMaster(&movements, QStringLiteral("CARI_KART_ID"), QStringLiteral("cari_kart_id"));
        account.open();
        m_accountLink = connect(&account, &data::RowSet::reset, this, [this] { updateAccountBand(); });
        m_movementLink = connect(&movements, &data::RowSet::currentChanged, this, [this] { updateAccountBand(); });
        m_resetLink = connect(&account, &data::RowSet::rowChanged, this, [this] { updateAccountBand(); });
        m_entered = true;
        updateAccountBand();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Cari_Hareketler::leave() {
    disconnect(m_accountLink);
    disconnect(m_movementLink);
    disconnect(m_resetLink);
    if (!m_entered) return;
    m_entered = false;
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, core::settingsfiles::layout::kTopluCariHareket);
    m_grid->setRowSet(nullptr);
    m_company.rowSet(kHareket).close();
    m_company.rowSet(kHareketCari).close();
}

void Page_Cari_Hareketler::showLatest(int count) {
    const LatestNChoice& choice = latestNChoice(count);
    data::RowSet& movements = m_company.rowSet(kHareket);
    data::RowSet& account = m_company.rowSet(kHareketCari);
    try {
        movements.close();
        movements.setSql(latestNSql(kSelectFrom, kNewestFirst, choice.count));
        movements.open();
        m_grid->setRowSet(&movements);
        m_count = choice.count;
        m_status->setText(choice.status);
        if (m_entered) {
            account.close();
            account.open();
        }
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    updateAccountBand();
}

void Page_Cari_Hareketler::updateAccountBand() {
    const data::RowSet& account = m_company.rowSet(kHareketCari);
    const data::RowSet& movements = m_company.rowSet(kHareket);
    const bool hasAccount = account.isOpen() && account.currentRow() >= 0;
    m_title->setText(hasAccount ? account.value(QStringLiteral("UNVANI")).toString() : QString());
    for (const auto& [column, field] : m_fields) {
        const fb::Value v = hasAccount ? account.value(column) : fb::Value();
        if (column == QStringLiteral("BAKIYE_DURUM"))
            field->setText(stateText(v.toString()));
        else if (column.startsWith(QStringLiteral("TOPLAM_")))
            field->setText(moneyText(v));
        else
            field->setText(v.toString());
    }
    m_accountNotes->setVisible(hasAccount && hasText(account.value(QStringLiteral("NOTLAR"))));
    const bool hasMovement = movements.isOpen() && movements.currentRow() >= 0;
    m_movementNotes->setVisible(hasMovement && hasText(movements.value(QStringLiteral("NOTLAR"))));
}

void Page_Cari_Hareketler::afterWindow(int line) {
    data::RowSet& movements = m_company.rowSet(kHareket);
    if (!movements.isOpen()) return;
    if (movements.isEditing()) movements.cancel();
    movements.refresh();
    if (line >= 0 && m_grid->shownLineCount() > 0)
        m_grid->setCurrentLine(qBound(0, line, m_grid->shownLineCount() - 1));
    updateAccountBand();
}

// The movements of stock movements, purchases and sales are kept in their own windows only.
bool Page_Cari_Hareketler::refusedByOrigin(const QString& action) {
    const QString origin = m_company.rowSet(kHareket).value(QStringLiteral("ISLEM_YERI")).toString();
    if (origin == QStringLiteral("CH")) return false;
    for (const OriginTexts& o : kOrigins)
        if (o.origin == origin)
            Dialogs::current().message(QStringLiteral("Bilgi"),
                                       action == QStringLiteral("sil") ? o.deleteRefusal : o.copyRefusal,
                                       Dialogs::Icon::Information);
    return true;
}

namespace {
bool listEmpty(const data::RowSet& rows, const ui::DataGrid& grid, const QString& text) {
    if (rows.isOpen() && grid.rowCount() > 0 && rows.currentRow() >= 0) return false;
    Dialogs::current().message(QStringLiteral("Bilgi"), text, Dialogs::Icon::Information);
    return true;
}
}  // namespace

void Page_Cari_Hareketler::islemEkle() {
    const bool started = m_hooks.searchForNewMovement && m_hooks.searchForNewMovement();
    if (started && m_hooks.movement) m_hooks.movement(kMovementMode);
    try {
        afterWindow(m_grid->currentLine());
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Cari_Hareketler::islemGuncelle() {
    data::RowSet& movements = m_company.rowSet(kHareket);
    if (listEmpty(movements, *m_grid, QStringLiteral("Kayıt bulunamadı."))) return;
    const int line = m_grid->currentLine();
    const QString origin = movements.value(QStringLiteral("ISLEM_YERI")).toString();
    try {
        if (origin == QStringLiteral("CH")) {
            movements.edit();
            if (m_hooks.movement) m_hooks.movement(kMovementMode);
        } else if (origin == QStringLiteral("SH") || origin == QStringLiteral("ALIS") ||
                   origin == QStringLiteral("SATIS")) {
            if (m_hooks.originWindow) m_hooks.originWindow(origin);
        }
        afterWindow(line);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Cari_Hareketler::islemSil() {
    data::RowSet& movements = m_company.rowSet(kHareket);
    if (listEmpty(movements, *m_grid, QStringLiteral("Silinecek kayıt bulunamadı."))) return;
    if (refusedByOrigin(QStringLiteral("sil"))) return;
    if (!Dialogs::current().ask(QStringLiteral("Dikkat"), QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                                Dialogs::Icon::Warning))
        return;
    try {
        const int line = m_grid->currentLine();
        movements.remove();
        movements.transaction().commitRetaining();
        afterWindow(line);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Cari_Hareketler::satirKopyala() {
    data::RowSet& movements = m_company.rowSet(kHareket);
    if (listEmpty(movements, *m_grid, QStringLiteral("Kayıt bulunamadı."))) return;
    if (refusedByOrigin(QStringLiteral("kopyala"))) return;
    try {
        QHash<QString, fb::Value> values;
        for (const QString& column : movements.definition().written)
            if (column.compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
                values.insert(column, movements.value(column));
        movements.append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) movements.setValue(it.key(), it.value());
        movements.post();
        if (!movements.isEditing()) movements.edit();
        if (m_hooks.movement) m_hooks.movement(kMovementMode);
        afterWindow(m_grid->currentLine());
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Cari_Hareketler::cariHareketNotu() {
    const data::RowSet& movements = m_company.rowSet(kHareket);
    if (!movements.isOpen() || m_grid->rowCount() == 0 || movements.currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Uyarı"), QStringLiteral("Kayıt bulunamadı !"),
                                   Dialogs::Icon::Warning);
        return;
    }
    if (m_hooks.notes) m_hooks.notes(2);
}

}  // namespace accounts
