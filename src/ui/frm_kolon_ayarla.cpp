/*
 * Builds a modal column chooser for a DataGrid, with an explanation and a close button in a top
 * band and a check list below. Each time the dialog is shown, fill rebuilds the list from the
 * grid's column order, keeping only customizable columns and ticking the visible ones; each item
 * stores its column name under Qt::UserRole. Ticking or clearing an item goes straight to the grid
 * through onItemChanged, so closing only accepts and has nothing left to apply.
 */
#include "ui/frm_kolon_ayarla.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/data_grid.h"

namespace ui {

Frm_Kolon_Ayarla::Frm_Kolon_Ayarla(DataGrid& target, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_target(target) {
    setObjectName(QStringLiteral("Frm_Kolon_Ayarla"));
    setWindowTitle(QStringLiteral("Kolon Gizle/Göster"));
    setModal(true);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("ustBant"));
    band->setFrameShape(QFrame::StyledPanel);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Base);
    auto* note = new QLabel(QStringLiteral("Göstermek istediğiniz kolonu seçiniz.\n"
                                           "Gizlemek için seçimi kaldırınız."),
                            band);
    note->setObjectName(QStringLiteral("aciklama"));
    m_close = new QPushButton(QStringLiteral("Kapat"), band);
    m_close->setObjectName(QStringLiteral("btnKapat"));
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->addWidget(note, 1);
    bandLayout->addWidget(m_close);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("kolonListesi"));
    m_list->setAccessibleName(QStringLiteral("Kolonlar"));
    note->setBuddy(m_list);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(m_list, 1);
    resize(300, 420);

    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemChanged, this, &Frm_Kolon_Ayarla::onItemChanged);
}

void Frm_Kolon_Ayarla::open(DataGrid& target) {
    // The dialog lives on the stack and exec blocks until it closes, so it is destroyed on return;
    // its parent is the grid's top window.
    Frm_Kolon_Ayarla chooser(target, target.window());
    chooser.exec();
}

void Frm_Kolon_Ayarla::showEvent(QShowEvent* event) {
    // The list is filled before the base showEvent so that it matches the grid as it is at each
    // showing.
    fill();
    QDialog::showEvent(event);
    m_list->setFocus();
}

void Frm_Kolon_Ayarla::fill() {
    // Without the blocker, clear and each setCheckState would emit itemChanged and call
    // setColumnVisible for every column while the list is filled.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const QString& name : m_target.columnOrder()) {
        if (!m_target.column(name).customizable) continue;
        auto* item = new QListWidgetItem(m_target.column(name).title(), m_list);
        item->setData(Qt::UserRole, name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_target.isColumnVisible(name) ? Qt::Checked : Qt::Unchecked);
    }
    // With no customizable column, the list stays empty and has no current row.
    if (m_list->count() > 0) m_list->setCurrentRow(0);
}

void Frm_Kolon_Ayarla::onItemChanged(QListWidgetItem* item) {
    // The stored column name identifies the column, not the displayed title; items are not
    // editable, so only the check state changes.
    m_target.setColumnVisible(item->data(Qt::UserRole).toString(),
                              item->checkState() == Qt::Checked);
}

}  // namespace ui
