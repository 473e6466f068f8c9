/*
 * Makes a backup through the service manager of the client library loaded in this process. The
 * service is attached with a user name and an optional password. It is then started with a backup
 * action that names the database and the target file, and it is queried in a loop for its verbose
 * lines until it reports none. guarded turns client library errors into DbError, and ServiceGuard
 * ends the service attachment on every way out.
 */
#include "fb/service.h"

#include <QDir>
#include <memory>
#include <vector>

#include "fb/fb_api.h"

using namespace Firebird;

namespace fb {
namespace {

using XpbPtr = std::unique_ptr<IXpbBuilder, void (*)(IXpbBuilder*)>;

// The deleter disposes of each builder, so an exception between building it and using it does not
// leak it.
XpbPtr newXpb(unsigned kind) {
    detail::Status st;
    return XpbPtr(detail::util()->getXpbBuilder(&st, kind, nullptr, 0),
                  [](IXpbBuilder* b) { b->dispose(); });
}

// Ends the service attachment whatever happened; a failing detach still frees the object.
struct ServiceGuard {
    IService* svc;
    // An exception escaping a destructor during unwinding would end the program. A failing detach
    // is therefore caught here, and the object is released instead.
    ~ServiceGuard() {
        try {
            detail::Status st;
            svc->detach(&st);
        } catch (...) {
            svc->release();
        }
    }
};

}  // namespace

void backupInProcess(const ConnectParams& params, const QString& file,
                     const std::function<void(const QString& line)>& line) {
    detail::guarded([&] {
        detail::Status st;
        XpbPtr spb = newXpb(IXpbBuilder::SPB_ATTACH);
        const QByteArray user =
            (params.user.isEmpty() ? QStringLiteral("SYSDBA") : params.user).toUtf8();
        spb->insertString(&st, isc_spb_user_name, user.constData());
        // An empty password is not sent at all.
        if (!params.password.isEmpty())
            spb->insertString(&st, isc_spb_password, params.password.toUtf8().constData());
        // The dispatcher is needed only for the attach. It is released on both the failing and the
        // succeeding path, before the guard takes over the service.
        IProvider* prov = detail::master()->getDispatcher();
        IService* svc = nullptr;
        try {
            svc = prov->attachServiceManager(&st, "service_mgr", spb->getBufferLength(&st),
                                             spb->getBuffer(&st));
        } catch (...) {
            prov->release();
            throw;
        }
        prov->release();
        ServiceGuard guard{svc};

        XpbPtr start = newXpb(IXpbBuilder::SPB_START);
        start->insertTag(&st, isc_action_svc_backup);
        // The engine receives the paths as strings, so they are given in the platform's native
        // form, the backup file as an absolute path.
        start->insertString(&st, isc_spb_dbname,
                            QDir::toNativeSeparators(params.path).toUtf8().constData());
        start->insertString(
            &st, isc_spb_bkp_file,
            QDir::toNativeSeparators(QDir(file).absolutePath()).toUtf8().constData());
        // Old record versions are copied as they are rather than collected on the way: the
        // backup only reads.
        start->insertInt(&st, isc_spb_options, isc_spb_bkp_no_garbage_collect);
        start->insertTag(&st, isc_spb_verbose);
        svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));

        // Each query asks for one line of output. The reply starts with the item tag and a
        // two-byte little-endian length, and the text follows: bytes 0x2C 0x01 mean 300
        // characters.
        const unsigned char items[] = {isc_info_svc_line};
        // The engine takes the length in 16 bits.
        std::vector<unsigned char> buffer(32 * 1024);
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()),
                       buffer.data());
            const unsigned char* p = buffer.data();
            // A reply that starts with any other item ends the reading.
            if (*p != isc_info_svc_line) break;
            const unsigned length = p[1] | (p[2] << 8);
            if (length == 0) break;  // the service has said everything: the backup is done
            if (line)
                line(QString::fromUtf8(reinterpret_cast<const char*>(p + 3),
                                       static_cast<int>(length)));
        }
    });
}

}  // namespace fb
