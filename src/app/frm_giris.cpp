/*
 * Builds and drives the login window. The first show triggers prepare(), which connects the
 * registry database, fills the company combo from its company table and loads the remembered
 * login. tamam() packs the fields and callbacks into a LoginContext, hands them to data::login,
 * then moves the focus or accepts according to the result. Both waits run under a Busy guard,
 * whose m_busy flag also keeps tamam() and reject() from running meanwhile. An event filter makes
 * Enter and the arrow keys walk the fields in order.
 */
#include "app/frm_giris.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "app/maker.h"
#include "app/program_end.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/backup.h"
#include "data/connection_settings.h"
#include "data/login.h"
#include "ui/error_display.h"

namespace app {
namespace {

// Makes a label that looks and acts like a link. The href is a dummy because callers act on
// linkActivated themselves, and the text is HTML-escaped so characters such as & or < show as
// typed.
QLabel* link(const QString& text, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setAccessibleName(text);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

}  // namespace

// The credential store answers through an event loop of its own, which would hand the window
// clicks and keys while the login waits for it: a second "&Tamam" would run the login again
// inside the first. The window's contents take no input until the wait is over; the window
// itself stays enabled, so that the message boxes it opens meanwhile can be answered.
class Frm_Giris::Busy {
  public:
    // Only direct, enabled, non-window children are disabled and listed, so the destructor
    // re-enables exactly these and leaves children that were already disabled as they were; the
    // widget that had the focus is remembered.
    explicit Busy(Frm_Giris& w) : m_w(w), m_focus(QApplication::focusWidget()) {
        m_w.m_busy = true;
        for (QWidget* child : m_w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isEnabled()) continue;
            child->setEnabled(false);
            m_disabled.append(child);
        }
    }
    ~Busy() {
        // QPointer skips any child destroyed during the wait.
        for (const QPointer<QWidget>& child : m_disabled)
            if (child) child->setEnabled(true);
        m_w.m_busy = false;
        // Disabling took the focus away; where the login goes on decides after this.
        if (m_focus && m_w.isAncestorOf(m_focus)) m_focus->setFocus();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    Frm_Giris& m_w;
    QPointer<QWidget> m_focus;
    QList<QPointer<QWidget>> m_disabled;
};

Frm_Giris::Frm_Giris(data::RegistryData& registry, data::CompanyData& company,
                     data::CredentialStore& store, std::function<void()> showMainWindow,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_registry(registry),
      m_companyData(company),
      m_store(store),
      m_showMainWindow(std::move(showMainWindow)) {
    setObjectName(QStringLiteral("Frm_Giris"));
    setWindowTitle(QStringLiteral("Zarvo Yazılım - Stok Takip Programı 2.0.1"));

    auto* group = new QGroupBox(QStringLiteral(" Kullanıcı Girişi "), this);
    auto* grid = new QGridLayout(group);
    m_company = new QComboBox(group);
    m_company->setObjectName(QStringLiteral("firmaKodu"));
    m_company->setEditable(true);
    // With NoInsert, typing a code that is not listed does not add it to the list.
    m_company->setInsertPolicy(QComboBox::NoInsert);
    // A company is found by its exact code. Qt's completer would finish a prefix ("A" becoming
    // "AB") and put a listed code of other letter case in place of what was typed when the
    // field is left; without it the combo also matches its list case-sensitively.
    m_company->setCompleter(nullptr);
    m_user = new QLineEdit(group);
    m_user->setObjectName(QStringLiteral("kullaniciAdi"));
    m_password = new QLineEdit(group);
    m_password->setObjectName(QStringLiteral("sifre"));
    m_password->setEchoMode(QLineEdit::Password);
    m_remember = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "), group);
    m_remember->setObjectName(QStringLiteral("animsa"));
    // Each caption is both the label and the field's accessible name; setBuddy ties the label to
    // its field.
    const QList<std::pair<QString, QWidget*>> rows = {
        {QStringLiteral("Firma Kodu :"), m_company},
        {QStringLiteral("Kullanıcı Adı:"), m_user},
        {QStringLiteral("Şifre           :"), m_password}};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(caption, group);
        label->setBuddy(field);
        field->setAccessibleName(caption);
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }
    grid->addWidget(m_remember, r, 1);

    m_ok = new QPushButton(QStringLiteral("&Tamam"), this);
    m_ok->setObjectName(QStringLiteral("tamam"));
    // Auto-default is off for both buttons, so Enter in a field presses no button by itself; the
    // event filter decides what Enter does.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    m_cancel->setObjectName(QStringLiteral("iptal"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &Frm_Giris::tamam);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The maker's contact panel.
    auto* contact = new QGroupBox(this);
    contact->setObjectName(QStringLiteral("iletisim"));
    auto* cl = new QVBoxLayout(contact);
    const Maker& mk = maker();
    auto* name = new QLabel(mk.name, contact);
    name->setStyleSheet(QStringLiteral("font-weight: bold"));
    cl->addWidget(name);
    cl->addWidget(new QLabel(QStringLiteral("Tel : ") + mk.telephone, contact));
    cl->addWidget(new QLabel(QStringLiteral("Gsm : ") + mk.mobile, contact));
    QLabel* web = link(mk.web, contact);
    web->setObjectName(QStringLiteral("webAdresi"));
    connect(web, &QLabel::linkActivated, this, [] { openMakerWeb(); });
    cl->addWidget(web);
    QLabel* mail = link(mk.mail, contact);
    mail->setObjectName(QStringLiteral("mailAdresi"));
    connect(mail, &QLabel::linkActivated, this,
            [] { openMail(QStringLiteral("Zarvo Stok Takip Programı"), QString()); });
    cl->addWidget(mail);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* left = new QVBoxLayout;
    left->addWidget(group);
    left->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 3);
    main->addWidget(contact, 2);
    // SetFixedSize holds the window at the size its contents ask for, so it cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The filter goes on the three fields and the OK button only, the widgets eventFilter reacts
    // to.
    for (QWidget* w : {static_cast<QWidget*>(m_company), static_cast<QWidget*>(m_user),
                       static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_ok)})
        w->installEventFilter(this);
    m_company->setFocus();
}

void Frm_Giris::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The flag limits prepare to the first show; a later show does not reconnect or add the
    // companies to the list again.
    if (!m_prepared) {
        m_prepared = true;
        prepare();
    }
}

void Frm_Giris::prepare() {
    using namespace core::settingsfiles;
    // Busy is held in an optional so it can be released before the fields are filled; its
    // destructor restores the old focus, which the lines below then override.
    std::optional<Busy> busy(std::in_place, *this);
    m_databaseFolder = core::databaseFolder();
    try {
        m_registry.connectTo(data::connectParams(core::registryPath(m_databaseFolder),
                                                 core::ProgramFolder::settingsFile(kDbAyar),
                                                 m_databaseFolder));
        // The registry's connection brought the database client's own signal handlers in.
        reassertProgramEnd();
        // Row i of the company table becomes item i of the combo; a database error keeps what was
        // added so far, and the remembered login is still read below.
        data::RowSet& companies = m_registry.Tbl_Firmalar();
        companies.open();
        for (int row = 0; row < companies.rowCount(); ++row)
            m_company->addItem(companies.value(row, QStringLiteral("FIRMA_KODU")).toString());
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
    }
    const data::RememberedLogin r =
        data::readRememberedLogin(core::ProgramFolder::settingsFile(kAcilis), m_store);
    busy.reset();
    m_remember->setChecked(r.remember);
    m_company->setEditText(r.company);
    m_user->setText(r.user);
    // The stored password is put back only when remembering was on.
    if (r.remember) m_password->setText(r.password);
    // A preset replaces the remembered company and user and clears the password. Focus goes to the
    // password after a preset, to OK when remembering is on (so Enter logs in), otherwise to the
    // company.
    if (m_preset) {
        m_company->setEditText(m_preset->first);
        m_user->setText(m_preset->second);
        m_password->clear();
        m_password->setFocus();
    } else if (r.remember) {
        m_ok->setFocus();
    } else {
        m_company->setFocus();
    }
}

void Frm_Giris::preset(const QString& company, const QString& user) {
    m_preset.emplace(company, user);
}

void Frm_Giris::tamam() {
    using namespace core::settingsfiles;
    // A second press during the wait ends here.
    if (m_busy) return;
    // Without the registry no company can be checked; the message names the registry path that was
    // expected.
    if (!m_registry.isConnected()) {
        core::Dialogs::current().message(
            QStringLiteral("Hata"),
            QStringLiteral("Firma kayıtlarının veri tabanı açılamadı: %1")
                .arg(core::registryPath(m_databaseFolder)),
            core::Dialogs::Icon::Error);
        return;
    }
    data::LoginContext ctx{m_registry,
                           m_companyData,
                           m_databaseFolder,
                           core::ProgramFolder::settingsFile(kAcilis),
                           core::ProgramFolder::settingsFile(kDbAyar),
                           m_store,
                           m_showMainWindow};
    // An upgrade of the company's database shows what it is doing; it cannot be stopped halfway.
    std::unique_ptr<QProgressDialog> progress;
    // An empty step hides the dialog; the first non-empty one creates it with an endless bar and
    // no cancel button. The dialog lives in a local, so it is destroyed when tamam returns.
    // processEvents leaves out user input, so the dialog paints without clicks reaching the
    // window.
    ctx.progress = [this, &progress](const QString& step) {
        if (step.isEmpty()) {
            if (progress) progress->hide();
            return;
        }
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(this);
            progress->setWindowTitle(QStringLiteral("Veri Tabanı Yükseltme"));
            progress->setRange(0, 0);
            progress->setCancelButton(nullptr);
            progress->setMinimumDuration(0);
            progress->setWindowModality(Qt::WindowModal);
        }
        progress->setLabelText(step);
        progress->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ctx.backup = [](const fb::ConnectParams& db, const QString& company, const data::UpgradeProgress& step) {
        return data::backupCompany(db, company, step);
    };
    // The fields are read before Busy disables them; the company is the combo's current text, so a
    // code that is not listed is sent as typed.
    const data::LoginForm form{m_company->currentText(), m_user->text(), m_password->text(),
                               m_remember->isChecked()};
    std::optional<Busy> busy(std::in_place, *this);
    const data::LoginResult result = data::login(ctx, form);
    busy.reset();
    // A wrong user or password moves the focus to that field; Silent and Failed leave it where
    // Busy restored it.
    switch (result) {
        case data::LoginResult::WrongUser:
            m_user->setFocus();
            break;
        case data::LoginResult::WrongPassword:
            m_password->setFocus();
            break;
        case data::LoginResult::LoggedIn:
            accept();
            break;
        case data::LoginResult::Silent:
        case data::LoginResult::Failed:
            break;
    }
}

void Frm_Giris::reject() {
    // Neither "İ&ptal" nor the window manager ends the program in the middle of a login.
    if (m_busy) return;
    QDialog::reject();
}

// Only key presses are handled; every other event goes to QDialog. Enter steps company, user,
// password, then OK; Down goes from user to password, and Up goes back one field. Returning true
// keeps the key from the field.
bool Frm_Giris::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_company && enter) {
        m_user->setFocus();
        return true;
    }
    if (watched == m_user) {
        if (enter || key == Qt::Key_Down) {
            m_password->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_company->setFocus();
            return true;
        }
    }
    if (watched == m_password) {
        if (key == Qt::Key_Up) {
            m_user->setFocus();
            return true;
        }
        if (enter) {
            m_ok->click();
            return true;
        }
    }
    // Enter on a focused OK button clicks it here; with auto-default off the button would not act
    // on Enter itself.
    if (watched == m_ok && enter) {
        m_ok->click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace app
