/*
 * Parses report-template expressions into a tree of Node objects and evaluates them against an
 * EvalEnv. TextExpression::parse splits an object's text into literal runs and bracketed
 * expressions, each of which Expression::parse hands to the recursive-descent Parser. The Parser
 * resolves dataset fields through the ParseContext, adds each aggregate to the context's list, and
 * records how [TotalPages#] is used. During evaluation, values are brought to Decimal, text,
 * date/time or bool by normalizeValue, combined through toDecimal and compareValues, and rendered
 * by displayText. Aggregates are filled row by row through addRow after reset, and AggregateRef
 * reads them back.
 */
#include "report/expression.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "core/display_format.h"
#include "core/number_format.h"
#include "report/prepared.h"
#include "report/report_error.h"

namespace report {

using core::Decimal;

namespace {

// Only an exact Decimal counts; integers and doubles from datasets become Decimal only after
// normalizeValue.
bool isDecimal(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Decimal>();
}
// Order of conversion: a Decimal as is, null as the default Decimal, bool as 1 or 0, and anything
// else as trimmed text given to parseTurkishNumber. Text that does not parse also yields the
// default Decimal.
Decimal toDecimal(const QVariant& v) {
    if (isDecimal(v)) return v.value<Decimal>();
    if (v.isNull()) return Decimal();
    if (v.typeId() == QMetaType::Bool) return Decimal::fromInteger(v.toBool() ? 1 : 0);
    if (const auto d = core::parseTurkishNumber(v.toString().trimmed())) return *d;
    return Decimal();
}
// Only QString counts as text; normalizeValue has already turned byte arrays into QString.
bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

using Wide = __int128;

// a / b exactly to the larger of the operands' scales plus four decimals, rounded half away
// from zero; fewer decimals where the quotient would not fit.
QVariant divide(const Decimal& a, const Decimal& b) {
    // Division by zero gives null, which displayText shows as empty text.
    if (b.isZero()) return QVariant();
    // Tries the highest scale first and drops one decimal each time the numerator or quotient does
    // not fit. Example: 10 / 3 with both at scale 0 starts at scale 4: num is 100000, q is 33333
    // and r is 1, so the result is 3.3333.
    for (int scale = std::min(Decimal::kMaxScale, std::max(a.scale(), b.scale()) + 4); scale >= 0;
         --scale) {
        // a/b = (am / 10^as) / (bm / 10^bs); result mantissa = am * 10^(scale - as + bs) / bm
        int shift = scale - a.scale() + b.scale();
        Wide num = a.mantissa();
        Wide den = b.mantissa();
        bool overflow = false;
        for (; shift > 0; --shift) {
            // The bound is a twentieth of the limit, so num * 10 stays within half of the 128-bit
            // range.
            if (num > std::numeric_limits<Wide>::max() / 20 ||
                num < std::numeric_limits<Wide>::min() / 20) {
                overflow = true;
                break;
            }
            num *= 10;
        }
        for (; shift < 0; ++shift) den *= 10;
        // A numerator that cannot be scaled this far is retried at one decimal fewer.
        if (overflow) continue;
        Wide q = num / den, r = num % den;
        if (r < 0) r = -r;
        const Wide absDen = den < 0 ? -den : den;
        // Rounds half away from zero. Example: -2 / 3 at scale 4 gives num -20000, q -6666 and r
        // 2; 2 * 2 >= 3 and the signs differ, so q becomes -6667, which is -0.6667.
        if (r * 2 >= absDen) q += ((num < 0) != (den < 0)) ? -1 : 1;
        // The mantissa must fit in int64; otherwise the next, smaller scale is tried.
        if (q > std::numeric_limits<std::int64_t>::max() ||
            q < std::numeric_limits<std::int64_t>::min())
            continue;
        // Decimals beyond the operands' own are kept only where the quotient needs them.
        int kept = scale;
        // Example: 1.5 / 2 gives q 75000 at scale 5; trailing zeros are dropped down to 75 at
        // scale 2, which is 0.75.
        while (kept > std::max(a.scale(), b.scale()) && q % 10 == 0) {
            q /= 10;
            --kept;
        }
        return QVariant::fromValue(Decimal(static_cast<std::int64_t>(q), kept));
    }
    // Reached only when even scale 0 does not fit; Expression::evaluate and Aggregate::addRow
    // catch this and show "###".
    throw std::overflow_error("division");
}

// Returns -1, 0 or 1. Decimal against Decimal or null compares numerically, with null taken as the
// default Decimal; two nulls are equal. Other pairs use QVariant::compare, and pairs it cannot
// order fall back to comparing their display texts.
int compareValues(const QVariant& a, const QVariant& b) {
    const bool numeric =
        (isDecimal(a) || a.isNull()) && (isDecimal(b) || b.isNull()) && !(a.isNull() && b.isNull());
    if (numeric) {
        const auto c = toDecimal(a) <=> toDecimal(b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (a.isNull() && b.isNull()) return 0;
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less) return -1;
    if (o == QPartialOrdering::Greater) return 1;
    if (o == QPartialOrdering::Equivalent) return 0;
    return displayText(a, QString()).compare(displayText(b, QString()));
}

}  // namespace

// Nodes are immutable once built and shared as shared_ptr<const Node>, so one parsed tree can be
// evaluated repeatedly.
class Node {
  public:
    virtual ~Node() = default;
    virtual QVariant eval(const EvalEnv& env) const = 0;
};

namespace {

// Holds numbers, single- and double-quoted strings, TRUE and FALSE.
class Literal : public Node {
  public:
    explicit Literal(QVariant v) : m_v(std::move(v)) {}
    QVariant eval(const EvalEnv&) const override { return m_v; }

  private:
    QVariant m_v;
};

// Reads the dataset's current value at each evaluation under the name that findField resolved
// during parsing. The dataset is held by a raw pointer this node never deletes, so the dataset
// must outlive the tree.
class Field : public Node {
  public:
    Field(Dataset* ds, QString field) : m_ds(ds), m_field(std::move(field)) {}
    QVariant eval(const EvalEnv&) const override { return normalizeValue(m_ds->value(m_field)); }

  private:
    Dataset* m_ds;
    QString m_field;
};

// Page numbers are given as Decimal so they can take part in arithmetic and comparisons. A
// Variable is looked up by name through env.variable at each evaluation; with no callback it is
// null.
class Builtin : public Node {
  public:
    enum Kind { Page, TotalPages, Date, Time, Variable };
    Builtin(Kind k, QString name = QString()) : m_kind(k), m_name(std::move(name)) {}
    Kind kind() const { return m_kind; }
    QVariant eval(const EvalEnv& env) const override {
        switch (m_kind) {
            case Page:
                return QVariant::fromValue(Decimal::fromInteger(env.page));
            case TotalPages:
                return QVariant::fromValue(Decimal::fromInteger(env.totalPages));
            case Date:
                return env.now.date();
            case Time:
                return env.now.time();
            case Variable:
                return env.variable ? normalizeValue(env.variable(m_name)) : QVariant();
        }
        return QVariant();
    }

  private:
    Kind m_kind;
    QString m_name;
};

// '!' (from NOT) gives a bool by isTrue; any other operator negates through toDecimal, so text
// that does not parse negates the default Decimal.
class Unary : public Node {
  public:
    Unary(QChar op, std::shared_ptr<const Node> a) : m_op(op), m_a(std::move(a)) {}
    QVariant eval(const EvalEnv& env) const override {
        const QVariant v = m_a->eval(env);
        if (m_op == u'!') return !isTrue(v);
        return QVariant::fromValue(-toDecimal(v));
    }

  private:
    QChar m_op;
    std::shared_ptr<const Node> m_a;
};

// AND and OR evaluate the right side only when the left does not decide the result. Add
// concatenates display texts when either side is text: 'No: ' + 1.5 gives "No: 1,5". Sub, Mul and
// Div always go through toDecimal.
class Binary : public Node {
  public:
    enum Op { Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or };
    Binary(Op op, std::shared_ptr<const Node> a, std::shared_ptr<const Node> b)
        : m_op(op), m_a(std::move(a)), m_b(std::move(b)) {}
    QVariant eval(const EvalEnv& env) const override {
        const QVariant a = m_a->eval(env);
        if (m_op == And) return isTrue(a) && isTrue(m_b->eval(env));
        if (m_op == Or) return isTrue(a) || isTrue(m_b->eval(env));
        const QVariant b = m_b->eval(env);
        switch (m_op) {
            case Add:
                if (isText(a) || isText(b))
                    return displayText(a, QString()) + displayText(b, QString());
                return QVariant::fromValue(toDecimal(a) + toDecimal(b));
            case Sub:
                return QVariant::fromValue(toDecimal(a) - toDecimal(b));
            case Mul:
                return QVariant::fromValue(toDecimal(a) * toDecimal(b));
            case Div:
                return divide(toDecimal(a), toDecimal(b));
            case Eq:
                return compareValues(a, b) == 0;
            case Ne:
                return compareValues(a, b) != 0;
            case Lt:
                return compareValues(a, b) < 0;
            case Gt:
                return compareValues(a, b) > 0;
            case Le:
                return compareValues(a, b) <= 0;
            case Ge:
                return compareValues(a, b) >= 0;
            // And and Or have already returned above, so no parsed operator reaches this.
            default:
                return QVariant();
        }
    }

  private:
    Op m_op;
    std::shared_ptr<const Node> m_a, m_b;
};

// Matches only a bare builtin node, so [Page#] + 0 is not recognised as Page.
bool isBuiltin(const std::shared_ptr<const Node>& n, Builtin::Kind kind) {
    const auto* b = dynamic_cast<const Builtin*>(n.get());
    return b && b->kind() == kind;
}

// [Page#] compared with [TotalPages#]: on a page known to be the last or not the answer does
// not wait for the total, so a footer's "carried over" line needs no counting pass.
class LastPageTest : public Node {
  public:
    // m_numeric is the ordinary Binary comparison, used whenever the answer has to come from the
    // numbers.
    LastPageTest(Binary::Op op, bool pageFirst, std::shared_ptr<const Node> numeric)
        : m_op(op), m_pageFirst(pageFirst), m_numeric(std::move(numeric)) {}
    QVariant eval(const EvalEnv& env) const override {
        // A known total (above zero) or an unknown last-page state (negative lastPage) leaves the
        // decision to the numeric comparison.
        if (env.totalPages > 0 || env.lastPage < 0) return m_numeric->eval(env);
        const bool last = env.lastPage == 1;
        // Page <op> Total, with Page <= Total and equality only on the last page.
        Binary::Op op = m_op;
        // With the total written first, the operator is mirrored: Total < Page reads as Page >
        // Total.
        if (!m_pageFirst) {
            op = op == Binary::Lt   ? Binary::Gt
                 : op == Binary::Gt ? Binary::Lt
                 : op == Binary::Le ? Binary::Ge
                 : op == Binary::Ge ? Binary::Le
                                    : op;
        }
        // Example: Page < Total is true on every page but the last. Page <= Total is always true
        // and Page > Total always false, since a page never exceeds the total.
        switch (op) {
            case Binary::Lt:
            case Binary::Ne:
                return !last;
            case Binary::Le:
                return true;
            case Binary::Gt:
                return false;
            case Binary::Ge:
            case Binary::Eq:
                return last;
            // Only comparison operators are passed in, so this is a guard.
            default:
                return m_numeric->eval(env);
        }
    }

  private:
    Binary::Op m_op;
    bool m_pageFirst;
    std::shared_ptr<const Node> m_numeric;
};

// Only the chosen branch is evaluated, so the other may hold something that would fail, such as a
// division by zero.
class Iif : public Node {
  public:
    Iif(std::shared_ptr<const Node> c, std::shared_ptr<const Node> a, std::shared_ptr<const Node> b)
        : m_c(std::move(c)), m_a(std::move(a)), m_b(std::move(b)) {}
    QVariant eval(const EvalEnv& env) const override {
        return isTrue(m_c->eval(env)) ? m_a->eval(env) : m_b->eval(env);
    }

  private:
    std::shared_ptr<const Node> m_c, m_a, m_b;
};

// Shares its Aggregate with the context's list. Reading it computes nothing, so rows must have
// been fed through addRow beforehand.
class AggregateRef : public Node {
  public:
    explicit AggregateRef(std::shared_ptr<Aggregate> a) : m_a(std::move(a)) {}
    QVariant eval(const EvalEnv&) const override { return m_a->value(); }

  private:
    std::shared_ptr<Aggregate> m_a;
};

struct Token {
    // String comes from single quotes and QuotedName from double quotes; both become literals, but
    // only QuotedName is accepted as a field name after a dot.
    enum Kind { End, Ident, Number, String, QuotedName, Op } kind = End;
    QString text;
};

class Parser {
  public:
    // Reading the first token here keeps m_tok as the current lookahead for every parse method.
    Parser(const QString& text, const ParseContext& ctx) : m_text(text), m_ctx(ctx) { advance(); }

    // The whole text must be consumed: "1 2" fails at the "2".
    std::shared_ptr<const Node> parseAll() {
        auto n = parseOr();
        if (m_tok.kind != Token::End) fail(QStringLiteral("beklenmeyen \"%1\"").arg(m_tok.text));
        return n;
    }
    // Each parsed [TotalPages#] adds one; each page-versus-total comparison takes its read back
    // off.
    int totalPagesReads = 0;  // [TotalPages#] read as a number, not by a LastPageTest
    bool testsLastPage = false;
    // Datasets whose fields appear outside any aggregate; call() sets aside those used inside an
    // aggregate's argument.
    QSet<const Dataset*> datasets;

  private:
    // Every parse error becomes a ReportError naming the template, the object, the reason and the
    // whole expression text.
    [[noreturn]] void fail(const QString& why) const {
        throw ReportError(
            QStringLiteral("\"%1\" rapor şablonunda \"%2\" nesnesinin ifadesi okunamadı: "
                           "%3 (ifade: %4)")
                .arg(m_ctx.templateName, m_ctx.objectName, why, m_text));
    }

    // Identifiers may end in one '#', so Page# and TotalPages# are single tokens. Numbers take
    // digits and dots only and are checked later by Decimal::parse, so "1.2.3" fails there. Inside
    // quotes a doubled quote stands for one: 'it''s' reads as it's. Characters not recognised
    // become one-character Op tokens, which the parser then rejects.
    void advance() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) ++m_pos;
        m_tok = Token();
        if (m_pos >= m_text.size()) return;
        const QChar c = m_text[m_pos];
        if (c.isLetter() || c == u'_') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() &&
                   (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
                ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == u'#') ++m_pos;
            m_tok = {Token::Ident, m_text.mid(start, m_pos - start)};
        } else if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            m_tok = {Token::Number, m_text.mid(start, m_pos - start)};
        } else if (c == u'\'' || c == u'"') {
            // A quote inside is written twice.
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size()) fail(QStringLiteral("kapanmamış tırnak"));
                if (m_text[m_pos] == c) {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == c) {
                        s += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text[m_pos++];
            }
            m_tok = {c == u'"' ? Token::QuotedName : Token::String, s};
        } else {
            static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                              QStringLiteral(">=")};
            for (const QString& op : twoChar) {
                if (m_text.mid(m_pos, 2) == op) {
                    m_tok = {Token::Op, op};
                    m_pos += 2;
                    return;
                }
            }
            m_tok = {Token::Op, QString(c)};
            ++m_pos;
        }
    }

    bool isOp(const char* op) const {
        return m_tok.kind == Token::Op && m_tok.text == QLatin1String(op);
    }
    // Keywords are matched case-insensitively, so "and", "And" and "AND" all work.
    bool isWord(const char* w) const {
        return m_tok.kind == Token::Ident &&
               m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expect(const char* op) {
        if (!isOp(op)) fail(QStringLiteral("\"%1\" bekleniyordu").arg(QLatin1String(op)));
        advance();
    }

    // Precedence from loosest to tightest: OR, AND, NOT, comparison, + and -, * and /, unary
    // minus, primary.
    std::shared_ptr<const Node> parseOr() {
        auto n = parseAnd();
        while (isWord("OR")) {
            advance();
            n = std::make_shared<Binary>(Binary::Or, n, parseAnd());
        }
        return n;
    }
    std::shared_ptr<const Node> parseAnd() {
        auto n = parseNot();
        while (isWord("AND")) {
            advance();
            n = std::make_shared<Binary>(Binary::And, n, parseNot());
        }
        return n;
    }
    // NOT binds looser than a comparison: NOT a = b means NOT (a = b).
    std::shared_ptr<const Node> parseNot() {
        if (isWord("NOT")) {
            advance();
            return std::make_shared<Unary>(u'!', parseNot());
        }
        return parseComparison();
    }
    // At most one comparison per level: a = b = c leaves the second "=" unconsumed, and parseAll
    // fails on it unless parentheses group the parts.
    std::shared_ptr<const Node> parseComparison() {
        auto n = parseSum();
        static const std::pair<const char*, Binary::Op> ops[] = {
            {"=", Binary::Eq},  {"<>", Binary::Ne}, {"<=", Binary::Le},
            {">=", Binary::Ge}, {"<", Binary::Lt},  {">", Binary::Gt}};
        for (const auto& [text, op] : ops) {
            if (isOp(text)) {
                advance();
                auto rhs = parseSum();
                auto binary = std::make_shared<Binary>(op, n, rhs);
                // Only bare operands qualify: [Page#] = [TotalPages#] becomes a LastPageTest, but
                // [Page#] + 0 = [TotalPages#] stays numeric.
                const bool pageFirst =
                    isBuiltin(n, Builtin::Page) && isBuiltin(rhs, Builtin::TotalPages);
                if (pageFirst ||
                    (isBuiltin(n, Builtin::TotalPages) && isBuiltin(rhs, Builtin::Page))) {
                    --totalPagesReads;
                    testsLastPage = true;
                    return std::make_shared<LastPageTest>(op, pageFirst, binary);
                }
                return binary;
            }
        }
        return n;
    }
    // Left-associative: 10 - 3 - 2 is (10 - 3) - 2, which is 5.
    std::shared_ptr<const Node> parseSum() {
        auto n = parseProduct();
        for (;;) {
            if (isOp("+")) {
                advance();
                n = std::make_shared<Binary>(Binary::Add, n, parseProduct());
            } else if (isOp("-")) {
                advance();
                n = std::make_shared<Binary>(Binary::Sub, n, parseProduct());
            } else {
                return n;
            }
        }
    }
    std::shared_ptr<const Node> parseProduct() {
        auto n = parseUnary();
        for (;;) {
            if (isOp("*")) {
                advance();
                n = std::make_shared<Binary>(Binary::Mul, n, parseUnary());
            } else if (isOp("/")) {
                advance();
                n = std::make_shared<Binary>(Binary::Div, n, parseUnary());
            } else {
                return n;
            }
        }
    }
    // Unary minus binds tighter than * and /: -a * b is (-a) * b.
    std::shared_ptr<const Node> parseUnary() {
        if (isOp("-")) {
            advance();
            return std::make_shared<Unary>(u'-', parseUnary());
        }
        return parsePrimary();
    }

    // An identifier followed by "." names a dataset field and one followed by "(" a function.
    // Otherwise it is checked against the case-insensitive built-in words, and anything else
    // becomes a variable. fail never returns, so the cases above do not fall through.
    std::shared_ptr<const Node> parsePrimary() {
        const Token t = m_tok;
        switch (t.kind) {
            case Token::End:
                fail(QStringLiteral("ifade eksik"));
            case Token::Number: {
                advance();
                const auto d = Decimal::parse(t.text);
                if (!d) fail(QStringLiteral("\"%1\" sayı değil").arg(t.text));
                return std::make_shared<Literal>(QVariant::fromValue(*d));
            }
            case Token::String:
            case Token::QuotedName:
                advance();
                return std::make_shared<Literal>(t.text);
            case Token::Op:
                if (isOp("(")) {
                    advance();
                    auto n = parseOr();
                    expect(")");
                    return n;
                }
                fail(QStringLiteral("beklenmeyen \"%1\"").arg(t.text));
            case Token::Ident:
                break;
        }
        advance();
        if (isOp(".")) {
            advance();
            // A field name may be double-quoted so it can hold spaces, as in Orders."Unit Price".
            if (m_tok.kind != Token::QuotedName && m_tok.kind != Token::Ident)
                fail(QStringLiteral("\"%1\" veri kümesinden sonra alan adı bekleniyordu")
                         .arg(t.text));
            const QString field = m_tok.text;
            advance();
            return fieldNode(t.text, field);
        }
        if (isOp("(")) return call(t.text);
        const QString upper = t.text.toUpper();
        if (upper == u"PAGE#") return std::make_shared<Builtin>(Builtin::Page);
        if (upper == u"TOTALPAGES#") {
            ++totalPagesReads;
            return std::make_shared<Builtin>(Builtin::TotalPages);
        }
        if (upper == u"DATE") return std::make_shared<Builtin>(Builtin::Date);
        if (upper == u"TIME") return std::make_shared<Builtin>(Builtin::Time);
        if (upper == u"TRUE") return std::make_shared<Literal>(true);
        if (upper == u"FALSE") return std::make_shared<Literal>(false);
        return std::make_shared<Builtin>(Builtin::Variable, t.text);
    }

    // A missing dataset and a missing field each throw a ReportError naming both. The name
    // findField returns is the one stored, not the one written.
    std::shared_ptr<const Node> fieldNode(const QString& datasetName, const QString& fieldName) {
        Dataset* ds = m_ctx.dataset ? m_ctx.dataset(datasetName) : nullptr;
        if (!ds)
            throw ReportError(
                QStringLiteral("\"%1\" rapor şablonunda \"%2\" nesnesi \"%3\" veri kümesini "
                               "kullanıyor, ama bu adla bağlı bir veri kümesi yok "
                               "(alan: %3.\"%4\").")
                    .arg(m_ctx.templateName, m_ctx.objectName, datasetName, fieldName));
        const QString field = ds->findField(fieldName);
        if (field.isEmpty())
            throw ReportError(
                QStringLiteral("\"%1\" rapor şablonunda \"%2\" nesnesinin kullandığı "
                               "%3.\"%4\" alanı veri kümesinde yok.")
                    .arg(m_ctx.templateName, m_ctx.objectName, datasetName, fieldName));
        datasets.insert(ds);
        return std::make_shared<Field>(ds, field);
    }

    // Accepts an empty list or comma-separated full expressions; anything else before ")" fails in
    // expect.
    std::vector<std::shared_ptr<const Node>> arguments() {
        std::vector<std::shared_ptr<const Node>> args;
        expect("(");
        if (isOp(")")) {
            advance();
            return args;
        }
        for (;;) {
            args.push_back(parseOr());
            if (isOp(")")) {
                advance();
                return args;
            }
            expect(",");
        }
    }

    std::shared_ptr<const Node> call(const QString& name) {
        const QString upper = name.toUpper();
        if (upper == u"IIF") {
            const auto args = arguments();
            if (args.size() != 3) fail(QStringLiteral("IIF üç değer ister"));
            return std::make_shared<Iif>(args[0], args[1], args[2]);
        }
        // An aggregate takes one value and an optional scope after a comma, RUNNING or PAGE. COUNT
        // takes no value: COUNT() counts rows and COUNT(, PAGE) sets a scope, while COUNT(x) fails
        // at expect(")").
        static const std::pair<const char*, Aggregate::Func> funcs[] = {
            {"SUM", Aggregate::Func::Sum},
            {"COUNT", Aggregate::Func::Count},
            {"MIN", Aggregate::Func::Min},
            {"MAX", Aggregate::Func::Max},
            {"AVG", Aggregate::Func::Avg}};
        for (const auto& [text, func] : funcs) {
            if (upper != QLatin1String(text)) continue;
            auto agg = std::make_shared<Aggregate>();
            agg->func = func;
            // The argument's datasets decide which rows feed the aggregate, so they are
            // gathered apart from those of the enclosing expression.
            QSet<const Dataset*> outer;
            outer.swap(datasets);
            expect("(");
            if (!isOp(")")) {
                if (func != Aggregate::Func::Count) agg->argument = parseOr();
                if (isOp(",")) {
                    advance();
                    if (isWord("RUNNING"))
                        agg->scope = Aggregate::Scope::Running;
                    else if (isWord("PAGE"))
                        agg->scope = Aggregate::Scope::Page;
                    else
                        fail(QStringLiteral("%1 için kapsam RUNNING ya da PAGE olabilir")
                                 .arg(upper));
                    advance();
                }
            }
            expect(")");
            if (func != Aggregate::Func::Count && !agg->argument)
                fail(QStringLiteral("%1 bir değer ister").arg(upper));
            // Restoring the outer set keeps datasets used only inside the aggregate out of the
            // enclosing Expression's datasets.
            agg->datasets = datasets;
            datasets.swap(outer);
            // The context's list is how the aggregate is reset and fed rows; without one, only the
            // AggregateRef holds it.
            if (m_ctx.aggregates) m_ctx.aggregates->push_back(agg);
            return std::make_shared<AggregateRef>(agg);
        }
        fail(QStringLiteral("bilinmeyen işlev \"%1\"").arg(name));
    }

    // m_ctx is a reference, so the Parser must not outlive the context; Expression::parse keeps it
    // local.
    QString m_text;
    const ParseContext& m_ctx;
    qsizetype m_pos = 0;
    Token m_tok;
};

}  // namespace

// Clears only the accumulated state; func, argument, scope and datasets stay as parsing set them.
void Aggregate::reset() {
    sum = Decimal();
    count = 0;
    overflowed = false;
    min = max = QVariant();
}

// Once overflowed, rows are ignored until reset. Without an argument (COUNT) every row counts;
// otherwise only non-null values count, so AVG of 2, null and 4 is 6 / 2 = 3.
void Aggregate::addRow(const EvalEnv& env) {
    if (overflowed) return;
    if (!argument) {
        ++count;
        return;
    }
    try {
        const QVariant v = argument->eval(env);
        if (v.isNull()) return;  // an empty field is left out, as SQL aggregates do
        if (func == Func::Sum || func == Func::Avg) sum += toDecimal(v);
        ++count;
        if (min.isNull() || compareValues(v, min) < 0) min = v;
        if (max.isNull() || compareValues(v, max) > 0) max = v;
    } catch (const std::overflow_error&) {
        overflowed = true;
    }
}

QVariant Aggregate::value() const {
    // A sum beyond the exact range prints as a mark, never as a wrong number.
    if (overflowed) return QStringLiteral("###");
    switch (func) {
        case Func::Sum:
            return QVariant::fromValue(sum);
        case Func::Count:
            return QVariant::fromValue(Decimal::fromInteger(count));
        case Func::Min:
            return min;
        case Func::Max:
            return max;
        case Func::Avg:
            // Average uses divide, so a sum of 10 over 3 rows gives 3.3333; with no counted values
            // it is null.
            return count ? divide(sum, Decimal::fromInteger(count)) : QVariant();
    }
    return QVariant();
}

// A bare [TotalPages#] sets m_isTotalPages and does not by itself need the total: "[TotalPages#]"
// gives one read and no need. "[Page#] = [TotalPages#]" gives zero reads and tests the last page.
// "[TotalPages#] - [Page#]" gives one read that is not bare, so the total is needed.
Expression Expression::parse(const QString& text, const ParseContext& context) {
    Parser p(text, context);
    Expression e;
    e.m_root = p.parseAll();
    e.m_isTotalPages = isBuiltin(e.m_root, Builtin::TotalPages);
    e.m_needsTotalPages = p.totalPagesReads > (e.m_isTotalPages ? 1 : 0);
    e.m_testsLastPage = p.testsLastPage;
    e.m_datasets = p.datasets;
    return e;
}

// A default-constructed Expression has no root and evaluates to null.
QVariant Expression::evaluate(const EvalEnv& env) const {
    if (!m_root) return QVariant();
    try {
        return m_root->eval(env);
    } catch (const std::overflow_error&) {
        // A sum that leaves the exact range prints as a mark, never as a wrong number.
        return QStringLiteral("###");
    }
}

// Example: "Sayfa [Page#] / [TotalPages#]" becomes the parts "Sayfa ", an expression, " / " and an
// expression. Every '[' opens an expression, and a ']' inside quotes does not close it.
TextExpression TextExpression::parse(const QString& text, const ParseContext& context) {
    TextExpression t;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        // Find the closing bracket outside quotes.
        qsizetype j = i + 1;
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u']') {
                break;
            }
        }
        if (j >= text.size())
            throw ReportError(
                QStringLiteral("\"%1\" rapor şablonunda \"%2\" nesnesinin metninde kapanmamış "
                               "köşeli ayraç var: %3")
                    .arg(context.templateName, context.objectName, text));
        // std::exchange moves the pending literal in and leaves it empty for the next run.
        if (!literal.isEmpty()) t.m_parts.emplace_back(std::exchange(literal, QString()));
        t.m_parts.emplace_back(Expression::parse(text.mid(i + 1, j - i - 1), context));
        i = j + 1;
    }
    if (!literal.isEmpty()) t.m_parts.emplace_back(literal);
    return t;
}

// When late is given and totalPages is 0, a bare [TotalPages#] part is written as kLateTotalMark
// for the caller to replace later. *late is only ever set to true here, so the caller must start
// it at false.
QString TextExpression::evaluate(const EvalEnv& env, const QString& displayFormat,
                                 bool* late) const {
    QString out;
    for (const auto& part : m_parts) {
        if (const auto* s = std::get_if<QString>(&part)) {
            out += *s;
            continue;
        }
        const Expression& e = std::get<Expression>(part);
        if (late && env.totalPages == 0 && e.isTotalPages()) {
            out += QChar(kLateTotalMark);
            *late = true;
            continue;
        }
        out += displayText(e.evaluate(env), displayFormat);
    }
    return out;
}

// Takes a pointer to an Expression member test and reports whether any expression part passes it.
bool TextExpression::anyExpression(bool (Expression::*test)() const) const {
    for (const auto& part : m_parts)
        if (const auto* e = std::get_if<Expression>(&part); e && (e->*test)()) return true;
    return false;
}

// Text with no bracketed expression, including empty text, is constant.
bool TextExpression::isConstant() const {
    for (const auto& part : m_parts)
        if (std::holds_alternative<Expression>(part)) return false;
    return true;
}

// Signed integers become Decimal. Unsigned values above the int64 maximum become text. Doubles
// become Decimal from a fixed-point text, and byte arrays become UTF-8 text. Null or invalid
// values become a null QVariant, and other types pass through unchanged.
QVariant normalizeValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            return QVariant::fromValue(Decimal::fromInteger(v.toLongLong()));
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
                return QVariant::fromValue(Decimal::fromInteger(v.toLongLong()));
            return v.toString();
        case QMetaType::Double:
        case QMetaType::Float: {
            // Fifteen significant digits are what a double holds reliably.
            QString text = QString::number(
                v.toDouble(), 'f',
                std::max(0, 14 - int(std::log10(std::max(1.0, std::abs(v.toDouble()))))));
            if (text.contains(u'.')) {
                while (text.endsWith(u'0')) text.chop(1);
                if (text.endsWith(u'.')) text.chop(1);
            }
            // If Decimal::parse rejects the text, the double is kept as text from QString::number.
            if (const auto d = Decimal::parse(text)) return QVariant::fromValue(*d);
            return QString::number(v.toDouble());
        }
        case QMetaType::QByteArray:
            return QString::fromUtf8(v.toByteArray());
        default:
            return v;
    }
}

// Null, false, a zero Decimal and empty text are false; any other value, a date for instance, is
// true.
bool isTrue(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isDecimal(v)) return !v.value<Decimal>().isZero();
    if (isText(v)) return !v.toString().isEmpty();
    return true;
}

// Null shows as empty. A Decimal takes "money", "quantity" or "number:<pattern>", and otherwise
// prints with a comma for the decimal point, as in "1,5". Bool shows as Turkish true or false, and
// other values as their own text.
QString displayText(const QVariant& v, const QString& format) {
    if (v.isNull()) return QString();
    if (isDecimal(v)) {
        const Decimal d = v.value<Decimal>();
        if (format == u"money") return core::moneyFormat().display(d);
        if (format == u"quantity") return core::quantityFormat().display(d);
        if (format.startsWith(u"number:")) return core::formatByPattern(d, format.mid(7));
        return d.toString().replace(u'.', u',');
    }
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt =
            v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (format.startsWith(u"date:"))
            return QLocale(QLocale::Turkish, QLocale::Turkey).toString(dt, format.mid(5));
        // A QDateTime with no format shows date and time. Any date with a format not matched
        // above, such as "money", shows only the date.
        if (format == u"datetime" || (v.typeId() == QMetaType::QDateTime && format.isEmpty()))
            return core::formatDateTime(dt);
        if (format == u"time") return core::formatTime(dt.time());
        return core::formatDate(dt.date());
    }
    if (v.typeId() == QMetaType::QTime) return core::formatTime(v.toTime());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Doğru") : QStringLiteral("Yanlış");
    return v.toString();
}

}  // namespace report
