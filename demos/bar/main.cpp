// QXBarDemo: the group bar and the controls that try its features.
#include "MainFormUnit.h"
#include "windows/platform.h"

int main(int argc, char** argv) {
    InitPlatform(argc, argv);
    Application->Initialize();
    Application->SetTitle("QXBar Demo");
    Application->SetScreenshotFile(TApplication::ScreenshotRequest(argc, argv));
    if (TApplication::TestHookRequested(argc, argv)) Application->EnableTestHook();
    TMainForm* MainForm = nullptr;
    Application->CreateForm(MainForm);
    // CreateForm has to set MainForm before this line: the lambda copies the pointer, so a capture
    // taken earlier would keep the null and DescribeState would be called through it.
    Application->OnTestState = [MainForm](std::vector<std::string>& Lines) { MainForm->DescribeState(Lines); };
    Application->Run();
    return 0;
}
