#pragma once

#include "core/dialogs.h"

namespace ui {

// The program's message boxes: modal, with the caption, text and icon asked for, and Yes and
// No ("Evet", "Hayır" through Qt's Turkish translation) for questions. The caption is shown as
// given, an empty one included.
class MessageDialogs : public core::Dialogs {
public:
    void message(const QString& caption, const QString& text, Icon icon) override;
    bool ask(const QString& caption, const QString& text, Icon icon) override;
};

}  // namespace ui
