// Drive and directory lists.
#pragma once

#include "stdctrls/stdctrls.h"

#include <string>
#include <vector>

class TDirectoryListBox;

// A folder that cannot be read.
QX_DECLARE_EXCEPTION(EInOutError, Exception)

// The file-system roots and mount points of this machine, one a line. Picking
// one turns the linked directory list to it.
class TDriveComboBox : public TCustomComboBox {
    QX_CLASS(TDriveComboBox)
public:
    explicit TDriveComboBox(TComponent* AOwner);
    ~TDriveComboBox() override;

    // The chosen root or mount point ("/", "/home", ...).
    std::string GetDrive() const;
    // Picks the mount point that holds Value (the deepest one); a path under
    // no mount point changes nothing.
    void SetDrive(const std::string& Value);
    TDirectoryListBox* GetDirList() const { return FDirList; }
    void SetDirList(TDirectoryListBox* Value);
    // Reads the mount points again.
    void BuildList();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Change() override;
protected:
    void Loaded() override;
private:
    TDirectoryListBox* FDirList = nullptr;
};

// The components of a directory's path as open folders, then its
// subdirectories, each indented one step deeper, with a folder glyph. A
// double click opens the entry under the pointer.
class TDirectoryListBox : public TCustomListBox {
    QX_CLASS(TDirectoryListBox)
public:
    explicit TDirectoryListBox(TComponent* AOwner);
    ~TDirectoryListBox() override;

    const std::string& GetDirectory() const { return FDirectory; }
    // Shows Value (made absolute and clean); a folder that does not exist
    // raises EInOutError and leaves the list as it was.
    void SetDirectory(const std::string& Value);
    // The full path of the entry at Index; raises EListError outside the items.
    std::string GetItemPath(int Index) const;
    // The full path of the selected entry, or empty when none is.
    std::string GetSelectedPath() const;
    // Opens the entry at Index: its path becomes the directory.
    void OpenCurrent();
    // Reads the subdirectories again.
    void Rescan();
    // How many entries are components of the directory's path (the rest are
    // its subdirectories).
    int PathCount() const { return int(FPathParts.size()); }

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    void WndProc(TMessage& Message) override;
    void DblClick() override;
protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void Resize() override;
    void Loaded() override;
    virtual void Change();
private:
    void ReadDirectory(const std::string& Path);
    void ShowCurrent();
    std::string FDirectory;
    std::vector<std::string> FPathParts;  // "/" then the names down to the directory
    std::vector<std::string> FSubDirs;
    TNotifyEvent FOnChange;
};
