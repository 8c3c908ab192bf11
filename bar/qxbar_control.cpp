// The bar control: construction, properties, fonts, image lists, border and
// the published property table.
#include "filer/filer.h"
#include "qxbar.h"

#include <utility>

// Sets up and tears down the bar control and holds its settings. A typical setter ignores an
// unchanged value, stores a new one and repaints; a change to the border recreates the window
// instead, because CreateParams reads it only at creation. The captions' font and the three image
// lists report their own changes through callbacks wired here, which end in the same repaint. The
// property table at the end repeats the defaults set in this constructor.
TQXBar::TQXBar(TComponent* AOwner) : TCustomControl(AOwner) {
    FInsertIndex = -1;
    FInsertMarkColor = clBlack;
    FCursor = crDefault;
    FAllowDragging = true;
    FGroups = std::make_unique<TQXBarGroups>(this);
    FGroupsFont = std::make_unique<TFont>();
    FRotatedFont = std::make_unique<TFont>();
    FMeasure = std::make_unique<TCanvas>();
    auto link = [this](std::unique_ptr<TChangeLink>& L) {
        L = std::make_unique<TChangeLink>();
        // The stored callback captures the bar itself, not this local helper, so it stays valid
        // after the constructor returns.
        L->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
    };
    link(FSmallChangeLink);
    link(FLargeChangeLink);
    link(FGroupChangeLink);
    // The font can be edited in place through GetGroupsFont without passing any setter of the bar;
    // this hook is what keeps the rotated copy in step.
    FGroupsFont->OnChange = [this](TObject* Sender) { GroupsFontChanged(Sender); };
    SetDoubleBuffered(true);
    FGroupCaptionHeight = 20;
    FAlignment = baVertical;
    FBorderStyle = bsSingle;
    SetColor(clBtnShadow);
    FAnimationStyle = asAccelerate;
    FAnimationSpeed = 30;
    FTargetGroup = -1;
    FVisibleGroup = -1;
    FItemSpacing = 12;
    FHotGroup = -1;
    FHotItem = -1;
    FCaptionPressed = false;
    FFrameShadowColor = cl3DDkShadow;
    FFrameHighlightColor = clBtnFace;
    FButtonClickDelay = 150;
    // Needed once by hand, since the hook above runs only when the font changes. Both font objects
    // must exist by now.
    CreateRotatedFont();
    SetWidth(50);
    SetHeight(100);
}

TQXBar::~TQXBar() {
    // A running switch lets go of the bar before anything is released.
    FinishSwitch(false);
    // The exchange empties FEditor before the release starts, so code that runs during the release
    // finds no editor.
    TInplaceEdit::Release(std::exchange(FEditor, nullptr));
    FEditorShown = false;
    // Emptied while still in place: deletion handlers may read the bar back.
    FGroups->Clear();
    FGroups.reset();
    // Detaches the links from lists that may outlive the bar; the links themselves are freed with
    // its members. This calls SetImageList directly because the public setters would also ask for
    // a repaint.
    SetImageList(FSmallImages, FSmallChangeLink.get(), nullptr);
    SetImageList(FLargeImages, FLargeChangeLink.get(), nullptr);
    SetImageList(FGroupImages, FGroupChangeLink.get(), nullptr);
}

void TQXBar::RepaintBar() {
    if (!IsDestroying()) Invalidate();
}

void TQXBar::RepaintRect(const TRect& R) {
    if (HandleAllocated()) InvalidateRect(&R, false);
}

// The border is part of the window style, so an existing window has to be recreated. Without a
// window the new value simply waits for CreateParams.
void TQXBar::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TQXBar::SetFlatBorder(bool Value) {
    if (FFlatBorder == Value) return;
    // The flat look needs the plain one-pixel border, which CreateParams chooses only for bsSingle
    // with Ctl3D off. Switching the flat border off leaves both settings as they are.
    if (Value) {
        SetCtl3D(false);
        SetBorderStyle(bsSingle);
    }
    FFlatBorder = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TQXBar::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) {
        // The two borders exclude each other: a sunken client edge in the 3D case, otherwise a
        // plain border. Border styles other than bsSingle add nothing here.
        if (NewStyleControls && GetCtl3D()) {
            Params.Style &= ~WS_BORDER;
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        } else {
            Params.Style |= WS_BORDER;
        }
    }
}

// Ctl3D decides which border CreateParams picks, so the window must be created anew to show the
// change.
void TQXBar::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    if (HandleAllocated()) RecreateWnd();
}

void TQXBar::WMNCPaint(TMessage& Message) {
    if (!FFlatBorder) {
        TCustomControl::WMNCPaint(Message);
        return;
    }
    TCanvas* canvas = GetWindowCanvas(this);
    if (!canvas) return;
    // The frame surrounds the client area by one pixel on each side, hence the 2: a client area of
    // 48 by 98 gives a rectangle of 50 by 100.
    TRect r(0, 0, GetClientWidth() + 2, GetClientHeight() + 2);
    DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT);
    ReleaseWindowCanvas(this, canvas);
}

// Assigns into the bar's own font object instead of replacing it, so pointers from GetGroupsFont
// stay valid and Value remains the caller's.
void TQXBar::SetGroupsFont(TFont* Value) {
    FGroupsFont->Assign(Value);
    CreateRotatedFont();
}

void TQXBar::GroupsFontChanged(TObject*) {
    CreateRotatedFont();
    RepaintBar();
}

// Rebuilds the sideways caption font from the groups' font. It does not repaint; GroupsFontChanged
// does that after calling it.
void TQXBar::CreateRotatedFont() {
    TLogFont lf;
    lf.lfHeight = FGroupsFont->GetHeight();
    lf.lfWidth = 0;
    // Angles are in tenths of a degree, so 900 is a quarter turn counterclockwise and the text
    // runs upwards. Escapement turns the line, orientation the characters; they are kept equal so
    // that the letters turn with their line.
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    TFontStyles style = FGroupsFont->GetStyle();
    // A font that is not bold leaves the weight to the font mapper.
    lf.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = style.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = style.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = style.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = FGroupsFont->GetCharset();
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfClipPrecision = 0;
    lf.lfQuality = 0;
    lf.lfPitchAndFamily = 0;
    lf.lfFaceName = FGroupsFont->GetName();
    FRotatedFont->SetHandle(CreateFontIndirect(lf));
    // Colour is not part of a logical font, so it has to be carried over separately.
    FRotatedFont->SetColor(FGroupsFont->GetColor());
}

void TQXBar::SetGroups(TQXBarGroups* Value) { FGroups->Assign(Value); }

// The rotated font is kept current for either alignment, so a change of direction needs only a
// repaint.
void TQXBar::SetAlignment(TQXBAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    RepaintBar();
}

void TQXBar::SetGroupCaptionHeight(int Value) {
    // Clamped before the comparison, so a value that ends up at the current height causes no
    // repaint.
    Value = ClampSide(Value);
    if (FGroupCaptionHeight == Value) return;
    FGroupCaptionHeight = Value;
    RepaintBar();
}

void TQXBar::SetItemSpacing(int Value) {
    Value = ClampSide(Value);
    if (FItemSpacing == Value) return;
    FItemSpacing = Value;
    RepaintBar();
}

// Serves attaching, swapping and detaching alike. Field is a reference to the bar's member, and a
// null Value leaves it empty. Setting the same list again first unregisters the link, so it is not
// registered twice.
void TQXBar::SetImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value) {
    // A list that is going away has already let go of the link and must not
    // be reached into any more.
    if (Field && Link->GetSender() == Field) Field->UnRegisterChanges(Link);
    Field = Value;
    if (Value) {
        Value->RegisterChanges(Link);
        // Makes the list's destruction reach Notification, which clears the field. Without it the
        // bar would keep a pointer to a freed list.
        Value->FreeNotification(this);
    }
}

void TQXBar::SetSmallImages(TCustomImageList* Value) {
    SetImageList(FSmallImages, FSmallChangeLink.get(), Value);
    RepaintBar();
}

void TQXBar::SetLargeImages(TCustomImageList* Value) {
    SetImageList(FLargeImages, FLargeChangeLink.get(), Value);
    RepaintBar();
}

void TQXBar::SetGroupImages(TCustomImageList* Value) {
    SetImageList(FGroupImages, FGroupChangeLink.get(), Value);
}

void TQXBar::ImagesChanged(TObject*) { RepaintBar(); }

void TQXBar::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) {
        // Separate tests rather than an else chain: one list may serve in two or three of these
        // roles, and every field that holds it must be cleared.
        if (AComponent == FSmallImages) SetSmallImages(nullptr);
        if (AComponent == FLargeImages) SetLargeImages(nullptr);
        if (AComponent == FGroupImages) SetGroupImages(nullptr);
    }
    TCustomControl::Notification(AComponent, Operation);
}

// Returns null when no group is open (index -1) and also when the index lies past the end of the
// list, where GetGroup would raise an exception. Callers must check the result.
TQXBarGroup* TQXBar::GetVisibleGroupObject() const {
    if (FVisibleGroup < 0 || FVisibleGroup >= FGroups->GetCount()) return nullptr;
    return FGroups->GetGroup(FVisibleGroup);
}

void TQXBar::SetVisibleGroupObject(TQXBarGroup* Group) {
    if (Group) Group->SetVisible(true);
}

void TQXBar::SetAnimationSpeed(int Value) {
    if (FAnimationSpeed == Value) return;
    // Kept within 1 to 100: 0 is stored as 1 and 150 as 100.
    FAnimationSpeed = std::clamp(Value, 1, 100);
}

// Has a floor of 50 but no upper limit: 20 becomes 50, while 400 stays 400.
void TQXBar::SetButtonClickDelay(int Value) { FButtonClickDelay = Value < 50 ? 50 : Value; }

void TQXBar::SetCursor(TCursor Value) {
    FCursor = Value;
    // FCursor remembers the resting cursor while the control itself may be showing the hand. The
    // call is qualified because a plain SetCursor would call this method again.
    TControl::SetCursor(Value);
}

void TQXBar::SetFrameHighlightColor(TColor Value) {
    if (FFrameHighlightColor == Value) return;
    FFrameHighlightColor = Value;
    RepaintBar();
}

void TQXBar::SetFrameShadowColor(TColor Value) {
    if (FFrameShadowColor == Value) return;
    FFrameShadowColor = Value;
    RepaintBar();
}

void TQXBar::SetInsertMarkColor(TColor Value) {
    if (FInsertMarkColor == Value) return;
    FInsertMarkColor = Value;
    RepaintBar();
}

void TQXBar::SetCustomDrawGroupCaption(bool Value) {
    if (FCustomDrawGroupCaption == Value) return;
    FCustomDrawGroupCaption = Value;
    RepaintBar();
}

void TQXBar::SetCustomDrawGroup(bool Value) {
    if (FCustomDrawGroup == Value) return;
    FCustomDrawGroup = Value;
    RepaintBar();
}

// Answering 1 claims the mouse at design time, so a click on a caption reaches the bar. Elsewhere
// the answer stays 0 and the designer handles the mouse as usual.
void TQXBar::CMDesignHitTest(TMessage& Message) {
    TPoint p = PointFromLParam(Message.LParam);
    Message.Result = 0;
    for (int i = 0; i < FGroups->GetCount(); ++i)
        if (PtInRect(FGroups->GetGroup(i)->GetCaptionRect(), p)) {
            Message.Result = 1;
            return;
        }
}

// ---------------------------------------------------------------- published

namespace {
// Looked up by ordinal, so the order must follow the border style enumeration.
const std::vector<std::string> kBorderStyleNames = {"bsNone",   "bsSingle",     "bsSizeable",
                                                    "bsDialog", "bsToolWindow", "bsSizeToolWin"};
}

// Where an entry ends in a default, that value must agree with the constructor's. If one changes,
// change the other too, or a setting left out as default would load back differently.
QX_PUBLISHED(TQXBar, TCustomControl) {
    P.Enum("BorderStyle", kBorderStyleNames, &TQXBar::GetBorderStyle, &TQXBar::SetBorderStyle, bsSingle);
    // Registered without a setter, like Groups below: the bar owns these objects, and they are
    // changed in place.
    P.Object("GroupsFont", &TQXBar::GetGroupsFont);
    P.Object("Groups", &TQXBar::GetGroups);
    P.Enum("Alignment", TQXBAlignmentNames, &TQXBar::GetAlignment, &TQXBar::SetAlignment, baVertical);
    P.Component<TCustomImageList>("SmallImages", &TQXBar::GetSmallImages, &TQXBar::SetSmallImages);
    P.Component<TCustomImageList>("LargeImages", &TQXBar::GetLargeImages, &TQXBar::SetLargeImages);
    P.Component<TCustomImageList>("GroupImages", &TQXBar::GetGroupImages, &TQXBar::SetGroupImages);
    // Carries no default, unlike the other integer entries.
    P.Int("VisibleGroup", &TQXBar::GetVisibleGroup, &TQXBar::SetVisibleGroup);
    P.Object("VisibleGroupObject", &TQXBar::GetVisibleGroupObject);
    P.Int("GroupCaptionHeight", &TQXBar::GetGroupCaptionHeight, &TQXBar::SetGroupCaptionHeight, 20).Pixels();
    P.Enum("AnimationStyle", TQXBAnimationStyleNames, &TQXBar::GetAnimationStyle, &TQXBar::SetAnimationStyle,
           asAccelerate);
    P.Int("AnimationSpeed", &TQXBar::GetAnimationSpeed, &TQXBar::SetAnimationSpeed, 30);
    P.Int("ItemSpacing", &TQXBar::GetItemSpacing, &TQXBar::SetItemSpacing, 12).Pixels();
    P.Color("FrameHighlightColor", &TQXBar::GetFrameHighlightColor, &TQXBar::SetFrameHighlightColor, clBtnFace);
    P.Color("FrameShadowColor", &TQXBar::GetFrameShadowColor, &TQXBar::SetFrameShadowColor, cl3DDkShadow);
    P.Cursor("Cursor", &TQXBar::GetCursor, &TQXBar::SetCursor, crDefault);
    P.Bool("CustomDrawGroupCaption", &TQXBar::GetCustomDrawGroupCaption, &TQXBar::SetCustomDrawGroupCaption, false);
    P.Bool("CustomDrawGroup", &TQXBar::GetCustomDrawGroup, &TQXBar::SetCustomDrawGroup, false);
    P.Int("ButtonClickDelay", &TQXBar::GetButtonClickDelay, &TQXBar::SetButtonClickDelay, 150);
    P.Bool("AllowDragging", &TQXBar::GetAllowDragging, &TQXBar::SetAllowDragging, true);
    P.Bool("FlatBorder", &TQXBar::GetFlatBorder, &TQXBar::SetFlatBorder, false);
    P.Color("InsertMarkColor", &TQXBar::GetInsertMarkColor, &TQXBar::SetInsertMarkColor, clBlack);
    P.Bool("CustomItemEditing", &TQXBar::GetCustomItemEditing, &TQXBar::SetCustomItemEditing, false);
    P.Bool("CustomGroupEditing", &TQXBar::GetCustomGroupEditing, &TQXBar::SetCustomGroupEditing, false);
    P.Event("OnItemDeletion", &TQXBar::GetOnItemDeletion, &TQXBar::SetOnItemDeletion);
    P.Event("OnItemClick", &TQXBar::GetOnItemClick, &TQXBar::SetOnItemClick);
    P.Event("OnGroupDeletion", &TQXBar::GetOnGroupDeletion, &TQXBar::SetOnGroupDeletion);
    P.Event("OnGroupClick", &TQXBar::GetOnGroupClick, &TQXBar::SetOnGroupClick);
    P.Event("OnGroupCanClick", &TQXBar::GetOnGroupCanClick, &TQXBar::SetOnGroupCanClick);
    P.Event("OnPrevButtonClick", &TQXBar::GetOnPrevButtonClick, &TQXBar::SetOnPrevButtonClick);
    P.Event("OnNextButtonClick", &TQXBar::GetOnNextButtonClick, &TQXBar::SetOnNextButtonClick);
    P.Event("OnDrawGroupCaption", &TQXBar::GetOnDrawGroupCaption, &TQXBar::SetOnDrawGroupCaption);
    P.Event("OnDrawGroup", &TQXBar::GetOnDrawGroup, &TQXBar::SetOnDrawGroup);
    P.Event("OnEditingItem", &TQXBar::GetOnEditingItem, &TQXBar::SetOnEditingItem);
    P.Event("OnEditedItem", &TQXBar::GetOnEditedItem, &TQXBar::SetOnEditedItem);
    P.Event("OnEditingGroup", &TQXBar::GetOnEditingGroup, &TQXBar::SetOnEditingGroup);
    P.Event("OnEditedGroup", &TQXBar::GetOnEditedGroup, &TQXBar::SetOnEditedGroup);
    P.Event("OnGetGroupEditRect", &TQXBar::GetOnGetGroupEditRect, &TQXBar::SetOnGetGroupEditRect);
    P.Event("OnGetItemEditRect", &TQXBar::GetOnGetItemEditRect, &TQXBar::SetOnGetItemEditRect);
    // The bar's background colour differs from the inherited default.
    P.Color("Color", &TQXBar::GetColor, &TQXBar::SetColor, clBtnShadow);
}
