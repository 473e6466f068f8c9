#pragma once

#include <QString>

namespace core {

// Message boxes, behind an interface so that the data layer can ask and tell without knowing
// about widgets, and tests can answer from a script. The program installs the real one
// (message boxes) at start; until then, and in tools, messages are ignored and questions
// answered No.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~Dialogs() = default;
    virtual void message(const QString& caption, const QString& text, Icon icon) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(const QString& caption, const QString& text, Icon icon) = 0;

    static Dialogs& current();
    // Installs d (not owned; nullptr restores the silent default).
    static void install(Dialogs* d);
};

}  // namespace core
