#pragma once

namespace stock {

// Registers the barcode window (Frm_Barkod_Okut) and the spreadsheet import (Frm_Stok_Excel)
// as the openers of stock::links().barcode and stock::links().import. Each opens its window
// modally and does nothing before: the administrator check is the caller's.
void registerStockToolWindows();

}  // namespace stock
