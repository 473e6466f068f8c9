#pragma once

#include <QStringList>
#include <QTextStream>

namespace admin {

// "report": runs an entry of the report menus on a company's database and writes the prepared
// report to a PDF, .xlsx or .csv file. Throws Failure for what the user must put right.
int cmdReport(const QStringList& raw, QTextStream& out, QTextStream& err);

// Whether the command line is the report command, which paints and so needs a GUI
// application (the other commands run on a core one).
bool isReportCommand(const QStringList& args);

}  // namespace admin
