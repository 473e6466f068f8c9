/*
 * Builds a page listing the newest movements next to a band showing the focused movement's party,
 * and keeps the two in step while the page is shown. build() lays out the heading row (latest-N
 * selector and Excel export), the party band the subclass creates, the movement buttons, the grid
 * and its context menu. enter() detaches both row sets from any earlier master, lists the newest
 * ten, then makes the party row set follow the movements' current row and refreshes the band on
 * every change; leave() undoes this. The command slots delegate to m_commands, which the subclass
 * must create after build().
 */
#include "accounts/movements_page.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/latest_n_selector.h"
#include "accounts/movement_list.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/layout_file.h"

namespace accounts {

MovementsPage::MovementsPage(const MovementsPageSpec& spec, data::CompanyData& company,
                             QWidget* parent)
    : QWidget(parent), m_spec(spec), m_company(company) {
    setObjectName(spec.objectName);
}

MovementsPage::~MovementsPage() = default;

void MovementsPage::build() {
    using W = MovementsPage;
    // Kept in locals so the pointers handed to commands stay valid for the rest of build().
    const QByteArray caption = m_spec.notesCaption.toUtf8();
    const QByteArray name = m_spec.notesName.toLatin1();
    // The page's commands, for its button row and its context menu.
    const MovementButtons<W> commands{caption.constData(), name.constData(),    &W::islemEkle,
                                      &W::islemGuncelle,   &W::islemSil,        &W::satirKopyala,
                                      &W::siralamaIptal,   &W::filtrelemeIptal, &W::movementNotes,
                                      &W::kolonGizleGoster};

    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(m_spec.heading, this));
    band->addStretch();
    m_selector = new LatestNSelector(this);
    band->addWidget(m_selector);
    QPushButton* export_ =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excelAktar"), this);
    band->addWidget(export_);
    root->addLayout(band);

    m_band = createBand();
    root->addWidget(m_band);

    auto* buttons = new QHBoxLayout;
    m_movementNotes = addMovementButtons<W>(buttons, this, this, commands);
    // Stays hidden until updateBand() finds notes on the focused movement.
    m_movementNotes->hide();
    buttons->addStretch();
    root->addLayout(buttons);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(m_spec.listName);
    m_grid->setAccessibleName(m_spec.listCaption);
    m_grid->setColumns(m_spec.columns);
    m_grid->setViewName(m_spec.layoutFile.toString());
    // Newest first while nothing is sorted, whichever order the rows were read in.
    m_grid->setUnsortedOrder({{QStringLiteral("ID"), ui::GridSort::Descending}});
    // A rowActivated signal (double-click or Enter on a row) is wired below to "İşlem Güncelle".
    m_grid->setRowIndicatorVisible(true);
    root->addWidget(m_grid, 1);

    connect(m_selector, &LatestNSelector::chosen, this, &MovementsPage::showLatest);
    connect(export_, &QPushButton::clicked, this, [this] { m_grid->exportWithDialog(); });
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { islemGuncelle(); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(m_spec.menuName);
    addMovementPageActions<W>(m_menu, this, commands);
    m_grid->setContextMenu(m_menu);
}

void MovementsPage::enter() {
    ui::restoreLayout({m_grid}, m_spec.layoutFile);
    try {
        ui::customCaptions(m_company, m_spec.captionsGroup).applyTo(*m_grid);
        data::RowSet& movements = m_company.rowSet(m_spec.movementsRowSet);
        data::RowSet& party = m_company.rowSet(m_spec.partyRowSet);
        // Both row sets are closed and unlinked first, so showLatest() reopens the movements on
        // their own and leaves the party alone, since m_entered is still false here.
        party.close();
        movements.close();
        // The statement leaves the movements following their party.
        movements.setMaster(nullptr, {});
        party.setMaster(nullptr, {});
        m_grid->setSorting({{QStringLiteral("ID"), ui::GridSort::Ascending}});
        // Each entry starts again from ten rows, whatever was chosen on the previous visit.
        showLatest(10);
        // The party query takes its parameter from the current movement's partyKey column, so it
        // reads that movement's account or item and rereads it as the focus moves.
        party.setSql(m_spec.partyOfMovementSql);
        party.setMaster(&movements, m_spec.partyKey, m_spec.partyParam);
        party.open();
        const auto update = [this] { updateBand(); };
        // Kept so leave() can drop exactly these links; any of the three refreshes the band.
        m_links = {connect(&party, &data::RowSet::reset, this, update),
                   connect(&party, &data::RowSet::rowChanged, this, update),
                   connect(&movements, &data::RowSet::currentChanged, this, update)};
        // Set only once everything above succeeded; after a DbError it stays false and leave()
        // skips storing the layout and closing.
        m_entered = true;
        updateBand();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void MovementsPage::leave() {
    // Links are dropped even when entry failed, since some may already be connected.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    disconnect(m_fetchLink);
    if (!m_entered) return;
    m_entered = false;
    // Runs before storeLayout(), so the layout is stored with no filter applied.
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, m_spec.layoutFile);
    // The grid lets go of the row set before that row set is closed.
    m_grid->setRowSet(nullptr);
    m_company.rowSet(m_spec.movementsRowSet).close();
    m_company.rowSet(m_spec.partyRowSet).close();
}

void MovementsPage::showLatest(int count) {
    const LatestNChoice& choice = latestNChoice(count);
    data::RowSet& movements = m_company.rowSet(m_spec.movementsRowSet);
    data::RowSet& party = m_company.rowSet(m_spec.partyRowSet);
    try {
        const bool all = choice.count == 0;
        movements.close();
        // A choice of count 0 reads every movement incrementally in entry order, showing the first
        // 200 rows at once; any other count reads that many, newest first, in one go.
        movements.setIncremental(all ? kFirstRowsOfAll : 0);
        movements.setSql(latestNSql(m_spec.selectFrom, all ? m_spec.entryOrder : m_spec.newestFirst,
                                    choice.count));
        movements.open();
        m_grid->setRowSet(&movements);
        m_count = choice.count;
        // Dropped so a fetch still running from an earlier choice cannot overwrite the status with
        // its own text.
        disconnect(m_fetchLink);
        if (movements.isFetching()) {
            m_band->setStatus(QStringLiteral("Kayıtlar okunuyor..."));
            m_fetchLink = connect(&movements, &data::RowSet::fetchFinished, this,
                                  [this, status = choice.status] { m_band->setStatus(status); });
        } else {
            m_band->setStatus(choice.status);
        }
        // Reopening the movements moves their current row, so the party is reread to match; before
        // enter() finishes, the party is not yet linked and is left closed.
        if (m_entered) {
            party.close();
            party.open();
        }
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    // Runs even after a DbError, so the band matches whatever the row sets now hold.
    updateBand();
}

QString MovementsPage::statusText() const { return m_band->status(); }

void MovementsPage::updateBand() {
    m_band->showRow(m_company.rowSet(m_spec.partyRowSet));
    m_movementNotes->setVisible(hasNotes(m_company.rowSet(m_spec.movementsRowSet)));
}

void MovementsPage::islemEkle() {
    if (!mayAdd()) return;
    // The movement window opens only when the search actually started a movement and a window hook
    // is set.
    const bool started = searchForNewMovement();
    if (started && m_commands->hooks().movementWindow)
        m_commands->hooks().movementWindow(kMovementMode);
    // Rereads at the grid's current line whether or not a movement was added.
    m_commands->reread(m_grid->currentLine());
}

void MovementsPage::islemGuncelle() {
    // These delegate to the commands the subclass created after build().
    m_commands->update();
}

void MovementsPage::islemSil() {
    m_commands->remove();
}

void MovementsPage::satirKopyala() {
    m_commands->copy();
}

void MovementsPage::movementNotes() {
    m_commands->notes();
}

void MovementsPage::siralamaIptal() {
    m_grid->clearSorting();
}

void MovementsPage::filtrelemeIptal() {
    m_grid->clearFilter();
}

void MovementsPage::kolonGizleGoster() {
    chooseColumns();
}

}  // namespace accounts
