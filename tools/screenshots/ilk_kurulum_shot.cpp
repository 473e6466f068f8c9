// zarvo-ilk-kurulum-screenshot OUTFILE
// Saves the first-run window as it opens, filled in with its defaults. The folders it shows
// follow the per-user data folder (XDG_DATA_HOME on Linux); nothing is created.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "app/frm_ilk_kurulum.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fputs("Kullanım: zarvo-ilk-kurulum-screenshot ÇIKTI.png\n", stderr);
        return 2;
    }
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    app::Frm_Ilk_Kurulum window;
    window.show();
    QApplication::processEvents();
    window.adjustSize();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "Kaydedilemedi: %s\n", argv[1]);
        return 1;
    }
    return 0;
}
