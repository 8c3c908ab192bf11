/*
 * Keeps one form open for design and carries out commands on it that name components and
 * properties as text. An edit reaches THostDesigner::Modified, which hands a step name to Record;
 * Record compares the form's whole text with FCurrent and stores the earlier text as an undo step.
 * Undo, redo and paste build a new form from text and swap it in, so component pointers held
 * across them are dead and things are found again by name. ClearUndo has to follow the opening of
 * another form, because the swap itself leaves the history alone. Saving writes a temporary file
 * first and renames it over the target.
 */
#include "designsession.h"

#include "core/threads.h"
#include "design/clipboard.h"
#include "filer/filer.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Form files and scripts are text of a few kilobytes; far larger is no such file.
constexpr std::streamoff kMaxFormFile = 64 << 20;
// How far back undo reaches.
constexpr size_t kMaxUndoSteps = 100;

// Keeps empty parts: "A.B" gives A and B, "A." gives A and an empty part, and an empty path gives
// one empty part. The result therefore has at least one element, which Property counts on when it
// calls front().
std::vector<std::string> SplitPath(const std::string& Path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = Path.find('.', start);
        parts.push_back(Path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Moves the editor out and leaves a null in its slot. A list is good for one successful search
// only, since a later one would call GetName on that null; Property replaces its list before it
// searches again.
std::unique_ptr<TPropertyEditor> Take(std::vector<std::unique_ptr<TPropertyEditor>>& Editors, const std::string& Name) {
    for (auto& e : Editors)
        if (SameText(e->GetName(), Name)) return std::move(e);
    return nullptr;
}

// The ancestry is compared by name, without regard to case, so this works from a class name alone
// and needs no instance.
bool IsFormClass(const std::string& ClassName) {
    for (const std::string& c : ClassAncestry(ClassName))
        if (SameText(c, "TCustomForm")) return true;
    return false;
}

// A component's name as a property: the tables leave it to the form file's
// object lines, but the designer renames components like any property.
const TPropInfo& NameProperty() {
    // Static, because editors are created with the address of this record and it has to outlive
    // them.
    static const TPropInfo info = [] {
        TPropInfo p;
        p.Name = "Name";
        p.Kind = pkString;
        // The casts here and in SetStr are unchecked. InspectedProperties offers this record only
        // for an instance that passed a dynamic_cast to TComponent.
        p.GetStr = [](TPersistent* O) { return static_cast<TComponent*>(O)->GetName(); };
        p.SetStr = [](TPersistent* O, const std::string& V) {
            if (!IsIdentifier(V)) throw EConvertError("'" + V + "' is not a valid component name");
            // The form and its components share one set of names.
            auto* c = static_cast<TComponent*>(O);
            // Looks among the components that c itself owns, which matters when c is the form. A
            // component on the form is compared with its owner's name instead. A change of case
            // only, such as bar1 to Bar1, does not count as a clash with itself.
            TComponent* other = c->FindComponent(V);
            if ((other && other != c) || (c->Owner() && SameText(c->Owner()->GetName(), V) && !SameText(c->GetName(), V)))
                throw EConvertError("A component named " + V + " already exists");
            try {
                // A name that SetName refuses comes as EInvalidOperation; it is passed on as
                // EConvertError so that callers meet one kind of error for a bad name.
                c->SetName(V);
            } catch (const EInvalidOperation& e) {
                throw EConvertError(e.what());
            }
        };
        return p;
    }();
    return info;
}

}  // namespace

// Name comes first and only for components; other persistent objects show just what their property
// table holds.
std::vector<std::unique_ptr<TPropertyEditor>> InspectedProperties(IDesigner* Designer, TPersistent* Instance) {
    std::vector<std::unique_ptr<TPropertyEditor>> editors;
    if (dynamic_cast<TComponent*>(Instance)) editors.push_back(CreatePropertyEditor(Designer, {Instance}, &NameProperty()));
    for (auto& e : GetComponentProperties(Designer, Instance)) editors.push_back(std::move(e));
    return editors;
}

// For several instances, offers the properties they have in common, in the order of the first
// one's list. Name is not among those added, as components cannot share one.
std::vector<std::unique_ptr<TPropertyEditor>> InspectedProperties(IDesigner* Designer,
                                                                  const std::vector<TPersistent*>& Instances) {
    // Also guarantees that lists.front() below exists.
    if (Instances.size() <= 1)
        return Instances.empty() ? std::vector<std::unique_ptr<TPropertyEditor>>()
                                 : InspectedProperties(Designer, Instances.front());
    std::vector<std::unique_ptr<TPropertyEditor>> editors;
    std::vector<std::vector<const TPropInfo*>> lists;
    for (TPersistent* p : Instances) lists.push_back(GetPropList(p));
    for (const TPropInfo* prop : lists.front()) {
        // Properties are matched by the address of their record, not by name: two classes that
        // each declare their own Caption do not share it, while two that inherit it from one table
        // do.
        if (!std::all_of(lists.begin() + 1, lists.end(), [prop](const std::vector<const TPropInfo*>& L) {
                return std::find(L.begin(), L.end(), prop) != L.end();
            }))
            continue;
        std::unique_ptr<TPropertyEditor> e = CreatePropertyEditor(Designer, Instances, prop);
        const TPropertyAttributes a = e->GetAttributes();
        // A property with sub-properties is left out even when it allows multiple selection, so
        // the list for several instances stays flat.
        if (a.Contains(paMultiSelect) && !a.Contains(paSubProperties)) editors.push_back(std::move(e));
    }
    return editors;
}

// Letters, digits and underscores, not starting with a digit: "Bar_2" passes, "2Bar" and the empty
// string do not. The casts are needed because the character tests are undefined for negative char
// values.
bool IsIdentifier(const std::string& Name) {
    if (Name.empty() || std::isdigit(static_cast<unsigned char>(Name[0]))) return false;
    for (char c : Name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Reads in binary, so line ends arrive as they are in the file; TextLines later drops a carriage
// return.
std::string ReadTextFile(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file " + FileName + ": " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Checked before the buffer is allocated. A size that could not be told comes as -1 and is
    // refused here too; a file of exactly the limit still passes.
    if (size < 0 || size > kMaxFormFile) throw EReadError(FileName + " is too large to be a form file or a script");
    in.seekg(0);
    std::string text(size_t(size), '\0');
    if (!in.read(text.data(), size)) throw EReadError(FileName + ": read error");
    return text;
}

// ---------------------------------------------------------------- TStagedFile

namespace {

// The file a name leads to through any symbolic links (the name itself when
// it is none, or names nothing yet).
std::string LinkTarget(const std::string& FileName) {
    namespace fs = std::filesystem;
    // Needed because rename would replace a symbolic link itself and leave the file behind it
    // unchanged.
    fs::path p = FileName;
    std::error_code ec;
    // As many links as the system itself follows before it calls it a loop.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the directory of the link: /a/f leading to ../b/g becomes
        // /a/../b/g.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

}  // namespace

// Writes the contents beside the target under a temporary name; the target stays untouched until
// Commit. Being in the same directory keeps both on one file system, which rename requires.
TStagedFile::TStagedFile(const std::string& FileName, const std::string& Contents)
    : FFileName(FileName), FTarget(LinkTarget(FileName)) {
    const size_t slash = FTarget.rfind('/');
    // The slash stays on dir, so that joining the parts works with or without a directory:
    // "forms/a" gives the pattern "forms/.a.XXXXXX", and "a" gives ".a.XXXXXX".
    const std::string dir = slash == std::string::npos ? std::string() : FTarget.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? FTarget : FTarget.substr(slash + 1);
    if (base.empty()) throw EFCreateError("Cannot create file " + FileName + ": no file name");
    std::string temp = dir + "." + base + ".XXXXXX";
    // Replaces the X characters inside temp itself, so the real name is known only after this
    // call.
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw EFCreateError("Cannot create file " + FileName + ": " + std::strerror(errno));
    FTemporary = temp;
    // The permissions a file created the ordinary way would have.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, hence the zero and the immediate restore. mkstemp
    // makes the file private to its owner; with a mask of 022 the next line widens that to 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    const char* p = Contents.data();
    size_t left = Contents.size();
    bool ok = true;
    while (left > 0 && ok) {
        // May write less than asked, so the loop goes on from where it stopped. An interrupted
        // call is repeated; any other negative result, or zero, ends the loop as a failure.
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= size_t(n);
        }
    }
    const int error = errno;
    if (close(fd) != 0) ok = false;
    if (!ok) throw EWriteError("Cannot write file " + FileName + ": " + std::strerror(error));
}

// Without a successful Commit the temporary file is removed, also when the rename itself failed,
// since FCommitted is set only after it.
TStagedFile::~TStagedFile() {
    if (!FCommitted && !FTemporary.empty()) std::remove(FTemporary.c_str());
}

// The rename puts the new file in place of the old in one step, so a reader finds one or the other
// whole. A second call does nothing.
void TStagedFile::Commit() {
    if (FCommitted) return;
    if (std::rename(FTemporary.c_str(), FTarget.c_str()) != 0)
        throw EFCreateError("Cannot create file " + FFileName + ": " + std::strerror(errno));
    FCommitted = true;
}

// ---------------------------------------------------------------- form-file text of components

namespace {

// Drops the carriage return of a CR LF line end; with it left on, BlockEnd would not recognise
// "end". A final newline adds no empty line.
std::vector<std::string> TextLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Gives npos for a line that is empty or all blanks, which callers use as the test for a blank
// line.
size_t IndentOf(const std::string& Line) { return Line.find_first_not_of(' '); }

// The object a line opens ("object NAME: CLASS" or "inherited ..."), if it opens one.
bool ObjectHeader(const std::string& Line, std::string& Name, std::string& Class) {
    // "  object Bar1: TBar" gives the name Bar1 and the class TBar. Without a colon, as in "object
    // TBar", the name is empty and the whole rest is the class.
    const size_t at = IndentOf(Line);
    if (at == std::string::npos) return false;
    std::string rest;
    if (Line.compare(at, 7, "object ") == 0) rest = Line.substr(at + 7);
    else if (Line.compare(at, 10, "inherited ") == 0) rest = Line.substr(at + 10);
    else return false;
    const size_t colon = rest.find(':');
    Name = colon == std::string::npos ? std::string() : rest.substr(0, colon);
    Class = rest.substr(colon == std::string::npos ? 0 : colon + 1);
    Class.erase(0, Class.find_first_not_of(' '));
    return true;
}

// The line that ends the object opened at Begin: "end" at its indentation.
size_t BlockEnd(const std::vector<std::string>& Lines, size_t Begin) {
    // Objects nested inside end at a deeper indentation, so their "end" is passed over. The whole
    // rest of the line is compared, which keeps "end>" from matching. Returns npos when the block
    // is not closed.
    const size_t indent = IndentOf(Lines[Begin]);
    for (size_t i = Begin + 1; i < Lines.size(); ++i)
        if (IndentOf(Lines[i]) == indent && Lines[i].compare(indent, std::string::npos, "end") == 0) return i;
    return std::string::npos;
}

// Lines First..Last, moved to start at Indent.
void AppendBlock(std::string& Out, const std::vector<std::string>& Lines, size_t First, size_t Last, size_t From,
                 size_t Indent) {
    for (size_t i = First; i <= Last; ++i) {
        // Takes off at most From blanks, so the nesting inside the block survives: with From 2 and
        // Indent 0, a line indented by 4 ends up at 2.
        const size_t at = std::min(IndentOf(Lines[i]), From);
        Out += std::string(Indent, ' ') + (at == std::string::npos ? std::string() : Lines[i].substr(at)) + "\n";
    }
}

}  // namespace

// ---------------------------------------------------------------- THostDesigner

bool THostDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
    // Handled here only if a menu handler is set. The press settles the selection and the release
    // opens the menu, so the menu finds the selection it is to work on.
    if ((Message.Msg == WM_RBUTTONDOWN || Message.Msg == WM_RBUTTONUP) && OnContextMenu && GetRoot()) {
        // The designed control the click stands for: Sender or the nearest parent the form owns.
        TControl* target = Sender;
        while (target && target != GetRoot() && target->Owner() != GetRoot()) target = target->GetParent();
        // The walk ran out of parents without meeting the form or anything it owns.
        if (!target) target = Sender;
        if (Message.Msg == WM_RBUTTONUP)
            OnContextMenu(target, Sender->ClientToScreen(PointFromLParam(Message.LParam)));
        // A selection of several keeps itself for the menu to work on.
        else if (!IsSelected(target))
            SelectComponent(target);
        return true;
    }
    if (FArmed.empty() || Message.Msg != WM_LBUTTONDOWN || !GetRoot())
        return TFormDesigner::IsDesignMsg(Sender, Message);
    // Disarmed before anything below can raise, so one arming serves one press, whether or not a
    // component comes of it.
    const std::string armed = std::exchange(FArmed, {});
    // The nearest designed control under the press that holds controls.
    TWinControl* parent = nullptr;
    // Controls that the form does not own, such as the inner parts of a component, are stepped
    // over. The form itself qualifies without the csAcceptsControls test.
    for (TControl* c = Sender; c && !parent; c = c->GetParent()) {
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && (w == GetRoot() || (w->Owner() == GetRoot() && w->GetControlStyle().Contains(csAcceptsControls))))
            parent = w;
    }
    if (!parent) parent = static_cast<TWinControl*>(static_cast<TCustomForm*>(GetRoot()));
    // The press is in Sender's coordinates; going through the screen turns it into those of the
    // parent found, which may lie several levels up.
    TPoint at = parent->ScreenToClient(Sender->ClientToScreen(PointFromLParam(Message.LParam)));
    // A drop lands on the grid, as a move would (Ctrl: at the pixel).
    const bool snap = (Message.WParam & MK_CONTROL) == 0;
    // Snapped after the conversion, so the grid counts from the parent's corner and not from
    // Sender's.
    at = TPoint(Snap(at.X, snap), Snap(at.Y, snap));
    try {
        // The form goes in as a null parent, as Drop does for an empty parent name. The rectangle
        // gives a place but no extent.
        CreateComponent(armed, parent == GetRoot() ? nullptr : parent, TRect(at.X, at.Y, at.X, at.Y));
    } catch (...) {
        // Told on failure as well, because the arming is spent either way.
        if (OnDropped) OnDropped();
        throw;
    }
    if (OnDropped) OnDropped();
    return true;
}

// Changes made while the form loads or is being destroyed make no step. The step name is taken
// here, so a command has to call SetStepName before the change is reported.
void THostDesigner::Modified() {
    TComponent* root = GetRoot();
    if (root && !root->IsLoading() && !root->IsDestroying() && OnStep) OnStep(TakeStepName());
    TFormDesigner::Modified();
}

// ---------------------------------------------------------------- TDesignSession

TDesignSession::TDesignSession() = default;

TDesignSession::~TDesignSession() { Close(); }

// The designer goes before the form it works on. History and file name are left as they are,
// because Restore also comes through here and its callers still need them. Does nothing when no
// form is open.
void TDesignSession::Close() {
    FDesigner.reset();
    if (FForm) FreeObject(FForm);
    FForm = nullptr;
}

// Takes over Form and frees the one before. The step handler is attached only now, after the
// caller has filled the form, so reading a form records no steps.
void TDesignSession::Adopt(TForm* Form, std::unique_ptr<THostDesigner> Designer) {
    Close();
    FForm = Form;
    FDesigner = std::move(Designer);
    FDesigner->OnStep = [this](const std::string& StepName) { Record(StepName); };
}

// The text used for saving, copying and comparing steps. Needs an open form; the scroll position
// is put back on failure too.
std::string TDesignSession::Snapshot() {
    // The controls as the form has them, not as the designer scrolled them;
    // without waiting, since a step is taken inside the event that made it.
    const TPoint scrolled = FForm->GetDesignScroll();
    FForm->SetDesignScroll(TPoint(0, 0));
    std::string text;
    try {
        text = WriteComponentText(FForm);
    } catch (...) {
        FForm->SetDesignScroll(scrolled);
        throw;
    }
    FForm->SetDesignScroll(scrolled);
    return text;
}

// FCurrent has to be taken afresh along with the lists: left at the former form's text, it would
// go into the history as the first step and undo would bring that form back.
void TDesignSession::ClearUndo() {
    FUndo.clear();
    FRedo.clear();
    FCurrent = FForm ? Snapshot() : std::string();
}

// FCurrent holds the text before the change. Going from text A to B stores A as the step and makes
// B current, so a step's text is the state to return to.
void TDesignSession::Record(const std::string& StepName) {
    std::string now = Snapshot();
    // A change that changed nothing the file holds (a control moved back to
    // where it was) is no step.
    if (now == FCurrent) return;
    FUndo.push_back({StepName, std::exchange(FCurrent, std::move(now)), {}});
    // The undone steps led on from a state that this change has just left.
    FRedo.clear();
    // Each step holds the whole form's text: the oldest go first.
    if (FUndo.size() > kMaxUndoSteps) FUndo.erase(FUndo.begin());
}

// Builds the new form completely before Adopt lets go of the old, so text that cannot be read
// leaves the open form in place.
void TDesignSession::AdoptText(const std::string& Text) {
    TForm* form = CreateForm<TForm>(nullptr);
    std::unique_ptr<THostDesigner> designer;
    try {
        designer = std::make_unique<THostDesigner>(form);
        ReadComponentText(form, Text);
    } catch (...) {
        // Same order as in Close: designer first, then form.
        designer.reset();
        FreeObject(form);
        throw;
    }
    // Reading the text is no edit by the user.
    designer->ResetModified();
    Adopt(form, std::move(designer));
}

// Replaces every object of the form. FUndo, FRedo and FCurrent are not touched; bringing them into
// line is up to the caller.
void TDesignSession::Restore(const std::string& Text, const std::vector<std::string>& Select) {
    const std::vector<std::string> selected = Select;  // Select may be a step about to go
    const std::string fileName = FFileName;
    AdoptText(Text);
    TForm* form = FForm;
    FFileName = fileName;
    // The new designer starts out unmodified, so this flag remembers that the form came from the
    // history or a paste rather than from its file. Save, OpenForm and NewForm clear it.
    FUndone = true;
    // Names no longer on the form are dropped, as are name paths of objects that are not
    // components. If nothing remains, the form itself is selected.
    std::vector<TPersistent*> keep;
    for (const std::string& name : selected)
        if (TComponent* c = SameText(name, form->GetName()) ? form : form->FindComponent(name)) keep.push_back(c);
    if (keep.empty()) keep.push_back(form);
    FDesigner->SetSelection(keep);
}

// With A as the last step and B current, the form is rebuilt from A, B goes to FRedo and A becomes
// current.
void TDesignSession::Undo() {
    if (!FForm) throw EDesignError("No form is open");
    if (FUndo.empty()) throw EDesignError("Nothing to undo");
    TStep step = std::move(FUndo.back());
    // Read before Restore, which replaces the designer that holds the selection. It is kept with
    // the redo step so that Redo can select the same again.
    std::vector<std::string> after = Selection();
    Restore(step.Text, after);
    FUndo.pop_back();
    FRedo.push_back({step.Name, std::exchange(FCurrent, std::move(step.Text)), std::move(after)});
}

// The mirror of Undo: the current text goes back to FUndo and the step's text becomes current.
void TDesignSession::Redo() {
    if (!FForm) throw EDesignError("No form is open");
    if (FRedo.empty()) throw EDesignError("Nothing to redo");
    TStep step = std::move(FRedo.back());
    // A step done again selects what it selected (a paste its copies).
    Restore(step.Text, step.Selected);
    FRedo.pop_back();
    // The selection stays empty because Undo works from the live selection and does not read this
    // one.
    FUndo.push_back({step.Name, std::exchange(FCurrent, std::move(step.Text)), {}});
}

// The checks come first, so a refused name leaves the open form as it was.
void TDesignSession::NewForm(const std::string& ClassName, const std::string& Name) {
    if (!IsIdentifier(ClassName)) throw EDesignError("'" + ClassName + "' is not a class name");
    if (!IsIdentifier(Name)) throw EDesignError("'" + Name + "' is not a component name");
    // A class name that is not registered is accepted, as a form's class may exist only in the
    // design; a registered one has to descend from TCustomForm.
    if (FindComponentClass(ClassName) && !IsFormClass(ClassName))
        throw EDesignError(ClassName + " is not a form class");
    TForm* form = CreateForm<TForm>(nullptr);
    auto designer = std::make_unique<THostDesigner>(form);
    form->SetName(Name);
    form->SetCaption(Name);
    // The object is a plain TForm in any case; another class name is merely recorded on it.
    if (!SameText(ClassName, form->ClassName())) form->SetDesignClassName(ClassName);
    designer->ResetModified();
    Adopt(form, std::move(designer));
    FFileName.clear();
    FUndone = false;
    // Has to come after Adopt, since it takes the text of the form now open.
    ClearUndo();
}

// If the file cannot be read, the exception leaves before the file name and history change, so the
// former form stays open with both.
void TDesignSession::OpenForm(const std::string& FileName) {
    AdoptText(ReadTextFile(FileName));
    FFileName = FileName;
    FUndone = false;
    ClearUndo();
}

// The recorded design class wins over the object's own class, as NewForm stores a differing name
// there. Empty when no form is open.
std::string TDesignSession::FormClassName() const {
    if (!FForm) return {};
    return FForm->GetDesignClassName().empty() ? std::string(FForm->ClassName()) : FForm->GetDesignClassName();
}

// Raises instead of returning null, so callers use the result unchecked. The form's own name is
// tested apart, because FindComponent searches what the form owns.
TComponent* TDesignSession::Component(const std::string& Name) const {
    if (!FForm) throw EDesignError("No form is open");
    if (!Name.empty()) {
        if (SameText(Name, FForm->GetName())) return FForm;
        if (TComponent* c = FForm->FindComponent(Name)) return c;
    }
    throw EDesignError("No component named '" + Name + "' on " + FForm->GetName());
}

// An object that is not a component can be reached only while it is selected; anything else is
// looked up as a component.
TPersistent* TDesignSession::Persistent(const std::string& Name) const {
    if (FDesigner)
        for (TPersistent* p : FDesigner->GetSelections())
            if (!dynamic_cast<TComponent*>(p) && SameText(p->GetNamePath(), Name)) return p;
    return Component(Name);
}

// Walks a path such as NAME.PROP.SUB one editor at a time and returns the last. With an object
// selected whose name path is "A.B", the path "A.B.Caption" means its Caption; otherwise it means
// Caption inside property B of component A.
std::unique_ptr<TPropertyEditor> TDesignSession::Property(const std::string& Path) {
    // A selected object that is no component (a group of a bar) is named by
    // its name path, which may hold dots itself: the longest one that fits.
    std::string object;
    if (FDesigner)
        for (TPersistent* p : FDesigner->GetSelections()) {
            // The character after the name has to be a dot, so "A.B" does not claim
            // "A.B2.Caption". The size test before it keeps that index inside the path.
            const std::string name = p->GetNamePath();
            if (!dynamic_cast<TComponent*>(p) && name.size() > object.size() && Path.size() > name.size() &&
                SameText(Path.substr(0, name.size()), name) && Path[name.size()] == '.')
                object = name;
        }
    std::vector<std::string> parts = SplitPath(object.empty() ? Path : Path.substr(object.size() + 1));
    if (object.empty()) {
        // Both branches leave at least two parts, so the loop below runs and the editor returned
        // is not null.
        if (parts.size() < 2) throw EDesignError("'" + Path + "' names no property (NAME.PROP)");
        object = parts.front();
    } else {
        parts.insert(parts.begin(), object);
    }
    std::vector<std::unique_ptr<TPropertyEditor>> editors = InspectedProperties(FDesigner.get(), Persistent(object));
    std::unique_ptr<TPropertyEditor> editor;
    std::string reached = object;
    for (size_t i = 1; i < parts.size(); ++i) {
        editor = Take(editors, parts[i]);
        if (!editor) throw EDesignError(reached + " has no property '" + parts[i] + "'");
        reached += "." + editor->GetName();
        // Only parts with another one after them need sub-properties; the last may be of any kind.
        if (i + 1 < parts.size()) {
            if (!editor->GetAttributes().Contains(paSubProperties))
                throw EDesignError(reached + " has no sub-properties");
            editors = editor->GetProperties();
        }
    }
    return editor;
}

// Names are checked before the designer is asked to create anything, so a wrong one changes
// nothing.
TComponent* TDesignSession::Drop(const std::string& ClassName, const std::string& ParentName, const TRect& Bounds) {
    if (!FForm) throw EDesignError("No form is open");
    TWinControl* parent = nullptr;
    if (!ParentName.empty()) {
        TComponent* c = Component(ParentName);
        parent = dynamic_cast<TWinControl*>(c);
        if (!parent) throw EDesignError(c->GetName() + " cannot hold controls");
    }
    if (!FindComponentClass(ClassName)) throw EDesignError("Unknown component class '" + ClassName + "'");
    return FDesigner->CreateComponent(ClassName, parent, Bounds);
}

void ForEachProperty(std::vector<std::unique_ptr<TPropertyEditor>> Editors, int Depth,
                     const std::function<void(std::unique_ptr<TPropertyEditor> Editor, int Depth)>& Proc,
                     bool ByName) {
    // Each level is sorted by itself, so sub-properties stay beneath their owner. Case is ignored,
    // and equal names keep their order.
    if (ByName)
        std::stable_sort(Editors.begin(), Editors.end(), [](const auto& A, const auto& B) {
            return UpperCase(A->GetName()) < UpperCase(B->GetName());
        });
    for (auto& e : Editors) {
        // Owned objects nest only a few levels; the bound guards a cycle.
        std::vector<std::unique_ptr<TPropertyEditor>> sub;
        // Fetched before Proc, which takes the editor over and may destroy it. Levels 0 to 4 are
        // reported; at 4 no deeper ones are fetched.
        if (Depth < 4 && e->GetAttributes().Contains(paSubProperties)) sub = e->GetProperties();
        Proc(std::move(e), Depth);
        ForEachProperty(std::move(sub), Depth + 1, Proc, ByName);
    }
}

std::vector<std::string> TDesignSession::Properties(const std::string& Name) {
    TPersistent* p = Persistent(Name);
    std::vector<std::string> lines;
    ForEachProperty(InspectedProperties(FDesigner.get(), p), 0, [&](std::unique_ptr<TPropertyEditor> E, int Depth) {
        // Two blanks for each level, so a sub-property of a top-level property starts in the third
        // column.
        lines.push_back(std::string(size_t(2 * Depth), ' ') + E->GetName() + " = " + E->GetValue());
    });
    return lines;
}

void TDesignSession::SetProperty(const std::string& Path, const std::string& Value) {
    std::unique_ptr<TPropertyEditor> editor = Property(Path);
    const TPropertyAttributes attributes = editor->GetAttributes();
    // A read-only value list still takes one of its values.
    if (attributes.Contains(paReadOnly) && !attributes.Contains(paValueList))
        throw EDesignError("Property " + Path + " is read-only");
    // Set before the value, because Modified takes the name at the moment the change is reported.
    FDesigner->SetStepName("Set " + Path);
    try {
        editor->SetValue(Value);
    } catch (...) {
        // A value the editor refused names no later step.
        FDesigner->SetStepName({});
        throw;
    }
}

void TDesignSession::EditProperty(const std::string& Path) {
    std::unique_ptr<TPropertyEditor> editor = Property(Path);
    if (!editor->GetAttributes().Contains(paDialog)) throw EDesignError("Property " + Path + " has no editor");
    editor->Edit();
}

// The number before each verb is the index that ExecuteVerb expects.
std::vector<std::string> TDesignSession::Verbs(const std::string& Name) {
    std::unique_ptr<TComponentEditor> editor = CreateComponentEditor(Component(Name), FDesigner.get());
    std::vector<std::string> lines;
    const int count = editor->GetVerbCount();
    for (int i = 0; i < count; ++i) lines.push_back(IntToStr(i) + " " + editor->GetVerb(i));
    return lines;
}

void TDesignSession::ExecuteVerb(const std::string& Name, int Index) {
    TComponent* c = Component(Name);
    std::unique_ptr<TComponentEditor> editor = CreateComponentEditor(c, FDesigner.get());
    const int count = editor->GetVerbCount();
    // Tested apart from the range, which would otherwise read 0..-1 in the message.
    if (count == 0) throw EDesignError(c->GetName() + " has no verbs");
    if (Index < 0 || Index >= count)
        throw EDesignError("Verb index " + IntToStr(Index) + " is outside 0.." + IntToStr(count - 1));
    editor->ExecuteVerb(Index);
}

void TDesignSession::Edit(const std::string& Name) {
    TComponent* c = Component(Name);
    CreateComponentEditor(c, FDesigner.get())->Edit();
}

// The upper left corner stays: at Left 10 a width of 80 puts Right at 90. The form is refused,
// since it is no control on itself.
void TDesignSession::Size(const std::string& Name, int Width, int Height) {
    auto* control = dynamic_cast<TControl*>(Component(Name));
    if (!control || control == FForm) throw EDesignError(Name + " is not a control on the form");
    if (Width < 1 || Height < 1) throw EDesignError("A control is at least 1 x 1");
    TRect r = control->GetBoundsRect();
    r.Right = r.Left + Width;
    r.Bottom = r.Top + Height;
    FDesigner->SetControlBounds(control, r);
    // The name has to be in place before Modified, which takes it for the undo step.
    FDesigner->SetStepName("Size " + control->GetName());
    FDesigner->Modified();
}

// Width and height are read from the control, so only its place changes. The step is named and
// reported as in Size.
void TDesignSession::Move(const std::string& Name, int Left, int Top) {
    auto* control = dynamic_cast<TControl*>(Component(Name));
    if (!control || control == FForm) throw EDesignError(Name + " is not a control on the form");
    FDesigner->SetControlBounds(control, TRect(Left, Top, Left + control->GetWidth(), Top + control->GetHeight()));
    FDesigner->SetStepName("Move " + control->GetName());
    FDesigner->Modified();
}

void TDesignSession::Delete() {
    if (!FForm) throw EDesignError("No form is open");
    const std::vector<TPersistent*> s = FDesigner->GetSelections();
    // Only components the form owns count. A selection of just the form, or of objects that are
    // not components, raises instead of silently deleting nothing.
    if (std::none_of(s.begin(), s.end(), [this](TPersistent* P) {
            auto* c = dynamic_cast<TComponent*>(P);
            return c && c != FForm && c->Owner() == FForm;
        }))
        throw EDesignError("No component is selected");
    FDesigner->DeleteSelection();
}

// The selection changes only after every name has been found. An empty string, or a comma at the
// end, yields an empty name, which Component refuses.
void TDesignSession::Select(const std::string& Names) {
    std::vector<TPersistent*> chosen;
    size_t at = 0;
    while (at <= Names.size()) {
        const size_t comma = std::min(Names.find(',', at), Names.size());
        chosen.push_back(Component(Names.substr(at, comma - at)));
        at = comma + 1;
    }
    FDesigner->SetSelection(chosen);
}

void TDesignSession::Key(const std::string& Key) {
    if (!FForm) throw EDesignError("No form is open");
    TShiftState shift;
    std::string rest = Key;
    // Goes round until no prefix is left, so their order is free: "Shift+Ctrl+Left" loses Shift+
    // in the first round and Ctrl+ in the second. A prefix with nothing after it is not taken off
    // and is refused below as a key.
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, item] : {std::pair{"Ctrl+", ssCtrl}, std::pair{"Shift+", ssShift}})
            if (rest.size() > std::strlen(prefix) && SameText(rest.substr(0, std::strlen(prefix)), prefix)) {
                shift.Include(item);
                rest = rest.substr(std::strlen(prefix));
                more = true;
            }
    }
    static const std::pair<const char*, uint16_t> keys[] = {{"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP},
                                                          {"Down", VK_DOWN}, {"Tab", VK_TAB}, {"Escape", VK_ESCAPE},
                                                          {"Delete", VK_DELETE}};
    for (auto [name, vk] : keys)
        if (SameText(rest, name)) {
            // The shift state travels in the message itself, as its last parameter.
            FForm->Perform(WM_KEYDOWN, vk, intptr_t(shift.Bits()));
            return;
        }
    throw EDesignError("'" + Key + "' is not a key of the designer (Left, Right, Up, Down, Tab, Escape, Delete)");
}

void TDesignSession::Align(const std::string& How) {
    if (!FForm) throw EDesignError("No form is open");
    // The error message below repeats these words by hand; a new one has to be added in both
    // places.
    static const std::pair<const char*, TDesignAlign> ways[] = {
        {"left", daLefts},          {"right", daRights},       {"top", daTops},
        {"bottom", daBottoms},      {"hcenter", daCentresAcross}, {"vcenter", daCentresDown},
        {"width", daSameWidth},     {"height", daSameHeight},  {"across", daSpaceAcross},
        {"down", daSpaceDown}};
    for (auto [name, how] : ways)
        if (SameText(How, name)) {
            FDesigner->AlignSelection(how);
            return;
        }
    throw EDesignError("'" + How + "' is no alignment (left, right, top, bottom, hcenter, vcenter, width, height, "
                       "across, down)");
}

// Cuts the selected components out of the form's text, so a container brings along the controls
// inside it.
std::string TDesignSession::CopyText() {
    if (!FForm) throw EDesignError("No form is open");
    std::vector<TComponent*> chosen;
    for (TPersistent* p : FDesigner->GetSelections())
        if (auto* c = dynamic_cast<TComponent*>(p); c && c != FForm && c->Owner() == FForm) chosen.push_back(c);
    // A control held by another one copied goes with it.
    std::erase_if(chosen, [&](TComponent* C) {
        auto* control = dynamic_cast<TControl*>(C);
        for (TControl* up = control ? control->GetParent() : nullptr; up; up = up->GetParent())
            if (std::find(chosen.begin(), chosen.end(), up) != chosen.end()) return true;
        return false;
    });
    if (chosen.empty()) throw EDesignError("No component is selected");
    const std::vector<std::string> lines = TextLines(Snapshot());
    std::string out;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string name, cls;
        if (!ObjectHeader(lines[i], name, cls)) continue;
        const bool wanted = std::any_of(chosen.begin(), chosen.end(), [&](TComponent* C) { return SameText(C->GetName(), name); });
        const size_t end = BlockEnd(lines, i);
        if (!wanted || end == std::string::npos) continue;
        // Moved to the margin, so objects copied from different depths all start at the same
        // indentation, as Paste demands.
        AppendBlock(out, lines, i, end, IndentOf(lines[i]), 0);
        i = end;
    }
    return out;
}

void TDesignSession::Copy() { SetClipboardText(CopyText()); }

// Copy raises when no component is selected, so nothing is deleted that did not reach the
// clipboard.
void TDesignSession::Cut() {
    Copy();
    FDesigner->SetStepName("Cut");
    FDesigner->DeleteSelection();
}

std::vector<std::string> TDesignSession::Paste(std::optional<TPoint> At) { return Paste(GetClipboardText(), At); }

// Works on text: checks and renames the pasted objects, inserts them into the form's text,
// rebuilds the form through Restore, then places the copies. Returns the new names of the
// outermost ones.
std::vector<std::string> TDesignSession::Paste(const std::string& Text, std::optional<TPoint> At) {
    if (!FForm) throw EDesignError("No form is open");
    std::vector<std::string> pasted = TextLines(Text);
    // With blank lines gone, IndentOf gives a real column for each line below.
    std::erase_if(pasted, [](const std::string& L) { return IndentOf(L) == std::string::npos; });
    // Whole objects only, the outermost at one indentation.
    const auto noComponents = [] { return EDesignError("The clipboard holds no components"); };
    std::vector<size_t> tops;
    std::string name, cls;
    for (size_t i = 0; i < pasted.size();) {
        // Between the outermost objects nothing else may stand: each has to begin on the line
        // right after the "end" before it.
        if (!ObjectHeader(pasted[i], name, cls) || (!tops.empty() && IndentOf(pasted[i]) != IndentOf(pasted[tops[0]])))
            throw noComponents();
        const size_t end = BlockEnd(pasted, i);
        if (end == std::string::npos) throw noComponents();
        tops.push_back(i);
        i = end + 1;
    }
    if (tops.empty()) throw noComponents();
    // Fresh names: the class's base and the first number free on the form
    // and among the components pasted before.
    std::vector<std::string> taken;
    std::vector<std::pair<std::string, std::string>> renamed;  // old, new of the outermost
    for (size_t i = 0; i < pasted.size(); ++i) {
        if (!ObjectHeader(pasted[i], name, cls)) continue;
        // Also refuses text after the class, because the header is rebuilt below from the name and
        // class alone.
        if (!IsIdentifier(cls)) throw noComponents();
        // TBar gives Bar, so the copy is called Bar1, or Bar2 if Bar1 is taken. A class called
        // just T keeps its letter.
        const std::string base = cls.size() > 1 && (cls[0] == 'T' || cls[0] == 't') ? cls.substr(1) : cls;
        std::string fresh;
        for (int n = 1;; ++n) {
            fresh = base + IntToStr(n);
            if (!FForm->FindComponent(fresh) && !SameText(fresh, FForm->GetName()) &&
                std::none_of(taken.begin(), taken.end(), [&](const std::string& T) { return SameText(T, fresh); }))
                break;
        }
        // Nested objects get fresh names as well, but only the outermost are remembered for
        // selecting and moving, since the inner ones move with their parent.
        taken.push_back(fresh);
        if (std::find(tops.begin(), tops.end(), i) != tops.end()) renamed.push_back({name, fresh});
        const size_t at = IndentOf(pasted[i]);
        const bool inherited = pasted[i].compare(at, 10, "inherited ") == 0;
        pasted[i] = pasted[i].substr(0, at) + (inherited ? "inherited " : "object ") + fresh + ": " + cls;
    }
    // Into the selected control that holds controls, else into the form.
    TComponent* target = FForm;
    const std::vector<TPersistent*> selection = FDesigner->GetSelections();
    if (selection.size() == 1)
        if (auto* w = dynamic_cast<TWinControl*>(selection.front());
            w && w->Owner() == FForm && w->GetControlStyle().Contains(csAcceptsControls))
            target = w;
    const std::vector<std::string> lines = TextLines(Snapshot());
    size_t begin = 0;
    for (size_t i = 0; i < lines.size() && target != FForm; ++i)
        if (ObjectHeader(lines[i], name, cls) && SameText(name, target->GetName())) begin = i;
    const size_t end = BlockEnd(lines, begin);
    if (end == std::string::npos) throw EDesignError("The form's text cannot be read back");
    std::string text;
    // The copies go in just before the target's "end", after its properties and the objects it
    // already holds. A target indented by 2 gets them at 4.
    for (size_t i = 0; i < end; ++i) text += lines[i] + "\n";
    AppendBlock(text, pasted, 0, pasted.size() - 1, IndentOf(pasted[tops[0]]), IndentOf(lines[begin]) + 2);
    for (size_t i = end; i < lines.size(); ++i) text += lines[i] + "\n";

    // Originals still on the form: the copies land a grid step away.
    std::vector<std::string> shifted;
    // After a cut the originals are gone, so the copies return to the old place; after a copy they
    // are shifted to keep them from covering the originals.
    for (const auto& [old, fresh] : renamed)
        if (!old.empty() && FForm->FindComponent(old)) shifted.push_back(fresh);
    try {
        // From here on target and selection point to freed objects; only names carry over.
        // FCurrent still holds the text before the paste.
        Restore(text, Selection());
    } catch (const std::exception& e) {
        throw EDesignError(std::string("Cannot paste: ") + e.what());
    }
    std::vector<TPersistent*> added;
    std::vector<std::string> names;
    std::vector<TControl*> controls;
    for (const auto& [old, fresh] : renamed) {
        TComponent* c = FForm->FindComponent(fresh);
        if (!c) continue;
        // A component that is not a control has no place to adjust, but is still selected and
        // named in the result.
        if (auto* control = dynamic_cast<TControl*>(c)) controls.push_back(control);
        added.push_back(c);
        names.push_back(c->GetName());
    }
    // At the point asked for, else a grid step from originals still here.
    TPoint offset;
    if (At && !controls.empty()) {
        // The upper left corner of the box round all copies goes to At, and their distances stay.
        // Copies at 10,20 and 30,5 have the corner 10,5; with At 50,50 they move by 40,45 to 50,65
        // and 70,50.
        TPoint topLeft = controls.front()->GetBoundsRect().TopLeft();
        for (TControl* c : controls) topLeft = TPoint(std::min(topLeft.X, c->GetLeft()), std::min(topLeft.Y, c->GetTop()));
        offset = TPoint(At->X - topLeft.X, At->Y - topLeft.Y);
    }
    const int step = FDesigner->GetGridSize();
    for (TControl* control : controls) {
        const bool shift = std::find(shifted.begin(), shifted.end(), control->GetName()) != shifted.end();
        // A point asked for overrides the grid step, which applies only to copies whose original
        // is still there.
        const TPoint by = At ? offset : shift ? TPoint(step, step) : TPoint(0, 0);
        if (by.X || by.Y)
            control->SetBounds(control->GetLeft() + by.X, control->GetTop() + by.Y, control->GetWidth(),
                               control->GetHeight());
    }
    FDesigner->SetSelection(added);
    FDesigner->SetStepName("Paste");
    // Reported once, after the moves, so insertion and placing make one undo step: Record compares
    // the result with the text from before Restore.
    FDesigner->Modified();
    return names;
}

// Gives name paths, not pointers, so that the list outlives the form when Restore replaces it.
// Empty when no form is open.
std::vector<std::string> TDesignSession::Selection() {
    std::vector<std::string> lines;
    if (FDesigner)
        for (TPersistent* p : FDesigner->GetSelections()) lines.push_back(p->GetNamePath());
    return lines;
}

// The body runs at least once, so messages already posted are delivered even when no thread is
// running. Record takes its text through Snapshot and avoids this wait, as it runs inside an
// event.
void TDesignSession::Settle() {
    do {
        CheckSynchronize(5);
        ProcessPostedMessages();
    } while (RunningThreadCount() > 0);
}

std::string TDesignSession::FormText() {
    if (!FForm) throw EDesignError("No form is open");
    Settle();
    return Snapshot();
}

// The text is taken before any file is created, and the flags are cleared only once the rename has
// succeeded, so a failed save leaves the form marked as changed. The history stays, and undo can
// go back past a save.
void TDesignSession::Save(const std::string& FileName) {
    TStagedFile file(FileName, FormText());
    file.Commit();
    FFileName = FileName;
    FDesigner->ResetModified();
    FUndone = false;
}
