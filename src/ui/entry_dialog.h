#pragma once

#include <QDialog>
#include <functional>

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;

namespace data {
class RowSet;
}

namespace ui {

// A modal entry window whose writes stay pending in a shared transaction until its own
// "Kaydet" or "Vazgeç" ends it. Esc does nothing, and closing it any other way (the window
// manager, a done() from outside) runs "Vazgeç": nothing written in it may stay pending where
// the next commit of any window would make it permanent unseen. It keeps the mode its opener
// gave it until it closes, and its notes pass Enter on as every other field does.
class EntryDialog : public QDialog {
    Q_OBJECT
  public:
    // How the opener opened it; 0 once closed.
    int mode() const { return m_mode; }
    // "Kaydet": writes and commits, then calls finish() and accept().
    virtual void save() = 0;
    // "Vazgeç": undoes what the window wrote, then calls finish() and reject().
    virtual void discard() = 0;

  protected:
    EntryDialog(int mode, QWidget* parent);

    // The first field: it has the focus when the window shows and after Enter in the notes.
    virtual void focusFirstField() = 0;
    // Just before the window closes after "Kaydet" or "Vazgeç".
    virtual void closing() {}

    // "Kaydet" or "Vazgeç" has run: the window may close, and neither runs again.
    bool finished() const { return m_finished; }
    void finish() { m_finished = true; }

    // Enter in the notes goes on to the first field (the notes are passed by Tab and come
    // last); Shift+Enter breaks the line.
    void passEnterOn(QPlainTextEdit* notes);
    // The notes show the NOTLAR of the rows' current row and write what is typed into it.
    void bindNotes(QPlainTextEdit* notes, data::RowSet& rows);

    // The button row: the window's own two on the left ("İşlem &Ekle", "İşlem &Sil", ...),
    // "&Kaydet" and "&Vazgeç" on the right, none reached by Tab; F2 and F3 are "Kaydet" and
    // "Vazgeç" wherever the focus is.
    QHBoxLayout* entryButtons(const QString& addText, const char* addName, std::function<void()> add,
                              const QString& deleteText, const char* deleteName,
                              std::function<void()> remove);
    // A button of the window that Tab passes by.
    QPushButton* untabbedButton(const QString& text, const char* name);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

  private:
    int m_mode;
    bool m_finished = false;
    QPlainTextEdit* m_notes = nullptr;
    bool m_showingNotes = false;
};

}  // namespace ui
