/*
 * Builds the title label and the command buttons that windows share. The heading is bold and four
 * points larger than the inherited font, and each button is named by the caller and never becomes
 * a default button.
 */
#include "ui/command_bar.h"

namespace ui {

QLabel* headingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("baslik"));
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    return label;
}

QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}

}  // namespace ui
