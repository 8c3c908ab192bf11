// QXTreeViewDemo: the tree chart and the controls that set its properties.
#include "MainDemoForm.h"
#include "windows/platform.h"

int main(int argc, char** argv) {
    InitPlatform(argc, argv);
    Application->Initialize();
    Application->SetTitle("QXTreeView Demo");
    Application->SetScreenshotFile(TApplication::ScreenshotRequest(argc, argv));
    if (TApplication::TestHookRequested(argc, argv)) Application->EnableTestHook();
    TMainDemo* MainDemo = nullptr;
    Application->CreateForm(MainDemo);
    // The lambda copies the pointer's value, so this must come after CreateForm has filled
    // MainDemo in; set any earlier, it would capture null and the hook would call DescribeState on
    // that.
    Application->OnTestState = [MainDemo](std::vector<std::string>& Lines) { MainDemo->DescribeState(Lines); };
    Application->Run();
    return 0;
}
