#include "accounts/frm_cari_excel.h"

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

#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "sheet/workbook.h"
#include "sheet/writer.h"
#include "ui/command_bar.h"
#include "ui/wait_cursor.h"

namespace accounts {

namespace {
const QString kTitle = QStringLiteral("UNVANI");
const QString kGroup = QStringLiteral("CARI_GRUP_ID");

struct FieldDef {
    const char* column;
    const char* caption;
};

// In the order the fields are filled; the first kLeftFields stand in the left column.
constexpr FieldDef kFieldDefs[] = {
    {"UNVANI", "Ünvanı Kolon No :"},
    {"CARI_KODU", "Cari Kodu Kolon No :"},
    {"YETKILI", "Yetkili Kolon No :"},
    {"OZEL_KOD", "Özel Kod Kolon No :"},
    {"ADRES_1", "Adres Kolon No :"},
    {"ADRES_2", "Adres Devamı Kolon No :"},
    {"IL", "İl Kolon No :"},
    {"ILCE", "İlçe Kolon No :"},
    {"TEL_NO_1", "Telefon No 1 Kolon No :"},
    {"TEL_NO_2", "Telefon No 2 Kolon No :"},
    {"FAKS_NO", "Faks No Kolon No :"},
    {"GSM_NO", "Gsm No Kolon No :"},
    {"VERGI_DAIRESI", "Vergi Dairesi Kolon No :"},
    {"VERGI_NO", "Vergi No Kolon No :"},
    {"EMAIL", "E-Mail Kolon No :"},
    {"WEB", "Web Kolon No :"},
};
constexpr int kLeftFields = 11;

constexpr int kNotImported = -1;
// A row number no worksheet reaches; rows past the used range are empty and never read.
constexpr int kMaxRow = 99999999;
constexpr int kProgressStep = 50;

const QString kNoRows = QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !");
const QString kNoTitleColumn =
    QStringLiteral("Ünvanı Kolon No alanına ünvanların bulunduğu kolonun numarasını giriniz !");
const QString kNoGroup = QStringLiteral("Bir cari grup seçiniz.");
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

// "Ünvanı" for "Ünvanı Kolon No :".
QString fieldName(const QString& column) {
    for (const FieldDef& def : kFieldDefs) {
        if (column != QLatin1String(def.column)) continue;
        QString caption = QString::fromUtf8(def.caption);
        caption.remove(QStringLiteral(" Kolon No :"));
        return caption;
    }
    return column;
}

void requireFits(const QString& text, int sheetRow, int sheetColumn, const QString& column,
                 const fb::ColumnCapacity& capacity) {
    if (capacity.characters <= 0 || text.size() <= capacity.characters) return;
    // Characters as a person counts them: a letter outside the basic plane is one.
    const qsizetype length = text.toUcs4().size();
    if (length <= capacity.characters) return;
    throw CellDoesNotFit{
        QStringLiteral("%1. satırın %2. kolonundaki %3 %4 karakter; bu alana en çok %5 karakter "
                       "yazılabilir. Aktarım yapılmadı.")
            .arg(sheetRow)
            .arg(sheetColumn)
            .arg(QStringLiteral("\"%1\" değeri").arg(fieldName(column)))
            .arg(length)
            .arg(capacity.characters)};
}

void warn(const QString& text, const QString& caption) {
    core::Dialogs::current().message(caption, text, core::Dialogs::Icon::Warning);
}

}  // namespace

Frm_Cari_Excel::Frm_Cari_Excel(data::CompanyData& company, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_company(company),
      m_groups(company.rowSet(QStringLiteral("Tbl_Cari_Grup"))),
      m_cards(company.rowSet(QStringLiteral("Tbl_Cari_Kart"))) {
    setObjectName(QStringLiteral("Frm_Cari_Excel"));
    setWindowTitle(QStringLiteral("Excel'den Veri Al"));
    setAccessibleName(windowTitle());

    try {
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
    m_tree->setObjectName(QStringLiteral("cariGrup"));
    m_tree->setCaption(QStringLiteral("Aktarım yapılacak cari grubu seçiniz."));
    m_tree->setRowSet(&m_groups);

    auto* heading = new QLabel(
        QStringLiteral("Aktarım yapılacak alanların Excel'deki  Kolon numaralarını giriniz :"),
        this);
    heading->setObjectName(QStringLiteral("kolonBaslik"));

    auto* columns = new QGridLayout;
    int index = 0;
    for (const FieldDef& def : kFieldDefs) {
        const QString column = QString::fromLatin1(def.column);
        QSpinBox* number = makeNumber(this, QStringLiteral("kolonNo_") + column, kNotImported,
                                      sheet::Writer::kXlsxMaxColumns, kNotImported);
        m_fields.push_back({column, number});
        const int row = index < kLeftFields ? index : index - kLeftFields;
        const int at = index < kLeftFields ? 0 : 3;
        columns->addWidget(makeCaption(this, QString::fromUtf8(def.caption), number), row, at);
        columns->addWidget(number, row, at + 1);
        ++index;
    }
    columns->setColumnMinimumWidth(2, 16);  // between the two columns of fields
    columns->setColumnStretch(5, 1);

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
    connect(import, &QPushButton::clicked, this, &Frm_Cari_Excel::importFromExcel);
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

Frm_Cari_Excel::~Frm_Cari_Excel() {
    finish();
}

void Frm_Cari_Excel::run(data::CompanyData& company, QWidget* parent) {
    Frm_Cari_Excel window(company, parent);
    window.exec();
}

QSpinBox* Frm_Cari_Excel::columnNumber(const QString& column) const {
    for (const ColumnField& field : m_fields)
        if (field.column == column) return field.number;
    return nullptr;
}

void Frm_Cari_Excel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_tree->setFocus();
}

bool Frm_Cari_Excel::mayImport() {
    if (m_startRow->value() <= 0) {
        warn(kNoRows, QString());
        return false;
    }
    if (columnNumber(kTitle)->value() < 1) {
        warn(kNoTitleColumn, QStringLiteral("Uyarı"));
        columnNumber(kTitle)->setFocus();
        return false;
    }
    if (m_tree->currentKey().isNull()) {
        warn(kNoGroup, QStringLiteral("Uyarı"));
        m_tree->setFocus();
        return false;
    }
    return true;
}

QString Frm_Cari_Excel::chooseFileWithDialog() {
    QFileDialog dialog(this, windowTitle());
    dialog.setObjectName(QStringLiteral("excelAc"));
    // The toolkit's own dialog, the same on every platform and reachable by tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kSpreadsheetFilter, kAllFilesFilter});
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void Frm_Cari_Excel::importFromExcel() {
    if (m_importing || !mayImport()) return;
    const QString path = m_chooseFile ? m_chooseFile() : chooseFileWithDialog();
    if (path.isEmpty()) return;
    importFrom(path);
}

std::vector<Frm_Cari_Excel::Mapping> Frm_Cari_Excel::mappings() const {
    std::vector<Mapping> result;
    for (const ColumnField& field : m_fields)
        if (field.number->value() >= 1) result.push_back({field.column, field.number->value()});
    return result;
}

void Frm_Cari_Excel::importFrom(const QString& path) {
    if (m_importing || !mayImport()) return;
    m_importing = true;
    // The hourglass for the length of an import; released before any message is shown.
    ui::WaitCursor wait;
    QString error;
    const Outcome outcome = readAndWrite(path, error);
    m_importing = false;
    wait.release();
    if (outcome == Outcome::Failed) showError(error);
    if (outcome == Outcome::Imported) completeImport();
}

Frm_Cari_Excel::Outcome Frm_Cari_Excel::readAndWrite(const QString& path, QString& error) {
    bool writing = false;
    try {
        // Read whole before the first card is written: a file that cannot be read leaves the
        // database as it was.
        const sheet::Workbook book = sheet::Workbook::open(path);
        const int first = m_startRow->value();
        // Rows past the used range have no title.
        const int last = std::min(m_endRow->value(), book.rowCount());
        if (!m_cards.isOpen()) {
            m_cards.open();
            m_openedCards = true;
        }
        writing = true;
        if (writeCards(book, first, last) == Outcome::Stopped) {
            undoImport();
            return Outcome::Stopped;
        }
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

void Frm_Cari_Excel::completeImport() {
    core::Dialogs::current().message(QStringLiteral("Bilgi"), kDone,
                                     core::Dialogs::Icon::Information);
    try {
        data::RowSet& page = m_company.rowSet(QStringLiteral("Tbl_Cari_Liste"));
        if (page.isOpen()) page.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    accept();
}

Frm_Cari_Excel::Outcome Frm_Cari_Excel::writeCards(const sheet::Workbook& book, int firstRow,
                                                   int lastRow) {
    const std::vector<Mapping> fields = mappings();
    const QVariant group = m_tree->currentKey();
    const int total = std::max(0, lastRow - firstRow + 1);
    std::unique_ptr<QProgressDialog> progress;
    if (total > kProgressRows) {
        // Modal, so nothing else in the program can be used while events are processed; its
        // "Vazgeç" stops the import and undoes it.
        progress = std::make_unique<QProgressDialog>(
            QStringLiteral("Cari kartlar Excel dosyasından aktarılıyor..."),
            QStringLiteral("Vazgeç"), 0, total, this);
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
        const int done = row - firstRow + 1;
        if (progress && (done % kProgressStep == 0 || row == lastRow)) {
            progress->setValue(done);
            QCoreApplication::processEvents();
            if (progress->wasCanceled()) return Outcome::Stopped;
        }
    }
    return Outcome::Imported;
}

void Frm_Cari_Excel::writeCard(const sheet::Workbook& book, int row,
                               const std::vector<Mapping>& fields, const QVariant& group) {
    const QString title = book.cellText(row, columnNumber(kTitle)->value());
    if (title.isEmpty()) return;
    QStringList texts;
    for (const Mapping& field : fields) {
        texts << book.cellText(row, field.sheetColumn);
        requireFits(texts.last(), row, field.sheetColumn, field.column,
                    m_cards.columnCapacity(field.column));
    }
    m_cards.append();
    m_cards.setValue(kGroup, group);
    for (size_t i = 0; i < fields.size(); ++i) {
        // An empty cell leaves the field empty (null), as the card window stores it.
        const QString& text = texts[qsizetype(i)];
        m_cards.setValue(fields[i].column, text.isEmpty() ? QVariant() : QVariant(text));
    }
    m_cards.post();
}

void Frm_Cari_Excel::undoImport() {
    try {
        if (!m_cards.isOpen()) return;
        // Drops the card the database refused and every card written before it.
        m_company.discard(m_cards);
        if (m_openedCards)
            m_cards.close();
        else
            m_cards.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Cari_Excel::showError(const QString& text) {
    core::Dialogs::current().message(QStringLiteral("Hata"), text, core::Dialogs::Icon::Error);
}

void Frm_Cari_Excel::done(int result) {
    // Closing while a long import processes events would pull the row sets from under it.
    if (m_importing) return;
    finish();
    QDialog::done(result);
}

void Frm_Cari_Excel::finish() {
    if (m_closed) return;
    m_closed = true;
    m_tree->setRowSet(nullptr);
    try {
        if (m_openedCards) m_cards.close();
        if (m_openedGroups) m_groups.close();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

}  // namespace accounts
