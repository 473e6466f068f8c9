/*
 * Builds a frameless, white-backed about dialog: an icon, a form of product name, version and the
 * maker's contact details read from maker(), and a close button that accepts the dialog. When a
 * parent is given, the dialog is sized and then centred over it.
 */
#include "app/frmhakkinda.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/maker.h"

namespace app {

// With no frame the window manager draws no title bar, so the dialog is closed through the Kapat
// button or Escape.
FRMHAKKINDA::FRMHAKKINDA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FRMHAKKINDA"));
    setWindowTitle(QStringLiteral("Hakkında"));
    // Without background filling, the white Window colour set in the palette below would not be
    // painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("resim"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(QStringLiteral("Zarvo STOK TAKİP PROGRAMI"));
    layout->addWidget(picture);

    const Maker& mk = maker();
    auto* form = new QFormLayout;
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("Ürün Adı"), QStringLiteral("Zarvo STOK TAKİP PROGRAMI")},
        {QStringLiteral("Ürün Sürümü"), kVersion},
        {QStringLiteral("Telif Hakkı"), mk.name},
        {QStringLiteral("E-Mail"), mk.mail},
        {QStringLiteral("Web Adresi"), mk.web},
        {QStringLiteral("Gsm No"), mk.mobile},
        {QStringLiteral("Telefon"), mk.telephone},
    };
    for (const auto& [caption, value] : rows) {
        // Each value is prefixed with ": " so that it reads after its caption, and it is
        // mouse-selectable so the contact details can be copied.
        auto* v = new QLabel(QStringLiteral(": ") + value, this);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setAccessibleDescription(caption);
        form->addRow(caption, v);
    }
    layout->addLayout(form);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    if (parent) {
        // The size is fixed before centring so that rect() holds the laid-out size rather than the
        // default one.
        adjustSize();
        move(parent->geometry().center() - rect().center());
    }
}

}  // namespace app
