// The example's headless self-check (--self-check): the controls in a Qt
// layout take the layout's size, take Qt's input and focus, report their
// events to the application, and go away with their Qt parent.
#include "embedwindow.h"

#include "core/classes.h"
#include "core/sysutils.h"
#include "graphics/graphics.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "qxcontactstable.h"
#include "qxctbuttonsbar.h"
#include "qxtimeview.h"
#include "qxtreeview.h"
#include "windows/forms.h"
#include "windows/platform.h"
#include "windows/qxwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

int gFailures = 0;

#define CHECK(cond)                                                          \
    do {                                                                     \
        if (!(cond)) {                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++gFailures;                                                     \
        }                                                                    \
    } while (0)

// Hears when the components it watches are freed.
class FreeWatch : public TComponent {
public:
    FreeWatch() : TComponent(nullptr) {}
    void Watch(TComponent* C) {
        Alive.insert(C);
        FreeNotification(C);
    }
    bool IsAlive(TComponent* C) const { return Alive.count(C) != 0; }
    std::set<TComponent*> Alive;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) Alive.erase(AComponent);
    }
};

// Waits in the event loop until Done holds or a second has passed.
bool WaitFor(const std::function<bool()>& Done) {
    for (int i = 0; i < 100 && !Done(); ++i) QTest::qWait(10);
    return Done();
}

// A control's client point in its widget's coordinates.
QPoint WidgetPoint(TWinControl* Control, int X, int Y) {
    TPoint screen = Control->ClientToScreen(TPoint(X, Y));
    return QXWidget(Control)->mapFromGlobal(QPoint(screen.X, screen.Y));
}

// A calendar trims its size to whole day cells: up to a cell less than Size.
bool Trimmed(int Value, int Size, int Cell) { return Value <= Size && Value > Size - Cell; }

bool LogHas(QListWidget* Log, const QString& Start) {
    for (int i = 0; i < Log->count(); ++i)
        if (Log->item(i)->text().startsWith(Start)) return true;
    return false;
}

// The widget on the screen shows what the control paints now, over its
// whole (new) size.
bool ShowsCurrentPicture(TWinControl* Control) {
    const QRect client(WidgetPoint(Control, 0, 0), QSize(Control->GetClientWidth(), Control->GetClientHeight()));
    QImage shown = QXWidget(Control)->grab(client).toImage();
    TBitmap painted;
    Control->PaintTo(&painted);
    if (shown.width() != painted.GetWidth() || shown.height() != painted.GetHeight()) return false;
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = std::max(0, shown.width() - 40); x < shown.width(); ++x) {
            TColor c = painted.GetCanvas()->GetPixel(x, y);
            QRgb q = shown.pixel(x, y);
            if (qRed(q) != int(c & 0xFF) || qGreen(q) != int((c >> 8) & 0xFF) || qBlue(q) != int((c >> 16) & 0xFF))
                return false;
        }
    return true;
}

void CheckBarAndCalendar(FreeWatch& Watch) {
    auto* host = new QWidget();
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* edit = new QLineEdit(host);
    layout->addWidget(edit);
    auto* calendar = new TQXCalendar(nullptr);
    calendar->SetTabStop(true);
    // Day cells follow the control's size; the calendar then trims itself
    // to whole days.
    calendar->SetFixedSize(false);
    layout->addWidget(QXWidget(calendar));
    auto* bar = new TQXBar(nullptr);
    FillBar(bar);
    layout->addWidget(QXWidget(bar));
    auto* button = new QPushButton("Today", host);
    layout->addWidget(button);
    QListWidget log;  // the example's log, outside the layout
    LogControlEvents(bar, calendar, &log);
    Watch.Watch(bar);
    Watch.Watch(calendar);

    // Sizes come from the layout, and follow it.
    host->resize(400, 600);
    host->show();
    QApplication::setActiveWindow(host);
    CHECK(QTest::qWaitForWindowActive(host));
    QWidget* barWidget = QXWidget(bar);
    QWidget* calendarWidget = QXWidget(calendar);
    const int slot = 600 - edit->height() - button->height();
    CHECK(bar->GetWidth() == 400 && bar->GetWidth() == barWidget->width());
    CHECK(Trimmed(calendar->GetWidth(), 400, 7));
    CHECK(calendar->GetHeight() == calendarWidget->height() && bar->GetHeight() == barWidget->height());
    CHECK(Trimmed(bar->GetHeight() + calendar->GetHeight(), slot, 6));
    const int barClientWidth = bar->GetClientWidth(), barClientHeight = bar->GetClientHeight();
    const int calendarClientWidth = calendar->GetClientWidth();
    CHECK(barClientWidth > 0 && barClientWidth <= 400 && barClientHeight > 0);
    host->resize(500, 700);
    QTest::qWait(20);
    CHECK(bar->GetWidth() == 500 && Trimmed(calendar->GetWidth(), 500, 7));
    CHECK(bar->GetClientWidth() == barClientWidth + 100);
    CHECK(std::abs(calendar->GetClientWidth() - (calendarClientWidth + 100)) < 7);
    CHECK(Trimmed(bar->GetHeight() + calendar->GetHeight(), slot + 100, 6));
    CHECK(bar->GetClientHeight() > barClientHeight);
    CHECK(ShowsCurrentPicture(bar));
    CHECK(ShowsCurrentPicture(calendar));

    // Qt's own input: a click on a group's caption opens that group (the
    // switch animation runs its frames through the host's loop).
    TRect caption = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    QTest::mouseClick(barWidget, Qt::LeftButton, Qt::NoModifier,
                      WidgetPoint(bar, (caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2));
    CHECK(WaitFor([&] { return bar->GetVisibleGroup() == 1 && !bar->GetSwitching(); }));
    CHECK(LogHas(&log, "OnGroupClick Folders"));
    TRect item = bar->GetGroups()->GetGroup(1)->GetItems()->GetItem(0)->GetClientRect();
    QTest::mouseClick(barWidget, Qt::LeftButton, Qt::NoModifier,
                      WidgetPoint(bar, (item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2));
    CHECK(LogHas(&log, "OnItemClick Projects"));

    // A day of the first page's own month.
    bool clicked = false;
    for (int y = 0; y < calendar->GetClientHeight() && !clicked; y += 3)
        for (int x = 0; x < calendar->GetClientWidth() && !clicked; x += 3) {
            TDateTime day = 0;
            int year = 0, month = 0, d = 0;
            if (!calendar->GetDate(x, y, day)) continue;
            DecodeDate(day, year, month, d);
            if (month != calendar->GetMonth() || d != 15) continue;
            QTest::mouseClick(calendarWidget, Qt::LeftButton, Qt::NoModifier, WidgetPoint(calendar, x, y));
            clicked = true;
            CHECK(calendar->GetSelectionFromDate() == day);
        }
    CHECK(clicked);
    CHECK(LogHas(&log, "OnSelectionChange"));

    // Tab: from the application's edit into the calendar, and on to the
    // application's button (the bar is no tab stop).
    edit->setFocus();
    CHECK(WaitFor([&] { return edit->hasFocus(); }));
    QTest::keyClick(edit, Qt::Key_Tab);
    CHECK(calendarWidget->hasFocus());
    CHECK(calendar->Focused());
    QTest::keyClick(calendarWidget, Qt::Key_Tab);
    CHECK(button->hasFocus());
    CHECK(!calendar->Focused());
    QTest::keyClick(button, Qt::Key_Backtab);
    CHECK(calendar->Focused());

    // Freeing a control takes its widget out of the layout.
    auto* extra = new TQXCalendar(nullptr);
    layout->addWidget(QXWidget(extra));
    const int count = layout->count();
    FreeObject(extra);
    CHECK(layout->count() == count - 1);

    // Deleting the Qt parent frees the controls.
    delete host;
    CHECK(!Watch.IsAlive(bar));
    CHECK(!Watch.IsAlive(calendar));
}

// The platform lives inside this program's QApplication: its idle work runs
// in the program's loop, and an exception that leaves a handler is reported
// the application's way instead of reaching Qt.
void CheckHostedApplication() {
    auto* host = new QWidget();
    auto* layout = new QVBoxLayout(host);
    auto* bar = new TQXBar(nullptr);
    CHECK(PlatformHosted());
    FillBar(bar);
    bar->SetAnimationStyle(asNone);
    layout->addWidget(QXWidget(bar));
    host->resize(200, 300);
    host->show();
    QTest::qWait(10);

    int idles = 0;
    Application->OnIdle = [&](TObject*) { ++idles; };
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    Application->OnIdle = nullptr;
    CHECK(idles > 0);

    std::string reported;
    Application->OnException = [&](TObject*, const std::exception& E) { reported = E.what(); };
    bar->SetOnItemClick([](TObject*, TQXBarItem*) { throw Exception("the handler failed"); });
    TRect item = bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0)->GetClientRect();
    QTest::mouseClick(QXWidget(bar), Qt::LeftButton, Qt::NoModifier,
                      WidgetPoint(bar, (item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2));
    Application->OnException = nullptr;
    CHECK(reported == "the handler failed");
    delete host;
}

// The example window's "Dark palette" switch: the embedded planner's day
// captions, filled with the button face, take the host's dark button colour
// and go back to the light one.
void CheckDarkPalette() {
    auto* window = new EmbedWindow();
    window->show();
    QTest::qWait(10);
    TQXTimeView* view = window->TimeView;
    auto face = [view] {
        TBitmap painted;
        view->PaintTo(&painted);
        return painted.GetCanvas()->GetPixel(view->GetDay(0)->Left + 3, 3) & 0xFFFFFF;
    };
    auto lightness = [](TColor C) { return int(C & 0xFF) + int((C >> 8) & 0xFF) + int((C >> 16) & 0xFF); };
    const TColor light = face();
    window->DarkPalette->setChecked(true);
    QTest::qWait(10);
    const TColor dark = face();
    CHECK(lightness(dark) < lightness(light));
    CHECK(dark == TColor(ColorToRGB(clBtnFace)));
    window->DarkPalette->setChecked(false);
    QTest::qWait(10);
    CHECK(face() == light);
    delete window;
}

// The contacts' vCard buttons' work: the five cards go out to a file and
// come back appended; a file that is not vCard is logged and adds nothing.
void CheckVCardFiles() {
    auto* window = new EmbedWindow();
    QTemporaryDir dir;
    const QString file = dir.filePath("contacts.vcf"), text = dir.filePath("plain.txt");
    window->ExportVCardFile(file);
    CHECK(LogHas(window->Log, "vCard: 5 cards exported"));
    CHECK(window->ImportVCardFile(file) == 5);
    CHECK(window->Contacts->GetItems()->GetCount() == 10);
    CHECK(window->Contacts->GetItems()->GetItemFromIndex(7)->GetSubItems()->Get(0) == "Phone=555-0100");
    QFile plain(text);
    CHECK(plain.open(QIODevice::WriteOnly) && plain.write("not a card") == 10);
    plain.close();
    CHECK(window->ImportVCardFile(text) == 0);
    CHECK(LogHas(window->Log, "vCard: The file is not a vCard file"));
    CHECK(window->Contacts->GetItems()->GetCount() == 10);
    delete window;
}

// Every control unit in a layout: sized by it, painting, freed with it.
void CheckEachControl(FreeWatch& Watch) {
    auto calendar = [] {
        auto* c = new TQXCalendar(nullptr);
        c->SetFixedSize(false);
        return c;
    };
    const struct {
        std::function<TWinControl*()> Make;
        int Cell;  // the calendar trims itself to whole days
    } controls[] = {
        {[] { return new TQXBar(nullptr); }, 1},
        {calendar, 7},
        {[] { return new TQXTimeView(nullptr); }, 1},
        {[] { return new TQXTreeView(nullptr); }, 1},
        {[] { return new TQXContactsTable(nullptr); }, 1},
        {[] { return new TQXCTButtonsBar(nullptr); }, 1},
    };
    for (const auto& c : controls) {
        auto* host = new QWidget();
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        TWinControl* control = c.Make();
        Watch.Watch(control);
        layout->addWidget(QXWidget(control));
        host->resize(300, 200);
        host->show();
        QTest::qWait(10);
        if (!Trimmed(control->GetWidth(), 300, c.Cell) || !Trimmed(control->GetHeight(), 200, c.Cell) ||
            !ShowsCurrentPicture(control)) {
            std::fprintf(stderr, "%s: not sized or painted by the layout\n", control->ClassName());
            ++gFailures;
        }
        delete host;
        CHECK(!Watch.IsAlive(control));
    }
}

}  // namespace

int RunSelfCheck() {
    FreeWatch watch;
    CheckHostedApplication();
    CheckBarAndCalendar(watch);
    CheckDarkPalette();
    CheckVCardFiles();
    CheckEachControl(watch);
    if (gFailures) {
        std::fprintf(stderr, "self-check: %d check(s) failed\n", gFailures);
        return 1;
    }
    std::printf("self-check passed\n");
    return 0;
}
