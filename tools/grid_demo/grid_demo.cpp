// The list widget on a sample company: the account movements with a running balance (three
// bands, filter row with drop-downs, footers, grouping, sorting, column chooser, export) and
// the account list with the balance footer. Layouts are kept in a temporary Ayarlar folder
// for as long as the program runs.
//
//     grid_demo [--rows N] [--screenshot FOLDER]
//
// --rows adds N generated movements (try 1000000); --screenshot saves pictures of the window
// into FOLDER and ends, which also works on the offscreen platform.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <random>

#include "core/decimal.h"
#include "core/paths.h"
#include "data/row_set.h"
#include "data/schema.h"
#include "data/demo_data.h"
#include "fb/statement.h"
#include "ui/data_grid.h"
#include "ui/frm_kolon_ayarla.h"
#include "ui/grid_group_box.h"
#include "ui/layout_file.h"
#include "ui/message_dialogs.h"

namespace {

using ui::GridBand;
using ui::GridColumn;
using ui::GridSummary;

// Draws a 16×16 icon on a transparent pixmap: a filled circle inset one pixel on each side (14
// pixels across) in the given colour, with the letter centred over it in bold white 10-pixel type.
QIcon badge(const QColor& colour, const QString& letter) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

// The movement list of the account statement, with the account's title added.
ui::GridColumns movementColumns() {
    // TARIH counts rows in its footer. ID is hidden and notCustomizable, and is sorted ascending
    // at first, so the first order is by ID rather than the query's date order. ISLEM_YERI and
    // BORC_ALACAK show one icon per stored code, and describedAs names their blank captions. The
    // hidden tutar columns still sum in their footers. BAKIYE runs with weight 1 on BORC_TUTAR and
    // -1 on ALACAK_TUTAR, so a borç of 100 then an alacak of 40 read 100 and 60.
    return {
        GridColumn::forField("TARIH", "Tarih")
            .inBand(GridBand::Left)
            .asDate()
            .withFooter(GridSummary::Count, ",0"),
        GridColumn::forField("ID", "")
            .inBand(GridBand::Left)
            .hidden()
            .notCustomizable()
            .sortedAtFirst(ui::GridSort::Ascending),
        GridColumn::forField("ISLEM_YERI", " ")
            .describedAs("İşlem Yeri")
            .inBand(GridBand::Left)
            .showingIconOnly()
            .withValueText("SATIS", "Satış", badge(QColor(0x2e7d32), "S"))
            .withValueText("ALIS", "Alış", badge(QColor(0x1565c0), "A"))
            .withValueText("CH", "Cari Hareket", badge(QColor(0x6a1b9a), "C"))
            .withValueText("SH", "Stok Hareket", badge(QColor(0xef6c00), "H"))
            .withValueListFilter(),
        GridColumn::forField("UNVANI", "Cari Ünvanı").withValueListFilter().withWidth(200),
        GridColumn::forField("ACIKLAMA", "Açıklama").withWidth(160),
        GridColumn::forField("EVRAK_TIPI", "İşlem Şekli").emptyAs("...").withValueListFilter(),
        GridColumn::forField("EVRAK_NO", "Evrak No").notFilterable(),
        GridColumn::forField("VADE_TARIHI", "Vade Tarihi").asDate(),
        GridColumn::forField("VADE", "Vade"),
        GridColumn::forField("VADE_GECEN", "Geçen Vade"),
        GridColumn::forField("OZEL_KOD_1", "Özel Kod 1"),
        GridColumn::forField("OZEL_KOD_2", "Özel Kod 2"),
        GridColumn::forField("OZEL_KOD_3", "Özel Kod 3"),
        GridColumn::forField("KENDI_CIRO", "Kendi / Ciro"),
        GridColumn::forField("CIRO_EDEN", "Ciro Eden"),
        GridColumn::forField("BANKA", "Banka Adı"),
        GridColumn::forField("SUBE", "Banka Şubesi"),
        GridColumn::forField("HESAP_NO", "Hesap No"),
        GridColumn::forField("HESAP_SAHIBI", "Hesap Sahibi"),
        GridColumn::forField("MIKTAR", "Miktar").asQuantity(),
        GridColumn::forField("BIRIM", "Birim"),
        GridColumn::forField("BIRIM_FIYAT", "Birim Fiyat").asMoney(),
        GridColumn::forField("ALACAK_TUTAR", "Alacak Tutar")
            .asMoney()
            .emptyAs("0")
            .hidden()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("BORC_TUTAR", "Borç Tutar")
            .asMoney()
            .emptyAs("0")
            .hidden()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("TUTAR", "İşlem Tutarı")
            .inBand(GridBand::Right)
            .asMoney()
            .notFilterable(),
        GridColumn::forField("BORC_ALACAK", " ")
            .describedAs("Borç / Alacak")
            .inBand(GridBand::Right)
            .showingIconOnly()
            .withValueText("B", "B", badge(QColor(0xc62828), "B"))
            .withValueText("A", "A", badge(QColor(0x1565c0), "A"))
            .withValueText("-", "-", badge(QColor(0x757575), "-")),
        GridColumn::running("BAKIYE", "Bakiye", {{"BORC_TUTAR", 1}, {"ALACAK_TUTAR", -1}})
            .inBand(GridBand::Right),
    };
}

// The account list of the accounts page.
ui::GridColumns accountColumns() {
    // NOT_GOSTER shows a badge with a note text for "1" and nothing for "0", and counts rows in
    // its footer. The phone columns sit hidden in the right band between the totals. TOPLAM_BAKIYE
    // and BAKIYE_DURUM have Custom footers, which the balanceFooter hook set in DemoWindow fills.
    return {
        GridColumn::forField("NOT_GOSTER", "Notlar")
            .inBand(GridBand::Left)
            .withValueText("1", "Notu Var !", badge(QColor(0xf9a825), "!"))
            .withValueText("0", "")
            .notFilterable()
            .withFooter(GridSummary::Count, " ,0"),
        GridColumn::forField("UNVANI", "Cari Ünvanı").withWidth(220),
        GridColumn::forField("CARI_KODU", "Cari Kodu"),
        GridColumn::forField("OZEL_KOD", "Özel Kod"),
        GridColumn::forField("YETKILI", "Yetkili"),
        GridColumn::forField("ILCE", "İlçe").withValueListFilter(),
        GridColumn::forField("IL", "İl").withValueListFilter(),
        GridColumn::forField("EMAIL", "E-Posta"),
        GridColumn::forField("WEB", "Web Adresi"),
        GridColumn::forField("OZEL_ALAN_1", "Özel Alan 1"),
        GridColumn::forField("OZEL_ALAN_2", "Özel Alan 2"),
        GridColumn::forField("OZEL_ALAN_3", "Özel Alan 3"),
        GridColumn::forField("TEL_NO_1", "Telefon 1").inBand(GridBand::Right).hidden(),
        GridColumn::forField("TEL_NO_2", "Telefon 2").inBand(GridBand::Right).hidden(),
        GridColumn::forField("TOPLAM_BORC", "Borç")
            .inBand(GridBand::Right)
            .asMoney()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("FAKS_NO", "Faks No").inBand(GridBand::Right).hidden(),
        GridColumn::forField("TOPLAM_ALACAK", "Alacak")
            .inBand(GridBand::Right)
            .asMoney()
            .withFooter(GridSummary::Sum, ",0.00"),
        GridColumn::forField("GSM_NO", "Cep Telefonu").inBand(GridBand::Right).hidden(),
        GridColumn::forField("TOPLAM_BAKIYE", "Bakiye")
            .inBand(GridBand::Right)
            .asMoney()
            .withFooter(GridSummary::Custom),
        GridColumn::forField("BAKIYE_DURUM", " ")
            .describedAs("Bakiye Durumu")
            .inBand(GridBand::Right)
            .withValueText("K", "K", badge(QColor(0x757575), "K"))
            .withValueText("A", "A", badge(QColor(0x1565c0), "A"))
            .withValueText("B", "B", badge(QColor(0xc62828), "B"))
            .notFilterable()
            .withFooter(GridSummary::Custom),
    };
}

// Creates a named button owned by parent and appends it to the button row. It returns the button
// so the caller can connect its clicked signal in the same expression.
QPushButton* button(QWidget* parent, QHBoxLayout* row, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

// One page: a button row above a grid.
QWidget* page(ui::DataGrid* grid, QHBoxLayout** buttons) {
    // The page widget has no parent until addTab in DemoWindow takes it. The button row layout is
    // handed back through buttons, and the grid is reparented into the page below that row,
    // getting all the extra height.
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    *buttons = new QHBoxLayout;
    layout->addLayout(*buttons);
    grid->setParent(w);
    layout->addWidget(grid, 1);
    return w;
}

class DemoWindow : public QMainWindow {
  public:
    // Both row sets are held by reference, in the rowActivated lambda too, so they must outlive
    // the window; main declares them before it.
    DemoWindow(data::RowSet& movements, data::RowSet& accounts) {
        setWindowTitle(QStringLiteral("Liste Örneği"));
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("sayfalar"));
        setCentralWidget(tabs);

        m_movements = new ui::DataGrid;
        m_movements->setObjectName(QStringLiteral("hareketler"));
        m_movements->setAccessibleName(QStringLiteral("Cari hareketler"));
        m_movements->setColumns(movementColumns());
        m_movements->setFilterRowPrompt(
            QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
        m_movements->setGroupBoxVisible(true);
        m_movements->setRowSet(&movements);
        // The context menu is a child of the window, so it lives as long as the grid that uses it.
        m_movementMenu = new QMenu(this);
        m_movementMenu->addAction(QStringLiteral("İşlem Güncelle"));
        m_movements->setContextMenu(m_movementMenu);
        // page fills row for each tab in turn, and row is reused. Each group of button calls must
        // therefore follow its own addTab, or buttons land on the wrong page.
        QHBoxLayout* row = nullptr;
        tabs->addTab(page(m_movements, &row), QStringLiteral("Cari Hareketler"));
        connect(button(this, row, "Sıralama İptal", "btnSiralamaIptal"), &QPushButton::clicked,
                m_movements, &ui::DataGrid::clearSorting);
        connect(button(this, row, "Filtreleme İptal", "btnFiltrelemeIptal"), &QPushButton::clicked,
                m_movements, &ui::DataGrid::clearFilter);
        connect(button(this, row, "Kolon Gizle/Göster", "btnKolonGizleGoster"),
                &QPushButton::clicked, this, [this] { ui::Frm_Kolon_Ayarla::open(*m_movements); });
        connect(button(this, row, "Sütun Göster/Gizle", "btnSutunGosterGizle"),
                &QPushButton::clicked, m_movements, &ui::DataGrid::showCustomizationBox);
        // With no grouping, a click groups the movements by UNVANI; with any grouping, it clears
        // it.
        connect(button(this, row, "Cariye Göre Grupla", "btnGrupla"), &QPushButton::clicked, this,
                [this] {
                    m_movements->setGrouping(
                        m_movements->grouping().isEmpty() ? QStringList{"UNVANI"} : QStringList{});
                });
        connect(button(this, row, "Excel'e Aktar", "btnExcel"), &QPushButton::clicked, m_movements,
                &ui::DataGrid::exportWithDialog);
        row->addStretch(1);
        // r is used as a row number of the movements row set, to read that row's ID for the status
        // bar.
        connect(m_movements, &ui::DataGrid::rowActivated, this, [this, &movements](int r) {
            statusBar()->showMessage(
                QStringLiteral("Satır açılır: %1 numaralı hareket")
                    .arg(movements.value(r, QStringLiteral("ID")).toLongLong()));
        });

        m_accounts = new ui::DataGrid;
        m_accounts->setObjectName(QStringLiteral("cariler"));
        m_accounts->setAccessibleName(QStringLiteral("Cari kartlar"));
        m_accounts->setColumns(accountColumns());
        m_accounts->setIncrementalSearchColumn(QStringLiteral("UNVANI"));
        // The hook gets the two total fields, the balance field and the status field with three
        // codes, to fill the Custom footers declared in accountColumns.
        m_accounts->setFooterHook(
            ui::balanceFooter(QStringLiteral("TOPLAM_BORC"), QStringLiteral("TOPLAM_ALACAK"),
                              QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("BAKIYE_DURUM"),
                              {QStringLiteral("K"), QStringLiteral("B"), QStringLiteral("A")}));
        m_accounts->setRowSet(&accounts);
        tabs->addTab(page(m_accounts, &row), QStringLiteral("Cari Kartlar"));
        connect(button(this, row, "Telefonlar", "btnTelefonlar"), &QPushButton::clicked, this,
                [this] {
                    // The state is read from TEL_NO_1 alone. Each click shows or hides all four
                    // phone columns together and hides the three totals every time. BAKIYE_DURUM
                    // is shown only when the phones go hidden, so after two clicks the totals stay
                    // hidden and only the status column is back.
                    const bool phones = !m_accounts->isColumnVisible(QStringLiteral("TEL_NO_1"));
                    for (const char* c : {"TEL_NO_1", "TEL_NO_2", "FAKS_NO", "GSM_NO"})
                        m_accounts->setColumnVisible(QString::fromLatin1(c), phones);
                    for (const char* c : {"TOPLAM_BORC", "TOPLAM_ALACAK", "TOPLAM_BAKIYE"})
                        m_accounts->setColumnVisible(QString::fromLatin1(c), false);
                    m_accounts->setColumnVisible(QStringLiteral("BAKIYE_DURUM"), !phones);
                });
        connect(button(this, row, "Sütun Göster/Gizle", "btnSutunlar"), &QPushButton::clicked,
                m_accounts, &ui::DataGrid::showCustomizationBox);
        connect(button(this, row, "Excel'e Aktar", "btnExcelCari"), &QPushButton::clicked,
                m_accounts, &ui::DataGrid::exportWithDialog);
        row->addStretch(1);
        statusBar()->showMessage(
            QStringLiteral("Shift basılıyken açıp kapatmak, kayıtlı düzeni atlar."));
    }

    // Each grid restores its saved layout under its own key. closeEvent stores under the same
    // keys, so the two must change together. main calls this after show.
    void restore() {
        ui::restoreLayout({m_movements}, u"CariHareket");
        ui::restoreLayout({m_accounts}, u"CariTanimlar");
    }

    ui::DataGrid* movements() const { return m_movements; }
    ui::DataGrid* accounts() const { return m_accounts; }

  protected:
    // Filters are cleared before each store, so whatever storeLayout writes is taken from an
    // unfiltered grid. Screenshot runs return from main without closing the window, so nothing is
    // stored then.
    void closeEvent(QCloseEvent* event) override {
        m_movements->clearFilter();
        ui::storeLayout({m_movements}, u"CariHareket");
        m_accounts->clearFilter();
        ui::storeLayout({m_accounts}, u"CariTanimlar");
        QMainWindow::closeEvent(event);
    }

  private:
    ui::DataGrid* m_movements = nullptr;
    ui::DataGrid* m_accounts = nullptr;
    QMenu* m_movementMenu = nullptr;
};

// Inserts count generated movements in one transaction. The INSERT takes its account from the
// first CARI_KART row whose ID is at or above the random :CARI value (1 to 50). When no account
// has such an ID, no row is inserted for that step.
void addMovements(fb::Database& db, int count) {
    fb::Transaction tr(db);
    fb::Statement movement(
        tr, QStringLiteral(
                "INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, ACIKLAMA, EVRAK_TIPI, "
                "EVRAK_NO, BORC_ALACAK, "
                "TUTAR, ISLEM_YERI) SELECT FIRST 1 NEXT VALUE FOR GEN_CARI_HAREKET_ID, ID, :TARIH, "
                ":ACIKLAMA, "
                "'FATURA', :NO, :BA, :TUTAR, 'CH' FROM CARI_KART WHERE ID >= :CARI ORDER BY ID"));
    // The fixed seed 7 repeats the same random draws on every run; the dates still shift with the
    // current day.
    std::mt19937 rng(7);
    // Each call draws an integer from lo to hi, both included, from the shared generator.
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const QStringList words = {"Satış faturası", "Tahsilat", "Çek ödemesi",
                               "İade",           "Ödeme",    "Mahsup"};
    for (int i = 1; i <= count; ++i) {
        movement.set(QStringLiteral("TARIH"), QDate::currentDate().addDays(-between(0, 1000)));
        movement.set(QStringLiteral("ACIKLAMA"), words[between(0, int(words.size()) - 1)]);
        // Document numbers run D-1, D-2 and so on up to D-count.
        movement.set(QStringLiteral("NO"), QStringLiteral("D-%1").arg(i));
        movement.set(QStringLiteral("BA"),
                     between(0, 1) ? QStringLiteral("B") : QStringLiteral("A"));
        movement.set(QStringLiteral("TUTAR"),
                     QVariant::fromValue(core::Decimal(between(100, 5000000), 2)));
        movement.set(QStringLiteral("CARI"), between(1, 50));
        movement.execute();
        // commitRetaining after every 20000 inserts commits but keeps the transaction open.
        // 1000000 rows give 50 such commits, and the final commit covers the rest.
        if (i % 20000 == 0) tr.commitRetaining();
    }
    tr.commit();
}

// Only the name and SQL are set; every other field of the definition keeps its default.
data::RowSetDef readOnly(const QString& name, const QString& sql) {
    data::RowSetDef def;
    def.name = name;
    def.sql = sql;
    return def;
}

// Saves six pictures into folder in a fixed order, and each step changes the window state that the
// later pictures see.
void screenshots(DemoWindow& w, const QString& folder) {
    QDir().mkpath(folder);
    auto save = [&](const QString& name) {
        // Pending events are processed before each grab, so the changes made just before are laid
        // out and painted.
        QApplication::processEvents();
        w.grab().save(folder + u'/' + name);
    };
    save(QStringLiteral("1-hareketler.png"));
    // Filters ACIKLAMA by "işlem" and sorts by UNVANI ascending, then TARIH descending within
    // equal titles.
    w.movements()->setFilterText(QStringLiteral("ACIKLAMA"), QStringLiteral("işlem"));
    w.movements()->setSorting({{QStringLiteral("UNVANI"), ui::GridSort::Ascending},
                               {QStringLiteral("TARIH"), ui::GridSort::Descending}});
    save(QStringLiteral("2-filtre-siralama.png"));
    // The filter is cleared before grouping, but the sorting set above stays in force for the
    // grouped picture.
    w.movements()->clearFilter();
    w.movements()->setGrouping({QStringLiteral("UNVANI")});
    // All groups are collapsed and then one model entry is expanded again, so the picture shows an
    // open group among closed ones.
    w.movements()->collapseAllGroups();
    w.movements()->model()->setExpanded(1, true);
    save(QStringLiteral("3-gruplar.png"));
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("sayfalar"));
    tabs->setCurrentIndex(1);
    save(QStringLiteral("4-cariler.png"));
    // The chooser is a local dialog shown without exec, so the function can grab it and go on. It
    // is destroyed when the function returns.
    ui::Frm_Kolon_Ayarla chooser(*w.movements(), &w);
    chooser.show();
    QApplication::processEvents();
    chooser.grab().save(folder + QStringLiteral("/5-kolon-ayarla.png"));
    w.movements()->showCustomizationBox();
    QApplication::processEvents();
    w.movements()->customizationBox()->grab().save(folder +
                                                   QStringLiteral("/6-sutun-goster-gizle.png"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption(
        {QStringLiteral("rows"), QStringLiteral("Eklenecek hareket sayısı."), QStringLiteral("N")});
    args.addOption({QStringLiteral("screenshot"),
                    QStringLiteral("Resimlerin kaydedileceği klasör."), QStringLiteral("FOLDER")});
    args.process(app);

    QTemporaryDir folder;
    // The temporary folder becomes the program folder and also holds the new database file, so
    // everything the run writes is removed with it.
    QDir(folder.path()).mkpath(QStringLiteral("Ayarlar"));
    core::ProgramFolder::setOverride(folder.path());
    const fb::ConnectParams params{
        folder.filePath(QStringLiteral("ornek.fdb")), QStringLiteral("SYSDBA"), {}};
    // The database is created with the company schema, attached, filled with demo data based on
    // today, and only then given the extra movements.
    data::createDatabase(params, data::Schema::Company);
    fb::Database db = fb::Database::attach(params);
    data::fillDemoCompany(db, QDate::currentDate());
    // A missing or non-numeric --rows reads as 0 through toInt, and 0 or a negative count adds
    // nothing.
    if (const int rows = args.value(QStringLiteral("rows")).toInt(); rows > 0)
        addMovements(db, rows);

    ui::MessageDialogs dialogs;
    core::Dialogs::install(&dialogs);
    // Both row sets share this one transaction. The window is declared after them, so it is
    // destroyed first, before the data its grids show.
    fb::Transaction tr(db);
    data::RowSet movements(
        tr, readOnly(QStringLiteral("Tbl_Cari_Hareket"),
                     QStringLiteral("select cari_hareket.*, cari_kart.unvani from cari_hareket "
                                    "left outer join cari_kart on cari_hareket.cari_kart_id = "
                                    "cari_kart.id order by cari_hareket.tarih")));
    data::RowSet accounts(tr, readOnly(QStringLiteral("Tbl_Cari_Liste"),
                                       QStringLiteral("select * from cari_kart order by id")));
    // Both row sets are opened before the window attaches them to its grids.
    movements.open();
    accounts.open();

    DemoWindow window(movements, accounts);
    window.resize(1280, 720);
    window.show();
    window.restore();
    if (args.isSet(QStringLiteral("screenshot"))) {
        // The screenshot path returns without entering the event loop.
        screenshots(window, args.value(QStringLiteral("screenshot")));
        return 0;
    }
    const int result = app.exec();
    core::Dialogs::install(nullptr);
    return result;
}
