/*
 * Builds the installment input list, the editable plan table with its count and sum footers, and
 * the steps that turn the inputs into a plan and write it. generateInto takes over the value still
 * being typed, reads planInputs(), runs generateInstallments and hands a generated plan to the
 * view. From then on the model is the only store of the plan: table edits go through PlanDelegate
 * into InstallmentPlanModel::setData, and both setData and setPlan make the view recompute its
 * footers. writeDownPaymentAndInstallments writes the plan it is given in order, and each place's
 * PlanWriting ties every row to its owner.
 */
#include "accounts/installment_inputs.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "core/display_format.h"
#include "core/number_format.h"
#include "data/row_set.h"
#include "ui/date_edit.h"
#include "ui/property_list_editors.h"

namespace accounts {

namespace {

using ui::PropertyRow;
using I = InstallmentInputs;

// The form whose installments are written with "-" as BORC_ALACAK instead of the place's
// direction; it is also the last choice of forms().
const QString kOpenAccount = QStringLiteral("AÇIK HESAP");

// Codes of the "B/A" row, which only the standalone list builds; each code carries a one-letter
// badge, red for debit and blue for credit.
QList<ui::CodeItem> directions() {
    return {
        {QStringLiteral("B"), QStringLiteral("Borç İşlemi"),
         ui::badgeIcon(QStringLiteral("B"), Qt::red)},
        {QStringLiteral("A"), QStringLiteral("Alacak İşlemi"),
         ui::badgeIcon(QStringLiteral("A"), Qt::blue)},
        {QStringLiteral("-"), QStringLiteral("-"), ui::badgeIcon(QStringLiteral("-"), Qt::gray)}};
}

QList<ui::CodeItem> forms() {
    return ui::codeItems({QStringLiteral("SENET"), QStringLiteral("ÇEK"),
                          QStringLiteral("KREDİ KARTI"), kOpenAccount});
}

// Both places get the rows in the same order, except that "B/A" is inserted after "Açıklama" only
// for Standalone; reset() uses hasRow to tell the two lists apart.
QList<PropertyRow> rows(I::Place place) {
    const bool standalone = place == I::Place::Standalone;
    auto custom = [standalone](const QString& name, const QString& caption, int list) {
        // The stored lists belong to the standalone window; the sale window's fields are plain.
        return standalone ? PropertyRow::valueList(name, caption, list)
                          : PropertyRow::text(name, caption);
    };
    QList<PropertyRow> r{
        PropertyRow::date(I::kDate, QStringLiteral("İşlem Tarihi")),
        PropertyRow::money(I::kTotal, QStringLiteral("Taksit Tutarı")),
        PropertyRow::money(I::kDownPayment, QStringLiteral("Peşinat")),
        PropertyRow::text(I::kDescription, QStringLiteral("Açıklama")),
    };
    if (standalone) r.append(PropertyRow::code(I::kDirection, QStringLiteral("B/A"), directions()));
    r.append({
        PropertyRow::code(I::kForm, QStringLiteral("İşlem"), forms()),
        PropertyRow::date(I::kFirstDue, QStringLiteral("İlk Taksit Tarihi")),
        PropertyRow::text(I::kDayOfMonth, QStringLiteral("Her Ayın")),
        PropertyRow::text(I::kInterval, QStringLiteral("Vade Aralığı")),
        PropertyRow::text(I::kCount, QStringLiteral("Taksit Adedi")),
        PropertyRow::heading(QStringLiteral("DİĞER BİLGİLER")),
        PropertyRow::text(I::kDocumentNo, QStringLiteral("Evrak No")),
        custom(I::kCustom1, QStringLiteral("Özel Alan 1"), 6),
        custom(I::kCustom2, QStringLiteral("Özel Alan 2"), 7),
        custom(I::kCustom3, QStringLiteral("Özel Alan 3"), 8),
    });
    return r;
}

// A whole number row: digits only, empty as 0 (or as no value where the caller says so).
std::optional<int> wholeNumber(const QVariant& v) {
    // toInt fails on an empty or blank text, so an empty row gives no value rather than 0. The
    // digit validator set in the constructor keeps typed text to at most four digits. Example: "
    // 15 " gives 15 and "" gives nullopt.
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The money cells of the plan are edited in the company's money format.
class PlanDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // Column 0 holds the due date; every other column (only column 1 exists) is an amount
        // edited in the company's money format.
        if (index.column() == 0) return new ui::DateEdit(parent);
        return new ui::NumberEdit(core::moneyFormat(), parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant v = index.data(Qt::EditRole);
        // The editors are loaded from EditRole, so they start from the raw QDate or Decimal and
        // not from the formatted display text.
        if (auto* d = qobject_cast<ui::DateEdit*>(editor)) d->setValue(v);
        if (auto* n = qobject_cast<ui::NumberEdit*>(editor)) n->setValue(v);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // A value reaches the model only when the editor's commit succeeds, and a date only when
        // it is valid; otherwise the cell keeps its old value.
        if (auto* d = qobject_cast<ui::DateEdit*>(editor)) {
            if (d->commit() && d->date().isValid()) model->setData(index, d->date());
        } else if (auto* n = qobject_cast<ui::NumberEdit*>(editor)) {
            if (n->commit()) model->setData(index, n->value());
        }
    }
};

}  // namespace

// --- inputs ---

InstallmentInputs::InstallmentInputs(Place place, QWidget* parent)
    : ui::PropertyList(rows(place), parent) {
    setObjectName(QStringLiteral("taksitBilgileri"));
    // The three whole-number rows accept at most four digits, e.g. "1234" but not "12345" or "-1".
    // An empty text also passes, and it reads as no value.
    const QRegularExpression digits(QStringLiteral("\\d{0,4}"));
    for (const QString& name : {kDayOfMonth, kInterval, kCount})
        if (auto* line = qobject_cast<QLineEdit*>(editor(name)))
            line->setValidator(new QRegularExpressionValidator(digits, line));
    // Gives a freshly built list the same defaults that a later reset() gives.
    reset();
}

void InstallmentInputs::reset() {
    // Every row is cleared first, so rows with no default below, such as both dates and "Her
    // Ayın", end up empty. The money rows then get zero Decimals rather than empty values.
    for (const QString& name : rowNames()) setValue(name, {});
    setValue(kTotal, QVariant::fromValue(core::Decimal()));
    setValue(kDownPayment, QVariant::fromValue(core::Decimal()));
    setValue(kDescription, QStringLiteral("TAKSİTLENDİRME"));
    // Only the standalone list has the "B/A" row.
    if (hasRow(kDirection)) setValue(kDirection, QStringLiteral("B"));
    setValue(kForm, QStringLiteral("SENET"));
    setValue(kInterval, QStringLiteral("30"));
    // With a count of "0", generating refuses with kCountMissing until the user types a count.
    setValue(kCount, QStringLiteral("0"));
}

QDate InstallmentInputs::date() const {
    return value(kDate).toDate();
}
core::Decimal InstallmentInputs::total() const {
    return decimalOf(value(kTotal));
}
core::Decimal InstallmentInputs::downPayment() const {
    return decimalOf(value(kDownPayment));
}
QString InstallmentInputs::text(const QString& row) const {
    return value(row).toString();
}

// Empty "Vade Aralığı" and "Taksit Adedi" become 0, replacing the struct's default interval of 30,
// while an empty "Her Ayın" stays unset so the dates step by days. Example: "Her Ayın" 15,
// interval "30" and count "3" give dayOfMonth 15, interval 30 and count 3.
PlanInputs InstallmentInputs::planInputs() const {
    PlanInputs in;
    in.total = total();
    in.downPayment = downPayment();
    in.firstDue = value(kFirstDue).toDate();
    in.dayOfMonth = wholeNumber(value(kDayOfMonth));
    in.interval = wholeNumber(value(kInterval)).value_or(0);
    in.count = wholeNumber(value(kCount)).value_or(0);
    return in;
}

// --- the generated plan ---

void InstallmentPlanModel::setPlan(const InstallmentPlan& plan) {
    // A model reset rather than row signals, because the whole plan is replaced; the view's
    // modelReset connection recomputes the footers.
    beginResetModel();
    m_plan = plan;
    endResetModel();
}

int InstallmentPlanModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_plan.size());
}

int InstallmentPlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant InstallmentPlanModel::data(const QModelIndex& index, int role) const {
    // A row past the plan answers no value instead of indexing beyond it.
    if (!index.isValid() || index.row() >= m_plan.size()) return {};
    const Installment& i = m_plan[index.row()];
    // EditRole gives the raw QDate or Decimal that PlanDelegate loads into its editors;
    // DisplayRole and the accessible text give the formatted date and money text.
    if (role == Qt::EditRole)
        return index.column() == 0 ? QVariant(i.due) : QVariant::fromValue(i.amount);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return index.column() == 0 ? core::formatDate(i.due)
                                   : core::moneyFormat().display(i.amount);
    // Only the amount column is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool InstallmentPlanModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only EditRole writes are taken, and that is the role the delegate sends.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_plan.size()) return false;
    Installment& i = m_plan[index.row()];
    if (index.column() == 0) {
        // An invalid date is refused and the cell keeps its due date; an amount is stored as
        // decimalOf returns it.
        if (!value.toDate().isValid()) return false;
        i.due = value.toDate();
    } else {
        i.amount = decimalOf(value);
    }
    // dataChanged drives the view's footer update, so a typed amount changes the sum at once.
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant InstallmentPlanModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Any section other than 0 is captioned as the amount column.
    return section == 0 ? QStringLiteral("Vade Tarihi") : QStringLiteral("Taksit Tutarı");
}

Qt::ItemFlags InstallmentPlanModel::flags(const QModelIndex& index) const {
    // Every valid cell is editable, both dates and amounts.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

InstallmentPlanView::InstallmentPlanView(QWidget* parent)
    : QWidget(parent),
      m_model(new InstallmentPlanModel(this)),
      m_table(new QTableView(this)),
      m_count(new QLabel(this)),
      m_sum(new QLabel(this)) {
    setObjectName(QStringLiteral("taksitler"));
    m_table->setObjectName(QStringLiteral("taksitListesi"));
    m_table->setAccessibleName(QStringLiteral("Taksitler"));
    m_table->setModel(m_model);
    // The delegate is parented to the table, so it lives exactly as long as the table that uses
    // it.
    m_table->setItemDelegate(new PlanDelegate(m_table));
    // Sorting stays off so that row k is always installment k, the order in which the writer
    // numbers them.
    m_table->setSortingEnabled(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger, typing included, opens an editor on the cell.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Headers do not react to clicks, which keeps the plan's order fixed.
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_count->setObjectName(QStringLiteral("taksitSayisi"));
    m_sum->setObjectName(QStringLiteral("taksitToplami"));
    m_count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(m_count, 1);
    footer->addWidget(m_sum, 1);
    layout->addLayout(footer);
    // Both signals are needed: setPlan resets the model, while a cell edit emits only dataChanged.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &InstallmentPlanView::updateFooters);
    connect(m_model, &QAbstractItemModel::modelReset, this, &InstallmentPlanView::updateFooters);
    // Fills the footers for the empty plan, before any plan is set.
    updateFooters();
}

void InstallmentPlanView::setPlan(const InstallmentPlan& plan) {
    m_model->setPlan(plan);
}

QString InstallmentPlanView::countFooter() const {
    return m_count->text();
}
QString InstallmentPlanView::sumFooter() const {
    return m_sum->text();
}

void InstallmentPlanView::updateFooters() {
    core::Decimal sum;
    // Sums every amount as it stands, edits and the last installment's rounding rest included;
    // e.g. 33.33, 33.33 and 33.34 sum to 100.00. The count pattern carries its caption as literal
    // text before the number format.
    for (const Installment& i : plan()) sum += i.amount;
    m_count->setText(core::formatByPattern(core::Decimal::fromInteger(plan().size()),
                                           QStringLiteral("Taksit Sayısı : ,0")));
    m_sum->setText(core::formatByPattern(sum, QStringLiteral(",0.00")));
    // The accessible names follow the texts, so assistive tools read the current count and sum.
    m_count->setAccessibleName(m_count->text());
    m_sum->setAccessibleName(m_sum->text());
}

// --- generating and writing ---

PlanOutcome generateInto(InstallmentInputs& inputs, InstallmentPlanView& view) {
    // commitCurrent takes over a value still open in an editor; if it fails, nothing is generated
    // and Refused is returned with no further message.
    if (!inputs.commitCurrent()) return PlanOutcome::Refused;
    const PlanResult result = generateInstallments(inputs.planInputs());
    switch (result.outcome) {
        case PlanOutcome::Refused:
            core::Dialogs::current().message(QStringLiteral("Uyarı"), result.message,
                                             core::Dialogs::Icon::Warning);
            // The focus follows the message: the count-missing text sends the user to "Taksit
            // Adedi", and any other refusal to "İlk Taksit Tarihi".
            inputs.focusRow(result.message == kCountMissing ? InstallmentInputs::kCount
                                                            : InstallmentInputs::kFirstDue);
            break;
        case PlanOutcome::Generated:
            view.setPlan(result.plan);
            break;
        // No total: the view keeps its current plan without a word.
        case PlanOutcome::Unchanged:
            break;
    }
    return result.outcome;
}

QString installmentDescription(const QString& form, int k) {
    return form + u' ' + QString::number(k) + QStringLiteral(".TAKSİT");
}

void setCommonPlanColumns(data::RowSet& rows, const InstallmentInputs& in) {
    rows.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("CH"));
    // The date goes in as the row's value, unlike the text columns, so an empty date stays a null
    // value.
    rows.setValue(QStringLiteral("TARIH"), in.value(InstallmentInputs::kDate));
    rows.setValue(QStringLiteral("EVRAK_NO"), in.text(InstallmentInputs::kDocumentNo));
    rows.setValue(QStringLiteral("OZEL_KOD_1"), in.text(InstallmentInputs::kCustom1));
    rows.setValue(QStringLiteral("OZEL_KOD_2"), in.text(InstallmentInputs::kCustom2));
    rows.setValue(QStringLiteral("OZEL_KOD_3"), in.text(InstallmentInputs::kCustom3));
}

void writeDownPaymentAndInstallments(data::RowSet& rows, const InstallmentInputs& in,
                                     const InstallmentPlan& plan, const PlanWriting& how) {
    // The down payment row is written only when above zero. It keeps the place's direction even
    // for open-account plans, and unlike the installment rows it is not re-read.
    const core::Decimal down = in.downPayment();
    if (down.sign() > 0) {
        // Every row follows the same order: append, let the place tie it to its owner, post, fill
        // the remaining columns, post again.
        rows.append();
        how.start(rows);
        rows.post();
        setCommonPlanColumns(rows, in);
        rows.setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("PEŞİNAT"));
        rows.setValue(QStringLiteral("BORC_ALACAK"), how.direction);
        rows.setValue(QStringLiteral("EVRAK_TIPI"), QStringLiteral("PEŞİNAT"));
        rows.setValue(QStringLiteral("TUTAR"), QVariant::fromValue(down));
        rows.post();
    }
    const QString form = in.text(InstallmentInputs::kForm);
    // Open-account installments only carry their due dates: they move no balance.
    const QVariant direction = form == kOpenAccount ? QVariant(QStringLiteral("-")) : how.direction;
    // k counts from 1, so installment k reads plan[k - 1] and gets the description "k.TAKSİT"; a
    // three-row plan writes 1, 2 and 3 after any down payment.
    for (int k = 1; k <= plan.size(); ++k) {
        const Installment& installment = plan[k - 1];
        rows.append();
        how.start(rows);
        rows.post();
        setCommonPlanColumns(rows, in);
        rows.setValue(QStringLiteral("ACIKLAMA"), installmentDescription(form, k));
        rows.setValue(QStringLiteral("BORC_ALACAK"), direction);
        rows.setValue(QStringLiteral("EVRAK_TIPI"), form);
        rows.setValue(QStringLiteral("VADE_TARIHI"), installment.due);
        rows.setValue(QStringLiteral("TUTAR"), QVariant::fromValue(installment.amount));
        rows.post();
        // Each installment row is re-read after its second write.
        rows.refreshCurrent();
    }
}

}  // namespace accounts
