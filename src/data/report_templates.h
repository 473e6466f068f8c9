#pragma once

#include <QString>
#include <QStringList>

#include "core/paths.h"

namespace data {

// The report templates that come with the program, laid out as an installation's Rapor
// folder (Cari/, Stok/ and the few that lie in Rapor itself): "Rapor" in the shipped data
// folder of an installed program, "templates/Rapor" in the source tree that a build runs
// from. Empty when neither holds a template.
QString shippedReportTemplates(const QString& shippedData = core::shippedDataFolder());

// Copies every template under `from` into <installationDir>/Rapor, keeping the subfolders. A
// file that is already there is the user's (designed or changed by them) and is never
// overwritten. Returns the files written. An empty `from` copies nothing. Throws
// InstallationError when a folder or file cannot be written, after removing the files it had
// written (folders it made stay, empty).
QStringList installReportTemplates(const QString& installationDir,
                                   const QString& from = shippedReportTemplates());

}  // namespace data
