/*
 * Builds a dialog around a property list bound to the card row set, with add, save and cancel
 * buttons and the F2 and F3 shortcuts. The constructor opens the group and card row sets, fills
 * the group field's choices from PR_ID and PR_NAME, applies the company's captions, binds the list
 * and, for a new card, files it in the page's focused group. Every changed value goes through
 * writeField, which posts and re-reads the card at once. save and cancel hand the card to the
 * company to save or discard, and they and the destructor all end in finish, which acts only once.
 */
#include "accounts/card_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace accounts {

namespace {
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    QPushButton* button = ui::commandButton(text, name, parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

CardWindow::CardWindow(const CardWindowSpec& spec, data::CompanyData& company, bool newCard,
                       bool pageShowsGroups, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_spec(spec),
      m_company(company),
      m_card(company.rowSet(spec.cardRowSet)),
      m_newCard(newCard),
      m_pageShowsGroups(pageShowsGroups) {
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.title);
    setAccessibleName(windowTitle());

    m_list = new ui::PropertyList(m_spec.rows, this);
    m_list->setObjectName(QStringLiteral("kart"));
    m_list->setAccessibleName(windowTitle());
    // Enter and Tab go round the card's fields; the buttons are reached by F2, F3 and a click.
    ui::PropertyList::chainFocus({m_list});

    QPushButton* add = makeButton(this, m_spec.addName, m_spec.addText);
    QPushButton* save = makeButton(this, QStringLiteral("kaydet"), QStringLiteral("Kaydet"));
    QPushButton* cancel = makeButton(this, QStringLiteral("vazgec"), QStringLiteral("Vazgeç"));
    connect(add, &QPushButton::clicked, this, &CardWindow::addCard);
    connect(save, &QPushButton::clicked, this, &CardWindow::save);
    connect(cancel, &QPushButton::clicked, this, &CardWindow::cancel);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &CardWindow::save);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, this, &CardWindow::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(m_spec.size);

    // A database error here is shown, but the window is still built and the change handlers below
    // are still connected.
    try {
        data::RowSet& groups = company.rowSet(m_spec.groupRowSet);
        if (!groups.isOpen()) groups.open();
        m_list->setChoices(m_spec.groupField, groups, QStringLiteral("PR_ID"),
                           {QStringLiteral("PR_NAME")});
        if (!m_card.isOpen()) m_card.open();
        m_list->loadValueLists();
        ui::customCaptions(company, m_spec.captionsGroup).applyTo(*m_list);
        m_list->bind(m_card);
        if (m_newCard) fileInPageGroup();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    connect(m_list, &ui::PropertyList::valueChanged, this, &CardWindow::writeField);
    // An edited value list first posts any pending edit of the card, then re-reads the current
    // row.
    connect(m_list, &ui::PropertyList::valueListEdited, this, [this] {
        try {
            if (m_card.isEditing()) m_card.post();
            m_card.refreshCurrent();
        } catch (const fb::DbError& e) {
            showDbError(e);
        }
    });
}

// After save or cancel has run finish, m_closed makes this call do nothing.
CardWindow::~CardWindow() {
    finish();
}

void CardWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_list->focusRow(m_spec.firstRow);
}

void CardWindow::writeField() {
    // The binding has put the value into the row; writing and re-reading it shows what the
    // database stored.
    try {
        m_card.post();
        m_card.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

// The checks run in order: the spec flag with the page not showing groups, no current card, the
// spec flag with the group row set closed, and no focused group. With fileOnlyWhenGroupsShown
// false and the page in the all-cards view, the card is still filed in the group row set's current
// row. Database errors are not caught here; both callers catch them.
void CardWindow::fileInPageGroup() {
    // In the all-cards view the page has no focused group to offer.
    if (m_spec.fileOnlyWhenGroupsShown && !m_pageShowsGroups) return;
    data::RowSet& groups = m_company.rowSet(m_spec.groupRowSet);
    if (m_card.currentRow() < 0) return;
    if (m_spec.fileOnlyWhenGroupsShown && !groups.isOpen()) return;
    if (groups.currentRow() < 0) return;
    m_card.edit();
    m_card.setValue(m_spec.groupField, groups.value(QStringLiteral("PR_ID")));
    m_card.post();
    m_list->reload();
}

// The field being typed is committed and posted, the current card is re-read if there is one, then
// a new card is appended and posted at once. Focus returns to firstRow only when no error stopped
// the steps.
void CardWindow::addCard() {
    try {
        m_list->commitCurrent();
        if (m_card.isEditing()) m_card.post();
        if (m_card.currentRow() >= 0) m_card.refreshCurrent();
        m_card.append();
        m_card.post();
        if (m_newCard) fileInPageGroup();
        m_list->reload();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    m_list->focusRow(m_spec.firstRow);
}

void CardWindow::save() {
    // Focus moves to saveFocusRow before commitCurrent, so the field last edited is written before
    // the group is checked.
    m_list->focusRow(m_spec.saveFocusRow);
    m_list->commitCurrent();
    // A card without a group is not saved; the window stays open with focus on the group field.
    if (m_card.value(m_spec.groupField).isNull()) {
        core::Dialogs::current().message(QStringLiteral("Uyarı"), m_spec.noGroupMessage,
                                         core::Dialogs::Icon::Warning);
        m_list->focusRow(m_spec.groupField);
        return;
    }
    try {
        m_company.save(m_card);
    } catch (const fb::DbError& e) {
        showDbError(e);
        // A failed save leaves the window open, so the user can correct the card or cancel.
        return;
    }
    m_list->saveValueLists();
    showOnPage();
    finish();
    QDialog::accept();
}

void CardWindow::showOnPage() {
    // ID and group are read while the card is still open, before finish closes it.
    const QVariant id = m_card.value(QStringLiteral("ID"));
    const QVariant group = m_card.value(m_spec.groupField);
    try {
        data::RowSet& list = m_company.rowSet(m_spec.listRowSet);
        list.close();
        // The group row set is positioned before the list is reopened, so a list that follows the
        // focused group opens on the card's group.
        if (m_pageShowsGroups) {
            data::RowSet& groups = m_company.rowSet(m_spec.groupRowSet);
            // The card may be filed in a group made since the tree was read.
            if (!groups.isOpen() || !groups.locate(QStringLiteral("PR_ID"), group)) {
                groups.close();
                groups.open();
                groups.locate(QStringLiteral("PR_ID"), group);
            }
        }
        list.open();
        // The list is reopened and then positioned on the saved card by its ID.
        list.locate(QStringLiteral("ID"), id);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void CardWindow::cancel() {
    try {
        m_company.discard(m_card);
        m_card.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    // The window closes even when discarding failed.
    finish();
    // QDialog::reject is called by name; calling reject() would run cancel again.
    QDialog::reject();
}

// Esc and closing the window both go through cancel, so every way out discards the unsaved cards.
void CardWindow::reject() {
    cancel();
}

void CardWindow::finish() {
    if (m_closed) return;
    m_closed = true;
    // The list is unbound before its row set is closed.
    m_list->unbind();
    try {
        m_card.close();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

}  // namespace accounts
