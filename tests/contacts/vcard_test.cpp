// vCard files: the shapes address books and phones write (4.0, 3.0, 2.1),
// round trips of contacts and of imported cards, photos kept through an
// export, bad files and the load's report.
#include "contactstest.h"
#include "testsupport.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Each test gets a new fixture and so an empty table, which has no owner and is freed by TOwned.
// Items points into the table and is initialised from it, so it must stay declared after Table.
struct VCardFixture : ::testing::Test {
    TOwned<TQXContactsTable> Table{new TQXContactsTable(nullptr)};
    TQXContactsTableItems* Items = Table->GetItems();
    // Returns the count the load reports, which the tests compare with the number of cards they
    // expect.
    int Load(const std::string& Text) {
        TStringStream s(Text);
        return Table->LoadFromVCardStream(&s);
    }
    std::string Save(int Version) {
        TStringStream s;
        Table->SaveToVCardStream(&s, Version);
        return s.DataString();
    }
    // Joins the reasons of the last load, one to a line. Most tests print them when a check fails;
    // the last one searches them.
    std::string Reasons() {
        std::string s;
        for (const std::string& r : Table->GetVCardReport().Reasons) s += r + "\n";
        return s;
    }
    std::vector<std::string> Lines(int Index) {
        std::vector<std::string> out;
        TStrings* s = Items->GetItemFromIndex(Index)->GetSubItems();
        for (int i = 0; i < s->GetCount(); ++i) out.push_back(s->Get(i));
        return out;
    }
};

// Lets the cases be written with plain \n. Each \n gets a \r in front, so text that already has CR
// LF must not go through here: it would end up with two CRs.
std::string Crlf(const std::string& Text) {
    std::string out;
    for (char c : Text) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

// A tiny JPEG-like blob, base64, broken over lines as 2.1 writers do.
const char* kPhoto64 = "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0a"
                       "HBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/";

// Captions and Lines run in step with the cards in File: entry i of both belongs to the card at
// index i. Lines holds what the table shows, not the raw properties.
struct TCardCase {
    const char* Name;
    std::string File;
    std::vector<std::string> Captions;
    std::vector<std::vector<std::string>> Lines;
};

// Other tests pick these cases by position: 1 is the 3.0 file with two cards, 0 and 2 are read
// together. New cases belong at the end. In the expected lines, empty address parts drop out and
// the rest are joined by ", ", while the types voice and internet are not shown. The literal with
// \x9F is split before "e 1" because the hex escape would otherwise take the e as another digit.
std::vector<TCardCase> CardCases() {
    return {
        {"4.0 with folding, TYPE lists and escapes",
         Crlf("BEGIN:VCARD\nVERSION:4.0\nFN:J\xC3\xB6rg M\xC3\xBCller\nN:M\xC3\xBCller;J\xC3\xB6rg;;;\n"
              "TEL;TYPE=\"work,voice\";VALUE=uri:tel:+49-30-1234\nEMAIL;TYPE=home:jm@example.org\n"
              "ADR;TYPE=work:;;Hauptstr. 1\\; Hof;Berlin;;10115;Germany\n"
              "NOTE:line one\\nline two\\, with a comma and a long text that goes on and o\n n\n"
              "X-SKYPE:joerg.m\nX-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Jo;;1;;\nEND:VCARD\n"),
         {"J\xC3\xB6rg M\xC3\xBCller"},
         {{"Phone (work)=tel:+49-30-1234", "E-mail (home)=jm@example.org",
           "Address (work)=Hauptstr. 1; Hof, Berlin, 10115, Germany",
           "Note=line one\\nline two, with a comma and a long text that goes on and on", "X-SKYPE=joerg.m",
           "X-ANDROID-CUSTOM=vnd.android.cursor.item/nickname;Jo;;1;;"}}},
        {"3.0 as a phone's address book writes it, two cards",
         Crlf("BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Apple Inc.//iPhone OS 16.0//EN\nN:Smith;Anna;;Dr.;\n"
              "FN:Anna Smith\nORG:Acme\\, Inc.;Sales;\nTITLE:Manager\n"
              "item1.EMAIL;type=INTERNET;type=pref:anna@acme.com\nitem1.X-ABLabel:_$!<Other>!$_\n"
              "TEL;type=CELL;type=VOICE;type=pref:+1 555 0100\nTEL;TYPE=WORK,FAX:+1 555 0101\n"
              "item2.ADR;type=HOME;type=pref:;Apt 4;1 Main St;Springfield;IL;62701;USA\n"
              "BDAY;value=date:1980-04-01\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJ\n"
              " CQgKDBQNDAsLDBkSEw8UHRofHh0a\nURL;type=WORK:https://acme.com\nEND:VCARD\n"
              "BEGIN:VCARD\nVERSION:3.0\nN:;Bob;;;\nFN:Bob\nEMAIL;TYPE=INTERNET:bob@x.org\nEND:VCARD\n"),
         {"Anna Smith", "Bob"},
         {{"Company=Acme, Inc., Sales", "Title=Manager", "E-mail (pref)=anna@acme.com", "X-ABLABEL=_$!<Other>!$_",
           "Phone (cell, pref)=+1 555 0100", "Phone (work, fax)=+1 555 0101",
           "Address (home, pref)=Apt 4, 1 Main St, Springfield, IL, 62701, USA", "Birthday=1980-04-01",
           "Web page (work)=https://acme.com"},
          {"E-mail=bob@x.org"}}},
        {"2.1 with quoted-printable, bare types and a base64 photo",
         Crlf(std::string("BEGIN:VCARD\nVERSION:2.1\n"
                          "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=B6rg;;;\n"
                          "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg M=C3=BCller\n"
                          "TEL;CELL;PREF:+49 170 1234\nTEL;WORK;VOICE:030 1234\nEMAIL;INTERNET;HOME:j@x.de\n"
                          "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Stra=C3=9Fe 1;Berlin;;10115;\n"
                          "NOTE;ENCODING=QUOTED-PRINTABLE:Soft=\nwrapped, 100=25 =ZZ\n"
                          "PHOTO;ENCODING=BASE64;TYPE=JPEG:\n ") +
              kPhoto64 + "\n\nEND:VCARD\n"),
         {"J\xC3\xB6rg M\xC3\xBCller"},
         {{"Phone (cell, pref)=+49 170 1234", "Phone (work)=030 1234", "E-mail (home)=j@x.de",
           "Address (home)=Stra\xC3\x9F" "e 1, Berlin, 10115", "Note=Softwrapped, 100% =ZZ"}}},
        {"LF line ends",
         "BEGIN:VCARD\nVERSION:3.0\nFN:Plain\nTEL:1\nEND:VCARD\n",
         {"Plain"},
         {{"Phone=1"}}},
    };
}

TEST_F(VCardFixture, ReadsTheShapesAddressBooksWrite) {
    for (const TCardCase& c : CardCases()) {
        SCOPED_TRACE(c.Name);
        Items->Clear();
        // An ASSERT, since the loop below indexes by the expected captions and would go past the
        // list if fewer cards had been read.
        ASSERT_EQ(Load(c.File), int(c.Captions.size())) << Reasons();
        ASSERT_EQ(Items->GetCount(), int(c.Captions.size()));
        for (size_t i = 0; i < c.Captions.size(); ++i) {
            EXPECT_EQ(Items->GetItemFromIndex(int(i))->GetText(), c.Captions[i]);
            EXPECT_EQ(Lines(int(i)), c.Lines[i]);
        }
        EXPECT_EQ(Table->GetVCardReport().Skipped, 0);
    }
}

TEST_F(VCardFixture, CaptionWithoutFnComesFromNameOrganisationOrMail) {
    // The cases follow the order of the sources. N is put together as prefix, given name, middle
    // name, family name, suffix; then comes the first part of ORG, so "Acme" without "Sales"; then
    // the first of the mail addresses. A phone number is not used, so the last caption is empty.
    struct { const char* Body; const char* Caption; } cases[] = {
        {"N:Smith;Anna;Maria;Dr.;Jr.\nORG:Acme\nEMAIL:a@x.org\n", "Dr. Anna Maria Smith Jr."},
        {"ORG:Acme;Sales\nEMAIL:a@x.org\n", "Acme"},
        {"EMAIL:a@x.org\nEMAIL:b@x.org\n", "a@x.org"},
        {"TEL:1\n", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Body);
        Items->Clear();
        ASSERT_EQ(Load(Crlf(std::string("BEGIN:VCARD\nVERSION:3.0\n") + c.Body + "END:VCARD\n")), 1);
        EXPECT_EQ(Items->GetItemFromIndex(0)->GetText(), c.Caption);
    }
}

// Contacts made in the table, any lines at all, come back as they were.
TEST_F(VCardFixture, ContactsComeBackThroughEitherVersion) {
    // The lines are chosen to collide with the format: commas, semicolons and backslashes that
    // need escaping, a line without '=', a label unknown to vCard, and "TEL", which is itself a
    // property name. The last line has 36 bytes of ASCII, 21 characters of three bytes each and
    // "=x", 101 bytes in all, so it has to be folded.
    AddCard(Table.get(), "Zo\xC3\xAB D'Arcy, Jr.",
            {"Phone (work, cell)=+44 20 7946 0018", "E-mail=zoe@example.com", "Address=1 High St, London",
             "Note=first\\nsecond; third, fourth \\ backslash", "X-SKYPE=zoe;d", "Pager=555",
             "just a remark", "Company=Blue & Co", "Birthday=1990-02-03",
             "Web page=https://example.com/a,b", "TEL=raw name", "A very long line that needs folding "
             "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
             "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
             "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC=x"});
    // A card with neither caption nor lines must still be written and read back as a card, or the
    // count of 3 below would not hold.
    AddCard(Table.get(), "", {});
    AddCard(Table.get(), "Second", {"Phone=2"});
    // The expected texts are taken once, before the first Clear. The second pass saves the cards
    // that the first pass loaded, so 3.0 is tested on imported cards and damage from the 4.0 trip
    // would show there too.
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i < Items->GetCount(); ++i)
        expected.emplace_back(Items->GetItemFromIndex(i)->GetText(), Items->GetItemFromIndex(i)->GetSubItems()->GetText());
    for (int version : {4, 3}) {
        SCOPED_TRACE(version);
        std::string file = Save(version);
        // Goes through the file from one CR LF to the next. e - b is the length in bytes without
        // the line end, which is what the vCard limit of 75 refers to, so a three-byte character
        // counts as 3.
        for (size_t b = 0, e; (e = file.find("\r\n", b)) != std::string::npos; b = e + 2)
            EXPECT_LE(e - b, 75u) << file.substr(b, e - b);
        Items->Clear();
        ASSERT_EQ(Load(file), 3) << file << Reasons();
        for (int i = 0; i < 3; ++i) {
            TQXContactsTableItem* got = Items->GetItemFromIndex(i);
            EXPECT_EQ(got->GetText(), expected[i].first);
            EXPECT_EQ(got->GetSubItems()->GetText(), expected[i].second) << file;
        }
    }
}

// An imported card goes out with its parameters, groups and parts; an edited
// line as the property it names.
TEST_F(VCardFixture, ImportedCardsGoOutAsTheyCame) {
    ASSERT_EQ(Load(CardCases()[1].File), 2);
    TStrings* lines = Items->GetItemFromIndex(0)->GetSubItems();
    // The label in the edited line decides the new property: "Title (work)" becomes TITLE with
    // TYPE=work. The original TITLE must not be written beside it, which the search for "Manager"
    // checks.
    lines->Put(lines->IndexOf("Title=Manager"), "Title (work)=Director");
    // The card came as 3.0 and goes out as 4.0. Separate type parameters are joined in lower case,
    // so type=INTERNET;type=pref becomes TYPE=internet,pref. internet is written although the
    // table does not show it.
    std::string file = Save(4);
    for (const char* expected :
         {"VERSION:4.0\r\n", "FN:Anna Smith\r\n", "N:Smith;Anna;;Dr.;\r\n", "ORG:Acme\\, Inc.;Sales\r\n",
          "item1.EMAIL;TYPE=internet,pref:anna@acme.com\r\n", "item1.X-ABLABEL:_$!<Other>!$_\r\n",
          "item2.ADR;TYPE=home,pref:;Apt 4;1 Main St;Springfield;IL;62701;USA\r\n", "BDAY;VALUE=date:1980-04-01\r\n",
          "TITLE;TYPE=work:Director\r\n"})
        EXPECT_NE(file.find(expected), std::string::npos) << expected << "\n" << file;
    // PRODID names the program that wrote a file, so the value from the imported one must not be
    // passed on.
    EXPECT_EQ(file.find("PRODID:-//Apple"), std::string::npos);
    EXPECT_EQ(file.find("Manager"), std::string::npos);
}

// The independent parser: Debian's python3-vobject, not whatever python3 the
// PATH finds first. It knows 3.0 cards (cards); of 4.0 it takes the lines,
// unfolded and split into name, parameters, value and group (lines).
int VObjectCheck(const std::string& Path, const std::string& Script) {
    // The script is placed between double quotes on a shell command line, so Script must not
    // contain double quotes, dollar signs or backquotes, and Path must not contain blanks. The
    // variables text, lines and cards are ready for it; cards is None unless the file has a 3.0
    // card.
    std::string cmd = "/usr/bin/python3 -c \"import sys, io, base64, vobject\n"
                      "text = open(sys.argv[1], encoding='utf-8').read()\n"
                      "lines = [vobject.base.parseLine(l) for l, n in vobject.base.getLogicalLines(io.StringIO(text))]\n"
                      "cards = list(vobject.readComponents(text)) if 'VERSION:3.0' in text else None\n" +
                      Script + "\" " + Path;
    // The result is 0 when the script ran to its end. A failed assert makes Python exit with an
    // error, which gives another value, and so does a missing interpreter or module.
    return std::system(cmd.c_str());
}

// A card with a photo as each version writes it; "2.1 unclosed" leaves out
// the blank line that ends a 2.1 base64 value, "3.0 BASE64" says BASE64 for
// b, as some writers do, and goes on with a line after it.
std::string Photo(const std::string& Shape, const std::string& Type) {
    // The first three characters of Shape are the version, so "2.1 unclosed" and "3.0 BASE64"
    // still write 2.1 and 3.0 into the card.
    std::string file = Crlf("BEGIN:VCARD\nVERSION:" + Shape.substr(0, 3) + "\nFN:Pic\nTEL:1\n");
    // The 2.1 shape starts the base64 on a continuation line with a leading blank and ends it with
    // an empty line.
    if (Shape == "2.1") file += "PHOTO;ENCODING=BASE64;TYPE=" + Type + ":\r\n " + kPhoto64 + "\r\n\r\n";
    else if (Shape == "2.1 unclosed") file += "PHOTO;ENCODING=BASE64;TYPE=" + Type + ":\r\n " + kPhoto64 + "\r\n";
    else if (Shape == "3.0") file += "PHOTO;ENCODING=b;TYPE=" + Type + ":" + kPhoto64 + "\r\n";
    else if (Shape == "3.0 BASE64") file += "PHOTO;TYPE=" + Type + ";ENCODING=BASE64:" + kPhoto64 + "\r\nNOTE:after\r\n";
    else file += "PHOTO:data:image/" + Type + ";base64," + kPhoto64 + "\r\n";
    return file + "END:VCARD\r\n";
}

// A photo is not shown, stays with its card through exports in either
// version, and goes with the card.
TEST_F(VCardFixture, PhotosAreKeptNotShownAndGoWithTheirCard) {
    for (std::string version : {"2.1", "2.1 unclosed", "3.0", "3.0 BASE64", "4.0"}) {
        SCOPED_TRACE(version);
        Items->Clear();
        ASSERT_EQ(Load(Photo(version, "jpeg")), 1) << Reasons();
        // The note stands right after the photo. Showing it proves that the base64 value ended at
        // its own line and did not swallow the next property.
        EXPECT_EQ(Lines(0), version == "3.0 BASE64" ? (std::vector<std::string>{"Phone=1", "Note=after"})
                                                    : std::vector<std::string>{"Phone=1"});
        // Through 4.0 and back, then out as 3.0: the same bytes each time.
        std::string v4 = Save(4);
        // Whatever shape the photo came in, 4.0 writes it as a data URI with the type in lower
        // case.
        EXPECT_NE(v4.find("PHOTO:data:image/jpeg;base64,/9j/4AAQ"), std::string::npos) << v4;
        Items->Clear();
        ASSERT_EQ(Load(v4), 1);
        // The table now holds the card read back from the 4.0 text, so this export has been
        // through both versions. 3.0 writes the type in upper case and names the encoding b.
        std::string v3 = Save(3);
        EXPECT_NE(v3.find("PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ"), std::string::npos) << v3;
        std::string p3 = TestOutputDir() + "/photo-v3.vcf", p4 = TestOutputDir() + "/photo-v4.vcf";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before Python opens it.
        std::ofstream(p3, std::ios::binary) << v3;
        std::ofstream(p4, std::ios::binary) << v4;
        std::string want = std::string("want = base64.b64decode('") + kPhoto64 + "')\n";
        // The bytes are compared after decoding, so folding or other line breaks within the base64
        // make no difference.
        EXPECT_EQ(VObjectCheck(p3, want + "assert len(cards) == 1\nassert cards[0].photo.value == want\n"
                                          "assert cards[0].fn.value == 'Pic'"), 0) << v3;
        // Of the 4.0 file the value of the PHOTO line is taken, and what follows the first comma
        // of the data URI is decoded.
        EXPECT_EQ(VObjectCheck(p4, want + "v = [l[2] for l in lines if l[0] == 'PHOTO'][0]\n"
                                          "assert v.startswith('data:image/jpeg;base64,')\n"
                                          "assert base64.b64decode(v.split(',', 1)[1]) == want"), 0) << v4;
    }
    Items->Clear();
    // The second card has no photo. Once the first is deleted there is still a card to save, so a
    // missing PHOTO means the photo went with its card and not that nothing was written.
    ASSERT_EQ(Load(Photo("3.0", "PNG") + Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Other\nEND:VCARD\n")), 2);
    // Copies of the contacts (as the items editor makes them) keep it too.
    TOwned<TQXContactsTable> copy{new TQXContactsTable(nullptr)};
    // The copy is made through the items, not through a vCard. The photo is not among the lines,
    // so Assign has to carry it over as well.
    copy->GetItems()->Assign(Items);
    TStringStream copied;
    copy->SaveToVCardStream(&copied);
    EXPECT_NE(copied.DataString().find("PHOTO:data:image/png;base64,/9j/"), std::string::npos) << copied.DataString();
    Items->GetItemFromIndex(0)->Delete();
    EXPECT_EQ(Save(4).find("PHOTO"), std::string::npos);
}

// Everything the table writes reads in another parser, non-ASCII included.
TEST_F(VCardFixture, AnotherParserReadsTheExport) {
    // A 4.0 and a 2.1 card follow each other in one text, so the version has to be taken from each
    // card and not once for the file.
    ASSERT_EQ(Load(CardCases()[0].File + CardCases()[2].File), 2) << Reasons();
    std::string path = TestOutputDir() + "/export-v3.vcf";
    std::ofstream(path, std::ios::binary) << Save(3);
    // The checks include what the table does not show: the type voice and the photo must still be
    // in the export. The umlauts are written as Python escapes, which keeps the command line in
    // ASCII.
    EXPECT_EQ(VObjectCheck(path, "assert len(cards) == 2, len(cards)\n"
                                 "assert cards[0].fn.value == 'J\\u00f6rg M\\u00fcller'\n"
                                 "assert cards[0].n.value.family == 'M\\u00fcller'\n"
                                 "assert cards[0].note.value.startswith('line one\\nline two, with')\n"
                                 "assert cards[0].tel.params['TYPE'] == ['work', 'voice']\n"
                                 "assert cards[0].x_skype.value == 'joerg.m'\n"
                                 "assert len(cards[1].tel_list) == 2\n"
                                 "assert cards[1].adr.value.street == 'Stra\\u00dfe 1'\n"
                                 "assert len(cards[1].photo.value) > 50"), 0) << path;
    path = TestOutputDir() + "/export-v4.vcf";
    std::ofstream(path, std::ios::binary) << Save(4);
    // Both names must come out as UTF-8 text, the quoted-printable one from the 2.1 card included.
    // The address keeps its empty part between Berlin and 10115, which the displayed line drops.
    EXPECT_EQ(VObjectCheck(path, "names = [l[0] for l in lines]\n"
                                 "assert names.count('BEGIN') == 2 and names.count('END') == 2\n"
                                 "fn = [l[2] for l in lines if l[0] == 'FN']\n"
                                 "assert fn == ['J\\u00f6rg M\\u00fcller'] * 2, fn\n"
                                 "adr = [l for l in lines if l[0] == 'ADR']\n"
                                 "assert adr[0][1] == [['TYPE', 'work']] and adr[0][2].endswith(';Berlin;;10115;Germany'), adr"), 0) << path;
}

TEST_F(VCardFixture, ANonVCardRaisesAndChangesNothing) {
    AddCard(Table.get(), "Kept", {"Phone=1"});
    // The binary text is given with its length of 4, because it starts with a zero byte and would
    // otherwise become an empty string. The last one has an END without a BEGIN, which does not
    // make a card.
    for (const std::string& bad : {std::string(), std::string("hello world"),
                                   std::string("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"),
                                   std::string("\x00\x01\x02\xFF", 4), std::string("FN:No card\r\nEND:VCARD\r\n")}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Load(bad), EReadError);
        ASSERT_EQ(Items->GetCount(), 1);
        EXPECT_EQ(Items->GetItemFromIndex(0)->GetText(), "Kept");
    }
    // A missing file raises the error of opening it, not the read error of bad contents. An export
    // version that is not supported, here 2, is refused too.
    EXPECT_THROW(Table->LoadFromVCard(TestOutputDir() + "/no-such.vcf"), EFOpenError);
    TStringStream s;
    EXPECT_THROW(Table->SaveToVCardStream(&s, 2), EConvertError);
}

// Values the parser would read otherwise once written plainly: blanks and
// quotes at the ends of address parts from quoted-printable, parts past the
// ones it names, an escape cut by a fold, an encoding named by another
// parameter, two names. Each reads as shown, and both exports read back the same.
TEST_F(VCardFixture, ValuesReadBackAsTheyReadFirst) {
    struct TCase {
        const char* Name;
        std::string File;
        std::string Caption;
        std::vector<std::string> Lines;
    };
    // In the first case the blanks around the parts belong to the values, so "St " and " Town "
    // joined by ", " give a blank before the comma and two after it. In the fold case the lines
    // are joined before escapes are read, so backslash and semicolon meet again. In the last case
    // the first N is empty and still decides, so the caption stays empty.
    const std::vector<TCase> cases = {
        {"blanks and quotes around parts",
         Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:A\nADR;ENCODING=QUOTED-PRINTABLE:;;\"Main\" St ; Town ;;;\nEND:VCARD\n"),
         "A", {"Address=\"Main\" St ,  Town "}},
        {"parts past the named ones",
         Crlf("BEGIN:VCARD\nVERSION:4.0\nFN:A\nADR:;;Street 1;Town;;10115;Land;extra;;more;\nEND:VCARD\n"),
         "A", {"Address=Street 1, Town, 10115, Land, extra, more"}},
        {"an escape cut by a fold",
         Crlf("BEGIN:VCARD\nVERSION:4.0\nFN:A\nNOTE:x\\\n ;y\nEND:VCARD\n"), "A", {"Note=x;y"}},
        {"quoted-printable named by TYPE",
         Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:A\nNOTE;TYPE=QUOTED-PRINTABLE:a=3Db\nEND:VCARD\n"), "A", {"Note=a=b"}},
        {"a type that holds the encoding's name",
         Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:A\nNOTE;TYPE=x-quoted-printable:a=3Db\nEND:VCARD\n"), "A",
         {"Note (x-quoted-printable)=a=3Db"}},
        {"the first of two names is the caption",
         Crlf("BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nN:Smith;Anna;;;\nTEL:1\nEND:VCARD\n"), "", {"Phone=1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Items->Clear();
        ASSERT_EQ(Load(c.File), 1) << Reasons();
        EXPECT_EQ(Items->GetItemFromIndex(0)->GetText(), c.Caption);
        EXPECT_EQ(Lines(0), c.Lines);
        for (int version : {4, 3}) {
            // A new table for each version leaves the first one untouched, so both exports come
            // from the card as it was first read and not from each other.
            TOwned<TQXContactsTable> again{new TQXContactsTable(nullptr)};
            TStringStream s(Save(version));
            ASSERT_EQ(again->LoadFromVCardStream(&s), 1) << version;
            EXPECT_EQ(again->GetItems()->GetItemFromIndex(0)->GetText(), c.Caption) << version;
            EXPECT_EQ(again->GetItems()->GetItemFromIndex(0)->GetSubItems()->GetText(),
                      Items->GetItemFromIndex(0)->GetSubItems()->GetText())
                << version;
        }
    }
}

// Inputs that stalled or overran the parser's decoders are read in a moment:
// a 2.1 base64 value with stray letters and padding inside, a soft break
// before END:VCARD, lower-case quoted-printable digits, a line with no value
// that names an encoding.
TEST_F(VCardFixture, InputsThatStalledTheParserAreRead) {
    const std::string files[] = {
        Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:A\nPHOTO;ENCODING=BASE64:J=C3=B6rg M=C3=BCller\n\nEND:VCARD\n"),
        Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:A\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\nEND:VCARD\n"),
        Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:A\nNOTE;ENCODING=QUOTED-PRINTABLE:J=c3=b6rg\nEND:VCARD\n"),
        Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:A\nPHOTO;ENCODING=BASE64;TYPE=JPEG\nTEL:1\nEND:VCARD\n"),
    };
    for (const std::string& f : files) {
        // Clearing first makes index 0 the card of this file.
        Items->Clear();
        EXPECT_EQ(Load(f), 1) << f << Reasons();
        EXPECT_EQ(Items->GetItemFromIndex(0)->GetText(), "A") << f;
    }
    // The table still holds the last file. Its PHOTO line has neither colon nor value, and the TEL
    // line after it must be read as a phone number rather than taken as photo data.
    EXPECT_EQ(Lines(0), std::vector<std::string>{"Phone=1"});
}

// A card the parser gives up on is skipped; a line it cannot read is left
// out of a card it can.
TEST_F(VCardFixture, UnreadableCardsAreSkippedAndReported) {
    // Six cards, with the even ones readable or not as follows: 1, 3 and 5 are added, 3 without
    // its bad line; 2 has lines with no property name, 4 has a BEGIN inside a card, and 6 ends
    // without END:VCARD.
    std::string file = Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Good\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:Broken\n:::\n;;\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:Partly\nA LINE WITHOUT A COLON\nTEL:1\nEND:VCARD\n"
                            "BEGIN:VCARD\nBEGIN:VCARD\nEND:VCARD\nVERSION:3.0\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:4.0\nFN:Also good\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:Cut off\n");
    EXPECT_EQ(Load(file), 3);
    EXPECT_EQ(Captions(Table.get()), "Good Partly Also good");
    EXPECT_EQ(Lines(1), std::vector<std::string>{"Phone=1"});
    const TQXContactsTable::TVCardReport& r = Table->GetVCardReport();
    EXPECT_EQ(r.Added, 3);
    // Cards 2, 4 and 6. Card 3 lost a line but counts as added, so a reason in the report does not
    // by itself mean a skipped card.
    EXPECT_EQ(r.Skipped, 3);
    std::string reasons = Reasons();
    // Line numbers start at 1 with the card's own BEGIN, which makes the line without a colon
    // number 4. For cards 2 and 4 just the prefix is checked, leaving the wording of the parser's
    // message open.
    for (const char* expected : {"Card 2: ", "Card 3: syntax error at line 4 (the line is left out)", "Card 4: ",
                                 "Card 6: no END:VCARD"})
        EXPECT_NE(reasons.find(expected), std::string::npos) << expected << "\n" << reasons;
}

}  // namespace
