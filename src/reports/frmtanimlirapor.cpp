/*
 * Implements the template picker: a drive box and a folder tree on the left, and the current
 * folder's ".fr3" files on the right, with a button that hands the chosen file to the report
 * module's designer. Picking a drive, clicking a tree folder or calling setFolder from outside all
 * end in setFolder, which keeps m_folder, the drive box, the tree, the label and the file list in
 * step. The drive box has to be filled before the first setFolder, because setFolder picks the
 * holding drive from its items. After the designer returns, the list is reread so that a newly
 * saved template shows up.
 */
#include "reports/frmtanimlirapor.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/paths.h"
#include "reports/frm_datamodule_rapor.h"

namespace reports {

namespace {

// Makes the path absolute and collapses ".", ".." and doubled or trailing separators, so that
// folders and drive roots can be compared as plain strings; for example "C:/Rapor/../Rapor/"
// becomes "C:/Rapor".
QString clean(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

// True when path is the root itself or lies below it, ignoring letter case. "/" is handled on its
// own because every absolute Unix path starts with it. A slash is added before the prefix test so
// that "C:/Rapor" does not hold "C:/Rapor2", while a root that already ends in "/", such as "C:/",
// is used as it is.
bool holds(const QString& root, const QString& path) {
    if (root == QLatin1String("/")) return path.startsWith(u'/');
    return path.compare(root, Qt::CaseInsensitive) == 0 ||
           path.startsWith(root.endsWith(u'/') ? root : root + u'/', Qt::CaseInsensitive);
}

}  // namespace

// Any mode other than Cari or Stok falls back to the report folder itself.
QString FRMTANIMLIRAPOR::startFolder(int mode) {
    switch (mode) {
        case Cari:
            return core::ProgramFolder::reportFolder(QStringLiteral("Cari"));
        case Stok:
            return core::ProgramFolder::reportFolder(QStringLiteral("Stok"));
        default:
            return core::ProgramFolder::reportFolder();
    }
}

void FRMTANIMLIRAPOR::open(int mode, QWidget* parent) {
    // The window lives on the stack, so each call builds and destroys a new one;
    // Frm_DataModule_Rapor::current() may be null, which leaves the design button disabled.
    FRMTANIMLIRAPOR window(mode, Frm_DataModule_Rapor::current(), parent);
    window.exec();
}

FRMTANIMLIRAPOR::FRMTANIMLIRAPOR(int mode, Frm_DataModule_Rapor* rapor, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_rapor(rapor) {
    setObjectName(QStringLiteral("FRMTANIMLIRAPOR"));
    setWindowTitle(QStringLiteral("Çıktı Tasarla"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("surucu"));
    m_model = new QFileSystemModel(this);
    // Only directories and drives go into the tree, without "." and ".."; files show only in the
    // list on the right.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("klasorler"));
    m_tree->setModel(m_model);
    // Every column after the first is hidden (size, type and date in QFileSystemModel), so the
    // tree shows names only.
    for (int c = 1; c < m_model->columnCount(); ++c) m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(QStringLiteral("klasor"));
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("dosyalar"));
    m_design = new QPushButton(QStringLiteral("Çıktı Tasarla"), this);
    m_design->setObjectName(QStringLiteral("cikti_tasarla"));
    m_design->setEnabled(m_rapor != nullptr);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("kapat"));
    close->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(m_drives);
    left->addWidget(m_tree, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_folderLabel);
    right->addWidget(m_files, 1);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    panes->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_design);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);

    // activated is emitted only for the user's choice, not for setCurrentIndex, so setFolder's own
    // updates to the drive box do not come back here.
    connect(m_drives, &QComboBox::activated, this, &FRMTANIMLIRAPOR::driveChosen);
    // Moving in the tree goes through setFolder; setFolder blocks this selection model while it
    // sets the current index itself, so it is not entered again.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) setFolder(m_model->filePath(index));
            });
    connect(m_files, &QListWidget::itemActivated, this, [this] { design(); });
    connect(m_design, &QPushButton::clicked, this, &FRMTANIMLIRAPOR::design);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Must come before setFolder, which looks the folder's drive up among the box's entries.
    fillDrives();
    const QString start = startFolder(mode);
    // A fresh installation may not have the folder yet; templates saved from here belong in it.
    QDir().mkpath(start);
    setFolder(start);
    resize(760, 480);
    m_files->setFocus();
}

FRMTANIMLIRAPOR::~FRMTANIMLIRAPOR() = default;

// Takes roots both from QDir::drives() and from the ready mounted volumes, so that mount points
// are offered too where drives() gives only "/". The roots are cleaned, de-duplicated and sorted;
// each item keeps the cleaned root as its data and shows it with native separators.
void FRMTANIMLIRAPOR::fillDrives() {
    QStringList roots;
    for (const QFileInfo& d : QDir::drives()) roots << clean(d.absoluteFilePath());
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) roots << clean(v.rootPath());
    roots.removeDuplicates();
    roots.sort(Qt::CaseInsensitive);
    for (const QString& r : roots) m_drives->addItem(QDir::toNativeSeparators(r), r);
}

void FRMTANIMLIRAPOR::driveChosen(int index) {
    const QString root = m_drives->itemData(index).toString();
    // Choosing the drive that already holds the current folder keeps the folder; any other drive
    // goes to its root.
    if (!root.isEmpty() && !holds(root, m_folder)) setFolder(root);
}

void FRMTANIMLIRAPOR::setFolder(const QString& folder) {
    const QString path = clean(folder);
    // The same folder with a non-empty list is a no-op; with an empty list it is read again, so a
    // folder that had no templates is always reread.
    if (path == m_folder && m_files->count() > 0) return;
    m_folder = path;
    // The drive is the volume whose root is the longest start of the folder.
    int best = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        // For example, with "/" and "/media/usb" both listed, "/media/usb/Rapor" is held by both,
        // and the 10-character root wins over the 1-character one.
        if (holds(root, path) &&
            (best < 0 || root.size() > m_drives->itemData(best).toString().size()))
            best = i;
    }
    // When no drive holds the folder, best stays -1: the box then shows no drive and the tree is
    // rooted at the system root.
    const QString root = best >= 0 ? m_drives->itemData(best).toString() : QDir::rootPath();
    {
        const QSignalBlocker block(m_drives);
        m_drives->setCurrentIndex(best);
    }
    // This blocker lasts to the end of the function, which covers the tree's setCurrentIndex below
    // and keeps the currentChanged handler from calling setFolder again.
    const QSignalBlocker block(m_tree->selectionModel());
    m_model->setRootPath(root);
    m_tree->setRootIndex(m_model->index(root));
    const QModelIndex here = m_model->index(path);
    // The tree is moved only when the model has an index for the folder; the label and the file
    // list follow the folder either way.
    if (here.isValid()) {
        m_tree->setCurrentIndex(here);
        m_tree->scrollTo(here);
        m_tree->expand(here);
    }
    m_folderLabel->setText(QDir::toNativeSeparators(path));
    listFiles();
}

void FRMTANIMLIRAPOR::listFiles() {
    // Remembers the selected name so that after a reread the same file stays selected. Otherwise
    // the first file is selected, and nothing is selected when the folder has no templates, in
    // which case design() starts a new report.
    const QString keep = m_files->currentItem() ? m_files->currentItem()->text() : QString();
    m_files->clear();
    // Listed without regard to letter case: templates copied from elsewhere may be ".FR3".
    QDir dir(m_folder);
    dir.setNameFilters({QStringLiteral("*.fr3")});
    // Unreadable files are left out, so every listed file can be opened.
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    m_files->addItems(dir.entryList());
    const QList<QListWidgetItem*> kept =
        keep.isEmpty() ? QList<QListWidgetItem*>() : m_files->findItems(keep, Qt::MatchExactly);
    if (!kept.isEmpty())
        m_files->setCurrentItem(kept.front());
    else if (m_files->count() > 0)
        m_files->setCurrentRow(0);
}

QStringList FRMTANIMLIRAPOR::files() const {
    QStringList out;
    for (int i = 0; i < m_files->count(); ++i) out << m_files->item(i)->text();
    return out;
}

QString FRMTANIMLIRAPOR::selectedFile() const {
    const QListWidgetItem* item = m_files->currentItem();
    // Joins the current folder and the item's name; empty when nothing is selected.
    return item ? QDir(m_folder).filePath(item->text()) : QString();
}

void FRMTANIMLIRAPOR::design() {
    if (!m_rapor) return;
    const QString file = selectedFile();
    // With no file selected, the designer starts an empty report meant for the current folder.
    if (file.isEmpty())
        m_rapor->designNewReport(m_folder, this);
    else
        m_rapor->designReport(file, this);
    // A template saved under a new name shows at once.
    listFiles();
}

}  // namespace reports
