#pragma once

// The expressions of report objects: parsed once when a report is prepared, evaluated for
// every row and page. Internal to the library.

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "core/decimal.h"
#include "report/dataset.h"

namespace report {

// What an expression sees besides dataset fields.
struct EvalEnv {
    int page = 0;        // 1-based
    // 0 while the report is laid out without knowing it yet.
    int totalPages = 0;
    // Whether the page being finished is the report's last (1) or not (0), for a page
    // footer that compares [Page#] with [TotalPages#] before the total is known; -1 unknown.
    int lastPage = -1;
    QDateTime now;
    std::function<QVariant(const QString&)> variable;
};

class Node;

// SUM/COUNT/MIN/MAX/AVG with its running state. The engine feeds it the rows it covers.
struct Aggregate {
    enum class Func { Sum, Count, Min, Max, Avg };
    enum class Scope { Band, Running, Page };
    Func func = Func::Sum;
    Scope scope = Scope::Band;
    std::shared_ptr<const Node> argument;  // null for COUNT()
    QSet<const Dataset*> datasets;         // those its argument reads

    core::Decimal sum;
    qint64 count = 0;
    QVariant min, max;
    bool overflowed = false;

    void reset();
    void addRow(const EvalEnv& env);
    QVariant value() const;
};

// Where a name is looked up while parsing, and what a message about it names.
struct ParseContext {
    QString templateName;
    QString objectName;
    std::function<Dataset*(const QString&)> dataset;
    // Every aggregate parsed goes here; the engine decides which rows feed it.
    std::vector<std::shared_ptr<Aggregate>>* aggregates = nullptr;
};

class Expression {
  public:
    Expression() = default;
    // Throws ReportError for a malformed expression or an unknown dataset or field.
    static Expression parse(const QString& text, const ParseContext& context);

    QVariant evaluate(const EvalEnv& env) const;
    // The expression is [TotalPages#] and nothing else.
    bool isTotalPages() const { return m_isTotalPages; }
    // It reads the total otherwise than by comparing it with [Page#] or printing it alone:
    // the total must be known before it is evaluated.
    bool needsTotalPages() const { return m_needsTotalPages; }
    // It compares [Page#] with [TotalPages#], which EvalEnv::lastPage answers.
    bool testsLastPage() const { return m_testsLastPage; }
    bool isValid() const { return m_root != nullptr; }
    const QSet<const Dataset*>& datasets() const { return m_datasets; }

  private:
    std::shared_ptr<const Node> m_root;
    bool m_isTotalPages = false;
    bool m_needsTotalPages = false;
    bool m_testsLastPage = false;
    QSet<const Dataset*> m_datasets;
};

// Literal text mixed with [expressions], as text objects carry it.
class TextExpression {
  public:
    TextExpression() = default;
    static TextExpression parse(const QString& text, const ParseContext& context);
    // With `late` given and the total not known yet, each [TotalPages#] part is written as
    // kLateTotalMark (report/prepared.h) and *late is set.
    QString evaluate(const EvalEnv& env, const QString& displayFormat,
                     bool* late = nullptr) const;
    // Whether some part needsTotalPages(), testsLastPage(), or is [TotalPages#] alone.
    bool needsTotalPages() const { return anyExpression(&Expression::needsTotalPages); }
    bool testsLastPage() const { return anyExpression(&Expression::testsLastPage); }
    bool printsTotalPages() const { return anyExpression(&Expression::isTotalPages); }
    bool isConstant() const;

  private:
    bool anyExpression(bool (Expression::*test)() const) const;
    std::vector<std::variant<QString, Expression>> m_parts;
};

// Values in expressions: core::Decimal for numbers, QString, QDate, QTime, QDateTime, bool,
// or null. Dataset values are brought to these (integers and doubles to Decimal).
QVariant normalizeValue(const QVariant& v);
bool isTrue(const QVariant& v);
QString displayText(const QVariant& v, const QString& displayFormat);

}  // namespace report
