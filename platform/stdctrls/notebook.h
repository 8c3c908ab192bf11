// A set of pages of which one shows at a time.
#pragma once

#include "windows/controls.h"

#include <memory>
#include <string>
#include <vector>

class TNotebook;

// One page of a notebook: a container for controls, named by its Caption.
class TPage : public TCustomControl {
    QX_CLASS(TPage)
public:
    explicit TPage(TComponent* AOwner);
    ~TPage() override;
    TNotebook* GetNotebook() const { return FNotebook; }
    // Joining a notebook makes the page one of its pages.
    void SetParent(TWinControl* AParent) override;
protected:
    void Paint() override;
    void CMTextChanged(TMessage& Message) override;
private:
    friend class TNotebook;
    TNotebook* FNotebook = nullptr;
};

// Holds pages and shows only the page PageIndex. Pages lists the page
// captions; adding a line adds a page, deleting one frees its page. A new
// notebook has one page, "Default", unless a form file gives it its pages.
class TNotebook : public TCustomControl {
    QX_CLASS(TNotebook)
public:
    explicit TNotebook(TComponent* AOwner);
    ~TNotebook() override;

    TStrings* GetPages();
    void SetPages(TStrings* Value);
    int GetPageIndex() const { return FPageIndex; }
    // An index outside the pages changes nothing.
    void SetPageIndex(int Value);
    // The caption of the page that shows; setting picks the first page with
    // that caption (case-insensitive), or changes nothing.
    std::string GetActivePage() const;
    void SetActivePage(const std::string& Value);
    int PageCount() const { return int(FPageList.size()); }
    // Raises EListError outside the pages.
    TPage* GetPage(int Index) const;

    TNotifyEvent GetOnPageChanged() const { return FOnPageChanged; }
    void SetOnPageChanged(TNotifyEvent Value) { FOnPageChanged = std::move(Value); }

    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
protected:
    void Loaded() override;
    virtual void PageChanged();
private:
    friend class TPage;
    class TPageAccess;
    TPage* NewPage(int Index, const std::string& Caption);
    void PageAdded(TPage* Page);
    void PageRemoved(TPage* Page);
    void ShowActive();
    std::vector<TPage*> FPageList;
    std::unique_ptr<TPageAccess> FAccess;
    int FPageIndex = -1;
    TNotifyEvent FOnPageChanged;
};
