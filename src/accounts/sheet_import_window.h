#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QSpinBox;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace sheet {
class Workbook;
}

namespace accounts {

class GroupTree;

// One card field that a spreadsheet column can fill.
struct SheetImportField {
    enum class Kind {
        Text,   // the cell's text as it reads
        Number  // a number cell, or text in the company's number format ("1.234,50")
    };
    const char* column;   // "UNVANI"
    const char* caption;  // "Ünvanı Kolon No :" (UTF-8)
    Kind kind = Kind::Text;
};

// What a subsystem gives the import frame.
struct SheetImportSetup {
    QString windowName;       // "Frm_Cari_Excel"
    QString groupRowSet;      // the window's own group list ("Tbl_Cari_Grup")
    QString pageGroupRowSet;  // the cards page's group list: its group is focused at first
    QString cardRowSet;       // "Tbl_Cari_Kart"
    QString pageRowSet;       // the cards page's list, re-read after an import
    QString groupColumn;      // "CARI_GRUP_ID"
    QString nameColumn;       // "UNVANI": rows without it are skipped
    QString treeName;         // object name of the group tree
    QString treeCaption;      // "Aktarım yapılacak cari grubu seçiniz."
    QString heading;          // the line above the column fields
    QString noNameColumn;     // the refusal of an import without name column
    QString noGroup;          // the refusal of an import without a focused group
    QString progressText;     // "Cari kartlar Excel dosyasından aktarılıyor..."
    std::vector<SheetImportField> fields;  // in the order the fields are filled
    int leftFields = 0;                    // the first leftFields stand in the left column
};

// The frame of the "Excel'den Veri Al" windows of accounts and stock: creates cards from the
// rows of a spreadsheet (.xls, .xlsx or .ods, first worksheet). The user gives the spreadsheet
// column of each card field, the rows to read and the group that receives the cards; every row
// whose name cell (the card's name column) is filled becomes a card. Each subsystem gives its
// fields, row sets and texts (SheetImportSetup).
//
// One import is all or nothing: the cards are written through the card row set inside its
// transaction (IBTransaction1) and committed together at the end. A file that cannot be read,
// a cell that its field cannot take, a card the database refuses, or the user stopping a long
// import rolls back every card of the import and leaves the window open, so the user can
// correct the numbers and try again.
//
// Refused before a file is asked for:
// - a start row below 1 ("Aktarım Yapılacak Kayıt Sayısını Seçiniz !");
// - no name column (below 1): the name decides which rows become cards, so an import without
//   it would either create nothing or cards without a name;
// - no group focused: cards outside every group would not show on the cards page.
// Other column numbers below 1 leave their field empty.
class SheetImportWindow : public QDialog {
    Q_OBJECT
  public:
    // Answers the path of the spreadsheet to read; empty when the user cancels.
    using FileChooser = std::function<QString()>;

    // Imports with more rows than this show a progress window with "Vazgeç".
    static constexpr int kProgressRows = 200;

    ~SheetImportWindow() override;

    // Card column -> spin box of its column number, in the order the fields are filled.
    struct ColumnField {
        QString column;  // "UNVANI"
        QSpinBox* number;
    };
    const std::vector<ColumnField>& columnFields() const { return m_fields; }
    // The column-number field of a card column ("UNVANI", "IL"); nullptr for another name.
    QSpinBox* columnNumber(const QString& column) const;
    QSpinBox* startRow() const { return m_startRow; }
    QSpinBox* endRow() const { return m_endRow; }
    GroupTree* groupTree() const { return m_tree; }

    // Replaces the open dialog (tests answer with a path or with an empty text).
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // "Excel'den Aktar": checks the inputs, asks for the file and imports it.
    void importFromExcel();
    // The steps after the file has been chosen.
    void importFrom(const QString& path);

  protected:
    SheetImportWindow(data::CompanyData& company, SheetImportSetup setup, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    struct Mapping {
        QString column;
        int sheetColumn;
        SheetImportField::Kind kind;
    };
    enum class Outcome { Imported, Stopped, Failed };

    bool mayImport();
    QString chooseFileWithDialog();
    std::vector<Mapping> mappings() const;
    // Reads the file and writes its cards; anything but Imported leaves no card behind.
    Outcome readAndWrite(const QString& path, QString& error);
    void completeImport();
    Outcome writeCards(const sheet::Workbook& book, int firstRow, int lastRow);
    void writeCard(const sheet::Workbook& book, int row, const std::vector<Mapping>& fields,
                   const QVariant& group);
    QVariant cellValue(const QString& text, int row, const Mapping& field) const;
    QString fieldName(const QString& column) const;
    void undoImport();
    void showError(const QString& text);
    void finish();

    data::CompanyData& m_company;
    SheetImportSetup m_setup;
    data::RowSet& m_groups;
    data::RowSet& m_cards;
    bool m_openedGroups = false;
    bool m_openedCards = false;
    GroupTree* m_tree = nullptr;
    std::vector<ColumnField> m_fields;
    QSpinBox* m_startRow = nullptr;
    QSpinBox* m_endRow = nullptr;
    FileChooser m_chooseFile;
    bool m_importing = false;
    bool m_closed = false;
};

}  // namespace accounts
