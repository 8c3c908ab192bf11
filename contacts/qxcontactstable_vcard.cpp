// vCard files for the contacts table. Cards are parsed by libical's versit
// parser (libicalvcal), which reads 4.0, 3.0 and 2.1 alike: properties,
// parameters, groups, quoted-printable and base64 values, 2.1 folding. (The
// 4.0-only library in Debian, libbelcard, rejects 3.0 and 2.1 outright and
// keeps only the last of TYPE=work,voice, so one parser does all three.)
// What the versit parser leaves undone for the newer versions, and where it
// stalls, is done or avoided here, each noted where it is. The mapping from
// properties to lines is ours, and so is the writer: no library here writes
// 3.0, and libbelcard's 4.0 writer takes only the properties it models, so a
// card's other lines could not go through it.
#include "qxcontactstable.h"

#include <libical/vcc.h>
#include <libical/vobject.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

struct TQXCTVCardProp {
    std::string Group;                  // "item1" of "item1.EMAIL"
    std::string Name;                   // upper case
    std::vector<std::string> Types;     // TYPE values, lower case
    std::vector<std::pair<std::string, std::string>> Params;  // the others
    std::vector<std::string> Parts;     // the value, one entry per ';' part, unescaped
    // Binary values keep their bytes as base64 in Parts[0] and their media
    // type ("jpeg", "image/png") in Media.
    bool Binary = false;
    std::string Media;
    bool Shown = false;                 // gives a line (LineOf)
};

struct TQXCTVCardSource {
    std::vector<TQXCTVCardProp> Props;
};

namespace {

// The properties shown under a readable name, in the order of the table in
// the header.
struct TReadable { const char* Prop; const char* Name; };
constexpr TReadable Readable[] = {
    {"TEL", "Phone"}, {"EMAIL", "E-mail"}, {"ADR", "Address"}, {"ORG", "Company"}, {"TITLE", "Title"},
    {"URL", "Web page"}, {"BDAY", "Birthday"}, {"NOTE", "Note"},
};

// Kept with the contact, never shown.
bool Hidden(const std::string& Name) {
    return Name == "N" || Name == "PHOTO" || Name == "LOGO" || Name == "SOUND" || Name == "KEY";
}

// A line with no vCard form of its own travels as this property and comes
// back as the same line.
constexpr const char* LineProp = "X-QX-LINE";

// Written by the export itself.
bool Reserved(const std::string& Name) {
    return Name == "VERSION" || Name == "PRODID" || Name == "FN" || Name == "BEGIN" || Name == "END";
}

std::string Trim(const std::string& S) {
    size_t b = S.find_first_not_of(" \t"), e = S.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : S.substr(b, e - b + 1);
}

// ---------------------------------------------------------------- reading

// Stand-ins for what the parser cannot take: an escaped semicolon (it knows
// no escapes and splits there), a colon inside a quoted parameter value (it
// knows no quotes) and an empty value (a line ending in its colon is a
// syntax error to it). The reader turns them back.
constexpr const char* Semi = "\xEE\x80\x80";
constexpr const char* Colon = "\xEE\x80\x81";
constexpr const char* Empty = "\xEE\x80\x82";
// A value's own ';' where the parser does not split by name (all but N, ADR
// and ORG): it would drop the empty parts between.
constexpr const char* Sep = "\xEE\x80\x83";
// A blank of a text value, which the parser would drop at either end.
constexpr const char* Blank = "\xEE\x80\x84";
constexpr const char* Tab = "\xEE\x80\x85";

bool LineBreakAt(const std::string& S, size_t I) { return S[I] == '\r' || S[I] == '\n'; }

// Where the line break at I ends.
size_t BreakEnd(const std::string& S, size_t I) {
    return I + (S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n' ? 2 : 1);
}

// Whether S from From on holds What (upper case), in any case.
bool ContainsText(const std::string& S, size_t From, const char* What) {
    size_t n = std::strlen(What);
    for (size_t i = From; i + n <= S.size(); ++i) {
        size_t k = 0;
        while (k < n && std::toupper(static_cast<unsigned char>(S[i + k])) == What[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

// Whether the parameter text at I (N long) stands alone between ';', '=',
// ',' and ':'.
bool ParamTokenAt(const std::string& S, size_t I, size_t N) {
    auto delim = [](char c) { return c == ';' || c == '=' || c == ',' || c == ':'; };
    return (I == 0 || delim(S[I - 1])) && (I + N == S.size() || delim(S[I + N]));
}

void ReplaceParamToken(std::string& S, size_t From, const char* What, const char* By) {
    size_t n = std::strlen(What);
    for (size_t i = From; i + n <= S.size(); ++i)
        if (ParamTokenAt(S, i, n) && SameText(std::string_view(S).substr(i, n), What)) S.replace(i, n, By);
}

bool IsHex(char C) { return std::isxdigit(static_cast<unsigned char>(C)) != 0; }

// Whether a parameter of the text from From on is What (upper case) as a
// whole: the parser switches its decoders on a parameter equal to the
// encoding's name, not on one that merely holds it.
bool HasParamToken(const std::string& S, size_t From, const char* What) {
    size_t n = std::strlen(What);
    auto delim = [](char c) { return c == ';' || c == '=' || c == ':'; };
    for (size_t i = From; i + n <= S.size(); ++i)
        if ((i == 0 || delim(S[i - 1])) && (i + n == S.size() || delim(S[i + n])) &&
            SameText(std::string_view(S).substr(i, n), What))
            return true;
    return false;
}

// The byte 0xFF is the end of input to the parser's base64 and
// quoted-printable readers, which then never return. It is no UTF-8 text
// anyway, and goes first, so that what is left is what the parser reads
// (encoded as =FF it goes later, in Unescape). With Unfold, 3.0 and 4.0
// folding goes too: a line break and the one blank after it.
std::string Cleaned(const std::string& Card, bool Unfold) {
    std::string out;
    if (Card.find('\xFF') == std::string::npos) {
        out = Card;
    } else {
        out.reserve(Card.size());
        for (char c : Card)
            if (c != '\xFF') out += c;
    }
    if (!Unfold) return out;
    std::string in = std::move(out);
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (LineBreakAt(in, i)) {
            size_t j = BreakEnd(in, i);
            if (j < in.size() && (in[j] == ' ' || in[j] == '\t')) {
                i = j;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

// The parts the parser names in N, ADR and ORG; a part beyond them it would
// join to the others' value with the empty ones dropped.
size_t FieldCount(std::string_view Name) {
    if (SameText(Name, "N")) return 5;
    if (SameText(Name, "ADR")) return 7;
    if (SameText(Name, "ORG")) return 5;
    return 0;
}

// The parser unfolds the 2.1 way, keeping the blank that starts the next
// line; 3.0 and 4.0 drop it. So those cards are unfolded here, before
// anything else, so that an escape or a quoted-printable code broken by a
// fold reads as one. Every card has its stand-ins put in before the parser
// sees it, and every '=' of a quoted-printable value that starts no escape
// becomes "=3D": the parser's decoder does not come back from "=ZZ".
std::string Prepare(const std::string& Text, bool Unfold) {
    const std::string Card = Cleaned(Text, Unfold);
    std::string out;
    out.reserve(Card.size() + 16);
    bool inValue = false, quoted = false, qp = false, text = false;
    size_t fields = 0, semis = 0;  // of a structured value: its parts, the ';' so far
    // The parser reads a base64 value (2.1's) up to a blank line and, given
    // none, does not come back: in a card that may hold one (the word
    // anywhere will do, as the parser is not particular where a parameter
    // ends), the line before END:VCARD is made blank.
    const bool base64 = ContainsText(Card, 0, "BASE64");
    size_t lineStart = 0;  // in out, where the current property began
    // A 2.1 base64 value runs to the next blank line. The parser's decoder
    // runs off its buffer on stray characters or padding inside the data,
    // so it is given only the alphabet, padded at the end.
    bool b64 = false;
    size_t b64Count = 0, b64End = 0;  // its letters so far; in out, after the last
    auto endBase64 = [&] {
        if (!b64) return;
        b64 = false;
        if (b64Count % 4 == 1) out.erase(b64End - 1, 1);  // no byte in one letter
        else if (b64Count % 4) out.insert(b64End, 4 - b64Count % 4, '=');
    };
    for (size_t i = 0; i < Card.size(); ++i) {
        char c = Card[i];
        if (LineBreakAt(Card, i)) {
            size_t j = BreakEnd(Card, i);
            bool endNext = Card.size() - j >= 9 && SameText(std::string_view(Card).substr(j, 9), "END:VCARD");
            // The parser reads a parameter list that a line leaves open
            // (N;<break>TYPE=...) on the next line: so it is joined here,
            // and the encoding it names is seen.
            if (!inValue && !quoted && out.size() > lineStart && out.back() == ';' && !endNext) {
                i = j - 1;
                continue;
            }
            bool folded = j < Card.size() && (Card[j] == ' ' || Card[j] == '\t');
            // A quoted-printable soft break continues the value on the next line.
            bool soft = qp && inValue && !out.empty() && out.back() == '=';
            if (!folded && !soft) {
                if (inValue && !out.empty() && out.back() == ':') out += Empty;
                // A line with no value is an error the parser reports and
                // leaves out, but an encoding it names would still set its
                // decoder going on the lines after: the name is taken out.
                if (!inValue && out.size() > lineStart) {
                    ReplaceParamToken(out, lineStart, "BASE64", "X");
                    ReplaceParamToken(out, lineStart, "QUOTED-PRINTABLE", "X");
                }
                inValue = quoted = qp = text = false;
                bool blank = i == 0 || LineBreakAt(Card, i - 1);
                if (blank || endNext) endBase64();
                if (base64 && !blank && endNext) out.append(Card, i, j - i);
                lineStart = out.size() + (j - i);
            }
            out.append(Card, i, j - i);
            i = j - 1;
            continue;
        }
        if (b64) {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/') {
                out += c;
                ++b64Count;
                b64End = out.size();
            } else if (c == ' ' || c == '\t') {
                out += c;
            }
            continue;
        }
        if (!inValue) {
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (quoted && c == ':') out += Colon;
            else if (quoted && c == ';') out += Semi;
            else {
                if (c == ':') {
                    inValue = true;
                    // In the parameters, not the name (X-QUOTED-PRINTABLE:...).
                    size_t params = out.find(';', lineStart);
                    qp = params != std::string::npos && HasParamToken(out, params, "QUOTED-PRINTABLE");
                    size_t nameEnd = std::min(params, out.size());
                    size_t dot = out.rfind('.', nameEnd);
                    size_t nameStart = dot != std::string::npos && dot >= lineStart ? dot + 1 : lineStart;
                    std::string_view name = std::string_view(out).substr(nameStart, nameEnd - nameStart);
                    fields = FieldCount(name);
                    semis = 0;
                    // 3.0 and 4.0 values stay on their (unfolded) line: they
                    // go to the parser as ENCODING=b, read here.
                    if (Unfold) ReplaceParamToken(out, lineStart, "BASE64", "b");
                    // The parser drops the blanks a value, or a part of N,
                    // ADR or ORG, starts or ends with: text keeps its blanks
                    // as stand-ins (base64 has none to keep).
                    text = params == std::string::npos ||
                           (!HasParamToken(out, params, "B") && !HasParamToken(out, params, "BASE64"));
                    b64 = !Unfold && params != std::string::npos && HasParamToken(out, params, "BASE64");
                    b64Count = 0;
                    b64End = out.size() + 1;
                }
                out += c;
            }
            continue;
        }
        if (qp && c == '=') {
            // What follows as the parser will see it, folds taken out.
            size_t k = i + 1;
            // A soft break with no line after it in the card would leave the
            // parser's decoder reading past the card's end, never to return:
            // that '=' is the text's own.
            bool soft = k < Card.size() && LineBreakAt(Card, k);
            if (soft) {
                size_t next = BreakEnd(Card, k);
                soft = next < Card.size() &&
                       !(Card.size() - next >= 9 && SameText(std::string_view(Card).substr(next, 9), "END:VCARD"));
            }
            bool escape = false;
            if (!soft && k < Card.size() && IsHex(Card[k])) {
                ++k;
                escape = k < Card.size() && IsHex(Card[k]);
            }
            if (escape) {
                // The decoder knows only upper-case digits: on "=b6" it
                // asks for all the memory there is.
                out += '=';
                out += char(std::toupper(static_cast<unsigned char>(Card[i + 1])));
                out += char(std::toupper(static_cast<unsigned char>(Card[i + 2])));
                i += 2;
                continue;
            }
            out += soft ? "=" : "=3D";
            continue;
        }
        if (text && (c == ' ' || c == '\t')) {
            // Only blanks at a part's ends, which are all the parser drops.
            size_t r = i;
            while (r < Card.size() && (Card[r] == ' ' || Card[r] == '\t')) ++r;
            bool atStart = out.empty() || out.back() == ':' || out.back() == ';' ||
                           (out.size() >= 3 && out.compare(out.size() - 3, 3, Sep) == 0);
            bool atEnd = r == Card.size() || Card[r] == ';' || LineBreakAt(Card, r);
            for (; i < r; ++i)
                if (atStart || atEnd) out += Card[i] == ' ' ? Blank : Tab;
                else out += Card[i];
            --i;
            continue;
        }
        // Past the parts the parser names, a ';' is kept as the value's own.
        if (c == ';' && !qp && (fields == 0 || ++semis >= fields)) {
            out += Sep;
            continue;
        }
        if (c == '\\' && i + 1 < Card.size()) {
            if (Card[i + 1] == ';') {
                out += Semi;
                ++i;
                continue;
            }
            if (Card[i + 1] == '\\') {
                out += "\\\\";
                ++i;
                continue;
            }
        }
        out += c;
    }
    endBase64();
    if (inValue && !out.empty() && out.back() == ':') out += Empty;
    return out;
}

// The escapes of a text value: \n, \, \; \\ (and the protected semicolon).
std::string Unescape(const std::string& S) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\xEE' && (S.compare(i, 3, Semi) == 0 || S.compare(i, 3, Colon) == 0 || S.compare(i, 3, Sep) == 0)) {
            out += S.compare(i, 3, Colon) == 0 ? ':' : ';';
            i += 2;
        } else if (S[i] == '\xEE' && S.compare(i, 3, Empty) == 0) {
            i += 2;
        } else if (S[i] == '\xEE' && (S.compare(i, 3, Blank) == 0 || S.compare(i, 3, Tab) == 0)) {
            out += S.compare(i, 3, Blank) == 0 ? ' ' : '\t';
            i += 2;
        } else if (S[i] == '\xFF' || S[i] == '\0') {
            // Never UTF-8 (see Prepare), or the end of a string to the parser.
        } else if (S[i] == '\\' && i + 1 < S.size() && S[i + 1] != '\xEE') {
            // (Before a stand-in, a backslash escapes nothing.)
            char n = S[i + 1];
            if (n == 'n' || n == 'N') out += '\n';
            else if (n == ',' || n == ';' || n == '\\' || n == ':') out += n;
            else {
                out += '\\';
                out += n;
            }
            ++i;
        } else {
            out += S[i];
        }
    }
    return out;
}

// The parser's wide strings hold one byte of the file per character.
std::string Narrow(const wchar_t* W) {
    std::string s;
    if (!W) return s;
    size_t n = 0;
    while (W[n]) ++n;
    s.resize(n);
    for (size_t i = 0; i < n; ++i) s[i] = char(static_cast<unsigned char>(W[i] & 0xFF));
    return s;
}

std::string Base64(const unsigned char* P, size_t N) {
    static const char* T = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((N + 2) / 3 * 4);
    for (size_t i = 0; i < N; i += 3) {
        uint32_t v = uint32_t(P[i]) << 16 | (i + 1 < N ? uint32_t(P[i + 1]) << 8 : 0) | (i + 2 < N ? P[i + 2] : 0);
        out += T[v >> 18 & 63];
        out += T[v >> 12 & 63];
        out += i + 1 < N ? T[v >> 6 & 63] : '=';
        out += i + 2 < N ? T[v & 63] : '=';
    }
    return out;
}

std::string NoBlanks(const std::string& S) {
    std::string out;
    for (char c : S)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// The parts of a structured value by the names the parser gives them.
const std::vector<const char*>* FieldNames(const std::string& Prop) {
    static const std::vector<const char*> N = {"F", "G", "ADDN", "NPRE", "NSUF"};
    static const std::vector<const char*> Adr = {"BOX", "EXT ADD", "STREET", "L", "R", "PC", "C"};
    static const std::vector<const char*> Org = {"ORGNAME", "OUN", "OUN2", "OUN3", "OUN4"};
    if (Prop == "N") return &N;
    if (Prop == "ADR") return &Adr;
    if (Prop == "ORG") return &Org;
    return nullptr;
}

// Single text values, which keep a semicolon the writer forgot to escape.
bool SingleValued(const std::string& Prop) {
    return Prop == "FN" || Prop == "TEL" || Prop == "EMAIL" || Prop == "TITLE" || Prop == "URL" ||
           Prop == "BDAY" || Prop == "NOTE" || Prop == LineProp || (Hidden(Prop) && Prop != "N");
}

std::vector<std::string> SplitParts(const std::string& S) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == ';') {
            parts.emplace_back();
        } else if (S[i] == '\xEE' && S.compare(i, 3, Sep) == 0) {
            parts.emplace_back();
            i += 2;
        } else {
            parts.back() += S[i];
        }
    }
    return parts;
}

bool IsReadable(const std::string& Prop) {
    return Prop == "TEL" || Prop == "EMAIL" || Prop == "ADR" || Prop == "ORG" || Prop == "TITLE" || Prop == "URL" ||
           Prop == "BDAY" || Prop == "NOTE" || Prop == "FN" || Prop == "N";
}

TQXCTVCardProp ReadProp(VObject* P) {
    TQXCTVCardProp prop;
    prop.Name = UpperCase(vObjectName(P));
    const std::vector<const char*>* fields = FieldNames(prop.Name);
    std::string encoding;
    unsigned long size = 0;
    VObjectIterator it;
    initPropIterator(&it, P);
    while (moreIteration(&it)) {
        VObject* sub = nextVObject(&it);
        std::string name = vObjectName(sub);
        std::string value;
        bool hasValue = true;
        switch (vObjectValueType(sub)) {
        case VCVT_STRINGZ: value = Unescape(vObjectStringZValue(sub) ? vObjectStringZValue(sub) : ""); break;
        case VCVT_USTRINGZ: value = Narrow(vObjectUStringZValue(sub)); break;
        case VCVT_ULONG: value = std::to_string(vObjectLongValue(sub)); break;
        case VCVT_UINT: value = std::to_string(vObjectIntegerValue(sub)); break;
        default: hasValue = false;
        }
        if (fields) {
            auto f = std::find_if(fields->begin(), fields->end(), [&](const char* n) { return name == n; });
            if (f != fields->end()) {
                size_t i = size_t(f - fields->begin());
                if (prop.Parts.size() <= i) prop.Parts.resize(i + 1);
                prop.Parts[i] = value;
                continue;
            }
        }
        std::string key = UpperCase(name);
        // The parser decodes on any parameter equal to an encoding's name,
        // whatever it is called (TYPE=QUOTED-PRINTABLE, a bare 2.1 one): it
        // has done its work and is not kept, or the export would have the
        // decoded text decoded again.
        if (hasValue ? SameText(value, "QUOTED-PRINTABLE") || SameText(value, "BASE64") : key == "QUOTED-PRINTABLE") {
            encoding = hasValue ? UpperCase(value) : key;
            continue;
        }
        if (name == "Grouping") prop.Group = value;
        else if (key == "ENCODING") encoding = UpperCase(value);
        else if (key == "CHARSET") {
        } else if (key == "DATASIZE") size = vObjectLongValue(sub);
        else if (key == "TYPE" && hasValue) {
            // TYPE=work,voice and TYPE="work,voice" alike.
            std::string v = LowerCase(value);
            v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
            size_t b = 0;
            while (b <= v.size()) {
                size_t e = v.find(',', b);
                if (e == std::string::npos) e = v.size();
                std::string one = Trim(v.substr(b, e - b));
                if (!one.empty()) prop.Types.push_back(one);
                b = e + 1;
            }
        } else if (!hasValue && (key == "B" || key == "BASE64")) encoding = "B";
        else if (!hasValue) {
            // 2.1: TEL;WORK;VOICE; a comma parts values here too, as it
            // does in TYPE=, which is how they go out.
            std::string v = LowerCase(name);
            for (size_t b = 0; b <= v.size();) {
                size_t e = std::min(v.find(',', b), v.size());
                std::string one = Trim(v.substr(b, e - b));
                if (!one.empty()) prop.Types.push_back(one);
                b = e + 1;
            }
        }
        else prop.Params.emplace_back(key, value);
    }

    switch (vObjectValueType(P)) {
    case VCVT_RAW:
        // Base64 the parser decoded (2.1); under a shown property's name the
        // bytes are its text.
        if (IsReadable(prop.Name)) {
            const char* bytes = static_cast<const char*>(vObjectAnyValue(P));
            prop.Parts = {bytes ? std::string(bytes, size) : std::string()};
        } else {
            prop.Binary = true;
            prop.Parts = {Base64(static_cast<const unsigned char*>(vObjectAnyValue(P)), size)};
        }
        break;
    case VCVT_USTRINGZ:
    case VCVT_STRINGZ: {
        std::string v = vObjectValueType(P) == VCVT_USTRINGZ ? Narrow(vObjectUStringZValue(P))
                                                             : std::string(vObjectStringZValue(P) ? vObjectStringZValue(P) : "");
        std::string uri = !fields && !IsReadable(prop.Name) && v.compare(0, 5, "data:") == 0 ? Unescape(v) : "";
        size_t comma = uri.find(','), b64 = uri.find(";base64");
        if ((encoding == "B" || encoding == "BASE64") && !IsReadable(prop.Name)) {
            // 3.0 writes base64 as ENCODING=b, which the parser leaves as
            // text. (A shown property keeps it as its text.)
            prop.Binary = true;
            prop.Parts = {NoBlanks(v)};
        } else if (comma != std::string::npos && b64 != std::string::npos && b64 < comma) {
            // 4.0 carries binaries as data URIs (a photo, or any property
            // but the shown ones).
            prop.Binary = true;
            prop.Media = uri.substr(5, b64 - 5);
            prop.Parts = {NoBlanks(uri.substr(comma + 1))};
        } else if (fields || !SingleValued(prop.Name)) {
            // A structured value the parser did not split (quoted-printable),
            // or a property it does not know.
            prop.Parts = SplitParts(v);
        } else {
            prop.Parts = {v};
        }
        break;
    }
    default:
        break;
    }
    if (fields) {
        // A quoted-printable value reaches the parser's fields unsplit.
        std::vector<std::string> parts;
        for (const std::string& part : prop.Parts)
            for (std::string& p : SplitParts(part)) parts.push_back(std::move(p));
        prop.Parts = std::move(parts);
    }
    for (std::string& part : prop.Parts) part = prop.Binary ? part : Unescape(part);
    if (prop.Parts.empty()) prop.Parts.emplace_back();
    // The parser drops the empty trailing parts of N and ADR; they come back.
    if (fields && prop.Name != "ORG" && prop.Parts.size() < fields->size()) prop.Parts.resize(fields->size());

    if (prop.Binary && prop.Media.empty()) {
        // The media type of 3.0 and 2.1 rides as a TYPE (TYPE=JPEG).
        if (!prop.Types.empty()) {
            prop.Media = prop.Types.front();
            prop.Types.erase(prop.Types.begin());
        }
    }
    if (Hidden(prop.Name) || prop.Binary) {
        prop.Params.erase(std::remove_if(prop.Params.begin(), prop.Params.end(),
                                         [](auto& p) { return p.first == "VALUE"; }),
                          prop.Params.end());
    }
    return prop;
}

std::string JoinNonEmpty(const std::vector<std::string>& Parts, const char* Sep) {
    std::string s;
    for (const std::string& p : Parts) {
        if (p.empty()) continue;
        if (!s.empty()) s += Sep;
        s += p;
    }
    return s;
}

// A line holds no line break: a break in a value shows as "\n".
std::string OneLine(const std::string& S) {
    std::string out;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') continue;
        if (S[i] == '\n' || S[i] == '\r') out += "\\n";
        else out += S[i];
    }
    return out;
}

std::string FromOneLine(const std::string& S) {
    std::string out;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\\' && i + 1 < S.size() && S[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += S[i];
        }
    }
    return out;
}

// The value of an unnamed property as a card writes it: parts joined by ';'.
std::string RawValue(const std::vector<std::string>& Parts) {
    std::string s;
    for (size_t i = 0; i < Parts.size(); ++i) {
        if (i) s += ';';
        for (char c : Parts[i]) {
            if (c == ';' || c == '\\') s += '\\';
            s += c;
        }
    }
    return OneLine(s);
}

std::vector<std::string> FromRawValue(const std::string& S) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\\' && i + 1 < S.size() && (S[i + 1] == ';' || S[i + 1] == '\\')) {
            parts.back() += S[++i];
        } else if (S[i] == '\\' && i + 1 < S.size() && S[i + 1] == 'n') {
            parts.back() += '\n';
            ++i;
        } else if (S[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back() += S[i];
        }
    }
    return parts;
}

const char* ReadableName(const std::string& Prop) {
    for (const TReadable& r : Readable)
        if (Prop == r.Prop) return r.Name;
    return nullptr;
}

// The line a shown property gives.
std::string LineOf(const TQXCTVCardProp& P) {
    if (P.Name == LineProp) return OneLine(P.Parts[0]);
    const char* readable = ReadableName(P.Name);
    if (!readable) return P.Name + "=" + RawValue(P.Parts);
    std::string name = readable;
    std::vector<std::string> types;
    for (const std::string& t : P.Types)
        // The defaults say nothing.
        if (!(P.Name == "EMAIL" && t == "internet") && !(P.Name == "TEL" && t == "voice")) types.push_back(t);
    if (!types.empty()) {
        name += " (";
        for (size_t i = 0; i < types.size(); ++i) name += (i ? ", " : "") + types[i];
        name += ")";
    }
    return name + "=" + OneLine(JoinNonEmpty(P.Parts, ", "));
}

std::string CaptionOf(const std::vector<TQXCTVCardProp>& Props) {
    auto find = [&](const char* Name) -> const TQXCTVCardProp* {
        for (const TQXCTVCardProp& p : Props)
            if (p.Name == Name) return &p;
        return nullptr;
    };
    if (const TQXCTVCardProp* fn = find("FN")) {
        std::string s = OneLine(JoinNonEmpty(fn->Parts, " "));
        if (!s.empty()) return s;
    }
    if (const TQXCTVCardProp* n = find("N")) {
        // Prefix, given, additional, family, suffix.
        std::vector<std::string> p = n->Parts;
        p.resize(5);
        std::string s = OneLine(JoinNonEmpty({p[3], p[1], p[2], p[0], p[4]}, " "));
        if (!s.empty()) return s;
    }
    if (const TQXCTVCardProp* org = find("ORG")) {
        std::string s = OneLine(org->Parts[0]);
        if (!s.empty()) return s;
    }
    if (const TQXCTVCardProp* mail = find("EMAIL")) return OneLine(mail->Parts[0]);
    return std::string();
}

// One card's text, cut out of the file.
struct TCardText {
    std::string Text;
    bool Ended = false;
};

bool LineIs(const std::string& S, size_t B, size_t E, const char* What) {
    while (E > B && (S[E - 1] == '\r' || S[E - 1] == ' ' || S[E - 1] == '\t')) --E;
    return SameText(std::string_view(S).substr(B, E - B), What);
}

// The parser gives up on the rest of a file at a card it cannot finish, so
// each card is cut out here (BEGIN:VCARD to its END:VCARD) and parsed alone.
std::vector<TCardText> CutCards(const std::string& S) {
    std::vector<TCardText> cards;
    int depth = 0;
    size_t start = 0;
    for (size_t b = 0; b < S.size();) {
        size_t e = S.find('\n', b);
        if (e == std::string::npos) e = S.size();
        if (LineIs(S, b, e, "BEGIN:VCARD")) {
            if (depth++ == 0) start = b;
        } else if (depth > 0 && LineIs(S, b, e, "END:VCARD") && --depth == 0) {
            cards.push_back({S.substr(start, std::min(e + 1, S.size()) - start), true});
        }
        b = e + 1;
    }
    if (depth > 0) cards.push_back({S.substr(start), false});
    return cards;
}

// The version a card states; 3.0 when it states none.
std::string VersionOf(const std::string& Card) {
    for (size_t b = 0; b < Card.size();) {
        size_t e = Card.find('\n', b);
        if (e == std::string::npos) e = Card.size();
        if (e - b > 8 && SameText(std::string_view(Card).substr(b, 8), "VERSION:"))
            return Trim(Card.substr(b + 8, e - b - 8 - (Card[e - 1] == '\r')));
        b = e + 1;
    }
    return "3.0";
}

// The parser reports through a plain function.
std::vector<std::string>* ParseErrors = nullptr;
void OnParseError(char* Message) {
    if (!ParseErrors || !Message) return;
    std::string m = Message;
    // Said at the end of every card, whatever it holds.
    if (m.find("pop on empty Object Stack") != std::string::npos) return;
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    ParseErrors->push_back(m);
}

struct TVObjects {
    VObject* List = nullptr;
    ~TVObjects() {
        if (List) cleanVObjects(List);
    }
};

std::string ReadAll(TStream* Stream) {
    int64_t n = Stream->Remaining();
    if (n < 0 || n > (int64_t(1) << 30)) throw EReadError("The vCard file is too large");
    std::string s(size_t(n), '\0');
    if (n) Stream->ReadBuffer(s.data(), int32_t(n));
    return s;
}

struct TPending {
    std::string Caption;
    std::vector<std::string> Lines;
    std::shared_ptr<TQXCTVCardSource> Source;
};

// ---------------------------------------------------------------- writing

bool IsToken(const std::string& S) {
    if (S.empty()) return false;
    for (char c : S)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// Commas are escaped in text, not in addresses of other kinds.
bool CommaEscaped(const std::string& Prop) {
    return Prop != "TEL" && Prop != "EMAIL" && Prop != "URL" && Prop != "BDAY";
}

std::string Escape(const std::string& S, bool Comma) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        char c = S[i];
        if (c == '\r' && i + 1 < S.size() && S[i + 1] == '\n') continue;
        if (c == '\\') out += "\\\\";
        else if (c == '\n' || c == '\r') out += "\\n";
        else if (c == ';') out += "\\;";
        else if (c == ',' && Comma) out += "\\,";
        else out += c;
    }
    return out;
}

std::string ParamValue(const std::string& V) {
    std::string clean;
    for (char c : V)
        if (c != '"' && c != '\r' && c != '\n') clean += c;
    if (clean.find_first_of(":;,") == std::string::npos) return clean;
    return "\"" + clean + "\"";
}

// Lines of at most 75 octets, broken between characters, never inside one.
void Fold(std::string& Out, const std::string& Line) {
    size_t width = 0;
    for (size_t i = 0; i < Line.size();) {
        size_t n = 1;
        unsigned char c = static_cast<unsigned char>(Line[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        n = std::min(n, Line.size() - i);
        if (width + n > 75) {
            Out += "\r\n ";
            width = 1;
        }
        Out.append(Line, i, n);
        width += n;
        i += n;
    }
    Out += "\r\n";
}

std::string MediaType(const std::string& Media) {
    if (Media.empty()) return "application/octet-stream";
    if (Media.find('/') != std::string::npos) return LowerCase(Media);
    return "image/" + LowerCase(Media);
}

std::string MediaSubtype(const std::string& Media) {
    size_t slash = Media.find('/');
    return UpperCase(slash == std::string::npos ? Media : Media.substr(slash + 1));
}

void WriteProp(std::string& Out, const TQXCTVCardProp& P, int Version) {
    std::string line;
    if (!P.Group.empty()) line += P.Group + ".";
    line += P.Name;
    std::vector<std::string> types = P.Types;
    if (P.Binary && Version == 3) {
        line += ";ENCODING=b";
        if (!P.Media.empty()) types.insert(types.begin(), MediaSubtype(P.Media));
    }
    if (!types.empty()) {
        std::string v;
        for (size_t i = 0; i < types.size(); ++i) v += (i ? "," : "") + types[i];
        // A list of plain values goes bare, as address books write it.
        line += ";TYPE=" + (v.find_first_of(":;\"") == std::string::npos ? v : ParamValue(v));
    }
    for (const auto& [name, value] : P.Params) line += ";" + name + "=" + ParamValue(value);
    if (!P.Binary && Version == 3 && Hidden(P.Name) && P.Name != "N") line += ";VALUE=uri";
    line += ':';
    if (P.Binary) {
        if (Version == 4) line += "data:" + MediaType(P.Media) + ";base64,";
        line += P.Parts[0];
    } else if (Hidden(P.Name) && P.Name != "N") {
        line += P.Parts[0];  // a URI
    } else {
        bool comma = CommaEscaped(P.Name);
        for (size_t i = 0; i < P.Parts.size(); ++i) {
            if (i) line += ';';
            line += Escape(P.Parts[i], comma);
        }
    }
    Fold(Out, line);
}

// The property a line stands for when it is not one read from a card.
TQXCTVCardProp PropOfLine(const std::string& Line) {
    TQXCTVCardProp p;
    size_t eq = Line.find('=');
    if (eq != std::string::npos) {
        std::string name = Trim(Line.substr(0, eq));
        std::string value = Line.substr(eq + 1);
        std::string base = name;
        std::vector<std::string> types;
        size_t open = name.find('(');
        if (open != std::string::npos && name.back() == ')') {
            base = Trim(name.substr(0, open));
            std::string list = name.substr(open + 1, name.size() - open - 2);
            size_t b = 0;
            while (b <= list.size()) {
                size_t e = list.find(',', b);
                if (e == std::string::npos) e = list.size();
                std::string t = LowerCase(Trim(list.substr(b, e - b)));
                if (IsToken(t)) types.push_back(t);
                b = e + 1;
            }
        }
        for (const TReadable& r : Readable) {
            if (SameText(base, r.Name)) {
                p.Name = r.Prop;
                p.Types = types;
                std::string v = FromOneLine(value);
                if (p.Name == "ADR") p.Parts = {"", "", v, "", "", "", ""};
                else p.Parts = {v};
                return p;
            }
        }
        std::string upper = UpperCase(name);
        if (IsToken(name) && name == upper && !ReadableName(upper) && !Hidden(upper) && !Reserved(upper) && upper != LineProp) {
            p.Name = upper;
            p.Parts = FromRawValue(value);
            return p;
        }
    }
    p.Name = LineProp;
    p.Parts = {FromOneLine(Line)};
    return p;
}

}  // namespace

// ---------------------------------------------------------------- the table

int TQXContactsTable::LoadFromVCard(const std::string& FileName) {
    TFileStream f(FileName, fmOpenRead);
    return LoadFromVCardStream(&f);
}

int TQXContactsTable::LoadFromVCardStream(TStream* Stream) {
    std::string text = ReadAll(Stream);
    // A lone CR ends a line for the reader here but not for the parser:
    // both take it as LF.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    std::vector<TCardText> cards = CutCards(text);
    if (cards.empty()) throw EReadError("The file is not a vCard file (no BEGIN:VCARD)");

    TVCardReport report;
    std::vector<TPending> pending;
    std::vector<std::string> errors;
    ParseErrors = &errors;
    registerMimeErrorHandler(OnParseError);
    struct TUnhook {
        ~TUnhook() {
            registerMimeErrorHandler(nullptr);
            ParseErrors = nullptr;
        }
    } unhook;

    for (size_t n = 0; n < cards.size(); ++n) {
        const std::string where = "Card " + std::to_string(n + 1) + ": ";
        if (!cards[n].Ended) {
            ++report.Skipped;
            report.Reasons.push_back(where + "no END:VCARD");
            continue;
        }
        std::string version = VersionOf(cards[n].Text);
        std::string card = Prepare(cards[n].Text, version != "2.1");
        errors.clear();
        TVObjects objects;
        objects.List = Parse_MIME(card.data(), static_cast<unsigned long>(card.size()));
        VObject* vcard = nullptr;
        for (VObject* o = objects.List; o && !vcard; o = nextVObjectInList(o))
            if (SameText(vObjectName(o), "VCARD")) vcard = o;
        if (!vcard) {
            ++report.Skipped;
            report.Reasons.push_back(where + (errors.empty() ? std::string("not readable") : errors.front()));
            continue;
        }
        for (const std::string& e : errors) report.Reasons.push_back(where + e + " (the line is left out)");

        auto source = std::make_shared<TQXCTVCardSource>();
        source->Props.reserve(16);
        VObjectIterator it;
        initPropIterator(&it, vcard);
        while (moreIteration(&it)) {
            VObject* p = nextVObject(&it);
            std::string name = UpperCase(vObjectName(p));
            // BEGIN and END are the card's frame (a stray END:X inside a card
            // the parser takes as a property), never data.
            if (name == "VERSION" || name == "PRODID" || name == "VCARD" || name == "BEGIN" || name == "END") continue;
            source->Props.push_back(ReadProp(p));
        }
        TPending card1;
        card1.Caption = CaptionOf(source->Props);
        for (TQXCTVCardProp& p : source->Props) {
            if (p.Name == "FN" || Hidden(p.Name) || p.Binary) continue;
            p.Shown = true;
            card1.Lines.push_back(LineOf(p));
        }
        // FN is the caption; the export writes it from there.
        source->Props.erase(std::remove_if(source->Props.begin(), source->Props.end(),
                                           [](const TQXCTVCardProp& p) { return p.Name == "FN"; }),
                            source->Props.end());
        card1.Source = std::move(source);
        pending.push_back(std::move(card1));
    }

    // Every card is read: only now do the items change.
    FItems->BeginUpdate();
    try {
        for (TPending& p : pending) {
            TQXContactsTableItem* item = FItems->Add(p.Caption);
            for (const std::string& line : p.Lines) item->GetSubItems()->Add(line);
            item->VCardSource = std::move(p.Source);
        }
    } catch (...) {
        FItems->EndUpdate();
        throw;
    }
    FItems->EndUpdate();
    report.Added = int(pending.size());
    FVCardReport = std::move(report);
    return FVCardReport.Added;
}

void TQXContactsTable::SaveToVCard(const std::string& FileName, int Version) {
    if (Version != 3 && Version != 4) throw EConvertError("vCard " + std::to_string(Version) + " cannot be written");
    TFileStream f(FileName, fmCreate);
    SaveToVCardStream(&f, Version);
}

void TQXContactsTable::SaveToVCardStream(TStream* Stream, int Version) {
    if (Version != 3 && Version != 4) throw EConvertError("vCard " + std::to_string(Version) + " cannot be written");
    std::string out;
    for (int i = 0; i < FItems->GetCount(); ++i) {
        TQXContactsTableItem* item = FItems->GetItemFromIndex(i);
        const TQXCTVCardSource* src = item->VCardSource.get();
        out += "BEGIN:VCARD\r\n";
        out += Version == 4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
        Fold(out, "FN:" + Escape(FromOneLine(item->GetText()), true));
        // The first N, the one a caption without FN comes from, goes first;
        // any others go with the unshown properties.
        const TQXCTVCardProp* n = nullptr;
        if (src)
            for (const TQXCTVCardProp& p : src->Props)
                if (!n && p.Name == "N") n = &p;
        if (n) WriteProp(out, *n, Version);
        else if (Version == 3) Fold(out, "N:" + Escape(FromOneLine(item->GetText()), true) + ";;;;");  // 3.0 wants an N
        // Each line as the property it was read from while it reads as then,
        // else as the property it names.
        std::vector<bool> used(src ? src->Props.size() : 0, false);
        std::vector<std::string> shown(used.size());
        for (size_t k = 0; k < used.size(); ++k)
            if (src->Props[k].Shown) shown[k] = LineOf(src->Props[k]);
        const TStrings* lines = item->GetSubItems();
        for (int l = 0; l < lines->GetCount(); ++l) {
            const std::string line = lines->Get(l);
            bool written = false;
            for (size_t k = 0; k < used.size() && !written; ++k) {
                if (used[k] || !src->Props[k].Shown || shown[k] != line) continue;
                used[k] = true;
                WriteProp(out, src->Props[k], Version);
                written = true;
            }
            if (!written) WriteProp(out, PropOfLine(line), Version);
        }
        if (src)
            for (const TQXCTVCardProp& p : src->Props)
                if (!p.Shown && &p != n) WriteProp(out, p, Version);
        out += "END:VCARD\r\n";
    }
    if (!out.empty()) Stream->WriteBuffer(out.data(), int32_t(out.size()));
}
