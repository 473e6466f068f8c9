#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;

namespace accounts {

// One button of the latest-N selectors of the movement pages: how many of the newest
// movements it lists (0: all of them) and the status text shown afterwards.
struct LatestNChoice {
    int count = 0;
    QString caption;
    QString status;
    QString objectName;
};

// "Son 10 Kayıt" … "Tüm Kayıtlar", in the order of the buttons.
const std::vector<LatestNChoice>& latestNChoices();
// The choice with this count; the first one (10) for a count that is not offered.
const LatestNChoice& latestNChoice(int count);

// The statement of a movement list limited to the newest `count` rows (0: all), e.g.
// latestNSql("cari_hareket.*,cari_kart.unvani from cari_hareket left outer join ...",
// "cari_hareket.id desc", 10) gives "select first 10 skip 0 cari_hareket.*,... order by
// cari_hareket.id desc". The count comes from the fixed table, never from typed text.
QString latestNSql(const QString& selectFrom, const QString& orderBy, int count);

// The row of latest-N buttons of a movement page's title band. Pressing one emits chosen();
// the page re-reads its list.
class LatestNSelector : public QWidget {
    Q_OBJECT
  public:
    explicit LatestNSelector(QWidget* parent = nullptr);
    QPushButton* button(int count) const;

  Q_SIGNALS:
    void chosen(int count);

  private:
    std::vector<QPushButton*> m_buttons;
};

}  // namespace accounts
