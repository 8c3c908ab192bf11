// Drive and directory lists, colour combo boxes, notebooks, images and
// paint boxes, each read from a form file.
#include "core/streams.h"
#include "stdctrls/colorcombo.h"
#include "stdctrls/filectrl.h"
#include "stdctrls/images.h"
#include "stdctrls/notebook.h"
#include "stdform.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>

using V = std::vector<std::string>;

// ---------------------------------------------------------------- drive and directory lists

namespace {
// DirList names a list that is declared further down, so the reference can be settled only once
// both objects have been read. One test replaces the text "Height = 160" in this string, so a
// change to that line has to be made there too.
const char* kDirForm = R"(  object DriveComboBox: TDriveComboBox
    Left = 8
    Top = 8
    Width = 205
    Height = 19
    DirList = DirectoryListBox
    OnChange = Note
  end
  object DirectoryListBox: TDirectoryListBox
    Left = 8
    Top = 40
    Width = 205
    Height = 160
    DragMode = dmAutomatic
    ItemHeight = 16
    OnChange = Note
    OnStartDrag = DirStartDrag
  end
)";

struct TDirFixture {
    // The order of these members matters: the form is loaded before the two controls are looked up
    // in it, and on destruction it goes before the temporary folder it shows.
    TempDir Temp;
    std::string Alpha;
    TOwned<TStdForm> Form = LoadForm(kDirForm);
    TDriveComboBox* Drives = Find<TDriveComboBox>(Form.get(), "DriveComboBox");
    TDirectoryListBox* Dirs = Find<TDirectoryListBox>(Form.get(), "DirectoryListBox");
    // Lays out alpha with two subdirectories and one file, so that a test can tell that files are
    // left out. The log is cleared last, which leaves each test with only the changes it causes
    // itself.
    TDirFixture() {
        QDir root(QString::fromStdString(Temp.Path()));
        root.mkpath("alpha/beta");
        root.mkpath("alpha/gamma");
        { TFileStream file(Temp.File("alpha/delta.txt"), fmCreate); }
        // Cleaned and absolute, because the tests compare it as plain text with the paths the list
        // returns.
        Alpha = QDir::cleanPath(root.absoluteFilePath("alpha")).toStdString();
        Dirs->SetDirectory(Alpha);
        Form->Log.clear();
    }
    int Row(const std::string& Name) { return Dirs->GetItems()->IndexOf(Name); }
    // The row is asked for its rectangle at each call, so the point is right only until the list
    // is filled again or scrolled.
    TPoint RowCentre(int Index) {
        TRect r = Dirs->ItemRect(Index);
        return TPoint(40, (r.Top + r.Bottom) / 2);
    }
};
}  // namespace

// A program started deep down shows its folder: a list smaller than the
// path scrolls to the selected entry, also when the form sizes it after
// the list read the folder.
TEST(DirectoryListBox, OpensScrolledToTheCurrentFolder) {
    TempDir temp;
    QDir(QString::fromStdString(temp.Path())).mkpath("one/two/three/four/five/six");
    const QString before = QDir::currentPath();
    // The new list opens on the process's current folder, so that has to be set before the form is
    // loaded. It is put back right after, as it is shared by all tests in the process.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(temp.File("one/two/three/four/five/six"))));
    std::string small = kDirForm;
    // 12 is the length of "Height = 160". At 16 pixels a row, 65 pixels hold about four rows,
    // while the path has at least seven ("/" and the six folders), so "six" can be in view only if
    // the list has scrolled.
    small.replace(small.find("Height = 160"), 12, "Height = 65");
    TOwned<TStdForm> form = LoadForm(small);
    QDir::setCurrent(before);
    auto* dirs = Find<TDirectoryListBox>(form.get(), "DirectoryListBox");
    Pump();
    const int selected = dirs->GetItemIndex();
    ASSERT_EQ(dirs->GetItems()->Get(selected), "six");
    // The division drops a row that is cut off at the bottom: a client height of 61 would count as
    // 3 rows. The selected entry must be fully visible to pass.
    const int rows = dirs->GetClientHeight() / dirs->GetItemHeight();
    EXPECT_GE(selected, dirs->GetTopIndex());
    EXPECT_LT(selected, dirs->GetTopIndex() + rows);
}

TEST(DirectoryListBox, ShowsThePathThenTheSubdirectoriesWithTheirFullPaths) {
    TDirFixture t;
    // The path takes rows 0 to n - 1 and the subdirectories follow. For /tmp/x/alpha n is 4: alpha
    // is row 3, beta row 4 and gamma row 5, six rows in all.
    int n = t.Dirs->PathCount();
    TStrings* items = t.Dirs->GetItems();
    ASSERT_EQ(items->Count(), n + 2);  // files are not listed
    EXPECT_EQ(items->Get(0), "/");
    EXPECT_EQ(items->Get(n - 1), "alpha");
    EXPECT_EQ(items->Get(n), "beta");
    EXPECT_EQ(items->Get(n + 1), "gamma");
    EXPECT_EQ(t.Dirs->GetItemIndex(), n - 1);
    EXPECT_EQ(t.Dirs->GetSelectedPath(), t.Alpha);
    EXPECT_EQ(t.Dirs->GetItemPath(0), "/");
    EXPECT_EQ(t.Dirs->GetItemPath(n + 1), t.Alpha + "/gamma");
    // The row above alpha is its parent, the temporary folder itself.
    EXPECT_EQ(t.Dirs->GetItemPath(n - 2), QDir::cleanPath(QDir(QString::fromStdString(t.Temp.Path())).absolutePath()).toStdString());
    EXPECT_THROW(t.Dirs->GetItemPath(n + 2), EListError);
    EXPECT_THROW(t.Dirs->GetItemPath(-1), EListError);
    // A folder that is not there changes nothing.
    EXPECT_THROW(t.Dirs->SetDirectory(t.Alpha + "/missing"), EInOutError);
    // The refused call must leave the folder, the rows and the log as they were, so the check for
    // existence has to come before any change.
    EXPECT_EQ(t.Dirs->GetDirectory(), t.Alpha);
    EXPECT_EQ(items->Count(), n + 2);
    EXPECT_TRUE(t.Form->Log.empty());
}

TEST(DirectoryListBox, DrawsFoldersIndentedOneStepPerLevel) {
    TDirFixture t;
    auto pic = Grab(t.Dirs);
    int n = t.Dirs->PathCount();
    // Open folders on the path at 2 + 8 x level, closed ones one level deeper.
    for (int row : {0, n - 1}) {
        TRect r = t.Dirs->ItemRect(row);
        // On the path the row number is also the level, so with n = 4 the last folder starts at x
        // = 26.
        int x = 2 + row * 8;
        EXPECT_EQ(pic->GetPixel(x + 8, r.Top + 2 + 9), TColor(0x00C0F0FF)) << "row " << row;
        EXPECT_EQ(pic->GetPixel(x, r.Top + 2 + 8), clBlack) << "row " << row;
    }
    // gamma is in row n + 1 but at level n, since subdirectories share one level. With n = 4 its
    // fill is expected at x = 42 and must be missing one step to the left, at 34.
    TRect r = t.Dirs->ItemRect(n + 1);
    EXPECT_EQ(pic->GetPixel(2 + n * 8 + 8, r.Top + 2 + 8), TColor(0x0060C0E0));
    EXPECT_NE(pic->GetPixel(2 + (n - 1) * 8 + 8, r.Top + 2 + 8), TColor(0x0060C0E0));
}

TEST(DirectoryListBox, DoubleClickOpensAndAPressStartsADragWithTheEntrySelected) {
    TDirFixture t;
    TPoint beta = t.RowCentre(t.Row("beta"));
    // The full sequence of a double click: press, release, double click, release. The first press
    // also arms a drag, as the list has dmAutomatic, but without a move it stays a click.
    InputMouseDown(t.Dirs, beta.X, beta.Y);
    InputMouseUp(t.Dirs, beta.X, beta.Y);
    InputDblClick(t.Dirs, beta.X, beta.Y);
    InputMouseUp(t.Dirs, beta.X, beta.Y);
    EXPECT_EQ(t.Dirs->GetDirectory(), t.Alpha + "/beta");
    // One entry for the whole sequence: the first click selects beta without reporting a change,
    // and opening it reports one.
    EXPECT_EQ(t.Form->Log, (V{"DirectoryListBox"}));

    // Back up one level by the path entry, then drag a subdirectory.
    t.Dirs->SetDirectory(t.Alpha);
    std::string dragged;
    // The path is taken at the moment the drag starts, which shows that the press had already
    // moved the selection and that a handler can rely on it.
    t.Form->OnDirStartDrag = [&](TDragObject*&) { dragged = t.Dirs->GetSelectedPath(); };
    TPoint gamma = t.RowCentre(t.Row("gamma"));
    InputMouseDown(t.Dirs, gamma.X, gamma.Y);
    EXPECT_EQ(t.Dirs->GetSelectedPath(), t.Alpha + "/gamma");
    InputMouseMove(t.Dirs, gamma.X + 30, gamma.Y + 30, {ssLeft});
    EXPECT_EQ(dragged, t.Alpha + "/gamma");
    EXPECT_TRUE(IsDragging());
    InputMouseUp(t.Dirs, gamma.X + 30, gamma.Y + 30);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(t.Dirs->GetDirectory(), t.Alpha);  // dragging opens nothing
}

TEST(DriveComboBox, ListsTheMountPointsAndTurnsItsDirectoryListToTheChosenOne) {
    TDirFixture t;
    TStrings* drives = t.Drives->GetItems();
    ASSERT_GE(drives->IndexOf("/"), 0);
    // The drive that holds the current folder is chosen at the start.
    std::string drive = t.Drives->GetDrive();
    std::string cwd = QDir::currentPath().toStdString();
    // rfind with position 0 tests for a prefix: "/home" fits a current folder of "/home/u".
    EXPECT_EQ(cwd.rfind(drive, 0), 0u) << drive << " " << cwd;
    EXPECT_EQ(t.Drives->GetText(), drive);

    // Starting from the last entry makes the Home key a real change. With a single mount point it
    // would change nothing and report nothing, hence the condition below.
    t.Drives->SetItemIndex(drives->Count() - 1);
    t.Drives->SetFocus();
    InputKey(t.Drives, VK_HOME);
    if (drives->Count() > 1) {
        EXPECT_EQ(t.Drives->GetDrive(), "/");
        EXPECT_EQ(t.Dirs->GetDirectory(), "/");
        // The directory list reports first, so it already shows the new drive when the combo box's
        // own OnChange runs. The SetItemIndex call above left no entry.
        EXPECT_EQ(t.Form->Log, (V{"DirectoryListBox", "DriveComboBox"}));
    }
    t.Drives->SetDrive(t.Alpha);  // the deepest mount point holding the path
    std::string held = t.Drives->GetDrive();
    // The added slash makes the prefix end at a whole folder name: "/home" must not pass as the
    // holder of "/homework/alpha". The root already ends in its slash.
    EXPECT_EQ(t.Alpha.rfind(held == "/" ? "/" : held + "/", 0), 0u) << held;
}

// ---------------------------------------------------------------- TColorComboBox

TEST(ColorComboBox, ShowsNamedSwatchesAndAddsUnknownColoursAsCustom) {
    auto f = LoadForm("  object NodeColorComboBox: TColorComboBox\n    Value = clYellow\n    OnChange = Note\n  end\n");
    auto* combo = Find<TColorComboBox>(f.get(), "NodeColorComboBox");
    EXPECT_EQ(combo->GetValue(), clYellow);
    EXPECT_EQ(combo->GetText(), "Yellow");
    EXPECT_EQ(combo->GetItems()->Count(), 16);
    auto* native = static_cast<QComboBox*>(combo->NativeWidget());
    ASSERT_NE(native, nullptr);
    // The centre of the swatch is sampled, which keeps clear of any border drawn round it.
    QImage swatch = native->itemIcon(combo->GetItems()->IndexOf("Red")).pixmap(native->iconSize()).toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));

    // The user picks the next colour down.
    combo->SetFocus();
    InputKey(combo, VK_DOWN);
    // The result depends on the order of the items: Blue has to come directly after Yellow.
    EXPECT_EQ(combo->GetValue(), clBlue);
    EXPECT_EQ(f->Log, (V{"NodeColorComboBox"}));

    f->Log.clear();
    combo->SetValue(TColor(0x123456));
    EXPECT_EQ(combo->GetText(), "Custom");
    EXPECT_EQ(combo->GetValue(), TColor(0x123456));
    combo->SetValue(TColor(0x654321));  // one custom entry, holding the latest
    // Sixteen named colours and one custom entry. The second unknown colour replaces the first,
    // otherwise this would be 18.
    EXPECT_EQ(combo->GetItems()->Count(), 17);
    EXPECT_EQ(combo->GetValue(), TColor(0x654321));
    combo->SetValue(clGray);
    EXPECT_EQ(combo->GetText(), "Gray");
    EXPECT_TRUE(f->Log.empty());  // code changes are not the user's

    combo->SetShowSysColors(true);
    // The named colours hold indexes 0 to 15, so the system colours must be added behind them.
    EXPECT_GT(combo->GetItems()->IndexOf("BtnFace"), 15);
    combo->SetValue(clBtnFace);
    EXPECT_EQ(combo->GetText(), "BtnFace");
    std::string text = WriteComponentText(f.get());
    EXPECT_NE(text.find("Value = clBtnFace"), std::string::npos);
    // The control makes its own items, so the form file carries the value without them.
    EXPECT_EQ(text.find("Items.Strings"), std::string::npos);
}

// ---------------------------------------------------------------- TNotebook

namespace {
// PageIndex is read before any page exists, so the notebook has to hold on to the 1 until the
// pages have arrived. The pages have no names and no size of their own.
const char* kBookForm = R"(  object GroupStyleNotebook: TNotebook
    Left = 4
    Top = 120
    Width = 265
    Height = 33
    PageIndex = 1
    OnPageChanged = Note
    object TPage
      Left = 0
      Top = 0
      Caption = 'Color'
      object ColorEdit: TEdit
        Left = 36
        Top = 4
      end
    end
    object TPage
      Left = 0
      Top = 0
      Caption = 'Picture'
      object PictureEdit: TEdit
        Left = 4
        Top = 4
      end
    end
    object TPage
      Left = 0
      Top = 0
      Caption = 'Gradient'
    end
  end
)";
}  // namespace

TEST(Notebook, ShowsOnlyTheActivePageOfThoseNestedInTheFormFile) {
    auto f = LoadForm(kBookForm);
    auto* book = Find<TNotebook>(f.get(), "GroupStyleNotebook");
    ASSERT_EQ(book->PageCount(), 3);
    EXPECT_EQ(book->GetPages()->GetCommaText(), "Color,Picture,Gradient");
    EXPECT_EQ(book->GetPageIndex(), 1);
    EXPECT_EQ(book->GetActivePage(), "Picture");
    auto* colorEdit = Find<TEdit>(f.get(), "ColorEdit");
    auto* pictureEdit = Find<TEdit>(f.get(), "PictureEdit");
    EXPECT_EQ(colorEdit->GetParent(), book->GetPage(0));
    EXPECT_TRUE(pictureEdit->IsShowing());
    EXPECT_FALSE(colorEdit->IsShowing());
    // The file gives the pages no width or height; the book fits them to its client area.
    EXPECT_EQ(book->GetPage(1)->GetBoundsRect(), book->GetClientRect());
    // Taking the page index from the file does not count as a page change.
    EXPECT_TRUE(f->Log.empty());

    // Found although the caption is "Gradient": case does not matter. Unlike the colour combo box,
    // the notebook also reports changes made by code.
    book->SetActivePage("gradient");
    EXPECT_EQ(book->GetPageIndex(), 2);
    EXPECT_FALSE(pictureEdit->IsShowing());
    EXPECT_EQ(f->Log, (V{"GroupStyleNotebook"}));
    // An index out of range is ignored and not held to the nearest page, so 2 remains.
    book->SetPageIndex(7);  // no such page
    EXPECT_EQ(book->GetPageIndex(), 2);

    // Written back, the pages nest their controls and read into the same book.
    std::string text = WriteComponentText(f.get());
    TOwned<TStdForm> g(CreateForm<TStdForm>(nullptr));
    ReadComponentText(g.get(), text);
    g->Show();
    auto* book2 = Find<TNotebook>(g.get(), "GroupStyleNotebook");
    EXPECT_EQ(book2->GetPages()->GetCommaText(), "Color,Picture,Gradient");
    EXPECT_EQ(book2->GetPageIndex(), 2);
    EXPECT_EQ(Find<TEdit>(g.get(), "PictureEdit")->GetParent(), book2->GetPage(1));
    // Writing the copy must give the very same text, which shows that nothing was lost, doubled or
    // reordered on the way through.
    EXPECT_EQ(WriteComponentText(g.get()), text);
}

TEST(Notebook, PagesFollowTheirCaptionList) {
    auto f = LoadForm("");
    auto* book = new TNotebook(f.get());
    book->SetParent(f.get());
    EXPECT_EQ(book->GetPages()->GetCommaText(), "Default");
    // Replacing the text replaces the pages, "Default" included, and the index starts again at 0.
    book->GetPages()->SetText("Color\nPicture\nGradient\n");
    ASSERT_EQ(book->PageCount(), 3);
    EXPECT_EQ(book->GetPageIndex(), 0);
    EXPECT_TRUE(book->GetPage(0)->GetVisible());
    book->SetPageIndex(2);
    // Gradient was page 2 and becomes page 1, so the index has to move down with it.
    book->GetPages()->Delete(0);  // the page shown stays shown
    EXPECT_EQ(book->GetActivePage(), "Gradient");
    EXPECT_EQ(book->GetPageIndex(), 1);
    book->GetPages()->Put(0, "Image");
    EXPECT_EQ(book->GetPage(0)->GetCaption(), "Image");
    EXPECT_THROW(book->GetPage(2), EListError);
    // This is Gradient, the page being shown, so besides dropping its caption the book has to turn
    // to the page that is left and make it visible.
    FreeObject(book->GetPage(1));  // a page freed on its own leaves the book
    EXPECT_EQ(book->GetPages()->GetCommaText(), "Image");
    EXPECT_EQ(book->GetPageIndex(), 0);
    EXPECT_TRUE(book->GetPage(0)->GetVisible());
    FreeObject(book);
    EXPECT_EQ(f->ComponentCount(), 0);  // its pages went with it
}

// ---------------------------------------------------------------- TImage and TPaintBox

namespace {
// A 4 x 2 picture: red on the left half, blue on the right; the bottom-left
// pixel is green so a transparent image drops it.
std::unique_ptr<TBitmap> Picture() {
    auto b = std::make_unique<TBitmap>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) b->SetPixel(x, y, x < 2 ? clRed : clBlue);
    // Set after the fill, which would otherwise paint over it.
    b->SetPixel(0, 1, clLime);
    return b;
}
}  // namespace

TEST(Image, PictureSurvivesTheFormFileAndDrawsPlainStretchedAndTransparent) {
    auto f = LoadForm("  Color = clWhite\n  object Image1: TImage\n    Left = 10\n    Top = 10\n    Width = 40\n"
                      "    Height = 20\n  end\n  object Image2: TImage\n    Left = 100\n    Top = 10\n"
                      "    Width = 40\n    Height = 20\n    Stretch = True\n  end\n");
    auto* plain = Find<TImage>(f.get(), "Image1");
    // 40 x 20 is ten times the picture, so each of its pixels becomes a 10 x 10 block.
    auto* stretched = Find<TImage>(f.get(), "Image2");
    auto pic = Picture();
    plain->GetPicture()->Assign(pic.get());
    stretched->GetPicture()->Assign(pic.get());

    std::string text = WriteComponentText(f.get());
    EXPECT_NE(text.find("Picture.Data = {"), std::string::npos);
    TOwned<TStdForm> g(CreateForm<TStdForm>(nullptr));
    ReadComponentText(g.get(), text);
    TBitmap* back = Find<TImage>(g.get(), "Image1")->GetPicture()->GetBitmap();
    ASSERT_EQ(back->GetWidth(), 4);
    EXPECT_EQ(back->GetPixel(3, 0), clBlue);
    EXPECT_EQ(back->GetPixel(0, 1), clLime);

    auto shot = Grab(f.get());
    // The image starts at 10, so x = 13 is the picture's last column and 14 the first pixel past
    // it.
    EXPECT_EQ(shot->GetPixel(10, 10), clRed);
    EXPECT_EQ(shot->GetPixel(13, 10), clBlue);
    EXPECT_EQ(shot->GetPixel(14, 10), clWhite);  // beyond the picture
    EXPECT_EQ(shot->GetPixel(100 + 5, 10), clRed);
    // 35 / 10 is column 3 and 5 / 10 is row 0, so the blue half shows here.
    EXPECT_EQ(shot->GetPixel(100 + 35, 10 + 5), clBlue);

    plain->SetTransparent(true);
    plain->SetCenter(true);
    shot = Grab(f.get());
    TRect d = plain->DestRect();
    // Centred in 40 x 20: (40 - 4) / 2 = 18 and (20 - 2) / 2 = 9. The rectangle is relative to the
    // image, so the pixel checks below add its position of 10, 10.
    EXPECT_EQ(d, TRect(18, 9, 22, 11));
    EXPECT_EQ(shot->GetPixel(10 + d.Left, 10 + d.Top), clRed);
    EXPECT_EQ(shot->GetPixel(10 + d.Left, 10 + d.Top + 1), clWhite);  // the green corner is see-through

    plain->SetAutoSize(true);
    EXPECT_EQ(plain->GetWidth(), 4);
    EXPECT_EQ(plain->GetHeight(), 2);
}

TEST(PaintBox, OnPaintDrawsOnItsCanvasWhenTheParentPaints) {
    auto f = LoadForm("  Color = clWhite\n  object Box: TPaintBox\n    Left = 20\n    Top = 30\n    Width = 50\n"
                      "    Height = 40\n    OnPaint = BoxPaint\n  end\n");
    auto* box = Find<TPaintBox>(f.get(), "Box");
    // Captured by reference; the handler runs within Grab, while these locals are alive.
    int paints = 0;
    f->OnBoxPaint = [&](TObject* Sender) {
        ++paints;
        TCanvas* c = static_cast<TPaintBox*>(Sender)->GetCanvas();
        c->GetBrush()->SetColor(clNavy);
        c->FillRect(TRect(0, 0, 10, 10));
    };
    auto shot = Grab(f.get());
    // The number of repaints is left open; at least one is needed.
    EXPECT_GE(paints, 1);
    // The box's origin is at 20, 30 on the form and FillRect leaves out the right and bottom edge,
    // so navy covers x 20 to 29 and y 30 to 39.
    EXPECT_EQ(shot->GetPixel(20, 30), clNavy);
    EXPECT_EQ(shot->GetPixel(29, 39), clNavy);
    // Still inside the box but outside the fill: the form's white shows, as the box paints no
    // background of its own.
    EXPECT_EQ(shot->GetPixel(30, 40), clWhite);
    EXPECT_EQ(shot->GetPixel(19, 30), clWhite);
    EXPECT_TRUE(box->GetOnPaint());
}
