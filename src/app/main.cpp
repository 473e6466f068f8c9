#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zarvo Stok 2.0.1"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Zarvo Stok 2.0.1"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
