#include "accounts/frm_cari_kart.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/group_tree.h"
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
const QString kGroup = QStringLiteral("CARI_GRUP_ID");

QList<ui::PropertyRow> cardRows() {
    using ui::PropertyRow;
    return {
        PropertyRow::heading(QStringLiteral("CARİ HESAP KARTI :")),
        PropertyRow::text(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")),
        PropertyRow::text(QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu")),
        PropertyRow::list(kGroup, QStringLiteral("Cari Grup")),
        PropertyRow::text(QStringLiteral("YETKILI"), QStringLiteral("Yetkili")),
        PropertyRow::valueList(QStringLiteral("OZEL_KOD"), QStringLiteral("Özel Kod"), 9),
        PropertyRow::text(QStringLiteral("ADRES_1"), QStringLiteral("Adres")),
        PropertyRow::text(QStringLiteral("ADRES_2"), QStringLiteral(" "))
            .withAccessibleName(QStringLiteral("Adres 2")),
        PropertyRow::text(QStringLiteral("ILCE"), QStringLiteral("İlçe")),
        PropertyRow::text(QStringLiteral("IL"), QStringLiteral("İl")),
        PropertyRow::text(QStringLiteral("TEL_NO_1"), QStringLiteral("Telefon No 1")),
        PropertyRow::text(QStringLiteral("TEL_NO_2"), QStringLiteral("Telefon No 2")),
        PropertyRow::text(QStringLiteral("FAKS_NO"), QStringLiteral("Faks No")),
        PropertyRow::masked(QStringLiteral("GSM_NO"), QStringLiteral("Gsm No"),
                            QStringLiteral("!\\(999\\)000-0000;1;_")),
        PropertyRow::text(QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi")),
        PropertyRow::text(QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No")),
        PropertyRow::text(QStringLiteral("EMAIL"), QStringLiteral("E-Mail Adresi")),
        PropertyRow::text(QStringLiteral("WEB"), QStringLiteral("Web Adresi")),
        PropertyRow::text(QStringLiteral("OZEL_ALAN_1"), QStringLiteral("Özel Alan 1")),
        PropertyRow::text(QStringLiteral("OZEL_ALAN_2"), QStringLiteral("Özel Alan 2")),
        PropertyRow::text(QStringLiteral("OZEL_ALAN_3"), QStringLiteral("Özel Alan 3")),
        PropertyRow::memo(QStringLiteral("NOTLAR"), QStringLiteral("Notlar")),
    };
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    QPushButton* button = ui::commandButton(text, name, parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

Frm_Cari_Kart::Frm_Cari_Kart(data::CompanyData& company, bool newCard, bool pageShowsGroups,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_company(company),
      m_card(company.rowSet(QStringLiteral("Tbl_Cari_Kart"))),
      m_newCard(newCard),
      m_pageShowsGroups(pageShowsGroups) {
    setObjectName(QStringLiteral("Frm_Cari_Kart"));
    setWindowTitle(QStringLiteral("Cari Hesap Kartı"));
    setAccessibleName(windowTitle());

    m_list = new ui::PropertyList(cardRows(), this);
    m_list->setObjectName(QStringLiteral("kart"));
    m_list->setAccessibleName(windowTitle());
    // Enter and Tab go round the card's fields; the buttons are reached by F2, F3 and a click.
    ui::PropertyList::chainFocus({m_list});

    QPushButton* add = makeButton(this, QStringLiteral("cariEkle"), QStringLiteral("Cari Ekle"));
    QPushButton* save = makeButton(this, QStringLiteral("kaydet"), QStringLiteral("Kaydet"));
    QPushButton* cancel = makeButton(this, QStringLiteral("vazgec"), QStringLiteral("Vazgeç"));
    connect(add, &QPushButton::clicked, this, &Frm_Cari_Kart::addCard);
    connect(save, &QPushButton::clicked, this, &Frm_Cari_Kart::save);
    connect(cancel, &QPushButton::clicked, this, &Frm_Cari_Kart::cancel);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &Frm_Cari_Kart::save);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, this, &Frm_Cari_Kart::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(460, 620);

    try {
        data::RowSet& groups = company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste"));
        if (!groups.isOpen()) groups.open();
        m_list->setChoices(kGroup, groups, QStringLiteral("PR_ID"), {QStringLiteral("PR_NAME")});
        if (!m_card.isOpen()) m_card.open();
        m_list->loadValueLists();
        ui::customCaptions(company, ui::customfields::kCariKart).applyTo(*m_list);
        m_list->bind(m_card);
        if (m_newCard) fileInPageGroup();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    connect(m_list, &ui::PropertyList::valueChanged, this, &Frm_Cari_Kart::writeField);
    connect(m_list, &ui::PropertyList::valueListEdited, this, [this] {
        try {
            if (m_card.isEditing()) m_card.post();
            m_card.refreshCurrent();
        } catch (const fb::DbError& e) {
            showDbError(e);
        }
    });
}

Frm_Cari_Kart::~Frm_Cari_Kart() {
    finish();
}

void Frm_Cari_Kart::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_list->focusRow(QStringLiteral("UNVANI"));
}

void Frm_Cari_Kart::writeField() {
    // The binding has put the value into the row; writing and re-reading it shows what the
    // database stored.
    try {
        m_card.post();
        m_card.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Cari_Kart::fileInPageGroup() {
    data::RowSet& groups = m_company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste"));
    if (m_card.currentRow() < 0 || groups.currentRow() < 0) return;
    m_card.edit();
    m_card.setValue(kGroup, groups.value(QStringLiteral("PR_ID")));
    m_card.post();
    m_list->reload();
}

void Frm_Cari_Kart::addCard() {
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
    m_list->focusRow(QStringLiteral("UNVANI"));
}

void Frm_Cari_Kart::save() {
    m_list->focusRow(QStringLiteral("CARI_KODU"));
    m_list->commitCurrent();
    if (m_card.value(kGroup).isNull()) {
        core::Dialogs::current().message(QStringLiteral("Uyarı"),
                                         QStringLiteral("Bir cari grup seçiniz."),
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

void Frm_Cari_Kart::showOnPage() {
    const QVariant id = m_card.value(QStringLiteral("ID"));
    const QVariant group = m_card.value(kGroup);
    try {
        data::RowSet& accounts = m_company.rowSet(QStringLiteral("Tbl_Cari_Liste"));
        accounts.close();
        if (m_pageShowsGroups) {
            data::RowSet& groups = m_company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste"));
            // The card may be filed in a group made since the list was read.
            if (!groups.isOpen() || !groups.locate(QStringLiteral("PR_ID"), group)) {
                groups.close();
                groups.open();
                groups.locate(QStringLiteral("PR_ID"), group);
            }
        }
        accounts.open();
        accounts.locate(QStringLiteral("ID"), id);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Cari_Kart::cancel() {
    try {
        m_company.discard(m_card);
        m_card.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    finish();
    QDialog::reject();
}

void Frm_Cari_Kart::reject() {
    cancel();
}

void Frm_Cari_Kart::finish() {
    if (m_closed) return;
    m_closed = true;
    m_list->unbind();
    try {
        m_card.close();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

}  // namespace accounts
