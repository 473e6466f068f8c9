#include "stock/frm_stok_arama.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "accounts/title_search.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "stock/frm_stok_karti.h"
#include "ui/command_bar.h"
#include "ui/data_grid.h"
#include "ui/grid_column.h"
#include "ui/grid_view.h"

namespace stock {

namespace {
const QString kId = QStringLiteral("ID");

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& accessible) {
    QPushButton* button = ui::commandButton(text, name, parent);
    button->setAccessibleName(accessible);
    return button;
}

ui::GridColumns searchColumns() {
    ui::GridColumns columns;
    columns.push_back(ui::GridColumn::forField(QStringLiteral("ADI"), QStringLiteral("Stok Adı"))
                          .withFooter(ui::GridSummary::Count, QStringLiteral("Kayıt Sayısı : ,0")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("KODU"), QStringLiteral("Stok Kodu")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1")));
    return columns;
}

void defaultCardWindow(data::CompanyData& company) {
    Frm_Stok_Karti window(company, false);
    window.exec();
}

void showDbError(const fb::DbError& e) {
    accounts::showDbError(e);
}
}  // namespace

Frm_Stok_Arama::Frm_Stok_Arama(data::CompanyData& company, SearchPurpose purpose,
                               bool pageShowsGroups, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      openCardWindow(defaultCardWindow),
      m_company(company),
      m_rows(company.rowSet(QStringLiteral("Tbl_Stok_Arama"))),
      m_purpose(purpose),
      m_pageShowsGroups(pageShowsGroups) {
    setObjectName(QStringLiteral("Frm_Stok_Arama"));
    setWindowTitle(QStringLiteral("Stok Arama"));
    setAccessibleName(windowTitle());

    auto* label = new QLabel(QStringLiteral("Aranacak Stok Adı :"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("aranacak"));
    m_search->setAccessibleName(QStringLiteral("Aranacak Stok Adı"));
    label->setBuddy(m_search);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &Frm_Stok_Arama::search);

    m_list = new ui::DataGrid(this);
    m_list->setObjectName(QStringLiteral("stokListe"));
    m_list->setAccessibleName(QStringLiteral("Stoklar"));
    m_list->setColumns(searchColumns());
    m_list->setFilterRowVisible(false);
    connect(m_list, &ui::DataGrid::rowActivated, this, [this] { choose(); });

    QPushButton* add = makeButton(this, QStringLiteral("stokEkle"), QStringLiteral("Stok Ekle"),
                                  QStringLiteral("Stok Ekle"));
    m_choose = makeButton(this, QStringLiteral("stokSec"), QStringLiteral("Stok &Seç"),
                          QStringLiteral("Stok Seç"));
    QFont bold = m_choose->font();
    bold.setBold(true);
    m_choose->setFont(bold);
    QPushButton* close =
        makeButton(this, QStringLiteral("kapat"), QStringLiteral("Kapat"), QStringLiteral("Kapat"));
    connect(add, &QPushButton::clicked, this, &Frm_Stok_Arama::addCard);
    connect(m_choose, &QPushButton::clicked, this, &Frm_Stok_Arama::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(m_choose);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(620, 480);

    openSearch();
    m_list->setRowSet(&m_rows);
    enableChoice();
    m_search->setFocus();
}

Frm_Stok_Arama::~Frm_Stok_Arama() {
    if (!m_closed) done(QDialog::Rejected);
}

void Frm_Stok_Arama::enableChoice() {
    m_choose->setEnabled(m_rows.isOpen() && !m_rows.isEmpty());
}

void Frm_Stok_Arama::openSearch() {
    m_movementStarted = false;
    try {
        m_rows.close();
        // Unlike a typed prefix, the opening list also holds items whose name was never filled.
        m_rows.setSql(QStringLiteral("select * from STOK_KART ORDER BY ADI"));
        m_rows.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Stok_Arama::search(const QString& text) {
    try {
        m_rows.close();
        m_rows.setSql(
            accounts::titlePrefixSearchSql(QStringLiteral("STOK_KART"), QStringLiteral("ADI")));
        m_rows.setParam(QStringLiteral("TEXT"), accounts::foldForTitleSearch(text));
        m_rows.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    enableChoice();
}

void Frm_Stok_Arama::choose() {
    if (!m_rows.isOpen() || m_rows.currentRow() < 0) return;
    const QVariant id = m_rows.value(kId);
    switch (m_purpose) {
        case SearchPurpose::Locate:
            locateOnPage(id, m_rows.value(QStringLiteral("STOK_GRUP_ID")));
            break;
        case SearchPurpose::NewMovement:
            try {
                startMovement(id);
            } catch (const fb::DbError& e) {
                showDbError(e);
                return;
            }
            m_movementStarted = true;
            break;
        case SearchPurpose::PurchaseItem:
        case SearchPurpose::SaleItem:
            try {
                setTradeItem(m_purpose == SearchPurpose::PurchaseItem ? QStringLiteral("Tbl_Alis")
                                                                      : QStringLiteral("Tbl_Satis"),
                             id);
            } catch (const fb::DbError& e) {
                showDbError(e);
                return;
            }
            break;
        default:
            return;
    }
    accept();
}

void Frm_Stok_Arama::locateOnPage(const QVariant& id, const QVariant& group) {
    try {
        if (m_pageShowsGroups) {
            data::RowSet& groups = m_company.rowSet(QStringLiteral("Tbl_Stok_Grup_Liste"));
            if (groups.isOpen()) groups.locate(QStringLiteral("PR_ID"), group);
        }
        data::RowSet& items = m_company.rowSet(QStringLiteral("Tbl_Stok_Liste"));
        if (items.isOpen()) items.locate(kId, id);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Stok_Arama::startMovement(const QVariant& id) {
    data::RowSet& movements = m_company.rowSet(QStringLiteral("Tbl_Stok_Hareket"));
    if (!movements.isOpen()) movements.open();
    movements.append();
    movements.setValue(QStringLiteral("STOK_KART_ID"), id);
    movements.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    movements.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("SH"));
    movements.post();
    // Read back by its key: the item's name and code come with it, whichever arrangement of
    // the movements is open, and the movement stays the current row.
    movements.refreshCurrent();
    if (!movements.isEditing()) movements.edit();
    data::RowSet& item = m_company.rowSet(QStringLiteral("Tbl_Stok_Hareket_Stok"));
    if (!item.isOpen()) return;
    if (item.master() == &movements) {
        // Reopening takes the item from the new movement.
        item.close();
        item.open();
    } else if (movements.master() != &item) {
        item.refresh();
    }
}

void Frm_Stok_Arama::setTradeItem(const QString& rowSet, const QVariant& id) {
    data::RowSet& trade = m_company.rowSet(rowSet);
    if (!trade.isOpen() || trade.currentRow() < 0) return;
    const bool wasEditing = trade.isEditing();
    trade.setValue(QStringLiteral("STOK_KART_ID"), id);
    trade.post();
    trade.refreshCurrent();
    // The purchase and sale windows keep their row in editing.
    if (wasEditing && !trade.isEditing()) trade.edit();
}

void Frm_Stok_Arama::addCard() {
    try {
        data::RowSet& card = m_company.rowSet(QStringLiteral("Tbl_Stok_Kart"));
        if (!card.isOpen()) card.open();
        data::RowSet& groups = m_company.rowSet(QStringLiteral("Tbl_Stok_Grup_Liste"));
        if (!groups.isOpen()) groups.open();
        card.append();
        card.post();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    if (openCardWindow) openCardWindow(m_company);
    try {
        m_rows.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    enableChoice();
}

bool Frm_Stok_Arama::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            m_list->bandView(ui::GridBand::Middle)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Stok_Arama::done(int result) {
    if (!m_closed) {
        m_closed = true;
        m_list->setRowSet(nullptr);
        try {
            m_rows.close();
        } catch (const fb::DbError& e) {
            showDbError(e);
        }
    }
    QDialog::done(result);
}

}  // namespace stock
