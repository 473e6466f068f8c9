/*
 * Tests the report designer and the windows that open it. Covered are dropping a palette field
 * onto a band, keyboard and mouse edits as single undo steps, Ctrl+Tab selection, the property
 * panel, the save question on closing, and the folder browser that lists templates. Most windows
 * under test run modally, so whenModal() queues the test's actions on the event loop before the
 * call that opens the window, and it nests when that window opens another. DesignerTest points the
 * program folder at the fixture's temporary folder, so report folders and saved templates stay
 * inside it. Positions are given in millimetres inside a band and converted to canvas pixels by
 * at().
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "core/paths.h"
#include "report/template.h"
#include "report_fixture.h"
#include "reports/design_canvas.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_onizleme.h"
#include "reports/frm_rapor_tasarim.h"
#include "reports/frmtanimlirapor.h"

namespace reportstest {
namespace {

using report::BandKind;
using report::ReportObject;
using report::ReportTemplate;
using reports::DesignCanvas;
using reports::Frm_DataModule_Rapor;
using reports::Frm_Rapor_Tasarim;
using reports::FRMTANIMLIRAPOR;

// Runs `act` on the modal window of type Window the next event loop shows; any other modal
// window fails the test and is closed, so that a test cannot hang.
template <class Window>
void whenModal(std::function<void(Window&)> act) {
    // A zero-delay timer fires only once an event loop runs, which here is inside the modal
    // window's own exec(). Callers therefore arm it before making the call that opens the window.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A preview marked "preparing" is not yet the window to act on. Re-arming checks again on
        // the next turn of the loop, and keeps doing so until the property is cleared.
        if (modal && modal->property("preparing").toBool()) {
            whenModal(act);  // a preview whose report is still being laid out
            return;
        }
        // qobject_cast gives null both when no window is modal and when the modal window has
        // another type. Both cases fall through to the failure below.
        if (auto* window = qobject_cast<Window*>(modal)) {
            // Shortcuts reach the active window only, as on a desktop.
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            act(*window);
            // A failed step may leave it open: closed without asking, so the test ends.
            if (window->isVisible()) {
                ADD_FAILURE() << Window::staticMetaObject.className() << " left open";
                // done(0) ends exec() as a rejection, so the call that opened the window returns.
                window->done(0);
            }
            return;
        }
        ADD_FAILURE() << "expected a modal " << Window::staticMetaObject.className();
        // Closing the unexpected window lets its exec() return and the test continue to its end.
        if (modal) modal->close();
    });
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void. A missing action is logged as a failure, and null is returned.
QAction* action(QWidget& window, const char* name) {
    auto* a = window.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

void addBand(Frm_Rapor_Tasarim& designer, const QString& caption) {
    // The band kind is chosen by its caption in the bantEkle menu. `return a->trigger()` returns
    // void and stops at the first match.
    for (QAction* a : action(designer, "bantEkle")->menu()->actions())
        if (a->text() == caption) return a->trigger();
    ADD_FAILURE() << "no band " << caption.toStdString();
}

// The palette's entry of a dataset's field, as the model the view drags from sees it.
QModelIndex paletteIndex(Frm_Rapor_Tasarim& designer, const QString& dataset,
                         const QString& field) {
    // The palette model is a two-level tree, with datasets at the top and their fields as
    // children. An invalid index is returned when either name is not found.
    QAbstractItemModel* model = designer.palette()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex top = model->index(r, 0);
        if (top.data().toString() != dataset) continue;
        for (int c = 0; c < model->rowCount(top); ++c)
            if (model->index(c, 0, top).data().toString() == field) return model->index(c, 0, top);
    }
    return {};
}

// A point of the band's body, in millimetres from its top left corner.
QPoint at(DesignCanvas* canvas, int band, double xMm, double yMm) {
    // bandRect is in canvas pixels and scale() converts millimetres to pixels. For example, a body
    // at (40, 100) with scale 4 puts (12.3 mm, 1 mm) at (89.2, 104), which toPoint() rounds to
    // (89, 104).
    const QRectF body = canvas->bandRect(band);
    return (body.topLeft() + QPointF(xMm, yMm) * canvas->scale()).toPoint();
}

const ReportObject& object(Frm_Rapor_Tasarim& designer, int band, int index) {
    // Returns a reference into the live document. The tests fetch it again after each edit rather
    // than keeping it across edits.
    return designer.document().page().bands.at(band).objects.at(index);
}

QByteArray bytes(const QString& path) {
    // Empty when the file cannot be opened, so a comparison with bytes read from an existing file
    // then fails.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DesignerTest : public ReportFixture {
  protected:
    // With the override set, reportFolder() and startFolder() resolve under the fixture's
    // temporary folder. TearDown clears the override before the fixture's own teardown runs.
    void SetUp() override {
        ReportFixture::SetUp();
        core::ProgramFolder::setOverride(m_dir.file(QStringLiteral("program")));
    }
    void TearDown() override {
        core::ProgramFolder::setOverride(QString());
        ReportFixture::TearDown();
    }

    // Creates missing parent folders first. The content defaults to empty, which is enough for
    // tests that only look at file names.
    QString writeFile(const QString& path, const QByteArray& content = {}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
};

TEST_F(DesignerTest, FieldDroppedFromThePaletteIsPreviewedAndKaydetCreatesTheMissingTemplate) {
    // Fr_Rapor is bound to an open row set holding one account, so its fields appear in the
    // palette and the preview shows one row.
    addAccount(QStringLiteral("Şükrü Öğütçü"));
    data::RowSet& rows = rs("Tbl_Rapor");
    rows.setSql(QStringLiteral("select ID, UNVANI from CARI_KART"));
    rows.open();
    Frm_DataModule_Rapor module(m_data, nullptr);
    module.bind(QStringLiteral("Fr_Rapor"), &rows);
    // Yeni.fr3 does not exist yet, so designReport opens the designer on an empty report for that
    // path.
    const QString path = m_dir.file(QStringLiteral("Yeni.fr3"));

    QStringList previewed;
    bool shown = false;
    // Armed before designReport below, which blocks until the designer is rejected.
    whenModal<Frm_Rapor_Tasarim>([&](Frm_Rapor_Tasarim& designer) {
        shown = true;
        EXPECT_TRUE(designer.document().page().bands.empty());
        // A dataset whose rows have not been read gives its name only.
        QAbstractItemModel* palette = designer.palette()->model();
        const auto alt = palette->match(palette->index(0, 0), Qt::DisplayRole,
                                        QStringLiteral("Fr_Rapor_Alt"), 1, Qt::MatchExactly);
        ASSERT_EQ(alt.size(), 1);
        EXPECT_EQ(palette->rowCount(alt.front()), 0);

        addBand(designer, QStringLiteral("Ana Veri"));
        DesignCanvas* canvas = designer.canvas();
        const QModelIndex field =
            paletteIndex(designer, QStringLiteral("Fr_Rapor"), QStringLiteral("UNVANI"));
        ASSERT_TRUE(field.isValid());
        // The mime data of the field's index is what a drag from the palette view would carry.
        std::unique_ptr<QMimeData> mime(palette->mimeData({field}));
        ASSERT_NE(mime, nullptr);
        // As a drag does: entering the canvas makes it the target the drop goes to.
        QDragEnterEvent enter(at(canvas, 0, 12.3, 1), Qt::CopyAction, mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // The enter event is sent and checked first, as in a real drag, before the drop.
        QApplication::sendEvent(canvas, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at(canvas, 0, 12.3, 1), Qt::CopyAction, mime.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(canvas, &drop);
        ASSERT_TRUE(drop.isAccepted());

        ASSERT_EQ(designer.document().page().bands[0].objects.size(), 1u);
        const ReportObject& o = object(designer, 0, 0);
        // The dropped text is a field reference in the form [dataset."field"].
        EXPECT_EQ(o.text, QStringLiteral("[Fr_Rapor.\"UNVANI\"]"));
        // Both coordinates snap to the 2.5 mm grid: 12.3 mm becomes 12.5 and 1 mm becomes 0.
        EXPECT_EQ(o.x, 12.5);  // on the grid
        EXPECT_EQ(o.y, 0);
        // The dropped object becomes the selection, compared by address.
        EXPECT_EQ(designer.document().selectedObject(), &o);

        // The preview shows the report as designed, before it is saved.
        whenModal<reports::Frm_Rapor_Onizleme>([&](reports::Frm_Rapor_Onizleme& preview) {
            previewed = texts(preview.pages());
            preview.reject();
        });
        action(designer, "onizleme")->trigger();
        // Previewing does not write the template to disk.
        EXPECT_FALSE(QFile::exists(path));
        // The window manager gives the focus back to the designer when the preview closes.
        QApplication::setActiveWindow(&designer);

        // Ctrl+S creates the missing file at path, and isModified() turning false confirms the
        // save.
        QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(designer.document().isModified());
        designer.reject();
    });
    module.designReport(path);
    ASSERT_TRUE(shown);
    EXPECT_EQ(previewed, QStringList{QStringLiteral("Şükrü Öğütçü")});
    // No message box was shown anywhere along the way.
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();

    const ReportTemplate saved = ReportTemplate::loadFile(path);
    ASSERT_EQ(saved.pages.size(), 1u);
    ASSERT_EQ(saved.pages[0].bands.size(), 1u);
    EXPECT_EQ(saved.pages[0].bands[0].kind, BandKind::MasterData);
    EXPECT_EQ(saved.pages[0].bands[0].dataset, QStringLiteral("Fr_Rapor"));
    ASSERT_EQ(saved.pages[0].bands[0].objects.size(), 1u);
    EXPECT_EQ(saved.pages[0].bands[0].objects[0].text, QStringLiteral("[Fr_Rapor.\"UNVANI\"]"));
    // Preparing from the saved file gives the same single row that the preview showed before
    // saving.
    const auto pages = module.prepare(path);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(texts(*pages), QStringList{QStringLiteral("Şükrü Öğütçü")});
}

TEST_F(DesignerTest, KeyboardAndMouseEditsAreOneUndoStepEach) {
    // Line C has a negative height, so it rises from y 10 to 4.95 as x goes from 0 to 50.
    const QString path = writeTemplate(
        QStringLiteral("Etiket.fr3"),
        QStringLiteral("<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"20\">"
                       "<text name=\"A\" x=\"10\" y=\"0\" width=\"30\" height=\"5\">[X]</text>"
                       "<line name=\"C\" x=\"0\" y=\"10\" width=\"50\" height=\"-5.05\"/></band>"));
    // Shown and activated so that key clicks reach the canvas.
    Frm_Rapor_Tasarim designer(ReportTemplate::loadFile(path), path, {});
    designer.show();
    QApplication::setActiveWindow(&designer);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
    DesignCanvas* canvas = designer.canvas();
    // A copy, kept so that the object can be compared once every edit is undone.
    const ReportObject original = object(designer, 0, 0);

    // (20, 2) mm lies inside A, which spans x 10 to 40 and y 0 to 5.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(canvas, 0, 20, 2));
    ASSERT_EQ(designer.document().selectedObject(), &object(designer, 0, 0));

    // Each arrow press moves by 2.5 mm and each Shift+arrow resizes by 2.5 mm. For example, Right
    // takes x from 10 to 12.5, Shift+Right takes the width from 30 to 32.5, and Shift+Up takes the
    // height from 5 to 2.5.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double x, y, width, height;
    } steps[] = {
        {Qt::Key_Right, {}, 12.5, 0, 30, 5},
        {Qt::Key_Down, {}, 12.5, 2.5, 30, 5},
        {Qt::Key_Up, {}, 12.5, 0, 30, 5},
        {Qt::Key_Up, {}, 12.5, 0, 30, 5},  // the band's top edge holds it
        {Qt::Key_Right, Qt::ShiftModifier, 12.5, 0, 32.5, 5},
        {Qt::Key_Up, Qt::ShiftModifier, 12.5, 0, 32.5, 2.5},
        {Qt::Key_Left, Qt::ShiftModifier, 12.5, 0, 30, 2.5},
    };
    for (const auto& s : steps) {
        QTest::keyClick(canvas, s.key, s.modifiers);
        const ReportObject& o = object(designer, 0, 0);
        EXPECT_EQ(QRectF(o.x, o.y, o.width, o.height), QRectF(s.x, s.y, s.width, s.height))
            << "after key " << s.key;
    }
    // Six changes (the stopped move is none), undone and redone one by one.
    EXPECT_EQ(designer.document().undoStack().count(), 6);
    // Six undos bring back the loaded values and also the unmodified state.
    for (int i = 0; i < 6; ++i) QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(object(designer, 0, 0), original);
    EXPECT_FALSE(designer.document().isModified());
    // Two redos replay Right and Down, giving x 12.5 and y 2.5.
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(object(designer, 0, 0).x, 12.5);
    EXPECT_EQ(object(designer, 0, 0).y, 2.5);

    // Dragged with the mouse: snapped to the grid, one step.
    const int before = designer.document().undoStack().index();
    QTest::mousePress(canvas, Qt::LeftButton, {}, at(canvas, 0, 15, 3));
    // A 7.4 by 4.9 mm drag from (12.5, 2.5) gives (19.9, 7.4), which snaps to (20, 7.5).
    QTest::mouseMove(canvas, at(canvas, 0, 15 + 7.4, 3 + 4.9));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(canvas, 0, 15 + 7.4, 3 + 4.9));
    EXPECT_EQ(object(designer, 0, 0).x, 20);
    EXPECT_EQ(object(designer, 0, 0).y, 7.5);
    // The whole drag is one undo step, however many move events it had.
    EXPECT_EQ(designer.document().undoStack().index(), before + 1);

    // Delete removes the selected object, undo brings it back in its place.
    QTest::keyClick(canvas, Qt::Key_Delete);
    ASSERT_EQ(designer.document().page().bands[0].objects.size(), 1u);
    // With A deleted, C becomes object 0.
    EXPECT_EQ(object(designer, 0, 0).name, QStringLiteral("C"));
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(designer.document().page().bands[0].objects.size(), 2u);
    // Undo puts A back at index 0, with the dragged x of 20.
    EXPECT_EQ(object(designer, 0, 0).name, QStringLiteral("A"));
    EXPECT_EQ(object(designer, 0, 0).x, 20);

    // The property panel edits the selected object, one step per confirmed edit.
    designer.document().select({0, 0});
    auto* text = designer.findChild<QLineEdit*>(QStringLiteral("metin"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("[X]"));
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Toplam: [Y]"));
    // Return confirms the edit, and the confirmed edit becomes one undo step.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(object(designer, 0, 0).text, QStringLiteral("Toplam: [Y]"));
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(object(designer, 0, 0).text, QStringLiteral("[X]"));
    // Undo also refreshes the panel's field, not only the object.
    EXPECT_EQ(text->text(), QStringLiteral("[X]"));

    // Sized below the band's bottom edge, the band grows with it.
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(designer.document().page().bands[0].height, 20);
    // Five Downs take y from 7.5 to 20. The bottom is then at 27.5, and the band grows to match
    // it.
    for (int i = 0; i < 5; ++i) QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_EQ(object(designer, 0, 0).y, 20);
    EXPECT_EQ(designer.document().page().bands[0].height, 27.5);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);  // back to y 17.5
    // After the undo the band follows the object's bottom at 25, not the old 20.
    EXPECT_EQ(designer.document().page().bands[0].height, 25);

    // A line rising to the right keeps its direction and its exact extents when moved.
    designer.document().select({0, 1});
    // Right moves x from 0 to 2.5 and leaves y 10 and height -5.05 exactly as loaded.
    QTest::keyClick(canvas, Qt::Key_Right);
    const ReportObject& line = object(designer, 0, 1);
    EXPECT_EQ(QRectF(line.x, line.y, line.width, line.height), QRectF(2.5, 10, 50, -5.05));

    designer.document().markSaved();  // nothing to ask on closing
    designer.reject();
}

// Without a mouse, Ctrl+Tab and Ctrl+Shift+Tab reach every object of every band in turn.
TEST_F(DesignerTest, CtrlTabWalksThroughTheObjectsOfEveryBand) {
    // Two objects in the page header and one in the footer, so the walk goes A, B, C in band
    // order.
    const QString path = writeTemplate(
        QStringLiteral("Liste.fr3"),
        QStringLiteral("<band kind=\"pageHeader\" height=\"10\">"
                       "<text name=\"A\" width=\"30\" height=\"5\">A</text>"
                       "<text name=\"B\" x=\"40\" width=\"30\" height=\"5\">B</text></band>"
                       "<band kind=\"pageFooter\" height=\"10\">"
                       "<line name=\"C\" width=\"50\"/></band>"));
    Frm_Rapor_Tasarim designer(ReportTemplate::loadFile(path), path, {});
    designer.show();
    DesignCanvas* canvas = designer.canvas();
    // Empty when nothing is selected.
    auto selected = [&] {
        const ReportObject* o = designer.document().selectedObject();
        return o ? o->name : QString();
    };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, "A"},
        {Qt::Key_Tab, Qt::ControlModifier, "B"},
        {Qt::Key_Tab, Qt::ControlModifier, "C"},
        {Qt::Key_Tab, Qt::ControlModifier, "A"},  // round again
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "C"},
    };
    for (const auto& s : steps) {
        QTest::keyClick(canvas, s.key, s.modifiers);
        EXPECT_EQ(selected(), QLatin1String(s.name));
    }
    // The object reached is moved by the arrows as one picked with the mouse.
    QTest::keyClick(canvas, Qt::Key_Right);
    // C is object 0 of band 1, and it moves from x 0 to 2.5.
    EXPECT_EQ(object(designer, 1, 0).x, 2.5);
}

TEST_F(DesignerTest, EditingOnePropertyLeavesEverythingElseAsLoaded) {
    // Values the panel's edits cannot show as they are: more digits than they keep, a pattern
    // ending in a blank, a line break, a font the machine lacks.
    const QString path = writeTemplate(
        QStringLiteral("Ekstre.fr3"),
        QStringLiteral("<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"5.125\">"
                       "<text name=\"T\" x=\"10.123\" y=\"0.001\" width=\"30.3333\" "
                       "height=\"5\" font=\"Tahoma\" frameWidth=\"0.125\" "
                       "format=\"number:,0.00 ;-,0.00 \">Satır 1\nSatır 2 [Fr_Rapor.\"X\"]</text>"
                       "</band>"));
    const ReportTemplate original = ReportTemplate::loadFile(path);
    Frm_Rapor_Tasarim designer(original, path, {});
    designer.show();
    designer.document().select({0, 0});
    // The checkbox is found by its caption. If none is captioned Kalın, bold stays the first
    // checkbox, which the ASSERT rejects by its text.
    auto* bold = designer.findChild<QCheckBox*>();
    for (QCheckBox* c : designer.findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("Kalın")) bold = c;
    ASSERT_EQ(bold->text(), QStringLiteral("Kalın"));
    bold->click();
    ReportTemplate expected = original;
    expected.pages[0].bands[0].objects[0].font.bold = true;
    // Comparing the serialised XML checks every attribute at once, so any value the panel rounded
    // or dropped would show as a difference.
    EXPECT_EQ(designer.document().reportTemplate().toXml(), expected.toXml());

    // The band: its height is kept too when another property changes.
    designer.document().select({0, -1});
    for (QCheckBox* c : designer.findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("Yeni Sayfada Başla")) c->click();
    expected.pages[0].bands[0].startNewPage = true;
    // The band's 5.125 height must survive the band edit unchanged.
    EXPECT_EQ(designer.document().reportTemplate().toXml(), expected.toXml());
    designer.document().markSaved();
    designer.reject();
}

TEST_F(DesignerTest, ClosingWithChangesAsksAndSavesOnlyOnYes) {
    const QString path = writeTemplate(
        QStringLiteral("Makbuz.fr3"),
        QStringLiteral("<band kind=\"pageHeader\" height=\"12\"><text name=\"Baslik\" x=\"0\" "
                       "y=\"2\" width=\"190\" height=\"6\" size=\"12\" style=\"bold\" "
                       "hAlign=\"center\">[Fr_Firma.\"UNVANI\"]</text></band>"
                       "<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"5\"><text "
                       "name=\"Tutar\" x=\"150\" width=\"40\" height=\"5\" format=\"money\" "
                       "frame=\"lb\">[Fr_Rapor.\"TUTAR\"]</text></band>"));
    // Raw bytes, kept so the test can show that answering No leaves the file untouched byte for
    // byte.
    const QByteArray written = bytes(path);
    const ReportTemplate original = ReportTemplate::loadFile(path);
    Frm_DataModule_Rapor module(m_data, nullptr);

    const struct {
        bool yes;
        double expectedX;
    } cases[] = {{false, 150}, {true, 152.5}};
    for (const auto& c : cases) {
        m_dialogs.clear();
        // Sets the reply for the save question asked on closing.
        m_dialogs.answer(c.yes);
        whenModal<Frm_Rapor_Tasarim>([&](Frm_Rapor_Tasarim& designer) {
            DesignCanvas* canvas = designer.canvas();
            // x 160 mm in band 1 hits Tutar, which spans 150 to 190. Right moves it to 152.5, and
            // Escape then closes the designer with a change pending.
            QTest::mouseClick(canvas, Qt::LeftButton, {}, at(canvas, 1, 160, 2));
            QTest::keyClick(canvas, Qt::Key_Right);
            QTest::keyClick(canvas, Qt::Key_Escape);
            EXPECT_FALSE(designer.isVisible());
        });
        module.designReport(path);
        // Exactly one question is asked on each close.
        EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Değişiklikler kaydedilsin mi?")});
        ReportTemplate expected = original;
        expected.pages[0].bands[1].objects[0].x = c.expectedX;
        // With No the file still holds x 150, and with Yes it holds 152.5.
        EXPECT_EQ(ReportTemplate::loadFile(path), expected) << "yes " << c.yes;
        if (!c.yes) {
            EXPECT_EQ(bytes(path), written);
        }
    }
}

TEST_F(DesignerTest, DefinedReportsStartInTheModesFolderAndListOnlyTemplates) {
    const struct {
        int mode;
        const char* folder;
    } modes[] = {{FRMTANIMLIRAPOR::Cari, "Cari"}, {FRMTANIMLIRAPOR::Stok, "Stok"}};
    for (const auto& m : modes) {
        // Resolves under the overridden program folder.
        const QString folder = core::ProgramFolder::reportFolder(QString::fromLatin1(m.folder));
        // Covers the listing rules: .FR3 in capitals is listed, while .txt, .fr3.bak and the
        // folder named Arsiv.fr3 are not.
        writeFile(folder + QStringLiteral("/B_Liste.fr3"));
        writeFile(folder + QStringLiteral("/A_Ekstre.FR3"));
        writeFile(folder + QStringLiteral("/notlar.txt"));
        writeFile(folder + QStringLiteral("/eski.fr3.bak"));
        QDir().mkpath(folder + QStringLiteral("/Arsiv.fr3"));
        FRMTANIMLIRAPOR window(m.mode, nullptr);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Çıktı Tasarla"));
        EXPECT_EQ(window.currentFolder(), QDir::cleanPath(folder));
        // The files are sorted by name, and the first one is preselected.
        EXPECT_EQ(window.files(),
                  (QStringList{QStringLiteral("A_Ekstre.FR3"), QStringLiteral("B_Liste.fr3")}));
        EXPECT_EQ(window.selectedFile(), QDir(folder).filePath(QStringLiteral("A_Ekstre.FR3")));
        // The drive shown is the volume that holds the folder.
        auto* drive = window.findChild<QComboBox*>(QStringLiteral("surucu"));
        ASSERT_NE(drive, nullptr);
        EXPECT_TRUE(window.currentFolder().startsWith(drive->currentData().toString()));

        // Browsing elsewhere lists that folder's templates.
        window.setFolder(folder + QStringLiteral("/Arsiv.fr3"));
        EXPECT_TRUE(window.files().isEmpty());
        EXPECT_TRUE(window.selectedFile().isEmpty());
    }
}

TEST_F(DesignerTest, EmptyFolderDesignsAnEmptyReportAndTemplatesSavedAsAreListedNextTime) {
    Frm_DataModule_Rapor module(m_data, nullptr);
    // The Stok start folder holds no templates yet.
    const QString stok = FRMTANIMLIRAPOR::startFolder(FRMTANIMLIRAPOR::Stok);
    QString askedIn;
    auto saveAsIn = [&](Frm_Rapor_Tasarim& designer, const QString& name) {
        // Replaces the file dialog. It records which folder it was asked in and returns the given
        // name inside that folder.
        designer.setSaveAsPrompt([&askedIn, name](QWidget*, const QString& folder) {
            askedIn = folder;
            return QDir(folder).filePath(name);
        });
    };

    // An empty (not yet existing) folder: nothing listed, and the designer opens on an empty
    // report that "Kaydet" saves under a new name in that folder.
    whenModal<FRMTANIMLIRAPOR>([&](FRMTANIMLIRAPOR& window) {
        EXPECT_TRUE(window.files().isEmpty());
        EXPECT_TRUE(window.selectedFile().isEmpty());
        whenModal<Frm_Rapor_Tasarim>([&](Frm_Rapor_Tasarim& designer) {
            EXPECT_TRUE(designer.path().isEmpty());
            EXPECT_TRUE(designer.document().page().bands.empty());
            addBand(designer, QStringLiteral("Rapor Başlığı"));
            // "Etiket" has no extension, and the save adds .fr3, as the next check shows.
            saveAsIn(designer, QStringLiteral("Etiket"));
            QTest::keyClick(designer.canvas(), Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(designer.path(), QDir(stok).filePath(QStringLiteral("Etiket.fr3")));
            designer.reject();
        });
        // With nothing selected, the button opens the designer on an empty report. After the
        // designer closes, the window lists the folder again.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cikti_tasarla")),
                          Qt::LeftButton);
        EXPECT_EQ(window.files(), QStringList{QStringLiteral("Etiket.fr3")});
        window.reject();
    });
    // Runs the browser modally and returns after window.reject().
    FRMTANIMLIRAPOR::open(FRMTANIMLIRAPOR::Stok);
    // The save prompt was opened in the mode's start folder.
    EXPECT_EQ(askedIn, QDir::cleanPath(stok));

    // "Farklı Kaydet" from an existing template: the new file is listed at the next opening,
    // the one designed stays as it was.
    const QByteArray etiket = bytes(QDir(stok).filePath(QStringLiteral("Etiket.fr3")));
    whenModal<FRMTANIMLIRAPOR>([&](FRMTANIMLIRAPOR& window) {
        // The template saved above is now listed and preselected.
        EXPECT_EQ(window.selectedFile(), QDir(stok).filePath(QStringLiteral("Etiket.fr3")));
        whenModal<Frm_Rapor_Tasarim>([&](Frm_Rapor_Tasarim& designer) {
            addBand(designer, QStringLiteral("Sayfa Altlığı"));
            // This name already ends in .fr3.
            saveAsIn(designer, QStringLiteral("Etiket_Kopya.fr3"));
            action(designer, "farkliKaydet")->trigger();
            // After a Save As the document counts as saved, so closing asks nothing.
            EXPECT_FALSE(designer.document().isModified());
            designer.reject();
        });
        // design() opens the designer on the selected file, as the button does.
        window.design();
        window.reject();
    });
    FRMTANIMLIRAPOR::open(FRMTANIMLIRAPOR::Stok);
    EXPECT_EQ(bytes(QDir(stok).filePath(QStringLiteral("Etiket.fr3"))), etiket);

    QStringList listed;
    whenModal<FRMTANIMLIRAPOR>([&](FRMTANIMLIRAPOR& window) {
        listed = window.files();
        window.reject();
    });
    FRMTANIMLIRAPOR::open(FRMTANIMLIRAPOR::Stok);
    // The copy is listed after the original, in sorted order.
    EXPECT_EQ(listed,
              (QStringList{QStringLiteral("Etiket.fr3"), QStringLiteral("Etiket_Kopya.fr3")}));
    const ReportTemplate copy =
        ReportTemplate::loadFile(QDir(stok).filePath(QStringLiteral("Etiket_Kopya.fr3")));
    // The copy has the band added before Save As, so it holds two bands with the footer second.
    ASSERT_EQ(copy.pages.at(0).bands.size(), 2u);
    EXPECT_EQ(copy.pages[0].bands[1].kind, BandKind::PageFooter);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace reportstest
