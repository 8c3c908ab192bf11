// Outside formats: importing 10,000 calendar events against libical parsing
// the same file alone (the mapping should cost no more than the parse), and
// the tree chart's pictures of 10,000 nodes as SVG, PDF and PNG.
#include "qxtimeview.h"
#include "qxtreeview.h"

#include <libical/ical.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// 10,000 single events, a tenth of them with a zone, a description and an
// alarm, in the shape calendar programs export.
std::string TenThousandEvents() {
    std::string s = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n";
    char buf[512];
    for (int i = 0; i < 10000; ++i) {
        // Days stop at 28, so every month has them. 336 events fill the twelve months, then the
        // dates repeat: i = 9999 gives day 4, month 10, hour 17.
        int day = 1 + i % 28, month = 1 + (i / 28) % 12, hour = 8 + i % 10;
        // Every tenth event names a zone and has no Z, the others are in UTC with Z, because
        // iCalendar does not allow both on one time. So i = 30 starts at 20240203T080000 in Berlin
        // and i = 31 at 20240204T090000Z.
        snprintf(buf, sizeof buf,
                 "BEGIN:VEVENT\r\nUID:bench-%d@example.com\r\nDTSTAMP:20240101T000000Z\r\n"
                 "DTSTART%s:2024%02d%02dT%02d0000%s\r\nDTEND%s:2024%02d%02dT%02d3000%s\r\n"
                 "SUMMARY:Meeting number %d\r\nLOCATION:Room %d\r\n",
                 i, i % 10 ? "" : ";TZID=Europe/Berlin", month, day, hour, i % 10 ? "Z" : "",
                 i % 10 ? "" : ";TZID=Europe/Berlin", month, day, hour, i % 10 ? "Z" : "", i, i % 50);
        s += buf;
        // These are the same events that carry a zone; the alarm has to be closed before the
        // END:VEVENT below.
        if (i % 10 == 0)
            s += "DESCRIPTION:Agenda and notes\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
                 "DESCRIPTION:Reminder\r\nEND:VALARM\r\n";
        s += "END:VEVENT\r\n";
    }
    return s + "END:VCALENDAR\r\n";
}

const std::string& Events() {
    // Built on the first call and kept, so both benchmarks read identical bytes.
    static const std::string text = TenThousandEvents();
    return text;
}

void BM_LibicalParse10kEvents(benchmark::State& State) {
    for (auto _ : State) {
        icalcomponent* c = icalparser_parse_string(Events().c_str());
        int n = 0;
        // The walk's position is kept inside c, so the first and next calls must use the same
        // component.
        for (icalcomponent* e = icalcomponent_get_first_component(c, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(c, ICAL_VEVENT_COMPONENT))
            ++n;
        benchmark::DoNotOptimize(n);
        icalcomponent_free(c);
    }
}
BENCHMARK(BM_LibicalParse10kEvents)->Unit(benchmark::kMillisecond);

void BM_PlannerImport10kEvents(benchmark::State& State) {
    for (auto _ : State) {
        TQXTimeView* view = new TQXTimeView(nullptr);
        // A new stream per pass starts at the beginning of the text, and a new view keeps earlier
        // imports from piling up.
        TStringStream s(Events());
        // The range spans all of 2024, the year of every generated event.
        benchmark::DoNotOptimize(view->LoadFromICalendarStream(&s, EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1)));
        // Freeing the view is kept off the clock.
        State.PauseTiming();
        FreeObject(view);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_PlannerImport10kEvents)->Unit(benchmark::kMillisecond);

// A chart of about 10,000 nodes: 100 roots of 10 children of 9 grandchildren.
void FillChart(TQXTreeView* Tree) {
    TQXTreeNodes* nodes = Tree->GetItems();
    nodes->BeginUpdate();
    // 100 roots, 1,000 children and 9,000 leaves make 10,100 nodes.
    for (int r = 0; r < 100; ++r) {
        TQXTreeNode* root = nodes->AddChild(nullptr, "Root " + std::to_string(r));
        for (int c = 0; c < 10; ++c) {
            TQXTreeNode* child = nodes->AddChild(root, "Child " + std::to_string(c));
            for (int g = 0; g < 9; ++g) nodes->AddChild(child, "Leaf " + std::to_string(g));
        }
        root->Expand(true);
    }
    nodes->EndUpdate();
}

void BM_TreeExport10k(benchmark::State& State) {
    TQXTreeView* tree = new TQXTreeView(nullptr);
    FillChart(tree);
    const std::string base = "/tmp/qx-bench-chart";
    for (auto _ : State) {
        switch (State.range(0)) {
        case 0: tree->ExportToSVG(base + ".svg"); break;
        case 1: tree->ExportToPDF(base + ".pdf"); break;
        // At 0.04 the picture is about 28,800 pixels wide.
        default: tree->ExportToPNG(base + ".png", 0.04); break;  // 720,000 pixels wide at full size
        }
    }
    State.SetLabel(State.range(0) == 0 ? "SVG" : State.range(0) == 1 ? "PDF" : "PNG at 0.04");
    // A run writes just one of the three; removing a file that is not there merely returns an
    // error, which is ignored.
    for (const char* ext : {".svg", ".pdf", ".png"}) std::remove((base + ext).c_str());
    FreeObject(tree);
}
// The arguments select the format in the switch above, and the tree is built anew for each.
BENCHMARK(BM_TreeExport10k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
