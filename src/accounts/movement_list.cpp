/*
 * Builds the grid columns of account movement lists, the band that shows the chosen account, and
 * the commands that add, open, delete, copy and annotate movements. Each command works on the
 * company's shared movement row set named by MovementSide. All but notes first check the optional
 * mayChange hook, and the grid's row count is checked before a command acts on the current row.
 * Commands end in reread, which refreshes the row set and puts the grid back on its line.
 * Movements of another origin open in their own window, and deleting or copying them is refused.
 */
#include "accounts/movement_list.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/frm_cari_islem.h"
#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/code_combo.h"
#include "ui/command_bar.h"
#include "ui/data_grid.h"
#include "ui/frm_notlar.h"
#include "ui/wait_cursor.h"

namespace accounts {

namespace {

using ui::GridBand;
using ui::GridColumn;

const QString kMovements = QStringLiteral("Tbl_Cari_Hareket");
const QString kInfo = QStringLiteral("Bilgi");
const QString kNotFound = QStringLiteral("Kayıt bulunamadı.");

}  // namespace

// The icon of the first code item built for this text; QList::value gives a default item, with a
// null icon, when none is built.
QIcon valueBadge(const QString& text) { return ui::codeItems({text}).value(0).icon; }

GridColumn codedColumn(const QString& field, const QString& caption,
                       std::initializer_list<std::pair<QString, QString>> values) {
    GridColumn c = GridColumn::forField(field, caption);
    // Each value is shown as its text with a badge built from that text, e.g. kOriginSale as
    // "Satış".
    for (const auto& [value, text] : values) c.withValueText(value, text, valueBadge(text));
    return c;
}

ui::GridColumns accountMovementColumns(MovementList list) {
    GridColumn documentType =
        GridColumn::forField(QStringLiteral("EVRAK_TIPI"), QStringLiteral("İşlem Şekli"));
    // Each known document type is shown as itself with its badge; an empty value shows "...".
    for (const QString& type : accountDocumentTypes()) documentType.withValueText(type, type, valueBadge(type));
    documentType.emptyAs(QStringLiteral("..."));

    ui::GridColumns columns{
        GridColumn::forField(QStringLiteral("TARIH"), QStringLiteral("Tarih"))
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(ui::GridSummary::Count, QStringLiteral(",0")),
    };
    // Only the list over all accounts needs each row's account name.
    if (list == MovementList::AllAccounts)
        columns.push_back(GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı"))
                              .inBand(GridBand::Left));
    // The hidden ID column sets the list's starting order: ascending by record number.
    columns.push_back(GridColumn::forField(QStringLiteral("ID"), QString())
                          .inBand(GridBand::Left)
                          .hidden()
                          .describedAs(QStringLiteral("Kayıt No"))
                          .sortedAtFirst(ui::GridSort::Ascending));
    // The origin column shows only its badge; its description names it "İşlem Yeri".
    columns.push_back(codedColumn(QStringLiteral("ISLEM_YERI"), QStringLiteral(" "),
                            {{kOriginSale, QStringLiteral("Satış")},
                             {kOriginPurchase, QStringLiteral("Alış")},
                             {kOriginAccount, QStringLiteral("Cari Hareket")},
                             {kOriginStock, QStringLiteral("Stok Hareket")}})
                          .inBand(GridBand::Left)
                          .showingIconOnly()
                          .describedAs(QStringLiteral("İşlem Yeri")));
    // The hidden debit and credit amounts show "0" when empty; the statement's balance column is
    // built from these two fields.
    const ui::GridColumns middle{
        GridColumn::forField(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")),
        documentType,
        GridColumn::forField(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")).notFilterable(),
        GridColumn::forField(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")).asDate(),
        GridColumn::forField(QStringLiteral("VADE"), QStringLiteral("Vade")),
        GridColumn::forField(QStringLiteral("VADE_GECEN"), QStringLiteral("Geçen Vade")),
        // Captioned from the company's custom-field names when the list opens.
        GridColumn::forField(QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Alan 1")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Alan 2")),
        GridColumn::forField(QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Alan 3")),
        GridColumn::forField(QStringLiteral("KENDI_CIRO"), QStringLiteral("Kendi / Ciro")),
        GridColumn::forField(QStringLiteral("CIRO_EDEN"), QStringLiteral("Ciro Eden")),
        GridColumn::forField(QStringLiteral("BANKA"), QStringLiteral("Banka Adı")),
        GridColumn::forField(QStringLiteral("SUBE"), QStringLiteral("Banka Şubesi")),
        GridColumn::forField(QStringLiteral("HESAP_NO"), QStringLiteral("Hesap No")),
        GridColumn::forField(QStringLiteral("HESAP_SAHIBI"), QStringLiteral("Hesap Sahibi")),
        GridColumn::forField(QStringLiteral("MIKTAR"), QStringLiteral("Miktar")).asQuantity(),
        GridColumn::forField(QStringLiteral("BIRIM"), QStringLiteral("Birim")),
        GridColumn::forField(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat")).asMoney(),
        GridColumn::forField(QStringLiteral("ALACAK_TUTAR"), QStringLiteral("Alacak Tutar"))
            .asMoney()
            .emptyAs(QStringLiteral("0"))
            .hidden(),
        GridColumn::forField(QStringLiteral("BORC_TUTAR"), QStringLiteral("Borç Tutar"))
            .asMoney()
            .emptyAs(QStringLiteral("0"))
            .hidden(),
        GridColumn::forField(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"))
            .inBand(GridBand::Right)
            .asMoney()
            .notFilterable(),
        codedColumn(QStringLiteral("BORC_ALACAK"), QStringLiteral(" "),
              {{QStringLiteral("B"), QStringLiteral("B")},
               {QStringLiteral("A"), QStringLiteral("A")},
               {QStringLiteral("-"), QStringLiteral("-")}})
            .inBand(GridBand::Right)
            .describedAs(QStringLiteral("Borç / Alacak")),
    };
    columns.insert(columns.end(), middle.begin(), middle.end());
    // Only the statement gets the running balance, where debit adds and credit subtracts; e.g.
    // rows with debit 100 and then credit 30 give 100 and then 70.
    if (list == MovementList::Statement)
        // Two decimals whatever the company's money setting.
        columns.push_back(GridColumn::running(QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"),
                                              {{QStringLiteral("BORC_TUTAR"), 1},
                                               {QStringLiteral("ALACAK_TUTAR"), -1}},
                                              QStringLiteral(",0.00"))
                              .inBand(GridBand::Right));
    return columns;
}

// --- the account band ---

PartyBand::PartyBand(QWidget* parent) : QWidget(parent) {}

// The button starts hidden; showAccount shows it when the account has notes, and pressing it emits
// notesRequested.
QPushButton* PartyBand::addNotesButton() {
    m_notes = ui::commandButton(QStringLiteral(" Notu Var !"), QStringLiteral("notuVar"), this);
    m_notes->hide();
    connect(m_notes, &QPushButton::clicked, this, &PartyBand::notesRequested);
    return m_notes;
}

QLabel* PartyBand::addStatus() {
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("durum"));
    return m_status;
}

// A label is looked up first, then a read-only field; a column that is neither gives an empty
// text.
QString PartyBand::text(const QString& column) const {
    if (const QLabel* label = m_labels.value(column)) return label->text();
    const QLineEdit* field = m_fields.value(column);
    return field ? field->text() : QString();
}

// addStatus must have run first, since m_status is only created there.
void PartyBand::setStatus(const QString& text) { m_status->setText(text); }

QString PartyBand::status() const { return m_status->text(); }

AccountBand::AccountBand(QWidget* parent) : PartyBand(parent) {
    setObjectName(QStringLiteral("cariBandi"));
    auto* layout = new QHBoxLayout(this);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("UNVANI"));
    QFont f = title->font();
    f.setBold(true);
    // The account title is bold at 1.6 times the normal point size.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    title->setFont(f);
    layout->addWidget(title);
    m_labels.insert(QStringLiteral("UNVANI"), title);

    // Contact numbers and then totals, each in its own read-only form. Because foldSpaces is
    // false, the captions keep their padding spaces in the accessible names.
    addBandForm(layout, this, m_fields,
                {{"TEL_NO_1", "Telefon 1 :", nullptr},
                 {"TEL_NO_2", "Telefon 2 :", nullptr},
                 {"FAKS_NO", "Faks No   :", nullptr},
                 {"GSM_NO", "Gsm No    :", nullptr}},
                false);
    addBandForm(layout, this, m_fields,
                {{"TOPLAM_ALACAK", "Alacağı :", "color: blue;"},
                 {"TOPLAM_BORC", "Borcu :", "color: red;"},
                 {"TOPLAM_BAKIYE", "Bakiye :", "color: green;"},
                 {"BAKIYE_DURUM", "Bakiye Durum :", nullptr}},
                false);
    layout->addWidget(addNotesButton(), 0, Qt::AlignTop);
    // The stretch pushes the status label to the far end of the band.
    layout->addStretch(1);
    layout->addWidget(addStatus());
}

void AccountBand::showAccount(const data::RowSet& account) {
    // Details show only when the row set is open and on a current row; otherwise the title and
    // every field are cleared and the notes button is hidden.
    const bool shown = account.isOpen() && account.currentRow() >= 0;
    m_labels.value(QStringLiteral("UNVANI"))
        ->setText(shown ? account.value(QStringLiteral("UNVANI")).toString() : QString());
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        QString text;
        if (shown) {
            const QVariant v = account.value(it.key());
            // The balance state goes through accountStateText, TOPLAM_ columns through moneyText,
            // and every other column shows as plain text.
            if (it.key() == QLatin1String("BAKIYE_DURUM"))
                text = accountStateText(v.toString());
            else if (it.key().startsWith(QLatin1String("TOPLAM_")))
                text = moneyText(v);
            else
                text = v.toString();
        }
        it.value()->setText(text);
    }
    // The same test as hasNotes: NOTLAR holding anything other than spaces.
    m_notes->setVisible(shown &&
                        !account.value(QStringLiteral("NOTLAR")).toString().trimmed().isEmpty());
}

// --- the commands ---

void addBandForm(QBoxLayout* layout, QWidget* band, QHash<QString, QLineEdit*>& fields,
                 std::initializer_list<BandField> list, bool foldSpaces) {
    auto* form = new QFormLayout;
    for (const BandField& field : list) {
        const QString caption = QString::fromUtf8(field.caption);
        auto* edit = new QLineEdit(band);
        edit->setObjectName(QString::fromLatin1(field.column));
        // With foldSpaces, runs of spaces fold into one, so "Faks No   :" is read out as "Faks No
        // :".
        edit->setAccessibleName(foldSpaces ? caption.simplified() : caption);
        edit->setReadOnly(true);
        // NoFocus keeps tabbing from stopping on fields that only display values.
        edit->setFocusPolicy(Qt::NoFocus);
        if (field.style) edit->setStyleSheet(QString::fromLatin1(field.style));
        form->addRow(caption, edit);
        // Keyed by column name, so that showAccount and PartyBand::text can find each field.
        fields.insert(QString::fromLatin1(field.column), edit);
    }
    layout->addLayout(form);
}

bool hasNotes(const data::RowSet& rows) {
    return rows.isOpen() && rows.currentRow() >= 0 &&
           !rows.value(QStringLiteral("NOTLAR")).toString().trimmed().isEmpty();
}

const MovementSide& accountMovementSide() {
    // Built once and shared. A movement from another origin finds its record's column through
    // originRecordColumn.
    static const MovementSide side{kMovements, QStringLiteral("CARI_KART_ID"), kOriginAccount,
                                   [](const QString& origin) { return originRecordColumn(origin); },
                                   2};
    return side;
}

AccountMovementCommands::AccountMovementCommands(data::CompanyData& company, ui::DataGrid& grid,
                                                 int movementMode, QWidget* window,
                                                 const MovementSide& side)
    : QObject(window),
      m_company(company),
      m_side(side),
      m_movements(company.rowSet(side.rowSet)),
      m_grid(grid),
      m_mode(movementMode),
      m_window(window) {
    // Default hooks open the movement window, the origin's own window and the movement notes. Each
    // use checks its hook first, so an emptied hook skips that step.
    m_hooks.movementWindow = [this](int mode) {
        Frm_Cari_Islem::showMovement(m_company, mode, m_window);
    };
    m_hooks.originWindow = [this](const QString& origin, qint64 recordId) {
        openByOrigin(m_company, origin, recordId, m_window);
    };
    m_hooks.movementNotes = [this] {
        ui::Frm_Notlar::showNotes(m_company, m_side.notesKind, m_window);
    };
}

// With no hook set, changes are allowed.
bool AccountMovementCommands::mayChange() const { return !m_hooks.mayChange || m_hooks.mayChange(); }

void AccountMovementCommands::add(const QVariant& cardId) {
    if (!mayChange()) return;
    try {
        // On a database error no window opens and the list is not re-read.
        startMovement(m_movements, m_side.cardColumn, cardId, m_side.ownOrigin);
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    if (m_hooks.movementWindow) m_hooks.movementWindow(m_mode);
    reread(m_grid.currentLine());
}

void AccountMovementCommands::update() {
    if (!mayChange()) return;
    if (!requireRows(m_grid.rowCount(), kInfo, kNotFound, core::Dialogs::Icon::Information))
        return;
    // The line is taken before the window opens, so the grid returns to it afterwards.
    const int line = m_grid.currentLine();
    openMovementWindow();
    reread(line);
}

void AccountMovementCommands::openMovementWindow() {
    const QString origin = m_movements.value(QStringLiteral("ISLEM_YERI")).toString();
    // The page's own movements go into edit mode and open in the movement window; others open
    // their origin's record.
    if (origin == m_side.ownOrigin) {
        try {
            m_movements.edit();
        } catch (const fb::DbError& e) {
            showDbError(e);
            return;
        }
        if (m_hooks.movementWindow) m_hooks.movementWindow(m_mode);
        return;
    }
    const QString column = m_side.ownerColumn ? m_side.ownerColumn(origin) : QString();
    // Nothing opens when the origin has no record column, no hook is set or the row has no record
    // id.
    if (column.isEmpty() || !m_hooks.originWindow) return;
    const QVariant recordId = m_movements.value(column);
    if (recordId.isNull()) return;
    m_hooks.originWindow(origin, recordId.toLongLong());
}

bool AccountMovementCommands::refusedByOrigin(bool deleting) const {
    const QString origin = m_movements.value(QStringLiteral("ISLEM_YERI")).toString();
    // Rows of the page's own origin are never refused.
    if (origin == m_side.ownOrigin) return false;
    const QString refusal =
        originRefusal(origin, deleting ? RefusedAction::Delete : RefusedAction::Copy);
    // Any other origin is not ours to change either, but it has nothing to say about it.
    if (!refusal.isEmpty())
        core::Dialogs::current().message(kInfo, refusal, core::Dialogs::Icon::Information);
    return true;
}

void AccountMovementCommands::remove() {
    if (!mayChange()) return;
    if (!requireRows(m_grid.rowCount(), kInfo, QStringLiteral("Silinecek kayıt bulunamadı."),
                     core::Dialogs::Icon::Information))
        return;
    if (refusedByOrigin(true)) return;
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    const int line = m_grid.currentLine();
    try {
        // A pending edit is cancelled before the row is deleted, and the deletion is then
        // committed through commitRetaining.
        if (m_movements.isEditing()) m_movements.cancel();
        m_movements.remove();
        m_company.IBTransaction().commitRetaining();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    // The list is re-read even after a failed delete, so it shows what the database holds.
    reread(line);
}

void AccountMovementCommands::copy() {
    if (!mayChange()) return;
    if (!requireRows(m_grid.rowCount(), kInfo, kNotFound, core::Dialogs::Icon::Information))
        return;
    if (refusedByOrigin(false)) return;
    try {
        copyMovement(m_movements);
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    if (m_hooks.movementWindow) m_hooks.movementWindow(m_mode);
    reread(m_grid.currentLine());
}

void AccountMovementCommands::notes() {
    // Notes skip both mayChange and the origin check; they only need a row.
    if (!requireRows(m_grid.rowCount(), QStringLiteral("Uyarı"),
                     QStringLiteral("Kayıt bulunamadı !"), core::Dialogs::Icon::Warning))
        return;
    if (m_hooks.movementNotes) m_hooks.movementNotes();
    if (m_hooks.afterChange) m_hooks.afterChange();
}

void AccountMovementCommands::reread(int line) {
    // Going back to a row far down a long list reads up to it first.
    ui::WaitCursor wait;
    try {
        if (m_movements.isOpen()) {
            // A pending edit is cancelled before the refresh.
            if (m_movements.isEditing()) m_movements.cancel();
            m_movements.refresh();
        }
    } catch (const fb::DbError& e) {
        wait.release();
        showDbError(e);
    }
    wait.release();
    const int lines = m_grid.shownLineCount();
    if (line >= 0 && lines > 0) m_grid.setCurrentLine(qMin(line, lines - 1));
    if (m_hooks.afterChange) m_hooks.afterChange();
}

}  // namespace accounts
