#pragma once

#include <QString>

namespace accounts {

// Typed text folded the way the database's title search expression folds the stored titles
// (Turkish dotted and dotless I, then lower case), so that a prefix matches in either case.
QString foldForTitleSearch(const QString& typed);

// The statement of a title prefix search of a card table: every row whose title column begins
// with :TEXT (folded by foldForTitleSearch), ordered by the title. Wildcards typed by the user
// keep their meaning; an empty prefix matches every stored title.
QString titlePrefixSearchSql(const QString& table, const QString& titleColumn);

}  // namespace accounts
