// Component packages: libraries that register components and their editors
// with the designer when loaded.
#include "design/designintf.h"
#include "design/registrations.h"

#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>

namespace {

struct TPackage {
    TLoadedPackage Info;
    // Set only after registration has succeeded.
    QLibrary* Library = nullptr;  // never unloaded: its classes stay registered
};

// Kept for the life of the process, past the exit handlers, like the
// libraries it names: code of a package may still run while statics go.
std::map<std::string, TPackage>& Packages() {
    static auto* packages = new std::map<std::string, TPackage>;
    return *packages;
}

// Does not return, so the checks in LoadPackage can run straight on. Reports the name as the
// caller gave it, not the resolved path.
[[noreturn]] void Refuse(const std::string& FileName, const std::string& Reason) {
    throw EPackageError("Cannot load package " + FileName + ": " + Reason);
}

}  // namespace

const TLoadedPackage& LoadPackage(const std::string& FileName) {
    const QFileInfo file(QString::fromStdString(FileName));
    if (!file.exists() || !file.isFile()) Refuse(FileName, "file not found");
    // The canonical path resolves links and relative parts, so two spellings of one file share a
    // key and registration is not run twice.
    const std::string key = file.canonicalFilePath().toStdString();
    auto& packages = Packages();
    if (auto it = packages.find(key); it != packages.end()) return it->second.Info;

    auto library = std::make_unique<QLibrary>(file.canonicalFilePath());
    // Unresolved symbols make the load fail here, where it can be refused, instead of at a later
    // call into the package.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) Refuse(FileName, "not a package library (" + library->errorString().toStdString() + ")");
    auto* info = reinterpret_cast<const TQXPackageInfo*>(library->resolve("QXPackageInfo"));
    auto registerPackage = reinterpret_cast<void (*)()>(library->resolve("QXPackageRegister"));
    if (!info || !registerPackage) Refuse(FileName, "it exports no QXPackageInfo and QXPackageRegister");
    // Checked before any registration code of the package runs.
    if (info->DesignInterfaceVersion != QXDesignInterfaceVersion)
        Refuse(FileName, "built for design interface " + IntToStr(info->DesignInterfaceVersion) + ", not " +
                             IntToStr(QXDesignInterfaceVersion));

    // The texts are copied, and a null one becomes empty because a std::string cannot be built
    // from null.
    TPackage package;
    package.Info.FileName = key;
    package.Info.Name = info->Name ? info->Name : "";
    package.Info.Description = info->Description ? info->Description : "";
    package.Info.FileVersion = info->FileVersion ? info->FileVersion : "";
    // Taken just before registration: it is the point to roll back to and the start of this
    // package's palette entries.
    const TRegistrationMark mark = MarkRegistrations();
    try {
        registerPackage();
    } catch (const std::exception& e) {
        RollBackRegistrations(mark);
        Refuse(FileName, std::string("its registration failed: ") + e.what());
    }
    package.Library = library.release();
    const std::vector<TPaletteEntry> palette = PaletteEntries();
    // New entries are appended, so with a mark of 12 and 15 entries now, 12 to 14 are this
    // package's.
    for (size_t i = mark.Palette; i < palette.size(); ++i) package.Info.Components.push_back(palette[i].ClassName);
    // Map elements stay put when others are added, so the returned reference outlives later loads.
    return packages.emplace(key, std::move(package)).first->second.Info;
}

// Returns copies, ordered by path and not by time of loading.
std::vector<TLoadedPackage> LoadedPackages() {
    std::vector<TLoadedPackage> out;
    for (const auto& [key, package] : Packages()) out.push_back(package.Info);
    return out;
}
