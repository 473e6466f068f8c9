#include "accounts/title_search.h"

namespace accounts {

QString foldForTitleSearch(const QString& typed) {
    QString folded = typed;
    folded.replace(QChar(0x0130), QLatin1Char('i'));
    folded.replace(QLatin1Char('I'), QChar(0x0131));
    return folded.toLower();
}

QString titlePrefixSearchSql(const QString& table, const QString& titleColumn) {
    // The column names are the program's own; only the typed text is a parameter.
    return QStringLiteral(
               "select * from %1 where LOWER(REPLACE(REPLACE(%2 COLLATE UTF8, 'İ', 'i'), 'I', "
               "'ı')) "
               "LIKE :TEXT || '%' order by %2")
        .arg(table, titleColumn);
}

}  // namespace accounts
