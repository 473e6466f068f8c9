#pragma once

#include "accounts/sheet_import_window.h"

namespace stock {

// "Excel'den Veri Al": creates stock cards from the rows of a spreadsheet, one card for each
// row with a name, in the group chosen in the window (see accounts::SheetImportWindow). The
// prices are read as numbers, whether the cell holds a number or text in the company's number
// format ("1.234,50"); a price cell that holds anything else stops the import and undoes it.
// The group focused at first is the one the stock cards page shows.
class Frm_Stok_Excel : public accounts::SheetImportWindow {
    Q_OBJECT
  public:
    explicit Frm_Stok_Excel(data::CompanyData& company, QWidget* parent = nullptr);

    // Opens the window modally; the stock cards page's "<< Excel'den Aktar".
    static void run(data::CompanyData& company, QWidget* parent);
};

}  // namespace stock
