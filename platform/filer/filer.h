// The form-file floor (filer/), above core/: published-property tables and
// the form-file reader and writer.
//
// This header: the filers that defined properties read and write through,
// and the entry points that read and write form files. The property tables
// are in filer/filer_props.h, which this header brings in. Form files are
// text:
//
//   object MainForm: TMainForm
//     Caption = 'QXBar component demo'
//     OnCreate = FormCreate
//     object Bar: TQXBar
//       Font.Name = 'Arial'
//       Groups.Data = {
//         6400000002000000}
//     end
//   end
#pragma once

#include "core/classes.h"
#include "filer/filer_props.h"

#include <functional>
#include <string>

// ---------------------------------------------------------------- filers

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
    QX_CLASS(TFiler)
public:
    // The corresponding object of the ancestor form while writing an
    // inherited form; none otherwise (and always while reading).
    TPersistent* GetAncestor() const { return FAncestor; }
    void SetAncestor(TPersistent* Value) { FAncestor = Value; }
    TComponent* GetRoot() const { return FRoot; }
    // Declares a property the object writes and reads itself. HasData
    // decides whether the writer writes it.
    virtual void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData,
                                bool HasData) = 0;
    // The same for binary data, written as hexadecimal.
    virtual void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                                      bool HasData) = 0;
protected:
    TPersistent* FAncestor = nullptr;
    TComponent* FRoot = nullptr;
};

// A parsed property value of a form file.
struct TFormValue;

// Reads property values inside a DefineProperty reader.
class TReader : public TFiler {
    QX_CLASS(TReader)
public:
    void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;
    int32_t ReadInteger();
    bool ReadBoolean();
    double ReadFloat();
    std::string ReadString();
    std::string ReadIdent();
    void ReadListBegin();
    void ReadListEnd();
    bool EndOfList();

    // Platform side.
    struct Impl;
    explicit TReader(Impl* Owner);
private:
    Impl* FImpl;
};

// Writes property values inside a DefineProperty writer.
class TWriter : public TFiler {
    QX_CLASS(TWriter)
public:
    void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;
    void WriteInteger(int32_t Value);
    void WriteBoolean(bool Value);
    void WriteFloat(double Value);
    void WriteString(const std::string& Value);
    void WriteIdent(const std::string& Ident);
    void WriteListBegin();
    void WriteListEnd();

    struct Impl;
    explicit TWriter(Impl* Owner);
private:
    Impl* FImpl;
};

// Writes Root, its properties and the components it owns, as form-file text.
// With an ancestor (the form this one inherits from), properties and defined
// properties equal to the ancestor's are skipped.
std::string WriteComponentText(TComponent* Root, TComponent* Ancestor = nullptr);

// Reads form-file text into Root: Root's own properties, then its owned
// components, created by class name. Every component read is in the loading
// state while the file is read; Loaded runs on each at the end. Component
// references resolve once the whole file is read; events bind to Root's
// methods by name; components land in Root's bound fields. An unknown class,
// property or handler, or malformed text, raises EReadError naming the line
// ("Line 12: ..."); the components created by a failed read are freed.
void ReadComponentText(TComponent* Root, const std::string& Text);

// Reads a form file compiled into the program as a resource.
void ReadComponentResource(TComponent* Root, const std::string& ResourceName);
