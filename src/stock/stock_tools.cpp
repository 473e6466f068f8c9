/*
 * Fills the barcode and import openers in stock::links; each one hands its arguments straight to
 * its window's run function.
 */
#include "stock/stock_tools.h"

#include "stock/frm_barkod_okut.h"
#include "stock/frm_stok_excel.h"
#include "stock/stock_links.h"

namespace stock {

void registerStockToolWindows() {
    links().barcode = [](data::CompanyData& company, BarcodeMode mode, QWidget* parent) {
        Frm_Barkod_Okut::run(company, mode, parent);
    };
    links().import = [](data::CompanyData& company, QWidget* parent) {
        Frm_Stok_Excel::run(company, parent);
    };
}

}  // namespace stock
