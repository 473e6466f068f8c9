#include "reports/frm_rapor_filtre.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/dialogs.h"
#include "reports/filter_dates.h"
#include "ui/property_list.h"

namespace reports {

namespace {

const QString kStart = QStringLiteral("BASLANGIC_TARIHI");
const QString kEnd = QStringLiteral("BITIS_TARIHI");

bool isEnterOrDown(const QKeyEvent* key) {
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Down;
}

}  // namespace

struct Frm_Rapor_Filtre::Parts {
    ui::PropertyList* dates = nullptr;
    QPushButton* raporla = nullptr;
    QPushButton* kapat = nullptr;
    // Present while the window is shown: the report variables read its dates.
    std::unique_ptr<FilterWindowRegistration> open;
};

Frm_Rapor_Filtre::Frm_Rapor_Filtre(int kind, Run run, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_kind(kind),
      m_run(std::move(run)),
      m_parts(new Parts) {
    setObjectName(QStringLiteral("Frm_Rapor_Filtre"));
    setWindowTitle(QStringLiteral("Sorgulama"));
    setModal(true);

    m_parts->dates = new ui::PropertyList(
        {
            ui::PropertyRow::heading(QStringLiteral("Başlangıç ve Bitiş Tarihi Giriniz :")),
            ui::PropertyRow::date(kStart, QStringLiteral("Başlangıç Tarihi :")),
            ui::PropertyRow::date(kEnd, QStringLiteral("Bitiş Tarihi         :")),
        },
        this);
    m_parts->dates->setObjectName(QStringLiteral("tarihler"));
    m_parts->dates->setMinimumSize(300, 90);

    m_parts->raporla = new QPushButton(QStringLiteral("Raporla"), this);
    m_parts->raporla->setObjectName(QStringLiteral("btnRaporla"));
    m_parts->kapat = new QPushButton(QStringLiteral("Kapat"), this);
    m_parts->kapat->setObjectName(QStringLiteral("btnKapat"));
    connect(m_parts->raporla, &QPushButton::clicked, this, &Frm_Rapor_Filtre::raporla);
    connect(m_parts->kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_parts->raporla);
    buttons->addWidget(m_parts->kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_parts->dates, 1);
    layout->addLayout(buttons);

    // The list moves on with Enter by itself; from the end date Enter (or Down) goes on to
    // "Raporla", so that a report is two dates and three Enters away. Installed after the
    // list's own filter, this one sees the keys first.
    m_parts->dates->editor(kEnd)->installEventFilter(this);
}

Frm_Rapor_Filtre::~Frm_Rapor_Filtre() {
    delete m_parts;
}

QDate Frm_Rapor_Filtre::startDate() const {
    return m_parts->dates->value(kStart).toDate();
}

QDate Frm_Rapor_Filtre::endDate() const {
    return m_parts->dates->value(kEnd).toDate();
}

void Frm_Rapor_Filtre::setDates(const QDate& start, const QDate& end) {
    m_parts->dates->setValue(kStart, start.isValid() ? QVariant(start) : QVariant());
    m_parts->dates->setValue(kEnd, end.isValid() ? QVariant(end) : QVariant());
}

void Frm_Rapor_Filtre::raporla() {
    // A date still being typed counts as given; one that names no day has been refused and
    // keeps the focus.
    if (!m_parts->dates->commitCurrent()) return;
    const QDate start = startDate();
    const QDate end = endDate();
    // Without both dates the range matches no movement: say so instead of printing an empty
    // report that looks like an account without movements.
    if (!start.isValid() || !end.isValid()) {
        core::Dialogs::current().message(QStringLiteral("Uyarı"),
                                         QStringLiteral("Başlangıç ve bitiş tarihini giriniz."),
                                         core::Dialogs::Icon::Warning);
        m_parts->dates->focusRow(start.isValid() ? kEnd : kStart);
        return;
    }
    // The window stays open while the report is shown: the report's date variables read it.
    if (m_run) m_run(start, end);
    accept();
}

void Frm_Rapor_Filtre::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_parts->open)
        m_parts->open = std::make_unique<FilterWindowRegistration>(
            QStringLiteral("Frm_Rapor_Filtre"),
            [this] { return std::pair<QDate, QDate>(startDate(), endDate()); });
    m_parts->dates->focusRow(kStart);
}

void Frm_Rapor_Filtre::hideEvent(QHideEvent* event) {
    m_parts->open.reset();
    QDialog::hideEvent(event);
}

bool Frm_Rapor_Filtre::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == m_parts->dates->editor(kEnd) &&
        isEnterOrDown(static_cast<QKeyEvent*>(event))) {
        if (m_parts->dates->commitCurrent()) m_parts->raporla->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace reports
