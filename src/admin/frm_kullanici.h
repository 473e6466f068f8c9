#pragma once

#include <QDialog>

#include "data/registry_data.h"

class QPushButton;
class QTabWidget;

namespace ui {
class DataGrid;
class PropertyList;
}  // namespace ui

namespace admin {

// The users window ("Kullanıcı Bilgisi"): lists, adds, changes and deletes the users of the
// registry, who are common to all companies. Only the user name, the password and the
// administrator flag are edited.
//
// Passwords: the "Şifre" row never shows what is stored (an argon2id hash, which is no
// password) and starts empty for every user. A password typed there is hashed and replaces the
// stored one when "Kaydet" saves the user; left empty while changing a user, it keeps the
// stored password, and a new user cannot be saved without one. The typed text is forgotten as
// soon as the edit ends, saved or not.
//
// Deleting a user is written at once and committed with the next save of the registry.
// Escape and closing the window go the way of "Kapat": a user being edited is saved ("Evet",
// exactly as "Kaydet" saves) or dropped first, and the window stays open while the registry
// holds no user at all, so that somebody can still log in.
class Frm_Kullanici : public QDialog {
    Q_OBJECT
  public:
    enum Mode { Browsing = 0, Adding = 1, Changing = 2 };

    explicit Frm_Kullanici(data::RegistryData& registry, QWidget* parent = nullptr);
    ~Frm_Kullanici() override;

    Mode mode() const { return m_mode; }

    // The window's commands, as their buttons run them.
    void kullaniciEkle();
    void kullaniciDegistir();
    void kullaniciSil();
    // True when the user was saved (or nothing was being edited).
    bool kaydet();
    void vazgec();
    void kapat();

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    void buildList(QTabWidget* tabs);
    void buildDefinitions(QTabWidget* tabs);
    void openUsers();
    void closeUsers();
    data::RowSet* users() const;
    bool hasUsers() const;
    bool isReadyToSave();
    void beginEditing(Mode mode);
    void endEditing();
    void refreshLoggedInUser();

    data::RegistryData& m_registry;
    Mode m_mode = Browsing;
    bool m_shown = false;

    QTabWidget* m_tabs = nullptr;
    ui::DataGrid* m_list = nullptr;
    ui::PropertyList* m_rows = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace admin
