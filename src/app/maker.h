#pragma once

#include <QString>

namespace app {

// The maker's contact details and the product's name and version: values of the build, set
// in one place (CMake cache variables ZARVO_MAKER_*), shown by the login, about and help
// windows and used for the web and mail links.
struct Maker {
    QString name;
    QString telephone;
    QString mobile;
    QString web;
    QString mail;
};

const Maker& maker();

inline const QString kVersion = QStringLiteral("2.0.1");

// Opens the maker's web address in the default browser.
void openMakerWeb();
// Opens a new mail to the maker with the given subject and an already encoded body.
bool openMail(const QString& subject, const QString& encodedBody = {});

}  // namespace app
