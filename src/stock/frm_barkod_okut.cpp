/*
 * Looks up stock cards by a scanned barcode text and writes one stock movement per scan.
 * BarcodeScanner prepares four statements on the company's IBTransaction and prepares them again
 * when the connection changes. Its find first tries equality with the folded barcode, then literal
 * containment; reading one row past the listed names tells one, several or more candidates apart.
 * The dialog reads the field on Enter or on the picture button and first confirms the quantity
 * edit. By mode it then posts an entry or exit, posts the difference from the quantity on hand as
 * a count, or moves the stock cards page's row sets to the item. Each movement is committed at
 * once with commitRetaining.
 */
#include "stock/frm_barkod_okut.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "accounts/statement_support.h"
#include "accounts/title_search.h"
#include "core/dialogs.h"
#include "core/number_format.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "ui/command_bar.h"
#include "ui/error_display.h"
#include "ui/property_list_editors.h"

namespace stock {

namespace {

// One more row than is listed tells that there are more candidates than names.
const QString kCandidateRows = QString::number(BarcodeScanner::kListedNames + 1);

// Equal by Turkish rules ("ı" and "i" apart, each equal to its own capital): the schema's
// folded search expression, found through its index.
const QString kEqualSql =
    QStringLiteral(
        "select first %1 ID, ADI, KODU, STOK_GRUP_ID, BARKOD from STOK_KART "
        "where LOWER(REPLACE(REPLACE(BARKOD COLLATE UTF8, 'İ', 'i'), 'I', 'ı')) = :TEXT "
        "order by ID")
        .arg(kCandidateRows);
// The same folding; the scanned text is matched literally (its wildcards escaped). No index
// serves it, and it runs only when no barcode equals the scanned text.
const QString kContainingSql =
    QStringLiteral(
        "select first %1 ID, ADI, KODU, STOK_GRUP_ID from STOK_KART "
        "where LOWER(REPLACE(REPLACE(BARKOD COLLATE UTF8, 'İ', 'i'), 'I', 'ı')) "
        "LIKE '%' || :TEXT || '%' ESCAPE '\\' order by ID")
        .arg(kCandidateRows);
// SUM over no rows is null and so is the difference, so COALESCE turns an item without movements
// into 0 rather than null.
const QString kOnHandSql = QStringLiteral(
    "SELECT COALESCE((SUM(giris_miktari)-SUM(cikis_miktari)),0) as mevcut FROM stok_HAREKET "
    " WHERE stok_kart_id=:p1 ");
// The ID comes from the generator and is returned by the insert itself, so record reads it without
// a second query.
const QString kInsertSql = QStringLiteral(
    "insert into STOK_HAREKET (ID, STOK_KART_ID, TARIH, ISLEM_YERI, MIKTAR, GIRIS_CIKIS, "
    "HAREKET_TIPI) values (gen_id(GEN_STOK_HAREKET_ID, 1), :STOK_KART_ID, :TARIH, :ISLEM_YERI, "
    ":MIKTAR, :GIRIS_CIKIS, :HAREKET_TIPI) returning ID");

// Written into ISLEM_YERI of every movement a scan records; startMovement in the stock search
// window writes the same code.
const QString kOrigin = QStringLiteral("SH");
const QString kMovementType = QStringLiteral("AÇIK HESAP");
// GIRIS_CIKIS values; a count without difference writes neither and leaves the column null.
const QString kIn = QStringLiteral("G");
const QString kOut = QStringLiteral("C");

// What MIKTAR (NUMERIC(18,4)) holds.
const core::Decimal kLargestQuantity(999999999999999999LL, 4);

// Prefixes each backslash, percent and underscore with a backslash, the escape character
// kContainingSql declares, so "5%_x" becomes "5\%\_x" and matches those characters themselves.
// Because the backslash is escaped too, a scanned "\" cannot start an escape of its own.
QString escapeLike(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

// How a candidate is named to the user: its name, with its code when it has one.
QString candidateName(const fb::Statement& row) {
    const QString name = row.value(QStringLiteral("ADI")).toString().trimmed();
    const QString code = row.value(QStringLiteral("KODU")).toString().trimmed();
    // Both blank falls back to the record number, e.g. "Kayıt No 42"; name "Vida" with code "V1"
    // gives "Vida (V1)".
    if (name.isEmpty() && code.isEmpty())
        return QStringLiteral("Kayıt No %1").arg(row.value(QStringLiteral("ID")).toLongLong());
    if (code.isEmpty()) return name;
    if (name.isEmpty()) return code;
    return QStringLiteral("%1 (%2)").arg(name, code);
}

// Reads the candidates of a lookup into match; false when there were none.
bool readCandidates(fb::Statement& s, BarcodeScanner::Match& match) {
    // The lookups fetch at most kListedNames + 1 rows, so rows reaches 11 at most and only the
    // 11th sets moreNames. The ID and group kept are those of the first row in ID order. A lookup
    // with no rows leaves match untouched, which lets find reuse the same Match for the
    // containment query.
    s.execute();
    int rows = 0;
    while (s.next()) {
        if (++rows == 1) {
            match.id = s.value(QStringLiteral("ID")).toLongLong();
            match.groupId = s.value(QStringLiteral("STOK_GRUP_ID"));
        }
        if (rows <= BarcodeScanner::kListedNames)
            match.names << candidateName(s);
        else
            match.moreNames = true;
    }
    if (rows == 0) return false;
    match.kind =
        rows == 1 ? BarcodeScanner::Match::Kind::One : BarcodeScanner::Match::Kind::Ambiguous;
    return true;
}

// A barcode drawn as bars of varying width: the picture of the button that processes a scan.
QIcon barcodeIcon() {
    // Even entries of widths are bars and odd entries are gaps widened by one pixel. From x = 1
    // bars fall at 1, 5, 8–10, 13–14 and 17, and x ends at 21; the x < 19 test keeps a bar from
    // starting past the 20-pixel picture.
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const int widths[] = {1, 2, 1, 1, 3, 1, 2, 1, 1, 2};
    int x = 1;
    for (int i = 0; i < int(std::size(widths)) && x < 19; ++i) {
        if (i % 2 == 0) p.fillRect(x, 1, widths[i], 14, Qt::black);
        x += widths[i] + (i % 2 == 0 ? 0 : 1);
    }
    return QIcon(pixmap);
}

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

// --- BarcodeScanner ---

BarcodeScanner::BarcodeScanner(data::CompanyData& company) : m_company(company) {}

BarcodeScanner::~BarcodeScanner() = default;

void BarcodeScanner::prepare() {
    fb::Transaction& tr = m_company.IBTransaction();
    // Statements belong to the connection they were prepared on: after a reconnection they
    // are prepared again on the new one.
    const void* attachment = tr.attachment().get();
    // m_insert is prepared last, so its presence means all four statements exist; the attachment
    // pointer tells whether they still belong to the current connection.
    if (m_insert && attachment == m_attachment) return;
    // The statements of the old connection are released before any new one is made.
    m_equal.reset();
    m_containing.reset();
    m_onHand.reset();
    m_insert.reset();
    m_equal = std::make_unique<fb::Statement>(tr, kEqualSql);
    m_containing = std::make_unique<fb::Statement>(tr, kContainingSql);
    m_onHand = std::make_unique<fb::Statement>(tr, kOnHandSql);
    m_insert = std::make_unique<fb::Statement>(tr, kInsertSql);
    // The declared character capacity of BARKOD, read from the prepared lookup. find uses it to
    // refuse text that no barcode could hold; 0 disables that test.
    m_barcodeLength =
        m_equal->columnCapacity(m_equal->columnIndex(QStringLiteral("BARKOD"))).characters;
    m_attachment = attachment;
}

BarcodeScanner::Match BarcodeScanner::find(const QString& scanned) {
    prepare();
    Match match;
    if (scanned.isEmpty()) return match;
    // A text longer than any barcode can be is neither equal to one nor contained in one.
    if (m_barcodeLength > 0 && scanned.toUcs4().size() > m_barcodeLength) return match;
    // The parameter is compared with the folded column, so the scanned text is folded before
    // binding.
    const QString folded = accounts::foldForTitleSearch(scanned);
    m_equal->set(QStringLiteral("TEXT"), folded);
    // Once some barcode equals the text, containment is never asked, even when other barcodes
    // contain it; several equal barcodes make the match ambiguous and exact.
    if (readCandidates(*m_equal, match)) {
        match.exact = true;
        return match;
    }
    // Escaping comes after folding, so the backslashes added here are not changed by the folding.
    m_containing->set(QStringLiteral("TEXT"), escapeLike(folded));
    readCandidates(*m_containing, match);
    return match;
}

core::Decimal BarcodeScanner::onHand(qint64 item) {
    prepare();
    m_onHand->set(QStringLiteral("p1"), item);
    m_onHand->execute();
    // No row leaves a null Value for decimalOf. closeCursor ends the single-row cursor so the
    // statement can be executed again for the next item.
    const fb::Value value = m_onHand->next() ? m_onHand->value(0) : fb::Value();
    m_onHand->closeCursor();
    return accounts::decimalOf(value);
}

// Parameters are bound before the transaction is touched; a null quantity or direction is bound as
// given, which a count without difference relies on.
qint64 BarcodeScanner::record(qint64 item, const QVariant& quantity, const QVariant& direction) {
    prepare();
    m_insert->set(QStringLiteral("STOK_KART_ID"), item);
    m_insert->set(QStringLiteral("TARIH"), QDate::currentDate());
    m_insert->set(QStringLiteral("ISLEM_YERI"), kOrigin);
    m_insert->set(QStringLiteral("MIKTAR"), quantity);
    m_insert->set(QStringLiteral("GIRIS_CIKIS"), direction);
    m_insert->set(QStringLiteral("HAREKET_TIPI"), kMovementType);
    fb::Transaction& tr = m_company.IBTransaction();
    // Read before execute, because afterwards the transaction would also count the row being
    // inserted.
    const bool othersPending = tr.hasChanges();
    try {
        m_insert->execute();
    } catch (const fb::DbError&) {
        // The engine has undone the refused row. With nothing else written in the
        // transaction, ending it leaves no piece of work open that only looks pending.
        if (!othersPending) {
            // A failing rollback is swallowed so that the insert's own DbError is the one
            // rethrown.
            try {
                tr.rollbackRetaining();
            } catch (const fb::DbError&) {
            }
        }
        throw;
    }
    const qint64 id = m_insert->value(QStringLiteral("ID")).toLongLong();
    // The ID is read before the commit. commitRetaining commits everything pending on
    // IBTransaction, including changes made elsewhere, and keeps the transaction open for the next
    // scan.
    tr.commitRetaining();
    return id;
}

// --- Frm_Barkod_Okut ---

Frm_Barkod_Okut::Frm_Barkod_Okut(data::CompanyData& company, BarcodeMode mode, QWidget* parent)
    : QDialog(parent), m_company(company), m_mode(mode), m_scanner(company) {
    setObjectName(QStringLiteral("Frm_Barkod_Okut"));
    setWindowTitle(QStringLiteral("Barkod Okut"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* frame = new QGroupBox(QStringLiteral(" Barkod Girişi "), this);
    frame->setObjectName(QStringLiteral("barkodGirisi"));

    m_barcode = new QLineEdit(frame);
    m_barcode->setObjectName(QStringLiteral("barkodKodu"));
    QLabel* barcodeCaption = boldLabel(QStringLiteral("Barkod Kodu :"), frame);
    barcodeCaption->setBuddy(m_barcode);
    m_barcode->setAccessibleName(QStringLiteral("Barkod Kodu"));

    m_scanButton = new QToolButton(frame);
    m_scanButton->setObjectName(QStringLiteral("barkodIsle"));
    m_scanButton->setIcon(barcodeIcon());
    // With no focus on the button, a click leaves the focus in the barcode or quantity field,
    // ready for the next scan.
    m_scanButton->setFocusPolicy(Qt::NoFocus);
    m_scanButton->setAccessibleName(QStringLiteral("Barkodu İşle"));
    m_scanButton->setToolTip(QStringLiteral("Barkodu işle (Enter)"));
    connect(m_scanButton, &QToolButton::clicked, this, [this] { processScan(); });

    m_quantity = new ui::NumberEdit(core::quantityFormat(), frame);
    m_quantity->setObjectName(QStringLiteral("miktar"));
    m_quantity->setLargest(kLargestQuantity);
    // Each scan posts one unit unless another quantity is typed; setLargest keeps input within
    // what MIKTAR holds.
    m_quantity->setValue(QVariant::fromValue(core::Decimal::fromInteger(1)));
    m_quantityCaption = boldLabel(QStringLiteral("Miktar :"), frame);
    m_quantityCaption->setBuddy(m_quantity);
    m_quantity->setAccessibleName(QStringLiteral("Miktar"));

    m_modeLabel = boldLabel(QString(), frame);
    m_modeLabel->setObjectName(QStringLiteral("modEtiketi"));
    m_modeLabel->setAccessibleDescription(QStringLiteral("mod"));
    switch (m_mode) {
        case BarcodeMode::Entry:
            m_modeLabel->setText(QStringLiteral("BARKODLU GİRİŞ"));
            break;
        case BarcodeMode::Exit:
            m_modeLabel->setText(QStringLiteral("BARKODLU ÇIKIŞ"));
            break;
        case BarcodeMode::Count:
            m_modeLabel->setText(QStringLiteral("SAYIM"));
            break;
        // Locate leaves the label empty; it is hidden together with the quantity just below.
        case BarcodeMode::Locate:
            break;
    }
    m_modeLabel->setAccessibleName(m_modeLabel->text());

    auto* grid = new QGridLayout(frame);
    grid->addWidget(barcodeCaption, 0, 0);
    grid->addWidget(m_barcode, 0, 1);
    grid->addWidget(m_scanButton, 0, 2);
    grid->addWidget(m_quantityCaption, 1, 0);
    grid->addWidget(m_quantity, 1, 1);
    grid->addWidget(m_modeLabel, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    const bool locating = m_mode == BarcodeMode::Locate;
    m_quantityCaption->setVisible(!locating);
    m_quantity->setVisible(!locating);
    m_modeLabel->setVisible(!locating);

    QPushButton* close = ui::commandButton(QStringLiteral("Kapat"), QStringLiteral("kapat"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    setTabOrder(m_barcode, m_quantity);
    setTabOrder(m_quantity, close);
    // Width 380, height as the layout asks.
    resize(380, sizeHint().height());
}

Frm_Barkod_Okut::~Frm_Barkod_Okut() = default;

void Frm_Barkod_Okut::run(data::CompanyData& company, BarcodeMode mode, QWidget* parent) {
    // Lives on the stack: exec blocks until the window closes, and the window is destroyed on
    // return.
    Frm_Barkod_Okut window(company, mode, parent);
    window.exec();
}

void Frm_Barkod_Okut::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A count starts at the quantity because the user types the counted quantity before scanning.
    if (m_mode == BarcodeMode::Count)
        focusQuantity();
    else
        m_barcode->setFocus();
}

void Frm_Barkod_Okut::focusQuantity() {
    m_quantity->setFocus();
    // The next count is typed over the last one.
    m_quantity->selectAll();
}

void Frm_Barkod_Okut::keyPressEvent(QKeyEvent* event) {
    // True when no modifier other than the keypad one is held, so keypad Enter counts as plain
    // while Shift+Enter or Ctrl+Enter go to QDialog.
    const bool plain = (event->modifiers() | Qt::KeypadModifier) == Qt::KeypadModifier;
    if (!isEnter(event) || !plain) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter is consumed here rather than passed on to QDialog, whose default-button handling would
    // otherwise see it.
    event->accept();
    // Taken before processScan, which can move the focus itself (an ambiguous scan). After a
    // refused scan the focus stays where processScan left it.
    QWidget* from = focusWidget();
    if (!processScan()) return;
    // In the count mode Enter alternates between quantity and barcode; in the other modes Enter in
    // the barcode field keeps the focus there.
    if (from == m_quantity)
        m_barcode->setFocus();
    else if (from == m_barcode && m_mode == BarcodeMode::Count)
        focusQuantity();
}

bool Frm_Barkod_Okut::processScan() {
    // A quantity typed and not yet confirmed counts; one out of range stops the scan.
    if (m_mode != BarcodeMode::Locate && !m_quantity->commit()) return false;
    const QString scanned = m_barcode->text().trimmed();
    // Whitespace only is nothing to do: the field is emptied and the scan counts as dealt with.
    if (scanned.isEmpty()) {
        m_barcode->clear();
        return true;
    }
    try {
        const BarcodeScanner::Match match = m_scanner.find(scanned);
        switch (match.kind) {
            case BarcodeScanner::Match::Kind::None:
                // Silent apart from the beep: the reader's user looks at the goods, not here.
                QApplication::beep();
                // Falls through to clearing the field and returning true, so a miss does not block
                // the next scan.
                break;
            case BarcodeScanner::Match::Kind::Ambiguous:
                tellAmbiguous(scanned, match);
                m_barcode->setFocus();
                m_barcode->selectAll();
                return false;
            case BarcodeScanner::Match::Kind::One:
                recordScan(match);
                break;
        }
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
        m_barcode->selectAll();
        return false;
    } catch (const std::overflow_error&) {
        // A count so far from the quantity on hand that the difference has no number.
        ui::showDatabaseError(fb::DbError(
            QStringLiteral("Sayılan miktar ile mevcut miktarın farkı hesaplanamıyor.")));
        m_barcode->selectAll();
        return false;
    }
    // Reached after a miss, a record or a locate; the field starts empty for the next scan.
    m_barcode->clear();
    return true;
}

void Frm_Barkod_Okut::recordScan(const BarcodeScanner::Match& match) {
    switch (m_mode) {
        case BarcodeMode::Locate:
            // Locating writes nothing; the item's group comes along so the page can move its group
            // tree first.
            locateOnCardsPage(m_company, match.id, match.groupId);
            return;
        case BarcodeMode::Entry:
            m_scanner.record(match.id, m_quantity->value(), kIn);
            return;
        case BarcodeMode::Exit:
            m_scanner.record(match.id, m_quantity->value(), kOut);
            return;
        case BarcodeMode::Count: {
            const core::Decimal counted = accounts::decimalOf(m_quantity->value());
            // Example: counted 7 against 10 on hand gives −3, posted as quantity 3 with "C";
            // counted 12 gives +2, posted with "G".
            const core::Decimal adjustment = counted - m_scanner.onHand(match.id);
            // A count that matches still records a movement, without quantity and direction.
            QVariant quantity;
            QVariant direction;
            if (adjustment.sign() > 0) {
                quantity = QVariant::fromValue(adjustment);
                direction = kIn;
            } else if (adjustment.sign() < 0) {
                quantity = QVariant::fromValue(-adjustment);
                direction = kOut;
            }
            m_scanner.record(match.id, quantity, direction);
            return;
        }
    }
}

void Frm_Barkod_Okut::tellAmbiguous(const QString& scanned, const BarcodeScanner::Match& match) {
    // The message names how the scan is ambiguous: several cards with that exact barcode, or
    // several barcodes containing the text with none equal to it.
    QString text =
        match.exact
            ? QStringLiteral("\"%1\" barkodu birden fazla stok kartında kayıtlı:").arg(scanned)
            : QStringLiteral(
                  "\"%1\" birden fazla stok kartının barkodunda geçiyor ve hiçbirinin "
                  "barkodu tam olarak bu değil:")
                  .arg(scanned);
    text += QLatin1Char('\n');
    for (const QString& name : match.names) text += QStringLiteral("\n- ") + name;
    // Set only when a row beyond the ten listed names was read.
    if (match.moreNames) text += QStringLiteral("\n- ... ve diğerleri");
    text += QStringLiteral("\n\nHangi ürünün okutulduğu belli olmadığından işlem yapılmadı. ");
    text += match.exact ? QStringLiteral("Stok kartlarındaki barkodları düzeltiniz.")
                        : QStringLiteral("Barkodun tamamını okutunuz ya da yazınız.");
    core::Dialogs::current().message(QStringLiteral("Uyarı"), text, core::Dialogs::Icon::Warning);
}

void Frm_Barkod_Okut::locateOnCardsPage(data::CompanyData& company, qint64 item,
                                        const QVariant& group) {
    data::RowSet& groups = company.rowSet(QStringLiteral("Tbl_Stok_Grup_Liste"));
    data::RowSet& list = company.rowSet(QStringLiteral("Tbl_Stok_Liste"));
    // The groups are moved only while the list follows them; if the item's group is not found the
    // list is not moved, since it would not hold the item.
    if (list.master() == &groups && groups.isOpen()) {
        // Moving the group re-reads the list with the group's items.
        if (!groups.locate(QStringLiteral("PR_ID"), group)) return;
    }
    if (list.isOpen()) list.locate(QStringLiteral("ID"), item);
}

}  // namespace stock
