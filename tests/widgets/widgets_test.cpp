// The controls' Qt widgets: their Qt properties against the controls'
// published ones, their signals from real input, their collections as data.
#include "qxcomponents/widgets/qxbarwidget.h"
#include "qxcomponents/widgets/qxcalendarwidget.h"
#include "qxcomponents/widgets/qxcontactstablewidget.h"
#include "qxcomponents/widgets/qxctbuttonsbarwidget.h"
#include "qxcomponents/widgets/qxtimeviewwidget.h"
#include "qxcomponents/widgets/qxtreeviewwidget.h"

#include "controltest.h"
#include "windows/dragdrop.h"
#include "filer/filer_props.h"
#include "windows/qxwidget.h"
#include "windows/windowfuncs.h"

#include <QFont>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Name becomes the test's suffix and is also the key MakeWidget looks up. Make gives a new widget
// without a parent, so the caller has to own it or give it one.
struct TWidgetCase {
    const char* Name;
    std::function<QXControlWidget*()> Make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages,
// where it would otherwise dump the struct's bytes.
void PrintTo(const TWidgetCase& C, std::ostream* Os) { *Os << C.Name; }

const TWidgetCase kWidgets[] = {
    // Groups to open (the visible group is one of those there are), opened
    // at once rather than by the switch animation.
    {"Bar",
     [] {
         auto* w = new QXBarWidget;
         w->control()->SetAnimationStyle(asNone);
         // Two groups leave room for the property test, which writes an integer property's old
         // value plus one: with group 0 open it asks for group 1, which exists.
         w->control()->GetGroups()->Add("Mail");
         w->control()->GetGroups()->Add("Folders");
         return w;
     }},
    {"Calendar", [] { return new QXCalendarWidget; }},
    {"TimeView", [] { return new QXTimeViewWidget; }},
    {"TreeView", [] { return new QXTreeViewWidget; }},
    {"ContactsTable", [] { return new QXContactsTableWidget; }},
    {"CTButtonsBar", [] { return new QXCTButtonsBarWidget; }},
};

// The widget's control, through the base every widget shares.
TWinControl* ControlOf(QXControlWidget* W) {
    // Each class has a control() of its own type, so the class is found by trying the casts in
    // turn. A new widget needs a line here as well as a row in kWidgets; without it the result is
    // nullptr, which the property test asserts against.
    if (auto* w = qobject_cast<QXBarWidget*>(W)) return w->control();
    if (auto* w = qobject_cast<QXCalendarWidget*>(W)) return w->control();
    if (auto* w = qobject_cast<QXTimeViewWidget*>(W)) return w->control();
    if (auto* w = qobject_cast<QXTreeViewWidget*>(W)) return w->control();
    if (auto* w = qobject_cast<QXContactsTableWidget*>(W)) return w->control();
    if (auto* w = qobject_cast<QXCTButtonsBarWidget*>(W)) return w->control();
    return nullptr;
}

// Properties of the widgets that stand for no published property of the
// same name and kind: collections, dates, the selection, component links.
bool NotPublished(const QString& Name) {
    // These names are skipped by the property test's loop; the collection, calendar, contacts and
    // buttons bar tests below exercise them one by one.
    static const QStringList names = {"data", "date", "selectionFromDate", "selectionToDate", "selected", "contactsTable"};
    return names.contains(Name);
}

// Raises the first letter and leaves the rest, so "tabStop" becomes "TabStop". QtSideOf goes the
// other way.
std::string Published(const QString& Name) { return (Name.left(1).toUpper() + Name.mid(1)).toStdString(); }

// A client point of a control in its widget's coordinates.
QPoint WidgetPoint(TWinControl* Control, int X, int Y) {
    // The point goes through screen coordinates, so the result stays right even where the
    // control's client area does not begin at the corner of its Qt widget.
    TPoint screen = Control->ClientToScreen(TPoint(X, Y));
    return QXWidget(Control)->mapFromGlobal(QPoint(screen.X, screen.Y));
}
QPoint Centre(TWinControl* Control, const TRect& R) {
    // R is in the control's client coordinates. For Left 10 and Right 30 the click lands at x =
    // 20, well away from the edges.
    return WidgetPoint(Control, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

class WidgetProperties : public testing::TestWithParam<TWidgetCase> {};

// Every Qt property of the widget's own is the control's published property
// of that name, of the matching kind, and writes through to the control.
TEST_P(WidgetProperties, MatchThePublishedPropertiesAndReachTheControl) {
    std::unique_ptr<QXControlWidget> widget(GetParam().Make());
    TWinControl* control = ControlOf(widget.get());
    ASSERT_NE(control, nullptr);
    const QMetaObject* meta = widget->metaObject();
    int checked = 0;
    // Starting at QWidget's own property count skips everything inherited from QWidget and
    // QObject. indexOfProperty finds the most derived declaration, so a property declared twice is
    // checked once, at its later index.
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        const QString name = QString::fromLatin1(p.name());
        // A widget may declare a shared property again, with its own default.
        // Pointers and pictures are set in code and have tests of their own.
        if (NotPublished(name) || meta->indexOfProperty(p.name()) != i) continue;
        // QImage and pointer properties would otherwise fall through to the "unexpected type"
        // failure at the end of the chain.
        if (QByteArray(p.typeName()).endsWith('*') || p.metaType().id() == QMetaType::QImage) continue;
        SCOPED_TRACE(name.toStdString());
        // The lookup is by name, so a Qt property whose name differs from the published one fails
        // here unless NotPublished lists it.
        const TPropInfo* info = GetPropInfo(control, Published(name));
        ASSERT_NE(info, nullptr) << "no published property for the Qt property";
        // Counted so that the check after the loop can tell a real run from one in which every
        // property was skipped.
        ++checked;
        // Works both ways: a published default needs a reset, and a property without a default
        // must not offer one.
        EXPECT_EQ(p.isResettable(), info->HasDefault);
        // Most of the branches derive the new value from the old one, so that the write is a real
        // change. Writing the present value back would pass even if the setter did nothing.
        const QVariant before = p.read(widget.get());
        QVariant value;
        // Asked before isEnumType, because Qt reports a flag property as an enumeration too; in
        // the other order, sets would be checked against consecutive values.
        if (p.isFlagType()) {
            ASSERT_EQ(info->Kind, pkSet);
            QMetaEnum e = p.enumerator();
            ASSERT_EQ(size_t(e.keyCount()), info->EnumNames.size());
            for (int k = 0; k < e.keyCount(); ++k) {
                EXPECT_EQ(e.key(k), info->EnumNames[size_t(k)]);
                // Member k of a set is bit k, so the first three keys must have the values 1, 2
                // and 4. That lets the ordinal comparison further down treat the whole set as one
                // number.
                EXPECT_EQ(e.value(k), 1 << k);
            }
            // Toggles the first member and keeps the others: 5 becomes 4, and 4 becomes 5.
            value = QVariant(before.toInt() ^ 1);
        } else if (p.isEnumType()) {
            ASSERT_EQ(info->Kind, pkEnumeration);
            QMetaEnum e = p.enumerator();
            // A border style offers the two values a control takes of the
            // platform's longer list.
            ASSERT_LE(size_t(e.keyCount()), info->EnumNames.size());
            // For a border style just the upper bound above is checked; its keys still have to
            // match the start of the published list, in the same order.
            if (name != "borderStyle") {
                EXPECT_EQ(size_t(e.keyCount()), info->EnumNames.size());
            }
            for (int k = 0; k < e.keyCount(); ++k) {
                EXPECT_EQ(e.key(k), info->EnumNames[size_t(k)]);
                // Keys count from 0 in the published order, so a Qt value can be compared with the
                // control's ordinal without a conversion.
                EXPECT_EQ(e.value(k), k);
            }
            // Takes the next value and wraps at the end: with three keys, 2 goes to 0. The result
            // is therefore a valid member.
            value = QVariant((before.toInt() + 1) % e.keyCount());
        } else if (p.metaType().id() == QMetaType::QColor) {
            ASSERT_EQ(info->Kind, pkInteger);
            // A colour is published as an integer; what tells it from a plain number is that it
            // has a function from value to identifier.
            ASSERT_TRUE(info->IntToIdent) << "a colour property";
            value = QColor(0x12, 0x34, 0x56);
        } else if (p.metaType().id() == QMetaType::QFont) {
            ASSERT_EQ(info->Kind, pkObject);
            ASSERT_EQ(info->TypeName, "TFont");
            // Fonts are objects on the control's side, so the ordinal comparison at the end of the
            // loop cannot serve them. This branch makes its own checks and then continues.
            QFont font("DejaVu Serif");
            font.setPixelSize(17);
            font.setItalic(true);
            ASSERT_TRUE(widget->setProperty(p.name(), font));
            // The control's own font object, so the next checks show that the write got through
            // and was not just kept by the widget.
            auto* f = static_cast<TFont*>(info->GetObject(control));
            EXPECT_EQ(f->GetName(), "DejaVu Serif");
            // A pixel size is stored as a negative height, so 17 pixels reads as -17.
            EXPECT_EQ(f->GetHeight(), -17);
            // Compares the whole set, so a style other than italic that slipped in would fail as
            // well.
            EXPECT_EQ(f->GetStyle(), TFontStyles().Include(fsItalic));
            const QFont back = widget->property(p.name()).value<QFont>();
            EXPECT_EQ(back.family(), "DejaVu Serif");
            EXPECT_EQ(back.pixelSize(), 17);
            EXPECT_TRUE(back.italic());
            EXPECT_FALSE(back.bold());
            continue;
        } else if (p.metaType().id() == QMetaType::QCursor) {
            ASSERT_EQ(info->Kind, pkInteger);
            ASSERT_TRUE(widget->setProperty(p.name(), QCursor(Qt::CrossCursor)));
            // The control holds a cursor number and Qt a shape, so both sides are compared with
            // their own constant. The branch also does its own reset, because continue skips the
            // common one.
            EXPECT_EQ(info->GetOrd(control), crCross);
            EXPECT_EQ(widget->property(p.name()).value<QCursor>().shape(), Qt::CrossCursor);
            ASSERT_TRUE(p.reset(widget.get()));
            EXPECT_EQ(info->GetOrd(control), info->DefaultOrd);
            continue;
        } else if (p.metaType().id() == QMetaType::Int) {
            ASSERT_EQ(info->Kind, pkInteger);
            // One more than before stays close to the old value, which suits properties that
            // accept a limited range, such as the index of the bar's open group.
            value = before.toInt() + 1;
        } else if (p.metaType().id() == QMetaType::Bool) {
            ASSERT_EQ(info->Kind, pkBoolean);
            value = !before.toBool();
        } else if (p.metaType().id() == QMetaType::QString) {
            ASSERT_EQ(info->Kind, pkString);
            // Holds a two-byte UTF-8 letter, so a conversion through Latin-1 on the way to the
            // control or back would show.
            value = QString::fromUtf8("d. M\xc3\xa4rz yyyy");
        } else {
            // Not fatal, so the loop goes on and reports every property of an unknown type in one
            // run. A new type needs its own branch above.
            ADD_FAILURE() << "unexpected type " << p.typeName();
            continue;
        }
        // Goes through the meta-object by name, as Designer and style sheets do. For a declared
        // property the result is false when the value cannot be converted, so that case is caught
        // here.
        ASSERT_TRUE(widget->setProperty(p.name(), value));
        const QVariant after = widget->property(p.name());
        // Read back through the control's own getter.
        if (p.metaType().id() == QMetaType::QColor) {
            // The control's integer has red in the lowest byte and blue in the highest: 0x12, 0x34
            // and 0x56 give 0x563412. Three different bytes make swapped channels visible.
            EXPECT_EQ(info->GetOrd(control), 0x563412);
            EXPECT_EQ(after.value<QColor>(), QColor(0x12, 0x34, 0x56));
        } else if (p.metaType().id() == QMetaType::QString) {
            // toStdString yields UTF-8, which is the encoding the control's text is expected in.
            EXPECT_EQ(info->GetStr(control), value.toString().toStdString());
            EXPECT_EQ(after.toString(), value.toString());
        } else {
            // One comparison serves integers, booleans, enumerations and sets, since GetOrd gives
            // each as a number; true, for example, is compared as 1.
            EXPECT_EQ(info->GetOrd(control), value.toInt());
            EXPECT_EQ(after.toInt(), value.toInt());
        }
        if (p.isResettable()) {
            // Runs after a value other than the old one was written, so a reset that does nothing
            // is noticed for a property that started at its default.
            ASSERT_TRUE(p.reset(widget.get()));
            if (info->Kind == pkString) EXPECT_EQ(info->GetStr(control), info->DefaultStr);
            else EXPECT_EQ(info->GetOrd(control), info->DefaultOrd);
        }
    }
    // Guards against a loop that skips nearly everything and so passes without having tested the
    // widget.
    EXPECT_GT(checked, 5);
}

// A colour given as a system colour reads as the colour it resolves to, and
// writing that back keeps the system colour.
TEST_P(WidgetProperties, SystemColoursSurviveARoundTrip) {
    std::unique_ptr<QXControlWidget> widget(GetParam().Make());
    TWinControl* control = ControlOf(widget.get());
    const QMetaObject* meta = widget->metaObject();
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        // Just the colour properties take part. Each must have a published counterpart, which the
        // ASSERT below checks before info is used.
        if (p.metaType().id() != QMetaType::QColor) continue;
        SCOPED_TRACE(p.name());
        const TPropInfo* info = GetPropInfo(control, Published(QString::fromLatin1(p.name())));
        ASSERT_NE(info, nullptr);
        // Set on the control's side, because a QColor can carry the resolved colour but not the
        // system colour's number.
        info->SetOrd(control, clBtnFace);
        const QColor seen = p.read(widget.get()).value<QColor>();
        EXPECT_EQ(seen, QXControlWidget::toQColor(clBtnFace));
        // Writes back just what was read. The setter has to see that this is the colour already
        // shown and leave the number alone; storing the plain RGB value would cut the link to the
        // system colour.
        p.write(widget.get(), seen);
        EXPECT_EQ(info->GetOrd(control), int64_t(clBtnFace));
        // Another colour replaces it.
        p.write(widget.get(), QColor(Qt::red));
        EXPECT_EQ(info->GetOrd(control), int64_t(clRed));
    }
}

// The widget takes the control's default size as its hint, its tab stop as
// its focus policy, and frees the control with itself.
TEST_P(WidgetProperties, OwnTheirControl) {
    QWidget parent;
    // A QPointer turns null when its object is destroyed. The widget belongs to parent from the
    // next line on, and the explicit delete further down takes it out of parent's children, so it
    // is not freed twice.
    QPointer<QXControlWidget> widget = GetParam().Make();
    widget->setParent(&parent);
    TWinControl* control = ControlOf(widget);
    // The control still has its initial size here, because no layout has run and nothing has been
    // shown.
    EXPECT_EQ(widget->sizeHint(), QSize(control->GetWidth(), control->GetHeight()));
    EXPECT_EQ(widget->focusPolicy(), control->GetTabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    // The expected policy is worked out again from the control after the write, so the test holds
    // for controls that begin with a tab stop and for those that begin without one.
    widget->setProperty("tabStop", !control->GetTabStop());
    EXPECT_EQ(widget->focusPolicy(), control->GetTabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    // The watch turns false once the control is freed, which lets the test ask about the control
    // without touching a dangling pointer.
    TComponentWatch watch(control);
    // The control has a Qt widget of its own inside the wrapper. It has to sit directly in the
    // wrapper and go away with it.
    QPointer<QWidget> inner = QXWidget(control);
    EXPECT_EQ(inner->parentWidget(), widget.data());
    delete widget.data();
    EXPECT_FALSE(watch);
    EXPECT_TRUE(inner.isNull());
}

// QWidget's toolTip is the control's Hint.
TEST_P(WidgetProperties, ToolTipIsTheHint) {
    std::unique_ptr<QXControlWidget> widget(GetParam().Make());
    // The literal is split after \x9f because a hexadecimal escape takes in every hex digit that
    // follows, and the letter e is one. Joined, it would be read as a single escape that is too
    // large.
    widget->setProperty("toolTip", QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"));
    EXPECT_EQ(ControlOf(widget.get())->GetHint(), "Gr\xc3\xbc\xc3\x9f" "e");
    // Clears through QWidget's setter where the line above used the property system; both routes
    // have to reach Hint. A null QString arrives as an empty text.
    widget->setToolTip(QString());
    EXPECT_EQ(ControlOf(widget.get())->GetHint(), "");
}

// QWidget's font, enabled, visible and cursor are the control's: set on
// either side, the other follows.
TEST_P(WidgetProperties, QWidgetStateFollowsTheControlBothWays) {
    // Declared first and given the widget below, so it frees the widget, and with it the control,
    // when the test ends.
    QWidget parent;
    QXControlWidget* widget = GetParam().Make();
    widget->setParent(&parent);
    TWinControl* control = ControlOf(widget);

    QFont font("Sans");
    // Height and pixel size differ in sign: 17 pixels arrives as -17, and the -23 set on the
    // control below comes back as 23.
    font.setPixelSize(17);
    font.setBold(true);
    widget->setProperty("font", font);
    EXPECT_EQ(control->GetFont()->GetHeight(), -17);
    EXPECT_TRUE(control->GetFont()->GetStyle().Contains(fsBold));
    // Changes the font object in place without assigning a new font, so the widget has to notice
    // changes made inside the control's TFont.
    control->GetFont()->SetHeight(-23);
    control->GetFont()->SetStyle(TFontStyles());
    EXPECT_EQ(widget->font().pixelSize(), 23);
    EXPECT_FALSE(widget->font().bold());

    widget->setProperty("enabled", false);
    EXPECT_FALSE(control->GetEnabled());
    // Each direction is tried against the opposite state, so that every step is a real change.
    control->SetEnabled(true);
    EXPECT_TRUE(widget->isEnabled());
    control->SetEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    // A disabled parent leaves the control's own Enabled alone.
    control->SetEnabled(true);
    // Qt makes a child of a disabled parent report itself disabled as well, so the widget has to
    // tell that inherited state from its own before passing it on to the control.
    parent.setEnabled(false);
    EXPECT_TRUE(control->GetEnabled());
    parent.setEnabled(true);

    widget->hide();
    EXPECT_FALSE(control->GetVisible());
    control->SetVisible(true);
    // The parent is not shown in this test, so isVisible would be false throughout. isHidden tells
    // whether the widget itself was hidden.
    EXPECT_FALSE(widget->isHidden());
    control->SetVisible(false);
    EXPECT_TRUE(widget->isHidden());

    widget->setCursor(Qt::IBeamCursor);
    EXPECT_EQ(control->GetCursor(), crIBeam);
    control->SetCursor(crHSplit);
    EXPECT_EQ(widget->cursor().shape(), Qt::SplitHCursor);
    // crDefault means that the control sets no cursor of its own. In Qt that is an unset cursor,
    // not an arrow, hence the check of the attribute.
    control->SetCursor(crDefault);
    EXPECT_FALSE(widget->testAttribute(Qt::WA_SetCursor));
    widget->setCursor(Qt::CrossCursor);
    // The same rule from Qt's side: unsetting the cursor has to take the control back to crDefault
    // and not leave crCross behind.
    widget->unsetCursor();
    EXPECT_EQ(control->GetCursor(), crDefault);
}


// Published properties a widget leaves to Qt's own means: a Qt layout places
// and sizes the widget, and Qt's actions, menus and tab order serve it.
const QStringList kLeftToQt = {"Action", "Left",        "Top",       "Width",   "Height",
                               "Align",  "Anchors",     "Constraints", "PopupMenu", "TabOrder"};

// The Qt property standing for a published one, and the type it must have.
struct TQtSide {
    QString Name;
    QByteArray Type;  // empty: an enumeration or a set, checked by kind
};

// Works from the published name and kind to the Qt property that must exist. A control's property
// of a new object type is expected as a pointer of that type unless a case is added here.
TQtSide QtSideOf(const TPropInfo& P) {
    const QString published = QString::fromStdString(P.Name);
    // Lowers the first letter only, so "TabStop" becomes "tabStop".
    QString name = published.left(1).toLower() + published.mid(1);
    // Decided by name before the kind is looked at, since as a string it would otherwise be
    // expected as a property "hint".
    if (published == "Hint") return {"toolTip", "QString"};
    switch (P.Kind) {
    case pkInteger: {
        std::string ident;
        // Cursors are integers as well and are told apart by the end of their name, before the
        // identifier test below.
        if (published.endsWith("Cursor")) return {name, "QCursor"};
        // A colour is recognised by its converter being able to name clBtnFace. Having a converter
        // is not enough, as other integers may have named values too. The text put in ident is not
        // used.
        if (P.IntToIdent && P.IntToIdent(int64_t(clBtnFace), ident)) return {name, "QColor"};
        return {name, "int"};
    }
    case pkBoolean: return {name, "bool"};
    case pkEnumeration:
    // The type stays empty because the Qt name of an enumeration depends on the widget class; the
    // caller checks by kind instead.
    case pkSet: return {name, {}};
    // Any floating-point property is taken to be a date, so one that holds a plain number would
    // need its own case here.
    case pkFloat: return {name, "QDate"};
    case pkString: return {name, "QString"};
    // Whatever the collection is called on the control, its Qt side is the one text property
    // "data".
    case pkCollection: return {"data", "QString"};
    case pkComponent:
        // An image list is set in code; another component is named.
        if (P.TypeName == "TCustomImageList") return {name, "TCustomImageList*"};
        return {name, "QString"};
    case pkObject:
        if (P.TypeName == "TFont") return {name, "QFont"};
        if (P.TypeName == "TBitmap") return {name, "QImage"};
        // The collections write themselves as their "Data" stream.
        if (P.TypeName == "TQXBarGroups" || P.TypeName == "TQXTimeViewItems" || P.TypeName == "TQXTreeNodes" ||
            P.TypeName == "TQXContactsTableItems")
            return {"data", "QString"};
        // For a type TFoo this expects "TFoo*", spelled without a space as the meta-object gives
        // it.
        return {name, QByteArray::fromStdString(P.TypeName) + "*"};
    case pkEvent: break;
    }
    // Reached for events, which the caller has already skipped; the empty name matches no
    // property.
    return {};
}

// Read from the platform's tables, so that a property the control gains
// later fails here until its widget has it.
TEST_P(WidgetProperties, EveryPublishedPropertyIsAQtPropertyOfItsType) {
    std::unique_ptr<QXControlWidget> widget(GetParam().Make());
    TWinControl* control = ControlOf(widget.get());
    const QMetaObject* meta = widget->metaObject();
    for (const TPropInfo* info : GetPropList(control)) {
        if (info->Kind == pkEvent || kLeftToQt.contains(QString::fromStdString(info->Name))) continue;
        SCOPED_TRACE(info->Name);
        const TQtSide qt = QtSideOf(*info);
        // The index may lie within QWidget's own properties, as it does for font or toolTip. That
        // is why the reset check below first compares it with QWidget's count.
        const int index = meta->indexOfProperty(qt.Name.toLatin1());
        ASSERT_GE(index, 0) << "no Qt property " << qt.Name.toStdString();
        const QMetaProperty p = meta->property(index);
        EXPECT_TRUE(p.isWritable());
        if (qt.Type.isEmpty()) {
            // Qt answers yes to isEnumType for sets and enumerations alike, so isFlagType is what
            // separates the two kinds.
            EXPECT_EQ(p.isFlagType(), info->Kind == pkSet);
            EXPECT_EQ(p.isEnumType(), true);
        } else {
            // Compared as text, so a property of a merely convertible type fails too.
            EXPECT_EQ(QByteArray(p.typeName()), qt.Type);
        }
        // A published default is the Qt property's reset (QWidget's own
        // properties keep Qt's meaning).
        if (index >= QWidget::staticMetaObject.propertyCount() && info->HasDefault && qt.Name != "data") {
            EXPECT_TRUE(p.isResettable());
        }
    }
}

// Events a widget leaves to Qt: a signal "resize" would hide QWidget::resize
// (Qt's resizeEvent serves), and the platform has no docking.
const QStringList kEventsLeftToQt = {"OnResize",    "OnStartDock",   "OnEndDock", "OnDockDrop",
                                     "OnDockOver",  "OnGetSiteInfo", "OnUnDock"};

// Every event of the control is a signal of the same name without "On",
// declared once.
TEST_P(WidgetProperties, EveryEventIsASignal) {
    std::unique_ptr<QXControlWidget> widget(GetParam().Make());
    TWinControl* control = ControlOf(widget.get());
    const QMetaObject* meta = widget->metaObject();
    int events = 0;
    for (const TPropInfo* info : GetPropList(control)) {
        if (info->Kind != pkEvent || kEventsLeftToQt.contains(QString::fromStdString(info->Name))) continue;
        ++events;
        SCOPED_TRACE(info->Name);
        // Drops "On" and lowers the next letter, so "OnGroupClick" is looked for as "groupClick".
        QByteArray name = QByteArray::fromStdString(info->Name.substr(2));
        name[0] = char(tolower(name[0]));
        // The method list includes inherited signals, so a class that declares again what its base
        // already has is counted twice and fails. A missing signal gives 0.
        int found = 0;
        for (int i = 0; i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == name) ++found;
        EXPECT_EQ(found, 1) << "signal " << name.toStdString();
    }
    // Guards against an empty or mostly skipped property list.
    EXPECT_GT(events, 20);
}

// Image lists are the platform's, set in code; one made of Qt images holds
// the pictures with their transparency and goes with the control.
TEST(WidgetImages, ImageListsAreSetInCodeAndMadeOfQtImages) {
    QXTreeViewWidget w;
    QImage red(12, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage clear(12, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The list takes its cell size from the images, 12 by 10, as the checks below show.
    TCustomImageList* list = w.makeImageList({red, clear});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetWidth(), 12);
    EXPECT_EQ(list->GetHeight(), 10);
    EXPECT_EQ(list->GetCount(), 2);
    TBitmap b;
    b.SetSize(12, 10);
    // The blue brush gives a background that neither picture contains. The red picture covers
    // pixel (3, 3), while the transparent one lets the blue show through.
    b.GetCanvas()->GetBrush()->SetColor(clBlue);
    list->GetBitmap(0, &b);
    EXPECT_EQ(b.GetPixel(3, 3), clRed);
    list->GetBitmap(1, &b);
    EXPECT_EQ(b.GetPixel(3, 3), clBlue);

    // The pointer travels in a QVariant, so its type has to be known to Qt's meta-type system;
    // setProperty would fail otherwise.
    ASSERT_TRUE(w.setProperty("images", QVariant::fromValue(list)));
    EXPECT_EQ(w.control()->GetImages(), list);
    EXPECT_EQ(w.property("images").value<TCustomImageList*>(), list);
    // A list freed elsewhere leaves the control, as a removed component does.
    delete list;
    EXPECT_EQ(w.images(), nullptr);

    QXBarWidget bar;
    // One list serves all three properties of the bar, so each setter has to work without taking
    // the list from the others.
    TCustomImageList* small = bar.makeImageList({red});
    bar.setSmallImages(small);
    bar.setLargeImages(small);
    bar.setGroupImages(small);
    EXPECT_EQ(bar.control()->GetSmallImages(), small);
    EXPECT_EQ(bar.control()->GetLargeImages(), small);
    EXPECT_EQ(bar.control()->GetGroupImages(), small);
    TComponentWatch watch(small);
    QXTimeViewWidget view;
    view.setImages(view.makeImageList({red}));
    EXPECT_EQ(view.images()->GetCount(), 1);
}

TEST(WidgetImages, TimeViewMarksAreQtImages) {
    QXTimeViewWidget w;
    QImage mark(7, 5, QImage::Format_ARGB32);
    mark.fill(Qt::green);
    ASSERT_TRUE(w.setProperty("itemsAboveMark", mark));
    EXPECT_EQ(w.control()->GetItemsAboveMark()->GetWidth(), 7);
    // Qt::green is full green, 0x00FF00, which this platform's colour names call clLime; its
    // clGreen is the darker one.
    EXPECT_EQ(w.control()->GetItemsAboveMark()->GetPixel(2, 2), clLime);
    EXPECT_EQ(w.property("itemsAboveMark").value<QImage>().size(), QSize(7, 5));
    // A null image and an empty bitmap stand for each other, in both directions.
    w.setItemsBelowMark(QImage());
    EXPECT_TRUE(w.control()->GetItemsBelowMark()->GetEmpty());
    EXPECT_TRUE(w.itemsBelowMark().isNull());
}

TEST(WidgetImages, BarOpenGroupIsAnObjectProperty) {
    QXBarWidget w;
    // Without the animation the new group is open as soon as the property is set, so the index can
    // be read on the next line.
    w.control()->SetAnimationStyle(asNone);
    w.control()->GetGroups()->Add("Mail");
    TQXBarGroup* folders = w.control()->GetGroups()->Add("Folders");
    // The group is given as an object and read back as an index: "Folders" was added second, so
    // visibleGroup is 1.
    ASSERT_TRUE(w.setProperty("visibleGroupObject", QVariant::fromValue(folders)));
    EXPECT_EQ(w.visibleGroup(), 1);
    EXPECT_EQ(w.property("visibleGroupObject").value<TQXBarGroup*>(), folders);
}

// The generator's text becomes part of the test name, so a case's Name may hold letters, digits
// and underscores but no spaces or dots.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetProperties, testing::ValuesIn(kWidgets),
                         [](const testing::TestParamInfo<TWidgetCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- collections

struct TDataCase {
    // The functions take the base class so that one test body can serve every widget with a
    // collection. Each casts to its own class, so a widget has to go to the functions of the same
    // case that made it.
    const char* Name;
    std::function<QXControlWidget*()> Make;
    std::function<void(QXControlWidget*)> Fill;
    std::function<QByteArray(QXControlWidget*)> Get;
    std::function<void(QXControlWidget*, const QByteArray&)> Set;
    std::function<int(QXControlWidget*)> Count;
};

template <class W>
TDataCase DataCase(const char* Name, std::function<void(W*)> Fill, std::function<int(W*)> Count) {
    // Fill and Count are captured by value because the parameters are gone once this returns. The
    // static_casts hold because Make creates exactly a W.
    return {Name,
            [] { return new W; },
            [Fill](QXControlWidget* w) { Fill(static_cast<W*>(w)); },
            [](QXControlWidget* w) { return static_cast<W*>(w)->collectionData(); },
            [](QXControlWidget* w, const QByteArray& b) { static_cast<W*>(w)->setCollectionData(b); },
            [Count](QXControlWidget* w) { return Count(static_cast<W*>(w)); }};
}

// A widget with a stream of its own joins both data tests by getting a row here. Fill has to add
// something, since the tests need a stream that is not empty.
const TDataCase kData[] = {
    DataCase<QXBarWidget>(
        "Bar",
        [](QXBarWidget* w) {
            TQXBarGroup* g = w->control()->GetGroups()->Add("Mail");
            // The items lie one level below the groups. Count sees the groups alone, so it is the
            // comparison of the streams that covers the items.
            g->GetItems()->Add("Inbox", 1);
            g->GetItems()->Add("Outbox", 2);
            w->control()->GetGroups()->Add("Other");
        },
        [](QXBarWidget* w) { return w->control()->GetGroups()->GetCount(); }),
    DataCase<QXTreeViewWidget>(
        "TreeView",
        [](QXTreeViewWidget* w) {
            TQXTreeNode* root = w->control()->GetItems()->Add(nullptr, "Board");
            // Two children under one root, so the stream has to carry the levels as well as the
            // texts.
            w->control()->GetItems()->AddChild(root, "Sales");
            w->control()->GetItems()->AddChild(root, "Engineering");
        },
        [](QXTreeViewWidget* w) { return w->control()->GetItems()->GetCount(); }),
    DataCase<QXContactsTableWidget>(
        "ContactsTable",
        [](QXContactsTableWidget* w) {
            w->control()->GetItems()->Add("Ada Lovelace");
            w->control()->GetItems()->Add("Charles Babbage");
        },
        [](QXContactsTableWidget* w) { return w->control()->GetItems()->GetCount(); }),
};

void PrintTo(const TDataCase& C, std::ostream* Os) { *Os << C.Name; }

class WidgetData : public testing::TestWithParam<TDataCase> {};

// A collection's stream, through `data` as hexadecimal digits, fills a fresh
// widget with the same collection.
TEST_P(WidgetData, RoundTripsThroughHexadecimalDigits) {
    const TDataCase& c = GetParam();
    // Both start out fresh, so whatever the second one ends up with came through the text.
    std::unique_ptr<QXControlWidget> from(c.Make()), to(c.Make());
    c.Fill(from.get());
    const QByteArray bytes = c.Get(from.get());
    ASSERT_FALSE(bytes.isEmpty());
    const QString hex = from->property("data").toString();
    // Two upper-case digits for each byte, without separators: the bytes 0x0A 0xFF read as "0AFF".
    EXPECT_EQ(hex, QString::fromLatin1(bytes.toHex().toUpper()));
    ASSERT_TRUE(to->setProperty("data", hex));
    EXPECT_EQ(c.Count(to.get()), c.Count(from.get()));
    // Comparing the streams is stricter than comparing counts, since texts and nesting have to
    // match as well.
    EXPECT_EQ(c.Get(to.get()), bytes);
    // Raw bytes in code take the same path.
    std::unique_ptr<QXControlWidget> raw(c.Make());
    c.Set(raw.get(), bytes);
    EXPECT_EQ(c.Get(raw.get()), bytes);
}

// Digits that are no stream are refused before anything is read; a stream
// cut short is refused by the collection, which keeps what it had.
TEST_P(WidgetData, RefusesBadDigitsAndShortStreams) {
    const TDataCase& c = GetParam();
    std::unique_ptr<QXControlWidget> w(c.Make());
    c.Fill(w.get());
    const QByteArray bytes = c.Get(w.get());
    // One case for each kind of fault: an odd number of digits, letters outside the hexadecimal
    // range, and a space between digits.
    for (const char* bad : {"0", "ZZ", "12 3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(QXControlWidget::fromHex(QString::fromLatin1(bad)), EConvertError);
    }
    // Three bytes short, the stream still begins correctly, so the fault shows while the
    // collection is being read and not at its first byte.
    EXPECT_THROW(c.Set(w.get(), bytes.left(bytes.size() - 3)), EReadError);
    // A load that cleared the collection before it failed, or left it half filled, would give
    // other bytes here.
    EXPECT_EQ(c.Get(w.get()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetData, testing::ValuesIn(kData),
                         [](const testing::TestParamInfo<TDataCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- signals

// A widget shown in a window of its own, at a size to click in.
template <class W>
struct TShown {
    // The widget becomes a child of Window, which frees it. EXPECT is used for the wait because a
    // fatal ASSERT returns from its function and cannot be used in a constructor.
    TShown(int Width, int Height) {
        Window.resize(Width, Height);
        auto* layout = new QVBoxLayout(&Window);
        Widget = new W(&Window);
        layout->addWidget(Widget);
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    QWidget Window;
    // Not owned here: Window deletes it, so it must not be deleted through this pointer.
    W* Widget;
};

// Polls up to 200 times with 5 ms between, about a second in all, and stops early once Done holds.
// qWait runs the event loop, so timers and animations go on meanwhile. The last call gives the
// result after a timeout.
bool WaitFor(const std::function<bool()>& Done) {
    for (int i = 0; i < 200 && !Done(); ++i) QTest::qWait(5);
    return Done();
}

TEST(WidgetSignals, BarClicksOpenGroupsAndClickItems) {
    TShown<QXBarWidget> s(200, 300);
    TQXBar* bar = s.Widget->control();
    for (const char* g : {"Mail", "Folders"}) {
        TQXBarGroup* group = bar->GetGroups()->Add(g);
        group->GetItems()->Add("First", -1);
        group->GetItems()->Add("Second", -1);
    }
    s.Widget->setAnimationStyle(QXBarWidget::asNone);
    QSignalSpy groups(s.Widget, &QXBarWidget::groupClick);
    QSignalSpy items(s.Widget, &QXBarWidget::itemClick);
    // Real input has to go to the control's own Qt widget, which is a child of the wrapper and the
    // one under the pointer.
    QWidget* target = QXWidget(bar);

    // Refused: the first group stays open and no click is reported.
    auto refuse = QObject::connect(s.Widget, &QXBarWidget::groupCanClick, [](int, bool* allow) { *allow = false; });
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, Centre(bar, bar->GetGroups()->GetGroup(1)->GetCaptionRect()));
    // Gives a switch that was wrongly started time to take effect before its absence is checked.
    QTest::qWait(20);
    EXPECT_EQ(s.Widget->visibleGroup(), 0);
    EXPECT_EQ(groups.count(), 0);

    QObject::disconnect(refuse);
    // The same click as before, so the disconnected slot is the one thing that changed.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, Centre(bar, bar->GetGroups()->GetGroup(1)->GetCaptionRect()));
    // Waits for the end of the switch and not just for the new index, because the item clicked
    // next needs its final position.
    ASSERT_TRUE(WaitFor([&] { return s.Widget->visibleGroup() == 1 && !bar->GetSwitching(); }));
    ASSERT_EQ(groups.count(), 1);
    EXPECT_EQ(groups.at(0).at(0).toInt(), 1);

    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      Centre(bar, bar->GetGroups()->GetGroup(1)->GetItems()->GetItem(1)->GetClientRect()));
    ASSERT_EQ(items.count(), 1);
    // The signal carries the group's index and then the item's. Both are 1 here: the second item
    // of the second group.
    EXPECT_EQ(items.at(0).at(0).toInt(), 1);
    EXPECT_EQ(items.at(0).at(1).toInt(), 1);
}

// The client point of a day of the calendar's first month.
bool FindDay(TQXCalendar* Calendar, int Day, TPoint& P, TDateTime& Date) {
    // Tries every second pixel in both directions until GetDate reports the wanted day, so the
    // test needs no knowledge of the calendar's layout. When nothing is found, P and Date keep
    // what they had.
    for (int y = 0; y < Calendar->GetClientHeight(); y += 2)
        for (int x = 0; x < Calendar->GetClientWidth(); x += 2) {
            TDateTime d = 0;
            int year = 0, month = 0, day = 0;
            if (!Calendar->GetDate(x, y, d)) continue;
            DecodeDate(d, year, month, day);
            // The month is compared because a grid may also show days of the neighbouring months,
            // where the same day number can occur again.
            if (month == Calendar->GetMonth() && day == Day) {
                P = TPoint(x, y);
                Date = d;
                return true;
            }
        }
    return false;
}

TEST(WidgetSignals, CalendarClicksSelectDaysUnlessRefused) {
    TShown<QXCalendarWidget> s(300, 300);
    TQXCalendar* calendar = s.Widget->control();
    // Fixes the month, so the test does not depend on today's date.
    s.Widget->setYear(2024);
    s.Widget->setMonth(3);
    QSignalSpy changes(s.Widget, &QXCalendarWidget::selectionChange);
    QList<QDate> asked;
    // Refuses every day and keeps a list of what was asked, so the test can tell a refusal from a
    // click that missed.
    auto refuse = QObject::connect(s.Widget, &QXCalendarWidget::canSelect, [&](QDate day, bool* canSelect) {
        asked.append(day);
        *canSelect = false;
    });
    TPoint p;
    TDateTime date = 0;
    ASSERT_TRUE(FindDay(calendar, 15, p, date));
    // Read before the click, since a refused click must leave the selection exactly as it was.
    const TDateTime before = calendar->GetSelectionFromDate();
    QTest::mouseClick(QXWidget(calendar), Qt::LeftButton, Qt::NoModifier, WidgetPoint(calendar, p.X, p.Y));
    EXPECT_TRUE(asked.contains(QDate(2024, 3, 15)));
    EXPECT_EQ(calendar->GetSelectionFromDate(), before);

    QObject::disconnect(refuse);
    // Forgets what was recorded up to now, so the count below belongs to the second click.
    changes.clear();
    QTest::mouseClick(QXWidget(calendar), Qt::LeftButton, Qt::NoModifier, WidgetPoint(calendar, p.X, p.Y));
    // At least one, not exactly one, so the test does not fix how many changes a single click
    // reports.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(s.Widget->selectionFromDate(), QDate(2024, 3, 15));
    // A plain click selects one day, so the range begins and ends on it.
    EXPECT_EQ(s.Widget->property("selectionToDate").toDate(), QDate(2024, 3, 15));
}

TEST(WidgetSignals, CalendarReportsVisibleDates) {
    QXCalendarWidget w;
    QSignalSpy dates(&w, &QXCalendarWidget::datesChanged);
    w.setYear(2024);
    w.setMonth(2);
    ASSERT_GE(dates.count(), 1);
    // Setting the year and setting the month may each report dates. The last report is the one
    // that has to agree with the range now visible.
    const QList<QVariant> last = dates.last();
    EXPECT_EQ(last.at(0).toDate(), QXControlWidget::toQDate(w.control()->GetFirstVisibleDate()));
    EXPECT_EQ(last.at(1).toDate(), QXControlWidget::toQDate(w.control()->GetLastVisibleDate()));
}

TEST(WidgetSignals, TreeSelectionChangesUnlessRefused) {
    QXTreeViewWidget w;
    TQXTreeNodes* nodes = w.control()->GetItems();
    TQXTreeNode* root = nodes->Add(nullptr, "Board");
    TQXTreeNode* child = nodes->AddChild(root, "Sales");
    // Done before the spy and the refusing slot are in place, so the root is a settled starting
    // selection and is not counted.
    w.control()->SelectNode(root);
    QSignalSpy changes(&w, &QXTreeViewWidget::change);
    // The slot answers through the pointer; setting it to false has to stop the change before it
    // happens.
    auto refuse = QObject::connect(&w, &QXTreeViewWidget::changing, [](TQXTreeNode*, bool* allow) { *allow = false; });
    w.control()->SelectNode(child);
    EXPECT_EQ(changes.count(), 0);
    // The refused change must leave the old selection in place and not clear it.
    EXPECT_TRUE(root->GetSelected());
    QObject::disconnect(refuse);
    w.control()->SelectNode(child);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<TQXTreeNode*>(), child);
}

TEST(WidgetSignals, ContactsClicksSelectCardsUnlessRefused) {
    TShown<QXContactsTableWidget> s(400, 300);
    TQXContactsTable* table = s.Widget->control();
    table->GetItems()->Add("Ada Lovelace");
    table->GetItems()->Add("Charles Babbage");
    // Lets pending events run before the card's rectangle is read, as the click point is worked
    // out from it.
    QTest::qWait(10);
    QSignalSpy changes(s.Widget, &QXContactsTableWidget::change);
    const QPoint second = Centre(table, table->GetItemClientRect(table->GetItems()->GetItemFromIndex(1)));
    auto refuse =
        QObject::connect(s.Widget, &QXContactsTableWidget::changing, [](int, bool* allow) { *allow = false; });
    QTest::mouseClick(QXWidget(table), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(changes.count(), 0);
    // Checks just that the second card is not selected, so the test does not depend on what a new
    // table selects by itself.
    EXPECT_NE(s.Widget->selected(), 1);
    QObject::disconnect(refuse);
    QTest::mouseClick(QXWidget(table), Qt::LeftButton, Qt::NoModifier, second);
    ASSERT_GE(changes.count(), 1);
    // The last report counts, and its argument is the index of the card now selected.
    EXPECT_EQ(changes.last().at(0).toInt(), 1);
    EXPECT_EQ(s.Widget->property("selected").toInt(), 1);
}

// The buttons bar finds its table by object name when shown, and its letter
// buttons then move the table's selection.
TEST(WidgetSignals, ButtonsBarLinksItsTableByNameAndReportsClicks) {
    QWidget window;
    window.resize(500, 300);
    auto* layout = new QHBoxLayout(&window);
    auto* bar = new QXCTButtonsBarWidget(&window);
    bar->setContactsTable("people");  // named before the table exists, as a form does
    // The name is known but no such table exists yet, so the link stays empty without an error.
    EXPECT_EQ(bar->contactsTableWidget(), nullptr);
    auto* table = new QXContactsTableWidget(&window);
    table->setObjectName("people");
    layout->addWidget(bar);
    layout->addWidget(table);
    table->control()->GetItems()->Add("Ada Lovelace");
    table->control()->GetItems()->Add("Zuse, Konrad");
    window.show();
    // Showing the window is what makes the bar look for its table, so the link is checked after
    // this and not before.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(bar->contactsTableWidget(), table);
    EXPECT_EQ(bar->control()->GetContactsTable(), table->control());

    QSignalSpy clicks(bar, &QXCTButtonsBarWidget::buttonClick);
    TQXCTButtonsBar* buttons = bar->control();
    // The last button is used because its index differs from 0, so a signal that reported a
    // constant 0 would fail. The ASSERT below makes sure there are at least two buttons.
    int last = buttons->GetButtonCount() - 1;
    ASSERT_GT(last, 0);
    QTest::mouseClick(QXWidget(buttons), Qt::LeftButton, Qt::NoModifier, Centre(buttons, buttons->GetButton(last).Rect));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), last);
    EXPECT_EQ(clicks.at(0).at(1).toString().toStdString(), buttons->GetButton(last).Caption);

    // A name that is no table's drops the link; the table in code sets it.
    bar->setContactsTable("nobody");
    EXPECT_EQ(buttons->GetContactsTable(), nullptr);
    // This overload takes the widget itself. The name property then reads the table's object name,
    // so both ways of linking agree afterwards.
    bar->setContactsTable(table);
    EXPECT_EQ(bar->contactsTable(), QString("people"));
    EXPECT_EQ(buttons->GetContactsTable(), table->control());
}

TEST(WidgetSignals, EditedTextsMayBeReplacedByASlot) {
    QXTreeViewWidget w;
    TQXTreeNode* root = w.control()->GetItems()->Add(nullptr, "Board");
    QObject::connect(&w, &QXTreeViewWidget::edited, [](TQXTreeNode*, QString* text) { *text = text->toUpper(); });
    std::string s = "sales";
    // Calls the handler the widget has put on the control, as the end of an edit would. The text
    // is passed by reference: the slot changes a QString, and the widget has to copy it back into
    // s.
    w.control()->GetOnEdited()(w.control(), root, s);
    EXPECT_EQ(s, "SALES");
}


// ---------------------------------------------------------------- handlers that change behaviour

// Events whose handler changes what the control does by being there: custom
// drawing replaces the control's own, a hint handler shows a hint window, a
// sort or height handler takes over the order or the card size.
struct TLinkCase {
    // Must be a Name from kWidgets, since MakeWidget looks it up there.
    const char* Widget;
    // The published event name with its "On", from which SignalOf derives the signal's name.
    const char* Event;
};

const TLinkCase kLinks[] = {
    {"Bar", "OnDrawGroupCaption"},        {"Bar", "OnDrawGroup"},
    {"Calendar", "OnCellDraw"},           {"Calendar", "OnCaptionDraw"},
    {"Calendar", "OnTitleDraw"},          {"TimeView", "OnDrawCaption"},
    {"TimeView", "OnDrawItem"},           {"TimeView", "OnDrawRuler"},
    {"TimeView", "OnDrawDay"},            {"TimeView", "OnDrawTopSpace"},
    {"TimeView", "OnSelectionHint"},      {"TimeView", "OnAllDaySelectionHint"},
    {"TimeView", "OnBeginWorkDragHint"},  {"TimeView", "OnEndWorkDragHint"},
    {"TimeView", "OnItemStartDragHint"},  {"TimeView", "OnItemEndDragHint"},
    {"TimeView", "OnItemDragHint"},       {"TreeView", "OnDrawNode"},
    {"ContactsTable", "OnDrawItem"},      {"ContactsTable", "OnSortItems"},
    {"ContactsTable", "OnItemHeight"},   {"Bar", "OnDragOver"},
    {"TreeView", "OnDragOver"},
};

void PrintTo(const TLinkCase& C, std::ostream* Os) { *Os << C.Widget << "." << C.Event; }

// Gives nullptr for a name that kWidgets does not have. The caller owns the widget.
QXControlWidget* MakeWidget(const char* Name) {
    for (const TWidgetCase& c : kWidgets)
        if (std::string(c.Name) == Name) return c.Make();
    return nullptr;
}

QMetaMethod SignalOf(QXControlWidget* W, const char* Event) {
    // Skips "On" by moving the pointer two characters on: "OnDrawNode" becomes "DrawNode" and then
    // "drawNode". Event therefore needs more than two characters.
    QByteArray name(Event + 2);
    name[0] = char(tolower(name[0]));
    const QMetaObject* meta = W->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == name) return meta->method(i);
    // A default QMetaMethod is not valid, which is what the test asserts against before
    // connecting.
    return {};
}

class WidgetLinks : public testing::TestWithParam<TLinkCase> {};

// The control has the handler exactly while a slot is connected, however
// the connection ends; a handler set on the control directly stays its own.
TEST_P(WidgetLinks, TheControlHasTheHandlerOnlyWhileASlotIsConnected) {
    std::unique_ptr<QXControlWidget> widget(MakeWidget(GetParam().Widget));
    TWinControl* control = ControlOf(widget.get());
    const TPropInfo* event = GetPropInfo(control, GetParam().Event);
    ASSERT_NE(event, nullptr);
    const QMetaMethod signal = SignalOf(widget.get(), GetParam().Event);
    ASSERT_TRUE(signal.isValid());
    // A QTimer serves merely as an object with a slot that takes no arguments. Qt lets a slot take
    // fewer arguments than its signal sends, so stop() fits every event in the table. It is held
    // by pointer so that the test can destroy it.
    auto receiver = std::make_unique<QTimer>();
    const QMetaMethod slot = receiver->metaObject()->method(receiver->metaObject()->indexOfSlot("stop()"));

    // Shows that the widget does not install the handler ahead of time; doing so would change the
    // control's behaviour with nobody listening.
    EXPECT_FALSE(event->HasMethod(control));
    auto first = QObject::connect(widget.get(), signal, receiver.get(), slot);
    // A second connection of the same pair. Ending the first must not remove the handler while
    // this one is left.
    auto second = QObject::connect(widget.get(), signal, receiver.get(), slot);
    EXPECT_TRUE(event->HasMethod(control));
    QObject::disconnect(first);
    EXPECT_TRUE(event->HasMethod(control));
    QObject::disconnect(second);
    EXPECT_FALSE(event->HasMethod(control));
    // The receiver's destruction ends the connection too.
    QObject::connect(widget.get(), signal, receiver.get(), slot);
    EXPECT_TRUE(event->HasMethod(control));
    // Here no disconnect is called; Qt drops the connection as the receiver is destroyed, and the
    // widget has to notice that as well.
    receiver.reset();
    EXPECT_FALSE(event->HasMethod(control));
}

// Joins widget and event, as in "TreeView_OnDrawNode", because several widgets have an event of
// the same name.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetLinks, testing::ValuesIn(kLinks), [](const testing::TestParamInfo<TLinkCase>& I) {
    return std::string(I.param.Widget) + "_" + std::string(I.param.Event);
});

// Custom drawing through a slot: the slot's picture while it is connected,
// the bar's own once it is not.
TEST(WidgetDrawing, BarCaptionsDrawnByAConnectedSlot) {
    TShown<QXBarWidget> s(200, 300);
    TQXBar* bar = s.Widget->control();
    bar->GetGroups()->Add("Mail");
    bar->GetGroups()->Add("Folders");
    s.Widget->setCustomDrawGroupCaption(true);
    // Filled together with rects, so an entry in one belongs to the entry at the same place in the
    // other.
    QList<int> groups;
    QList<QRect> rects;
    auto c = QObject::connect(s.Widget, &QXBarWidget::drawGroupCaption,
                              [&](TCanvas* canvas, int group, QRect rect, QXBarWidget::TQXBGroupState state) {
                                  groups.append(group);
                                  rects.append(rect);
                                  EXPECT_EQ(state, QXBarWidget::gsNormal);
                                  canvas->GetBrush()->SetColor(clRed);
                                  // Fills the whole rectangle, so every pixel of the caption can
                                  // be checked for red.
                                  canvas->FillRect(QXControlWidget::toTRect(rect));
                              });
    const TRect caption = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    // Taking the picture makes the bar paint, and that calls the slot; the lists are read after it
    // for this reason.
    std::unique_ptr<TBitmap> picture = Grab(bar);
    EXPECT_TRUE(groups.contains(1));
    EXPECT_EQ(rects.at(groups.indexOf(1)), QXControlWidget::toQRect(caption));
    const int area = (caption.Right - caption.Left) * (caption.Bottom - caption.Top);
    // With a tolerance of 0, every pixel of the caption has to be exactly the slot's red, so
    // nothing of the bar's own may be drawn over it.
    EXPECT_EQ(CountNear(picture.get(), caption, clRed, 0), area);
    QObject::disconnect(c);
    picture = Grab(bar);
    // The bar's own caption could contain a little red, so the test asks for less than a tenth of
    // the area instead of none.
    EXPECT_LT(CountNear(picture.get(), caption, clRed, 0), area / 10);
}

TEST(WidgetDrawing, CalendarCellsAndTreeNodesDrawnByConnectedSlots) {
    {
        TShown<QXCalendarWidget> s(300, 300);
        s.Widget->setYear(2024);
        s.Widget->setMonth(3);
        s.Widget->setCustomCellsDraw(true);
        QList<QDate> days;
        QObject::connect(s.Widget, &QXCalendarWidget::cellDraw,
                         [&](QDate day, bool, bool, bool inMonth, TCanvas* canvas, QRect rect) {
                             // Days of the neighbouring months can be drawn too; keeping just
                             // those of the month makes the two checks below speak of March.
                             if (inMonth) days.append(day);
                             EXPECT_NE(canvas, nullptr);
                             EXPECT_FALSE(rect.isEmpty());
                         });
        Grab(s.Widget->control());
        EXPECT_TRUE(days.contains(QDate(2024, 3, 1)));
        // The first and the last day together show that the slot was called at both ends of the
        // month.
        EXPECT_TRUE(days.contains(QDate(2024, 3, 31)));
    }
    {
        TShown<QXTreeViewWidget> s(300, 300);
        TQXTreeNode* root = s.Widget->control()->GetItems()->Add(nullptr, "Board");
        // Turns the tree's own drawing off, so that the nodes are left to the connected slot.
        s.Widget->setDefaultDrawing(false);
        QList<TQXTreeNode*> nodes;
        QObject::connect(s.Widget, &QXTreeViewWidget::drawNode, [&](TQXTreeNode* node, QRect rect) {
            nodes.append(node);
            EXPECT_FALSE(rect.isEmpty());
        });
        Grab(s.Widget->control());
        EXPECT_TRUE(nodes.contains(root));
    }
}

// The input every control has: clicks (real Qt input) and keys (through the
// platform's message path) as the control sees them; a
// slot that swallows a key keeps it from the control.
TEST(WidgetSignals, InputEventsReachTheirSignalsAndKeysMayBeSwallowed) {
    TShown<QXContactsTableWidget> s(400, 300);
    TQXContactsTable* table = s.Widget->control();
    table->GetItems()->Add("Ada Lovelace");
    table->GetItems()->Add("Charles Babbage");
    QSignalSpy clicks(s.Widget, &QXControlWidget::click);
    QList<QList<int>> downs;
    QObject::connect(s.Widget, &QXControlWidget::mouseDown,
                     [&](QXControlWidget::TMouseButton b, QXControlWidget::TShiftState shift, int x, int y) {
                         // Stored as plain integers so that the whole event can be compared at
                         // once below.
                         downs.append({int(b), shift.testFlag(QXControlWidget::ssLeft) ? 1 : 0, x, y});
                     });
    // Two different coordinates, so that swapped x and y would show. They are client coordinates,
    // and the signal has to report them unchanged.
    QTest::mouseClick(QXWidget(table), Qt::LeftButton, Qt::NoModifier, WidgetPoint(table, 5, 7));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.at(0), (QList<int>{int(QXControlWidget::mbLeft), 1, 5, 7}));

    // Starts at the first of two cards, so the down key has exactly one step to go, from 0 to 1.
    s.Widget->setSelected(0);
    QList<int> keys;
    auto swallow = QObject::connect(s.Widget, &QXControlWidget::keyDown, [&](int* key, QXControlWidget::TShiftState) {
        // The key is recorded before it is set to 0; in the other order the list would hold 0.
        keys.append(*key);
        *key = 0;
    });
    InputKey(table, VK_DOWN);
    EXPECT_EQ(keys, QList<int>{VK_DOWN});
    EXPECT_EQ(s.Widget->selected(), 0);
    QObject::disconnect(swallow);
    // The same key as before, now without the slot, which shows that it was the slot that kept the
    // selection still.
    InputKey(table, VK_DOWN);
    EXPECT_EQ(s.Widget->selected(), 1);
}

// ---------------------------------------------------------------- planner drags and hints

struct TPlannerDrag {
    QXTimeViewWidget Widget;
    // Initialised from Widget, so it has to stay declared after it.
    TQXTimeView* View = Widget.control();
    TQXTimeViewItem* Item = nullptr;
    // Days count as 1 in a TDateTime, so a time is added as a fraction: 10 / 24.0 is ten o'clock.
    // The divisor is a floating-point number because 10 / 24 would be 0.
    const TDateTime Monday = EncodeDate(2024, 3, 4);
    // TopHour: the hour at the top of the grid.
    explicit TPlannerDrag(int TopHour = 7) {
        Widget.resize(400, 700);
        Widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Widget));
        // Two days, so a test can use the second one for an item that the first drag has not
        // touched.
        View->SetDateRange(Monday, 2);
        // With 60 pixels for each half hour, an hour is 120 pixels high. The default TopHour of 7
        // scrolls to 7 * 60 * 2 = 840.
        View->SetRulerMarkHeight(60);
        // Half-hour marks 60 pixels high.
        View->SetVScrollPosition(TopHour * 60 * 2);
        // Runs from ten to eleven on the first day. At(10.5 / 24) therefore lies in its middle,
        // away from both edges.
        Item = View->GetItems()->Add("item", Monday + 10 / 24.0, Monday + 11 / 24.0, false);
    }
    // A point in the first day's column, one pixel below the line of the given time and so inside
    // the interval that begins there. Time is a fraction of a day, as in 9 / 24.0.
    TPoint At(TDateTime Time) { return TPoint(View->GetDay(0)->Left + 40, View->TimeToPos(Time, 1) + 1); }
    // Three pixels above the lower edge of the strip between the caption and the hours, where a
    // dragged item can become an all-day one.
    TPoint AllDay() { return TPoint(View->GetDay(0)->Left + 40, View->GetCaptionHeight() + View->GetTopSpace() - 3); }
    void Grab(TPoint P) {
        InputMouseDown(View, P.X, P.Y);
        // Moves by twice the threshold with the button held, so that the press turns into a drag
        // and is not taken for a click.
        InputMouseMove(View, P.X, P.Y + 2 * DragThreshold(), {ssLeft});
    }
    void Move(TPoint P) { InputMouseMove(View, P.X, P.Y, {ssLeft}); }
    void Release(TPoint P) { InputMouseUp(View, P.X, P.Y); }
};

// A dragged item reports each step, asks before it becomes an all-day item
// (a slot may refuse), and its hint is the slot's text.
TEST(WidgetSignals, PlannerItemDragsReportStepsAndMayBeRefused) {
    TPlannerDrag d;
    // Adds the option to those already set, so the other hints keep their settings.
    d.Widget.setHintsOptions(d.Widget.hintsOptions() | QXTimeViewWidget::hoItemDrag);
    QList<QXTimeViewWidget::TQXTVDragMode> modes;
    QObject::connect(&d.Widget, &QXTimeViewWidget::dragItem, [&](TQXTimeViewItem* item, QXTimeViewWidget::TQXTVDragMode mode) {
        if (item == d.Item) modes.append(mode);
    });
    QList<QDateTime> hinted;
    QObject::connect(&d.Widget, &QXTimeViewWidget::itemDragHint,
                     [&](TQXTimeViewItem* item, QDateTime start, QDateTime end, QString* hint, int* width) {
                         // The hint has to show where the item is now, so the times are compared
                         // with the item at the moment of the call and not with its first
                         // position.
                         EXPECT_EQ(start, QXControlWidget::toQDateTime(item->GetStartTime()));
                         EXPECT_EQ(end, QXControlWidget::toQDateTime(item->GetEndTime()));
                         EXPECT_EQ(*width, 100);
                         *hint = start.time().toString("hh:mm");
                         hinted.append(start);
                     });
    // Captured by reference, so one connected slot can refuse in the first part of the test and
    // agree in the second.
    bool allow = false;
    int asked = 0;
    QObject::connect(&d.Widget, &QXTimeViewWidget::dragItemToAllDay, [&](TQXTimeViewItem* item, bool* canDrag) {
        // The value of allow tells which part is running, and with it which item may be asked
        // about.
        EXPECT_EQ(item->GetCaption(), allow ? "other" : "item");
        EXPECT_TRUE(*canDrag);
        ++asked;
        *canDrag = allow;
    });
    d.Grab(d.At(10.5 / 24));
    // Fatal, because every later step needs a drag under way.
    ASSERT_TRUE(IsDragging());
    // One hour down, still within the hours, to produce a step of dragging before the item goes to
    // the all-day strip.
    d.Move(d.At(11.5 / 24));
    d.Move(d.AllDay());
    EXPECT_GE(asked, 1);
    // Checked while the item is held over the strip, so the refusal has to work during the drag
    // and not just at the release.
    EXPECT_FALSE(d.Item->GetAllDay());
    d.Release(d.AllDay());
    // One report each for start, movement and end is the least there can be, and it makes the
    // indexing below valid.
    ASSERT_GE(modes.size(), 3);
    EXPECT_EQ(modes.first(), QXTimeViewWidget::dmStartDrag);
    EXPECT_EQ(modes.at(1), QXTimeViewWidget::dmDragging);
    EXPECT_EQ(modes.last(), QXTimeViewWidget::dmEndDrag);
    EXPECT_FALSE(hinted.isEmpty());

    // Allowed, another item goes (in the next day, so no double click).
    allow = true;
    TQXTimeViewItem* other = d.View->GetItems()->Add("other", d.Monday + 1 + 10 / 24.0, d.Monday + 1 + 11 / 24.0, false);
    const int x = d.View->GetDay(1)->Left + 40;
    // At gives a point in the first day. Its height serves the second day too, because a time lies
    // at the same height in both columns.
    InputMouseDown(d.View, x, d.At(10.5 / 24).Y);
    InputMouseMove(d.View, x, d.At(10.5 / 24).Y + 2 * DragThreshold(), {ssLeft});
    InputMouseMove(d.View, x, d.AllDay().Y, {ssLeft});
    // This time the item changes while the button is still down; the release comes after the
    // check.
    EXPECT_TRUE(other->GetAllDay());
    InputMouseUp(d.View, x, d.AllDay().Y);
}

// Dragging the end of the working hours reports the day and the hours.
TEST(WidgetSignals, PlannerWorkingHoursDragReportsTheDayAndItsHint) {
    // With 14 o'clock at the top, the end of work at 17 lies 3 * 120 = 360 pixels down the grid
    // and 18 o'clock 480, so both fit in the window.
    TPlannerDrag d(14);
    // Takes away the fixture's item, so d.Item must not be used from here on.
    d.View->GetItems()->Clear();
    d.Widget.setHintsOptions(d.Widget.hintsOptions() | QXTimeViewWidget::hoEndWorkDrag);
    TQXTimeviewDay* day = d.View->GetDay(0);
    QList<QXTimeViewWidget::TQXTVDragMode> modes;
    QObject::connect(&d.Widget, &QXTimeViewWidget::dragEndWork, [&](TQXTimeviewDay* dragged, QXTimeViewWidget::TQXTVDragMode mode) {
        EXPECT_EQ(dragged, day);
        modes.append(mode);
    });
    QList<QTime> ends;
    QObject::connect(&d.Widget, &QXTimeViewWidget::endWorkDragHint,
                     [&](QTime, QTime endWork, TQXTimeviewDay* hinted, QString* hint, int*) {
                         EXPECT_EQ(hinted, day);
                         ends.append(endWork);
                         *hint = endWork.toString();
                     });
    // The hours are shown and their end is fixed at 17 o'clock before the press, since the drag
    // has to begin at that line.
    day->SetShowWorkingHours(true);
    day->SetEndWork(17 / 24.0);
    // Presses exactly on the line of 17 o'clock, without the one pixel that At adds, because it is
    // the edge that is to be caught.
    InputMouseDown(d.View, d.At(0).X, d.View->TimeToPos(17 / 24.0, 1));
    d.Move(d.At(18 / 24.0));
    d.Release(d.At(18 / 24.0));
    ASSERT_FALSE(modes.isEmpty());
    EXPECT_EQ(modes.last(), QXTimeViewWidget::dmEndDrag);
    ASSERT_FALSE(ends.isEmpty());
    // Compared with the day's own value and not with 18 o'clock, so the test does not depend on
    // how the planner rounds a drag.
    EXPECT_EQ(ends.last(), QXControlWidget::toQDateTime(day->GetEndWork()).time());
}

// Selecting time asks for the selection's hint.
TEST(WidgetSignals, PlannerSelectionAsksForItsHint) {
    TPlannerDrag d;
    // Clears the grid, so a press between nine and half past eleven begins a selection and does
    // not catch the item at ten.
    d.View->GetItems()->Clear();
    d.Widget.setHintsOptions(d.Widget.hintsOptions() | QXTimeViewWidget::hoSelection);
    QList<QPair<QDateTime, QDateTime>> asked;
    QObject::connect(&d.Widget, &QXTimeViewWidget::selectionHint, [&](QDateTime start, QDateTime end, QString* hint, int*) {
        asked.append({start, end});
        *hint = "selected";
    });
    // Nine o'clock is 2 * 120 = 240 pixels and half past eleven 540 pixels below the top hour of
    // 7, so both points are in view.
    const TPoint from = d.At(9 / 24.0), to = d.At(11.5 / 24);
    InputMouseDown(d.View, from.X, from.Y);
    d.Move(to);
    d.Release(to);
    ASSERT_FALSE(asked.isEmpty());
    // Several hints may be asked for on the way; the last one has to match the selection that
    // remains.
    EXPECT_EQ(asked.last().first, QXControlWidget::toQDateTime(d.View->GetSelectedTimeStart()));
    EXPECT_EQ(asked.last().second, QXControlWidget::toQDateTime(d.View->GetSelectedTimeEnd()));
}
}  // namespace

// Freed objects are reported while they are still where they were.
TEST(WidgetSignals, DeletionsReportTheObjectBeingFreed) {
    {
        QXBarWidget w;
        TQXBarGroups* groups = w.control()->GetGroups();
        groups->Add("Mail");
        TQXBarGroup* folders = groups->Add("Folders");
        folders->GetItems()->Add("Inbox", -1);
        folders->GetItems()->Add("Sent", -1);
        QSignalSpy groupSpy(&w, &QXBarWidget::groupDeletion);
        QSignalSpy itemSpy(&w, &QXBarWidget::itemDeletion);
        // Kept for comparison by address alone. The item is freed in the next line, so the pointer
        // must not be followed afterwards.
        TQXBarItem* sent = folders->GetItems()->GetItem(1);
        folders->GetItems()->Delete(sent);
        ASSERT_EQ(itemSpy.count(), 1);
        EXPECT_EQ(itemSpy.at(0).at(0).value<TQXBarItem*>(), sent);
        // The group still has one item, "Inbox", so freeing it has to raise the item count from 1
        // to 2 while the group itself is reported once.
        groups->Delete(folders);
        ASSERT_EQ(groupSpy.count(), 1);
        EXPECT_EQ(groupSpy.at(0).at(0).value<TQXBarGroup*>(), folders);
        // The group's own item goes with it.
        EXPECT_EQ(itemSpy.count(), 2);
    }
    {
        QXContactsTableWidget w;
        TQXContactsTableItems* items = w.control()->GetItems();
        items->Add("Ada");
        items->Add("Charles");
        QSignalSpy spy(&w, &QXContactsTableWidget::deletion);
        items->Delete(items->GetItemFromIndex(1));
        ASSERT_EQ(spy.count(), 1);
        // The signal carries an index here. It can be 1 just because the card is still in its
        // place when it is reported.
        EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    }
    {
        QXTreeViewWidget w;
        TQXTreeNode* root = w.control()->GetItems()->Add(nullptr, "Root");
        TQXTreeNode* child = w.control()->GetItems()->AddChild(root, "Child");
        QSignalSpy spy(&w, &QXTreeViewWidget::deletion);
        child->Delete();
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<TQXTreeNode*>(), child);
    }
    {
        QXTimeViewWidget w;
        // The fraction is the time of day: .5 is noon and .55 is 13:12.
        TQXTimeViewItem* item = w.control()->GetItems()->Add("Lunch", 45000.5, 45000.55, false);
        QSignalSpy spy(&w, &QXTimeViewWidget::deletion);
        item->Delete();
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<TQXTimeViewItem*>(), item);
    }
}

// A connected slot orders the cards; unconnected, the table sorts its own
// way, and a handler set on the control directly is left alone.
TEST(WidgetSignals, ContactsSortAndHeightQueriesTakeEffectOnlyWhileConnected) {
    QXContactsTableWidget w;
    TQXContactsTable* table = w.control();
    TQXContactsTableItems* items = table->GetItems();
    for (const char* name : {"Babbage", "Lovelace", "Turing"}) items->Add(name);
    // Set before the slot is connected and left on throughout, so the connection alone decides
    // which order Sort uses.
    table->SetCustomSort(true);
    // Reads the texts by index, which is the order that sorting changes.
    auto texts = [&] {
        std::vector<std::string> t;
        for (int i = 0; i < items->GetCount(); ++i) t.push_back(items->GetItemFromIndex(i)->GetText());
        return t;
    };
    // The slot gets indices and answers through the pointer with the sign of a comparison.
    // Comparing b with a, and not a with b, turns the order round.
    auto reverse = QObject::connect(&w, &QXContactsTableWidget::sortItems, [&](int a, int b, int* result) {
        EXPECT_GE(a, 0);
        EXPECT_GE(b, 0);
        *result = items->GetItemFromIndex(b)->GetText().compare(items->GetItemFromIndex(a)->GetText());
    });
    EXPECT_TRUE(bool(table->GetOnSortItems()));
    items->Sort();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Turing", "Lovelace", "Babbage"}));
    QObject::disconnect(reverse);
    EXPECT_FALSE(bool(table->GetOnSortItems()));
    items->Sort();
    // With the option still on but nobody connected, the table falls back to its ascending order.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Babbage", "Lovelace", "Turing"}));

    bool own = false;
    // Put on the control directly, before any slot is connected. The connection must not replace
    // it, and the end of the connection must not take it away.
    table->SetOnItemHeight([&](TObject*, TQXContactsTableItem*, int&) { own = true; });
    auto c = QObject::connect(&w, &QXContactsTableWidget::itemHeight, [](int, int*) {});
    QObject::disconnect(c);
    ASSERT_TRUE(bool(table->GetOnItemHeight()));
    int h = 0;
    // Calling the handler proves that it is this test's own; that one is set would also be true of
    // a handler left by the widget.
    table->GetOnItemHeight()(table, items->GetItemFromIndex(0), h);
    EXPECT_TRUE(own);
}

TEST(WidgetSignals, CalendarAsksWhichDaysAreMarked) {
    QXCalendarWidget w;
    w.setYear(2024);
    QList<QDate> asked;
    // Connected after the year is set, so the list holds the questions from the change of month
    // below.
    QObject::connect(&w, &QXCalendarWidget::mark, [&](QDate day, bool* mark) {
        asked.append(day);
        EXPECT_FALSE(*mark);
    });
    // A new calendar may stand at any month, so one is chosen that differs from the present one: 3
    // normally, 4 if it is March already. Setting the same month might change nothing and ask
    // nothing.
    w.setMonth(w.month() == 3 ? 4 : 3);
    ASSERT_FALSE(asked.isEmpty());
    const QDate first(2024, w.month(), 1);
    EXPECT_TRUE(asked.contains(first));
    // A month on and a day back gives the last day whatever the month's length: 31 March or 30
    // April.
    EXPECT_TRUE(asked.contains(first.addMonths(1).addDays(-1)));
}
