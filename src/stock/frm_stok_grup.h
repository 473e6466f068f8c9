#pragma once

#include "accounts/group_tree_window.h"

namespace stock {

// "Stok Grup - İşlemler": the tree of stock groups.
class Frm_Stok_Grup : public accounts::GroupTreeWindow {
    Q_OBJECT
  public:
    explicit Frm_Stok_Grup(data::CompanyData& company, QWidget* parent = nullptr);
};

}  // namespace stock
