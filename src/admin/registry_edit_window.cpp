/*
 * Provides the common dialog behind the registry editing windows. A RegistryWindowShape describes
 * each window: a list tab (DataGrid) and a definitions tab (PropertyList) are both bound to one
 * row set, obtained from RegistryData through a member-function pointer. m_mode moves from
 * Browsing to Adding or Changing through addRow and changeRow, and back through kaydet, vazgec or
 * the destructor. Subclasses hook in through fillNewRow, isReadyToSave, prepareSave,
 * undoPreparedSave, mayClose and prepareFirstShow, called in that order within each flow. All
 * edits happen in the registry transaction and end with commitRetaining or rollbackRetaining,
 * which keep it open.
 */
#include "admin/registry_edit_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/dialogs.h"
#include "ui/command_bar.h"
#include "ui/data_grid.h"
#include "ui/error_display.h"

namespace admin {
namespace {

using core::Dialogs;

// Key column used by refreshLoginList to find the logged-in row again.
const QString kId = QStringLiteral("ID");

// Example: "firmaListesi" gives the page name "firmaListesiSayfasi".
QString pageName(const char* contentName) {
    return QString::fromLatin1(contentName) + QStringLiteral("Sayfasi");
}

}  // namespace

// With CustomizeWindowHint and only WindowTitleHint, the title bar carries no close button where
// the platform honors the hints. Closing goes through "Kapat" or through Escape, which calls
// reject.
RegistryEditWindow::RegistryEditWindow(data::RegistryData& registry, RegistryWindowShape shape,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_registry(registry),
      m_shape(std::move(shape)) {
    setObjectName(QString::fromLatin1(m_shape.objectName));
    setWindowTitle(m_shape.title);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sayfalar"));
    m_tabs->setAccessibleName(m_shape.title);
    // The list is tab 0 and the definitions tab 1; beginEditing and endEditing rely on these
    // indices.
    buildList(m_tabs);
    buildDefinitions(m_tabs);

    m_close = ui::commandButton(QStringLiteral("Kapat"), QStringLiteral("kapat"), this);
    connect(m_close, &QPushButton::clicked, this, &RegistryEditWindow::kapat);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);
    setFixedSize(m_shape.size);

    // Must come after the pages are built, because endEditing uses m_save, m_discard and m_rows.
    // It puts the window into Browsing even when opening the row set failed.
    openRowSet();
    endEditing();
}

// This runs only when the window is destroyed during an edit. rollbackRetaining discards the row
// posted by addRow along with every other uncommitted change of the registry transaction.
RegistryEditWindow::~RegistryEditWindow() {
    try {
        // Destroyed in the middle of an edit (never through "Kapat"): a row started here must
        // not be committed later by whatever saves the registry next.
        if (m_mode != Browsing) {
            rowSet().cancel();
            m_registry.transaction().rollbackRetaining();
        }
        closeRowSet();
    } catch (...) {
        // Nobody is left to tell.
    }
}

void RegistryEditWindow::buildList(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    page->setObjectName(pageName(m_shape.listName));
    m_list = new ui::DataGrid(page);
    m_list->setObjectName(QString::fromLatin1(m_shape.listName));
    m_list->setAccessibleName(m_shape.listCaption);
    m_list->setColumns(m_shape.columns);
    m_list->setFilterRowVisible(false);
    m_list->setGroupBoxVisible(false);
    // Activating a list row, for example by double-click, starts changing that row exactly as the
    // change command does.
    connect(m_list, &ui::DataGrid::rowActivated, this, [this] { changeRow(); });

    auto* buttons = new QHBoxLayout;
    for (const RegistryWindowShape::Command& c : m_shape.listCommands) {
        QPushButton* b = ui::commandButton(c.caption, QString::fromLatin1(c.name), page);
        // Each command runs with this window as the connection context, so it is disconnected when
        // the window is destroyed.
        connect(b, &QPushButton::clicked, this, c.run);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    tabs->addTab(page, m_shape.listCaption);
}

void RegistryEditWindow::buildDefinitions(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    page->setObjectName(pageName(m_shape.definitionsName));
    auto* layout = new QVBoxLayout(page);
    // Widgets are made in the order they are laid out, which is the order Tab moves in.
    const bool buttonsAbove = !m_shape.note.isEmpty();
    // With a note (as in the company window), the buttons come before the rows; without one (as in
    // the users window), they come after.
    if (buttonsAbove) layout->addLayout(editButtons(page));
    m_rows = new ui::PropertyList(m_shape.definitions, page);
    m_rows->setObjectName(QString::fromLatin1(m_shape.definitionsName));
    m_rows->setAccessibleName(m_shape.definitionsCaption);
    layout->addWidget(m_rows);
    if (!buttonsAbove) layout->addLayout(editButtons(page));
    tabs->addTab(page, m_shape.definitionsCaption);
}

// The note (if any), then "Kaydet" and "Vazgeç" at the right.
QBoxLayout* RegistryEditWindow::editButtons(QWidget* page) {
    // Called once, from buildDefinitions, so m_save and m_discard are each created once.
    auto* band = new QHBoxLayout;
    if (!m_shape.note.isEmpty()) {
        auto* note = new QLabel(m_shape.note, page);
        note->setObjectName(QStringLiteral("uyari"));
        band->addWidget(note);
    }
    m_save = ui::commandButton(QStringLiteral("Kaydet"), QStringLiteral("kaydet"), page);
    m_save->setShortcut(Qt::Key_F2);
    m_discard = ui::commandButton(QStringLiteral("Vazgeç"), QStringLiteral("vazgec"), page);
    m_discard->setShortcut(Qt::Key_F3);
    connect(m_save, &QPushButton::clicked, this, [this] { kaydet(); });
    connect(m_discard, &QPushButton::clicked, this, &RegistryEditWindow::vazgec);
    band->addStretch();
    band->addWidget(m_save);
    band->addWidget(m_discard);
    return band;
}

void RegistryEditWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent also runs on every later re-show; the flag limits prepareFirstShow and the initial
    // list focus to the first one.
    if (m_shown) return;
    m_shown = true;
    prepareFirstShow();
    m_list->setFocus();
}

data::RowSet& RegistryEditWindow::rowSet() const {
    return (m_registry.*m_shape.rowSet)();
}

// Null when the grid has no row set (openRowSet failed, or closeRowSet ran) or when the set is
// closed.
data::RowSet* RegistryEditWindow::listedRows() const {
    data::RowSet* rows = m_list->rowSet();
    return rows && rows->isOpen() ? rows : nullptr;
}

bool RegistryEditWindow::hasListedRows() const {
    const data::RowSet* rows = listedRows();
    return rows && !rows->isEmpty();
}

void RegistryEditWindow::openRowSet() {
    try {
        data::RowSet& rows = rowSet();
        // The row set belongs to RegistryData and may already be open; it is then re-read instead
        // of opened a second time.
        if (rows.isOpen())
            rows.refresh();
        else
            rows.open();
        m_list->setRowSet(&rows);
        m_rows->bind(rows);
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
    }
}

void RegistryEditWindow::closeRowSet() {
    data::RowSet* rows = m_list->rowSet();
    // The editors are unbound before the set is detached and closed, so they never read a closed
    // set.
    m_rows->unbind();
    m_list->setRowSet(nullptr);
    if (rows) rows->close();
}

void RegistryEditWindow::clearUnboundRows() {
    // Unbound rows (such as a typed password) are emptied when editing begins and when it ends, so
    // nothing typed carries over to the next edit.
    for (const QString& row : m_shape.unboundRows) m_rows->setValue(row, QVariant());
}

void RegistryEditWindow::beginEditing(Mode mode) {
    m_mode = mode;
    clearUnboundRows();
    m_tabs->setCurrentIndex(1);
    // The list stays out of reach while editing: moving its row would save the row being
    // edited unchecked and show another one in the rows.
    m_tabs->setTabEnabled(0, false);
    m_rows->setEnabled(true);
    m_save->setEnabled(true);
    m_discard->setEnabled(true);
    m_close->setEnabled(false);
    m_rows->focusRow(m_shape.firstRow);
}

void RegistryEditWindow::endEditing() {
    m_mode = Browsing;
    clearUnboundRows();
    m_rows->setEnabled(false);
    m_save->setEnabled(false);
    m_discard->setEnabled(false);
    m_close->setEnabled(true);
    m_tabs->setTabEnabled(0, true);
    m_tabs->setCurrentIndex(0);
    m_list->setFocus();
}

// A new row is appended, filled by the subclass and posted at once, so it exists in the
// transaction empty until kaydet commits it or vazgec rolls it back. A failure cancels the append
// and is rethrown to the outer handler, and the window stays in Browsing.
void RegistryEditWindow::addRow() {
    if (m_mode != Browsing) return;
    try {
        data::RowSet& rows = rowSet();
        rows.append();
        try {
            fillNewRow(rows);
            rows.post();
        } catch (const fb::DbError&) {
            rows.cancel();
            throw;
        }
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
        return;
    }
    beginEditing(Adding);
}

void RegistryEditWindow::changeRow() {
    if (m_mode != Browsing) return;
    if (!hasListedRows()) {
        inform(m_shape.nothingToChange);
        return;
    }
    beginEditing(Changing);
}

// A whitespace-only value counts as empty: "  " trims to "". On failure, focus moves to the
// field's row.
bool RegistryEditWindow::isFilled(const QString& field, const QString& message) {
    const data::RowSet* rows = m_list->rowSet();
    if (rows && !rows->value(field).toString().trimmed().isEmpty()) return true;
    warn(message);
    m_rows->focusRow(field);
    return false;
}

// Returns true in Browsing so that kapat can go on. commitCurrent pushes the focused editor's text
// into the row before the checks read it. undoPreparedSave runs for any exception from the post or
// the commit, and only DbError and std::runtime_error are reported here.
bool RegistryEditWindow::kaydet() {
    if (m_mode == Browsing) return true;
    m_rows->commitCurrent();
    if (!isReadyToSave()) return false;
    try {
        data::RowSet& rows = rowSet();
        prepareSave(rows);
        try {
            rows.post();
            m_registry.transaction().commitRetaining();
        } catch (...) {
            undoPreparedSave(rows);
            throw;
        }
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
        return false;
    } catch (const std::runtime_error& e) {
        showError(QString::fromLocal8Bit(e.what()));
        return false;
    }
    // The commit has already happened, so a failed re-read is reported without undoing the save.
    try {
        rowSet().refresh();
        refreshLoginList();
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);  // saved all the same; the lists show it after the next reading
    }
    endEditing();
    return true;
}

void RegistryEditWindow::refreshLoginList() {
    if (!m_registry.isLoggedIn()) return;
    data::RowSet& login = (m_registry.*m_shape.loginRowSet)();
    // Nothing to follow when the login list is closed or has no current row.
    if (!login.isOpen() || login.currentRow() < 0) return;
    // The login's list is read-only and keeps no key to hold its place by: find the logged-in
    // row again by its ID. A row gone from the registry is not replaced by another one (the
    // next user may be an administrator): the list stays as it stands, and what reads the
    // logged-in row afresh by its ID finds it gone.
    const fb::Value id = login.value(kId);
    const data::RowSet& all = rowSet();
    bool present = false;
    // Linear scan of the edited set for the logged-in ID; it stops at the first match.
    for (int row = 0; row < all.rowCount() && !present; ++row) present = all.value(row, kId) == id;
    if (!present) return;
    login.refresh();
    login.locate(kId, id);
}

// cancel drops unposted edits and rollbackRetaining drops the posted ones, including a row added
// by addRow. The refresh then shows what is stored. Editing ends even after an error.
void RegistryEditWindow::vazgec() {
    if (m_mode == Browsing) return;
    try {
        data::RowSet& rows = rowSet();
        rows.cancel();
        m_registry.transaction().rollbackRetaining();
        rows.refresh();
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
    }
    endEditing();
}

// "Evet" saves through kaydet, and a failed save keeps the window open in editing; any other
// answer discards. mayClose is asked only after the edit has settled.
void RegistryEditWindow::kapat() {
    if (m_mode != Browsing) {
        const bool save = Dialogs::current().ask(
            QStringLiteral("Onay"),
            QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
            Dialogs::Icon::Information);
        if (save) {
            if (!kaydet()) return;
        } else {
            vazgec();
        }
    }
    if (!mayClose()) return;
    closeRowSet();
    accept();
}

// Escape and the window's own close request end here, so they follow exactly the path of "Kapat".
void RegistryEditWindow::reject() {
    kapat();
}

// The three message helpers differ only in their title and icon: "Hata", "Uyarı" or "Bilgi".
void RegistryEditWindow::showError(const QString& text) {
    Dialogs::current().message(QStringLiteral("Hata"), text, Dialogs::Icon::Error);
}

void RegistryEditWindow::warn(const QString& text) {
    Dialogs::current().message(QStringLiteral("Uyarı"), text, Dialogs::Icon::Warning);
}

void RegistryEditWindow::inform(const QString& text) {
    Dialogs::current().message(QStringLiteral("Bilgi"), text, Dialogs::Icon::Information);
}

}  // namespace admin
