// The demonstration programs as a user meets them: real programs on an X
// server with a window manager, driven by real X input (xdotool), checked by
// what each program reports through its test hook ("--test-hook").
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

void Sleep(int Ms) { QThread::msleep(unsigned(Ms)); }

// An X server with a window manager, for the whole suite.
class TDisplay : public ::testing::Environment {
public:
    static std::string Name;

    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty())
                << tool << " is missing: scripts/setup.sh installs it";
        for (int n = 40; n < 140 && Name.empty(); ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (access(lock.c_str(), F_OK) == 0) continue;
            const QString display = ":" + QString::number(n);
            FServer.start("Xvfb", {display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            if (!FServer.waitForStarted(5000)) continue;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0 && FServer.state() == QProcess::Running; ++i)
                Sleep(50);
            if (access(socket.c_str(), F_OK) == 0) Name = display.toStdString();
            else FServer.kill(), FServer.waitForFinished(2000);
        }
        ASSERT_FALSE(Name.empty()) << "no X server could be started";
        qputenv("DISPLAY", QByteArray::fromStdString(Name));
        FManager.start("openbox", {"--sm-disable"});
        ASSERT_TRUE(FManager.waitForStarted(5000));
        // The window manager is up when it answers.
        for (int i = 0; i < 400; ++i) {
            QProcess ask;
            ask.setProcessChannelMode(QProcess::MergedChannels);  // quiet while it is not up yet
            ask.start("wmctrl", {"-m"});
            if (ask.waitForFinished(5000) && ask.exitCode() == 0) return;
            Sleep(50);
        }
        FAIL() << "the window manager did not start";
    }
    void TearDown() override {
        for (QProcess* p : {&FManager, &FServer}) {
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill(), p->waitForFinished(2000);
        }
    }

private:
    QProcess FServer, FManager;
};
std::string TDisplay::Name;

// xdotool with its arguments; true when it succeeded.
bool X(const QStringList& Args) { return QProcess::execute("xdotool", Args) == 0; }

struct TPos {
    int X = 0, Y = 0;
};

// One line of the state report: "control Name Class X Y W H visible=1 ...".
struct TControlLine {
    std::string Kind, Name, Class, Text;
    int X = 0, Y = 0, W = 0, H = 0;
    bool Visible = false, Enabled = false, TabStop = false, Focused = false;
    TPos Centre() const { return {X + W / 2, Y + H / 2}; }
};

std::optional<TControlLine> ParseControl(const std::string& L) {
    static const std::regex re(
        R"re(^(window|control) (\S+) (\S+) (-?\d+) (-?\d+) (\d+) (\d+) visible=(\d) enabled=(\d) tabstop=(\d) focused=(\d) text="(.*)"$)re");
    std::smatch m;
    if (!std::regex_match(L, m, re)) return std::nullopt;
    TControlLine c;
    c.Kind = m[1];
    c.Name = m[2];
    c.Class = m[3];
    c.X = std::stoi(m[4]);
    c.Y = std::stoi(m[5]);
    c.W = std::stoi(m[6]);
    c.H = std::stoi(m[7]);
    c.Visible = m[8] == "1";
    c.Enabled = m[9] == "1";
    c.TabStop = m[10] == "1";
    c.Focused = m[11] == "1";
    c.Text = m[12];
    return c;
}

// "key=value" out of a line; values may be quoted.
std::string Field(const std::string& Line, const std::string& Key) {
    const std::string k = " " + Key + "=";
    size_t p = Line.find(k);
    if (p == std::string::npos) return {};
    p += k.size();
    if (p < Line.size() && Line[p] == '"') {
        size_t e = Line.find('"', p + 1);
        return Line.substr(p + 1, e == std::string::npos ? std::string::npos : e - p - 1);
    }
    size_t e = Line.find(' ', p);
    return Line.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

// A screen point reported as "at=X,Y" (or under another key).
TPos At(const std::string& Line, const std::string& Key = "at") {
    const std::string at = Field(Line, Key);
    TPos p;
    std::sscanf(at.c_str(), "%d,%d", &p.X, &p.Y);
    return p;
}

// A demonstration program under test.
class TDemo {
public:
    explicit TDemo(const char* Program, const std::string& Title, const QStringList& Args = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(TDisplay::Name));
        env.insert("QT_QPA_PLATFORM", "xcb");
        FProcess.setProcessEnvironment(env);
        FProcess.start(Program, QStringList{"--test-hook"} + Args);
        EXPECT_TRUE(FProcess.waitForStarted(10000)) << Program;
        // The main form is up once it reports itself shown.
        EXPECT_TRUE(WaitFor([](const Lines& S) {
            for (const std::string& l : S)
                if (auto c = ParseControl(l); c && c->Kind == "window" && c->Visible) return true;
            return false;
        }, 30000)) << Program << " never showed its window";
        QProcess search;
        search.start("xdotool", {"search", "--sync", "--onlyvisible", "--pid", QString::number(FProcess.processId()),
                                 "--name", QString::fromStdString(Title)});
        search.waitForFinished(10000);
        FWindow = QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
        EXPECT_FALSE(FWindow.isEmpty()) << "no window named " << Title;
        X({"windowactivate", "--sync", FWindow});
        Settle();
    }
    ~TDemo() {
        if (FProcess.state() == QProcess::Running) FProcess.kill(), FProcess.waitForFinished(3000);
    }

    const QString& Window() const { return FWindow; }
    // The report the last wait looked at, to show when it failed, and a
    // picture of the screen beside it.
    std::string Last() const {
        static int shots = 0;
        const QString dir = qEnvironmentVariable("QX_TEST_OUTPUT", "/tmp");
        const QString shot = dir + "/e2e-failure-" + QString::number(++shots) + ".png";
        QProcess::execute("import", {"-window", "root", shot});
        std::string all = "\nscreen: " + shot.toStdString() + "\nthe program reported:\n";
        for (const std::string& l : FLast) all += "  " + l + "\n";
        return all;
    }
    bool Running() { return FProcess.state() == QProcess::Running; }

    // The program's own report of what it shows.
    Lines State() {
        Lines out;
        if (!Running()) return out;
        FProcess.write("state\n");
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            while (FProcess.canReadLine()) {
                std::string line = FProcess.readLine().toStdString();
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
                if (line == "end") return out;
                out.push_back(line);
            }
            if (!Running()) break;
            FProcess.waitForReadyRead(100);
        }
        ADD_FAILURE() << "no state report";
        return out;
    }
    bool WaitFor(const std::function<bool(const Lines&)>& Condition, int TimeoutMs = 10000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
        do {
            FLast = State();
            if (Condition(FLast)) return true;
            if (!Running()) return false;
            Sleep(50);
        } while (Clock::now() < deadline);
        return false;
    }
    // Lets the window system and the program catch up: two reports in a row
    // that say the same.
    void Settle() {
        Lines last = State();
        for (int i = 0; i < 40; ++i) {
            Sleep(60);
            Lines now = State();
            if (now == last) return;
            last = now;
        }
    }

    std::optional<TControlLine> Control(const std::string& Name, const Lines& S) {
        for (const std::string& l : S)
            if (auto c = ParseControl(l); c && c->Name == Name) return c;
        return std::nullopt;
    }
    std::optional<TControlLine> Control(const std::string& Name) { return Control(Name, State()); }
    std::optional<TControlLine> ControlWithText(const std::string& Text) {
        for (const std::string& l : State())
            if (auto c = ParseControl(l); c && c->Text == Text) return c;
        return std::nullopt;
    }
    static std::string Line(const Lines& S, const std::string& Prefix) {
        for (const std::string& l : S)
            if (l.rfind(Prefix, 0) == 0) return l;
        return {};
    }
    std::string Line(const std::string& Prefix) { return Line(State(), Prefix); }
    std::string Focus() { return Line("focus ").substr(6); }

    // Real input.
    void MoveTo(TPos P) { X({"mousemove", QString::number(P.X), QString::number(P.Y)}); }
    void Click(TPos P, int Button = 1) {
        MoveTo(P);
        X({"click", QString::number(Button)});
    }
    void Down(int Button = 1) { X({"mousedown", QString::number(Button)}); }
    void Up(int Button = 1) { X({"mouseup", QString::number(Button)}); }
    void Key(const QStringList& Keys) {
        QStringList args{"key", "--clearmodifiers", "--delay", "40"};
        args += Keys;
        X(args);
    }
    void Type(const QString& Text) { X({"type", "--delay", "40", Text}); }
    void Resize(int W, int H) { X({"windowsize", "--sync", FWindow, QString::number(W), QString::number(H)}); }

    // Waits for a modal dialog, gives it the keyboard and presses Keys; it must close.
    void AnswerModal(const QStringList& Keys) {
        std::string modal;
        EXPECT_TRUE(WaitFor([&](const Lines& S) { return !(modal = Line(S, "modal ")).empty(); })) << "no dialog" << Last();
        if (modal.empty()) return;
        X({"windowactivate", "--sync", QString::fromStdString(Field(modal, "window"))});
        Key(Keys);
        EXPECT_TRUE(WaitFor([](const Lines& S) { return Line(S, "modal ").empty(); })) << Last();
    }

    // Processor time the program used, in seconds.
    double CpuSeconds() {
        std::ifstream stat("/proc/" + std::to_string(FProcess.processId()) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream rest(all.substr(all.rfind(')') + 2));
        std::vector<std::string> f((std::istream_iterator<std::string>(rest)), {});
        return f.size() > 12 ? (std::stod(f[11]) + std::stod(f[12])) / double(sysconf(_SC_CLK_TCK)) : 0;
    }

    // Closes the main form the program's way; the program must end cleanly,
    // without a sanitizer report.
    void QuitCleanly() {
        ASSERT_TRUE(Running()) << "the program ended early:\n" << FProcess.readAllStandardError().toStdString();
        FProcess.write("quit\n");
        ASSERT_TRUE(FProcess.waitForFinished(30000)) << "the program did not end";
        const std::string errors = FProcess.readAllStandardError().toStdString();
        EXPECT_EQ(FProcess.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(FProcess.exitCode(), 0) << errors;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    }

private:
    QProcess FProcess;
    QString FWindow;
    Lines FLast;
};

const char* kBarDemo = QX_BAR_DEMO;
const char* kCalendarDemo = QX_CALENDAR_DEMO;
const char* kTreeViewDemo = QX_TREEVIEW_DEMO;
const char* kTimeViewDemo = QX_TIMEVIEW_DEMO;
const char* kDesigner = QX_DESIGNER;

bool Has(const Lines& S, const std::string& Text) {
    for (const std::string& l : S)
        if (l.find(Text) != std::string::npos) return true;
    return false;
}

// Every control that takes the focus by Tab, in the order Tab visits them.
void TabThroughEveryControl(TDemo& D, const std::string& FormName) {
    std::vector<std::string> stops;
    for (const std::string& l : D.State())
        if (auto c = ParseControl(l); c && c->Kind == "control" && c->TabStop && c->Visible && c->Enabled)
            stops.push_back(c->Name + "@" + std::to_string(c->X) + "," + std::to_string(c->Y));
    ASSERT_GT(stops.size(), 2u);
    auto focusIn = [](const Lines& S) {
        for (const std::string& l : S)
            if (auto c = ParseControl(l); c && c->Focused)
                return c->Name + "@" + std::to_string(c->X) + "," + std::to_string(c->Y);
        return std::string("-");
    };
    // The key reaches the program on its own way: wait until the focus moved.
    auto press = [&](const QString& Key) {
        const std::string before = focusIn(D.State());
        D.Key({Key});
        std::string now = before;
        D.WaitFor([&](const Lines& S) { return (now = focusIn(S)) != before; }, 3000);
        return now;
    };
    std::vector<std::string> forward;
    for (size_t i = 0; i <= stops.size(); ++i) forward.push_back(press("Tab"));
    auto join = [](const std::vector<std::string>& V) {
        std::string all;
        for (const std::string& v : V) all += " " + v;
        return all;
    };
    SCOPED_TRACE("tab stops:" + join(stops) + "\nTab visits:" + join(forward));
    // Every stop is reached, and the walk comes round to where it began.
    for (const std::string& s : stops) EXPECT_NE(std::find(forward.begin(), forward.end(), s), forward.end()) << s;
    EXPECT_EQ(forward.front(), forward.back());
    std::vector<std::string> back;
    for (size_t i = 0; i < stops.size(); ++i) back.push_back(press("shift+Tab"));
    SCOPED_TRACE("Shift+Tab visits:" + join(back));
    // Shift+Tab walks the same way back.
    for (size_t i = 0; i + 1 < stops.size(); ++i) EXPECT_EQ(back[i], forward[stops.size() - 1 - i]) << i;
    EXPECT_TRUE(D.Running()) << FormName;
}

void IdleSleeps(TDemo& D) {
    D.Settle();
    const double before = D.CpuSeconds();
    Sleep(2000);
    const double used = D.CpuSeconds() - before;
    EXPECT_LT(used, 0.1) << "busy while idle: " << used << " s of processor time in 2 s";
}

}  // namespace

// ---------------------------------------------------------------- the group bar demo

TEST(BarDemoE2E, ResizingMaximisingTheSplitterAndAlignment) {
    TDemo d(kBarDemo, "QXBar component demo");
    // The bar fills the client area's height, the options panel the rest of its width.
    auto fills = [&](const Lines& S, int W, int H) {
        auto bar = d.Control("Bar", S), panel = d.Control("InfoPanel", S);
        return bar && panel && bar->H == H && panel->X + panel->W - bar->X == W && panel->Visible;
    };
    for (auto [w, h] : {std::pair{700, 600}, std::pair{800, 700}, std::pair{520, 480}}) {
        d.Resize(w, h);
        EXPECT_TRUE(d.WaitFor([&, w = w, h = h](const Lines& S) { return fills(S, w, h); }))
            << "resizing to " << w << " x " << h;
    }
    ASSERT_EQ(QProcess::execute("wmctrl", {"-i", "-r", d.Window(), "-b", "add,maximized_vert,maximized_horz"}), 0);
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return d.Control("Bar", S)->H > 900; })) << d.Last();
    QProcess::execute("wmctrl", {"-i", "-r", d.Window(), "-b", "remove,maximized_vert,maximized_horz"});
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return fills(S, 520, 480); })) << d.Last();
    d.Settle();

    // The splitter widens the bar.
    auto splitter = d.Control("Splitter");
    const int width = d.Control("Bar")->W;
    ASSERT_TRUE(splitter);
    d.MoveTo(splitter->Centre());
    d.Down();
    for (int dx = 10; dx <= 40; dx += 10) d.MoveTo({splitter->Centre().X + dx, splitter->Centre().Y});
    d.Up();
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return d.Control("Bar", S)->W == width + 40; })) << d.Last();

    // Horizontal: a strip across the top, the options below it; and back.
    d.Click(d.ControlWithText("Horizontal")->Centre());
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        auto bar = d.Control("Bar", S), panel = d.Control("InfoPanel", S);
        return Has(S, "bar alignment=1") && bar->H == 90 && panel->Visible && panel->Y == bar->Y + 94 &&
               panel->H > 100 && panel->W == bar->W;
    })) << d.Last();
    d.Click(d.ControlWithText("Vertical")->Centre());
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        auto bar = d.Control("Bar", S), panel = d.Control("InfoPanel", S);
        return Has(S, "bar alignment=0") && bar->W == 90 && panel->Visible && panel->X == bar->X + 94;
    })) << d.Last();
    d.QuitCleanly();
}

TEST(BarDemoE2E, PopupMenuCommandsActOnWhatWasRightClicked) {
    TDemo d(kBarDemo, "QXBar component demo");
    auto itemAt = [&](const std::string& Caption) { return At(d.Line("item \"" + Caption + "\"")); };
    auto groupAt = [&](int Index) { return At(d.Line("group " + std::to_string(Index) + " ")); };
    // Right-clicks At and picks the entry Downs steps down (a submenu's first
    // entry with Into); none closes the menu.
    auto menu = [&](TPos At, int Downs, bool MoveFirst = true, bool Into = false) {
        if (MoveFirst) d.MoveTo(At);
        X({"click", "3"});
        EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "popup open"); })) << "no menu" << d.Last();
        QStringList keys;
        for (int i = 0; i < Downs; ++i) keys << "Down";
        if (Into) keys << "Right";
        keys << (Downs ? "Return" : "Escape");
        d.Key(keys);
        EXPECT_TRUE(d.WaitFor([](const Lines& S) { return !Has(S, "popup open"); })) << d.Last();
    };

    // On an item: Rename Item, then Remove Item.
    menu(itemAt("Inbox"), 1);
    ASSERT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "editing=item \"Inbox\""); })) << d.Last();
    d.Type("Mail");
    d.Key({"Return"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "items=\"Demo Today|Mail|"); })) << d.Last();
    menu(itemAt("Mail"), 2);
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "items=\"Demo Today|Calendar|"); })) << d.Last();

    // Right after a menu closed, a right click on an item without a move.
    d.MoveTo(itemAt("Tasks"));
    menu(itemAt("Tasks"), 0, true);
    X({"click", "3"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "popup open"); })) << d.Last();
    EXPECT_TRUE(Has(d.State(), "menu item=\"Tasks\""));
    d.Key({"Escape"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return !Has(S, "popup open"); })) << d.Last();

    // On the caption of the group that is not open: Rename Group.
    menu(groupAt(1), 5);
    ASSERT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "editing=group \"My Shortcuts\""); })) << d.Last();
    d.Key({"ctrl+a"});
    d.Type("Docs");
    d.Key({"Return"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "group 1 caption=\"Docs\""); })) << d.Last();
    EXPECT_TRUE(Has(d.State(), "group 0 caption=\"Demo shortcuts\""));
    // Caption Color and the background entries open their dialogs for it.
    for (bool background : {false, true}) {  // Caption Color; Background's Single color
        menu(groupAt(1), background ? 7 : 6, true, background);
        EXPECT_TRUE(Has(d.State(), "menu item=\"-\" caption=\"Docs\""));
        d.AnswerModal({"Escape"});
    }
    // Small and large icons of the open group.
    TPos empty = groupAt(0);
    empty.Y += 440;  // in the open group below its items
    menu(empty, 2);
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "group 0 caption=\"Demo shortcuts\" start=0 imagesize=0"); })) << d.Last();
    menu(empty, 1);
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "group 0 caption=\"Demo shortcuts\" start=0 imagesize=1"); })) << d.Last();
    // Add new group, then Remove group on its caption after a Yes.
    menu(empty, 3);
    ASSERT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "editing=group \"New group\""); })) << d.Last();
    d.Key({"Return"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "group 2 caption=\"New group\""); })) << d.Last();
    menu(groupAt(2), 4);
    d.AnswerModal({"alt+y"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return !Has(S, "group 2 "); })) << d.Last();
    EXPECT_TRUE(Has(d.State(), "group 1 caption=\"Docs\""));
    d.QuitCleanly();
}

TEST(BarDemoE2E, TabAfterEditsAndRecreatedWindowsAndIdle) {
    TDemo d(kBarDemo, "QXBar component demo");
    // Editors made and freed, windows recreated: then every tab stop in turn.
    for (const char* box : {"Flat border", "Right to Left", "Custom Draw"}) {
        d.Click(d.ControlWithText(box)->Centre());
        d.Click(d.ControlWithText(box)->Centre());
    }
    TPos inbox = At(d.Line("item \"Inbox\""));
    d.MoveTo(inbox);
    X({"click", "3"});
    ASSERT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "popup open"); })) << d.Last();
    d.Key({"Down", "Return"});
    ASSERT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "editing=item"); })) << d.Last();
    d.Type("Letters");
    d.Key({"Return"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "|Letters|"); })) << d.Last();
    d.Click(d.ControlWithText("Animation:")->Centre());
    TabThroughEveryControl(d, "MainForm");
    IdleSleeps(d);
    d.QuitCleanly();
}

// ---------------------------------------------------------------- the calendar demo

TEST(CalendarDemoE2E, CaptionAndMonthButtonsUnderThePointer) {
    TDemo d(kCalendarDemo, "QXCalendar Demo - calendar version 1.60");
    auto calendar = d.Control("Calendar");
    ASSERT_TRUE(calendar);
    const std::string line = d.Line("calendar ");
    const int caption = std::stoi(Field(line, "captionheight"));
    const int month = std::stoi(Field(line, "month")), year = std::stoi(Field(line, "year"));
    auto shows = [&](int Year, int Month) {
        return "calendar year=" + std::to_string(Year) + " month=" + std::to_string(Month) + " ";
    };
    const TPos title{calendar->X + calendar->W / 2, calendar->Y + caption / 2};

    // An instant click on the caption opens nothing that stays and keeps the month.
    d.Click(title);
    d.Settle();
    EXPECT_TRUE(Has(d.State(), shows(year, month) + "monthlist=0"));
    // Pressed, the list drops; moved two items down and released, two months on.
    d.MoveTo(title);
    d.Down();
    ASSERT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "monthlist=1"); })) << d.Last();
    for (int y = 1; y <= 30; y += 3) d.MoveTo({title.X, title.Y + y});
    d.Up();
    const int later = month + 2 > 12 ? month - 10 : month + 2, laterYear = month + 2 > 12 ? year + 1 : year;
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return Has(S, shows(laterYear, later) + "monthlist=0"); })) << d.Last();

    // The next-month button held repeats; released, it stops.
    const TPos next{calendar->X + calendar->W - caption / 2 - 2, calendar->Y + caption / 2};
    d.MoveTo(next);
    d.Down();
    Sleep(1300);
    d.Up();
    d.Settle();
    const std::string held = d.Line("calendar ");
    const int steps = (std::stoi(Field(held, "year")) - laterYear) * 12 + std::stoi(Field(held, "month")) - later;
    EXPECT_GE(steps, 3) << held;
    Sleep(600);
    EXPECT_EQ(d.Line("calendar "), held) << "went on after the release";
    IdleSleeps(d);
    d.QuitCleanly();
}

TEST(CalendarDemoE2E, ResizingAndTabbing) {
    TDemo d(kCalendarDemo, "QXCalendar Demo - calendar version 1.60");
    for (auto [w, h] : {std::pair{700, 650}, std::pair{560, 560}}) {
        d.Resize(w, h);
        EXPECT_TRUE(d.WaitFor([&, w = w](const Lines& S) { return d.Control("CommandsPanel", S)->W == w; })) << d.Last();
    }
    TabThroughEveryControl(d, "MainForm");
    d.QuitCleanly();
}

// ---------------------------------------------------------------- the tree chart demo

TEST(TreeViewDemoE2E, OpenDrawSelectEditResizeTabAndIdle) {
    TDemo d(kTreeViewDemo, "QXTreeView Demo - tree chart component");
    auto node = [&](const std::string& Text) { return d.Line("node \"" + Text + "\""); };
    // The plus buttons open Item1, then Item3.
    for (auto [parent, child] : {std::pair{"Item1", "Item2"}, std::pair{"Item3", "Item4"}}) {
        const std::string line = node(parent);
        ASSERT_FALSE(Field(line, "button").empty()) << line << d.Last();
        d.Click(At(line, "button"));
        const std::string shown = "node \"" + std::string(child) + "\"";
        EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return !d.Line(S, shown).empty(); })) << d.Last();
    }
    // The demo's own drawing.
    auto box = d.Control("CustomDrawingCheckBox");
    ASSERT_TRUE(box);
    d.Click(box->Centre());
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "defaultdrawing=0"); })) << d.Last();
    // A click selects, an arrow moves the selection, a second click and a wait edit the label.
    d.Click(At(node("Item4")));
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "selected=\"Item4\""); })) << d.Last();
    d.Key({"Right"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "selected=\"Item5\""); })) << d.Last();
    d.Click(At(node("Item5")));
    Sleep(1000);
    d.Key({"ctrl+a"});
    d.Type("Renamed");
    d.Key({"Return"});
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return !d.Line(S, "node \"Renamed\"").empty(); })) << d.Last();
    // Resized, the chart follows the window.
    const int before = std::stoi(Field(d.Line("tree "), "clientwidth"));
    d.Resize(800, 600);
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        return std::stoi(Field(d.Line(S, "tree "), "clientwidth")) == before + 800 - 569;
    })) << d.Last();
    TabThroughEveryControl(d, "MainDemo");
    IdleSleeps(d);
    d.QuitCleanly();
}

// ---------------------------------------------------------------- the planner demo

// A drag down a stretch of the day selects it; typing makes an item there,
// over the view's rows 200 to 262 in its middle.
bool TypeLunch(TDemo& D, const TControlLine& View) {
    const int x = View.X + View.W / 2;
    D.MoveTo({x, View.Y + 200});
    D.Down();
    D.MoveTo({x, View.Y + 230});
    D.MoveTo({x, View.Y + 262});
    D.Up();
    D.Type("Lunch");
    D.Key({"Return"});
    return D.WaitFor([](const Lines& S) { return Has(S, "items=1"); });
}

TEST(TimeViewDemoE2E, SelectTypeMenuShortcutResizeAndIdle) {
    TDemo d(kTimeViewDemo, "QXTimeView Demo");
    auto view = d.Control("QXTimeView");
    ASSERT_TRUE(view) << d.Last();
    const int x = view->X + view->W / 2;
    EXPECT_TRUE(TypeLunch(d, *view)) << d.Last();
    // A click selects it; the context menu opens over it and closes.
    d.Click({x, view->Y + 240});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "selected=1"); })) << d.Last();
    d.Click({x, view->Y + 240}, 3);
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "popup open"); })) << "no menu" << d.Last();
    d.Key({"Escape"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return !Has(S, "popup open"); })) << d.Last();
    // Ctrl+D deletes the selected item.
    d.Key({"ctrl+d"});
    EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "items=0"); })) << d.Last();
    // Resized, the planner takes the room; the calendar panel keeps its width.
    d.Resize(900, 650);
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        auto v = d.Control("QXTimeView", S);
        auto panel = d.Control("CalendarPanel", S);
        return v && panel && v->W == view->W + 900 - 688 && panel->W == 136;
    })) << d.Last();
    IdleSleeps(d);
    d.QuitCleanly();
}

// A right press on an item whose editor the click-to-edit timer has just
// opened ends the edit; the program goes on (it used to crash on the context
// menu Qt sends the freed editor after the press).
TEST(TimeViewDemoE2E, ARightPressOnAnItemWhoseEditorJustOpenedEndsTheEdit) {
    TDemo d(kTimeViewDemo, "QXTimeView Demo");
    auto view = d.Control("QXTimeView");
    ASSERT_TRUE(view) << d.Last();
    const int x = view->X + view->W / 2;
    ASSERT_TRUE(TypeLunch(d, *view)) << d.Last();
    auto editorOpen = [](const Lines& S) {
        for (const std::string& l : S)
            if (l.find(" TQXTVEditor ") != std::string::npos && l.find("visible=1") != std::string::npos) return true;
        return false;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        d.Click({x, view->Y + 240});
        ASSERT_TRUE(d.WaitFor(editorOpen)) << "the click did not open the editor" << d.Last();
        d.Click({x, view->Y + 240}, 3);
        Sleep(300);
        ASSERT_TRUE(d.Running()) << "the demo died" << d.Last();
        d.Key({"Escape"});  // the menu the release opened, if any
        EXPECT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "items=1") && !Has(S, "popup open"); }))
            << d.Last();
    }
    IdleSleeps(d);
    d.QuitCleanly();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TDisplay);
    return RUN_ALL_TESTS();
}

// ---------------------------------------------------------------- hints and titles

namespace {
// The name the window system shows on a window's title bar.
std::string WindowName(const QString& Window) {
    QProcess p;
    p.start("xdotool", {"getwindowname", Window});
    p.waitForFinished(5000);
    return p.readAllStandardOutput().trimmed().toStdString();
}
bool HintShows(const Lines& S, const std::string& Text) {
    for (const std::string& l : S)
        if (l.find(" THintWindow ") != std::string::npos && l.find("visible=1") != std::string::npos &&
            l.find(Text) != std::string::npos)
            return true;
    return false;
}
}  // namespace

// The pointer resting on a check box, or on a radio group's button, shows its
// hint; the title bar shows the form's caption and nothing after it.
TEST(TreeViewDemoE2E, StandardControlsShowTheirHintsAndTheTitleIsTheCaption) {
    TDemo d(kTreeViewDemo, "QXTreeView Demo - tree chart component");
    EXPECT_EQ(WindowName(d.Window()), "QXTreeView Demo - tree chart component");
    struct TCase {
        std::string Control, Hint;
    };
    for (const TCase& c : std::vector<TCase>{{"ShowLinesCheckBox", "Show or hide the line connecting nodes"},
                                             {"LineStyleRadioGroup", "Change the style of the connecting"}}) {
        SCOPED_TRACE(c.Control);
        auto control = d.Control(c.Control);
        ASSERT_TRUE(control) << d.Last();
        // On the check box's caption; on the group's second button.
        const TPos at{control->X + 30, c.Control == "ShowLinesCheckBox" ? control->Centre().Y : control->Y + 38};
        d.MoveTo({at.X - 3, at.Y});
        d.MoveTo(at);
        EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return HintShows(S, c.Hint); }, 5000)) << d.Last();
        auto tree = d.Control("TreeView");
        ASSERT_TRUE(tree);
        d.MoveTo(tree->Centre());  // away, until the next one
        EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return !HintShows(S, c.Hint); }, 5000)) << d.Last();
    }
    d.QuitCleanly();
}

// A message box's title bar shows its own title alone.
TEST(BarDemoE2E, AMessageBoxIsTitledByItsKindAlone) {
    TDemo d(kBarDemo, "QXBar component demo");
    EXPECT_EQ(WindowName(d.Window()), "QXBar component demo");
    d.Click(At(d.Line("item \"Inbox\"")));
    std::string modal;
    ASSERT_TRUE(d.WaitFor([&](const Lines& S) { return !(modal = TDemo::Line(S, "modal ")).empty(); })) << d.Last();
    EXPECT_EQ(WindowName(QString::fromStdString(Field(modal, "window"))), "Information");
    d.AnswerModal({"Return"});
    d.QuitCleanly();
}

// ---------------------------------------------------------------- the form designer

namespace {
std::string ReadAll(const std::string& File) {
    std::ifstream in(File);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<TControlLine> ControlsOfClass(const Lines& S, const std::string& Class) {
    std::vector<TControlLine> out;
    for (const std::string& l : S)
        if (auto c = ParseControl(l); c && c->Class == Class && c->Visible) out.push_back(*c);
    return out;
}
}  // namespace

TEST(DesignerE2E, DropSizeByTheCornerHandleUndoCopyPasteAndSave) {
    const std::string file = qEnvironmentVariable("QX_TEST_OUTPUT", "/tmp").toStdString() + "/e2e-designed.form";
    std::ofstream(file) << "object Form1: TForm\n  Left = 560\n  Top = 60\n  Width = 480\n  Height = 360\n"
                           "  Caption = 'Form1'\nend\n";
    TDemo d(kDesigner, "qxdesign - Form1", {QString::fromStdString(file)});
    // The palette's first picture button (after the page tabs) is the bar's.
    auto buttons = ControlsOfClass(d.State(), "TToolButton");
    std::erase_if(buttons, [](const TControlLine& B) { return !B.Text.empty(); });
    ASSERT_FALSE(buttons.empty()) << d.Last();
    d.Click(buttons.front().Centre());
    auto form = d.Control("Form1");
    ASSERT_TRUE(form);
    d.Click({form->X + 43, form->Y + 37});
    ASSERT_TRUE(d.WaitFor([&](const Lines& S) { return d.Control("QXBar1", S).has_value(); })) << d.Last();
    const TControlLine dropped = *d.Control("QXBar1", d.State());

    // The bottom-right handle is the one furthest down and right.
    auto handles = ControlsOfClass(d.State(), "TGrabHandle");
    ASSERT_EQ(handles.size(), 8u) << d.Last();
    TControlLine corner = handles.front();
    for (const TControlLine& h : handles)
        if (h.X + h.Y > corner.X + corner.Y) corner = h;
    d.MoveTo(corner.Centre());
    d.Down();
    for (int step = 1; step <= 4; ++step) d.MoveTo({corner.Centre().X + 10 * step, corner.Centre().Y + 6 * step});
    d.Up();
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        auto bar = d.Control("QXBar1", S);
        // 40 by 24 to the nearest grid step
        return bar && std::abs(bar->W - dropped.W - 40) <= 4 && std::abs(bar->H - dropped.H - 24) <= 4 &&
               bar->X == dropped.X;
    })) << d.Last();

    d.Key({"ctrl+z"});
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        auto bar = d.Control("QXBar1", S);
        return bar && bar->W == dropped.W && bar->H == dropped.H;
    })) << d.Last();
    d.Key({"ctrl+c"});
    d.Key({"ctrl+v"});
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return d.Control("QXBar2", S).has_value(); })) << d.Last();
    d.Key({"ctrl+s"});
    std::string saved;
    for (int i = 0; i < 100 && (saved = ReadAll(file)).find("QXBar2") == std::string::npos; ++i) Sleep(50);
    EXPECT_NE(saved.find("object QXBar1: TQXBar"), std::string::npos) << saved;
    EXPECT_NE(saved.find("object QXBar2: TQXBar"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Width = " + std::to_string(dropped.W)), std::string::npos) << saved;
    d.QuitCleanly();
}

TEST(DesignerE2E, TheAlignToolBarAndAPasteAtThePointOfTheFormsContextMenu) {
    const std::string file = qEnvironmentVariable("QX_TEST_OUTPUT", "/tmp").toStdString() + "/e2e-aligned.form";
    std::ofstream(file) << "object Form1: TForm\n  Left = 560\n  Top = 60\n  Width = 480\n  Height = 400\n"
                           "  Caption = 'Form1'\n"
                           "  object QXBar1: TQXBar\n    Left = 16\n    Top = 16\n    Width = 96\n    Height = 160\n  end\n"
                           "  object QXBar2: TQXBar\n    Left = 200\n    Top = 48\n    Width = 64\n    Height = 96\n  end\n"
                           "end\n";
    TDemo d(kDesigner, "qxdesign - Form1", {QString::fromStdString(file)});
    auto bar1 = d.Control("QXBar1"), bar2 = d.Control("QXBar2");
    ASSERT_TRUE(bar1 && bar2) << d.Last();
    d.Click(bar1->Centre());
    X({"keydown", "shift"});
    d.Click(bar2->Centre());
    X({"keyup", "shift"});
    // The alignment bar is the lowest row of picture buttons, in the Align menu's order.
    auto alignBar = [&](const Lines& S) {
        auto buttons = ControlsOfClass(S, "TToolButton");
        // Not the page tabs, nor the gaps between groups.
        std::erase_if(buttons, [](const TControlLine& B) { return !B.Text.empty() || B.W < 16; });
        int lowest = 0;
        for (const TControlLine& b : buttons) lowest = std::max(lowest, b.Y);
        std::erase_if(buttons, [&](const TControlLine& B) { return B.Y != lowest; });
        std::sort(buttons.begin(), buttons.end(), [](const auto& A, const auto& B) { return A.X < B.X; });
        return buttons;
    };
    // Two controls: lining up and sizing, not spacing.
    ASSERT_TRUE(d.WaitFor([&](const Lines& S) {
        auto b = alignBar(S);
        return b.size() == 10 && b[0].Enabled && b[7].Enabled && !b[8].Enabled && !b[9].Enabled;
    })) << d.Last();
    d.Click(alignBar(d.State())[2].Centre());  // Align Tops
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        auto b2 = d.Control("QXBar2", S);
        return b2 && b2->Y == bar1->Y;
    })) << d.Last();

    // Copy, then Paste from the context menu of the first bar, low on it:
    // the copies' top left lands there, on the grid.
    d.Key({"ctrl+c"});
    const TPos at{bar1->X + 40, bar1->Y + 120};
    d.MoveTo(at);
    X({"click", "3"});
    ASSERT_TRUE(d.WaitFor([](const Lines& S) { return Has(S, "popup open"); })) << "no menu" << d.Last();
    // Edit groups..., Add Group, Cut, Copy, Paste (the separators are passed over).
    d.Key({"Down", "Down", "Down", "Down", "Down", "Return"});
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) {
        auto c1 = d.Control("QXBar3", S), c2 = d.Control("QXBar4", S);
        return c1 && c2 && std::abs(c1->X - at.X) <= 4 && std::abs(c1->Y - at.Y) <= 4 && c2->Y == c1->Y &&
               c2->X - c1->X == bar2->X - bar1->X;
    })) << d.Last();
    d.Key({"ctrl+z"});
    EXPECT_TRUE(d.WaitFor([&](const Lines& S) { return !d.Control("QXBar3", S).has_value(); })) << d.Last();
    d.Key({"ctrl+s"});
    std::string saved;
    for (int i = 0; i < 100 && (saved = ReadAll(file)).find("Top = 16\n    Width = 64") == std::string::npos; ++i)
        Sleep(50);
    EXPECT_NE(saved.find("object QXBar2: TQXBar\n    Left = 200\n    Top = 16\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("QXBar3"), std::string::npos) << saved;
    d.QuitCleanly();
}
