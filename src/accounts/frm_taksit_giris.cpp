/*
 * Builds an installment plan for the account that is current in the account row set and writes it
 * into the movements row set. The constructor places the inputs and the plan view side by side,
 * wires the buttons and the F2/F3 shortcuts, takes the custom row captions from a settings file
 * and puts today into the date and first-due rows. generate only fills the plan view. save commits
 * the typed value, regenerates, has writePlan add the total row and then the down payment and
 * installments, and saves them. On a database error it discards whatever was added. done re-reads
 * the movements once, however the window closes.
 */
#include "accounts/frm_taksit_giris.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/installment_inputs.h"
#include "accounts/statement_support.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"

namespace accounts {

namespace {

// Row set names passed to CompanyData::rowSet. The account row set's current row supplies the ID
// that writePlan stamps on the rows it adds.
const QString kMovements = QStringLiteral("Tbl_Cari_Hareket");
const QString kAccount = QStringLiteral("Tbl_Cari_Hareket_Cari");

// The down payment and the installments go the other way than the total; with "-" they get
// no direction at all.
QVariant opposite(const QString& direction) {
    // Only the exact letters "A" and "B" swap. Any other text falls through to the null value.
    if (direction == QLatin1String("B")) return QStringLiteral("A");
    if (direction == QLatin1String("A")) return QStringLiteral("B");
    return {};
}

}  // namespace

Frm_Taksit_Giris::Frm_Taksit_Giris(data::CompanyData& company, QWidget* parent)
    : QDialog(parent),
      m_company(company),
      m_inputs(new InstallmentInputs(InstallmentInputs::Place::Standalone, this)),
      m_plan(new InstallmentPlanView(this)) {
    setObjectName(QStringLiteral("Frm_Taksit_Giris"));
    setWindowTitle(QStringLiteral("Taksit Girişi"));
    // Asks for a title bar with no system buttons, so closing goes through Vazgeç, F3 or the
    // dialog's own reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(760, 520);

    auto* root = new QVBoxLayout(this);
    root->addWidget(ui::headingLabel(QStringLiteral("CARİ HESAP TAKSİT İŞLEMİ"), this));
    auto* body = new QHBoxLayout;
    // Equal stretch factors give the inputs and the plan half the width each.
    body->addWidget(m_inputs, 1);
    body->addWidget(m_plan, 1);
    root->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    ui::addCommandButtons<Frm_Taksit_Giris>(
        buttons, this, this, {{"Taksitlendir", "taksitlendir", &Frm_Taksit_Giris::generate}});
    // The stretch pushes Kaydet and Vazgeç to the right, away from Taksitlendir.
    buttons->addStretch(1);
    ui::addCommandButtons<Frm_Taksit_Giris>(buttons, this, this,
                                            {{"Kaydet", "kaydet", &Frm_Taksit_Giris::save},
                                             {"Vazgeç", "vazgec", &Frm_Taksit_Giris::cancel}});
    root->addLayout(buttons);
    // The shortcuts belong to this dialog and call the same slots as the buttons.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
            &Frm_Taksit_Giris::save);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            &Frm_Taksit_Giris::cancel);

    applyCustomCaptions();
    // Read only: this window never writes the lists back.
    m_inputs->loadValueLists();
    // Both the date and the first due date start at today. The cursor starts on the total row.
    const QDate today = QDate::currentDate();
    m_inputs->setValue(InstallmentInputs::kDate, today);
    m_inputs->setValue(InstallmentInputs::kFirstDue, today);
    m_inputs->focusRow(InstallmentInputs::kTotal);
}

Frm_Taksit_Giris::~Frm_Taksit_Giris() = default;

// The dialog lives on the stack for the duration of exec. Only save calls accept, so every other
// way out returns false.
bool Frm_Taksit_Giris::showPlan(data::CompanyData& company, QWidget* parent) {
    Frm_Taksit_Giris window(company, parent);
    return window.exec() == QDialog::Accepted;
}

void Frm_Taksit_Giris::applyCustomCaptions() {
    // Keys OZEL_ALAN1 to OZEL_ALAN3 of section OZEL_ALAN map, in order, onto the three custom
    // rows. An empty read keeps that row's own caption.
    const QString file = core::ProgramFolder::settingsFile(core::settingsfiles::kOzelAlanlar);
    const QStringList rows{InstallmentInputs::kCustom1, InstallmentInputs::kCustom2,
                           InstallmentInputs::kCustom3};
    for (int i = 0; i < 3; ++i) {
        const QString caption = core::IniFile::read(file, QStringLiteral("OZEL_ALAN"),
                                                    QStringLiteral("OZEL_ALAN%1").arg(i + 1));
        if (!caption.isEmpty()) m_inputs->setCaption(rows[i], caption);
    }
}

void Frm_Taksit_Giris::generate() {
    generateInto(*m_inputs, *m_plan);
}

void Frm_Taksit_Giris::save() {
    // A value the input refused is the user's to correct first.
    if (!m_inputs->commitCurrent()) return;
    // A refused generation still leaves the plan shown, and that plan is what is written.
    generateInto(*m_inputs, *m_plan);
    // With no plan rows nothing is written and the window stays open.
    if (m_plan->plan().isEmpty()) return;
    data::RowSet& movements = m_company.rowSet(kMovements);
    try {
        // writePlan only appends and posts rows. They reach the database at m_company.save.
        writePlan();
        m_company.save(movements);
        movements.cancel();  // saved; the list goes back to browsing
    } catch (const fb::DbError& e) {
        showDbError(e);
        // Written in one go or not at all: rows of a half-written plan must not wait in the
        // transaction for some later commit.
        try {
            // A failure while discarding is reported on its own. The return below keeps the window
            // open either way.
            m_company.discard(movements);
            movements.refresh();
        } catch (const fb::DbError& again) {
            showDbError(again);
        }
        return;
    }
    // The statement shows the account's new totals; the movements are re-read on closing.
    try {
        data::RowSet& account = m_company.rowSet(kAccount);
        // refreshCurrent needs an open row set positioned on a row. Otherwise the step is skipped.
        if (account.isOpen() && account.currentRow() >= 0) account.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    // accept ends in done, which re-reads the movements.
    accept();
}

void Frm_Taksit_Giris::writePlan() {
    data::RowSet& movements = m_company.rowSet(kMovements);
    // The account ID is read once and copied into the lambda. The total row and every row that the
    // shared writer starts through the lambda get the same account.
    const QVariant account = m_company.rowSet(kAccount).value(QStringLiteral("ID"));
    const auto start = [account](data::RowSet& rows) {
        rows.setValue(QStringLiteral("CARI_KART_ID"), account);
    };
    const QString direction = m_inputs->text(InstallmentInputs::kDirection);

    // The total row is appended and posted with only the account set. Its remaining columns are
    // filled and posted in a second pass.
    movements.append();
    start(movements);
    movements.post();
    setCommonPlanColumns(movements, *m_inputs);
    movements.setValue(QStringLiteral("ACIKLAMA"), m_inputs->text(InstallmentInputs::kDescription));
    movements.setValue(QStringLiteral("BORC_ALACAK"), direction);
    movements.setValue(QStringLiteral("EVRAK_TIPI"), QStringLiteral("TAKSİT"));
    movements.setValue(QStringLiteral("TUTAR"), QVariant::fromValue(m_inputs->total()));
    movements.post();
    // The posted total row is re-read before the down payment and installments are added after it.
    movements.refreshCurrent();

    // The down payment and installments get the direction opposite to the total. For example, a
    // total with "B" gives them "A".
    writeDownPaymentAndInstallments(movements, *m_inputs, m_plan->plan(),
                                    {start, opposite(direction)});
}

void Frm_Taksit_Giris::cancel() {
    reject();
}

void Frm_Taksit_Giris::done(int result) {
    // m_closed makes the refresh run only on the first call, even if done is called again.
    if (!m_closed) {
        m_closed = true;
        try {
            data::RowSet& movements = m_company.rowSet(kMovements);
            if (movements.isOpen()) movements.refresh();
        } catch (const fb::DbError& e) {
            showDbError(e);
        }
    }
    QDialog::done(result);
}

}  // namespace accounts
