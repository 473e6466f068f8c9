#pragma once

#include "accounts/sheet_import_window.h"

namespace accounts {

// "Excel'den Veri Al": creates account cards from the rows of a spreadsheet, one card for
// each row with a title, in the group chosen in the window (see SheetImportWindow).
class Frm_Cari_Excel : public SheetImportWindow {
    Q_OBJECT
  public:
    explicit Frm_Cari_Excel(data::CompanyData& company, QWidget* parent = nullptr);

    // Opens the window modally; the accounts page's "<< Excel'den Aktar".
    static void run(data::CompanyData& company, QWidget* parent);
};

}  // namespace accounts
