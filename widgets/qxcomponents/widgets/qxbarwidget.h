// The group bar as a Qt widget.
#pragma once

#include "qxbar.h"
#include "qxcomponents/widgets/qxcontrolwidget.h"

/// A bar of groups, one open at a time, each showing its items.
///
/// The control itself is `control()`; its groups are stored in `data` as the
/// hexadecimal digits of their stream, the way a form keeps them.
class QXBarWidget : public QXControlWidget {
    Q_OBJECT
public:
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)
    enum TQXBAlignment { baVertical, baHorizontal };
    Q_ENUM(TQXBAlignment)
    enum TQXBAnimationStyle { asNone, asLinear, asAccelerate };
    Q_ENUM(TQXBAnimationStyle)
    enum TQXBGroupState { gsNormal, gsOver, gsPressed };
    Q_ENUM(TQXBGroupState)

    Q_PROPERTY(TDragMode dragMode READ dragMode WRITE setDragMode RESET resetDragMode)
    Q_PROPERTY(TBorderStyle borderStyle READ borderStyle WRITE setBorderStyle RESET resetBorderStyle)
    Q_PROPERTY(TQXBAlignment alignment READ alignment WRITE setAlignment RESET resetAlignment)
    Q_PROPERTY(int visibleGroup READ visibleGroup WRITE setVisibleGroup NOTIFY groupClick)
    Q_PROPERTY(int groupCaptionHeight READ groupCaptionHeight WRITE setGroupCaptionHeight RESET resetGroupCaptionHeight)
    Q_PROPERTY(TQXBAnimationStyle animationStyle READ animationStyle WRITE setAnimationStyle RESET resetAnimationStyle)
    Q_PROPERTY(int animationSpeed READ animationSpeed WRITE setAnimationSpeed RESET resetAnimationSpeed)
    Q_PROPERTY(int itemSpacing READ itemSpacing WRITE setItemSpacing RESET resetItemSpacing)
    Q_PROPERTY(QColor frameHighlightColor READ frameHighlightColor WRITE setFrameHighlightColor RESET resetFrameHighlightColor)
    Q_PROPERTY(QColor frameShadowColor READ frameShadowColor WRITE setFrameShadowColor RESET resetFrameShadowColor)
    Q_PROPERTY(bool customDrawGroupCaption READ customDrawGroupCaption WRITE setCustomDrawGroupCaption RESET resetCustomDrawGroupCaption)
    Q_PROPERTY(bool customDrawGroup READ customDrawGroup WRITE setCustomDrawGroup RESET resetCustomDrawGroup)
    Q_PROPERTY(int buttonClickDelay READ buttonClickDelay WRITE setButtonClickDelay RESET resetButtonClickDelay)
    Q_PROPERTY(bool allowDragging READ allowDragging WRITE setAllowDragging RESET resetAllowDragging)
    Q_PROPERTY(bool flatBorder READ flatBorder WRITE setFlatBorder RESET resetFlatBorder)
    Q_PROPERTY(QColor insertMarkColor READ insertMarkColor WRITE setInsertMarkColor RESET resetInsertMarkColor)
    Q_PROPERTY(bool customItemEditing READ customItemEditing WRITE setCustomItemEditing RESET resetCustomItemEditing)
    Q_PROPERTY(bool customGroupEditing READ customGroupEditing WRITE setCustomGroupEditing RESET resetCustomGroupEditing)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor)
    /// The groups and their items: the "Data" stream as hexadecimal digits.
    Q_PROPERTY(QString data READ data WRITE setData)

    Q_PROPERTY(QFont groupsFont READ groupsFont WRITE setGroupsFont)
    /// The items' pictures by image size, and the captions' pictures: image
    /// lists set in code (the platform's, or one `makeImageList()` builds).
    Q_PROPERTY(TCustomImageList* smallImages READ smallImages WRITE setSmallImages STORED false DESIGNABLE false)
    Q_PROPERTY(TCustomImageList* largeImages READ largeImages WRITE setLargeImages STORED false DESIGNABLE false)
    Q_PROPERTY(TCustomImageList* groupImages READ groupImages WRITE setGroupImages STORED false DESIGNABLE false)
    /// The open group itself (`visibleGroup` is its index).
    Q_PROPERTY(TQXBarGroup* visibleGroupObject READ visibleGroupObject WRITE setVisibleGroupObject NOTIFY groupClick
                   STORED false DESIGNABLE false)
    explicit QXBarWidget(QWidget* parent = nullptr);
    ~QXBarWidget() override;

    /// The control, for everything the properties do not cover.
    TQXBar* control() const { return static_cast<TQXBar*>(FWinControl); }

    QX_WIDGET_FONT(groupsFont, setGroupsFont, GroupsFont)
    QX_WIDGET_IMAGES(smallImages, setSmallImages, SmallImages)
    QX_WIDGET_IMAGES(largeImages, setLargeImages, LargeImages)
    QX_WIDGET_IMAGES(groupImages, setGroupImages, GroupImages)
    TQXBarGroup* visibleGroupObject() const { return control()->GetVisibleGroupObject(); }
    void setVisibleGroupObject(TQXBarGroup* Group) { control()->SetVisibleGroupObject(Group); }

    QX_WIDGET_ENUM(TBorderStyle, ::TBorderStyle, borderStyle, setBorderStyle, resetBorderStyle, BorderStyle)
    QX_WIDGET_ENUM(TQXBAlignment, ::TQXBAlignment, alignment, setAlignment, resetAlignment, Alignment)
    int visibleGroup() const { return control()->GetVisibleGroup(); }
    void setVisibleGroup(int Value) { control()->SetVisibleGroup(Value); }
    QX_WIDGET_INT(groupCaptionHeight, setGroupCaptionHeight, resetGroupCaptionHeight, GroupCaptionHeight)
    QX_WIDGET_ENUM(TQXBAnimationStyle, ::TQXBAnimationStyle, animationStyle, setAnimationStyle, resetAnimationStyle,
                   AnimationStyle)
    QX_WIDGET_INT(animationSpeed, setAnimationSpeed, resetAnimationSpeed, AnimationSpeed)
    QX_WIDGET_INT(itemSpacing, setItemSpacing, resetItemSpacing, ItemSpacing)
    QX_WIDGET_COLOR(frameHighlightColor, setFrameHighlightColor, resetFrameHighlightColor, FrameHighlightColor)
    QX_WIDGET_COLOR(frameShadowColor, setFrameShadowColor, resetFrameShadowColor, FrameShadowColor)
    QX_WIDGET_BOOL(customDrawGroupCaption, setCustomDrawGroupCaption, resetCustomDrawGroupCaption,
                   CustomDrawGroupCaption)
    QX_WIDGET_BOOL(customDrawGroup, setCustomDrawGroup, resetCustomDrawGroup, CustomDrawGroup)
    QX_WIDGET_INT(buttonClickDelay, setButtonClickDelay, resetButtonClickDelay, ButtonClickDelay)
    QX_WIDGET_BOOL(allowDragging, setAllowDragging, resetAllowDragging, AllowDragging)
    QX_WIDGET_BOOL(flatBorder, setFlatBorder, resetFlatBorder, FlatBorder)
    QX_WIDGET_COLOR(insertMarkColor, setInsertMarkColor, resetInsertMarkColor, InsertMarkColor)
    QX_WIDGET_BOOL(customItemEditing, setCustomItemEditing, resetCustomItemEditing, CustomItemEditing)
    QX_WIDGET_BOOL(customGroupEditing, setCustomGroupEditing, resetCustomGroupEditing, CustomGroupEditing)
    QX_WIDGET_COLOR(color, setColor, resetColor, Color)

    QString data() const { return toHex(collectionData()); }
    void setData(const QString& Hex) { setCollectionData(fromHex(Hex)); }
    /// The groups' "Data" stream, raw.
    QByteArray collectionData() const;
    void setCollectionData(const QByteArray& Bytes);

Q_SIGNALS:
    /// An item was clicked: its group's index and its own within the group.
    void itemClick(int group, int item);
    /// A group caption was clicked (and the group opens).
    void groupClick(int group);
    /// Before a group opens on a click; a slot connected directly may set
    /// `*allow` to false to keep the current group.
    void groupCanClick(int group, bool* allow);
    /// Before an item's caption is edited in place; `*canEdit = false` refuses.
    void editingItem(int group, int item, bool* canEdit);
    /// An item's edited caption; a slot may change `*newText`.
    void editedItem(int group, int item, QString* newText);
    /// Before a group's caption is edited in place; `*canEdit = false` refuses.
    void editingGroup(int group, bool* canEdit);
    /// A group's edited caption; a slot may change `*newText`.
    void editedGroup(int group, QString* newText);
    /// A group or an item is being freed, already out of its list (so it has
    /// no index any more).
    void groupDeletion(TQXBarGroup* group);
    void itemDeletion(TQXBarItem* item);
    /// The group's scroll buttons: `*startItem` is the first item it will
    /// show, which a slot connected directly may change.
    void nextButtonClick(int group, int* startItem);
    void prevButtonClick(int group, int* startItem);
    /// Where the in-place editor goes when custom editing is on; a slot
    /// connected directly may change `*editRect` (control coordinates).
    void getItemEditRect(int group, int item, QRect* editRect);
    void getGroupEditRect(int group, QRect* editRect);
    /// With `customDrawGroupCaption` on, a slot connected to this draws the
    /// group's caption on `canvas` instead of the bar. Unconnected, the bar
    /// draws its own.
    void drawGroupCaption(TCanvas* canvas, int group, QRect captionRect, QXBarWidget::TQXBGroupState state);
    /// With `customDrawGroup` on, a slot connected to this draws the open
    /// group's background on `canvas` instead of the bar.
    void drawGroup(TCanvas* canvas, int group, QRect groupRect);
};
