// QXCalendarDemo: the month calendar and the controls that set its properties.
#include "MainFormUnit.h"
#include "windows/platform.h"

int main(int argc, char** argv) {
    InitPlatform(argc, argv);
    Application->Initialize();
    Application->SetTitle("QXCalendar Demo");
    Application->SetScreenshotFile(TApplication::ScreenshotRequest(argc, argv));
    // The hook is switched on only when the command line asks for it. Its callback is assigned
    // further down, because it needs the created form, but still before Run starts handling
    // events.
    if (TApplication::TestHookRequested(argc, argv)) Application->EnableTestHook();
    TMainForm* MainForm = nullptr;
    Application->CreateForm(MainForm);
    Application->OnTestState = [MainForm](std::vector<std::string>& Lines) { MainForm->DescribeState(Lines); };
    Application->Run();
    return 0;
}
