#pragma once

#include <QByteArray>
#include <QHash>
#include <vector>

#include "sheet/biff_records.h"
#include "sheet/temp_target.h"
#include "sheet/writer.h"

namespace sheet {

// .xls (Excel 97-2003, BIFF8) written by hand into an OLE2 compound file. The cell records
// collect in memory while rows arrive, because the shared string table that they refer to
// comes before the sheet in the file; BIFF8's 65,536 rows bound that memory.
class XlsWriter : public Writer {
  public:
    XlsWriter(const QString& path, const QStringList& headers);

  private:
    void writeRow(const std::vector<Cell>& cells) override;
    void complete() override;

    struct CellStyle {
        quint16 font;
        quint16 format;
        bool operator==(const CellStyle&) const = default;
    };

    void addCell(int column, const Cell& cell);
    void addText(int column, const QString& text, quint16 xf);
    void addNumber(int column, double value, quint16 xf);
    quint16 styleFor(quint16 font, const QString& formatCode);
    quint16 formatIndex(const QString& code);

    QByteArray workbookGlobals() const;
    QByteArray worksheet() const;
    void writeCompoundFile(const QByteArray& stream);

    TempTarget m_target;
    std::vector<double> m_columnWidths;
    biff::SharedStrings m_strings;
    QByteArray m_cells;
    quint32 m_row = 0;
    qint64 m_dataRows = 0;
    quint32 m_usedRows = 0;
    quint16 m_usedColumns = 0;
    std::vector<QString> m_formatCodes;   // custom formats, numbered from 164
    std::vector<CellStyle> m_cellStyles;  // cell XFs after the 21 built-in ones
};

}  // namespace sheet
