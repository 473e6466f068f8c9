#include "stock/frm_stok_islem.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "ui/code_combo.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/property_list.h"
#include "ui/value_list_field.h"

namespace stock {

namespace {

const QString kAccounts = QStringLiteral("Tbl_Lkp_Cari");

QList<ui::CodeItem> directions() {
    return {
        {QStringLiteral("G"), QStringLiteral("Stok Giriş"),
         ui::badgeIcon(QStringLiteral("G"), Qt::blue)},
        {QStringLiteral("C"), QStringLiteral("Stok Çıkış"),
         ui::badgeIcon(QStringLiteral("Ç"), Qt::red)},
        {QStringLiteral("-"), QStringLiteral("-"), ui::badgeIcon(QStringLiteral("-"), Qt::gray)}};
}

// The inputs from which the database derives the amount, the in and out quantities and the
// item's totals: each change is written and re-read at once.
bool writesThrough(const QString& name) {
    static const QStringList names = {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("MIKTAR"),
                                      QStringLiteral("BIRIM_FIYAT"), QStringLiteral("VADE_TARIHI")};
    return names.contains(name);
}

}  // namespace

Frm_Stok_Islem::Frm_Stok_Islem(data::CompanyData& company, int mode, QWidget* parent)
    : QDialog(parent),
      m_company(company),
      m_movements(company.rowSet(kMovements)),
      m_item(company.rowSet(kMovementItem)),
      m_accounts(company.rowSet(kAccounts)),
      m_mode(mode) {
    setObjectName(QStringLiteral("Frm_Stok_Islem"));
    setWindowTitle(QStringLiteral("Stok Hareket - İşlemler"));
    // No title-bar buttons: the window ends through "Kaydet" or "Vazgeç" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildLayout();

    // Another window may be showing the accounts already; it keeps them open.
    m_accountsWereOpen = m_accounts.isOpen();
    try {
        if (m_accountsWereOpen)
            m_accounts.refresh();
        else
            m_accounts.open();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    m_info->setChoices(QStringLiteral("CARI_KART_ID"), m_accounts, QStringLiteral("ID"),
                       {QStringLiteral("UNVANI"), QStringLiteral("CARI_KODU")});
    try {
        ui::customCaptions(company, ui::customfields::kStokHareket).applyTo(*m_detail);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    m_info->loadValueLists();
    m_detail->loadValueLists();
    bindLists();

    auto* saveKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(saveKey, &QShortcut::activated, this, &Frm_Stok_Islem::save);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(cancelKey, &QShortcut::activated, this, &Frm_Stok_Islem::discard);
}

Frm_Stok_Islem::~Frm_Stok_Islem() = default;

bool Frm_Stok_Islem::showMovement(data::CompanyData& company, int mode, QWidget* parent) {
    Frm_Stok_Islem window(company, mode, parent);
    return window.exec() == QDialog::Accepted;
}

// --- layout ---

void Frm_Stok_Islem::buildLayout() {
    auto* root = new QVBoxLayout(this);

    auto* infoBox = new QGroupBox(QStringLiteral(" İşlem Bilgisi "), this);
    infoBox->setObjectName(QStringLiteral("islemBilgisi"));
    auto* infoLayout = new QHBoxLayout(infoBox);
    m_info = new ui::PropertyList(
        {ui::PropertyRow::date(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi :")),
         ui::PropertyRow::code(QStringLiteral("GIRIS_CIKIS"), QStringLiteral("İşlem Türü :"),
                               directions()),
         ui::PropertyRow::code(QStringLiteral("HAREKET_TIPI"), QStringLiteral("İşlem Şekli :"),
                               ui::codeItems(stockMovementTypes())),
         ui::PropertyRow::valueList(QStringLiteral("ACIKLAMA"), QStringLiteral("İşlem Açıklama :"),
                                    17),
         ui::PropertyRow::lookup(QStringLiteral("CARI_KART_ID"), QStringLiteral("Cari Ünvanı :")),
         ui::PropertyRow::quantity(QStringLiteral("MIKTAR"), QStringLiteral("Miktar :")),
         ui::PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim :"), 2),
         ui::PropertyRow::money(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat :")),
         ui::PropertyRow::money(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı :"))
             .withReadOnly()},
        infoBox);
    m_info->setObjectName(QStringLiteral("islemBilgileri"));
    m_info->setAccessibleName(QStringLiteral("İşlem Bilgisi"));
    for (const char* bold : {"GIRIS_CIKIS", "TUTAR"})
        if (QLabel* caption = m_info->captionLabel(QString::fromLatin1(bold))) {
            QFont f = caption->font();
            f.setBold(true);
            caption->setFont(f);
        }
    if (QWidget* amount = m_info->editor(QStringLiteral("TUTAR")))
        amount->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    // All nine rows in sight: a scrolled list would hide the amount that follows the typing.
    m_info->setMinimumHeight(int(m_info->rowNames().size()) * (fontMetrics().height() + 9) +
                             2 * m_info->frameWidth());
    infoLayout->addWidget(m_info, 1);
    infoLayout->addWidget(buildItemPanel(), 1);
    root->addWidget(infoBox);

    auto* detailBox = new QGroupBox(QStringLiteral(" İşlem Detay Bilgileri "), this);
    detailBox->setObjectName(QStringLiteral("islemDetayBilgileri"));
    auto* detailLayout = new QHBoxLayout(detailBox);
    m_detail = new ui::PropertyList(
        {ui::PropertyRow::text(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No :")),
         ui::PropertyRow::date(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi :")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Alan 1 :"),
                                    14)
             .withAccessibleName(QStringLiteral("Özel Alan 1")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Alan 2 :"),
                                    15)
             .withAccessibleName(QStringLiteral("Özel Alan 2")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Alan 3 :"),
                                    16)
             .withAccessibleName(QStringLiteral("Özel Alan 3"))},
        detailBox);
    m_detail->setObjectName(QStringLiteral("islemDetaylari"));
    m_detail->setAccessibleName(QStringLiteral("İşlem Detay Bilgileri"));

    auto* right = new QWidget(detailBox);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* notesCaption = new QLabel(QStringLiteral("Notlar :"), right);
    QFont bold = notesCaption->font();
    bold.setBold(true);
    notesCaption->setFont(bold);
    m_notes = new QPlainTextEdit(right);
    m_notes->setObjectName(QStringLiteral("NOTLAR"));
    m_notes->setAccessibleName(QStringLiteral("Notlar"));
    notesCaption->setBuddy(m_notes);
    // Tab passes the notes by; a click reaches them.
    m_notes->setFocusPolicy(Qt::ClickFocus);
    m_notes->setTabChangesFocus(true);
    m_notes->installEventFilter(this);
    ui::PropertyList::chainFocus({m_info, m_detail});
    rightLayout->addWidget(notesCaption);
    rightLayout->addWidget(m_notes, 1);
    detailLayout->addWidget(m_detail, 1);
    detailLayout->addWidget(right, 1);
    root->addWidget(detailBox, 1);

    auto* buttons = new QHBoxLayout;
    m_add = button(QStringLiteral("İşlem &Ekle"), "islemEkle");
    m_delete = button(QStringLiteral("İşlem &Sil"), "islemSil");
    m_save = button(QStringLiteral("&Kaydet"), "kaydet");
    m_cancel = button(QStringLiteral("&Vazgeç"), "vazgec");
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    root->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &Frm_Stok_Islem::addMovement);
    connect(m_delete, &QPushButton::clicked, this, &Frm_Stok_Islem::deleteMovement);
    connect(m_save, &QPushButton::clicked, this, &Frm_Stok_Islem::save);
    connect(m_cancel, &QPushButton::clicked, this, &Frm_Stok_Islem::discard);
    resize(900, 680);
}

QWidget* Frm_Stok_Islem::buildItemPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("stokBilgisi"));
    auto* layout = new QGridLayout(panel);
    auto valueLabel = [&](const char* key) {
        auto* label = new QLabel(panel);
        label->setObjectName(QString::fromLatin1(key));
        label->setAccessibleDescription(QString::fromLatin1(key));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_itemLabels.insert(QString::fromLatin1(key), label);
        return label;
    };
    QLabel* name = valueLabel("ADI");
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    name->setFont(big);
    name->setStyleSheet(QStringLiteral("color: maroon;"));
    layout->addWidget(name, 0, 0, 1, 4);
    layout->addWidget(valueLabel("URETICI_ADI"), 1, 0, 1, 4);

    auto addPair = [&](int row, int column, const QString& caption, const char* key,
                       const QString& style = {}) {
        auto* label = new QLabel(caption, panel);
        QLabel* value = valueLabel(key);
        if (!style.isEmpty()) value->setStyleSheet(style);
        label->setBuddy(value);
        layout->addWidget(label, row, column);
        layout->addWidget(value, row, column + 1);
        return value;
    };
    addPair(2, 0, QStringLiteral("Kodu          :"), "KODU");
    addPair(3, 0, QStringLiteral("Özel Kod 1 :"), "OZELKOD1");
    addPair(4, 0, QStringLiteral("Özel Kod 2 :"), "OZELKOD2");
    addPair(5, 0, QStringLiteral("Özel Kod 3 :"), "OZELKOD3");
    addPair(2, 2, QStringLiteral("Stok Giriş :"), "GIREN_MIKTAR",
            QStringLiteral("color: blue; font-weight: bold;"));
    addPair(3, 2, QStringLiteral("Stok Çıkış :"), "CIKAN_MIKTAR",
            QStringLiteral("color: red; font-weight: bold;"));
    addPair(4, 2, QStringLiteral("Kalan :"), "KALAN_MIKTAR",
            QStringLiteral("color: green; font-weight: bold;"));
    addPair(5, 2, QStringLiteral("Kalan Durum :"), "BAKIYE_DURUM");
    for (const char* key : {"GIREN_MIKTAR", "CIKAN_MIKTAR", "KALAN_MIKTAR", "BAKIYE_DURUM"})
        m_itemLabels.value(QString::fromLatin1(key))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->setRowStretch(6, 1);
    return panel;
}

QPushButton* Frm_Stok_Islem::button(const QString& text, const char* name) {
    QPushButton* b = ui::commandButton(text, QString::fromLatin1(name), this);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void Frm_Stok_Islem::bindLists() {
    for (ui::PropertyList* list : {m_info, m_detail}) {
        list->bind(m_movements);
        connect(list, &ui::PropertyList::valueChanged, this,
                [this](const QString& name) { onValueChanged(name); });
        // The list editor saved what the row held; show the row as the database has it now.
        connect(list, &ui::PropertyList::valueListEdited, this, [this] {
            try {
                writeThrough();
            } catch (const fb::DbError& e) {
                accounts::showDbError(e);
            }
        });
    }
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingNotes || m_movements.currentRow() < 0) return;
        m_movements.setValue(QStringLiteral("NOTLAR"), m_notes->toPlainText());
    });
    connect(&m_movements, &data::RowSet::reset, this, &Frm_Stok_Islem::showNotes);
    connect(&m_movements, &data::RowSet::currentChanged, this, &Frm_Stok_Islem::showNotes);
    connect(&m_movements, &data::RowSet::rowChanged, this, [this](int row) {
        if (row == m_movements.currentRow()) showNotes();
    });
    connect(&m_item, &data::RowSet::reset, this, &Frm_Stok_Islem::showItem);
    connect(&m_item, &data::RowSet::currentChanged, this, &Frm_Stok_Islem::showItem);
    connect(&m_item, &data::RowSet::rowChanged, this, &Frm_Stok_Islem::showItem);
    showNotes();
    showItem();
}

void Frm_Stok_Islem::showNotes() {
    const QString text = m_movements.isOpen() && m_movements.currentRow() >= 0
                             ? m_movements.value(QStringLiteral("NOTLAR")).toString()
                             : QString();
    if (text == m_notes->toPlainText()) return;
    m_showingNotes = true;
    m_notes->setPlainText(text);
    m_showingNotes = false;
}

void Frm_Stok_Islem::showItem() {
    for (auto it = m_itemLabels.begin(); it != m_itemLabels.end(); ++it)
        it.value()->setText(itemFieldText(m_item, it.key()));
}

QString Frm_Stok_Islem::itemText(const QString& column) const {
    const QLabel* label = m_itemLabels.value(column);
    return label ? label->text() : QString();
}

void Frm_Stok_Islem::rereadItem() {
    // By key only: a full re-read of the item would make the movements that follow it read
    // themselves again.
    if (m_item.isOpen() && m_item.currentRow() >= 0) m_item.refreshCurrent();
    showItem();
}

// --- writing ---

void Frm_Stok_Islem::onValueChanged(const QString& name) {
    // A database error thrown here reaches the user through the property list.
    if (writesThrough(name)) writeThrough();
}

void Frm_Stok_Islem::writeThrough() {
    if (!m_movements.isOpen() || m_movements.currentRow() < 0) return;
    if (!m_movements.isEditing()) m_movements.edit();
    // Posting re-reads the movement and its item and leaves the movement in editing.
    m_movements.post();
    showItem();
}

bool Frm_Stok_Islem::commitTyping() {
    bool all = true;
    for (ui::PropertyList* list : {m_info, m_detail}) all = list->commitCurrent() && all;
    return all;
}

void Frm_Stok_Islem::saveValueLists() {
    const std::pair<ui::PropertyList*, const char*> fields[] = {{m_info, "ACIKLAMA"},
                                                                {m_detail, "OZEL_KOD_1"},
                                                                {m_detail, "OZEL_KOD_2"},
                                                                {m_detail, "OZEL_KOD_3"},
                                                                {m_info, "BIRIM"}};
    for (const auto& [list, name] : fields)
        if (ui::ValueListField* field = list->valueListField(QString::fromLatin1(name)))
            field->save();
}

// --- buttons ---

void Frm_Stok_Islem::addMovement() {
    if (m_mode != ForOneItem && m_mode != FromMovementsPage) return;
    if (!commitTyping()) return;
    try {
        // The movement being typed is kept before the next one starts.
        const QVariant itemId = m_movements.currentRow() >= 0
                                    ? m_movements.value(QStringLiteral("STOK_KART_ID"))
                                    : m_item.value(QStringLiteral("ID"));
        if (m_movements.isEditing()) m_movements.post();
        if (m_mode == FromMovementsPage) {
            if (links().search) links().search(m_company, SearchPurpose::NewMovement, this);
        } else {
            accounts::startMovement(m_movements, QStringLiteral("STOK_KART_ID"), itemId,
                                    accounts::kOriginStock);
        }
        showItem();
        m_info->focusRow(QStringLiteral("TARIH"));
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void Frm_Stok_Islem::deleteMovement() {
    if (!accounts::requireRows(
            m_movements.isOpen() ? m_movements.rowCount() : 0, QStringLiteral("Dikkat"),
            QStringLiteral("Silinecek kayıt bulunamadı."), core::Dialogs::Icon::Warning))
        return;
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    try {
        if (m_movements.isEditing()) m_movements.cancel();
        m_movements.remove();
        if (m_movements.currentRow() >= 0) m_movements.edit();
        rereadItem();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void Frm_Stok_Islem::save() {
    if (m_finished) return;
    // A refused value (an impossible date) is still in its field, to be mended first.
    if (!commitTyping()) return;
    try {
        if (m_movements.isOpen() && m_movements.currentRow() >= 0) {
            if (!m_movements.isEditing()) m_movements.edit();
            m_movements.post();
        }
        if (m_item.isEditing()) m_item.post();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
        return;
    }
    if (!shownAsStored()) return;
    try {
        m_company.IBTransaction().commitRetaining();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
        return;
    }
    m_finished = true;
    try {
        if (m_movements.isEditing()) m_movements.cancel();
        if (m_movements.isOpen()) m_movements.refresh();
        rereadItem();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    saveValueLists();
    accept();
}

// A re-read that failed since the rows were last read whole leaves rows on screen that the
// database may no longer hold as shown, and "Kaydet" commits everything written on the
// transaction. The rows are read again first; when that fails too, the user decides.
bool Frm_Stok_Islem::shownAsStored() {
    if (!m_movements.isStale() && !m_item.isStale()) return true;
    try {
        if (m_movements.isStale()) {
            m_movements.refresh();
            if (m_movements.currentRow() >= 0) m_movements.edit();
        }
        if (m_item.isStale()) m_item.refresh();
        return true;
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    return core::Dialogs::current().ask(
        QStringLiteral("Dikkat"),
        QStringLiteral("Hareketler veritabanından yeniden okunamadı. Kaydederseniz bu pencerede "
                       "yazılan ve ekranda görünmeyen hareketler de kaydedilecek. Yine de "
                       "kaydedilsin mi?"),
        core::Dialogs::Icon::Warning);
}

void Frm_Stok_Islem::discard() {
    if (m_finished) return;
    m_finished = true;
    try {
        if (m_item.isEditing()) m_item.cancel();
        m_company.discard(m_movements);
        if (m_movements.isOpen()) m_movements.refresh();
        rereadItem();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    reject();
}

// --- keys and closing ---

bool Frm_Stok_Islem::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the notes goes on to the next field, as in every field of this window (the
    // notes are passed by Tab, so the next field is the first one); Shift+Enter breaks the
    // line.
    if (watched == m_notes && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            m_info->focusFirstRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Stok_Islem::keyPressEvent(QKeyEvent* event) {
    // Esc does not close this window: it ends through "Kaydet" or "Vazgeç" only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm_Stok_Islem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_info->focusRow(QStringLiteral("TARIH"));
}

void Frm_Stok_Islem::closeEvent(QCloseEvent* event) {
    // Closed some other way than its buttons: nothing written here may stay pending in the
    // shared transaction, where the next commit of any window would make it permanent
    // unseen, so it is undone as "Vazgeç" would.
    if (!m_finished) {
        event->ignore();
        discard();
        return;
    }
    QDialog::closeEvent(event);
}

void Frm_Stok_Islem::done(int result) {
    if (!m_finished) {
        discard();
        return;
    }
    m_mode = 0;
    if (!m_accountsWereOpen) m_accounts.close();
    QDialog::done(result);
}

}  // namespace stock
