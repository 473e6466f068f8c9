#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "core/dialogs.h"

namespace testsupport {

// Records every message box and answers questions from a script, in order; installed for the
// length of a scope. A question with no scripted answer fails the test.
class RecordingDialogs : public core::Dialogs {
public:
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
        bool question;
    };

    RecordingDialogs() { core::Dialogs::install(this); }
    ~RecordingDialogs() override { core::Dialogs::install(nullptr); }

    void answer(bool yes) { m_answers.push_back(yes); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

    void message(const QString& caption, const QString& text, Icon icon) override;
    bool ask(const QString& caption, const QString& text, Icon icon) override;

private:
    QList<Shown> m_shown;
    std::deque<bool> m_answers;
};

}  // namespace testsupport
