// Several users on one server, and a writer that dies mid-save: figures, never pass/fail.
//
//   bench_concurrency [server|kill|window|all] [--clients 4] [--movements 1000]
//                     [--rollback 20] [--edits 10] [--card-edits 5] [--kills 100]
//                     [--window-kills 10] [--list-rows 20000] [--seed N]
//
// server: a private Firebird server on 127.0.0.1; every client process posts account and stock
//   movements to one shared account and one shared item through the company row sets, rolls
//   some back, edits some of its own earlier ones and now and then the shared account card
//   (where the users meet), retrying a refused save after a short wait as a person would.
//   Afterwards what each client committed must be what is stored, and the check must be clean.
// kill: a writer on the embedded engine is killed (SIGKILL) at random moments while saving and
//   started again; every save it logged as committed must be stored, the save in flight must be
//   there whole or not at all, and the check and gfix's validation must be clean.
// window: the movement window with a write-through movement not yet saved, or the statement
//   window still reading a long list, is killed; the unsaved movement must be gone and every
//   committed one there.
//
// Child processes are this program again, started with --client, --writer or --window-child.
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "accounts/frm_cari_hareket.h"
#include "accounts/frm_cari_islem.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"
#include "ui/code_combo.h"
#include "ui/property_list.h"

namespace {

// --- command line ---

struct Args {
    QString mode = QStringLiteral("all");
    QHash<QString, QString> values;

    static Args parse(const QStringList& list) {
        Args a;
        for (int i = 1; i < list.size(); ++i) {
            const QString& w = list[i];
            if (w.startsWith(QLatin1String("--"))) {
                const bool hasValue =
                    i + 1 < list.size() && !list[i + 1].startsWith(QLatin1String("--"));
                a.values.insert(w.mid(2), hasValue ? list[++i] : QStringLiteral("1"));
            } else {
                a.mode = w;
            }
        }
        return a;
    }
    bool has(const char* key) const { return values.contains(QLatin1String(key)); }
    QString text(const char* key, const QString& fallback = {}) const {
        return values.value(QLatin1String(key), fallback);
    }
    qint64 number(const char* key, qint64 fallback) const {
        bool ok = false;
        const qint64 n = values.value(QLatin1String(key)).toLongLong(&ok);
        return ok ? n : fallback;
    }
};

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

fb::ConnectParams paramsFor(const QString& path) {
    return {path, qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA")),
            qEnvironmentVariable("ISC_PASSWORD")};
}

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Message boxes of a child: none is expected, so each is counted and written to stderr;
// questions are answered No, as the tools' default does.
class CountingDialogs : public core::Dialogs {
  public:
    CountingDialogs() { core::Dialogs::install(this); }
    ~CountingDialogs() override { core::Dialogs::install(nullptr); }
    void message(const QString& caption, const QString& text, Icon) override {
        note(caption, text);
    }
    bool ask(const QString& caption, const QString& text, Icon) override {
        note(caption, text);
        return false;
    }
    int count = 0;

  private:
    void note(const QString& caption, const QString& text) {
        ++count;
        QTextStream(stderr) << "ileti: " << caption << ": " << text << '\n';
    }
};

// --- the shared cards ---

struct Cards {
    qint64 account = 0;
    qint64 item = 0;
};

Cards addCards(const fb::ConnectParams& params) {
    fb::Database db = fb::Database::attach(params);
    fb::Transaction tr(db);
    // A row under a new key of its generator, below group G (-1: at the top); the key.
    auto insert = [&tr](const char* generator, const char* sql, const fb::Value& group) {
        const qint64 id = fb::nextValue(tr, QLatin1String(generator));
        fb::Statement::run(tr, QString::fromUtf8(sql),
                           {{QStringLiteral("ID"), id}, {QStringLiteral("G"), group}});
        return id;
    };
    Cards c;
    const qint64 group = insert("GEN_CARI_GRUP_ID",
                                "insert into cari_grup (pr_id, pr_parent, pr_name) "
                                "values (:ID, :G, 'Müşteriler')",
                                QVariant::fromValue(qint64(-1)));
    c.account = insert("GEN_CARI_KART_ID",
                       "insert into cari_kart (id, unvani, cari_grup_id, tel_no_1) "
                       "values (:ID, 'Ortak Cari', :G, '0212 000 00 00')",
                       group);
    const qint64 stockGroup = insert("GEN_STOK_GRUP_ID",
                                     "insert into stok_grup (pr_id, pr_parent, pr_name) "
                                     "values (:ID, :G, 'Ürünler')",
                                     QVariant::fromValue(qint64(-1)));
    c.item = insert("GEN_STOK_KART_ID",
                    "insert into stok_kart (id, kodu, adi, stok_grup_id, birim) "
                    "values (:ID, 'ORTAK', 'Ortak Stok', :G, 'ADET')",
                    stockGroup);
    tr.commit();
    return c;
}

// --- the program's own check and the engine's validation ---

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(300'000)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("(zaman aşımı) ") + program;
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return r;
}

ToolRun runCheck(const QString& path) {
    return runTool(QStringLiteral(ZARVO_ADMIN_BINARY),
                   {QStringLiteral("check"), QStringLiteral("--db"), path});
}

// gfix -v -full says nothing when it finds nothing; any line it prints is an error or warning.
ToolRun runValidation(const QString& path) {
    return runTool(QStringLiteral(ZARVO_GFIX),
                   {QStringLiteral("-v"), QStringLiteral("-full"), path});
}

// --- writing movements through the company row sets ---

data::RowSet& accountRows(data::CompanyData& c) {
    return c.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
}
data::RowSet& stockRows(data::CompanyData& c) {
    return c.rowSet(QStringLiteral("Tbl_Stok_Hareket"));
}

// The movement row sets read one movement by key (the statement they re-read a row with), so
// that a client can open its earlier movements one at a time, as the windows do.
void prepareMovementRows(data::CompanyData& c) {
    for (data::RowSet* rs : {&accountRows(c), &stockRows(c)}) {
        rs->close();
        rs->setSql(rs->definition().refreshSql);
        rs->setParam(QStringLiteral("ID"), qint64(-1));
        rs->open();
    }
}

enum class Kind { Account, Stock };

struct Movement {
    Kind kind;
    qint64 id = 0;
    qint64 amount = 0;  // TUTAR of an account movement, MIKTAR of a stock movement
    QString direction;  // B/A, G/C
    QString mark;       // ACIKLAMA, as written when the movement was made
};

data::RowSet& rowsOf(data::CompanyData& c, Kind k) {
    return k == Kind::Account ? accountRows(c) : stockRows(c);
}

// Starts a new movement and fills it in; the caller posts it (and posts it again when it is
// refused: the row stays in editing with what was typed).
void startNew(data::CompanyData& c, const Cards& cards, Movement& m, const QString& mark) {
    data::RowSet& rs = rowsOf(c, m.kind);
    m.mark = mark;
    rs.append();
    m.id = rs.value(QStringLiteral("ID")).toLongLong();
    rs.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    rs.setValue(QStringLiteral("ACIKLAMA"), mark);
    if (m.kind == Kind::Account) {
        rs.setValue(QStringLiteral("CARI_KART_ID"), cards.account);
        rs.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("CH"));
        rs.setValue(QStringLiteral("BORC_ALACAK"), m.direction);
        rs.setValue(QStringLiteral("TUTAR"), m.amount);
    } else {
        rs.setValue(QStringLiteral("STOK_KART_ID"), cards.item);
        // A third of them post to the shared account too: the database produces an account
        // movement of its own (origin "SH") that follows the stock movement's changes.
        if (m.amount % 3 == 0) rs.setValue(QStringLiteral("CARI_KART_ID"), cards.account);
        rs.setValue(QStringLiteral("ISLEM_YERI"), QStringLiteral("SH"));
        rs.setValue(QStringLiteral("GIRIS_CIKIS"), m.direction);
        rs.setValue(QStringLiteral("MIKTAR"), m.amount);
        rs.setValue(QStringLiteral("BIRIM_FIYAT"), 1);
    }
}

void writeNew(data::CompanyData& c, const Cards& cards, Movement& m, const QString& mark) {
    startNew(c, cards, m, mark);
    rowsOf(c, m.kind).post();
}

void writeEdit(data::CompanyData& c, const Movement& m) {
    data::RowSet& rs = m.kind == Kind::Account ? accountRows(c) : stockRows(c);
    rs.cancel();
    rs.setParam(QStringLiteral("ID"), m.id);
    rs.refresh();
    if (!rs.first())
        throw fb::DbError(QStringLiteral("düzeltilecek hareket okunamadı: %1").arg(m.id));
    rs.edit();
    rs.setValue(m.kind == Kind::Account ? QStringLiteral("TUTAR") : QStringLiteral("MIKTAR"),
                m.amount);
    rs.post();
}

// Empties the movement lists after a save or a discard, as the windows re-read theirs.
void clearMovementRows(data::CompanyData& c) {
    for (data::RowSet* rs : {&accountRows(c), &stockRows(c)}) {
        rs->cancel();
        rs->setParam(QStringLiteral("ID"), qint64(-1));
        rs->refresh();
    }
}

QString tableOf(Kind k) {
    return k == Kind::Account ? QStringLiteral("cari_hareket") : QStringLiteral("stok_hareket");
}
QString amountColumn(Kind k) {
    return k == Kind::Account ? QStringLiteral("tutar") : QStringLiteral("miktar");
}
QString directionColumn(Kind k) {
    return k == Kind::Account ? QStringLiteral("borc_alacak") : QStringLiteral("giris_cikis");
}

// What is stored of the movements whose description starts with prefix: id -> (amount, direction).
// With withMark, the direction is followed by the description ("B W12.3").
std::map<qint64, std::pair<qint64, QString>> storedMovements(fb::Transaction& tr, Kind kind,
                                                             const QString& prefix,
                                                             bool withMark = false) {
    fb::Statement q(
        tr, QStringLiteral("select id, %1, %2, aciklama from %3 where aciklama starting with :P%4")
                .arg(amountColumn(kind), directionColumn(kind), tableOf(kind),
                     // the account movements produced by stock movements carry their description
                     kind == Kind::Account ? QStringLiteral(" and islem_yeri = 'CH'") : QString()));
    q.set(QStringLiteral("P"), prefix);
    q.execute();
    std::map<qint64, std::pair<qint64, QString>> rows;
    while (q.next()) {
        const fb::Value amount = q.value(1);
        QString direction = q.value(2).toString();
        if (withMark) direction += QLatin1Char(' ') + q.value(3).toString();
        rows[q.value(0).toLongLong()] = {qRound64(accounts::decimalOf(amount).toDouble()),
                                         direction};
    }
    return rows;
}

// --- what a user is told ---

// The engine's own English words; a text shown to a user must carry none of them.
bool soundsLikeEngine(const QString& text) {
    static const QRegularExpression raw(
        QStringLiteral("deadlock|update conflicts|concurrent|lock conflict|violation|exception|"
                       "transaction|statement failed|SQLSTATE|isc_"),
        QRegularExpression::CaseInsensitiveOption);
    return raw.match(text).hasMatch();
}

bool toldInTurkish(const fb::DbError& e) {
    if (e.text().isEmpty() || soundsLikeEngine(e.text())) return false;
    return e.text().contains(QStringLiteral("başka bir kullanıcı")) ||
           e.text().contains(QStringLiteral("silinmiş"));
}

// --- figure 1: clients on one server ---

struct ClientTally {
    qint64 committed =
        0;  // saves that went through (a document: one account and one stock movement)
    qint64 rolledBack = 0;  // documents given up on purpose ("Vazgeç")
    qint64 edits = 0;       // committed edits of own earlier movements
    qint64 cardEdits = 0;   // committed changes of the shared card
    qint64 conflicts = 0;   // refusals met (another user holds or changed the record)
    qint64 turkish = 0;     // of those, told in Turkish words
    qint64 gaveUp = 0;      // saves given up after many refusals
    qint64 errors = 0;      // other database errors
    qint64 messages = 0;    // message boxes raised
};

// Runs fn until it passes, as a user who is told "someone else is changing this" waits a
// moment and presses the key again; a stale read is shown as stored first and the change made
// again over it. False when the user gives up.
bool retried(ClientTally& t, QRandomGenerator& rng, const std::function<void()>& fn,
             const std::function<void()>& again) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        try {
            fn();
            return true;
        } catch (const data::RowConflict& e) {
            ++t.conflicts;
            if (toldInTurkish(e))
                ++t.turkish;
            else
                QTextStream(stderr) << "ham metin: " << e.text() << '\n';
            e.showStoredValues();
            again();
        } catch (const fb::DbError& e) {
            if (!e.isConflict()) throw;
            ++t.conflicts;
            if (toldInTurkish(e) && (e.detail().isEmpty() || e.detail() != e.text()))
                ++t.turkish;
            else
                QTextStream(stderr) << "ham metin: " << e.text() << '\n';
        }
        QThread::msleep(10 + rng.bounded(40));
    }
    ++t.gaveUp;
    return false;
}

int runClient(const Args& a) {
    const int client = int(a.number("client", 0));
    const int movements = int(a.number("movements", 1000));
    const int rollbackPct = int(a.number("rollback", 20));
    const int editPct = int(a.number("edits", 10));
    const int cardPct = int(a.number("card-edits", 5));
    const Cards cards{a.number("account", 0), a.number("item", 0)};
    QRandomGenerator rng(quint32(a.number("seed", 1) * 7919 + client));
    const QString prefix = QStringLiteral("K%1 ").arg(client);

    CountingDialogs dialogs;
    data::CompanyData company;
    company.connectTo(paramsFor(a.text("db")));
    company.setIdleReleaseInterval(24 * 3600 * 1000);  // the run commits on its own
    prepareMovementRows(company);
    data::RowSet& card = company.rowSet(QStringLiteral("Tbl_Cari_Kart"));
    card.open();

    ClientTally t;
    std::map<qint64, Movement>
        committed;  // by id; account and stock keys come from separate sequences
    std::map<qint64, Movement> committedStock;
    QString cardValue;
    qint64 cardStamp = 0;

    for (int i = 0; i < movements; ++i) {
        const bool keep = int(rng.bounded(100)) >= rollbackPct;
        std::vector<Movement> written;
        bool ok = true;
        try {
            // The shared card: changed, and held while this document is typed.
            std::optional<QString> cardChange;
            if (int(rng.bounded(100)) < cardPct) {
                const QString value = prefix + QString::number(i);
                auto change = [&] { card.setValue(QStringLiteral("TEL_NO_1"), value); };
                card.cancel();
                card.refresh();
                if (!card.locate(QStringLiteral("ID"), cards.account))
                    throw fb::DbError(QStringLiteral("ortak cari yok"));
                change();
                if (retried(
                        t, rng, [&] { card.post(); }, change))
                    cardChange = value;
                else
                    card.cancel();
            }
            // An earlier movement of this client's, changed.
            if (int(rng.bounded(100)) < editPct &&
                (!committed.empty() || !committedStock.empty())) {
                auto& pool = (committedStock.empty() || (!committed.empty() && rng.bounded(2) == 0))
                                 ? committed
                                 : committedStock;
                auto it = pool.begin();
                std::advance(it, rng.bounded(int(pool.size())));
                Movement m = it->second;
                m.amount = 1 + rng.bounded(100000);
                if (retried(
                        t, rng, [&] { writeEdit(company, m); }, [] {}))
                    written.push_back(m);
            }
            auto postNew = [&](Movement m, data::RowSet& rows) {
                startNew(company, cards, m, prefix + QString::number(i));
                if (!retried(
                        t, rng, [&] { rows.post(); }, [] {}))
                    throw fb::DbError(QStringLiteral("hareket yazılamadı"));
                written.push_back(m);
            };
            postNew({Kind::Account, 0, 1 + rng.bounded(100000),
                     rng.bounded(2) ? QStringLiteral("B") : QStringLiteral("A")},
                    accountRows(company));
            postNew({Kind::Stock, 0, 1 + rng.bounded(1000),
                     rng.bounded(2) ? QStringLiteral("G") : QStringLiteral("C")},
                    stockRows(company));

            if (keep) {
                company.IBTransaction().commitRetaining();
                if (cardChange) {
                    cardStamp = monotonicNs();  // before: no one else can write the card until this
                                                // commit ends
                    company.save(card);
                    cardValue = *cardChange;
                    ++t.cardEdits;
                }
            } else {
                company.discard(accountRows(company));
                stockRows(company).cancel();
                if (cardChange) company.discard(card);
            }
        } catch (const fb::DbError& e) {
            ++t.errors;
            ok = false;
            QTextStream(stderr) << "K" << client << " hata: " << e.text() << " | " << e.detail()
                                << '\n';
            company.discard(accountRows(company));
            stockRows(company).cancel();
            company.discard(card);
        }
        if (ok && keep) {
            ++t.committed;
            for (const Movement& m : written) {
                auto& pool = m.kind == Kind::Account ? committed : committedStock;
                if (pool.count(m.id)) ++t.edits;
                pool[m.id] = m;
            }
        } else if (ok) {
            ++t.rolledBack;
        }
        clearMovementRows(company);
    }
    company.disconnect();
    t.messages = dialogs.count;

    QFile f(a.text("result"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return 2;
    QTextStream r(&f);
    r << "tally " << t.committed << ' ' << t.rolledBack << ' ' << t.edits << ' ' << t.cardEdits
      << ' ' << t.conflicts << ' ' << t.turkish << ' ' << t.gaveUp << ' ' << t.errors << ' '
      << t.messages << '\n';
    r << "card " << cardStamp << ' ' << (cardValue.isEmpty() ? QStringLiteral("-") : cardValue)
      << '\n';
    for (const auto& [id, m] : committed)
        r << "A " << id << ' ' << m.amount << ' ' << m.direction << '\n';
    for (const auto& [id, m] : committedStock)
        r << "S " << id << ' ' << m.amount << ' ' << m.direction << '\n';
    return 0;
}

struct ClientResult {
    ClientTally t;
    qint64 cardStamp = 0;
    QString cardValue;
    std::map<qint64, std::pair<qint64, QString>> account, stock;
};

ClientResult readClientResult(const QString& path) {
    ClientResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return r;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList w = in.readLine().split(QLatin1Char(' '));
        if (w[0] == QLatin1String("tally") && w.size() == 10) {
            ClientTally& t = r.t;
            qint64* fields[] = {&t.committed, &t.rolledBack, &t.edits,  &t.cardEdits, &t.conflicts,
                                &t.turkish,   &t.gaveUp,     &t.errors, &t.messages};
            for (int i = 0; i < 9; ++i) *fields[i] = w[i + 1].toLongLong();
        } else if (w[0] == QLatin1String("card") && w.size() >= 3) {
            r.cardStamp = w[1].toLongLong();
            r.cardValue = w.mid(2).join(QLatin1Char(' '));
        } else if ((w[0] == QLatin1String("A") || w[0] == QLatin1String("S")) && w.size() == 4) {
            (w[0] == QLatin1String("A") ? r.account : r.stock)[w[1].toLongLong()] = {
                w[2].toLongLong(), w[3]};
        }
    }
    return r;
}

// Movements expected but stored otherwise or not at all, and stored ones never committed.
struct Comparison {
    qint64 lost = 0;
    qint64 extra = 0;
    qint64 expectedSum = 0;
    qint64 storedSum = 0;
};

qint64 signedAmount(const std::pair<qint64, QString>& m) {
    return (m.second.startsWith(QLatin1Char('B')) || m.second.startsWith(QLatin1Char('G')))
               ? m.first
               : -m.first;
}

Comparison compare(const std::map<qint64, std::pair<qint64, QString>>& expected,
                   const std::map<qint64, std::pair<qint64, QString>>& stored) {
    Comparison c;
    for (const auto& [id, m] : expected) {
        c.expectedSum += signedAmount(m);
        auto it = stored.find(id);
        if (it == stored.end() || it->second != m) ++c.lost;
    }
    for (const auto& [id, m] : stored) {
        c.storedSum += signedAmount(m);
        if (!expected.count(id)) ++c.extra;
    }
    return c;
}

int figureServer(const Args& a) {
    const int clients = int(a.number("clients", 4));
    const int movements = int(a.number("movements", 1000));
    out() << "\n== " << clients << " istemci x " << movements
          << " belge, 127.0.0.1 üzerinde özel sunucu ==\n";
    out().flush();
    testsupport::FirebirdServer server;
    const QString file = QStringLiteral("eszamanli.fdb");
    testsupport::createFromScript(server.localFolder() + QLatin1Char('/') + file,
                                  QStringLiteral("company.sql"));
    const fb::ConnectParams params = server.params(file);
    const Cards cards = addCards(params);
    testsupport::TempDir results;

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 1; i <= clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--client"),     QString::number(i),
                  QStringLiteral("--db"),         params.path,
                  QStringLiteral("--account"),    QString::number(cards.account),
                  QStringLiteral("--item"),       QString::number(cards.item),
                  QStringLiteral("--movements"),  QString::number(movements),
                  QStringLiteral("--rollback"),   a.text("rollback", QStringLiteral("20")),
                  QStringLiteral("--edits"),      a.text("edits", QStringLiteral("10")),
                  QStringLiteral("--card-edits"), a.text("card-edits", QStringLiteral("5")),
                  QStringLiteral("--seed"),       a.text("seed", QStringLiteral("1")),
                  QStringLiteral("--result"),     results.file(QStringLiteral("k%1.txt").arg(i))});
        procs.push_back(std::move(p));
    }
    bool allEnded = true;
    for (auto& p : procs) {
        if (!p->waitForFinished(1'800'000) || p->exitStatus() != QProcess::NormalExit ||
            p->exitCode() != 0) {
            allEnded = false;
            p->kill();
            p->waitForFinished();
        }
    }
    const double seconds = clock.elapsed() / 1000.0;

    fb::Database db = fb::Database::attach(params);
    fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true, .snapshot = true});
    out() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                 .arg(QStringLiteral("istemci"), -8)
                 .arg(QStringLiteral("kayıt"), 7)
                 .arg(QStringLiteral("vazgeç"), 7)
                 .arg(QStringLiteral("düzelt"), 7)
                 .arg(QStringLiteral("kart"), 5)
                 .arg(QStringLiteral("çakışma"), 8)
                 .arg(QStringLiteral("türkçe"), 7)
                 .arg(QStringLiteral("kayıp"), 6)
                 .arg(QStringLiteral("cari toplam / stok toplam (beklenen = bulunan)"));
    qint64 lostTotal = 0, rawTotal = 0, errorTotal = 0;
    qint64 bestStamp = -1;
    QString expectedCard;
    for (int i = 1; i <= clients; ++i) {
        const ClientResult r = readClientResult(results.file(QStringLiteral("k%1.txt").arg(i)));
        const QString prefix = QStringLiteral("K%1 ").arg(i);
        const Comparison ca = compare(r.account, storedMovements(tr, Kind::Account, prefix));
        const Comparison cs = compare(r.stock, storedMovements(tr, Kind::Stock, prefix));
        const qint64 lost = ca.lost + ca.extra + cs.lost + cs.extra;
        lostTotal += lost;
        rawTotal += r.t.conflicts - r.t.turkish;
        errorTotal += r.t.errors + r.t.gaveUp + r.t.messages;
        if (r.cardValue != QLatin1String("-") && r.cardStamp > bestStamp) {
            bestStamp = r.cardStamp;
            expectedCard = r.cardValue;
        }
        out() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 = %10 / %11 = %12\n")
                     .arg(QStringLiteral("K%1").arg(i), -8)
                     .arg(r.t.committed, 7)
                     .arg(r.t.rolledBack, 7)
                     .arg(r.t.edits, 7)
                     .arg(r.t.cardEdits, 5)
                     .arg(r.t.conflicts, 8)
                     .arg(r.t.turkish, 7)
                     .arg(lost, 6)
                     .arg(ca.expectedSum)
                     .arg(ca.storedSum)
                     .arg(cs.expectedSum)
                     .arg(cs.storedSum);
        if (r.t.errors || r.t.gaveUp || r.t.messages)
            out() << "   hata " << r.t.errors << ", vazgeçilen kayıt " << r.t.gaveUp << ", ileti "
                  << r.t.messages << '\n';
    }
    const QString storedCard =
        fb::Statement::scalar(tr, QStringLiteral("select tel_no_1 from cari_kart where id = :ID"),
                              {{QStringLiteral("ID"), cards.account}})
            .toString();
    const qint64 produced =
        fb::Statement::scalar(
            tr, QStringLiteral("select count(*) from cari_hareket where islem_yeri = 'SH'"))
            .toLongLong();
    tr.commit();
    const ToolRun check = runCheck(params.path);
    out() << "süre " << QString::number(seconds, 'f', 1) << " s; kart telefonu: son kaydedilen \""
          << expectedCard << "\", saklanan \"" << storedCard << "\""
          << (expectedCard.isEmpty() || expectedCard == storedCard ? "" : "  << KAYIP") << '\n';
    out() << "stok hareketlerinden oluşan cari hareket " << produced << '\n';
    out() << "kayıp değişiklik " << lostTotal << ", ham motor metni " << rawTotal << ", başka hata "
          << errorTotal << (allEnded ? "" : ", bir istemci düzgün bitmedi") << '\n';
    out() << "zarvo-admin check (çıkış " << check.exitCode
          << "): " << QString(check.output).replace(QLatin1Char('\n'), QStringLiteral("\n   "))
          << '\n';
    out().flush();
    return 0;
}

// --- figure 2: a writer killed on the embedded engine ---

// One write() and an fsync: a line in the log is on the disk before the writer goes on.
void appendDurably(int fd, const QByteArray& text) {
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n <= 0) ::_exit(3);
        done += n;
    }
    ::fsync(fd);
}

// Writes batches of movements for ever: before each commit the batch is logged as pending
// ("P"), after the commit returns as committed ("C"); both lines reach the disk first.
int runWriter(const Args& a) {
    const Cards cards{a.number("account", 0), a.number("item", 0)};
    const QString life = a.text("life", QStringLiteral("0"));
    QRandomGenerator rng(quint32(a.number("seed", 1) * 104729 + life.toInt()));
    const int fd =
        ::open(a.text("log").toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return 2;

    CountingDialogs dialogs;
    data::CompanyData company;
    company.connectTo(testsupport::embedded(a.text("db")));
    prepareMovementRows(company);
    std::vector<Movement> mine;  // committed in this life, the ones it may change again
    out() << "BASLADI" << Qt::endl;
    for (int batch = 0;; ++batch) {
        const QString tag = life + QLatin1Char('.') + QString::number(batch);
        QByteArray log;
        std::vector<Movement> written;
        if (!mine.empty() && rng.bounded(4) == 0) {
            Movement m = mine[rng.bounded(int(mine.size()))];
            m.amount = 1 + rng.bounded(100000);
            writeEdit(company, m);
            written.push_back(m);
            log +=
                QStringLiteral("P %1 E%2 %3 %4 %5 %6\n")
                    .arg(tag, m.kind == Kind::Account ? QStringLiteral("A") : QStringLiteral("S"))
                    .arg(m.id)
                    .arg(m.amount)
                    .arg(m.direction, m.mark)
                    .toUtf8();
        }
        const int count = 1 + rng.bounded(5);
        for (int i = 0; i < count; ++i) {
            Movement m = rng.bounded(2)
                             ? Movement{Kind::Account, 0, 1 + rng.bounded(100000),
                                        rng.bounded(2) ? QStringLiteral("B") : QStringLiteral("A")}
                             : Movement{Kind::Stock, 0, 1 + rng.bounded(1000),
                                        rng.bounded(2) ? QStringLiteral("G") : QStringLiteral("C")};
            writeNew(company, cards, m, QStringLiteral("W%1").arg(tag));
            written.push_back(m);
            log +=
                QStringLiteral("P %1 %2 %3 %4 %5 %6\n")
                    .arg(tag, m.kind == Kind::Account ? QStringLiteral("A") : QStringLiteral("S"))
                    .arg(m.id)
                    .arg(m.amount)
                    .arg(m.direction, m.mark)
                    .toUtf8();
        }
        appendDurably(fd, log);
        company.IBTransaction().commitRetaining();
        appendDurably(fd, QStringLiteral("C %1\n").arg(tag).toUtf8());
        for (const Movement& m : written) {
            auto it = std::find_if(mine.begin(), mine.end(), [&](const Movement& x) {
                return x.id == m.id && x.kind == m.kind;
            });
            if (it == mine.end())
                mine.push_back(m);
            else
                *it = m;
        }
        clearMovementRows(company);
    }
}

struct LoggedOp {
    Kind kind;
    bool edit;
    qint64 id;
    std::pair<qint64, QString> value;
};

int figureKill(const Args& a) {
    const int kills = int(a.number("kills", 100));
    out() << "\n== gömülü motorda yazan süreç " << kills << " kez SIGKILL ile öldürüldü ==\n";
    out().flush();
    testsupport::TempDir dir;
    // --dir keeps the database and the log for a look afterwards.
    const QString folder = a.text("dir", dir.path());
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/olum.fdb");
    const QString logPath = folder + QStringLiteral("/yazilan.log");
    testsupport::createFromScript(path, QStringLiteral("company.sql"));
    const Cards cards = addCards(testsupport::embedded(path));
    QRandomGenerator rng(quint32(a.number("seed", 1)));

    QElapsedTimer clock;
    clock.start();
    int startFailures = 0, killedStarting = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--writer"), QStringLiteral("--db"), path, QStringLiteral("--log"),
             logPath, QStringLiteral("--account"), QString::number(cards.account),
             QStringLiteral("--item"), QString::number(cards.item), QStringLiteral("--life"),
             QString::number(k), QStringLiteral("--seed"), a.text("seed", QStringLiteral("1"))});
        // Killed at a random moment once it writes; one time in five while it starts (opening
        // the database, where the journal rows of the writers killed before are merged).
        if (rng.bounded(5) == 0) {
            QThread::msleep(rng.bounded(600));
            if (!p.waitForReadyRead(0)) ++killedStarting;
        } else {
            if (!p.waitForReadyRead(60'000)) ++startFailures;
            QThread::msleep(rng.bounded(400));
        }
        if (p.state() != QProcess::Running) ++startFailures;
        p.kill();
        p.waitForFinished();
    }
    const double seconds = clock.elapsed() / 1000.0;

    // The log, batch by batch.
    std::map<QString, std::vector<LoggedOp>> pending;
    std::vector<QString> order;
    QSet<QString> done;
    QFile f(logPath);
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() == 2 && w[0] == QLatin1String("C")) done.insert(w[1]);
        if (w.size() != 7 || w[0] != QLatin1String("P")) continue;  // a line cut short by the kill
        const bool edit = w[2].startsWith(QLatin1Char('E'));
        const Kind kind = w[2].endsWith(QLatin1Char('A')) ? Kind::Account : Kind::Stock;
        if (!pending.count(w[1])) order.push_back(w[1]);
        // A key is known by its description too: the engine hands out again the keys that a
        // killed writer took and never committed.
        pending[w[1]].push_back(
            {kind, edit, w[3].toLongLong(), {w[4].toLongLong(), w[5] + QLatin1Char(' ') + w[6]}});
    }

    std::map<qint64, std::pair<qint64, QString>> stored[2];
    {
        // The transaction holds the attachment: both end before the check opens the file.
        fb::Database db = fb::Database::attach(testsupport::embedded(path));
        fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true, .snapshot = true});
        stored[0] = storedMovements(tr, Kind::Account, QStringLiteral("W"), true);
        stored[1] = storedMovements(tr, Kind::Stock, QStringLiteral("W"), true);
        tr.commit();
    }
    std::map<qint64, std::pair<qint64, QString>> expected[2];
    qint64 committedBatches = 0, inDoubtStored = 0, inDoubtGone = 0, partial = 0;
    for (const QString& tag : order) {
        const auto& ops = pending[tag];
        bool committed = done.contains(tag);
        if (!committed) {
            // Killed between the pending line and the committed one: the commit may or may not
            // have happened, but only ever wholly.
            const LoggedOp* first = nullptr;
            for (const LoggedOp& op : ops)
                if (!op.edit) {
                    first = &op;
                    break;
                }
            auto isStored = [&](const LoggedOp& op) {
                const auto& rows = stored[int(op.kind)];
                auto it = rows.find(op.id);
                return it != rows.end() && it->second.second.section(QLatin1Char(' '), 1) ==
                                               op.value.second.section(QLatin1Char(' '), 1);
            };
            committed = first && isStored(*first);
            committed ? ++inDoubtStored : ++inDoubtGone;
            for (const LoggedOp& op : ops) {
                if (op.edit || isStored(op) == committed) continue;
                ++partial;
                QTextStream(stderr)
                    << "yarım: " << tag << (op.kind == Kind::Account ? " cari " : " stok ") << op.id
                    << (committed ? " yok" : " var") << '\n';
            }
        } else {
            ++committedBatches;
        }
        if (committed)
            for (const LoggedOp& op : ops) expected[int(op.kind)][op.id] = op.value;
    }
    qint64 lost = 0, ghosts = 0;
    qint64 movements = 0;
    for (int k = 0; k < 2; ++k) {
        const Comparison c = compare(expected[k], stored[k]);
        lost += c.lost;
        ghosts += c.extra;
        movements += qint64(stored[k].size());
    }
    const ToolRun check = runCheck(path);
    const ToolRun gfix = runValidation(path);

    out() << QStringLiteral("öldürme %1 (başlarken %4, başlayamayan %2), süre %3 s\n")
                 .arg(kills)
                 .arg(startFailures)
                 .arg(seconds, 0, 'f', 1)
                 .arg(killedStarting);
    out() << QStringLiteral(
                 "kaydedildi bildirilen toplu kayıt %1; öldürülürken kaydedilmekte olan: saklanmış "
                 "%2, "
                 "saklanmamış %3, yarım %4\n")
                 .arg(committedBatches)
                 .arg(inDoubtStored)
                 .arg(inDoubtGone)
                 .arg(partial);
    out() << QStringLiteral("saklı hareket %1; kayıp %2; kaydedilmediği halde saklanan %3\n")
                 .arg(movements)
                 .arg(lost)
                 .arg(ghosts);
    out() << "zarvo-admin check (çıkış " << check.exitCode
          << "): " << QString(check.output).replace(QLatin1Char('\n'), QStringLiteral("\n   "))
          << '\n';
    out() << "gfix -v -full (çıkış " << gfix.exitCode
          << "): " << (gfix.output.isEmpty() ? QStringLiteral("hata yok") : gfix.output) << '\n';
    out().flush();
    return 0;
}

// --- figure 3: the windows killed ---

// Opens the statement of the account (its list read in the background), then either the
// movement window with a movement typed but not saved, or only the statement window; says
// READY and waits to be killed.
int runWindowChild(const Args& a) {
    CountingDialogs dialogs;
    data::CompanyData company;
    company.connectTo(testsupport::embedded(a.text("db")));
    const qint64 account = a.number("account", 0);
    accounts::prepareAccountStatement(company, account);
    std::unique_ptr<QWidget> window;
    QString said;
    if (a.text("window") == QLatin1String("unsaved")) {
        data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
        accounts::startAccountMovement(movements, account);
        auto* w = new accounts::Frm_Cari_Islem(company, accounts::Frm_Cari_Islem::FromStatement);
        window.reset(w);
        w->show();
        auto* direction = w->infoList()->editorAs<ui::CodeCombo>(QStringLiteral("BORC_ALACAK"));
        if (!direction) return 2;
        Q_EMIT direction->activated(0);
        QWidget* editor = w->infoList()->editor(QStringLiteral("TUTAR"));
        auto* line = editor ? (qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor)
                                                                : editor->findChild<QLineEdit*>())
                            : nullptr;
        if (!line) return 2;
        w->infoList()->focusRow(QStringLiteral("TUTAR"));
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("777"));
        QTest::keyClick(line, Qt::Key_Return);
        // Written through: this connection sees it, nobody else does.
        const qint64 id = movements.value(QStringLiteral("ID")).toLongLong();
        const qint64 seen =
            fb::Statement::scalar(
                company.IBTransaction(),
                QStringLiteral("select count(*) from cari_hareket where id = :ID and tutar = 777"),
                {{QStringLiteral("ID"), id}})
                .toLongLong();
        said = QStringLiteral("READY %1 %2").arg(id).arg(seen);
    } else {
        window = std::make_unique<accounts::Frm_Cari_Hareket>(company);
        window->show();
        said = QStringLiteral("READY %1 %2")
                   .arg(company.rowSet(QStringLiteral("Tbl_Cari_Hareket")).rowCount())
                   .arg(company.rowSet(QStringLiteral("Tbl_Cari_Hareket")).isFetching() ? 1 : 0);
    }
    out() << said << Qt::endl;
    return QApplication::exec();
}

// Committed movements of one account, for a long statement.
void addMovements(const fb::ConnectParams& params, qint64 account, int count) {
    fb::Database db = fb::Database::attach(params);
    fb::Transaction tr(db);
    fb::Statement insert(
        tr,
        QStringLiteral(
            "insert into cari_hareket (id, cari_kart_id, tarih, borc_alacak, tutar, islem_yeri, "
            "aciklama) "
            "values (gen_id(gen_cari_hareket_id, 1), :K, current_date, :B, :T, 'CH', 'Liste')"));
    for (int i = 0; i < count; ++i) {
        insert.set(QStringLiteral("K"), account);
        insert.set(QStringLiteral("B"), i % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        insert.set(QStringLiteral("T"), i % 997 + 1);
        insert.execute();
    }
    tr.commit();
}

int figureWindow(const Args& a) {
    const int kills = int(a.number("window-kills", 10));
    const int listRows = int(a.number("list-rows", 20000));
    out() << "\n== pencereler açıkken SIGKILL: " << kills << " kez, " << listRows
          << " hareketli ekstre ==\n";
    out().flush();
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("pencere.fdb"));
    testsupport::createFromScript(path, QStringLiteral("company.sql"));
    const Cards cards = addCards(testsupport::embedded(path));
    addMovements(testsupport::embedded(path), cards.account, listRows);
    QRandomGenerator rng(quint32(a.number("seed", 1)));

    auto committed = [&](qint64 unsavedId, bool* unsavedThere) {
        fb::Database db = fb::Database::attach(testsupport::embedded(path));
        fb::Transaction tr(db, fb::TransactionOptions{.readOnly = true});
        const qint64 n =
            fb::Statement::scalar(
                tr, QStringLiteral("select count(*) from cari_hareket where cari_kart_id = :K"),
                {{QStringLiteral("K"), cards.account}})
                .toLongLong();
        *unsavedThere = unsavedId > 0 &&
                        fb::Statement::scalar(
                            tr, QStringLiteral("select count(*) from cari_hareket where id = :ID"),
                            {{QStringLiteral("ID"), unsavedId}})
                                .toLongLong() > 0;
        return n;
    };

    int writtenThrough = 0;
    int unsavedKills = 0, listKills = 0, stillReading = 0, unsavedKept = 0, committedLost = 0,
        notReady = 0;
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < kills; ++k) {
        const bool unsaved = k % 2 == 0;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--window-child"), QStringLiteral("--db"), path,
                 QStringLiteral("--account"), QString::number(cards.account),
                 QStringLiteral("--window"),
                 unsaved ? QStringLiteral("unsaved") : QStringLiteral("list")});
        QString ready;
        QElapsedTimer wait;
        wait.start();
        while (!ready.contains(QLatin1Char('\n')) && wait.elapsed() < 60'000 &&
               p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            ready += QString::fromUtf8(p.readAllStandardOutput());
        }
        const QStringList w = ready.trimmed().split(QLatin1Char(' '));
        if (w.isEmpty() || w[0] != QLatin1String("READY")) ++notReady;
        QThread::msleep(rng.bounded(200));
        p.kill();
        p.waitForFinished();
        qint64 unsavedId = 0;
        if (unsaved) {
            ++unsavedKills;
            if (w.size() >= 2) unsavedId = w[1].toLongLong();
            if (w.size() >= 3 && w[2] == QLatin1String("1")) ++writtenThrough;
        } else {
            ++listKills;
            if (w.size() >= 3 && w[2] == QLatin1String("1")) ++stillReading;
        }
        bool unsavedThere = false;
        if (committed(unsavedId, &unsavedThere) != listRows) ++committedLost;
        if (unsavedThere) ++unsavedKept;
    }
    const double seconds = clock.elapsed() / 1000.0;
    const ToolRun check = runCheck(path);
    const ToolRun gfix = runValidation(path);
    out() << QStringLiteral(
                 "kaydedilmemiş hareketle öldürme %1 (yazılmış olduğu görülen %2; sonra da saklı: "
                 "%3)\n")
                 .arg(unsavedKills)
                 .arg(writtenThrough)
                 .arg(unsavedKept);
    out() << QStringLiteral("uzun liste okunurken öldürme %1 (öldürülürken hâlâ okuyan: %2)\n")
                 .arg(listKills)
                 .arg(stillReading);
    out() << QStringLiteral(
                 "kaydedilmiş hareketi eksik çıkan açılış %1; hazır olamayan %2; süre %3 s\n")
                 .arg(committedLost)
                 .arg(notReady)
                 .arg(seconds, 0, 'f', 1);
    out() << "zarvo-admin check (çıkış " << check.exitCode
          << "): " << QString(check.output).replace(QLatin1Char('\n'), QStringLiteral("\n   "))
          << '\n';
    out() << "gfix -v -full (çıkış " << gfix.exitCode
          << "): " << (gfix.output.isEmpty() ? QStringLiteral("hata yok") : gfix.output) << '\n';
    out().flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Args a = Args::parse(QCoreApplication::arguments());
    try {
        if (a.has("client")) return runClient(a);
        if (a.has("writer")) return runWriter(a);
        if (a.has("window-child")) return runWindowChild(a);
        // The engine's lock files: private to this run unless given.
        testsupport::TempDir lock;
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            qputenv("FIREBIRD_LOCK", lock.path().toLocal8Bit());
        static const QStringList modes = {QStringLiteral("all"), QStringLiteral("server"),
                                          QStringLiteral("kill"), QStringLiteral("window")};
        if (a.has("help") || !modes.contains(a.mode)) {
            QTextStream(a.has("help") ? stdout : stderr)
                << "Kullanım: bench_concurrency [server|kill|window|all] [--clients N] "
                   "[--movements N] [--rollback %] [--edits %] [--card-edits %] [--kills N] "
                   "[--list-rows N] [--window-kills N] [--seed N]\n(bench/README.md anlatır)\n";
            return a.has("help") ? 0 : 2;
        }
        const bool all = a.mode == QLatin1String("all");
        if (all || a.mode == QLatin1String("server")) figureServer(a);
        if (all || a.mode == QLatin1String("kill")) figureKill(a);
        if (all || a.mode == QLatin1String("window")) figureWindow(a);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_concurrency: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
