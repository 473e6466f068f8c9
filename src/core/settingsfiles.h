#pragma once

#include <QStringView>
#include <array>

// Names of the files under the settings folder (see ProgramFolder::settingsFile).
namespace core::settingsfiles {

inline constexpr QStringView kDbAyar = u"Db_Ayar.ini";
inline constexpr QStringView kAcilis = u"Acilis.ini";
inline constexpr QStringView kOzelAlanlar = u"OzelAlanlar.ini";

// Where Db_Ayar.ini keeps the database folder.
inline constexpr QStringView kDbAyarSection = u"DB_YOL";
inline constexpr QStringView kDbAyarFolderKey = u"Veri Tabani Yol";

// The recent-value list files; list number n is at index n - 1.
inline constexpr std::array<QStringView, 32> kValueLists = {
    u"Mru.ini",
    u"Mru_Birim.ini",
    u"Mru_Banka.ini",
    u"Mru_Sube.ini",
    u"Mru_Hesap_Sahibi.ini",
    u"Ozel_Alan1.ini",
    u"Ozel_Alan2.ini",
    u"Ozel_Alan3.ini",
    u"Cari_Ozel_Kod.ini",
    u"Stok_Ozel_Kod1.ini",
    u"Stok_Ozel_Kod2.ini",
    u"Stok_Ozel_Kod3.ini",
    u"Uretici.ini",
    u"SH_Ozel_Alan1.ini",
    u"SH_Ozel_Alan2.ini",
    u"SH_Ozel_Alan3.ini",
    u"SH_Mru.ini",
    u"A_Ozel_Alan1.ini",
    u"A_Ozel_Alan2.ini",
    u"A_Ozel_Alan3.ini",
    u"Arac_Turu.ini",
    u"Arac_Plaka.ini",
    u"A_Teslim_Eden.ini",
    u"A_Teslim_Alan.ini",
    u"S_Ozel_Alan1.ini",
    u"S_Ozel_Alan2.ini",
    u"S_Ozel_Alan3.ini",
    u"SV_Ozel_Alan1.ini",
    u"SV_Ozel_Alan2.ini",
    u"SV_Ozel_Alan3.ini",
    u"SV_Teslim_Eden.ini",
    u"SV_Teslim_Alan.ini",
};
inline constexpr int kFirstValueList = 1;
inline constexpr int kLastValueList = static_cast<int>(kValueLists.size());

// The file of a list number from 1 to 32; an empty view for any other number.
constexpr QStringView valueListFileName(int listNumber) {
    if (listNumber < kFirstValueList || listNumber > kLastValueList) return {};
    return kValueLists[static_cast<std::size_t>(listNumber - 1)];
}

// The grid layout files (they have no extension).
namespace layout {
inline constexpr QStringView kCariHareket = u"CariHareket";
inline constexpr QStringView kStokHareket = u"StokHareket";
inline constexpr QStringView kTopluCariHareket = u"TopluCariHareket";
inline constexpr QStringView kCariTanimlar = u"CariTanimlar";
inline constexpr QStringView kStokTanimlar = u"StokTanimlar";
inline constexpr QStringView kTopluStokHareket = u"TopluStokHareket";
inline constexpr QStringView kAlis = u"Alis";
inline constexpr QStringView kSatis = u"Satis";
inline constexpr QStringView kSatisSevk = u"Satis_Sevk";
inline constexpr QStringView kSevkiyat = u"Sevkiyat";
}  // namespace layout

inline constexpr std::array<QStringView, 10> kLayoutFiles = {
    layout::kCariHareket,  layout::kStokHareket,  layout::kTopluCariHareket,
    layout::kCariTanimlar, layout::kStokTanimlar, layout::kTopluStokHareket,
    layout::kAlis,         layout::kSatis,        layout::kSatisSevk,
    layout::kSevkiyat,
};

}  // namespace core::settingsfiles
