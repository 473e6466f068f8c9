#pragma once

#include "admin/registry_edit_window.h"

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
// Deleting a user is written at once and committed with the next save of the registry. The
// last administrator (the only user whose YONETICI is "True") can neither be deleted nor lose
// the right, so that somebody is always left who can open the guarded windows.
// Escape and closing the window go the way of "Kapat": a user being edited is saved ("Evet",
// exactly as "Kaydet" saves) or dropped first, and the window stays open while the registry
// holds no user at all, so that somebody can still log in.
class Frm_Kullanici : public RegistryEditWindow {
    Q_OBJECT
  public:
    explicit Frm_Kullanici(data::RegistryData& registry, QWidget* parent = nullptr);

    // The window's commands, as their buttons run them (and "Kaydet", "Vazgeç", "Kapat").
    void kullaniciEkle() { addRow(); }
    void kullaniciDegistir() { changeRow(); }
    void kullaniciSil();

  protected:
    void fillNewRow(data::RowSet& user) override;
    bool isReadyToSave() override;
    // Hashes a typed password into the stored one.
    void prepareSave(data::RowSet& user) override;
    bool mayClose() override;
};

}  // namespace admin
