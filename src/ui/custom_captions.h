#pragma once

#include <QString>
#include <QStringList>
#include <array>

class QLabel;

namespace data {
class CompanyData;
}

namespace ui {

class DataGrid;
class PropertyList;

// The groups of custom fields. Each names the first part of its three TANIMLAR columns
// ("CARI_KART" for CARI_KART_OZEL_ALAN_1 to _3).
namespace customfields {
inline const QString kCariKart = QStringLiteral("CARI_KART");
inline const QString kStokKart = QStringLiteral("STOK_KART");
inline const QString kCariHareket = QStringLiteral("CARI_HAREKET");
inline const QString kStokHareket = QStringLiteral("STOK_HAREKET");
inline const QString kAlis = QStringLiteral("ALIS");
inline const QString kSatis = QStringLiteral("SATIS");
inline const QString kSevk = QStringLiteral("SEVK");

// Every group, in the order of the definitions window's tabs.
QStringList groups();
// The three TANIMLAR columns of a group ("CARI_KART_OZEL_ALAN_1", ...).
QStringList definitionColumns(const QString& group);
// The three data columns the group's captions label: OZEL_ALAN_1 to _3 of CARI_KART, ALIS,
// SATIS and SEVKIYAT, OZELKOD1 to OZELKOD3 of STOK_KART, OZEL_KOD_1 to _3 of the movements.
QStringList fieldColumns(const QString& group);
}  // namespace customfields

// The company's captions of one group of custom fields, as Tbl_Tanimlar holds them when read.
// A window takes them when it is shown (a page when it is entered) and keeps them while it is
// open, so a changed definition shows in the windows opened afterwards. An undefined caption
// is an empty text, and it is applied as such: the field then has no caption at all.
//
//     ui::customCaptions(company, ui::customfields::kStokKart).applyTo(*propertyList);
//     ui::customCaptions(company, ui::customfields::kCariHareket).applyTo(*grid);
struct CustomCaptions {
    QString group;
    std::array<QString, 3> texts;

    const QString& operator[](int i) const { return texts[size_t(i)]; }

    // Captions the rows or columns named after the group's data columns; with names, those
    // (first, second, third). Names the list lacks are passed over, so a list that shows
    // only some of the fields is captioned the same way.
    void applyTo(PropertyList& list) const;
    void applyTo(PropertyList& list, const QStringList& rowNames) const;
    void applyTo(DataGrid& grid) const;
    void applyTo(DataGrid& grid, const QStringList& columnNames) const;
    // The caption labels beside the fields of an entry window; the text is replaced whole.
    void applyTo(QLabel* first, QLabel* second, QLabel* third) const;
};

// Reads the captions of a group from the current row of Tbl_Tanimlar, opening the row set
// when it is not open yet. Without a row every caption is empty. Throws
// std::invalid_argument for a group that does not exist and fb::DbError when the database
// cannot be read.
CustomCaptions customCaptions(data::CompanyData& company, const QString& group);

}  // namespace ui
