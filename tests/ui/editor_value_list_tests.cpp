/*
 * Tests the value lists behind drop-down fields: the ordering rule of ui::rememberValue,
 * ValueListField's in-memory copy and its list file, the Frm_Mru editor window, and how
 * PropertyList loads and saves its list rows. Each fixture owns an editortest::ProgramFolder, so
 * every list file starts absent in a fresh folder. Files are written and read back through
 * core::ValueList, or as raw bytes where line endings and empty lines matter. Field tests show the
 * field in an active window, so Enter, typed keys and focus loss arrive as they do for a user.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/valuelist.h"
#include "editor_test_support.h"
#include "support/recording_dialogs.h"
#include "ui/frm_mru.h"
#include "ui/property_list.h"
#include "ui/value_list_field.h"

using ui::Frm_Mru;
using ui::ValueListField;

namespace {

// Builds the expected lists from UTF-8 literals, so Turkish letters in the test data compare equal
// to what the code under test returns.
QStringList list(std::initializer_list<const char*> values) {
    QStringList out;
    for (const char* v : values) out << QString::fromUtf8(v);
    return out;
}

// --- the remember rule ---

struct RememberCase {
    // before is the list handed to rememberValue, text the value remembered, after the list
    // expected afterwards.
    std::vector<const char*> before;
    const char* text;
    std::vector<const char*> after;
};

// Names a failing case by its remembered text only, which is what tells the cases apart in the
// report.
void PrintTo(const RememberCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class RememberValue : public ::testing::TestWithParam<RememberCase> {};

TEST_P(RememberValue, PlacesTheTextFirst) {
    const RememberCase& c = GetParam();
    QStringList values;
    for (const char* v : c.before) values << QString::fromUtf8(v);
    // rememberValue reorders values in place; the test compares the same list afterwards.
    ui::rememberValue(values, QString::fromUtf8(c.text));
    QStringList expected;
    for (const char* v : c.after) expected << QString::fromUtf8(v);
    EXPECT_EQ(values, expected);
}

// Worked case: in {ADET, LT, KG, M} the text "kg" matches KG regardless of case, so KG moves to
// the front unchanged, giving {KG, ADET, LT, M}. "isparta" does not match ISPARTA under the
// Turkish pairing, so it goes in front as a new entry and ISPARTA stays. An empty text leaves the
// list alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberValue,
    ::testing::Values(
        // An equal entry in any letter case moves up and keeps its own spelling.
        RememberCase{{"ADET", "LT", "KG", "M"}, "kg", {"KG", "ADET", "LT", "M"}},
        RememberCase{{"ADET", "LT"}, "Koli", {"Koli", "ADET", "LT"}},
        RememberCase{{"ADET", "LT"}, "", {"ADET", "LT"}}, RememberCase{{}, "KG", {"KG"}},
        // Letter case by the Turkish pairs: I goes with ı, İ with i.
        RememberCase{{"a", "İSTANBUL"}, "istanbul", {"İSTANBUL", "a"}},
        RememberCase{{"a", "ISPARTA"}, "ısparta", {"ISPARTA", "a"}},
        RememberCase{{"a", "ISPARTA"}, "isparta", {"isparta", "a", "ISPARTA"}},
        // Blanks at either end belong to the value.
        RememberCase{{"KG"}, "KG ", {"KG ", "KG"}},
        // Of duplicates the first moves.
        RememberCase{{"a", "X", "x"}, "x", {"X", "a", "x"}}));

// --- the field's copy and its file ---

class ValueListFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        field.setListNumber(2);  // Mru_Birim.ini
        // The field must sit in an active window for key clicks and the later focus change to
        // reach it.
        editortest::showActive(field);
    }
    QString file() const { return folder.listFile(2); }
    void writeList(const QStringList& values) {
        ASSERT_TRUE(core::ValueList::write(file(), values));
    }

    editortest::ProgramFolder folder;
    ValueListField field;
};

TEST_F(ValueListFieldTest, MissingFileIsCreatedEmptyOnLoad) {
    // The fresh ProgramFolder guarantees no list file exists before load.
    ASSERT_FALSE(QFile::exists(file()));
    field.load();
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_EQ(QFileInfo(file()).size(), 0);
    EXPECT_TRUE(field.values().isEmpty());
    EXPECT_EQ(field.count(), 0);
}

TEST_F(ValueListFieldTest, EmptyLineIsAnEmptyEntryOfTheDropDown) {
    // Raw bytes with CR LF endings and an empty middle line; load must keep that line as an empty
    // entry at index 1 rather than skip it.
    folder.write(file(), "KG\r\n\r\nADET\r\n");
    field.load();
    EXPECT_EQ(field.values(), list({"KG", "", "ADET"}));
    ASSERT_EQ(field.count(), 3);
    EXPECT_EQ(field.itemText(1), QString());
}

TEST_F(ValueListFieldTest, ConfirmedTextIsRememberedButReachesTheFileOnlyBySave) {
    writeList(list({"ADET", "LT", "KG"}));
    field.load();
    // Counts valueEdited, which the tests expect once per confirmed text and never for a reload.
    QSignalSpy edited(&field, &ValueListField::valueEdited);

    field.lineEdit()->clear();
    // "kg" plus Return confirms the text: the existing KG entry moves to the front with its own
    // spelling, while the edit box and the signal keep "kg" as typed. The file still holds the old
    // order, because only save writes it.
    QTest::keyClicks(&field, QStringLiteral("kg"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.currentText(), QStringLiteral("kg"));  // typed text stays as typed
    EXPECT_EQ(field.values(), list({"KG", "ADET", "LT"}));
    EXPECT_EQ(field.itemText(0), QStringLiteral("KG"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0], QVariant(QStringLiteral("kg")));
    EXPECT_EQ(core::ValueList::read(file()), list({"ADET", "LT", "KG"}));

    // Leaving the field confirms as Enter does.
    field.lineEdit()->clear();
    field.lineEdit()->insert(QStringLiteral("Şişe"));  // QTest types ASCII only
    // Activating a second window takes the focus out of the field, which must confirm the text
    // exactly as Enter did: a second valueEdited and the new value at the front.
    QLineEdit next;
    next.show();
    next.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&next));
    EXPECT_EQ(field.values().first(), QStringLiteral("Şişe"));
    EXPECT_EQ(edited.count(), 2);

    ASSERT_TRUE(field.save());
    // Save writes the copy in its current order: the last confirmed text first, then KG, ADET and
    // LT, each line ending in CR LF.
    EXPECT_EQ(folder.bytes(file()), QByteArray("\xDE"
                                               "i\xFE"
                                               "e\r\nKG\r\nADET\r\nLT\r\n"));
}

TEST_F(ValueListFieldTest, EmptyTextChangesNothing) {
    writeList(list({"ADET"}));
    field.load();
    // An empty value confirmed by commit must not be added to the list or move anything.
    field.setValue(QString());
    field.commit();
    EXPECT_EQ(field.values(), list({"ADET"}));
}

TEST_F(ValueListFieldTest, FileThatCannotBeWrittenIsReported) {
    testsupport::RecordingDialogs dialogs;
    // A directory standing at the file's path makes opening the file for writing fail, so save has
    // to take its failure path.
    QDir().mkpath(file());  // a folder where the file should be
    field.setValues(list({"KG"}));
    EXPECT_FALSE(field.save());
    // The failure is expected to show exactly one Error message with some text, read back through
    // dialogs.shown().
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    EXPECT_FALSE(dialogs.shown()[0].text.isEmpty());
}

TEST_F(ValueListFieldTest, EllipsisDoesNotOpenTheEditorWhenTheListCannotBeSaved) {
    testsupport::RecordingDialogs dialogs;
    field.setValues(list({"ADET"}));
    // remember puts Koli at the front of the in-memory copy only; nothing is saved yet.
    field.remember(QStringLiteral("Koli"));
    QDir().mkpath(file());  // a folder where the file should be
    QTimer guard;           // closes an editor that should not have opened, so the test cannot hang
    guard.setSingleShot(true);
    // If a modal window is active when the zero-interval timer fires, the editor opened against
    // the test's expectation: it records a failure and closes the window so exec returns.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the list editor opened";
            modal->close();
        }
    });
    guard.start(0);
    QSignalSpy closed(&field, &ValueListField::listEditorClosed);
    // The ellipsis saves before opening the editor. Here the save fails, so the test expects one
    // message, no listEditorClosed and the copy still holding Koli in front.
    field.ellipsisAction()->trigger();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(field.values(), list({"Koli", "ADET"}));  // nothing remembered is lost
}

TEST_F(ValueListFieldTest, EllipsisSavesEditsReReadsAndLoads) {
    writeList(list({"ADET", "LT"}));
    field.load();
    field.lineEdit()->clear();
    QTest::keyClicks(&field, QStringLiteral("Koli"));  // typed, not yet confirmed

    QStringList seenByEditor;
    // Runs inside the editor's event loop: records what the editor read from the file, adds Paket
    // through the editor's own box and add method, then accepts.
    editortest::onNextModal<Frm_Mru>([&](Frm_Mru& editor) {
        seenByEditor = editor.values();
        editor.findChild<QLineEdit*>(QStringLiteral("edtDeger"))->setText(QStringLiteral("Paket"));
        editor.addValue();
        editor.accept();
    });
    QStringList fileWhenClosed;
    QStringList copyWhenClosed;
    // Captures the file and the field's copy at the moment listEditorClosed fires, so the test can
    // tell which of the two was already updated.
    QObject::connect(&field, &ValueListField::listEditorClosed, [&] {
        fileWhenClosed = core::ValueList::read(file());
        copyWhenClosed = field.values();
    });
    QSignalSpy edited(&field, &ValueListField::valueEdited);
    // Returns only after the modal editor has closed.
    field.ellipsisAction()->trigger();

    // The typed text was confirmed and saved before the editor read the file.
    EXPECT_EQ(seenByEditor, list({"Koli", "ADET", "LT"}));
    // Only the confirmation of Koli counts; reloading the list after the editor closes must not
    // emit valueEdited.
    EXPECT_EQ(edited.count(), 1);
    // The window re-reads its row while the old copy is still loaded; then the list loads.
    EXPECT_EQ(fileWhenClosed, list({"Koli", "ADET", "LT", "Paket"}));
    EXPECT_EQ(copyWhenClosed, list({"Koli", "ADET", "LT"}));
    EXPECT_EQ(field.values(), list({"Koli", "ADET", "LT", "Paket"}));
    // The reload keeps the text shown in the field.
    EXPECT_EQ(field.currentText(), QStringLiteral("Koli"));
}

TEST_F(ValueListFieldTest, EditorThatDeletedEveryValueLeavesAnEmptyFileAndNoOffers) {
    writeList(list({"ADET", "LT"}));
    field.load();
    editortest::onNextModal<Frm_Mru>([](Frm_Mru& editor) {
        auto* values = editor.findChild<QListWidget*>(QStringLiteral("lstDegerler"));
        // Deleting row 0 until the widget is empty removes every value, including any duplicates.
        while (values->count() > 0) {
            values->setCurrentRow(0);
            editor.deleteSelected();
        }
        editor.reject();  // closing by Esc saves too
    });
    // editList opens the editor directly; the test expects a zero-length file and a drop-down with
    // no entries afterwards.
    field.editList();
    EXPECT_EQ(QFileInfo(file()).size(), 0);
    EXPECT_TRUE(field.values().isEmpty());
    EXPECT_EQ(field.count(), 0);
}

// --- the editor ---

class FrmMruTest : public ::testing::Test {
  protected:
    // Writes list 3 before constructing Frm_Mru(3), so the editor reads that content when it
    // opens. The widgets are found by object name, so the tests depend on those names.
    void open(const QStringList& values) {
        ASSERT_TRUE(core::ValueList::write(folder.listFile(3), values));
        editor = std::make_unique<Frm_Mru>(3);
        editor->show();
        text = editor->findChild<QLineEdit*>(QStringLiteral("edtDeger"));
        valuesList = editor->findChild<QListWidget*>(QStringLiteral("lstDegerler"));
    }
    void click(const char* name) {
        QTest::mouseClick(editor->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    void select(int row) { valuesList->setCurrentRow(row); }

    editortest::ProgramFolder folder;
    std::unique_ptr<Frm_Mru> editor;
    QLineEdit* text = nullptr;
    QListWidget* valuesList = nullptr;
};

TEST_F(FrmMruTest, WindowAsDesigned) {
    // The empty middle value checks that an empty line of the file survives into the editor as its
    // own entry.
    open(list({"Ziraat", "", "Vakıf"}));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Otomatik Tamamlama : Ayarlar"));
    EXPECT_TRUE(editor->isModal());
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowSystemMenuHint);
    // The empty line of the file is an entry of its own.
    EXPECT_EQ(editor->values(), list({"Ziraat", "", "Vakıf"}));
    // No button may be auto-default, so Return typed in the box does not press a button of the
    // dialog.
    for (const char* name :
         {"btnYeni", "btnGuncelle", "btnEkle", "btnDegistir", "btnSil", "btnKapat"}) {
        auto* b = editor->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->autoDefault()) << name;
    }
    EXPECT_FALSE(text->accessibleName().isEmpty());
    EXPECT_FALSE(valuesList->accessibleName().isEmpty());
}

// Ekle with an empty box adds nothing. "ziraat" is appended although it equals "Ziraat" apart from
// case, unlike rememberValue, and the box is cleared after each add.
TEST_F(FrmMruTest, EkleAppendsEvenDuplicatesAndIgnoresAnEmptyBox) {
    open(list({"Ziraat"}));
    click("btnEkle");
    EXPECT_EQ(editor->values(), list({"Ziraat"}));
    text->setText(QStringLiteral("ziraat"));
    click("btnEkle");
    EXPECT_TRUE(text->text().isEmpty());
    text->setText(QStringLiteral("Halk"));
    click("btnEkle");
    EXPECT_EQ(editor->values(), list({"Ziraat", "ziraat", "Halk"}));
}

TEST_F(FrmMruTest, DegistirWorksOnlyOnAPositionTakenByGuncelle) {
    open(list({"Ziraat", "Halk", "Vakıf"}));
    text->setText(QStringLiteral("Garanti"));
    // Degistir changes nothing until Guncelle has taken a position during this opening of the
    // editor.
    click("btnDegistir");  // nothing taken in this opening yet
    EXPECT_EQ(editor->values(), list({"Ziraat", "Halk", "Vakıf"}));

    valuesList->clearSelection();
    click("btnGuncelle");  // nothing selected
    EXPECT_EQ(text->text(), QStringLiteral("Garanti"));

    // Guncelle on row 1 copies "Halk" into the box and takes position 1. Moving the selection to
    // row 2 leaves that position in place, so Degistir writes "Halkbank" into row 1 and clears the
    // box.
    select(1);
    click("btnGuncelle");
    EXPECT_EQ(text->text(), QStringLiteral("Halk"));
    select(2);  // the selection moves on; the taken position stays
    text->setText(QStringLiteral("Halkbank"));
    click("btnDegistir");
    EXPECT_EQ(editor->values(), list({"Ziraat", "Halkbank", "Vakıf"}));
    EXPECT_TRUE(text->text().isEmpty());

    // An empty box gives an empty value.
    click("btnDegistir");
    EXPECT_EQ(editor->values(), list({"Ziraat", "", "Vakıf"}));
}

TEST_F(FrmMruTest, DegistirAfterThePositionWasDeletedChangesNothing) {
    open(list({"Ziraat", "Halk"}));
    select(1);
    click("btnGuncelle");
    // Sil removes the taken row 1; the later Degistir must neither change Ziraat nor append
    // "Yeni".
    click("btnSil");
    text->setText(QStringLiteral("Yeni"));
    click("btnDegistir");
    EXPECT_EQ(editor->values(), list({"Ziraat"}));
}

TEST_F(FrmMruTest, SilDeletesTheSelectedValueWithoutAsking) {
    testsupport::RecordingDialogs dialogs;
    open(list({"Ziraat", "Halk"}));
    // Sil without a selection removes nothing; with row 0 selected it deletes at once, and no
    // dialog is shown in either case.
    valuesList->clearSelection();
    click("btnSil");
    EXPECT_EQ(editor->values(), list({"Ziraat", "Halk"}));
    select(0);
    click("btnSil");
    EXPECT_EQ(editor->values(), list({"Halk"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FrmMruTest, YeniClearsTheBox) {
    open({});
    text->setText(QStringLiteral("x"));
    click("btnYeni");
    EXPECT_TRUE(text->text().isEmpty());
}

TEST_F(FrmMruTest, ClosingWritesTheListInTheOrderShown) {
    open(list({"Ziraat", "Halk"}));
    text->setText(QStringLiteral("Vakıf"));
    click("btnEkle");
    select(0);
    click("btnSil");
    // Kapat hides the editor and writes the list as shown: Ziraat deleted, Vakıf appended after
    // Halk.
    click("btnKapat");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(core::ValueList::read(folder.listFile(3)), list({"Halk", "Vakıf"}));
}

// --- windows with list fields ---

TEST(ValueListRows, NewInstallationCreatesEveryListFileEmpty) {
    editortest::ProgramFolder folder;
    // Three list rows use list numbers 1, 2 and 3. loadValueLists must create each of their files
    // with zero length and no file for number 4.
    ui::PropertyList rows(
        {ui::PropertyRow::valueList(QStringLiteral("ACIKLAMA"), QStringLiteral("İşlem Açıklama :"),
                                    1),
         ui::PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim :"), 2),
         ui::PropertyRow::valueList(QStringLiteral("BANKA"), QStringLiteral("Banka Adı :"), 3)});
    rows.loadValueLists();
    for (int n : {1, 2, 3}) {
        EXPECT_TRUE(QFile::exists(folder.listFile(n))) << n;
        EXPECT_EQ(QFileInfo(folder.listFile(n)).size(), 0) << n;
    }
    EXPECT_FALSE(QFile::exists(folder.listFile(4)));

    // Only the BIRIM row, list 2, gets a value; saveValueLists writes KG there and leaves list 1
    // empty.
    rows.valueListField(QStringLiteral("BIRIM"))->remember(QStringLiteral("KG"));
    EXPECT_TRUE(rows.saveValueLists());
    EXPECT_EQ(core::ValueList::read(folder.listFile(2)), list({"KG"}));
    EXPECT_TRUE(core::ValueList::read(folder.listFile(1)).isEmpty());
}

}  // namespace
