/*
 * A fake dialog service: every call is logged to m_shown, and ask() takes its answers from the
 * m_answers queue, oldest first.
 */
#include "support/recording_dialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

QStringList RecordingDialogs::texts() const {
    QStringList out;
    for (const Shown& s : m_shown) out << s.text;
    return out;
}

void RecordingDialogs::message(const QString& caption, const QString& text, Icon icon) {
    m_shown.push_back({caption, text, icon, false});
}

bool RecordingDialogs::ask(const QString& caption, const QString& text, Icon icon) {
    // The question is logged before the answers are checked, so texts() still lists it. With no
    // answer queued, the test gets a non-fatal failure and the code under test carries on as if
    // told no.
    m_shown.push_back({caption, text, icon, true});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

}  // namespace testsupport
