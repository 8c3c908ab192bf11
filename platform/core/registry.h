// A tree of named keys holding typed values, kept in a file under the user's
// configuration folder and shared by every TRegistry object of the process.
#pragma once

#include "core/classes.h"

#include <cstdint>
#include <string>
#include <vector>

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry : public TObject {
    QX_CLASS(TRegistry)
public:
    TRegistry();
    ~TRegistry() override;

    HKEY GetRootKey() const { return FRootKey; }
    // Closes any open key.
    void SetRootKey(HKEY Value);
    // The path of the open key from the root, without a leading backslash.
    const std::string& GetCurrentPath() const { return FCurrentPath; }
    bool HasCurrentKey() const { return FHasCurrentKey; }

    // A path that begins with a backslash is taken from the root key; any
    // other path is taken relative to the key opened last. Returns false when
    // the key does not exist and CanCreate is false.
    bool OpenKey(const std::string& Key, bool CanCreate);
    void CloseKey();
    bool KeyExists(const std::string& Key);
    bool CreateKey(const std::string& Key);
    bool DeleteKey(const std::string& Key);
    bool ValueExists(const std::string& Name);
    bool DeleteValue(const std::string& Name);
    void GetKeyNames(TStrings* Strings);
    void GetValueNames(TStrings* Strings);
    TRegDataType GetDataType(const std::string& Name);

    void WriteInteger(const std::string& Name, int32_t Value);
    // Raises ERegistryException when the value is missing or not an integer.
    int32_t ReadInteger(const std::string& Name);
    void WriteString(const std::string& Name, const std::string& Value);
    // A missing value reads as the empty string; a value of another type
    // raises ERegistryException.
    std::string ReadString(const std::string& Name);
    void WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
    bool ReadBool(const std::string& Name) { return ReadInteger(Name) != 0; }

    // Where the store lives; tests point it at a temporary folder. Empty
    // selects the default under the user's configuration folder.
    static void SetStoreFile(const std::string& FileName);
    static std::string StoreFile();
    // Writes pending changes to the store file.
    static void Flush();

private:
    std::string Resolve(const std::string& Key) const;
    // The open key's entry in the store, found once per key opened; valid
    // while the store's generation (bumped whenever keys go) is unchanged.
    void* KeyEntry(bool Create);
    void* FKeyEntry = nullptr;
    uint64_t FKeyGeneration = 0;
    HKEY FRootKey = HKEY_CURRENT_USER;
    std::string FCurrentPath;
    bool FHasCurrentKey = false;
};
