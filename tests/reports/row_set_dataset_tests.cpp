// A detail row set under a master of many rows, as the long listings read it: each master
// row's rows are read once for a preparation and served again when the layout comes back.
#include "core/decimal.h"
#include "report_fixture.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/row_set_dataset.h"

namespace reportstest {
namespace {

using reports::RowSetDataset;

class KeptDetailTest : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        a = addAccount(QStringLiteral("Ahmet"));
        b = addAccount(QStringLiteral("Berk"));
        c = addAccount(QStringLiteral("Cem"));
        addMovement(a, QStringLiteral("a1"), QStringLiteral("10"));
        addMovement(b, QStringLiteral("b1"), QStringLiteral("5.5"));
        addMovement(a, QStringLiteral("a2"), QStringLiteral("2.25"));
        ust().setSql(QStringLiteral("select ID, UNVANI from CARI_KART order by ID"));
        alt().setSql(QStringLiteral(
            "select ACIKLAMA, TUTAR from CARI_HAREKET where CARI_KART_ID = :id order by ID"));
        alt().setMaster(&ust(), QStringLiteral("ID"), QStringLiteral("id"));
        ust().open();
        alt().open();
    }
    data::RowSet& ust() { return rs("Tbl_Rapor_Ust"); }
    data::RowSet& alt() { return rs("Tbl_Rapor_Alt"); }

    static QStringList shown(RowSetDataset& detail) {
        QStringList out;
        for (int r = 0; r < detail.rowCount(); ++r) {
            detail.setRow(r);
            out << detail.value(QStringLiteral("ACIKLAMA")).toString();
        }
        return out;
    }

    qint64 a = 0, b = 0, c = 0;
};

TEST_F(KeptDetailTest, EachMasterRowIsReadOnceAndItsRowsServedAgain) {
    RowSetDataset master(ust());
    RowSetDataset detail(alt());
    detail.keepRowsPerMaster();
    ASSERT_TRUE(detail.keepsRowsPerMaster());
    const auto visit = [&](int row) {
        master.setRow(row);
        detail.masterMoved(master);
        return shown(detail);
    };
    EXPECT_EQ(visit(0), (QStringList{"a1", "a2"}));
    EXPECT_EQ(visit(1), (QStringList{"b1"}));
    EXPECT_EQ(visit(2), QStringList());
    // Written after the first read: the report goes on with the rows it laid out first, so
    // its two passes print the same.
    addMovement(a, QStringLiteral("a3"), QStringLiteral("1"));
    EXPECT_EQ(visit(0), (QStringList{"a1", "a2"}));
    EXPECT_EQ(visit(1), (QStringList{"b1"}));
    EXPECT_EQ(detail.readsPerMaster(), 3);
    // Amounts come as the row set holds them.
    EXPECT_EQ(visit(0).size(), 2);
    detail.setRow(1);
    EXPECT_EQ(detail.value(QStringLiteral("TUTAR")).value<core::Decimal>(),
              *core::Decimal::parse(QStringLiteral("2.25")));
    EXPECT_FALSE(detail.value(QStringLiteral("YOK")).isValid());

    // Afterwards the row set shows, freshly read, the rows of the master's current row, and
    // follows the master's moves again.
    detail.finishPreparation();
    EXPECT_FALSE(detail.keepsRowsPerMaster());
    EXPECT_EQ(ust().currentRow(), 0);
    ASSERT_EQ(alt().rowCount(), 3);
    EXPECT_EQ(alt().value(2, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("a3"));
    ust().moveTo(1);
    ASSERT_EQ(alt().rowCount(), 1);
    EXPECT_EQ(alt().value(0, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("b1"));
}

// Two passes (the page total), a master filter and a detail footer: the report prints every
// master row with its own rows, as when the detail is read on each move.
TEST_F(KeptDetailTest, ReportWithPageTotalAndFilterPrintsEachMasterWithItsOwnRows) {
    ust().moveTo(2);  // the window behind stands on Cem
    const QString path = writeTemplate(
        QStringLiteral("kept.fr3"),
        QStringLiteral(
            "<band kind=\"pageHeader\" height=\"6\"><text name=\"P\" width=\"80\" height=\"5\">"
            "[Page#]/[TotalPages#]</text></band>"
            "<band kind=\"masterData\" dataset=\"Fr_Rapor_Ust\" height=\"6\" "
            "filter=\"Fr_Rapor_Ust.&quot;UNVANI&quot; &lt;&gt; 'Berk'\">"
            "<text name=\"U\" width=\"80\" height=\"5\">[Fr_Rapor_Ust.\"UNVANI\"]</text></band>"
            "<band kind=\"detailData\" dataset=\"Fr_Rapor_Alt\" height=\"6\">"
            "<text name=\"A\" x=\"10\" width=\"80\" height=\"5\">[Fr_Rapor_Alt.\"ACIKLAMA\"]</text>"
            "</band>"
            "<band kind=\"detailFooter\" height=\"6\"><text name=\"S\" x=\"10\" width=\"80\" "
            "height=\"5\">=[SUM(Fr_Rapor_Alt.\"TUTAR\")]</text></band>"));
    reports::Frm_DataModule_Rapor module(m_data, nullptr);
    module.bind(QStringLiteral("Fr_Rapor_Ust"), &ust());
    module.bind(QStringLiteral("Fr_Rapor_Alt"), &alt());
    const auto pages = module.prepare(path);
    ASSERT_TRUE(pages.has_value()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(texts(*pages), (QStringList{"1/1", "Ahmet", "a1", "a2", "=12,250000", "Cem"}));
    // The windows behind see their rows as they left them, the detail following again.
    EXPECT_EQ(ust().currentRow(), 2);
    EXPECT_EQ(alt().rowCount(), 0);
    ust().moveTo(1);
    EXPECT_EQ(alt().rowCount(), 1);
}

}  // namespace
}  // namespace reportstest
