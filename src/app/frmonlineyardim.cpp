/*
 * Builds a dialog that asks for a rating from 1 to 5 and a free-text topic, and sends them as a
 * mail to the maker. The send button stays disabled until a rating is clicked. send() builds the
 * text with body(), encodes it with encodeBody() and hands it to openMail() under a wait cursor,
 * then accepts the dialog. body() and encodeBody() are static, so the mail text can be built
 * without a dialog.
 */
#include "app/frmonlineyardim.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/maker.h"
#include "ui/wait_cursor.h"

namespace app {

FrmOnlineYardim::FrmOnlineYardim(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmOnlineYardim"));
    setWindowTitle(QStringLiteral("Online Yardım İsteme"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Zarvo Yazılım Cari Puanlama :"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Kötü"), this));
    m_ratings = new QButtonGroup(this);
    for (int i = 1; i <= 5; ++i) {
        auto* b = new QRadioButton(QString::number(i), this);
        b->setObjectName(QStringLiteral("puan%1").arg(i));
        // The button's id is its rating, so checkedId() in send() yields the rating directly.
        m_ratings->addButton(b, i);
        row->addWidget(b);
    }
    row->addWidget(new QLabel(QStringLiteral("Mükemmel"), this));
    layout->addLayout(row);
    auto* topicLabel = new QLabel(QStringLiteral("Online Yardım İstenen Konu :"), this);
    layout->addWidget(topicLabel);
    m_topic = new QPlainTextEdit(this);
    m_topic->setObjectName(QStringLiteral("konu"));
    topicLabel->setBuddy(m_topic);
    m_topic->setAccessibleName(topicLabel->text());
    layout->addWidget(m_topic);
    m_send = new QPushButton(QStringLiteral("Gönder..."), this);
    m_send->setObjectName(QStringLiteral("gonder"));
    m_send->setEnabled(false);
    layout->addWidget(m_send, 0, Qt::AlignRight);
    // Once enabled the button stays enabled, since clicking an exclusive radio group never leaves
    // it without a checked button.
    connect(m_ratings, &QButtonGroup::idClicked, this, [this] { m_send->setEnabled(true); });
    connect(m_send, &QPushButton::clicked, this, &FrmOnlineYardim::send);
}

QString FrmOnlineYardim::body(int rating, const QString& topic) {
    QString b = QStringLiteral("Puanlama: ") + QString::number(rating);
    // With an empty topic the body is only the rating line, e.g. "Puanlama: 4".
    if (!topic.isEmpty()) b += QStringLiteral("\r\n\r\nYardım İstenen Konu:\r\n") + topic;
    return b;
}

QString FrmOnlineYardim::encodeBody(const QString& body) {
    QString e = body;
    e.replace(u'%', QStringLiteral("%25"));  // first, so the signs added below stay as they are
    // Only these four characters are encoded here; for example "a b&c" becomes "a%20b%26c".
    e.replace(QStringLiteral("\r\n"), QStringLiteral("%0D%0A"));
    e.replace(u'&', QStringLiteral("%26"));
    e.replace(u' ', QStringLiteral("%20"));
    return e;
}

void FrmOnlineYardim::send() {
    const int rating = m_ratings->checkedId();
    // checkedId() is -1 while no rating is checked, so nothing is sent.
    if (rating < 1) return;
    {
        // The inner scope ends the wait cursor before the dialog is accepted.
        ui::WaitCursor wait;
        // The text box ends lines with LF; the mail body carries CR LF, as the encoding expects.
        QString topic = m_topic->toPlainText();
        topic.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        openMail(QStringLiteral("ZarvoYazilim Cari 1.0.6 Online Yardim"),
                 encodeBody(body(rating, topic)));
    }
    accept();
}

}  // namespace app
