#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The structured-file library (libgsf) behind the .xlsx and .ods packages (zip) and the
// compound files (OLE2) that hold .xls workbooks.
typedef struct _GsfInput GsfInput;
typedef struct _GsfInfile GsfInfile;

namespace sheet::gsf {

void initialise();

struct Unref {
    void operator()(void* object) const;
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

// A file to read: the one at path, or its bytes already in memory, which path then only names
// in messages. Bytes in memory must outlive everything opened from them.
struct Input {
    QString path;
    const QByteArray* bytes = nullptr;
};

// A function that hands out a member's content piece by piece; an empty piece means the end.
using ChunkSource = std::function<QByteArray()>;

// A zip package opened for reading. Members are read in pieces, so a large worksheet never has
// to be in memory as a whole. Every failure throws SheetError with a message for the user.
class ZipPackage {
  public:
    explicit ZipPackage(const QString& path) : ZipPackage(Input{path}) {}
    explicit ZipPackage(const Input& input);
    ~ZipPackage();

    // Member names as in the package ("xl/workbook.xml"); a leading '/' is ignored.
    bool contains(const QString& name) const;
    ChunkSource open(const QString& name) const;
    // A small member in one piece; throws when it is larger than maxBytes.
    QByteArray readAll(const QString& name, qint64 maxBytes) const;

  private:
    Ref<GsfInput> child(const QString& name) const;

    QString m_path;
    Ref<GsfInput> m_file;
    Ref<GsfInfile> m_zip;
};

// What a compound file (OLE2) holds, as far as opening it as a workbook is concerned.
enum class CompoundContent {
    Workbook,          // an Excel workbook stream
    EncryptedPackage,  // a password-protected .xlsx, which is a compound file
    Other,             // a Word document or anything else
};
struct CompoundFile {
    CompoundContent content = CompoundContent::Other;
    QByteArray workbookStream;
};
// Throws SheetError when the compound file itself is damaged.
CompoundFile readCompoundFile(const Input& input);

}  // namespace sheet::gsf
