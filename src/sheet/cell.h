#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace sheet {

// How a number cell is shown: a spreadsheet number format code, in the spreadsheet's own
// notation ("," groups thousands, "." marks decimals, whatever the reader's language), and
// the number of decimals that code shows.
struct NumberFormat {
    QString code = QStringLiteral("General");
    int decimals = -1;  // -1: as many as the number has

    // Thousands grouped and a fixed number of decimals: "#,##0" or "#,##0.00".
    static NumberFormat fixed(int decimals);
    static NumberFormat general() { return {}; }

    bool operator==(const NumberFormat&) const = default;
};

// One cell of an exported list. Numbers keep their value (a spreadsheet can sum them) and
// take their look from the format; dates and times are written as such, shown "dd.mm.yyyy" and
// "hh:mm:ss".
class Cell {
  public:
    enum class Kind { Empty, Text, Number, Date, Time };

    Cell() = default;
    static Cell text(const QString& text);
    static Cell number(double value, const NumberFormat& format = NumberFormat::general());
    // An invalid date or time makes an empty cell.
    static Cell date(const QDate& date);
    static Cell time(const QTime& time);

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    double number() const { return m_number; }
    const NumberFormat& format() const { return m_format; }
    QDate date() const { return m_date; }
    QTime time() const { return m_time; }

  private:
    Kind m_kind = Kind::Empty;
    QString m_text;
    double m_number = 0;
    NumberFormat m_format;
    QDate m_date;
    QTime m_time;
};

}  // namespace sheet
