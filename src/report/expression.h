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
    int totalPages = 0;  // known in the second pass only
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
    bool usesTotalPages() const { return m_usesTotalPages; }
    bool isValid() const { return m_root != nullptr; }
    const QSet<const Dataset*>& datasets() const { return m_datasets; }

  private:
    std::shared_ptr<const Node> m_root;
    bool m_usesTotalPages = false;
    QSet<const Dataset*> m_datasets;
};

// Literal text mixed with [expressions], as text objects carry it.
class TextExpression {
  public:
    TextExpression() = default;
    static TextExpression parse(const QString& text, const ParseContext& context);
    QString evaluate(const EvalEnv& env, const QString& displayFormat) const;
    bool usesTotalPages() const;
    bool isConstant() const;

  private:
    std::vector<std::variant<QString, Expression>> m_parts;
};

// Values in expressions: core::Decimal for numbers, QString, QDate, QTime, QDateTime, bool,
// or null. Dataset values are brought to these (integers and doubles to Decimal).
QVariant normalizeValue(const QVariant& v);
bool isTrue(const QVariant& v);
QString displayText(const QVariant& v, const QString& displayFormat);

}  // namespace report
