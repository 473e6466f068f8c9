#pragma once

#include <QDialog>

class QButtonGroup;
class QPlainTextEdit;
class QPushButton;

namespace app {

// The online help window: a rating and a topic, sent as a new mail to the maker.
class FrmOnlineYardim : public QDialog {
    Q_OBJECT
  public:
    explicit FrmOnlineYardim(QWidget* parent = nullptr);

    // The mail body before encoding, and its encoding for the mail link.
    static QString body(int rating, const QString& topic);
    static QString encodeBody(const QString& body);

    QButtonGroup* ratings() const { return m_ratings; }
    QPlainTextEdit* topic() const { return m_topic; }
    QPushButton* sendButton() const { return m_send; }
    void send();

  private:
    QButtonGroup* m_ratings;
    QPlainTextEdit* m_topic;
    QPushButton* m_send;
};

}  // namespace app
