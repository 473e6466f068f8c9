/*
 * Edits a report template: a tree of draggable data fields, a canvas over a shared
 * ReportDesignDocument, and a property panel for the selected object or band. Palette leaves carry
 * a field expression that is either dragged onto the canvas as MIME data or, on activation,
 * inserted into the selected band through the document. Whenever the document's selection or
 * content changes, refreshProperties copies the selection into the panel. A confirmed edit in the
 * panel calls commitObject or commitBand, which copy the selected item, lay the panel's values
 * over it and hand it back to the document. Saving goes through writeTo, which marks the document
 * saved. Closing asks whether to save while the document is modified.
 */
#include "reports/frm_rapor_tasarim.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/dialogs.h"
#include "report/barcode.h"
#include "report/report_error.h"
#include "reports/design_canvas.h"

namespace reports {

using report::Band;
using report::BandKind;
using report::ObjectKind;
using report::ReportObject;

namespace {

// Role under which palette leaves keep their expression. Headings store nothing under it, so
// expression() gives an empty string for them, and mimeData and insertFromPalette take that to
// mean there is nothing to insert.
constexpr int kExpressionRole = Qt::UserRole + 1;

// The order of the "Bant Ekle" menu; each entry adds a band of its kind.
const QList<BandKind> kBandKinds = {
    BandKind::ReportTitle,  BandKind::PageHeader,    BandKind::ColumnHeader, BandKind::GroupHeader,
    BandKind::MasterData,   BandKind::DetailData,    BandKind::DetailFooter, BandKind::GroupFooter,
    BandKind::MasterFooter, BandKind::ReportSummary, BandKind::PageFooter};
// The order of the "Nesne Ekle" menu; each entry adds an object of its kind.
const QList<ObjectKind> kObjectKinds = {ObjectKind::Text,      ObjectKind::Line,
                                        ObjectKind::Rectangle, ObjectKind::Image,
                                        ObjectKind::CheckBox,  ObjectKind::Barcode};
// Zoom box index i stands for kZoomPercents[i], so zooming in and out just moves the index,
// clamped to 0 and size-1. The constructor selects indexOf(100), so 100 has to stay in the list.
const QList<int> kZoomPercents = {50, 75, 100, 150, 200};

// A millimetre box with two decimals that steps by the design grid. Keyboard tracking is off, so
// valueChanged, which commits an edit, fires once the typing is confirmed and not on every
// keystroke.
QDoubleSpinBox* lengthBox(double min, double max, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(min, max);
    box->setDecimals(2);
    box->setSingleStep(ReportDesignDocument::kGridMm);
    box->setKeyboardTracking(false);
    return box;
}

// The box's value, or `old` when the box still shows `old` as it rounds it: a length read from
// a file with more digits than the box keeps is not rounded by editing another property.
double edited(const QDoubleSpinBox* box, double old) {
    // Example: old = 12.3456 and two decimals give "12.35", so 12.35. If the box still shows
    // 12.35, the unrounded 12.3456 is returned; if the user typed 12.40, that value is returned.
    return box->value() == QString::number(old, 'f', box->decimals()).toDouble() ? old
                                                                                 : box->value();
}

// Dataset A and field B give [A."B"]; the field name goes between double quotes inside the
// brackets.
QString fieldExpression(const QString& dataset, const QString& field) {
    return QStringLiteral("[%1.\"%2\"]").arg(dataset, field);
}

}  // namespace

// --- palette ---

DesignPalette::DesignPalette(QWidget* parent) : QTreeWidget(parent) {
    // Drag only: items can be dragged out, but nothing is dropped onto the palette.
    setHeaderLabel(tr("Veri"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Rebuilds the whole tree on each call. There is one heading per dataset with a leaf per field,
// then fixed groups for the variables and the system values. Headings lack ItemIsDragEnabled and
// carry no expression, so they can be neither dragged nor inserted.
void DesignPalette::setDatasets(const QList<PaletteDataset>& datasets) {
    clear();
    auto leaf = [](QTreeWidgetItem* parent, const QString& caption, const QString& expression) {
        auto* item = new QTreeWidgetItem(parent, {caption});
        item->setData(0, kExpressionRole, expression);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    };
    auto heading = [this](const QString& caption) {
        auto* item = new QTreeWidgetItem(this, {caption});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    for (const PaletteDataset& d : datasets) {
        QTreeWidgetItem* node = heading(d.name);
        for (const QString& f : d.fields) leaf(node, f, fieldExpression(d.name, f));
    }
    QTreeWidgetItem* variables = heading(tr("Değişkenler"));
    // A variable's expression is just its name in brackets, e.g. [Tutar_Yazi].
    for (const char* v : {"Tutar_Yazi", "Baslangic_Tarihi", "Bitis_Tarihi"})
        leaf(variables, QLatin1String(v), QStringLiteral("[%1]").arg(QLatin1String(v)));
    QTreeWidgetItem* system = heading(tr("Sistem"));
    // System values use the engine's own bracketed names, as written, with no dataset part.
    leaf(system, tr("Sayfa No"), QStringLiteral("[Page#]"));
    leaf(system, tr("Toplam Sayfa"), QStringLiteral("[TotalPages#]"));
    leaf(system, tr("Tarih"), QStringLiteral("[Date]"));
    leaf(system, tr("Saat"), QStringLiteral("[Time]"));
    expandAll();
}

// Static so other code can read an item's expression; a null item gives an empty string.
QString DesignPalette::expression(const QTreeWidgetItem* item) {
    return item ? item->data(0, kExpressionRole).toString() : QString();
}

// Walks every item depth-first in tree order and returns the first whose expression matches.
// Headings have an empty expression, so searching for an empty string finds the first heading. The
// const_cast is there because the iterator takes a non-const tree.
QTreeWidgetItem* DesignPalette::find(const QString& expression) const {
    for (QTreeWidgetItemIterator it(const_cast<DesignPalette*>(this)); *it; ++it)
        if (DesignPalette::expression(*it) == expression) return *it;
    return nullptr;
}

// The drag advertises only the designer's field format here; mimeData adds the same expression as
// plain text.
QStringList DesignPalette::mimeTypes() const {
    return {kDesignFieldMime};
}

// Only the first item is used, since the tree allows a single selection. A null result for a
// heading means no drag starts. The plain text copy lets the field also be dropped into any widget
// that accepts text.
QMimeData* DesignPalette::mimeData(const QList<QTreeWidgetItem*>& items) const {
    if (items.isEmpty() || expression(items.front()).isEmpty()) return nullptr;
    auto* data = new QMimeData;
    const QString e = expression(items.front());
    data->setData(kDesignFieldMime, e.toUtf8());
    data->setText(e);
    return data;
}

// --- designer ---

Frm_Rapor_Tasarim::Frm_Rapor_Tasarim(report::ReportTemplate reportTemplate, const QString& path,
                                     const QList<PaletteDataset>& datasets, QWidget* parent)
    : QDialog(parent), m_path(path) {
    setObjectName(QStringLiteral("Frm_Rapor_Tasarim"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // An unnamed template takes its file's name without the last suffix: "rapor.fr3" gives
    // "rapor", and "a.b.fr3" gives "a.b".
    if (reportTemplate.name.isEmpty() && !path.isEmpty())
        reportTemplate.name = QFileInfo(path).completeBaseName();
    // The dialog is the document's QObject parent, and the template is moved in. The canvas, the
    // undo actions and the property panel all work on this one document.
    m_doc = new ReportDesignDocument(std::move(reportTemplate), this);
    // These names fill the band's dataset combo in buildProperties, so they must be gathered
    // before that call.
    for (const PaletteDataset& d : datasets) m_datasetNames << d.name;
    // The default save-as prompt; setSaveAsPrompt can replace it, and saveAs returns false when
    // the prompt yields an empty path.
    m_askPath = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getSaveFileName(parent, tr("Farklı Kaydet"), folder,
                                            tr("Rapor şablonları (*.fr3)"));
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(toolbar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_palette = new DesignPalette(splitter);
    m_palette->setObjectName(QStringLiteral("palette"));
    m_palette->setDatasets(datasets);
    m_scroll = new QScrollArea(splitter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget makes the scroll area its owner.
    m_canvas = new DesignCanvas(*m_doc);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_scroll->setWidget(m_canvas);
    auto* propertyScroll = new QScrollArea(splitter);
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setMinimumWidth(360);
    auto* propertyHost = new QWidget;
    buildProperties(propertyHost);
    propertyScroll->setWidget(propertyHost);
    // Only the canvas, in the middle, takes extra width when the window grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    splitter->setSizes({200, 620, 380});
    layout->addWidget(splitter, 1);

    // Must come after the canvas exists, because it connects the canvas's context menu, and before
    // the loop below, which puts the actions it adds onto the toolbar.
    buildActions();
    // An action with a menu becomes an instant-popup button. An action marked "hidden" stays off
    // the toolbar but, being added to the dialog, still answers its shortcut.
    for (QAction* a : actions()) {
        if (a->menu()) {
            auto* button = new QToolButton(toolbar);
            button->setDefaultAction(a);
            button->setPopupMode(QToolButton::InstantPopup);
            toolbar->addWidget(button);
        } else if (!a->property("hidden").toBool()) {
            toolbar->addAction(a);
        }
        // A separator follows any action marked "separatorAfter", whether or not the action itself
        // is on the toolbar.
        if (a->property("separatorAfter").toBool()) toolbar->addSeparator();
    }
    toolbar->addWidget(new QLabel(tr(" Yakınlık: "), toolbar));
    m_zoomBox = new QComboBox(toolbar);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    // Each item's data holds the percentage; the lambda below looks the value up by index instead.
    for (int z : kZoomPercents) m_zoomBox->addItem(QStringLiteral("%%1").arg(z), z);
    // Selected before the connection is made, so this first selection does not reach the canvas.
    // value(i, 100) below covers index -1, when the box has no selection.
    m_zoomBox->setCurrentIndex(kZoomPercents.indexOf(100));
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_canvas->setZoom(kZoomPercents.value(i, 100) / 100.0); });
    toolbar->addWidget(m_zoomBox);

    // itemActivated (double-click or Enter) inserts the field just as a drop would, but at the
    // band's top left corner.
    connect(m_palette, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { insertFromPalette(item); });
    // Both a new selection and any document change refresh the panel, so it never shows values
    // that are out of date.
    connect(m_doc, &ReportDesignDocument::selectionChanged, this,
            &Frm_Rapor_Tasarim::refreshProperties);
    connect(m_doc, &ReportDesignDocument::changed, this, &Frm_Rapor_Tasarim::refreshProperties);
    // Drives the [*] marker in the title as the undo stack reaches or leaves its saved state.
    connect(&m_doc->undoStack(), &QUndoStack::cleanChanged, this,
            [this] { setWindowModified(m_doc->isModified()); });
    // Selects band 0 with object -1, so the band panel shows at start. The refresh that follows
    // also runs when there are no bands, hiding both panels and disabling "Nesne Ekle".
    if (!m_doc->page().bands.empty()) m_doc->select({0, -1});
    refreshProperties();
    updateTitle();
    resize(1200, 760);
    m_canvas->setFocus();
}

Frm_Rapor_Tasarim::~Frm_Rapor_Tasarim() = default;

// Window-wide shortcut context makes the keys work from anywhere in the dialog, property fields
// included. addAction on the dialog is what keeps hidden actions' shortcuts working.
void Frm_Rapor_Tasarim::buildActions() {
    auto add = [this](const QString& text, const QString& name, QList<QKeySequence> keys,
                      auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    add(tr("Kaydet"), QStringLiteral("kaydet"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
        [this] { save(); });
    QAction* saveAsAction =
        add(tr("Farklı Kaydet"), QStringLiteral("farkliKaydet"),
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { saveAs(); });
    saveAsAction->setProperty("separatorAfter", true);
    m_previewAction =
        add(tr("Önizleme"), QStringLiteral("onizleme"), {QKeySequence(Qt::Key_F5)}, [this] {
            if (m_preview) m_preview(m_doc->reportTemplate(), this);
        });
    m_previewAction->setEnabled(false);
    m_previewAction->setProperty("separatorAfter", true);

    QUndoStack& undo = m_doc->undoStack();
    QAction* undoAction = add(tr("Geri Al"), QStringLiteral("geriAl"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [&undo] { undo.undo(); });
    QAction* redoAction =
        add(tr("Yinele"), QStringLiteral("yinele"),
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
            [&undo] { undo.redo(); });
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    connect(&undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(&undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    redoAction->setProperty("separatorAfter", true);

    // One menu object serves both the toolbar button and the canvas context menu.
    auto* bandMenu = new QMenu(this);
    for (BandKind k : kBandKinds)
        bandMenu->addAction(ReportDesignDocument::bandCaption(k), this,
                            [this, k] { m_doc->addBand(k); });
    auto* addBand = new QAction(tr("Bant Ekle"), this);
    addBand->setObjectName(QStringLiteral("bantEkle"));
    addBand->setMenu(bandMenu);
    addAction(addBand);

    auto* objectMenu = new QMenu(this);
    for (ObjectKind k : kObjectKinds)
        objectMenu->addAction(ReportDesignDocument::objectCaption(k), this, [this, k] {
            // Into the selected band, else the first; at its top left corner.
            const int band = std::max(0, m_doc->selection().band);
            m_doc->addObject(band, k, QPointF(0, 0));
            m_canvas->setFocus();
        });
    m_addObject = new QAction(tr("Nesne Ekle"), this);
    m_addObject->setObjectName(QStringLiteral("nesneEkle"));
    m_addObject->setMenu(objectMenu);
    addAction(m_addObject);
    // The toolbar takes no focus: the menu key on the canvas offers the bands and objects to
    // add, into the band selected there.
    auto* canvasMenu = new QMenu(this);
    canvasMenu->addMenu(bandMenu)->setText(tr("Bant Ekle"));
    canvasMenu->addMenu(objectMenu)->setText(tr("Nesne Ekle"));
    // CustomContextMenu is what makes the canvas emit customContextMenuRequested; the point is
    // mapped to global coordinates for popup.
    m_canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_canvas, &QWidget::customContextMenuRequested, canvasMenu,
            [this, canvasMenu](const QPoint& at) { canvasMenu->popup(m_canvas->mapToGlobal(at)); });

    QAction* remove = add(tr("Sil"), QStringLiteral("sil"), {QKeySequence(Qt::Key_Delete)},
                          [this] { m_doc->removeSelected(); });
    remove->setProperty("separatorAfter", true);

    add(tr("Sayfa Düzeni"), QStringLiteral("sayfaDuzeni"), {}, [this] { pageSetup(); });
    // triggered carries the checked state for a checkable action, which this lambda receives as
    // `on`.
    QAction* grid = add(tr("Kılavuza Yasla"), QStringLiteral("kilavuz"), {}, [this](bool on) {
        m_doc->setSnapToGrid(on);
        m_canvas->update();
    });
    grid->setCheckable(true);
    // setChecked emits no triggered, so this line does not change the document's snap setting
    // itself.
    grid->setChecked(true);
    QAction* zoomIn = add(
        tr("Yakınlaştır"), QStringLiteral("yakinlastir"),
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] {
            // Only moves the box index, clamped at the last entry; the box's currentIndexChanged
            // then applies the zoom. At the end, the index stays the same and nothing fires.
            m_zoomBox->setCurrentIndex(
                std::min(int(kZoomPercents.size()) - 1, m_zoomBox->currentIndex() + 1));
        });
    // Kept off the toolbar, where the zoom box shows the same choice; reachable by shortcut only.
    zoomIn->setProperty("hidden", true);
    QAction* zoomOut = add(
        tr("Uzaklaştır"), QStringLiteral("uzaklastir"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        [this] { m_zoomBox->setCurrentIndex(std::max(0, m_zoomBox->currentIndex() - 1)); });
    zoomOut->setProperty("hidden", true);
}

// Builds the two property groups once. refreshProperties decides which group shows and which rows
// apply to the selected kind, and the connections at the end send every confirmed change to
// commitObject or commitBand.
void Frm_Rapor_Tasarim::buildProperties(QWidget* host) {
    auto* layout = new QVBoxLayout(host);
    m_objectBox = new QGroupBox(tr("Nesne"), host);
    m_objectForm = new QFormLayout(m_objectBox);
    m_objectKind = new QLabel(m_objectBox);
    m_objectForm->addRow(tr("Tür"), m_objectKind);
    m_name = new QLineEdit(m_objectBox);
    m_name->setObjectName(QStringLiteral("ad"));
    m_objectForm->addRow(tr("Ad"), m_name);
    m_text = new QLineEdit(m_objectBox);
    m_text->setObjectName(QStringLiteral("metin"));
    m_objectForm->addRow(tr("Metin / İfade"), m_text);
    m_format = new QComboBox(m_objectBox);
    m_format->setObjectName(QStringLiteral("bicim"));
    m_format->setEditable(true);
    // The empty first entry means no format. The box is editable, so any other pattern can be
    // typed.
    m_format->addItems({QString(), QStringLiteral("money"), QStringLiteral("quantity"),
                        QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("datetime"),
                        QStringLiteral("number:,0.00"), QStringLiteral("date:MMMM yyyy")});
    m_objectForm->addRow(tr("Biçim"), m_format);
    m_font = new QFontComboBox(m_objectBox);
    m_objectForm->addRow(tr("Yazı Tipi"), m_font);
    m_size = new QDoubleSpinBox(m_objectBox);
    m_size->setRange(1, 200);
    m_size->setDecimals(1);
    m_size->setKeyboardTracking(false);
    m_objectForm->addRow(tr("Yazı Boyu"), m_size);
    auto* styles = new QWidget(m_objectBox);
    auto* stylesLayout = new QHBoxLayout(styles);
    stylesLayout->setContentsMargins(0, 0, 0, 0);
    m_bold = new QCheckBox(tr("Kalın"), styles);
    m_italic = new QCheckBox(tr("İtalik"), styles);
    m_underline = new QCheckBox(tr("Altı Çizili"), styles);
    for (QCheckBox* c : {m_bold, m_italic, m_underline}) stylesLayout->addWidget(c);
    m_objectForm->addRow(tr("Yazı Stili"), styles);
    auto* frames = new QWidget(m_objectBox);
    auto* framesLayout = new QHBoxLayout(frames);
    framesLayout->setContentsMargins(0, 0, 0, 0);
    // Index order left, top, right, bottom, which refreshProperties and commitObject also use for
    // m_frame.
    const QString sides[4] = {tr("Sol"), tr("Üst"), tr("Sağ"), tr("Alt")};
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(sides[i], frames);
        framesLayout->addWidget(m_frame[i]);
    }
    m_objectForm->addRow(tr("Çerçeve"), frames);
    m_frameWidth = lengthBox(0, 10, m_objectBox);
    m_frameWidth->setSingleStep(0.1);
    m_objectForm->addRow(tr("Çerçeve Kalınlığı"), m_frameWidth);
    m_hAlign = new QComboBox(m_objectBox);
    m_hAlign->addItems({tr("Sola"), tr("Ortaya"), tr("Sağa")});
    m_objectForm->addRow(tr("Yatay Hizalama"), m_hAlign);
    m_vAlign = new QComboBox(m_objectBox);
    m_vAlign->addItems({tr("Üste"), tr("Ortaya"), tr("Alta")});
    m_objectForm->addRow(tr("Dikey Hizalama"), m_vAlign);
    m_wordWrap = new QCheckBox(tr("Sözcük Kaydır"), m_objectBox);
    m_objectForm->addRow(QString(), m_wordWrap);
    m_stretch = new QCheckBox(tr("Metne Göre Uzasın"), m_objectBox);
    m_objectForm->addRow(QString(), m_stretch);
    const QString geometry[4] = {tr("Sol (mm)"), tr("Üst (mm)"), tr("Genişlik (mm)"),
                                 tr("Yükseklik (mm)")};
    for (int i = 0; i < 4; ++i) {
        // Left and top cannot go below 0; width and height take values from -2000 to 2000.
        m_geometry[i] = lengthBox(i < 2 ? 0 : -2000, 2000, m_objectBox);
        m_objectForm->addRow(geometry[i], m_geometry[i]);
    }
    m_lineWidth = lengthBox(0, 10, m_objectBox);
    m_lineWidth->setSingleStep(0.1);
    m_objectForm->addRow(tr("Çizgi Kalınlığı"), m_lineWidth);
    m_barcode = new QLineEdit(m_objectBox);
    // The symbologies the engine draws; anything else prints the value as text.
    m_barcode->setCompleter(new QCompleter(report::barcode::typeNames(), m_barcode));
    m_barcode->setToolTip(report::barcode::typeNames().join(QStringLiteral(", ")));
    m_objectForm->addRow(tr("Barkod Türü"), m_barcode);
    m_image = new QPushButton(tr("Resim Yükle..."), m_objectBox);
    m_objectForm->addRow(tr("Resim"), m_image);
    layout->addWidget(m_objectBox);

    m_bandBox = new QGroupBox(tr("Bant"), host);
    m_bandForm = new QFormLayout(m_bandBox);
    m_bandKind = new QLabel(m_bandBox);
    m_bandForm->addRow(tr("Tür"), m_bandKind);
    m_bandName = new QLineEdit(m_bandBox);
    m_bandForm->addRow(tr("Ad"), m_bandName);
    m_bandHeight = lengthBox(0, 2000, m_bandBox);
    m_bandHeight->setObjectName(QStringLiteral("bantYukseklik"));
    m_bandForm->addRow(tr("Yükseklik (mm)"), m_bandHeight);
    m_dataset = new QComboBox(m_bandBox);
    m_dataset->setEditable(true);
    m_dataset->addItem(QString());
    m_dataset->addItems(m_datasetNames);
    m_bandForm->addRow(tr("Veri Kümesi"), m_dataset);
    m_condition = new QLineEdit(m_bandBox);
    m_bandForm->addRow(tr("Grup Koşulu"), m_condition);
    m_bandStretch = new QCheckBox(tr("Nesnelerle Uzasın"), m_bandBox);
    m_bandForm->addRow(QString(), m_bandStretch);
    m_keepTogether = new QCheckBox(tr("Bir Arada Tut"), m_bandBox);
    m_bandForm->addRow(QString(), m_keepTogether);
    m_startNewPage = new QCheckBox(tr("Yeni Sayfada Başla"), m_bandBox);
    m_bandForm->addRow(QString(), m_startNewPage);
    layout->addWidget(m_bandBox);
    layout->addStretch(1);

    // Each edit is taken when it is confirmed (Enter, leaving the field, a click), as one
    // undo step.
    auto obj = [this] { commitObject(); };
    for (QLineEdit* e : {m_name, m_text, m_barcode})
        connect(e, &QLineEdit::editingFinished, this, obj);
    connect(m_format->lineEdit(), &QLineEdit::editingFinished, this, obj);
    connect(m_format, &QComboBox::activated, this, obj);
    connect(m_font, &QFontComboBox::currentFontChanged, this, obj);
    for (QDoubleSpinBox* s : {m_size, m_frameWidth, m_lineWidth, m_geometry[0], m_geometry[1],
                              m_geometry[2], m_geometry[3]})
        connect(s, &QDoubleSpinBox::valueChanged, this, obj);
    for (QCheckBox* c : {m_bold, m_italic, m_underline, m_frame[0], m_frame[1], m_frame[2],
                         m_frame[3], m_wordWrap, m_stretch})
        connect(c, &QCheckBox::toggled, this, obj);
    connect(m_hAlign, &QComboBox::currentIndexChanged, this, obj);
    connect(m_vAlign, &QComboBox::currentIndexChanged, this, obj);
    connect(m_image, &QPushButton::clicked, this, &Frm_Rapor_Tasarim::loadImage);

    // The band editors likewise rebuild and replace the whole band on each confirmed change.
    auto band = [this] { commitBand(); };
    for (QLineEdit* e : {m_bandName, m_condition})
        connect(e, &QLineEdit::editingFinished, this, band);
    connect(m_dataset->lineEdit(), &QLineEdit::editingFinished, this, band);
    connect(m_dataset, &QComboBox::activated, this, band);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, band);
    for (QCheckBox* c : {m_bandStretch, m_keepTogether, m_startNewPage})
        connect(c, &QCheckBox::toggled, this, band);
}

// An object selection wins: the band group shows only when a band is selected and no object is.
void Frm_Rapor_Tasarim::refreshProperties() {
    const ReportObject* o = m_doc->selectedObject();
    const Band* b = m_doc->selectedBand();
    m_addObject->setEnabled(!m_doc->page().bands.empty());
    m_objectBox->setVisible(o != nullptr);
    m_bandBox->setVisible(b != nullptr && o == nullptr);
    // Showing the selection is not an edit.
    const QList<QWidget*> editors = findChildren<QWidget*>();
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(editors.size());
    for (QWidget* w : editors) blockers.emplace_back(w);
    if (o) {
        const bool text = o->kind == ObjectKind::Text;
        const bool framed = text || o->kind == ObjectKind::Rectangle;
        m_objectKind->setText(ReportDesignDocument::objectCaption(o->kind));
        m_name->setText(o->name);
        m_text->setText(o->text);
        m_format->setCurrentText(o->displayFormat);
        // Only the family goes into the combo; size and styles have their own editors.
        m_font->setCurrentFont(QFont(o->font.family));
        m_size->setValue(o->font.sizePt);
        m_bold->setChecked(o->font.bold);
        m_italic->setChecked(o->font.italic);
        m_underline->setChecked(o->font.underline);
        const bool sides[4] = {o->frame.left, o->frame.top, o->frame.right, o->frame.bottom};
        for (int i = 0; i < 4; ++i) m_frame[i]->setChecked(sides[i]);
        m_frameWidth->setValue(o->frame.widthMm);
        m_hAlign->setCurrentIndex(int(o->hAlign));
        m_vAlign->setCurrentIndex(int(o->vAlign));
        m_wordWrap->setChecked(o->wordWrap);
        m_stretch->setChecked(o->stretch);
        const double g[4] = {o->x, o->y, o->width, o->height};
        for (int i = 0; i < 4; ++i) m_geometry[i]->setValue(g[i]);
        m_lineWidth->setValue(o->lineWidthMm);
        m_barcode->setText(o->barcodeType);
        // Rows not listed here (kind, name, geometry) stay visible for every kind. For example, a
        // Line shows only those rows plus the line width.
        auto show = [this](QWidget* w, bool on) { m_objectForm->setRowVisible(w, on); };
        show(m_text, o->kind != ObjectKind::Line && o->kind != ObjectKind::Rectangle &&
                         o->kind != ObjectKind::Image);
        for (QWidget* w : {static_cast<QWidget*>(m_format), static_cast<QWidget*>(m_font),
                           static_cast<QWidget*>(m_size), m_bold->parentWidget(),
                           static_cast<QWidget*>(m_hAlign), static_cast<QWidget*>(m_vAlign),
                           static_cast<QWidget*>(m_wordWrap), static_cast<QWidget*>(m_stretch)})
            show(w, text);
        // Text implies framed, so only Text objects show the frame row; a Rectangle shows the line
        // width instead.
        show(m_frame[0]->parentWidget(), framed && text);
        show(m_frameWidth, text);
        show(m_lineWidth, o->kind == ObjectKind::Line || o->kind == ObjectKind::Rectangle);
        show(m_barcode, o->kind == ObjectKind::Barcode);
        show(m_image, o->kind == ObjectKind::Image);
    } else if (b) {
        // The dataset row applies only to data bands, and the group condition row only to group
        // headers.
        m_bandKind->setText(ReportDesignDocument::bandCaption(b->kind));
        m_bandName->setText(b->name);
        m_bandHeight->setValue(b->height);
        m_dataset->setCurrentText(b->dataset);
        m_condition->setText(b->condition);
        m_bandStretch->setChecked(b->stretch);
        m_keepTogether->setChecked(b->keepTogether);
        m_startNewPage->setChecked(b->startNewPage);
        m_bandForm->setRowVisible(m_dataset, ReportDesignDocument::isDataBand(b->kind));
        m_bandForm->setRowVisible(m_condition, b->kind == BandKind::GroupHeader);
    }
}

// Every field is read on every commit, including fields hidden for this kind, so each must give
// back the stored value when untouched. edited() and the isModified checks ensure that.
void Frm_Rapor_Tasarim::commitObject() {
    const ReportObject* current = m_doc->selectedObject();
    if (!current) return;
    ReportObject o = *current;
    // Texts are taken only when typed into: a text the edit cannot hold as it is (a line break,
    // beyond its length) is never replaced by what the edit shows.
    if (m_name->isModified()) o.name = m_name->text().trimmed();
    if (m_text->isModified() && o.kind != ObjectKind::Line && o.kind != ObjectKind::Rectangle &&
        o.kind != ObjectKind::Image)
        o.text = m_text->text();
    if (o.kind == ObjectKind::Text) {
        // As typed: a number pattern may end in a blank.
        o.displayFormat = m_format->currentText();
        o.font.family = m_font->currentFont().family();
        // A family the machine lacks is kept as the template names it.
        if (QFont(current->font.family).family() == o.font.family)
            o.font.family = current->font.family;
        o.font.sizePt = edited(m_size, o.font.sizePt);
        o.font.bold = m_bold->isChecked();
        o.font.italic = m_italic->isChecked();
        o.font.underline = m_underline->isChecked();
        o.frame.left = m_frame[0]->isChecked();
        o.frame.top = m_frame[1]->isChecked();
        o.frame.right = m_frame[2]->isChecked();
        o.frame.bottom = m_frame[3]->isChecked();
        o.frame.widthMm = edited(m_frameWidth, o.frame.widthMm);
        // The combo index is cast straight to the enum, as refreshProperties casts the enum back
        // to an index, so the combo items must stay in the enum's order.
        o.hAlign = report::HAlign(m_hAlign->currentIndex());
        o.vAlign = report::VAlign(m_vAlign->currentIndex());
        o.wordWrap = m_wordWrap->isChecked();
        o.stretch = m_stretch->isChecked();
    }
    // Geometry applies to every kind. An unchanged box keeps the stored value unrounded.
    o.x = edited(m_geometry[0], o.x);
    o.y = edited(m_geometry[1], o.y);
    o.width = edited(m_geometry[2], o.width);
    o.height = edited(m_geometry[3], o.height);
    o.lineWidthMm = edited(m_lineWidth, o.lineWidthMm);
    if (o.kind == ObjectKind::Barcode && m_barcode->isModified())
        o.barcodeType = m_barcode->text().trimmed();
    // The whole object is replaced at once, so a commit with several changed fields is a single
    // replacement.
    m_doc->replaceSelectedObject(o);
}

// Ignored while an object is selected: the band group is hidden then, and its widgets hold values
// that were not loaded for this band.
void Frm_Rapor_Tasarim::commitBand() {
    const Band* current = m_doc->selectedBand();
    if (!current || m_doc->selectedObject()) return;
    Band b = *current;
    if (m_bandName->isModified()) b.name = m_bandName->text().trimmed();
    b.height = edited(m_bandHeight, b.height);
    // The editable combo has no isModified, so the text is compared instead. Stored "A" against a
    // typed "A " differs and is saved trimmed as "A".
    if (ReportDesignDocument::isDataBand(b.kind) && m_dataset->currentText() != b.dataset)
        b.dataset = m_dataset->currentText().trimmed();
    if (b.kind == BandKind::GroupHeader && m_condition->isModified())
        b.condition = m_condition->text().trimmed();
    b.stretch = m_bandStretch->isChecked();
    b.keepTogether = m_keepTogether->isChecked();
    b.startNewPage = m_startNewPage->isChecked();
    m_doc->replaceSelectedBand(b);
}

// The selection is checked after the file dialog returns. The file's raw bytes are stored;
// QImage::fromData serves only to reject what cannot be read as an image.
void Frm_Rapor_Tasarim::loadImage() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Resim Yükle"), QString(),
                                                      tr("Resimler (*.png *.jpg *.jpeg)"));
    if (file.isEmpty() || !m_doc->selectedObject()) return;
    QFile f(file);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    // A file that cannot be opened leaves bytes empty and gets the same warning as an undecodable
    // one; the object is left unchanged.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        core::Dialogs::current().message(
            tr("Uyarı"),
            tr("\"%1\" bir PNG ya da JPEG resmi olarak okunamadı.").arg(QFileInfo(file).fileName()),
            core::Dialogs::Icon::Warning);
        return;
    }
    ReportObject o = *m_doc->selectedObject();
    o.imageData = bytes;
    m_doc->replaceSelectedObject(o);
}

// Nothing happens for a heading (empty expression) or when there are no bands. Otherwise the field
// goes into the selected band, or band 0, at its top left corner.
void Frm_Rapor_Tasarim::insertFromPalette(QTreeWidgetItem* item) {
    const QString e = DesignPalette::expression(item);
    if (e.isEmpty() || m_doc->page().bands.empty()) return;
    m_doc->addField(std::max(0, m_doc->selection().band), e, QPointF(0, 0));
}

// Works on a copy of the page settings and hands it to the document only when the dialog is
// accepted and the margins fit. The paper and orientation indices are cast straight to their
// enums, so the combo entries must follow the enum order.
void Frm_Rapor_Tasarim::pageSetup() {
    report::Page p = m_doc->page();
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Sayfa Düzeni"));
    auto* form = new QFormLayout(&dialog);
    auto* paper = new QComboBox(&dialog);
    paper->addItems({QStringLiteral("A4 (210 × 297)"), QStringLiteral("A5 (148 × 210)"),
                     tr("DL zarf (110 × 220)"), tr("Özel")});
    paper->setCurrentIndex(int(p.paper));
    form->addRow(tr("Kağıt"), paper);
    auto* width = lengthBox(10, 2000, &dialog);
    auto* height = lengthBox(10, 2000, &dialog);
    width->setValue(p.customWidth);
    height->setValue(p.customHeight);
    form->addRow(tr("Genişlik (mm)"), width);
    form->addRow(tr("Yükseklik (mm)"), height);
    auto* orientation = new QComboBox(&dialog);
    orientation->addItems({tr("Dikey"), tr("Yatay")});
    orientation->setCurrentIndex(int(p.orientation));
    form->addRow(tr("Yön"), orientation);
    QDoubleSpinBox* margins[4];
    const QString names[4] = {tr("Sol Boşluk (mm)"), tr("Üst Boşluk (mm)"), tr("Sağ Boşluk (mm)"),
                              tr("Alt Boşluk (mm)")};
    const double values[4] = {p.margins.left, p.margins.top, p.margins.right, p.margins.bottom};
    for (int i = 0; i < 4; ++i) {
        margins[i] = lengthBox(0, 500, &dialog);
        margins[i]->setValue(values[i]);
        form->addRow(names[i], margins[i]);
    }
    // Captures the local boxes by reference. It is connected to a dialog that is destroyed when
    // this function returns, so it cannot outlive them. Width and height are editable only for
    // custom paper.
    auto custom = [&] {
        const bool on = paper->currentIndex() == int(report::PaperSize::Custom);
        width->setEnabled(on);
        height->setEnabled(on);
    };
    custom();
    connect(paper, &QComboBox::currentIndexChanged, &dialog, custom);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(tr("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Vazgeç"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancelling leaves the document's page untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    p.paper = report::PaperSize(paper->currentIndex());
    p.orientation = report::Orientation(orientation->currentIndex());
    p.customWidth = edited(width, p.customWidth);
    p.customHeight = edited(height, p.customHeight);
    p.margins.left = edited(margins[0], p.margins.left);
    p.margins.top = edited(margins[1], p.margins.top);
    p.margins.right = edited(margins[2], p.margins.right);
    p.margins.bottom = edited(margins[3], p.margins.bottom);
    // The margins must leave room on the page. For a page 210 mm wide, left 100 and right 110 sum
    // to 210, which is not less than 210, so the settings are rejected with a warning.
    const QSizeF size = p.sizeMm();
    if (p.margins.left + p.margins.right >= size.width() ||
        p.margins.top + p.margins.bottom >= size.height()) {
        core::Dialogs::current().message(tr("Uyarı"), tr("Kenar boşlukları sayfaya sığmıyor."),
                                         core::Dialogs::Icon::Warning);
        return;
    }
    m_doc->setPageSetup(p);
}

// An empty function disables the preview action again.
void Frm_Rapor_Tasarim::setPreview(
    std::function<void(const report::ReportTemplate&, QWidget*)> preview) {
    m_preview = std::move(preview);
    m_previewAction->setEnabled(bool(m_preview));
}

void Frm_Rapor_Tasarim::setSaveAsPrompt(std::function<QString(QWidget*, const QString&)> prompt) {
    m_askPath = std::move(prompt);
}

// Qt replaces [*] in the title with the modified marker while windowModified is true.
void Frm_Rapor_Tasarim::updateTitle() {
    const QString name = m_path.isEmpty() ? tr("Yeni Rapor") : QFileInfo(m_path).fileName();
    setWindowTitle(tr("Rapor Tasarımı - %1[*]").arg(name));
    setWindowModified(m_doc->isModified());
}

// On a ReportError the message is shown, and the document stays modified with its path unchanged.
// On success the document is marked saved, which clears the title marker, and saved(path) is
// emitted.
bool Frm_Rapor_Tasarim::writeTo(const QString& path) {
    try {
        m_doc->reportTemplate().saveFile(path);
    } catch (const report::ReportError& e) {
        core::Dialogs::current().message(tr("Hata"), e.message(), core::Dialogs::Icon::Error);
        return false;
    }
    m_doc->markSaved();
    emit saved(path);
    return true;
}

bool Frm_Rapor_Tasarim::save() {
    // A template that never had a path goes through the save-as prompt.
    if (m_path.isEmpty()) return saveAs();
    return writeTo(m_path);
}

bool Frm_Rapor_Tasarim::saveAs() {
    // Starts in the current file's folder, or in m_defaultFolder for a new template.
    const QString folder = m_path.isEmpty() ? m_defaultFolder : QFileInfo(m_path).absolutePath();
    QString path = m_askPath ? m_askPath(this, folder) : QString();
    if (path.isEmpty()) return false;
    // Only ".fr3" files are templates: the folder lists of the program show no other.
    if (QFileInfo(path).suffix().compare(QLatin1String("fr3"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".fr3");
    if (!writeTo(path)) return false;
    // The path and title change only after a successful write, so a failed save-as keeps the old
    // file as the target.
    m_path = path;
    updateTitle();
    return true;
}

// True means the dialog may close. "No" closes without saving; a failed save or a cancelled
// save-as prompt returns false and keeps the dialog open.
bool Frm_Rapor_Tasarim::confirmClose() {
    if (!m_doc->isModified()) return true;
    if (!core::Dialogs::current().ask(tr("Onay"), tr("Değişiklikler kaydedilsin mi?"),
                                      core::Dialogs::Icon::Question))
        return true;
    return save();
}

// Esc and the close button both arrive here. Once a close has been allowed, m_closing makes any
// further reject skip the question.
void Frm_Rapor_Tasarim::reject() {
    if (m_closing || confirmClose()) {
        m_closing = true;
        QDialog::reject();
    }
}

}  // namespace reports
