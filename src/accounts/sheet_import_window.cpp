/*
 * Imports account cards from a spreadsheet. The user maps card columns to sheet column numbers,
 * picks a row range and a target group in a group tree, then chooses a file. importFrom checks
 * these inputs; readAndWrite reads the whole workbook, opens the card row set if needed and has
 * writeCards append one card per row with a name. Each cell is checked against its column's
 * capacity before its row is appended. A refused cell, a read or database error, or cancelling the
 * progress dialog undoes everything through the company's discard. Success saves, refreshes the
 * page list and accepts. finish closes the row sets this window opened itself.
 */
#include "accounts/sheet_import_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "core/number_format.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "sheet/workbook.h"
#include "sheet/writer.h"
#include "ui/command_bar.h"
#include "ui/wait_cursor.h"

namespace accounts {

namespace {

// The value that means "not imported". It is also each column box's minimum and start value, and
// mappings skips anything below 1.
constexpr int kNotImported = -1;
// A row number no worksheet reaches; rows past the used range are empty and never read.
constexpr int kMaxRow = 99999999;
// Progress is updated, and events processed, every 50 rows and on the last row.
constexpr int kProgressStep = 50;

const QString kNoRows = QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !");
const QString kDone = QStringLiteral("Aktarım İşlemi Tamamlandı.");

const QString kSpreadsheetFilter = QStringLiteral("Excel Belgeleri (*.xls *.xlsx *.ods)");
const QString kAllFilesFilter = QStringLiteral("Tüm Dosyalar (*)");

QSpinBox* makeNumber(QWidget* parent, const QString& name, int minimum, int maximum, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLabel* makeCaption(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // The two-line captions read as one to assistive tools.
    buddy->setAccessibleName(
        QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified());
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    return ui::commandButton(text, name, parent);
}

// A cell the card's column cannot hold: the import stops before the database sees it, with a
// message that names the cell, and everything written so far is undone.
struct CellDoesNotFit {
    QString text;
};

// Row 12, column 3 of "Ünvanı" reads: 12. satırın 3. kolonundaki "Ünvanı" değeri.
QString cellPlace(int sheetRow, int sheetColumn, const QString& field) {
    return QStringLiteral("%1. satırın %2. kolonundaki \"%3\" değeri")
        .arg(sheetRow)
        .arg(sheetColumn)
        .arg(field);
}

void requireFits(const QString& text, int sheetRow, int sheetColumn, const QString& field,
                 const fb::ColumnCapacity& capacity) {
    // Fast path: no limit, or a UTF-16 length within it. The UTF-16 length is never below the
    // character count, so only longer texts need counting again.
    if (capacity.characters <= 0 || text.size() <= capacity.characters) return;
    // Characters as a person counts them: a letter outside the basic plane is one.
    const qsizetype length = text.toUcs4().size();
    if (length <= capacity.characters) return;
    throw CellDoesNotFit{
        QStringLiteral("%1 %2 karakter; bu alana en çok %3 karakter yazılabilir. Aktarım "
                       "yapılmadı.")
            .arg(cellPlace(sheetRow, sheetColumn, field))
            .arg(length)
            .arg(capacity.characters)};
}

// The largest number as the money format shows it: cut, not rounded up beyond the column.
core::Decimal shownLargest(const core::Decimal& largest) {
    // Only cuts digits and never pads. For example, 99999.9999 (scale 4) with 2 money decimals
    // divides the mantissa 999999999 by 10 twice, giving 99999.99.
    const int decimals = core::moneyFormat().decimals();
    if (decimals < 0 || largest.scale() <= decimals) return largest;
    std::int64_t mantissa = largest.mantissa();
    for (int scale = largest.scale(); scale > decimals; --scale) mantissa /= 10;
    return core::Decimal(mantissa, decimals);
}

// A number cell reads as plain digits with a decimal comma ("1234,5"), which the company's
// number format reads as well as the grouped text a person types ("1.234,50").
core::Decimal requireNumber(const QString& text, int sheetRow, int sheetColumn,
                            const QString& field, const fb::ColumnCapacity& capacity) {
    // Unparsable text is refused and quoted back trimmed.
    const std::optional<core::Decimal> number = core::parseTurkishNumber(text);
    if (!number)
        throw CellDoesNotFit{QStringLiteral("%1 (\"%2\") bir sayı değil. Aktarım yapılmadı.")
                                 .arg(cellPlace(sheetRow, sheetColumn, field), text.trimmed())};
    // With no known largest value, the parsed number is stored as read, without rescaling.
    if (!capacity.largest) return *number;
    const core::Decimal& largest = *capacity.largest;
    try {
        // Stored with the column's decimals, rounded as the database would.
        const core::Decimal stored = number->rescaled(largest.scale());
        // With largest 9999.99, "1234,567" is rescaled to two decimals and fits, while "12345"
        // becomes 12345.00 and is refused. An overflow while rescaling falls through to the same
        // refusal.
        if (stored <= largest && stored >= -largest) return stored;
    } catch (const std::overflow_error&) {
    }
    throw CellDoesNotFit{
        QStringLiteral("%1 (\"%2\") bu alana sığmıyor: en çok %3, en az -%3 yazılabilir. "
                       "Aktarım yapılmadı.")
            .arg(cellPlace(sheetRow, sheetColumn, field), text.trimmed(),
                 core::moneyFormat().display(shownLargest(largest)).trimmed())};
}

void warn(const QString& text, const QString& caption) {
    core::Dialogs::current().message(caption, text, core::Dialogs::Icon::Warning);
}

}  // namespace

SheetImportWindow::SheetImportWindow(data::CompanyData& company, SheetImportSetup setup,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_company(company),
      m_setup(std::move(setup)),
      m_groups(company.rowSet(m_setup.groupRowSet)),
      m_cards(company.rowSet(m_setup.cardRowSet)) {
    setObjectName(m_setup.windowName);
    setWindowTitle(QStringLiteral("Excel'den Veri Al"));
    setAccessibleName(windowTitle());

    try {
        // An already open group row set is refreshed to show current groups. m_openedGroups
        // records that this window opened it, so finish closes only that case.
        if (m_groups.isOpen()) {
            m_groups.refresh();
        } else {
            m_groups.open();
            m_openedGroups = true;
        }
    } catch (const fb::DbError& e) {
        showDbError(e);
    }

    m_tree = new GroupTree(this);
    m_tree->setObjectName(m_setup.treeName);
    m_tree->setCaption(m_setup.treeCaption);
    m_tree->setRowSet(&m_groups);
    if (!m_setup.pageGroupRowSet.isEmpty()) {
        // The group the user is looking at on the cards page is the likely target.
        const data::RowSet& page = company.rowSet(m_setup.pageGroupRowSet);
        if (page.isOpen() && page.currentRow() >= 0)
            m_tree->selectKey(page.value(page.definition().key));
    }

    auto* heading = new QLabel(m_setup.heading, this);
    heading->setObjectName(QStringLiteral("kolonBaslik"));

    auto* columns = new QGridLayout;
    int index = 0;
    const int leftFields = m_setup.leftFields;
    for (const SheetImportField& def : m_setup.fields) {
        const QString column = QString::fromLatin1(def.column);
        // Each box runs from -1 to the sheet writer's column limit and starts at -1, so nothing
        // beyond the name must be imported.
        QSpinBox* number = makeNumber(this, QStringLiteral("kolonNo_") + column, kNotImported,
                                      sheet::Writer::kXlsxMaxColumns, kNotImported);
        m_fields.push_back({column, number});
        // The first leftFields fields fill grid columns 0 and 1, the rest columns 3 and 4,
        // starting again at row 0. With 5 left fields, index 7 goes to row 2, column 3.
        const int row = index < leftFields ? index : index - leftFields;
        const int at = index < leftFields ? 0 : 3;
        columns->addWidget(makeCaption(this, QString::fromUtf8(def.caption), number), row, at);
        columns->addWidget(number, row, at + 1);
        ++index;
    }
    columns->setColumnMinimumWidth(2, 16);  // between the two columns of fields
    columns->setColumnStretch(5, 1);

    // Both rows start at 1. A start of 0 is refused by mayImport, and an end below the start
    // imports nothing.
    m_startRow = makeNumber(this, QStringLiteral("baslangicSatirNo"), 0, kMaxRow, 1);
    m_endRow = makeNumber(this, QStringLiteral("bitisSatirNo"), 0, kMaxRow, 1);
    auto* rows = new QGridLayout;
    rows->addWidget(
        makeCaption(this, QStringLiteral("Aktarım Yapılacak \nBaşlanğıç Satır No :"), m_startRow),
        0, 0);
    rows->addWidget(m_startRow, 0, 1);
    rows->addWidget(
        makeCaption(this, QStringLiteral("Aktarım Yapılacak\nBitiş Satır No :"), m_endRow), 0, 2);
    rows->addWidget(m_endRow, 0, 3);
    rows->setColumnStretch(4, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addLayout(columns);
    right->addSpacing(12);
    right->addLayout(rows);
    right->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_tree, 2);
    middle->addLayout(right, 3);

    auto* note = new QLabel(
        QStringLiteral("Not : Aktarım yapılmayacak kolonları -1 olarak değiştiriniz."), this);
    note->setObjectName(QStringLiteral("not"));
    QPushButton* import =
        makeButton(this, QStringLiteral("exceldenAktar"), QStringLiteral("Excel'den Aktar"));
    QPushButton* close = makeButton(this, QStringLiteral("kapat"), QStringLiteral("Kapat"));
    connect(import, &QPushButton::clicked, this, &SheetImportWindow::importFromExcel);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(import);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(820, 520);
}

SheetImportWindow::~SheetImportWindow() {
    finish();
}

QSpinBox* SheetImportWindow::columnNumber(const QString& column) const {
    for (const ColumnField& field : m_fields)
        if (field.column == column) return field.number;
    return nullptr;
}

void SheetImportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_tree->setFocus();
}

bool SheetImportWindow::mayImport() {
    // The checks run in order and stop at the first failure, moving focus to the box or tree at
    // fault where one is named.
    if (m_startRow->value() <= 0) {
        warn(kNoRows, QString());
        return false;
    }
    if (columnNumber(m_setup.nameColumn)->value() < 1) {
        warn(m_setup.noNameColumn, QStringLiteral("Uyarı"));
        columnNumber(m_setup.nameColumn)->setFocus();
        return false;
    }
    // A null key means no group is selected in the tree.
    if (m_tree->currentKey().isNull()) {
        warn(m_setup.noGroup, QStringLiteral("Uyarı"));
        m_tree->setFocus();
        return false;
    }
    return true;
}

QString SheetImportWindow::chooseFileWithDialog() {
    QFileDialog dialog(this, windowTitle());
    dialog.setObjectName(QStringLiteral("excelAc"));
    // The toolkit's own dialog, the same on every platform and reachable by tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kSpreadsheetFilter, kAllFilesFilter});
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // Cancelling, or accepting with no file, returns an empty path and importFromExcel stops.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void SheetImportWindow::importFromExcel() {
    // m_importing stops a second start while a long import processes events. m_chooseFile, when
    // set, replaces the file dialog.
    if (m_importing || !mayImport()) return;
    const QString path = m_chooseFile ? m_chooseFile() : chooseFileWithDialog();
    if (path.isEmpty()) return;
    importFrom(path);
}

std::vector<SheetImportWindow::Mapping> SheetImportWindow::mappings() const {
    std::vector<Mapping> result;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const ColumnField& field = m_fields[i];
        if (field.number->value() >= 1)
            result.push_back({field.column, field.number->value(), m_setup.fields[i].kind});
    }
    return result;
}

void SheetImportWindow::importFrom(const QString& path) {
    // The same checks run again because importFrom can also be called with a path directly.
    if (m_importing || !mayImport()) return;
    m_importing = true;
    // The hourglass for the length of an import; released before any message is shown.
    ui::WaitCursor wait;
    QString error;
    const Outcome outcome = readAndWrite(path, error);
    // The flag and the cursor are released before any message, so the window can close afterwards.
    m_importing = false;
    wait.release();
    // Stopped shows no message, and the window stays open.
    if (outcome == Outcome::Failed) showError(error);
    if (outcome == Outcome::Imported) completeImport();
}

SheetImportWindow::Outcome SheetImportWindow::readAndWrite(const QString& path, QString& error) {
    bool writing = false;
    try {
        // Read whole before the first card is written: a file that cannot be read leaves the
        // database as it was.
        const sheet::Workbook book = sheet::Workbook::open(path);
        const int first = m_startRow->value();
        // Rows past the used range have no name.
        const int last = std::min(m_endRow->value(), book.rowCount());
        if (!m_cards.isOpen()) {
            m_cards.open();
            // m_openedCards tells undoImport and finish to close this row set rather than keep it
            // open.
            m_openedCards = true;
        }
        // Set only once the card row set is open, so a workbook that cannot be read or a row set
        // that cannot be opened leaves nothing to undo.
        writing = true;
        if (writeCards(book, first, last) == Outcome::Stopped) {
            undoImport();
            return Outcome::Stopped;
        }
        // Saved only after every row is written, so a failure at any row discards the whole batch.
        m_company.save(m_cards);
        return Outcome::Imported;
    } catch (const sheet::SheetError& e) {
        error = e.text();
    } catch (const CellDoesNotFit& e) {
        error = e.text;
    } catch (const fb::DbError& e) {
        error = e.text();
    } catch (const std::exception& e) {
        // Out of memory on a huge sheet, say: still undone, never half an import.
        error = QString::fromLocal8Bit(e.what());
    }
    if (writing) undoImport();
    return Outcome::Failed;
}

void SheetImportWindow::completeImport() {
    core::Dialogs::current().message(QStringLiteral("Bilgi"), kDone,
                                     core::Dialogs::Icon::Information);
    try {
        data::RowSet& page = m_company.rowSet(m_setup.pageRowSet);
        // The page's list is refreshed only if it is open, so the new cards show there.
        if (page.isOpen()) page.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    accept();
}

SheetImportWindow::Outcome SheetImportWindow::writeCards(const sheet::Workbook& book, int firstRow,
                                                         int lastRow) {
    const std::vector<Mapping> fields = mappings();
    // The group is read once, so every card of the import goes into the same group.
    const QVariant group = m_tree->currentKey();
    // The bound at zero keeps a start after the end from giving a negative total.
    const int total = std::max(0, lastRow - firstRow + 1);
    std::unique_ptr<QProgressDialog> progress;
    if (total > kProgressRows) {
        // Modal, so nothing else in the program can be used while events are processed; its
        // "Vazgeç" stops the import and undoes it.
        progress = std::make_unique<QProgressDialog>(m_setup.progressText, QStringLiteral("Vazgeç"),
                                                     0, total, this);
        progress->setObjectName(QStringLiteral("aktarimIlerleme"));
        progress->setWindowTitle(windowTitle());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->show();
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        writeCard(book, row, fields, group);
        // For rows 10 to 109, row 59 gives done 50, the first update.
        const int done = row - firstRow + 1;
        if (progress && (done % kProgressStep == 0 || row == lastRow)) {
            progress->setValue(done);
            QCoreApplication::processEvents();
            // Cancel is noticed only at these updates, so up to 49 further rows may be written
            // first; all of them are undone.
            if (progress->wasCanceled()) return Outcome::Stopped;
        }
    }
    return Outcome::Imported;
}

QVariant SheetImportWindow::cellValue(const QString& text, int row, const Mapping& field) const {
    // The capacity is asked for again for every cell.
    const fb::ColumnCapacity capacity = m_cards.columnCapacity(field.column);
    if (field.kind == SheetImportField::Kind::Number) {
        // An empty cell leaves the number empty, not 0.
        if (text.trimmed().isEmpty()) return {};
        return QVariant::fromValue(
            requireNumber(text, row, field.sheetColumn, fieldName(field.column), capacity));
    }
    requireFits(text, row, field.sheetColumn, fieldName(field.column), capacity);
    // An empty cell leaves the field empty (null), as the card window stores it.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void SheetImportWindow::writeCard(const sheet::Workbook& book, int row,
                                  const std::vector<Mapping>& fields, const QVariant& group) {
    // The name cell decides whether the row is imported. A row without a name is skipped silently
    // and writes no card.
    const QString name = book.cellText(row, columnNumber(m_setup.nameColumn)->value());
    if (name.isEmpty()) return;
    // Every cell is checked before the row is started, so a refused cell leaves no half card.
    std::vector<QVariant> values;
    values.reserve(fields.size());
    for (const Mapping& field : fields)
        values.push_back(cellValue(book.cellText(row, field.sheetColumn), row, field));
    m_cards.append();
    // The group is set first, then each mapped column; the name column is written only through its
    // own mapping.
    m_cards.setValue(m_setup.groupColumn, group);
    for (size_t i = 0; i < fields.size(); ++i) m_cards.setValue(fields[i].column, values[i]);
    m_cards.post();
}

// "Ünvanı" for "Ünvanı Kolon No :".
QString SheetImportWindow::fieldName(const QString& column) const {
    for (const SheetImportField& def : m_setup.fields) {
        if (column != QLatin1String(def.column)) continue;
        QString caption = QString::fromUtf8(def.caption);
        caption.remove(QStringLiteral(" Kolon No :"));
        // An unknown column falls back to the column name itself below.
        return caption.simplified();
    }
    return column;
}

void SheetImportWindow::undoImport() {
    try {
        // If the card row set never opened, nothing was written and nothing needs discarding.
        if (!m_cards.isOpen()) return;
        // Drops the card the database refused and every card written before it.
        m_company.discard(m_cards);
        // A row set this import opened is closed. One that was already open stays open and is
        // refreshed to match the database again.
        if (m_openedCards)
            m_cards.close();
        else
            m_cards.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void SheetImportWindow::showError(const QString& text) {
    core::Dialogs::current().message(QStringLiteral("Hata"), text, core::Dialogs::Icon::Error);
}

void SheetImportWindow::done(int result) {
    // Closing while a long import processes events would pull the row sets from under it.
    if (m_importing) return;
    finish();
    QDialog::done(result);
}

void SheetImportWindow::finish() {
    // Runs once, from done or the destructor.
    if (m_closed) return;
    m_closed = true;
    // The tree is detached before the group row set may close under it.
    m_tree->setRowSet(nullptr);
    try {
        if (m_openedCards) m_cards.close();
        if (m_openedGroups) m_groups.close();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

}  // namespace accounts
