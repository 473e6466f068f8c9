/*
 * Moves member cards from the current group of one tree to the current group of the other. The
 * four row sets are looked up by the names in the setup, opened if needed, and bound to two group
 * trees and two single-column lists. A move sets the card's group column to the target group's
 * PR_ID, commits at once and re-reads both lists. finish unbinds the views, re-reads the page's
 * card list and closes the row sets. It runs once, whether reached from done or from the
 * destructor.
 */
#include "accounts/group_transfer_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/data_grid.h"
#include "ui/grid_column.h"

namespace accounts {

namespace {
// Reorders the arguments into the text, name, parent order that ui::commandButton takes.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    return ui::commandButton(text, name, parent);
}
}  // namespace

GroupTransferWindow::GroupTransferWindow(data::CompanyData& company, GroupTransferSetup setup,
                                         QWidget* parent)
    : QDialog(parent),
      m_company(company),
      m_setup(std::move(setup)),
      m_sourceGroups(company.rowSet(m_setup.sourceGroups)),
      m_targetGroups(company.rowSet(m_setup.targetGroups)),
      m_sourceMembers(company.rowSet(m_setup.sourceMembers)),
      m_targetMembers(company.rowSet(m_setup.targetMembers)) {
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setAccessibleName(m_setup.caption);

    // An open failure is shown, and the window is still built around whatever state the row sets
    // are in.
    try {
        for (data::RowSet* rows :
             {&m_sourceGroups, &m_targetGroups, &m_sourceMembers, &m_targetMembers})
            if (!rows->isOpen()) rows->open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }

    auto* title = new QLabel(m_setup.title, this);
    title->setObjectName(QStringLiteral("baslik"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_sourceTree = new GroupTree(this);
    m_sourceTree->setObjectName(QStringLiteral("kaynakGrup"));
    m_sourceTree->setCaption(m_setup.sourceCaption);
    m_sourceTree->setRowSet(&m_sourceGroups);
    m_targetTree = new GroupTree(this);
    m_targetTree->setObjectName(QStringLiteral("hedefGrup"));
    m_targetTree->setCaption(m_setup.targetCaption);
    m_targetTree->setRowSet(&m_targetGroups);
    m_sourceList = makeList(QStringLiteral("kaynakCari"), m_sourceMembers);
    m_targetList = makeList(QStringLiteral("hedefCari"), m_targetMembers);

    QPushButton* one =
        makeButton(this, QStringLiteral("tekliAktar"), QStringLiteral("Tekli Aktar >>"));
    QPushButton* all =
        makeButton(this, QStringLiteral("tumunuAktar"), QStringLiteral("Tümünü Aktar >>"));
    QPushButton* close = makeButton(this, QStringLiteral("kapat"), QStringLiteral("Kapat"));
    connect(one, &QPushButton::clicked, this, &GroupTransferWindow::moveOne);
    connect(all, &QPushButton::clicked, this, &GroupTransferWindow::moveAll);
    // Kapat goes through reject and then done, which runs finish.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* strip = new QVBoxLayout;
    strip->addStretch(1);
    strip->addWidget(one);
    strip->addWidget(all);
    strip->addStretch(1);
    auto* middle = new QHBoxLayout;
    // Stretch 2:3:3:2 keeps the trees narrower than the lists, with source on the left and target
    // on the right.
    middle->addWidget(m_sourceTree, 2);
    middle->addWidget(m_sourceList, 3);
    middle->addLayout(strip);
    middle->addWidget(m_targetList, 3);
    middle->addWidget(m_targetTree, 2);

    auto* hint = new QLabel(m_setup.hint, this);
    hint->setObjectName(QStringLiteral("aciklama"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(960, 520);
}

GroupTransferWindow::~GroupTransferWindow() {
    finish();
}

// Each list shows only m_setup.titleColumn, with no filter row, over the given row set.
ui::DataGrid* GroupTransferWindow::makeList(const QString& name, data::RowSet& rows) {
    auto* grid = new ui::DataGrid(this);
    grid->setObjectName(name);
    grid->setAccessibleName(m_setup.titleCaption);
    ui::GridColumns columns;
    columns.push_back(ui::GridColumn::forField(m_setup.titleColumn, m_setup.titleCaption));
    grid->setColumns(std::move(columns));
    grid->setFilterRowVisible(false);
    grid->setRowSet(&rows);
    return grid;
}

// An empty source list refuses silently. Equal PR_ID values in the current source and target
// groups refuse with a message.
bool GroupTransferWindow::mayMove() {
    if (m_sourceMembers.isEmpty()) return false;
    if (m_sourceGroups.value(QStringLiteral("PR_ID")) ==
        m_targetGroups.value(QStringLiteral("PR_ID"))) {
        core::Dialogs::current().message(QStringLiteral("Uyarı"),
                                         QStringLiteral("Kaynak ve hedef grup aynı olmaz !"),
                                         core::Dialogs::Icon::Information);
        return false;
    }
    return true;
}

// Edits whichever source card is current. The change is only posted here and is committed by the
// caller's save.
void GroupTransferWindow::moveCurrent(const QVariant& target) {
    m_sourceMembers.edit();
    m_sourceMembers.setValue(m_setup.groupColumn, target);
    m_sourceMembers.post();
}

void GroupTransferWindow::moveOne() {
    if (!mayMove()) return;
    try {
        // The target key is the PR_ID of the target tree's current group.
        moveCurrent(m_targetGroups.value(QStringLiteral("PR_ID")));
        m_company.save(m_sourceMembers);
        // Both lists are re-read so the moved card leaves the source list and shows in the target
        // list.
        m_sourceMembers.refresh();
        m_targetMembers.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void GroupTransferWindow::moveAll() {
    if (!mayMove()) return;
    try {
        const QVariant target = m_targetGroups.value(QStringLiteral("PR_ID"));
        // The rows stay listed until the re-read, so the walk sees each once.
        for (int row = 0; row < m_sourceMembers.rowCount(); ++row) {
            m_sourceMembers.moveTo(row);
            moveCurrent(target);
        }
        // One save commits every card posted in the loop. For example, a source list of 3 cards
        // has rows 0, 1 and 2 moved and then a single commit.
        m_company.save(m_sourceMembers);
        m_sourceMembers.refresh();
        m_targetMembers.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

// Detaches all four views before the row sets are closed below, so no view is left bound to a
// closed row set.
void GroupTransferWindow::finish() {
    if (m_closed) return;
    m_closed = true;
    m_sourceList->setRowSet(nullptr);
    m_targetList->setRowSet(nullptr);
    m_sourceTree->setRowSet(nullptr);
    m_targetTree->setRowSet(nullptr);
    try {
        // The page's own card list is re-read only when it is open, so it shows the new group
        // membership.
        data::RowSet& page = m_company.rowSet(m_setup.pageList);
        if (page.isOpen()) page.refresh();
        for (data::RowSet* rows :
             {&m_sourceMembers, &m_targetMembers, &m_sourceGroups, &m_targetGroups})
            rows->close();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void GroupTransferWindow::done(int result) {
    // The destructor also calls finish. m_closed makes the second call return at once.
    finish();
    QDialog::done(result);
}

}  // namespace accounts
