#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "ui/grid_arrangement.h"

namespace ui {

class DataGrid;

// Layout files: the arrangement of a list's columns, kept in a settings file under Ayarlar
// (the names are in core/settingsfiles.h), written in Windows-1254 through core::IniFile.
//
// One section per view of the list, named by the view (DataGrid::viewName()). For each column
// the section holds seven keys, "<COLUMN>.<property>=<value>":
//
//     [Hareketler]
//     TARIH.Band=Left            Left, Middle or Right
//     TARIH.Position=0           place among the band's columns, hidden ones counted, from 0
//     TARIH.Width=80             pixels
//     TARIH.Visible=1            1 shown, 0 hidden
//     TARIH.Sort=Ascending       Ascending, Descending or None
//     TARIH.SortIndex=0          place among the sorted columns, from 0; -1 when not sorted
//     TARIH.GroupIndex=-1        grouping level, from 0; -1 when not grouped
//
// Reading is forgiving: keys of unknown columns, unknown properties and values that do not
// read are ignored, and a column the file does not mention (one added in a later version)
// keeps its designed place. Filters and footers are not kept.

// Whether the Shift key is held down now: a held Shift skips both restoring and storing, which
// gives the user a way back to the designed arrangement.
bool shiftHeld();

// Puts each view back to its designed arrangement and applies the file's arrangement over it;
// a missing file or section leaves the designed one. While Shift is held the file is not read.
// `file` is a layout file name ("CariHareket").
void restoreLayout(const QList<DataGrid*>& views, QStringView file);
// Writes each view's arrangement into its section, replacing that section's keys and leaving
// the rest of the file as it was. Nothing happens while Shift is held (true is returned).
bool storeLayout(const QList<DataGrid*>& views, QStringView file, QString* error = nullptr);

// The same on a full path, without looking at the keyboard.
void restoreLayoutFrom(const QList<DataGrid*>& views, const QString& path);
bool storeLayoutTo(const QList<DataGrid*>& views, const QString& path, QString* error = nullptr);

// The arrangement kept in a section; empty when the file or the section is missing.
GridArrangement readArrangement(const QString& path, const QString& section);
bool writeArrangement(const QString& path, const QString& section,
                      const GridArrangement& arrangement, QString* error = nullptr);

}  // namespace ui
