/*
 * Factory functions for cells and number formats. Each starts from a default Empty cell and fills
 * only the fields of its kind, so an empty text, an invalid date or an invalid time returns a
 * Kind::Empty cell.
 */
#include "sheet/cell.h"

namespace sheet {

NumberFormat NumberFormat::fixed(int decimals) {
    QString code = QStringLiteral("#,##0");
    // Negative decimals give the same code as zero, "#,##0", and store 0. fixed(2) yields
    // "#,##0.00" with decimals 2.
    if (decimals > 0) code += QLatin1Char('.') + QString(decimals, u'0');
    return NumberFormat{code, std::max(decimals, 0)};
}

Cell Cell::text(const QString& text) {
    Cell cell;
    if (text.isEmpty()) return cell;
    cell.m_kind = Kind::Text;
    cell.m_text = text;
    return cell;
}

Cell Cell::number(double value, const NumberFormat& format) {
    Cell cell;
    cell.m_kind = Kind::Number;
    cell.m_number = value;
    cell.m_format = format;
    return cell;
}

Cell Cell::date(const QDate& date) {
    Cell cell;
    if (!date.isValid()) return cell;
    cell.m_kind = Kind::Date;
    cell.m_date = date;
    return cell;
}

Cell Cell::time(const QTime& time) {
    Cell cell;
    if (!time.isValid()) return cell;
    cell.m_kind = Kind::Time;
    cell.m_time = time;
    return cell;
}

}  // namespace sheet
