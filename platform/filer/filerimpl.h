// Private to the form-file floor: the parsed form text that the parser, the
// reader and the writer share, the error that names a line of it, and the
// identifier characters of the text.
#pragma once

#include "filer/filer.h"

#include <string>
#include <vector>

struct TFormValue {
    // A collection holds vItem values; an item's property names are in Names,
    // its values in Items.
    enum TKind { vInt, vFloat, vString, vIdent, vSet, vBinary, vList, vCollection, vItem };
    TKind Kind = vInt;
    int Line = 0;
    int64_t Int = 0;
    double Float = 0;
    std::string Str;                 // string bytes, identifier, binary bytes
    std::vector<std::string> Names;  // set elements, item property names
    std::vector<TFormValue> Items;   // list items, collection items, item property values
};

namespace FilerImpl {

struct TFormProp {
    std::string Name;
    TFormValue Value;
    int Line = 0;
};

struct TFormObject {
    bool Inherited = false;
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TFormProp> Props;
    std::vector<TFormObject> Children;
};

// A read error that already names its line; other errors get the line of
// the property being read added on their way out.
class EFormTextError : public EReadError {
public:
    EFormTextError(int Line, const std::string& Msg) : EReadError("Line " + IntToStr(Line) + ": " + Msg) {}
};

[[noreturn]] inline void TextError(int Line, const std::string& Msg) { throw EFormTextError(Line, Msg); }

inline bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// The object tree of a whole form text; malformed text raises EReadError
// naming its line.
TFormObject ParseFormText(const std::string& Text);

}  // namespace FilerImpl
