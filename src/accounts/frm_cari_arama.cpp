#include "accounts/frm_cari_arama.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/frm_cari_kart.h"
#include "accounts/group_tree.h"
#include "accounts/statement_support.h"
#include "accounts/title_search.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/data_grid.h"
#include "ui/grid_column.h"
#include "ui/grid_view.h"

namespace accounts {

namespace {
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& accessible) {
    QPushButton* button = ui::commandButton(text, name, parent);
    button->setAccessibleName(accessible);
    return button;
}

ui::GridColumns searchColumns() {
    ui::GridColumns columns;
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı"))
            .withFooter(ui::GridSummary::Count, QStringLiteral("Kayıt Sayısı : ,0")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu")));
    columns.push_back(
        ui::GridColumn::forField(QStringLiteral("OZEL_KOD"), QStringLiteral("Özel Kod")));
    return columns;
}

void defaultCardWindow(data::CompanyData& company) {
    Frm_Cari_Kart window(company, false);
    window.exec();
}
}  // namespace

Frm_Cari_Arama::Frm_Cari_Arama(data::CompanyData& company, Purpose purpose, bool pageShowsGroups,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      openCardWindow(defaultCardWindow),
      m_company(company),
      m_rows(company.rowSet(QStringLiteral("Tbl_Cari_Arama"))),
      m_purpose(purpose),
      m_pageShowsGroups(pageShowsGroups) {
    setObjectName(QStringLiteral("Frm_Cari_Arama"));
    setWindowTitle(QStringLiteral("Cari Hesap Arama"));
    setAccessibleName(windowTitle());

    auto* label = new QLabel(QStringLiteral("Aranacak Cari Ünvan :"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("aranacak"));
    m_search->setAccessibleName(QStringLiteral("Aranacak Cari Ünvan"));
    label->setBuddy(m_search);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &Frm_Cari_Arama::search);

    m_list = new ui::DataGrid(this);
    m_list->setObjectName(QStringLiteral("cariListe"));
    m_list->setAccessibleName(QStringLiteral("Cari Hesaplar"));
    m_list->setColumns(searchColumns());
    m_list->setFilterRowVisible(false);
    connect(m_list, &ui::DataGrid::rowActivated, this, [this] { choose(); });

    QPushButton* add = makeButton(this, QStringLiteral("cariEkle"), QStringLiteral("Cari Ekle"),
                                  QStringLiteral("Cari Ekle"));
    m_choose = makeButton(this, QStringLiteral("cariSec"), QStringLiteral("Cari &Seç"),
                          QStringLiteral("Cari Seç"));
    QPushButton* close =
        makeButton(this, QStringLiteral("kapat"), QStringLiteral("Kapat"), QStringLiteral("Kapat"));
    connect(add, &QPushButton::clicked, this, &Frm_Cari_Arama::addCard);
    connect(m_choose, &QPushButton::clicked, this, &Frm_Cari_Arama::choose);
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
    m_choose->setEnabled(m_rows.isOpen() && !m_rows.isEmpty());
    m_search->setFocus();
}

Frm_Cari_Arama::~Frm_Cari_Arama() {
    if (!m_closed) done(QDialog::Rejected);
}

void Frm_Cari_Arama::openSearch() {
    m_movementStarted = false;
    try {
        m_rows.close();
        // Unlike a typed prefix, the opening list also holds cards whose title was never filled.
        m_rows.setSql(QStringLiteral("select * from CARI_KART order by UNVANI"));
        m_rows.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Cari_Arama::search(const QString& text) {
    try {
        m_rows.close();
        m_rows.setSql(titlePrefixSearchSql(QStringLiteral("CARI_KART"), QStringLiteral("UNVANI")));
        m_rows.setParam(QStringLiteral("TEXT"), foldForTitleSearch(text));
        m_rows.open();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    m_choose->setEnabled(m_rows.isOpen() && !m_rows.isEmpty());
}

void Frm_Cari_Arama::choose() {
    if (!m_rows.isOpen() || m_rows.currentRow() < 0) return;
    const QVariant id = m_rows.value(QStringLiteral("ID"));
    if (m_purpose == Purpose::Locate) {
        locateOnPage(id, m_rows.value(QStringLiteral("CARI_GRUP_ID")));
    } else {
        try {
            startMovement(id);
        } catch (const fb::DbError& e) {
            showDbError(e);
            return;
        }
        m_movementStarted = true;
    }
    accept();
}

void Frm_Cari_Arama::locateOnPage(const QVariant& id, const QVariant& group) {
    try {
        if (m_pageShowsGroups) {
            data::RowSet& groups = m_company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste"));
            if (groups.isOpen()) groups.locate(QStringLiteral("PR_ID"), group);
        }
        data::RowSet& accounts = m_company.rowSet(QStringLiteral("Tbl_Cari_Liste"));
        if (accounts.isOpen()) accounts.locate(QStringLiteral("ID"), id);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Cari_Arama::startMovement(const QVariant& id) {
    data::RowSet& movements = m_company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    if (!movements.isOpen()) movements.open();
    startAccountMovement(movements, id);
    data::RowSet& account = m_company.rowSet(QStringLiteral("Tbl_Cari_Hareket_Cari"));
    if (account.isOpen())
        account.refresh();
    else
        account.open();
}

void Frm_Cari_Arama::addCard() {
    try {
        data::RowSet& card = m_company.rowSet(QStringLiteral("Tbl_Cari_Kart"));
        if (!card.isOpen()) card.open();
        data::RowSet& groups = m_company.rowSet(QStringLiteral("Tbl_Cari_Grup_Liste"));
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
    m_choose->setEnabled(m_rows.isOpen() && !m_rows.isEmpty());
}

bool Frm_Cari_Arama::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            m_list->bandView(ui::GridBand::Middle)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Cari_Arama::done(int result) {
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

}  // namespace accounts
