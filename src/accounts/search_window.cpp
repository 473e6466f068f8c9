/*
 * Runs a card search dialog whose texts, columns, SQL and row-set names all come from a
 * SearchWindowSpec; subclasses differ only in the spec and in useChoice. The constructor fills the
 * row set named by searchRowSet with the spec's opening list, and every edit of the search box
 * reopens it with a title-prefix query. The choose button is enabled only while that row set holds
 * rows. Choosing reads the current row's ID, passes it to useChoice and accepts only when that
 * returns true. done, also reached from the destructor, detaches the grid and closes the row set
 * once.
 */
#include "accounts/search_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "accounts/title_search.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/data_grid.h"
#include "ui/grid_view.h"

namespace accounts {

namespace {
const QString kId = QStringLiteral("ID");

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& accessible) {
    // The accessible name is set apart from the caption because for the choose button the two can
    // differ.
    QPushButton* button = ui::commandButton(text, name, parent);
    button->setAccessibleName(accessible);
    return button;
}
}  // namespace

SearchWindow::SearchWindow(const SearchWindowSpec& spec, data::CompanyData& company,
                           bool pageShowsGroups, std::function<void(data::CompanyData&)> cardWindow,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      openCardWindow(std::move(cardWindow)),
      m_spec(spec),
      m_company(company),
      m_rows(company.rowSet(spec.searchRowSet)),
      m_pageShowsGroups(pageShowsGroups) {
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.title);
    setAccessibleName(windowTitle());

    auto* label = new QLabel(m_spec.searchLabel, this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("aranacak"));
    m_search->setAccessibleName(m_spec.searchAccessible);
    label->setBuddy(m_search);
    // The filter below moves Return, Enter and Down from the search box into the list.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &SearchWindow::search);

    m_list = new ui::DataGrid(this);
    m_list->setObjectName(m_spec.listName);
    m_list->setAccessibleName(m_spec.listAccessible);
    m_list->setColumns(m_spec.columns);
    m_list->setFilterRowVisible(false);
    // Activating a row chooses it, the same as the choose button.
    connect(m_list, &ui::DataGrid::rowActivated, this, [this] { choose(); });

    QPushButton* add = makeButton(this, m_spec.addName, m_spec.addText, m_spec.addText);
    m_choose = makeButton(this, m_spec.chooseName, m_spec.chooseText, m_spec.chooseAccessible);
    if (m_spec.boldChoose) {
        QFont bold = m_choose->font();
        bold.setBold(true);
        m_choose->setFont(bold);
    }
    QPushButton* close =
        makeButton(this, QStringLiteral("kapat"), QStringLiteral("Kapat"), QStringLiteral("Kapat"));
    connect(add, &QPushButton::clicked, this, &SearchWindow::addCard);
    connect(m_choose, &QPushButton::clicked, this, &SearchWindow::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(m_choose);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(620, 480);

    // The row set is opened before the grid is attached, and enableChoice follows so the button
    // matches the result; a failed open leaves it disabled.
    openSearch();
    m_list->setRowSet(&m_rows);
    enableChoice();
    m_search->setFocus();
}

SearchWindow::~SearchWindow() {
    // Destroying a window still open runs done, so the row set is closed. m_closed keeps an
    // already closed window from closing twice.
    if (!m_closed) done(QDialog::Rejected);
}

void SearchWindow::enableChoice() {
    m_choose->setEnabled(m_rows.isOpen() && !m_rows.isEmpty());
}

void SearchWindow::openSearch() {
    m_movementStarted = false;
    try {
        m_rows.close();
        // Unlike a typed prefix, the opening list also holds cards whose title was never filled.
        m_rows.setSql(m_spec.openingSql);
        m_rows.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void SearchWindow::search(const QString& text) {
    try {
        m_rows.close();
        // Each keystroke reopens the query on the folded text. Clearing the box runs the prefix
        // query with empty text; it does not go back to openingSql.
        m_rows.setSql(titlePrefixSearchSql(m_spec.table, m_spec.titleField));
        m_rows.setParam(QStringLiteral("TEXT"), foldForTitleSearch(text));
        m_rows.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    // The button state is recomputed even after an error, when the row set may be closed.
    enableChoice();
}

void SearchWindow::choose() {
    // Without an open row set or a current row, choosing does nothing.
    if (!m_rows.isOpen() || m_rows.currentRow() < 0) return;
    const QVariant id = m_rows.value(kId);
    try {
        // false from useChoice, or a database error, leaves the window open; only success accepts
        // it.
        if (!useChoice(id)) return;
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    accept();
}

void SearchWindow::locateOnPage(const QVariant& id) {
    // The group is read from the found row before anything moves. The group tree is located by
    // PR_ID only when the page shows it, and each locate happens only on an open row set.
    const QVariant group = m_rows.value(m_spec.groupField);
    try {
        if (m_pageShowsGroups) {
            data::RowSet& groups = m_company.rowSet(m_spec.groupRowSet);
            if (groups.isOpen()) groups.locate(QStringLiteral("PR_ID"), group);
        }
        data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
        if (list.isOpen()) list.locate(kId, id);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void SearchWindow::addCard() {
    try {
        // The card and group row sets are opened if needed, then an empty card is appended and
        // posted before the card window opens on it.
        data::RowSet& card = m_company.rowSet(m_spec.cardRowSet);
        if (!card.isOpen()) card.open();
        data::RowSet& groups = m_company.rowSet(m_spec.groupRowSet);
        if (!groups.isOpen()) groups.open();
        card.append();
        card.post();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    if (openCardWindow) openCardWindow(m_company);
    try {
        // The results are refreshed after the card window, so a card just filled in can appear in
        // the list.
        m_rows.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    enableChoice();
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            m_list->bandView(ui::GridBand::Middle)->setFocus();
            // true consumes the key, so the line edit never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchWindow::done(int result) {
    // Runs once whether reached by a button, by accept or reject, or by the destructor.
    if (!m_closed) {
        m_closed = true;
        m_list->setRowSet(nullptr);
        try {
            m_rows.close();
        } catch (const fb::DbError& e) {
            showDbError(e);
        }
    }
    QDialog::done(result);
}

}  // namespace accounts
