#include "ui/frm_tanimlar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dialogs.h"
#include "data/company_data.h"
#include "ui/custom_captions.h"
#include "ui/error_display.h"

namespace ui {
namespace {

const QString kTanimlar = QStringLiteral("Tbl_Tanimlar");
const QString kMiktarOndalik = QStringLiteral("MIKTAR_ONDALIK");
const QString kParaOndalik = QStringLiteral("PARA_ONDALIK");
// The caption columns of TANIMLAR hold 50 characters; a longer text would only fail at
// "Kaydet".
constexpr int kCaptionLength = 50;

QString tabTitle(const QString& group) {
    using namespace customfields;
    if (group == kCariKart) return QStringLiteral("Cari Kart");
    if (group == kStokKart) return QStringLiteral("Stok Kart");
    if (group == kCariHareket) return QStringLiteral("Cari Hareket");
    if (group == kStokHareket) return QStringLiteral("Stok Hareket");
    if (group == kAlis) return QStringLiteral("Alışlar");
    if (group == kSatis) return QStringLiteral("Satışlar");
    return QStringLiteral("Sevkiyat");
}

void showDbError(const fb::DbError& e) {
    showDatabaseError(e);
}

}  // namespace

Frm_Tanimlar::Frm_Tanimlar(data::CompanyData& company, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_company(company),
      m_tanimlar(company.rowSet(kTanimlar)) {
    setObjectName(QStringLiteral("Frm_Tanimlar"));
    setWindowTitle(QStringLiteral("Tanımlar"));
    setModal(true);

    // Made in the order of the fields, which is the order Tab and Enter go through them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildDecimalsBand());
    layout->addWidget(buildCaptionsBand());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* kaydet = button(QStringLiteral("Kaydet"), "btnKaydet", Qt::Key_F2);
    QPushButton* vazgec = button(QStringLiteral("Vazgeç"), "btnVazgec", Qt::Key_F3);
    buttons->addWidget(kaydet);
    buttons->addWidget(vazgec);
    connect(kaydet, &QPushButton::clicked, this, &Frm_Tanimlar::save);
    connect(vazgec, &QPushButton::clicked, this, &Frm_Tanimlar::discard);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    try {
        load();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    centreOnDesktop();
}

void Frm_Tanimlar::showDefinitions(data::CompanyData& company, QWidget* parent) {
    Frm_Tanimlar window(company, parent);
    window.exec();
}

QWidget* Frm_Tanimlar::buildDecimalsBand() {
    auto* band = new QGroupBox(QStringLiteral("Diğer Tanımlar"), this);
    band->setObjectName(QStringLiteral("grpDigerTanimlar"));
    m_quantityDecimals = decimalsCombo("cmbMiktarOndalik", kMiktarOndalik, 4);
    m_moneyDecimals = decimalsCombo("cmbParaOndalik", kParaOndalik, 6);
    auto* form = new QFormLayout(band);
    form->addRow(QStringLiteral("Miktar Ondalık Hane :"), m_quantityDecimals);
    form->addRow(QStringLiteral("Fiyat Ondalık Hane :"), m_moneyDecimals);
    return band;
}

QComboBox* Frm_Tanimlar::decimalsCombo(const char* name, const QString& column, int maxDecimals) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // A typed value is stored as it stands, never added to the offered ones.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i <= maxDecimals; ++i) combo->addItem(QString::number(i));
    // Values outside the offered range may be typed (the format then stays as it was), but
    // the column holds a whole number, so nothing else gets in.
    combo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), combo));
    connect(combo, &QComboBox::currentTextChanged, this,
            [this, column](const QString& text) { write(column, text, true); });
    return combo;
}

QWidget* Frm_Tanimlar::buildCaptionsBand() {
    auto* band = new QGroupBox(QStringLiteral("Özel Alan Başlık Tanımları"), this);
    band->setObjectName(QStringLiteral("grpOzelAlanlar"));
    m_tabs = new QTabWidget(band);
    m_tabs->setObjectName(QStringLiteral("pgOzelAlanlar"));
    m_tabs->setAccessibleName(QStringLiteral("Özel Alan Başlık Tanımları"));
    // The window has a fixed size: every tab in sight, none behind scroll arrows or cut short.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    for (const QString& group : customfields::groups())
        m_tabs->addTab(buildCaptionsTab(group), tabTitle(group));
    m_tabs->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(band);
    layout->addWidget(m_tabs);
    return band;
}

QWidget* Frm_Tanimlar::buildCaptionsTab(const QString& group) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tab_") + group);
    auto* form = new QFormLayout(page);
    const QStringList columns = customfields::definitionColumns(group);
    for (int i = 0; i < columns.size(); ++i) {
        auto* field = new QLineEdit(page);
        field->setObjectName(columns[i]);
        field->setMaxLength(kCaptionLength);
        // The same three captions stand on every tab; the tab tells them apart.
        field->setAccessibleDescription(tabTitle(group));
        const QString column = columns[i];
        connect(field, &QLineEdit::textChanged, this,
                [this, column](const QString& text) { write(column, text, false); });
        form->addRow(QStringLiteral("Özel Alan Başlık %1 :").arg(i + 1), field);
        m_captionFields.insert(column, field);
    }
    return page;
}

QPushButton* Frm_Tanimlar::button(const QString& text, const char* name, const QKeySequence& key) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setShortcut(key);
    // Enter moves between the fields; it must not press a button of its own accord.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void Frm_Tanimlar::centreOnDesktop() {
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void Frm_Tanimlar::load() {
    if (!m_tanimlar.isOpen()) m_tanimlar.open();
    if (m_tanimlar.currentRow() < 0) m_tanimlar.first();
    const bool hasRow = m_tanimlar.currentRow() >= 0;
    auto text = [&](const QString& column) {
        if (!hasRow) return QString();
        const fb::Value v = m_tanimlar.value(column);
        if (fb::isNull(v)) return QString();
        return v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toLongLong());
    };
    const QScopedValueRollback<bool> loading(m_loading, true);
    m_quantityDecimals->setEditText(text(kMiktarOndalik));
    m_moneyDecimals->setEditText(text(kParaOndalik));
    for (auto it = m_captionFields.cbegin(); it != m_captionFields.cend(); ++it)
        it.value()->setText(text(it.key()));
}

void Frm_Tanimlar::write(const QString& column, const QString& text, bool number) {
    if (m_loading) return;
    fb::Value value;
    if (!number)
        value = text;
    else if (!text.isEmpty())
        value = QVariant::fromValue(text.toLongLong());
    try {
        if (m_tanimlar.currentRow() < 0) {
            // TANIMLAR has no row yet: the first change starts it, its key from the generator.
            if (m_tanimlar.isEmpty())
                m_tanimlar.append();
            else
                m_tanimlar.first();
        }
        m_tanimlar.setValue(column, value);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Tanimlar::save() {
    try {
        m_company.save(m_tanimlar);
        m_tanimlar.refresh();
        m_company.applyFormats();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    closeWith(QDialog::Accepted);
}

void Frm_Tanimlar::discard() {
    try {
        m_company.discard(m_tanimlar);
        m_tanimlar.refresh();
    } catch (const fb::DbError& e) {
        // The changes are gone from the row set all the same; keeping the window open would
        // only leave the user without a way out.
        showDbError(e);
    }
    closeWith(QDialog::Rejected);
}

void Frm_Tanimlar::closeWith(int result) {
    m_closing = true;
    done(result);
}

void Frm_Tanimlar::reject() {
    // Esc and the window manager's close come here; only the two buttons close the window.
    if (m_closing) QDialog::reject();
}

void Frm_Tanimlar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_quantityDecimals->setFocus(Qt::OtherFocusReason);
}

void Frm_Tanimlar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ui
