#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "core/decimal.h"
#include "stock/stock_links.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace data {
class CompanyData;
}
namespace fb {
class Statement;
}
namespace ui {
class NumberEdit;
}

namespace stock {

// The database side of a barcode scan, kept apart from the window so that it can be measured
// and reasoned about on its own: which item a scanned text stands for, what the item has on
// hand, and the one movement a scan records. Each call is a short statement on IBTransaction
// (prepared once); nothing reads whole lists.
class BarcodeScanner {
  public:
    explicit BarcodeScanner(data::CompanyData& company);
    ~BarcodeScanner();
    BarcodeScanner(const BarcodeScanner&) = delete;
    BarcodeScanner& operator=(const BarcodeScanner&) = delete;

    // The item a scanned text stands for. A barcode that equals the text (the database's
    // Turkish case-insensitive comparison) wins over any barcode that merely contains it;
    // otherwise a single item whose barcode contains the text is the one. Anything else
    // (several items with that very barcode, or several containing the text and none equal
    // to it) is ambiguous: recording for "the first one found" would post stock to an item
    // chosen by chance.
    struct Match {
        enum class Kind { None, One, Ambiguous };
        Kind kind = Kind::None;
        qint64 id = 0;           // the item, when One
        QVariant groupId;        // its STOK_GRUP_ID, when One
        QStringList names;       // the candidates, when Ambiguous (at most kListedNames)
        bool moreNames = false;  // more candidates than names listed
        bool exact = false;      // the candidates share the scanned barcode exactly
    };
    static constexpr int kListedNames = 10;
    Match find(const QString& scanned);

    // The quantity on hand as a count compares it: every stock-in quantity of the item minus
    // every stock-out quantity, 0 for an item without movements.
    core::Decimal onHand(qint64 item);

    // Writes one stock movement of origin "SH", type "AÇIK HESAP", dated today, and commits
    // IBTransaction keeping it open. quantity and direction may be null (a count without
    // difference). Returns the movement's ID.
    qint64 record(qint64 item, const QVariant& quantity, const QVariant& direction);

  private:
    void prepare();

    data::CompanyData& m_company;
    const void* m_attachment = nullptr;
    std::unique_ptr<fb::Statement> m_equal;
    std::unique_ptr<fb::Statement> m_containing;
    std::unique_ptr<fb::Statement> m_onHand;
    std::unique_ptr<fb::Statement> m_insert;
    int m_barcodeLength = 0;
};

// "Barkod Okut": a small window for a barcode reader (or typed barcodes) in one of four
// modes. Every scan is processed on its own and committed at once; the window stays open for
// the next one. A reader that sends the code followed by Enter needs no other key: Enter
// anywhere processes the scan; in the count mode the focus then alternates between the
// counted quantity and the barcode.
//
// A scan that finds no item changes nothing (the field is cleared, with a beep); an ambiguous
// scan records nothing and names the candidate items; the scanned text stays selected so that
// the next scan replaces it.
class Frm_Barkod_Okut : public QDialog {
    Q_OBJECT
  public:
    Frm_Barkod_Okut(data::CompanyData& company, BarcodeMode mode, QWidget* parent = nullptr);
    ~Frm_Barkod_Okut() override;

    // Opens the window modally in a mode; the stock cards page's barcode buttons.
    static void run(data::CompanyData& company, BarcodeMode mode, QWidget* parent);

    BarcodeMode mode() const { return m_mode; }
    QLineEdit* barcodeField() const { return m_barcode; }
    ui::NumberEdit* quantityField() const { return m_quantity; }
    QLabel* modeLabel() const { return m_modeLabel; }
    QToolButton* scanButton() const { return m_scanButton; }

    // Processes the barcode field as a scan (Enter, or the picture button). True when the
    // scan was dealt with (recorded, located, not found, or nothing to do); false when it was
    // refused (ambiguous, or a database error), the text then stays selected.
    bool processScan();

    // The stock cards page follows a located item: its group list Tbl_Stok_Grup_Liste moves to
    // the item's group (only while the item list Tbl_Stok_Liste follows that list, which is the
    // page's view with the group tree), then Tbl_Stok_Liste to the item. Row sets that are not
    // open are left alone.
    static void locateOnCardsPage(data::CompanyData& company, qint64 item, const QVariant& group);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void recordScan(const BarcodeScanner::Match& match);
    void tellAmbiguous(const QString& scanned, const BarcodeScanner::Match& match);
    void focusQuantity();

    data::CompanyData& m_company;
    BarcodeMode m_mode;
    BarcodeScanner m_scanner;
    QLineEdit* m_barcode = nullptr;
    QToolButton* m_scanButton = nullptr;
    QLabel* m_quantityCaption = nullptr;
    ui::NumberEdit* m_quantity = nullptr;
    QLabel* m_modeLabel = nullptr;
};

}  // namespace stock
