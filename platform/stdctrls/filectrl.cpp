/*
 * Fills a combo box with the machine's file-system roots and a list box with one folder's path and
 * subfolders. A pick in the combo, or SetDrive, hands the new root to the linked list's
 * SetDirectory; nothing flows back from the list to the combo. In the list each change of folder
 * goes through ReadDirectory, which replaces the folder, its parts, its subfolders and the items
 * together. The other methods rely on that: an item index below the number of path parts is a
 * part, and the rest are subfolders.
 */
#include "stdctrls/filectrl.h"

#include "filer/filer.h"
#include "windows/windowimpl.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

// ---------------------------------------------------------------- TDriveComboBox

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    // The list must be built before SetDrive, which can only choose among the items already there.
    SetStyle(csDropDownList);
    BuildList();
    SetDrive(QDir::currentPath().toStdString());
}

TDriveComboBox::~TDriveComboBox() = default;

// Merges two sources that may both report a root. Cleaning the paths gives equal roots the same
// spelling, and sorting puts them side by side, which std::unique needs to drop the repeats.
void TDriveComboBox::BuildList() {
    std::vector<std::string> roots;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady()) roots.push_back(QDir::cleanPath(s.rootPath()).toStdString());
    for (const QFileInfo& d : QDir::drives()) roots.push_back(QDir::cleanPath(d.absoluteFilePath()).toStdString());
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    // The selection is kept by text and read before Clear, because a new or missing mount shifts
    // the indexes.
    std::string current = GetDrive();
    TStrings* items = GetItems();
    items->BeginUpdate();
    items->Clear();
    for (const std::string& r : roots) items->Add(r);
    items->EndUpdate();
    SetItemIndex(items->IndexOf(current));
}

std::string TDriveComboBox::GetDrive() const {
    int i = GetItemIndex();
    return i >= 0 ? const_cast<TDriveComboBox*>(this)->GetItems()->Get(i) : std::string();
}

void TDriveComboBox::SetDrive(const std::string& Value) {
    QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(Value)).absoluteFilePath());
    TStrings* items = GetItems();
    int best = -1;
    qsizetype bestLen = -1;
    for (int i = 0; i < items->Count(); ++i) {
        QString root = QString::fromStdString(items->Get(i));
        // The added slash keeps "/home" from claiming "/homework". For "/home/docs" both "/"
        // (length 1) and "/home" (length 5) match, and the longer one wins.
        bool holds = path == root || path.startsWith(root.endsWith('/') ? root : root + "/");
        if (holds && root.size() > bestLen) {
            best = i;
            bestLen = root.size();
        }
    }
    if (best < 0 || best == GetItemIndex()) return;
    SetItemIndex(best);
    // While the form loads the list is left alone; Loaded brings the two together afterwards.
    if (FDirList && !IsLoading()) FDirList->SetDirectory(GetDrive());
}

void TDriveComboBox::SetDirList(TDirectoryListBox* Value) {
    FDirList = Value;
    if (Value) Value->FreeNotification(this);
}

// Drops the link when the list is freed, so that later picks do not reach a dead object.
void TDriveComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDirList) FDirList = nullptr;
}

void TDriveComboBox::Change() {
    // The list moves first, so whatever the inherited Change runs finds it on the new drive.
    if (FDirList && GetItemIndex() >= 0) FDirList->SetDirectory(GetDrive());
    TCustomComboBox::Change();
}

void TDriveComboBox::Loaded() {
    TCustomComboBox::Loaded();
    // The list follows the drive the form starts on.
    if (FDirList && GetItemIndex() >= 0) {
        QString dir = QString::fromStdString(FDirList->GetDirectory());
        QString drive = QString::fromStdString(GetDrive());
        if (!dir.startsWith(drive)) FDirList->SetDirectory(GetDrive());
    }
}

// ---------------------------------------------------------------- TDirectoryListBox

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(16);
    ReadDirectory(QDir::currentPath().toStdString());
}

TDirectoryListBox::~TDirectoryListBox() = default;

// Works in local variables until nothing more about the folder can fail, so a missing or
// unreadable one throws with the old listing intact. It does not call Change; SetDirectory does
// that.
void TDirectoryListBox::ReadDirectory(const std::string& Path) {
    QFileInfo info(QString::fromStdString(Path));
    if (!info.exists() || !info.isDir()) throw EInOutError("Directory " + Path + " does not exist");
    QString clean = QDir::cleanPath(info.absoluteFilePath());
    QDir dir(clean);
    if (!dir.isReadable()) throw EInOutError("Directory " + clean.toStdString() + " cannot be read");
    std::vector<std::string> parts;
    // The root ("/" or a drive) first, then each folder down to this one.
    QString root = QDir(clean).rootPath();
    parts.push_back(QDir::cleanPath(root).toStdString());
    // "/home/docs" has the root "/", which leaves "home/docs" and gives the parts "/", "home",
    // "docs". For the root itself nothing is left, and it stays the only part.
    QString rest = clean.mid(root.size());
    for (const QString& p : rest.split('/', Qt::SkipEmptyParts)) parts.push_back(p.toStdString());
    std::vector<std::string> subs;
    // Hidden folders are left out, as the filter does not ask for them.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        subs.push_back(name.toStdString());
    FDirectory = clean.toStdString();
    FPathParts = std::move(parts);
    FSubDirs = std::move(subs);
    TStrings* items = GetItems();
    items->BeginUpdate();
    items->Clear();
    for (const std::string& p : FPathParts) items->Add(p);
    for (const std::string& s : FSubDirs) items->Add(s);
    items->EndUpdate();
    // Selects the folder itself, the last path part: index 2 of three parts.
    SetItemIndex(int(FPathParts.size()) - 1);
}

void TDirectoryListBox::SetDirectory(const std::string& Value) {
    std::string before = FDirectory;
    ReadDirectory(Value);
    // Compares cleaned paths, so another spelling of the same folder is no change.
    if (FDirectory != before) Change();
}

// Path refers to FDirectory itself here, so ReadDirectory must be done with Path before it assigns
// that member.
void TDirectoryListBox::Rescan() { ReadDirectory(FDirectory); }

void TDirectoryListBox::Resize() {
    TCustomListBox::Resize();
    ShowCurrent();
}

void TDirectoryListBox::Loaded() {
    TCustomListBox::Loaded();
    ShowCurrent();
}

void TDirectoryListBox::ShowCurrent() {
    // The list reads its folder before its form gives it its size: the
    // current folder stays in view at any size.
    const int i = GetItemIndex(), rows = std::max(1, GetClientHeight() / GetItemHeight());
    if (i < 0) return;
    // Scrolls no further than needed: with 6 rows from top 0, index 9 moves the top to 4, so rows
    // 4 to 9 show.
    if (i < GetTopIndex()) SetTopIndex(i);
    else if (i >= GetTopIndex() + rows) SetTopIndex(i - rows + 1);
}

std::string TDirectoryListBox::GetItemPath(int Index) const {
    int count = int(FPathParts.size() + FSubDirs.size());
    if (Index < 0 || Index >= count) TList::Error(Index);
    QString path;
    // A subfolder takes the whole path first and then its own name. With the parts "/", "home",
    // "docs" and the subfolders "a", "b", index 1 gives "/home" and index 4 gives "/home/docs/b".
    int upto = Index < int(FPathParts.size()) ? Index : int(FPathParts.size()) - 1;
    for (int i = 0; i <= upto; ++i) {
        QString part = QString::fromStdString(FPathParts[size_t(i)]);
        // The root already ends in a slash, so none is added after it.
        if (i == 0) path = part;
        else path = path.endsWith('/') ? path + part : path + "/" + part;
    }
    if (Index >= int(FPathParts.size())) {
        QString sub = QString::fromStdString(FSubDirs[size_t(Index) - FPathParts.size()]);
        path = path.endsWith('/') ? path + sub : path + "/" + sub;
    }
    return path.toStdString();
}

std::string TDirectoryListBox::GetSelectedPath() const {
    int i = GetItemIndex();
    return i >= 0 ? GetItemPath(i) : std::string();
}

void TDirectoryListBox::OpenCurrent() {
    int i = GetItemIndex();
    // A path part leads up and a subfolder leads down.
    if (i >= 0) SetDirectory(GetItemPath(i));
}

void TDirectoryListBox::Change() {
    if (FOnChange) FOnChange(this);
}

void TDirectoryListBox::WndProc(TMessage& Message) {
    // The list box turns every press into a drag in automatic drag mode; a
    // double click still opens the entry.
    if (Message.Msg == WM_LBUTTONDBLCLK && GetDragMode() == dmAutomatic && !IsDesigning()) {
        int i = ItemAtPos(PointFromLParam(Message.LParam), true);
        if (i >= 0) {
            // DblClick opens the selected entry, so the one under the pointer has to be selected
            // first.
            SetItemIndex(i);
            DblClick();
        }
        return;
    }
    TCustomListBox::WndProc(Message);
}

void TDirectoryListBox::DblClick() {
    // The inherited handling runs while the clicked entry is still selected; opening it rebuilds
    // the items.
    TCustomListBox::DblClick();
    OpenCurrent();
}

void TDirectoryListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (GetOnDrawItem()) {
        TCustomListBox::DrawItem(Index, Rect, State);
        return;
    }
    TCanvas* c = GetCanvas();
    c->FillRect(Rect);
    bool onPath = Index < int(FPathParts.size());
    // Each path part sits one step deeper than the one before, and all subfolders share the next
    // step. With three parts the current folder starts at 2 + 2 * 8 = 18 pixels and its subfolders
    // at 26.
    int level = onPath ? Index : int(FPathParts.size());
    int x = Rect.Left + 2 + level * 8;
    int top = Rect.Top + std::max(0, (Rect.Height() - 12) / 2);
    // A small folder: a tab on top of a body; open folders show a lighter flap.
    TColor saveBrush = c->GetBrush()->GetColor();
    c->GetPen()->SetColor(clBlack);
    c->GetPen()->SetStyle(psSolid);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(TColor(0x00B0E8F8));
    c->Rectangle(x, top + 1, x + 6, top + 4);
    c->GetBrush()->SetColor(onPath ? TColor(0x0080D0F0) : TColor(0x0060C0E0));
    c->Rectangle(x, top + 3, x + 14, top + 12);
    if (onPath) {
        c->GetBrush()->SetColor(TColor(0x00C0F0FF));
        c->Rectangle(x + 2, top + 6, x + 14, top + 12);
    }
    c->GetBrush()->SetColor(saveBrush);
    c->GetBrush()->SetStyle(bsSolid);
    c->SetBkMode(TRANSPARENT);
    if (Index < GetItems()->Count()) {
        // Measuring fixed text with a tall and a descending letter gives every row the same
        // baseline.
        int textTop = Rect.Top + std::max(0, (Rect.Height() - c->TextHeight("Wg")) / 2);
        c->TextOut(x + 18, textTop, GetItems()->Get(Index));
    }
}

namespace {
const std::vector<std::string> kComboStyleNames = {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                                   "csOwnerDrawVariable"};
}  // namespace

QX_PUBLISHED(TDriveComboBox, TCustomComboBox) {
    // The items come from the machine, not from the form.
    P.Object("Items", &TDriveComboBox::GetItems).Stored([](TDriveComboBox*) { return false; });
    P.Int("ItemIndex", &TDriveComboBox::GetItemIndex, &TDriveComboBox::SetItemIndex)
        .Stored([](TDriveComboBox*) { return false; });
    // The default matches the style set in the constructor.
    P.Enum("Style", kComboStyleNames, &TDriveComboBox::GetStyle, &TDriveComboBox::SetStyle, csDropDownList);
    P.String("Text", &TDriveComboBox::GetText, &TDriveComboBox::SetText).Stored([](TDriveComboBox*) {
        return false;
    });
    P.Component<TDirectoryListBox>("DirList", &TDriveComboBox::GetDirList, &TDriveComboBox::SetDirList);
    P.String("Drive", &TDriveComboBox::GetDrive, &TDriveComboBox::SetDrive).Stored([](TDriveComboBox*) {
        return false;
    });
    P.Event("OnChange", &TDriveComboBox::GetOnChange, &TDriveComboBox::SetOnChange);
}

QX_PUBLISHED(TDirectoryListBox, TCustomListBox) {
    P.String("Directory", &TDirectoryListBox::GetDirectory, &TDirectoryListBox::SetDirectory)
        .Stored([](TDirectoryListBox*) { return false; });
    P.Event("OnChange", &TDirectoryListBox::GetOnChange, &TDirectoryListBox::SetOnChange);
}
