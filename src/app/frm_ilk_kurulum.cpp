/*
 * Sets up a first-run installation dialog. The form has grouped fields for the installation
 * folder, the database location, the administrator and the first company. The database location is
 * either a local folder or a server path, chosen by two radio buttons. settings() checks the
 * entries in form order and turns them into data::InstallationSettings. create() then runs
 * data::createInstallation on a worker QThread while a nested event loop keeps a progress window
 * updating. kur() accepts the dialog only after that succeeds. m_busy ties kur(), create() and
 * reject() together, so a second run or a cancel cannot start while creation is under way.
 */
#include "app/frm_ilk_kurulum.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "core/dialogs.h"
#include "core/paths.h"
#include "fb/error.h"

namespace app {
namespace {

// Shared by the dialog and its progress window, so both carry the same title.
const QString kCaption = QStringLiteral("İlk Kurulum");

// The lengths of the registry's columns that these fields go into.
constexpr int kCompanyCodeLength = 30;
constexpr int kCompanyTitleLength = 150;
constexpr int kUserNameLength = 50;

// Creates a named line edit owned by parent. A maxLength of zero or less leaves QLineEdit's own
// limit in place, so only the fields that land in registry columns get capped.
QLineEdit* field(const QString& objectName, QWidget* parent, int maxLength = 0) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(objectName);
    if (maxLength > 0) f->setMaxLength(maxLength);
    return f;
}

// Password echo mode masks the text. It is used for both administrator password fields and the
// database password.
QLineEdit* hiddenField(const QString& objectName, QWidget* parent) {
    QLineEdit* f = field(objectName, parent);
    f->setEchoMode(QLineEdit::Password);
    return f;
}

// The label's buddy lets its mnemonic focus the input, and the caption doubles as the accessible
// name. When shown is given (a field with its chooser button), that wrapper fills the form row
// while the buddy and accessible name still belong to the field itself.
void addRow(QFormLayout* form, const QString& caption, QWidget* input, QWidget* shown = nullptr) {
    auto* label = new QLabel(caption);
    label->setBuddy(input);
    input->setAccessibleName(caption);
    form->addRow(label, shown ? shown : input);
}

// A folder field with its chooser button beside it.
QWidget* withChooser(QLineEdit* f, QPushButton* chooser) {
    // The box has no parent until the form row adopts it. Zero margins keep the field aligned with
    // plain fields in the same form. Stretch 1 gives the spare width to the field and leaves the
    // button at its own size.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(f, 1);
    row->addWidget(chooser);
    return box;
}

// autoDefault is off so Enter never presses a chooser. Its width is capped at three times the
// width of its own "..." text, so the field beside it keeps the space.
QPushButton* chooserButton(const QString& objectName, const QString& accessibleName) {
    auto* b = new QPushButton(QStringLiteral("..."));
    b->setObjectName(objectName);
    b->setAccessibleName(accessibleName);
    b->setAutoDefault(false);
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) * 3);
    return b;
}

// Resolves a relative folder against the current directory, then removes "." and ".." parts and
// doubled or trailing separators. Folders spelled differently therefore compare equal:
// "/home/u/app/../app/" becomes "/home/u/app".
QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace

// With CustomizeWindowHint, only the hints listed are shown: a title bar with no close, minimise
// or maximise buttons. The window is left through the buttons or reject().
Frm_Ilk_Kurulum::Frm_Ilk_Kurulum(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Frm_Ilk_Kurulum"));
    setWindowTitle(kCaption);

    auto* intro = new QLabel(
        QStringLiteral("Bu bilgisayarda bir Zarvo Stok kurulumu bulunamadı. Ayar dosyalarını, "
                       "veri tabanlarını, yönetici kullanıcıyı ve ilk firmayı oluşturmak için "
                       "aşağıdaki bilgileri doldurup \"Kur\" düğmesine basın."),
        this);
    intro->setWordWrap(true);

    // The installation folder.
    auto* installation = new QGroupBox(QStringLiteral(" Kurulum "), this);
    auto* installationForm = new QFormLayout(installation);
    m_folder = field(QStringLiteral("kurulumKlasoru"), installation);
    // The per-user data folder is one of the two folders isFoundAtStart() accepts, so the default
    // passes that check.
    m_folder->setText(core::ProgramFolder::userDataFolder());
    m_chooseFolder =
        chooserButton(QStringLiteral("kurulumKlasoruSec"), QStringLiteral("Kurulum klasörünü seç"));
    addRow(installationForm, QStringLiteral("Kurulum Klasörü:"), m_folder,
           withChooser(m_folder, m_chooseFolder));

    // Where the databases go.
    auto* databases = new QGroupBox(QStringLiteral(" Veri Tabanları "), this);
    auto* databaseForm = new QFormLayout(databases);
    m_local = new QRadioButton(QStringLiteral("Bu bilgisayarda, bir klasörde (tek kullanıcı)"),
                               databases);
    m_local->setObjectName(QStringLiteral("yerel"));
    // Local is checked first, so the placeChanged() call after the connections disables the server
    // fields.
    m_local->setChecked(true);
    m_databaseFolder = field(QStringLiteral("veriKlasoru"), databases);
    m_chooseDatabaseFolder = chooserButton(QStringLiteral("veriKlasoruSec"),
                                           QStringLiteral("Veri tabanı klasörünü seç"));
    m_server =
        new QRadioButton(QStringLiteral("Firebird sunucusunda (birden çok kullanıcı)"), databases);
    m_server->setObjectName(QStringLiteral("sunucu"));
    m_serverPath = field(QStringLiteral("sunucuYolu"), databases);
    m_serverPath->setPlaceholderText(QStringLiteral("sunucu:/klasör veya sunucu/port:/klasör"));
    m_databaseUser = field(QStringLiteral("veriKullanici"), databases);
    m_databaseUser->setText(QStringLiteral("SYSDBA"));
    m_databasePassword = hiddenField(QStringLiteral("veriSifre"), databases);
    // The group keeps exactly one of the two placement choices checked.
    auto* place = new QButtonGroup(this);
    place->addButton(m_local);
    place->addButton(m_server);
    databaseForm->addRow(m_local);
    addRow(databaseForm, QStringLiteral("Veri Tabanı Klasörü:"), m_databaseFolder,
           withChooser(m_databaseFolder, m_chooseDatabaseFolder));
    databaseForm->addRow(m_server);
    addRow(databaseForm, QStringLiteral("Sunucu Yolu:"), m_serverPath);
    addRow(databaseForm, QStringLiteral("Veri Tabanı Kullanıcısı:"), m_databaseUser);
    addRow(databaseForm, QStringLiteral("Veri Tabanı Şifresi:"), m_databasePassword);

    // The administrator.
    auto* admin = new QGroupBox(QStringLiteral(" Yönetici "), this);
    auto* adminForm = new QFormLayout(admin);
    // Capped at the registry column length, so a longer name cannot be typed.
    m_admin = field(QStringLiteral("yoneticiAdi"), admin, kUserNameLength);
    m_admin->setText(QStringLiteral("YONETICI"));
    m_password = hiddenField(QStringLiteral("sifre"), admin);
    m_passwordAgain = hiddenField(QStringLiteral("sifreTekrar"), admin);
    addRow(adminForm, QStringLiteral("Yönetici Adı:"), m_admin);
    addRow(adminForm, QStringLiteral("Şifre:"), m_password);
    addRow(adminForm, QStringLiteral("Şifre (Tekrar):"), m_passwordAgain);

    // The first company.
    auto* company = new QGroupBox(QStringLiteral(" İlk Firma "), this);
    auto* companyForm = new QFormLayout(company);
    m_companyCode = field(QStringLiteral("firmaKodu"), company, kCompanyCodeLength);
    m_companyTitle = field(QStringLiteral("firmaUnvani"), company, kCompanyTitleLength);
    m_demo = new QCheckBox(QStringLiteral("Örnek verilerle"), company);
    m_demo->setObjectName(QStringLiteral("ornekVeri"));
    addRow(companyForm, QStringLiteral("Firma Kodu:"), m_companyCode);
    addRow(companyForm, QStringLiteral("Firma Ünvanı:"), m_companyTitle);
    companyForm->addRow(m_demo);

    m_ok = new QPushButton(QStringLiteral("&Kur"), this);
    m_ok->setObjectName(QStringLiteral("kur"));
    // Only the ok button is a default; cancel and both choosers have autoDefault off, so a stray
    // Enter can only start the installation.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    m_cancel->setObjectName(QStringLiteral("iptal"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &Frm_Ilk_Kurulum::kur);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each chooser writes into its own field through the same chooseFolder().
    connect(m_chooseFolder, &QPushButton::clicked, this, [this] { chooseFolder(m_folder); });
    connect(m_chooseDatabaseFolder, &QPushButton::clicked, this,
            [this] { chooseFolder(m_databaseFolder); });
    // The database folder follows the installation folder until it is typed in itself.
    connect(m_folder, &QLineEdit::textChanged, this, [this](const QString& folder) {
        // An emptied installation folder clears the database folder instead of leaving a bare
        // "/Veri". Otherwise "C:/Stok" gives "C:/Stok/Veri". setText does not emit textEdited, so
        // this mirroring never sets m_databaseFolderTyped.
        if (!m_databaseFolderTyped)
            m_databaseFolder->setText(folder.isEmpty() ? QString()
                                                       : folder + QStringLiteral("/Veri"));
    });
    // textEdited fires only for user typing, not for setText, so only a real edit stops the
    // database folder from following.
    connect(m_databaseFolder, &QLineEdit::textEdited, this,
            [this] { m_databaseFolderTyped = true; });
    connect(m_local, &QRadioButton::toggled, this, &Frm_Ilk_Kurulum::placeChanged);
    // Filled by hand because the installation folder got its text before the textChanged
    // connection above existed.
    m_databaseFolder->setText(m_folder->text() + QStringLiteral("/Veri"));
    // Applies the initial enabled state for the default local choice.
    placeChanged();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(intro);
    main->addWidget(installation);
    main->addWidget(databases);
    main->addWidget(admin);
    main->addWidget(company);
    main->addLayout(buttons);
    setMinimumWidth(640);

    // Tab order covers every control, including both choosers and the ok and cancel buttons,
    // unlike the Enter walk.
    QWidget* previous = nullptr;
    for (QWidget* w :
         {static_cast<QWidget*>(m_folder), static_cast<QWidget*>(m_chooseFolder),
          static_cast<QWidget*>(m_local), static_cast<QWidget*>(m_databaseFolder),
          static_cast<QWidget*>(m_chooseDatabaseFolder), static_cast<QWidget*>(m_server),
          static_cast<QWidget*>(m_serverPath), static_cast<QWidget*>(m_databaseUser),
          static_cast<QWidget*>(m_databasePassword), static_cast<QWidget*>(m_admin),
          static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_passwordAgain),
          static_cast<QWidget*>(m_companyCode), static_cast<QWidget*>(m_companyTitle),
          static_cast<QWidget*>(m_demo), static_cast<QWidget*>(m_ok),
          static_cast<QWidget*>(m_cancel)}) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    // The Enter handling is installed only on the walked fields; the buttons keep their own key
    // behaviour.
    for (QWidget* w : walkOrder()) w->installEventFilter(this);
    // The folders are filled in already; the administrator's password is the first thing
    // that has to be typed.
    m_password->setFocus();
}

// Lists the inputs that Enter steps through, in form order, without the push buttons.
// eventFilter() reads it again on every key press.
QList<QWidget*> Frm_Ilk_Kurulum::walkOrder() const {
    return {m_folder,     m_local,         m_databaseFolder,   m_server,
            m_serverPath, m_databaseUser,  m_databasePassword, m_admin,
            m_password,   m_passwordAgain, m_companyCode,      m_companyTitle,
            m_demo};
}

// Enables only the fields of the chosen place. Disabled fields are also skipped by the Enter walk.
void Frm_Ilk_Kurulum::placeChanged() {
    const bool local = m_local->isChecked();
    m_databaseFolder->setEnabled(local);
    m_chooseDatabaseFolder->setEnabled(local);
    m_serverPath->setEnabled(!local);
    m_databaseUser->setEnabled(!local);
    m_databasePassword->setEnabled(!local);
}

// The picker opens at the field's current text. Cancelling returns an empty string and leaves the
// field unchanged. A chosen database folder counts as typed, so later installation-folder changes
// stop overwriting it. A chosen installation folder re-fills an untyped database folder through
// textChanged.
void Frm_Ilk_Kurulum::chooseFolder(QLineEdit* f) {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Klasör Seçin"), f->text());
    if (chosen.isEmpty()) return;
    f->setText(QDir::cleanPath(chosen));
    if (f == m_databaseFolder) m_databaseFolderTyped = true;
    f->setFocus();
}

// Compares cleaned absolute paths as exact strings against the per-user data folder and the
// program's own folder. Any other folder is rejected.
bool Frm_Ilk_Kurulum::isFoundAtStart(const QString& folder) {
    const QString wanted = cleanFolder(folder);
    return wanted == cleanFolder(core::ProgramFolder::userDataFolder()) ||
           wanted == cleanFolder(QCoreApplication::applicationDirPath());
}

// Checks one field at a time in form order and stops at the first problem. Folder and name fields
// are trimmed before use; passwords are taken as typed. The company title may be empty.
std::optional<data::InstallationSettings> Frm_Ilk_Kurulum::settings() {
    // Warns the user, moves focus to the offending field and yields nullopt, which each return
    // converts to an empty optional.
    auto refuse = [](QWidget* f, const QString& text) {
        core::Dialogs::current().message(QStringLiteral("Uyarı"), text,
                                         core::Dialogs::Icon::Warning);
        f->setFocus();
        return std::nullopt;
    };
    data::InstallationSettings s;
    s.folder = m_folder->text().trimmed();
    // Both accepted folders are named in the message, in native separators, so the user sees what
    // to type.
    if (s.folder.isEmpty()) return refuse(m_folder, QStringLiteral("Kurulum klasörünü yazın."));
    if (!isFoundAtStart(s.folder))
        return refuse(
            m_folder,
            QStringLiteral("Program ayarlarını yalnız kendi klasöründe (%1) ve kullanıcının veri "
                           "klasöründe (%2) arar; kurulum klasörü bunlardan biri olmalı.")
                .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                     QDir::toNativeSeparators(core::ProgramFolder::userDataFolder())));
    // Stored in cleaned absolute form, the same form isFoundAtStart compared.
    s.folder = cleanFolder(s.folder);
    if (m_local->isChecked()) {
        s.databaseFolder = m_databaseFolder->text().trimmed();
        if (s.databaseFolder.isEmpty())
            return refuse(m_databaseFolder, QStringLiteral("Veri tabanı klasörünü yazın."));
        // A path that core::isServerPath accepts is refused in local mode, so server paths reach
        // creation only through the server choice.
        if (core::isServerPath(s.databaseFolder))
            return refuse(m_databaseFolder,
                          QStringLiteral("Bir sunucu yolu için \"Firebird sunucusunda\" seçin."));
        s.databaseFolder = cleanFolder(s.databaseFolder);
    } else {
        s.databaseFolder = m_serverPath->text().trimmed();
        // Strips trailing slashes but keeps a lone "/". For example, "host:/data//" becomes
        // "host:/data" before the format check.
        while (s.databaseFolder.size() > 1 && s.databaseFolder.endsWith(u'/'))
            s.databaseFolder.chop(1);
        if (!core::isServerPath(s.databaseFolder))
            return refuse(m_serverPath, QStringLiteral("Sunucu yolunu sunucu:/klasör veya "
                                                       "sunucu/port:/klasör biçiminde yazın."));
        s.databaseUser = m_databaseUser->text().trimmed();
        if (s.databaseUser.isEmpty())
            return refuse(m_databaseUser, QStringLiteral("Veri tabanı kullanıcısını yazın."));
        // Not trimmed and may be empty; only the user name is required.
        s.databasePassword = m_databasePassword->text();
    }
    s.adminName = m_admin->text().trimmed();
    if (s.adminName.isEmpty()) return refuse(m_admin, QStringLiteral("Yönetici adını yazın."));
    if (m_password->text().isEmpty())
        return refuse(m_password, QStringLiteral("Parola boş olamaz."));
    if (m_password->text() != m_passwordAgain->text()) {
        // The repeat is cleared so it must be typed again; the first password is kept.
        m_passwordAgain->clear();
        return refuse(m_passwordAgain, QStringLiteral("Parolalar aynı değil."));
    }
    s.adminPassword = m_password->text();
    s.companyCode = m_companyCode->text().trimmed();
    if (s.companyCode.isEmpty())
        return refuse(m_companyCode, QStringLiteral("Firma Kodu boş bırakılamaz"));
    s.companyTitle = m_companyTitle->text().trimmed();
    s.demoData = m_demo->isChecked();
    try {
        // Any existing installation in either folder throws. Its text is shown with focus on the
        // installation folder, whichever folder it concerns.
        data::checkNoInstallation(s.folder, s.databaseFolder);
    } catch (const data::InstallationError& e) {
        return refuse(m_folder, e.text);
    }
    return s;
}

// m_busy keeps a second press from starting another run while one is in progress. m_made is filled
// only after create() succeeds, so companyCode() and adminName() stay empty unless the dialog was
// accepted.
void Frm_Ilk_Kurulum::kur() {
    if (m_busy) return;
    const std::optional<data::InstallationSettings> s = settings();
    if (!s || !create(*s)) return;
    m_made.companyCode = s->companyCode;
    m_made.adminName = s->adminName;
    accept();
}

// The range 0 to 0 turns the progress bar into a busy indicator. It has no cancel button, is
// window-modal, and has a minimum duration of 0 so it appears at once. Auto close and reset are
// off so it stays up until closed below.
bool Frm_Ilk_Kurulum::create(const data::InstallationSettings& s) {
    m_busy = true;
    QProgressDialog progress(QStringLiteral("Kurulum başlıyor..."), QString(), 0, 0, this);
    progress.setObjectName(QStringLiteral("kurulumIlerleme"));
    progress.setWindowTitle(kCaption);
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();

    // Written by the worker thread and read only after wait(), so the two threads never touch it
    // at the same time.
    std::exception_ptr failure;
    QPointer<QProgressDialog> shown(&progress);
    // report() is called on the worker thread. invokeMethod with QueuedConnection posts the label
    // change to the progress dialog's thread. The QPointer drops any update that arrives after the
    // dialog is gone.
    const auto report = [&progress, shown](const QString& step) {
        QMetaObject::invokeMethod(
            &progress,
            [shown, step] {
                if (shown) shown->setLabelText(step);
            },
            Qt::QueuedConnection);
    };
    // The lambda holds s and failure by reference; both outlive the thread because create() waits
    // for it before returning.
    std::unique_ptr<QThread> worker(QThread::create([&s, &failure, report] {
        try {
            data::createInstallation(s, report);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // The local loop blocks create() while still processing events, so the progress window
    // repaints and takes queued labels. It quits when the worker's finished signal arrives.
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // Makes sure the thread has fully stopped before the unique_ptr destroys its QThread.
    worker->wait();
    progress.close();
    // Cleared before any message box, so the window can be cancelled again while the error is
    // shown.
    m_busy = false;
    if (!failure) return true;

    QString detail;
    // Rethrowing lets each known error type give its own text: installation errors as they are,
    // database errors with a prefix, and others from what().
    try {
        std::rethrow_exception(failure);
    } catch (const data::InstallationError& e) {
        detail = e.text;
    } catch (const fb::DbError& e) {
        detail = QStringLiteral("Veri tabanı hatası: %1").arg(e.text());
    } catch (const std::exception& e) {
        detail = QString::fromLocal8Bit(e.what());
    }
    core::Dialogs::current().message(
        QStringLiteral("Hata"),
        QStringLiteral("Kurulum oluşturulamadı; yapılanlar geri alındı.\nAyrıntı: %1").arg(detail),
        core::Dialogs::Icon::Error);
    return false;
}

// Covers both the cancel button and Esc. Neither closes the window while m_busy is set.
void Frm_Ilk_Kurulum::reject() {
    // The installation being made is finished or undone before the window goes.
    if (m_busy) return;
    QDialog::reject();
}

// Only Return and Enter key presses are handled; all other events go to QDialog.
bool Frm_Ilk_Kurulum::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, e);
    // Enter walks the fields that take input now; after the last one it makes the installation.
    const QList<QWidget*> order = walkOrder();
    // The walk starts after the watched field, or at 0 when it is not in the list. Disabled fields
    // and unchecked radio buttons are skipped. With local checked, Enter in the database folder
    // (2) skips the unchecked server choice (3) and the disabled 4 to 6, landing on the
    // administrator name (7).
    for (qsizetype i = order.indexOf(static_cast<QWidget*>(watched)) + 1; i < order.size(); ++i) {
        QWidget* next = order[i];
        auto* radio = qobject_cast<QRadioButton*>(next);
        if (!next->isEnabled() || (radio && !radio->isChecked())) continue;
        next->setFocus();
        // Consuming the key keeps it from also reaching the field or the default button.
        return true;
    }
    // Past the last walkable field, the ok button is pressed, which runs kur().
    m_ok->click();
    return true;
}

}  // namespace app
