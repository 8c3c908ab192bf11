// QXTimeViewDemo: the planner time view driven by a month calendar.
#include "AboutFormUnit.h"
#include "MainFormUnit.h"
#include "SetValueFormUnit.h"
#include "windows/platform.h"

int main(int argc, char** argv) {
    InitPlatform(argc, argv);
    Application->Initialize();
    Application->SetTitle("QXTimeView Demo");
    Application->SetScreenshotFile(TApplication::ScreenshotRequest(argc, argv));
    if (TApplication::TestHookRequested(argc, argv)) Application->EnableTestHook();
    Application->CreateForm(MainForm);
    Application->CreateForm(AboutForm);
    Application->CreateForm(SetValueForm);
    // Captures nothing: MainForm is read each time the state is asked for, so it has to exist by
    // then. Creating the form above and setting this before Run keeps that order.
    Application->OnTestState = [](std::vector<std::string>& Lines) { MainForm->DescribeState(Lines); };
    Application->Run();
    return 0;
}
