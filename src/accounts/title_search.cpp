#include "accounts/title_search.h"

#include "ui/grid_text.h"

namespace accounts {

QString foldForTitleSearch(const QString& typed) {
    return ui::gridtext::fold(typed);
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
