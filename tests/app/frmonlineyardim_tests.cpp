/*
 * Tests the online help form: a rating and an optional topic are built into a message body and
 * percent-encoded in a fixed order, and the send button stays disabled until a rating is chosen.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>

#include "app/frmonlineyardim.h"

using app::FrmOnlineYardim;

namespace {

TEST(FrmOnlineYardim, BodyIsEncodedInTheFixedOrder) {
    struct Case {
        int rating;
        QString topic;
        QString encoded;
    };
    // With an empty topic only the rating line is encoded; a typed "%0D" becomes "%250D" instead
    // of being sent as a line break.
    const Case cases[] = {
        {4, QString(), QStringLiteral("Puanlama:%204")},
        {1, QStringLiteral("50% & more"),
         QStringLiteral("Puanlama:%201%0D%0A%0D%0AYardım%20İstenen%20Konu:%0D%0A50%25%20%26%20more")},
        {5, QStringLiteral("%0D"), QStringLiteral("Puanlama:%205%0D%0A%0D%0AYardım%20İstenen%20Konu:%0D%0A%250D")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrmOnlineYardim::encodeBody(FrmOnlineYardim::body(c.rating, c.topic)), c.encoded)
            << c.topic.toStdString();
}

TEST(FrmOnlineYardim, SendIsDisabledUntilARatingIsChosen) {
    FrmOnlineYardim w;
    EXPECT_FALSE(w.sendButton()->isEnabled());
    // Clicking the rating button with id 3 in the group is the only step before the check.
    w.ratings()->button(3)->click();
    EXPECT_TRUE(w.sendButton()->isEnabled());
}

}  // namespace
