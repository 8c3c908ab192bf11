// The form designer's own steps on large forms: an undo and a redo (each
// reads the form anew from its text), a paste of many controls, and one
// move of a handle drag.
#include "design/formdesigner.h"
#include "designsession.h"
#include "filer/filer.h"
#include "windows/windowfuncs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A form of Controls bars and calendars, read as a form file once: dropping
// them one by one would record a step each.
std::string LargeFormText(int Controls) {
    std::string text = "object Form1: TForm\n  Width = 900\n  Height = 700\n";
    for (int i = 0; i < Controls; ++i) {
        const bool bar = i % 2 == 0;
        text += std::string("  object ") + (bar ? "QXBar" : "QXCalendar") + std::to_string(i + 1) + ": " +
                (bar ? "TQXBar" : "TQXCalendar") + "\n    Left = " + std::to_string(10 + (i % 40) * 20) +
                "\n    Top = " + std::to_string(10 + (i / 40) * 20) + "\n    Width = 90\n    Height = 140\n  end\n";
    }
    text += "end\n";
    return text;
}

void OpenLargeForm(TDesignSession& Session, int Controls) {
    const std::string text = LargeFormText(Controls);
    const std::string file = "/tmp/qxbench-designer-" + std::to_string(Controls) + ".form";
    std::ofstream(file) << text;
    Session.OpenForm(file);
    std::remove(file.c_str());
}

void DesignerUndoRedo(benchmark::State& state) {
    TDesignSession s;
    OpenLargeForm(s, int(state.range(0)));
    s.Select("QXBar1");
    s.Key("Right");
    for (auto _ : state) {
        s.Undo();
        s.Redo();
    }
    state.SetItemsProcessed(2 * state.iterations());  // steps
}

// The anchor of an undo step and of a paste: the form read from its text
// into a new form, as a program reads it, with no designer.
void DesignerReadFormAnchor(benchmark::State& state) {
    const std::string text = LargeFormText(int(state.range(0)));
    for (auto _ : state) {
        TForm* form = CreateForm<TForm>(nullptr);
        ReadComponentText(form, text);
        FreeObject(form);
    }
    state.SetItemsProcessed(state.iterations());  // forms read
}

void DesignerPaste(benchmark::State& state) {
    TDesignSession source;
    OpenLargeForm(source, int(state.range(0)));
    std::string names;
    for (int i = 1; i <= int(state.range(0)); ++i)
        names += (i > 1 ? "," : "") + std::string(i % 2 ? "QXBar" : "QXCalendar") + std::to_string(i);
    source.Select(names);
    const std::string copied = source.CopyText();
    std::unique_ptr<TDesignSession> target;
    for (auto _ : state) {
        state.PauseTiming();
        target.reset();
        target = std::make_unique<TDesignSession>();
        OpenLargeForm(*target, int(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(target->Paste(copied));
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());  // controls pasted
}

void DesignerHandleDragMove(benchmark::State& state) {
    TDesignSession s;
    OpenLargeForm(s, int(state.range(0)));
    s.GetForm()->ShowDesigned();
    s.Select("QXBar1");
    auto* bar = dynamic_cast<TControl*>(s.Component("QXBar1"));
    TControl* handle = s.GetDesigner()->GrabHandle(bar, gpBottomRight);
    InputMouseMove(handle, 2, 2);
    InputMouseDown(handle, 2, 2, mbLeft, {ssCtrl});
    int step = 0;
    for (auto _ : state) {
        // Back and forth by a pixel: each move sizes the bar and repaints.
        InputMouseMove(handle, 2 + (++step % 2 ? 1 : -1), 2, {ssLeft, ssCtrl});
        ProcessPostedMessages();
    }
    InputMouseUp(handle, 2, 2, mbLeft, {ssCtrl});
    state.SetItemsProcessed(state.iterations());  // moves
}

}  // namespace

BENCHMARK(DesignerReadFormAnchor)->Arg(1000)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignerUndoRedo)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignerPaste)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignerHandleDragMove)->Arg(100)->Unit(benchmark::kMillisecond);
