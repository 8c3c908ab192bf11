// Start-up: the time from starting a demo to its first frame written as a PNG
// (its --screenshot), against a minimal Qt Widgets program that shows a
// window of the same size and writes its first frame the same way. Both run
// as fresh processes on the same Qt platform, PNG encoding included.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct TDemo {
    const char* Name;
    const char* Program;
};

const TDemo kDemos[] = {
#ifdef QX_DEMO_BAR
    {"bar", QX_DEMO_BAR},
#endif
#ifdef QX_DEMO_CALENDAR
    {"calendar", QX_DEMO_CALENDAR},
#endif
#ifdef QX_DEMO_TIMEVIEW
    {"timeview", QX_DEMO_TIMEVIEW},
#endif
#ifdef QX_DEMO_TREEVIEW
    {"treeview", QX_DEMO_TREEVIEW},
#endif
};

bool RunToEnd(const QString& Program, const QStringList& Arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(Program, Arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString Shot(const char* Name) { return QString("/tmp/qxbench-start-%1.png").arg(Name); }

void DemoStart(benchmark::State& state, const TDemo& Demo) {
    for (auto _ : state)
        if (!RunToEnd(Demo.Program, {"--screenshot", Shot(Demo.Name)})) state.SkipWithError("the demo failed");
}

void MinimalStart(benchmark::State& state, const TDemo& Demo) {
    // A window of the demo's size: its first frame's.
    if (!RunToEnd(Demo.Program, {"--screenshot", Shot(Demo.Name)})) {
        state.SkipWithError("the demo failed");
        return;
    }
    const QSize size = QImage(Shot(Demo.Name)).size();
    const QStringList args{QString::number(size.width()), QString::number(size.height()),
                           Shot(Demo.Name) + ".qt.png"};
    for (auto _ : state)
        if (!RunToEnd(QX_QT_MINIMAL, args)) state.SkipWithError("the minimal program failed");
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}

const bool kRegistered = [] {
    for (const TDemo& d : kDemos) {
        benchmark::RegisterBenchmark((std::string("BM_DemoStart/") + d.Name).c_str(), DemoStart, d)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(20);
        benchmark::RegisterBenchmark((std::string("BM_QtMinimalStart/") + d.Name).c_str(), MinimalStart, d)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(20);
    }
    return true;
}();

}  // namespace
