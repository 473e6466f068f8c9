#include "accounts/page_vade_listesi.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/page_cari_hesaplar.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "ui/data_grid.h"

namespace accounts {

namespace {

using core::Dialogs;
using ui::GridBand;
using ui::GridColumn;

const QString kVadeListesi = QStringLiteral("Tbl_Vade_Listesi");
const QString kSelect = QStringLiteral(
    "select cari_hareket.id, cari_hareket.cari_kart_id, cari_hareket.tarih, cari_hareket.aciklama, "
    "cari_hareket.evrak_tipi, cari_hareket.evrak_no, cari_hareket.borc_tutar, cari_hareket.alacak_tutar, "
    "cari_kart.cari_kodu, cari_kart.unvani, cari_kart.tel_no_1, cari_kart.gsm_no, cari_hareket.vade_tarihi "
    "from cari_hareket inner join cari_kart on (cari_hareket.cari_kart_id = cari_kart.id)");
const QString kDueTodaySql = kSelect + QStringLiteral(" where cari_hareket.vade_tarihi = :TARIH order by cari_hareket.vade_tarihi");
const QString kAllSql = kSelect + QStringLiteral(" order by cari_hareket.vade_tarihi");

ui::GridColumns dueColumns() {
    return {
        GridColumn::forField(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi"))
            .inBand(GridBand::Left)
            .asDate()
            .withValueListFilter()
            .withFooter(ui::GridSummary::Count, QStringLiteral(",0")),
        GridColumn::forField(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi"))
            .inBand(GridBand::Left)
            .asDate()
            .withValueListFilter(),
        GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")).withValueListFilter(),
        GridColumn::forField(QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu")).withValueListFilter(),
        GridColumn::forField(QStringLiteral("TEL_NO_1"), QStringLiteral("Telefon No")).withValueListFilter(),
        GridColumn::forField(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")).notFilterable(),
        GridColumn::forField(QStringLiteral("EVRAK_TIPI"), QStringLiteral("İşlem Şekli")).withValueListFilter(),
        GridColumn::forField(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")).notFilterable(),
        GridColumn::forField(QStringLiteral("BORC_TUTAR"), QStringLiteral("Borç Tutar"))
            .inBand(GridBand::Right)
            .asMoney()
            .withValueListFilter()
            .withFooter(ui::GridSummary::Sum, QStringLiteral(",0.00")),
        GridColumn::forField(QStringLiteral("ALACAK_TUTAR"), QStringLiteral("Alacak Tutar"))
            .inBand(GridBand::Right)
            .asMoney()
            .withValueListFilter()
            .withFooter(ui::GridSummary::Sum, QStringLiteral(",0.00")),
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

}  // namespace

Page_Vade_Listesi::Page_Vade_Listesi(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("vadeListesi"));
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("VADESİ GELEN İŞLEMLER"), this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    band->addWidget(title);
    band->addStretch();
    struct Command {
        const char* name;
        const char* caption;
        void (Page_Vade_Listesi::*run)();
    };
    const Command commands[] = {
        {"tumunuGoster", "Tümünü Göster", &Page_Vade_Listesi::tumunuGoster},
        {"vadesiBuGun", "Vadesi Bu Gün", &Page_Vade_Listesi::vadesiBuGun},
        {"cariIslemeGit", "Cari İşleme Git", &Page_Vade_Listesi::cariIslemeGit},
        {"kayitAra", "Kayıt Ara", &Page_Vade_Listesi::kayitAra},
    };
    for (const Command& c : commands) {
        QPushButton* b = button(this, QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
        connect(b, &QPushButton::clicked, this, c.run);
        band->addWidget(b);
    }
    QPushButton* export_ = button(this, QStringLiteral("excelAktar"), QStringLiteral("Excel'e Aktar"));
    band->addWidget(export_);
    root->addLayout(band);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("vadeListesiGrid"));
    m_grid->setAccessibleName(QStringLiteral("Vadesi Gelen İşlemler"));
    m_grid->setColumns(dueColumns());
    root->addWidget(m_grid, 1);
    connect(export_, &QPushButton::clicked, m_grid, &ui::DataGrid::exportWithDialog);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { cariIslemeGit(); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("vadeListesiMenu"));
    auto add = [this](const QString& name, const QString& caption, void (Page_Vade_Listesi::*run)()) {
        QAction* a = m_menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, run);
    };
    add(QStringLiteral("menuCariIslemeGit"), QStringLiteral("Cari İşleme Git"), &Page_Vade_Listesi::cariIslemeGit);
    m_menu->addSeparator();
    add(QStringLiteral("menuVadesiBuGun"), QStringLiteral("Vadesi Bu Gün"), &Page_Vade_Listesi::vadesiBuGun);
    add(QStringLiteral("menuTumunuGoster"), QStringLiteral("Tümünü Göster"), &Page_Vade_Listesi::tumunuGoster);
    m_menu->addSeparator();
    add(QStringLiteral("menuKayitAra"), QStringLiteral("Kayıt Ara"), &Page_Vade_Listesi::kayitAra);
    m_grid->setContextMenu(m_menu);
}

void Page_Vade_Listesi::enter() { vadesiBuGun(); }

void Page_Vade_Listesi::leave() {
    m_grid->setRowSet(nullptr);
    m_company.rowSet(kVadeListesi).close();
}

void Page_Vade_Listesi::vadesiBuGun() { load(Content::DueToday); }

void Page_Vade_Listesi::tumunuGoster() { load(Content::All); }

void Page_Vade_Listesi::load(Content content) {
    m_grid->clearFilter();
    m_content = content;
    data::RowSet& list = m_company.rowSet(kVadeListesi);
    try {
        list.close();
        if (content == Content::DueToday) {
            list.setSql(kDueTodaySql);
            list.setParam(QStringLiteral("TARIH"), QDate::currentDate());
        } else {
            list.setSql(kAllSql);
        }
        list.open();
        m_grid->setRowSet(&list);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Vade_Listesi::cariIslemeGit() {
    data::RowSet& list = m_company.rowSet(kVadeListesi);
    if (!list.isOpen() || m_grid->rowCount() == 0 || list.currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Bilgi"), QStringLiteral("Kayıt bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    const int line = m_grid->currentLine();
    try {
        prepareStatementRowSets(m_company, list.value(QStringLiteral("CARI_KART_ID")), false);
        if (m_statement) m_statement();
        // The statement may have changed or deleted movements: read the list again and go
        // back to the same place in it.
        list.refresh();
        if (m_grid->shownLineCount() > 0)
            m_grid->setCurrentLine(qBound(0, line, m_grid->shownLineCount() - 1));
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Vade_Listesi::kayitAra() {
    m_grid->clearFilter();
    m_grid->setFocus();
    m_grid->focusFilter(QStringLiteral("UNVANI"));
}

}  // namespace accounts
