// The example's main window: a Qt window of the application's own, with the
// controls placed in its layouts next to ordinary Qt widgets.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQXBar;
class TQXCalendar;
class TQXContactsTable;
class TQXCTButtonsBar;
class TQXTimeView;
class TQXTreeView;

// The controls' events, written as lines of the log.
void LogControlEvents(TQXBar* Bar, TQXCalendar* Calendar, QListWidget* Log);
// A few groups and items to click.
void FillBar(TQXBar* Bar);

class EmbedWindow : public QMainWindow {
public:
    EmbedWindow();

    // Owned by the window's widgets: deleting the window frees them.
    TQXBar* Bar = nullptr;
    TQXCalendar* Calendar = nullptr;
    TQXTimeView* TimeView = nullptr;
    TQXTreeView* TreeView = nullptr;
    TQXContactsTable* Contacts = nullptr;
    TQXCTButtonsBar* Letters = nullptr;

    QLineEdit* GroupCaption = nullptr;
    QPushButton* AddGroup = nullptr;
    QPushButton* Today = nullptr;
    // Fusion with a dark palette, or the application's own look: the
    // controls take their system colours from whichever palette is set.
    QCheckBox* DarkPalette = nullptr;
    QListWidget* Log = nullptr;
    // Beside the contacts: vCard files through the table's own import and
    // export; the buttons ask for a file and call these.
    QPushButton* ImportVCard = nullptr;
    QPushButton* ExportVCard = nullptr;
    // Appends the file's cards and logs how many came and which were
    // skipped; a file that is not vCard is logged and changes nothing.
    int ImportVCardFile(const QString& FileName);
    void ExportVCardFile(const QString& FileName);
};
