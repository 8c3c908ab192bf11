/*
 * Finds files in Qt's embedded resource tree by name and returns their bytes. The existence test
 * and the loader share one path lookup in which an empty path means not found, so they agree on
 * every name.
 */
#include "core/resources.h"
#include "core/sysutils.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Resources live under ":/qx/", one file per name, with or without an extension.
QString ResourcePath(const std::string& Name) {
    QString base = ":/qx/" + QString::fromStdString(Name);
    if (QFileInfo::exists(base)) return base;
    // The fallback ignores case, folder and last extension, so "rightarrow" finds
    // "icons/RIGHTARROW.png". When several files share a base name, the first one the iterator
    // meets wins.
    QDirIterator it(":/qx", QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        if (QFileInfo(path).completeBaseName().compare(QString::fromStdString(Name), Qt::CaseInsensitive) == 0)
            return path;
    }
    return {};
}
}  // namespace

bool ResourceExists(const std::string& Name) { return !ResourcePath(Name).isEmpty(); }

std::string LoadResourceData(const std::string& Name) {
    QString path = ResourcePath(Name);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) throw EResNotFound("Resource " + Name + " not found");
    QByteArray data = f.readAll();
    return std::string(data.constData(), size_t(data.size()));
}

std::vector<std::string> ResourceNames() {
    std::vector<std::string> names;
    QDirIterator it(":/qx", QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isFile()) names.push_back(it.fileInfo().completeBaseName().toStdString());
    }
    return names;
}
