#pragma once

#include <QHash>

#include "sheet/temp_target.h"
#include "sheet/writer.h"

typedef struct lxw_workbook lxw_workbook;
typedef struct lxw_worksheet lxw_worksheet;
typedef struct lxw_format lxw_format;

namespace sheet {

// .xlsx through libxlsxwriter in its constant-memory mode: each row goes to a temporary file
// as soon as the next one starts, so memory does not grow with the list.
class XlsxWriter : public Writer {
  public:
    XlsxWriter(const QString& path, const QStringList& headers);
    ~XlsxWriter() override;

  private:
    void writeRow(const std::vector<Cell>& cells) override;
    void complete() override;

    void writeCell(int column, const Cell& cell);
    void writeText(int column, const QString& text, lxw_format* format);
    void check(int error);
    lxw_format* numberFormat(const NumberFormat& format);

    TempTarget m_target;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_headerFormat = nullptr;
    lxw_format* m_dateFormat = nullptr;
    lxw_format* m_timeFormat = nullptr;
    QHash<QString, lxw_format*> m_numberFormats;
    quint32 m_row = 0;
    qint64 m_dataRows = 0;
};

}  // namespace sheet
