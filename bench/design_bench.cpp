// A designed form of many dropped controls (bars of three groups, calendars):
// the designer writes it, reads it back and shows every property's editor
// text; against the same values written and parsed as JSON with Qt.
//
// What each side does per iteration:
// - DesignFormWriteReadInspect: writes the live form as form text (every
//   published property of every control through its getter, compared with
//   its default; each bar's groups as their binary "Data"); parses the text
//   into a new designed form, creating each control by class name with its
//   window, setting each stored property through its setter and finishing
//   with Loaded; makes an editor for every published property of every
//   control and asks it for its text; frees the form with its controls and
//   their windows.
// - DesignFormJsonBaseline: the property texts are made once, before the
//   timing, by the same inspector on the source form. Timed: those name and
//   value strings (one object per control) written as JSON text, parsed back
//   and walked. It creates no control, window or editor, calls no getter or
//   setter and frees nothing but the JSON values: it measures only the text
//   half of the work (writing and parsing text of the same values), not the
//   objects the designer builds, inspects and frees from it.
#include "design/formdesigner.h"
#include "filer/filer.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "windows/forms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TDesignedForm {
    TForm* Form = CreateForm<TForm>(nullptr);
    std::unique_ptr<TFormDesigner> Designer = std::make_unique<TFormDesigner>(Form);
    explicit TDesignedForm(int Controls) {
        Form->SetName("Form1");
        for (int i = 0; i < Controls; ++i) {
            const TRect at = Bounds(10 + (i % 40) * 20, 10 + (i / 40) * 20, 90, 140);
            if (i % 2) {
                Designer->CreateComponent("TQXCalendar", nullptr, at);
            } else {
                auto* bar = static_cast<TQXBar*>(Designer->CreateComponent("TQXBar", nullptr, at));
                for (const char* g : {"Mail", "Notes", "Tasks"}) bar->GetGroups()->Add(g)->GetItems()->Add(g, 0);
            }
        }
    }
    ~TDesignedForm() {
        Designer.reset();
        FreeObject(Form);
    }
    // Every property's text, as the object inspector shows it.
    size_t InspectAll() {
        size_t chars = 0;
        for (int i = 0; i < Form->ComponentCount(); ++i)
            for (auto& e : GetComponentProperties(Designer.get(), Form->Components(i))) chars += e->GetValue().size();
        return chars;
    }
};

void DesignFormWriteReadInspect(benchmark::State& state) {
    TDesignedForm source(int(state.range(0)));
    for (auto _ : state) {
        const std::string text = WriteComponentText(source.Form);
        TForm* copy = CreateForm<TForm>(nullptr);
        TFormDesigner designer(copy);
        ReadComponentText(copy, text);
        // The designer shows what it read: the window system's pending work
        // on the new windows is done before anyone inspects or closes them.
        ProcessPostedMessages();
        size_t chars = 0;
        for (int i = 0; i < copy->ComponentCount(); ++i)
            for (auto& e : GetComponentProperties(&designer, copy->Components(i))) chars += e->GetValue().size();
        benchmark::DoNotOptimize(chars);
        FreeObject(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline: the same property texts as JSON, written and parsed (no
// controls: see the top of the file).
void DesignFormJsonBaseline(benchmark::State& state) {
    TDesignedForm source(int(state.range(0)));
    QJsonArray components;
    for (int i = 0; i < source.Form->ComponentCount(); ++i) {
        TComponent* c = source.Form->Components(i);
        QJsonObject props;
        props["Name"] = QString::fromStdString(c->GetName());
        props["Class"] = c->ClassName();
        for (auto& e : GetComponentProperties(source.Designer.get(), c))
            props[QString::fromStdString(e->GetName())] = QString::fromStdString(e->GetValue());
        components.append(props);
    }
    for (auto _ : state) {
        const QByteArray json = QJsonDocument(components).toJson();
        const QJsonDocument back = QJsonDocument::fromJson(json);
        size_t chars = 0;
        for (const QJsonValue& c : back.array())
            for (const QJsonValue& v : c.toObject()) chars += size_t(v.toString().size());
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(DesignFormWriteReadInspect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignFormJsonBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
