/*
 * Edits a group hierarchy kept in one row set, through a GroupTree with names editable in place.
 * The same menu opens from the tree's context menu and from the İşlemler button. It adds a group
 * beside the current one or under it, or deletes the current one after database checks for
 * subgroups and members. Changes stay pending in the row set until Kaydet commits them and reopens
 * the group and member lists. Vazgeç and Escape discard them. closeRowSet detaches the tree and
 * closes the row set once, whichever of save, cancel or the destructor comes first.
 */
#include "accounts/group_tree_window.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "fb/statement.h"

namespace accounts {

namespace {
const QString kKey = QStringLiteral("PR_ID");
const QString kParent = QStringLiteral("PR_PARENT");
const QString kName = QStringLiteral("PR_NAME");
// The parent value written for a top-level group.
constexpr qint64 kRoot = -1;

QAction* addCommand(QMenu* menu, const QString& name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}
}  // namespace

GroupTreeWindow::GroupTreeWindow(data::CompanyData& company, GroupWindowSetup setup,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_company(company),
      m_setup(std::move(setup)),
      m_groups(company.rowSet(m_setup.groups)) {
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setAccessibleName(m_setup.caption);

    m_tree = new GroupTree(this);
    m_tree->setObjectName(QStringLiteral("grupAgaci"));
    m_tree->setCaption(QStringLiteral("Grup Adı"));
    m_tree->setHeaderHidden(true);
    m_tree->setNamesEditable(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("islemlerMenu"));
    connect(addCommand(m_menu, QStringLiteral("grupEkle"), QStringLiteral("Grup Ekle")),
            &QAction::triggered, this, &GroupTreeWindow::addGroup);
    connect(addCommand(m_menu, QStringLiteral("altGrupEkle"), QStringLiteral("Alt Grup Ekle")),
            &QAction::triggered, this, &GroupTreeWindow::addSubgroup);
    m_menu->addSeparator();
    connect(addCommand(m_menu, QStringLiteral("grupSil"), QStringLiteral("Grup Sil")),
            &QAction::triggered, this, &GroupTreeWindow::deleteGroup);
    // The click point arrives in viewport coordinates and is mapped to the screen for the popup.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_tree->viewport()->mapToGlobal(pos)); });

    m_commands = new QToolButton(this);
    m_commands->setObjectName(QStringLiteral("islemler"));
    m_commands->setText(QStringLiteral("İşlemler"));
    m_commands->setAccessibleName(QStringLiteral("İşlemler"));
    m_commands->setMenu(m_menu);
    m_commands->setPopupMode(QToolButton::InstantPopup);
    m_commands->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont bold = m_commands->font();
    bold.setBold(true);
    m_commands->setFont(bold);

    m_save = new QPushButton(QStringLiteral("Kaydet"), this);
    m_save->setObjectName(QStringLiteral("kaydet"));
    m_save->setAccessibleName(QStringLiteral("Kaydet"));
    // With no auto-default button, Enter in the name editor does not also press Kaydet or Vazgeç.
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_cancel->setObjectName(QStringLiteral("vazgec"));
    m_cancel->setAccessibleName(QStringLiteral("Vazgeç"));
    m_cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &GroupTreeWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &GroupTreeWindow::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_commands);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(360, 460);

    try {
        if (!m_groups.isOpen()) m_groups.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    // Bound after opening, so the first rebuild sees the rows.
    m_tree->setRowSet(&m_groups);
}

GroupTreeWindow::~GroupTreeWindow() {
    closeRowSet();
}

void GroupTreeWindow::closeRowSet() {
    // save, cancel and the destructor all call this. m_closed lets only the first call act.
    if (m_closed) return;
    m_closed = true;
    m_tree->setRowSet(nullptr);
    try {
        // A pending edit is cancelled so the close does not act on a half-edited row.
        if (m_groups.isEditing()) m_groups.cancel();
        m_groups.close();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void GroupTreeWindow::addGroup() {
    try {
        // Posts an insertion still in progress first, so its parent is known.
        if (m_groups.isEditing()) m_groups.post();
        // A new group becomes a sibling of the focused one. For example, a focused group with
        // PR_PARENT 4 gives a row with PR_PARENT 4. With no focus the row goes to the top.
        const QVariant parent =
            m_tree->currentKey().isNull() ? QVariant() : m_groups.value(kParent);
        // Left unposted, so the row is still in the Insert state that deleteGroup cancels without
        // checks.
        m_groups.append();
        m_groups.setValue(kParent, parent.isNull() ? QVariant(kRoot) : parent);
        m_groups.setValue(kName, QString());
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    m_tree->editCurrentName();
}

void GroupTreeWindow::addSubgroup() {
    try {
        if (m_groups.isEditing()) m_groups.post();
        const QVariant parent = m_tree->currentKey();
        // With no focused group nothing is appended.
        if (parent.isNull()) return;
        m_groups.append();
        m_groups.setValue(kParent, parent);
        m_groups.setValue(kName, QString());
        // Unlike addGroup, the subgroup is posted before its name is typed.
        m_groups.post();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    m_tree->editCurrentName();
}

// Binds the key to the statement's first parameter. The result is true when at least one row comes
// back.
bool GroupTreeWindow::hasRows(const QString& sql, const QVariant& key) {
    auto check = m_company.Tbl_Tmp1(sql);
    const QString param = check->parameterNames().value(0);
    check->set(param, key);
    check->execute();
    const bool found = check->next();
    check->closeCursor();
    return found;
}

void GroupTreeWindow::deleteGroup() {
    const QVariant key = m_tree->currentKey();
    if (key.isNull()) return;
    auto& dialogs = core::Dialogs::current();
    try {
        if (m_groups.state() == data::RowSet::State::Insert) {
            // A group that was never written has nothing under it and files nothing.
            if (!dialogs.ask(QStringLiteral("Dikkat"),
                             QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                             core::Dialogs::Icon::Warning))
                return;
            m_groups.cancel();
            return;
        }
        // A pending edit is posted before the checks run against the database.
        if (m_groups.isEditing()) m_groups.post();
        // Subgroups are checked before members, so a group with both reports the subgroups.
        if (hasRows(m_setup.childCheckSql, key)) {
            dialogs.message(QStringLiteral("Uyarı"), QStringLiteral("Önce Alt grup silinmeli !"),
                            core::Dialogs::Icon::Information);
            return;
        }
        if (hasRows(m_setup.memberCheckSql, key)) {
            dialogs.message(QStringLiteral("Bilgi"), m_setup.memberRefusal,
                            core::Dialogs::Icon::Information);
            return;
        }
        if (!dialogs.ask(QStringLiteral("Dikkat"),
                         QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                         core::Dialogs::Icon::Warning))
            return;
        // The removal stays pending until Kaydet commits it.
        m_groups.remove();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void GroupTreeWindow::save() {
    try {
        // The name being typed counts as confirmed.
        m_tree->finishEditing();
        // Commits every pending insert, rename and removal in the group row set.
        m_company.save(m_groups);
        m_groups.refresh();
        data::RowSet& list = m_company.rowSet(m_setup.groupList);
        // The group list is closed and reopened, while the member list is opened only if it is
        // closed.
        list.close();
        list.open();
        data::RowSet& members = m_company.rowSet(m_setup.memberList);
        if (!members.isOpen()) members.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
        // On an error the window stays open with the row set still bound.
        return;
    }
    closeRowSet();
    QDialog::accept();
}

void GroupTreeWindow::cancel() {
    // The editor is dropped first so the typed text is not posted just before the discard.
    m_tree->abandonEditing();
    try {
        m_company.discard(m_groups);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    closeRowSet();
    QDialog::reject();
}

// Routing Escape through cancel means every reject also discards the pending changes.
void GroupTreeWindow::reject() {
    cancel();
}

}  // namespace accounts
