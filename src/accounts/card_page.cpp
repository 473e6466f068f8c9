/*
 * Builds a card list page from a CardPageSpec: a title band with view and report menus, a group
 * tree beside a data grid, and a row of command buttons bound to member functions. build() must
 * run before enter(), because enter() and every command use the grid, tree and menus that build()
 * creates. enter() and leave() open and close the spec's list and group row sets on the company
 * data and store the grid layout. The list shows either the cards of the tree's current group or
 * all cards, and tumunuGoster switches between the two. Add, update and copy open the spec's
 * single-card row set, hand over to the card hook, then refresh the list and locate the card by
 * ID.
 */
#include "accounts/card_page.h"

#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QShortcut>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"
#include "ui/layout_file.h"
#include "ui/pane_switch.h"
#include "ui/pictures.h"

namespace accounts {

namespace {

using core::Dialogs;

// Adds a menu entry under an object name, so it can be found by that name, and returns it for
// connecting.
QAction* action(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// One button of the list's command row: its caption, its object name and the member it runs when
// clicked.
struct PageCommand {
    QString caption;
    QString name;
    void (CardPage::*run)();
};

}  // namespace

// Only stores the spec and the company; the widgets are made in build().
CardPage::CardPage(const CardPageSpec& spec, data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_spec(spec), m_company(company) {
    setObjectName(spec.objectName);
}

CardPage::~CardPage() = default;

// The order matters: buildLayout creates m_grid and the band buttons, the columns and view
// settings need the grid, and buildMenus attaches its menus to the grid and to the band buttons.
void CardPage::build() {
    buildLayout();
    buildColumns();
    m_grid->setViewName(m_spec.word + QStringLiteral("Liste"));
    m_grid->setIncrementalSearchColumn(m_spec.searchColumn);
    buildMenus();
}

void CardPage::buildLayout() {
    const QString& w = m_spec.word;
    const QString& n = m_spec.nameWord;
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(m_spec.heading, this));
    band->addStretch();
    m_gorunum = new QToolButton(this);
    m_gorunum->setObjectName(QStringLiteral("gorunum"));
    m_gorunum->setText(QStringLiteral("Görünüm"));
    m_gorunum->setAccessibleName(m_gorunum->text());
    m_gorunum->setPopupMode(QToolButton::InstantPopup);
    band->addWidget(m_gorunum);
    m_raporlar = new QToolButton(this);
    m_raporlar->setObjectName(QStringLiteral("raporlar"));
    m_raporlar->setText(QStringLiteral("Raporlar"));
    m_raporlar->setAccessibleName(m_raporlar->text());
    m_raporlar->setPopupMode(QToolButton::InstantPopup);
    band->addWidget(m_raporlar);
    QPushButton* export_ =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excelAktar"), this);
    band->addWidget(export_);
    addBandButtons(band);
    root->addLayout(band);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("ayirici"));
    m_treePanel = new QWidget(m_splitter);
    m_treePanel->setObjectName(QStringLiteral("grupPaneli"));
    auto* left = new QVBoxLayout(m_treePanel);
    left->setContentsMargins(0, 0, 0, 0);
    addTreeButtons(left, m_treePanel);
    m_tree = new GroupTree(m_treePanel);
    m_tree->setObjectName(n + QStringLiteral("Gruplar"));
    m_tree->setAccessibleName(w + QStringLiteral(" Gruplar"));
    m_tree->setCaption(QStringLiteral(" ") + w + QStringLiteral(" Gruplar"));
    left->addWidget(m_tree, 1);

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    // The buttons appear in this list's order, and the copy command is inserted into it
    // afterwards.
    QList<PageCommand> commands = {
        {w + QStringLiteral(" Ekle"), n + QStringLiteral("Ekle"), &CardPage::ekle},
        {w + QStringLiteral(" Güncelle"), n + QStringLiteral("Guncelle"), &CardPage::guncelle},
        {w + QStringLiteral(" Sil"), n + QStringLiteral("Sil"), &CardPage::sil},
        {w + QStringLiteral(" Arama"), n + QStringLiteral("Arama"), &CardPage::arama},
        {QStringLiteral("Notlar"), QStringLiteral("notlar"), &CardPage::notlar},
        {w + QStringLiteral(" İşlemler >>"), n + QStringLiteral("Islemler"), &CardPage::islemler},
        {QStringLiteral("Filtreleme İptal"), QStringLiteral("filtrelemeIptal"),
         &CardPage::filtrelemeIptal},
        {QStringLiteral("Sıralama İptal"), QStringLiteral("siralamaIptal"),
         &CardPage::siralamaIptal},
    };
    const PageCommand copy{QStringLiteral("Satır Kopyala"), QStringLiteral("satirKopyala"),
                           &CardPage::copyCard};
    // The list holds Ekle, Güncelle, Sil, Arama, Notlar, İşlemler, Filtreleme İptal and Sıralama
    // İptal at indexes 0 to 7. Index 6 puts the copy button between İşlemler and Filtreleme İptal,
    // and index 8 puts it last.
    commands.insert(m_spec.copyBeforeFilters ? 6 : 8, copy);
    for (const PageCommand& c : commands) {
        QPushButton* b = ui::commandButton(c.caption, c.name, right);
        connect(b, &QPushButton::clicked, this, c.run);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    rightLayout->addLayout(buttons);
    m_grid = new ui::DataGrid(right);
    m_grid->setObjectName(n + QStringLiteral("Liste"));
    m_grid->setAccessibleName(m_spec.listName);
    ui::addPaneSwitch(this, {m_tree, m_grid});
    rightLayout->addWidget(m_grid);
    m_splitter->setStretchFactor(1, 1);
    root->addWidget(m_splitter, 1);

    connect(export_, &QPushButton::clicked, m_grid, &ui::DataGrid::exportWithDialog);
    // Activating a row ignores its index and runs islemler, the same as the İşlemler button.
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { islemler(); });
}

void CardPage::buildMenus() {
    const QString& w = m_spec.word;
    // Context menu entries are named "menu" + word + action; for a word W, the add entry is
    // "menuWEkle".
    const QString menu = QStringLiteral("menu") + w;

    m_gorunumMenu = new QMenu(this);
    m_gorunumMenu->setObjectName(QStringLiteral("gorunumMenu"));
    addViewActions(m_gorunumMenu);
    m_gorunumMenu->addSeparator();
    m_tumunuGoster =
        action(m_gorunumMenu, QStringLiteral("tumunuGoster"), QStringLiteral("Tümünü Göster"));
    connect(m_tumunuGoster, &QAction::triggered, this, &CardPage::tumunuGoster);
    m_gorunumMenu->addSeparator();
    connect(action(m_gorunumMenu, QStringLiteral("sutunGosterGizle"),
                   QStringLiteral("Sütun Göster/Gizle")),
            &QAction::triggered, m_grid, &ui::DataGrid::showCustomizationBox);
    m_gorunum->setMenu(m_gorunumMenu);

    auto* reports = new QMenu(this);
    reports->setObjectName(QStringLiteral("raporlarMenu"));
    addReportActions(reports);
    m_raporlar->setMenu(reports);
    // The report button is hidden when no report actions were added. The print key below checks
    // that visibility, so it opens nothing in that case.
    m_raporlar->setVisible(!reports->isEmpty());
    // The title band's buttons take no focus from the list; the print key opens the menu.
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    // The print key works only while focus is inside this page or one of its children.
    printKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(printKey, &QShortcut::activated, this, [this] {
        if (m_raporlar->isVisible()) m_raporlar->showMenu();
    });

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(m_spec.nameWord + QStringLiteral("ListeMenu"));
    connect(action(m_contextMenu, menu + QStringLiteral("Ekle"), w + QStringLiteral(" Ekle")),
            &QAction::triggered, this, &CardPage::ekle);
    connect(
        action(m_contextMenu, menu + QStringLiteral("Guncelle"), w + QStringLiteral(" Güncelle")),
        &QAction::triggered, this, &CardPage::guncelle);
    connect(action(m_contextMenu, menu + QStringLiteral("Sil"), w + QStringLiteral(" Sil")),
            &QAction::triggered, this, &CardPage::sil);
    m_contextMenu->addSeparator();
    connect(action(m_contextMenu, QStringLiteral("menuNotlar"), QStringLiteral("Notlar")),
            &QAction::triggered, this, &CardPage::notlar);
    m_contextMenu->addSeparator();
    connect(action(m_contextMenu, menu + QStringLiteral("HareketGirisi"),
                   w + QStringLiteral(" Hareket Girişi")),
            &QAction::triggered, this, &CardPage::islemler);
    m_grid->setContextMenu(m_contextMenu);
}

// The layout is restored before the grid is bound. m_entered is set only after the body returns,
// so when showsListErrors is false and the body throws, the page stays not entered.
void CardPage::enter() {
    ui::restoreLayout({m_grid}, m_spec.layoutFile);
    listErrors([this] {
        ui::customCaptions(m_company, m_spec.captionsGroup).applyTo(*m_grid);
        if (m_allCards)
            setListToAllView();
        else
            setListToGroupView();
    });
    m_entered = true;
}

void CardPage::leave() {
    // Skips storing the layout and closing the row sets when enter() never completed.
    if (!m_entered) return;
    m_grid->clearFilter();
    ui::storeLayout({m_grid}, m_spec.layoutFile);
    // The grid and the tree are detached from their row sets before those row sets are closed.
    m_grid->setRowSet(nullptr);
    m_tree->setRowSet(nullptr);
    listErrors([this] {
        m_company.rowSet(m_spec.listRowSet).close();
        m_company.rowSet(m_spec.groupRowSet).close();
    });
    m_entered = false;
}

// With showsListErrors, database errors are shown by guarded and go no further; otherwise any
// error reaches the caller.
void CardPage::listErrors(const std::function<void()>& run) const {
    if (m_spec.showsListErrors)
        guarded(run);
    else
        run();
}

// The list is closed before the groups because the groups are its master. The groups are then
// reopened, and the list gets the group-view SQL with the groups as its master on PR_ID, so it
// follows the tree's current group.
void CardPage::setListToGroupView() {
    data::RowSet& groups = m_company.rowSet(m_spec.groupRowSet);
    data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
    list.close();
    groups.close();
    groups.open();
    list.setSql(m_spec.groupViewSql);
    list.setMaster(&groups, QStringLiteral("PR_ID"));
    list.open();
    m_grid->setRowSet(&list);
    m_tree->setRowSet(&groups);
}

// The all-cards view needs no group row set, so the tree is detached and the groups are closed.
// The master link is cleared before the new SQL, so the list is not tied to a group.
void CardPage::setListToAllView() {
    data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
    list.close();
    m_tree->setRowSet(nullptr);
    m_company.rowSet(m_spec.groupRowSet).close();
    list.setMaster(nullptr, {});
    list.setSql(m_spec.allViewSql);
    list.open();
    m_grid->setRowSet(&list);
}

// Only fb::DbError is caught and shown; any other exception passes on to the caller.
void CardPage::guarded(const std::function<void()>& run) {
    try {
        run();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

// Value "1" shows "Notu Var !" with the notes icon, "0" shows nothing, and the footer counts the
// rows.
ui::GridColumn CardPage::notesColumn() {
    return ui::GridColumn::forField(QStringLiteral("NOT_GOSTER"), QStringLiteral("Notlar"))
        .inBand(ui::GridBand::Left)
        .withValueText(QStringLiteral("1"), QStringLiteral("Notu Var !"), ui::notesIcon())
        .withValueText(QStringLiteral("0"), QString())
        .notFilterable()
        .withFooter(ui::GridSummary::Count, QStringLiteral(" ,0"));
}

// codes[i] is paired with icon K, A or B by position, so the three codes must be given in that
// icon order. The footer is a custom summary.
ui::GridColumn CardPage::stateColumn(const QString& description, const StateCode (&codes)[3]) {
    const QString icons[3] = {QStringLiteral("K"), QStringLiteral("A"), QStringLiteral("B")};
    ui::GridColumn column =
        ui::GridColumn::forField(QStringLiteral("BAKIYE_DURUM"), QStringLiteral(" "));
    column.inBand(ui::GridBand::Right).describedAs(description);
    for (int i = 0; i < 3; ++i)
        column.withValueText(codes[i].code, codes[i].text, ui::balanceStateIcon(icons[i]));
    column.notFilterable().withFooter(ui::GridSummary::Custom);
    return column;
}

// Returns false when the list is open and has rows and a current row. Otherwise it shows the
// message and returns true, and the caller stops.
bool CardPage::listEmpty(const QString& text, const QString& caption) const {
    const data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
    if (list.isOpen() && m_grid->rowCount() > 0 && list.currentRow() >= 0) return false;
    Dialogs::current().message(caption, text, Dialogs::Icon::Information);
    return true;
}

// Returns a null value when the list is closed or has no current row.
fb::Value CardPage::focusedId() const {
    const data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
    if (!list.isOpen() || list.currentRow() < 0) return {};
    return list.value(QStringLiteral("ID"));
}

fb::Value CardPage::focusedValue(const QString& column) const {
    const data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
    // Also returns a null value when the list has no such column.
    if (!list.isOpen() || list.currentRow() < 0 || list.columnIndex(column) < 0) return {};
    return list.value(column);
}

// In group view with a current group, the group's PR_ID is used. In the all-cards view, or when no
// group is current, the focused card's value in groupColumn is used.
fb::Value CardPage::reportGroupId(const QString& groupColumn) const {
    if (!m_allCards) {
        const data::RowSet& groups = m_company.rowSet(m_spec.groupRowSet);
        if (groups.isOpen() && groups.currentRow() >= 0)
            return groups.value(QStringLiteral("PR_ID"));
    }
    return focusedValue(groupColumn);
}

// Refreshes the list so it shows what the card window changed, then moves back to the remembered
// card; a null id leaves the position the refresh gives.
void CardPage::afterWindow(const fb::Value& rememberedId) {
    data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
    if (!list.isOpen()) return;
    list.refresh();
    if (!fb::isNull(rememberedId)) list.locate(QStringLiteral("ID"), rememberedId);
}

namespace {
// A pending edit on the card row set is cancelled before it is closed, then the row set is
// reopened with the one-card SQL for the given ID.
data::RowSet& openCard(data::CompanyData& company, const CardPageSpec& spec, const fb::Value& id) {
    data::RowSet& card = company.rowSet(spec.cardRowSet);
    if (card.isEditing()) card.cancel();
    card.close();
    card.setSql(spec.oneCardSql);
    card.setParam(QStringLiteral("ID"), id);
    card.open();
    return card;
}
}  // namespace

void CardPage::ekle() {
    if (!mayChange()) return;
    guarded([this] {
        // With ID -1 the row set opens on the new-card path. The appended row is posted at once,
        // and the ID read back after the post is the one the list is relocated to.
        data::RowSet& card = openCard(m_company, m_spec, qint64(-1));
        card.append();
        card.post();
        const fb::Value id = card.value(QStringLiteral("ID"));
        // The card hook gets true for a new card and false for an existing one.
        if (cardHooks().card) cardHooks().card(true);
        afterWindow(id);
    });
}

void CardPage::guncelle() {
    if (!mayChange()) return;
    if (listEmpty(QStringLiteral("Değiştirilecek kayıt bulunumadı !"), QStringLiteral("Bilgi")))
        return;
    // Nothing is written here; the hook edits the card row set opened on the focused ID.
    guarded([this] {
        const fb::Value id = focusedId();
        openCard(m_company, m_spec, id);
        if (cardHooks().card) cardHooks().card(false);
        afterWindow(id);
    });
}

void CardPage::sil() {
    if (!mayChange()) return;
    if (listEmpty(QStringLiteral("Silinecek kayıt bulunumadı !"), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        // Runs the spec's movements query for the focused card. Any row at all means the card has
        // movements, and it is not deleted.
        auto used = m_company.Tbl_Tmp(m_spec.movementsSql);
        used->set(QStringLiteral("ID"), focusedId());
        used->execute();
        const bool hasMovements = used->next();
        used->closeCursor();
        if (hasMovements) {
            Dialogs::current().message(QStringLiteral("Bilgi"),
                                       QStringLiteral("Hareket gören kayıt silinemez !"),
                                       Dialogs::Icon::Information);
            return;
        }
        if (!Dialogs::current().ask(QStringLiteral("Dikkat"),
                                    QStringLiteral("Bu kaydı silmek istiyor musunuz ?"),
                                    Dialogs::Icon::Warning))
            return;
        data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
        list.remove();
        // commitRetaining keeps the delete while the list's transaction stays open for the page.
        list.transaction().commitRetaining();
    });
}

void CardPage::arama() {
    if (cardHooks().search) cardHooks().search();
}

void CardPage::notlar() {
    const data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
    if (!list.isOpen() || m_grid->rowCount() == 0 || list.currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Uyarı"), QStringLiteral("Kayıt bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    // The notes hook gets the spec's notesKind.
    if (cardHooks().notes) cardHooks().notes(m_spec.notesKind);
}

void CardPage::copyCard() {
    if (!mayChange()) return;
    if (listEmpty(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Bilgi"))) return;
    guarded([this] {
        const fb::Value original = focusedId();
        data::RowSet& card = openCard(m_company, m_spec, original);
        if (card.currentRow() < 0) return;
        // The written columns, minus those in notCopied (matched ignoring case), are gathered
        // before append, because after append the current row is the new one.
        QHash<QString, fb::Value> values;
        for (const QString& column : card.definition().written)
            if (!m_spec.notCopied.contains(column, Qt::CaseInsensitive))
                values.insert(column, card.value(column));
        card.append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            card.setValue(it.key(), it.value());
        // The copy is posted so it gets its own ID, then put back into edit for the card window.
        card.post();
        card.edit();
        const fb::Value copy = card.value(QStringLiteral("ID"));
        if (cardHooks().card) cardHooks().card(false);
        afterWindow(copy);
        // A copy given up is gone: the list goes back to the card it was made from.
        data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
        // After the refresh the list was located to the copy; when the list's row is not the copy,
        // it goes back to the original.
        if (list.isOpen() && list.value(QStringLiteral("ID")) != copy)
            list.locate(QStringLiteral("ID"), original);
    });
}

void CardPage::showGroupPane(bool shown) {
    m_treePanel->setVisible(shown);
}

// The filter is cleared first. Each call flips between the two views, and the menu entry's caption
// names the view the next call would show. The row sets are rebound only while the page is
// entered; otherwise enter() picks the view from m_allCards.
void CardPage::tumunuGoster() {
    m_grid->clearFilter();
    guarded([this] {
        if (!m_allCards) {
            showGroupPane(false);
            m_tumunuGoster->setText(QStringLiteral("Gruplandır"));
            m_allCards = true;
            if (m_entered) setListToAllView();
        } else {
            showGroupPane(true);
            m_tumunuGoster->setText(QStringLiteral("Tümünü Göster"));
            m_allCards = false;
            if (m_entered) setListToGroupView();
        }
    });
}

// After the groups hook, the group row set is refreshed, but only while the page is entered in
// group view, so the tree shows the changed groups.
void CardPage::grupIslemler() {
    if (!mayChange()) return;
    if (cardHooks().groups) cardHooks().groups();
    listErrors([this] {
        if (m_entered && !m_allCards) m_company.rowSet(m_spec.groupRowSet).refresh();
    });
}

void CardPage::filtrelemeIptal() {
    m_grid->clearFilter();
}

void CardPage::siralamaIptal() {
    m_grid->clearSorting();
}

}  // namespace accounts
