/*
 * Provides a registry of keys and typed values kept in one in-memory store for the whole process
 * and backed by a JSON file. A TRegistry holds only a root, a current path and a cached pointer to
 * that key's entry; the keys and values are shared by all TRegistry objects under the store's
 * mutex. Operations on keys and values load the file on first need, turn the path into an
 * upper-case id and work on the map. Changes only set Dirty; the file is written by Flush, by the
 * destructor, or before SetStoreFile switches to another file.
 */
#include "core/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <map>
#include <mutex>

namespace {

// Type tells which member holds the data: Int for rdInteger, Str for strings.
struct RegValue {
    std::string Name;
    TRegDataType Type = rdUnknown;
    int32_t Int = 0;
    std::string Str;
};

// Values and Order must change together. SaveStore walks Order and looks each name up in Values,
// so a name left only in Order would be written as an empty value.
struct RegKey {
    HKEY Root = 0;
    std::string Path;  // as first created, without the root
    std::map<std::string, RegValue> Values;  // by upper-case name, in name order
    std::vector<std::string> Order;          // value names in the order written
};

// Keys are found by root and upper-case path ("80000001\SOFTWARE\DEMO").
struct Store {
    // Guards the members below. It is not recursive, so the helpers that take a Store expect it to
    // be held already, and a method that holds it must not call another that locks.
    std::mutex Mutex;
    std::string File;
    bool Loaded = false;
    bool Dirty = false;
    uint64_t Generation = 1;  // changes whenever keys may have gone
    std::map<std::string, RegKey> Keys;
};

Store& TheStore() {
    static Store s;
    return s;
}

std::string DefaultStoreFile() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + "/.config";
    return (dir + "/qxcomponents/registry.json").toStdString();
}

// An empty path gives the root's own id, which ends in a backslash ("80000001\"); GetKeyNames
// depends on that.
std::string KeyId(HKEY root, const std::string& path) {
    return IntToHex(root, 8) + "\\" + UpperCase(path);
}

void LoadStore(Store& s) {
    if (s.Loaded) return;
    // Set before the file is read, so a missing or unreadable file counts as an empty store and is
    // not tried again on every call.
    s.Loaded = true;
    s.Keys.clear();
    ++s.Generation;
    if (s.File.empty()) s.File = DefaultStoreFile();
    QFile f(QString::fromStdString(s.File));
    if (!f.open(QIODevice::ReadOnly)) return;
    QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    for (const QJsonValue& kv : doc.object().value("keys").toArray()) {
        QJsonObject ko = kv.toObject();
        // A root such as 80000001 hex is 2147483649, too large for a signed 32-bit int, so it is
        // read as a 64-bit number.
        HKEY root = HKEY(ko.value("root").toVariant().toULongLong());
        RegKey key;
        key.Root = root;
        key.Path = ko.value("path").toString().toStdString();
        for (const QJsonValue& vv : ko.value("values").toArray()) {
            QJsonObject vo = vv.toObject();
            RegValue v;
            v.Name = vo.value("name").toString().toStdString();
            if (vo.value("type").toString() == "integer") {
                v.Type = rdInteger;
                v.Int = int32_t(vo.value("value").toVariant().toLongLong());
            } else {
                v.Type = rdString;
                v.Str = vo.value("value").toString().toStdString();
            }
            key.Order.push_back(v.Name);
            key.Values[UpperCase(v.Name)] = v;
        }
        s.Keys[KeyId(root, key.Path)] = key;
    }
}

// JSON text of a string: UTF-8 (bytes that are not become U+FFFD, as the
// reader would take them), with quotes, backslashes and controls escaped.
void AppendJsonString(std::string& Out, const std::string& S) {
    const QByteArray utf8 = QString::fromStdString(S).toUtf8();
    Out += '"';
    for (char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the test for
        // control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            Out += '\\';
            Out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            Out += esc;
        } else {
            Out += c;
        }
    }
    Out += '"';
}

// Written as text in one pass: building a document first costs far more
// than the store itself for large stores.
void SaveStore(Store& s) {
    if (!s.Dirty) return;
    std::string out = "{\n\"keys\": [";
    bool firstKey = true;
    for (auto& [id, key] : s.Keys) {
        (void)id;
        out += firstKey ? "\n" : ",\n";
        firstKey = false;
        out += "{\"root\": " + std::to_string(key.Root) + ", \"path\": ";
        AppendJsonString(out, key.Path);
        out += ", \"values\": [";
        bool firstValue = true;
        // Following Order rather than the sorted map lets the value order survive a reload.
        for (const std::string& name : key.Order) {
            const RegValue& v = key.Values[UpperCase(name)];
            out += firstValue ? "\n  " : ",\n  ";
            firstValue = false;
            out += "{\"name\": ";
            AppendJsonString(out, v.Name);
            if (v.Type == rdInteger) {
                out += ", \"type\": \"integer\", \"value\": " + std::to_string(v.Int) + "}";
            } else {
                out += ", \"type\": \"string\", \"value\": ";
                AppendJsonString(out, v.Str);
                out += "}";
            }
        }
        out += "]}";
    }
    out += "\n]\n}\n";
    QFileInfo info(QString::fromStdString(s.File));
    QDir().mkpath(info.absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the old contents in place. Dirty is cleared only after a successful commit, so the
    // next save tries again.
    QSaveFile f(info.absoluteFilePath());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(out.data(), qint64(out.size()));
        if (f.commit()) s.Dirty = false;
    }
}

// An empty side adds no separator, so the first component of a path gets no leading backslash.
std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "\\" + b;
}

// Drops empty components ("a\\b\" becomes "a\b").
std::string NormalizePath(const std::string& p) {
    std::string out, part;
    // The loop runs one step past the end, which counts as a separator, so the last component is
    // added too.
    for (size_t i = 0; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '\\') {
            if (!part.empty()) out = JoinPath(out, part);
            part.clear();
        } else {
            part += p[i];
        }
    }
    return out;
}

// For "Software\Demo\App" this adds "Software", "Software\Demo" and the full path, skipping those
// that exist and so keeping their first spelling. An empty path creates the root's own entry,
// which holds values written while no key is open. Expects a normalized path.
void CreateKeyPath(Store& s, HKEY root, const std::string& path) {
    // Create every ancestor too, so that key names can be listed.
    std::string acc;
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            acc = JoinPath(acc, part);
            part.clear();
            std::string id = KeyId(root, acc);
            if (!s.Keys.count(id)) {
                RegKey k;
                k.Root = root;
                k.Path = acc;
                s.Keys[id] = k;
                s.Dirty = true;
            }
        } else {
            part += path[i];
        }
    }
}

}  // namespace

TRegistry::TRegistry() = default;

// Writes out all unsaved changes in the shared store, not just those made through this object.
TRegistry::~TRegistry() {
    CloseKey();
    Flush();
}

void TRegistry::SetRootKey(HKEY Value) {
    if (Value == FRootKey) return;
    // The current path belongs to the old root, so it is dropped with it.
    CloseKey();
    FRootKey = Value;
    FKeyEntry = nullptr;
}

// A leading backslash means from the root, anything else is relative to the open key. With
// "Software\Demo" open, "Options" gives "Software\Demo\Options" and "\Options" gives "Options".
std::string TRegistry::Resolve(const std::string& Key) const {
    bool absolute = !Key.empty() && Key[0] == '\\';
    std::string base = (absolute || !FHasCurrentKey) ? std::string() : FCurrentPath;
    return NormalizePath(JoinPath(base, Key));
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    std::string path = Resolve(Key);
    // The root (an empty path) opens without a lookup, since it may have no entry. A failed open
    // returns before the current key is touched, so the previous key stays open.
    if (!path.empty() && !s.Keys.count(KeyId(FRootKey, path))) {
        if (!CanCreate) return false;
        CreateKeyPath(s, FRootKey, path);
    }
    FCurrentPath = path;
    FHasCurrentKey = true;
    FKeyEntry = nullptr;
    return true;
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FHasCurrentKey = false;
    FKeyEntry = nullptr;
}

bool TRegistry::KeyExists(const std::string& Key) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    std::string path = Resolve(Key);
    return path.empty() || s.Keys.count(KeyId(FRootKey, path)) > 0;
}

// Also returns true when the key already exists. The current key does not change.
bool TRegistry::CreateKey(const std::string& Key) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    std::string path = Resolve(Key);
    if (path.empty()) return false;
    CreateKeyPath(s, FRootKey, path);
    return true;
}

bool TRegistry::DeleteKey(const std::string& Key) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    std::string path = Resolve(Key);
    if (path.empty()) return false;
    std::string id = KeyId(FRootKey, path);
    bool found = false;
    for (auto it = s.Keys.begin(); it != s.Keys.end();) {
        // The added backslash limits the match to real subkeys: deleting "Demo" takes
        // "Demo\Options" along but leaves "Demo2".
        if (it->first == id || it->first.rfind(id + "\\", 0) == 0) {
            it = s.Keys.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    if (found) {
        s.Dirty = true;
        // Entries were freed, so this makes every TRegistry look its key up again instead of using
        // a cached pointer.
        ++s.Generation;
    }
    return found;
}

// Lists direct subkeys only. With "Software" open, "Software\Demo" leaves "Demo" and is added,
// while "Software\Demo\Options" leaves a rest with a backslash and is skipped.
void TRegistry::GetKeyNames(TStrings* Strings) {
    Strings->Clear();
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    std::string prefix = KeyId(FRootKey, FCurrentPath);
    // The id of an empty path already ends in a backslash; a second one would match nothing.
    if (!FCurrentPath.empty()) prefix += "\\";
    for (auto& [id, key] : s.Keys) {
        // The size test drops the root's own entry, whose id equals the prefix.
        if (id.rfind(prefix, 0) != 0 || id.size() == prefix.size()) continue;
        // Cut by length, not by text, because the key may have been created with different letter
        // case.
        std::string rest = key.Path.substr(FCurrentPath.empty() ? 0 : FCurrentPath.size() + 1);
        if (rest.find('\\') == std::string::npos) Strings->Add(rest);
    }
}

void TRegistry::GetValueNames(TStrings* Strings) {
    Strings->Clear();
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    auto it = s.Keys.find(KeyId(FRootKey, FCurrentPath));
    if (it == s.Keys.end()) return;
    for (const std::string& n : it->second.Order) Strings->Add(n);
}

// Called with the store locked and loaded.
void* TRegistry::KeyEntry(bool Create) {
    Store& s = TheStore();
    // Adding to a std::map does not move its other entries, so the cached pointer holds until keys
    // are erased or cleared, and those places raise Generation.
    if (FKeyEntry && FKeyGeneration == s.Generation) return FKeyEntry;
    std::string id = KeyId(FRootKey, FCurrentPath);
    auto found = s.Keys.find(id);
    if (found == s.Keys.end()) {
        // Reading must not create keys; FindValue turns this null into "not found".
        if (!Create) return nullptr;
        CreateKeyPath(s, FRootKey, FCurrentPath);
        found = s.Keys.find(id);
    }
    FKeyEntry = &found->second;
    FKeyGeneration = s.Generation;
    return FKeyEntry;
}

namespace {
RegValue* FindValue(void* Entry, const std::string& name) {
    if (!Entry) return nullptr;
    RegKey& key = *static_cast<RegKey*>(Entry);
    auto v = key.Values.find(UpperCase(name));
    return v == key.Values.end() ? nullptr : &v->second;
}

// Entry must not be null, so the writers get it from KeyEntry(true).
void PutValue(Store& s, void* Entry, const RegValue& value) {
    RegKey& key = *static_cast<RegKey*>(Entry);
    std::string up = UpperCase(value.Name);
    auto it = key.Values.find(up);
    // A name already present keeps its place in Order; only its data and type are replaced.
    if (it == key.Values.end()) key.Order.push_back(value.Name);
    key.Values[up] = value;
    s.Dirty = true;
}
}  // namespace

bool TRegistry::ValueExists(const std::string& Name) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    return FindValue(KeyEntry(false), Name) != nullptr;
}

// Takes the name out of both Values and Order. Generation stays as it is, because the key's entry
// remains and values are looked up afresh on each call.
bool TRegistry::DeleteValue(const std::string& Name) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    auto it = s.Keys.find(KeyId(FRootKey, FCurrentPath));
    if (it == s.Keys.end()) return false;
    std::string up = UpperCase(Name);
    if (!it->second.Values.erase(up)) return false;
    auto& order = it->second.Order;
    for (auto o = order.begin(); o != order.end(); ++o)
        if (UpperCase(*o) == up) {
            order.erase(o);
            break;
        }
    s.Dirty = true;
    return true;
}

TRegDataType TRegistry::GetDataType(const std::string& Name) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    RegValue* v = FindValue(KeyEntry(false), Name);
    // A missing key and a missing value both give rdUnknown.
    return v ? v->Type : rdUnknown;
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    RegValue v;
    v.Name = Name;
    v.Type = rdInteger;
    v.Int = Value;
    // KeyEntry(true) creates the current key again if it was deleted while open.
    PutValue(s, KeyEntry(true), v);
}

int32_t TRegistry::ReadInteger(const std::string& Name) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    RegValue* v = FindValue(KeyEntry(false), Name);
    // Unlike ReadString, which returns an empty string, a missing integer is an error.
    if (!v) throw ERegistryException("Failed to get data for '" + Name + "'");
    if (v->Type != rdInteger) throw ERegistryException("Invalid data type for '" + Name + "'");
    return v->Int;
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    RegValue v;
    v.Name = Name;
    v.Type = rdString;
    v.Str = Value;
    PutValue(s, KeyEntry(true), v);
}

std::string TRegistry::ReadString(const std::string& Name) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    LoadStore(s);
    RegValue* v = FindValue(KeyEntry(false), Name);
    if (!v) return {};
    if (v->Type != rdString && v->Type != rdExpandString)
        throw ERegistryException("Invalid data type for '" + Name + "'");
    return v->Str;
}

void TRegistry::SetStoreFile(const std::string& FileName) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    // Must come before File changes, since SaveStore writes to whatever File names.
    SaveStore(s);
    s.File = FileName.empty() ? DefaultStoreFile() : FileName;
    // The new file is not read here but by the next operation that calls LoadStore.
    s.Loaded = false;
    s.Keys.clear();
    ++s.Generation;
}

// Settles the default name if none is set yet, without loading the store.
std::string TRegistry::StoreFile() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    if (s.File.empty()) s.File = DefaultStoreFile();
    return s.File;
}

void TRegistry::Flush() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.Mutex);
    SaveStore(s);
}
