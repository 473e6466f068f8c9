/*
 * Keeps the column arrangement of grid views in a settings file, one section per view and one key
 * per column property. readArrangement parses "NAME.Property" keys through readProperty into one
 * ReadColumn per column, then keeps only the columns whose band and position both read, and fills
 * defaults for everything else. writeArrangement writes all seven keys for every column and
 * replaces the section as a whole. restoreLayout and storeLayout turn a layout name into a
 * settings path and check the Shift key first, while the From/To variants take a full path and
 * skip that check.
 */
#include "ui/layout_file.h"

#include <QGuiApplication>
#include <map>

#include "core/inifile.h"
#include "core/paths.h"
#include "ui/data_grid.h"

namespace ui {
namespace {

// Property names are compared case-insensitively on reading, so these spellings only fix what is
// written.
const QString kBand = QStringLiteral("Band");
const QString kPosition = QStringLiteral("Position");
const QString kWidth = QStringLiteral("Width");
const QString kVisible = QStringLiteral("Visible");
const QString kSort = QStringLiteral("Sort");
const QString kSortIndex = QStringLiteral("SortIndex");
const QString kGroupIndex = QStringLiteral("GroupIndex");

// Any band other than Left or Right yields "Middle"; readProperty recognises a band by comparing
// the value against this text for each of the three bands.
QString bandText(GridBand b) {
    switch (b) {
        case GridBand::Left:
            return QStringLiteral("Left");
        case GridBand::Right:
            return QStringLiteral("Right");
        case GridBand::Middle:
            break;
    }
    return QStringLiteral("Middle");
}

// Same pattern as bandText: every sort other than Ascending or Descending is written as "None".
QString sortText(GridSort s) {
    switch (s) {
        case GridSort::Ascending:
            return QStringLiteral("Ascending");
        case GridSort::Descending:
            return QStringLiteral("Descending");
        case GridSort::None:
            break;
    }
    return QStringLiteral("None");
}

// What one column's keys said; a property the file did not give (or gave badly) is unset.
struct ReadColumn {
    GridColumnArrangement values;
    bool band = false, position = false, width = false, visible = false, sort = false;
};

// The value is parsed as a number once, and each numeric property needs it to parse, so
// "Width=abc" leaves the width unset. Position accepts 0 and up, but Width only accepts positive
// numbers, so "Width=0" counts as not given. Band and Sort must match one of their enum texts, or
// the flag stays false.
void readProperty(ReadColumn& c, const QString& property, const QString& value) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (property.compare(kBand, Qt::CaseInsensitive) == 0) {
        for (GridBand b : {GridBand::Left, GridBand::Middle, GridBand::Right})
            if (value.compare(bandText(b), Qt::CaseInsensitive) == 0) {
                c.values.band = b;
                c.band = true;
            }
    } else if (property.compare(kPosition, Qt::CaseInsensitive) == 0 && ok && number >= 0) {
        c.values.position = number;
        c.position = true;
    } else if (property.compare(kWidth, Qt::CaseInsensitive) == 0 && ok && number > 0) {
        c.values.width = number;
        c.width = true;
    } else if (property.compare(kVisible, Qt::CaseInsensitive) == 0 && ok) {
        c.values.visible = number != 0;
        c.visible = true;
    } else if (property.compare(kSort, Qt::CaseInsensitive) == 0) {
        for (GridSort s : {GridSort::None, GridSort::Ascending, GridSort::Descending})
            if (value.compare(sortText(s), Qt::CaseInsensitive) == 0) {
                c.values.sort = s;
                c.sort = true;
            }
    } else if (property.compare(kSortIndex, Qt::CaseInsensitive) == 0 && ok) {
        // SortIndex and GroupIndex carry no flag; anything below -1 is clamped, so "GroupIndex=-5"
        // reads as -1.
        c.values.sortIndex = std::max(number, -1);
    } else if (property.compare(kGroupIndex, Qt::CaseInsensitive) == 0 && ok) {
        c.values.groupIndex = std::max(number, -1);
    }
}

QString viewsFile(QStringView file) {
    return core::ProgramFolder::settingsFile(file);
}

}  // namespace

bool shiftHeld() {
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

GridArrangement readArrangement(const QString& path, const QString& section) {
    std::map<QString, ReadColumn> columns;
    QStringList order;  // columns in file order, for a stable result
    for (const auto& [key, value] : core::IniFile::readSection(path, section)) {
        // Keys are split at the last dot, so "A.B.Width" belongs to column "A.B"; keys with no dot
        // or a leading dot are skipped.
        const qsizetype dot = key.lastIndexOf(u'.');
        if (dot <= 0) continue;
        // Names are upper-cased, so "tarih.Width" and "TARIH.Band" fill the same column; std::map
        // sorts by name, so `order` keeps the order of first appearance.
        const QString name = key.left(dot).toUpper();
        if (!columns.count(name)) order << name;
        ReadColumn& c = columns[name];
        c.values.name = name;
        readProperty(c, key.mid(dot + 1), value);
    }
    GridArrangement out;
    for (const QString& name : order) {
        const ReadColumn& c = columns[name];
        // A column without a band and a place cannot be put anywhere: the file is damaged
        // for it, and it keeps its designed place.
        if (!c.band || !c.position) continue;
        GridColumnArrangement a = c.values;
        // Defaults for properties that did not read: width 0 and visible; a sort index survives
        // only with a real direction, so "Sort=None" with "SortIndex=2" becomes None and -1.
        if (!c.width) a.width = 0;
        if (!c.visible) a.visible = true;
        if (!c.sort || a.sort == GridSort::None) {
            a.sort = GridSort::None;
            a.sortIndex = -1;
        }
        out.push_back(a);
    }
    return out;
}

bool writeArrangement(const QString& path, const QString& section,
                      const GridArrangement& arrangement, QString* error) {
    // SortIndex is forced to -1 for unsorted columns, matching what the reader does.
    core::IniFile::Entries entries;
    for (const GridColumnArrangement& a : arrangement) {
        const QString p = a.name + u'.';
        entries.append({p + kBand, bandText(a.band)});
        entries.append({p + kPosition, QString::number(a.position)});
        entries.append({p + kWidth, QString::number(a.width)});
        entries.append({p + kVisible, a.visible ? QStringLiteral("1") : QStringLiteral("0")});
        entries.append({p + kSort, sortText(a.sort)});
        entries.append(
            {p + kSortIndex, QString::number(a.sort == GridSort::None ? -1 : a.sortIndex)});
        entries.append({p + kGroupIndex, QString::number(a.groupIndex)});
    }
    return core::IniFile::replaceSection(path, section, entries, error);
}

void restoreLayoutFrom(const QList<DataGrid*>& views, const QString& path) {
    // Each view reads its own section by its name; a missing section gives an empty arrangement.
    for (DataGrid* view : views) view->restoreArrangement(readArrangement(path, view->viewName()));
}

bool storeLayoutTo(const QList<DataGrid*>& views, const QString& path, QString* error) {
    // Stops at the first section that fails; sections already written stay written, and later
    // views are not tried.
    for (DataGrid* view : views)
        if (!writeArrangement(path, view->viewName(), view->arrangement(), error)) return false;
    return true;
}

void restoreLayout(const QList<DataGrid*>& views, QStringView file) {
    // With Shift held, each view is reset to its designed arrangement and the file is not read.
    if (shiftHeld()) {
        for (DataGrid* view : views) view->resetArrangement();
        return;
    }
    restoreLayoutFrom(views, viewsFile(file));
}

bool storeLayout(const QList<DataGrid*>& views, QStringView file, QString* error) {
    // Reports success without writing, so the file keeps the arrangement it had.
    if (shiftHeld()) return true;
    return storeLayoutTo(views, viewsFile(file), error);
}

}  // namespace ui
