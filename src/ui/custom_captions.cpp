/*
 * Maps a custom-field group to its three Tbl_Tanimlar caption columns and to the three data
 * columns they label. customCaptions reads the captions from Tbl_Tanimlar's current row, and
 * applyTo gives them out by position: the first text to the first name, and so on.
 * definitionColumns rejects any group outside groups(), and fieldColumns shares that check.
 */
#include "ui/custom_captions.h"

#include <QLabel>
#include <stdexcept>

#include "data/company_data.h"
#include "ui/data_grid.h"
#include "ui/property_list.h"

namespace ui {
namespace customfields {

QStringList groups() {
    return {kCariKart, kStokKart, kCariHareket, kStokHareket, kAlis, kSatis, kSevk};
}

QStringList definitionColumns(const QString& group) {
    if (!groups().contains(group))
        throw std::invalid_argument("unknown custom field group: " + group.toStdString());
    QStringList out;
    // "SEVK" gives SEVK_OZEL_ALAN_1, SEVK_OZEL_ALAN_2 and SEVK_OZEL_ALAN_3.
    for (int i = 1; i <= 3; ++i) out << QStringLiteral("%1_OZEL_ALAN_%2").arg(group).arg(i);
    return out;
}

QStringList fieldColumns(const QString& group) {
    // Called only for its check; the result is not needed.
    definitionColumns(group);  // rejects an unknown group
    if (group == kStokKart)
        return {QStringLiteral("OZELKOD1"), QStringLiteral("OZELKOD2"), QStringLiteral("OZELKOD3")};
    if (group == kCariHareket || group == kStokHareket)
        return {QStringLiteral("OZEL_KOD_1"), QStringLiteral("OZEL_KOD_2"),
                QStringLiteral("OZEL_KOD_3")};
    return {QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"),
            QStringLiteral("OZEL_ALAN_3")};
}

}  // namespace customfields

CustomCaptions customCaptions(data::CompanyData& company, const QString& group) {
    const QStringList columns = customfields::definitionColumns(group);
    data::RowSet& tanimlar = company.rowSet(QStringLiteral("Tbl_Tanimlar"));
    if (!tanimlar.isOpen()) tanimlar.open();
    // Only a row set without a current row is moved to its first row; an existing position is
    // kept.
    if (tanimlar.currentRow() < 0) tanimlar.first();
    CustomCaptions out{group, {}};
    if (tanimlar.currentRow() < 0) return out;
    for (int i = 0; i < 3; ++i) out.texts[size_t(i)] = tanimlar.value(columns[i]).toString();
    return out;
}

void CustomCaptions::applyTo(PropertyList& list) const {
    applyTo(list, customfields::fieldColumns(group));
}

void CustomCaptions::applyTo(PropertyList& list, const QStringList& rowNames) const {
    // At most three names are used. With fewer names only those get captions.
    for (int i = 0; i < 3 && i < rowNames.size(); ++i)
        if (list.hasRow(rowNames[i])) list.setCaption(rowNames[i], texts[size_t(i)]);
}

void CustomCaptions::applyTo(DataGrid& grid) const {
    applyTo(grid, customfields::fieldColumns(group));
}

void CustomCaptions::applyTo(DataGrid& grid, const QStringList& columnNames) const {
    for (int i = 0; i < 3 && i < columnNames.size(); ++i)
        if (grid.hasColumn(columnNames[i])) grid.setCaption(columnNames[i], texts[size_t(i)]);
}

void CustomCaptions::applyTo(QLabel* first, QLabel* second, QLabel* third) const {
    const std::array<QLabel*, 3> labels{first, second, third};
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i]) labels[i]->setText(texts[i]);
}

}  // namespace ui
