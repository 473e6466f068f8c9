#pragma once
// Private to the fb layer: access to the client library and the owned handles.

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "fb/error.h"

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status wrapper that turns every error of the client library into an exception; the
// catch sites convert it to DbError with toDbError().
class Status : public Firebird::ThrowStatusWrapper {
  public:
    Status() : Firebird::ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
};

DbError toDbError(const Firebird::FbException& e);

// Runs f, converting the client library's exceptions to DbError.
template <typename F>
auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw toDbError(e);
    }
}

struct AttachmentHandle {
    Firebird::IAttachment* att = nullptr;
    QString path;
    ~AttachmentHandle();
    void detach();
    Firebird::IAttachment* get() const;  // throws DbError when closed
};

struct TransactionHandle {
    std::shared_ptr<AttachmentHandle> attachment;
    Firebird::ITransaction* tra = nullptr;
    ~TransactionHandle();
};

QByteArray utf8(const QString& s);

}  // namespace fb::detail
