/*
 * Shows account movements joined to their account cards in one grid over the company row set
 * "Tbl_Vade_Listesi", either those due today or all of them ordered by due date. enter loads
 * today's list, and leave detaches the grid and closes the row set, so the page holds no open
 * query while it is away. The buttons, the context menu, the Print key and row activation all lead
 * to the same few commands. cariIslemeGit prepares the statement for the focused row's account,
 * runs the statement hook, then rereads the list and restores the cursor line. yazdir fetches
 * every pending row before handing the row set to the report module.
 */
#include "accounts/page_vade_listesi.h"

#include <QDate>
#include <QHBoxLayout>
#include <QMenu>
#include <QShortcut>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/frm_cari_hareket.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "reports/frm_datamodule_rapor.h"
#include "ui/command_bar.h"
#include "ui/data_grid.h"
#include "ui/error_display.h"

namespace accounts {

namespace {

using core::Dialogs;
using ui::GridBand;
using ui::GridColumn;

// Name of the shared company row set. load, leave, cariIslemeGit and yazdir all look it up by this
// name, so they act on the same open query.
const QString kVadeListesi = QStringLiteral("Tbl_Vade_Listesi");
// The inner join gives each movement its account's code, title and phone, so a movement whose card
// is missing is not listed.
const QString kSelect = QStringLiteral(
    "select cari_hareket.id, cari_hareket.cari_kart_id, cari_hareket.tarih, cari_hareket.aciklama, "
    "cari_hareket.evrak_tipi, cari_hareket.evrak_no, cari_hareket.borc_tutar, cari_hareket.alacak_tutar, "
    "cari_kart.cari_kodu, cari_kart.unvani, cari_kart.tel_no_1, cari_kart.gsm_no, cari_hareket.vade_tarihi "
    "from cari_hareket inner join cari_kart on (cari_hareket.cari_kart_id = cari_kart.id)");
// Bound to today's date in load. Only movements whose due date equals it exactly match, so
// movements due on earlier days are not shown here.
const QString kDueTodaySql = kSelect + QStringLiteral(" where cari_hareket.vade_tarihi = :TARIH order by cari_hareket.vade_tarihi");
const QString kAllSql = kSelect + QStringLiteral(" order by cari_hareket.vade_tarihi");
// Rows fetched first when the full list opens incrementally; the rest arrive afterwards.
constexpr int kFirstRows = 200;

// Dates sit in the left band and amounts in the right band. The due date footer counts rows, and
// the debit and credit footers sum their columns.
ui::GridColumns dueColumns() {
    return {
        GridColumn::forField(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi"))
            .inBand(GridBand::Left)
            .asDate()
            .inColour(QColor(QStringLiteral("green")))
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
            .inColour(QColor(QStringLiteral("red")))
            .withValueListFilter()
            .withFooter(ui::GridSummary::Sum, QStringLiteral(",0.00")),
        GridColumn::forField(QStringLiteral("ALACAK_TUTAR"), QStringLiteral("Alacak Tutar"))
            .inBand(GridBand::Right)
            .asMoney()
            .inColour(QColor(QStringLiteral("blue")))
            .withValueListFilter()
            .withFooter(ui::GridSummary::Sum, QStringLiteral(",0.00")),
    };
}

}  // namespace

Page_Vade_Listesi::Page_Vade_Listesi(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("vadeListesi"));
    // The default statement hook opens the statement window modally, in stored order.
    // statementHook lets a caller replace it.
    m_statement = [this] {
        Frm_Cari_Hareket window(m_company, this, StatementOrder::AsStored);
        window.exec();
    };
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(QStringLiteral("VADESİ GELEN İŞLEMLER"), this));
    band->addStretch();
    using C = ui::Command<Page_Vade_Listesi>;
    ui::addCommandButtons<Page_Vade_Listesi>(
        band, this, this,
        {C{"Tümünü Göster", "tumunuGoster", &Page_Vade_Listesi::tumunuGoster},
         C{"Vadesi Bu Gün", "vadesiBuGun", &Page_Vade_Listesi::vadesiBuGun},
         C{"Cari İşleme Git", "cariIslemeGit", &Page_Vade_Listesi::cariIslemeGit},
         C{"Kayıt Ara", "kayitAra", &Page_Vade_Listesi::kayitAra},
         C{"Yazdır", "yazdir", &Page_Vade_Listesi::yazdir}});
    QPushButton* export_ =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excelAktar"), this);
    band->addWidget(export_);
    root->addLayout(band);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("vadeListesiGrid"));
    m_grid->setAccessibleName(QStringLiteral("Vadesi Gelen İşlemler"));
    m_grid->setColumns(dueColumns());
    root->addWidget(m_grid, 1);
    // Export is wired straight to the grid, so it exports the grid's own content.
    connect(export_, &QPushButton::clicked, m_grid, &ui::DataGrid::exportWithDialog);
    // Activating any row acts as "Cari İşleme Git" on the current row; the activated index itself
    // is ignored.
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { cariIslemeGit(); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("vadeListesiMenu"));
    using C = ui::Command<Page_Vade_Listesi>;
    ui::addCommandActions<Page_Vade_Listesi>(
        m_menu, this,
        {C{"Cari İşleme Git", "menuCariIslemeGit", &Page_Vade_Listesi::cariIslemeGit}, C{},
         C{"Vadesi Bu Gün", "menuVadesiBuGun", &Page_Vade_Listesi::vadesiBuGun},
         C{"Tümünü Göster", "menuTumunuGoster", &Page_Vade_Listesi::tumunuGoster}, C{},
         C{"Kayıt Ara", "menuKayitAra", &Page_Vade_Listesi::kayitAra},
         C{"Yazdır", "menuYazdir", &Page_Vade_Listesi::yazdir}});
    m_grid->setContextMenu(m_menu);
    // The shortcut is scoped to the page and its children, so Print fires only while focus is
    // inside this page.
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    printKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(printKey, &QShortcut::activated, this, &Page_Vade_Listesi::yazdir);
}

// Entering always reloads today's list, dropping an earlier "Tümünü Göster" choice.
void Page_Vade_Listesi::enter() { vadesiBuGun(); }

void Page_Vade_Listesi::leave() {
    // The grid is detached before the close, so it never points at a closed row set.
    m_grid->setRowSet(nullptr);
    m_company.rowSet(kVadeListesi).close();
}

void Page_Vade_Listesi::vadesiBuGun() { load(Content::DueToday); }

void Page_Vade_Listesi::tumunuGoster() { load(Content::All); }

void Page_Vade_Listesi::load(Content content) {
    // The filter is cleared first so a filter made on the old content cannot hide rows of the new
    // one.
    m_grid->clearFilter();
    // m_content is set before the query runs, so content() reports the request even when opening
    // fails.
    m_content = content;
    data::RowSet& list = m_company.rowSet(kVadeListesi);
    try {
        list.close();
        // Every movement of the company can be many: the list shows the first ones while the
        // rest arrive. It shows the rows in the order they are read, so nothing moves.
        list.setIncremental(content == Content::All ? kFirstRows : 0);
        if (content == Content::DueToday) {
            list.setSql(kDueTodaySql);
            list.setParam(QStringLiteral("TARIH"), QDate::currentDate());
        } else {
            list.setSql(kAllSql);
        }
        list.open();
        // The grid is attached only after a successful open. On a DbError the error is shown and
        // the grid keeps whatever it had.
        m_grid->setRowSet(&list);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Vade_Listesi::cariIslemeGit() {
    data::RowSet& list = m_company.rowSet(kVadeListesi);
    // A closed row set, a grid with no rows, or no current row all end in the same "Kayıt
    // bulunamadı !" message.
    if (!list.isOpen() || m_grid->rowCount() == 0 || list.currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Bilgi"), QStringLiteral("Kayıt bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    // The visual line is taken before the statement runs, because the refresh below may drop or
    // reorder rows.
    const int line = m_grid->currentLine();
    try {
        // The statement is prepared for the focused movement's account (CARI_KART_ID), not for the
        // single movement.
        prepareAccountStatement(m_company, list.value(QStringLiteral("CARI_KART_ID")),
                                StatementOrder::AsStored);
        if (m_statement) m_statement();
        // The statement may have changed or deleted movements: read the list again and go
        // back to the same place in it.
        list.refresh();
        if (line >= m_grid->shownLineCount()) list.fetchAll();
        if (m_grid->shownLineCount() > 0)
            m_grid->setCurrentLine(qBound(0, line, m_grid->shownLineCount() - 1));
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Page_Vade_Listesi::yazdir() {
    data::RowSet& list = m_company.rowSet(kVadeListesi);
    // The rows still arriving count: the report prints the whole content, whatever the filter.
    try {
        // A fetch error is shown and printing is abandoned.
        if (list.isOpen()) list.fetchAll();
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
        return;
    }
    // The emptiness check comes after the fetch, so the report runs on the complete list.
    if (!list.isOpen() || list.isEmpty()) {
        Dialogs::current().message(QStringLiteral("Bilgi"), QStringLiteral("Kayıt bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    reports::Frm_DataModule_Rapor* rapor = reports::Frm_DataModule_Rapor::current();
    // Without a report module the command does nothing.
    if (!rapor) return;
    // The row set is bound under the name "Fr_Rapor" before the report file runs.
    rapor->bind(QStringLiteral("Fr_Rapor"), &list);
    rapor->runReport(core::ProgramFolder::reportFolder(QStringLiteral("Cari")) +
                         QStringLiteral("/Vade_Listesi.fr3"),
                     this);
}

void Page_Vade_Listesi::kayitAra() {
    m_grid->clearFilter();
    m_grid->setFocus();
    // Focus goes to the title column's filter cell, so typing filters by account title on an
    // unfiltered grid.
    m_grid->focusFilter(QStringLiteral("UNVANI"));
}

}  // namespace accounts
