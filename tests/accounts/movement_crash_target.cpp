// The account windows in a process of their own, to be killed by movement_crash_tests:
//   movement_crash_target DATABASE ACCOUNT unsaved|list
// Opens the account's statement (its long list read in the background), then either the
// movement window with a movement typed but not saved ("unsaved"), or the statement window
// itself ("list"); prints one line starting with READY and waits to be killed.
//   unsaved: READY <movement id> <1 when this connection sees the movement written>
//   list:    READY <rows read so far> <1 while the rest is still being read>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <memory>

#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_islem.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "fb/statement.h"
#include "ui/code_combo.h"
#include "ui/property_list.h"

namespace {

void ready(const QString& line) {
    std::printf("READY %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) return 2;
    data::CompanyData company;
    company.connectTo({args[1], QStringLiteral("SYSDBA"), QString()});
    const qint64 account = args[2].toLongLong();
    accounts::prepareAccountStatement(company, account);
    data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));

    std::unique_ptr<QWidget> window;
    if (args[3] == QLatin1String("unsaved")) {
        accounts::startAccountMovement(movements, account);
        auto* w = new accounts::Frm_Cari_Islem(company, accounts::Frm_Cari_Islem::FromStatement);
        window.reset(w);
        w->show();
        // As a person does it: a direction from the list, an amount typed and Enter.
        auto* direction = w->infoList()->editorAs<ui::CodeCombo>(QStringLiteral("BORC_ALACAK"));
        if (!direction) return 3;
        Q_EMIT direction->activated(0);
        QWidget* editor = w->infoList()->editor(QStringLiteral("TUTAR"));
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line && editor) line = editor->findChild<QLineEdit*>();
        if (!line) return 3;
        w->infoList()->focusRow(QStringLiteral("TUTAR"));
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("777"));
        QTest::keyClick(line, Qt::Key_Return);
        const qint64 id = movements.value(QStringLiteral("ID")).toLongLong();
        const qint64 seen =
            fb::Statement::scalar(
                company.IBTransaction(),
                QStringLiteral("select count(*) from cari_hareket where id = :ID and tutar = 777"),
                {{QStringLiteral("ID"), id}})
                .toLongLong();
        ready(QStringLiteral("%1 %2").arg(id).arg(seen));
    } else {
        window = std::make_unique<accounts::Frm_Cari_Hareket>(company);
        window->show();
        ready(
            QStringLiteral("%1 %2").arg(movements.rowCount()).arg(movements.isFetching() ? 1 : 0));
    }
    return QApplication::exec();
}
