#pragma once

#include "accounts/group_tree_window.h"

namespace accounts {

// "Cari Grup - İşlemler": the tree of account groups.
class Frm_Cari_Grup : public GroupTreeWindow {
    Q_OBJECT
  public:
    explicit Frm_Cari_Grup(data::CompanyData& company, QWidget* parent = nullptr);
};

}  // namespace accounts
