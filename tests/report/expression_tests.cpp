/*
 * Tests TextExpression, which parses the bracketed parts of a text against a ParseContext and
 * evaluates them with an EvalEnv and a format string. The ParseContext names the template and the
 * object, resolves dataset names, and collects aggregates; the EvalEnv gives page numbers, the
 * current time and variables. The fixture binds a two-row MemoryDataset as Fr_Rapor and moves
 * between its rows with setRow before evaluating. Results are checked for Turkish number and date
 * formatting, decimal arithmetic, aggregates fed row by row, and parse errors that name the
 * object.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "../core/qt_printers.h"
#include "report/expression.h"
#include "report/report_error.h"

namespace {

using namespace report;
using core::Decimal;

// Dereferences the parse result without a check, so the text must be a valid dot-decimal number.
QVariant dec(const char* text) {
    return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text)));
}

class ExpressionTest : public ::testing::Test {
  protected:
    // Row 0 fills every field. Row 1 leaves TUTAR empty and stores MIKTAR as the double 0.1.
    ExpressionTest()
        : rows({QStringLiteral("KOD"), QStringLiteral("TUTAR"), QStringLiteral("ADI"),
                QStringLiteral("TARIH"), QStringLiteral("MIKTAR")},
               {{QStringLiteral("A1"), dec("1250.75"), QStringLiteral("Çağ Ltd."),
                 QDate(2026, 3, 9), 3},
                {QStringLiteral("A2"), QVariant(), QStringLiteral("Işık"), QDate(2026, 12, 31),
                 0.1}}) {
        context.templateName = QStringLiteral("Fatura");
        context.objectName = QStringLiteral("Memo7");
        // The lookup ignores case and returns null for any other name, which is what produces the
        // unknown-dataset error.
        context.dataset = [this](const QString& name) -> Dataset* {
            return name.compare(QStringLiteral("Fr_Rapor"), Qt::CaseInsensitive) == 0 ? &rows
                                                                                      : nullptr;
        };
        env.page = 2;
        env.totalPages = 5;
        env.now = QDateTime(QDate(2026, 12, 17), QTime(4, 5, 6));
        // Only Tutar_Yazi is known; any other name gets an invalid QVariant, which prints as empty
        // text.
        env.variable = [](const QString& name) -> QVariant {
            if (name.compare(QStringLiteral("Tutar_Yazi"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("BİN.TL / .Kr ");
            return QVariant();
        };
    }

    // Parses and evaluates in one step, so a parse error is thrown straight to the test.
    QString text(const char* source, const char* format = "") {
        return TextExpression::parse(QString::fromUtf8(source), context)
            .evaluate(env, QString::fromLatin1(format));
    }

    MemoryDataset rows;
    ParseContext context;
    EvalEnv env;
};

TEST_F(ExpressionTest, EvaluatesFieldsOperatorsAndFormats) {
    struct Case {
        const char* source;
        const char* format;
        const char* expected;
    };
    // Dataset and field names match regardless of case, and a field name may be quoted or bare.
    // money adds thousands dots and a trailing blank, and 0.1 + 0.2 = 0.3 holds, so arithmetic is
    // decimal. 10 / 3 prints four decimals, division by zero prints nothing, and true prints as
    // "Doğru". Dates default to dd.MM.yyyy and use Turkish month names.
    const Case cases[] = {
        {"Tutar: [Fr_Rapor.\"TUTAR\"] TL", "", "Tutar: 1250,75 TL"},
        {"[fr_rapor.\"tutar\"]", "money", "1.250,75 "},
        {"[Fr_Rapor.TUTAR * 2]", "number:,0.000", "2.501,500"},
        {"[Fr_Rapor.\"MIKTAR\" + 0.5]", "", "3,5"},
        {"[0.1 + 0.2 = 0.3]", "", "Doğru"},
        {"[10 / 3]", "", "3,3333"},
        {"[1 / 0]", "", ""},
        {"[-Fr_Rapor.\"TUTAR\" + 1]", "", "-1249,75"},
        {"[(1 + 2) * 3 - 4 / 2]", "", "7"},
        {"[IIF(Fr_Rapor.\"TUTAR\" > 1000, 'büyük', 'küçük')]", "", "büyük"},
        {"[IIF(Fr_Rapor.\"TUTAR\" >= 1250.75 AND NOT (Fr_Rapor.\"KOD\" <> 'A1'), 1, 2)]", "", "1"},
        {"[Fr_Rapor.\"KOD\" + ' - ' + Fr_Rapor.\"ADI\"]", "", "A1 - Çağ Ltd."},
        {"['O''nun']", "", "O'nun"},
        {"[Fr_Rapor.\"TARIH\"]", "", "09.03.2026"},
        {"[Fr_Rapor.\"TARIH\"]", "date:MMMM yyyy", "Mart 2026"},
        {"Sayfa [Page#] / [TotalPages#]", "", "Sayfa 2 / 5"},
        {"[Date] [Time]", "", "17.12.2026 04:05:06"},
        {"[TUTAR_YAZI]", "", "BİN.TL / .Kr "},
        {"[Bilinmeyen]", "", ""},
        {"düz metin", "", "düz metin"},
    };
    // Every case above reads row 0.
    rows.setRow(0);
    for (const Case& c : cases)
        EXPECT_EQ(text(c.source, c.format), QString::fromUtf8(c.expected)) << c.source;

    // An empty field is 0 in arithmetic and empty in text; a double from a dataset is exact.
    rows.setRow(1);
    // The empty TUTAR counts as 0, so 0 + 5 prints 5.
    EXPECT_EQ(text("[Fr_Rapor.\"TUTAR\" + 5]"), QStringLiteral("5"));
    EXPECT_EQ(text("<[Fr_Rapor.\"TUTAR\"]>"), QStringLiteral("<>"));
    // In binary floating point 0.1 * 3 is 0.30000000000000004, so a true result shows the double
    // was read as the decimal 0.1.
    EXPECT_EQ(text("[Fr_Rapor.\"MIKTAR\" * 3 = 0.3]"), QStringLiteral("Doğru"));
}

TEST_F(ExpressionTest, AggregatesOverFedRows) {
    // Parsing adds one Aggregate here for each aggregate call, in the order they appear in the
    // text.
    std::vector<std::shared_ptr<Aggregate>> aggregates;
    context.aggregates = &aggregates;
    const TextExpression e =
        TextExpression::parse(QStringLiteral("[SUM(Fr_Rapor.\"TUTAR\")]|[COUNT()]|[MIN(Fr_Rapor."
                                             "KOD)]|[MAX(Fr_Rapor.\"TUTAR\", RUNNING)]|"
                                             "[AVG(Fr_Rapor.\"MIKTAR\", PAGE)]"),
                              context);
    ASSERT_EQ(aggregates.size(), 5u);
    // COUNT() without a second argument has Band scope; RUNNING and PAGE select the other scopes.
    EXPECT_EQ(aggregates[1]->scope, Aggregate::Scope::Band);
    EXPECT_EQ(aggregates[3]->scope, Aggregate::Scope::Running);
    EXPECT_EQ(aggregates[4]->scope, Aggregate::Scope::Page);
    // SUM records the dataset its argument reads, while COUNT() reads no field and records none.
    EXPECT_TRUE(aggregates[0]->datasets.contains(&rows));
    EXPECT_TRUE(aggregates[1]->datasets.isEmpty());
    // Each aggregate is fed once per row, after setRow has made that row current.
    for (int r = 0; r < 2; ++r) {
        rows.setRow(r);
        for (auto& a : aggregates) a->addRow(env);
    }
    // The empty TUTAR of the second row is left out of SUM, MAX and AVG.
    EXPECT_EQ(e.evaluate(env, QString()), QStringLiteral("1250,75|2|A1|1250,75|1,55"));
    for (auto& a : aggregates) a->reset();
    // After reset, SUM and COUNT print 0, while MIN, MAX and AVG have no value and print nothing.
    EXPECT_EQ(e.evaluate(env, QString()), QStringLiteral("0|0|||"));
}

// Every parse error must name the object "Memo7". The unknown-field message is checked in full,
// with the template name and the field as written.
TEST_F(ExpressionTest, ErrorsNameTemplateObjectAndField) {
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"[Fr_Rapor.\"TUTARR\"]",
         "\"Fatura\" rapor şablonunda \"Memo7\" nesnesinin kullandığı Fr_Rapor.\"TUTARR\" alanı "
         "veri kümesinde yok."},
        {"[Fr_Rapor_Alt.\"TUTAR\"]",
         "\"Fr_Rapor_Alt\" veri kümesini kullanıyor, ama bu adla bağlı bir veri kümesi yok"},
        {"[1 +]", "ifade eksik"},
        {"[(1 + 2]", "\")\" bekleniyordu"},
        {"[FOO(1)]", "bilinmeyen işlev \"FOO\""},
        {"[SUM(1, ALL)]", "RUNNING ya da PAGE"},
        {"[IIF(1, 2)]", "IIF üç değer ister"},
        {"['açık]", "köşeli ayraç"},
        {"Tutar [Fr_Rapor.\"TUTAR\"", "kapanmamış köşeli ayraç"},
        {"[1 2]", "beklenmeyen \"2\""},
    };
    for (const Case& c : cases) {
        try {
            // Errors are thrown during parsing, before anything is evaluated.
            TextExpression::parse(QString::fromUtf8(c.source), context);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"Memo7\"")))
                << e.message().toStdString();
        }
    }
}

}  // namespace
