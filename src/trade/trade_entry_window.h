#pragma once

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "stock/stock_links.h"
#include "ui/entry_dialog.h"
#include "ui/property_list.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace trade {

// Starts a purchase or sale row (Tbl_Alis, Tbl_Satis) dated today at the current time, writes
// it at once (uncommitted in IBTransaction) and leaves it in editing, as the entry windows
// expect to find a new record.
void startTradeRecord(data::RowSet& records);

// What sets the purchase window apart from the sale window.
struct TradeEntrySpec {
    QString objectName;
    QString title;
    QString records;            // Tbl_Alis, Tbl_Satis
    QString table;              // ALIS, SATIS
    QString captionsGroup;      // the company's captions of OZEL_ALAN_1 to _3
    QStringList writtenAtOnce;  // inputs from which the database derives what is shown
    stock::SearchPurpose searchPurpose = stock::SearchPurpose::PurchaseItem;
    QString addText;     // "Alış &Ekle"
    QString deleteText;  // "Alış &Sil"
    // Row sets that follow the record and are written, saved and undone with it.
    QStringList details;
    // Of those, the ones the window opens itself (and closes again).
    QStringList openedDetails;
    QSize size;
};

// A modal window that edits the current purchase or sale of its row set, which the opener has
// written and put in editing. Inputs the database derives from are written and the record
// re-read at once, so the amount and the pending quantity show while the user types; the
// account and item panels beside it are read when they are first filled. Everything written
// while the window is open (further records, deletions, and what the database posts for them)
// stays uncommitted in IBTransaction until "Kaydet" commits it all or "Vazgeç" undoes it all.
//
// The subclass calls buildEntryPage() and places the page, then buildButtons(), then bind().
class TradeEntryWindow : public ui::EntryDialog {
    Q_OBJECT
  public:
    ~TradeEntryWindow() override;


    // The buttons.
    void addRecord();
    void deleteRecord();
    void save();
    void discard() override;
    // "Seç": the stock search picks the record's item.
    void chooseItem();
    // "Yazdır" (also the print key) and "Çıktı Tasarla": the shown record as "Fr_Rapor_Ust"
    // through "Alis_Satis.fr3" of the report folder, previewed or opened in the designer.
    void printDocument();
    void designDocument();

    ui::PropertyList* infoList() const { return m_info; }
    ui::PropertyList* detailList() const { return m_detail; }
    // The detail list over the notes; null when the window has none.
    ui::PropertyList* sideList() const { return m_side; }
    QPlainTextEdit* notes() const { return m_notes; }
    // The panels as shown, by column ("UNVANI", "TOPLAM_BAKIYE", "ADI", "KALAN_MIKTAR", ...).
    QString accountText(const QString& column) const;
    QString itemText(const QString& column) const;

  protected:
    TradeEntryWindow(const TradeEntrySpec& spec, data::CompanyData& company, int mode,
                     QWidget* parent);

    // The two bands: the record's inputs beside the item and account panels, then the detail
    // fields (and, when given, a second column of them) beside the notes.
    QWidget* buildEntryPage(QWidget* parent, const QList<ui::PropertyRow>& info,
                            const QList<ui::PropertyRow>& detail,
                            const QList<ui::PropertyRow>& side = {});
    QHBoxLayout* buildButtons();
    // Opens the lookups and the window's details, fills the panels, applies the company's
    // captions, loads the value lists and binds the fields to the record.
    void bind();

    // The page of the record comes to the front (the sale window's tabs).
    virtual void showEntryPage() {}

    void focusFirstField() override;
    // Closes the lookups, details and panels this window opened.
    void closing() override;

    const TradeEntrySpec m_spec;
    data::CompanyData& m_company;
    data::RowSet& m_records;

  private:
    QWidget* buildItemPanel(QWidget* parent);
    QWidget* buildAccountPanel(QWidget* parent);
    void placeBesides();
    void onValueChanged(const QString& name);
    void writeThrough();
    void fillAccountPanel();
    void fillItemPanel();
    bool commitTyping();
    bool bindDocument();
    void openShared(const QString& name);

    QList<ui::PropertyList*> m_lists;
    ui::PropertyList* m_info = nullptr;
    ui::PropertyList* m_detail = nullptr;
    ui::PropertyList* m_side = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QHash<QString, QLabel*> m_itemLabels;
    QHash<QString, QLabel*> m_accountLabels;
    bool m_itemShown = false;
    bool m_accountShown = false;
    // Row sets this window opened and so closes again; one another window shows stays open.
    QStringList m_openedHere;
};

}  // namespace trade
