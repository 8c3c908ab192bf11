// A designer with no form behind it: each request does nothing and each
// question has an empty answer. Tests derive from it to hear what they watch.
#pragma once

#include "design/designintf.h"

#include <string>
#include <vector>

class TQuietDesigner : public IDesigner {
public:
    void Modified() override {}
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    void SelectComponent(TPersistent*) override {}
    std::vector<TPersistent*> GetSelections() override { return {}; }
    TComponent* GetRoot() override { return nullptr; }
    TComponent* CreateComponent(const std::string&, TWinControl*, const TRect&) override { return nullptr; }
    void DeleteSelection() override {}
};
