#pragma once

#include "accounts/group_transfer_window.h"

namespace accounts {

// "Cari Grup Aktarım": moves account cards between account groups.
class Frm_Cari_Grup_Aktar : public GroupTransferWindow {
    Q_OBJECT
  public:
    explicit Frm_Cari_Grup_Aktar(data::CompanyData& company, QWidget* parent = nullptr);
};

}  // namespace accounts
