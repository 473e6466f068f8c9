/*
 * Lays out a party's statement: a title band with "Excel'e Aktar" and close, the band the subclass
 * gives, a button band, and a grid over the movements row set with a context menu. build() creates
 * the widgets, restores the stored layout, opens both row sets and binds the grid. finish()
 * connects the row sets' signals to what shows them; it must follow the subclass creating
 * m_commands, because the movement commands call through it without a check. done() stores the
 * layout and closes both row sets only once, however often it is reached.
 */
#include "accounts/statement_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/frm_notlar.h"
#include "ui/layout_file.h"

namespace accounts {

StatementWindow::StatementWindow(const StatementWindowSpec& spec, data::CompanyData& company,
                                 QWidget* parent)
    : QDialog(parent),
      m_spec(spec),
      m_company(company),
      m_movements(company.rowSet(spec.movementsRowSet)),
      m_party(company.rowSet(spec.partyRowSet)) {
    setObjectName(spec.objectName);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

StatementWindow::~StatementWindow() = default;

void StatementWindow::build(PartyBand* band) {
    m_band = band;
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildTitleBand());
    root->addWidget(band);
    root->addWidget(buildButtonBand());
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(m_spec.listName);
    m_grid->setAccessibleName(m_spec.listCaption);
    m_grid->setViewName(m_spec.layoutFile);
    m_grid->setColumns(m_spec.columns);
    m_grid->setRowIndicatorVisible(true);
    buildContextMenu();
    m_grid->setContextMenu(m_menu);
    root->addWidget(m_grid, 1);

    // The layout is restored before the row sets open and before the sorting check below, which
    // reads the restored sorting and grouping.
    ui::restoreLayout({m_grid}, m_spec.layoutFile);
    auto open = [this] {
        ui::customCaptions(m_company, m_spec.captionsGroup).applyTo(*m_grid);
        if (!m_party.isOpen()) m_party.open();
        if (!m_movements.isOpen()) m_movements.open();
    };
    // With showsOpenErrors, an error stops the open steps where it arose and is shown, and the
    // window goes on building. Otherwise the error leaves build() to the caller.
    if (m_spec.showsOpenErrors) {
        try {
            open();
        } catch (const fb::DbError& e) {
            showDbError(e);
        }
    } else {
        open();
    }
    if (!m_spec.unsortedOrder.isEmpty()) m_grid->setUnsortedOrder(m_spec.unsortedOrder);
    // The movements arrive in entry order; shown in any other order (a stored sorting or
    // grouping), the running total needs every one of them before the first screen.
    const QList<ui::DataGrid::SortColumn> entryOrder{
        {QStringLiteral("ID"), ui::GridSort::Ascending}};
    // Fetches the rest only while rows are still arriving and the restored order is anything other
    // than ascending ID with no grouping.
    if (m_movements.isFetching() &&
        (m_grid->sorting() != entryOrder || !m_grid->grouping().isEmpty()))
        m_movements.fetchAll();
    m_grid->setRowSet(&m_movements);
    // With no open party or no current party row, the title is the prefix alone.
    setWindowTitle(m_spec.titlePrefix + (m_party.isOpen() && m_party.currentRow() >= 0
                                             ? m_party.value(m_spec.titleColumn).toString()
                                             : QString()));
    showParty();
    showMovementNotesButton();
}

void StatementWindow::finish() {
    // These connections wait until finish(), because rowActivated calls updateMovement, which
    // needs m_commands.
    connect(&m_party, &data::RowSet::reset, this, &StatementWindow::showParty);
    connect(&m_party, &data::RowSet::rowChanged, this, &StatementWindow::showParty);
    connect(&m_movements, &data::RowSet::currentChanged, this,
            &StatementWindow::showMovementNotesButton);
    connect(&m_movements, &data::RowSet::reset, this, &StatementWindow::showMovementNotesButton);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this] { updateMovement(); });

    // Skipped when there is no primary screen; otherwise the window covers the screen's available
    // area.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // The keys start in the list (Enter opens the movement), not on the first button.
    m_grid->setFocus();
}

// --- layout ---

QWidget* StatementWindow::buildTitleBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("baslikBandi"));
    auto* layout = new QHBoxLayout(band);
    layout->addWidget(ui::headingLabel(m_spec.heading, band));
    layout->addStretch(1);
    m_title = layout;
    ui::addCommandButtons<StatementWindow>(
        layout, this, band, {{"Excel'e Aktar", "excelAktar", &StatementWindow::exportList}});
    // Looked up by object name; addTitleMenu places its buttons relative to this button.
    m_export = band->findChild<QPushButton*>(QStringLiteral("excelAktar"));
    QPushButton* close =
        ui::commandButton(QStringLiteral("<< Kapat"), QStringLiteral("kapat"), band);
    if (m_spec.boldClose) {
        QFont bold = close->font();
        bold.setBold(true);
        close->setFont(bold);
    }
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    return band;
}

QToolButton* StatementWindow::addTitleMenu(const QString& caption, const QString& name,
                                           QMenu* menu, bool before) {
    auto* button = new QToolButton(m_export->parentWidget());
    button->setObjectName(name);
    button->setText(caption);
    button->setAccessibleName(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    // Example: with the layout holding heading, stretch, export and close, the export button sits
    // at index 2. A button placed before goes in at 2, and one placed after goes in at 3, between
    // export and close.
    m_title->insertWidget(m_title->indexOf(m_export) + (before ? 0 : 1), button);
    return button;
}

QWidget* StatementWindow::buildButtonBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("dugmeBandi"));
    auto* layout = new QHBoxLayout(band);
    m_buttons = layout;
    using W = StatementWindow;
    // Kept in named locals so the char pointers stay valid while addMovementButtons uses them.
    const QByteArray caption = m_spec.movementNotesCaption.toUtf8();
    const QByteArray name = m_spec.movementNotesName.toLatin1();
    m_movementNotes = addMovementButtons<W>(
        layout, this, band,
        {caption.constData(), name.constData(), &W::addMovement, &W::updateMovement,
         &W::deleteMovement, &W::copyRow, &W::cancelSorting, &W::cancelFilter,
         &W::showMovementNotes, &W::chooseColumns});
    layout->addStretch(1);
    return band;
}

void StatementWindow::buildContextMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(m_spec.menuName);
    using C = ui::Command<StatementWindow>;
    ui::addCommandActions<StatementWindow>(
        m_menu, this,
        {C{"İşlem Ekle", "menuIslemEkle", &StatementWindow::addMovement},
         C{"Satır Kopyala", "menuSatirKopyala", &StatementWindow::copyRow}, C{},
         C{"İşlem Güncelle", "menuIslemGuncelle", &StatementWindow::updateMovement},
         C{"İşlem Sil", "menuIslemSil", &StatementWindow::deleteMovement}, C{}});
    QAction* close = m_menu->addAction(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("menuKapat"));
    // Kept as the anchor that addSideCommand inserts its entries before.
    m_closeAction = close;
    connect(close, &QAction::triggered, this, &QDialog::reject);
}

QPushButton* StatementWindow::addSideCommand(const QString& caption, const QString& name,
                                             const QString& menuName, std::function<void()> run) {
    QPushButton* button = ui::commandButton(caption, name, m_buttons->parentWidget());
    auto* chooser = m_buttons->parentWidget()->findChild<QPushButton*>(QStringLiteral("kolonGizleGoster"));
    // Goes just before the column chooser when it is found by name; otherwise at the end of the
    // band.
    const int at = chooser ? m_buttons->indexOf(chooser) : m_buttons->count();
    m_buttons->insertWidget(at, button);
    connect(button, &QPushButton::clicked, this, run);
    auto* action = new QAction(caption, m_menu);
    action->setObjectName(menuName);
    connect(action, &QAction::triggered, this, run);
    // Action first, then separator, both before "Kapat": each side command ends up followed by its
    // own separator.
    m_menu->insertAction(m_closeAction, action);
    m_menu->insertSeparator(m_closeAction);
    return button;
}

// --- what is shown ---

void StatementWindow::showParty() { m_band->showRow(m_party); }

void StatementWindow::showMovementNotesButton() {
    m_movementNotes->setVisible(hasNotes(m_movements));
}

void StatementWindow::rereadParty() {
    try {
        // Runs only with a current party row. After an error, the band and the notes button still
        // refresh from the row set as it stands.
        if (m_party.isOpen() && m_party.currentRow() >= 0) m_party.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    showParty();
    showMovementNotesButton();
}

// --- commands ---

void StatementWindow::addMovement() {
    // Opened for no party (an empty card list), there is nothing a movement could belong to.
    if (!m_party.isOpen() || m_party.currentRow() < 0) return;
    // The focused party's ID becomes the card of the new movement.
    m_commands->add(m_party.value(QStringLiteral("ID")));
}

void StatementWindow::updateMovement() {
    m_commands->update();
}

void StatementWindow::deleteMovement() {
    m_commands->remove();
}

void StatementWindow::copyRow() {
    m_commands->copy();
}

void StatementWindow::cancelSorting() {
    m_grid->clearSorting();
}

void StatementWindow::cancelFilter() {
    m_grid->clearFilter();
}

void StatementWindow::exportList() {
    m_grid->exportWithDialog();
}

void StatementWindow::showPartyNotes() {
    ui::Frm_Notlar::showNotes(m_company, m_spec.partyNotesKind, this);
    // The notes window may change the party, so the party is read again.
    rereadParty();
}

void StatementWindow::showMovementNotes() {
    m_commands->notes();
}

void StatementWindow::chooseColumns() {
    ui::Frm_Kolon_Ayarla::open(*m_grid);
}

// --- closing ---

void StatementWindow::done(int result) {
    // m_closed makes the layout store and the row set closes happen once, even when done() is
    // reached twice.
    if (!m_closed) {
        m_closed = true;
        // A filter never outlives the window; the rest of the arrangement does.
        m_grid->clearFilter();
        ui::storeLayout({m_grid}, m_spec.layoutFile);
        // The grid lets go of the movements before they are closed.
        m_grid->setRowSet(nullptr);
        m_movements.close();
        m_party.close();
    }
    QDialog::done(result);
}

}  // namespace accounts
