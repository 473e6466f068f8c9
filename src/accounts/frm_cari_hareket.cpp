#include "accounts/frm_cari_hareket.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "accounts/frm_cari_islem.h"
#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/code_combo.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace accounts {

namespace {

const QString kMovements = QStringLiteral("Tbl_Cari_Hareket");
const QString kAccount = QStringLiteral("Tbl_Cari_Hareket_Cari");
const QString kInfo = QStringLiteral("Bilgi");
const QString kNotFound = QStringLiteral("Kayıt bulunamadı.");

const QStringList kDocumentTypes = {
    QStringLiteral("ALIŞ"),       QStringLiteral("AÇIK HESAP"), QStringLiteral("DEKONT"),
    QStringLiteral("DEVİR"),      QStringLiteral("FATURA"),     QStringLiteral("HAVALE"),
    QStringLiteral("KREDİ KARTI"), QStringLiteral("MASRAF"),    QStringLiteral("MUTABAKAT"),
    QStringLiteral("NAKİT"),      QStringLiteral("PEŞİNAT"),    QStringLiteral("POLİÇE"),
    QStringLiteral("SATIŞ"),      QStringLiteral("SENET"),      QStringLiteral("TAKSİT"),
    QStringLiteral("VADE FARKI"), QStringLiteral("ÇEK"),        QStringLiteral("İADE"),
    QStringLiteral("İŞÇİLİK"),    QStringLiteral("MAKBUZ")};

// Badge pictures for coded values, made from their texts.
QIcon badge(const QString& text) { return ui::codeItems({text}).value(0).icon; }

}  // namespace

ui::GridColumns Frm_Cari_Hareket::columns() {
    using ui::GridBand;
    using ui::GridColumn;
    GridColumn documentType = GridColumn::forField(QStringLiteral("EVRAK_TIPI"),
                                                   QStringLiteral("İşlem Şekli"));
    for (const QString& type : kDocumentTypes) documentType.withValueText(type, type, badge(type));
    documentType.emptyAs(QStringLiteral("..."));
    return {
        GridColumn::forField(QStringLiteral("TARIH"), QStringLiteral("Tarih"))
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(ui::GridSummary::Count, QStringLiteral(",0")),
        GridColumn::forField(QStringLiteral("ID"), QString())
            .inBand(GridBand::Left)
            .hidden()
            .describedAs(QStringLiteral("Kayıt No"))
            .sortedAtFirst(ui::GridSort::Ascending),
        GridColumn::forField(QStringLiteral("ISLEM_YERI"), QStringLiteral(" "))
            .inBand(GridBand::Left)
            .withValueText(kOriginSale, QStringLiteral("Satış"), badge(QStringLiteral("Satış")))
            .withValueText(kOriginPurchase, QStringLiteral("Alış"), badge(QStringLiteral("Alış")))
            .withValueText(kOriginAccount, QStringLiteral("Cari Hareket"),
                           badge(QStringLiteral("Cari Hareket")))
            .withValueText(kOriginStock, QStringLiteral("Stok Hareket"),
                           badge(QStringLiteral("Stok Hareket")))
            .showingIconOnly()
            .describedAs(QStringLiteral("İşlem Yeri")),
        GridColumn::forField(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")),
        documentType,
        GridColumn::forField(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")).notFilterable(),
        GridColumn::forField(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")).asDate(),
        GridColumn::forField(QStringLiteral("VADE"), QStringLiteral("Vade")),
        GridColumn::forField(QStringLiteral("VADE_GECEN"), QStringLiteral("Geçen Vade")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Alan 1")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Alan 2")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Alan 3")),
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
            .withValueText(QStringLiteral("B"), QStringLiteral("B"), badge(QStringLiteral("B")))
            .withValueText(QStringLiteral("A"), QStringLiteral("A"), badge(QStringLiteral("A")))
            .withValueText(QStringLiteral("-"), QStringLiteral("-"), badge(QStringLiteral("-")))
            .describedAs(QStringLiteral("Borç / Alacak")),
        // Two decimals whatever the company's money setting.
        GridColumn::running(QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"),
                            {{QStringLiteral("BORC_TUTAR"), 1}, {QStringLiteral("ALACAK_TUTAR"), -1}},
                            QStringLiteral(",0.00"))
            .inBand(GridBand::Right),
    };
}

void prepareAccountStatement(data::CompanyData& company, qint64 accountId, bool orderByDate) {
    data::RowSet& account = company.rowSet(kAccount);
    data::RowSet& movements = company.rowSet(kMovements);
    account.close();
    account.setSql(QStringLiteral("Select * from CARI_KART where  ID = :ID"));
    account.setParam(QStringLiteral("ID"), accountId);
    account.open();
    movements.close();
    movements.setSql(
        QStringLiteral("select cari_hareket.*,cari_kart.unvani from cari_hareket left outer join "
                       "cari_kart on (cari_hareket.cari_kart_id = cari_kart.id) "
                       "where cari_hareket.cari_kart_id = :ID") +
        (orderByDate ? QStringLiteral(" order by cari_hareket.tarih") : QString()));
    movements.setParam(QStringLiteral("ID"), accountId);
    movements.open();
}

Frm_Cari_Hareket::Frm_Cari_Hareket(data::CompanyData& company, QWidget* parent)
    : QDialog(parent),
      m_company(company),
      m_movements(company.rowSet(kMovements)),
      m_account(company.rowSet(kAccount)) {
    setObjectName(QStringLiteral("Frm_Cari_Hareket"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildLayout();

    ui::restoreLayout({m_grid}, layoutFile());
    ui::customCaptions(company, ui::customfields::kCariHareket).applyTo(*m_grid);
    if (!m_account.isOpen()) m_account.open();
    if (!m_movements.isOpen()) m_movements.open();
    m_grid->setRowSet(&m_movements);
    setWindowTitle(QStringLiteral("Cari Hareket - ") +
                   (m_account.currentRow() >= 0
                        ? m_account.value(QStringLiteral("UNVANI")).toString()
                        : QString()));
    showAccount();
    showMovementNotesButton();

    connect(&m_account, &data::RowSet::reset, this, &Frm_Cari_Hareket::showAccount);
    connect(&m_account, &data::RowSet::rowChanged, this, &Frm_Cari_Hareket::showAccount);
    connect(&m_movements, &data::RowSet::currentChanged, this,
            &Frm_Cari_Hareket::showMovementNotesButton);
    connect(&m_movements, &data::RowSet::reset, this, &Frm_Cari_Hareket::showMovementNotesButton);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this] { updateMovement(); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

Frm_Cari_Hareket::~Frm_Cari_Hareket() = default;

// --- layout ---

void Frm_Cari_Hareket::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildTitleBand());
    root->addWidget(buildAccountBand());
    root->addWidget(buildButtonBand());
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("cariHareketListesi"));
    m_grid->setAccessibleName(QStringLiteral("Cari Hareketler"));
    m_grid->setViewName(QStringLiteral("CariHareket"));
    m_grid->setColumns(columns());
    m_grid->setRowIndicatorVisible(true);
    buildContextMenu();
    m_grid->setContextMenu(m_menu);
    root->addWidget(m_grid, 1);
}

QWidget* Frm_Cari_Hareket::buildTitleBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("baslikBandi"));
    auto* layout = new QHBoxLayout(band);
    auto* caption = new QLabel(QStringLiteral("CARİ HESAP HAREKETLERİ"), band);
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    caption->setFont(f);
    layout->addWidget(caption);
    layout->addStretch(1);
    layout->addWidget(button(QStringLiteral("Excel'e Aktar"), "excelAktar",
                             &Frm_Cari_Hareket::exportList));
    auto* close = new QPushButton(QStringLiteral("<< Kapat"), band);
    close->setObjectName(QStringLiteral("kapat"));
    close->setAccessibleName(QStringLiteral("Kapat"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    return band;
}

QWidget* Frm_Cari_Hareket::buildAccountBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("cariBandi"));
    auto* layout = new QGridLayout(band);
    m_title = new QLabel(band);
    m_title->setObjectName(QStringLiteral("UNVANI"));
    m_title->setAccessibleDescription(QStringLiteral("UNVANI"));
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    m_title->setFont(f);
    layout->addWidget(m_title, 0, 0, 1, 4);
    m_accountLabels.insert(QStringLiteral("UNVANI"), m_title);

    auto addPair = [&](int row, int column, const QString& caption, const char* key,
                       const QString& colour = {}) {
        auto* label = new QLabel(caption, band);
        auto* value = new QLabel(band);
        value->setObjectName(QString::fromLatin1(key));
        value->setAccessibleDescription(QString::fromLatin1(key));
        if (!colour.isEmpty()) value->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
        label->setBuddy(value);
        layout->addWidget(label, row, column);
        layout->addWidget(value, row, column + 1);
        m_accountLabels.insert(QString::fromLatin1(key), value);
    };
    addPair(1, 0, QStringLiteral("Telefon 1 :"), "TEL_NO_1");
    addPair(2, 0, QStringLiteral("Telefon 2 :"), "TEL_NO_2");
    addPair(3, 0, QStringLiteral("Faks No   :"), "FAKS_NO");
    addPair(4, 0, QStringLiteral("Gsm No    :"), "GSM_NO");
    addPair(1, 2, QStringLiteral("Alacağı :"), "TOPLAM_ALACAK", QStringLiteral("blue"));
    addPair(2, 2, QStringLiteral("Borcu :"), "TOPLAM_BORC", QStringLiteral("red"));
    addPair(3, 2, QStringLiteral("Bakiye :"), "TOPLAM_BAKIYE", QStringLiteral("green"));
    addPair(4, 2, QStringLiteral("Bakiye Durum :"), "BAKIYE_DURUM");
    m_accountNotes = new QPushButton(QStringLiteral(" Notu Var !"), band);
    m_accountNotes->setObjectName(QStringLiteral("notuVar"));
    m_accountNotes->setAccessibleName(QStringLiteral("Notu Var"));
    m_accountNotes->setAutoDefault(false);
    connect(m_accountNotes, &QPushButton::clicked, this, &Frm_Cari_Hareket::showAccountNotes);
    layout->addWidget(m_accountNotes, 1, 4);
    layout->setColumnStretch(5, 1);
    return band;
}

QWidget* Frm_Cari_Hareket::buildButtonBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("dugmeBandi"));
    auto* layout = new QHBoxLayout(band);
    layout->addWidget(button(QStringLiteral("İşlem Ekle"), "islemEkle", &Frm_Cari_Hareket::addMovement));
    layout->addWidget(button(QStringLiteral("İşlem Güncelle"), "islemGuncelle",
                             &Frm_Cari_Hareket::updateMovement));
    layout->addWidget(button(QStringLiteral("İşlem Sil"), "islemSil", &Frm_Cari_Hareket::deleteMovement));
    layout->addWidget(button(QStringLiteral("Satır Kopyala"), "satirKopyala", &Frm_Cari_Hareket::copyRow));
    layout->addWidget(button(QStringLiteral("Sıralama İptal"), "siralamaIptal",
                             &Frm_Cari_Hareket::cancelSorting));
    layout->addWidget(button(QStringLiteral("Filtreleme İptal"), "filtrelemeIptal",
                             &Frm_Cari_Hareket::cancelFilter));
    m_movementNotes = button(QStringLiteral("Cari Hareket Notu"), "cariHareketNotu",
                             &Frm_Cari_Hareket::showMovementNotes);
    layout->addWidget(m_movementNotes);
    layout->addWidget(button(QStringLiteral("Kolon Gizle/Göster"), "kolonGizleGoster",
                             &Frm_Cari_Hareket::chooseColumns));
    layout->addStretch(1);
    return band;
}

void Frm_Cari_Hareket::buildContextMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("cariHareketMenusu"));
    auto add = [this](const QString& text, const char* name, auto slot) {
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("İşlem Ekle"), "menuIslemEkle", &Frm_Cari_Hareket::addMovement);
    add(QStringLiteral("Satır Kopyala"), "menuSatirKopyala", &Frm_Cari_Hareket::copyRow);
    m_menu->addSeparator();
    add(QStringLiteral("İşlem Güncelle"), "menuIslemGuncelle", &Frm_Cari_Hareket::updateMovement);
    add(QStringLiteral("İşlem Sil"), "menuIslemSil", &Frm_Cari_Hareket::deleteMovement);
    m_menu->addSeparator();
    add(QStringLiteral("Kapat"), "menuKapat", &QDialog::reject);
}

QPushButton* Frm_Cari_Hareket::button(const QString& text, const char* name,
                                      void (Frm_Cari_Hareket::*slot)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

// --- what is shown ---

void Frm_Cari_Hareket::showAccount() {
    const bool shown = m_account.isOpen() && m_account.currentRow() >= 0;
    static const QStringList money = {QStringLiteral("TOPLAM_ALACAK"), QStringLiteral("TOPLAM_BORC"),
                                      QStringLiteral("TOPLAM_BAKIYE")};
    for (auto it = m_accountLabels.begin(); it != m_accountLabels.end(); ++it) {
        QString text;
        if (shown) {
            const QVariant v = m_account.value(it.key());
            if (money.contains(it.key()))
                text = moneyText(v);
            else if (it.key() == QLatin1String("BAKIYE_DURUM"))
                text = accountStateText(v.toString());
            else
                text = v.toString();
        }
        it.value()->setText(text);
    }
    m_accountNotes->setVisible(shown &&
                               !m_account.value(QStringLiteral("NOTLAR")).toString().isEmpty());
}

QString Frm_Cari_Hareket::accountText(const QString& key) const {
    QLabel* label = m_accountLabels.value(key);
    return label ? label->text() : QString();
}

void Frm_Cari_Hareket::showMovementNotesButton() {
    const bool hasNotes = m_movements.isOpen() && m_movements.currentRow() >= 0 &&
                          !m_movements.value(QStringLiteral("NOTLAR")).toString().isEmpty();
    m_movementNotes->setVisible(hasNotes);
}

QString Frm_Cari_Hareket::focusedOrigin() const {
    return m_movements.value(QStringLiteral("ISLEM_YERI")).toString();
}

void Frm_Cari_Hareket::rereadAccount() {
    if (m_account.isOpen()) m_account.refresh();
    showAccount();
}

// --- commands ---

void Frm_Cari_Hareket::addMovement() {
    try {
        const QVariant accountId = m_account.value(QStringLiteral("ID"));
        startAccountMovement(m_movements, accountId);
    } catch (const fb::DbError& e) {
        reportDbError(e);
        return;
    }
    Frm_Cari_Islem::showMovement(m_company, Frm_Cari_Islem::FromStatement, this);
    rereadAccount();
}

void Frm_Cari_Hareket::updateMovement() {
    if (!requireRows(m_grid->rowCount(), kInfo, kNotFound, core::Dialogs::Icon::Information))
        return;
    const int line = m_grid->currentLine();
    openMovementWindow();
    try {
        if (m_movements.isEditing()) m_movements.cancel();
        m_movements.refresh();
        rereadAccount();
    } catch (const fb::DbError& e) {
        reportDbError(e);
    }
    if (line >= 0) m_grid->setCurrentLine(qMin(line, m_grid->shownLineCount() - 1));
}

void Frm_Cari_Hareket::openMovementWindow() {
    const QString origin = focusedOrigin();
    if (origin == kOriginAccount) {
        try {
            m_movements.edit();
        } catch (const fb::DbError& e) {
            reportDbError(e);
            return;
        }
        Frm_Cari_Islem::showMovement(m_company, Frm_Cari_Islem::FromStatement, this);
        return;
    }
    const QString column = originRecordColumn(origin);
    if (column.isEmpty()) return;
    openByOrigin(m_company, origin, m_movements.value(column).toLongLong(), this);
}

void Frm_Cari_Hareket::deleteMovement() {
    if (!requireRows(m_grid->rowCount(), kInfo, QStringLiteral("Silinecek kayıt bulunamadı."),
                     core::Dialogs::Icon::Information))
        return;
    const QString origin = focusedOrigin();
    if (origin != kOriginAccount) {
        const QString refusal = accountOriginRefusal(origin, RefusedAction::Delete);
        if (!refusal.isEmpty())
            core::Dialogs::current().message(kInfo, refusal, core::Dialogs::Icon::Information);
        return;
    }
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    try {
        if (m_movements.isEditing()) m_movements.cancel();
        m_movements.remove();
        m_company.IBTransaction().commitRetaining();
        m_movements.refresh();
        rereadAccount();
    } catch (const fb::DbError& e) {
        reportDbError(e);
    }
}

void Frm_Cari_Hareket::copyRow() {
    if (!requireRows(m_grid->rowCount(), kInfo, kNotFound, core::Dialogs::Icon::Information))
        return;
    const QString origin = focusedOrigin();
    if (origin != kOriginAccount) {
        const QString refusal = accountOriginRefusal(origin, RefusedAction::Copy);
        if (!refusal.isEmpty())
            core::Dialogs::current().message(kInfo, refusal, core::Dialogs::Icon::Information);
        return;
    }
    try {
        copyAccountMovement(m_movements);
    } catch (const fb::DbError& e) {
        reportDbError(e);
        return;
    }
    Frm_Cari_Islem::showMovement(m_company, Frm_Cari_Islem::FromStatement, this);
    rereadAccount();
}

void Frm_Cari_Hareket::cancelSorting() { m_grid->clearSorting(); }

void Frm_Cari_Hareket::cancelFilter() { m_grid->clearFilter(); }

void Frm_Cari_Hareket::exportList() { m_grid->exportWithDialog(); }

void Frm_Cari_Hareket::showAccountNotes() {
    ui::Frm_Notlar::showNotes(m_company, 3, this);
    rereadAccount();
}

void Frm_Cari_Hareket::showMovementNotes() {
    if (!requireRows(m_grid->rowCount(), QStringLiteral("Uyarı"),
                     QStringLiteral("Kayıt bulunamadı !"), core::Dialogs::Icon::Warning))
        return;
    ui::Frm_Notlar::showNotes(m_company, 2, this);
    showMovementNotesButton();
}

void Frm_Cari_Hareket::chooseColumns() { ui::Frm_Kolon_Ayarla::open(*m_grid); }

// --- closing ---

void Frm_Cari_Hareket::done(int result) {
    if (!m_closed) {
        m_closed = true;
        // A filter never outlives the window; the rest of the arrangement does.
        m_grid->clearFilter();
        ui::storeLayout({m_grid}, layoutFile());
        m_grid->setRowSet(nullptr);
        m_movements.close();
        m_account.close();
    }
    QDialog::done(result);
}

}  // namespace accounts
