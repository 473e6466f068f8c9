/*
 * Holds the fixed latest-N choices and builds two things from them: the row-limited select text
 * and a row of buttons. The choice table is the single source. latestNSql looks its count up
 * there, and the selector creates its buttons in table order and keeps them in that order, which
 * button() relies on to map a count to its button.
 */
#include "accounts/latest_n_selector.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace accounts {

const std::vector<LatestNChoice>& latestNChoices() {
    static const std::vector<LatestNChoice> choices = {
        {10, QStringLiteral("Son 10 Kayıt"), QStringLiteral("Son 10 Kayıt Listelendi."), QStringLiteral("son10")},
        {20, QStringLiteral("Son 20 Kayıt"), QStringLiteral("Son 20 Kayıt Listelendi."), QStringLiteral("son20")},
        {50, QStringLiteral("Son 50 Kayıt"), QStringLiteral("Son 50 Kayıt Listelendi."), QStringLiteral("son50")},
        {100, QStringLiteral("Son 100 Kayıt"), QStringLiteral("Son 100 Kayıt Listelendi."),
         QStringLiteral("son100")},
        {1000, QStringLiteral("Son 1.000 Kayıt"), QStringLiteral("Son 1.000 Kayıt Listelendi."),
         QStringLiteral("son1000")},
        {0, QStringLiteral("Tüm Kayıtlar"), QStringLiteral("Tüm Kayıtlar Listelendi."), QStringLiteral("tumu")},
    };
    return choices;
}

const LatestNChoice& latestNChoice(int count) {
    for (const LatestNChoice& c : latestNChoices())
        if (c.count == count) return c;
    // A count that is not offered, e.g. 7, falls back to the 10 choice.
    return latestNChoices().front();
}

QString latestNSql(const QString& selectFrom, const QString& orderBy, int count) {
    // The limit comes from the choice found, not from the count passed in, so only table values
    // reach the text; 0 adds no limit at all.
    const int n = latestNChoice(count).count;
    const QString limit = n > 0 ? QStringLiteral("first %1 skip 0 ").arg(n) : QString();
    return QStringLiteral("select ") + limit + selectFrom + QStringLiteral(" order by ") + orderBy;
}

LatestNSelector::LatestNSelector(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sonKayitlar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const LatestNChoice& c : latestNChoices()) {
        auto* b = new QPushButton(c.caption, this);
        b->setObjectName(c.objectName);
        b->setAccessibleName(c.caption);
        // Copied out so the lambda captures the count by value.
        const int count = c.count;
        connect(b, &QPushButton::clicked, this, [this, count] { Q_EMIT chosen(count); });
        row->addWidget(b);
        m_buttons.push_back(b);
    }
}

QPushButton* LatestNSelector::button(int count) const {
    const auto& choices = latestNChoices();
    // m_buttons[i] belongs to choices[i]; a count not in the table gives nullptr.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].count == count) return m_buttons[i];
    return nullptr;
}

}  // namespace accounts
