// Writes the fuzz targets' seed corpus and regression inputs from the
// project's own objects, and the form target's dictionary from the controls'
// property tables: fuzz_seeds <corpus folder> <regressions folder> <dictionary folder>.
#include "fuzzsupport.h"
#include "core/registry.h"
#include "filer/filer.h"
#include "graphics/imagelist.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "qxcontactstable.h"
#include "qxctbuttonsbar.h"
#include "qxtimeview.h"
#include "qxtreeview.h"
#include "windows/forms.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;

// Set from the command line in main before the first write. Seed and Regression pick the first two
// as their root; the third is used only for form.dict.
std::string gCorpus, gRegressions, gDict;

// Writes one input as Folder/Target/Name, making the folders on the way and replacing a file of
// that name. Binary mode keeps the line ends of text inputs exactly as given, which matters for
// seeds that mix them.
void Put(const std::string& Folder, const std::string& Target, const std::string& Name, const void* Data,
         size_t Size) {
    fs::create_directories(fs::path(Folder) / Target);
    std::ofstream out(fs::path(Folder) / Target / Name, std::ios::binary);
    out.write(static_cast<const char*>(Data), std::streamsize(Size));
}
void Seed(const std::string& Target, const std::string& Name, const TBytes& B) {
    Put(gCorpus, Target, Name, B.data(), B.size());
}
void Seed(const std::string& Target, const std::string& Name, const std::string& S) {
    Put(gCorpus, Target, Name, S.data(), S.size());
}
void Regression(const std::string& Target, const std::string& Name, const TBytes& B) {
    Put(gRegressions, Target, Name, B.data(), B.size());
}
void Regression(const std::string& Target, const std::string& Name, const std::string& S) {
    Put(gRegressions, Target, Name, S.data(), S.size());
}

// Copies from the start of the memory up to the stream's size, whatever its position, so callers
// need not rewind after saving.
TBytes Bytes(TMemoryStream& M) { return TBytes(M.Memory(), M.Memory() + M.GetSize()); }

// Stores the low N bytes of V, lowest first: V = 40 with N = 4 gives 28 00 00 00 in hex. B must
// already reach At + N, and N may be at most 4, the width of V.
void Le(TBytes& B, size_t At, uint32_t V, int N) {
    for (int i = 0; i < N; ++i) B[At + size_t(i)] = uint8_t(V >> (8 * i));
}

// A BMP file image with an info header, a palette of Colors entries and the
// given pixel bytes.
TBytes Bmp(int32_t W, int32_t H, int Bits, uint32_t Compression, int Colors, const TBytes& Pixels) {
    // File header, info header and four bytes per palette entry: two colours give 14 + 40 + 8 =
    // 62, which is also the offset of the pixels written at byte 10.
    const size_t head = 14 + 40 + size_t(Colors) * 4;
    // The vector starts out zeroed, so header fields not set below stay 0.
    TBytes b(head + Pixels.size());
    b[0] = 'B';
    b[1] = 'M';
    Le(b, 2, uint32_t(b.size()), 4);
    Le(b, 10, uint32_t(head), 4);
    Le(b, 14, 40, 4);
    Le(b, 18, uint32_t(W), 4);
    // The cast keeps the bits of a negative height, which in a BMP means that the rows run from
    // top to bottom.
    Le(b, 22, uint32_t(H), 4);
    Le(b, 26, 1, 2);
    Le(b, 28, uint32_t(Bits), 2);
    Le(b, 30, Compression, 4);
    // The size comes from the bytes passed in, not from W and H, so a caller can build a picture
    // whose header promises far more than its data holds.
    Le(b, 34, uint32_t(Pixels.size()), 4);
    Le(b, 46, uint32_t(Colors), 4);
    // The factor gives every index its own colour: entry 0 is black, and entry 1 is stored as 0F
    // 1F 3F 00, that is blue, green, red and the unused byte.
    for (int i = 0; i < Colors; ++i) Le(b, 54 + size_t(i) * 4, uint32_t(i * 0x3F1F0F), 4);
    std::copy(Pixels.begin(), Pixels.end(), b.begin() + head);
    return b;
}

// Three groups with different styles, for the stream, form and registry inputs. Pass a null Owner
// to free the bar yourself. The registry regressions search for a group count of 3 and an item
// count of 2, which only the first group has, so changing these numbers means changing those
// searches too.
TQXBar* SampleBar(TComponent* Owner) {
    auto* bar = new TQXBar(Owner);
    bar->SetName("Bar1");
    TQXBarGroup* g = bar->GetGroups()->Add("Shortcuts");
    g->GetItems()->Add("Inbox", 0);
    g->GetItems()->Add("Calendar", 1)->SetHint("today");
    TQXBarGroup* h = bar->GetGroups()->Add("Folders");
    h->SetStyle(gbGradient);
    h->SetImageSize(isSmall);
    h->GetItems()->Add("Drafts", 2);
    TBitmap picture(6, 4);
    picture.SetPixel(1, 1, clRed);
    TQXBarGroup* p = bar->GetGroups()->Add("Pictures");
    p->SetStyle(gbBitmap);
    p->SetBitmap(&picture);
    return bar;
}

// Lays out an input as the dates target takes it apart: the eight bytes of V in the machine's own
// order, then the text that serves as both format and number.
TBytes Double(double V, const std::string& Text) {
    TBytes b(sizeof V);
    std::memcpy(b.data(), &V, sizeof V);
    b.insert(b.end(), Text.begin(), Text.end());
    return b;
}

// Lines go inside Bar1, just before its closing "end", so each needs its own line break at the
// end.
std::string FormWith(const std::string& Lines) {
    return "object Form1: TForm\n  Left = 0\n  object Bar1: TQXBar\n" + Lines + "  end\nend\n";
}

// A form with each of the six controls holding data, an image list shared by
// those that draw images, and the alphabet bar linked to the table.
TForm* SampleForm(bool All) {
    TForm* form = CreateForm<TForm>(nullptr);
    form->SetName("Form1");
    TQXBar* bar = SampleBar(form);
    bar->SetParent(form);
    bar->SetBounds(8, 8, 120, 240);
    auto* cal = new TQXCalendar(form);
    cal->SetName("Cal1");
    cal->SetParent(form);
    cal->SetMonthsInWidth(2);
    cal->SetShowWeekNumbers(true);
    // The smaller form ends here with just the bar and the calendar.
    if (!All) return form;

    auto* images = new TImageList(form);
    images->SetName("Images1");
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap pic(8, 8);
    pic.SetPixel(3, 3, clBlue);
    images->Add(&pic, nullptr);
    images->Add(&pic, nullptr);
    bar->SetLargeImages(images);
    bar->SetSmallImages(images);

    auto* view = new TQXTimeView(form);
    view->SetName("View1");
    view->SetParent(form);
    view->SetBounds(140, 8, 250, 200);
    view->SetImages(images);
    const TDateTime day = EncodeDate(2001, 1, 18);
    view->SetDateRange(day, 2);
    // Times are fractions of a day: 9.0 / 24 is 09:00 and 10.5 / 24 is 10:30. The meeting
    // therefore shares the half hour from 10:00 with the next item, and the holiday spans both
    // days of the range.
    view->GetItems()->Add("Meeting", day + 9.0 / 24, day + 10.5 / 24, false);
    view->GetItems()->Add("Overlap", day + 10.0 / 24, day + 11.0 / 24, false);
    view->GetItems()->Add("Holiday", day, day + 2, true);

    auto* tree = new TQXTreeView(form);
    tree->SetName("Tree1");
    tree->SetParent(form);
    tree->SetBounds(8, 250, 250, 150);
    tree->SetImages(images);
    TQXTreeNode* root = tree->GetItems()->Add(nullptr, "Board");
    TQXTreeNode* sales = tree->GetItems()->AddChild(root, "Sales");
    sales->SetImageIndex(1);
    tree->GetItems()->AddChild(root, "Research");
    tree->GetItems()->AddChild(sales, "North");
    tree->GetItems()->Add(nullptr, "Works council");
    root->SetExpanded(true);

    auto* table = new TQXContactsTable(form);
    table->SetName("Table1");
    table->SetParent(form);
    table->SetBounds(260, 250, 200, 150);
    TQXContactsTableItem* ann = table->GetItems()->Add("Ann Archer");
    ann->GetSubItems()->Add("Phone=555 0101");
    ann->GetSubItems()->Add("a plain line");
    table->GetItems()->Add("Bob Baker")->GetSubItems()->Add("Mail=bob@example.org");

    auto* letters = new TQXCTButtonsBar(form);
    letters->SetName("Letters1");
    letters->SetParent(form);
    letters->SetBounds(470, 250, 40, 150);
    letters->SetContactsTable(table);
    return form;
}

// The form target's dictionary: the words of the text format, then every
// published property name, sub-property path, enumeration and set value of
// the six controls, as their property tables declare them.
std::string FormDictionary() {
    // Words are later put between quotes as they stand, so they must already be in dictionary
    // syntax: the four characters \x0a stand for a line feed.
    std::vector<std::string> words = {"object", "inherited", "end", "item", " = ", "\\x0a", "'", "''", "#39", "+",
                                      "(", ")", "[", "]", "{", "}", "<", ">", "True", "False", "nil", "TForm",
                                      "TPanel", "TImageList", "clBtnFace", "clRed", "$00FF00FF", "0", "-1", "32767",
                                      "-32767", "32768", "-32768", "1073741824", "2147483647", "-2147483648",
                                      "64000000", "6E000000", "C8000000", "02000000", "01", "FF", "Groups.Data",
                                      "Items.Data", "Data", "Images1", "Table1"};
    // The set only answers whether a word is known; the vector keeps the order in which words
    // first came, so the output order does not depend on sorting.
    std::set<std::string> seen(words.begin(), words.end());
    auto add = [&](const std::string& W) {
        if (seen.insert(W).second) words.push_back(W);
    };
    // A lambda cannot name itself, so it is passed in as Self to recurse. Prefix is the path so
    // far: inside Font, the property Height is added both as "Height" and as "Font.Height".
    auto walk = [&](auto&& Self, TPersistent* Instance, const std::string& Prefix, int Depth) -> void {
        for (const TPropInfo* p : GetPropList(Instance)) {
            if (p->Hidden) continue;
            add(p->Name);
            if (!Prefix.empty()) add(Prefix + p->Name);
            for (const std::string& e : p->EnumNames) {
                add(e);
                if (p->Kind == pkSet) add("[" + e + "]");
            }
            // The depth limit ends the walk even if objects lead back to one another. Controls
            // start at 0 and the deepest object visited is at 3, so a path has at most four names.
            // An object that is null is passed over.
            if ((p->Kind == pkObject || p->Kind == pkCollection) && p->GetObject && Depth < 3)
                if (TPersistent* sub = p->GetObject(Instance)) Self(Self, sub, Prefix + p->Name + ".", Depth + 1);
        }
    };
    // The walk needs live objects, since sub-objects are fetched from the instances; the full form
    // supplies one of each control.
    TForm* form = SampleForm(true);
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        // The class name is already among the fixed words, and the list's own properties are left
        // out.
        if (dynamic_cast<TImageList*>(c)) continue;
        add(c->ClassName());
        walk(walk, c, "", 0);
    }
    FreeObject(form);
    std::string text = "# Form-file words and values for the form target (written by fuzz_seeds).\n";
    for (const std::string& w : words) text += "\"" + w + "\"\n";
    return text;
}

// The ways a form file can hand a control a size beyond the window side: each
// geometry property at 2^31 - 1 (refused while read), and all of a control's
// at once at +32767 and at -32767 (read, laid out and painted).
void GeometryRegressions() {
    // Class goes into the form text and File starts the file name, as in timeview_RulerWidth.dfm.
    // The 18 properties give a file each, and every control adds a largest and a smallest one, 26
    // in all.
    const struct {
        const char* Class;
        const char* File;
        std::vector<const char*> Props;
    } controls[] = {
        {"TQXTimeView", "timeview", {"RulerMarkHeight", "CaptionHeight", "RulerWidth", "DaysGapWidth"}},
        {"TQXTreeView", "tree", {"NodeWidth", "NodeHeight", "HorzSpacing", "VertSpacing", "ButtonSize"}},
        {"TQXContactsTable",
         "contacts",
         {"ItemLineHeight", "CaptionHeight", "ColumnWidth", "ItemTextWidth", "BorderWidth", "MaxItemHintWidth"}},
        {"TQXCTButtonsBar", "buttonsbar", {"ButtonWidth", "ButtonHeight", "BorderWidth"}},
    };
    auto form = [](const std::string& Class, const std::string& Lines) {
        return "object Form1: TForm\n  object Control1: " + Class + "\n" + Lines + "  end\nend\n";
    };
    for (const auto& c : controls) {
        std::string largest, smallest;
        for (const char* p : c.Props) {
            // One property per file: as the first refusal ends the reading, a second property in
            // the same text would not be reached.
            Regression("form", std::string(c.File) + "_" + p + ".dfm",
                       form(c.Class, std::string("    ") + p + " = 2147483647\n"));
            largest += std::string("    ") + p + " = 32767\n";
            smallest += std::string("    ") + p + " = -32767\n";
        }
        Regression("form", std::string(c.File) + "_largest.dfm", form(c.Class, largest));
        Regression("form", std::string(c.File) + "_smallest.dfm", form(c.Class, smallest));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The program name plus three folders. Anything else stops here, before a file is written.
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder> <regressions folder> <dictionary folder>\n");
        return 2;
    }
    gCorpus = argv[1];
    gRegressions = argv[2];
    gDict = argv[3];
    // Must come before the first control or registry access, because it sets up the headless
    // platform they run on.
    FuzzInit();

    // The bar stream.
    {
        TQXBar* empty = new TQXBar(nullptr);
        TMemoryStream m;
        empty->SaveToStream(&m);
        Seed("bar_stream", "empty.qxb", Bytes(m));
        FreeObject(empty);
        TQXBar* bar = SampleBar(nullptr);
        TMemoryStream s;
        bar->SaveToStream(&s);
        Seed("bar_stream", "three_groups.qxb", Bytes(s));
        FreeObject(bar);
    }

    // The planner, tree chart and contacts table streams, and the tree's text.
    {
        TQXTimeView* view = new TQXTimeView(nullptr);
        TMemoryStream empty;
        // Saved before the first Add, so this stream holds no items.
        view->SaveToStream(&empty);
        Seed("timeview_stream", "empty.qxv", Bytes(empty));
        const TDateTime day = EncodeDate(2001, 1, 18);
        view->GetItems()->Add("Meeting", day + 9.0 / 24, day + 10.5 / 24, false);
        view->GetItems()->Add("Holiday", day, day + 2, true);
        // Ends exactly at midnight, the first instant of the next day, which tests the edge of the
        // day.
        view->GetItems()->Add("Late call", day + 23.0 / 24, day + 1, false);
        TMemoryStream three;
        view->SaveToStream(&three);
        Seed("timeview_stream", "three_items.qxv", Bytes(three));
        FreeObject(view);

        TQXTreeView* tree = new TQXTreeView(nullptr);
        TQXTreeNode* root = tree->GetItems()->Add(nullptr, "Board");
        TQXTreeNode* sales = tree->GetItems()->AddChild(root, "Sales");
        tree->GetItems()->AddChild(root, "Research");
        tree->GetItems()->AddChild(sales, "North");
        tree->GetItems()->Add(nullptr, "Works council");
        // The same tree goes out twice, as binary nodes and as indented text, because separate
        // targets read the two forms.
        TMemoryStream nodes, text;
        tree->GetItems()->WriteData(&nodes);
        tree->SaveToStream(&text);
        Seed("tree_stream", "five_nodes.bin", Bytes(nodes));
        Seed("tree_text", "five_nodes.txt", Bytes(text));
        // Combines a tab indent, a space indent and three line ends: CR LF, LF and a lone CR.
        Seed("tree_text", "mixed_indents.txt", std::string("Top\r\n\tTab child\n  Space child\rBack\n"));
        FreeObject(tree);

        TQXContactsTable* table = new TQXContactsTable(nullptr);
        TQXContactsTableItem* ann = table->GetItems()->Add("Ann Archer");
        ann->GetSubItems()->Add("Phone=555 0101");
        ann->GetSubItems()->Add("a plain line");
        table->GetItems()->Add("Bob Baker")->GetSubItems()->Add("Mail=bob@example.org");
        TMemoryStream cards;
        table->SaveToStream(&cards);
        Seed("contacts_stream", "two_cards.qxc", Bytes(cards));
        FreeObject(table);
    }

    // Pictures.
    TBytes rle8 = {4, 1, 2, 0, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1};  // runs, literal, line ends, end
    {
        TBitmap b(5, 3);
        b.SetPixel(0, 0, clRed);
        TMemoryStream m;
        b.SaveToStream(&m);
        Seed("bmp", "rgb24.bmp", Bytes(m));
        // The height of -2 stores the top row first. Each row is two one-byte pixels padded to
        // four bytes.
        Seed("bmp", "pal8.bmp", Bmp(2, -2, 8, 0, 2, {0, 1, 0, 0, 1, 0, 0, 0}));
        // Nine pixels at one bit each need two bytes: A5 holds the first eight and the top bit of
        // 80 the ninth, then two bytes pad the row to four.
        Seed("bmp", "pal1.bmp", Bmp(9, 2, 1, 0, 2, {0xA5, 0x80, 0, 0, 0x5A, 0x00, 0, 0}));
        // Compression 1 is RLE8. The first row is a run of four and a run of two, which fill the
        // width of six; the second is a literal of three pixels, so it ends early.
        Seed("bmp", "rle8.bmp", Bmp(6, 2, 8, 1, 4, rle8));
        // Compression 2 is RLE4, where a run alternates the two halves of its byte: 6, 0x12 gives
        // 1 2 1 2 1 2, and 3, 0x30 gives 3 0 3.
        Seed("bmp", "rle4.bmp", Bmp(6, 2, 4, 2, 4, {6, 0x12, 0, 0, 3, 0x30, 0, 0, 0, 1}));
    }

    // Image lists.
    {
        TImageList* list = new TImageList(nullptr);
        list->SetWidth(8);
        list->SetHeight(8);
        TBitmap pic(8, 8);
        pic.SetPixel(3, 3, clBlue);
        list->Add(&pic, nullptr);
        list->Add(&pic, nullptr);
        TMemoryStream m;
        list->WriteData(&m);
        Seed("imagelist", "two.qxil", Bytes(m));
        FreeObject(list);
    }

    // Form files.
    for (bool all : {false, true}) {
        TForm* form = SampleForm(all);
        Seed("form", all ? "all_controls.dfm" : "bar_and_calendar.dfm", WriteComponentText(form));
        FreeObject(form);
    }
    {
        fs::create_directories(gDict);
        std::ofstream out(fs::path(gDict) / "form.dict", std::ios::binary);
        out << FormDictionary();
    }

    // The registry store.
    {
        const std::string file = (fs::path(gCorpus) / "registry" / "bar.json").string();
        fs::create_directories(fs::path(file).parent_path());
        // Points the store into the corpus, so that the file the registry writes is itself the
        // seed.
        TRegistry::SetStoreFile(file);
        TQXBar* bar = SampleBar(nullptr);
        // The key must be the one the registry target loads from, or the seed would give that
        // target an empty bar.
        bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\QXFuzz\\Bar");
        // Brings the store's file up to date before it is read back below.
        TRegistry::Flush();
        FreeObject(bar);
        // The same keys with counts beyond what is there.
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Changes the first match only and returns the text as it was if there is none, so From
        // must follow the store's spelling and spacing exactly.
        auto endless = [&](const std::string& From, const std::string& To) {
            std::string t = text;
            size_t at = t.find(From);
            if (at != std::string::npos) t.replace(at, From.size(), To);
            return t;
        };
        Regression("registry", "endless_groups.json",
                   endless("\"name\": \"Groups\", \"type\": \"integer\", \"value\": 3",
                           "\"name\": \"Groups\", \"type\": \"integer\", \"value\": 2147483647"));
        Regression("registry", "endless_items.json",
                   endless("\"name\": \"Items\", \"type\": \"integer\", \"value\": 2",
                           "\"name\": \"Items\", \"type\": \"integer\", \"value\": 2147483647"));
        // Moves the store back to the scratch folder, so that later registry writes cannot alter
        // the seed.
        TRegistry::SetStoreFile(FuzzScratchDir() + "/registry.json");
    }

    // Dates, formats and numbers.
    Seed("dates", "day.bin", Double(36039.5, "dddd, mmmm d, yyyy hh:nn:ss am/pm"));
    Seed("dates", "format.bin", Double(2, "%-8.3d|%5.2f|%s|%x|%n"));
    // The date is the first day of year 1, counted from 30 December 1899, and the text is the
    // largest 32-bit signed integer in hexadecimal.
    Seed("dates", "number.bin", Double(-693593, "$7FFFFFFF"));

    // Regressions: one input for each fault found by hostile input.
    Regression("form", "group_caption_height.dfm", FormWith("    GroupCaptionHeight = 2147483647\n"));
    // The smallest 32-bit integer has no positive counterpart, so negating it overflows.
    Regression("form", "item_spacing.dfm", FormWith("    ItemSpacing = -2147483648\n"));
    Regression("form", "font_height.dfm", FormWith("    Font.Height = -2147483648\n"));
    Regression("form", "huge_width.dfm", FormWith("    Width = 2147483647\n"));
    // These values lie within the range that is read rather than refused, so the form goes on to
    // layout and painting.
    Regression("form", "largest_bar.dfm", FormWith("    Left = -32767\n    Top = 32767\n    Width = 32767\n"
                                                   "    Height = 32767\n    GroupCaptionHeight = -32767\n"));
    Regression("form", "calendar_sizes.dfm",
               "object Form1: TForm\n  object Cal1: TQXCalendar\n    MonthsInWidth = 10\n    MonthsInHeight = 10\n"
               "    DayWidth = 32767\n    DayHeight = -32767\n    CaptionHeight = 32767\n    BorderWidth = 32767\n"
               "    PopupListDays = 32767\n  end\nend\n");
    GeometryRegressions();
    Regression("form", "calendar_day_width.dfm",
               "object Form1: TForm\n  object Cal1: TQXCalendar\n    DayWidth = 1000000000\n  end\nend\n");
    {
        // 4096 by 4096 makes 16,777,216 pixels, claimed by a file of 62 + 1000 bytes. The data is
        // all zeros, which RLE8 reads as line ends, so hardly any of the picture is described.
        TBytes bomb = Bmp(4096, 4096, 8, 1, 2, TBytes(1000, 0));
        Regression("bmp", "rle8_bomb.bmp", bomb);
        // The 16 in this head equals the number of groups the loop appends; change both together.
        // At one byte per pixel the sixteen pictures ask for 256 MiB from a stream of under 20 KB,
        // which tests the total across one read and not just a single picture.
        TBytes stream = {100, 0, 0, 0, 16, 0, 0, 0};
        for (int g = 0; g < 16; ++g) {
            TBytes group = {100, 0, 0, 0, 1, 0, 0, 0, 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            group.insert(group.end(), bomb.begin(), bomb.end());
            TBytes tail = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0};
            group.insert(group.end(), tail.begin(), tail.end());
            stream.insert(stream.end(), group.begin(), group.end());
        }
        Regression("bar_stream", "rle_pictures.qxb", stream);
    }
    // 1e17 is beyond a 32-bit day number but fits in 64 bits; the -1e300 below fits in neither.
    Regression("dates", "huge_date.bin", Double(1e17, "mmmm"));
    Regression("dates", "minus_huge_date.bin", Double(-1e300, "dddd mmm"));
    // NaN compares false with every bound, so a check that only rejects values below or above a
    // limit does not stop it.
    Regression("dates", "nan_date.bin", Double(std::nan(""), "yyyy"));
    // A day and a half before the first day of year 1.
    Regression("dates", "before_year_one.bin", Double(-693594.5, "mmm"));
    // This precision still fits in a 32-bit integer, so it tests the size of the result. The width
    // below does not fit, so it tests the reading of the number itself.
    Regression("dates", "huge_precision.bin", Double(0, "%.2000000000d"));
    Regression("dates", "huge_width.bin", Double(0, "%99999999999d"));
    std::printf("seeds written to %s, regressions to %s\n", gCorpus.c_str(), gRegressions.c_str());
    return 0;
}
