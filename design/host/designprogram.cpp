/*
 * Turns the command line into a run of one design session and reports the outcome as an exit
 * status. Options are parsed first, then the platform, the script, the packages and the form are
 * made ready in that order, and a failure at one of them ends the run. With no command or script
 * and a display to show it on, the designer window takes over. Otherwise the command line's
 * commands run first and the script's after them, all on the same session and through the same
 * function. Written files are held back in a shared list and committed after the last command has
 * succeeded.
 */
#include "designprogram.h"

#include "commandline.h"
#include "designscript.h"
#include "designsession.h"
#include "designerwindow.h"
#include "stdctrls/dialogs.h"
#include "windows/platform.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A display the program can show windows on: the platform is not told to
// run offscreen, and an X or Wayland server is named.
bool HasDisplay() {
    // A platform named here decides alone, and DISPLAY is not looked at. The match is by prefix,
    // so a value with options after the name, such as "offscreen:x", still counts as no display.
    if (const char* qpa = std::getenv("QT_QPA_PLATFORM"); qpa && *qpa) {
        const std::string p = qpa;
        return p.rfind("offscreen", 0) != 0 && p.rfind("minimal", 0) != 0;
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Returns the status 1 so that a caller can report and leave in one statement.
int Fail(const std::string& Where, const std::string& Reason) {
    std::cerr << "qxdesign: " << Where << ": " << Reason << std::endl;
    return 1;
}

void PrintLines(const std::vector<std::string>& Lines) {
    for (const std::string& l : Lines) std::cout << l << '\n';
}

void PrintPalette() {
    const std::vector<TPaletteEntry> entries = PaletteEntries();
    for (const std::string& page : PalettePages()) {
        std::cout << page << ':';
        for (const TPaletteEntry& e : entries)
            if (e.Page == page) std::cout << ' ' << e.ClassName;
        std::cout << '\n';
    }
}

void PrintPackages() {
    for (const TLoadedPackage& p : LoadedPackages()) {
        std::cout << p.Name << ' ' << p.FileVersion << ' ' << p.FileName << '\n';
        std::cout << "  " << p.Description << '\n';
        std::cout << " ";
        for (const std::string& c : p.Components) std::cout << ' ' << c;
        std::cout << '\n';
    }
}

// The whole text must be a number: "2" gives 2, "2x" stops at the x and is refused. The empty text
// needs its own test, as strtol then stops at the terminator just as it does after a good number.
int VerbIndex(const std::string& Text) {
    char* end = nullptr;
    const long v = std::strtol(Text.c_str(), &end, 10);
    if (Text.empty() || *end || v < INT32_MIN || v > INT32_MAX)
        throw EDesignError("'" + Text + "' is not a verb index");
    return int(v);
}

// Runs one command; a --write is staged, committed once every command ran.
void RunCommand(TDesignSession& Session, const TDesignCommand& C, std::vector<std::unique_ptr<TStagedFile>>& Writes) {
    const std::string& n = C.Name;
    if (n == "--palette") {
        PrintPalette();
    } else if (n == "--packages") {
        PrintPackages();
    } else if (n == "--drop") {
        std::cout << Session.Drop(C.Args[0], C.Parent, C.Bounds)->GetName() << '\n';
    } else if (n == "--props") {
        PrintLines(Session.Properties(C.Args[0]));
    } else if (n == "--set") {
        // The first '=' splits name from value, so a value may hold more of them: "Edit1.Text=a=b"
        // sets Edit1.Text to "a=b".
        const size_t eq = C.Args[0].find('=');
        Session.SetProperty(C.Args[0].substr(0, eq), C.Args[0].substr(eq + 1));
    } else if (n == "--edit-prop") {
        Session.EditProperty(C.Args[0]);
    } else if (n == "--verbs") {
        PrintLines(Session.Verbs(C.Args[0]));
    } else if (n == "--verb") {
        Session.ExecuteVerb(C.Args[0], VerbIndex(C.Args[1]));
    } else if (n == "--edit") {
        Session.Edit(C.Args[0]);
    } else if (n == "--size") {
        // The operand still has its "=..." part; the name is what stands before it, and the
        // numbers come already parsed in Bounds.
        Session.Size(C.Args[0].substr(0, C.Args[0].find('=')), C.Bounds.Width(), C.Bounds.Height());
    } else if (n == "--move") {
        Session.Move(C.Args[0].substr(0, C.Args[0].find('=')), C.Bounds.Left, C.Bounds.Top);
    } else if (n == "--delete") {
        Session.Delete();
    } else if (n == "--paste-at") {
        PrintLines(Session.Paste(C.Bounds.TopLeft()));
    } else if (n == "--select") {
        Session.Select(C.Args[0]);
    } else if (n == "--key") {
        Session.Key(C.Args[0]);
    } else if (n == "--align") {
        Session.Align(C.Args[0]);
    } else if (n == "--copy") {
        Session.Copy();
    } else if (n == "--cut") {
        Session.Cut();
    } else if (n == "--paste") {
        PrintLines(Session.Paste());
    } else if (n == "--undo") {
        Session.Undo();
    } else if (n == "--redo") {
        Session.Redo();
    } else if (n == "--selection") {
        PrintLines(Session.Selection());
    } else if (n == "--write") {
        // The form's text is taken now, so commands after this one do not change what this file
        // will hold.
        Writes.push_back(std::make_unique<TStagedFile>(C.Args[0], Session.FormText()));
    }
    // The next command sees this one's effect whole.
    Session.Settle();
    // Flushing after each command puts its output ahead of a message that a later failure writes
    // to stderr.
    std::cout.flush();
}

std::string PackageFileName() {
#ifdef QX_PACKAGE_FILE_NAME
    return QX_PACKAGE_FILE_NAME;
#else
    return "libQXComponents.so";
#endif
}

}  // namespace

std::string DefaultPackageFile() {
    // The error_code overloads report failure without throwing, so a missing /proc link leads on
    // to the recorded path below. A found candidate is returned with its ".." folded away:
    // /opt/qx/bin/../lib/p.so becomes /opt/qx/lib/p.so.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        // Installed side by side, under ../lib, or in the build tree.
        for (const fs::path& candidate : {dir / PackageFileName(), dir / ".." / "lib" / PackageFileName(),
                                          dir / ".." / ".." / "package" / PackageFileName()})
            if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
#ifdef QX_PACKAGE_FILE
    if (fs::is_regular_file(QX_PACKAGE_FILE, ec)) return QX_PACKAGE_FILE;
#endif
    // Empty means nothing was found; RunDesignProgram turns that into a failure asking for a
    // package by name.
    return {};
}

int RunDesignProgram(int argc, char** argv) {
    TDesignOptions options;
    // Asked before QT_QPA_PLATFORM is set further down, since HasDisplay reads that same variable.
    const bool display = HasDisplay();
    try {
        options = ParseDesignOptions(std::vector<std::string>(argv + 1, argv + argc));
        // Without a window there is nothing to do but commands.
        if (!options.Help && !options.HasForm() && options.Commands.empty() && (options.Headless || !display))
            throw EUsageError("nothing to do: give a command, or a form to design on a display");
    } catch (const EUsageError& e) {
        const std::string usage = DesignUsage();
        // The synopsis, not the whole text.
        std::cerr << "qxdesign: " << e.what() << "\n" << usage.substr(0, usage.find("\n\n") + 1)
                  << "Try 'qxdesign --help' for more.\n";
        return 2;
    }
    // Answered before the platform starts, so help needs neither a display nor a package.
    if (options.Help) {
        std::cout << DesignUsage();
        return 0;
    }

    const bool headless = options.Headless || !display;
    // Has to come before InitPlatform, because Qt reads the variable when its application object
    // is created. A value already in the environment stays as it is.
    if (headless && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    InitPlatform(argc, argv);
    Application->Initialize();
    Application->SetTitle("qxdesign");
    if (options.TestHook) Application->EnableTestHook();
    TDialogAnswers::SetHeadless(headless);

    // Declared ahead of the session and kept to the end of the run: the form handlers the script
    // queues hold a plain pointer to it. Loading it here also reports a malformed script before
    // any package is loaded.
    std::unique_ptr<TDesignScript> script;
    if (!options.Script.empty()) {
        try {
            script = TDesignScript::Load(options.Script);
        } catch (const std::exception& e) {
            return Fail("--script " + options.Script, e.what());
        }
    }

    // The default package stands in only when none is named; naming one replaces it.
    if (options.Packages.empty()) {
        const std::string package = DefaultPackageFile();
        if (package.empty()) return Fail("--package", "no QXComponents package found beside the program; name one");
        options.Packages.push_back(package);
    }
    for (const std::string& package : options.Packages) {
        try {
            LoadPackage(package);
        } catch (const std::exception& e) {
            return Fail("--package " + package, e.what());
        }
    }

    // Made after the packages are loaded, so their components are there when a form is created or
    // read. With neither a new class nor a file, the session starts without a form.
    TDesignSession session;
    try {
        if (!options.NewClass.empty()) session.NewForm(options.NewClass, options.NewName);
        else if (!options.FormFile.empty()) session.OpenForm(options.FormFile);
    } catch (const std::exception& e) {
        return Fail(options.FormFile.empty() ? "--new " + options.NewClass + " " + options.NewName : options.FormFile,
                    e.what());
    }

    if (options.Commands.empty() && !headless && !script) return RunDesignerWindow(session);

    // Must precede the first command, since a command from the command line may already open a
    // dialog that the script answers.
    if (script) script->Start();
    std::vector<std::unique_ptr<TStagedFile>> writes;
    for (const TDesignCommand& c : options.Commands) {
        try {
            RunCommand(session, c, writes);
        } catch (const std::exception& e) {
            return Fail(c.Text(), e.what());
        }
    }
    if (script) {
        // Kept outside the try so the handler can name the command. When NextCommand itself
        // throws, the assignment does not happen and step still points at the command before, the
        // one that failed to open the awaited form; it is null when no script command has run yet.
        const TDesignScript::TStep* step = nullptr;
        try {
            while ((step = script->NextCommand())) RunCommand(session, step->Command, writes);
        } catch (const std::exception& e) {
            return Fail(step ? "--script " + script->Where(*step) : "--script " + options.Script, e.what());
        }
        // Form steps still waiting count as a failure, raised before any file is committed.
        try {
            script->Finish();
        } catch (const std::exception& e) {
            return Fail("--script " + options.Script, e.what());
        }
    }
    // Reached only when every command succeeded; an earlier return leaves the staged files
    // uncommitted. Commits follow the order of the writes and stop at the first that fails.
    for (auto& w : writes) {
        try {
            w->Commit();
        } catch (const std::exception& e) {
            return Fail("--write " + w->FileName(), e.what());
        }
    }
    return 0;
}
