#include "stock/frm_stok_karti.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPalette>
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

namespace stock {

namespace {
const QString kGroup = QStringLiteral("STOK_GRUP_ID");
const QString kGroupList = QStringLiteral("Tbl_Stok_Grup_Liste");
const QString kFirstRow = QStringLiteral("BARKOD");

QList<ui::PropertyRow> cardRows() {
    using ui::PropertyRow;
    return {
        PropertyRow::heading(QStringLiteral("STOK KARTI :")),
        PropertyRow::text(kFirstRow, QStringLiteral("Barkod")),
        PropertyRow::text(QStringLiteral("KODU"), QStringLiteral("Stok Kodu")),
        PropertyRow::text(QStringLiteral("ADI"), QStringLiteral("Stok Adı")),
        PropertyRow::list(kGroup, QStringLiteral("Stok Grubu")),
        PropertyRow::valueList(QStringLiteral("URETICI_ADI"), QStringLiteral("Üretici Adı"), 13),
        PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 2),
        PropertyRow::valueList(QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1"), 10),
        PropertyRow::valueList(QStringLiteral("OZELKOD2"), QStringLiteral("Özel Kod 2"), 11),
        PropertyRow::valueList(QStringLiteral("OZELKOD3"), QStringLiteral("Özel Kod 3"), 12),
        PropertyRow::money(QStringLiteral("ALIS_FIYATI"), QStringLiteral("Alış Fiyatı")),
        PropertyRow::money(QStringLiteral("SATIS_FIYATI"), QStringLiteral("Satış Fiyatı")),
        PropertyRow::memo(QStringLiteral("NOTLAR"), QStringLiteral("Notlar")),
    };
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    QPushButton* button = ui::commandButton(text, name, parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void showDbError(const fb::DbError& e) {
    accounts::showDbError(e);
}
}  // namespace

Frm_Stok_Karti::Frm_Stok_Karti(data::CompanyData& company, bool newCard, bool pageShowsGroups,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_company(company),
      m_card(company.rowSet(QStringLiteral("Tbl_Stok_Kart"))),
      m_newCard(newCard),
      m_pageShowsGroups(pageShowsGroups) {
    setObjectName(QStringLiteral("Frm_Stok_Karti"));
    setWindowTitle(QStringLiteral("Stok Kartı"));
    setAccessibleName(windowTitle());

    m_list = new ui::PropertyList(cardRows(), this);
    m_list->setObjectName(QStringLiteral("kart"));
    m_list->setAccessibleName(windowTitle());
    // The values stand apart from the captions in navy.
    QPalette values = m_list->palette();
    values.setColor(QPalette::Text, QColor(0, 0, 128));
    m_list->setPalette(values);
    // Enter and Tab go round the card's fields; the buttons are reached by F2, F3 and a click.
    ui::PropertyList::chainFocus({m_list});

    QPushButton* add = makeButton(this, QStringLiteral("stokEkle"), QStringLiteral("Stok Ekle"));
    QPushButton* save = makeButton(this, QStringLiteral("kaydet"), QStringLiteral("Kaydet"));
    QPushButton* cancel = makeButton(this, QStringLiteral("vazgec"), QStringLiteral("Vazgeç"));
    connect(add, &QPushButton::clicked, this, &Frm_Stok_Karti::addCard);
    connect(save, &QPushButton::clicked, this, &Frm_Stok_Karti::save);
    connect(cancel, &QPushButton::clicked, this, &Frm_Stok_Karti::cancel);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &Frm_Stok_Karti::save);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, this, &Frm_Stok_Karti::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(460, 520);

    try {
        data::RowSet& groups = company.rowSet(kGroupList);
        if (!groups.isOpen()) groups.open();
        m_list->setChoices(kGroup, groups, QStringLiteral("PR_ID"), {QStringLiteral("PR_NAME")});
        if (!m_card.isOpen()) m_card.open();
        m_list->loadValueLists();
        ui::customCaptions(company, ui::customfields::kStokKart).applyTo(*m_list);
        m_list->bind(m_card);
        if (m_newCard) fileInPageGroup();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    connect(m_list, &ui::PropertyList::valueChanged, this, &Frm_Stok_Karti::writeField);
    connect(m_list, &ui::PropertyList::valueListEdited, this, [this] {
        try {
            if (m_card.isEditing()) m_card.post();
            m_card.refreshCurrent();
        } catch (const fb::DbError& e) {
            showDbError(e);
        }
    });
}

Frm_Stok_Karti::~Frm_Stok_Karti() {
    finish();
}

void Frm_Stok_Karti::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_list->focusRow(kFirstRow);
}

void Frm_Stok_Karti::writeField() {
    // The binding has put the value into the row; writing and re-reading it shows what the
    // database stored.
    try {
        m_card.post();
        m_card.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Stok_Karti::fileInPageGroup() {
    // In the all-items view the page has no focused group to offer.
    if (!m_pageShowsGroups) return;
    data::RowSet& groups = m_company.rowSet(kGroupList);
    if (m_card.currentRow() < 0 || !groups.isOpen() || groups.currentRow() < 0) return;
    m_card.edit();
    m_card.setValue(kGroup, groups.value(QStringLiteral("PR_ID")));
    m_card.post();
    m_list->reload();
}

void Frm_Stok_Karti::addCard() {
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
    m_list->focusRow(kFirstRow);
}

void Frm_Stok_Karti::save() {
    m_list->focusRow(QStringLiteral("KODU"));
    m_list->commitCurrent();
    if (m_card.value(kGroup).isNull()) {
        core::Dialogs::current().message(QStringLiteral("Uyarı"),
                                         QStringLiteral("Bir stok grubu seçiniz."),
                                         core::Dialogs::Icon::Warning);
        m_list->focusRow(kGroup);
        return;
    }
    try {
        m_company.save(m_card);
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    m_list->saveValueLists();
    showOnPage();
    finish();
    QDialog::accept();
}

void Frm_Stok_Karti::showOnPage() {
    const QVariant id = m_card.value(QStringLiteral("ID"));
    const QVariant group = m_card.value(kGroup);
    try {
        data::RowSet& items = m_company.rowSet(QStringLiteral("Tbl_Stok_Liste"));
        items.close();
        if (m_pageShowsGroups) {
            data::RowSet& groups = m_company.rowSet(kGroupList);
            // The card may be filed in a group made since the tree was read.
            if (!groups.isOpen() || !groups.locate(QStringLiteral("PR_ID"), group)) {
                groups.close();
                groups.open();
                groups.locate(QStringLiteral("PR_ID"), group);
            }
        }
        items.open();
        items.locate(QStringLiteral("ID"), id);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Stok_Karti::cancel() {
    try {
        m_company.discard(m_card);
        m_card.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    finish();
    QDialog::reject();
}

void Frm_Stok_Karti::reject() {
    cancel();
}

void Frm_Stok_Karti::finish() {
    if (m_closed) return;
    m_closed = true;
    m_list->unbind();
    try {
        m_card.close();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

}  // namespace stock
