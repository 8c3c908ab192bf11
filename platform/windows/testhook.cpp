// The test hook: an end-to-end test drives a program through the window
// system, and asks it on the standard input what it shows.
#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keeps a text on one line of the reply: a newline becomes a space, and quotes and backslashes get
// a backslash, so a"b is written "a\"b".
std::string Quoted(const std::string& S) {
    std::string out = "\"";
    for (char c : S) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

// The dash keeps the number of fields the same for a control without a name.
std::string NameOf(TControl* C) { return C->GetName().empty() ? std::string("-") : C->GetName(); }

// Adds one line for C and then, depth first, the lines of its children.
void Describe(TControl* C, const char* Kind, std::vector<std::string>& Lines) {
    auto* w = dynamic_cast<TWinControl*>(C);
    // Left and Top count from the parent's client area, so the parent converts them.
    const TPoint at = C->GetParent() ? C->GetParent()->ClientToScreen(TPoint(C->GetLeft(), C->GetTop()))
                                     : C->ClientToScreen(TPoint(0, 0));
    const bool shown = w && !C->GetParent() ? IsWindowVisible(w) : C->IsShowing();
    Lines.push_back(std::string(Kind) + " " + NameOf(C) + " " + C->ClassName() + " " + std::to_string(at.X) + " " +
                    std::to_string(at.Y) + " " + std::to_string(C->GetWidth()) + " " +
                    std::to_string(C->GetHeight()) + " visible=" + (shown ? "1" : "0") +
                    " enabled=" + (C->GetEnabled() ? "1" : "0") + " tabstop=" + (w && w->GetTabStop() ? "1" : "0") +
                    " focused=" + (w && w->Focused() ? "1" : "0") + " text=" + Quoted(C->GetText()));
    if (w)
        for (int i = 0; i < w->ControlCount(); ++i) Describe(w->Controls(i), "control", Lines);
}

// Collects the whole reply before printing. The closing "end" tells the reader where it stops,
// also after "quit" or an unknown command.
void Answer(const std::string& Command) {
    std::vector<std::string> lines;
    if (Command == "state") {
        for (TWinControl* w : TopLevelWindows()) Describe(w, "window", lines);
        TWinControl* focus = GetFocus();
        lines.push_back("focus " + (focus ? NameOf(focus) : std::string("-")));
        if (QApplication::activePopupWidget()) lines.push_back("popup open");
        if (QWidget* modal = QApplication::activeModalWidget())
            lines.push_back("modal " + Quoted(modal->windowTitle().toStdString()) +
                            " window=" + std::to_string(modal->winId()));
        if (Application && Application->OnTestState) Application->OnTestState(lines);
    } else if (Command == "quit") {
        if (Application && Application->GetMainForm()) Application->GetMainForm()->Close();
    } else {
        lines.push_back("unknown command " + Quoted(Command));
    }
    lines.push_back("end");
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    // Output into a pipe is buffered in blocks; without the flush the test would wait for its
    // answer.
    std::fflush(stdout);
}

}  // namespace

// Starts at 1 because argv[0] is the program's name.
bool TApplication::TestHookRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--test-hook") == 0) return true;
    return false;
}

// Needs the application object, which owns the notifier. Commands are read and answered from the
// event loop, between other events.
void TApplication::EnableTestHook() {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    // Holds an unfinished line between reads and is freed with the notifier.
    auto* pending = new std::string;
    QObject::connect(notifier, &QObject::destroyed, [pending] { delete pending; });
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pending] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {  // the test went away: nothing more to answer
            // At end of file the descriptor stays readable, so an enabled notifier would fire
            // without pause.
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, size_t(n));
        // A read can end anywhere: "sta" and then "te\nquit\n" gives "state" and "quit", in that
        // order.
        for (size_t end; (end = pending->find('\n')) != std::string::npos;) {
            std::string command = pending->substr(0, end);
            pending->erase(0, end + 1);
            if (!command.empty() && command.back() == '\r') command.pop_back();
            Answer(command);
        }
    });
}
