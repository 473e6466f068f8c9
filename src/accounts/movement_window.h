#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ui/entry_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class PropertyList;
}

namespace accounts {

// What sets one single-movement window apart from its twin.
struct MovementWindowSpec {
    QString objectName;
    QString title;
    QString movementsRowSet;  // the movement being edited, prepared by the opener
    QString partyRowSet;      // the movement's account or item, following it
    QString partyKey;         // the movement's column that refers to it
    QString origin;           // what a further movement of the same party is marked as
    QString infoCaption;      // the two group boxes
    QString detailCaption;
    QString captionsGroup;      // the company's own captions of the detail list
    QStringList writtenAtOnce;  // inputs from which the database derives what is shown
    bool boldNotesCaption = false;
    QSize size;
};

// A window that edits the current movement of its movements row set, which the opener has
// written and put in editing, beside the movement's party. Every change of an input the
// database derives from is written and re-read at once, so the party's totals move while the
// user types; everything written while the window is open stays uncommitted in IBTransaction
// until "Kaydet" commits it or "Vazgeç" undoes it.
//
// The subclass builds its two lists and the party panel, and calls build() and then bind().
class MovementWindow : public ui::EntryDialog {
    Q_OBJECT
  public:
    // 1: further movements are for the same party; 2: opened from the movements page, further
    // movements go through the search.
    enum Mode { ForOneParty = 1, FromMovementsPage = 2 };

    ~MovementWindow() override;

    // The buttons.
    void addMovement();
    void deleteMovement();
    void save();
    void discard() override;

    ui::PropertyList* infoList() const { return m_info; }
    ui::PropertyList* detailList() const { return m_detail; }
    QPlainTextEdit* notes() const { return m_notes; }

  protected:
    MovementWindow(const MovementWindowSpec& spec, data::CompanyData& company, int mode,
                   QWidget* parent);

    void build();
    // Applies the company's captions, loads the value lists and binds the lists to the rows.
    void bind();

    virtual ui::PropertyList* createInfoList(QWidget* parent) = 0;
    virtual ui::PropertyList* createDetailList(QWidget* parent) = 0;
    virtual QWidget* createPartyPanel() = 0;
    // Widgets above the notes, beside the detail list; lists added here are bound with the others.
    virtual void addAboveNotes(QVBoxLayout* layout, QWidget* parent) {
        Q_UNUSED(layout);
        Q_UNUSED(parent);
    }
    virtual void showParty() = 0;
    // Mode 2: the search that writes the next movement.
    virtual void searchForNext() = 0;

    void addList(ui::PropertyList* list) { m_lists.append(list); }
    // A value of the party panel, named after its column.
    static QLabel* valueLabel(const char* key, QWidget* parent);

    void focusFirstField() override;

    const MovementWindowSpec m_spec;
    data::CompanyData& m_company;
    data::RowSet& m_movements;
    data::RowSet& m_party;

  private:
    void onValueChanged(const QString& name);
    void writeThrough();
    void rereadParty();
    // False when a field refused what was typed (the user has been told).
    bool commitTyping();
    bool shownAsStored();

    QList<ui::PropertyList*> m_lists;
    ui::PropertyList* m_info = nullptr;
    ui::PropertyList* m_detail = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};

}  // namespace accounts
