// The form-text parser: form-file text into its tree of objects and
// property values, with errors that name the line.
#include "filer/filerimpl.h"

#include <charconv>
#include <cmath>
#include <cstring>

using namespace FilerImpl;

namespace {

// Deep enough for any real form; stops hostile text from exhausting the stack.
constexpr int MaxNesting = 64;
// Compares byte ranges directly, so the result does not depend on the locale and the bytes of a
// multi-byte UTF-8 character are never taken for digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Gives 0 to 15, or -1 for anything else. The '\0' that Peek returns at the end of the text also
// gives -1, so loops over hex digits stop there without a bounds check of their own.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends one code point as one to four UTF-8 bytes: 8364 is 0x20AC, takes the three-byte branch
// and gives E2 82 AC. Surrogates and codes above 0x10FFFF are not checked here; the caller refuses
// them first.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

// A recursive-descent parser that works on the text directly, with no separate token step. P is
// the next unread byte, and each Parse method starts on the first character of its construct and
// leaves P just behind it. Any error throws, so a half-filled object or value never reaches the
// caller.
class TFormParser {
public:
    explicit TFormParser(const std::string& Text) : S(Text) {}

    // The text holds exactly one root object. Only white space may follow its 'end'; a second
    // object there is an error, not a sibling.
    TFormObject Parse() {
        TFormObject root = ParseObject(0);
        SkipSpace();
        if (!AtEnd()) TextError(Line, "End of file expected but " + Found() + " found");
        return root;
    }

private:
    // Held by reference, so the text must outlive the parser.
    const std::string& S;
    size_t P = 0;
    int Line = 1;

    bool AtEnd() const { return P >= S.size(); }
    // A '\0' stands for the end of the text, which spares callers a bounds check. A real zero byte
    // looks the same, so code that must tell the two apart asks AtEnd.
    char Peek() const { return AtEnd() ? '\0' : S[P]; }

    // Moves past a line break at P (LF, CR or CR LF) and counts it.
    bool SkipLineBreak() {
        if (AtEnd()) return false;
        if (S[P] == '\n') {
            ++P;
        } else if (S[P] == '\r') {
            ++P;
            if (!AtEnd() && S[P] == '\n') ++P;
        } else {
            return false;
        }
        ++Line;
        return true;
    }

    // Line breaks go through SkipLineBreak so that Line stays in step with P; stepping over one
    // with a plain ++P would make later errors name too low a line.
    void SkipSpace() {
        while (!AtEnd()) {
            if (SkipLineBreak()) continue;
            char c = S[P];
            if (c == ' ' || c == '\t' || c == '\f' || c == '\v') ++P;
            else break;
        }
    }

    // Describes what stands at P for an error message without moving: a whole word, a single
    // printable character, or a byte by its number. Bytes from 127 up are shown as numbers, so a
    // message never holds a fragment of a UTF-8 character.
    std::string Found() const {
        if (AtEnd()) return "end of file";
        if (IsIdentStart(S[P])) {
            size_t e = P;
            while (e < S.size() && IsIdentChar(S[e])) ++e;
            return "'" + S.substr(P, e - P) + "'";
        }
        unsigned char c = static_cast<unsigned char>(S[P]);
        if (c < 32 || c >= 127) return "character #" + IntToStr(c);
        return std::string("'") + S[P] + "'";
    }

    // Reports the token at P, so a caller that has already read past the wrong word must set P
    // back first.
    [[noreturn]] void Expected(const std::string& What) { TextError(Line, What + " expected but " + Found() + " found"); }

    // The words that structure the text never stand for a value.
    bool AtKeyword() const {
        if (!IsIdentStart(Peek())) return false;
        size_t e = P;
        while (e < S.size() && IsIdentChar(S[e])) ++e;
        std::string word = S.substr(P, e - P);
        return SameText(word, "end") || SameText(word, "object") || SameText(word, "inherited");
    }

    // An identifier; dotted names (Font.Name) only where Dotted is set.
    std::string ReadIdent(bool Dotted) {
        // Digits are accepted from the first character on, so callers check IsIdentStart
        // beforehand; with no identifier at P the result is empty.
        size_t start = P;
        while (!AtEnd() && IsIdentChar(S[P])) {
            ++P;
            // The dot is taken only if a name can start behind it. Font.Name is read as one name,
            // while in "Font." the dot stays unread and the caller reports it.
            if (Dotted && Peek() == '.' && P + 1 < S.size() && IsIdentStart(S[P + 1])) ++P;
        }
        return S.substr(start, P - start);
    }

    TFormObject ParseObject(int Depth) {
        // The root has depth 0, so a child at depth 64 is still read and one at 65 is refused. The
        // recursion that later walks the finished tree is bounded by the same limit.
        if (Depth > MaxNesting) TextError(Line, "Components nested too deeply");
        SkipSpace();
        TFormObject obj;
        obj.Line = Line;
        if (!IsIdentStart(Peek())) Expected("'object'");
        size_t at = P;
        std::string word = ReadIdent(false);
        if (SameText(word, "object")) {
            obj.Inherited = false;
        } else if (SameText(word, "inherited")) {
            obj.Inherited = true;
        } else {
            // Back to the start of the word, so the message shows the word itself and not what
            // follows it. Line needs no such step, as an identifier never spans a line break.
            P = at;
            Expected("'object'");
        }
        SkipSpace();
        if (!IsIdentStart(Peek())) Expected("Component name");
        std::string first = ReadIdent(false);
        SkipSpace();
        // The colon decides what the first identifier was: "object Button1: TButton" gives a name
        // and a class, "object TButton" a class alone with Name left empty.
        if (Peek() == ':') {
            ++P;
            SkipSpace();
            if (!IsIdentStart(Peek())) Expected("Class name");
            obj.Name = first;
            obj.ClassName = ReadIdent(false);
        } else {
            obj.ClassName = first;
        }
        for (;;) {
            SkipSpace();
            if (!IsIdentStart(Peek())) Expected("'end'");
            // Taken before the name is read, because the value may start on a later line and
            // errors about the property should name the line of its name.
            int line = Line;
            size_t start = P;
            // Read with dots before it is compared with the keywords, so only the bare word 'end'
            // closes the object and a name such as End.Width would still be a property.
            std::string name = ReadIdent(true);
            if (SameText(name, "end")) break;
            if (SameText(name, "object") || SameText(name, "inherited")) {
                // ParseObject reads the opening word itself, since it tells object from inherited.
                // Children and properties go to separate lists, so their order relative to each
                // other in the text is lost.
                P = start;
                obj.Children.push_back(ParseObject(Depth + 1));
                continue;
            }
            SkipSpace();
            if (Peek() != '=') Expected("'='");
            ++P;
            SkipSpace();
            TFormProp prop;
            prop.Name = std::move(name);
            prop.Line = line;
            // Starts at the object's own depth, so objects and the values inside them draw on one
            // shared nesting limit.
            prop.Value = ParseValue(Depth);
            obj.Props.push_back(std::move(prop));
        }
        return obj;
    }

    // The first character alone selects the kind of value, and P must already stand on it, behind
    // any white space. Only the shape is checked here; whether the value suits its property is
    // left to the reader.
    TFormValue ParseValue(int Depth) {
        if (Depth > MaxNesting) TextError(Line, "Values nested too deeply");
        TFormValue v;
        v.Line = Line;
        char c = Peek();
        // Without the keyword test, "Caption =" followed by 'end' would take 'end' as an
        // identifier value, and the object would then close on the 'end' of its parent.
        if (AtEnd() || AtKeyword()) Expected("Value");
        if (c == '-' || IsDigit(c)) {
            ParseNumber(v);
        } else if (c == '$') {
            ParseHex(v);
        } else if (c == '\'' || c == '#') {
            v.Kind = TFormValue::vString;
            for (;;) {
                ParseStringPart(v.Str);
                // Looking for a '+' may cross line breaks. If there is none, P and Line go back
                // together; putting back P alone would count those breaks twice.
                size_t at = P;
                int line = Line;
                SkipSpace();
                if (Peek() != '+') {
                    P = at;
                    Line = line;
                    break;
                }
                ++P;
                SkipSpace();
                if (Peek() != '\'' && Peek() != '#') Expected("String");
            }
        } else if (c == '[') {
            ++P;
            v.Kind = TFormValue::vSet;
            SkipSpace();
            if (Peek() == ']') {
                ++P;
            } else {
                for (;;) {
                    SkipSpace();
                    if (!IsIdentStart(Peek())) Expected("Set element");
                    v.Names.push_back(ReadIdent(false));
                    SkipSpace();
                    // Another element must follow the comma, so "[a,]" is an error. Repeated
                    // elements are kept as they stand.
                    if (Peek() == ',') {
                        ++P;
                        continue;
                    }
                    if (Peek() == ']') {
                        ++P;
                        break;
                    }
                    Expected("',' or ']'");
                }
            }
        } else if (c == '{') {
            ++P;
            v.Kind = TFormValue::vBinary;
            // The first digit of a byte waits here and -1 means none is waiting. For "4F", high
            // becomes 4 and the F then completes 0x4F. It survives blanks and line breaks, so a
            // byte may be split across two lines.
            int high = -1;
            for (;;) {
                if (AtEnd()) Expected("'}'");
                if (SkipLineBreak()) continue;
                char h = S[P];
                if (h == '}') {
                    if (high >= 0) TextError(Line, "Binary value has an odd number of digits");
                    ++P;
                    break;
                }
                if (h == ' ' || h == '\t') {
                    ++P;
                    continue;
                }
                int d = HexDigit(h);
                if (d < 0) {
                    unsigned char u = static_cast<unsigned char>(h);
                    std::string shown = u < 32 || u >= 127 ? "#" + IntToStr(u) : std::string("'") + h + "'";
                    TextError(Line, "Invalid binary value: " + shown + " is not a hexadecimal digit");
                }
                ++P;
                if (high < 0) {
                    high = d;
                } else {
                    v.Str += char(high << 4 | d);
                    high = -1;
                }
            }
        } else if (c == '<') {
            ++P;
            v.Kind = TFormValue::vCollection;
            ParseCollection(v, Depth);
        } else if (c == '(') {
            ++P;
            v.Kind = TFormValue::vList;
            for (;;) {
                SkipSpace();
                if (Peek() == ')') {
                    ++P;
                    break;
                }
                // Catches an unclosed list here, so the message asks for the ')' and not for a
                // value.
                if (AtEnd() || AtKeyword()) Expected("')'");
                v.Items.push_back(ParseValue(Depth + 1));
            }
        } else if (IsIdentStart(c)) {
            v.Kind = TFormValue::vIdent;
            v.Str = ReadIdent(true);
        } else {
            Expected("Value");
        }
        return v;
    }

    // < item Name = Value ... end item ... end >
    void ParseCollection(TFormValue& v, int Depth) {
        for (;;) {
            SkipSpace();
            if (Peek() == '>') {
                ++P;
                return;
            }
            if (!IsIdentStart(Peek())) Expected("'item' or '>'");
            size_t at = P;
            if (!SameText(ReadIdent(false), "item")) {
                // As in ParseObject, the word is given back so that the error can show it.
                P = at;
                Expected("'item' or '>'");
            }
            TFormValue item;
            item.Kind = TFormValue::vItem;
            item.Line = Line;
            for (;;) {
                SkipSpace();
                if (!IsIdentStart(Peek())) Expected("'end'");
                int line = Line;
                std::string name = ReadIdent(true);
                if (SameText(name, "end")) break;
                SkipSpace();
                if (Peek() != '=') Expected("'='");
                ++P;
                SkipSpace();
                TFormValue value = ParseValue(Depth + 1);
                // Replaces the line of the value with that of its name, because an item has no
                // other place to keep the line of a property.
                value.Line = line;
                // Names and Items grow together, so the same index finds a property name and its
                // value.
                item.Names.push_back(std::move(name));
                item.Items.push_back(std::move(value));
            }
            v.Items.push_back(std::move(item));
        }
    }

    void ParseNumber(TFormValue& v) {
        size_t start = P;
        if (Peek() == '-') ++P;
        if (!IsDigit(Peek())) Expected("Number");
        while (IsDigit(Peek())) ++P;
        bool isFloat = false;
        // A point counts as a fraction only with a digit behind it, so "12." stops at the point
        // and is refused below.
        if (Peek() == '.' && P + 1 < S.size() && IsDigit(S[P + 1])) {
            isFloat = true;
            ++P;
            while (IsDigit(Peek())) ++P;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            // Looks ahead without moving P. An 'e' with no digits after it, as in "1e", is not
            // taken as an exponent and fails the next check.
            size_t e = P + 1;
            if (e < S.size() && (S[e] == '+' || S[e] == '-')) ++e;
            if (e < S.size() && IsDigit(S[e])) {
                isFloat = true;
                P = e;
                while (IsDigit(Peek())) ++P;
            }
        }
        // A number must end cleanly: "12ab" is an error and not 12 followed by a name. The extra
        // character in the message shows where it went wrong.
        if (IsIdentChar(Peek()) || Peek() == '.') TextError(Line, "Invalid number " + S.substr(start, P - start + 1));
        const char* first = S.data() + start;
        const char* last = S.data() + P;
        if (isFloat) {
            v.Kind = TFormValue::vFloat;
            // from_chars ignores the locale, so the decimal point is a point on every system.
            // Values too large for a double, such as 1e400, are errors and do not become infinity.
            auto r = std::from_chars(first, last, v.Float);
            if (r.ec != std::errc() || !std::isfinite(v.Float))
                TextError(Line, "Invalid floating point number " + std::string(first, last));
        } else {
            v.Kind = TFormValue::vInt;
            auto r = std::from_chars(first, last, v.Int);
            if (r.ec != std::errc()) TextError(Line, "Integer out of range: " + std::string(first, last));
        }
    }

    void ParseHex(TFormValue& v) {
        ++P;
        size_t start = P;
        uint64_t value = 0;
        while (HexDigit(Peek()) >= 0) {
            value = value << 4 | uint64_t(HexDigit(Peek()));
            ++P;
            // Checked after each digit, so a ninth one fails at once, leading zeros included, and
            // value never needs more than 36 bits.
            if (P - start > 8) TextError(Line, "Integer out of range");
        }
        if (P == start || IsIdentChar(Peek())) TextError(Line, "Invalid hexadecimal number");
        // Eight digits are a 32-bit value: $80000010 is a system colour.
        v.Kind = TFormValue::vInt;
        // The step through int32_t keeps the sign bit: $FF gives 255, but $80000010 gives
        // -2147483632. A direct cast to int64_t would give 2147483664, which the reader refuses as
        // outside the 32-bit range.
        v.Int = int64_t(int32_t(uint32_t(value)));
    }

    // One run of quoted text and #N character codes.
    void ParseStringPart(std::string& Out) {
        for (;;) {
            char c = Peek();
            if (c == '\'') {
                int line = Line;
                ++P;
                for (;;) {
                    // A quoted string cannot run over a line end. Longer text is written as
                    // several parts joined with '+'.
                    if (AtEnd() || S[P] == '\n' || S[P] == '\r') TextError(line, "Unterminated string");
                    if (S[P] == '\'') {
                        // Two quotes in a row stand for one, so 'It''s' gives It's; a single quote
                        // ends the quoted part.
                        if (P + 1 < S.size() && S[P + 1] == '\'') {
                            Out += '\'';
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    Out += S[P++];
                }
            } else if (c == '#') {
                ++P;
                // At most eight digits are taken, decimal or hexadecimal, so the sum cannot
                // overflow 64 bits before the range check.
                uint64_t code = 0;
                size_t start = P;
                if (Peek() == '$') {
                    ++P;
                    start = P;
                    while (HexDigit(Peek()) >= 0 && P - start < 8) code = code << 4 | uint64_t(HexDigit(S[P++]));
                } else {
                    while (IsDigit(Peek()) && P - start < 8) code = code * 10 + uint64_t(S[P++] - '0');
                }
                if (P == start || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    TextError(Line, "Invalid character code");
                // The code goes out as UTF-8, so #65 and #$41 both add one byte, 'A', while a code
                // from 128 up adds several.
                AppendUtf8(Out, uint32_t(code));
            } else {
                return;
            }
        }
    }
};

}  // namespace

// The temporary parser lives until the end of this statement, and the tree it returns owns copies
// of its strings, so Text may go away afterwards.
TFormObject FilerImpl::ParseFormText(const std::string& Text) { return TFormParser(Text).Parse(); }
