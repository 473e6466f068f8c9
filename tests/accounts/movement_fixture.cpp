/*
 * Implements the shared movement-window helpers and the MovementTest fixture. SetUp builds a
 * company database from script under the temporary installation's database folder and connects
 * m_company. It then inserts a group and the account through insert(), which takes each key from a
 * generator first. Every write goes through the company's IBTransaction and ends with
 * commitRetaining, so the rows are committed while the transaction stays open for the windows to
 * use. movementCount and balance read through that transaction, so they also see the window's
 * uncommitted writes. committedMovementCount attaches separately and sees committed rows only.
 */
#include "movement_fixture.h"

#include <QLocale>

#include <QLineEdit>
#include <QTest>

#include "accounts/frm_cari_islem.h"
#include "accounts/statement_support.h"
#include "fb/statement.h"
#include "ui/code_combo.h"
#include "ui/property_list.h"
#include "support/fb_fixture.h"

namespace testsupport {

namespace {

// params is taken by value, so appending :ID leaves the caller's list untouched. The returned key
// is the one given to the statement.
qint64 insert(fb::Transaction& tr, const QString& generator, const QString& sql,
              std::vector<std::pair<QString, fb::Value>> params) {
    const qint64 id = fb::nextValue(tr, generator);
    params.emplace_back(QStringLiteral("ID"), id);
    fb::Statement::run(tr, sql, params);
    return id;
}

}  // namespace

// Emits activated with index 0 for "B" and index 1 for any other code, as a user's pick from the
// list would. The ASSERT returns early if the row has no CodeCombo.
void pickDirection(accounts::Frm_Cari_Islem& window, const QString& code) {
    auto* combo = window.infoList()->editorAs<ui::CodeCombo>(QStringLiteral("BORC_ALACAK"));
    ASSERT_NE(combo, nullptr);
    Q_EMIT combo->activated(code == QLatin1String("B") ? 0 : 1);
}

// The editor is either a line edit or holds one (for example inside a combo or date editor).
// Selecting everything first makes the typed text replace the old value; with empty text, Return
// clears the field. Return hands the value to the window as a user would.
void type(ui::PropertyList* list, const QString& row, const QString& text) {
    QWidget* editor = list->editor(row);
    ASSERT_NE(editor, nullptr);
    list->focusRow(row);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) line = editor->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

void MovementTest::SetUp() {
    m_path = m_inst.databaseFolder() + QStringLiteral("/hareket.fdb");
    createFromScript(m_path, QStringLiteral("company.sql"));
    m_company.connectTo(embedded(m_path));
    fb::Transaction& tr = m_company.IBTransaction();
    const qint64 group = insert(tr, QStringLiteral("GEN_CARI_GRUP_ID"),
                                QStringLiteral("insert into cari_grup (pr_id, pr_parent, pr_name) "
                                               "values (:ID, -1, 'Müşteriler')"),
                                {});
    m_account = insert(tr, QStringLiteral("GEN_CARI_KART_ID"),
                       QStringLiteral("insert into cari_kart (id, unvani, cari_grup_id, tel_no_1) "
                                      "values (:ID, 'Öztürk Gıda', :G, '0212 555 11 22')"),
                       {{QStringLiteral("G"), group}});
    tr.commitRetaining();
}

void MovementTest::TearDown() { m_company.disconnect(); }

// The date is parsed as ISO text. An empty document number is stored as a null rather than an
// empty string.
qint64 MovementTest::addMovement(const QString& direction, int amount, const QString& origin,
                                 const QString& documentNo, const QString& date) {
    fb::Transaction& tr = m_company.IBTransaction();
    const qint64 id = insert(
        tr, QStringLiteral("GEN_CARI_HAREKET_ID"),
        QStringLiteral("insert into cari_hareket (id, cari_kart_id, tarih, borc_alacak, tutar, "
                       "islem_yeri, evrak_no) values (:ID, :K, :D, :B, :T, :O, :E)"),
        {{QStringLiteral("K"), m_account},
         {QStringLiteral("D"), QDate::fromString(date, Qt::ISODate)},
         {QStringLiteral("B"), direction},
         {QStringLiteral("T"), amount},
         {QStringLiteral("O"), origin},
         {QStringLiteral("E"), documentNo.isEmpty() ? fb::Value() : fb::Value(documentNo)}});
    // Committed so that other attachments, such as committedMovementCount, see the row.
    tr.commitRetaining();
    return id;
}

qint64 MovementTest::movementCount() {
    return fb::Statement::scalar(m_company.IBTransaction(),
                                 QStringLiteral("select count(*) from cari_hareket"), {})
        .toLongLong();
}

qint64 MovementTest::committedMovementCount() {
    // A separate attachment, so the window's uncommitted rows are not counted.
    fb::Database other = fb::Database::attach(embedded(m_path));
    fb::Transaction tr(other);
    return fb::Statement::scalar(tr, QStringLiteral("select count(*) from cari_hareket"), {})
        .toLongLong();
}

// For example, a NUMERIC value of 50 comes back as "50" and 5000000000001 as "5000000000001".
// Passing through double makes the text independent of the column's scale.
QString MovementTest::balance() {
    const fb::Value value = fb::Statement::scalar(m_company.IBTransaction(),
                                 QStringLiteral("select toplam_bakiye from cari_kart where id = :ID"),
                                 {{QStringLiteral("ID"), m_account}});
    // As a plain number ("50", "12.5"), whatever scale the column has.
    return QString::number(accounts::decimalOf(value).toDouble(), 'f', QLocale::FloatingPointShortest);
}

}  // namespace testsupport
