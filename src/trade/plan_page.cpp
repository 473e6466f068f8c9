/*
 * Builds the sale window's payment-plan page: a stack of two panes (installment inputs, then the
 * generated plan) on the left and a grid of the sale's plan movements on the right. Both `m_sale`
 * (Tbl_Satis) and `m_movements` (Tbl_Satis_Taksit) are row sets held by `CompanyData` and only
 * referenced here. `enterPage` opens or refreshes the movements and fills the inputs from the
 * sale's current row. `generate` turns the inputs into a plan and shows it, and
 * `transferToAccount` writes that plan into the movements. Every written or added movement passes
 * through `tieToSale`, so it needs the sale to be open on a current row.
 */
#include "trade/plan_page.h"

#include <QPushButton>
#include <QShortcut>

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "accounts/installment_inputs.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/error_display.h"
#include "ui/grid_view.h"

namespace trade {

namespace {

using accounts::InstallmentInputs;
using ui::GridBand;
using ui::GridColumn;

// Shared by both delete commands when there is nothing to delete.
const QString kNothingToDelete = QStringLiteral("Silinecek kayıt bulunamadı.");

// The document-type column gets one value text and badge for each account document type, and shows
// "..." when the value is empty. The hidden ID column still gives the grid its initial ascending
// order.
ui::GridColumns planMovementColumns() {
    GridColumn documentType =
        GridColumn::forField(QStringLiteral("EVRAK_TIPI"), QStringLiteral("İşlem Şekli"));
    for (const QString& type : accounts::accountDocumentTypes())
        documentType.withValueText(type, type, accounts::valueBadge(type));
    documentType.emptyAs(QStringLiteral("..."));
    return {
        GridColumn::forField(QStringLiteral("ID"), QString())
            .hidden()
            .describedAs(QStringLiteral("Kayıt No"))
            .sortedAtFirst(ui::GridSort::Ascending),
        GridColumn::forField(QStringLiteral("TARIH"), QStringLiteral("Tarih"))
            .asDate()
            .withFooter(ui::GridSummary::Count, QStringLiteral(",0")),
        GridColumn::forField(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")),
        documentType,
        accounts::codedColumn(QStringLiteral("BORC_ALACAK"), QStringLiteral(" "),
                              {{QStringLiteral("B"), QStringLiteral("B")},
                               {QStringLiteral("A"), QStringLiteral("A")},
                               {QStringLiteral("-"), QStringLiteral("-")}})
            .describedAs(QStringLiteral("Borç / Alacak")),
        GridColumn::forField(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")).asDate(),
        GridColumn::forField(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No"))
            .notFilterable(),
        GridColumn::forField(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"))
            .asMoney()
            .notFilterable(),
        GridColumn::forField(QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Kod 1")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Kod 2")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Kod 3")),
        GridColumn::forField(QStringLiteral("VADE"), QStringLiteral("Vade")),
    };
}

}  // namespace

// The two row sets come from the company by table name. The page keeps references to them, so
// other pages reading the same names see the same rows and cursor.
PlanPage::PlanPage(data::CompanyData& company, QWidget* parent)
    : QWidget(parent),
      m_company(company),
      m_sale(company.rowSet(QStringLiteral("Tbl_Satis"))),
      m_movements(company.rowSet(QStringLiteral("Tbl_Satis_Taksit"))) {
    setObjectName(QStringLiteral("odemePlani"));
    auto* root = new QHBoxLayout(this);
    m_panes = new QStackedWidget(this);
    m_panes->setObjectName(QStringLiteral("taksitPanelleri"));
    m_inputPane = buildInputPane();
    m_planPane = buildPlanPane();
    // The input pane is added first, so the stack shows it at start; `backToInputs` and `generate`
    // switch between the two by widget rather than by index.
    m_panes->addWidget(m_inputPane);
    m_panes->addWidget(m_planPane);
    // With stretch factors 2 and 5, the movement list gets five sevenths of any extra width.
    root->addWidget(m_panes, 2);
    root->addWidget(buildMovements(), 5);

    // The inputs keep Tab and Enter to themselves, so the panes' buttons have keys: Ctrl+Enter
    // goes forward (generate, then write the plan), Ctrl+Backspace back to the inputs. Each
    // key acts only in the pane that is shown.
    auto key = [this](QWidget* pane, const char* button, QKeySequence sequence, void (PlanPage::*run)()) {
        auto* shortcut = new QShortcut(sequence, pane);
        // This context is what keeps the two Ctrl+Return shortcuts, one on each pane, from
        // clashing.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, run] { ui::runShowingErrors([&] { (this->*run)(); }); });
        // The tooltip goes only to a button found by object name, so these names must match the
        // ones given to `addCommandButtons` in the pane builders.
        if (auto* b = pane->findChild<QPushButton*>(QString::fromLatin1(button)))
            b->setToolTip(sequence.toString(QKeySequence::NativeText));
    };
    key(m_inputPane, "taksitlendir", QKeySequence(Qt::CTRL | Qt::Key_Return), &PlanPage::generate);
    key(m_planPane, "cariIslemeAktar", QKeySequence(Qt::CTRL | Qt::Key_Return), &PlanPage::transferToAccount);
    key(m_planPane, "taksitGiris", QKeySequence(Qt::CTRL | Qt::Key_Backspace), &PlanPage::backToInputs);
}

QWidget* PlanPage::buildInputPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("taksitGirisi"));
    pane->setAccessibleName(QStringLiteral("Taksit Girişi"));
    auto* layout = new QVBoxLayout(pane);
    auto* buttons = new QHBoxLayout;
    // The object name "taksitlendir" is the one the constructor looks up to put the shortcut on
    // this button's tooltip.
    ui::addCommandButtons<PlanPage>(buttons, this, pane,
                                    {{"Taksitlendir >>", "taksitlendir", &PlanPage::generate}});
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // `Place::Sale` selects the sale variant of the shared installment inputs.
    m_inputs = new InstallmentInputs(InstallmentInputs::Place::Sale, pane);
    layout->addWidget(m_inputs, 1);
    return pane;
}

QWidget* PlanPage::buildPlanPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("taksitlerPaneli"));
    pane->setAccessibleName(QStringLiteral("Taksitler"));
    auto* layout = new QVBoxLayout(pane);
    auto* buttons = new QHBoxLayout;
    ui::addCommandButtons<PlanPage>(
        buttons, this, pane,
        {{"<< Taksit Giriş", "taksitGiris", &PlanPage::backToInputs},
         {"Cari İşleme Aktar >>", "cariIslemeAktar", &PlanPage::transferToAccount}});
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_plan = new accounts::InstallmentPlanView(pane);
    layout->addWidget(m_plan, 1);
    return pane;
}

QWidget* PlanPage::buildMovements() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("cariHesapIslemleri"));
    auto* layout = new QVBoxLayout(box);
    auto* heading = new QHBoxLayout;
    heading->addWidget(ui::headingLabel(QStringLiteral("CARİ HESAP İŞLEMLERİ"), box));
    heading->addStretch(1);
    ui::addCommandButtons<PlanPage>(heading, this, box,
                                    {{"Excel'e Aktar", "excelAktar", &PlanPage::exportList}});
    layout->addLayout(heading);
    auto* buttons = new QHBoxLayout;
    ui::addCommandButtons<PlanPage>(buttons, this, box,
                                    {{"İşlem Ekle", "islemEkle", &PlanPage::addMovement},
                                     {"İşlem Sil", "islemSil", &PlanPage::deleteMovement},
                                     {"Tümünü Sil", "tumunuSil", &PlanPage::deleteAllMovements}});
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_grid = new ui::DataGrid(box);
    m_grid->setObjectName(QStringLiteral("taksitHareketleri"));
    m_grid->setAccessibleName(QStringLiteral("Cari Hesap İşlemleri"));
    m_grid->setColumns(planMovementColumns());
    // Each change is a change of the movement, pending with the sale window.
    m_grid->setCellsEditable(true);
    layout->addWidget(m_grid, 1);
    return box;
}

// Compares the stack's current widget with the plan pane, so it stays right whichever way the pane
// was switched.
bool PlanPage::showsPlan() const {
    return m_panes->currentWidget() == m_planPane;
}

void PlanPage::applyCaptions() {
    // Applies the company's caption definitions for `kCariHareket` to the grid, and shows any
    // error instead of letting it escape.
    ui::runShowingErrors(
        [this] { ui::customCaptions(m_company, ui::customfields::kCariHareket).applyTo(*m_grid); });
}

void PlanPage::enterPage() {
    ui::runShowingErrors([this] {
        // Refreshing an already open set picks up changes made since the last visit; a closed one
        // is opened on first entry.
        if (m_movements.isOpen())
            m_movements.refresh();
        else
            m_movements.open();
    });
    // The grid is bound only once; later entries leave the existing binding untouched.
    if (m_grid->rowSet() != &m_movements) m_grid->setRowSet(&m_movements);
    // Each entry starts on the inputs, even if the plan was shown when the page was left.
    backToInputs();
    // Prefills only when a sale row is current. For a sale with TARIH D and TUTAR 1500, the date
    // and first due date both become D and the total becomes 1500 as a decimal. Otherwise the
    // inputs keep their earlier values.
    if (m_sale.isOpen() && m_sale.currentRow() >= 0) {
        m_inputs->setValue(InstallmentInputs::kDate, m_sale.value(QStringLiteral("TARIH")));
        m_inputs->setValue(InstallmentInputs::kFirstDue, m_sale.value(QStringLiteral("TARIH")));
        m_inputs->setValue(
            InstallmentInputs::kTotal,
            QVariant::fromValue(accounts::decimalOf(m_sale.value(QStringLiteral("TUTAR")))));
    }
    // The total gets focus whether or not anything was prefilled.
    m_inputs->focusRow(InstallmentInputs::kTotal);
}

void PlanPage::generate() {
    // Without a total the plan stays, but the user still goes on to it.
    if (accounts::generateInto(*m_inputs, *m_plan) == accounts::PlanOutcome::Refused) return;
    m_panes->setCurrentWidget(m_planPane);
}

void PlanPage::backToInputs() {
    m_panes->setCurrentWidget(m_inputPane);
}

void PlanPage::tieToSale(data::RowSet& rows) {
    // Uses the sale's current row, so the movement's `CARI_KART_ID` and `SATIS_ID` follow
    // whichever sale the cursor is on. `TAKSIT_SATIS` is always set to 1.
    rows.setValue(QStringLiteral("CARI_KART_ID"), m_sale.value(QStringLiteral("CARI_KART_ID")));
    rows.setValue(QStringLiteral("SATIS_ID"), m_sale.value(QStringLiteral("ID")));
    rows.setValue(QStringLiteral("TAKSIT_SATIS"), 1);
}

void PlanPage::transferToAccount() {
    // An empty plan or a missing current sale makes the command do nothing, without a message.
    if (m_plan->plan().isEmpty()) return;
    if (!m_sale.isOpen() || m_sale.currentRow() < 0) return;
    ui::runShowingErrors([this] {
        if (!m_movements.isOpen()) m_movements.open();
        // The writer gets the tie callback for each row it starts, together with the code "A".
        // This is the same code `addMovement` writes into `BORC_ALACAK`.
        accounts::writeDownPaymentAndInstallments(
            m_movements, *m_inputs, m_plan->plan(),
            {[this](data::RowSet& rows) { tieToSale(rows); }, QStringLiteral("A")});
    });
}

void PlanPage::addMovement() {
    if (!m_sale.isOpen() || m_sale.currentRow() < 0) return;
    ui::runShowingErrors([this] {
        if (!m_movements.isOpen()) m_movements.open();
        // Read once, so `TARIH` and `VADE_TARIHI` get the same day even if the clock passes
        // midnight in between.
        const QDate today = QDate::currentDate();
        m_movements.append();
        tieToSale(m_movements);
        m_movements.setValue(QStringLiteral("TARIH"), today);
        m_movements.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("CH"));
        m_movements.setValue(QStringLiteral("VADE_TARIHI"), today);
        m_movements.setValue(QStringLiteral("BORC_ALACAK"), QStringLiteral("A"));
        m_movements.post();
    });
    // Runs even when the append above failed, and then focuses whatever line is current. It skips
    // the step when the grid has no middle band view.
    if (ui::GridView* view = m_grid->bandView(GridBand::Middle)) {
        view->setFocus();
        const int column = m_grid->model()->columnOf(QStringLiteral("TARIH"));
        const int line = m_grid->currentLine();
        // Either value can be -1 (no current line or no TARIH column); then only the view gets
        // focus.
        if (line >= 0 && column >= 0) view->setCurrentIndex(m_grid->model()->index(line, column));
    }
}

void PlanPage::deleteMovement() {
    // A closed set counts as zero rows, so `requireRows` shows the information message instead of
    // touching a closed set.
    if (!accounts::requireRows(m_movements.isOpen() ? m_movements.rowCount() : 0,
                               QStringLiteral("Bilgi"), kNothingToDelete,
                               core::Dialogs::Icon::Information))
        return;
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    ui::runShowingErrors([this] {
        // Removes the row under the cursor, then refreshes so the grid reflects the set again.
        m_movements.remove();
        m_movements.refresh();
    });
}

void PlanPage::deleteAllMovements() {
    if (!accounts::requireRows(m_movements.isOpen() ? m_movements.rowCount() : 0,
                               QStringLiteral("Bilgi"), kNothingToDelete,
                               core::Dialogs::Icon::Information))
        return;
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Tümünü silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    ui::runShowingErrors([this] {
        while (!m_movements.isEmpty()) {
            // Moving to the first row before each removal keeps every `remove` on an existing row,
            // wherever the cursor lands after the previous one. A failing `remove` leaves the loop
            // and skips the refresh.
            m_movements.first();
            m_movements.remove();
        }
        m_movements.refresh();
    });
}

void PlanPage::exportList() {
    // The grid's own dialog handles the export.
    m_grid->exportWithDialog();
}

}  // namespace trade
